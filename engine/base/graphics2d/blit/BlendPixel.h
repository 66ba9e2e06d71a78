// The alpha blend of one source pixel onto one destination pixel, per ordered pair of formats: the over
// operator, the four mode routines and the per-pixel routine that picks one by the cursor's mode. The
// transition passes call these directly.
#pragma once

#include "engine/base/graphics2d/AlphaProductTable.h"
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/blit/PixelCursor.h"

#include <cstdint>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// s over d, neither premultiplied by its alpha; d changes in place.
inline void BlendArgbOverArgb(PixelColor s, PixelColor& d) {
    if (s.a == 0) {
        return;
    }
    if (d.a == 0 || s.a == 255) {
        d = s;
        return;
    }
    const uint32_t k = AlphaProduct(d.a, 255 - s.a);
    const uint32_t alpha = s.a + k;
    const uint32_t ws = 255 * s.a / alpha;
    const uint32_t wd = 255 * k / alpha;
    d.b = static_cast<uint8_t>(AlphaProduct(ws, s.b) + AlphaProduct(wd, d.b));
    d.g = static_cast<uint8_t>(AlphaProduct(ws, s.g) + AlphaProduct(wd, d.g));
    d.r = static_cast<uint8_t>(AlphaProduct(ws, s.r) + AlphaProduct(wd, d.r));
    d.a = static_cast<uint8_t>(alpha);
}

inline uint32_t ToArgb(const PixelColor& c) {
    return c.b | (c.g << 8) | (c.r << 16) | (static_cast<uint32_t>(c.a) << 24);
}

namespace BlendPixelDetail {

// A destination without alpha bits takes the source opaque; one of the source's own format takes the stored
// value whole, X bits included.
template <int32_t D, int32_t S>
inline void Replace(uint8_t* dst, const uint8_t* src, PixelColor s) {
    if constexpr (D == S) {
        std::memcpy(dst, src, GetBytesPerPixel(D));
    } else {
        s.a = 255;
        PackPixel<D>(dst, s);
    }
}

// s at weight a (0 < a < 255) over a pixel without alpha bits; X8R8G8B8 and X4R4G4B4 keep their X bits,
// X1R5G5B5's bit 15 is cleared like every other field it is written with.
template <int32_t D>
inline void BlendOverOpaque(uint8_t* dst, const PixelColor& s, const PixelColor& d, uint32_t a) {
    const uint32_t rest = 255 - a;
    const PixelColor c = {static_cast<uint8_t>(AlphaProduct(a, s.b) + AlphaProduct(rest, d.b)),
                          static_cast<uint8_t>(AlphaProduct(a, s.g) + AlphaProduct(rest, d.g)),
                          static_cast<uint8_t>(AlphaProduct(a, s.r) + AlphaProduct(rest, d.r)), 255};
    if constexpr (D == FORMAT_X8R8G8B8) {
        dst[0] = c.b;
        dst[1] = c.g;
        dst[2] = c.r;
    } else if constexpr (D == FORMAT_X4R4G4B4) {
        const uint32_t xBits = LoadPixel16(dst) & 0xF000;
        PackPixel<D>(dst, c);
        StorePixel16(dst, (LoadPixel16(dst) & 0x0FFF) | xBits);
    } else {
        PackPixel<D>(dst, c);
    }
}

// Both read at their own precision. Without destination alpha an opaque source of the same colour is
// skipped; A8R8G8B8 compares all four bytes with an A8R8G8B8 source and asks both to be opaque otherwise;
// the short-alpha destinations compare the alphas as read.
template <int32_t D, int32_t S>
inline bool IsSameColour(const PixelColor& s, const PixelColor& d) {
    if (s.b != d.b || s.g != d.g || s.r != d.r) {
        return false;
    }
    if constexpr (!HasAlphaBits(D)) {
        return s.a == 255;
    } else if constexpr (D == FORMAT_A8R8G8B8 && S != FORMAT_A8R8G8B8) {
        return s.a == 255 && d.a == 255;
    } else {
        return s.a == d.a;
    }
}

} // namespace BlendPixelDetail

// The source at its alpha times the opacity over the destination pixel (its own alpha where it has one).
template <int32_t D, int32_t S>
inline void BlendPixelOpacity(uint8_t* dst, const uint8_t* src, uint32_t opacity) {
    if (opacity == 0) {
        return;
    }
    const PixelColor s = UnpackPixel<S>(src);
    PixelColor d = UnpackPixel<D>(dst);
    if (BlendPixelDetail::IsSameColour<D, S>(s, d)) {
        return;
    }
    const uint8_t a = AlphaProduct(s.a, opacity);
    if (a == 0) {
        return;
    }
    if constexpr (HasAlphaBits(D)) {
        BlendArgbOverArgb({s.b, s.g, s.r, a}, d);
        PackPixel<D>(dst, d);
    } else if (a == 255) {
        BlendPixelDetail::Replace<D, S>(dst, src, s);
    } else {
        BlendPixelDetail::BlendOverOpaque<D>(dst, s, d, a);
    }
}

// A source pixel that reads as the key in all four bytes leaves the destination alone.
template <int32_t D, int32_t S>
inline void BlendPixelKeyed(uint8_t* dst, const uint8_t* src, uint32_t colorKey, uint32_t opacity) {
    if (ToArgb(UnpackPixel<S>(src)) == colorKey) {
        return;
    }
    BlendPixelOpacity<D, S>(dst, src, opacity);
}

// The destination's alpha lives in its plane (times its own alpha bits, which end up opaque).
template <int32_t D, int32_t S>
inline void BlendPixelDstPlane(uint8_t* dst, const uint8_t* src, uint8_t* dstPlane, uint32_t opacity) {
    if (opacity == 0) {
        return;
    }
    const PixelColor s = UnpackPixel<S>(src);
    if (s.a == 0) {
        return;
    }
    const uint8_t a = AlphaProduct(s.a, opacity);
    const PixelColor d = UnpackPixel<D>(dst);
    if constexpr (!HasAlphaBits(D)) {
        if (*dstPlane == 0) {
            BlendPixelDetail::Replace<D, S>(dst, src, s);
            *dstPlane = a;
            return;
        }
        PixelColor result = {d.b, d.g, d.r, *dstPlane};
        BlendArgbOverArgb({s.b, s.g, s.r, a}, result);
        *dstPlane = result.a;
        result.a = 255;
        PackPixel<D>(dst, result);
    } else {
        PixelColor result = s;
        if (*dstPlane == 0 || d.a == 0) {
            *dstPlane = a;
        } else {
            result = {d.b, d.g, d.r, AlphaProduct(d.a, *dstPlane)};
            BlendArgbOverArgb({s.b, s.g, s.r, a}, result);
            *dstPlane = result.a;
        }
        result.a = 255;
        PackPixel<D>(dst, result);
    }
}

// The source plane joins the opacity by a clamped sum, not a product.
template <int32_t D, int32_t S>
inline void BlendPixelBothPlanes(uint8_t* dst, const uint8_t* src, uint8_t* dstPlane, uint8_t srcPlane,
                                 uint32_t opacity) {
    if (opacity == 0) {
        return;
    }
    const int32_t combined = static_cast<int32_t>(srcPlane) + static_cast<int32_t>(opacity) - 255;
    BlendPixelDstPlane<D, S>(dst, src, dstPlane, combined > 0 ? static_cast<uint32_t>(combined) : 0);
}

// Source pixel srcIndex of the cursor's current source row onto destination pixel dstIndex of its current
// destination row, by the cursor's mode, at an opacity of 0..255. A plane is addressed only in the modes
// that have it.
template <int32_t D, int32_t S>
inline void BlendPixel(const PixelCursor& cursor, int32_t srcIndex, int32_t dstIndex, uint32_t opacity) {
    uint8_t* dst = cursor.dstRow + static_cast<ptrdiff_t>(dstIndex) * GetBytesPerPixel(D);
    const uint8_t* src = cursor.srcRow + static_cast<ptrdiff_t>(srcIndex) * GetBytesPerPixel(S);
    switch (cursor.mode) {
    case BLIT_PLAIN:
        BlendPixelOpacity<D, S>(dst, src, opacity);
        break;
    case BLIT_COLORKEY:
        BlendPixelKeyed<D, S>(dst, src, cursor.colorKey, opacity);
        break;
    case BLIT_SRC_PLANE:
        BlendPixelOpacity<D, S>(dst, src, AlphaProduct(opacity, cursor.srcAlphaRow[srcIndex]));
        break;
    case BLIT_DST_PLANE:
        BlendPixelDstPlane<D, S>(dst, src, cursor.dstAlphaRow + dstIndex, opacity);
        break;
    case BLIT_BOTH_PLANES:
        BlendPixelBothPlanes<D, S>(dst, src, cursor.dstAlphaRow + dstIndex, cursor.srcAlphaRow[srcIndex],
                                   opacity);
        break;
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
