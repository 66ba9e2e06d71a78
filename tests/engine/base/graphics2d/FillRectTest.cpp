// Fill and recolour of every format against a model of the packing rules, with and without a plane.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "tests/engine/base/graphics2d/GuardedPicture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using CorvelTest::FormatSpec;
using CorvelTest::GuardedPicture;
using CorvelTest::kFormatSpecs;
using CorvelTest::RefPack;
using CorvelTest::SpecOf;

constexpr int kWidth = 10;
constexpr int kHeight = 10;

// Inside, cut by the surface's edges, empty, inverted and wholly off the surface.
const RECT kRects[] = {
    {2, 1, 9, 8}, {-5, -5, 3, 3}, {6, 7, 20, 20}, {4, 4, 4, 8}, {6, 6, 2, 2}, {-3, 2, 0, 5}, {0, 10, 10, 12},
};

bool Inside(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

PixelColor Channels(uint32_t argb) {
    return {static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb >> 16),
            static_cast<uint8_t>(argb >> 24)};
}

TEST(FillRectTest, FillWritesThePackedColourAndThePlane) {
    std::mt19937 random(7);
    for (const FormatSpec& f : kFormatSpecs) {
        for (bool plane : {false, true}) {
            for (const RECT& rect : kRects) {
                const uint32_t colour = random();
                GuardedPicture target(f, kWidth, kHeight, plane, random);
                GuardedPicture expected = target;
                PixelColor c = Channels(colour);
                const uint8_t planeByte = c.a;
                // With a plane the alpha lives there and the pixel's own alpha becomes opaque.
                if (plane) {
                    c.a = 255;
                }
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x) {
                        if (Inside(rect, x, y)) {
                            expected.SetRaw(x, y, RefPack(f, c));
                            if (plane) {
                                expected.PlaneAt(x, y) = planeByte;
                            }
                        }
                    }
                }
                ASSERT_TRUE(DispatchFillRect(f.code, target.Bits(), target.Pitch(), target.Plane(),
                                             target.PlanePitch(), colour, kWidth, kHeight, rect));
                target.ExpectSameBytes(expected, std::string(f.name) + (plane ? " with plane" : ""));
            }
        }
    }
}

TEST(FillRectTest, RecolourReplacesOnlyTheColourFields) {
    std::mt19937 random(8);
    for (const FormatSpec& f : kFormatSpecs) {
        // Alpha bits and X bits stay, except that X1R5G5B5's bit 15 is cleared.
        const uint32_t keep = f.alpha | (f.code == FORMAT_X1R5G5B5 ? 0 : f.unused);
        for (const RECT& rect : kRects) {
            const uint32_t colour = random();
            GuardedPicture target(f, kWidth, kHeight, true, random);
            GuardedPicture expected = target;
            const uint32_t packed = RefPack(f, Channels(colour)) & ~keep;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    if (Inside(rect, x, y)) {
                        expected.SetRaw(x, y, (target.Raw(x, y) & keep) | packed);
                    }
                }
            }
            ASSERT_TRUE(
                DispatchFillRectRgb(f.code, target.Bits(), target.Pitch(), colour, kWidth, kHeight, rect));
            target.ExpectSameBytes(expected, f.name);
        }
    }
}

TEST(FillRectTest, WorkedFills) {
    uint8_t pixel[4] = {1, 2, 3, 4};
    uint8_t plane = 9;
    const RECT one = {0, 0, 1, 1};
    ASSERT_TRUE(DispatchFillRect(FORMAT_A8R8G8B8, pixel, 4, &plane, 1, 0, 1, 1, one));
    EXPECT_EQ(CorvelTest::LoadRaw(pixel, 4), 0xFF000000u);
    EXPECT_EQ(plane, 0);
    ASSERT_TRUE(DispatchFillRect(FORMAT_X4R4G4B4, pixel, 4, nullptr, 0, 0, 1, 1, one));
    EXPECT_EQ(CorvelTest::LoadRaw(pixel, 2), 0xF000u);
    ASSERT_TRUE(DispatchFillRect(FORMAT_A1R5G5B5, pixel, 4, &plane, 1, 0x80FF0000, 1, 1, one));
    EXPECT_EQ(CorvelTest::LoadRaw(pixel, 2), 0xFC00u);
    EXPECT_EQ(plane, 0x80);
    CorvelTest::StoreRaw(pixel, 2, 0x8000);
    ASSERT_TRUE(DispatchFillRectRgb(FORMAT_X1R5G5B5, pixel, 4, 0x000000FF, 1, 1, one));
    EXPECT_EQ(CorvelTest::LoadRaw(pixel, 2), 0x001Fu);
}

TEST(FillRectTest, RefusesOtherFormatsAndNullPixels) {
    std::mt19937 random(9);
    GuardedPicture target(SpecOf(FORMAT_R5G6B5), kWidth, kHeight, false, random);
    const GuardedPicture untouched = target;
    const RECT all = {0, 0, kWidth, kHeight};
    for (int32_t bad : {FORMAT_A8, 0, 31}) {
        EXPECT_FALSE(
            DispatchFillRect(bad, target.Bits(), target.Pitch(), nullptr, 0, 0, kWidth, kHeight, all));
        EXPECT_FALSE(DispatchFillRectRgb(bad, target.Bits(), target.Pitch(), 0, kWidth, kHeight, all));
    }
    EXPECT_FALSE(
        DispatchFillRect(FORMAT_R5G6B5, nullptr, target.Pitch(), nullptr, 0, 0, kWidth, kHeight, all));
    EXPECT_FALSE(DispatchFillRectRgb(FORMAT_R5G6B5, nullptr, target.Pitch(), 0, kWidth, kHeight, all));
    target.ExpectSameBytes(untouched, "after refusals");
}

} // namespace
