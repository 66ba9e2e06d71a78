// A drift across the screen: particles appear on a large ellipse round it and cross it in one direction.
#pragma once

#include "engine/gamelibrary/effects/ParticleBase.h"

namespace QuonGameSDK4th::GameLibrary {

class CParticle5 : public CParticleBase {
public:
    void Step() override;
    // The generator every emitter of this class draws from.
    static CParticleRandom& SharedRandom();

protected:
    CParticleRandom& _Random() override { return SharedRandom(); }
};

} // namespace QuonGameSDK4th::GameLibrary
