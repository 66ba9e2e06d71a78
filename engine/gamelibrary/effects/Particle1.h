// One burst at the start: particles fly outward from the emitter point in evenly spaced directions and fade
// out.
#pragma once

#include "engine/gamelibrary/effects/ParticleBase.h"

namespace QuonGameSDK4th::GameLibrary {

class CParticle1 : public CParticleBase {
public:
    void OnStart() override;
    void Step() override;
    // The generator every emitter of this class draws from.
    static CParticleRandom& SharedRandom();

protected:
    CParticleRandom& _Random() override { return SharedRandom(); }
};

} // namespace QuonGameSDK4th::GameLibrary
