// The ten pixel-format codes (numbered as the device's format codes) and what each pixel holds.
#pragma once

#include <array>
#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

inline constexpr int32_t FORMAT_R8G8B8 = 20;
inline constexpr int32_t FORMAT_A8R8G8B8 = 21;
inline constexpr int32_t FORMAT_X8R8G8B8 = 22;
inline constexpr int32_t FORMAT_R5G6B5 = 23;
inline constexpr int32_t FORMAT_X1R5G5B5 = 24;
inline constexpr int32_t FORMAT_A1R5G5B5 = 25;
inline constexpr int32_t FORMAT_A4R4G4B4 = 26;
inline constexpr int32_t FORMAT_R3G3B2 = 27;
// Refused by every pixel routine.
inline constexpr int32_t FORMAT_A8 = 28;
inline constexpr int32_t FORMAT_A8R3G3B2 = 29;
inline constexpr int32_t FORMAT_X4R4G4B4 = 30;
// A creation request for the desktop's format; never the format of a pixel.
inline constexpr int32_t FORMAT_DESKTOP = 103;

inline constexpr int kPixelFormatCount = 10;
// The order every per-format table uses.
inline constexpr std::array<int32_t, kPixelFormatCount> kPixelFormats = {
    FORMAT_R8G8B8,   FORMAT_A8R8G8B8, FORMAT_X8R8G8B8, FORMAT_R5G6B5,   FORMAT_X1R5G5B5,
    FORMAT_A1R5G5B5, FORMAT_A4R4G4B4, FORMAT_R3G3B2,   FORMAT_A8R3G3B2, FORMAT_X4R4G4B4,
};

// Position in kPixelFormats, or -1 for any other code.
constexpr int GetPixelFormatIndex(int32_t format) {
    for (int i = 0; i < kPixelFormatCount; ++i) {
        if (kPixelFormats[i] == format) {
            return i;
        }
    }
    return -1;
}

constexpr bool IsPixelFormat(int32_t format) {
    return GetPixelFormatIndex(format) >= 0;
}

// 24 for R8G8B8, 32 for the 32-bit codes, 16 for the 16-bit codes, 8 for R3G3B2, 0 for any other code.
constexpr int GetBitsPerPixel(int32_t format) {
    switch (format) {
    case FORMAT_R8G8B8:
        return 24;
    case FORMAT_A8R8G8B8:
    case FORMAT_X8R8G8B8:
        return 32;
    case FORMAT_R5G6B5:
    case FORMAT_X1R5G5B5:
    case FORMAT_A1R5G5B5:
    case FORMAT_A4R4G4B4:
    case FORMAT_A8R3G3B2:
    case FORMAT_X4R4G4B4:
        return 16;
    case FORMAT_R3G3B2:
        return 8;
    default:
        return 0;
    }
}

constexpr int GetBytesPerPixel(int32_t format) {
    return GetBitsPerPixel(format) / 8;
}

// A8R8G8B8, A1R5G5B5, A4R4G4B4 and A8R3G3B2 carry alpha bits of their own.
constexpr bool HasAlphaBits(int32_t format) {
    return format == FORMAT_A8R8G8B8 || format == FORMAT_A1R5G5B5 || format == FORMAT_A4R4G4B4 ||
           format == FORMAT_A8R3G3B2;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
