// The drift of CParticle5 with the screen already filled at the start.
#pragma once

#include "engine/gamelibrary/effects/Particle5.h"

namespace QuonGameSDK4th::GameLibrary {

class CParticle6 : public CParticle5 {
public:
    // A thousand steps at once.
    void OnStart() override;
    // The generator every emitter of this class draws from.
    static CParticleRandom& SharedRandom();

protected:
    CParticleRandom& _Random() override { return SharedRandom(); }
};

} // namespace QuonGameSDK4th::GameLibrary
