// The opening pictures between start-up and the title: a base, a band that fades in and stays, then two
// holds that fade in and out and end early on OK, then the title.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "game/app/GameTask.h"

#include <cstdint>

class CLogoScene : public IGameTask {
public:
    static constexpr int kPictureCount = 6;

    void Init() override;
    void Update() override;
    // One frame with OK pushed or not.
    void UpdateWith(bool ok);
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    int32_t GetStep() const { return m_Step; }
    int32_t GetAlpha() { return m_Alpha.GetValue(); }

private:
    void _FadeIn(int32_t next);
    void _FadeOut(int32_t next);
    void _Wait(int32_t frames, int32_t next);

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Pictures[kPictureCount];
    QuonGameSDK4th::Base::Math::CLinearCounter m_Alpha;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Wait;
    int32_t m_Step = 0;
};
