// Upright kernels: each set against the kernels whose bytes they stand in for.
#include "platform/gpu/UprightKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Platform::Gpu {
namespace {

// The scalar set comes first and is there on every run; the AVX2 set joins only when its getter
// gives a pointer, so the tests below hold for one set or two.
std::vector<const UprightKernels*> Sets() {
    std::vector<const UprightKernels*> sets{&ScalarUprightKernels()};
    if (Avx2UprightKernels() != nullptr) {
        sets.push_back(Avx2UprightKernels());
    }
    return sets;
}

// Every source and destination channel value at every alpha, with noise in the texels' unused byte.
TEST(UprightKernels, FadeOpaqueGivesTheAlphaBlendOfTheOpaqueTexels) {
    constexpr int kCount = 86; // three channels a pixel cover the 256 source values
    std::vector<std::uint32_t> texels(kCount), opaque(kCount);
    for (int i = 0; i < kCount; ++i) {
        // At pixel 85 the three channels ask for 255, 256 and 257; the clamp keeps the last two at
        // 255, so none spills into the channel above.
        const auto value = [&](int k) { return static_cast<std::uint32_t>(std::min(3 * i + k, 255)); };
        texels[static_cast<std::size_t>(i)] =
            static_cast<std::uint32_t>(i * 37 % 256) << 24 | value(0) << 16 | value(1) << 8 | value(2);
        // The reference blend reads this copy, its top byte forced to 255, while fadeOpaque gets
        // the noisy one, so a kernel that lets the unused byte into its result fails the
        // comparison.
        opaque[static_cast<std::size_t>(i)] = texels[static_cast<std::size_t>(i)] | 0xFF000000u;
    }
    for (const UprightKernels* set : Sets()) {
        for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
            for (std::uint32_t destinationAlpha : {0u, 0xFF000000u}) {
                for (std::uint32_t d = 0; d < 256; ++d) {
                    std::vector<std::uint32_t> expected(kCount, d * 0x01010101u), actual = expected;
                    ScalarKernels().blend[0](expected.data(), opaque.data(), kCount, alpha << 24 | 0xFFFFFF,
                                             destinationAlpha);
                    set->fadeOpaque(actual.data(), texels.data(), kCount, alpha, destinationAlpha);
                    ASSERT_EQ(actual, expected) << "alpha " << alpha << ", destination " << d;
                }
            }
        }
    }
}

// Enlarged, mirrored, shrunk and still, at every count up to a chunk: the columns by the ramp's own sum.
TEST(UprightKernels, ReadColumnsReadsEachPixelsTexelAsTheRampPlacesIt) {
    std::vector<std::uint32_t> line(256);
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The multiplier is odd, so the low 24 bits differ for all 256 columns, and a texel from
        // the wrong column shows even when the top byte is forced to 255.
        line[i] = static_cast<std::uint32_t>(i * 2654435761u);
    }
    const struct {
        float s0, ds;
    } cases[] = {{0.5f / 32, 1.0f / 32}, {3.999f, 1.0f / 3}, {200.7f, -1.0f / 7}, {1.2f, 0.59f},
                 {0.0f, 1.0f},           {2.5f, 3.3f},      {17.25f, 0.0f}};
    for (const UprightKernels* set : Sets()) {
        for (const auto& c : cases) {
            for (int count = 1; count <= 64; ++count) {
                for (std::uint32_t opaque : {0u, 0xFF000000u}) {
                    // Eight marked texels follow the count: the last check looks at the first of
                    // them, and the rest keep a wider overrun inside the vector.
                    std::vector<std::uint32_t> expected(count), actual(count + 8, 0x12345678u);
                    for (int i = 0; i < count; ++i) {
                        // Each position is s0 plus i times ds, not a running sum, whose rounding
                        // could drift into a neighbouring column. From 3.999 in steps of a third
                        // the columns are 3, 4, 4, 4, 5.
                        const int column = static_cast<int>(c.s0 + static_cast<float>(i) * c.ds);
                        expected[static_cast<std::size_t>(i)] = line[static_cast<std::size_t>(column)] | opaque;
                    }
                    set->readColumns(actual.data(), line.data(), c.s0, c.ds, count, opaque);
                    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), actual.begin()))
                        << "s0 " << c.s0 << ", ds " << c.ds << ", count " << count;
                    ASSERT_EQ(actual[static_cast<std::size_t>(count)], 0x12345678u) << "written past the end";
                }
            }
        }
    }
}

} // namespace
} // namespace Platform::Gpu
