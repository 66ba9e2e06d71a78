// One pixel of a pass at full opacity. In the plain mode the pairs the screen transitions run (an opaque
// picture onto an A8R8G8B8 or X8R8G8B8 result) take a shortcut that writes the bytes the general rule writes.
#pragma once

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/BlendPixel.h"
#include "engine/base/graphics2d/blit/PixelCursor.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// Whether BlendPixelOpaque<D, S> takes a shortcut.
template <int32_t D, int32_t S>
inline constexpr bool kOpaqueShortcut = S == Graphics2D::FORMAT_X8R8G8B8 &&
                                        (D == Graphics2D::FORMAT_A8R8G8B8 ||
                                         D == Graphics2D::FORMAT_X8R8G8B8);

// As BlendPixelOpacity<D, S>(dst, src, 255).
template <int32_t D, int32_t S>
inline void BlendPixelOpaque(uint8_t* dst, const uint8_t* src) {
    using namespace Graphics2D;
    if constexpr (kOpaqueShortcut<D, S>) {
        uint32_t s = 0, d = 0;
        std::memcpy(&s, src, 4);
        std::memcpy(&d, dst, 4);
        if constexpr (D == FORMAT_A8R8G8B8) {
            // The colour at full alpha; an opaque pixel of that colour already holds those bytes.
            d = s | 0xFF000000u;
        } else if (((s ^ d) & 0x00FFFFFFu) != 0) {
            // Replaced whole, X bits included, unless the colour is the same.
            d = s;
        }
        std::memcpy(dst, &d, 4);
    } else {
        BlendPixelOpacity<D, S>(dst, src, 255);
    }
}

// As BlendPixel<D, S>(cursor, srcIndex, dstIndex, opacity).
template <int32_t D, int32_t S>
inline void BlendPassPixel(const Graphics2D::PixelCursor& cursor, int32_t srcIndex, int32_t dstIndex,
                           uint32_t opacity) {
    if (opacity == 255 && cursor.mode == Graphics2D::BLIT_PLAIN) {
        BlendPixelOpaque<D, S>(
            cursor.dstRow + static_cast<ptrdiff_t>(dstIndex) * Graphics2D::GetBytesPerPixel(D),
            cursor.srcRow + static_cast<ptrdiff_t>(srcIndex) * Graphics2D::GetBytesPerPixel(S));
    } else {
        Graphics2D::BlendPixel<D, S>(cursor, srcIndex, dstIndex, opacity);
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
