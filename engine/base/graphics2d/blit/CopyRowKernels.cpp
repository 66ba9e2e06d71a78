// Copy rows in AVX2 or SSE2 where the processor has them, with the same rule in plain code for the rest of a
// row and for processors without them.
#include "engine/base/graphics2d/blit/CopyRowKernels.h"

#include "engine/base/auxiliary/CPUID.h"
#include "engine/base/graphics2d/blit/BlitFeatures.h"
#include "engine/base/graphics2d/blit/PixelVectors.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

enum class RowSet { Plain, Sse2, Avx2 };

RowSet ChooseRowSet() {
    const uint32_t bits = GetBlitFeatureBits();
#ifdef __SSE2__
    if ((bits & kBlitFeatureAvx2) != 0) {
        return RowSet::Avx2;
    }
    if ((bits & Auxiliary::CCPUID::kSSE2) != 0) {
        return RowSet::Sse2;
    }
#endif
    return RowSet::Plain;
}

void StoreWord32(uint8_t* dst, uint32_t value) {
    std::memcpy(dst, &value, sizeof(value));
}

uint32_t LoadWord32(const uint8_t* src) {
    uint32_t value;
    std::memcpy(&value, src, sizeof(value));
    return value;
}

void StoreWord16(uint8_t* dst, uint32_t value) {
    const auto word = static_cast<uint16_t>(value);
    std::memcpy(dst, &word, sizeof(word));
}

uint32_t PackR5G6B5(uint32_t p) {
    return ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F);
}

#ifdef __SSE2__
// R5G6B5 in the low half of each 32-bit lane, sign-extended so that a signed pack keeps all 16 bits.
__m128i PackFour565(__m128i p) {
    const __m128i r = _mm_and_si128(_mm_srli_epi32(p, 8), _mm_set1_epi32(0xF800));
    const __m128i g = _mm_and_si128(_mm_srli_epi32(p, 5), _mm_set1_epi32(0x07E0));
    const __m128i b = _mm_and_si128(_mm_srli_epi32(p, 3), _mm_set1_epi32(0x001F));
    const __m128i packed = _mm_or_si128(r, _mm_or_si128(g, b));
    return _mm_srai_epi32(_mm_slli_epi32(packed, 16), 16);
}

// Eight pixels a step; the step's second load reads four bytes past its pixels, so two more must follow.
CORVEL_AVX2 int32_t ConvertR8G8B8To32Avx2(uint8_t* dst, const uint8_t* src, int32_t width,
                                          uint32_t alphaBits) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(alphaBits));
    int32_t i = 0;
    for (; i + 10 <= width; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4),
                            _mm256_or_si256(LoadEight24(src + i * 3), alpha));
    }
    return i;
}

CORVEL_AVX2 __m256i PackEight565(__m256i p) {
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(p, 8), _mm256_set1_epi32(0xF800));
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(p, 5), _mm256_set1_epi32(0x07E0));
    const __m256i b = _mm256_and_si256(_mm256_srli_epi32(p, 3), _mm256_set1_epi32(0x001F));
    const __m256i packed = _mm256_or_si256(r, _mm256_or_si256(g, b));
    return _mm256_srai_epi32(_mm256_slli_epi32(packed, 16), 16);
}

CORVEL_AVX2 int32_t Convert32ToR5G6B5Avx2(uint8_t* dst, const uint8_t* src, int32_t width) {
    int32_t i = 0;
    for (; i + 16 <= width; i += 16) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4 + 32));
        // The pack works within 128-bit lanes; the permute puts the four quarters back in order.
        const __m256i packed = _mm256_packs_epi32(PackEight565(low), PackEight565(high));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 2), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return i;
}
#endif

} // namespace

void ConvertRowR8G8B8To32(uint8_t* dst, const uint8_t* src, int32_t width, uint32_t alphaBits) {
    int32_t i = 0;
#ifdef __SSE2__
    const RowSet set = ChooseRowSet();
    if (set == RowSet::Avx2) {
        i = ConvertR8G8B8To32Avx2(dst, src, width, alphaBits);
    } else if (set == RowSet::Sse2) {
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(alphaBits));
        // Sixteen bytes are read for four pixels, so two more pixels must follow.
        for (; i + 6 <= width; i += 4) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 3));
            const __m128i pixels = _mm_or_si128(_mm_and_si128(SpreadFour24(bytes), colour), alpha);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), pixels);
        }
    }
#endif
    for (; i < width; ++i) {
        const uint8_t* p = src + i * 3;
        StoreWord32(dst + i * 4, p[0] | (p[1] << 8) | (p[2] << 16) | alphaBits);
    }
}

void ConvertRow32ToR5G6B5(uint8_t* dst, const uint8_t* src, int32_t width) {
    int32_t i = 0;
#ifdef __SSE2__
    const RowSet set = ChooseRowSet();
    if (set == RowSet::Avx2) {
        i = Convert32ToR5G6B5Avx2(dst, src, width);
    } else if (set == RowSet::Sse2) {
        for (; i + 8 <= width; i += 8) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4 + 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 2),
                             _mm_packs_epi32(PackFour565(low), PackFour565(high)));
        }
    }
#endif
    for (; i < width; ++i) {
        StoreWord16(dst + i * 2, PackR5G6B5(LoadWord32(src + i * 4)));
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
