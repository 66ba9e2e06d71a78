// Export of a rectangle to bottom-up 24-bit rows, as the pixel data of a BMP file.
#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "engine/base/graphics2d/blit/BlitArea.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <cstddef>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

template <int32_t S>
struct ExportOp {
    // area.src is the first pixel of the rectangle's bottom row; area.dst the target's first pixel.
    static void Run(const BlitArea& area) {
        constexpr int srcBytes = GetBytesPerPixel(S);
        for (int32_t row = 0; row < area.height; ++row) {
            const uint8_t* src = area.src - static_cast<ptrdiff_t>(row) * area.srcPitch;
            uint8_t* dst = area.dst + static_cast<ptrdiff_t>(row) * area.dstPitch;
            for (int32_t i = 0; i < area.width; ++i) {
                const PixelColor c = UnpackPixel<S>(src + i * srcBytes);
                dst[i * 3] = c.b;
                dst[i * 3 + 1] = c.g;
                dst[i * 3 + 2] = c.r;
            }
        }
    }
};

constexpr auto kExportOps = MakeFormatTable<ExportOp>();

} // namespace

bool DispatchCopyRectToDib24(int32_t srcFormat, const uint8_t* srcBits, int32_t srcPitch, uint8_t* dibBits,
                             int32_t dibRowBytes, SIZE srcSize, RECT srcRect, POINT dstPoint, RECT clipRect) {
    const int index = GetPixelFormatIndex(srcFormat);
    if (index < 0 || srcBits == nullptr || dibBits == nullptr) {
        return false;
    }
    if (!ClipBlitRect(srcRect, dstPoint, clipRect, clipRect.right, clipRect.bottom, srcSize.cx, srcSize.cy)) {
        return true;
    }
    BlitArea area;
    area.src = srcBits + static_cast<ptrdiff_t>(srcRect.bottom - 1) * srcPitch +
               static_cast<ptrdiff_t>(srcRect.left) * GetBytesPerPixel(srcFormat);
    area.srcPitch = srcPitch;
    area.dst =
        dibBits + static_cast<ptrdiff_t>(dstPoint.y) * dibRowBytes + static_cast<ptrdiff_t>(dstPoint.x) * 3;
    area.dstPitch = dibRowBytes;
    area.width = srcRect.right - srcRect.left;
    area.height = srcRect.bottom - srcRect.top;
    kExportOps[index](area);
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
