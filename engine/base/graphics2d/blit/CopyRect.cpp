// The rectangle copy family: one member per ordered pair of formats, the alpha mode fixed once per call.
#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "engine/base/graphics2d/blit/BlitArgs.h"
#include "engine/base/graphics2d/blit/Blitter.h"
#include "engine/base/graphics2d/blit/CopyPixel.h"
#include "engine/base/graphics2d/blit/CopyRowKernels.h"

#include <cstddef>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

// The clipped rectangle: first pixel and plane byte of each side, pitches and extent.
struct CopyArea {
    uint8_t* dst;
    const uint8_t* src;
    uint8_t* dstPlane;
    const uint8_t* srcPlane;
    ptrdiff_t dstPitch;
    ptrdiff_t srcPitch;
    ptrdiff_t dstAlphaPitch;
    ptrdiff_t srcAlphaPitch;
    int32_t width;
    int32_t height;
};

template <int32_t D, int32_t S, BlitAlphaMode M>
void CopyRows(const CopyArea& area) {
    constexpr int dstBytes = GetBytesPerPixel(D);
    constexpr int srcBytes = GetBytesPerPixel(S);
    // These modes leave every bit of an equal-format pixel as it was.
    constexpr bool bitForBit =
        D == S && (M == BLIT_PLAIN || M == BLIT_COLORKEY || (M == BLIT_SRC_PLANE && !HasAlphaBits(D)));
    uint8_t* dst = area.dst;
    const uint8_t* src = area.src;
    uint8_t* dstPlane = area.dstPlane;
    const uint8_t* srcPlane = area.srcPlane;
    for (int32_t row = 0; row < area.height; ++row) {
        if constexpr (bitForBit) {
            std::memcpy(dst, src, static_cast<size_t>(area.width) * dstBytes);
        } else if constexpr (M == BLIT_PLAIN && S == FORMAT_R8G8B8 &&
                             (D == FORMAT_X8R8G8B8 || D == FORMAT_A8R8G8B8)) {
            ConvertRowR8G8B8To32(dst, src, area.width, D == FORMAT_A8R8G8B8 ? 0xFF000000 : 0);
        } else if constexpr (M == BLIT_PLAIN && D == FORMAT_R5G6B5 &&
                             (S == FORMAT_X8R8G8B8 || S == FORMAT_A8R8G8B8)) {
            ConvertRow32ToR5G6B5(dst, src, area.width);
        } else {
            for (int32_t i = 0; i < area.width; ++i) {
                // Only the planes the mode reads are addressed; the others are null.
                uint8_t* dstPlaneByte = nullptr;
                const uint8_t* srcPlaneByte = nullptr;
                if constexpr (M == BLIT_DST_PLANE || M == BLIT_BOTH_PLANES) {
                    dstPlaneByte = dstPlane + i;
                }
                if constexpr (M == BLIT_SRC_PLANE || M == BLIT_BOTH_PLANES) {
                    srcPlaneByte = srcPlane + i;
                }
                CopyPixel<D, S, M>(dst + i * dstBytes, src + i * srcBytes, dstPlaneByte, srcPlaneByte);
            }
        }
        dst += area.dstPitch;
        src += area.srcPitch;
        dstPlane += area.dstAlphaPitch;
        srcPlane += area.srcAlphaPitch;
    }
}

template <int32_t D, int32_t S>
bool CopyRect(const BlitArgs& args) {
    if (args.dstBits == nullptr || args.srcBits == nullptr) {
        return false;
    }
    RECT srcRect = args.srcRect;
    POINT point = {args.x, args.y};
    if (!ClipBlitRect(srcRect, point, args.clipRect, args.dstWidth, args.dstHeight, args.srcWidth,
                      args.srcHeight)) {
        return true;
    }
    const BlitAlphaMode mode = GetBlitAlphaMode(args.dstAlphaBits, args.srcAlphaBits, args.colorKeyOn);
    // A side without a plane keeps a null plane pointer that never moves.
    const bool dstPlane = args.dstAlphaBits != nullptr;
    const bool srcPlane = args.srcAlphaBits != nullptr;
    const CopyArea area = {
        args.dstBits + static_cast<ptrdiff_t>(point.y) * args.dstPitch +
            static_cast<ptrdiff_t>(point.x) * GetBytesPerPixel(D),
        args.srcBits + static_cast<ptrdiff_t>(srcRect.top) * args.srcPitch +
            static_cast<ptrdiff_t>(srcRect.left) * GetBytesPerPixel(S),
        dstPlane ? args.dstAlphaBits + static_cast<ptrdiff_t>(point.y) * args.dstAlphaPitch + point.x
                 : nullptr,
        srcPlane ? args.srcAlphaBits + static_cast<ptrdiff_t>(srcRect.top) * args.srcAlphaPitch + srcRect.left
                 : nullptr,
        args.dstPitch,
        args.srcPitch,
        dstPlane ? args.dstAlphaPitch : 0,
        srcPlane ? args.srcAlphaPitch : 0,
        srcRect.right - srcRect.left,
        srcRect.bottom - srcRect.top,
    };
    switch (mode) {
    case BLIT_PLAIN:
    case BLIT_COLORKEY:
        CopyRows<D, S, BLIT_PLAIN>(area);
        break;
    case BLIT_SRC_PLANE:
        CopyRows<D, S, BLIT_SRC_PLANE>(area);
        break;
    case BLIT_DST_PLANE:
        CopyRows<D, S, BLIT_DST_PLANE>(area);
        break;
    case BLIT_BOTH_PLANES:
        CopyRows<D, S, BLIT_BOTH_PLANES>(area);
        break;
    }
    return true;
}

template <int32_t D, int32_t S>
struct CopyMember {
    static bool Run(const BlitArgs& args) { return CopyRect<D, S>(args); }
};

constexpr auto kCopyMembers = MakePairTable<CopyMember>();

} // namespace

bool DispatchCopyRect(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                      uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, bool colorKeyOn, int32_t dstPitch,
                      int32_t srcPitch, int32_t dstAlphaPitch, int32_t srcAlphaPitch, int32_t dstWidth,
                      int32_t dstHeight, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y,
                      RECT srcRect, RECT clipRect) {
    const int pair = GetPixelFormatPairIndex(dstFormat, srcFormat);
    if (pair < 0) {
        return false;
    }
    // A copy takes no key and no opacity.
    const BlitArgs args = {dstBits, srcBits,  dstAlphaBits, srcAlphaBits,  colorKeyOn,
                           0,       dstPitch, srcPitch,     dstAlphaPitch, srcAlphaPitch,
                           0,       dstWidth, dstHeight,    srcWidth,      srcHeight,
                           x,       y,        srcRect,      clipRect};
    return kCopyMembers[pair](args);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
