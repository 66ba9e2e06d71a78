// The rectangle copy: every pair of formats in every alpha mode against a model of the conversion rules,
// the worked conversions, and the refusals.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "tests/engine/base/graphics2d/BlitFeatureOverride.h"
#include "tests/engine/base/graphics2d/CopyModel.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using CorvelTest::FormatSpec;
using CorvelTest::GuardedPicture;
using CorvelTest::kFormatSpecs;
using CorvelTest::LoadRaw;
using CorvelTest::ModelCopyPixel;
using CorvelTest::Placement;
using CorvelTest::SpecOf;
using CorvelTest::StoreRaw;

bool Copy(GuardedPicture& target, GuardedPicture& source, bool colorKeyOn, const Placement& p) {
    return DispatchCopyRect(target.Bits(), source.Bits(), target.Format().code, source.Format().code,
                            target.Plane(), source.Plane(), colorKeyOn, target.Pitch(), source.Pitch(),
                            target.PlanePitch(), source.PlanePitch(), target.Width(), target.Height(),
                            source.Width(), source.Height(), p.x, p.y, p.srcRect, p.clipRect);
}

TEST(CopyRectTest, EveryPairAndAlphaModeMatchesTheConversionRules) {
    std::mt19937 random(20);
    const std::vector<Placement> placements = CorvelTest::MakePlacements();
    for (const FormatSpec& d : kFormatSpecs) {
        for (const FormatSpec& s : kFormatSpecs) {
            // Planes: none (plain, then keyed), source, destination, both.
            for (int mode = 0; mode < 5; ++mode) {
                const bool keyOn = mode == 1;
                const bool srcPlane = mode == 2 || mode == 4;
                const bool dstPlane = mode == 3 || mode == 4;
                for (size_t k = 0; k < placements.size(); ++k) {
                    const Placement& p = placements[k];
                    GuardedPicture source(s, 11, 7, srcPlane, random);
                    GuardedPicture target(d, 13, 9, dstPlane, random);
                    GuardedPicture expected = target;
                    for (int y = 0; y < 9; ++y) {
                        for (int x = 0; x < 13; ++x) {
                            int sx = 0;
                            int sy = 0;
                            if (p.SourceOf(x, y, 13, 9, 11, 7, &sx, &sy)) {
                                ModelCopyPixel(expected, source, x, y, sx, sy);
                            }
                        }
                    }
                    const std::string what = std::string(s.name) + " to " + d.name + ", mode " +
                                             std::to_string(mode) + ", placement " + std::to_string(k);
                    ASSERT_TRUE(Copy(target, source, keyOn, p)) << what;
                    target.ExpectSameBytes(expected, what);
                }
            }
        }
    }
}

TEST(CopyRectTest, RowsOfEveryWidthMatchOnEveryProcessorRoad) {
    std::mt19937 random(21);
    for (const CorvelTest::ProcessorRoad& road : CorvelTest::AllProcessorRoads()) {
        CorvelTest::BlitFeatureOverride features(road.bits);
        for (const FormatSpec& d : kFormatSpecs) {
            for (const FormatSpec& s : kFormatSpecs) {
                for (int width = 0; width <= 40; ++width) {
                    GuardedPicture source(s, 40, 1, false, random);
                    GuardedPicture target(d, 45, 1, false, random);
                    GuardedPicture expected = target;
                    const int x = static_cast<int>(random() % 5);
                    for (int i = 0; i < width; ++i) {
                        ModelCopyPixel(expected, source, x + i, 0, i, 0);
                    }
                    const Placement p = {{0, 0, width, 1}, x, 0, {0, 0, 45, 1}};
                    ASSERT_TRUE(Copy(target, source, false, p));
                    target.ExpectSameBytes(expected, std::string(s.name) + " to " + d.name + ", width " +
                                                         std::to_string(width) + ", " + road.name);
                }
            }
        }
    }
}

struct OneCopy {
    const char* what;
    int32_t srcFormat;
    uint32_t src;
    int srcPlane; // -1: no plane
    int32_t dstFormat;
    int dstPlane; // -1: no plane, else the plane byte expected
    uint32_t expected;
};

TEST(CopyRectTest, WorkedConversions) {
    constexpr int kNone = -1;
    // clang-format off
    const OneCopy cases[] = {
        {"565 magenta to A8R8G8B8", FORMAT_R5G6B5, 0xF81F, kNone, FORMAT_A8R8G8B8, kNone, 0xFFF800F8},
        {"565 white to X8R8G8B8", FORMAT_R5G6B5, 0xFFFF, kNone, FORMAT_X8R8G8B8, kNone, 0x00F8FCF8},
        {"332 white to A8R8G8B8", FORMAT_R3G3B2, 0xFF, kNone, FORMAT_A8R8G8B8, kNone, 0xFFE0E0C0},
        {"A4 nibble 1 reads as 31", FORMAT_A4R4G4B4, 0x1234, kNone, FORMAT_A8R8G8B8, kNone, 0x1F203040},
        {"A8R8G8B8 to A4R4G4B4", FORMAT_A8R8G8B8, 0x80FF7F3F, kNone, FORMAT_A4R4G4B4, kNone, 0x8F73},
        {"X4 nibble written as ones", FORMAT_X8R8G8B8, 0x00345678, kNone, FORMAT_X4R4G4B4, kNone, 0xF357},
        {"alpha 0 clears A1", FORMAT_A8R8G8B8, 0x00FFFFFF, kNone, FORMAT_A1R5G5B5, kNone, 0x7FFF},
        {"alpha 1 sets A1", FORMAT_A8R8G8B8, 0x01FFFFFF, kNone, FORMAT_A1R5G5B5, kNone, 0xFFFF},
        {"X1 blue like A1", FORMAT_X1R5G5B5, 0x001F, kNone, FORMAT_A8R8G8B8, kNone, 0xFF0000F8},
        {"A1 blue", FORMAT_A1R5G5B5, 0x801F, kNone, FORMAT_A8R8G8B8, kNone, 0xFF0000F8},
        {"X8 keeps its byte 3", FORMAT_X8R8G8B8, 0xAB123456, kNone, FORMAT_X8R8G8B8, kNone, 0xAB123456},
        {"X8 into A8 is opaque", FORMAT_X8R8G8B8, 0xAB123456, kNone, FORMAT_A8R8G8B8, kNone, 0xFF123456},
        {"X1 keeps bit 15", FORMAT_X1R5G5B5, 0x9234, kNone, FORMAT_X1R5G5B5, kNone, 0x9234},
        {"X4 keeps its nibble", FORMAT_X4R4G4B4, 0x3234, kNone, FORMAT_X4R4G4B4, kNone, 0x3234},
        {"into a destination plane", FORMAT_X8R8G8B8, 0x00102030, kNone, FORMAT_A8R8G8B8, 255, 0xFF102030},
        {"both planes", FORMAT_A8R8G8B8, 0x80FFFFFF, 128, FORMAT_R5G6B5, 64, 0xFFFF},
        {"source plane folded into A8", FORMAT_A8R8G8B8, 0xC0102030, 128, FORMAT_A8R8G8B8, kNone, 0x60102030},
        {"source plane lost in X8", FORMAT_A8R8G8B8, 0xC0102030, 128, FORMAT_X8R8G8B8, kNone, 0x00102030},
        {"source plane into A4", FORMAT_A4R4G4B4, 0xF000, 128, FORMAT_A4R4G4B4, kNone, 0x8000},
        {"any product sets A1", FORMAT_A1R5G5B5, 0x8000, 1, FORMAT_A1R5G5B5, kNone, 0x8000},
    };
    // clang-format on
    for (const OneCopy& c : cases) {
        uint8_t src[4] = {};
        uint8_t dst[4] = {};
        uint8_t srcPlane = static_cast<uint8_t>(c.srcPlane);
        uint8_t dstPlane = 0;
        StoreRaw(src, SpecOf(c.srcFormat).bytes, c.src);
        const RECT one = {0, 0, 1, 1};
        ASSERT_TRUE(DispatchCopyRect(dst, src, c.dstFormat, c.srcFormat, c.dstPlane < 0 ? nullptr : &dstPlane,
                                     c.srcPlane < 0 ? nullptr : &srcPlane, false, 4, 4, 1, 1, 1, 1, 1, 1, 0,
                                     0, one, one));
        EXPECT_EQ(LoadRaw(dst, SpecOf(c.dstFormat).bytes), c.expected) << c.what;
        if (c.dstPlane >= 0) {
            EXPECT_EQ(dstPlane, c.dstPlane) << c.what;
        }
    }
}

TEST(CopyRectTest, RefusesOtherFormatsAndNullPixels) {
    std::mt19937 random(3);
    const FormatSpec& a8r8g8b8 = SpecOf(FORMAT_A8R8G8B8);
    GuardedPicture source(a8r8g8b8, 11, 7, false, random);
    GuardedPicture target(a8r8g8b8, 13, 9, false, random);
    const GuardedPicture untouched = target;
    const RECT all = {0, 0, 11, 7};
    const RECT clip = {0, 0, 13, 9};
    for (int32_t bad : {FORMAT_A8, 0, 19, 31, FORMAT_DESKTOP}) {
        EXPECT_FALSE(DispatchCopyRect(target.Bits(), source.Bits(), bad, FORMAT_A8R8G8B8, nullptr, nullptr,
                                      false, target.Pitch(), source.Pitch(), 0, 0, 13, 9, 11, 7, 0, 0, all,
                                      clip));
        EXPECT_FALSE(DispatchCopyRect(target.Bits(), source.Bits(), FORMAT_A8R8G8B8, bad, nullptr, nullptr,
                                      false, target.Pitch(), source.Pitch(), 0, 0, 13, 9, 11, 7, 0, 0, all,
                                      clip));
    }
    EXPECT_FALSE(DispatchCopyRect(nullptr, source.Bits(), FORMAT_A8R8G8B8, FORMAT_A8R8G8B8, nullptr, nullptr,
                                  false, target.Pitch(), source.Pitch(), 0, 0, 13, 9, 11, 7, 0, 0, all,
                                  clip));
    EXPECT_FALSE(DispatchCopyRect(target.Bits(), nullptr, FORMAT_A8R8G8B8, FORMAT_A8R8G8B8, nullptr, nullptr,
                                  false, target.Pitch(), source.Pitch(), 0, 0, 13, 9, 11, 7, 0, 0, all,
                                  clip));
    // A surface of no width leaves nothing visible, which is no failure.
    EXPECT_TRUE(DispatchCopyRect(target.Bits(), source.Bits(), FORMAT_A8R8G8B8, FORMAT_A8R8G8B8, nullptr,
                                 nullptr, false, target.Pitch(), source.Pitch(), 0, 0, 13, 9, 0, 7, 0, 0, all,
                                 clip));
    target.ExpectSameBytes(untouched, "after refusals");
}

} // namespace
