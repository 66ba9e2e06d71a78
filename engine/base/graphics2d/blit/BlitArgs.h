// The values every copy and blend member receives once the dispatch has used up the two format codes.
#pragma once

#include "engine/base/graphics2d/Geometry.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

struct BlitArgs {
    uint8_t* dstBits = nullptr;
    const uint8_t* srcBits = nullptr;
    // Null for a side without an alpha plane.
    uint8_t* dstAlphaBits = nullptr;
    const uint8_t* srcAlphaBits = nullptr;
    bool colorKeyOn = false;
    // Blend only: the source's key in A8R8G8B8 order with its top byte 0xFF.
    uint32_t colorKey = 0;
    int32_t dstPitch = 0;
    int32_t srcPitch = 0;
    int32_t dstAlphaPitch = 0;
    int32_t srcAlphaPitch = 0;
    // Blend only; members clamp it into 0..255.
    int32_t opacity = 0;
    int32_t dstWidth = 0;
    int32_t dstHeight = 0;
    int32_t srcWidth = 0;
    int32_t srcHeight = 0;
    // Where the top-left corner of srcRect lands.
    int32_t x = 0;
    int32_t y = 0;
    RECT srcRect;
    // No destination pixel outside it is written.
    RECT clipRect;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
