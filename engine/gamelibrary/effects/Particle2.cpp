// The inward burst.
#include "engine/gamelibrary/effects/Particle2.h"

namespace QuonGameSDK4th::GameLibrary {

// OnStart adds the whole inward burst at once, and Step moves it, removing particles whose alpha
// has risen to 255.
CParticleRandom& CParticle2::SharedRandom() {
    static CParticleRandom random;
    return random;
}

void CParticle2::OnStart() {
    if (!IsLoaded()) {
        return;
    }
    // A value of 1000 gives 30 particles; below 34 the count is 0 and the loop's division is not
    // reached.
    const int64_t count = static_cast<int64_t>(_E()) * 30 / 1000;
    for (int64_t i = 0; i < count; ++i) {
        const auto e = static_cast<int32_t>(i * 512 / count);
        const Particle particle = _Inward(e);
        if (_IsInWindow(e)) {
            m_Particles.push_back(particle);
        }
    }
}

void CParticle2::Step() {
    _MoveAndRemove([](const Particle& particle) { return particle.alpha >= 255.0f; });
}

} // namespace QuonGameSDK4th::GameLibrary
