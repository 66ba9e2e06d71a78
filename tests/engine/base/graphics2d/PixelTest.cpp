// Reading, writing and converting one pixel in each of the ten formats, and the alpha product table.
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/AlphaProductTable.h"
#include "tests/engine/base/graphics2d/PixelReference.h"

#include <gtest/gtest.h>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using CorvelTest::FormatSpec;
using CorvelTest::kFormatSpecs;
using CorvelTest::LoadRaw;
using CorvelTest::RefPack;
using CorvelTest::RefUnpack;
using CorvelTest::SamplePixels;
using CorvelTest::SpecOf;
using CorvelTest::StoreRaw;

const PixelColor kSampleColours[] = {
    {0, 0, 0, 0},
    {255, 255, 255, 255},
    {0x12, 0x34, 0x56, 0x78},
    {0xF8, 0x07, 0x80, 0x01},
    {0x3F, 0xC0, 0x7F, 0x80},
};

TEST(PixelTest, EveryFormatReadsAndWritesAsItsBitFieldsSay) {
    for (const FormatSpec& f : kFormatSpecs) {
        for (uint32_t raw : SamplePixels(f)) {
            uint8_t pixel[4] = {};
            StoreRaw(pixel, f.bytes, raw);
            EXPECT_EQ(UnpackPixel(f.code, pixel), RefUnpack(f, raw)) << f.name << " " << std::hex << raw;
        }
        for (const PixelColor& c : kSampleColours) {
            uint8_t pixel[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
            PackPixel(f.code, pixel, c);
            EXPECT_EQ(LoadRaw(pixel, f.bytes), RefPack(f, c)) << f.name;
            EXPECT_EQ(pixel[f.bytes], 0xEE) << f.name << " wrote past its pixel";
        }
    }
}

TEST(PixelTest, CodesOutsideTheTenReadZeroAndWriteNothing) {
    for (int32_t code : {0, 19, FORMAT_A8, 31, FORMAT_DESKTOP}) {
        const uint8_t source[4] = {1, 2, 3, 4};
        EXPECT_EQ(UnpackPixel(code, source), PixelColor{}) << code;
        uint8_t pixel[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        PackPixel(code, pixel, {1, 2, 3, 4});
        EXPECT_EQ(LoadRaw(pixel, 4), 0xEEEEEEEEu) << code;
    }
}

struct LiteralCase {
    int32_t from;
    uint32_t raw;
    int32_t to;
    uint32_t expected;
};

TEST(PixelTest, ConversionsKeepTheTopBitsWithoutReplication) {
    const LiteralCase cases[] = {
        {FORMAT_R5G6B5, 0xFFFF, FORMAT_X8R8G8B8, 0x00F8FCF8},
        {FORMAT_R5G6B5, 0xFFFF, FORMAT_A8R8G8B8, 0xFFF8FCF8},
        {FORMAT_A4R4G4B4, 0x1000, FORMAT_A8R8G8B8, 0x1F000000},
        {FORMAT_A4R4G4B4, 0x0FFF, FORMAT_A8R8G8B8, 0x00F0F0F0},
        {FORMAT_A4R4G4B4, 0xF000, FORMAT_A8R8G8B8, 0xFF000000},
        {FORMAT_A4R4G4B4, 0x1000, FORMAT_A1R5G5B5, 0x8000},
        {FORMAT_A8R8G8B8, 0x01FFFFFF, FORMAT_A1R5G5B5, 0xFFFF},
        {FORMAT_A8R8G8B8, 0x00FFFFFF, FORMAT_A1R5G5B5, 0x7FFF},
        {FORMAT_X1R5G5B5, 0x001F, FORMAT_A8R8G8B8, 0xFF0000F8},
        {FORMAT_A1R5G5B5, 0x801F, FORMAT_A8R8G8B8, 0xFF0000F8},
        {FORMAT_R3G3B2, 0x03, FORMAT_A8R8G8B8, 0xFF0000C0},
        {FORMAT_R3G3B2, 0xFF, FORMAT_A8R8G8B8, 0xFFE0E0C0},
        {FORMAT_A8R8G8B8, 0x80FF7F3F, FORMAT_A4R4G4B4, 0x8F73},
        {FORMAT_X8R8G8B8, 0x00345678, FORMAT_X4R4G4B4, 0xF357},
        {FORMAT_R5G6B5, 0xFFFF, FORMAT_X1R5G5B5, 0x7FFF},
        {FORMAT_R3G3B2, 0xFF, FORMAT_R5G6B5, 0xE718},
    };
    for (const LiteralCase& c : cases) {
        uint8_t source[4] = {};
        StoreRaw(source, SpecOf(c.from).bytes, c.raw);
        uint8_t target[4] = {};
        PackPixel(c.to, target, UnpackPixel(c.from, source));
        EXPECT_EQ(LoadRaw(target, SpecOf(c.to).bytes), c.expected)
            << SpecOf(c.from).name << " " << std::hex << c.raw << " to " << SpecOf(c.to).name;
    }
}

struct NamedConverter {
    void* (*convert)(const void*, void*);
    int32_t from;
    int32_t to;
};

#define CONVERTER(S, D)                                                                                      \
    { &Pixel##S##To##D, FORMAT_##S, FORMAT_##D }

// Each named converter reads its own source and writes its own destination.
TEST(PixelTest, NamedConvertersConvertTheirPair) {
    const NamedConverter converters[] = {
        CONVERTER(R3G3B2, X4R4G4B4),   CONVERTER(A4R4G4B4, X4R4G4B4), CONVERTER(A1R5G5B5, X4R4G4B4),
        CONVERTER(X1R5G5B5, X4R4G4B4), CONVERTER(R5G6B5, X4R4G4B4),   CONVERTER(R8G8B8, X4R4G4B4),
        CONVERTER(X4R4G4B4, A8R3G3B2), CONVERTER(R3G3B2, A8R3G3B2),   CONVERTER(A4R4G4B4, A8R3G3B2),
        CONVERTER(A1R5G5B5, A8R3G3B2), CONVERTER(X1R5G5B5, A8R3G3B2), CONVERTER(R5G6B5, A8R3G3B2),
        CONVERTER(R8G8B8, A8R3G3B2),   CONVERTER(A8R8G8B8, A8R3G3B2), CONVERTER(X4R4G4B4, R3G3B2),
        CONVERTER(X1R5G5B5, R3G3B2),   CONVERTER(R5G6B5, R3G3B2),     CONVERTER(X4R4G4B4, A4R4G4B4),
        CONVERTER(A8R3G3B2, A4R4G4B4), CONVERTER(R3G3B2, A4R4G4B4),   CONVERTER(A1R5G5B5, A4R4G4B4),
        CONVERTER(X1R5G5B5, A4R4G4B4), CONVERTER(R5G6B5, A4R4G4B4),   CONVERTER(R8G8B8, A4R4G4B4),
        CONVERTER(A8R8G8B8, A4R4G4B4), CONVERTER(X4R4G4B4, A1R5G5B5), CONVERTER(A8R3G3B2, A1R5G5B5),
        CONVERTER(R3G3B2, A1R5G5B5),   CONVERTER(A4R4G4B4, A1R5G5B5), CONVERTER(X1R5G5B5, A1R5G5B5),
        CONVERTER(R5G6B5, A1R5G5B5),   CONVERTER(R8G8B8, A1R5G5B5),   CONVERTER(A8R8G8B8, A1R5G5B5),
        CONVERTER(R3G3B2, X1R5G5B5),   CONVERTER(X4R4G4B4, X1R5G5B5), CONVERTER(A1R5G5B5, X1R5G5B5),
        CONVERTER(R5G6B5, X1R5G5B5),   CONVERTER(R8G8B8, X1R5G5B5),   CONVERTER(X4R4G4B4, R5G6B5),
        CONVERTER(R3G3B2, R5G6B5),     CONVERTER(A1R5G5B5, R5G6B5),   CONVERTER(X1R5G5B5, R5G6B5),
        CONVERTER(R8G8B8, R5G6B5),     CONVERTER(R3G3B2, X8R8G8B8),   CONVERTER(X4R4G4B4, X8R8G8B8),
        CONVERTER(A1R5G5B5, X8R8G8B8), CONVERTER(X1R5G5B5, X8R8G8B8), CONVERTER(R5G6B5, X8R8G8B8),
        CONVERTER(X4R4G4B4, A8R8G8B8), CONVERTER(A8R3G3B2, A8R8G8B8), CONVERTER(R3G3B2, A8R8G8B8),
        CONVERTER(A4R4G4B4, A8R8G8B8), CONVERTER(A1R5G5B5, A8R8G8B8), CONVERTER(X1R5G5B5, A8R8G8B8),
        CONVERTER(R5G6B5, A8R8G8B8),   CONVERTER(X4R4G4B4, R8G8B8),   CONVERTER(A1R5G5B5, R8G8B8),
        CONVERTER(X1R5G5B5, R8G8B8),   CONVERTER(R5G6B5, R8G8B8),
    };
    for (const NamedConverter& c : converters) {
        const FormatSpec& from = SpecOf(c.from);
        const FormatSpec& to = SpecOf(c.to);
        for (uint32_t raw : SamplePixels(from)) {
            uint8_t source[4] = {};
            StoreRaw(source, from.bytes, raw);
            uint8_t target[4] = {0xEE, 0xEE, 0xEE, 0xEE};
            EXPECT_EQ(c.convert(source, target), target);
            EXPECT_EQ(LoadRaw(target, to.bytes), RefPack(to, RefUnpack(from, raw)))
                << from.name << " to " << to.name << " " << std::hex << raw;
        }
    }
}

// A 32-bit pixel handed to an R8G8B8 converter is read through its first three bytes, opaque.
TEST(PixelTest, FamilyConvertersIgnoreTheBitsTheirSourceDoesNotHave) {
    const uint8_t argb[4] = {0x10, 0x20, 0x30, 0x00};
    uint8_t a1[2] = {};
    PixelR8G8B8ToA1R5G5B5(argb, a1);
    EXPECT_EQ(LoadRaw(a1, 2), 0x8000u | (0x30 >> 3) << 10 | (0x20 >> 3) << 5 | (0x10 >> 3));

    const uint8_t a4[2] = {0x00, 0x10}; // alpha nibble 1
    uint8_t x8[4] = {};
    PixelX4R4G4B4ToA8R8G8B8(a4, x8);
    EXPECT_EQ(x8[3], 0xFF);

    const uint8_t a8r3g3b2[2] = {0xFF, 0x00};
    uint8_t x4[2] = {};
    PixelR3G3B2ToX4R4G4B4(a8r3g3b2, x4);
    EXPECT_EQ(LoadRaw(x4, 2), 0xFEECu);
}

TEST(PixelTest, PackersAndAlphaRoutinesTouchOnlyTheirFields) {
    uint8_t pixel[2];
    PixelPackX4R4G4B4(0, 0, 0, pixel);
    EXPECT_EQ(LoadRaw(pixel, 2), 0xF000u);
    PixelPackX1R5G5B5(255, 255, 255, pixel);
    EXPECT_EQ(LoadRaw(pixel, 2), 0x7FFFu);
    PixelPackR5G6B5(0x08, 0x04, 0x08, pixel);
    EXPECT_EQ(LoadRaw(pixel, 2), 0x0821u);
    PixelPackA1R5G5B5(0, 0, 0, 1, pixel);
    EXPECT_EQ(LoadRaw(pixel, 2), 0x8000u);
    PixelPackA4R4G4B4(0x10, 0x20, 0x30, 0x4F, pixel);
    EXPECT_EQ(LoadRaw(pixel, 2), 0x4321u);
    PixelPackA8R3G3B2(0xC0, 0xE0, 0xE0, 0x7F, pixel);
    EXPECT_EQ(LoadRaw(pixel, 2), 0x7FFFu);

    StoreRaw(pixel, 2, 0x0ABC);
    PixelSetAlphaA4R4G4B4(pixel, 0x9F);
    EXPECT_EQ(LoadRaw(pixel, 2), 0x9ABCu);
    EXPECT_EQ(PixelGetAlphaA4R4G4B4(pixel), 0x9F);
    PixelSetAlphaA4R4G4B4(pixel, 0x0F);
    EXPECT_EQ(PixelGetAlphaA4R4G4B4(pixel), 0);

    StoreRaw(pixel, 2, 0x7ABC);
    PixelSetAlphaA1R5G5B5(pixel, 1);
    EXPECT_EQ(LoadRaw(pixel, 2), 0xFABCu);
    PixelSetAlphaA1R5G5B5(pixel, 0);
    EXPECT_EQ(LoadRaw(pixel, 2), 0x7ABCu);
}

TEST(PixelTest, AlphaProductTableHoldsFlooredProducts) {
    EXPECT_EQ(AlphaProductTable[128 * 256 + 255], 128);
    EXPECT_EQ(AlphaProductTable[128 * 256 + 128], 64);
    EXPECT_EQ(AlphaProductTable[1 * 256 + 254], 0);
    EXPECT_EQ(AlphaProductTable[200 * 256 + 100], 78);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(AlphaProductTable[b], 0);
        EXPECT_EQ(AlphaProductTable[255 * 256 + b], b);
        EXPECT_EQ(AlphaProduct(b, 77), AlphaProduct(77, b));
    }
}

} // namespace
