// What a copy or blend works on once clipped, and how it treats alpha.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics2d/blit/PixelCursor.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// The clipped area of one call: the first pixel and plane byte of each side and the extent.
struct BlitArea {
    uint8_t* dst = nullptr;
    const uint8_t* src = nullptr;
    uint8_t* dstPlane = nullptr;
    const uint8_t* srcPlane = nullptr;
    int32_t dstPitch = 0;
    int32_t srcPitch = 0;
    int32_t dstAlphaPitch = 0;
    int32_t srcAlphaPitch = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Clips srcRect landing at dstPoint inside clipRect and both buffers (ClipBlitRect) and fills area with the
// first pixel and plane byte of each side; a side without a plane gets a null plane and an alpha pitch of 0.
// False when nothing is visible.
bool MakeBlitArea(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                  uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, int32_t dstPitch, int32_t srcPitch,
                  int32_t dstAlphaPitch, int32_t srcAlphaPitch, SIZE dstSize, SIZE srcSize, RECT srcRect,
                  POINT dstPoint, RECT clipRect, BlitArea* area);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
