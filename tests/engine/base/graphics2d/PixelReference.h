// The ten pixel formats described as bit masks, and reading and writing derived from those masks alone.
#pragma once

#include "engine/base/graphics2d/Pixel.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace CorvelTest {

using QuonGameSDK4th::Base::Graphics::Graphics2D::PixelColor;

struct FormatSpec {
    int32_t code;
    const char* name;
    int bytes;
    uint32_t red, green, blue, alpha;
    // Bits that carry nothing, and whether a write sets them to ones (else zeros).
    uint32_t unused;
    bool unusedOnes;
};

inline constexpr std::array<FormatSpec, 10> kFormatSpecs = {{
    {20, "R8G8B8", 3, 0xFF0000, 0x00FF00, 0x0000FF, 0, 0, false},
    {21, "A8R8G8B8", 4, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000, 0, false},
    {22, "X8R8G8B8", 4, 0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFF000000, false},
    {23, "R5G6B5", 2, 0xF800, 0x07E0, 0x001F, 0, 0, false},
    {24, "X1R5G5B5", 2, 0x7C00, 0x03E0, 0x001F, 0, 0x8000, false},
    {25, "A1R5G5B5", 2, 0x7C00, 0x03E0, 0x001F, 0x8000, 0, false},
    {26, "A4R4G4B4", 2, 0x0F00, 0x00F0, 0x000F, 0xF000, 0, false},
    {27, "R3G3B2", 1, 0xE0, 0x1C, 0x03, 0, 0, false},
    {29, "A8R3G3B2", 2, 0x00E0, 0x001C, 0x0003, 0xFF00, 0, false},
    {30, "X4R4G4B4", 2, 0x0F00, 0x00F0, 0x000F, 0, 0xF000, true},
}};

inline uint32_t Field(uint32_t value, uint32_t mask) {
    return (value & mask) >> std::countr_zero(mask);
}

// The field at the top of a byte, low bits 0.
inline uint8_t Widen(uint32_t value, uint32_t mask) {
    return static_cast<uint8_t>(Field(value, mask) << (8 - std::popcount(mask)));
}

inline uint32_t Narrow(uint8_t value, uint32_t mask) {
    return (static_cast<uint32_t>(value) >> (8 - std::popcount(mask))) << std::countr_zero(mask);
}

inline PixelColor RefUnpack(const FormatSpec& f, uint32_t value) {
    PixelColor c{Widen(value, f.blue), Widen(value, f.green), Widen(value, f.red), 255};
    if (f.alpha != 0) {
        const uint32_t n = Field(value, f.alpha);
        switch (std::popcount(f.alpha)) {
        case 1:
            c.a = n != 0 ? 255 : 0;
            break;
        case 4:
            c.a = n != 0 ? static_cast<uint8_t>(n * 16 + 15) : 0;
            break;
        default:
            c.a = static_cast<uint8_t>(n);
            break;
        }
    }
    return c;
}

inline uint32_t RefPack(const FormatSpec& f, PixelColor c) {
    uint32_t value = Narrow(c.r, f.red) | Narrow(c.g, f.green) | Narrow(c.b, f.blue);
    if (f.alpha != 0) {
        value |= std::popcount(f.alpha) == 1 ? (c.a != 0 ? f.alpha : 0) : Narrow(c.a, f.alpha);
    }
    if (f.unusedOnes) {
        value |= f.unused;
    }
    return value;
}

// The alpha field replaced, everything else kept (alpha at the format's precision; 1 bit: any non-zero).
inline uint32_t RefSetAlpha(const FormatSpec& f, uint32_t value, uint8_t a) {
    if (f.alpha == 0) {
        return value;
    }
    const uint32_t field = std::popcount(f.alpha) == 1 ? (a != 0 ? f.alpha : 0) : Narrow(a, f.alpha);
    return (value & ~f.alpha) | field;
}

inline uint32_t PixelMask(const FormatSpec& f) {
    return f.bytes == 4 ? 0xFFFFFFFF : (1u << (8 * f.bytes)) - 1;
}

// Raw pixels that cover zero, all ones and mixed fields of every width.
inline std::vector<uint32_t> SamplePixels(const FormatSpec& f) {
    std::vector<uint32_t> samples;
    for (uint32_t raw : {0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0x80F0A5C3u, 0x0F1E2D3Cu, 0xFE01807Fu}) {
        samples.push_back(raw & PixelMask(f));
    }
    return samples;
}

inline uint32_t LoadRaw(const uint8_t* pixel, int bytes) {
    uint32_t value = 0;
    std::memcpy(&value, pixel, static_cast<size_t>(bytes));
    return value;
}

inline void StoreRaw(uint8_t* pixel, int bytes, uint32_t value) {
    std::memcpy(pixel, &value, static_cast<size_t>(bytes));
}

inline const FormatSpec& SpecOf(int32_t code) {
    for (const FormatSpec& f : kFormatSpecs) {
        if (f.code == code) {
            return f;
        }
    }
    return kFormatSpecs[0];
}

} // namespace CorvelTest
