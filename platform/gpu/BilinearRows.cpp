// Bilinear reads of an upright picture row after row: each texel row's mix across is kept per target
// column, so the output rows that fall between the same texel rows mix only down.
#include "platform/gpu/BilinearRows.h"

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

namespace Platform::Gpu {

bool CBilinearRows::IsAvailable() {
    return __builtin_cpu_supports("avx2");
}

void CBilinearRows::Begin(const TexelSource& source, int targetWidth) {
    m_Source = source;
    m_LastRow = 0;
    m_Step = 2;
    // A column of the last piece may be worked out beside its neighbours up to eight wide.
    const std::size_t columns = static_cast<std::size_t>(targetWidth) + 8;
    for (int k = 0; k < 2; ++k) {
        m_Rows[k].assign(columns, INT_MIN);
        m_Keys[k].assign(columns, 0);
        m_Mixes[k].assign(columns, 0);
        m_Covered[k] = {};
    }
    m_OnLine = false;
}

void CBilinearRows::Forget() {
    for (int k = 0; k < 2; ++k) {
        m_Rows[k].clear();
        m_Covered[k] = {};
    }
    m_OnLine = false;
}

} // namespace Platform::Gpu

// Only the two members below use AVX2; the helpers defined with them are this file's own.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace Platform::Gpu {
namespace {

// (a (256 - w) + b w + 128) >> 8 in each 16-bit lane, as a + ((b - a) w + 128) >> 8: the rounding
// multiply of 128 (b - a) by w gives (128 (b - a) w + 2^14) >> 15, which is the same.
inline __m256i MixLanes(__m256i a, __m256i b, __m256i w) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(b, a), 7), w));
}

// The same for a weight below 256 given as 128 w, which the rounding multiply takes as it is.
inline __m256i MixLanesScaled(__m256i a, __m256i b, __m256i scaledWeight) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), scaledWeight));
}

// Eight pixels mixed channel by channel, each by its own weight (0 .. 256) in its 32-bit lane.
inline __m256i MixPixels(__m256i a, __m256i b, __m256i w) {
    const __m256i zero = _mm256_setzero_si256();
    // Each pixel's weight in the four 16-bit lanes of its channels: the low unpacking holds pixels 0 and 1
    // of each 128-bit half, the high one pixels 2 and 3.
    const __m256i low =
        _mm256_shuffle_epi8(w, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0,
                                                1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
    const __m256i high =
        _mm256_shuffle_epi8(w, _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9,
                                                8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13));
    return _mm256_packus_epi16(MixLanes(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), low),
                               MixLanes(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), high));
}

// Eight pixels mixed by one weight below 256, given as 128 w in every 16-bit lane.
inline __m256i MixPixelsScaled(__m256i a, __m256i b, __m256i scaledWeight) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(
        MixLanesScaled(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), scaledWeight),
        MixLanesScaled(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), scaledWeight));
}

inline int Clamp(int v, int low, int high) {
    return v < low ? low : v > high ? high : v;
}

// Mixes each column's two texel rows down by one weight.
void MixDown(const std::uint32_t* top, const std::uint32_t* bottom, int weight, int count,
             std::uint32_t* argb) {
    const __m256i scaled = _mm256_set1_epi16(static_cast<short>(weight << 7));
    for (int i = 0; i < count; i += 8) {
        const __m256i mixed =
            MixPixelsScaled(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i)),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + i)), scaled);
        if (count - i >= 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(argb + i), mixed);
        } else {
            alignas(32) std::uint32_t part[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(part), mixed);
            for (int k = 0; i + k < count; ++k) {
                argb[i + k] = part[k];
            }
        }
    }
}

} // namespace

const std::uint32_t* CBilinearRows::_Across(int row, int ahead, int x, const std::int32_t* keys, int count) {
    const int slot = row & 1;
    std::int32_t* rows = m_Rows[slot].data() + x;
    std::int32_t* kept = m_Keys[slot].data() + x;
    std::uint32_t* mixes = m_Mixes[slot].data() + x;
    const TexelSource& source = m_Source;
    const auto* texels = reinterpret_cast<const std::uint32_t*>(source.bits + row * source.pitch);
    const auto* later = reinterpret_cast<const char*>(source.bits + ahead * source.pitch);
    const std::uint32_t alpha = source.opaque ? 0xFF000000u : 0u;
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(alpha));
    const __m256i rowIs = _mm256_set1_epi32(row);
    const __m256i zero = _mm256_setzero_si256(), seven = _mm256_set1_epi32(7);
    const __m256i lastPair = _mm256_set1_epi32(source.width - 2);
    for (int i = 0; i < count; i += 8) {
        const __m256i key = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys + i));
        const __m256i same = _mm256_and_si256(
            _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows + i)), rowIs),
            _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(kept + i)), key));
        if (_mm256_movemask_epi8(same) == -1) {
            continue;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows + i), rowIs);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(kept + i), key);
        // Each pixel's pair of texels held inside the row, the weight moved to the edge texel beyond it.
        const __m256i column = _mm256_srai_epi32(key, 8);
        const __m256i pair = _mm256_max_epi32(_mm256_min_epi32(column, lastPair), zero);
        __m256i weight = _mm256_and_si256(key, _mm256_set1_epi32(255));
        weight = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, column), weight);
        weight = _mm256_blendv_epi8(weight, _mm256_set1_epi32(256), _mm256_cmpgt_epi32(column, lastPair));
        // Columns rise or fall along a row, so the lesser end holds the first pair; lanes that do not
        // lie within eight of it take the texels one by one.
        const int first = Clamp(std::min(keys[i], keys[i + 7]) >> 8, 0, source.width - 2);
        const __m256i index = _mm256_sub_epi32(pair, _mm256_set1_epi32(first));
        // Shrinking, the eight may read past the line of the first: the next one is asked for too.
        _mm_prefetch(later + static_cast<std::ptrdiff_t>(first) * 4, _MM_HINT_T0);
        _mm_prefetch(later + static_cast<std::ptrdiff_t>(first) * 4 + 64, _MM_HINT_T0);
        __m256i left, right;
        if (_mm256_movemask_epi8(
                _mm256_or_si256(_mm256_cmpgt_epi32(index, seven), _mm256_cmpgt_epi32(zero, index))) == 0 &&
            first <= source.width - 9) {
            // Nine texels from the first cover the eight pairs: two reads, one texel apart, and two shuffles.
            left = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + first)), index);
            right = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + first + 1)), index);
        } else {
            alignas(32) std::int32_t pairs[8];
            alignas(32) std::uint32_t lefts[8], rights[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(pairs), pair);
            for (int k = 0; k < 8; ++k) {
                lefts[k] = texels[pairs[k]];
                rights[k] = texels[pairs[k] + 1];
            }
            left = _mm256_load_si256(reinterpret_cast<const __m256i*>(lefts));
            right = _mm256_load_si256(reinterpret_cast<const __m256i*>(rights));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mixes + i),
                            MixPixels(_mm256_or_si256(left, alphas), _mm256_or_si256(right, alphas), weight));
    }
    return mixes;
}

void CBilinearRows::_RowsAt(float t, int* row0, int* row1, int* weight) {
    const float held =
        t > -kCoordinateLimit ? (t < kCoordinateLimit ? t : kCoordinateLimit) : -kCoordinateLimit;
    const int down = _mm_cvtss_si32(_mm_set_ss(held * 256.0f - 128.0f));
    const int lastRow = m_Source.height - 1;
    *row0 = m_Source.wrapV ? (down >> 8) & lastRow : Clamp(down >> 8, 0, lastRow);
    *row1 = m_Source.wrapV ? ((down >> 8) + 1) & lastRow : Clamp((down >> 8) + 1, 0, lastRow);
    *weight = down & 255;
    // Each texel row starts a new stream the processor has not seen: the texels of the rows the next
    // target row reads, as far on as this one's from the last (two at least, when enlarging), are asked for
    // now, so that they have come by the time those rows are mixed.
    if (*row0 != m_LastRow) {
        m_Step = std::max(2, *row0 - m_LastRow);
        m_LastRow = *row0;
    }
}

int CBilinearRows::_Ahead(int row) const {
    const int lastRow = m_Source.height - 1;
    return m_Source.wrapV ? (row + m_Step) & lastRow : std::min(row + m_Step, lastRow);
}

void CBilinearRows::Sample(int x, const float* s, float t, int count, std::uint32_t* argb) {
    // Columns are worked out here with keys of their own, which may be off the line.
    m_Covered[0].row = m_Covered[1].row = INT_MIN;
    const __m256 low = _mm256_set1_ps(-kCoordinateLimit), high = _mm256_set1_ps(kCoordinateLimit);
    const __m256 scale = _mm256_set1_ps(256.0f), half = _mm256_set1_ps(128.0f);
    // The keys as the row kernels round them; a short last piece repeats its last coordinate.
    alignas(32) std::int32_t keys[kMaxSpan];
    for (int i = 0; i < count; i += 8) {
        __m256 sv;
        if (count - i >= 8) {
            sv = _mm256_loadu_ps(s + i);
        } else {
            alignas(32) float part[8];
            for (int k = 0; k < 8; ++k) {
                part[k] = s[i + k < count ? i + k : count - 1];
            }
            sv = _mm256_load_ps(part);
        }
        _mm256_store_si256(reinterpret_cast<__m256i*>(keys + i),
                           _mm256_cvtps_epi32(_mm256_sub_ps(
                               _mm256_mul_ps(_mm256_min_ps(_mm256_max_ps(sv, low), high), scale), half)));
    }
    int row0, row1, weight;
    _RowsAt(t, &row0, &row1, &weight);
    const std::uint32_t* top = _Across(row0, _Ahead(row0), x, keys, count);
    const std::uint32_t* bottom = row1 == row0 ? top : _Across(row1, _Ahead(row1), x, keys, count);
    MixDown(top, bottom, weight, count, argb);
}

void CBilinearRows::_Cover(int row, int begin, int end) {
    Covered& covered = m_Covered[row & 1];
    auto across = [&](int from, int to) {
        alignas(32) std::int32_t keys[kMaxSpan];
        const int count = to - from;
        const __m256i steps =
            _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(m_LineStep));
        for (int i = 0; i < count; i += 8) {
            const auto key =
                static_cast<std::int32_t>(m_LineBase + static_cast<std::int64_t>(from + i) * m_LineStep);
            _mm256_store_si256(reinterpret_cast<__m256i*>(keys + i),
                               _mm256_add_epi32(_mm256_set1_epi32(key), steps));
        }
        _Across(row, _Ahead(row), from, keys, count);
    };
    if (covered.row != row || end < covered.begin || begin > covered.end) {
        across(begin, end);
        covered = {row, begin, end};
        return;
    }
    if (begin < covered.begin) {
        across(begin, covered.begin);
        covered.begin = begin;
    }
    if (end > covered.end) {
        across(covered.end, end);
        covered.end = end;
    }
}

void CBilinearRows::SampleRamp(int x, float start, float step, float t, int count, std::uint32_t* argb) {
    // The ramp's coordinates are exact where they are whole 1/256 of a texel well inside a float's
    // precision: the keys are then whole, a whole step apart, and the same for a column in any piece.
    const double first = static_cast<double>(start) * 256.0 - 128.0;
    const double along = static_cast<double>(step) * 256.0;
    const double last = first + static_cast<double>(count - 1) * along;
    constexpr double kExact = 1 << 22;
    if (first != std::floor(first) || along != std::floor(along) || std::fabs(along) > 65536.0 ||
        std::fabs(first) >= kExact || std::fabs(last) >= kExact) {
        float s[kMaxSpan];
        BestKernels().ramp(s, start, step, count, nullptr);
        Sample(x, s, t, count, argb);
        return;
    }
    const std::int64_t base =
        static_cast<std::int64_t>(first) - static_cast<std::int64_t>(x) * static_cast<std::int64_t>(along);
    if (!m_OnLine || base != m_LineBase || static_cast<int>(along) != m_LineStep) {
        m_OnLine = true;
        m_LineBase = base;
        m_LineStep = static_cast<int>(along);
        m_Covered[0].row = m_Covered[1].row = INT_MIN;
    }
    int row0, row1, weight;
    _RowsAt(t, &row0, &row1, &weight);
    _Cover(row0, x, x + count);
    if (row1 != row0) {
        _Cover(row1, x, x + count);
    }
    MixDown(m_Mixes[row0 & 1].data() + x, m_Mixes[row1 & 1].data() + x, weight, count, argb);
}

} // namespace Platform::Gpu

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
