// One burst at the start: particles start on a circle round the emitter point, fly inward and fade in.
#pragma once

#include "engine/gamelibrary/effects/ParticleBase.h"

namespace QuonGameSDK4th::GameLibrary {

class CParticle2 : public CParticleBase {
public:
    void OnStart() override;
    void Step() override;
    // The generator every emitter of this class draws from.
    static CParticleRandom& SharedRandom();

protected:
    CParticleRandom& _Random() override { return SharedRandom(); }
};

} // namespace QuonGameSDK4th::GameLibrary
