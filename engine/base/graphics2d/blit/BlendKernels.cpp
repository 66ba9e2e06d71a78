// The kernels' rows: whole steps by the chosen step set, the ragged end by the per-pixel rules of the kernel.
#include "engine/base/graphics2d/blit/BlendKernels.h"

#include "engine/base/auxiliary/CPUID.h"
#include "engine/base/graphics2d/AlphaProductTable.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/blit/BlendPixel.h"
#include "engine/base/graphics2d/blit/BlitFeatures.h"

#include <cstddef>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

// The four rows of a kernel call, at the clipped corner of each side.
struct KernelRows {
    uint8_t* dst;
    const uint8_t* src;
    const uint8_t* plane;
    int32_t width;
    int32_t height;
};

template <int32_t F>
KernelRows MakeRows(uint8_t* dstBits, const uint8_t* srcBits, const uint8_t* srcAlphaBits, int32_t dstPitch,
                    int32_t srcPitch, int32_t srcAlphaPitch, int32_t x, int32_t y, const RECT& srcRect) {
    constexpr int bytes = GetBytesPerPixel(F);
    return {dstBits + static_cast<ptrdiff_t>(y) * dstPitch + static_cast<ptrdiff_t>(x) * bytes,
            srcBits + static_cast<ptrdiff_t>(srcRect.top) * srcPitch +
                static_cast<ptrdiff_t>(srcRect.left) * bytes,
            srcAlphaBits == nullptr
                ? nullptr
                : srcAlphaBits + static_cast<ptrdiff_t>(srcRect.top) * srcAlphaPitch + srcRect.left,
            srcRect.right - srcRect.left, srcRect.bottom - srcRect.top};
}

int32_t FloorShift8(int32_t value) {
    return value >> 8;
}

// The combined factor of a source-plane pixel left to the per-pixel end of a row; 0 or less leaves it.
int32_t PlaneFactor(uint8_t plane, int32_t opacity) {
    return plane + opacity - 255;
}

} // namespace

const BlendKernelSteps& ChooseBlendKernelSteps(uint32_t featureBits) {
    if ((featureBits & kBlitFeatureAvx2) != 0 && GetAvx2BlendKernelSteps() != nullptr) {
        return *GetAvx2BlendKernelSteps();
    }
    if ((featureBits & Auxiliary::CCPUID::kSSE2) != 0 && GetSse2BlendKernelSteps() != nullptr) {
        return *GetSse2BlendKernelSteps();
    }
    return GetPortableBlendKernelSteps();
}

template <int32_t F>
void BlendRectKernel(const BlendKernelSteps& steps, uint8_t* dstBits, const uint8_t* srcBits,
                     int32_t dstPitch, int32_t srcPitch, int32_t x, int32_t y, RECT srcRect,
                     int32_t opacity) {
    KernelRows rows = MakeRows<F>(dstBits, srcBits, nullptr, dstPitch, srcPitch, 0, x, y, srcRect);
    // The 16-bit kernels blend toward the source by opacity / 256 (full opacity as 256), the byte kernels
    // toward the destination by (255 - opacity) / 256 (opacity 0 as 256).
    const int32_t toSource = opacity == 255 ? 256 : opacity;
    const int32_t toDestination = opacity == 0 ? 256 : 255 - opacity;
    for (int32_t row = 0; row < rows.height; ++row, rows.dst += dstPitch, rows.src += srcPitch) {
        if constexpr (F == FORMAT_R8G8B8) {
            const int32_t bytes = rows.width * 3;
            const int32_t whole = bytes - bytes % 8;
            steps.plainBytes(rows.dst, rows.src, whole, toDestination);
            for (int32_t i = whole; i < bytes; ++i) {
                rows.dst[i] =
                    static_cast<uint8_t>(rows.dst[i] + FloorShift8((rows.src[i] - rows.dst[i]) * opacity));
            }
        } else if constexpr (F == FORMAT_X8R8G8B8) {
            const int32_t whole = rows.width - rows.width % 2;
            steps.plainBytes(rows.dst, rows.src, whole * 4, toDestination);
            if (whole < rows.width) {
                BlendPixelOpacity<F, F>(rows.dst + whole * 4, rows.src + whole * 4,
                                        static_cast<uint32_t>(opacity));
            }
        } else {
            const int32_t whole = rows.width - rows.width % 4;
            (F == FORMAT_X1R5G5B5 ? steps.plainX1R5G5B5 : steps.plainR5G6B5)(rows.dst, rows.src, whole,
                                                                             toSource);
            for (int32_t i = whole; i < rows.width; ++i) {
                BlendPixelOpacity<F, F>(rows.dst + i * 2, rows.src + i * 2, static_cast<uint32_t>(opacity));
            }
        }
    }
}

template <int32_t F>
void BlendRectKernelSrcAlpha(const BlendKernelSteps& steps, uint8_t* dstBits, const uint8_t* srcBits,
                             const uint8_t* srcAlphaBits, int32_t dstPitch, int32_t srcPitch,
                             int32_t srcAlphaPitch, int32_t x, int32_t y, RECT srcRect, int32_t opacity) {
    constexpr int bytes = GetBytesPerPixel(F);
    KernelRows rows =
        MakeRows<F>(dstBits, srcBits, srcAlphaBits, dstPitch, srcPitch, srcAlphaPitch, x, y, srcRect);
    for (int32_t row = 0; row < rows.height;
         ++row, rows.dst += dstPitch, rows.src += srcPitch, rows.plane += srcAlphaPitch) {
        const int32_t whole = rows.width - rows.width % 8;
        if constexpr (F == FORMAT_R8G8B8) {
            steps.srcAlphaR8G8B8(rows.dst, rows.src, rows.plane, whole / 8, opacity);
            for (int32_t i = whole * 3; i < rows.width * 3; ++i) {
                const int32_t f = PlaneFactor(rows.plane[i / 3], opacity);
                if (f == 255) {
                    rows.dst[i] = rows.src[i];
                } else if (f > 0) {
                    rows.dst[i] = static_cast<uint8_t>(AlphaProduct(f, rows.src[i]) +
                                                       AlphaProduct(255 - f, rows.dst[i]));
                }
            }
        } else {
            if constexpr (F == FORMAT_X8R8G8B8) {
                steps.srcAlphaX8R8G8B8(rows.dst, rows.src, rows.plane, whole / 8, opacity);
            } else {
                (F == FORMAT_X1R5G5B5 ? steps.srcAlphaX1R5G5B5 : steps.srcAlphaR5G6B5)(
                    rows.dst, rows.src, rows.plane, whole / 8, opacity);
            }
            for (int32_t i = whole; i < rows.width; ++i) {
                const int32_t f = PlaneFactor(rows.plane[i], opacity);
                if (f == 255) {
                    std::memcpy(rows.dst + i * bytes, rows.src + i * bytes, bytes);
                } else if (f > 0) {
                    BlendPixelOpacity<F, F>(rows.dst + i * bytes, rows.src + i * bytes,
                                            static_cast<uint32_t>(f));
                }
            }
        }
    }
}

template void BlendRectKernel<FORMAT_R8G8B8>(const BlendKernelSteps&, uint8_t*, const uint8_t*, int32_t,
                                             int32_t, int32_t, int32_t, RECT, int32_t);
template void BlendRectKernel<FORMAT_X8R8G8B8>(const BlendKernelSteps&, uint8_t*, const uint8_t*, int32_t,
                                               int32_t, int32_t, int32_t, RECT, int32_t);
template void BlendRectKernel<FORMAT_R5G6B5>(const BlendKernelSteps&, uint8_t*, const uint8_t*, int32_t,
                                             int32_t, int32_t, int32_t, RECT, int32_t);
template void BlendRectKernel<FORMAT_X1R5G5B5>(const BlendKernelSteps&, uint8_t*, const uint8_t*, int32_t,
                                               int32_t, int32_t, int32_t, RECT, int32_t);
template void BlendRectKernelSrcAlpha<FORMAT_R8G8B8>(const BlendKernelSteps&, uint8_t*, const uint8_t*,
                                                     const uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                                     int32_t, RECT, int32_t);
template void BlendRectKernelSrcAlpha<FORMAT_X8R8G8B8>(const BlendKernelSteps&, uint8_t*, const uint8_t*,
                                                       const uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                                       int32_t, RECT, int32_t);
template void BlendRectKernelSrcAlpha<FORMAT_R5G6B5>(const BlendKernelSteps&, uint8_t*, const uint8_t*,
                                                     const uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                                     int32_t, RECT, int32_t);
template void BlendRectKernelSrcAlpha<FORMAT_X1R5G5B5>(const BlendKernelSteps&, uint8_t*, const uint8_t*,
                                                       const uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                                       int32_t, RECT, int32_t);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
