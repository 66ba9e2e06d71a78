// Linearly filtered upright pictures, whose rows share the mixes across of their texel rows, draw what the
// general path draws.
#include "tests/platform/gpu/GpuFixture.h"

#include "platform/gpu/BilinearRows.h"
#include "platform/gpu/Kernels.h"

#include <random>
#include <string>

namespace Platform::Gpu {
namespace {

class BilinearRowsTest : public GpuTest {
protected:
    void SetUp() override {
        Open(kWidth, kHeight);
        SetModulateBlend();
        device->SetTextureStageState(0, StageState::MinFilter, Filter::Linear);
        device->SetTextureStageState(0, StageState::MagFilter, Filter::Linear);
    }

    static constexpr int kWidth = 150;
    static constexpr int kHeight = 40;
};

// Stretched and shrunk, from fractional places, with coordinates beyond both edges, each address mode, both
// 32-bit texture formats, over spans longer than a row kernel's piece.
TEST_F(BilinearRowsTest, UprightLinearDrawsMatchTheGeneralPathToTheByte) {
    std::mt19937 random(11);
    std::vector<std::uint32_t> texels(24 * 16);
    for (std::uint32_t& texel : texels) {
        texel = random();
    }
    struct Case {
        const char* name;
        float x1, y1, x2, y2;
        float u1, v1, u2, v2;
        std::uint32_t addressU, addressV;
    };
    const Case cases[] = {
        {"stretched", 3.3f, 1.6f, 140.7f, 38.2f, 0.0f, 0.0f, 1.0f, 1.0f, Address::Clamp, Address::Clamp},
        {"beyond the edges", 0.0f, 0.0f, 150.0f, 40.0f, -0.2f, -0.3f, 1.3f, 1.2f, Address::Clamp,
         Address::Clamp},
        {"repeated down", 2.0f, 0.0f, 148.0f, 40.0f, 0.1f, -0.5f, 0.9f, 1.7f, Address::Clamp, Address::Wrap},
        {"repeated across", 2.0f, 0.0f, 148.0f, 40.0f, -0.5f, 0.1f, 1.7f, 0.9f, Address::Wrap,
         Address::Clamp},
        {"shrunk", 10.5f, 5.0f, 30.5f, 12.0f, 0.0f, 0.0f, 1.0f, 1.0f, Address::Clamp, Address::Clamp},
        {"flipped", 140.0f, 38.0f, 4.0f, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f, Address::Clamp, Address::Clamp},
        {"enlarged four times exactly", 7.0f, -3.0f, 103.0f, 61.0f, 0.0f, 0.0f, 1.0f, 1.0f, Address::Clamp,
         Address::Clamp},
        {"enlarged twice exactly", 40.0f, 3.0f, 88.0f, 35.0f, 0.0f, 0.0f, 1.0f, 1.0f, Address::Clamp,
         Address::Wrap},
        {"shrunk exactly", 20.0f, 4.0f, 32.0f, 12.0f, 0.0f, 0.0f, 1.0f, 1.0f, Address::Clamp, Address::Clamp},
    };
    for (Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        CTexture* texture = MakeTexture(24, 16, texels, format);
        device->SetTexture(0, texture);
        for (const Case& c : cases) {
            device->SetTextureStageState(0, StageState::AddressU, c.addressU);
            device->SetTextureStageState(0, StageState::AddressV, c.addressV);
            for (std::uint32_t color : {0xFFFFFFFFu, 0xC080FF40u}) {
                auto draw = [&](const Kernels* kernels) {
                    device->UseKernels(kernels);
                    ClearTarget(0xFF336699);
                    DrawQuad(c.x1, c.y1, c.x2, c.y2, c.u1, c.v1, c.u2, c.v2, color);
                    return ReadTarget();
                };
                const std::vector<std::uint32_t> expected = draw(nullptr);
                EXPECT_EQ(draw(&BestKernels()), expected)
                    << c.name << ", format " << static_cast<int>(format) << ", colour " << std::hex << color;
            }
        }
        texture->Release();
    }
    device->UseKernels(&BestKernels());
}

// The kept mixes read directly, at coordinates no upright draw gives as well: rising, falling and scattered
// along a piece, beyond every edge, on pictures narrower and wider than the nine texels one read covers,
// rows read again and repeated down; against the row kernels' read of the same coordinates.
TEST(BilinearRowsSample, GivesTheRowKernelsBilinearReadAtAnyCoordinates) {
    if (!CBilinearRows::IsAvailable()) {
        GTEST_SKIP() << "no AVX2";
    }
    std::mt19937 random(5);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    constexpr int kHeight = 8;
    for (int width : {2, 5, 9, 40}) {
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * kHeight));
        for (std::uint32_t& texel : texels) {
            texel = random();
        }
        for (bool opaque : {false, true}) {
            for (bool wrapV : {false, true}) {
                const TexelSource source{reinterpret_cast<const std::uint8_t*>(texels.data()),
                                         width * 4,
                                         width,
                                         kHeight,
                                         false,
                                         wrapV,
                                         opaque};
                CBilinearRows rows;
                rows.Begin(source, 2 * kMaxSpan);
                float down = 0.0f;
                for (int pass = 0; pass < 60; ++pass) {
                    const int x = static_cast<int>(random() % (kMaxSpan + 1));
                    const int count = 1 + static_cast<int>(random() % kMaxSpan);
                    const float start = uniform(-3.0f, static_cast<float>(width) + 3.0f);
                    const float step = uniform(0.0f, 2.5f) * (pass % 2 == 0 ? 1.0f : -1.0f);
                    float s[kMaxSpan], t[kMaxSpan];
                    for (int i = 0; i < count; ++i) {
                        s[i] = pass % 3 == 2 ? uniform(-3.0f, static_cast<float>(width) + 3.0f)
                                             : start + static_cast<float>(i) * step;
                    }
                    // Every fourth pass reads the rows of the one before again.
                    if (pass % 4 != 3) {
                        down = uniform(-2.0f, kHeight + 2.0f);
                    }
                    std::fill(t, t + count, down);
                    std::vector<std::uint32_t> got(static_cast<std::size_t>(count)), want(got.size());
                    rows.Sample(x, s, down, count, got.data());
                    ScalarKernels().bilinear(source, s, t, count, want.data());
                    ASSERT_EQ(got, want) << "width " << width << ", opaque " << opaque << ", wrapped down "
                                         << wrapV << ", pass " << pass;
                }
            }
        }
    }
}

// Ramps read through the keys' line: exact ramps of whole 1/256 steps at pieces that start anywhere, as
// two triangles of an enlarged picture give them, ramps off the line between them, the line moved, and rows
// read again; against the row kernels' read of the ramp's coordinates.
TEST(BilinearRowsSample, RampsOnAndOffTheLineGiveTheRowKernelsBilinearRead) {
    if (!CBilinearRows::IsAvailable()) {
        GTEST_SKIP() << "no AVX2";
    }
    std::mt19937 random(9);
    constexpr int kWidth = 40, kHeight = 12, kTarget = 3 * kMaxSpan;
    std::vector<std::uint32_t> texels(kWidth * kHeight);
    for (std::uint32_t& texel : texels) {
        texel = random();
    }
    const TexelSource source{reinterpret_cast<const std::uint8_t*>(texels.data()),
                             kWidth * 4,
                             kWidth,
                             kHeight,
                             false,
                             false,
                             false};
    CBilinearRows rows;
    rows.Begin(source, kTarget);
    struct Line {
        float origin, step;
    };
    // Falling, enlarging by four and two, shrinking, and two ramps whose keys are not whole.
    const Line lines[] = {{-2.5f, 0.25f}, {41.0f, -0.5f}, {0.125f, 0.25f},
                          {1.5f, 4.0f},   {0.3f, 0.25f},  {-1.0f, 0.2f}};
    for (int pass = 0; pass < 400; ++pass) {
        const Line& line = lines[(pass / 40) % std::size(lines)];
        const int x = static_cast<int>(random() % (kTarget - 1));
        const int count = 1 + static_cast<int>(random() % std::min(kMaxSpan, kTarget - x));
        const float start = line.origin + static_cast<float>(x) * line.step;
        const float down = static_cast<float>(pass % 40) * 0.25f + (pass % 7 == 0 ? 0.1f : -1.0f);
        float s[kMaxSpan], t[kMaxSpan];
        BestKernels().ramp(s, start, line.step, count, nullptr);
        std::fill(t, t + count, down);
        std::vector<std::uint32_t> got(static_cast<std::size_t>(count)), want(got.size());
        if (pass % 11 == 5) {
            rows.Sample(x, s, down, count, got.data());
        } else {
            rows.SampleRamp(x, start, line.step, down, count, got.data());
        }
        ScalarKernels().bilinear(source, s, t, count, want.data());
        ASSERT_EQ(got, want) << "pass " << pass << ", x " << x << ", count " << count;
    }
}

} // namespace
} // namespace Platform::Gpu
