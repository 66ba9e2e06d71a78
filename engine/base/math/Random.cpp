// Mersenne Twister MT19937.
#include "engine/base/math/Random.h"

#include "platform/system/Clock.h"

namespace QuonGameSDK4th::Base::Math {
namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kDefaultSeed = 4357;

} // namespace

CRandom::CRandom() {
    SetSeed(Platform::System::GetClockSeed());
}

void CRandom::SetSeed(uint32_t seed) {
    for (uint32_t& word : m_State) {
        word = seed & 0xFFFF0000u;
        seed = 69069u * seed + 1u;
        word |= (seed & 0xFFFF0000u) >> 16;
        seed = 69069u * seed + 1u;
    }
    m_Index = kStateSize;
}

void CRandom::_Regenerate() {
    if (m_Index == kStateSize + 1) {
        SetSeed(kDefaultSeed);
    }
    for (int i = 0; i < kStateSize; ++i) {
        const uint32_t y = (m_State[i] & kUpperMask) | (m_State[(i + 1) % kStateSize] & kLowerMask);
        m_State[i] = m_State[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    m_Index = 0;
}

uint32_t CRandom::GenRand() {
    if (m_Index >= kStateSize) {
        _Regenerate();
    }
    uint32_t y = m_State[m_Index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

uint32_t CRandom::GetRand(uint32_t n) {
    return n == 0 ? 0 : GenRand() % n;
}

} // namespace QuonGameSDK4th::Base::Math
