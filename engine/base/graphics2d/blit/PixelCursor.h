// The per-call cursor of a blend or transition pass: both sides' rows and planes and the alpha mode.
#pragma once

#include "engine/base/graphics2d/PixelFormat.h"

#include <cstddef>
#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

enum BlitAlphaMode {
    BLIT_PLAIN = 0,
    BLIT_COLORKEY = 1,
    BLIT_SRC_PLANE = 2,
    BLIT_DST_PLANE = 3,
    BLIT_BOTH_PLANES = 4,
};

// A destination plane wins over a source plane, a plane over the colour key.
inline BlitAlphaMode GetBlitAlphaMode(const uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits,
                                      bool colorKeyOn) {
    if (dstAlphaBits != nullptr) {
        return srcAlphaBits != nullptr ? BLIT_BOTH_PLANES : BLIT_DST_PLANE;
    }
    if (srcAlphaBits != nullptr) {
        return BLIT_SRC_PLANE;
    }
    return colorKeyOn ? BLIT_COLORKEY : BLIT_PLAIN;
}

// The rows point at the first pixel (and plane byte) of the current span. A side without a plane keeps a
// plane step and pitch of 0, so its plane rows never move whatever the walk does.
struct PixelCursor {
    BlitAlphaMode mode = BLIT_PLAIN;
    uint8_t* dstBits = nullptr;
    const uint8_t* srcBits = nullptr;
    uint8_t* dstAlphaBits = nullptr;
    const uint8_t* srcAlphaBits = nullptr;
    int32_t dstPitch = 0;
    int32_t srcPitch = 0;
    int32_t dstAlphaPitch = 0;
    int32_t srcAlphaPitch = 0;
    // A8R8G8B8 order: blue in bits 0-7, alpha in 24-31.
    uint32_t colorKey = 0;
    uint8_t* dstRow = nullptr;
    const uint8_t* srcRow = nullptr;
    uint8_t* dstAlphaRow = nullptr;
    const uint8_t* srcAlphaRow = nullptr;
    int32_t dstAlphaStep = 0;
    int32_t srcAlphaStep = 0;

    void Init(uint8_t* dst, const uint8_t* src, uint8_t* dstAlpha, const uint8_t* srcAlpha, bool colorKeyOn,
              uint32_t key, int32_t dstRowPitch, int32_t srcRowPitch, int32_t dstPlanePitch,
              int32_t srcPlanePitch) {
        mode = GetBlitAlphaMode(dstAlpha, srcAlpha, colorKeyOn);
        dstBits = dst;
        srcBits = src;
        dstAlphaBits = dstAlpha;
        srcAlphaBits = srcAlpha;
        dstPitch = dstRowPitch;
        srcPitch = srcRowPitch;
        dstAlphaPitch = dstAlpha != nullptr ? dstPlanePitch : 0;
        srcAlphaPitch = srcAlpha != nullptr ? srcPlanePitch : 0;
        dstAlphaStep = dstAlpha != nullptr ? 1 : 0;
        srcAlphaStep = srcAlpha != nullptr ? 1 : 0;
        colorKey = key;
        dstRow = dst;
        srcRow = src;
        dstAlphaRow = dstAlpha;
        srcAlphaRow = srcAlpha;
    }

    void SetDstPos8(int32_t x, int32_t y) { _SetDstPos(x, y, 1); }
    void SetDstPos16(int32_t x, int32_t y) { _SetDstPos(x, y, 2); }
    void SetDstPos24(int32_t x, int32_t y) { _SetDstPos(x, y, 3); }
    void SetDstPos32(int32_t x, int32_t y) { _SetDstPos(x, y, 4); }
    void SetSrcPos8(int32_t x, int32_t y) { _SetSrcPos(x, y, 1); }
    void SetSrcPos16(int32_t x, int32_t y) { _SetSrcPos(x, y, 2); }
    void SetSrcPos24(int32_t x, int32_t y) { _SetSrcPos(x, y, 3); }
    void SetSrcPos32(int32_t x, int32_t y) { _SetSrcPos(x, y, 4); }

    // Moves the current rows of a 24-bit side by whole pixels and rows; nothing is restored.
    void MoveDst24(int32_t x, int32_t y) {
        dstRow += static_cast<ptrdiff_t>(y) * dstPitch + static_cast<ptrdiff_t>(x) * 3;
        dstAlphaRow += static_cast<ptrdiff_t>(x) * dstAlphaStep + static_cast<ptrdiff_t>(y) * dstAlphaPitch;
    }
    void MoveSrc24(int32_t x, int32_t y) {
        srcRow += static_cast<ptrdiff_t>(y) * srcPitch + static_cast<ptrdiff_t>(x) * 3;
        srcAlphaRow += static_cast<ptrdiff_t>(x) * srcAlphaStep + static_cast<ptrdiff_t>(y) * srcAlphaPitch;
    }

    // Advances all four rows by one row of each side.
    void NextRow() {
        dstRow += dstPitch;
        srcRow += srcPitch;
        dstAlphaRow += dstAlphaPitch;
        srcAlphaRow += srcAlphaPitch;
    }

private:
    void _SetDstPos(int32_t x, int32_t y, int32_t bytes) {
        dstRow = dstBits + static_cast<ptrdiff_t>(y) * dstPitch + static_cast<ptrdiff_t>(x) * bytes;
        dstAlphaRow = dstAlphaBits + static_cast<ptrdiff_t>(y) * dstAlphaPitch +
                      static_cast<ptrdiff_t>(x) * dstAlphaStep;
    }
    void _SetSrcPos(int32_t x, int32_t y, int32_t bytes) {
        srcRow = srcBits + static_cast<ptrdiff_t>(y) * srcPitch + static_cast<ptrdiff_t>(x) * bytes;
        srcAlphaRow = srcAlphaBits + static_cast<ptrdiff_t>(y) * srcAlphaPitch +
                      static_cast<ptrdiff_t>(x) * srcAlphaStep;
    }
};

// The position setters chosen by the size of a format's pixel.
template <int32_t F>
void SetCursorDstPos(PixelCursor& cursor, int32_t x, int32_t y) {
    constexpr int bits = GetBitsPerPixel(F);
    static_assert(bits != 0, "not one of the ten pixel formats");
    if constexpr (bits == 8) {
        cursor.SetDstPos8(x, y);
    } else if constexpr (bits == 16) {
        cursor.SetDstPos16(x, y);
    } else if constexpr (bits == 24) {
        cursor.SetDstPos24(x, y);
    } else {
        cursor.SetDstPos32(x, y);
    }
}

template <int32_t F>
void SetCursorSrcPos(PixelCursor& cursor, int32_t x, int32_t y) {
    constexpr int bits = GetBitsPerPixel(F);
    static_assert(bits != 0, "not one of the ten pixel formats");
    if constexpr (bits == 8) {
        cursor.SetSrcPos8(x, y);
    } else if constexpr (bits == 16) {
        cursor.SetSrcPos16(x, y);
    } else if constexpr (bits == 24) {
        cursor.SetSrcPos24(x, y);
    } else {
        cursor.SetSrcPos32(x, y);
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
