// Row kernels: the rounding helper, and the vector kernels against the plain ones.
#include "platform/gpu/Kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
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
    EXPECT_EQ(KernelBlendPair(Blend::One, Blend::One, BlendOp::Add), 5);
    EXPECT_EQ(KernelBlendPair(Blend::One, Blend::InvSrcAlpha, BlendOp::Add), -1);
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
        // Sources of any alpha; opaque, as pictures mostly are; and clear, as the holes in them are.
        enum Sources { kAny, kOpaque, kClear };
        const std::pair<int, Sources> rows[] = {{1, kAny},    {3, kAny},     {4, kAny},   {7, kAny},
                                                {8, kAny},    {9, kAny},     {31, kAny},  {64, kAny},
                                                {8, kOpaque}, {31, kOpaque}, {8, kClear}, {31, kClear}};
        for (const auto& [count, sources] : rows) {
            const bool opaque = sources == kOpaque;
            std::vector<std::uint32_t> source(static_cast<std::size_t>(count)), destination(source.size());
            for (std::size_t i = 0; i < source.size(); ++i) {
                source[i] = opaque ? random() | 0xFF000000u : random();
                if (sources == kClear) {
                    source[i] &= 0xFFFFFFu;
                }
                destination[i] = random();
            }
            // Opaque white over white saturates an add; fully transparent black over black.
            source[0] = sources == kClear ? 0xFFFFFFu : 0xFFFFFFFFu;
            destination[0] = 0xFFFFFFFF;
            if (count > 1 && !opaque) {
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

// Every source and destination level of a channel, through each pair with and without a colour, over rows
// of every length up to three vectors and a bit: the pixels past a row keep what they held.
TEST(Kernels, VectorKernelsMatchThePlainOnesOverEveryLevelAndRowEnd) {
    const Kernels* sets[] = {Sse2Kernels(), Avx2Kernels()};
    constexpr int kGuard = 9;
    std::vector<std::uint32_t> levels;
    for (std::uint32_t s = 0; s < 256; ++s) {
        for (std::uint32_t d : {0u, 1u, 127u, 128u, 200u, 254u, 255u}) {
            // Every level in each source channel, in an order of its own; destinations at the ends and
            // middle.
            const std::uint32_t t = (s * 73 + 31) & 255;
            levels.push_back(s << 24 | t << 16 | (255 - s) << 8 | (s ^ 0x5A));
            levels.push_back(d * 0x01010101u ^ (s & 0x0F) << 8);
        }
    }
    for (const Kernels* set : sets) {
        if (set == nullptr) {
            continue;
        }
        SCOPED_TRACE(set->name);
        for (std::size_t pair = 0; pair < kKernelBlendPairCount; ++pair) {
            for (std::uint32_t color : {0xFFFFFFFFu, 0xC0C0C0C0u, 0x80FF4010u}) {
                for (std::uint32_t destinationAlpha : {0u, 0xFF000000u}) {
                    for (int count = 1; count <= 27; ++count) {
                        const std::size_t rows = levels.size() / 2 / static_cast<std::size_t>(count);
                        for (std::size_t row = 0; row < rows; ++row) {
                            std::vector<std::uint32_t> source(static_cast<std::size_t>(count));
                            std::vector<std::uint32_t> destination(source.size() + kGuard, 0xA5A5A5A5u);
                            for (std::size_t i = 0; i < source.size(); ++i) {
                                source[i] = levels[2 * (row * source.size() + i)];
                                destination[i] = levels[2 * (row * source.size() + i) + 1];
                            }
                            auto expected = destination;
                            auto actual = destination;
                            ScalarKernels().blend[pair](expected.data(), source.data(), count, color,
                                                        destinationAlpha);
                            set->blend[pair](actual.data(), source.data(), count, color, destinationAlpha);
                            ASSERT_EQ(actual, expected)
                                << "pair " << pair << ", count " << count << ", colour " << std::hex << color
                                << ", alpha " << destinationAlpha;
                        }
                    }
                }
            }
        }
    }
}

TEST(Kernels, VectorFillsWriteTheRowAndNothingPastIt) {
    const Kernels* sets[] = {Sse2Kernels(), Avx2Kernels()};
    for (const Kernels* set : sets) {
        if (set == nullptr) {
            continue;
        }
        for (int count = 0; count <= 19; ++count) {
            std::vector<std::uint32_t> row(static_cast<std::size_t>(count) + 9, 0xA5A5A5A5u);
            auto expected = row;
            std::fill_n(expected.begin(), count, 0x12345678u);
            set->fill(row.data(), count, 0x12345678u);
            EXPECT_EQ(row, expected) << set->name << " " << count;
        }
    }
}

// Texels of a 16 x 8 texture, and coordinates across it and beyond it on every side.
struct Reads {
    explicit Reads(std::uint32_t seed) : random(seed), texels(16 * 8), s(67), t(67) {
        for (std::uint32_t& texel : texels) {
            texel = random();
        }
        std::uniform_real_distribution<float> across(-20.0f, 36.0f);
        for (std::size_t i = 0; i < s.size(); ++i) {
            s[i] = across(random);
            t[i] = across(random) / 2;
        }
        s[0] = std::numeric_limits<float>::quiet_NaN();
        t[1] = std::numeric_limits<float>::infinity();
    }

    using Kernel = void (*Kernels::*)(const TexelSource&, const float*, const float*, int, std::uint32_t*);

    // The reads of each vector set against the plain one's, for the address modes (wrapped across or
    // down, or clamped both ways) and alpha rules; check sees the plain reads.
    template <typename Check>
    void Compare(Kernel kernel, Check check) {
        const Kernels* sets[] = {Sse2Kernels(), Avx2Kernels()};
        for (const auto& [wrap, wrapV] : {std::pair{false, true}, {true, false}, {false, false}}) {
            for (bool opaque : {false, true}) {
                const TexelSource source{
                    reinterpret_cast<const std::uint8_t*>(texels.data()), 16 * 4, 16, 8, wrap, wrapV, opaque};
                std::vector<std::uint32_t> expected(s.size()), actual(s.size());
                (ScalarKernels().*kernel)(source, s.data(), t.data(), static_cast<int>(s.size()),
                                          expected.data());
                check(expected, wrap, opaque ? 0xFF000000u : 0u);
                for (const Kernels* set : sets) {
                    if (set == nullptr) {
                        continue;
                    }
                    for (int count : {1, 5, 67}) {
                        std::fill(actual.begin(), actual.end(), 0u);
                        (set->*kernel)(source, s.data(), t.data(), count, actual.data());
                        EXPECT_TRUE(std::equal(actual.begin(), actual.begin() + count, expected.begin()))
                            << set->name << " " << count << " wrap " << wrap;
                    }
                }
            }
        }
    }

    std::mt19937 random;
    std::vector<std::uint32_t> texels;
    std::vector<float> s, t;
};

TEST(Kernels, VectorBilinearReadsMatchThePlainOnesAtEdgesAndBeyond) {
    Reads reads(11);
    reads.s[2] = 8.5f; // a texel centre: that texel alone
    reads.t[2] = 3.5f;
    reads.Compare(&Kernels::bilinear,
                  [&](const std::vector<std::uint32_t>& expected, bool, std::uint32_t alpha) {
                      EXPECT_EQ(expected[2], reads.texels[3 * 16 + 8] | alpha);
                  });
}

// Rows of a picture drawn upright, which read along one pair of texel rows: grown, mirrored, shrunk, off
// either edge, and a row whose last pixel leaves it.
TEST(Kernels, VectorBilinearReadsMatchThePlainOnesAlongUprightRows) {
    Reads reads(17);
    const struct {
        float start, step, t;
    } rows[] = {{-3.0f, 0.37f, 3.3f}, {17.0f, -0.71f, -1.2f}, {0.2f, 1.0f, 7.8f},
                {-9.0f, 0.13f, 0.5f}, {2.0f, 1.6f, 2.0f},     {6.1f, 0.5f, 9.7f}};
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < reads.s.size(); ++i) {
            reads.s[i] = row.start + row.step * static_cast<float>(i);
            reads.t[i] = i == 13 ? row.t + 1.0f : row.t;
        }
        reads.Compare(&Kernels::bilinear, [](const std::vector<std::uint32_t>&, bool, std::uint32_t) {});
    }
}

// Rows of a picture drawn turned a little, which step down from one texel row to the next along the row,
// up or down, grown or at its own size, across the top and bottom edges and beyond them.
TEST(Kernels, VectorBilinearReadsMatchThePlainOnesAlongTurnedRows) {
    Reads reads(19);
    const struct {
        float s, ds, t, dt;
    } rows[] = {{-2.0f, 0.79f, 1.3f, 0.14f}, {0.1f, 0.98f, 6.2f, -0.17f}, {15.0f, -0.8f, -0.9f, 0.13f},
                {3.0f, 0.7f, 7.1f, 0.12f},   {1.0f, 0.8f, 3.9f, 0.3f},    {2.0f, 0.6f, -3.0f, -0.05f},
                {-9.0f, 1.0f, 8.6f, 0.1f},   {4.0f, 0.5f, 2.5f, 0.0f}};
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < reads.s.size(); ++i) {
            reads.s[i] = row.s + row.ds * static_cast<float>(i % 16);
            reads.t[i] = row.t + row.dt * static_cast<float>(i);
        }
        reads.Compare(&Kernels::bilinear, [](const std::vector<std::uint32_t>&, bool, std::uint32_t) {});
    }
}

TEST(Kernels, VectorPointReadsMatchThePlainOnesAtEdgesAndBeyond) {
    Reads reads(13);
    // A run of texels side by side in one row, as an aligned quad reads them.
    for (std::size_t i = 24; i < 40; ++i) {
        reads.s[i] = static_cast<float>(i - 24) + 0.25f;
        reads.t[i] = 5.5f;
    }
    reads.t[0] = 2.5f;
    reads.s[2] = -0.5f; // the last column wrapped, the first clamped
    reads.t[2] = 3.0f;
    reads.s[3] = 1e9f;
    reads.t[4] = -std::numeric_limits<float>::infinity();
    reads.Compare(&Kernels::point,
                  [&](const std::vector<std::uint32_t>& expected, bool wrap, std::uint32_t alpha) {
                      EXPECT_EQ(expected[0], reads.texels[2 * 16] | alpha); // not a number reads column 0
                      EXPECT_EQ(expected[2], reads.texels[3 * 16 + (wrap ? 15 : 0)] | alpha);
                      EXPECT_EQ(expected[30], reads.texels[5 * 16 + 6] | alpha);
                  });
}

// A point span against the plain kernels' ramps, reads, alpha merge and blend row, for every pair, a white
// and a tinted colour, one texture or a mask's alpha, upright rows (one below the texture, one shrunk),
// halved and turned rows that run off the texture, and row ends short of, at and past a vector; the pixels
// past the span stay as they were.
TEST(Kernels, PointSpansDrawWhatTheirReadsAndBlendRowsDraw) {
    const Kernels* set = Avx2Kernels();
    if (set == nullptr) {
        GTEST_SKIP() << "no AVX2";
    }
    std::mt19937 random(21);
    std::vector<std::uint32_t> texels(16 * 8 + 8 * 4);
    for (std::uint32_t& texel : texels) {
        texel = random();
    }
    const auto* bits = reinterpret_cast<const std::uint8_t*>(texels.data());
    const TexelSource mask{bits + 16 * 8 * 4, 8 * 4, 8, 4, true, false, false};
    // The span's pixels the plain way: the mask read at the halved coordinates.
    auto plain = [&](const PointSpan& span, std::size_t pair, std::uint32_t* target, int count,
                     std::uint32_t destinationAlpha) {
        std::vector<float> s(64), t(64);
        std::vector<std::uint32_t> source(64), masks(64);
        ScalarKernels().ramp(s.data(), span.s, span.ds, count, nullptr);
        ScalarKernels().ramp(t.data(), span.t, span.dt, count, nullptr);
        ScalarKernels().point(span.color, s.data(), t.data(), count, source.data());
        if (span.alpha != nullptr) {
            ScalarKernels().ramp(s.data(), span.alphaS, span.alphaDs, count, nullptr);
            ScalarKernels().ramp(t.data(), span.alphaT, span.alphaDt, count, nullptr);
            ScalarKernels().point(*span.alpha, s.data(), t.data(), count, masks.data());
            for (int i = 0; i < count; ++i) {
                source[i] = (source[i] & 0xFFFFFFu) | (masks[i] & 0xFF000000u);
            }
        }
        ScalarKernels().blend[pair](target, source.data(), count, span.modulate, destinationAlpha);
    };
    const struct {
        float s, ds, t, dt;
    } rows[] = {{0.5f, 1.0f, 2.5f, 0.0f},
                {-3.2f, 0.5f, 6.9f, 0.0f},
                {5.3f, 1.0f, 11.2f, 0.0f},
                {0.2f, 1.7f, 3.0f, 0.0f},
                {9.7f, -0.7f, -1.3f, 0.6f}};
    for (std::size_t pair = 0; pair < kKernelBlendPairCount; ++pair) {
        for (bool opaque : {false, true}) {
            const TexelSource color{bits, 16 * 4, 16, 8, opaque, true, opaque};
            for (const TexelSource* alpha : {static_cast<const TexelSource*>(nullptr), &mask}) {
                for (std::uint32_t modulate : {0xFFFFFFFFu, 0xFF80C040u, 0x60FFFFFFu}) {
                    for (const auto& row : rows) {
                        const PointSpan span{color,     row.s,      row.ds,    row.t,      row.dt,  alpha,
                                             row.s / 2, row.ds / 2, row.t / 2, row.dt / 2, modulate};
                        for (int count : {1, 7, 8, 13, 64}) {
                            std::vector<std::uint32_t> target(66);
                            for (std::uint32_t& pixel : target) {
                                pixel = random();
                            }
                            const std::uint32_t destinationAlpha = pair % 2 == 0 ? 0xFF000000u : 0u;
                            std::vector<std::uint32_t> expected = target;
                            plain(span, pair, expected.data() + 1, count, destinationAlpha);
                            set->pointSpan(span, pair, target.data() + 1, count, destinationAlpha);
                            ASSERT_EQ(target, expected)
                                << "pair " << pair << " count " << count << " modulate " << modulate
                                << " masked " << (alpha != nullptr);
                        }
                    }
                }
            }
        }
    }
}

// Spans of seeded random turned quads read with bilinear filtering: the vector reads against the plain ones
// at the ramp's coordinates. Quads at any angle and scale, moved anywhere on and off the texture, over
// textures wide and narrow, clamped or repeated each way, with alpha and opaque; texels of every alpha,
// whole rows opaque or clear among them.
TEST(Kernels, VectorBilinearReadsOfTurnedQuadsMatchThePlainOnes) {
    std::mt19937 random(29);
    const struct {
        int width, height;
    } sizes[] = {{16, 8}, {37, 21}, {64, 32}, {2, 5}, {1, 3}, {9, 4}};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const Kernels* sets[] = {Sse2Kernels(), Avx2Kernels()};
    for (const auto& size : sizes) {
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(size.width) * size.height);
        for (std::size_t i = 0; i < texels.size(); ++i) {
            const std::size_t row = i / static_cast<std::size_t>(size.width);
            const std::uint32_t alpha = row % 3 == 0   ? 0xFF000000u
                                        : row % 6 == 1 ? 0u
                                                       : random() & 0xFF000000u;
            texels[i] = alpha | (random() & 0xFFFFFFu);
        }
        const bool squares = (size.width & (size.width - 1)) == 0 && (size.height & (size.height - 1)) == 0;
        for (int quad = 0; quad < 150; ++quad) {
            const double angle = (unit(random) - 0.5) * (quad % 2 == 0 ? 0.4 : 6.3);
            const double scale = 0.25 + unit(random) * 3.75;
            const double spread = 2.0 * (size.width + size.height);
            const float s = static_cast<float>((unit(random) - 0.5) * spread);
            const float t = static_cast<float>((unit(random) - 0.5) * spread);
            const float ds = static_cast<float>(std::cos(angle) / scale);
            const float dt = static_cast<float>(std::sin(angle) / scale);
            const TexelSource source{reinterpret_cast<const std::uint8_t*>(texels.data()),
                                     size.width * 4,
                                     size.width,
                                     size.height,
                                     squares && quad % 3 == 1,
                                     squares && quad % 5 == 2,
                                     quad % 4 == 3};
            const int count = 1 + static_cast<int>(random() % 64);
            std::vector<float> sv(64), tv(64);
            ScalarKernels().ramp(sv.data(), s, ds, count, nullptr);
            ScalarKernels().ramp(tv.data(), t, dt, count, nullptr);
            std::vector<std::uint32_t> expected(64), actual(64);
            ScalarKernels().bilinear(source, sv.data(), tv.data(), count, expected.data());
            for (const Kernels* set : sets) {
                if (set != nullptr) {
                    set->bilinear(source, sv.data(), tv.data(), count, actual.data());
                    ASSERT_TRUE(std::equal(expected.begin(), expected.begin() + count, actual.begin()))
                        << set->name << " quad " << quad << " size " << size.width << "x" << size.height;
                }
            }
        }
    }
}

TEST(Kernels, VectorRampsMatchThePlainOnes) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> any(-100.0f, 100.0f);
    std::vector<float> factor(64);
    for (float& f : factor) {
        f = any(random) / 50;
    }
    const Kernels* sets[] = {Sse2Kernels(), Avx2Kernels()};
    const float* const factors[] = {nullptr, factor.data()};
    for (int run = 0; run < 20; ++run) {
        const float start = any(random), step = any(random) / 64;
        for (const float* by : factors) {
            for (int count : {1, 7, 8, 63, 64}) {
                std::vector<float> expected(64, 0.0f), actual(64, 0.0f);
                ScalarKernels().ramp(expected.data(), start, step, count, by);
                for (const Kernels* set : sets) {
                    if (set != nullptr) {
                        set->ramp(actual.data(), start, step, count, by);
                        EXPECT_EQ(actual, expected) << set->name << " " << count;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace Platform::Gpu
