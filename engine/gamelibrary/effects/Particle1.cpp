// The outward burst.
#include "engine/gamelibrary/effects/Particle1.h"

namespace QuonGameSDK4th::GameLibrary {

// OnStart adds the whole burst to m_Particles, provided the emitter is loaded, and Step moves it,
// removing particles whose alpha has fallen to 0.
CParticleRandom& CParticle1::SharedRandom() {
    static CParticleRandom random;
    return random;
}

void CParticle1::OnStart() {
    if (!IsLoaded()) {
        return;
    }
    const int64_t count = static_cast<int64_t>(_E()) * 30 / 1000;
    for (int64_t i = 0; i < count; ++i) {
        // Spreads the directions over 512 steps: a count of 4 gives 0, 128, 256 and 384.
        const auto e = static_cast<int32_t>(i * 512 / count);
        const Particle particle = _Outward(e, -3.0f * _A());
        if (_IsInWindow(e)) {
            m_Particles.push_back(particle);
        }
    }
}

void CParticle1::Step() {
    _MoveAndRemove([](const Particle& particle) { return particle.alpha <= 0.0f; });
}

} // namespace QuonGameSDK4th::GameLibrary
