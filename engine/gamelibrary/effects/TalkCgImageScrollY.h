// The scroll layer along y, in window pixels without the window's scale.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImageScrollX.h"

namespace QuonGameSDK4th::GameLibrary {

class CTalkCgImageScrollY : public CTalkCgImageScrollX {
public:
    CTalkCgImageScrollY() : CTalkCgImageScrollX(true) {}

    int32_t GetType() override { return 10; }
};

} // namespace QuonGameSDK4th::GameLibrary
