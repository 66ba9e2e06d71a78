// Slash kind 3: a black slash, three cuts, then two closing pictures spreading out.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamebase/SpriteTexture.h"
#include "engine/gamelibrary/effects/ZangekiBase.h"

namespace QuonGameSDK4th::GameLibrary {

class CZangeki4 : public CZangekiBase {
public:
    using CZangekiBase::CZangekiBase;

    // a and b are not used.
    void Start(int32_t a, int32_t b) override;
    void UpdatePictures() override;
    void Step() override;
    void DrawPictures() override;
    void RefreshPictures() override;
    void SuspendPictures() override;
    void ResumePictures() override;

    GameBase::CSpriteTexture& GetPictureA() { return m_PictureA; }
    GameBase::CSpriteTexture& GetPictureB() { return m_PictureB; }

private:
    GameBase::CSpriteTexture m_PictureA;
    GameBase::CSpriteTexture m_PictureB;
    Base::Math::CLinearCounter m_CounterX;
    Base::Math::CLinearCounter m_CounterY;
    Base::Math::CLinearCounter m_CounterZ;
};

} // namespace QuonGameSDK4th::GameLibrary
