// Slash kind 4: one slash, a heavy blow with a long flash, then the slash zooms out and fades over white.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamelibrary/effects/ZangekiOnePicture.h"

namespace QuonGameSDK4th::GameLibrary {

class CZangeki5 : public CZangekiOnePicture {
public:
    using CZangekiOnePicture::CZangekiOnePicture;

    // b is the slash picture index (0..11), loaded at the first step; a is not used.
    void Start(int32_t a, int32_t b) override;
    void Step() override;
    void DrawPictures() override;

private:
    int32_t m_SlashIndex = 0;
    Base::Math::CLinearCounter m_CounterB;
    Base::Math::CLinearCounter m_CounterC;
};

} // namespace QuonGameSDK4th::GameLibrary
