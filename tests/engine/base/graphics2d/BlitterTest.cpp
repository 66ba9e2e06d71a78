// The blitter's buffer routines: copy, fill, recolour and 24-bit export over every format and pair.
#include "engine/base/graphics2d/blit/Blitter.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "tests/engine/base/graphics2d/PixelReference.h"

#include <gtest/gtest.h>

#include <string>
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
using CorvelTest::SpecOf;
using CorvelTest::StoreRaw;

constexpr uint8_t kUntouched = 0xEE;

uint32_t UntouchedRaw(int bytes) {
    const uint8_t marks[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    return LoadRaw(marks, bytes);
}

uint8_t Product(uint32_t a, uint32_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

// A top-down buffer with an optional plane; every byte starts marked untouched.
struct Buffer {
    Buffer(const FormatSpec& f, int width, int height, bool plane)
        : format(f), size{width, height}, pitch(width * f.bytes + 2), bits(pitch * height, kUntouched),
          planeBits(plane ? width * height : 0, kUntouched) {}
    uint8_t* Pixel(int x, int y) { return bits.data() + y * pitch + x * format.bytes; }
    uint32_t Raw(int x, int y) { return LoadRaw(Pixel(x, y), format.bytes); }
    uint8_t* Plane() { return planeBits.empty() ? nullptr : planeBits.data(); }
    uint8_t& PlaneAt(int x, int y) { return planeBits[y * size.cx + x]; }

    const FormatSpec& format;
    SIZE size;
    int pitch;
    std::vector<uint8_t> bits;
    std::vector<uint8_t> planeBits;
};

enum class Planes { None, Source, Destination, Both };

TEST(BlitterTest, CopyConvertsEveryPairInEveryAlphaMode) {
    for (const FormatSpec& d : kFormatSpecs) {
        for (const FormatSpec& s : kFormatSpecs) {
            for (Planes planes : {Planes::None, Planes::Source, Planes::Destination, Planes::Both}) {
                const bool srcPlane = planes == Planes::Source || planes == Planes::Both;
                const bool dstPlane = planes == Planes::Destination || planes == Planes::Both;
                Buffer source(s, 3, 2, srcPlane);
                const std::vector<uint32_t> samples = SamplePixels(s);
                for (int i = 0; i < 6; ++i) {
                    StoreRaw(source.Pixel(i % 3, i / 3), s.bytes, samples[i]);
                    if (srcPlane) {
                        source.PlaneAt(i % 3, i / 3) = static_cast<uint8_t>(i * 51);
                    }
                }
                Buffer target(d, 4, 3, dstPlane);
                // Source columns 1-2 land on destination columns 1-2 of rows 1-2; the key flag changes
                // nothing.
                ASSERT_TRUE(DispatchCopyRect(target.bits.data(), source.bits.data(), d.code, s.code,
                                             target.Plane(), source.Plane(), true, target.pitch, source.pitch,
                                             4, 3, target.size, source.size, RECT{1, 0, 3, 2}, POINT{1, 1},
                                             RECT{0, 0, 4, 3}));
                for (int y = 0; y < 3; ++y) {
                    for (int x = 0; x < 4; ++x) {
                        const bool inside = x >= 1 && x <= 2 && y >= 1;
                        const std::string where = std::string(s.name) + " to " + d.name + " mode " +
                                                  std::to_string(static_cast<int>(planes)) + " at " +
                                                  std::to_string(x) + "," + std::to_string(y);
                        if (!inside) {
                            EXPECT_EQ(target.Raw(x, y), UntouchedRaw(d.bytes)) << where;
                            if (dstPlane) {
                                EXPECT_EQ(target.PlaneAt(x, y), kUntouched) << where;
                            }
                            continue;
                        }
                        const uint32_t raw = source.Raw(x, y - 1);
                        PixelColor c = RefUnpack(s, raw);
                        const uint8_t sourceAlpha = c.a;
                        const uint8_t planeByte = srcPlane ? source.PlaneAt(x, y - 1) : 255;
                        c.a = dstPlane ? 255 : Product(sourceAlpha, planeByte);
                        const uint32_t expected = d.code == s.code ? RefSetAlpha(d, raw, c.a) : RefPack(d, c);
                        EXPECT_EQ(target.Raw(x, y), expected) << where;
                        if (dstPlane) {
                            EXPECT_EQ(target.PlaneAt(x, y), Product(sourceAlpha, planeByte)) << where;
                        }
                    }
                    // The bytes between one row's last pixel and the next row stay.
                    EXPECT_EQ(target.bits[y * target.pitch + 4 * d.bytes], kUntouched);
                }
            }
        }
    }
}

TEST(BlitterTest, CopyRefusesUnknownFormatsAndNullBuffersButNotEmptyClips) {
    Buffer target(SpecOf(FORMAT_A8R8G8B8), 2, 2, false);
    uint8_t source[16] = {};
    const SIZE two = {2, 2};
    const RECT all = {0, 0, 2, 2};
    for (int32_t bad : {FORMAT_A8, 0, 31}) {
        EXPECT_FALSE(DispatchCopyRect(target.bits.data(), source, bad, FORMAT_A8R8G8B8, nullptr, nullptr,
                                      false, 10, 8, 0, 0, two, two, all, POINT{}, all));
        EXPECT_FALSE(DispatchCopyRect(target.bits.data(), source, FORMAT_A8R8G8B8, bad, nullptr, nullptr,
                                      false, 10, 8, 0, 0, two, two, all, POINT{}, all));
    }
    EXPECT_FALSE(DispatchCopyRect(nullptr, source, FORMAT_A8R8G8B8, FORMAT_A8R8G8B8, nullptr, nullptr, false,
                                  10, 8, 0, 0, two, two, all, POINT{}, all));
    EXPECT_TRUE(DispatchCopyRect(target.bits.data(), source, FORMAT_A8R8G8B8, FORMAT_A8R8G8B8, nullptr,
                                 nullptr, false, 10, 8, 0, 0, two, two, all, POINT{5, 0}, all));
    EXPECT_EQ(target.bits, std::vector<uint8_t>(target.bits.size(), kUntouched));
}

TEST(BlitterTest, FillWritesThePackedColourAndThePlane) {
    const uint32_t colour = 0x80FF4020;
    for (const FormatSpec& f : kFormatSpecs) {
        for (bool plane : {false, true}) {
            Buffer target(f, 10, 10, plane);
            ASSERT_TRUE(DispatchFillRect(f.code, target.bits.data(), target.pitch, target.Plane(), 10, colour,
                                         target.size, POINT{-5, -5}, RECT{-5, -5, 3, 3}, RECT{-5, -5, 3, 3}));
            PixelColor c = {0x20, 0x40, 0xFF, plane ? uint8_t{255} : uint8_t{0x80}};
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 10; ++x) {
                    const bool inside = x < 3 && y < 3;
                    if (inside) {
                        EXPECT_EQ(target.Raw(x, y), RefPack(f, c)) << f.name;
                    } else {
                        EXPECT_EQ(target.Raw(x, y), UntouchedRaw(f.bytes)) << f.name;
                    }
                    if (plane) {
                        EXPECT_EQ(target.PlaneAt(x, y), inside ? 0x80 : kUntouched) << f.name;
                    }
                }
            }
        }
    }
}

TEST(BlitterTest, RecolourKeepsAlphaAndUnusedBitsButClearsX1) {
    const uint32_t colour = 0x12FF00FF;
    for (const FormatSpec& f : kFormatSpecs) {
        Buffer target(f, 2, 1, false);
        const std::vector<uint32_t> samples = SamplePixels(f);
        StoreRaw(target.Pixel(0, 0), f.bytes, samples[1]);
        StoreRaw(target.Pixel(1, 0), f.bytes, samples[3]);
        const uint32_t keep = f.alpha | (f.code == FORMAT_X1R5G5B5 ? 0 : f.unused);
        const uint32_t packed = RefPack(f, {0xFF, 0x00, 0xFF, 0});
        ASSERT_TRUE(DispatchFillRectRgb(f.code, target.bits.data(), target.pitch, colour, target.size,
                                        POINT{}, RECT{0, 0, 2, 1}, RECT{0, 0, 2, 1}));
        EXPECT_EQ(target.Raw(0, 0), (samples[1] & keep) | (packed & ~keep)) << f.name;
        EXPECT_EQ(target.Raw(1, 0), (samples[3] & keep) | (packed & ~keep)) << f.name;
    }
}

TEST(BlitterTest, FillRefusesUnknownFormatsAndAcceptsEmptyRectangles) {
    Buffer target(SpecOf(FORMAT_R5G6B5), 10, 10, false);
    EXPECT_FALSE(DispatchFillRect(FORMAT_A8, target.bits.data(), target.pitch, nullptr, 0, 0, target.size,
                                  POINT{}, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}));
    EXPECT_FALSE(DispatchFillRectRgb(FORMAT_A8, target.bits.data(), target.pitch, 0, target.size, POINT{},
                                     RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}));
    EXPECT_FALSE(DispatchFillRect(FORMAT_R5G6B5, nullptr, target.pitch, nullptr, 0, 0, target.size, POINT{},
                                  RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}));
    EXPECT_TRUE(DispatchFillRect(FORMAT_R5G6B5, target.bits.data(), target.pitch, nullptr, 0, 0, target.size,
                                 POINT{4, 4}, RECT{4, 4, 4, 8}, RECT{4, 4, 4, 8}));
    EXPECT_EQ(target.bits, std::vector<uint8_t>(target.bits.size(), kUntouched));
}

TEST(BlitterTest, ExportWritesBottomRowFirstAndLeavesThePadding) {
    for (const FormatSpec& f : kFormatSpecs) {
        Buffer source(f, 3, 2, false);
        const std::vector<uint32_t> samples = SamplePixels(f);
        for (int i = 0; i < 6; ++i) {
            StoreRaw(source.Pixel(i % 3, i / 3), f.bytes, samples[i]);
        }
        std::vector<uint8_t> dib(12 * 2, kUntouched);
        ASSERT_TRUE(DispatchCopyRectToDib24(f.code, source.bits.data(), source.pitch, dib.data(), 12,
                                            source.size, RECT{0, 0, 3, 2}, POINT{}, RECT{0, 0, 3, 2}));
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x < 3; ++x) {
                const PixelColor c = RefUnpack(f, source.Raw(x, 1 - row));
                EXPECT_EQ(dib[row * 12 + x * 3], c.b) << f.name;
                EXPECT_EQ(dib[row * 12 + x * 3 + 1], c.g) << f.name;
                EXPECT_EQ(dib[row * 12 + x * 3 + 2], c.r) << f.name;
            }
            for (int pad = 9; pad < 12; ++pad) {
                EXPECT_EQ(dib[row * 12 + pad], kUntouched) << f.name;
            }
        }
    }
    uint8_t dib[12];
    const uint8_t source[4] = {};
    EXPECT_FALSE(DispatchCopyRectToDib24(FORMAT_A8, source, 4, dib, 4, SIZE{1, 1}, RECT{0, 0, 1, 1}, POINT{},
                                         RECT{0, 0, 1, 1}));
}

} // namespace
