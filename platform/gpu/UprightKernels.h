// Row kernels of pictures drawn upright over a target: an opaque picture laid over at one alpha, and the
// texels of a row read at evenly spaced columns.
#pragma once

#include "platform/gpu/Kernels.h"

#include <cstdint>

namespace Platform::Gpu {

struct UprightKernels {
    // destination = the alpha blend (SRCALPHA, INVSRCALPHA) of the texels read as opaque and modulated by
    // alpha << 24 | 0xFFFFFF, over destination | destinationAlpha: what the blend kernels give for the same
    // pixels, with the texels' unused byte ignored.
    void (*fadeOpaque)(std::uint32_t* destination, const std::uint32_t* texels, int count,
                       std::uint32_t alpha, std::uint32_t destinationAlpha);
    // texels[i] = line[(int)(s0 + i * ds)] | opaque for i < count, the column worked out in single precision
    // as the ramp kernels do; every column must lie in the line.
    void (*readColumns)(std::uint32_t* texels, const std::uint32_t* line, float s0, float ds, int count,
                        std::uint32_t opaque);
};

const UprightKernels& ScalarUprightKernels();
// Null when the processor lacks the instructions.
const UprightKernels* Avx2UprightKernels();
// The upright kernels in the instructions of a kernel set; null for a set that has none.
const UprightKernels* UprightKernelsOf(const Kernels* kernels);

} // namespace Platform::Gpu
