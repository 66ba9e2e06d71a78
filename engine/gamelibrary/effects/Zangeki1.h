// Slash kind 0: three quick cuts with sparks, a black slash wiping down, and a last picture that zooms out
// and fades over a white screen.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamebase/SparkTexture.h"
#include "engine/gamebase/SpriteTexture.h"
#include "engine/gamelibrary/effects/ZangekiBase.h"

namespace QuonGameSDK4th::GameLibrary {

class CZangeki1 : public CZangekiBase {
public:
    using CZangekiBase::CZangekiBase;

    // a and b are not used.
    void Start(int32_t a, int32_t b) override;
    // The shake offset reaches the sparks and the five pictures, which are then updated.
    void UpdatePictures() override;
    void Step() override;
    void DrawPictures() override;
    void RefreshPictures() override;
    void SuspendPictures() override;
    void ResumePictures() override;

    CSparkTexture& GetSparks() { return m_Sparks; }
    GameBase::CSpriteTexture& GetPicture(int index) { return m_Pictures[index]; }

private:
    static constexpr int kPictureCount = 5;

    CSparkTexture m_Sparks;
    GameBase::CSpriteTexture m_Pictures[kPictureCount];
    Base::Math::CLinearCounter m_CounterA;
    Base::Math::CLinearCounter m_CounterB;
    Base::Math::CLinearCounter m_CounterC;
};

} // namespace QuonGameSDK4th::GameLibrary
