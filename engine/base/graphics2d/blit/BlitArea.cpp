// Clipping a blit down to the area its walk covers.
#include "engine/base/graphics2d/blit/BlitArea.h"

#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/PixelFormat.h"

#include <cstddef>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

bool MakeBlitArea(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                  uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, int32_t dstPitch, int32_t srcPitch,
                  int32_t dstAlphaPitch, int32_t srcAlphaPitch, SIZE dstSize, SIZE srcSize, RECT srcRect,
                  POINT dstPoint, RECT clipRect, BlitArea* area) {
    if (!ClipBlitRect(srcRect, dstPoint, clipRect, dstSize.cx, dstSize.cy, srcSize.cx, srcSize.cy)) {
        return false;
    }
    *area = BlitArea{};
    area->dst = dstBits + static_cast<ptrdiff_t>(dstPoint.y) * dstPitch +
                static_cast<ptrdiff_t>(dstPoint.x) * GetBytesPerPixel(dstFormat);
    area->src = srcBits + static_cast<ptrdiff_t>(srcRect.top) * srcPitch +
                static_cast<ptrdiff_t>(srcRect.left) * GetBytesPerPixel(srcFormat);
    if (dstAlphaBits != nullptr) {
        area->dstPlane = dstAlphaBits + static_cast<ptrdiff_t>(dstPoint.y) * dstAlphaPitch + dstPoint.x;
        area->dstAlphaPitch = dstAlphaPitch;
    }
    if (srcAlphaBits != nullptr) {
        area->srcPlane = srcAlphaBits + static_cast<ptrdiff_t>(srcRect.top) * srcAlphaPitch + srcRect.left;
        area->srcAlphaPitch = srcAlphaPitch;
    }
    area->dstPitch = dstPitch;
    area->srcPitch = srcPitch;
    area->width = srcRect.right - srcRect.left;
    area->height = srcRect.bottom - srcRect.top;
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
