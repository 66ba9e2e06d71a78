// The alpha blend: every pair in every mode against a model of the blending rules on both processor roads,
// the worked examples of the rules, the colour key and the refusals.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "tests/engine/base/graphics2d/BlendModel.h"
#include "tests/engine/base/graphics2d/BlitFeatureOverride.h"
#include "tests/engine/base/graphics2d/GuardedPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using CorvelTest::BlendKernelModel;
using CorvelTest::BlendPixelModel;
using CorvelTest::FormatSpec;
using CorvelTest::GuardedPicture;
using CorvelTest::kFormatSpecs;
using CorvelTest::LoadRaw;
using CorvelTest::Placement;
using CorvelTest::RefPack;
using CorvelTest::RefSetAlpha;
using CorvelTest::RefUnpack;
using CorvelTest::SpecOf;
using CorvelTest::StoreRaw;

// Runs the blend under test with everything taken from the two pictures and the placement. No mode
// is passed: the key flag and the planes the pictures carry decide it, so a caller must build them
// to suit the mode it hands to ModelBlend.
bool BlendPictures(GuardedPicture& target, GuardedPicture& source, bool keyOn, uint32_t key, int opacity,
                   const Placement& p) {
    return DispatchBlendRect(target.Bits(), source.Bits(), target.Format().code, source.Format().code,
                             target.Plane(), source.Plane(), keyOn, key, target.Pitch(), source.Pitch(),
                             target.PlanePitch(), source.PlanePitch(), opacity, target.Width(),
                             target.Height(), source.Width(), source.Height(), p.x, p.y, p.srcRect,
                             p.clipRect);
}

// A colour key as the blend entry makes it: the colour at the source's precision with its top byte 0xFF.
uint32_t KeyOf(const FormatSpec& s, std::mt19937& random) {
    const uint32_t raw = random();
    // Packing into the source format and unpacking again drops the bits that format cannot hold: a
    // green of 0xFF comes back as 0xFC from R5G6B5. A key with those bits left in could not equal
    // any unpacked source pixel. The alpha is set afterwards, so the round trip cannot alter it.
    PixelColor c = RefUnpack(s, RefPack(s, {static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8),
                                            static_cast<uint8_t>(raw >> 16), 255}));
    c.a = 255;
    return CorvelTest::Argb(c);
}

// Pictures that reach every branch: alphas and plane bytes of 0 and 255 beside random ones, and source
// pixels of the destination's colour under them.
void Season(GuardedPicture& source, GuardedPicture& target, const Placement& p, uint32_t key) {
    const FormatSpec& s = source.Format();
    for (int y = 0; y < target.Height(); ++y) {
        for (int x = 0; x < target.Width(); ++x) {
            // In a picture 13 pixels wide, n numbers the pixels row by row. Each kind of special
            // value recurs on its own cycle, and 4, 5, 7 and 9 share no factor, so alphas, plane
            // bytes and keys meet in changing combinations instead of always landing on the same
            // pixels.
            const int n = x + 13 * y;
            if (target.HasPlane() && n % 5 < 2) {
                // Of every five destination plane bytes one becomes 0 and one 255, the values at
                // which DstPlane and Over take their short paths; the other three stay as they
                // were.
                target.PlaneAt(x, y) = n % 5 == 0 ? 0 : 255;
            }
            int sx = 0;
            int sy = 0;
            // A destination pixel without a source pixel under it has nothing more to prepare.
            if (!p.SourceOf(x, y, target.Width(), target.Height(), source.Width(), source.Height(), &sx,
                            &sy)) {
                continue;
            }
            if (n % 6 == 0) {
                const PixelColor d = RefUnpack(target.Format(), target.Raw(x, y));
                const PixelColor own = RefUnpack(s, source.Raw(sx, sy));
                // The destination's colour is packed at the source's precision, so the two compare
                // equal only where the source format can hold that colour.
                source.SetRaw(sx, sy, RefPack(s, {d.b, d.g, d.r, n % 12 == 0 ? d.a : own.a}));
            }
            if (n % 4 < 2) {
                // The steps run in a fixed order and later ones overwrite earlier ones. This one
                // changes only the alpha, so a colour copied above survives it.
                source.SetRaw(sx, sy, RefSetAlpha(s, source.Raw(sx, sy), n % 4 == 0 ? 0 : 255));
            }
            if (n % 9 == 4) {
                // The key as the blend compares it: the source's colour at its precision, top byte 0xFF.
                const PixelColor k = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8),
                                      static_cast<uint8_t>(key >> 16), 255};
                // Comes after the alpha step, which could otherwise turn a key pixel transparent
                // and stop it from matching the key's 0xFF top byte.
                source.SetRaw(sx, sy, RefPack(s, k));
            }
            if (source.HasPlane() && n % 7 < 2) {
                source.PlaneAt(sx, sy) = n % 7 == 0 ? 0 : 255;
            }
        }
    }
}

// Applies the expected blend in place to a copy of the target; the source is only read. With
// kernelRoad set, the pairs and modes that TakesBlendKernel names go row by row through
// BlendKernelModel, and all others go pixel by pixel through BlendPixelModel. The copy must hold
// the target's state from before the real blend.
void ModelBlend(GuardedPicture& expected, GuardedPicture& source, int mode, uint32_t key, int opacity,
                const Placement& p, bool kernelRoad) {
    // The models take only 0 to 255, so the range rule is applied here once: -5 counts as 0 and
    // 300 as 255.
    const int o = std::clamp(opacity, 0, 255);
    const FormatSpec& d = expected.Format();
    const FormatSpec& s = source.Format();
    RECT clipped;
    int srcLeft = 0;
    int srcTop = 0;
    // With nothing left after clipping, the expected picture stays as it is, and the real blend
    // must then change no byte either.
    if (!p.Clipped(expected.Width(), expected.Height(), source.Width(), source.Height(), &clipped, &srcLeft,
                   &srcTop)) {
        return;
    }
    const int left = clipped.left;
    const int top = clipped.top;
    const int right = clipped.right;
    const int bottom = clipped.bottom;
    if (kernelRoad && CorvelTest::TakesBlendKernel(d.code, s.code, mode)) {
        const BlendKernelModel kernel(d);
        for (int y = top; y < bottom; ++y) {
            // Source rows are counted from the clipped corner, so the first visible destination
            // row reads row srcTop.
            const int sy = y - top + srcTop;
            if (mode == 0) {
                // The whole clipped row is passed in one call, because the kernel model counts its
                // groups of pixels from the pointer it gets. Splitting the row or starting
                // elsewhere would move the boundary between group and leftover pixels and change
                // the expected bytes.
                kernel.PlainRow(expected.PixelAt(left, y), source.PixelAt(srcLeft, sy), right - left, o);
            } else {
                kernel.SrcPlaneRow(expected.PixelAt(left, y), source.PixelAt(srcLeft, sy),
                                   &source.PlaneAt(srcLeft, sy), right - left, o);
            }
        }
        return;
    }
    const BlendPixelModel pixel(d, s);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const int sx = x - left + srcLeft;
            const int sy = y - top + srcTop;
            // Pixel needs a plane byte to refer to even when the picture has none. Only modes 3
            // and 4 write it, so in the other modes this stand-by byte keeps its 0.
            uint8_t unused = 0;
            uint8_t& dstPlane = expected.HasPlane() ? expected.PlaneAt(x, y) : unused;
            const uint8_t srcPlane = source.HasPlane() ? source.PlaneAt(sx, sy) : 0;
            // The plane byte is updated through the reference in the same call that computes the
            // pixel, so both results come from the same old values.
            expected.SetRaw(
                x, y, pixel.Pixel(mode, expected.Raw(x, y), source.Raw(sx, sy), dstPlane, srcPlane, key, o));
        }
    }
}

// Plain, keyed, source plane, destination plane, both planes; on the per-pixel road (no vector unit) and on
// the processor's own road, where the four same-format pairs without format alpha take their kernels.
TEST(BlendRectTest, EveryPairAndModeMatchesTheBlendingRules) {
    // The fixed seed makes the sequence of keys, pictures and random opacities repeat on each run,
    // so a reported combination can be reached again. Adding or removing a draw anywhere in the
    // loops shifts all the data after it.
    std::mt19937 random(110);
    const std::vector<Placement> all = CorvelTest::MakePlacements();
    const std::vector<Placement> placements = {all[0], all[1], all[3], all[4], all[6]};
    for (bool kernelRoad : {false, true}) {
        // An override of 0 reports no processor features and forces the per-pixel road; nullopt
        // leaves the processor's own. It has to be in place before the blends of this pass, and
        // kernelRoad must agree with it, since ModelBlend picks its rule by that flag.
        CorvelTest::BlitFeatureOverride features(kernelRoad ? std::nullopt : std::optional<uint32_t>(0));
        for (const FormatSpec& d : kFormatSpecs) {
            for (const FormatSpec& s : kFormatSpecs) {
                for (int mode = 0; mode < 5; ++mode) {
                    // The fixed values lie on and beside the limits: both sides of the clamp, the
                    // untouched 0, the full 255 and their neighbours 1 and 254. One random opacity
                    // is added for each mode of each pair.
                    for (int opacity : {-5, 0, 1, 128, 254, 255, 300, static_cast<int>(random() % 256)}) {
                        for (size_t k = 0; k < placements.size(); ++k) {
                            const Placement& p = placements[k];
                            const uint32_t key = KeyOf(s, random);
                            // The planes follow from the mode: the source carries one in modes 2
                            // and 4, the destination in 3 and 4. The widths of 11 and 13 are not
                            // multiples of 2, 4 or 8, so an unclipped row leaves pixels over after
                            // the kernels' groups.
                            GuardedPicture source(s, 11, 7, mode == 2 || mode == 4, random);
                            GuardedPicture target(d, 13, 9, mode >= 3, random);
                            Season(source, target, p, key);
                            // Copied after Season and before the blend, so that model and blend
                            // start from the same seasoned pixels.
                            GuardedPicture expected = target;
                            ModelBlend(expected, source, mode, key, opacity, p, kernelRoad);
                            const std::string what =
                                std::string(s.name) + " onto " + d.name + ", mode " + std::to_string(mode) +
                                ", opacity " + std::to_string(opacity) + ", placement " + std::to_string(k) +
                                (kernelRoad ? ", processor road" : ", per-pixel road");
                            // The result must be true for each placement, including any that clips
                            // to nothing.
                            ASSERT_TRUE(BlendPictures(target, source, mode == 1, key, opacity, p)) << what;
                            target.ExpectSameBytes(expected, what);
                            // Stops at the first combination that differs, so that one broken rule
                            // does not fill the log with thousands of others.
                            if (testing::Test::HasFailure()) {
                                return;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Lies outside 0 to 255, so a plane byte of 0 remains a real value, distinct from having no plane.
constexpr int kNoPlane = -1;

// A raw pixel value in its own format with the plane byte beside it, or kNoPlane; used for input
// and for the expected result.
struct OnePixel {
    uint32_t pixel;
    int plane;
};

// Blends one source pixel over one destination pixel; returns the destination pixel and plane byte.
OnePixel Blend(int32_t dstFormat, OnePixel dst, int32_t srcFormat, OnePixel src, int opacity,
               bool keyOn = false, uint32_t key = 0) {
    // Four bytes hold a pixel of any format used here, and the zero fill gives the bytes beyond a
    // shorter pixel a known value.
    uint8_t dstBits[4] = {};
    uint8_t srcBits[4] = {};
    StoreRaw(dstBits, SpecOf(dstFormat).bytes, dst.pixel);
    StoreRaw(srcBits, SpecOf(srcFormat).bytes, src.pixel);
    // For kNoPlane the cast yields 255, but the blend never sees it, because a null pointer is
    // passed in that case.
    uint8_t dstPlane = static_cast<uint8_t>(dst.plane);
    const uint8_t srcPlane = static_cast<uint8_t>(src.plane);
    const RECT one = {0, 0, 1, 1};
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
    // that returns one.
    EXPECT_TRUE(DispatchBlendRect(dstBits, srcBits, dstFormat, srcFormat,
                                  dst.plane == kNoPlane ? nullptr : &dstPlane,
                                  src.plane == kNoPlane ? nullptr : &srcPlane, keyOn, key, 4, 4, 1, 1,
                                  opacity, 1, 1, 1, 1, 0, 0, one, one));
    return {LoadRaw(dstBits, SpecOf(dstFormat).bytes), dst.plane == kNoPlane ? kNoPlane : dstPlane};
}

// One row of the table: the two pixels, the opacity, and the pixel and plane byte that must come
// out. Without a destination plane the expected plane has to be kNoPlane, as Blend hands that
// back.
struct BlendCase {
    const char* what;
    int32_t dstFormat;
    OnePixel dst;
    int32_t srcFormat;
    OnePixel src;
    int opacity;
    OnePixel expected;
};

// Short names that keep each case of the table on one line.
constexpr int32_t R8 = FORMAT_R8G8B8, A8 = FORMAT_A8R8G8B8, X8 = FORMAT_X8R8G8B8, R565 = FORMAT_R5G6B5,
                  X1 = FORMAT_X1R5G5B5, A1 = FORMAT_A1R5G5B5, A4 = FORMAT_A4R4G4B4, X4 = FORMAT_X4R4G4B4,
                  R332 = FORMAT_R3G3B2, A332 = FORMAT_A8R3G3B2;

// The per-pixel rules; the same-format pairs run without a vector unit so that no kernel takes them.
TEST(BlendRectTest, WorkedExamplesOfEachDestinationKind) {
    // Two rows show how the planes differ. For the source plane alone, 200 at opacity 128
    // multiplies to 100, so red over black becomes 0x64. With both planes the same numbers add to
    // 200 + 128 - 255 = 73, so red becomes 0x49. With R8 over R8 in the first of these, a kernel
    // would take the pixel if the vector unit were not switched off.
    CorvelTest::BlitFeatureOverride features(0);
    // clang-format off
    const BlendCase cases[] = {
        {"24-bit over 24-bit at 128", R8, {0x0A0B0C, kNoPlane}, R8, {0x102030, kNoPlane}, 128, {0x0C151D, kNoPlane}},
        {"the same colour stays although the sum would lose one", R8, {0x646464, kNoPlane}, R8, {0x646464, kNoPlane}, 128, {0x646464, kNoPlane}},
        {"opacity above 255 counts as 255", R8, {0x000000, kNoPlane}, R8, {0x102030, kNoPlane}, 300, {0x102030, kNoPlane}},
        {"opacity below 0 counts as 0", R8, {0x000000, kNoPlane}, R8, {0x102030, kNoPlane}, -5, {0x000000, kNoPlane}},
        {"over a half-transparent pixel", A8, {0x64405060, kNoPlane}, A8, {0xC8405060, kNoPlane}, 255, {0xDD3F4F5F, kNoPlane}},
        {"into a destination plane of 0", A8, {0x11223344, 0}, A8, {0x80102030, kNoPlane}, 200, {0xFF102030, 100}},
        {"X8 over X8 keeps the source's byte 3", X8, {0x00445566, kNoPlane}, X8, {0xAB112233, kNoPlane}, 255, {0xAB112233, kNoPlane}},
        {"24-bit over X8 clears byte 3", X8, {0xCC445566, kNoPlane}, R8, {0x112233, kNoPlane}, 255, {0x00112233, kNoPlane}},
        {"a blend keeps byte 3", X8, {0xCC000000, kNoPlane}, R8, {0xFF0000, kNoPlane}, 128, {0xCC800000, kNoPlane}},
        {"red into 565 keeps its top bit", R565, {0x0000, kNoPlane}, R8, {0xFF0000, kNoPlane}, 128, {0x8000, kNoPlane}},
        {"X1 over X1 copies bit 15", X1, {0x0000, kNoPlane}, X1, {0x801F, kNoPlane}, 255, {0x801F, kNoPlane}},
        {"transparent A1 source leaves the pixel", R565, {0x1234, kNoPlane}, A1, {0x7FFF, kNoPlane}, 255, {0x1234, kNoPlane}},
        {"A4 source at its own alpha", R8, {0x000000, kNoPlane}, A4, {0x8F00, kNoPlane}, 255, {0x860000, kNoPlane}},
        {"over an opaque A1 pixel", A1, {0xFC00, kNoPlane}, R8, {0x0000F8, kNoPlane}, 128, {0xBC0F, kNoPlane}},
        {"over a transparent A1 pixel", A1, {0x7C00, kNoPlane}, R8, {0x0000F8, kNoPlane}, 10, {0x801F, kNoPlane}},
        {"same colour, opaque A1", A1, {0xFFFF, kNoPlane}, R8, {0xF8F8F8, kNoPlane}, 128, {0xFFFF, kNoPlane}},
        {"same colour, transparent A1", A1, {0x7FFF, kNoPlane}, R8, {0xF8F8F8, kNoPlane}, 128, {0xFFFF, kNoPlane}},
        {"over an A4 pixel", A4, {0x8F00, kNoPlane}, R8, {0x0000F0, kNoPlane}, 128, {0xC509, kNoPlane}},
        {"a blend keeps the X4 nibble", X4, {0x5A00, kNoPlane}, R8, {0x0000F0, kNoPlane}, 128, {0x5407, kNoPlane}},
        {"a replacement sets the X4 nibble", X4, {0x5A00, kNoPlane}, R8, {0x0000F0, kNoPlane}, 255, {0xF00F, kNoPlane}},
        {"X4 over X4 copies the nibble", X4, {0x5A00, kNoPlane}, X4, {0x30F0, kNoPlane}, 255, {0x30F0, kNoPlane}},
        {"A4 with a destination plane", A4, {0x8F00, 200}, R8, {0x0000F0, kNoPlane}, 128, {0xF40A, 183}},
        {"A4 with a destination plane of 0", A4, {0x8F00, 0}, R8, {0x0000F0, kNoPlane}, 128, {0xF00F, 128}},
        {"transparent A1 with a destination plane", A1, {0x7C00, 200}, R8, {0x0000F8, kNoPlane}, 128, {0x801F, 128}},
        {"over an R3G3B2 byte", R332, {0xE0, kNoPlane}, R8, {0x0000FF, kNoPlane}, 128, {0x62, kNoPlane}},
        {"over an A8R3G3B2 pixel", A332, {0x80E0, kNoPlane}, R8, {0x0000FF, kNoPlane}, 128, {0xBF42, kNoPlane}},
        {"over a transparent A8R3G3B2 pixel", A332, {0x00E0, kNoPlane}, R8, {0x0000FF, kNoPlane}, 128, {0x8003, kNoPlane}},
        {"A8R3G3B2 with a destination plane", A332, {0x80E0, 128}, R8, {0x0000FF, kNoPlane}, 128, {0xFF23, 159}},
        {"transparent A8R3G3B2 with a plane", A332, {0x00E0, 50}, R8, {0x0000FF, kNoPlane}, 128, {0xFF03, 128}},
        {"R3G3B2 with a destination plane", R332, {0xE0, 200}, R8, {0x0000FF, kNoPlane}, 128, {0x62, 227}},
        {"R3G3B2 with a destination plane of 0", R332, {0xE0, 0}, R8, {0x0000FF, kNoPlane}, 128, {0x03, 128}},
        {"half-transparent source over its own colour", R332, {0xE0, kNoPlane}, A332, {0x80E0, kNoPlane}, 255, {0xC0, kNoPlane}},
        {"equal A8R3G3B2 pixels stay", A332, {0x80E0, kNoPlane}, A332, {0x80E0, kNoPlane}, 77, {0x80E0, kNoPlane}},
        {"source plane at 128", R8, {0x000000, kNoPlane}, R8, {0xFF0000, 200}, 128, {0x640000, kNoPlane}},
        {"both planes add and clamp", R8, {0x000000, 255}, R8, {0xFF0000, 200}, 128, {0x490000, 255}},
        {"both planes at opacity 0", R8, {0x000000, 10}, R8, {0xFF0000, 255}, 0, {0x000000, 10}},
        {"both planes with a source plane of 0", R8, {0x000000, 10}, R8, {0xFF0000, 0}, 255, {0x000000, 10}},
    };
    // clang-format on
    for (const BlendCase& c : cases) {
        // No key is passed, so the planes alone choose the mode of each case.
        const OnePixel result = Blend(c.dstFormat, c.dst, c.srcFormat, c.src, c.opacity);
        // The pixel is printed in hex to read like the table; the plane is checked separately, so
        // a case can fail on either or both.
        EXPECT_EQ(result.pixel, c.expected.pixel) << c.what << std::hex << " got " << result.pixel;
        EXPECT_EQ(result.plane, c.expected.plane) << c.what;
    }
}

TEST(BlendRectTest, KeyedSourcePixelsLeaveTheDestination) {
    // The key comes in the source's precision with alpha 0xFF.
    const uint32_t greenKey = 0xFF00FC00;
    // 0x07E0 has all six green bits set and unpacks to 0xFF00FC00, exactly the key, so the
    // destination stays.
    EXPECT_EQ(Blend(R8, {0x123456, kNoPlane}, R565, {0x07E0, kNoPlane}, 255, true, greenKey).pixel,
              0x123456u);
    // Full blue differs from the key and replaces the pixel; its five bits unpack to 0xF8, not
    // 0xFF.
    EXPECT_EQ(Blend(R8, {0x123456, kNoPlane}, R565, {0x001F, kNoPlane}, 255, true, greenKey).pixel,
              0x0000F8u);
    // A key whose alpha is 0 hides no pixel of a source without alpha.
    EXPECT_EQ(Blend(R8, {0x123456, kNoPlane}, R565, {0x07E0, kNoPlane}, 255, true, 0x0000FC00).pixel,
              0x00FC00u);
    // Without the key flag the key plays no part.
    EXPECT_EQ(Blend(R8, {0x123456, kNoPlane}, R565, {0x07E0, kNoPlane}, 255, false, greenKey).pixel,
              0x00FC00u);
}

TEST(BlendRectTest, RefusesOtherFormatsAndNullPixels) {
    uint8_t dst[4] = {1, 2, 3, 4};
    const uint8_t src[4] = {};
    const RECT one = {0, 0, 1, 1};
    // Each code is tried once as destination and once as source, with R8 on the other side, so a
    // check of only one side would fail here.
    for (int32_t bad : {FORMAT_A8, 0, 31}) {
        EXPECT_FALSE(DispatchBlendRect(dst, src, bad, R8, nullptr, nullptr, false, 0, 4, 4, 0, 0, 255, 1, 1,
                                       1, 1, 0, 0, one, one));
        EXPECT_FALSE(DispatchBlendRect(dst, src, R8, bad, nullptr, nullptr, false, 0, 4, 4, 0, 0, 255, 1, 1,
                                       1, 1, 0, 0, one, one));
    }
    // The formats are valid from here on, so only the null pixel pointer can cause the refusal,
    // first for the source and then for the destination.
    EXPECT_FALSE(DispatchBlendRect(dst, nullptr, R8, R8, nullptr, nullptr, false, 0, 4, 4, 0, 0, 255, 1, 1, 1,
                                   1, 0, 0, one, one));
    EXPECT_FALSE(DispatchBlendRect(nullptr, src, R8, R8, nullptr, nullptr, false, 0, 4, 4, 0, 0, 255, 1, 1, 1,
                                   1, 0, 0, one, one));
    // The bytes 1, 2, 3, 4 read back little-endian as 0x04030201, so no refused call has written
    // to them. The source is all zeros at full opacity, so a blend that ran anyway would have
    // cleared colour bytes.
    EXPECT_EQ(LoadRaw(dst, 4), 0x04030201u);
}

} // namespace
