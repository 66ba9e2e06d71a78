// The point copy kernels of the vertical streak pass: one source pixel onto one destination pixel at row and
// column offsets from the cursor's current rows, by the blend's per-pixel rule in the cursor's mode.
#pragma once

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/BlendPixel.h"
#include "engine/base/graphics2d/blit/PixelCursor.h"
#include "engine/base/graphics3d/transition_passes/OpaquePixel.h"

#include <cstddef>
#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// The pixel at the cursor's current rows, written as BlendPixel writes the first pixel of its rows.
template <int32_t D, int32_t S>
void StreakPoint(const Graphics2D::PixelCursor& cursor, uint32_t opacity) {
    BlendPassPixel<D, S>(cursor, 0, 0, opacity);
}

// Tests no bound: both offset pixels lie inside their surfaces (and planes). The cursor leaves as it came.
template <int32_t D, int32_t S>
void StreakPointAt(Graphics2D::PixelCursor& cursor, uint32_t opacity, int32_t dstX, int32_t dstY,
                   int32_t srcX, int32_t srcY) {
    uint8_t* const dstRow = cursor.dstRow;
    const uint8_t* const srcRow = cursor.srcRow;
    uint8_t* const dstAlphaRow = cursor.dstAlphaRow;
    const uint8_t* const srcAlphaRow = cursor.srcAlphaRow;
    if constexpr (D == Graphics2D::FORMAT_R8G8B8) {
        cursor.MoveDst24(dstX, dstY);
    } else {
        cursor.dstRow += static_cast<ptrdiff_t>(dstY) * cursor.dstPitch +
                         static_cast<ptrdiff_t>(dstX) * Graphics2D::GetBytesPerPixel(D);
        cursor.dstAlphaRow += static_cast<ptrdiff_t>(dstX) * cursor.dstAlphaStep +
                              static_cast<ptrdiff_t>(dstY) * cursor.dstAlphaPitch;
    }
    if constexpr (S == Graphics2D::FORMAT_R8G8B8) {
        cursor.MoveSrc24(srcX, srcY);
    } else {
        cursor.srcRow += static_cast<ptrdiff_t>(srcY) * cursor.srcPitch +
                         static_cast<ptrdiff_t>(srcX) * Graphics2D::GetBytesPerPixel(S);
        cursor.srcAlphaRow += static_cast<ptrdiff_t>(srcX) * cursor.srcAlphaStep +
                              static_cast<ptrdiff_t>(srcY) * cursor.srcAlphaPitch;
    }
    StreakPoint<D, S>(cursor, opacity);
    cursor.dstRow = dstRow;
    cursor.srcRow = srcRow;
    cursor.dstAlphaRow = dstAlphaRow;
    cursor.srcAlphaRow = srcAlphaRow;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
