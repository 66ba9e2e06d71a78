// The random generator of one pass member: one per pass and format pair, built on first use from the clock
// seed (which tests fix through the platform's seed) and kept for the rest of the process.
#pragma once

#include "engine/base/math/Random.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

template <typename Pass, int32_t D, int32_t S>
Math::CRandom& GetPassRandom() {
    static Math::CRandom random;
    return random;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
