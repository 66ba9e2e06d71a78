// The blend kernels' steps in SSE2: channels widened to 16-bit lanes, the difference times the factor kept to
// its low 16 bits and shifted down by 8, added back in the channel's own width. The exact result lies
// between source and destination, so the wrap-around gives the floor formulas exactly.
#include "engine/base/graphics2d/blit/BlendKernelSteps.h"

#ifdef __SSE2__

#include <emmintrin.h>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

__m128i Load64(const uint8_t* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

__m128i Load128(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store64(uint8_t* p, __m128i value) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), value);
}

void Store128(uint8_t* p, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), value);
}

// from + floor((to - from) x factor / 256) for eight bytes held in 16-bit lanes, as bytes in the low half.
__m128i Toward8(__m128i from16, __m128i to16, __m128i factor) {
    const __m128i step = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(to16, from16), factor), 8);
    return _mm_add_epi8(_mm_packus_epi16(from16, from16), _mm_packus_epi16(step, step));
}

// Sixteen bytes at once: from + floor((to - from) x factor / 256), factors per 16-bit lane of each half.
__m128i Toward16(__m128i from, __m128i to, __m128i factorLow, __m128i factorHigh) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(to, zero), _mm_unpacklo_epi8(from, zero)), factorLow),
        8);
    const __m128i high = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(to, zero), _mm_unpackhi_epi8(from, zero)),
                        factorHigh),
        8);
    return _mm_add_epi8(from, _mm_packus_epi16(low, high));
}

void PlainBytes(uint8_t* dst, const uint8_t* src, int32_t bytes, int32_t k) {
    const __m128i factor = _mm_set1_epi16(static_cast<int16_t>(k));
    int32_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        Store128(dst + i, Toward16(Load128(src + i), Load128(dst + i), factor, factor));
    }
    if (i < bytes) {
        const __m128i zero = _mm_setzero_si128();
        Store64(dst + i, Toward8(_mm_unpacklo_epi8(Load64(src + i), zero),
                                 _mm_unpacklo_epi8(Load64(dst + i), zero), factor));
    }
}

// Each field in 16-bit lanes: d + floor((s - d) x factor / 256); the products stay within 16 bits.
template <int RedShift, int GreenBits>
__m128i BlendFields(__m128i s, __m128i d, __m128i factor) {
    const __m128i five = _mm_set1_epi16(0x1F);
    const __m128i greenMask = _mm_set1_epi16((1 << GreenBits) - 1);
    const auto field = [&](__m128i sf, __m128i df) {
        return _mm_add_epi16(df, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sf, df), factor), 8));
    };
    const __m128i red = field(_mm_and_si128(_mm_srli_epi16(s, RedShift), five),
                              _mm_and_si128(_mm_srli_epi16(d, RedShift), five));
    const __m128i green =
        field(_mm_and_si128(_mm_srli_epi16(s, 5), greenMask), _mm_and_si128(_mm_srli_epi16(d, 5), greenMask));
    const __m128i blue = field(_mm_and_si128(s, five), _mm_and_si128(d, five));
    return _mm_or_si128(_mm_slli_epi16(red, RedShift), _mm_or_si128(_mm_slli_epi16(green, 5), blue));
}

template <int RedShift, int GreenBits>
void Plain16(uint8_t* dst, const uint8_t* src, int32_t pixels, int32_t factor) {
    const __m128i f = _mm_set1_epi16(static_cast<int16_t>(factor));
    int32_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        Store128(dst + 2 * i,
                 BlendFields<RedShift, GreenBits>(Load128(src + 2 * i), Load128(dst + 2 * i), f));
    }
    if (i < pixels) {
        Store64(dst + 2 * i, BlendFields<RedShift, GreenBits>(Load64(src + 2 * i), Load64(dst + 2 * i), f));
    }
}

// The eight plane bytes of a step in 16-bit lanes, and their factors max(0, a + opacity - 255).
__m128i Factors(__m128i plane16, int32_t opacity) {
    return _mm_max_epi16(_mm_add_epi16(plane16, _mm_set1_epi16(static_cast<int16_t>(opacity - 255))),
                         _mm_setzero_si128());
}

template <int RedShift, int GreenBits>
void SrcAlpha16(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t steps, int32_t opacity) {
    const __m128i zero = _mm_setzero_si128();
    for (int32_t step = 0; step < steps; ++step, dst += 16, src += 16, plane += 8) {
        const __m128i plane16 = _mm_unpacklo_epi8(Load64(plane), zero);
        const int zeroLanes = _mm_movemask_epi8(_mm_cmpeq_epi16(plane16, zero));
        if (zeroLanes == 0xFFFF) {
            continue;
        }
        const __m128i f = Factors(plane16, opacity);
        const __m128i factor = _mm_sub_epi16(f, _mm_cmpgt_epi16(f, zero));
        const __m128i d = Load128(dst);
        const __m128i blended = BlendFields<RedShift, GreenBits>(Load128(src), d, factor);
        // A half of four pixels with only zero plane bytes keeps its pixels as they were.
        const __m128i keep =
            _mm_set_epi32((zeroLanes & 0xFF00) == 0xFF00 ? -1 : 0, (zeroLanes & 0xFF00) == 0xFF00 ? -1 : 0,
                          (zeroLanes & 0xFF) == 0xFF ? -1 : 0, (zeroLanes & 0xFF) == 0xFF ? -1 : 0);
        Store128(dst, _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, blended)));
    }
}

// Factors of eight R8G8B8 pixels, one per byte of their 24 bytes, as three sets of eight 16-bit lanes.
void SpreadFactors24(__m128i f, __m128i (&perByte)[3]) {
    alignas(16) uint16_t pixel[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(pixel), f);
    alignas(16) uint16_t bytes[24];
    for (int i = 0; i < 24; ++i) {
        bytes[i] = pixel[i / 3];
    }
    for (int i = 0; i < 3; ++i) {
        perByte[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 8 * i));
    }
}

void SrcAlphaR8G8B8(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t steps, int32_t opacity) {
    const __m128i zero = _mm_setzero_si128();
    for (int32_t step = 0; step < steps; ++step, dst += 24, src += 24, plane += 8) {
        const __m128i plane8 = Load64(plane);
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(plane8, zero)) & 0xFF) == 0xFF) {
            continue;
        }
        __m128i factors[3];
        SpreadFactors24(Factors(_mm_unpacklo_epi8(plane8, zero), opacity), factors);
        for (int i = 0; i < 3; ++i) {
            Store64(dst + 8 * i, Toward8(_mm_unpacklo_epi8(Load64(dst + 8 * i), zero),
                                         _mm_unpacklo_epi8(Load64(src + 8 * i), zero), factors[i]));
        }
    }
}

void SrcAlphaX8R8G8B8(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t steps,
                      int32_t opacity) {
    const __m128i zero = _mm_setzero_si128();
    for (int32_t step = 0; step < steps; ++step, dst += 32, src += 32, plane += 8) {
        const __m128i plane8 = Load64(plane);
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(plane8, zero)) & 0xFF) == 0xFF) {
            continue;
        }
        // Each pixel's factor spread over the four lanes of its bytes.
        const __m128i f = Factors(_mm_unpacklo_epi8(plane8, zero), opacity);
        const __m128i pairsLow = _mm_unpacklo_epi16(f, f);
        const __m128i pairsHigh = _mm_unpackhi_epi16(f, f);
        Store128(dst, Toward16(Load128(dst), Load128(src), _mm_unpacklo_epi32(pairsLow, pairsLow),
                               _mm_unpackhi_epi32(pairsLow, pairsLow)));
        Store128(dst + 16,
                 Toward16(Load128(dst + 16), Load128(src + 16), _mm_unpacklo_epi32(pairsHigh, pairsHigh),
                          _mm_unpackhi_epi32(pairsHigh, pairsHigh)));
    }
}

constexpr BlendKernelSteps kSse2Steps = {
    PlainBytes,        Plain16<10, 5>, Plain16<11, 6>,   SrcAlpha16<10, 5>,
    SrcAlpha16<11, 6>, SrcAlphaR8G8B8, SrcAlphaX8R8G8B8,
};

} // namespace

const BlendKernelSteps* GetSse2BlendKernelSteps() {
    return &kSse2Steps;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

#else

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

const BlendKernelSteps* GetSse2BlendKernelSteps() {
    return nullptr;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

#endif
