// The noise overlay cut from a picture the script names, with a new window every second frame.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImageNoise.h"

namespace QuonGameSDK4th::GameLibrary {

class CTalkCgImageNoiseEx : public CTalkCgImageNoise {
public:
    CTalkCgImageNoiseEx() : CTalkCgImageNoise(2) {}

    int32_t GetType() override { return 6; }

    // The named picture from the manager's pool; false, with nothing held, when the pool gives none.
    bool Load(const std::string& fileName, int32_t width, int32_t height) {
        return _Load(fileName, width, height);
    }
    using CTalkCgImageNoise::Load;
};

} // namespace QuonGameSDK4th::GameLibrary
