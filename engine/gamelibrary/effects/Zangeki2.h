// Slash kind 1: one slash picture wiping in over black.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamebase/SpriteTexture.h"
#include "engine/gamelibrary/effects/ZangekiBase.h"

namespace QuonGameSDK4th::GameLibrary {

class CZangeki2 : public CZangekiBase {
public:
    using CZangekiBase::CZangekiBase;

    // a non-zero takes the heavier cut sound; b is the slash picture index (0..11).
    void Start(int32_t a, int32_t b) override;
    void UpdatePictures() override;
    void Step() override;
    void DrawPictures() override;
    void RefreshPictures() override { m_Picture.Refresh(); }
    void SuspendPictures() override { m_Picture.OnSuspend(); }
    void ResumePictures() override { m_Picture.OnResume(); }

    GameBase::CSpriteTexture& GetPicture() { return m_Picture; }

private:
    int32_t m_Direction = 0;
    GameBase::CSpriteTexture m_Picture;
    Base::Math::CLinearCounter m_CounterA;
};

} // namespace QuonGameSDK4th::GameLibrary
