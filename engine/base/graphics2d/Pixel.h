// Reading and writing one pixel of each format, and the one-pixel converters and packers built on them.
#pragma once

#include "engine/base/graphics2d/PixelFormat.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

// Four 8-bit components in the memory order of an A8R8G8B8 pixel.
struct PixelColor {
    uint8_t b = 0;
    uint8_t g = 0;
    uint8_t r = 0;
    uint8_t a = 0;

    bool operator==(const PixelColor&) const = default;
};

inline uint16_t LoadPixel16(const void* pixel) {
    uint16_t value;
    std::memcpy(&value, pixel, sizeof(value));
    return value;
}

inline void StorePixel16(void* pixel, uint32_t value) {
    const auto word = static_cast<uint16_t>(value);
    std::memcpy(pixel, &word, sizeof(word));
}

// A 4-bit alpha n reads as 0 for n = 0, else n x 16 + 15.
inline uint8_t ExpandAlpha4(uint32_t nibble) {
    return nibble == 0 ? 0 : static_cast<uint8_t>(nibble * 16 + 15);
}

// Each field moves to the top of its byte with zero low bits; formats without alpha read as 255.
template <int32_t F>
inline PixelColor UnpackPixel(const void* pixel) {
    const auto* bytes = static_cast<const uint8_t*>(pixel);
    if constexpr (F == FORMAT_R8G8B8 || F == FORMAT_X8R8G8B8) {
        return {bytes[0], bytes[1], bytes[2], 255};
    } else if constexpr (F == FORMAT_A8R8G8B8) {
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    } else if constexpr (F == FORMAT_R5G6B5) {
        const uint32_t p = LoadPixel16(pixel);
        return {static_cast<uint8_t>((p << 3) & 0xF8), static_cast<uint8_t>((p >> 3) & 0xFC),
                static_cast<uint8_t>((p >> 8) & 0xF8), 255};
    } else if constexpr (F == FORMAT_X1R5G5B5 || F == FORMAT_A1R5G5B5) {
        const uint32_t p = LoadPixel16(pixel);
        const uint8_t a = F == FORMAT_X1R5G5B5 || (p & 0x8000) != 0 ? 255 : 0;
        return {static_cast<uint8_t>((p << 3) & 0xF8), static_cast<uint8_t>((p >> 2) & 0xF8),
                static_cast<uint8_t>((p >> 7) & 0xF8), a};
    } else if constexpr (F == FORMAT_A4R4G4B4 || F == FORMAT_X4R4G4B4) {
        const uint32_t p = LoadPixel16(pixel);
        const uint8_t a = F == FORMAT_X4R4G4B4 ? 255 : ExpandAlpha4(p >> 12);
        return {static_cast<uint8_t>((p << 4) & 0xF0), static_cast<uint8_t>(p & 0xF0),
                static_cast<uint8_t>((p >> 4) & 0xF0), a};
    } else if constexpr (F == FORMAT_R3G3B2 || F == FORMAT_A8R3G3B2) {
        const uint32_t p = bytes[0];
        const uint8_t a = F == FORMAT_R3G3B2 ? 255 : bytes[1];
        return {static_cast<uint8_t>((p << 6) & 0xC0), static_cast<uint8_t>((p << 3) & 0xE0),
                static_cast<uint8_t>(p & 0xE0), a};
    } else {
        static_assert(F == FORMAT_R8G8B8, "not one of the ten pixel formats");
    }
}

// Keeps the top bits of each component. Unused bits: 0 in X8R8G8B8 and X1R5G5B5, all ones in X4R4G4B4.
template <int32_t F>
inline void PackPixel(void* pixel, PixelColor c) {
    auto* bytes = static_cast<uint8_t*>(pixel);
    if constexpr (F == FORMAT_R8G8B8) {
        bytes[0] = c.b;
        bytes[1] = c.g;
        bytes[2] = c.r;
    } else if constexpr (F == FORMAT_A8R8G8B8 || F == FORMAT_X8R8G8B8) {
        bytes[0] = c.b;
        bytes[1] = c.g;
        bytes[2] = c.r;
        bytes[3] = F == FORMAT_A8R8G8B8 ? c.a : 0;
    } else if constexpr (F == FORMAT_R5G6B5) {
        StorePixel16(pixel, ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
    } else if constexpr (F == FORMAT_X1R5G5B5 || F == FORMAT_A1R5G5B5) {
        const uint32_t alpha = F == FORMAT_A1R5G5B5 && c.a != 0 ? 0x8000 : 0;
        StorePixel16(pixel, alpha | ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
    } else if constexpr (F == FORMAT_A4R4G4B4 || F == FORMAT_X4R4G4B4) {
        const uint32_t alpha = F == FORMAT_X4R4G4B4 ? 0xF000 : (c.a >> 4) << 12;
        StorePixel16(pixel, alpha | ((c.r >> 4) << 8) | ((c.g >> 4) << 4) | (c.b >> 4));
    } else if constexpr (F == FORMAT_R3G3B2 || F == FORMAT_A8R3G3B2) {
        bytes[0] = static_cast<uint8_t>((c.r & 0xE0) | ((c.g >> 5) << 2) | (c.b >> 6));
        if constexpr (F == FORMAT_A8R3G3B2) {
            bytes[1] = c.a;
        }
    } else {
        static_assert(F == FORMAT_R8G8B8, "not one of the ten pixel formats");
    }
}

// The top bits of each 8-bit channel that the format keeps, as b, g, r masks (a: the alpha's).
constexpr PixelColor GetChannelPrecision(int32_t format) {
    switch (format) {
    case FORMAT_R5G6B5:
        return {0xF8, 0xFC, 0xF8, 0x00};
    case FORMAT_X1R5G5B5:
        return {0xF8, 0xF8, 0xF8, 0x00};
    case FORMAT_A1R5G5B5:
        return {0xF8, 0xF8, 0xF8, 0x80};
    case FORMAT_A4R4G4B4:
        return {0xF0, 0xF0, 0xF0, 0xF0};
    case FORMAT_X4R4G4B4:
        return {0xF0, 0xF0, 0xF0, 0x00};
    case FORMAT_R3G3B2:
        return {0xC0, 0xE0, 0xE0, 0x00};
    case FORMAT_A8R3G3B2:
        return {0xC0, 0xE0, 0xE0, 0xFF};
    case FORMAT_A8R8G8B8:
        return {0xFF, 0xFF, 0xFF, 0xFF};
    default:
        return {0xFF, 0xFF, 0xFF, 0x00};
    }
}

// Runtime forms for code that holds a format code; a code outside the ten reads as 0 and writes nothing.
PixelColor UnpackPixel(int32_t format, const void* pixel);
void PackPixel(int32_t format, void* pixel, PixelColor c);

template <int32_t S, int32_t D>
inline void* ConvertPixel(const void* src, void* dst) {
    PackPixel<D>(dst, UnpackPixel<S>(src));
    return dst;
}

// One-pixel converters: read src by the first format and write dst by the second; they return dst.
// Converters from R8G8B8 read bytes 0-2 and so also take 32-bit pixels; from X4R4G4B4 they ignore bits
// 15-12 (and so take A4R4G4B4), from X1R5G5B5 bit 15 (A1R5G5B5), from R3G3B2 the high byte (A8R3G3B2).
// clang-format off
inline void* PixelR3G3B2ToX4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_R3G3B2, FORMAT_X4R4G4B4>(s, d); }
inline void* PixelA4R4G4B4ToX4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_A4R4G4B4, FORMAT_X4R4G4B4>(s, d); }
inline void* PixelA1R5G5B5ToX4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_A1R5G5B5, FORMAT_X4R4G4B4>(s, d); }
inline void* PixelX1R5G5B5ToX4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_X1R5G5B5, FORMAT_X4R4G4B4>(s, d); }
inline void* PixelR5G6B5ToX4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_R5G6B5, FORMAT_X4R4G4B4>(s, d); }
inline void* PixelR8G8B8ToX4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_R8G8B8, FORMAT_X4R4G4B4>(s, d); }

inline void* PixelX4R4G4B4ToA8R3G3B2(const void* s, void* d) { return ConvertPixel<FORMAT_X4R4G4B4, FORMAT_A8R3G3B2>(s, d); }
inline void* PixelR3G3B2ToA8R3G3B2(const void* s, void* d) { return ConvertPixel<FORMAT_R3G3B2, FORMAT_A8R3G3B2>(s, d); }
inline void* PixelA4R4G4B4ToA8R3G3B2(const void* s, void* d) { return ConvertPixel<FORMAT_A4R4G4B4, FORMAT_A8R3G3B2>(s, d); }
inline void* PixelA1R5G5B5ToA8R3G3B2(const void* s, void* d) { return ConvertPixel<FORMAT_A1R5G5B5, FORMAT_A8R3G3B2>(s, d); }
inline void* PixelX1R5G5B5ToA8R3G3B2(const void* s, void* d) { return ConvertPixel<FORMAT_X1R5G5B5, FORMAT_A8R3G3B2>(s, d); }
inline void* PixelR5G6B5ToA8R3G3B2(const void* s, void* d) { return ConvertPixel<FORMAT_R5G6B5, FORMAT_A8R3G3B2>(s, d); }
inline void* PixelR8G8B8ToA8R3G3B2(const void* s, void* d) { return ConvertPixel<FORMAT_R8G8B8, FORMAT_A8R3G3B2>(s, d); }
inline void* PixelA8R8G8B8ToA8R3G3B2(const void* s, void* d) { return ConvertPixel<FORMAT_A8R8G8B8, FORMAT_A8R3G3B2>(s, d); }

inline void* PixelX4R4G4B4ToR3G3B2(const void* s, void* d) { return ConvertPixel<FORMAT_X4R4G4B4, FORMAT_R3G3B2>(s, d); }
inline void* PixelX1R5G5B5ToR3G3B2(const void* s, void* d) { return ConvertPixel<FORMAT_X1R5G5B5, FORMAT_R3G3B2>(s, d); }
inline void* PixelR5G6B5ToR3G3B2(const void* s, void* d) { return ConvertPixel<FORMAT_R5G6B5, FORMAT_R3G3B2>(s, d); }

inline void* PixelX4R4G4B4ToA4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_X4R4G4B4, FORMAT_A4R4G4B4>(s, d); }
inline void* PixelA8R3G3B2ToA4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_A8R3G3B2, FORMAT_A4R4G4B4>(s, d); }
inline void* PixelR3G3B2ToA4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_R3G3B2, FORMAT_A4R4G4B4>(s, d); }
inline void* PixelA1R5G5B5ToA4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_A1R5G5B5, FORMAT_A4R4G4B4>(s, d); }
inline void* PixelX1R5G5B5ToA4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_X1R5G5B5, FORMAT_A4R4G4B4>(s, d); }
inline void* PixelR5G6B5ToA4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_R5G6B5, FORMAT_A4R4G4B4>(s, d); }
inline void* PixelR8G8B8ToA4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_R8G8B8, FORMAT_A4R4G4B4>(s, d); }
inline void* PixelA8R8G8B8ToA4R4G4B4(const void* s, void* d) { return ConvertPixel<FORMAT_A8R8G8B8, FORMAT_A4R4G4B4>(s, d); }

inline void* PixelX4R4G4B4ToA1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_X4R4G4B4, FORMAT_A1R5G5B5>(s, d); }
inline void* PixelA8R3G3B2ToA1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_A8R3G3B2, FORMAT_A1R5G5B5>(s, d); }
inline void* PixelR3G3B2ToA1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_R3G3B2, FORMAT_A1R5G5B5>(s, d); }
inline void* PixelA4R4G4B4ToA1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_A4R4G4B4, FORMAT_A1R5G5B5>(s, d); }
inline void* PixelX1R5G5B5ToA1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_X1R5G5B5, FORMAT_A1R5G5B5>(s, d); }
inline void* PixelR5G6B5ToA1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_R5G6B5, FORMAT_A1R5G5B5>(s, d); }
inline void* PixelR8G8B8ToA1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_R8G8B8, FORMAT_A1R5G5B5>(s, d); }
inline void* PixelA8R8G8B8ToA1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_A8R8G8B8, FORMAT_A1R5G5B5>(s, d); }

inline void* PixelR3G3B2ToX1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_R3G3B2, FORMAT_X1R5G5B5>(s, d); }
inline void* PixelX4R4G4B4ToX1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_X4R4G4B4, FORMAT_X1R5G5B5>(s, d); }
inline void* PixelA1R5G5B5ToX1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_A1R5G5B5, FORMAT_X1R5G5B5>(s, d); }
inline void* PixelR5G6B5ToX1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_R5G6B5, FORMAT_X1R5G5B5>(s, d); }
inline void* PixelR8G8B8ToX1R5G5B5(const void* s, void* d) { return ConvertPixel<FORMAT_R8G8B8, FORMAT_X1R5G5B5>(s, d); }

inline void* PixelX4R4G4B4ToR5G6B5(const void* s, void* d) { return ConvertPixel<FORMAT_X4R4G4B4, FORMAT_R5G6B5>(s, d); }
inline void* PixelR3G3B2ToR5G6B5(const void* s, void* d) { return ConvertPixel<FORMAT_R3G3B2, FORMAT_R5G6B5>(s, d); }
inline void* PixelA1R5G5B5ToR5G6B5(const void* s, void* d) { return ConvertPixel<FORMAT_A1R5G5B5, FORMAT_R5G6B5>(s, d); }
inline void* PixelX1R5G5B5ToR5G6B5(const void* s, void* d) { return ConvertPixel<FORMAT_X1R5G5B5, FORMAT_R5G6B5>(s, d); }
inline void* PixelR8G8B8ToR5G6B5(const void* s, void* d) { return ConvertPixel<FORMAT_R8G8B8, FORMAT_R5G6B5>(s, d); }

inline void* PixelR3G3B2ToX8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_R3G3B2, FORMAT_X8R8G8B8>(s, d); }
inline void* PixelX4R4G4B4ToX8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_X4R4G4B4, FORMAT_X8R8G8B8>(s, d); }
inline void* PixelA1R5G5B5ToX8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_A1R5G5B5, FORMAT_X8R8G8B8>(s, d); }
inline void* PixelX1R5G5B5ToX8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_X1R5G5B5, FORMAT_X8R8G8B8>(s, d); }
inline void* PixelR5G6B5ToX8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_R5G6B5, FORMAT_X8R8G8B8>(s, d); }

inline void* PixelX4R4G4B4ToA8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_X4R4G4B4, FORMAT_A8R8G8B8>(s, d); }
inline void* PixelA8R3G3B2ToA8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_A8R3G3B2, FORMAT_A8R8G8B8>(s, d); }
inline void* PixelR3G3B2ToA8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_R3G3B2, FORMAT_A8R8G8B8>(s, d); }
inline void* PixelA4R4G4B4ToA8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_A4R4G4B4, FORMAT_A8R8G8B8>(s, d); }
inline void* PixelA1R5G5B5ToA8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_A1R5G5B5, FORMAT_A8R8G8B8>(s, d); }
inline void* PixelX1R5G5B5ToA8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_X1R5G5B5, FORMAT_A8R8G8B8>(s, d); }
inline void* PixelR5G6B5ToA8R8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_R5G6B5, FORMAT_A8R8G8B8>(s, d); }

inline void* PixelX4R4G4B4ToR8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_X4R4G4B4, FORMAT_R8G8B8>(s, d); }
inline void* PixelA1R5G5B5ToR8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_A1R5G5B5, FORMAT_R8G8B8>(s, d); }
inline void* PixelX1R5G5B5ToR8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_X1R5G5B5, FORMAT_R8G8B8>(s, d); }
inline void* PixelR5G6B5ToR8G8B8(const void* s, void* d) { return ConvertPixel<FORMAT_R5G6B5, FORMAT_R8G8B8>(s, d); }
// clang-format on

// Packers from 8-bit components; the formats without alpha take none.
inline void PixelPackX4R4G4B4(uint8_t b, uint8_t g, uint8_t r, void* dst) {
    PackPixel<FORMAT_X4R4G4B4>(dst, {b, g, r, 255});
}
inline void PixelPackA8R3G3B2(uint8_t b, uint8_t g, uint8_t r, uint8_t a, void* dst) {
    PackPixel<FORMAT_A8R3G3B2>(dst, {b, g, r, a});
}
inline void PixelPackA4R4G4B4(uint8_t b, uint8_t g, uint8_t r, uint8_t a, void* dst) {
    PackPixel<FORMAT_A4R4G4B4>(dst, {b, g, r, a});
}
inline void PixelPackA1R5G5B5(uint8_t b, uint8_t g, uint8_t r, uint8_t a, void* dst) {
    PackPixel<FORMAT_A1R5G5B5>(dst, {b, g, r, a});
}
inline void PixelPackX1R5G5B5(uint8_t b, uint8_t g, uint8_t r, void* dst) {
    PackPixel<FORMAT_X1R5G5B5>(dst, {b, g, r, 255});
}
inline void PixelPackR5G6B5(uint8_t b, uint8_t g, uint8_t r, void* dst) {
    PackPixel<FORMAT_R5G6B5>(dst, {b, g, r, 255});
}

// Bits 11-0 kept, a >> 4 into bits 15-12.
inline void PixelSetAlphaA4R4G4B4(void* pixel, uint8_t a) {
    StorePixel16(pixel, (LoadPixel16(pixel) & 0x0FFF) | ((a >> 4) << 12));
}
// Bits 14-0 kept; bit 15 set for any non-zero alpha.
inline void PixelSetAlphaA1R5G5B5(void* pixel, uint8_t a) {
    StorePixel16(pixel, (LoadPixel16(pixel) & 0x7FFF) | (a != 0 ? 0x8000 : 0));
}
inline uint8_t PixelGetAlphaA4R4G4B4(const void* pixel) {
    return ExpandAlpha4(LoadPixel16(pixel) >> 12);
}

// Writes a into the alpha bits of a format that has them (at its precision) and leaves everything else.
template <int32_t F>
inline void SetPixelAlphaBits(void* pixel, uint8_t a) {
    auto* bytes = static_cast<uint8_t*>(pixel);
    if constexpr (F == FORMAT_A8R8G8B8) {
        bytes[3] = a;
    } else if constexpr (F == FORMAT_A8R3G3B2) {
        bytes[1] = a;
    } else if constexpr (F == FORMAT_A4R4G4B4) {
        PixelSetAlphaA4R4G4B4(pixel, a);
    } else if constexpr (F == FORMAT_A1R5G5B5) {
        PixelSetAlphaA1R5G5B5(pixel, a);
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
