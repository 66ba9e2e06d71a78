// The whole steps of the blend kernels' rows, in one set per instruction set, all giving the same bytes.
// The ends of rows, which take the per-pixel rules, are the kernels' own.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

struct BlendKernelSteps {
    // bytes (a multiple of 8), each c = s + floor((d - s) x k / 256), k from 0 to 256.
    void (*plainBytes)(uint8_t* dst, const uint8_t* src, int32_t bytes, int32_t k);
    // pixels (a multiple of 4), each field on its own width c = d + floor((s - d) x factor / 256), factor
    // from 0 to 256; X1R5G5B5's bit 15 written 0.
    void (*plainX1R5G5B5)(uint8_t* dst, const uint8_t* src, int32_t pixels, int32_t factor);
    void (*plainR5G6B5)(uint8_t* dst, const uint8_t* src, int32_t pixels, int32_t factor);
    // steps of 8 pixels whose factors are f = max(0, plane byte + opacity - 255): a step, or a half of four
    // pixels, whose plane bytes are all 0 is not written; the others get each field (X1R5G5B5 bit 15
    // written 0) with f + 1 for f > 0.
    void (*srcAlphaX1R5G5B5)(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t steps,
                             int32_t opacity);
    void (*srcAlphaR5G6B5)(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t steps,
                           int32_t opacity);
    // steps of 8 pixels, every byte c = d + floor((s - d) x f / 256) by the factor of its pixel, X bytes
    // included; a step whose plane bytes are all 0 is not written.
    void (*srcAlphaR8G8B8)(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t steps,
                           int32_t opacity);
    void (*srcAlphaX8R8G8B8)(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t steps,
                             int32_t opacity);
};

// Plain C++, for every processor.
const BlendKernelSteps& GetPortableBlendKernelSteps();
// Null where the build has no such code.
const BlendKernelSteps* GetSse2BlendKernelSteps();
const BlendKernelSteps* GetAvx2BlendKernelSteps();

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
