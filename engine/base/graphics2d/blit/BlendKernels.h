// The kernels of the four same-format blends without format alpha (R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5): the
// whole clipped rectangle in BLIT_PLAIN or BLIT_SRC_PLANE by the kernel arithmetic, which is not the
// per-pixel rule: vector steps through each row, the per-pixel rules at its ragged end.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics2d/blit/BlendKernelSteps.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// The steps of the instruction set the feature word allows (AVX2, SSE2, or plain C++).
const BlendKernelSteps& ChooseBlendKernelSteps(uint32_t featureBits);

// srcRect is clipped and (x, y) the clipped point; opacity is 0..255 (0 is not filtered out).
template <int32_t F>
void BlendRectKernel(const BlendKernelSteps& steps, uint8_t* dstBits, const uint8_t* srcBits,
                     int32_t dstPitch, int32_t srcPitch, int32_t x, int32_t y, RECT srcRect, int32_t opacity);
template <int32_t F>
void BlendRectKernelSrcAlpha(const BlendKernelSteps& steps, uint8_t* dstBits, const uint8_t* srcBits,
                             const uint8_t* srcAlphaBits, int32_t dstPitch, int32_t srcPitch,
                             int32_t srcAlphaPitch, int32_t x, int32_t y, RECT srcRect, int32_t opacity);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
