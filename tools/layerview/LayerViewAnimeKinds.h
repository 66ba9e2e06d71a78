// The layer viewer's animation kinds, made as the talk engine makes them: strips switching or cross-fading,
// animation texts, eyes and body animations.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "tools/layerview/LayerViewOptions.h"

#include <memory>
#include <string>

namespace Tools::LayerView {

// "strip", "fade", "animtext", "eye" or "body".
bool IsAnimeKind(const std::string& kind);
// The layer, shown; created tells whether its load succeeded.
std::unique_ptr<QuonGameSDK4th::GameLibrary::ITalkCgImageTaskBase>
MakeAnimeLayer(const LayerSpec& spec, QuonGameSDK4th::GameLibrary::CConfigData* config,
               QuonGameSDK4th::GameLibrary::ITalkCgImageManager* manager, bool* created);

} // namespace Tools::LayerView
