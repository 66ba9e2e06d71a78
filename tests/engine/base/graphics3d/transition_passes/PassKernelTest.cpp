// The block and point kernels: where they write from the cursor's rows, what each mode hands the per-pixel
// rule, and that the cursor leaves as it came.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/transition_passes/BlockKernels.h"
#include "engine/base/graphics3d/transition_passes/PointKernels.h"
#include "tests/engine/base/graphics2d/PixelReference.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics;
using CorvelTest::LoadRaw;
using CorvelTest::StoreRaw;
using Graphics2D::PixelCursor;

constexpr int kWidth = 10;
constexpr int kHeight = 6;

// Two pictures of one format whose pixels are their own indices (opaque), an optional plane on each side.
struct KernelPictures {
    KernelPictures(int bytes, bool dstPlane, bool srcPlane)
        : bytes(bytes), dst(kWidth * bytes * kHeight, 0), src(kWidth * bytes * kHeight),
          dstAlpha(dstPlane ? kWidth * kHeight : 0, 0), srcAlpha(srcPlane ? kWidth * kHeight : 0, 0) {
        for (int i = 0; i < kWidth * kHeight; ++i) {
            StoreRaw(src.data() + i * bytes, bytes, static_cast<uint32_t>(i + 1) * 0x010101);
        }
    }
    PixelCursor Cursor(bool keyOn = false) {
        PixelCursor cursor;
        cursor.Init(dst.data(), src.data(), dstAlpha.empty() ? nullptr : dstAlpha.data(),
                    srcAlpha.empty() ? nullptr : srcAlpha.data(), keyOn, 0xFF010101, kWidth * bytes,
                    kWidth * bytes, kWidth, kWidth);
        return cursor;
    }
    uint32_t Dst(int x, int y) const { return LoadRaw(dst.data() + (y * kWidth + x) * bytes, bytes); }
    uint32_t Src(int x, int y) const { return LoadRaw(src.data() + (y * kWidth + x) * bytes, bytes); }

    int bytes;
    std::vector<uint8_t> dst;
    std::vector<uint8_t> src;
    std::vector<uint8_t> dstAlpha;
    std::vector<uint8_t> srcAlpha;
};

void ExpectSameRows(const PixelCursor& a, const PixelCursor& b) {
    EXPECT_EQ(a.dstRow, b.dstRow);
    EXPECT_EQ(a.srcRow, b.srcRow);
    EXPECT_EQ(a.dstAlphaRow, b.dstAlphaRow);
    EXPECT_EQ(a.srcAlphaRow, b.srcAlphaRow);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.dstPitch, b.dstPitch);
    EXPECT_EQ(a.colorKey, b.colorKey);
}

TEST(PassKernelTest, ABlockIsWrittenAtItsOffsetsRowByRowAndTheCursorComesBack) {
    constexpr int32_t F = Graphics2D::FORMAT_R8G8B8;
    KernelPictures pictures(3, false, false);
    PixelCursor cursor = pictures.Cursor();
    cursor.SetDstPos24(0, 1);
    cursor.SetSrcPos24(0, 2);
    const PixelCursor before = cursor;
    Graphics3D::BitDissolve3Block<F, F>(cursor, 5, 2, 255, 3, 2);
    ExpectSameRows(cursor, before);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 5 && x < 8 && (y == 1 || y == 2);
            EXPECT_EQ(pictures.Dst(x, y), inside ? pictures.Src(x - 3, y + 1) : 0u) << x << "," << y;
        }
    }
    Graphics3D::BitDissolve3Block<F, F>(cursor, 0, 0, 255, 0, 4);
    Graphics3D::BitDissolve3Block<F, F>(cursor, 0, 0, 255, 4, -1);
    ExpectSameRows(cursor, before);
    EXPECT_EQ(pictures.Dst(0, 1), 0u);
}

TEST(PassKernelTest, ThePlaneModesTakeTheirBytesAtTheSameOffsets) {
    constexpr int32_t X8 = Graphics2D::FORMAT_X8R8G8B8;
    // Source plane at opacity 128: a plane byte of 255 blends at 128, one of 0 leaves the pixel.
    KernelPictures planes(4, false, true);
    planes.srcAlpha[2] = 255;
    PixelCursor cursor = planes.Cursor();
    Graphics3D::BitDissolve3Block<X8, X8>(cursor, 1, 2, 128, 2, 1);
    EXPECT_EQ(planes.Dst(1, 0), 0x00010101u);
    EXPECT_EQ(planes.Dst(2, 0), 0u);
    // Destination plane: the plane byte is written with the pixel.
    KernelPictures target(4, true, false);
    PixelCursor dstCursor = target.Cursor();
    Graphics3D::BitDissolve3Block<X8, X8>(dstCursor, 3, 3, 255, 1, 1);
    EXPECT_EQ(target.Dst(3, 0), target.Src(3, 0));
    EXPECT_EQ(target.dstAlpha[3], 255);
    // A mode outside the five writes nothing.
    KernelPictures other(4, false, false);
    PixelCursor odd = other.Cursor();
    odd.mode = static_cast<Graphics2D::BlitAlphaMode>(7);
    const PixelCursor before = odd;
    Graphics3D::BitDissolve3Block<X8, X8>(odd, 0, 0, 255, 4, 4);
    Graphics3D::StreakPointAt<X8, X8>(odd, 255, 1, 1, 1, 1);
    ExpectSameRows(odd, before);
    EXPECT_EQ(other.dst, std::vector<uint8_t>(other.dst.size(), 0));
}

TEST(PassKernelTest, APointIsWrittenAtItsOffsetsOnEitherSideAndTheCursorComesBack) {
    constexpr int32_t R8 = Graphics2D::FORMAT_R8G8B8;
    constexpr int32_t R565 = Graphics2D::FORMAT_R5G6B5;
    KernelPictures rgb(3, true, false);
    PixelCursor cursor = rgb.Cursor();
    cursor.SetDstPos24(4, 3);
    cursor.SetSrcPos24(4, 3);
    const PixelCursor before = cursor;
    Graphics3D::StreakPointAt<R8, R8>(cursor, 255, -2, -1, 3, 2);
    ExpectSameRows(cursor, before);
    EXPECT_EQ(rgb.Dst(2, 2), rgb.Src(7, 5));
    EXPECT_EQ(rgb.dstAlpha[2 * kWidth + 2], 255);

    KernelPictures words(2, false, false);
    PixelCursor wordCursor = words.Cursor();
    wordCursor.SetDstPos16(1, 0);
    wordCursor.SetSrcPos16(0, 0);
    Graphics3D::StreakPointAt<R565, R565>(wordCursor, 255, 0, 4, 0, 5);
    EXPECT_EQ(words.Dst(1, 4), words.Src(0, 5));
    EXPECT_EQ(words.Dst(0, 4), 0u);
}

} // namespace

// The full-opacity shortcuts against the general rule, over destinations of every kind: transparent, opaque,
// the source's own colour with and without alpha or X bits, and values that share no bits with it.
template <int32_t D, int32_t S>
void ExpectOpaqueShortcutMatches() {
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state ^ state >> 16;
    };
    for (int i = 0; i < 20000; ++i) {
        const uint32_t s = next();
        const uint32_t rgb = s & 0x00FFFFFFu;
        const uint32_t dsts[] = {
            0u, next(), rgb, rgb | 0xFF000000u, rgb | 0x7F000000u, ~s, next() | 0xFF000000u};
        for (const uint32_t d : dsts) {
            uint32_t general = d, shortcut = d;
            Graphics2D::BlendPixelOpacity<D, S>(reinterpret_cast<uint8_t*>(&general),
                                                reinterpret_cast<const uint8_t*>(&s), 255);
            Graphics3D::BlendPixelOpaque<D, S>(reinterpret_cast<uint8_t*>(&shortcut),
                                               reinterpret_cast<const uint8_t*>(&s));
            ASSERT_EQ(shortcut, general) << std::hex << "source " << s << " destination " << d;
        }
    }
}

TEST(PassKernelTest, OpaqueShortcutsWriteWhatTheGeneralRuleWrites) {
    constexpr int32_t A8 = Graphics2D::FORMAT_A8R8G8B8;
    constexpr int32_t X8 = Graphics2D::FORMAT_X8R8G8B8;
    ExpectOpaqueShortcutMatches<A8, X8>();
    ExpectOpaqueShortcutMatches<X8, X8>();
}
