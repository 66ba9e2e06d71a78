// An emitter of the talk engine's particle effects: up to five pictures, a list of particles it emits,
// moves, fades and draws additively, and an alpha over them all. The kinds are CParticle1 .. CParticle6.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Task.h"
#include "engine/gamelibrary/effects/ParticleRandom.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>
#include <list>

namespace QuonGameSDK4th::GameLibrary {

class CParticleBase : public GameBase::ITask {
public:
    // Positions in window pixels, velocities per frame, angles in 512ths of a turn.
    struct Particle {
        bool alive = true;
        int32_t picture = 0;
        float x = 0.0f;
        float y = 0.0f;
        float alpha = 0.0f;
        Platform::Gpu::Matrix matrix;
        float vx = 0.0f;
        float vy = 0.0f;
        float alphaStep = 0.0f;
        float swayAmplitude = 0.0f;
        float swayPhase = 0.0f;
        float swayPhaseStep = 0.0f;
    };

    CParticleBase() = default;
    CParticleBase(const CParticleBase&) = delete;
    CParticleBase& operator=(const CParticleBase&) = delete;

    void Init() override {}
    // One step while running.
    void Update() override;
    // Every particle on the 1280 x 720 screen, additively, while running.
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // Copies the record and loads each named picture; false when a named one failed (the others stay).
    virtual bool Initialize(const ParticleInitializeInfo& info);
    virtual void Release();
    // At least one picture is there.
    virtual bool IsLoaded();
    // Clamped into 0..255.
    virtual void SetAlpha(int32_t alpha);
    virtual int32_t GetAlpha() { return m_Alpha; }
    // Empties the list, runs, and emits what the kind emits at its start.
    virtual void Start();
    virtual void Stop() { m_bRunning = false; }
    virtual bool IsRunning() { return m_bRunning; }
    virtual void OnStart() {}
    virtual void Step() = 0;

protected:
    // The generator the emitter's class shares.
    virtual CParticleRandom& _Random() = 0;

    // The speed factor, the sway factor, the direction, the window's width, the rate, the emitter point.
    float _A() const { return m_Info.m_Scaled[0]; }
    float _B() const { return m_Info.m_Scaled[1]; }
    int32_t _C() const { return m_Info.m_Values[0]; }
    int32_t _D() const { return m_Info.m_Values[1]; }
    int32_t _E() const { return m_Info.m_Values[2]; }
    float _F() const { return m_Info.m_Floats[0]; }
    float _G() const { return m_Info.m_Floats[1]; }

    // A random loaded picture; call only while one is loaded.
    int32_t _ChoosePicture();
    // Whether the emission window about C lets direction e (0..511) through.
    bool _IsInWindow(int32_t e) const;
    // From the emitter point outward along e, fading out by the step.
    Particle _Outward(int32_t e, float alphaStep);
    // From the circle round the emitter point inward along e, fading in.
    Particle _Inward(int32_t e);
    // A random draw below n, none for n at or below 0.
    uint32_t _Count(int64_t n);
    // Moves every particle, then removes those the predicate condemns.
    template <typename Dead>
    void _MoveAndRemove(Dead dead) {
        for (Particle& particle : m_Particles) {
            particle.x += particle.vx;
            particle.y += particle.vy;
            particle.alpha += particle.alphaStep;
            particle.swayPhase += particle.swayPhaseStep;
        }
        m_Particles.remove_if(dead);
    }

    ParticleInitializeInfo m_Info;
    Base::Graphics::Graphics3D::CTextureMulti m_Textures[5];
    std::list<Particle> m_Particles;
    int32_t m_Alpha = 255;
    bool m_bRunning = false;
};

} // namespace QuonGameSDK4th::GameLibrary
