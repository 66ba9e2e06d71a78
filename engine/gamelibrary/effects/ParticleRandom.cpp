// The emitter classes' shared generators.
#include "engine/gamelibrary/effects/ParticleRandom.h"

namespace QuonGameSDK4th::GameLibrary {

using Base::Thread::CCriticalLock;

// Makes the generator on first use. The caller must already hold m_Section, as the three methods
// below do, so that making, drawing from and discarding the generator never overlap between
// threads.
Base::Math::CRandom& CParticleRandom::_Generator() {
    if (!m_pRandom) {
        m_pRandom = std::make_unique<Base::Math::CRandom>();
    }
    return *m_pRandom;
}

uint32_t CParticleRandom::GenRand() {
    CCriticalLock lock(&m_Section);
    return _Generator().GenRand();
}

uint32_t CParticleRandom::GetRand(uint32_t n) {
    CCriticalLock lock(&m_Section);
    return _Generator().GetRand(n);
}

void CParticleRandom::Reset() {
    CCriticalLock lock(&m_Section);
    m_pRandom.reset();
}

} // namespace QuonGameSDK4th::GameLibrary
