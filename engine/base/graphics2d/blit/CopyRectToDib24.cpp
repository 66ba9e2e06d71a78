// Export of a rectangle to bottom-up 24-bit rows, as the pixel data of a BMP file.
#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <cstddef>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

template <int32_t S>
bool CopyRectToDib24(const uint8_t* srcBits, int32_t srcPitch, uint8_t* dibBits, int32_t dibRowBytes,
                     int32_t dibWidth, int32_t dibHeight, int32_t srcWidth, int32_t srcHeight, int32_t x,
                     int32_t y, RECT srcRect, RECT clipRect) {
    if (srcBits == nullptr || dibBits == nullptr) {
        return false;
    }
    POINT point = {x, y};
    if (!ClipBlitRect(srcRect, point, clipRect, dibWidth, dibHeight, srcWidth, srcHeight)) {
        return true;
    }
    constexpr int srcBytes = GetBytesPerPixel(S);
    const int32_t width = srcRect.right - srcRect.left;
    const int32_t height = srcRect.bottom - srcRect.top;
    for (int32_t i = 0; i < height; ++i) {
        const uint8_t* src = srcBits + static_cast<ptrdiff_t>(srcRect.bottom - 1 - i) * srcPitch +
                             static_cast<ptrdiff_t>(srcRect.left) * srcBytes;
        uint8_t* dib =
            dibBits + static_cast<ptrdiff_t>(point.y + i) * dibRowBytes + static_cast<ptrdiff_t>(point.x) * 3;
        for (int32_t j = 0; j < width; ++j) {
            const PixelColor c = UnpackPixel<S>(src + j * srcBytes);
            dib[j * 3] = c.b;
            dib[j * 3 + 1] = c.g;
            dib[j * 3 + 2] = c.r;
        }
    }
    return true;
}

template <int32_t S>
struct ExportMember {
    static bool Run(const uint8_t* srcBits, int32_t srcPitch, uint8_t* dibBits, int32_t dibRowBytes,
                    int32_t dibWidth, int32_t dibHeight, int32_t srcWidth, int32_t srcHeight, int32_t x,
                    int32_t y, RECT srcRect, RECT clipRect) {
        return CopyRectToDib24<S>(srcBits, srcPitch, dibBits, dibRowBytes, dibWidth, dibHeight, srcWidth,
                                  srcHeight, x, y, srcRect, clipRect);
    }
};

constexpr auto kExportMembers = MakeFormatTable<ExportMember>();

} // namespace

bool DispatchCopyRectToDib24(int32_t srcFormat, const uint8_t* srcBits, int32_t srcPitch, uint8_t* dibBits,
                             int32_t dibRowBytes, int32_t dibWidth, int32_t dibHeight, int32_t srcWidth,
                             int32_t srcHeight, int32_t x, int32_t y, RECT srcRect, RECT clipRect) {
    const int index = GetPixelFormatIndex(srcFormat);
    if (index < 0) {
        return false;
    }
    return kExportMembers[index](srcBits, srcPitch, dibBits, dibRowBytes, dibWidth, dibHeight, srcWidth,
                                 srcHeight, x, y, srcRect, clipRect);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
