// The stretched copy: nearest-pixel sampling over the proportionally clipped rectangles, every pair and plane
// combination converted as the copy converts, and the answers for nothing visible and for refusals.
#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "tests/engine/base/graphics2d/CopyModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using CorvelTest::FormatSpec;
using CorvelTest::GuardedPicture;
using CorvelTest::kFormatSpecs;
using CorvelTest::ModelCopyPixel;
using CorvelTest::SpecOf;

constexpr int kSrcWidth = 11;
constexpr int kSrcHeight = 7;
constexpr int kDstWidth = 23;
constexpr int kDstHeight = 15;

struct StretchCase {
    RECT dstRect;
    RECT srcRect;
    RECT clipRect;
};

bool Stretch(GuardedPicture& target, GuardedPicture& source, const StretchCase& c) {
    return StretchBlitRect(target.Format().code, source.Format().code, target.Bits(), source.Bits(),
                           target.Plane(), source.Plane(), target.Pitch(), source.Pitch(),
                           target.PlanePitch(), source.PlanePitch(), target.Width(), target.Height(),
                           source.Width(), source.Height(), c.dstRect, c.srcRect, c.clipRect);
}

// The source offset whose pixel centre is nearest to the centre of destination offset i.
int Nearest(int i, int srcExtent, int dstExtent) {
    return static_cast<int>(std::floor((i + 0.5) * srcExtent / dstExtent));
}

TEST(StretchBlitTest, SamplesTheNearestSourcePixelOfTheClippedRectangles) {
    std::mt19937 random(104);
    const RECT whole = {0, 0, kDstWidth, kDstHeight};
    const StretchCase cases[] = {
        {{1, 2, 21, 14}, {0, 0, kSrcWidth, kSrcHeight}, whole},   // enlarged inside
        {{3, 1, 8, 5}, {1, 0, 11, 7}, whole},                     // reduced
        {{-6, -3, 17, 11}, {0, 0, kSrcWidth, kSrcHeight}, whole}, // cut by the destination
        {{0, 0, 20, 12}, {2, 1, 9, 6}, {4, 3, 12, 9}},            // cut by the clip rectangle
    };
    for (const FormatSpec& d : kFormatSpecs) {
        for (const FormatSpec& s : kFormatSpecs) {
            for (int planes = 0; planes < 4; ++planes) {
                for (const StretchCase& c : cases) {
                    GuardedPicture source(s, kSrcWidth, kSrcHeight, (planes & 1) != 0, random);
                    GuardedPicture target(d, kDstWidth, kDstHeight, (planes & 2) != 0, random);
                    GuardedPicture expected = target;
                    RECT dst = c.dstRect;
                    RECT src = c.srcRect;
                    ASSERT_TRUE(ClipStretchBlitRect(dst, src, c.clipRect, kDstWidth, kDstHeight, kSrcWidth,
                                                    kSrcHeight));
                    for (int y = dst.top; y < dst.bottom; ++y) {
                        const int sy =
                            src.top + Nearest(y - dst.top, src.bottom - src.top, dst.bottom - dst.top);
                        for (int x = dst.left; x < dst.right; ++x) {
                            const int sx =
                                src.left + Nearest(x - dst.left, src.right - src.left, dst.right - dst.left);
                            ModelCopyPixel(expected, source, x, y, sx, sy);
                        }
                    }
                    const std::string what =
                        std::string(s.name) + " to " + d.name + ", planes " + std::to_string(planes);
                    ASSERT_TRUE(Stretch(target, source, c)) << what;
                    target.ExpectSameBytes(expected, what);
                }
            }
        }
    }
}

TEST(StretchBlitTest, NothingVisibleIsTrueAndRefusalsAreFalse) {
    std::mt19937 random(105);
    const FormatSpec& rgb = SpecOf(FORMAT_R8G8B8);
    GuardedPicture source(rgb, kSrcWidth, kSrcHeight, false, random);
    GuardedPicture target(rgb, kDstWidth, kDstHeight, false, random);
    const GuardedPicture untouched = target;
    const RECT whole = {0, 0, kDstWidth, kDstHeight};
    const RECT all = {0, 0, kSrcWidth, kSrcHeight};
    EXPECT_TRUE(Stretch(target, source, {{30, 30, 50, 50}, all, whole}));
    EXPECT_TRUE(Stretch(target, source, {{5, 5, 6, 25}, all, whole}));
    EXPECT_TRUE(Stretch(target, source, {{5, 5, 25, 25}, {0, 0, 1, 7}, whole}));
    const int32_t pitch = target.Pitch();
    EXPECT_FALSE(StretchBlitRect(FORMAT_R8G8B8, FORMAT_A8, target.Bits(), source.Bits(), nullptr, nullptr,
                                 pitch, pitch, 0, 0, kDstWidth, kDstHeight, kSrcWidth, kSrcHeight, whole, all,
                                 whole));
    EXPECT_FALSE(StretchBlitRect(FORMAT_R8G8B8, FORMAT_R8G8B8, target.Bits(), nullptr, nullptr, nullptr,
                                 pitch, pitch, 0, 0, kDstWidth, kDstHeight, kSrcWidth, kSrcHeight, whole, all,
                                 whole));
    target.ExpectSameBytes(untouched, "nothing visible or refused");
}

} // namespace
