// Row kernels with SSE2: two pixels per register in 16-bit channels.
#include "platform/gpu/Kernels.h"

#include <emmintrin.h>

namespace Platform::Gpu {
namespace {

inline __m128i Div255x8(__m128i x) {
    const __m128i rounded = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(rounded, _mm_srli_epi16(rounded, 8)), 8);
}

inline __m128i AlphaOf(__m128i pixels16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128i Blend8(__m128i d, __m128i s) {
    const __m128i a = AlphaOf(s);
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inverse)));
}

template <bool Modulated>
void BlendRow(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + i));
        __m128i sLo = _mm_unpacklo_epi8(src, zero);
        __m128i sHi = _mm_unpackhi_epi8(src, zero);
        if constexpr (Modulated) {
            sLo = Div255x8(_mm_mullo_epi16(sLo, color16));
            sHi = Div255x8(_mm_mullo_epi16(sHi, color16));
        }
        const __m128i lo = Blend8(_mm_unpacklo_epi8(dst, zero), sLo);
        const __m128i hi = Blend8(_mm_unpackhi_epi8(dst, zero), sHi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_packus_epi16(lo, hi));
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
    const __m128i zero = _mm_setzero_si128();
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), color16));
        const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), color16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) {
        destination[i] = ModulateArgb(source[i], color);
    }
}

} // namespace

const Kernels* Sse2Kernels() {
    static const Kernels kernels{"sse2", BlendModulated, BlendSrcAlphaRow, Modulate};
    return &kernels;
}

} // namespace Platform::Gpu
