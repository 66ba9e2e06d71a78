// Whole-image conversions between every pair of formats, bottom-up rows into top-down rows.
#include "engine/base/graphics2d/ImageConvert.h"
#include "engine/base/allocator/Allocator.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "tests/engine/base/graphics2d/PixelReference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using CorvelTest::FormatSpec;
using CorvelTest::kFormatSpecs;
using CorvelTest::LoadRaw;
using CorvelTest::RefPack;
using CorvelTest::RefSetAlpha;
using CorvelTest::RefUnpack;
using CorvelTest::SamplePixels;
using CorvelTest::StoreRaw;

// Wide enough for the conversions that take pixels four at a time to have some left over.
constexpr int kWidth = 7;
constexpr int kHeight = 2;
constexpr uint8_t kUntouched = 0xEE;

// A source image of the sample pixels: pixel (x, y) of the picture is sample (y x width + x) and lies in
// stored row height - 1 - y. Rows carry 5 bytes of padding.
struct SourceImage {
    explicit SourceImage(const FormatSpec& f)
        : format(f), pitch(kWidth * f.bytes + 5), bits(pitch * kHeight, 0x5A) {
        const std::vector<uint32_t> samples = SamplePixels(f);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                StoreRaw(Pixel(x, y), f.bytes, samples[(y * kWidth + x) % samples.size()]);
            }
        }
    }
    uint8_t* Pixel(int x, int y) { return bits.data() + (kHeight - 1 - y) * pitch + x * format.bytes; }
    uint32_t Raw(int x, int y) { return LoadRaw(Pixel(x, y), format.bytes); }

    const FormatSpec& format;
    int pitch;
    std::vector<uint8_t> bits;
};

// A top-down destination with padding after each row and a spare row, all marked untouched.
struct TargetImage {
    explicit TargetImage(const FormatSpec& f)
        : format(f), pitch(kWidth * f.bytes + 3), bits(pitch * (kHeight + 1), kUntouched) {}
    uint8_t* Pixel(int x, int y) { return bits.data() + y * pitch + x * format.bytes; }
    uint32_t Raw(int x, int y) { return LoadRaw(Pixel(x, y), format.bytes); }
    // Every byte outside the width x height pixels is still marked.
    bool OnlyPixelsWritten() {
        for (int y = 0; y <= kHeight; ++y) {
            for (int i = (y < kHeight ? kWidth * format.bytes : 0); i < pitch; ++i) {
                if (bits[y * pitch + i] != kUntouched) {
                    return false;
                }
            }
        }
        return true;
    }

    const FormatSpec& format;
    int pitch;
    std::vector<uint8_t> bits;
};

const uint8_t kPlane[kHeight][kWidth] = {{0, 1, 128, 254, 3, 90, 200}, {255, 17, 240, 0, 77, 128, 9}};

TEST(ImageConvertTest, RowsCarryTheSourceAlphaBetweenEveryPair) {
    for (const FormatSpec& d : kFormatSpecs) {
        for (const FormatSpec& s : kFormatSpecs) {
            SourceImage source(s);
            TargetImage target(d);
            ASSERT_TRUE(ConvertImageRows(target.bits.data(), source.bits.data(), d.code, s.code, target.pitch,
                                         source.pitch, kWidth, kHeight));
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const uint32_t expected =
                        d.code == s.code ? source.Raw(x, y) : RefPack(d, RefUnpack(s, source.Raw(x, y)));
                    EXPECT_EQ(target.Raw(x, y), expected)
                        << s.name << " to " << d.name << " at " << x << "," << y;
                }
            }
            EXPECT_TRUE(target.OnlyPixelsWritten()) << s.name << " to " << d.name;
        }
    }
}

TEST(ImageConvertTest, SurfaceConversionTakesAlphaFromThePlaneOnly) {
    for (const FormatSpec& d : kFormatSpecs) {
        for (const FormatSpec& s : kFormatSpecs) {
            for (bool withPlane : {false, true}) {
                SourceImage source(s);
                TargetImage target(d);
                ASSERT_TRUE(ConvertImageToSurface(
                    target.bits.data(), target.pitch, d.code, source.bits.data(), source.pitch, s.code,
                    withPlane ? &kPlane[0][0] : nullptr, kWidth, kWidth, kHeight));
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x) {
                        uint32_t expected;
                        if (d.alpha == 0 && d.code == s.code) {
                            expected = source.Raw(x, y);
                        } else {
                            PixelColor c = RefUnpack(s, source.Raw(x, y));
                            c.a = withPlane ? kPlane[y][x] : 255;
                            expected = RefPack(d, c);
                        }
                        EXPECT_EQ(target.Raw(x, y), expected)
                            << s.name << " to " << d.name << (withPlane ? " with plane" : "") << " at " << x
                            << "," << y;
                    }
                }
                EXPECT_TRUE(target.OnlyPixelsWritten()) << s.name << " to " << d.name;
            }
        }
    }
}

// The key comes reduced to the destination's precision; it must still find the source colour it came from.
TEST(ImageConvertTest, ColorKeyFindsItsColourInEveryPair) {
    for (const FormatSpec& d : kFormatSpecs) {
        for (const FormatSpec& s : kFormatSpecs) {
            SourceImage source(s);
            const PixelColor keyed = RefUnpack(s, source.Raw(2, 0));
            const PixelColor precision = GetChannelPrecision(d.code);
            const uint32_t key = 0xFF000000 | (keyed.r & precision.r) << 16 | (keyed.g & precision.g) << 8 |
                                 (keyed.b & precision.b);
            // A colour that differs in the top bit of every channel never matches.
            const PixelColor other = {static_cast<uint8_t>(keyed.b ^ 0x80),
                                      static_cast<uint8_t>(keyed.g ^ 0x80),
                                      static_cast<uint8_t>(keyed.r ^ 0x80), 255};
            StoreRaw(source.Pixel(1, 0), s.bytes, RefPack(s, other));
            TargetImage target(d);
            ASSERT_TRUE(ConvertImageToSurfaceColorKey(target.bits.data(), target.pitch, d.code,
                                                      source.bits.data(), source.pitch, s.code, &kPlane[0][0],
                                                      kWidth, key, kWidth, kHeight));
            if (d.alpha == 0) {
                continue;
            }
            EXPECT_EQ(RefUnpack(d, target.Raw(2, 0)).a, 0) << s.name << " to " << d.name;
            PixelColor kept = RefUnpack(s, RefPack(s, other));
            kept.a = kPlane[0][1];
            EXPECT_EQ(target.Raw(1, 0), RefPack(d, kept)) << s.name << " to " << d.name;
        }
    }
}

// 24-bit pictures into A8R8G8B8 take a road of their own, several pixels at a time; a colour key found in no
// pixel sends the same picture through the pixel-by-pixel road.
TEST(ImageConvertTest, TwentyFourBitRowsMatchThePixelByPixelRoadAtEveryWidth) {
    constexpr int kRows = 3;
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    for (int width = 1; width <= 40; ++width) {
        // Rows without padding, so the last row read ends the block.
        std::vector<uint8_t> picture(static_cast<size_t>(width) * 3 * kRows);
        for (size_t i = 0; i < picture.size(); ++i) {
            picture[i] = i % 3 == 0 ? static_cast<uint8_t>(next() & 0xFE) : next(); // blue always even
        }
        std::vector<uint8_t> plane(static_cast<size_t>(width) * kRows);
        for (uint8_t& a : plane) {
            a = next();
        }
        for (bool withPlane : {false, true}) {
            std::vector<uint8_t> fast(static_cast<size_t>(width) * 4 * kRows, kUntouched);
            std::vector<uint8_t> slow(fast.size(), kUntouched);
            const uint8_t* alpha = withPlane ? plane.data() : nullptr;
            ASSERT_TRUE(ConvertImageToSurface(fast.data(), width * 4, FORMAT_A8R8G8B8, picture.data(), width * 3,
                                              FORMAT_R8G8B8, alpha, width, width, kRows));
            ASSERT_TRUE(ConvertImageToSurfaceColorKey(slow.data(), width * 4, FORMAT_A8R8G8B8, picture.data(),
                                                      width * 3, FORMAT_R8G8B8, alpha, width, 0x00000001,
                                                      width, kRows));
            EXPECT_EQ(fast, slow) << "width " << width << (withPlane ? " with plane" : "");
        }
    }
}

TEST(ImageConvertTest, DefaultKeyMakesPureGreenTransparentInSixteenBitAlphaFormats) {
    const uint8_t green[4] = {0x00, 0xFF, 0x00, 0};
    for (int32_t format : {FORMAT_A1R5G5B5, FORMAT_A4R4G4B4}) {
        const uint32_t key = format == FORMAT_A1R5G5B5 ? 0x0000F800 : 0x0000F000;
        uint8_t pixel[2] = {};
        ASSERT_TRUE(
            ConvertImageToSurfaceColorKey(pixel, 2, format, green, 4, FORMAT_R8G8B8, nullptr, 0, key, 1, 1));
        EXPECT_EQ(LoadRaw(pixel, 2) & (format == FORMAT_A1R5G5B5 ? 0x8000u : 0xF000u), 0u) << format;
    }
}

TEST(ImageConvertTest, MaskBlueBecomesTheAlphaOfEveryPair) {
    for (const FormatSpec& d : kFormatSpecs) {
        for (const FormatSpec& s : kFormatSpecs) {
            SourceImage mask(s);
            TargetImage target(d);
            SourceImage colours(d);
            ASSERT_TRUE(ConvertImageRows(target.bits.data(), colours.bits.data(), d.code, d.code,
                                         target.pitch, colours.pitch, kWidth, kHeight));
            ASSERT_TRUE(ApplyImageAlphaToSurface(target.bits.data(), target.pitch, d.code, mask.bits.data(),
                                                 mask.pitch, s.code, kWidth, kHeight));
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    EXPECT_EQ(target.Raw(x, y),
                              RefSetAlpha(d, colours.Raw(x, y), RefUnpack(s, mask.Raw(x, y)).b))
                        << s.name << " onto " << d.name;
                }
            }
            EXPECT_TRUE(target.OnlyPixelsWritten());
        }
    }
}

TEST(ImageConvertTest, RefusedFormatsWriteNothing) {
    uint8_t source[16] = {};
    for (int32_t bad : {FORMAT_A8, 19, 31, 0, FORMAT_DESKTOP}) {
        std::vector<uint8_t> target(16, kUntouched);
        EXPECT_FALSE(ConvertImageRows(target.data(), source, bad, FORMAT_R8G8B8, 8, 8, 2, 2)) << bad;
        EXPECT_FALSE(ConvertImageRows(target.data(), source, FORMAT_R8G8B8, bad, 8, 8, 2, 2)) << bad;
        EXPECT_FALSE(
            ConvertImageToSurface(target.data(), 8, bad, source, 8, FORMAT_R8G8B8, nullptr, 0, 2, 2));
        EXPECT_FALSE(ConvertImageToSurfaceColorKey(target.data(), 8, FORMAT_A8R8G8B8, source, 8, bad, nullptr,
                                                   0, 0, 2, 2));
        EXPECT_FALSE(ApplyImageAlphaToSurface(target.data(), 8, FORMAT_A8R8G8B8, source, 8, bad, 2, 2));
        EXPECT_EQ(target, std::vector<uint8_t>(16, kUntouched));
    }
    EXPECT_TRUE(ConvertImageRows(nullptr, nullptr, FORMAT_R8G8B8, FORMAT_R5G6B5, 0, 0, 0, 5));
}

TEST(ImageConvertTest, BottomRowOfTheImageBecomesTheTopRowOfTheSurface) {
    // 2 x 2, 24-bit: stored bottom row first, rows padded to 8 bytes.
    const uint8_t image[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    uint8_t surface[16];
    ASSERT_TRUE(ConvertImageRows(surface, image, FORMAT_X8R8G8B8, FORMAT_R8G8B8, 8, 8, 2, 2));
    const uint8_t expected[16] = {7, 8, 9, 0, 10, 11, 12, 0, 1, 2, 3, 0, 4, 5, 6, 0};
    EXPECT_EQ(0, std::memcmp(surface, expected, sizeof(expected)));
}

TEST(ImageConvertTest, AlphaPlaneBlockIsReplaced) {
    uint8_t* plane = nullptr;
    ASSERT_TRUE(AllocAlphaPlane(&plane, 16));
    ASSERT_NE(plane, nullptr);
    ASSERT_TRUE(AllocAlphaPlane(&plane, 64));
    plane[63] = 1;
    QuonGameSDK4th::Base::Allocator::MemFree(plane);
}

} // namespace
