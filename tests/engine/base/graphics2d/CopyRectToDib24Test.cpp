// Export to bottom-up 24-bit rows from every format, clipped like a copy, the row padding left alone.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "tests/engine/base/graphics2d/GuardedPicture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using CorvelTest::FormatSpec;
using CorvelTest::GuardedPicture;
using CorvelTest::kFormatSpecs;
using CorvelTest::Placement;
using CorvelTest::RefUnpack;
using CorvelTest::SpecOf;

constexpr int kDibWidth = 13;
constexpr int kDibHeight = 9;
constexpr int kRowBytes = 40; // 13 x 3 rounded up to a multiple of four
constexpr int kGuard = 2 * kRowBytes;

TEST(CopyRectToDib24Test, EveryFormatWritesBottomUpRowsInsideTheClip) {
    std::mt19937 random(24);
    const std::vector<Placement> placements = CorvelTest::MakePlacements();
    for (const FormatSpec& f : kFormatSpecs) {
        for (size_t k = 0; k < placements.size(); ++k) {
            const Placement& p = placements[k];
            GuardedPicture source(f, 11, 7, false, random);
            std::vector<uint8_t> dib(kGuard + kRowBytes * kDibHeight + kGuard);
            for (uint8_t& byte : dib) {
                byte = static_cast<uint8_t>(random());
            }
            std::vector<uint8_t> expected = dib;
            // The clipped rectangle as a copy sees it, its rows written in reverse order.
            RECT clipped;
            int srcLeft = 0;
            int srcTop = 0;
            if (p.Clipped(kDibWidth, kDibHeight, 11, 7, &clipped, &srcLeft, &srcTop)) {
                for (int y = clipped.top; y < clipped.bottom; ++y) {
                    for (int x = clipped.left; x < clipped.right; ++x) {
                        const PixelColor c = RefUnpack(
                            f, source.Raw(x - clipped.left + srcLeft, srcTop + clipped.bottom - 1 - y));
                        uint8_t* out = expected.data() + kGuard + y * kRowBytes + x * 3;
                        out[0] = c.b;
                        out[1] = c.g;
                        out[2] = c.r;
                    }
                }
            }
            ASSERT_TRUE(DispatchCopyRectToDib24(f.code, source.Bits(), source.Pitch(), dib.data() + kGuard,
                                                kRowBytes, kDibWidth, kDibHeight, 11, 7, p.x, p.y, p.srcRect,
                                                p.clipRect));
            EXPECT_EQ(dib, expected) << f.name << ", placement " << k;
        }
    }
}

TEST(CopyRectToDib24Test, BottomRowComesFirst) {
    const uint8_t source[2][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    uint8_t dib[8] = {0, 0, 0, 0xEE, 0, 0, 0, 0xEE};
    const RECT whole = {0, 0, 1, 2};
    ASSERT_TRUE(DispatchCopyRectToDib24(FORMAT_R8G8B8, source[0], 4, dib, 4, 1, 2, 1, 2, 0, 0, whole, whole));
    const uint8_t expected[8] = {4, 5, 6, 0xEE, 1, 2, 3, 0xEE};
    EXPECT_EQ(std::vector<uint8_t>(dib, dib + 8), std::vector<uint8_t>(expected, expected + 8));
}

TEST(CopyRectToDib24Test, RefusesOtherFormatsAndNullBuffers) {
    const uint8_t source[4] = {};
    uint8_t dib[4] = {7, 7, 7, 7};
    const RECT one = {0, 0, 1, 1};
    EXPECT_FALSE(DispatchCopyRectToDib24(FORMAT_A8, source, 4, dib, 4, 1, 1, 1, 1, 0, 0, one, one));
    EXPECT_FALSE(DispatchCopyRectToDib24(FORMAT_R5G6B5, nullptr, 4, dib, 4, 1, 1, 1, 1, 0, 0, one, one));
    EXPECT_FALSE(DispatchCopyRectToDib24(FORMAT_R5G6B5, source, 4, nullptr, 4, 1, 1, 1, 1, 0, 0, one, one));
    EXPECT_EQ(dib[0], 7);
}

} // namespace
