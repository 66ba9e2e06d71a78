// Row kernels with AVX2: four pixels per register in 16-bit channels. Built with -mavx2 and chosen only
// when the processor reports AVX2.
#include "platform/gpu/Kernels.h"

#include <immintrin.h>

namespace Platform::Gpu {
namespace {

inline __m256i Div255x16(__m256i x) {
    const __m256i rounded = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(rounded, _mm256_srli_epi16(rounded, 8)), 8);
}

inline __m256i Blend16(__m256i d, __m256i s) {
    const __m256i a =
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, inverse)));
}

template <bool Modulated>
void BlendRow(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i color16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), zero);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination + i));
        __m256i sLo = _mm256_unpacklo_epi8(src, zero);
        __m256i sHi = _mm256_unpackhi_epi8(src, zero);
        if constexpr (Modulated) {
            sLo = Div255x16(_mm256_mullo_epi16(sLo, color16));
            sHi = Div255x16(_mm256_mullo_epi16(sHi, color16));
        }
        const __m256i lo = Blend16(_mm256_unpacklo_epi8(dst, zero), sLo);
        const __m256i hi = Blend16(_mm256_unpackhi_epi8(dst, zero), sHi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), _mm256_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) {
        destination[i] =
            BlendSrcAlpha(destination[i], Modulated ? ModulateArgb(source[i], color) : source[i]);
    }
}

void BlendModulated(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color) {
    BlendRow<true>(destination, source, count, color);
}

void BlendSrcAlphaRow(std::uint32_t* destination, const std::uint32_t* source, int count) {
    BlendRow<false>(destination, source, count, 0);
}

void Modulate(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i color16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), zero);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(src, zero), color16));
        const __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(src, zero), color16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), _mm256_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) {
        destination[i] = ModulateArgb(source[i], color);
    }
}

} // namespace

const Kernels* Avx2Kernels() {
    static const Kernels kernels{"avx2", BlendModulated, BlendSrcAlphaRow, Modulate};
    return __builtin_cpu_supports("avx2") ? &kernels : nullptr;
}

} // namespace Platform::Gpu
