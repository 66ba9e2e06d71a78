// Row kernels of upright pictures in plain C++, and the set that goes with each kernel set.
#include "platform/gpu/UprightKernels.h"

#include <emmintrin.h>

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

// Four columns at a time in SSE2, which every x86-64 processor has; the reads stay one by one.
void ReadColumnsSse2(std::uint32_t* texels, const std::uint32_t* line, float s0, float ds, int count,
                     std::uint32_t opaque) {
    const __m128 start = _mm_set1_ps(s0), step = _mm_set1_ps(ds);
    for (int i = 0; i < count; i += 4) {
        const __m128 index = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(i), _mm_setr_epi32(0, 1, 2, 3)));
        alignas(16) std::int32_t columns[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(columns),
                        _mm_cvttps_epi32(_mm_add_ps(start, _mm_mul_ps(index, step))));
        for (int k = 0; k < 4 && i + k < count; ++k) {
            texels[i + k] = line[columns[k]] | opaque;
        }
    }
}

} // namespace

const UprightKernels& ScalarUprightKernels() {
    static const UprightKernels kernels{FadeOpaqueScalar, ReadColumnsSse2};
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
