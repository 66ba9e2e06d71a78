// The blend kernels' steps in AVX2, two steps of the SSE2 code at a time with the same arithmetic; what is
// left of a row goes to the SSE2 steps. Every function here carries the AVX2 target, and the set is chosen
// only on processors that report AVX2.
#include "engine/base/graphics2d/blit/BlendKernelSteps.h"

#ifdef __SSE2__

#include "engine/base/graphics2d/blit/PixelVectors.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

CORVEL_AVX2 __m256i Load256(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

CORVEL_AVX2 void Store256(uint8_t* p, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), value);
}

// from + floor((to - from) x factor / 256) for 32 bytes; the factors of bytes 0-7 and 16-23 in factorLow,
// of bytes 8-15 and 24-31 in factorHigh, as the unpacks split them.
CORVEL_AVX2 __m256i Toward32(__m256i from, __m256i to, __m256i factorLow, __m256i factorHigh) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = _mm256_srli_epi16(
        _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(to, zero), _mm256_unpacklo_epi8(from, zero)),
                           factorLow),
        8);
    const __m256i high = _mm256_srli_epi16(
        _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(to, zero), _mm256_unpackhi_epi8(from, zero)),
                           factorHigh),
        8);
    return _mm256_add_epi8(from, _mm256_packus_epi16(low, high));
}

CORVEL_AVX2 void PlainBytes(uint8_t* dst, const uint8_t* src, int32_t bytes, int32_t k) {
    const __m256i factor = _mm256_set1_epi16(static_cast<int16_t>(k));
    int32_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        Store256(dst + i, Toward32(Load256(src + i), Load256(dst + i), factor, factor));
    }
    GetSse2BlendKernelSteps()->plainBytes(dst + i, src + i, bytes - i, k);
}

CORVEL_AVX2 __m256i BlendField(__m256i sf, __m256i df, __m256i factor) {
    return _mm256_add_epi16(df, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sf, df), factor), 8));
}

template <int RedShift, int GreenBits>
CORVEL_AVX2 __m256i BlendFields(__m256i s, __m256i d, __m256i factor) {
    const __m256i five = _mm256_set1_epi16(0x1F);
    const __m256i greenMask = _mm256_set1_epi16((1 << GreenBits) - 1);
    const __m256i red = BlendField(_mm256_and_si256(_mm256_srli_epi16(s, RedShift), five),
                                   _mm256_and_si256(_mm256_srli_epi16(d, RedShift), five), factor);
    const __m256i green = BlendField(_mm256_and_si256(_mm256_srli_epi16(s, 5), greenMask),
                                     _mm256_and_si256(_mm256_srli_epi16(d, 5), greenMask), factor);
    const __m256i blue = BlendField(_mm256_and_si256(s, five), _mm256_and_si256(d, five), factor);
    return _mm256_or_si256(_mm256_slli_epi16(red, RedShift),
                           _mm256_or_si256(_mm256_slli_epi16(green, 5), blue));
}

template <int RedShift, int GreenBits>
CORVEL_AVX2 void Plain16(uint8_t* dst, const uint8_t* src, int32_t pixels, int32_t factor) {
    const __m256i f = _mm256_set1_epi16(static_cast<int16_t>(factor));
    int32_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        Store256(dst + 2 * i,
                 BlendFields<RedShift, GreenBits>(Load256(src + 2 * i), Load256(dst + 2 * i), f));
    }
    const BlendKernelSteps* rest = GetSse2BlendKernelSteps();
    (RedShift == 10 ? rest->plainX1R5G5B5 : rest->plainR5G6B5)(dst + 2 * i, src + 2 * i, pixels - i, factor);
}

int64_t QuarterMask(int zeroLanes, int quarter) {
    return ((zeroLanes >> (8 * quarter)) & 0xFF) == 0xFF ? -1 : 0;
}

template <int RedShift, int GreenBits>
CORVEL_AVX2 void SrcAlpha16(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t steps,
                            int32_t opacity) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i shift = _mm256_set1_epi16(static_cast<int16_t>(opacity - 255));
    int32_t step = 0;
    for (; step + 2 <= steps; step += 2, dst += 32, src += 32, plane += 16) {
        const __m256i plane16 =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(plane)));
        const int zeroLanes = _mm256_movemask_epi8(_mm256_cmpeq_epi16(plane16, zero));
        if (zeroLanes == -1) {
            continue;
        }
        const __m256i f = _mm256_max_epi16(_mm256_add_epi16(plane16, shift), zero);
        const __m256i factor = _mm256_sub_epi16(f, _mm256_cmpgt_epi16(f, zero));
        const __m256i d = Load256(dst);
        const __m256i blended = BlendFields<RedShift, GreenBits>(Load256(src), d, factor);
        // Each quarter of four pixels whose plane bytes are all 0 keeps its pixels.
        const __m256i keep = _mm256_set_epi64x(QuarterMask(zeroLanes, 3), QuarterMask(zeroLanes, 2),
                                               QuarterMask(zeroLanes, 1), QuarterMask(zeroLanes, 0));
        Store256(dst, _mm256_blendv_epi8(blended, d, keep));
    }
    const BlendKernelSteps* rest = GetSse2BlendKernelSteps();
    (RedShift == 10 ? rest->srcAlphaX1R5G5B5 : rest->srcAlphaR5G6B5)(dst, src, plane, steps - step, opacity);
}

CORVEL_AVX2 void SrcAlphaX8R8G8B8(uint8_t* dst, const uint8_t* src, const uint8_t* plane, int32_t steps,
                                  int32_t opacity) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i shift = _mm_set1_epi16(static_cast<int16_t>(opacity - 255));
    for (int32_t step = 0; step < steps; ++step, dst += 32, src += 32, plane += 8) {
        const __m128i plane8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(plane));
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(plane8, zero)) & 0xFF) == 0xFF) {
            continue;
        }
        const __m128i f = _mm_max_epi16(_mm_add_epi16(_mm_unpacklo_epi8(plane8, zero), shift), zero);
        const __m128i pairsLow = _mm_unpacklo_epi16(f, f);
        const __m128i pairsHigh = _mm_unpackhi_epi16(f, f);
        // Pixels 0, 1, 4, 5 in the low unpack's lanes, pixels 2, 3, 6, 7 in the high one's.
        const __m256i factorLow = _mm256_set_m128i(_mm_unpacklo_epi32(pairsHigh, pairsHigh),
                                                   _mm_unpacklo_epi32(pairsLow, pairsLow));
        const __m256i factorHigh = _mm256_set_m128i(_mm_unpackhi_epi32(pairsHigh, pairsHigh),
                                                    _mm_unpackhi_epi32(pairsLow, pairsLow));
        Store256(dst, Toward32(Load256(dst), Load256(src), factorLow, factorHigh));
    }
}

} // namespace

const BlendKernelSteps* GetAvx2BlendKernelSteps() {
    static const BlendKernelSteps steps = {
        PlainBytes,        Plain16<10, 5>,    Plain16<11, 6>,
        SrcAlpha16<10, 5>, SrcAlpha16<11, 6>, GetSse2BlendKernelSteps()->srcAlphaR8G8B8,
        SrcAlphaX8R8G8B8,
    };
    return &steps;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

#else

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

const BlendKernelSteps* GetAvx2BlendKernelSteps() {
    return nullptr;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

#endif
