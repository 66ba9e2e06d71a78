// Row kernels of upright pictures with AVX2: eight pixels a step.
#include "platform/gpu/UprightKernels.h"

#include "platform/gpu/Format.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>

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

// Laying a picture over at alpha a moves each channel from d towards s by round((s - d) a / 255), never a
// tie. The rounding multiply gives ((s - d) M + 2^14) >> 15 in one step: M is the alpha's least multiplier
// that rounds every difference from -255 to 255 so.
constexpr std::int16_t FadeMultiplier(int alpha) {
    int least = 0;
    for (int difference = 1; difference < 256; ++difference) {
        const int moved = (2 * difference * alpha + 255) / 510;
        // moved 2^15 - 2^14 < difference M < moved 2^15 + 2^14 keeps both signs of the difference.
        least = std::max(least, (moved * 32768 - 16384 + difference) / difference);
    }
    return static_cast<std::int16_t>(least);
}

constexpr std::array<std::int16_t, 256> kFadeMultipliers = [] {
    std::array<std::int16_t, 256> table{};
    for (int alpha = 0; alpha < 256; ++alpha) {
        table[static_cast<std::size_t>(alpha)] = FadeMultiplier(alpha);
    }
    return table;
}();

constexpr bool RoundsEveryDifference() {
    for (int alpha = 0; alpha < 256; ++alpha) {
        const int multiplier = kFadeMultipliers[static_cast<std::size_t>(alpha)];
        for (int difference = -255; difference < 256; ++difference) {
            const int product = difference * alpha;
            const int rounded = product >= 0 ? (2 * product + 255) / 510 : -((255 - 2 * product) / 510);
            if (multiplier > 32767 || (difference * multiplier + 16384) >> 15 != rounded) {
                return false;
            }
        }
    }
    return true;
}
static_assert(RoundsEveryDifference());

void FadeOpaque(std::uint32_t* destination, const std::uint32_t* texels, int count, std::uint32_t alpha,
                std::uint32_t destinationAlpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i multiplier = _mm256_set1_epi16(kFadeMultipliers[alpha & 255]);
    const __m256i colour = _mm256_set1_epi32(0xFFFFFF),
                  sourceAlpha = _mm256_set1_epi32(static_cast<int>(alpha << 24));
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(destinationAlpha));
    const auto blend = [&](__m256i s, __m256i d) {
        return _mm256_add_epi16(d, _mm256_mulhrs_epi16(_mm256_sub_epi16(s, d), multiplier));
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

void CopyOpaqueAvx2(std::uint32_t* to, const std::uint32_t* from, int count) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (int i = 0; i < count; i += 8) {
        const int n = std::min(8, count - i);
        Store(to + i, n, _mm256_or_si256(Load(from + i, n), alpha));
    }
}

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
