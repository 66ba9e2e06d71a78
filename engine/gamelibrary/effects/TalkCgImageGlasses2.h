// The glasses layer: a picture that keeps every property of the standard picture but depth, plays its
// motions and display states, and draws nothing.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImage.h"

namespace QuonGameSDK4th::GameLibrary {

class CTalkCgImageGlasses2 : public CTalkCgImage {
public:
    // Only puts an all-zero extra matrix back to the identity.
    void Draw() override;
    int32_t GetType() override { return 17; }
    void SetPosZ(int32_t) override {}
    int32_t GetPosZ() override { return 0; }
    // Missing from the save thumbnail.
    bool DrawSmall() override { return false; }
};

} // namespace QuonGameSDK4th::GameLibrary
