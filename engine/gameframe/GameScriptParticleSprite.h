// The script particle sprite: a full-screen emitter of pictures blown across the screen by a wind from one
// side, entering at the edge the wind comes from and dying once they have left on the other.
#pragma once

#include "engine/base/math/Random.h"
#include "engine/gamebase/Task.h"
#include "engine/gamebase/TexturePool.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {

// The generator every emitter shares, made and seeded from the clock seed on first use.
Base::Math::CRandom& GetParticleRandom();
// Drops it, so the next use makes and seeds a new one (tests).
void ResetParticleRandom();

// Wind angles in degrees: 0 blows to the right, 90 up, 180 to the left, 270 down. Each frame makes rate
// attempts that each give birth with a chance of 1 in 1000, up to rate x 20 live particles.
class CGameScript_ParticleSpriteTask : public GameBase::ITask {
public:
    static constexpr int kImageCount = 5;
    static constexpr int kWarmUpSteps = 1000;

    struct Particle {
        bool active = true;
        bool dead = false;
        int32_t image = 0;
        float x = 0.0f;
        float y = 0.0f;
        float dx = 0.0f;
        float dy = 0.0f;
        float spare = 0.0f;
        float scale = 1.0f;
    };

    CGameScript_ParticleSpriteTask(GameBase::CTexturePool* pool, int screenWidth, int screenHeight)
        : m_Pool(pool), m_ScreenWidth(screenWidth), m_ScreenHeight(screenHeight) {}
    CGameScript_ParticleSpriteTask(const CGameScript_ParticleSpriteTask&) = delete;
    CGameScript_ParticleSpriteTask& operator=(const CGameScript_ParticleSpriteTask&) = delete;
    ~CGameScript_ParticleSpriteTask() override { Release(); }

    void Init() override {}
    void Update() override { _Step(); }
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // Always true: a picture that does not load is left out, and with none no particle is born. Runs the
    // emitter 1000 steps so that it starts with the screen already filled.
    bool Load(const std::string (&files)[kImageCount], int windAngle, int speed, int rate);
    void Release();
    void SetBright(int bright);
    int GetBright() const { return m_Bright; }
    const std::vector<Particle>& GetParticles() const { return m_Particles; }

    // One frame: births, movement, then the dead taken out.
    void _Step();

private:
    void _Emit();
    void _GetImageSize(int image, int* width, int* height) const;

    GameBase::CTexturePool* m_Pool;
    int32_t m_ScreenWidth;
    int32_t m_ScreenHeight;
    bool m_Loaded = false;
    GameBase::CTexturePool::CTextureMulti* m_Images[kImageCount] = {};
    int32_t m_WindAngle = 0;
    int32_t m_Speed = 0;
    int32_t m_Rate = 0;
    std::vector<Particle> m_Particles;
    int32_t m_Bright = 0;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
