// A stream of particles flying outward from the emitter point in random directions, fading out.
#pragma once

#include "engine/gamelibrary/effects/ParticleBase.h"

namespace QuonGameSDK4th::GameLibrary {

class CParticle3 : public CParticleBase {
public:
    void Step() override;
    // The generator every emitter of this class draws from.
    static CParticleRandom& SharedRandom();

protected:
    CParticleRandom& _Random() override { return SharedRandom(); }
};

} // namespace QuonGameSDK4th::GameLibrary
