// The alpha-blend family: one main routine per ordered pair of formats, which clips, hands the four
// same-format pairs without format alpha to their kernels where the processor has a vector unit, and
// otherwise walks the rectangle with the pixel cursor in the call's alpha mode, taking whole blocks of each
// row through the vector rows where the pair has them.
#include "engine/base/auxiliary/CPUID.h"
#include "engine/base/graphics2d/Clip.h"
#include "engine/base/graphics2d/PixelFormatTable.h"
#include "engine/base/graphics2d/blit/BlendKernels.h"
#include "engine/base/graphics2d/blit/BlendPixel.h"
#include "engine/base/graphics2d/blit/BlendRows.h"
#include "engine/base/graphics2d/blit/BlitArgs.h"
#include "engine/base/graphics2d/blit/BlitFeatures.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

constexpr bool HasBlendKernel(int32_t format) {
    return format == FORMAT_R8G8B8 || format == FORMAT_X8R8G8B8 || format == FORMAT_R5G6B5 ||
           format == FORMAT_X1R5G5B5;
}

// The per-pixel walk with the mode fixed for the whole call; each pixel gets what BlendPixel would give it.
// The vector rows, where there are any, take the start of each row.
template <int32_t D, int32_t S, BlitAlphaMode M>
void BlendRows(PixelCursor& cursor, int32_t width, int32_t height, uint32_t opacity, BlendRowFn vectorRow) {
    constexpr int dstBytes = GetBytesPerPixel(D);
    constexpr int srcBytes = GetBytesPerPixel(S);
    for (int32_t row = 0; row < height; ++row, cursor.NextRow()) {
        int32_t first = 0;
        if (vectorRow != nullptr) {
            first = vectorRow({cursor.dstRow, cursor.srcRow, cursor.dstAlphaRow, cursor.srcAlphaRow, width,
                               opacity, cursor.colorKey, M});
        }
        for (int32_t i = first; i < width; ++i) {
            uint8_t* dst = cursor.dstRow + i * dstBytes;
            const uint8_t* src = cursor.srcRow + i * srcBytes;
            if constexpr (M == BLIT_PLAIN) {
                BlendPixelOpacity<D, S>(dst, src, opacity);
            } else if constexpr (M == BLIT_COLORKEY) {
                BlendPixelKeyed<D, S>(dst, src, cursor.colorKey, opacity);
            } else if constexpr (M == BLIT_SRC_PLANE) {
                BlendPixelOpacity<D, S>(dst, src, AlphaProduct(opacity, cursor.srcAlphaRow[i]));
            } else if constexpr (M == BLIT_DST_PLANE) {
                BlendPixelDstPlane<D, S>(dst, src, cursor.dstAlphaRow + i, opacity);
            } else {
                BlendPixelBothPlanes<D, S>(dst, src, cursor.dstAlphaRow + i, cursor.srcAlphaRow[i], opacity);
            }
        }
    }
}

// The kernels of the same-format pairs take BLIT_PLAIN and BLIT_SRC_PLANE when the processor reports MMX or
// SSE; false leaves the call to the per-pixel walk.
template <int32_t F>
bool RunBlendKernel(const BlitArgs& args, int32_t x, int32_t y, const RECT& srcRect, int32_t opacity) {
    if (args.dstAlphaBits != nullptr || (args.srcAlphaBits == nullptr && args.colorKeyOn)) {
        return false;
    }
    const uint32_t features = GetBlitFeatureBits();
    if ((features & (Auxiliary::CCPUID::kMMX | Auxiliary::CCPUID::kSSE)) == 0) {
        return false;
    }
    const BlendKernelSteps& steps = ChooseBlendKernelSteps(features);
    if (args.srcAlphaBits != nullptr) {
        BlendRectKernelSrcAlpha<F>(steps, args.dstBits, args.srcBits, args.srcAlphaBits, args.dstPitch,
                                   args.srcPitch, args.srcAlphaPitch, x, y, srcRect, opacity);
    } else {
        BlendRectKernel<F>(steps, args.dstBits, args.srcBits, args.dstPitch, args.srcPitch, x, y, srcRect,
                           opacity);
    }
    return true;
}

template <int32_t D, int32_t S>
bool BlendRect(const BlitArgs& args) {
    if (args.dstBits == nullptr || args.srcBits == nullptr) {
        return false;
    }
    const int32_t opacity = std::clamp(args.opacity, 0, 255);
    RECT srcRect = args.srcRect;
    POINT point = {args.x, args.y};
    if (!ClipBlitRect(srcRect, point, args.clipRect, args.dstWidth, args.dstHeight, args.srcWidth,
                      args.srcHeight)) {
        return true;
    }
    if constexpr (D == S && HasBlendKernel(D)) {
        if (RunBlendKernel<D>(args, point.x, point.y, srcRect, opacity)) {
            return true;
        }
    }
    PixelCursor cursor;
    cursor.Init(args.dstBits, args.srcBits, args.dstAlphaBits, args.srcAlphaBits, args.colorKeyOn,
                args.colorKey, args.dstPitch, args.srcPitch, args.dstAlphaPitch, args.srcAlphaPitch);
    SetCursorDstPos<D>(cursor, point.x, point.y);
    SetCursorSrcPos<S>(cursor, srcRect.left, srcRect.top);
    const int32_t width = srcRect.right - srcRect.left;
    const int32_t height = srcRect.bottom - srcRect.top;
    const auto o = static_cast<uint32_t>(opacity);
    const BlendRowFn vectorRow = ChooseBlendRow(D, S, GetBlitFeatureBits(), cursor, width, height);
    switch (cursor.mode) {
    case BLIT_PLAIN:
        BlendRows<D, S, BLIT_PLAIN>(cursor, width, height, o, vectorRow);
        break;
    case BLIT_COLORKEY:
        BlendRows<D, S, BLIT_COLORKEY>(cursor, width, height, o, vectorRow);
        break;
    case BLIT_SRC_PLANE:
        BlendRows<D, S, BLIT_SRC_PLANE>(cursor, width, height, o, vectorRow);
        break;
    case BLIT_DST_PLANE:
        BlendRows<D, S, BLIT_DST_PLANE>(cursor, width, height, o, vectorRow);
        break;
    case BLIT_BOTH_PLANES:
        BlendRows<D, S, BLIT_BOTH_PLANES>(cursor, width, height, o, vectorRow);
        break;
    }
    return true;
}

template <int32_t D, int32_t S>
struct BlendMember {
    static bool Run(const BlitArgs& args) { return BlendRect<D, S>(args); }
};

constexpr auto kBlendMembers = MakePairTable<BlendMember>();

} // namespace

bool DispatchBlendRect(uint8_t* dstBits, const uint8_t* srcBits, int32_t dstFormat, int32_t srcFormat,
                       uint8_t* dstAlphaBits, const uint8_t* srcAlphaBits, bool colorKeyOn, uint32_t colorKey,
                       int32_t dstPitch, int32_t srcPitch, int32_t dstAlphaPitch, int32_t srcAlphaPitch,
                       int32_t opacity, int32_t dstWidth, int32_t dstHeight, int32_t srcWidth,
                       int32_t srcHeight, int32_t x, int32_t y, RECT srcRect, RECT clipRect) {
    const int pair = GetPixelFormatPairIndex(dstFormat, srcFormat);
    if (pair < 0) {
        return false;
    }
    const BlitArgs args = {dstBits,  srcBits,  dstAlphaBits, srcAlphaBits,  colorKeyOn,
                           colorKey, dstPitch, srcPitch,     dstAlphaPitch, srcAlphaPitch,
                           opacity,  dstWidth, dstHeight,    srcWidth,      srcHeight,
                           x,        y,        srcRect,      clipRect};
    return kBlendMembers[pair](args);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
