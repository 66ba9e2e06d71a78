// The fixed-point sine table (512 steps a turn, 16.16) and the float wrappers of the trigonometric functions.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Math {

class CSinTable {
public:
    static constexpr int kSteps = 512;

    // sin(angle x 2 pi / 512) x 65536 truncated toward zero; the angle is taken modulo 512.
    static int32_t Get(uint32_t angle);
};

// The cosine of a 512-step angle as a float.
float FixedCos(uint32_t angle);

// Computed in double precision, rounded to float.
float SinF(float x);
float CosF(float x);
float Atan2F(float y, float x);
float SqrtF(float x);

} // namespace QuonGameSDK4th::Base::Math
