// Slash kind 2: three slashes in a row, then the last one zooms out and fades over white.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamelibrary/effects/ZangekiOnePicture.h"

namespace QuonGameSDK4th::GameLibrary {

class CZangeki3 : public CZangekiOnePicture {
public:
    using CZangekiOnePicture::CZangekiOnePicture;

    // a non-zero takes the heavier cut sound; b is not used.
    void Start(int32_t a, int32_t b) override;
    void Step() override;
    void DrawPictures() override;

private:
    Base::Math::CLinearCounter m_CounterB;
    Base::Math::CLinearCounter m_CounterC;
};

} // namespace QuonGameSDK4th::GameLibrary
