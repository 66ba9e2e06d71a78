// Row kernels of upright pictures in plain C++, and the set that goes with each kernel set.
#include "platform/gpu/UprightKernels.h"

namespace Platform::Gpu {
namespace {

void FadeOpaqueScalar(std::uint32_t* destination, const std::uint32_t* texels, int count, std::uint32_t alpha,
                      std::uint32_t destinationAlpha) {
    for (int i = 0; i < count; ++i) {
        // Modulating by white leaves the colour; the texel's alpha, opaque, becomes the colour's.
        const std::uint32_t source = (texels[i] & 0xFFFFFFu) | alpha << 24;
        const std::uint32_t target = destination[i] | destinationAlpha;
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            out |= Div255(((source >> shift) & 255) * alpha + ((target >> shift) & 255) * (255 - alpha))
                   << shift;
        }
        destination[i] = out;
    }
}

} // namespace

const UprightKernels& ScalarUprightKernels() {
    static const UprightKernels kernels{FadeOpaqueScalar};
    return kernels;
}

const UprightKernels* UprightKernelsOf(const Kernels* kernels) {
    if (kernels == nullptr) {
        return nullptr;
    }
    if (kernels == &ScalarKernels()) {
        return &ScalarUprightKernels();
    }
    return kernels == Avx2Kernels() ? Avx2UprightKernels() : nullptr;
}

} // namespace Platform::Gpu
