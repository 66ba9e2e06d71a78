// The kernels of the four same-format blends: every instruction set against the kernel rule for rows of every
// width from 0 to 40 at unaligned positions, the worked examples of the rule, and when the kernels are taken.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "tests/engine/base/graphics2d/BlendModel.h"
#include "tests/engine/base/graphics2d/BlitFeatureOverride.h"
#include "tests/engine/base/graphics2d/GuardedPicture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using CorvelTest::BlendKernelModel;
using CorvelTest::BlitFeatureOverride;
using CorvelTest::CCPUID;
using CorvelTest::FormatSpec;
using CorvelTest::GuardedPicture;
using CorvelTest::LoadRaw;
using CorvelTest::SpecOf;
using CorvelTest::StoreRaw;

const int32_t kKernelFormats[] = {FORMAT_R8G8B8, FORMAT_X8R8G8B8, FORMAT_R5G6B5, FORMAT_X1R5G5B5};

bool Blend(GuardedPicture& target, GuardedPicture& source, int opacity, RECT srcRect, int x, int y) {
    const RECT clip = {0, 0, target.Width(), target.Height()};
    return DispatchBlendRect(target.Bits(), source.Bits(), target.Format().code, source.Format().code,
                             target.Plane(), source.Plane(), false, 0, target.Pitch(), source.Pitch(),
                             target.PlanePitch(), source.PlanePitch(), opacity, target.Width(),
                             target.Height(), source.Width(), source.Height(), x, y, srcRect, clip);
}

// Plane bytes with runs of zeros as long as a step and as half a step, and bytes of 255.
void FillPlane(GuardedPicture& source, std::mt19937& random) {
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            const uint32_t pick = random() % 16;
            const bool zeroRun = (x / 4 + y) % 3 == 0 || (x / 8) % 4 == 1;
            source.PlaneAt(x, y) = zeroRun && pick < 14 ? 0 : pick < 3 ? 255 : static_cast<uint8_t>(random());
        }
    }
}

TEST(BlendKernelTest, EveryInstructionSetFollowsTheKernelRuleAtEveryWidth) {
    std::mt19937 random(117);
    const std::vector<CorvelTest::ProcessorRoad> roads = CorvelTest::AllProcessorRoads();
    for (size_t r = 1; r < roads.size(); ++r) {
        BlitFeatureOverride features(roads[r].bits);
        for (int32_t code : kKernelFormats) {
            const FormatSpec& f = SpecOf(code);
            const BlendKernelModel model(f);
            for (bool plane : {false, true}) {
                for (int width = 0; width <= 40; ++width) {
                    for (int opacity : {0, 1, 100, 128, 254, 255, static_cast<int>(random() % 256)}) {
                        GuardedPicture source(f, 48, 3, plane, random);
                        GuardedPicture target(f, 48, 3, false, random);
                        if (plane) {
                            FillPlane(source, random);
                        }
                        const int srcLeft = static_cast<int>(random() % 8);
                        const int x = static_cast<int>(random() % 8);
                        GuardedPicture expected = target;
                        for (int y = 0; y < 2; ++y) {
                            if (plane) {
                                model.SrcPlaneRow(expected.PixelAt(x, y), source.PixelAt(srcLeft, y + 1),
                                                  &source.PlaneAt(srcLeft, y + 1), width, opacity);
                            } else {
                                model.PlainRow(expected.PixelAt(x, y), source.PixelAt(srcLeft, y + 1), width,
                                               opacity);
                            }
                        }
                        const std::string what = std::string(f.name) + (plane ? " with plane" : "") +
                                                 ", width " + std::to_string(width) + ", opacity " +
                                                 std::to_string(opacity) + ", " + roads[r].name;
                        if (width > 0) {
                            ASSERT_TRUE(
                                Blend(target, source, opacity, RECT{srcLeft, 1, srcLeft + width, 3}, x, 0))
                                << what;
                        }
                        target.ExpectSameBytes(expected, what);
                        if (testing::Test::HasFailure()) {
                            return;
                        }
                    }
                }
            }
        }
    }
}

struct KernelExample {
    const char* what;
    int32_t format;
    std::vector<uint32_t> dst;
    std::vector<uint32_t> src;
    std::vector<uint8_t> plane; // empty: no source plane
    int opacity;
    std::vector<uint32_t> expected;
};

TEST(BlendKernelTest, WorkedExamplesOnEveryKernelRoad) {
    const std::vector<uint32_t> eightX1(8, 0x8000);
    // clang-format off
    const KernelExample examples[] = {
        {"X1 steps rewrite bit 15", FORMAT_X1R5G5B5, eightX1, std::vector<uint32_t>(8, 0x8000), {}, 128,
         std::vector<uint32_t>(8, 0x0000)},
        {"X1 width 3 takes the pixel rule", FORMAT_X1R5G5B5, {0x8000, 0x8000, 0x8000}, {0x8000, 0x8000, 0x8000}, {}, 128,
         {0x8000, 0x8000, 0x8000}},
        {"opacity 0 still rewrites steps", FORMAT_X1R5G5B5, {0x801F, 0x8000, 0x8000, 0x8000, 0x8000}, {0, 0, 0, 0, 0}, {}, 0,
         {0x001F, 0x0000, 0x0000, 0x0000, 0x8000}},
        {"byte kernels at opacity 0", FORMAT_X8R8G8B8, {0x12345678, 0x9ABCDEF0}, {0, 0}, {}, 0, {0x12345678, 0x9ABCDEF0}},
        {"24-bit end of row at 255", FORMAT_R8G8B8, {0, 0, 0}, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {}, 255,
         {0xFFFFFF, 0xFFFFFF, 0xFEFFFF}},
        {"24-bit plane step stops short", FORMAT_R8G8B8, std::vector<uint32_t>(8, 0), std::vector<uint32_t>(8, 0xFFFFFF),
         std::vector<uint8_t>(8, 255), 255, std::vector<uint32_t>(8, 0xFEFEFE)},
        {"the ninth pixel takes the pixel rule", FORMAT_R8G8B8, std::vector<uint32_t>(9, 0), std::vector<uint32_t>(9, 0xFFFFFF),
         std::vector<uint8_t>(9, 255), 255,
         {0xFEFEFE, 0xFEFEFE, 0xFEFEFE, 0xFEFEFE, 0xFEFEFE, 0xFEFEFE, 0xFEFEFE, 0xFEFEFE, 0xFFFFFF}},
        {"a zero half is skipped, the other rewritten", FORMAT_X1R5G5B5, eightX1,
         {0x801F, 0x801F, 0x801F, 0x801F, 0x801F, 0x801F, 0x801F, 0x801F}, {0, 0, 0, 0, 10, 0, 0, 0}, 255,
         {0x8000, 0x8000, 0x8000, 0x8000, 0x0001, 0x0000, 0x0000, 0x0000}},
        {"factor 45 plus one in 16-bit steps", FORMAT_R5G6B5, std::vector<uint32_t>(8, 0), std::vector<uint32_t>(8, 0xFFFF),
         std::vector<uint8_t>(8, 200), 100, std::vector<uint32_t>(8, 0x2965)},
        {"factor 45 in byte steps", FORMAT_X8R8G8B8, std::vector<uint32_t>(8, 0), std::vector<uint32_t>(8, 0xFFFFFFFF),
         std::vector<uint8_t>(8, 200), 100, std::vector<uint32_t>(8, 0x2C2C2C2C)},
    };
    // clang-format on
    const std::vector<CorvelTest::ProcessorRoad> roads = CorvelTest::AllProcessorRoads();
    for (size_t r = 1; r < roads.size(); ++r) {
        BlitFeatureOverride features(roads[r].bits);
        for (const KernelExample& e : examples) {
            const int bytes = SpecOf(e.format).bytes;
            const auto width = static_cast<int32_t>(e.dst.size());
            std::vector<uint8_t> dst(e.dst.size() * 4);
            std::vector<uint8_t> src(e.src.size() * 4);
            for (size_t i = 0; i < e.dst.size(); ++i) {
                StoreRaw(dst.data() + i * bytes, bytes, e.dst[i]);
                StoreRaw(src.data() + i * bytes, bytes, e.src[i]);
            }
            const RECT row = {0, 0, width, 1};
            ASSERT_TRUE(DispatchBlendRect(dst.data(), src.data(), e.format, e.format, nullptr,
                                          e.plane.empty() ? nullptr : e.plane.data(), false, 0, width * bytes,
                                          width * bytes, width, width, e.opacity, width, 1, width, 1, 0, 0,
                                          row, row));
            for (size_t i = 0; i < e.dst.size(); ++i) {
                EXPECT_EQ(LoadRaw(dst.data() + i * bytes, bytes), e.expected[i])
                    << e.what << ", pixel " << i << ", " << roads[r].name;
            }
        }
    }
}

// A destination plane or the key without planes keeps the per-pixel rule, as does a processor without MMX and
// SSE: opacity 0 then changes nothing where a kernel step would rewrite X1R5G5B5's bit 15.
TEST(BlendKernelTest, TheKernelIsTakenOnlyForPlainAndSourcePlaneBlendsOnAVectorUnit) {
    struct Choice {
        const char* what;
        uint32_t features;
        bool dstPlane;
        bool keyOn;
        bool kernel;
    };
    const Choice choices[] = {
        {"MMX alone", CCPUID::kMMX, false, false, true},
        {"SSE alone", CCPUID::kSSE, false, false, true},
        {"SSE2 without MMX and SSE", CCPUID::kSSE2, false, false, false},
        {"no vector unit", 0, false, false, false},
        {"destination plane", CCPUID::kMMX | CCPUID::kSSE, true, false, false},
        {"colour key", CCPUID::kMMX | CCPUID::kSSE, false, true, false},
    };
    for (const Choice& c : choices) {
        BlitFeatureOverride features(c.features);
        uint8_t dst[8];
        const uint8_t src[8] = {};
        uint8_t plane[4] = {7, 7, 7, 7};
        for (int i = 0; i < 4; ++i) {
            StoreRaw(dst + 2 * i, 2, 0x8000);
        }
        const RECT row = {0, 0, 4, 1};
        ASSERT_TRUE(DispatchBlendRect(dst, src, FORMAT_X1R5G5B5, FORMAT_X1R5G5B5,
                                      c.dstPlane ? plane : nullptr, nullptr, c.keyOn, 0xFF000000, 8, 8, 4, 4,
                                      0, 4, 1, 4, 1, 0, 0, row, row));
        EXPECT_EQ(LoadRaw(dst, 2), c.kernel ? 0x0000u : 0x8000u) << c.what;
    }
}

} // namespace
