// Slash kind 1: one slash picture wiping in over black.
#pragma once

#include "engine/gamelibrary/effects/ZangekiOnePicture.h"

namespace QuonGameSDK4th::GameLibrary {

class CZangeki2 : public CZangekiOnePicture {
public:
    using CZangekiOnePicture::CZangekiOnePicture;

    // a non-zero takes the heavier cut sound; b is the slash picture index (0..11).
    void Start(int32_t a, int32_t b) override;
    void Step() override;
    void DrawPictures() override;
};

} // namespace QuonGameSDK4th::GameLibrary
