// The blitter's entry points on surfaces: checks, locks, the touched rectangle, colour keys, scaled copies.
#include "engine/base/graphics2d/DIB.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;

// Records what the blitter reports and counts its locks.
class CWatchedDIB : public CDIB {
public:
    bool Lock() override {
        ++locks;
        return !refuseLock;
    }
    void Unlock() override { ++unlocks; }
    void OnBlended(ISurface* source, int x, int y, const RECT&, const RECT&, int opacity, int mode,
                   const RECT& modified) override {
        ++blended;
        lastSource = source;
        lastPoint = {x, y};
        lastOpacity = opacity;
        lastMode = mode;
        lastModified = modified;
    }
    void OnStretchBlitted(ISurface*, const RECT&, const RECT&, const RECT&, int opacity, int,
                          const RECT& modified) override {
        ++stretched;
        lastOpacity = opacity;
        lastModified = modified;
    }

    bool refuseLock = false;
    int locks = 0;
    int unlocks = 0;
    int blended = 0;
    int stretched = 0;
    ISurface* lastSource = nullptr;
    POINT lastPoint;
    int lastOpacity = -1;
    int lastMode = -1;
    RECT lastModified{-1, -1, -1, -1};
};

void ExpectRect(const RECT& rect, int left, int top, int right, int bottom) {
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

TEST(SurfaceBlitTest, CopyConvertsAndReportsTheTouchedRectangle) {
    CDIB source;
    ASSERT_TRUE(source.Create(2, 2, false, false, FORMAT_R5G6B5, false));
    ASSERT_TRUE(source.Fill(0xFFFFFFFF));
    CWatchedDIB destination;
    ASSERT_TRUE(destination.Create(4, 4, false, false, FORMAT_X8R8G8B8, false));
    ASSERT_TRUE(destination.Fill(0));
    destination.locks = destination.unlocks = 0;

    EXPECT_TRUE(BlitSurfaceRect(&destination, &source, 3, -1, RECT{0, 0, 2, 2}));
    EXPECT_EQ(destination.locks, 1);
    EXPECT_EQ(destination.unlocks, 1);
    EXPECT_EQ(destination.GetPixel(3, 0), 0xFFF8FCF8u);
    EXPECT_EQ(destination.GetPixel(2, 0), 0xFF000000u);
    EXPECT_EQ(destination.blended, 1);
    EXPECT_EQ(destination.lastSource, &source);
    EXPECT_EQ(destination.lastOpacity, 255);
    EXPECT_EQ(destination.lastMode, 0);
    ExpectRect(destination.lastModified, 3, 0, 4, 1);
}

TEST(SurfaceBlitTest, CopyChecksBeforeItTouchesAnything) {
    CDIB source;
    ASSERT_TRUE(source.Create(2, 2, false, false, FORMAT_R8G8B8, false));
    CWatchedDIB destination;
    ASSERT_TRUE(destination.Create(2, 2, false, false, FORMAT_R8G8B8, false));
    ASSERT_TRUE(destination.Fill(0xFF123456));
    CDIB empty;
    destination.locks = destination.unlocks = 0;

    EXPECT_FALSE(BlitSurfaceRect(&destination, nullptr, 0, 0, RECT{0, 0, 1, 1}));
    EXPECT_FALSE(BlitSurfaceRect(&destination, &empty, 0, 0, RECT{0, 0, 1, 1}));
    EXPECT_FALSE(BlitSurfaceRect(&destination, &source, 0, 0, RECT{5, 5, 5, 9}));
    destination.refuseLock = true;
    EXPECT_FALSE(BlitSurfaceRect(&destination, &source, 0, 0, RECT{0, 0, 1, 1}));
    EXPECT_EQ(destination.locks, 4);
    EXPECT_EQ(destination.unlocks, 3);
    destination.refuseLock = false;
    EXPECT_EQ(destination.blended, 0);
    EXPECT_EQ(destination.GetPixel(0, 0), 0xFF123456u);
}

TEST(SurfaceBlitTest, BlendOfALargerSourceWritesOnlyTheOverlap) {
    CDIB source;
    ASSERT_TRUE(source.Create(20, 20, false, false, FORMAT_R8G8B8, false));
    ASSERT_TRUE(source.Fill(0xFF0000FF));
    CWatchedDIB destination;
    ASSERT_TRUE(destination.Create(15, 15, false, false, FORMAT_R8G8B8, false));
    ASSERT_TRUE(destination.Fill(0));

    EXPECT_TRUE(BlendSurface(&source, &destination, 255, -10, -10));
    EXPECT_EQ(destination.GetPixel(9, 9), 0xFF0000FFu);
    EXPECT_EQ(destination.GetPixel(10, 9), 0xFF000000u);
    ExpectRect(destination.lastModified, 0, 0, 10, 10);
    EXPECT_EQ(destination.lastOpacity, 255);

    EXPECT_FALSE(BlendSurface(nullptr, &destination, 255, 0, 0));
    EXPECT_TRUE(BlendSurface(&source, &destination, 255, 100, 100));
    ExpectRect(destination.lastModified, 0, 0, 0, 0);
}

TEST(SurfaceBlitTest, ColorKeyHidesPixelsInABlendButNotInACopy) {
    for (int32_t format : {FORMAT_R8G8B8, FORMAT_R5G6B5, FORMAT_A1R5G5B5, FORMAT_A4R4G4B4}) {
        CDIB source;
        ASSERT_TRUE(source.Create(2, 1, false, true, format, false));
        source.SetPixel(0, 0, kDefaultColorKey);
        source.SetPixel(1, 0, 0xFF0000FF);
        CDIB destination;
        ASSERT_TRUE(destination.Create(2, 1, false, false, FORMAT_X8R8G8B8, false));

        ASSERT_TRUE(destination.Fill(0xFF808080));
        ASSERT_TRUE(BlendSurface(&source, &destination, 255, 0, 0));
        EXPECT_EQ(destination.GetPixel(0, 0), 0xFF808080u) << format;
        EXPECT_EQ(destination.GetPixel(1, 0) & 0xFFFFFFF0, 0xFF0000F0u) << format;

        ASSERT_TRUE(BlitSurfaceRect(&destination, &source, 0, 0, RECT{0, 0, 2, 1}));
        EXPECT_NE(destination.GetPixel(0, 0), 0xFF808080u) << format;
    }
}

TEST(SurfaceBlitTest, AnAlphaPlaneOverridesTheColorKey) {
    CDIB source;
    ASSERT_TRUE(source.Create(1, 1, true, true, FORMAT_X8R8G8B8, false));
    source.SetPixel(0, 0, kDefaultColorKey);
    CDIB destination;
    ASSERT_TRUE(destination.Create(1, 1, false, false, FORMAT_X8R8G8B8, false));
    ASSERT_TRUE(destination.Fill(0));
    ASSERT_TRUE(BlendSurface(&source, &destination, 255, 0, 0));
    EXPECT_EQ(destination.GetPixel(0, 0), 0xFF00FF00u);
}

TEST(SurfaceBlitTest, StretchOnlyClipsAndWritesNothing) {
    CDIB source;
    ASSERT_TRUE(source.Create(10, 10, false, false, FORMAT_R8G8B8, false));
    ASSERT_TRUE(source.Fill(0xFFFFFFFF));
    CWatchedDIB destination;
    ASSERT_TRUE(destination.Create(40, 40, false, false, FORMAT_R8G8B8, false));
    ASSERT_TRUE(destination.Fill(0));

    EXPECT_FALSE(destination.StretchBlt(&source, RECT{5, 5, 25, 25}, RECT{0, 0, 10, 10}));
    EXPECT_EQ(destination.GetPixel(10, 10), 0xFF000000u);
    EXPECT_EQ(destination.stretched, 1);
    ExpectRect(destination.lastModified, 5, 5, 25, 25);
    EXPECT_TRUE(destination.StretchBlt(&source, RECT{50, 50, 70, 70}, RECT{0, 0, 10, 10}));
    EXPECT_TRUE(destination.StretchBlt(&source, RECT{5, 5, 6, 25}, RECT{0, 0, 10, 10}));
    ExpectRect(destination.lastModified, 0, 0, 0, 0);
    EXPECT_FALSE(destination.StretchBlt(nullptr, RECT{5, 5, 25, 25}, RECT{0, 0, 10, 10}));
    EXPECT_FALSE(destination.StretchBlt(&source, RECT{5, 5, 5, 25}, RECT{0, 0, 10, 10}));
    EXPECT_EQ(destination.stretched, 3);
}

} // namespace
