// The drift: particles from the ellipse round the screen, kept while still inside the band ahead of them.
#include "engine/gamelibrary/effects/Particle5.h"

#include "engine/base/math/SinTable.h"
#include "engine/gamelibrary/effects/LayerTransforms.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Each step makes a random number of tries, lets about one in ten through and puts the new
// particle on an ellipse centred at (640, 300), with the common heading, its own speed and a
// random sway phase. The list is then moved and thinned out, which goes on even when no picture is
// loaded.
float Cos(uint32_t e) {
    return Base::Math::FixedCos(e);
}

float Sin(uint32_t e) {
    return static_cast<float>(Base::Math::CSinTable::Get(e & 511)) / 65536.0f;
}

} // namespace

CParticleRandom& CParticle5::SharedRandom() {
    static CParticleRandom random;
    return random;
}

void CParticle5::Step() {
    if (IsLoaded()) {
        const uint32_t tries = _Count(static_cast<int64_t>(_E()) * 60 / 1000);
        for (uint32_t i = 0; i < tries; ++i) {
            if (_Random().GenRand() % 10 != 0) {
                continue;
            }
            Particle particle;
            particle.picture = _ChoosePicture();
            // d runs from -100 to 99, so with _A() = 1 the speed lies between 6 and 9.98.
            const int32_t d = static_cast<int32_t>(_Random().GenRand() % 200) - 100;
            const float speed = 8.0f * _A() + 2.0f * _A() * static_cast<float>(d) / 100.0f;
            const uint32_t f = _Random().GenRand() & 1023;
            particle.x = 640.0f + 768.0f * Cos(f);
            particle.y = 300.0f + 512.0f * Sin(f);
            particle.alpha = 255.0f;
            particle.matrix = LayerTransforms::Identity();
            const auto c = static_cast<uint32_t>(_C());
            particle.vx = speed * Cos(c);
            particle.vy = speed * Sin(c);
            particle.swayPhase = static_cast<float>(_Random().GenRand() & 1023);
            particle.swayAmplitude = 30.0f * _B();
            particle.swayPhaseStep = static_cast<float>(0.6 * speed);
            m_Particles.push_back(particle);
        }
    }
    _MoveAndRemove([](const Particle& p) {
        // One axis with room left is enough to stay: moving right and down, a particle goes only
        // once x > 1408 and y > 812. One without any velocity fails all four tests and goes at
        // once.
        const bool inside = (p.vx < 0.0f && p.x >= -128.0f) || (p.vx > 0.0f && p.x <= 1408.0f) ||
                            (p.vy < 0.0f && p.y >= -212.0f) || (p.vy > 0.0f && p.y <= 812.0f);
        return !inside;
    });
}

} // namespace QuonGameSDK4th::GameLibrary
