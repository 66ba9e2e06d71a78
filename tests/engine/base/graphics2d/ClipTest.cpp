// Clipping of unscaled and scaled blits.
#include "engine/base/graphics2d/Clip.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct BlitCase {
    const char* what;
    RECT src;
    POINT point;
    RECT clip;
    SIZE dst;
    SIZE source;
    bool visible;
    RECT expectedSrc;
    POINT expectedPoint;
};

TEST(ClipTest, BlitMovesTheMatchingEdgesTogether) {
    // clang-format off
    const BlitCase cases[] = {
        {"left of the destination", {0, 0, 10, 10}, {-3, 5}, {0, 0, 100, 100}, {100, 100}, {10, 10}, true, {3, 0, 10, 10}, {0, 5}},
        {"left of the source", {-2, 0, 5, 5}, {10, 10}, {0, 0, 100, 100}, {100, 100}, {10, 10}, true, {0, 0, 5, 5}, {12, 10}},
        {"inside a narrow clip", {0, 0, 10, 10}, {5, 5}, {7, 0, 12, 100}, {100, 100}, {10, 10}, true, {2, 0, 7, 10}, {7, 5}},
        {"over the bottom right", {0, 0, 10, 10}, {95, 97}, {0, 0, 100, 100}, {100, 100}, {10, 10}, true, {0, 0, 5, 3}, {95, 97}},
        {"beyond the destination", {0, 0, 10, 10}, {100, 0}, {0, 0, 200, 200}, {100, 100}, {10, 10}, false, {}, {}},
        {"clip ends at 0", {0, 0, 10, 10}, {0, 0}, {-5, 0, 0, 100}, {100, 100}, {10, 10}, false, {}, {}},
        {"empty clip", {0, 0, 10, 10}, {0, 0}, {5, 0, 5, 100}, {100, 100}, {10, 10}, false, {}, {}},
        {"empty destination", {0, 0, 10, 10}, {0, 0}, {0, 0, 100, 100}, {0, 100}, {10, 10}, false, {}, {}},
        {"empty source", {0, 0, 10, 10}, {0, 0}, {0, 0, 100, 100}, {100, 100}, {10, 0}, false, {}, {}},
        {"inverted source rectangle", {5, 0, 2, 10}, {0, 0}, {0, 0, 100, 100}, {100, 100}, {10, 10}, false, {}, {}},
        {"far outside, no overflow", {0, 0, 10, 10}, {INT_MAX - 1, INT_MAX - 1}, {0, 0, 100, 100}, {100, 100}, {10, 10}, false, {}, {}},
    };
    // clang-format on
    for (const BlitCase& c : cases) {
        RECT src = c.src;
        POINT point = c.point;
        EXPECT_EQ(ClipBlitRect(src, point, c.clip, c.dst.cx, c.dst.cy, c.source.cx, c.source.cy), c.visible)
            << c.what;
        const RECT wantSrc = c.visible ? c.expectedSrc : c.src;
        const POINT wantPoint = c.visible ? c.expectedPoint : c.point;
        EXPECT_TRUE(src == wantSrc) << c.what << ": " << src.left << "," << src.top << "," << src.right << ","
                                    << src.bottom;
        EXPECT_EQ(point.x, wantPoint.x) << c.what;
        EXPECT_EQ(point.y, wantPoint.y) << c.what;
    }
}

struct StretchCase {
    const char* what;
    RECT dst;
    RECT src;
    RECT clip;
    bool visible;
    RECT expectedDst;
    RECT expectedSrc;
};

TEST(ClipTest, StretchMovesTheOtherRectangleInProportion) {
    const RECT whole = {0, 0, 100, 100};
    // clang-format off
    const StretchCase cases[] = {
        {"inside", {10, 10, 30, 30}, {0, 0, 10, 10}, whole, true, {10, 10, 30, 30}, {0, 0, 10, 10}},
        {"left of the destination", {-5, 0, 14, 10}, {0, 0, 10, 10}, whole, true, {0, 0, 14, 10}, {2, 0, 10, 10}},
        {"right of the clip", {0, 0, 21, 10}, {0, 0, 10, 10}, {0, 0, 11, 100}, true, {0, 0, 11, 10}, {0, 0, 5, 10}},
        {"left of the source", {0, 0, 19, 10}, {-4, 0, 6, 10}, whole, true, {8, 0, 19, 10}, {0, 0, 6, 10}},
        {"one pixel wide", {0, 0, 1, 10}, {0, 0, 10, 10}, whole, false, {}, {}},
        {"source one pixel high", {0, 0, 10, 10}, {0, 0, 10, 1}, whole, false, {}, {}},
        {"wholly outside", {200, 200, 220, 220}, {0, 0, 10, 10}, whole, false, {}, {}},
        {"empty clip", {0, 0, 20, 20}, {0, 0, 10, 10}, {0, 0, 0, 100}, false, {}, {}},
    };
    // clang-format on
    for (const StretchCase& c : cases) {
        RECT dst = c.dst;
        RECT src = c.src;
        EXPECT_EQ(ClipStretchBlitRect(dst, src, c.clip, 100, 100, 10, 10), c.visible) << c.what;
        EXPECT_TRUE(dst == (c.visible ? c.expectedDst : c.dst))
            << c.what << ": " << dst.left << "," << dst.top << "," << dst.right << "," << dst.bottom;
        EXPECT_TRUE(src == (c.visible ? c.expectedSrc : c.src))
            << c.what << ": " << src.left << "," << src.top << "," << src.right << "," << src.bottom;
    }
}

} // namespace
