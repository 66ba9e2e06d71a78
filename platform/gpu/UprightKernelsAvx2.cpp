// Row kernels of upright pictures with AVX2: eight pixels a step.
#include "platform/gpu/UprightKernels.h"

#include <immintrin.h>

#include <algorithm>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace Platform::Gpu {
namespace {

// The first n (1 .. 8) lanes, read and written with masks so that a row's last pixels take the same steps
// as the others without touching what lies beyond.
inline __m256i FirstLanes(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

inline __m256i Load(const void* p, int n) {
    return n == 8 ? _mm256_loadu_si256(static_cast<const __m256i*>(p))
                  : _mm256_maskload_epi32(static_cast<const int*>(p), FirstLanes(n));
}

inline void Store(void* p, int n, __m256i v) {
    if (n == 8) {
        _mm256_storeu_si256(static_cast<__m256i*>(p), v);
    } else {
        _mm256_maskstore_epi32(static_cast<int*>(p), FirstLanes(n), v);
    }
}

// x / 255 rounded, for x up to 255 x 255: (x + 128) x 257 / 65536 rounds down to what Div255 gives.
inline __m256i Div255Wide(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

void FadeOpaque(std::uint32_t* destination, const std::uint32_t* texels, int count, std::uint32_t alpha,
                std::uint32_t destinationAlpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weight = _mm256_set1_epi16(static_cast<short>(alpha));
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - alpha));
    const __m256i colour = _mm256_set1_epi32(0xFFFFFF),
                  sourceAlpha = _mm256_set1_epi32(static_cast<int>(alpha << 24));
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(destinationAlpha));
    const auto blend = [&](__m256i s, __m256i d) {
        return Div255Wide(_mm256_add_epi16(_mm256_mullo_epi16(s, weight), _mm256_mullo_epi16(d, inverse)));
    };
    for (int i = 0; i < count; i += 8) {
        const int n = std::min(8, count - i);
        const __m256i s = _mm256_or_si256(_mm256_and_si256(Load(texels + i, n), colour), sourceAlpha);
        const __m256i d = _mm256_or_si256(Load(destination + i, n), keep);
        const __m256i lo = blend(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i hi = blend(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        Store(destination + i, n, _mm256_packus_epi16(lo, hi));
    }
}

// Eight columns at a time; eight on one texel (a picture enlarged) take it once, others gather.
void ReadColumns(std::uint32_t* texels, const std::uint32_t* line, float s0, float ds, int count,
                 std::uint32_t opaque) {
    const __m256 start = _mm256_set1_ps(s0), step = _mm256_set1_ps(ds);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(opaque));
    for (int i = 0; i < count; i += 8) {
        const __m256 index = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(i), lanes));
        const __m256i columns = _mm256_cvttps_epi32(_mm256_add_ps(start, _mm256_mul_ps(index, step)));
        if (i + 8 > count) {
            // The lanes past the end may fall outside the line: read only the others.
            alignas(32) std::int32_t last[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(last), columns);
            for (int k = 0; i + k < count; ++k) {
                texels[i + k] = line[last[k]] | opaque;
            }
            return;
        }
        const int first = _mm256_cvtsi256_si32(columns);
        const __m256i texel = first == _mm256_extract_epi32(columns, 7)
                                  ? _mm256_set1_epi32(static_cast<int>(line[first]))
                                  : _mm256_i32gather_epi32(reinterpret_cast<const int*>(line), columns, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(texels + i), _mm256_or_si256(texel, alpha));
    }
}

} // namespace
} // namespace Platform::Gpu

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace Platform::Gpu {

const UprightKernels* Avx2UprightKernels() {
    static const UprightKernels kernels{FadeOpaque, ReadColumns};
    return __builtin_cpu_supports("avx2") ? &kernels : nullptr;
}

} // namespace Platform::Gpu
