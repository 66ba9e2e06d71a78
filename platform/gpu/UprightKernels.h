// Row kernels of pictures drawn upright over a target: an opaque picture laid over at one alpha.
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
};

const UprightKernels& ScalarUprightKernels();
// Null when the processor lacks the instructions.
const UprightKernels* Avx2UprightKernels();
// The upright kernels in the instructions of a kernel set; null for a set that has none.
const UprightKernels* UprightKernelsOf(const Kernels* kernels);

} // namespace Platform::Gpu
