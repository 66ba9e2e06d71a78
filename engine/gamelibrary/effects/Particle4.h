// A stream of particles flying inward from a circle round the emitter point, fading in.
#pragma once

#include "engine/gamelibrary/effects/ParticleBase.h"

namespace QuonGameSDK4th::GameLibrary {

class CParticle4 : public CParticleBase {
public:
    void Step() override;
    // The generator every emitter of this class draws from.
    static CParticleRandom& SharedRandom();

protected:
    CParticleRandom& _Random() override { return SharedRandom(); }
};

} // namespace QuonGameSDK4th::GameLibrary
