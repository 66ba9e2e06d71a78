// Pixel formats of surfaces and textures: sizes, alpha, and conversion of pixels to and from ARGB.
#include "platform/gpu/Format.h"

#include <emmintrin.h>

#include <cstring>

namespace Platform::Gpu {
namespace {

std::uint32_t Widen5(std::uint32_t v) {
    return (v << 3) | (v >> 2);
}
std::uint32_t Widen6(std::uint32_t v) {
    return (v << 2) | (v >> 4);
}
std::uint32_t Widen4(std::uint32_t v) {
    return v * 0x11;
}
std::uint32_t Widen3(std::uint32_t v) {
    return (v << 5) | (v << 2) | (v >> 1);
}
std::uint32_t Widen2(std::uint32_t v) {
    return v * 0x55;
}

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::uint16_t Load16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void Store16(std::uint8_t* p, std::uint32_t v) {
    const std::uint16_t w = static_cast<std::uint16_t>(v);
    std::memcpy(p, &w, 2);
}

} // namespace

int BytesPerPixel(Format format) {
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return 4;
    case Format::R8G8B8:
        return 3;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::A8R3G3B2:
    case Format::X4R4G4B4:
    case Format::D16:
        return 2;
    case Format::R3G3B2:
        return 1;
    default:
        return 0;
    }
}

bool IsColorFormat(Format format) {
    return format != Format::D16 && BytesPerPixel(format) != 0;
}

bool HasAlpha(Format format) {
    return format == Format::A8R8G8B8 || format == Format::A1R5G5B5 || format == Format::A4R4G4B4 ||
           format == Format::A8R3G3B2;
}

std::uint32_t ReadPixel(Format format, const std::uint8_t* p) {
    switch (format) {
    case Format::A8R8G8B8: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case Format::X8R8G8B8: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v | 0xFF000000u;
    }
    case Format::R8G8B8:
        return Argb(255, p[2], p[1], p[0]);
    case Format::R5G6B5: {
        const std::uint32_t v = Load16(p);
        return Argb(255, Widen5(v >> 11), Widen6((v >> 5) & 63), Widen5(v & 31));
    }
    case Format::X1R5G5B5:
    case Format::A1R5G5B5: {
        const std::uint32_t v = Load16(p);
        const std::uint32_t a = (format == Format::X1R5G5B5 || (v & 0x8000)) ? 255 : 0;
        return Argb(a, Widen5((v >> 10) & 31), Widen5((v >> 5) & 31), Widen5(v & 31));
    }
    case Format::A4R4G4B4:
    case Format::X4R4G4B4: {
        const std::uint32_t v = Load16(p);
        const std::uint32_t a = format == Format::A4R4G4B4 ? Widen4(v >> 12) : 255;
        return Argb(a, Widen4((v >> 8) & 15), Widen4((v >> 4) & 15), Widen4(v & 15));
    }
    case Format::R3G3B2:
        return Argb(255, Widen3(p[0] >> 5), Widen3((p[0] >> 2) & 7), Widen2(p[0] & 3));
    case Format::A8R3G3B2: {
        const std::uint32_t v = Load16(p);
        return Argb(v >> 8, Widen3((v >> 5) & 7), Widen3((v >> 2) & 7), Widen2(v & 3));
    }
    default:
        return 0;
    }
}

void WritePixel(Format format, std::uint8_t* p, std::uint32_t argb) {
    const std::uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        std::memcpy(p, &argb, 4);
        break;
    case Format::R8G8B8:
        p[0] = static_cast<std::uint8_t>(b);
        p[1] = static_cast<std::uint8_t>(g);
        p[2] = static_cast<std::uint8_t>(r);
        break;
    case Format::R5G6B5:
        Store16(p, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        break;
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
        Store16(p, ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
        Store16(p, ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
        break;
    case Format::R3G3B2:
        p[0] = static_cast<std::uint8_t>((r & 0xE0) | ((g >> 3) & 0x1C) | (b >> 6));
        break;
    case Format::A8R3G3B2:
        Store16(p, (a << 8) | (r & 0xE0) | ((g >> 3) & 0x1C) | (b >> 6));
        break;
    default:
        break;
    }
}

void ReadRow(Format format, const std::uint8_t* source, std::uint32_t* argb, int count) {
    if (format == Format::A8R8G8B8) {
        std::memcpy(argb, source, static_cast<std::size_t>(count) * 4);
        return;
    }
    if (format == Format::X8R8G8B8) {
        CopyOpaque(argb, reinterpret_cast<const std::uint32_t*>(source), count);
        return;
    }
    const int step = BytesPerPixel(format);
    for (int i = 0; i < count; ++i) {
        argb[i] = ReadPixel(format, source + i * step);
    }
}

void ReadOpaqueRow(Format format, const std::uint8_t* source, std::uint32_t* argb, int count) {
    if (format == Format::A8R8G8B8 || format == Format::X8R8G8B8) {
        CopyOpaque(argb, reinterpret_cast<const std::uint32_t*>(source), count);
        return;
    }
    ReadRow(format, source, argb, count);
    if (HasAlpha(format)) {
        CopyOpaque(argb, argb, count);
    }
}

void CopyOpaque(std::uint32_t* to, const std::uint32_t* from, int count) {
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        CopyOpaqueAvx2(to, from, count);
        return;
    }
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(pixels, alpha));
    }
    for (; i < count; ++i) {
        to[i] = from[i] | 0xFF000000u;
    }
}

bool IsOpaqueRow(const std::uint32_t* pixels, int count) {
    __m128i all = _mm_set1_epi32(-1);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        all = _mm_and_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i)));
    }
    std::uint32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), all);
    std::uint32_t alpha = lanes[0] & lanes[1] & lanes[2] & lanes[3];
    for (; i < count; ++i) {
        alpha &= pixels[i];
    }
    return alpha >> 24 == 255;
}

void WriteRow(Format format, std::uint8_t* destination, const std::uint32_t* argb, int count) {
    if (format == Format::A8R8G8B8 || format == Format::X8R8G8B8) {
        std::memcpy(destination, argb, static_cast<std::size_t>(count) * 4);
        return;
    }
    const int step = BytesPerPixel(format);
    for (int i = 0; i < count; ++i) {
        WritePixel(format, destination + i * step, argb[i]);
    }
}

} // namespace Platform::Gpu
