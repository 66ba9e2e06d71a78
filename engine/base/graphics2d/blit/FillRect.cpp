// Fill and recolour: one colour packed once per call, then written over the clipped rectangle.
#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "engine/base/graphics2d/blit/BlitArea.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <cstddef>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

PixelColor ToPixelColor(uint32_t argb) {
    return {static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb >> 16),
            static_cast<uint8_t>(argb >> 24)};
}

// The bits a recolour keeps: alpha bits, and the unused bits except X1R5G5B5's, which are written as 0.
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

template <int32_t F>
struct FillOp {
    static void Run(const BlitArea& area, uint32_t colour) {
        constexpr int bytes = GetBytesPerPixel(F);
        PixelColor c = ToPixelColor(colour);
        const uint8_t planeValue = c.a;
        if (area.dstPlane != nullptr) {
            c.a = 255;
        }
        uint8_t packed[4];
        PackPixel<F>(packed, c);
        for (int32_t row = 0; row < area.height; ++row) {
            uint8_t* dst = area.dst + static_cast<ptrdiff_t>(row) * area.dstPitch;
            for (int32_t i = 0; i < area.width; ++i) {
                std::memcpy(dst + i * bytes, packed, bytes);
            }
            if (area.dstPlane != nullptr) {
                std::memset(area.dstPlane + static_cast<ptrdiff_t>(row) * area.dstAlphaPitch, planeValue,
                            static_cast<size_t>(area.width));
            }
        }
    }
};

template <int32_t F>
struct RecolourOp {
    static void Run(const BlitArea& area, uint32_t colour) {
        constexpr int bytes = GetBytesPerPixel(F);
        constexpr uint32_t keep = GetRecolourKeepMask(F);
        uint32_t packed = 0;
        PackPixel<F>(&packed, ToPixelColor(colour));
        for (int32_t row = 0; row < area.height; ++row) {
            uint8_t* dst = area.dst + static_cast<ptrdiff_t>(row) * area.dstPitch;
            for (int32_t i = 0; i < area.width; ++i) {
                uint32_t value = 0;
                std::memcpy(&value, dst + i * bytes, bytes);
                value = (value & keep) | (packed & ~keep);
                std::memcpy(dst + i * bytes, &value, bytes);
            }
        }
    }
};

constexpr auto kFillOps = MakeFormatTable<FillOp>();
constexpr auto kRecolourOps = MakeFormatTable<RecolourOp>();

// The area a fill covers: rect treated as a source the size of the buffer, landing at dstPoint, which is
// left at the area's first pixel.
bool ClipFill(int32_t format, uint8_t* bits, int32_t pitch, SIZE size, POINT& dstPoint, RECT rect,
              RECT clipRect, BlitArea* area) {
    if (!ClipBlitRect(rect, dstPoint, clipRect, size.cx, size.cy, size.cx, size.cy)) {
        return false;
    }
    area->dst = bits + static_cast<ptrdiff_t>(dstPoint.y) * pitch +
                static_cast<ptrdiff_t>(dstPoint.x) * GetBytesPerPixel(format);
    area->dstPitch = pitch;
    area->width = rect.right - rect.left;
    area->height = rect.bottom - rect.top;
    return true;
}

} // namespace

bool DispatchFillRect(int32_t format, uint8_t* bits, int32_t pitch, uint8_t* alphaBits, int32_t alphaPitch,
                      uint32_t colour, SIZE size, POINT dstPoint, RECT rect, RECT clipRect) {
    const int index = GetPixelFormatIndex(format);
    if (index < 0 || bits == nullptr) {
        return false;
    }
    BlitArea area;
    if (!ClipFill(format, bits, pitch, size, dstPoint, rect, clipRect, &area)) {
        return true;
    }
    if (alphaBits != nullptr) {
        area.dstPlane = alphaBits + static_cast<ptrdiff_t>(dstPoint.y) * alphaPitch + dstPoint.x;
        area.dstAlphaPitch = alphaPitch;
    }
    kFillOps[index](area, colour);
    return true;
}

bool DispatchFillRectRgb(int32_t format, uint8_t* bits, int32_t pitch, uint32_t colour, SIZE size,
                         POINT dstPoint, RECT rect, RECT clipRect) {
    const int index = GetPixelFormatIndex(format);
    if (index < 0 || bits == nullptr) {
        return false;
    }
    BlitArea area;
    if (!ClipFill(format, bits, pitch, size, dstPoint, rect, clipRect, &area)) {
        return true;
    }
    kRecolourOps[index](area, colour);
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
