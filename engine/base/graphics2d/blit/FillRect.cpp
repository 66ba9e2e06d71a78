// Fill and recolour: one colour packed once per call, then written over the part of the rectangle on the
// surface.
#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <cstddef>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

PixelColor ToPixelColor(uint32_t argb) {
    return {static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb >> 16),
            static_cast<uint8_t>(argb >> 24)};
}

// The bits of a pixel that a recolour leaves: alpha bits, and the X bits but X1R5G5B5's, which become 0.
constexpr uint32_t GetRecolourKeepMask(int32_t format) {
    switch (format) {
    case FORMAT_A8R8G8B8:
    case FORMAT_X8R8G8B8:
        return 0xFF000000;
    case FORMAT_A1R5G5B5:
        return 0x8000;
    case FORMAT_A4R4G4B4:
    case FORMAT_X4R4G4B4:
        return 0xF000;
    case FORMAT_A8R3G3B2:
        return 0xFF00;
    default:
        return 0;
    }
}

// What is left of rect on a width x height surface, handled as a copy of one colour onto it.
bool ClipFill(int32_t width, int32_t height, RECT& rect, POINT& point) {
    point = {rect.left, rect.top};
    const RECT clip = rect;
    return ClipBlitRect(rect, point, clip, width, height, width, height);
}

// 24 bytes hold a whole number of pixels of every size, so rows are written in 24-byte pieces.
constexpr size_t kPatternBytes = 24;

template <int32_t F>
void MakePattern(uint8_t (&pattern)[kPatternBytes], PixelColor c) {
    constexpr int bytes = GetBytesPerPixel(F);
    for (size_t i = 0; i < kPatternBytes; i += bytes) {
        PackPixel<F>(pattern + i, c);
    }
}

void FillRow(uint8_t* row, size_t bytes, const uint8_t (&pattern)[kPatternBytes]) {
    size_t i = 0;
    for (; i + kPatternBytes <= bytes; i += kPatternBytes) {
        std::memcpy(row + i, pattern, kPatternBytes);
    }
    std::memcpy(row + i, pattern, bytes - i);
}

template <int32_t F>
bool FillRect(uint8_t* bits, int32_t pitch, uint8_t* alphaBits, int32_t alphaPitch, uint32_t colour,
              int32_t width, int32_t height, RECT rect) {
    if (bits == nullptr) {
        return false;
    }
    POINT point;
    if (!ClipFill(width, height, rect, point)) {
        return true;
    }
    PixelColor c = ToPixelColor(colour);
    const uint8_t planeValue = c.a;
    if (alphaBits != nullptr) {
        c.a = 255;
    }
    uint8_t pattern[kPatternBytes];
    MakePattern<F>(pattern, c);
    const int32_t rectWidth = rect.right - rect.left;
    const size_t rowBytes = static_cast<size_t>(rectWidth) * GetBytesPerPixel(F);
    uint8_t* row = bits + static_cast<ptrdiff_t>(point.y) * pitch +
                   static_cast<ptrdiff_t>(point.x) * GetBytesPerPixel(F);
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        FillRow(row, rowBytes, pattern);
        row += pitch;
    }
    if (alphaBits != nullptr) {
        uint8_t* planeRow = alphaBits + static_cast<ptrdiff_t>(point.y) * alphaPitch + point.x;
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            std::memset(planeRow, planeValue, static_cast<size_t>(rectWidth));
            planeRow += alphaPitch;
        }
    }
    return true;
}

template <int32_t F>
bool FillRectRgb(uint8_t* bits, int32_t pitch, uint32_t colour, int32_t width, int32_t height, RECT rect) {
    if (bits == nullptr) {
        return false;
    }
    POINT point;
    if (!ClipFill(width, height, rect, point)) {
        return true;
    }
    constexpr int bytes = GetBytesPerPixel(F);
    constexpr uint32_t keep = GetRecolourKeepMask(F);
    uint32_t packed = 0;
    PackPixel<F>(&packed, ToPixelColor(colour));
    packed &= ~keep;
    const int32_t rectWidth = rect.right - rect.left;
    uint8_t* row = bits + static_cast<ptrdiff_t>(point.y) * pitch + static_cast<ptrdiff_t>(point.x) * bytes;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t i = 0; i < rectWidth; ++i) {
            uint32_t value = 0;
            std::memcpy(&value, row + i * bytes, bytes);
            value = (value & keep) | packed;
            std::memcpy(row + i * bytes, &value, bytes);
        }
        row += pitch;
    }
    return true;
}

template <int32_t F>
struct FillMember {
    static bool Run(uint8_t* bits, int32_t pitch, uint8_t* alphaBits, int32_t alphaPitch, uint32_t colour,
                    int32_t width, int32_t height, RECT rect) {
        return FillRect<F>(bits, pitch, alphaBits, alphaPitch, colour, width, height, rect);
    }
};

template <int32_t F>
struct RecolourMember {
    static bool Run(uint8_t* bits, int32_t pitch, uint32_t colour, int32_t width, int32_t height, RECT rect) {
        return FillRectRgb<F>(bits, pitch, colour, width, height, rect);
    }
};

constexpr auto kFillMembers = MakeFormatTable<FillMember>();
constexpr auto kRecolourMembers = MakeFormatTable<RecolourMember>();

} // namespace

bool DispatchFillRect(int32_t format, uint8_t* bits, int32_t pitch, uint8_t* alphaBits, int32_t alphaPitch,
                      uint32_t colour, int32_t width, int32_t height, RECT rect) {
    const int index = GetPixelFormatIndex(format);
    if (index < 0) {
        return false;
    }
    return kFillMembers[index](bits, pitch, alphaBits, alphaPitch, colour, width, height, rect);
}

bool DispatchFillRectRgb(int32_t format, uint8_t* bits, int32_t pitch, uint32_t colour, int32_t width,
                         int32_t height, RECT rect) {
    const int index = GetPixelFormatIndex(format);
    if (index < 0) {
        return false;
    }
    return kRecolourMembers[index](bits, pitch, colour, width, height, rect);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
