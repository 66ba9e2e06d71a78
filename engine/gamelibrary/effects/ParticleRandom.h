// The generator an emitter class shares among all its emitters: made once, on the first draw, seeded from
// the clock seed, and drawn from under a lock, since the talk engine's picture loader makes and warms up
// particle layers on its own thread while the game thread updates others.
#pragma once

#include "engine/base/math/Random.h"
#include "engine/base/thread/CriticalSection.h"

#include <cstdint>
#include <memory>

namespace QuonGameSDK4th::GameLibrary {

class CParticleRandom {
public:
    CParticleRandom() = default;
    CParticleRandom(const CParticleRandom&) = delete;
    CParticleRandom& operator=(const CParticleRandom&) = delete;

    uint32_t GenRand();
    // 0 for n = 0, drawing nothing; otherwise GenRand() mod n.
    uint32_t GetRand(uint32_t n);
    // The next draw makes a new generator from the clock seed.
    void Reset();

private:
    Base::Math::CRandom& _Generator();

    Base::Thread::CCriticalSection m_Section;
    std::unique_ptr<Base::Math::CRandom> m_pRandom;
};

} // namespace QuonGameSDK4th::GameLibrary
