// The Gaussian program's row kernel with AVX2: four weighted taps, point or linearly filtered, eight
// pixels at a time, chosen only when the processor reports AVX2.
#include "platform/gpu/ShaderKernels.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

// As in ShaderKernelsAvx2.cpp: only the kernels below use AVX2.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace Platform::Gpu {
namespace {

#include "platform/gpu/TexelReadsAvx2.h"

#include "platform/gpu/RunReadsAvx2.h"

// Texel coordinates held inside the limit, in 1/256 of a texel from the texel centres, rounded to even.
inline __m256i FixedTexels(__m256 v) {
    v = _mm256_min_ps(_mm256_max_ps(v, _mm256_set1_ps(-kCoordinateLimit)), _mm256_set1_ps(kCoordinateLimit));
    return _mm256_cvtps_epi32(
        _mm256_sub_ps(_mm256_mul_ps(v, _mm256_set1_ps(256.0f)), _mm256_set1_ps(128.0f)));
}

// Eight pixels of a linearly filtered stage from pixel index, as the bilinear kernel reads them. When
// they lie on one pair of texel rows and, across, within nine texels of the texture (no edge in reach,
// so clamping and repeating agree), two reads of each row and shuffles; else the bilinear kernel.
inline __m256i ReadLinearStage(const RunStage& run, __m256 index, int n) {
    const PointStage& stage = run.stage;
    const TexelSource& source = stage.source;
    const __m256 s = _mm256_mul_ps(Along(run.u, index), _mm256_set1_ps(stage.width));
    const __m256 t = _mm256_mul_ps(Along(run.v, index), _mm256_set1_ps(stage.height));
    const __m256i si = FixedTexels(s), ti = FixedTexels(t);
    const __m256i x = _mm256_srai_epi32(si, 8);
    const __m256i x0 = _mm256_broadcastd_epi32(_mm256_castsi256_si128(x));
    const __m256i offset = _mm256_sub_epi32(x, x0);
    const __m256i ti0 = _mm256_broadcastd_epi32(_mm256_castsi256_si128(ti));
    const int first = _mm256_cvtsi256_si32(x0), fixedT = _mm256_cvtsi256_si32(ti0);
    const bool near = _mm256_movemask_epi8(_mm256_and_si256(
                          _mm256_cmpeq_epi32(_mm256_min_epu32(offset, _mm256_set1_epi32(7)), offset),
                          _mm256_cmpeq_epi32(ti, ti0))) == -1;
    if (!near || first < 0 || first > source.width - 9) {
        alignas(32) float ss[8], ts[8];
        alignas(32) std::uint32_t texels[8] = {};
        _mm256_store_ps(ss, s);
        _mm256_store_ps(ts, t);
        Avx2Kernels()->bilinear(source, ss, ts, n, texels);
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(texels));
    }
    const int y = fixedT >> 8, fy = fixedT & 255;
    auto address = [&](int row) {
        return source.wrapV ? row & (source.height - 1) : std::clamp(row, 0, source.height - 1);
    };
    const __m256i alpha = _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0);
    auto load = [&](int row, int at) {
        const auto* p =
            reinterpret_cast<const std::uint32_t*>(source.bits + address(row) * source.pitch) + at;
        return _mm256_or_si256(
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), offset),
            alpha);
    };
    __m256i wLow, wHigh;
    SpreadWeights(_mm256_and_si256(si, _mm256_set1_epi32(255)), &wLow, &wHigh);
    __m256i low, high;
    MixAcross(load(y, first), load(y, first + 1), wLow, wHigh, &low, &high);
    if (fy != 0) {
        // Down: the upper row's mix with the lower row's, weighed by fy.
        __m256i lowerLow, lowerHigh;
        MixAcross(load(y + 1, first), load(y + 1, first + 1), wLow, wHigh, &lowerLow, &lowerHigh);
        const __m256i wy = _mm256_set1_epi16(static_cast<short>(fy));
        low = MixLanes(low, lowerLow, wy);
        high = MixLanes(high, lowerHigh, wy);
    }
    return _mm256_packus_epi16(low, high);
}

// The weights of four taps in registers: pairs of taps by channel for pmaddwd (coarse), or (fine) each
// tap's weights of the channels in the low and in the high byte of each 16-bit lane.
template <bool Fine>
struct TapWeights {
    __m256i w01, w23;
    __m256i low[4], high[4];

    explicit TapWeights(const GaussianWeights& weights) {
        if constexpr (Fine) {
            // Each tap's four weights in one read, the pairs picked out by shuffles: every row makes these.
            const __m256i pickLow = _mm256_set1_epi32(0x05040100), pickHigh = _mm256_set1_epi32(0x07060302);
            for (int k = 0; k < 4; ++k) {
                std::int64_t bits;
                std::memcpy(&bits, weights.fine[k], sizeof bits);
                const __m256i w = _mm256_set1_epi64x(bits);
                low[k] = _mm256_shuffle_epi8(w, pickLow);
                high[k] = _mm256_shuffle_epi8(w, pickHigh);
            }
        } else {
            w01 = PairWeights(weights.coarse[0], weights.coarse[1]);
            w23 = PairWeights(weights.coarse[2], weights.coarse[3]);
        }
    }
};

// Eight pixels of a tap with each channel in the top byte of a 16-bit lane: blue and red (even), green and
// alpha (odd).
struct TopBytes {
    __m256i even, odd;
};

inline TopBytes Tops(__m256i texels) {
    return {_mm256_slli_epi16(texels, 8),
            _mm256_and_si256(texels, _mm256_set1_epi16(static_cast<short>(0xFF00)))};
}

// Eight pixels of four taps whose weights (in 1/65536) are none below 0, in 16-bit lanes: each channel in
// the top byte of its lane multiplied, keeping the high half (a term in 1/256 of a channel, rounded down),
// the terms summed with saturation (none is negative, so a sum held at 65535 is a channel above 255) and
// rounded. The rounding down loses up to 4/256 of a channel: half of it is given back, in the odd lanes as
// finish has it (see Finish).
inline __attribute__((always_inline)) __m256i WeighTops(const TopBytes* taps, const TapWeights<true>& w,
                                                        __m256i finish) {
    auto low = [&](int k) { return _mm256_mulhi_epu16(taps[k].even, w.low[k]); };
    auto high = [&](int k) { return _mm256_mulhi_epu16(taps[k].odd, w.high[k]); };
    // Summed as two pairs: the additions of each pair wait on no other.
    const __m256i lows =
        _mm256_adds_epu16(_mm256_adds_epu16(low(0), low(1)),
                          _mm256_adds_epu16(_mm256_adds_epu16(low(2), low(3)), _mm256_set1_epi16(128 + 2)));
    const __m256i highs = _mm256_adds_epu16(_mm256_adds_epu16(high(0), high(1)),
                                            _mm256_adds_epu16(_mm256_adds_epu16(high(2), high(3)), finish));
    // The even channels' top bytes moved down, the odd ones' taken as they lie.
    return _mm256_blendv_epi8(_mm256_srli_epi16(lows, 8), highs,
                              _mm256_set1_epi16(static_cast<short>(0xFF00)));
}

inline __attribute__((always_inline)) __m256i WeighEightFine(const __m256i* texels, const TapWeights<true>& w,
                                                             __m256i finish) {
    const TopBytes taps[4] = {Tops(texels[0]), Tops(texels[1]), Tops(texels[2]), Tops(texels[3])};
    return WeighTops(taps, w, finish);
}

template <bool Fine>
inline __attribute__((always_inline)) __m256i WeighTaps(const __m256i* texels, const TapWeights<Fine>& w,
                                                        __m256i finish) {
    if constexpr (Fine) {
        return WeighEightFine(texels, w, finish);
    } else {
        return _mm256_or_si256(WeighEight(texels[0], texels[1], texels[2], texels[3], w.w01, w.w23), finish);
    }
}

// What finishes a row's weighing: the target's alpha (RowWrite::destinationAlpha) is or-ed into its pixels
// before the weighed ones are added, and where it is 255 the sum's alpha is 255 whatever either is. The
// coarse weighing's pixels are or-ed with it, the fine weighing's odd lanes given back their half of a
// channel, and in the alpha lanes 65535, which holds those sums there. Any other alpha is or-ed into the
// target's pixels first (OrAlpha).
template <bool Fine>
__m256i Finish(const RowWrite& write) {
    const bool opaque = write.add && write.destinationAlpha == 0xFF000000u;
    if constexpr (Fine) {
        return _mm256_set1_epi32(
            static_cast<int>(opaque ? 0xFFFF0000u | (128 + 2) : 0x00010001u * (128 + 2)));
    } else {
        return _mm256_set1_epi32(static_cast<int>(opaque ? 0xFF000000u : 0u));
    }
}

// Or-s any other target alpha than Finish takes into the count pixels from argb that a row adds to.
inline void OrAlpha(const RowWrite& write, std::uint32_t* argb, int count) {
    if (write.add && write.destinationAlpha != 0 && write.destinationAlpha != 0xFF000000u) {
        for (int i = 0; i < count; ++i) {
            argb[i] |= write.destinationAlpha;
        }
    }
}

// Eight pixels from i of a run of count put into argb, added to what is there when Add; past the run's
// end, masked off.
template <bool Add>
inline void Put(std::uint32_t* argb, int count, int i, __m256i pixels) {
    std::uint32_t* at = argb + i;
    if (i + 8 <= count) {
        if (Add) {
            pixels = _mm256_adds_epu8(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), pixels);
        return;
    }
    const __m256i mask =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    if (Add) {
        pixels = _mm256_adds_epu8(pixels, _mm256_maskload_epi32(reinterpret_cast<const int*>(at), mask));
    }
    _mm256_maskstore_epi32(reinterpret_cast<int*>(at), mask, pixels);
}

// Whether a texture's size is a power of two: a coordinate times it is then exact, so a sum of such
// products is the product of the sum, rounded alike.
inline bool Exact(float size) {
    return size >= 1.0f && size <= 65536.0f && std::has_single_bit(static_cast<unsigned>(size)) &&
           static_cast<float>(static_cast<unsigned>(size)) == size;
}

// What a tap's windowed reads keep through a row ...
struct WindowRow {
    __m256 step, width;
    __m256i lastWindows; // the last column a read of eight may start at
    __m256i alpha;
    // Pixel i's way along a run as the ramp makes it (i x step) times the width, for a linear tap in 1/256
    // of a texel: with the run's start so scaled, one addition gives the texel coordinate the ramp's sum
    // times the width gives, since the width is a power of two.
    alignas(32) float along[kRampLength + 8];
};

// ... and through a run, as RowReads has them.
struct WindowRun {
    __m256 scaled; // the ramp's start times the width
    __m256i repeats;
    const std::uint32_t* row;
    int first;
};

// Eight texels of a windowed run from pixel i: one read of the eight from the first pixel's column,
// held inside the row (the columns all lie at or after it), and a shuffle. In the run's last eight, the
// pixels past its end read any texels of the eight. Without Alpha, the texture's alpha is read as it is;
// Plain, the run has no repeats before its columns and no read of eight from them passes the row's end.
template <bool Alpha, bool Plain>
inline __attribute__((always_inline)) __m256i ReadWindowEnd(const WindowRow& tap, const WindowRun& run,
                                                            int i) {
    const __m256 s = _mm256_add_ps(run.scaled, _mm256_load_ps(tap.along + i));
    __m256i x = _mm256_cvttps_epi32(s), first = _mm256_broadcastd_epi32(_mm256_castsi256_si128(x));
    if (!Plain) {
        x = _mm256_sub_epi32(x, run.repeats);
        first = _mm256_min_epi32(_mm256_sub_epi32(first, run.repeats), tap.lastWindows);
    }
    // A column inside the row is never negative: taken unsigned, it needs no widening to address the row.
    const auto column = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(first));
    const __m256i texels = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run.row + column)), _mm256_sub_epi32(x, first));
    return Alpha ? _mm256_or_si256(texels, tap.alpha) : texels;
}

// The same from pixel i, not the run's last eight when they pass its end: a plain read where the columns
// are consecutive (only when Consecutive: without it, no tap's are).
template <bool Alpha, bool Plain = false, bool Consecutive = true>
inline __attribute__((always_inline)) __m256i ReadWindow(const WindowRow& tap, const WindowRun& run, int i) {
    if (Consecutive && run.first >= 0) {
        const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run.row + run.first + i));
        return Alpha ? _mm256_or_si256(texels, tap.alpha) : texels;
    }
    return ReadWindowEnd<Alpha, Plain>(tap, run, i);
}

// A linearly filtered tap's reads along a run whose pixels all lie on one pair of texel rows, moving right
// by less than one texel a pixel, with no edge in reach: eight pixels from two reads of eight in each row
// and shuffles, as ReadLinearStage reads them.
struct LinearRun {
    __m256 start; // the ramp's start in 1/256 of a texel
    const std::uint32_t* upper;
    const std::uint32_t* lower;
    __m256i down;       // the lower row's weight (in 1/256) in every 16-bit lane
    __m256i downScaled; // the same times 128, as MixScaled takes it
    bool mixed;         // the lower row weighs anything
    // At one texel a pixel with consecutive columns: the columns from the first pixel's on, all read with
    // one weight across (times 128 in every 16-bit lane).
    bool unit;
    int column;
    __m256i scaled;
    int from; // the first pixel read so: 8 when the run starts left of the first texel centre, else 0
    // From 0 all the same when that start lies within a texel of the centre: the first eight pixels' columns
    // then lie from -1 on, read from column 0, and column -1 is the texture's column left.
    bool edge;
    int left;
};

// A coordinate in 1/256 of a texel from the texel centres, as FixedTexels makes it.
inline int FixedTexel(float v) {
    const __m128 held =
        _mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_set_ss(-kCoordinateLimit)), _mm_set_ss(kCoordinateLimit));
    return _mm_cvtss_si32(_mm_sub_ss(_mm_mul_ss(held, _mm_set_ss(256.0f)), _mm_set_ss(128.0f)));
}

// Sets run up for a linear tap along count pixels from its ramps; false when the run is not such a run.
// The texel coordinates change monotonically, so their ends tell the rows and the edges. Pixels seven apart
// lie within 7 x rate + 2^-22 x (the last + 32) texels as windowed runs do; their fixed coordinates within
// 256 times that and 2 more: within 7 - 4/256 texels, their columns lie within 7.
inline bool LinearWindowed(const PointStage& tap, Ramp u, Ramp v, int count, LinearRun* run) {
    const float last = static_cast<float>(count - 1);
    const float s0 = u.start * tap.width, s1 = (u.start + last * u.step) * tap.width;
    const float t0 = v.start * tap.height, t1 = (v.start + last * v.step) * tap.height;
    const float rate = u.step * tap.width;
    const int fixedT = FixedTexel(t0), first = FixedTexel(s0);
    const TexelSource& source = tap.source;
    // At one texel a pixel, coordinates that ConsecutiveFrom finds consecutive and their fixed ones less
    // half a texel stay exact, so the columns move by one a pixel.
    // Their fixed coordinates then lie 256 apart with the same rounding (it keeps to even, and 256 is),
    // so every pixel's weight across is the first's.
    run->unit = ConsecutiveFrom(RunStage(tap, u, v), count) >= 0;
    const bool near = rate >= 0.0f && s1 < 65536.0f &&
                      (7.0f * rate + (s1 + 64.0f) / (1 << 20) <= 7.0f - 4.0f / 256 || run->unit);
    if (!near || !Exact(tap.width) || fixedT != FixedTexel(t1) || (FixedTexel(s1) >> 8) > source.width - 9) {
        return false;
    }
    // At the left edge, the first eight pixels are read as ReadLinearStage reads them, the others so when
    // the ninth lies right of the first texel centre (with room for the kernel's rounding of its coordinate).
    run->from = 0;
    run->edge = false;
    if (first < 0) {
        if (count <= 8 || FixedTexel((u.start + 8.0f * u.step) * tap.width) < 2) {
            return false;
        }
        run->edge = first >= -256;
        run->from = run->edge ? 0 : 8;
    }
    run->left = source.wrapU ? source.width - 1 : 0;
    auto address = [&](int row) {
        return reinterpret_cast<const std::uint32_t*>(
            source.bits + (source.wrapV ? row & (source.height - 1) : std::clamp(row, 0, source.height - 1)) *
                              source.pitch);
    };
    run->start = _mm256_set1_ps(u.start * tap.width * 256.0f);
    run->upper = address(fixedT >> 8);
    run->lower = address((fixedT >> 8) + 1);
    run->down = _mm256_set1_epi16(static_cast<short>(fixedT & 255));
    run->downScaled = _mm256_set1_epi16(static_cast<short>((fixedT & 255) << 7));
    run->mixed = (fixedT & 255) != 0;
    run->column = first >> 8;
    run->scaled = _mm256_set1_epi16(static_cast<short>((first & 255) << 7));
    return true;
}

// The fixed coordinates (as FixedTexels makes them, needing no holding here) of eight pixels of a linear
// tap's run from pixel i.
inline __m256i LinearFixed(const WindowRow& tap, const LinearRun& run, int i) {
    return _mm256_cvtps_epi32(
        _mm256_sub_ps(_mm256_add_ps(run.start, _mm256_load_ps(tap.along + i)), _mm256_set1_ps(128.0f)));
}

// Texels a (at columns x, from -1 on) and b (at x + 1) of eight pixels in a texel row, read from column 0:
// where x is -1, a is the row's column left.
inline void EdgeTexels(const LinearRun& run, const std::uint32_t* row, __m256i x, __m256i* a, __m256i* b) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
    *a = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(texels, _mm256_max_epi32(x, zero)),
                            _mm256_set1_epi32(static_cast<int>(row[run.left])), _mm256_cmpgt_epi32(zero, x));
    *b = _mm256_permutevar8x32_epi32(texels, _mm256_sub_epi32(x, _mm256_set1_epi32(-1)));
}

// The first eight pixels of a linear tap's edge run, as ReadLinearWindow reads the others.
template <bool Alpha>
inline __m256i ReadLinearEdge(const WindowRow& tap, const LinearRun& run) {
    const __m256i fixed = LinearFixed(tap, run, 0);
    const __m256i x = _mm256_srai_epi32(fixed, 8);
    __m256i wLow, wHigh;
    SpreadWeights(_mm256_and_si256(fixed, _mm256_set1_epi32(255)), &wLow, &wHigh);
    __m256i a, b, low, high;
    EdgeTexels(run, run.upper, x, &a, &b);
    MixAcross(a, b, wLow, wHigh, &low, &high);
    if (run.mixed) {
        __m256i lowerLow, lowerHigh;
        EdgeTexels(run, run.lower, x, &a, &b);
        MixAcross(a, b, wLow, wHigh, &lowerLow, &lowerHigh);
        low = MixLanes(low, lowerLow, run.down);
        high = MixLanes(high, lowerHigh, run.down);
    }
    const __m256i texels = _mm256_packus_epi16(low, high);
    return Alpha ? _mm256_or_si256(texels, tap.alpha) : texels;
}

// Eight pixels of a linear tap's run from pixel i; in its last eight, the pixels past its end read any
// texels.
template <bool Alpha>
inline __attribute__((always_inline)) __m256i ReadLinearWindow(const WindowRow& tap, const LinearRun& run,
                                                               int i) {
    const __m256i fixed = LinearFixed(tap, run, i);
    const __m256i x = _mm256_srai_epi32(fixed, 8);
    const __m256i first = _mm256_broadcastd_epi32(_mm256_castsi256_si128(x));
    const __m256i offset = _mm256_sub_epi32(x, first);
    const int at = _mm256_cvtsi256_si32(first);
    auto load = [&](const std::uint32_t* row, int column) {
        return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + column)),
                                           offset);
    };
    __m256i wLow, wHigh;
    SpreadWeights(_mm256_and_si256(fixed, _mm256_set1_epi32(255)), &wLow, &wHigh);
    __m256i low, high;
    MixAcross(load(run.upper, at), load(run.upper, at + 1), wLow, wHigh, &low, &high);
    if (run.mixed) {
        __m256i lowerLow, lowerHigh;
        MixAcross(load(run.lower, at), load(run.lower, at + 1), wLow, wHigh, &lowerLow, &lowerHigh);
        low = MixLanes(low, lowerLow, run.down);
        high = MixLanes(high, lowerHigh, run.down);
    }
    const __m256i texels = _mm256_packus_epi16(low, high);
    return Alpha ? _mm256_or_si256(texels, tap.alpha) : texels;
}

// MixLanes for weights below 256 given as 128 w: the rounding multiply of b - a by 128 w gives
// ((b - a) w + 128) >> 8, which added to a is MixLanes' sum over 256, rounded down.
inline __m256i MixScaled(__m256i a, __m256i b, __m256i scaledWeight) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), scaledWeight));
}

// Texels a and b (and c and d of the lower row) of eight pixels mixed across by their weights (times 128)
// and down, each channel rounded and left in the top byte of its own 16-bit lane.
template <bool Alpha>
inline __attribute__((always_inline)) TopBytes MixTops(const WindowRow& tap, const LinearRun& run, __m256i a,
                                                       __m256i b, __m256i c, __m256i d, __m256i scaled) {
    auto even = [&](__m256i t) { return _mm256_and_si256(t, _mm256_set1_epi16(0xFF)); };
    auto odd = [&](__m256i t) { return _mm256_srli_epi16(t, 8); };
    auto top = [&](__m256i mixed) { return _mm256_slli_epi16(mixed, 8); };
    TopBytes tops;
    if (run.mixed) {
        tops = {top(MixScaled(MixScaled(even(a), even(b), scaled), MixScaled(even(c), even(d), scaled),
                              run.downScaled)),
                top(MixScaled(MixScaled(odd(a), odd(b), scaled), MixScaled(odd(c), odd(d), scaled),
                              run.downScaled))};
    } else {
        tops = {top(MixScaled(even(a), even(b), scaled)), top(MixScaled(odd(a), odd(b), scaled))};
    }
    if (Alpha) {
        tops.odd = _mm256_or_si256(tops.odd, tap.alpha);
    }
    return tops;
}

// The same pixels as ReadLinearWindow, in the form the fine weighing takes: each channel mixed in its own
// 16-bit lane as MixAcross mixes it.
template <bool Alpha>
inline __attribute__((always_inline)) TopBytes ReadLinearWindowTops(const WindowRow& tap,
                                                                    const LinearRun& run, int i) {
    const __m256i fixed = LinearFixed(tap, run, i);
    const __m256i x = _mm256_srai_epi32(fixed, 8);
    const __m256i first = _mm256_broadcastd_epi32(_mm256_castsi256_si128(x));
    const __m256i offset = _mm256_sub_epi32(x, first);
    const int at = _mm256_cvtsi256_si32(first);
    auto load = [&](const std::uint32_t* row, int column) {
        return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + column)),
                                           offset);
    };
    // Each pixel's weight (below 256) times 128 in both 16-bit lanes of its own.
    const __m256i w = _mm256_and_si256(fixed, _mm256_set1_epi32(255));
    const __m256i scaled = _mm256_slli_epi16(_mm256_or_si256(w, _mm256_slli_epi32(w, 16)), 7);
    const __m256i a = load(run.upper, at), b = load(run.upper, at + 1);
    const __m256i c = run.mixed ? load(run.lower, at) : a, d = run.mixed ? load(run.lower, at + 1) : b;
    return MixTops<Alpha>(tap, run, a, b, c, d, scaled);
}

// The same for the first eight pixels of an edge run.
template <bool Alpha>
inline TopBytes ReadLinearEdgeTops(const WindowRow& tap, const LinearRun& run) {
    const __m256i fixed = LinearFixed(tap, run, 0);
    const __m256i x = _mm256_srai_epi32(fixed, 8);
    const __m256i w = _mm256_and_si256(fixed, _mm256_set1_epi32(255));
    const __m256i scaled = _mm256_slli_epi16(_mm256_or_si256(w, _mm256_slli_epi32(w, 16)), 7);
    __m256i a, b, c, d;
    EdgeTexels(run, run.upper, x, &a, &b);
    c = a, d = b;
    if (run.mixed) {
        EdgeTexels(run, run.lower, x, &c, &d);
    }
    return MixTops<Alpha>(tap, run, a, b, c, d, scaled);
}

// The same for a unit run, from pixel i: plain reads of the consecutive columns.
template <bool Alpha>
inline __attribute__((always_inline)) TopBytes ReadLinearUnitTops(const WindowRow& tap, const LinearRun& run,
                                                                  int i) {
    auto load = [&](const std::uint32_t* row, int column) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + column));
    };
    const int at = run.column + i;
    const __m256i a = load(run.upper, at), b = load(run.upper, at + 1);
    const __m256i c = run.mixed ? load(run.lower, at) : a, d = run.mixed ? load(run.lower, at + 1) : b;
    return MixTops<Alpha>(tap, run, a, b, c, d, run.scaled);
}

template <bool Alpha, bool Unit>
inline __attribute__((always_inline)) TopBytes ReadLinearTops(const WindowRow& tap, const LinearRun& run,
                                                              int i) {
    if constexpr (Unit) {
        return ReadLinearUnitTops<Alpha>(tap, run, i);
    } else {
        return ReadLinearWindowTops<Alpha>(tap, run, i);
    }
}

// Eight pixels' windowed reads in every tap as a run keeps them for the rows after it: each tap's first
// column and the low three bits of each pixel's column less it, all a lane permute reads of them.
struct WindowGroup {
    std::uint32_t columns[4];
    std::uint8_t offsets[4][8];
};

// The four taps of a Gaussian row in the lanes of vectors, tap k in lane k: what each run of the row sets
// its reads up from, all taps at once.
struct TapLanes {
    __m256d uBase, uDx, uDy, vBase, vDx, vDy;
    __m256d uDyY, vDyY; // dy times the row
    __m128 uStep, vStep, width, height;
    __m128 across, down; // where reads stop being inside: the size, or kCoordinateLimit when repeated
    __m128i repeatMask;  // the bits of a column above the texture's width when repeated across, else 0
    __m128i lastWindow;  // the last column a read of eight may start at
    __m128 windowSpan;   // 7 x the rate in texels a pixel
    int pointTaps;       // bit k: tap k reads by point sampling
    int windowTaps;      // bit k: a point tap at 0 .. 1 texel a pixel on a texture at least 8 texels wide
    int unitTaps;        // bit k: a point tap at exactly one texel a pixel on a power-of-two width
    bool opaque;         // some tap reads a texture without alpha
    WindowRow windows[4];
    alignas(16) float du[4], dv[4]; // uStep and vStep
    __m128i lineMask;               // a texel row's bits within the texture: height - 1 when repeated down
    __m256i bits, pitches;          // each texture's first texel row and its pitch, in 64-bit lanes
    bool level;                     // no tap's v changes across (its dx is 0)
    // On a level row from a column at or right of 0, where dx times the column is the same zero for every
    // run: the v half of every run's set-up, as RunSetUp makes it.
    bool levelRow;
    __m128 rowV;                     // v at the runs' starts
    __m128 rowInside;                // all ones where the texel row lies inside the texture
    alignas(32) __m256i rowPointers; // the texel rows
    bool rising; // every tap is windowed and its u never falls across (its dx is 0 or more)
    // Windowed rows from one column read the same columns where no tap's u changes down: a row from the
    // column of the row before takes its reads from ones kept, through as many runs as the rows so far.
    bool steady;  // no tap's u changes down (its dy is 0)
    bool keeping; // a windowed row from keptFrom was drawn, and the reads of its first keptRuns are kept
    int keptFrom;
    int keptRuns;
    int keptLongest;     // the longest windowed row from there so far ...
    __m128i keptRepeats; // ... and its repeats
    static constexpr int kKeptRuns = 32;
    WindowGroup kept[kKeptRuns * kRampLength / 8];

    explicit TapLanes(const PointStage* taps) {
        const PointStage &a = taps[0], &b = taps[1], &c = taps[2], &d = taps[3];
        uBase = _mm256_setr_pd(a.u.base, b.u.base, c.u.base, d.u.base);
        uDx = _mm256_setr_pd(a.u.dx, b.u.dx, c.u.dx, d.u.dx);
        uDy = _mm256_setr_pd(a.u.dy, b.u.dy, c.u.dy, d.u.dy);
        vBase = _mm256_setr_pd(a.v.base, b.v.base, c.v.base, d.v.base);
        vDx = _mm256_setr_pd(a.v.dx, b.v.dx, c.v.dx, d.v.dx);
        vDy = _mm256_setr_pd(a.v.dy, b.v.dy, c.v.dy, d.v.dy);
        uStep = _mm256_cvtpd_ps(uDx), vStep = _mm256_cvtpd_ps(vDx);
        width = _mm_setr_ps(a.width, b.width, c.width, d.width);
        height = _mm_setr_ps(a.height, b.height, c.height, d.height);
        auto size = [](bool repeated, float size) { return repeated ? kCoordinateLimit : size; };
        across = _mm_setr_ps(size(a.source.wrapU, a.width), size(b.source.wrapU, b.width),
                             size(c.source.wrapU, c.width), size(d.source.wrapU, d.width));
        down = _mm_setr_ps(size(a.source.wrapV, a.height), size(b.source.wrapV, b.height),
                           size(c.source.wrapV, c.height), size(d.source.wrapV, d.height));
        auto mask = [](const PointStage& tap) { return tap.source.wrapU ? ~(tap.source.width - 1) : 0; };
        repeatMask = _mm_setr_epi32(mask(a), mask(b), mask(c), mask(d));
        lastWindow =
            _mm_setr_epi32(a.source.width - 8, b.source.width - 8, c.source.width - 8, d.source.width - 8);
        const __m128 rate = _mm_mul_ps(uStep, width);
        windowSpan = _mm_mul_ps(rate, _mm_set1_ps(7.0f));
        const int within = _mm_movemask_ps(
            _mm_and_ps(_mm_cmpge_ps(rate, _mm_setzero_ps()), _mm_cmple_ps(rate, _mm_set1_ps(1.0f))));
        const int unit = _mm_movemask_ps(_mm_cmpeq_ps(rate, _mm_set1_ps(1.0f)));
        _mm_store_ps(du, uStep);
        _mm_store_ps(dv, vStep);
        auto lines = [](const PointStage& tap) { return tap.source.wrapV ? tap.source.height - 1 : -1; };
        lineMask = _mm_setr_epi32(lines(a), lines(b), lines(c), lines(d));
        auto address = [](const PointStage& tap) {
            return static_cast<long long>(reinterpret_cast<std::uintptr_t>(tap.source.bits));
        };
        bits = _mm256_setr_epi64x(address(a), address(b), address(c), address(d));
        pitches = _mm256_setr_epi64x(a.source.pitch, b.source.pitch, c.source.pitch, d.source.pitch);
        level = a.v.dx == 0.0 && b.v.dx == 0.0 && c.v.dx == 0.0 && d.v.dx == 0.0;
        levelRow = false;
        pointTaps = windowTaps = unitTaps = 0;
        opaque = false;
        for (int k = 0; k < 4; ++k) {
            const TexelSource& source = taps[k].source;
            opaque = opaque || source.opaque;
            WindowRow& window = windows[k];
            window.step = _mm256_set1_ps(static_cast<float>(taps[k].u.dx));
            window.width = _mm256_set1_ps(taps[k].width);
            window.lastWindows = _mm256_set1_epi32(source.width - 8);
            window.alpha = _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0);
            const __m256 scale = _mm256_set1_ps(taps[k].linear ? taps[k].width * 256.0f : taps[k].width);
            for (int i = 0; i < kRampLength + 8; i += 8) {
                _mm256_store_ps(window.along + i, _mm256_mul_ps(_mm256_mul_ps(Index(i), window.step), scale));
            }
            if (taps[k].linear) {
                continue;
            }
            pointTaps |= 1 << k;
            windowTaps |= source.width >= 8 && Exact(taps[k].width) ? within & (1 << k) : 0;
            unitTaps |= (source.width & (source.width - 1)) == 0 ? unit & (1 << k) : 0;
        }
        rising = windowTaps == 15 && a.u.dx >= 0.0 && b.u.dx >= 0.0 && c.u.dx >= 0.0 && d.u.dx >= 0.0;
        steady = a.u.dy == 0.0 && b.u.dy == 0.0 && c.u.dy == 0.0 && d.u.dy == 0.0;
        keeping = false;
    }

    // Whether this row is no longer than a windowed row from its column that Windowed passed, on a level
    // row inside the textures down, and then its repeats. Every end of its runs lies at or left of that
    // row's, so every test Windowed makes passes as that row's did, with the same repeats.
    bool KeptWindowed(const PixelRow& row, __m128i* repeats) const {
        if (!keeping || row.x0 != keptFrom || row.count > keptLongest || !levelRow ||
            _mm_movemask_ps(rowInside) != 15) {
            return false;
        }
        *repeats = keptRepeats;
        return true;
    }

    // Whether every run of this row reads windowed in every tap, told from the row's ends; then whether
    // every run is plain, and each tap's repeats before its runs. Along a rising level row inside the
    // textures down, every rounding is monotonic: each run's start lies at or right of the first run's and
    // each end at or left of the last run's or the one before it, so where those bounds pass RunSetUp's
    // tests (each holds on a span of coordinates when it holds at the span's ends), every run's do. No tap's
    // columns are then consecutive: at one texel a pixel, the spread passes 7.
    bool Windowed(const PixelRow& row, bool* plain, __m128i* repeats) const {
        if (!rising || !levelRow || _mm_movemask_ps(rowInside) != 15) {
            return false;
        }
        const int lastRun = (row.count - 1) / kRampLength * kRampLength;
        auto end = [&](int at, int count) {
            return _mm_mul_ps(
                _mm_add_ps(U0(row.x0 + at), _mm_mul_ps(_mm_set1_ps(static_cast<float>(count - 1)), uStep)),
                width);
        };
        const __m128 s0 = _mm_mul_ps(U0(row.x0), width);
        const __m128 lastEnd = end(lastRun, row.count - lastRun);
        const __m128 fullEnd = lastRun == 0 ? lastEnd : end(lastRun - kRampLength, kRampLength);
        // The greater end (neither one unordered).
        const __m128 s1 = _mm_max_ps(lastEnd, fullEnd);
        const __m128i last = _mm_cvttps_epi32(s1);
        const __m128i repeat = _mm_and_si128(_mm_cvttps_epi32(s0), repeatMask);
        const __m128 spread = _mm_add_ps(
            windowSpan, _mm_mul_ps(_mm_add_ps(s1, _mm_set1_ps(64.0f)), _mm_set1_ps(1.0f / (1 << 20))));
        const __m128 within = _mm_and_ps(
            _mm_and_ps(_mm_cmpge_ps(s0, _mm_setzero_ps()), _mm_cmplt_ps(s1, across)),
            _mm_and_ps(_mm_cmple_ps(spread, _mm_set1_ps(7.0f)), _mm_cmplt_ps(s1, _mm_set1_ps(65536.0f))));
        const __m128i same = _mm_cmpeq_epi32(repeat, _mm_and_si128(last, repeatMask));
        if (_mm_movemask_ps(_mm_and_ps(_mm_and_ps(within, _mm_cmpord_ps(lastEnd, fullEnd)),
                                       _mm_castsi128_ps(same))) != 15) {
            return false;
        }
        *plain = _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(
                     _mm_cmpgt_epi32(last, lastWindow), _mm_cmpeq_epi32(repeat, _mm_setzero_si128())))) == 15;
        *repeats = repeat;
        return true;
    }

    void AtRow(int y, int x) {
        const __m256d row = _mm256_set1_pd(static_cast<double>(y));
        uDyY = _mm256_mul_pd(uDy, row);
        vDyY = _mm256_mul_pd(vDy, row);
        levelRow = level && x >= 0;
        if (levelRow) {
            rowV = V0(x);
            // Down a level run, t is the same at both ends.
            const __m128 t = _mm_mul_ps(rowV, height);
            rowInside = _mm_and_ps(_mm_cmpge_ps(t, _mm_setzero_ps()), _mm_cmplt_ps(t, down));
            rowPointers = Rows(_mm_cvttps_epi32(t));
        }
    }

    // Plane::At's sums in its order, then to floats as RampAt makes them.
    __m128 U0(int x) const {
        const __m256d column = _mm256_set1_pd(static_cast<double>(x));
        return _mm256_cvtpd_ps(_mm256_add_pd(_mm256_add_pd(uBase, _mm256_mul_pd(uDx, column)), uDyY));
    }
    __m128 V0(int x) const {
        const __m256d column = _mm256_set1_pd(static_cast<double>(x));
        return _mm256_cvtpd_ps(_mm256_add_pd(_mm256_add_pd(vBase, _mm256_mul_pd(vDx, column)), vDyY));
    }

    // Each tap's texel row (its first column) of whole t.
    __m256i Rows(__m128i t) const {
        const __m128i line = _mm_and_si128(t, lineMask);
        return _mm256_add_epi64(bits, _mm256_mul_epi32(_mm256_cvtepi32_epi64(line), pitches));
    }
};

struct KeptLanes {
    std::uint64_t triangle = 0;
    PointStage taps[4];
    std::optional<TapLanes> lanes;
};

// LanesAt's lanes of another triangle's taps, or of taps compared byte for byte: out of line, as of a
// numbered triangle's rows only the first comes here.
__attribute__((noinline)) TapLanes& NewLanes(KeptLanes& kept, const PointStage* taps,
                                             std::uint64_t triangle) {
    static_assert(std::is_trivially_copyable_v<PointStage>);
    if (triangle != 0 || !kept.lanes || kept.triangle != 0 ||
        std::memcmp(kept.taps, taps, sizeof kept.taps) != 0) {
        std::memcpy(kept.taps, taps, sizeof kept.taps);
        kept.lanes.emplace(taps);
    }
    kept.triangle = triangle;
    return *kept.lanes;
}

// The lanes of the taps this thread's last row was drawn with, which the other rows of its triangle share:
// known by the triangle's number where the rows have one, else by comparing the taps byte for byte (their
// numbers so bit for bit: bytes between members that differ only make the lanes again).
inline __attribute__((always_inline)) TapLanes& LanesAt(const PointStage* taps, std::uint64_t triangle, int y,
                                                         int x) {
    thread_local KeptLanes kept;
    TapLanes& lanes =
        triangle != 0 && triangle == kept.triangle ? *kept.lanes : NewLanes(kept, taps, triangle);
    lanes.AtRow(y, x);
    return lanes;
}

// One run of count pixels from column x of the row, for every tap: RunStage's ramps, which taps read
// inside (as ReadsInside tells) and which of those windowed (as Windowed tells, with rounding allowed for).
struct RunSetUp {
    int inside;
    int windowed;
    int plain;       // bit k: tap k's run has no repeats and its last read of eight starts inside the row
    int consecutive; // bit k: tap k's columns are consecutive (firsts[k] is not -1)
    // Each tap's ramps' start, and where it reads inside, its repeats before the run, the first column
    // when its columns are consecutive (else -1) and its texel row.
    alignas(16) float us[4];
    alignas(16) float vs[4];
    alignas(16) float ss[4]; // us times the widths
    alignas(16) std::int32_t repeats[4];
    alignas(16) std::int32_t firsts[4];
    alignas(32) const std::uint32_t* rows[4];
    bool linearFirst; // the first tap filters linearly, its run in linear
    LinearRun linear;

    RunSetUp(const TapLanes& lanes, const PointStage* taps, int x, int count) {
        const __m128 u0 = lanes.U0(x);
        const __m128 last = _mm_set1_ps(static_cast<float>(count - 1));
        const __m128 s0 = _mm_mul_ps(u0, lanes.width);
        const __m128 s1 = _mm_mul_ps(_mm_add_ps(u0, _mm_mul_ps(last, lanes.uStep)), lanes.width);
        const __m128 zero = _mm_setzero_ps();
        __m128 in = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(s0, zero), _mm_cmpge_ps(s1, zero)),
                               _mm_and_ps(_mm_cmplt_ps(s0, lanes.across), _mm_cmplt_ps(s1, lanes.across)));
        const __m128i end = _mm_cvttps_epi32(s1);
        const __m128i repeat = _mm_and_si128(_mm_cvttps_epi32(s0), lanes.repeatMask);
        __m128i same = _mm_cmpeq_epi32(repeat, _mm_and_si128(end, lanes.repeatMask));
        __m128 v0;
        if (lanes.levelRow) {
            v0 = lanes.rowV;
            in = _mm_and_ps(in, lanes.rowInside);
            _mm256_store_si256(reinterpret_cast<__m256i*>(rows), lanes.rowPointers);
        } else {
            v0 = lanes.V0(x);
            const __m128 t0 = _mm_mul_ps(v0, lanes.height);
            const __m128 t1 = _mm_mul_ps(_mm_add_ps(v0, _mm_mul_ps(last, lanes.vStep)), lanes.height);
            in = _mm_and_ps(
                in, _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(t0, zero), _mm_cmpge_ps(t1, zero)),
                               _mm_and_ps(_mm_cmplt_ps(t0, lanes.down), _mm_cmplt_ps(t1, lanes.down))));
            const __m128i row0 = _mm_cvttps_epi32(t0);
            same = _mm_and_si128(same, _mm_cmpeq_epi32(row0, _mm_cvttps_epi32(t1)));
            _mm256_store_si256(reinterpret_cast<__m256i*>(rows), lanes.Rows(row0));
        }
        inside = _mm_movemask_ps(_mm_and_ps(in, _mm_castsi128_ps(same))) & lanes.pointTaps;
        // The coordinates of pixels seven apart lie 7 x rate texels apart, and less than 2^-22 x (the last
        // one + 32) more for their rounding (2^-20 leaves room): when that stays within 7 texels, so do
        // their columns, and one read of eight from the first one's serves them.
        const __m128 spread = _mm_add_ps(
            lanes.windowSpan, _mm_mul_ps(_mm_add_ps(s1, _mm_set1_ps(64.0f)), _mm_set1_ps(1.0f / (1 << 20))));
        windowed = inside & lanes.windowTaps &
                   _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(spread, _mm_set1_ps(7.0f)),
                                              _mm_cmplt_ps(s1, _mm_set1_ps(65536.0f))));
        plain = _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(
            _mm_cmpgt_epi32(end, lanes.lastWindow), _mm_cmpeq_epi32(repeat, _mm_setzero_si128()))));
        // ConsecutiveFrom's test for the taps at one texel a pixel that read inside (so s0 >= 0): s0's
        // fraction is of few enough bits when it is still exact added to the whole texels to the run's end,
        // below 2^24 (at least 1, so the sum less that end is exact).
        const __m128 whole = _mm_floor_ps(s0);
        const __m128 fraction = _mm_sub_ps(s0, whole);
        const __m128 reach = _mm_add_ps(whole, _mm_set1_ps(static_cast<float>(count)));
        consecutive =
            inside & lanes.unitTaps &
            _mm_movemask_ps(_mm_and_ps(_mm_cmpeq_ps(_mm_sub_ps(_mm_add_ps(reach, fraction), reach), fraction),
                                       _mm_cmplt_ps(reach, _mm_set1_ps(16777216.0f))));
        windowed |= consecutive & lanes.windowTaps;
        _mm_store_ps(us, u0);
        _mm_store_ps(ss, s0);
        _mm_store_ps(vs, v0);
        _mm_store_si128(reinterpret_cast<__m128i*>(repeats), repeat);
        // Consecutive columns lie within seven of each other too.
        const __m128i bit = _mm_setr_epi32(1, 2, 4, 8);
        const __m128i consecutiveLanes =
            _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(consecutive), bit), bit);
        _mm_store_si128(reinterpret_cast<__m128i*>(firsts),
                        _mm_blendv_epi8(_mm_set1_epi32(-1), _mm_sub_epi32(_mm_cvttps_epi32(s0), repeat),
                                        consecutiveLanes));
        linearFirst = taps[0].linear && LinearWindowed(taps[0], U(lanes, 0), V(lanes, 0), count, &linear);
    }

    Ramp U(const TapLanes& lanes, int k) const { return {us[k], lanes.du[k]}; }
    Ramp V(const TapLanes& lanes, int k) const { return {vs[k], lanes.dv[k]}; }

    // The windowed reads of tap k, which reads inside.
    WindowRun Window(int k) const {
        return {_mm256_set1_ps(ss[k]), _mm256_set1_epi32(repeats[k]), rows[k], firsts[k]};
    }

    // The reads of tap k, which reads inside.
    RowReads Reads(const TapLanes& lanes, const PointStage& tap, int k) const {
        const TexelSource& source = tap.source;
        const WindowRow& row = lanes.windows[k];
        const WindowRun run = Window(k);
        return {_mm256_set1_ps(us[k]),
                row.step,
                row.width,
                run.repeats,
                _mm256_set1_epi32(source.width - 1),
                run.row,
                source.width - 8,
                row.alpha,
                run.first};
    }
};

// The same with a linear first tap under weights below 1: its pixels go to the weighing unpacked, read by
// plain reads on a unit run.
template <bool Alpha, bool Plain, bool Add, bool Consecutive, bool Unit>
void LinearTopsRun(const WindowRow* taps, const RunSetUp& run, const WindowRun* runs,
                   const TapWeights<true>& w, __m256i finish, std::uint32_t* out, int count, int from) {
    auto read = [&](int k, int i) {
        return Tops(ReadWindow<Alpha, Plain, Consecutive>(taps[k], runs[k], i));
    };
    int i = from;
    if (run.linear.edge) {
        const TopBytes tops[4] = {ReadLinearEdgeTops<Alpha>(taps[0], run.linear), read(1, i), read(2, i),
                                  read(3, i)};
        Put<Add>(out, count, i, WeighTops(tops, w, finish));
        i += 8;
    }
    for (; i + 8 <= count; i += 8) {
        const TopBytes tops[4] = {ReadLinearTops<Alpha, Unit>(taps[0], run.linear, i), read(1, i), read(2, i),
                                  read(3, i)};
        Put<Add>(out, count, i, WeighTops(tops, w, finish));
    }
    if (i < count) {
        const TopBytes tops[4] = {ReadLinearTops<Alpha, Unit>(taps[0], run.linear, i),
                                  Tops(ReadWindowEnd<Alpha, Plain>(taps[1], runs[1], i)),
                                  Tops(ReadWindowEnd<Alpha, Plain>(taps[2], runs[2], i)),
                                  Tops(ReadWindowEnd<Alpha, Plain>(taps[3], runs[3], i))};
        Put<Add>(out, count, i, WeighTops(tops, w, finish));
    }
}

// Eight pixels at a time from pixel from of a run whose taps all read windowed through runs, the first one
// perhaps linearly filtered (Linear, through linear): the common case, with no choice per read. Without
// Alpha, no tap reads a texture without alpha; Plain, every point tap's run is; Add, the pixels are added
// to the target's; without Consecutive, no tap's columns are consecutive.
template <bool Fine, bool Alpha, bool Plain, bool Linear, bool Add, bool Consecutive>
inline __attribute__((always_inline)) void
WindowedPixels(const WindowRow* taps, const WindowRun* runs, const LinearRun* linear,
               const TapWeights<Fine>& w, __m256i finish, std::uint32_t* out, int count, int from) {
    auto read = [&](int k, int i) { return ReadWindow<Alpha, Plain, Consecutive>(taps[k], runs[k], i); };
    auto first = [&](int i) {
        if constexpr (Linear) {
            return ReadLinearWindow<Alpha>(taps[0], *linear, i);
        } else {
            return read(0, i);
        }
    };
    int i = from;
    if constexpr (Linear) {
        if (linear->edge) {
            const __m256i texels[4] = {ReadLinearEdge<Alpha>(taps[0], *linear), read(1, i), read(2, i),
                                       read(3, i)};
            Put<Add>(out, count, i, WeighTaps<Fine>(texels, w, finish));
            i += 8;
        }
    }
#pragma GCC unroll 2
    for (; i + 8 <= count; i += 8) {
        const __m256i texels[4] = {first(i), read(1, i), read(2, i), read(3, i)};
        Put<Add>(out, count, i, WeighTaps<Fine>(texels, w, finish));
    }
    if (i < count) {
        const __m256i texels[4] = {Linear ? first(i) : ReadWindowEnd<Alpha, Plain>(taps[0], runs[0], i),
                                   ReadWindowEnd<Alpha, Plain>(taps[1], runs[1], i),
                                   ReadWindowEnd<Alpha, Plain>(taps[2], runs[2], i),
                                   ReadWindowEnd<Alpha, Plain>(taps[3], runs[3], i)};
        Put<Add>(out, count, i, WeighTaps<Fine>(texels, w, finish));
    }
}

// The same over a run set up by run.
template <bool Fine, bool Alpha, bool Plain, bool Linear, bool Add, bool Consecutive>
void WindowedRun(const WindowRow* taps, const RunSetUp& run, const TapWeights<Fine>& w, __m256i finish,
                 std::uint32_t* out, int count, int from) {
    const WindowRun runs[4] = {run.Window(0), run.Window(1), run.Window(2), run.Window(3)};
    if constexpr (Fine && Linear) {
        (run.linear.unit ? LinearTopsRun<Alpha, Plain, Add, Consecutive, true>
                         : LinearTopsRun<Alpha, Plain, Add, Consecutive, false>)(taps, run, runs, w, finish,
                                                                                 out, count, from);
        return;
    }
    WindowedPixels<Fine, Alpha, Plain, Linear, Add, Consecutive>(taps, runs, &run.linear, w, finish, out,
                                                                 count, from);
}

// Calls f with each flag as a std::bool_constant, in order.
template <typename F>
inline void WithFlags(F&& f) {
    f();
}

template <typename F, typename... Flags>
inline void WithFlags(F&& f, bool flag, Flags... flags) {
    WithFlags(
        [&](auto... rest) {
            if (flag) {
                f(std::true_type{}, rest...);
            } else {
                f(std::false_type{}, rest...);
            }
        },
        flags...);
}

// The same, choosing its form.
template <bool Fine, bool Linear>
void WindowedRun(bool alpha, bool plain, const WindowRow* taps, const RunSetUp& run,
                 const TapWeights<Fine>& w, const RowWrite& write, __m256i finish, std::uint32_t* out,
                 int count, int from) {
    WithFlags(
        [&](auto withAlpha, auto isPlain, auto add, auto consecutive) {
            WindowedRun<Fine, withAlpha(), isPlain(), Linear, add(), consecutive()>(taps, run, w, finish, out,
                                                                                    count, from);
        },
        alpha, plain, write.add, run.consecutive != 0);
}

// Keeps the reads of a windowed row's run from column x (its first) as ReadWindowEnd reads them (the same,
// where the run is plain), through all its kRampLength pixels: those past its end are read only by a
// longer run of a later row, as that run's own reads would read them.
void KeepRun(const TapLanes& lanes, int x, const std::int32_t* repeats, WindowGroup* groups) {
    alignas(16) float starts[4];
    _mm_store_ps(starts, _mm_mul_ps(lanes.U0(x), lanes.width));
    // Each offset's low byte to the first four bytes of its half, then the two halves' together.
    const __m256i pick = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4,
                                          8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i halves = _mm256_setr_epi32(0, 4, 0, 0, 0, 0, 0, 0);
    for (int k = 0; k < 4; ++k) {
        const WindowRow& tap = lanes.windows[k];
        const __m256 start = _mm256_set1_ps(starts[k]);
        const __m256i repeat = _mm256_set1_epi32(repeats[k]);
        for (int g = 0; g < kRampLength / 8; ++g) {
            const __m256i x = _mm256_sub_epi32(
                _mm256_cvttps_epi32(_mm256_add_ps(start, _mm256_load_ps(tap.along + 8 * g))), repeat);
            const __m256i first =
                _mm256_min_epi32(_mm256_broadcastd_epi32(_mm256_castsi256_si128(x)), tap.lastWindows);
            const __m256i offsets = _mm256_and_si256(_mm256_sub_epi32(x, first), _mm256_set1_epi32(7));
            groups[g].columns[k] = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(first));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(groups[g].offsets[k]),
                             _mm256_castsi256_si128(
                                 _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(offsets, pick), halves)));
        }
    }
}

// Eight pixels of a kept row's tap k from its texel row.
template <bool Alpha>
inline __attribute__((always_inline)) __m256i ReadKept(const WindowRow& tap, const std::uint32_t* row,
                                                       const WindowGroup& group, int k) {
    const __m256i texels = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + group.columns[k])),
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(group.offsets[k]))));
    return Alpha ? _mm256_or_si256(texels, tap.alpha) : texels;
}

// A kept row's count pixels, from its texel rows.
template <bool Fine, bool Alpha, bool Add>
void KeptPixels(const TapLanes& lanes, const WindowGroup* groups, const std::uint32_t* const* rows,
                const TapWeights<Fine>& w, __m256i finish, std::uint32_t* out, int count) {
    // The rows in registers: the pixels put could otherwise be where they lie.
    const std::uint32_t *const row0 = rows[0], *const row1 = rows[1], *const row2 = rows[2],
                               *const row3 = rows[3];
    const WindowRow* taps = lanes.windows;
    auto weigh = [&](const WindowGroup& group) __attribute__((always_inline)) {
        const __m256i texels[4] = {
            ReadKept<Alpha>(taps[0], row0, group, 0), ReadKept<Alpha>(taps[1], row1, group, 1),
            ReadKept<Alpha>(taps[2], row2, group, 2), ReadKept<Alpha>(taps[3], row3, group, 3)};
        return WeighTaps<Fine>(texels, w, finish);
    };
    int i = 0;
#pragma GCC unroll 2
    for (; i + 8 <= count; i += 8, ++groups) {
        Put<Add>(out, count, i, weigh(*groups));
    }
    if (i < count) {
        Put<Add>(out, count, i, weigh(*groups));
    }
}

// A row whose runs all read windowed in every tap (TapLanes::Windowed), each run's reads set up as RunSetUp
// sets them up, or kept from the rows before.
template <bool Fine, bool Alpha, bool Plain, bool Add>
void WindowedRow(TapLanes& lanes, __m128i repeat, const TapWeights<Fine>& w, __m256i finish,
                 const PixelRow& row, std::uint32_t* argb) {
    alignas(32) const std::uint32_t* rows[4];
    alignas(16) std::int32_t repeats[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(rows), lanes.rowPointers);
    _mm_store_si128(reinterpret_cast<__m128i*>(repeats), repeat);
    const bool kept = lanes.keeping && row.x0 == lanes.keptFrom;
    if (!kept) {
        lanes.keeping = lanes.steady;
        lanes.keptFrom = row.x0;
        lanes.keptRuns = 0;
        lanes.keptLongest = 0;
        lanes.keptRepeats = repeat;
    }
    lanes.keptLongest = std::max(lanes.keptLongest, row.count);
    if (kept && row.count <= TapLanes::kKeptRuns * kRampLength) {
        for (; lanes.keptRuns * kRampLength < row.count; ++lanes.keptRuns) {
            KeepRun(lanes, row.x0 + lanes.keptRuns * kRampLength, repeats,
                    lanes.kept + lanes.keptRuns * (kRampLength / 8));
        }
        KeptPixels<Fine, Alpha, Add>(lanes, lanes.kept, rows, w, finish, argb, row.count);
        return;
    }
    for (int at = 0; at < row.count; at += kRampLength) {
        alignas(16) float starts[4];
        _mm_store_ps(starts, _mm_mul_ps(lanes.U0(row.x0 + at), lanes.width));
        auto run = [&](int k) {
            return WindowRun{_mm256_broadcast_ss(starts + k), _mm256_set1_epi32(repeats[k]), rows[k], -1};
        };
        const WindowRun runs[4] = {run(0), run(1), run(2), run(3)};
        WindowedPixels<Fine, Alpha, Plain, false, Add, false>(
            lanes.windows, runs, nullptr, w, finish, argb + at, std::min(kRampLength, row.count - at), 0);
    }
}

// The weights in registers as this thread's last row made them, which the other rows of its draw share.
template <bool Fine>
const TapWeights<Fine>& WeightsOf(const GaussianWeights& weights) {
    struct Kept {
        __m256i bits;
        std::optional<TapWeights<Fine>> w;
    };
    thread_local Kept kept;
    static_assert(sizeof weights.fine == sizeof(__m256i) && sizeof weights.coarse == sizeof(__m256i));
    const __m256i bits = _mm256_loadu_si256(
        reinterpret_cast<const __m256i*>(Fine ? static_cast<const void*>(weights.fine) : weights.coarse));
    if (!kept.w || _mm256_movemask_epi8(_mm256_cmpeq_epi8(bits, kept.bits)) != -1) {
        kept.bits = bits;
        kept.w.emplace(weights);
    }
    return *kept.w;
}

template <bool Fine>
void GaussianRows(const PointStage* taps, const GaussianWeights& weights, const PixelRow& row,
                  const RowWrite& write, std::uint64_t triangle, std::uint32_t* argb) {
    const TapWeights<Fine>& w = WeightsOf<Fine>(weights);
    const __m256i finish = Finish<Fine>(write);
    OrAlpha(write, argb, row.count);
    TapLanes& lanes = LanesAt(taps, triangle, row.y, row.x0);
    auto runAt = [&](int x, int count, int at) {
        std::uint32_t* out = argb + at;
        const RunSetUp run(lanes, taps, x, count);
        if (run.windowed == 15) {
            WindowedRun<Fine, false>(lanes.opaque, run.plain == 15, lanes.windows, run, w, write, finish, out,
                                     count, 0);
            return;
        }
        // A windowed linear first tap's run, perhaps from its ninth pixel; else every pixel read here.
        const bool linear = run.linearFirst && (run.windowed | 1) == 15;
        const int here = linear ? run.linear.from : count;
        // Windowed taps need their reads only in a last eight passing the run's end.
        const bool passesEnd = here > 0 && (here - 1) / 8 * 8 + 8 > count;
        const int reading = passesEnd ? run.inside : run.inside & ~run.windowed;
        RowReads reads[4];
        for (int k = 0; k < 4; ++k) {
            if ((reading >> k & 1) != 0) {
                reads[k] = run.Reads(lanes, taps[k], k);
            }
        }
        for (int i = 0; i < here; i += 8) {
            const __m256 index = Index(i);
            const bool last = i + 8 > count;
            __m256i texels[4];
            for (int k = 0; k < 4; ++k) {
                if ((run.windowed >> k & 1) != 0 && !last) {
                    texels[k] = ReadWindow<true>(lanes.windows[k], run.Window(k), i);
                } else if ((run.inside >> k & 1) != 0) {
                    texels[k] = ReadRun(reads[k], index, i, last);
                } else if (taps[k].linear) {
                    texels[k] = ReadLinearStage(RunStage(taps[k], run.U(lanes, k), run.V(lanes, k)), index,
                                                last ? count - i : 8);
                } else {
                    texels[k] = ReadStage(RunStage(taps[k], run.U(lanes, k), run.V(lanes, k)), index);
                }
            }
            if (write.add) {
                Put<true>(out, count, i, WeighTaps<Fine>(texels, w, finish));
            } else {
                Put<false>(out, count, i, WeighTaps<Fine>(texels, w, finish));
            }
        }
        if (linear) {
            WindowedRun<Fine, true>(lanes.opaque, (run.plain | 1) == 15, lanes.windows, run, w, write, finish,
                                    out, count, run.linear.from);
        }
    };
    // A row Windowed need not look at is read as one that is not plain, which any run may be.
    bool plain = false;
    __m128i repeats;
    if (!lanes.KeptWindowed(row, &repeats) && !lanes.Windowed(row, &plain, &repeats)) {
        ForEachRun(row, runAt);
        return;
    }
    WithFlags(
        [&](auto withAlpha, auto isPlain, auto add) {
            WindowedRow<Fine, withAlpha(), isPlain(), add()>(lanes, repeats, w, finish, row, argb);
        },
        lanes.opaque, plain, write.add);
}

} // namespace

void GaussianRowAvx2(const PointStage* taps, const GaussianWeights& weights, const PixelRow& row,
                     const RowWrite& write, std::uint64_t triangle, std::uint32_t* argb) {
    if (weights.unsignedFine) {
        GaussianRows<true>(taps, weights, row, write, triangle, argb);
    } else {
        GaussianRows<false>(taps, weights, row, write, triangle, argb);
    }
}

} // namespace Platform::Gpu

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
