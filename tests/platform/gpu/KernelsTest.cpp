// Row kernels: the rounding helper, and the vector kernels against the plain ones.
#include "platform/gpu/Kernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace Platform::Gpu {
namespace {

TEST(Kernels, Div255RoundsToNearestOverTheWholeProductRange) {
    for (std::uint32_t x = 0; x <= 255 * 255; ++x) {
        ASSERT_EQ(Div255(x), (x + 127) / 255) << x;
    }
}

TEST(Kernels, VectorKernelsMatchThePlainOnesToTheBit) {
    std::mt19937 random(7);
    const Kernels* sets[] = {Sse2Kernels(), Avx2Kernels()};
    for (const Kernels* set : sets) {
        if (set == nullptr) {
            continue; // this processor lacks the instructions
        }
        SCOPED_TRACE(set->name);
        for (int count : {1, 3, 4, 7, 8, 9, 31, 64}) {
            std::vector<std::uint32_t> source(static_cast<std::size_t>(count)), destination(source.size());
            for (std::size_t i = 0; i < source.size(); ++i) {
                source[i] = random();
                destination[i] = random();
            }
            source[0] = 0xFF123456; // opaque and fully transparent texels
            if (count > 1) {
                source[1] = 0x00ABCDEF;
            }
            const std::uint32_t color = random();
            auto expected = destination;
            auto actual = destination;
            ScalarKernels().blendModulated(expected.data(), source.data(), count, color);
            set->blendModulated(actual.data(), source.data(), count, color);
            EXPECT_EQ(actual, expected) << count;
            expected = actual = destination;
            ScalarKernels().blendSrcAlpha(expected.data(), source.data(), count);
            set->blendSrcAlpha(actual.data(), source.data(), count);
            EXPECT_EQ(actual, expected) << count;
            ScalarKernels().modulate(expected.data(), source.data(), count, color);
            set->modulate(actual.data(), source.data(), count, color);
            EXPECT_EQ(actual, expected) << count;
        }
    }
    EXPECT_NE(BestKernels().name, nullptr);
}

} // namespace
} // namespace Platform::Gpu
