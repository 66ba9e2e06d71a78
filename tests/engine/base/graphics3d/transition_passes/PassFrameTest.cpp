// The surface entries of the passes: whole surface and rectangle, the locks and checks before any member
// runs, and what the destination's hook hears.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"
#include "tests/engine/base/graphics2d/WatchedSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics;
using CorvelTest::CWatchedDIB;
using Graphics2D::RECT;

void ExpectRect(const RECT& rect, int left, int top, int right, int bottom) {
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

class PassFrameTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(source.Create(4, 3, false, false, Graphics2D::FORMAT_R5G6B5, false));
        ASSERT_TRUE(destination.Create(6, 5, false, false, Graphics2D::FORMAT_A8R8G8B8, false));
        ASSERT_TRUE(source.Fill(0xFFFFFFFF));
        ASSERT_TRUE(destination.Fill(0));
        journal.clear();
    }

    std::vector<std::string> journal;
    CWatchedDIB source{"source", &journal};
    CWatchedDIB destination{"destination", &journal};
};

TEST_F(PassFrameTest, TheWholeSurfaceEntryPassesTheWholeSourceAndTellsTheDestination) {
    ASSERT_TRUE(Graphics3D::BitDissolve1Surface(&source, &destination, false, 1000, 3, -1));
    const std::vector<std::string> order = {"lock destination", "lock source",       "lock destination",
                                            "lock source",      "unlock source",     "unlock destination",
                                            "unlock source",    "unlock destination"};
    EXPECT_EQ(journal, order);
    EXPECT_EQ(destination.GetPixel(3, 0), 0xFFF8FCF8u);
    EXPECT_EQ(destination.GetPixel(5, 1), 0xFFF8FCF8u);
    EXPECT_EQ(destination.GetPixel(2, 0), 0u);
    EXPECT_EQ(destination.GetPixel(3, 2), 0u);
    EXPECT_EQ(destination.hooks, 1);
    EXPECT_EQ(destination.lastSource, &source);
    EXPECT_EQ(destination.lastPoint.x, 3);
    EXPECT_EQ(destination.lastPoint.y, -1);
    ExpectRect(destination.lastSrcRect, 0, 0, 4, 3);
    ExpectRect(destination.lastClipRect, 0, 0, 6, 5);
    EXPECT_EQ(destination.lastOpacity, 255);
    EXPECT_EQ(destination.lastMode, 1000);
    ExpectRect(destination.lastModified, 3, 0, 6, 2);
}

TEST_F(PassFrameTest, EveryPassRefusesBeforeItWrites) {
    using Entry = std::function<bool(Graphics2D::ISurface*, Graphics2D::ISurface*, RECT, RECT)>;
    const std::vector<std::pair<const char*, Entry>> passes = {
        {"ordered",
         [](auto s, auto d, RECT r, RECT c) {
             return Graphics3D::BitDissolve1SurfaceClipped(s, d, false, 1024, 0, 0, r, c);
         }},
        {"spiral",
         [](auto s, auto d, RECT r, RECT c) {
             return Graphics3D::BitDissolve2SurfaceClipped(s, d, false, 1024, 0, 0, r, c);
         }},
        {"random block",
         [](auto s, auto d, RECT r, RECT c) {
             return Graphics3D::BitDissolve3SurfaceClipped(s, d, false, 1024, 0, 0, r, c);
         }},
        {"horizontal streak",
         [](auto s, auto d, RECT r, RECT c) {
             return Graphics3D::Streak1SurfaceClipped(s, d, false, 1024, 0, 0, r, c);
         }},
        {"vertical streak",
         [](auto s, auto d, RECT r, RECT c) {
             return Graphics3D::Streak2SurfaceClipped(s, d, false, 1024, 0, 0, r, c);
         }},
    };
    CWatchedDIB empty("empty", &journal);
    const RECT all = {0, 0, 4, 3};
    const RECT clip = {0, 0, 6, 5};
    for (const auto& [name, entry] : passes) {
        EXPECT_FALSE(entry(nullptr, &destination, all, clip)) << name;
        EXPECT_FALSE(entry(&source, nullptr, all, clip)) << name;
        EXPECT_FALSE(entry(&empty, &destination, all, clip)) << name;
        EXPECT_FALSE(entry(&source, &empty, all, clip)) << name;
        EXPECT_FALSE(entry(&source, &destination, RECT{1, 0, 1, 3}, clip)) << name;
        EXPECT_FALSE(entry(&source, &destination, all, RECT{0, 5, 6, 5})) << name;
        source.refuseLock = true;
        EXPECT_FALSE(entry(&source, &destination, all, clip)) << name;
        source.refuseLock = false;
        destination.refuseLock = true;
        EXPECT_FALSE(entry(&source, &destination, all, clip)) << name;
        destination.refuseLock = false;
        EXPECT_EQ(destination.hooks, 0) << name;
        // A format outside the ten is refused by the dispatch; the hook still hears of it, with nothing
        // covered.
        source.formatOverride = Graphics2D::FORMAT_A8;
        EXPECT_FALSE(entry(&source, &destination, all, clip)) << name;
        source.formatOverride = 0;
        EXPECT_EQ(destination.hooks, 1) << name;
        ExpectRect(destination.lastModified, 0, 0, 0, 0);
        destination.hooks = 0;
    }
    EXPECT_FALSE(Graphics3D::Streak2Surface(nullptr, &destination, false, 0, 0, 0));
    EXPECT_FALSE(Graphics3D::Streak1SurfaceRect(&source, nullptr, false, 0, 0, 0, all));
    EXPECT_TRUE(CorvelTest::LocksBalance(journal));
    EXPECT_EQ(destination.GetPixel(0, 0), 0u);
}

TEST_F(PassFrameTest, TheRectangleEntryClipsToTheWholeDestination) {
    ASSERT_TRUE(
        Graphics3D::BitDissolve2SurfaceRect(&source, &destination, false, 1024, 4, 3, RECT{0, 0, 4, 3}));
    EXPECT_EQ(destination.GetPixel(5, 4), 0xFFF8FCF8u);
    ExpectRect(destination.lastClipRect, 0, 0, 6, 5);
    ExpectRect(destination.lastModified, 4, 3, 6, 5);
}

TEST(PassModifiedRectTest, TheModifiedRectangleIsTheClippedDestination) {
    ExpectRect(
        Graphics2D::GetModifiedRect(640, 480, 100, 50, -20, 10, RECT{0, 0, 100, 50}, RECT{0, 0, 640, 480}), 0,
        10, 80, 60);
    ExpectRect(
        Graphics2D::GetModifiedRect(640, 480, 100, 50, 700, 10, RECT{0, 0, 100, 50}, RECT{0, 0, 640, 480}), 0,
        0, 0, 0);
}

} // namespace
