// Sixteen bytes a step in SSE2: per block, the byte sum for the first half of the sum and the bytes weighted
// by their distance from the block's end for the second.
#include "engine/base/file/Adler32.h"

#include <algorithm>

#include <emmintrin.h>

namespace QuonGameSDK4th::Base::File {
namespace {

constexpr uint64_t kModulus = 65521;
constexpr size_t kBlock = 16;
// Blocks summed between two reductions: few enough that no 32-bit lane overflows.
constexpr size_t kBlocksPerRound = 5552 / kBlock;

uint32_t SumLanes(__m128i lanes) {
    lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
    lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(lanes));
}

} // namespace

uint32_t Adler32(const unsigned char* data, size_t length) {
    uint64_t low = 1;
    uint64_t high = 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i secondWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (length >= kBlock) {
        const size_t blocks = std::min(length / kBlock, kBlocksPerRound);
        __m128i sums = zero;     // the bytes of the blocks so far
        __m128i earlier = zero;  // for each block, the bytes of the blocks before it
        __m128i weighted = zero; // each byte times its distance from its block's end
        for (size_t block = 0; block < blocks; ++block) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            earlier = _mm_add_epi32(earlier, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), firstWeights));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), secondWeights));
            data += kBlock;
        }
        length -= blocks * kBlock;
        high = (high + kBlock * (blocks * low + SumLanes(earlier)) + SumLanes(weighted)) % kModulus;
        low = (low + SumLanes(sums)) % kModulus;
    }
    for (; length > 0; --length) {
        low += *data++;
        high += low;
    }
    return static_cast<uint32_t>((high % kModulus) << 16 | (low % kModulus));
}

} // namespace QuonGameSDK4th::Base::File
