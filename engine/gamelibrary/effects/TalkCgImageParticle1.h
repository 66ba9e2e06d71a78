// The particle layer: owns one emitter of a kind 0..5 and draws it while screen effects are on.
#pragma once

#include "engine/gamelibrary/effects/ParticleBase.h"
#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"

#include <cstdint>
#include <memory>

namespace QuonGameSDK4th::GameLibrary {

class CTalkCgImageParticle1 : public ITalkCgImageTaskBase {
public:
    ~CTalkCgImageParticle1() override;

    // The task operations reach the emitter when there is one.
    void Init() override;
    void Update() override;
    void Draw() override;
    void Draw2() override { Draw(); }
    bool DrawSmall() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override;

    int32_t GetType() override { return 15; }
    // Kept and returned; the particles are drawn without them.
    void SetPos(int32_t x, int32_t y) override;
    POINT GetPos(POINT* pos) override;
    void SetShakeOffset(int32_t x, int32_t y) override;
    POINT GetShakeOffset(POINT* offset) override;
    // Also the emitter's alpha, clamped there.
    void SetAlpha(int32_t alpha) override;
    int32_t GetAlpha() override { return m_Alpha; }
    SIZE GetSize(SIZE* size) override;

    // A new emitter of the kind in place of the current one, started. False for a kind outside 0..5 (no
    // emitter) and when a named picture fails to load (the emitter stays, not started).
    virtual bool Create(int32_t kind, const ParticleInitializeInfo& info);

    CParticleBase* GetEmitter() { return m_pEmitter.get(); }
    int32_t GetKind() const { return m_Kind; }

private:
    void _ReleaseEmitter();

    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_ShakeX = 0;
    int32_t m_ShakeY = 0;
    int32_t m_Alpha = 255;
    int32_t m_Kind = 0;
    std::unique_ptr<CParticleBase> m_pEmitter;
};

} // namespace QuonGameSDK4th::GameLibrary
