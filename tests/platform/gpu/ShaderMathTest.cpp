// The arithmetic of shader programs: the forms the row operations vectorise give the library's results.
#include "platform/gpu/ShaderMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace Platform::Gpu {
namespace {

std::vector<float> EdgeValues() {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 -1.0f,
                                 0.5f,
                                 std::numeric_limits<float>::quiet_NaN(),
                                 INFINITY,
                                 -INFINITY,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::min()};
    // Every channel's rounding edge, a few steps either side.
    for (int m = 0; m < 256; ++m) {
        float v = (static_cast<float>(m) + 0.5f) / 255.0f;
        for (int k = 0; k < 4; ++k) {
            v = std::nextafter(v, 0.0f);
        }
        for (int k = 0; k < 9; ++k, v = std::nextafter(v, 2.0f)) {
            values.push_back(v);
        }
    }
    std::mt19937 random(5);
    std::uniform_real_distribution<float> near(-0.5f, 1.5f);
    for (int i = 0; i < 100000; ++i) {
        values.push_back(near(random));
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    }
    return values;
}

TEST(ShaderMath, ChannelsRoundHalfAwayFromZeroAsLround) {
    for (float v : EdgeValues()) {
        const std::uint32_t expected =
            v == v ? static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) : 0u;
        ASSERT_EQ(ChannelOf(v), expected) << v;
    }
}

TEST(ShaderMath, ShiftsScaleAsLdexpAtEverySize) {
    for (float v : EdgeValues()) {
        for (int shift = -3; shift <= 3; ++shift) {
            const float expected = std::ldexp(v, shift), actual = v * ShiftFactor(shift);
            ASSERT_TRUE(expected == actual || (expected != expected && actual != actual))
                << v << " " << shift;
            ASSERT_EQ(std::signbit(expected), std::signbit(actual)) << v << " " << shift;
        }
    }
}

} // namespace
} // namespace Platform::Gpu
