// The script particle sprite.
#include "engine/gameframe/GameScriptParticleSprite.h"

#include "engine/base/graphics3d/D3DMatrix.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Simulates pictures drifting over the screen, with one random generator shared by all emitters.
// Load fetches the pictures and runs the emitter ahead; after that each _Step tries births through
// _Emit, moves the particles and erases those that have left, and Draw only reads the result.
// Particles hold an index into m_Images, not a pointer, and _Emit records only pictures that
// loaded, so the size lookup and Draw use them without a null test.
std::unique_ptr<Base::Math::CRandom>& ParticleRandom() {
    static std::unique_ptr<Base::Math::CRandom> random;
    return random;
}

// Nearer pictures (the lower indices) fly faster.
constexpr float kDepthFactors[CGameScript_ParticleSpriteTask::kImageCount] = {1.2f, 1.1f, 1.0f, 0.9f, 0.8f};

} // namespace

// A reset destroys the generator, so fetch the reference anew for each use, as _Step and _Emit do,
// and do not store it.
Base::Math::CRandom& GetParticleRandom() {
    std::unique_ptr<Base::Math::CRandom>& random = ParticleRandom();
    if (!random) {
        random = std::make_unique<Base::Math::CRandom>();
    }
    return *random;
}

void ResetParticleRandom() {
    ParticleRandom().reset();
}

bool CGameScript_ParticleSpriteTask::Load(const std::string (&files)[kImageCount], int windAngle, int speed,
                                          int rate) {
    Release();
    m_WindAngle = windAngle;
    m_Speed = speed;
    m_Rate = rate;
    // Must be set before the warm-up, since _Step returns at once while it is false; the pictures
    // must be there too, or _Emit finds none.
    m_Loaded = true;
    for (int i = 0; i < kImageCount; ++i) {
        m_Images[i] = m_Pool != nullptr ? m_Pool->Load(files[i], true) : nullptr;
    }
    for (int step = 0; step < kWarmUpSteps; ++step) {
        _Step();
    }
    m_Bright = 255;
    return true;
}

void CGameScript_ParticleSpriteTask::Release() {
    m_Loaded = false;
    m_WindAngle = 0;
    m_Speed = 0;
    m_Rate = 0;
    m_Particles.clear();
    // Taken by reference so that the null lands in the array, which makes a repeated Release
    // harmless.
    for (GameBase::CTexturePool::CTextureMulti*& image : m_Images) {
        if (image != nullptr && m_Pool != nullptr) {
            m_Pool->Release(image);
        }
        image = nullptr;
    }
}

void CGameScript_ParticleSpriteTask::SetBright(int bright) {
    // Draw shifts this into the alpha byte, so it must stay within 0..255.
    m_Bright = std::clamp(bright, 0, 255);
}

void CGameScript_ParticleSpriteTask::_GetImageSize(int image, int* width, int* height) const {
    *width = 0;
    *height = 0;
    m_Images[image]->GetSize(width, height);
}

void CGameScript_ParticleSpriteTask::_Step() {
    if (!m_Loaded) {
        return;
    }
    Base::Math::CRandom& random = GetParticleRandom();
    // A rate of 30 allows 600 particles. A rate of 0 or less gives 0, as a negative value cast to
    // size_t would become a huge limit.
    const size_t limit = m_Rate > 0 ? static_cast<size_t>(m_Rate) * 20 : 0;
    for (int attempt = 0; attempt < m_Rate; ++attempt) {
        if (random.GenRand() % 1000 == 0 && m_Particles.size() < limit) {
            _Emit();
        }
    }
    const float screenWidth = static_cast<float>(m_ScreenWidth);
    const float screenHeight = static_cast<float>(m_ScreenHeight);
    for (Particle& particle : m_Particles) {
        if (!particle.active || particle.dead) {
            continue;
        }
        particle.x += particle.dx;
        particle.y += particle.dy;
        int width = 0, height = 0;
        _GetImageSize(particle.image, &width, &height);
        // Only the edge ahead of the movement is tested, since a particle is born outside the
        // opposite one. Going left, a picture 64 wide dies below x = -64; going right, once x
        // passes the screen width.
        const bool outX =
            particle.dx < 0.0f ? particle.x < static_cast<float>(-width) : particle.x > screenWidth;
        const bool outY =
            particle.dy < 0.0f ? particle.y < static_cast<float>(-height) : particle.y > screenHeight;
        particle.dead = outX || outY;
    }
    std::erase_if(m_Particles, [](const Particle& particle) { return !particle.active || particle.dead; });
}

void CGameScript_ParticleSpriteTask::_Emit() {
    Base::Math::CRandom& random = GetParticleRandom();
    uint32_t image = random.GenRand() % kImageCount;
    // Walks round from the drawn picture to the next loaded one: with 3 and 4 missing, a draw of 3
    // ends at 0.
    for (int tried = 0; tried < kImageCount && m_Images[image] == nullptr; ++tried) {
        image = (image + 1) % kImageCount;
    }
    if (m_Images[image] == nullptr) {
        return;
    }
    int width = 0, height = 0;
    _GetImageSize(static_cast<int>(image), &width, &height);
    const int32_t w = m_ScreenWidth;
    const int32_t h = m_ScreenHeight;
    auto spread = [&](int32_t side) {
        // For a side of 600 this takes 300 off the draw, so a low draw starts before the edge and
        // a slanting wind can still carry it in.
        return static_cast<double>(random.GetRand(static_cast<uint32_t>(2 * side))) - side * 0.5;
    };

    Particle particle;
    particle.image = static_cast<int32_t>(image);
    const int32_t angle = m_WindAngle;
    if ((angle >= 0 && angle <= 45) || (angle >= 315 && angle <= 360)) {
        particle.x = static_cast<float>(-width);
        particle.y = static_cast<float>(spread(h));
    } else if (angle > 45 && angle <= 135) {
        particle.x = static_cast<float>(spread(w));
        particle.y = static_cast<float>(h);
    } else if (angle > 135 && angle <= 225) {
        particle.x = static_cast<float>(w);
        particle.y = static_cast<float>(spread(h));
    } else {
        particle.x = static_cast<float>(spread(w));
        particle.y = static_cast<float>(-height);
    }
    // With m_Speed 30, a draw of 10 leaves 30, and a draw of 25 gives 31.5.
    const double speed =
        m_Speed +
        (static_cast<double>(random.GetRand(static_cast<uint32_t>(m_Speed))) - m_Speed / 3.0) / 10.0;
    // Turns the direction by -0.55 to +1.1 degrees, so particles do not fly in parallel.
    const double degrees = angle + (static_cast<double>(random.GenRand() % 100) - 33.0) / 60.0;
    const float radians = static_cast<float>(degrees) * 3.1415927f / 180.0f;
    const float factor = kDepthFactors[image];
    particle.dx = static_cast<float>(std::cos(radians) * speed) * factor;
    // Negated because y grows downwards on the screen while an angle of 90 means up.
    particle.dy = -static_cast<float>(std::sin(radians) * speed) * factor;
    m_Particles.push_back(particle);
}

void CGameScript_ParticleSpriteTask::Draw() {
    if (!m_Loaded) {
        return;
    }
    const uint32_t color = static_cast<uint32_t>(m_Bright) << 24 | 0x00FFFFFFu;
    for (const Particle& particle : m_Particles) {
        if (!particle.active || particle.dead) {
            continue;
        }
        Platform::Gpu::Matrix scaling;
        Base::Graphics::Graphics3D::MatrixScaling(&scaling, particle.scale, particle.scale, 0.0f);
        m_Images[particle.image]->DrawAddMatrix(&scaling, particle.x, particle.y, color);
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
