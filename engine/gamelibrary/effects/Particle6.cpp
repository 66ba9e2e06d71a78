// The drift that starts full.
#include "engine/gamelibrary/effects/Particle6.h"

namespace QuonGameSDK4th::GameLibrary {

CParticleRandom& CParticle6::SharedRandom() {
    static CParticleRandom random;
    return random;
}

void CParticle6::OnStart() {
    for (int i = 0; i < 1000; ++i) {
        Step();
    }
}

} // namespace QuonGameSDK4th::GameLibrary
