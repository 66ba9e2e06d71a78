// Settings at a window type as the window-type change leaves them: the type, its aspect and width classes,
// the window size, and the screen-effects switch.
#pragma once

#include "engine/gamelibrary/talk/ConfigData.h"

namespace QuonGameSDK4th::GameLibrary {

inline void SetWindowType(CConfigData& config, int type, bool screenEffects = true) {
    config.Initialize();
    config.SetConfigData(50, type);
    config.SetConfigData(52, type >= 10 ? 1 : 0);
    config.SetConfigData(53, type % 10);
    config.SetConfigData(1, screenEffects ? 1 : 0);
    config.ApplyWindowType();
}

} // namespace QuonGameSDK4th::GameLibrary
