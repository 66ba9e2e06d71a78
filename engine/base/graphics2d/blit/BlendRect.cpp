// The alpha blend: one per-pixel walk per ordered pair of formats over colour records, in five alpha modes.
#include "engine/base/graphics2d/AlphaProductTable.h"
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "engine/base/graphics2d/blit/BlitArea.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

// s over d, neither premultiplied by its alpha.
PixelColor BlendArgbOverArgb(PixelColor s, PixelColor d) {
    if (s.a == 0) {
        return d;
    }
    if (d.a == 0 || s.a == 255) {
        return s;
    }
    const uint32_t k = AlphaProduct(d.a, 255 - s.a);
    const uint32_t alpha = s.a + k;
    const uint32_t ws = 255 * s.a / alpha;
    const uint32_t wd = 255 * k / alpha;
    return {static_cast<uint8_t>(AlphaProduct(ws, s.b) + AlphaProduct(wd, d.b)),
            static_cast<uint8_t>(AlphaProduct(ws, s.g) + AlphaProduct(wd, d.g)),
            static_cast<uint8_t>(AlphaProduct(ws, s.r) + AlphaProduct(wd, d.r)), static_cast<uint8_t>(alpha)};
}

bool SameColour(PixelColor a, PixelColor b) {
    return a.b == b.b && a.g == b.g && a.r == b.r;
}

template <int32_t D, int32_t S>
struct BlendPixel {
    static constexpr int dstBytes = GetBytesPerPixel(D);

    // The source replaces the pixel opaquely; a pixel of the same format is copied whole.
    static void Replace(uint8_t* dst, const uint8_t* src, PixelColor s) {
        if constexpr (D == S) {
            std::memcpy(dst, src, dstBytes);
        } else {
            s.a = 255;
            PackPixel<D>(dst, s);
        }
    }

    // A blended colour over a pixel without alpha bits: X8R8G8B8 and X4R4G4B4 keep their unused bits.
    static void WriteBlended(uint8_t* dst, PixelColor c) {
        if constexpr (D == FORMAT_X8R8G8B8) {
            dst[0] = c.b;
            dst[1] = c.g;
            dst[2] = c.r;
        } else if constexpr (D == FORMAT_X4R4G4B4) {
            const uint32_t unused = LoadPixel16(dst) & 0xF000;
            PackPixel<D>(dst, c);
            StorePixel16(dst, (LoadPixel16(dst) & 0x0FFF) | unused);
        } else {
            PackPixel<D>(dst, c);
        }
    }

    static void Opacity(uint8_t* dst, const uint8_t* src, PixelColor s, uint32_t opacity) {
        if (opacity == 0) {
            return;
        }
        const PixelColor d = UnpackPixel<D>(dst);
        if (SameColour(s, d)) {
            if constexpr (!HasAlphaBits(D)) {
                if (s.a == 255) {
                    return;
                }
            } else if constexpr (D == FORMAT_A8R8G8B8 && S != FORMAT_A8R8G8B8) {
                if (s.a == 255 && d.a == 255) {
                    return;
                }
            } else if (s.a == d.a) {
                return;
            }
        }
        const uint8_t a = AlphaProduct(s.a, opacity);
        if (a == 0) {
            return;
        }
        if constexpr (HasAlphaBits(D)) {
            s.a = a;
            PackPixel<D>(dst, BlendArgbOverArgb(s, d));
        } else if (a == 255) {
            Replace(dst, src, s);
        } else {
            const uint32_t rest = 255 - a;
            WriteBlended(dst, {static_cast<uint8_t>(AlphaProduct(a, s.b) + AlphaProduct(rest, d.b)),
                               static_cast<uint8_t>(AlphaProduct(a, s.g) + AlphaProduct(rest, d.g)),
                               static_cast<uint8_t>(AlphaProduct(a, s.r) + AlphaProduct(rest, d.r)), 255});
        }
    }

    // The destination's alpha lives in its plane; alpha bits end up 255.
    static void DstPlane(uint8_t* dst, const uint8_t* src, PixelColor s, uint8_t* plane, uint32_t opacity) {
        if (opacity == 0 || s.a == 0) {
            return;
        }
        const uint8_t a = AlphaProduct(s.a, opacity);
        PixelColor d = UnpackPixel<D>(dst);
        if constexpr (!HasAlphaBits(D)) {
            if (*plane == 0) {
                Replace(dst, src, s);
                *plane = a;
                return;
            }
            s.a = a;
            d.a = *plane;
            const PixelColor result = BlendArgbOverArgb(s, d);
            PackPixel<D>(dst, result);
            *plane = result.a;
        } else {
            PixelColor result = s;
            if (*plane == 0 || d.a == 0) {
                *plane = a;
            } else {
                s.a = a;
                d.a = AlphaProduct(d.a, *plane);
                result = BlendArgbOverArgb(s, d);
                *plane = result.a;
            }
            result.a = 255;
            PackPixel<D>(dst, result);
        }
    }

    static void Run(uint8_t* dst, const uint8_t* src, uint8_t* dstPlane, const uint8_t* srcPlane,
                    BlitAlphaMode mode, PixelColor key, uint32_t opacity) {
        const PixelColor s = UnpackPixel<S>(src);
        switch (mode) {
        case BLIT_PLAIN:
            Opacity(dst, src, s, opacity);
            break;
        case BLIT_COLORKEY:
            if (!(s == key)) {
                Opacity(dst, src, s, opacity);
            }
            break;
        case BLIT_SRC_PLANE:
            Opacity(dst, src, s, AlphaProduct(opacity, *srcPlane));
            break;
        case BLIT_DST_PLANE:
            DstPlane(dst, src, s, dstPlane, opacity);
            break;
        case BLIT_BOTH_PLANES:
            if (opacity != 0) {
                DstPlane(dst, src, s, dstPlane,
                         static_cast<uint32_t>(std::max(0, *srcPlane + static_cast<int>(opacity) - 255)));
            }
            break;
        }
    }
};

struct BlendCall {
    BlitArea area;
    BlitAlphaMode mode = BLIT_PLAIN;
    PixelColor key;
    uint32_t opacity = 0;
};

template <int32_t D, int32_t S>
struct BlendOp {
    static void Run(const BlendCall& call) {
        const BlitArea& area = call.area;
        const int dstStep = call.area.dstPlane != nullptr ? 1 : 0;
        const int srcStep = call.area.srcPlane != nullptr ? 1 : 0;
        for (int32_t row = 0; row < area.height; ++row) {
            uint8_t* dst = area.dst + static_cast<ptrdiff_t>(row) * area.dstPitch;
            const uint8_t* src = area.src + static_cast<ptrdiff_t>(row) * area.srcPitch;
            uint8_t* dstPlane = area.dstPlane + static_cast<ptrdiff_t>(row) * area.dstAlphaPitch;
            const uint8_t* srcPlane = area.srcPlane + static_cast<ptrdiff_t>(row) * area.srcAlphaPitch;
            for (int32_t i = 0; i < area.width; ++i) {
                BlendPixel<D, S>::Run(dst + i * GetBytesPerPixel(D), src + i * GetBytesPerPixel(S),
                                      dstPlane + i * dstStep, srcPlane + i * srcStep, call.mode, call.key,
                                      call.opacity);
            }
        }
    }
};

constexpr auto kBlendOps = MakePairTable<BlendOp>();

} // namespace

bool DispatchBlendRect(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                       uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, bool colorKeyOn, uint32_t colorKey,
                       int32_t dstPitch, int32_t srcPitch, int32_t dstAlphaPitch, int32_t srcAlphaPitch,
                       int32_t opacity, int32_t dstWidth, int32_t dstHeight, int32_t srcWidth,
                       int32_t srcHeight, int32_t x, int32_t y, RECT srcRect, RECT clipRect) {
    const SIZE dstSize = {dstWidth, dstHeight};
    const SIZE srcSize = {srcWidth, srcHeight};
    const POINT dstPoint = {x, y};
    const int pair = GetPixelFormatPairIndex(dstFormat, srcFormat);
    if (pair < 0 || dstBits == nullptr || srcBits == nullptr) {
        return false;
    }
    BlendCall call;
    if (!MakeBlitArea(dstBits, srcBits, dstFormat, srcFormat, dstAlphaBits, srcAlphaBits, dstPitch, srcPitch,
                      dstAlphaPitch, srcAlphaPitch, dstSize, srcSize, srcRect, dstPoint, clipRect,
                      &call.area)) {
        return true;
    }
    call.mode = GetBlitAlphaMode(dstAlphaBits, srcAlphaBits, colorKeyOn);
    call.key = {static_cast<uint8_t>(colorKey), static_cast<uint8_t>(colorKey >> 8),
                static_cast<uint8_t>(colorKey >> 16), static_cast<uint8_t>(colorKey >> 24)};
    call.opacity = static_cast<uint32_t>(std::clamp(opacity, 0, 255));
    kBlendOps[pair](call);
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
