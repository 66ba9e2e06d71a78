// The slash kinds that cut with one slash picture: it follows the shake and goes with the device.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamebase/SpriteTexture.h"
#include "engine/gamelibrary/effects/ZangekiBase.h"

namespace QuonGameSDK4th::GameLibrary {

class CZangekiOnePicture : public CZangekiBase {
public:
    using CZangekiBase::CZangekiBase;

    void UpdatePictures() override;
    void RefreshPictures() override { m_Picture.Refresh(); }
    void SuspendPictures() override { m_Picture.OnSuspend(); }
    void ResumePictures() override { m_Picture.OnResume(); }

    GameBase::CSpriteTexture& GetPicture() { return m_Picture; }

protected:
    // The black screen, or white on the flash steps, under the picture.
    void DrawOverFill(uint32_t fillColor);

    int32_t m_Direction = 0;
    GameBase::CSpriteTexture m_Picture;
    Base::Math::CLinearCounter m_CounterA;
};

} // namespace QuonGameSDK4th::GameLibrary
