// Which destination rectangle a copy, blend, pass or stretched copy writes, from sizes and rectangles alone.
#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "engine/base/graphics2d/blit/Blitter.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

RECT GetModifiedRect(int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight, int32_t x,
                     int32_t y, RECT srcRect, RECT clipRect) {
    POINT point = {x, y};
    if (!ClipBlitRect(srcRect, point, clipRect, dstWidth, dstHeight, srcWidth, srcHeight)) {
        return {};
    }
    return {point.x, point.y, point.x + srcRect.right - srcRect.left, point.y + srcRect.bottom - srcRect.top};
}

// Every pair of the ten formats answers alike; only the refusal of other codes depends on the formats.
RECT DispatchModifiedRect(int32_t dstFormat, int32_t srcFormat, int32_t dstWidth, int32_t dstHeight,
                          int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y, RECT srcRect,
                          RECT clipRect) {
    if (GetPixelFormatPairIndex(dstFormat, srcFormat) < 0) {
        return {};
    }
    return GetModifiedRect(dstWidth, dstHeight, srcWidth, srcHeight, x, y, srcRect, clipRect);
}

RECT GetStretchModifiedRect(int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight,
                            RECT dstRect, RECT srcRect, RECT clipRect) {
    if (!ClipStretchBlitRect(dstRect, srcRect, clipRect, dstWidth, dstHeight, srcWidth, srcHeight)) {
        return {};
    }
    return dstRect;
}

RECT DispatchStretchModifiedRect(int32_t dstFormat, int32_t srcFormat, int32_t dstWidth, int32_t dstHeight,
                                 int32_t srcWidth, int32_t srcHeight, RECT dstRect, RECT srcRect,
                                 RECT clipRect) {
    if (GetPixelFormatPairIndex(dstFormat, srcFormat) < 0) {
        return {};
    }
    return GetStretchModifiedRect(dstWidth, dstHeight, srcWidth, srcHeight, dstRect, srcRect, clipRect);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
