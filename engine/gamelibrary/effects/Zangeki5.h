// Slash kind 4: one slash, a heavy blow with a long flash, then the slash zooms out and fades over white.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamebase/SpriteTexture.h"
#include "engine/gamelibrary/effects/ZangekiBase.h"

namespace QuonGameSDK4th::GameLibrary {

class CZangeki5 : public CZangekiBase {
public:
    using CZangekiBase::CZangekiBase;

    // b is the slash picture index (0..11), loaded at the first step; a is not used.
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
    int32_t m_SlashIndex = 0;
    GameBase::CSpriteTexture m_Picture;
    Base::Math::CLinearCounter m_CounterA;
    Base::Math::CLinearCounter m_CounterB;
    Base::Math::CLinearCounter m_CounterC;
};

} // namespace QuonGameSDK4th::GameLibrary
