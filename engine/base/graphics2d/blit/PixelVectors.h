// Vector pieces shared by the blitter's rows: the AVX2 target, and 24-bit pixels spread into 32-bit lanes.
#pragma once

#ifdef __SSE2__

#include <immintrin.h>

#include <cstdint>

// Functions of AVX2 code carry this target; they run only where the feature word reports AVX2.
#define CORVEL_AVX2 __attribute__((target("avx2")))

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// Four R8G8B8 pixels from 16 loaded bytes (the last four are not used), each in the low three bytes of a
// lane; the top byte of a lane holds the next pixel's first byte.
inline __m128i SpreadFour24(__m128i bytes) {
    const __m128i first = _mm_unpacklo_epi32(bytes, _mm_srli_si128(bytes, 3));
    const __m128i second = _mm_unpacklo_epi32(_mm_srli_si128(bytes, 6), _mm_srli_si128(bytes, 9));
    return _mm_unpacklo_epi64(first, second);
}

// Eight R8G8B8 pixels at p in 32-bit lanes with a top byte of 0; 28 bytes are read, so four bytes past the
// pixels must be readable.
CORVEL_AVX2 inline __m256i LoadEight24(const uint8_t* p) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1,
                                            3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
    return _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1), spread);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

#endif
