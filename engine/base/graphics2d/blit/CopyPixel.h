// One pixel of a copy: the colour converted between two formats, its alpha placed by the copy's alpha mode.
#pragma once

#include "engine/base/graphics2d/AlphaProductTable.h"
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/blit/PixelCursor.h"

#include <cstdint>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// The alpha a copy hands to the destination's alpha field (formats without one drop it): the source's own
// alpha, folded with the source plane when only the source has one; opaque when the destination has a plane,
// which then takes what the field would have taken.
template <BlitAlphaMode M>
inline uint8_t PlaceCopyAlpha(uint8_t sourceAlpha, uint8_t* dstPlane, const uint8_t* srcPlane) {
    if constexpr (M == BLIT_PLAIN || M == BLIT_COLORKEY) {
        return sourceAlpha;
    } else if constexpr (M == BLIT_SRC_PLANE) {
        return AlphaProduct(sourceAlpha, *srcPlane);
    } else if constexpr (M == BLIT_DST_PLANE) {
        *dstPlane = sourceAlpha;
        return 255;
    } else {
        *dstPlane = AlphaProduct(sourceAlpha, *srcPlane);
        return 255;
    }
}

// Equal formats copy every bit (X bits included) and then set the alpha field; others convert through
// 8-bit channels, low bits 0 on the way up and dropped on the way down.
template <int32_t D, int32_t S, BlitAlphaMode M>
inline void CopyPixel(uint8_t* dst, const uint8_t* src, uint8_t* dstPlane, const uint8_t* srcPlane) {
    PixelColor c = UnpackPixel<S>(src);
    const uint8_t alpha = PlaceCopyAlpha<M>(c.a, dstPlane, srcPlane);
    if constexpr (D == S) {
        std::memcpy(dst, src, GetBytesPerPixel(D));
        SetPixelAlphaBits<D>(dst, alpha);
    } else {
        c.a = alpha;
        PackPixel<D>(dst, c);
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
