// Mersenne Twister MT19937 with the seeding of its 1998 reference code.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Math {

class CRandom {
public:
    // Seeded from the millisecond clock (or the seed a test fixed).
    CRandom();
    virtual ~CRandom() = default;

    void SetSeed(uint32_t seed);
    uint32_t GenRand();
    // 0 for n = 0, consuming no number; otherwise GenRand() mod n.
    uint32_t GetRand(uint32_t n);

private:
    static constexpr int kStateSize = 624;

    void _Regenerate();

    uint32_t m_State[kStateSize] = {};
    int32_t m_Index = kStateSize + 1; // never seeded
};

} // namespace QuonGameSDK4th::Base::Math
