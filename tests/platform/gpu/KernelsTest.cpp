// Row kernels: the rounding helper, and the vector kernels against the plain ones.
#include "platform/gpu/Kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace Platform::Gpu {
namespace {

TEST(Kernels, Div255RoundsToNearestOverTheWholeProductRange) {
    for (std::uint32_t x = 0; x <= 255 * 255; ++x) {
        ASSERT_EQ(Div255(x), (x + 127) / 255) << x;
    }
}

TEST(Kernels, BlendPairsOutsideTheTableOrNotAddingHaveNoKernel) {
    EXPECT_EQ(KernelBlendPair(Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add), 0);
    EXPECT_EQ(KernelBlendPair(Blend::BothSrcAlpha, Blend::Zero, BlendOp::Add), 0);
    EXPECT_EQ(KernelBlendPair(Blend::InvDestColor, Blend::Zero, BlendOp::Add), 3);
    EXPECT_EQ(KernelBlendPair(Blend::SrcColor, Blend::One, BlendOp::Subtract), -1);
    EXPECT_EQ(KernelBlendPair(Blend::One, Blend::One, BlendOp::Add), -1);
    EXPECT_EQ(KernelBlendPair(Blend::BothInvSrcAlpha, Blend::Zero, BlendOp::Add), -1);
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
            // Opaque white over white saturates an add; fully transparent black over black.
            source[0] = 0xFFFFFFFF;
            destination[0] = 0xFFFFFFFF;
            if (count > 1) {
                source[1] = 0;
                destination[1] = 0;
            }
            for (std::uint32_t color : {0xFFFFFFFFu, static_cast<std::uint32_t>(random())}) {
                for (std::uint32_t destinationAlpha : {0u, 0xFF000000u}) {
                    for (std::size_t pair = 0; pair < kKernelBlendPairCount; ++pair) {
                        auto expected = destination;
                        auto actual = destination;
                        ScalarKernels().blend[pair](expected.data(), source.data(), count, color,
                                                    destinationAlpha);
                        set->blend[pair](actual.data(), source.data(), count, color, destinationAlpha);
                        EXPECT_EQ(actual, expected) << "pair " << pair << ", count " << count << ", colour "
                                                    << std::hex << color << ", alpha " << destinationAlpha;
                    }
                }
                auto expected = destination;
                auto actual = destination;
                ScalarKernels().modulate(expected.data(), source.data(), count, color);
                set->modulate(actual.data(), source.data(), count, color);
                EXPECT_EQ(actual, expected) << count;
            }
        }
    }
    EXPECT_NE(BestKernels().name, nullptr);
}

TEST(Kernels, VectorBilinearReadsMatchThePlainOnesAtEdgesAndBeyond) {
    std::mt19937 random(11);
    std::vector<std::uint32_t> texels(16 * 8);
    for (std::uint32_t& texel : texels) {
        texel = random();
    }
    std::uniform_real_distribution<float> across(-20.0f, 36.0f);
    std::vector<float> s(67), t(67);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = across(random);
        t[i] = across(random) / 2;
    }
    s[0] = std::numeric_limits<float>::quiet_NaN();
    t[1] = std::numeric_limits<float>::infinity();
    s[2] = 8.5f; // a texel centre: that texel alone
    t[2] = 3.5f;
    const Kernels* sets[] = {Sse2Kernels(), Avx2Kernels()};
    for (bool wrap : {false, true}) {
        for (bool opaque : {false, true}) {
            const BilinearSource source{
                reinterpret_cast<const std::uint8_t*>(texels.data()), 16 * 4, 16, 8, wrap, !wrap, opaque};
            std::vector<std::uint32_t> expected(s.size()), actual(s.size());
            ScalarKernels().bilinear(source, s.data(), t.data(), static_cast<int>(s.size()), expected.data());
            EXPECT_EQ(expected[2], texels[3 * 16 + 8] | (opaque ? 0xFF000000u : 0u));
            for (const Kernels* set : sets) {
                if (set == nullptr) {
                    continue;
                }
                for (int count : {1, 5, 67}) {
                    std::fill(actual.begin(), actual.end(), 0u);
                    set->bilinear(source, s.data(), t.data(), count, actual.data());
                    EXPECT_TRUE(std::equal(actual.begin(), actual.begin() + count, expected.begin()))
                        << set->name << " " << count << " wrap " << wrap;
                }
            }
        }
    }
}

} // namespace
} // namespace Platform::Gpu
