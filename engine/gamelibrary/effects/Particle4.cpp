// The inward stream.
#include "engine/gamelibrary/effects/Particle4.h"

namespace QuonGameSDK4th::GameLibrary {

// Each step makes a random number of tries, keeps the particles whose direction passes the
// emission window, then moves the whole list and drops those that have fully faded in.
CParticleRandom& CParticle4::SharedRandom() {
    static CParticleRandom random;
    return random;
}

void CParticle4::Step() {
    if (IsLoaded()) {
        // A rate of 1000 gives 6 here, so 0 to 5 tries.
        const uint32_t count = _Count(static_cast<int64_t>(_E()) * 6 / 1000);
        for (uint32_t i = 0; i < count; ++i) {
            const auto e = static_cast<int32_t>(_Random().GenRand() & 511);
            const Particle particle = _Inward(e);
            if (_IsInWindow(e)) {
                m_Particles.push_back(particle);
            }
        }
    }
    _MoveAndRemove([](const Particle& particle) { return particle.alpha >= 255.0f; });
}

} // namespace QuonGameSDK4th::GameLibrary
