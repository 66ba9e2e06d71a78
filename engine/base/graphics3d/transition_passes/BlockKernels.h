// The block copy kernel of the random block dissolve: a block of source pixels onto the destination at x
// offsets from the cursor's current rows, each by the blend's per-pixel rule in the cursor's mode.
#pragma once

#include "engine/base/graphics2d/blit/BlendPixel.h"
#include "engine/base/graphics2d/blit/PixelCursor.h"
#include "engine/base/graphics3d/transition_passes/OpaquePixel.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// Tests no bound: every pixel of the block lies inside both surfaces. The cursor's rows move down the block
// and are put back, so the cursor leaves as it came.
template <int32_t D, int32_t S>
void BitDissolve3Block(Graphics2D::PixelCursor& cursor, int32_t dstX, int32_t srcX, uint32_t opacity,
                       int32_t width, int32_t height) {
    if constexpr (kOpaqueShortcut<D, S>) {
        if (opacity == 255 && cursor.mode == Graphics2D::BLIT_PLAIN) {
            uint8_t* dst = cursor.dstRow + static_cast<ptrdiff_t>(dstX) * 4;
            const uint8_t* src = cursor.srcRow + static_cast<ptrdiff_t>(srcX) * 4;
            for (int32_t r = 0; r < height; ++r, dst += cursor.dstPitch, src += cursor.srcPitch) {
                for (int32_t c = 0; c < width; ++c) {
                    BlendPixelOpaque<D, S>(dst + static_cast<ptrdiff_t>(c) * 4,
                                           src + static_cast<ptrdiff_t>(c) * 4);
                }
            }
            return;
        }
    }
    uint8_t* const dstRow = cursor.dstRow;
    const uint8_t* const srcRow = cursor.srcRow;
    uint8_t* const dstAlphaRow = cursor.dstAlphaRow;
    const uint8_t* const srcAlphaRow = cursor.srcAlphaRow;
    for (int32_t r = 0; r < height; ++r, cursor.NextRow()) {
        for (int32_t c = 0; c < width; ++c) {
            BlendPassPixel<D, S>(cursor, srcX + c, dstX + c, opacity);
        }
    }
    cursor.dstRow = dstRow;
    cursor.srcRow = srcRow;
    cursor.dstAlphaRow = dstAlphaRow;
    cursor.srcAlphaRow = srcAlphaRow;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
