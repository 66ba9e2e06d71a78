// The blitter's entry points on surfaces: locks and their order, the checks, the hook and its rectangle,
// colour keys, and the stretched copy through the surface.
#include "engine/base/graphics2d/DIB.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "tests/engine/base/graphics2d/WatchedSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using CorvelTest::CWatchedDIB;

void ExpectRect(const RECT& rect, int left, int top, int right, int bottom) {
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

class SurfaceBlitTest : public testing::Test {
protected:
    void MakeSurfaces(int32_t dstFormat, int32_t srcFormat, int dstSize = 4, int srcSize = 2) {
        ASSERT_TRUE(destination.Create(dstSize, dstSize, false, false, dstFormat, false));
        ASSERT_TRUE(source.Create(srcSize, srcSize, false, false, srcFormat, false));
        ASSERT_TRUE(destination.Fill(0xFF000000));
        ASSERT_TRUE(source.Fill(0xFFFFFFFF));
        journal.clear();
    }

    std::vector<std::string> journal;
    CWatchedDIB destination{"destination", &journal};
    CWatchedDIB source{"source", &journal};
};

TEST_F(SurfaceBlitTest, CopyLocksDestinationFirstAndReportsTheModifiedRectangle) {
    MakeSurfaces(FORMAT_X8R8G8B8, FORMAT_R5G6B5);
    EXPECT_TRUE(BlitSurfaceRect(&destination, &source, 3, -1, RECT{0, 0, 2, 2}));
    // The entry's locks hold while the modified-rectangle query takes its own.
    const std::vector<std::string> order = {"lock destination", "lock source",       "lock destination",
                                            "lock source",      "unlock source",     "unlock destination",
                                            "unlock source",    "unlock destination"};
    EXPECT_EQ(journal, order);
    EXPECT_EQ(destination.GetPixel(3, 0), 0xFFF8FCF8u);
    EXPECT_EQ(destination.GetPixel(2, 0), 0xFF000000u);
    EXPECT_EQ(destination.GetPixel(3, 1), 0xFF000000u);
    EXPECT_EQ(destination.hooks, 1);
    EXPECT_EQ(destination.lastSource, &source);
    EXPECT_EQ(destination.lastPoint.x, 3);
    EXPECT_EQ(destination.lastPoint.y, -1);
    ExpectRect(destination.lastSrcRect, 0, 0, 2, 2);
    ExpectRect(destination.lastClipRect, 0, 0, 4, 4);
    EXPECT_EQ(destination.lastOpacity, 255);
    EXPECT_EQ(destination.lastMode, 0);
    ExpectRect(destination.lastModified, 3, 0, 4, 1);
}

TEST_F(SurfaceBlitTest, FailedChecksWriteNothingAndUnlockWhatWasLocked) {
    MakeSurfaces(FORMAT_R8G8B8, FORMAT_R8G8B8);
    CWatchedDIB empty("empty", &journal);
    const RECT one = {0, 0, 1, 1};
    EXPECT_FALSE(BlitSurfaceClipped(&destination, nullptr, 0, 0, one, one));
    EXPECT_FALSE(BlitSurfaceClipped(&empty, &source, 0, 0, one, one));
    EXPECT_FALSE(BlitSurfaceClipped(&destination, &empty, 0, 0, one, one));
    EXPECT_FALSE(BlitSurfaceClipped(&destination, &source, 0, 0, RECT{5, 5, 5, 9}, one));
    EXPECT_FALSE(BlitSurfaceClipped(&destination, &source, 0, 0, one, RECT{0, 0, 1, 0}));
    EXPECT_FALSE(BlendSurfaceClipped(&source, &destination, 255, 0, 0, RECT{1, 0, 0, 1}, one));
    source.refuseLock = true;
    EXPECT_FALSE(BlitSurfaceClipped(&destination, &source, 0, 0, one, one));
    source.refuseLock = false;
    destination.refuseLock = true;
    EXPECT_FALSE(BlendSurface(&source, &destination, 255, 0, 0));
    destination.refuseLock = false;
    destination.formatOverride = FORMAT_A8;
    EXPECT_FALSE(BlitSurfaceClipped(&destination, &source, 0, 0, one, one));
    destination.formatOverride = 0;

    EXPECT_TRUE(CorvelTest::LocksBalance(journal));
    // Only the refused format got as far as the hook, with nothing modified.
    EXPECT_EQ(destination.hooks, 1);
    ExpectRect(destination.lastModified, 0, 0, 0, 0);
    EXPECT_EQ(destination.GetPixel(0, 0), 0xFF000000u);
}

TEST_F(SurfaceBlitTest, BlendOfALargerSourceWritesOnlyTheOverlap) {
    MakeSurfaces(FORMAT_A8R8G8B8, FORMAT_A8R8G8B8, 15, 20);
    EXPECT_TRUE(BlendSurface(&source, &destination, 255, -10, -10));
    EXPECT_EQ(destination.GetPixel(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(destination.GetPixel(10, 9), 0xFF000000u);
    ExpectRect(destination.lastModified, 0, 0, 10, 10);
    EXPECT_EQ(destination.lastOpacity, 255);

    EXPECT_FALSE(BlendSurface(nullptr, &destination, 255, 0, 0));
    // A rectangle wholly outside the source is the member's business: true, nothing written.
    EXPECT_TRUE(BlendSurfaceRect(&source, &destination, 128, 0, 0, RECT{30, 30, 40, 40}));
    ExpectRect(destination.lastModified, 0, 0, 0, 0);
    EXPECT_EQ(destination.lastOpacity, 128);
    EXPECT_EQ(destination.GetPixel(12, 12), 0xFF000000u);
}

TEST_F(SurfaceBlitTest, ASurfaceThatRefusesASecondLockGetsNoModifiedRectangle) {
    MakeSurfaces(FORMAT_A8R8G8B8, FORMAT_A8R8G8B8);
    destination.refuseSecondLock = true;
    EXPECT_TRUE(BlitSurfaceRect(&destination, &source, 1, 1, RECT{0, 0, 2, 2}));
    EXPECT_EQ(destination.GetPixel(1, 1), 0xFFFFFFFFu);
    ExpectRect(destination.lastModified, 0, 0, 0, 0);
    destination.refuseSecondLock = false;
    ExpectRect(GetBlitModifiedRect(&destination, &source, 1, 1, RECT{0, 0, 2, 2}, RECT{0, 0, 4, 4}), 1, 1, 3,
               3);
}

TEST(SurfaceBlitKeyTest, TheColourKeyHidesPixelsInABlendButNotInACopy) {
    for (int32_t format : {FORMAT_R8G8B8, FORMAT_R5G6B5, FORMAT_A1R5G5B5, FORMAT_A4R4G4B4, FORMAT_R3G3B2}) {
        CDIB source;
        ASSERT_TRUE(source.Create(2, 1, false, true, format, false));
        source.SetPixel(0, 0, kDefaultColorKey);
        source.SetPixel(1, 0, 0xFF0000FF);
        CDIB destination;
        ASSERT_TRUE(destination.Create(2, 1, false, false, FORMAT_X8R8G8B8, false));

        ASSERT_TRUE(destination.Fill(0xFF808080));
        ASSERT_TRUE(BlendSurface(&source, &destination, 255, 0, 0));
        EXPECT_EQ(destination.GetPixel(0, 0), 0xFF808080u) << format;
        EXPECT_NE(destination.GetPixel(1, 0), 0xFF808080u) << format;

        ASSERT_TRUE(BlitSurfaceRect(&destination, &source, 0, 0, RECT{0, 0, 2, 1}));
        EXPECT_NE(destination.GetPixel(0, 0), 0xFF808080u) << format;
    }
}

TEST(SurfaceBlitKeyTest, AnAlphaPlaneOverridesTheColourKey) {
    CDIB source;
    ASSERT_TRUE(source.Create(1, 1, true, true, FORMAT_X8R8G8B8, false));
    source.SetPixel(0, 0, kDefaultColorKey);
    CDIB destination;
    ASSERT_TRUE(destination.Create(1, 1, false, false, FORMAT_X8R8G8B8, false));
    ASSERT_TRUE(destination.Fill(0));
    ASSERT_TRUE(BlendSurface(&source, &destination, 255, 0, 0));
    EXPECT_EQ(destination.GetPixel(0, 0), 0xFF00FF00u);
}

TEST(SurfacePixelTest, OnePixelReadsAndWritesGoThroughTheCopy) {
    CDIB surface;
    ASSERT_TRUE(surface.Create(2, 1, true, false, FORMAT_A8R8G8B8, false));
    surface.SetPixel(0, 0, 0x00123456);
    EXPECT_EQ(surface.GetPixel(0, 0), 0xFF123456u);
    EXPECT_EQ(surface.GetAlphaBits()[0], 255);
    CDIB opaque;
    ASSERT_TRUE(opaque.Create(1, 1, true, false, FORMAT_X8R8G8B8, false));
    opaque.SetPixel(0, 0, 0x00123456);
    opaque.GetAlphaBits()[0] = 64;
    EXPECT_EQ(opaque.GetPixel(0, 0), 0x40123456u);
}

TEST_F(SurfaceBlitTest, StretchCopiesThroughTheSurfaceAndReportsTheTrimmedRectangle) {
    MakeSurfaces(FORMAT_R8G8B8, FORMAT_R8G8B8, 40, 10);
    source.SetPixel(0, 0, 0xFF0000FF);
    EXPECT_TRUE(destination.StretchBlt(&source, RECT{5, 5, 25, 25}, RECT{0, 0, 10, 10}));
    EXPECT_EQ(destination.GetPixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(destination.GetPixel(6, 6), 0xFF0000FFu);
    EXPECT_EQ(destination.GetPixel(7, 7), 0xFFFFFFFFu);
    EXPECT_EQ(destination.GetPixel(4, 4), 0xFF000000u);
    EXPECT_EQ(destination.GetPixel(25, 25), 0xFF000000u);
    EXPECT_EQ(destination.lastSource, &source);
    ExpectRect(destination.lastModified, 5, 5, 25, 25);

    EXPECT_TRUE(destination.StretchBlt(&source, RECT{30, 30, 60, 60}, RECT{0, 0, 10, 10}));
    ExpectRect(destination.lastModified, 30, 30, 40, 40);
    EXPECT_TRUE(destination.StretchBlt(&source, RECT{50, 50, 70, 70}, RECT{0, 0, 10, 10}));
    ExpectRect(destination.lastModified, 0, 0, 0, 0);
    const int hooks = destination.hooks;
    EXPECT_FALSE(destination.StretchBlt(nullptr, RECT{5, 5, 25, 25}, RECT{0, 0, 10, 10}));
    EXPECT_FALSE(destination.StretchBlt(&source, RECT{5, 5, 5, 25}, RECT{0, 0, 10, 10}));
    source.formatOverride = FORMAT_A8;
    EXPECT_FALSE(destination.StretchBlt(&source, RECT{5, 5, 25, 25}, RECT{0, 0, 10, 10}));
    EXPECT_EQ(destination.hooks, hooks + 1);
}

} // namespace
