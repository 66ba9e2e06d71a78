// Row kernels of the engine's pixel programs with AVX2 and FMA: eight pixels at a time, chosen only when the
// processor reports both.
#include "platform/gpu/ShaderKernels.h"

#include "platform/gpu/ShaderChain.h"
#include "platform/gpu/ShaderMath.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

// Only the kernels below use AVX2 and FMA: the shared inline helpers above keep the base instructions, so
// the copy of one the linker keeps runs on every processor. The file is built without contraction: a
// multiply and an add stay two roundings, and only the written fused steps fuse.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

namespace Platform::Gpu {
namespace {

#include "platform/gpu/ShaderChainOps.h"
#include "platform/gpu/TexelReadsAvx2.h"

#include "platform/gpu/RunReadsAvx2.h"

constinit const ChainOps kChainOps = MakeChainOps();

void RuleFade(const std::uint32_t* picture, const std::uint32_t* rule, const std::uint32_t* alpha, int count,
              std::uint32_t* argb) {
    const __m256i colour = _mm256_set1_epi32(0xFFFFFF);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i level =
            _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rule + i)), 24);
        const __m256i a = _mm256_i32gather_epi32(reinterpret_cast<const int*>(alpha), level, 4);
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picture + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(argb + i),
                            _mm256_or_si256(a, _mm256_and_si256(p, colour)));
    }
    ScalarShaderKernels().ruleFade(picture + i, rule + i, alpha, count - i, argb + i);
}

// One axis of the displacement's constants, in registers.
struct AxisConstants {
    __m256 scale, limit, inside, low, size;
};

inline AxisConstants ConstantsOf(const DisplaceConstants& c, int axis) {
    return {_mm256_set1_ps(c.scale[axis]), _mm256_set1_ps(c.limit[axis]), _mm256_set1_ps(c.inside[axis]),
            _mm256_set1_ps(c.low[axis]), _mm256_set1_ps(c.size[axis])};
}

// A channel (0 .. 255) over 255, rounded as the division rounds: the product by 1/255, held as the sum of
// two floats, rounded once. Checked for every channel value.
inline __m256 Over255(__m256 channel) {
    const __m256 high = _mm256_set1_ps(0x1.010102p-8f), low = _mm256_set1_ps(-0x1.fdfdfep-33f);
    return _mm256_fmadd_ps(channel, high, _mm256_mul_ps(channel, low));
}

// The noise channel's value (0 .. 255) of eight pixels as a displacement: the first steps of the plain
// displacement.
inline __m256 Scaled(const AxisConstants& c, __m256i channel) {
    // Twice the value is exact, so the fused step rounds once as the product and difference do.
    const __m256 value = Over255(_mm256_cvtepi32_ps(channel));
    const __m256 sign = _mm256_fmsub_ps(_mm256_set1_ps(2.0f), value, _mm256_set1_ps(1.0f));
    return _mm256_mul_ps(c.scale, sign);
}

// The rest: the coordinate moved by the displacement, held inside the picture, in texels.
inline __m256 Placed(const AxisConstants& c, __m256 scaled, __m256 coordinate) {
    __m256 r1 = _mm256_add_ps(scaled, coordinate);
    r1 = _mm256_min_ps(_mm256_set1_ps(kPixelRange), _mm256_max_ps(_mm256_set1_ps(-kPixelRange), r1));
    const __m256 r0 = _mm256_sub_ps(c.limit, r1);
    r1 = _mm256_blendv_ps(c.inside, r1, _mm256_cmp_ps(r0, _mm256_setzero_ps(), _CMP_GE_OQ));
    r1 = _mm256_blendv_ps(c.low, r1, _mm256_cmp_ps(r1, _mm256_setzero_ps(), _CMP_GE_OQ));
    return _mm256_mul_ps(r1, c.size);
}

// The steps of the plain displacement, on eight pixels: channel the noise channel's value (0 .. 255).
inline __m256 Displaced(const AxisConstants& c, __m256i channel, __m256 coordinate) {
    return Placed(c, Scaled(c, channel), coordinate);
}

// Whether every place Placed makes on the axis, in 0 .. limit or at inside or low, has its texel inside the
// size texels without rounding down or addressing, and clamping to the pixel range changes none: then
// HeldTexels makes the texels.
inline bool HeldPlain(const DisplaceConstants& c, int axis, int size) {
    const float limit = c.limit[axis], scale = c.size[axis], texels = static_cast<float>(size);
    return limit >= -kPixelRange && limit < kPixelRange && c.inside[axis] >= 0.0f && c.low[axis] >= 0.0f &&
           scale > 0.0f && limit * scale < texels && c.inside[axis] * scale < texels &&
           c.low[axis] * scale < texels;
}

// The texels of Placed's places where HeldPlain holds.
inline __m256i HeldTexels(const AxisConstants& c, __m256 scaled, __m256 coordinate) {
    __m256 r = _mm256_add_ps(scaled, coordinate);
    r = _mm256_blendv_ps(c.inside, r, _mm256_cmp_ps(r, c.limit, _CMP_LE_OQ));
    r = _mm256_blendv_ps(c.low, r, _mm256_cmp_ps(r, _mm256_setzero_ps(), _CMP_GE_OQ));
    return _mm256_cvttps_epi32(_mm256_mul_ps(r, c.size));
}

// The byte of each texel from bit shift (a multiple of 8), in one shuffle.
inline __m256i Channel(__m256i texels, int shift) {
    const char b = static_cast<char>(shift / 8), z = -1;
    return _mm256_shuffle_epi8(texels, _mm256_setr_epi8(b, z, z, z, b + 4, z, z, z, b + 8, z, z, z, b + 12, z, z, z,
                                                        b, z, z, z, b + 4, z, z, z, b + 8, z, z, z, b + 12, z, z, z));
}

inline __m256 DisplaceAxis(const DisplaceConstants& c, int axis, __m256i noise, __m256 coordinate) {
    return Displaced(ConstantsOf(c, axis), Channel(noise, 16 - 8 * axis), coordinate);
}

void Displace(const DisplaceConstants& constants, const std::uint32_t* noise, const float* u, const float* v,
              int count, float* s, float* t) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(noise + i));
        _mm256_storeu_ps(s + i, DisplaceAxis(constants, 0, texels, _mm256_loadu_ps(u + i)));
        _mm256_storeu_ps(t + i, DisplaceAxis(constants, 1, texels, _mm256_loadu_ps(v + i)));
    }
    ScalarShaderKernels().displace(constants, noise + i, u + i, v + i, count - i, s + i, t + i);
}

void Weigh(const std::uint32_t* const* taps, const std::int16_t (*weights)[4], int count,
           std::uint32_t* argb) {
    const __m256i w01 = PairWeights(weights[0], weights[1]), w23 = PairWeights(weights[2], weights[3]);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto load = [&](int k) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps[k] + i)); };
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(argb + i),
                            WeighEight(load(0), load(1), load(2), load(3), w01, w23));
    }
    const std::uint32_t* const rest[4] = {taps[0] + i, taps[1] + i, taps[2] + i, taps[3] + i};
    ScalarShaderKernels().weigh(rest, weights, count - i, argb + i);
}

void Scale(float* out, const float* in, float factor, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        _mm256_storeu_ps(out + i, _mm256_mul_ps(_mm256_loadu_ps(in + i), _mm256_set1_ps(factor)));
    }
    ScalarShaderKernels().scale(out + i, in + i, factor, count - i);
}

inline void Store(std::uint32_t* argb, int count, int i, __m256i pixels) {
    if (i + 8 <= count) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(argb + i), pixels);
    } else {
        StorePart(argb + i, count - i, pixels);
    }
}

// Eight pixels from i of a band row's run of count (fewer at its end; whole: eight inside it) into argb:
// under a blend (over), eights that are not all opaque go to aside instead, bit i / 8 of kept, to be laid
// over by LayOver when the run is worked, so the run's loops make no call.
inline void PutEight(bool over, std::uint32_t* argb, int count, int i, __m256i eight, bool whole,
                     std::uint32_t* aside, int& kept) {
    if (!over || _mm256_testc_si256(eight, _mm256_set1_epi32(static_cast<int>(0xFF000000u))) != 0) {
        if (whole) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(argb + i), eight);
        } else {
            Store(argb, count, i, eight);
        }
        return;
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(aside + i), eight);
    kept |= 1 << (i / 8);
}

inline void LayOver(const BandWrite& write, std::uint32_t* argb, int count, const std::uint32_t* aside,
                    int kept) {
    for (; kept != 0; kept &= kept - 1) {
        const int i = 8 * std::countr_zero(static_cast<unsigned>(kept));
        write.blend(argb + i, aside + i, std::min(8, count - i), 0xFFFFFFFFu, write.destinationAlpha);
    }
}

template <bool kShifted>
void RuleFadeRowOf(const PointStage& picture, const PointStage& rule, const RuleAlpha& alpha,
                   const PixelRow& row, std::uint32_t* argb) {
    const __m256i colour = _mm256_set1_epi32(0xFFFFFF),
                  top = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // The level in the top byte, moved up or down with saturation: one of the two moves is by 0.
    const __m256i up = _mm256_set1_epi32(std::max(alpha.shift, 0) << 24),
                  down = _mm256_set1_epi32(std::max(-alpha.shift, 0) << 24);
    auto fade = [&](__m256i level, __m256i texels) {
        __m256i a;
        if constexpr (kShifted) {
            a = _mm256_and_si256(_mm256_subs_epu8(_mm256_adds_epu8(level, up), down), top);
        } else {
            a = _mm256_i32gather_epi32(reinterpret_cast<const int*>(alpha.table),
                                       _mm256_srli_epi32(level, 24), 4);
        }
        return _mm256_or_si256(a, _mm256_and_si256(texels, colour));
    };
    // The engine draws both from the same coordinates on textures of one size.
    const bool shared = picture.u.base == rule.u.base && picture.u.dx == rule.u.dx &&
                        picture.u.dy == rule.u.dy && picture.width == rule.width;
    // Laid out alike and addressed alike too, the rule's reads are the picture's, in the rule's texture.
    const TexelSource &pictureSource = picture.source, &ruleSource = rule.source;
    const bool samePlaces =
        shared && picture.v.base == rule.v.base && picture.v.dx == rule.v.dx && picture.v.dy == rule.v.dy &&
        picture.height == rule.height && pictureSource.width == ruleSource.width &&
        pictureSource.height == ruleSource.height && pictureSource.pitch == ruleSource.pitch &&
        pictureSource.wrapU == ruleSource.wrapU && pictureSource.wrapV == ruleSource.wrapV;
    const __m256i ruleAlpha = _mm256_set1_epi32(ruleSource.opaque ? static_cast<int>(0xFF000000u) : 0);
    auto ruleInside = [&](const RunStage& ruleRun, int count, const RowReads& pictureReads,
                          RowReads* ruleReads) {
        if (!samePlaces) {
            return ReadsInside(ruleRun, count, ruleReads);
        }
        *ruleReads = pictureReads;
        ruleReads->row = reinterpret_cast<const std::uint32_t*>(
            ruleSource.bits + (reinterpret_cast<const std::uint8_t*>(pictureReads.row) - pictureSource.bits));
        ruleReads->alpha = ruleAlpha;
        return true;
    };
    ForEachRunOf(picture, row, [&](int x, int count, int at, const RunLanes& lanes, int j) {
        std::uint32_t* out = argb + at;
        const RunStage pictureRun = lanes.Run(picture, j);
        const RunStage ruleRun =
            samePlaces ? RunStage(rule, pictureRun.u, pictureRun.v) : RunStage(rule, x, row.y);
        const bool inside = (lanes.inside >> j & 1) != 0;
        RowReads pictureReads, ruleReads;
        if (inside) {
            pictureReads = lanes.Reads(picture, j);
        }
        if (inside && ruleInside(ruleRun, count, pictureReads, &ruleReads)) {
            const bool consecutive = pictureReads.first >= 0 && ruleReads.first >= 0;
            if (consecutive) {
                // The next row reads the texels just below, from rows the processor has not seen: fetched
                // meanwhile, a cache line of each texture per sixteen pixels.
                const char* pictureBelow =
                    reinterpret_cast<const char*>(pictureReads.row + pictureReads.first) +
                    pictureSource.pitch;
                const char* ruleBelow =
                    reinterpret_cast<const char*>(ruleReads.row + ruleReads.first) + ruleSource.pitch;
                for (int i = 0; i < count; i += 16) {
                    _mm_prefetch(pictureBelow + 4 * i, _MM_HINT_T0);
                    _mm_prefetch(ruleBelow + 4 * i, _MM_HINT_T0);
                }
            }
            int i = 0;
            if (consecutive) {
                const std::uint32_t *pictureTexels = pictureReads.row + pictureReads.first,
                                    *ruleTexels = ruleReads.row + ruleReads.first;
                for (; i + 8 <= count; i += 8) {
                    const __m256i level =
                        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ruleTexels + i)),
                                        ruleReads.alpha);
                    const __m256i texels =
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pictureTexels + i));
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), fade(level, texels));
                }
            }
            for (; i < count; i += 8) {
                const __m256 index = Index(i);
                const bool last = i + 8 > count;
                const __m256i columns = ColumnsAt(pictureReads, index, last);
                const __m256i level =
                    ReadColumns(ruleReads, shared ? columns : ColumnsAt(ruleReads, index, last));
                Store(out, count, i, fade(level, ReadColumns(pictureReads, columns)));
            }
            return;
        }
        for (int i = 0; i < count; i += 8) {
            const __m256 index = Index(i);
            Store(out, count, i, fade(ReadStage(ruleRun, index), ReadStage(pictureRun, index)));
        }
    });
}

void RuleFadeRow(const PointStage& picture, const PointStage& rule, const RuleAlpha& alpha,
                 const PixelRow& row, std::uint32_t* argb) {
    if (alpha.shifted) {
        RuleFadeRowOf<true>(picture, rule, alpha, row, argb);
    } else {
        RuleFadeRowOf<false>(picture, rule, alpha, row, argb);
    }
}

// Whether a ramp stays finite over count pixels: it is monotonic, so its ends tell.
inline bool Finite(const Ramp& ramp, int count) {
    const float last = ramp.start + static_cast<float>(count - 1) * ramp.step;
    return std::isfinite(ramp.start) && std::isfinite(last);
}

// Lanes whose places from low to high on the axis stay in 0 .. its limit (and 8), their texels inside the
// size texels: bit j for lane j.
inline int InsideLanes(const DisplaceConstants& c, int axis, __m256 low, __m256 high, int size) {
    const __m256 in =
        _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(low, _mm256_setzero_ps(), _CMP_GE_OQ),
                                    _mm256_cmp_ps(high, _mm256_set1_ps(c.limit[axis]), _CMP_LE_OQ)),
                      _mm256_and_ps(_mm256_cmp_ps(high, _mm256_set1_ps(kPixelRange), _CMP_LE_OQ),
                                    _mm256_cmp_ps(_mm256_mul_ps(high, _mm256_set1_ps(c.size[axis])),
                                                  _mm256_set1_ps(static_cast<float>(size)), _CMP_LT_OQ)));
    return _mm256_movemask_ps(in);
}

// Whether each coordinate of the lanes' ramps from origin, at every index from first to last, displaced by
// least .. most on the axis, stays in 0 .. its limit (and 8), its texel inside the size texels: as
// DisplacedInsideLanes tells for a run.
inline bool DisplacedInside(const DisplaceConstants& c, int axis, __m256 origin, __m256 step, __m256 first,
                            __m256 last, __m256 least, __m256 most, int size) {
    int inside = 0xFF;
    for (const __m256 index : {first, last}) {
        const __m256 coordinate = _mm256_add_ps(origin, _mm256_mul_ps(index, step));
        const __m256 low = _mm256_add_ps(least, coordinate), high = _mm256_add_ps(most, coordinate);
        inside &= InsideLanes(c, axis, low, high, size);
    }
    return inside == 0xFF;
}

// The lengths of the eight runs of a row from pixel at, run j in lane j (0 or less past the row's end).
inline __m256i RunCounts(const PixelRow& row, int at) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_min_epi32(_mm256_set1_epi32(kRampLength),
                            _mm256_sub_epi32(_mm256_set1_epi32(row.count - at),
                                             _mm256_mullo_epi32(lane, _mm256_set1_epi32(kRampLength))));
}

// Finite for the ramps of eight runs from starts by step, of counts pixels: bit j for lane j.
inline int FiniteLanes(const float* starts, float step, __m256i counts) {
    const __m256 start = _mm256_load_ps(starts);
    const __m256 last = _mm256_add_ps(
        start, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(counts, _mm256_set1_epi32(1))),
                             _mm256_set1_ps(step)));
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256 infinity = _mm256_set1_ps(INFINITY);
    return _mm256_movemask_ps(_mm256_and_ps(_mm256_cmp_ps(_mm256_and_ps(start, magnitude), infinity, _CMP_LT_OQ),
                                            _mm256_cmp_ps(_mm256_and_ps(last, magnitude), infinity, _CMP_LT_OQ)));
}

// Whether each coordinate along the ramps of eight runs from starts by step, of counts pixels, displaced on
// the axis, stays in 0 .. its limit (and 8), its texel inside the size texels (bit j for lane j): then it is
// neither held nor moved, and rounds down by truncation. The ramp, the displacement (at most the scale either
// way) and rounding are monotonic, so the ends tell.
inline int DisplacedInsideLanes(const DisplaceConstants& c, int axis, const float* starts, float step,
                                __m256i counts, int size) {
    const __m256 start = _mm256_load_ps(starts), steps = _mm256_set1_ps(step);
    const __m256 first = _mm256_add_ps(start, _mm256_mul_ps(_mm256_setzero_ps(), steps)),
                 last = _mm256_add_ps(
                     start, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(counts, _mm256_set1_epi32(1))),
                                          steps));
    const __m256 reach = _mm256_set1_ps(std::abs(c.scale[axis]));
    const __m256 low = _mm256_sub_ps(_mm256_min_ps(first, last), reach),
                 high = _mm256_add_ps(_mm256_max_ps(first, last), reach);
    return InsideLanes(c, axis, low, high, size);
}

// The least (or, with most, the greatest) of each byte over eight values, in every lane.
inline __m256i LeastBytes(__m256i v, bool most) {
    auto pick = [most](__m256i a, __m256i b) { return most ? _mm256_max_epu8(a, b) : _mm256_min_epu8(a, b); };
    v = pick(v, _mm256_permute2x128_si256(v, v, 1));
    v = pick(v, _mm256_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    return pick(v, _mm256_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
}

// Eight texels of one texture row at columns x (inside it): one read of eight from the lesser of the first
// and last column (the least where the columns run one way) and a shuffle, else a gather.
inline __m256i FetchFromRow(const std::uint32_t* texels, int width, __m256i x) {
    const __m256i x0 = _mm256_min_epi32(_mm256_broadcastd_epi32(_mm256_castsi256_si128(x)),
                                        _mm256_permutevar8x32_epi32(x, _mm256_set1_epi32(7)));
    const __m256i offset = _mm256_sub_epi32(x, x0);
    const int first = _mm256_cvtsi256_si32(x0);
    if (_mm256_testz_si256(offset, _mm256_set1_epi32(~7)) != 0 && first <= width - 8) {
        return _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + first)), offset);
    }
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), x, 4);
}

// FetchTexels, with the test of one row first: texels of several rows are gathered straight away.
inline __m256i FetchPlaces(const TexelSource& source, __m256i x, __m256i y) {
    const __m256i y0 = _mm256_broadcastd_epi32(_mm256_castsi256_si128(y));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(y, y0)) == -1) {
        return FetchFromRow(
            reinterpret_cast<const std::uint32_t*>(source.bits + _mm256_cvtsi256_si32(y0) * source.pitch),
            source.width, x);
    }
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(source.pitch / 4)), x);
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(source.bits), index, 4);
}

// About the texel row a stage reads at pixel x, y, for fetching ahead: inside the texture.
inline int TexelRowAt(const PointStage& stage, int x, int y) {
    const double t = stage.v.At(x, y) * stage.height;
    const int rows = stage.source.height;
    if (!(t >= 0.0 && t < static_cast<double>(kCoordinateLimit))) {
        return 0;
    }
    return stage.source.wrapV ? static_cast<int>(t) & (rows - 1) : std::min(static_cast<int>(t), rows - 1);
}

// A stage's ramps over up to eight runs of a row, as RunLanes makes them, without its reads.
struct RunRamps {
    float uStep, vStep;
    alignas(32) float us[8];
    alignas(32) float vs[8];

    RunRamps() = default;
    RunRamps(const PointStage& stage, const PixelRow& row, int at) {
        const __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(row.x0 + at),
                                            _mm256_slli_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), 6));
        static_assert(kRampLength == 64);
        _mm256_store_ps(us, RampsAt(stage.u, xs, row.y));
        _mm256_store_ps(vs, RampsAt(stage.v, xs, row.y));
        uStep = static_cast<float>(stage.u.dx);
        vStep = static_cast<float>(stage.v.dx);
    }
};

// Runs of a piece of a row (bit j of runs: run j, as lanes and pictureLanes set it up) whose noise lies along
// the row, read texel by texel inside one noise row, and whose picture coordinate down stays the same along
// the run, finite as the constants: each run reads the picture's texel row of its first noise green, but for
// eight pixels of another green. What the runs share is set up once, and the texel rows of their greens
// worked out together.
void StaticNoiseAlong(const PointStage& picture, const PointStage& noise, const DisplaceConstants& constants,
                      const PixelRow& row, int at, int runs, const RunLanes& lanes,
                      const RunRamps& pictureLanes, std::uint32_t* argb, const BandWrite& write) {
    const AxisConstants across = ConstantsOf(constants, 0), down = ConstantsOf(constants, 1);
    const TexelSource& source = picture.source;
    const TexelSource& noiseSource = noise.source;
    const __m256i width = _mm256_set1_epi32(source.width), height = _mm256_set1_epi32(source.height);
    const __m256i alpha = _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0);
    // Kept here, not read again after each store of pixels.
    const int pictureWidth = source.width;
    // Finite coordinates and constants keep every displaced coordinate far inside the limit: rounding down
    // and addressing do.
    auto texel = [&](__m256 place, __m256i size, bool wrap) {
        return Address(_mm256_cvttps_epi32(_mm256_floor_ps(place)), size, wrap);
    };
    auto noiseTexelsOf = [&](int j) {
        return reinterpret_cast<const std::uint32_t*>(noiseSource.bits + lanes.lines[j] * noiseSource.pitch) +
               lanes.firsts[j];
    };
    alignas(32) std::uint32_t firsts[8] = {};
    for (int bits = runs; bits != 0; bits &= bits - 1) {
        const int j = std::countr_zero(static_cast<unsigned>(bits));
        firsts[j] = *noiseTexelsOf(j);
    }
    const __m256 vStep = _mm256_set1_ps(pictureLanes.vStep);
    alignas(32) std::int32_t lines[8];
    _mm256_store_si256(
        reinterpret_cast<__m256i*>(lines),
        texel(Placed(
                  down, Scaled(down, Channel(_mm256_load_si256(reinterpret_cast<const __m256i*>(firsts)), 8)),
                  _mm256_add_ps(_mm256_load_ps(pictureLanes.vs), _mm256_mul_ps(_mm256_setzero_ps(), vStep))),
              height, source.wrapV));
    // The next row reads about the same noise texels in the next noise row: fetched meanwhile.
    const std::uint8_t* noiseBelow =
        noiseSource.bits + TexelRowAt(noise, row.x0 + at, row.y + 1) * noiseSource.pitch;
    alignas(32) std::int32_t columns[kRampLength];
    alignas(32) std::uint32_t aside[kRampLength];
    const bool over = write.blend != nullptr;
    const int interiors =
        DisplacedInsideLanes(constants, 0, pictureLanes.us, pictureLanes.uStep, RunCounts(row, at), source.width);
    const bool heldPlain = HeldPlain(constants, 0, source.width);
    for (; runs != 0; runs &= runs - 1) {
        const int j = std::countr_zero(static_cast<unsigned>(runs));
        const int from = at + j * kRampLength, count = std::min(kRampLength, row.count - from);
        const int wholeEnd = count & ~7;
        std::uint32_t* out = argb + from;
        int kept = 0;
        const Ramp u{pictureLanes.us[j], pictureLanes.uStep};
        const __m256 v = Along({pictureLanes.vs[j], pictureLanes.vStep}, Index(0));
        const std::uint32_t* noiseTexels = noiseTexelsOf(j);
        const __m256i greens = _mm256_set1_epi32(static_cast<int>(firsts[j] & 0xFF00u));
        const int y = lines[j];
        const auto* pictureRow = reinterpret_cast<const std::uint32_t*>(source.bits + y * source.pitch);
        // The next row reads about the same texels of the picture's next row: fetched meanwhile.
        const std::uint8_t* below = source.bits + std::min(y + 1, source.height - 1) * source.pitch;
        const char* noiseAhead = reinterpret_cast<const char*>(noiseBelow) + 4 * lanes.firsts[j];
#pragma GCC unroll 4
        for (int i = 0; i < count; i += 16) {
            _mm_prefetch(noiseAhead + 4 * i, _MM_HINT_T0);
        }
        const bool interior = (interiors >> j & 1) != 0;
        // The next row reads about the texels below the run's own, wherever its noise moves them: those
        // fetched meanwhile, a cache line per eight pixels, stepping along from the run's first texel.
        const float ownStart = u.start * constants.size[0];
        const float ownStep = std::clamp(32.0f * u.step * constants.size[0], -65536.0f, 65536.0f);
        std::uintptr_t ahead =
            reinterpret_cast<std::uintptr_t>(below) +
            4 * static_cast<std::uintptr_t>(_mm256_cvtsi256_si32(Address(
                    _mm256_cvttps_epi32(_mm256_set1_ps(ownStart)), width, source.wrapU)));
        const auto aheadStep = static_cast<std::intptr_t>(static_cast<int>(ownStep));
        // The places first, then the reads: no read waits on the arithmetic. differ: the bits in which some
        // noise texel of the run differs from the first's green. Only the noise's red and green are read, so
        // its alpha is left as it lies; the noise of whole eights is read again from its row, and that of the
        // last eight, addressed, kept.
        __m256i differ = _mm256_setzero_si256(), lastNoise = _mm256_setzero_si256();
        __m256 index = Index(0);
        auto eight = [&](int i, bool inside, bool last, bool held = false) __attribute__((always_inline)) {
            if (last) {
                lastNoise = ReadRun(lanes.Reads(noise, j), index, i, true);
            }
            const __m256i n =
                last ? lastNoise : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(noiseTexels + i));
            const __m256 coordinate = Along(u, index);
            _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_T0);
            ahead += static_cast<std::uintptr_t>(aheadStep);
            const __m256i place =
                inside ? _mm256_cvttps_epi32(_mm256_mul_ps(
                             _mm256_add_ps(Scaled(across, Channel(n, 16)), coordinate), across.size))
                : held ? HeldTexels(across, Scaled(across, Channel(n, 16)), coordinate)
                       : texel(Displaced(across, Channel(n, 16), coordinate), width, source.wrapU);
            _mm256_store_si256(reinterpret_cast<__m256i*>(columns + i), place);
            differ = _mm256_or_si256(differ, _mm256_xor_si256(n, greens));
            index = _mm256_add_ps(index, _mm256_set1_ps(8.0f));
        };
        int whole = 0;
        if (interior) {
            for (; whole < wholeEnd; whole += 8) {
                eight(whole, true, false);
            }
        } else if (heldPlain) {
            for (; whole < wholeEnd; whole += 8) {
                eight(whole, false, false, true);
            }
        }
        // Pixels past the run's end, in its last eight, are addressed: only they may leave it.
        for (int i = whole; i < count; i += 8) {
            eight(i, false, i + 8 > count);
        }
        // Eight pixels that all hold the first green read the picture's row of it.
        const bool oneGreen = _mm256_testz_si256(differ, _mm256_set1_epi32(0xFF00)) != 0;
        auto noiseAt = [&](int i) {
            return i < wholeEnd ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(noiseTexels + i))
                                : lastNoise;
        };
        auto firstGreen = [&](int i) {
            return _mm256_testz_si256(_mm256_xor_si256(noiseAt(i), greens), _mm256_set1_epi32(0xFF00)) != 0;
        };
        // The whole eights' loop made for laying over and for storing, so that it does not test which.
        auto oneRow = [&]<bool kOver>() {
            for (int i = 0; i < wholeEnd; i += 8) {
                const __m256i place = _mm256_load_si256(reinterpret_cast<const __m256i*>(columns + i));
                PutEight(kOver, out, count, i,
                         _mm256_or_si256(FetchFromRow(pictureRow, pictureWidth, place), alpha), true, aside,
                         kept);
            }
        };
        int i = 0;
        if (oneGreen) {
            if (over) {
                oneRow.template operator()<true>();
            } else {
                oneRow.template operator()<false>();
            }
            i = wholeEnd;
        }
        for (; i < count; i += 8) {
            const __m256i place = _mm256_load_si256(reinterpret_cast<const __m256i*>(columns + i));
            __m256i fetched;
            if (oneGreen || firstGreen(i)) {
                fetched = FetchFromRow(pictureRow, pictureWidth, place);
            } else {
                fetched = FetchPlaces(source, place,
                                      texel(Displaced(down, Channel(noiseAt(i), 8), v), height, source.wrapV));
            }
            PutEight(over, out, count, i, _mm256_or_si256(fetched, alpha), false, aside, kept);
        }
        LayOver(write, out, count, aside, kept);
    }
}

// The exponent of each value's lowest set bit, as a normal float's (lower for a subnormal, 127 for zero):
// the value is a whole multiple of 2 to it.
inline __m256i LowestBitExponents(__m256 values) {
    const __m256i bits = _mm256_castps_si256(values);
    const __m256i exponent = _mm256_and_si256(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(0xFF));
    const __m256i significand =
        _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x7FFFFF)), _mm256_set1_epi32(0x800000));
    // The lowest set bit alone, a power of two, as a float: its exponent field is its place.
    const __m256i lowest =
        _mm256_and_si256(significand, _mm256_sub_epi32(_mm256_setzero_si256(), significand));
    const __m256i place = _mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(lowest)), 23);
    const __m256i low = _mm256_sub_epi32(_mm256_add_epi32(exponent, place), _mm256_set1_epi32(127 + 150));
    return _mm256_blendv_epi8(low, _mm256_set1_epi32(127),
                              _mm256_castps_si256(_mm256_cmp_ps(values, _mm256_setzero_ps(), _CMP_EQ_OQ)));
}

// Whether every value of the ramps from starts by step, at indices up to reach either way, is worked out
// without rounding: the starts and the step are whole multiples of one power of two, and the values stay
// below 2^24 times it.
inline bool ExactRamps(__m256 starts, float step, int reach) {
    const __m256i quantum =
        _mm256_min_epi32(LowestBitExponents(starts), LowestBitExponents(_mm256_set1_ps(step)));
    const __m256i field = _mm256_min_epi32(
        _mm256_max_epi32(_mm256_add_epi32(quantum, _mm256_set1_epi32(24 + 127)), _mm256_set1_epi32(1)),
        _mm256_set1_epi32(254));
    const __m256 bound = _mm256_castsi256_ps(_mm256_slli_epi32(field, 23));
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256 farthest = _mm256_add_ps(_mm256_and_ps(starts, magnitude),
                                          _mm256_set1_ps(static_cast<float>(reach) * std::abs(step)));
    return _mm256_movemask_ps(_mm256_cmp_ps(farthest, bound, _CMP_LT_OQ)) == 0xFF;
}

// Whether ramps from values at starts, by step, lie on one line: each value where lane 0's ramp reaches it.
// The differences are exact in double.
inline bool OneLine(__m256 starts, __m256 values, float step) {
    const __m256d step2 = _mm256_set1_pd(step);
    const __m256d start0 = _mm256_set1_pd(_mm256_cvtss_f32(starts)),
                  value0 = _mm256_set1_pd(_mm256_cvtss_f32(values));
    int on = 0;
    for (const int half : {0, 1}) {
        const __m256d s =
            _mm256_cvtps_pd(half == 0 ? _mm256_castps256_ps128(starts) : _mm256_extractf128_ps(starts, 1));
        const __m256d v =
            _mm256_cvtps_pd(half == 0 ? _mm256_castps256_ps128(values) : _mm256_extractf128_ps(values, 1));
        on |= _mm256_movemask_pd(_mm256_cmp_pd(_mm256_sub_pd(v, value0),
                                               _mm256_mul_pd(_mm256_sub_pd(s, start0), step2), _CMP_EQ_OQ))
              << 4 * half;
    }
    return on == 0xFF;
}

// Whether ramps from values at starts, by step, give every lane the same value at each screen column within
// reach: one ramp, or ramps on one line worked out without rounding.
inline bool RampsAlike(__m256 starts, __m256 values, float step, int reach) {
    const __m256 same =
        _mm256_and_ps(_mm256_cmp_ps(starts, _mm256_set1_ps(_mm256_cvtss_f32(starts)), _CMP_EQ_OQ),
                      _mm256_cmp_ps(values, _mm256_set1_ps(_mm256_cvtss_f32(values)), _CMP_EQ_OQ));
    return _mm256_movemask_ps(same) == 0xFF ||
           (OneLine(starts, values, step) && ExactRamps(values, step, reach));
}

// Eight vectors turned: m[k]'s lane r to m[r]'s lane k. Written out step by step, so that the vectors stay
// in registers.
inline void Turned(__m256i* m) {
    const __m256i t0 = _mm256_unpacklo_epi32(m[0], m[1]), t1 = _mm256_unpackhi_epi32(m[0], m[1]);
    const __m256i t2 = _mm256_unpacklo_epi32(m[2], m[3]), t3 = _mm256_unpackhi_epi32(m[2], m[3]);
    const __m256i t4 = _mm256_unpacklo_epi32(m[4], m[5]), t5 = _mm256_unpackhi_epi32(m[4], m[5]);
    const __m256i t6 = _mm256_unpacklo_epi32(m[6], m[7]), t7 = _mm256_unpackhi_epi32(m[6], m[7]);
    const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
    const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
    const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
    const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
    m[0] = _mm256_permute2x128_si256(u0, u4, 0x20);
    m[1] = _mm256_permute2x128_si256(u1, u5, 0x20);
    m[2] = _mm256_permute2x128_si256(u2, u6, 0x20);
    m[3] = _mm256_permute2x128_si256(u3, u7, 0x20);
    m[4] = _mm256_permute2x128_si256(u0, u4, 0x31);
    m[5] = _mm256_permute2x128_si256(u1, u5, 0x31);
    m[6] = _mm256_permute2x128_si256(u2, u6, 0x31);
    m[7] = _mm256_permute2x128_si256(u3, u7, 0x31);
}

// How many pixels apart a band's rows may start (along a slanting edge): the column walk takes the columns
// between them too.
constexpr int kBandSpread = 56;
// The screen columns a band walks at a time.
constexpr int kPiece = 128;
static_assert(kMaxBandRows <= 8, "a band's rows are the lanes of the column walk");

// The values of a piece's rows that their bands read, row r's in lane r and run j's at [j]: turned once for
// all the piece's bands. Rows outside rowBits read as zeros.
struct BandLanes {
    __m256i x0s, ys, counts;
    __m256i finites;               // bit j: run j's coordinates and the constants finite
    float noiseStep, uStep, vStep; // the same in every row of a triangle
    alignas(32) std::int32_t columns[8][8];
    alignas(32) float vs[8][8], pictureUs[8][8], pictureVs[8][8];

    BandLanes(const PixelRow* rows, const RunLanes* lanes, const RunRamps* pictureLanes,
              const int* finiteRuns, bool finiteConstants, const std::int32_t (*runColumns)[8], int rowBits) {
        const int first = std::countr_zero(static_cast<unsigned>(rowBits));
        noiseStep = lanes[first].vStep;
        uStep = pictureLanes[first].uStep;
        vStep = pictureLanes[first].vStep;
        alignas(32) std::int32_t x0[8] = {}, y[8] = {}, count[8] = {}, finite[8] = {};
        __m256i m[4][8];
        for (int r = 0; r < 8; ++r) {
            if ((rowBits >> r & 1) == 0) {
                for (auto& values : m) {
                    values[r] = _mm256_setzero_si256();
                }
                continue;
            }
            x0[r] = rows[r].x0;
            y[r] = rows[r].y;
            count[r] = rows[r].count;
            finite[r] = finiteConstants ? finiteRuns[r] : 0;
            m[0][r] = _mm256_load_si256(reinterpret_cast<const __m256i*>(runColumns[r]));
            m[1][r] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes[r].vs));
            m[2][r] = _mm256_load_si256(reinterpret_cast<const __m256i*>(pictureLanes[r].us));
            m[3][r] = _mm256_load_si256(reinterpret_cast<const __m256i*>(pictureLanes[r].vs));
        }
        x0s = _mm256_load_si256(reinterpret_cast<const __m256i*>(x0));
        ys = _mm256_load_si256(reinterpret_cast<const __m256i*>(y));
        counts = _mm256_load_si256(reinterpret_cast<const __m256i*>(count));
        finites = _mm256_load_si256(reinterpret_cast<const __m256i*>(finite));
        void* const turned[4] = {columns, vs, pictureUs, pictureVs};
        for (int k = 0; k < 4; ++k) {
            Turned(m[k]);
            for (int j = 0; j < 8; ++j) {
                _mm256_store_si256(static_cast<__m256i*>(turned[k]) + j, m[k][j]);
            }
        }
    }
};

// All ones in lane r for bit r of rowBits.
inline __m256i LanesOf(int rowBits) {
    const __m256i bit = _mm256_sllv_epi32(_mm256_set1_epi32(1), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(rowBits), bit), bit);
}

// Whether run j + runs - 1 of the rows in rowBits continues run j's ramps (noise and picture) without
// rounding, reading the same noise column: then walking it as part of run j works each pixel as its own run
// does.
inline bool RunsContinue(const BandLanes& lanes, int rowBits, int j, int runs) {
    const int k = j + runs - 1, reach = runs * kRampLength + kBandSpread;
    const __m256 coloured = _mm256_castsi256_ps(LanesOf(rowBits));
    auto continues = [&](const float(*ramps)[8], float step) {
        const __m256 from = _mm256_and_ps(_mm256_load_ps(ramps[j]), coloured);
        // From ramps worked out without rounding the sum is exact: the later run's start meets it or not.
        const __m256 met = _mm256_cmp_ps(
            _mm256_add_ps(from, _mm256_set1_ps(static_cast<float>((k - j) * kRampLength) * step)),
            _mm256_load_ps(ramps[k]), _CMP_EQ_OQ);
        return ExactRamps(from, step, reach) && _mm256_movemask_ps(_mm256_andnot_ps(met, coloured)) == 0;
    };
    const __m256i sameColumn =
        _mm256_cmpeq_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.columns[j])),
                           _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.columns[k])));
    return _mm256_movemask_ps(_mm256_andnot_ps(_mm256_castsi256_ps(sameColumn), coloured)) == 0 &&
           continues(lanes.vs, lanes.noiseStep) && continues(lanes.pictureUs, lanes.uStep) &&
           continues(lanes.pictureVs, lanes.vStep);
}

// Runs j .. j + runs - 1 of a band's rows (bit r of rowBits: row r, whose noise is read down one texel
// column, as lanes set it up, the column lanes.columns[j][r]) walked down the screen's columns, eight rows in
// the lanes, when the rows' noise columns are neighbours: a screen column's noise is then one read of eight
// from one noise row, and where the noise changes slowly down the screen its picture texels lie in one texel
// column, in one or two rows. Several runs are walked as one where RunsContinue holds. Each pixel is worked
// as the row kernel works it, at its index along its own row's run; the texels are turned into rows on the
// way out, a piece of kPiece screen columns at a time. False, having written nothing, where the rows do
// not fit.
bool StaticNoiseDownBand(const PointStage& picture, const PointStage& noise,
                         const DisplaceConstants& constants, const BandLanes& lanes, int rowBits, int at,
                         int j, int runs, std::uint32_t* const* argbRows, const BandWrite& write) {
    const TexelSource &noiseSource = noise.source, &source = picture.source;
    // Rows not coloured take the first's values, at their neighbour noise columns, so that their reads stay
    // inside.
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i coloured = LanesOf(rowBits);
    const int first = std::countr_zero(static_cast<unsigned>(rowBits));
    const __m256i firstLane = _mm256_set1_epi32(first);
    auto ofRows = [&](__m256i values) {
        return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(values, firstLane), values, coloured);
    };
    auto ofRun = [&](const void* values) {
        return ofRows(_mm256_load_si256(static_cast<const __m256i*>(values)));
    };
    const __m256i x0s = ofRows(lanes.x0s), ys = ofRows(lanes.ys), counts = ofRows(lanes.counts);
    const __m256i column = ofRun(lanes.columns[j]), finites = ofRows(lanes.finites);
    const __m256 v = _mm256_castsi256_ps(ofRun(lanes.vs[j]));
    const __m256 pictureU = _mm256_castsi256_ps(ofRun(lanes.pictureUs[j]));
    const __m256 pictureV = _mm256_castsi256_ps(ofRun(lanes.pictureVs[j]));
    const int from = at + j * kRampLength;
    const __m256i xs = _mm256_add_epi32(x0s, _mm256_set1_epi32(from));
    const __m256i ends =
        _mm256_add_epi32(xs, _mm256_min_epi32(_mm256_set1_epi32(runs * kRampLength),
                                              _mm256_sub_epi32(counts, _mm256_set1_epi32(from))));
    // The rows' noise columns must be neighbours: row r's the first's moved by r - first.
    const int leftColumn = _mm256_cvtsi256_si32(_mm256_permutevar8x32_epi32(column, firstLane)) - first;
    alignas(32) std::int32_t columns[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(columns),
                       _mm256_add_epi32(_mm256_set1_epi32(leftColumn), lane));
    const bool neighbours =
        _mm256_movemask_epi8(_mm256_andnot_si256(
            _mm256_cmpeq_epi32(column, _mm256_load_si256(reinterpret_cast<const __m256i*>(columns))),
            coloured)) == 0;
    auto mostOf = [](__m256i values) { return _mm256_cvtsi256_si32(MostOf(values)); };
    const int leftmost = _mm256_cvtsi256_si32(LeastOf(xs)), rightmost = mostOf(ends);
    const int topRow = _mm256_cvtsi256_si32(LeastOf(ys)), bottomRow = mostOf(ys);
    if (!neighbours || columns[0] < 0 || columns[0] + 7 >= noiseSource.width ||
        mostOf(xs) - leftmost > kBandSpread) {
        return false;
    }
    // With finite coordinates and constants each displaced coordinate lies far inside the limit: it needs
    // rounding down and addressing only.
    const bool finite = _mm256_testc_si256(finites, _mm256_set1_epi32(((1 << runs) - 1) << j)) != 0;
    const __m256 start = _mm256_cvtepi32_ps(xs);
    alignas(32) float starts[8], vs[8], pictureUs[8];
    alignas(32) std::int32_t firsts[8];
    _mm256_store_ps(starts, start);
    _mm256_store_si256(reinterpret_cast<__m256i*>(firsts), xs);
    _mm256_store_ps(vs, v);
    _mm256_store_ps(pictureUs, pictureU);
    // Magnitudes order as their bits do.
    const auto farthestV =
        std::bit_cast<float>(mostOf(_mm256_and_si256(_mm256_castps_si256(v), _mm256_set1_epi32(0x7FFFFFFF))));
    const AxisConstants across = ConstantsOf(constants, 0), down = ConstantsOf(constants, 1);
    const __m256 uStep = _mm256_set1_ps(lanes.uStep), vStep = _mm256_set1_ps(lanes.vStep);
    const __m256 noiseStep = _mm256_set1_ps(lanes.noiseStep), noiseHeight = _mm256_set1_ps(noise.height);
    const __m256i noiseRows = _mm256_set1_epi32(noiseSource.height);
    const __m256i noisePitch = _mm256_set1_epi32(noiseSource.pitch / 4);
    const __m256i noiseColumns = _mm256_load_si256(reinterpret_cast<const __m256i*>(columns));
    const __m256i width = _mm256_set1_epi32(source.width), height = _mm256_set1_epi32(source.height);
    const __m256i alpha = _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0);
    const auto* noiseTexels = reinterpret_cast<const int*>(noiseSource.bits);
    const int pitch = source.pitch / 4;
    const int reach = (rightmost - leftmost + 7) & ~7;
    // The noise row coordinate of each row's pixel at index, and the row it reads.
    auto noisePlaces = [&](__m256 ramp, __m256 index) {
        return _mm256_mul_ps(_mm256_add_ps(ramp, _mm256_mul_ps(index, noiseStep)), noiseHeight);
    };
    auto noiseRowsOf = [&](__m256 place) { return Address(FloorHeld(place), noiseRows, noiseSource.wrapV); };
    const int* noiseColumn = noiseTexels + columns[0];
    // At a screen column, each row's noise coordinate is its plane's value there but for rounding, and the
    // rows' planes differ only down the screen: where row 0's coordinate lies farther than that from a noise
    // row's edge, every row reads row 0's noise row. Rows whose runs start together on one ramp, or whose
    // ramps lie on one line and are worked out without rounding, read alike everywhere.
    const Plane& plane = noise.v;
    const bool sameRamps = RampsAlike(start, v, lanes.noiseStep, reach);
    // A ramp's value is a few float roundings (each within 2^-24 of the value) from its plane's double sums.
    auto marginOf = [&] {
        const double rounding =
            0x1p-21 * (farthestV + 2.0 * reach * std::abs(lanes.noiseStep)) +
            0x1p-50 * (std::abs(plane.base) +
                       std::abs(plane.dx) * std::max(std::abs(leftmost), std::abs(rightmost)) +
                       std::abs(plane.dy) * std::max(std::abs(topRow), std::abs(bottomRow)));
        return noise.height * (2.0 * rounding + std::abs(plane.dy) * (bottomRow - topRow));
    };
    const double margin = sameRamps ? 0.0 : marginOf();
    const __m256 clearBelow = _mm256_set1_ps(static_cast<float>(margin)),
                 clearAbove = _mm256_set1_ps(static_cast<float>(1.0 - margin));
    const __m256 one = _mm256_set1_ps(1.0f);
    const auto* texels = reinterpret_cast<const int*>(source.bits);
    const auto rowBytes = static_cast<std::uintptr_t>(source.pitch);
    const bool weighed = write.blend != nullptr && !source.opaque;
    const int lastTexel = (source.height - 1) * pitch + source.width - 1;
    for (int least = leftmost; least < rightmost; least += kPiece) {
        const int span = (std::min(kPiece, rightmost - least) + 7) & ~7;
        // The noise first: where its red is the same throughout, the places across are moved by one amount.
        alignas(32) std::uint32_t noiseRead[kPiece][8];
        __m256i lowest = _mm256_set1_epi32(-1), highest = _mm256_setzero_si256();
        // Each row's pixel at screen column least + x lies at index x - (start - least) along its run: a
        // whole number, so stepping it by one from screen column to screen column is exact.
        const __m256 firstIndex = _mm256_sub_ps(_mm256_set1_ps(static_cast<float>(least)), start);
        // Only the noise's red and green are read, so its alpha is left as it lies.
        auto keep = [&](int x, __m256i n) __attribute__((always_inline)) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(noiseRead[x]), n);
            lowest = _mm256_min_epu8(lowest, n);
            highest = _mm256_max_epu8(highest, n);
        };
        // Row 0's noise rows eight screen columns at a time, as offsets, and the screen columns (bit x % 8 of
        // apart[x / 8]) where the rows may read apart.
        alignas(32) std::int32_t sharedRows[kPiece];
        std::uint8_t apart[kPiece / 8];
        int anyApart = 0;
        for (int x = 0; x < span; x += 8) {
            const __m256 indices = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(least + x) - starts[0]),
                                                 _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
            const __m256 place = noisePlaces(_mm256_set1_ps(vs[0]), indices);
            const __m256 fraction = _mm256_sub_ps(place, _mm256_floor_ps(place));
            const __m256 clear = _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(fraction, clearBelow, _CMP_GT_OQ),
                                                             _mm256_cmp_ps(fraction, clearAbove, _CMP_LT_OQ)),
                                               _mm256_cmp_ps(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), place),
                                                             _mm256_set1_ps(kCoordinateLimit), _CMP_LT_OQ));
            _mm256_store_si256(reinterpret_cast<__m256i*>(sharedRows + x),
                               _mm256_mullo_epi32(noiseRowsOf(place), noisePitch));
            if (!sameRamps) {
                apart[x / 8] = static_cast<std::uint8_t>(~_mm256_movemask_ps(clear));
                anyApart |= apart[x / 8];
            }
        }
#pragma GCC unroll 8
        for (int x = 0; x < span; ++x) {
            keep(x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(noiseColumn + sharedRows[x])));
        }
        // The screen columns where the rows may read apart read again row by row. Row 0's reads there only
        // widen the channels' bounds.
        for (int g = 0; anyApart != 0 && g < span / 8; ++g) {
            for (int bits = apart[g]; bits != 0; bits &= bits - 1) {
                const int x = 8 * g + std::countr_zero(static_cast<unsigned>(bits));
                const __m256i y = _mm256_mullo_epi32(
                    noiseRowsOf(
                        noisePlaces(v, _mm256_add_ps(firstIndex, _mm256_set1_ps(static_cast<float>(x))))),
                    noisePitch);
                const __m256i y0 = _mm256_broadcastd_epi32(_mm256_castsi256_si128(y));
                keep(x, _mm256_movemask_epi8(_mm256_cmpeq_epi32(y, y0)) == -1
                            ? _mm256_loadu_si256(
                                  reinterpret_cast<const __m256i*>(noiseColumn + _mm256_cvtsi256_si32(y0)))
                            : _mm256_i32gather_epi32(noiseTexels, _mm256_add_epi32(y, noiseColumns), 4));
            }
        }
        // The noise channels' least and greatest values, in every lane.
        lowest = LeastBytes(lowest, false);
        highest = LeastBytes(highest, true);
        const bool sameRed =
            _mm256_testz_si256(_mm256_xor_si256(lowest, highest), _mm256_set1_epi32(0xFF0000)) != 0;
        const __m256 scaledU = Scaled(across, Channel(lowest, 16));
        auto texel = [finite](__m256 place, __m256i size, bool wrap) {
            return Address(finite ? _mm256_cvttps_epi32(_mm256_floor_ps(place)) : FloorHeld(place), size,
                           wrap);
        };
        // The places next, then the reads: no read waits on the arithmetic, and the reads of the whole run
        // overlap.
        alignas(32) std::int32_t places[kPiece][8];
        // Each axis's texels in the cheapest form that gives them: inside the picture (truncated), held
        // without the general step (HeldTexels), or held, rounded down and addressed; across, inside the
        // picture and the same for every row (kShared: sharedColumns).
        enum Form { kInside, kHeld, kGeneral, kShared };
        alignas(32) std::int32_t sharedColumns[kPiece];
        auto axisTexels = [&](auto form, const AxisConstants& c, __m256 scaled, __m256 coordinate,
                              __m256i size, bool wrap) __attribute__((always_inline)) {
            if constexpr (decltype(form)::value == kInside) {
                return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_add_ps(scaled, coordinate), c.size));
            } else if constexpr (decltype(form)::value == kHeld) {
                return HeldTexels(c, scaled, coordinate);
            } else {
                return texel(Placed(c, scaled, coordinate), size, wrap);
            }
        };
        // Where the picture's coordinate down does not move along the runs (steady), it differs from pictureV
        // at most in the sign of a zero, which reads the same texel.
        auto place = [&](auto acrossForm, auto downForm, auto steady) __attribute__((always_inline)) {
            __m256 index = firstIndex;
            for (int x = 0; x < span; ++x, index = _mm256_add_ps(index, one)) {
                const __m256i n = _mm256_load_si256(reinterpret_cast<const __m256i*>(noiseRead[x]));
                const __m256 t = steady ? pictureV : _mm256_add_ps(pictureV, _mm256_mul_ps(index, vStep));
                __m256i column;
                if constexpr (decltype(acrossForm)::value == kShared) {
                    column = _mm256_set1_epi32(sharedColumns[x]);
                } else {
                    const __m256 u = _mm256_add_ps(pictureU, _mm256_mul_ps(index, uStep));
                    column =
                        axisTexels(acrossForm, across, sameRed ? scaledU : Scaled(across, Channel(n, 16)), u,
                                   width, source.wrapU);
                }
                const __m256i row =
                    axisTexels(downForm, down, Scaled(down, Channel(n, 8)), t, height, source.wrapV);
                _mm256_store_si256(
                    reinterpret_cast<__m256i*>(places[x]),
                    _mm256_add_epi32(_mm256_mullo_epi32(row, _mm256_set1_epi32(pitch)), column));
            }
        };
        const __m256 lastIndex = _mm256_sub_ps(_mm256_set1_ps(static_cast<float>(least + span - 1)), start);
        // The noise's channels move the places by no more than their least and greatest values do.
        auto bounds = [&](const AxisConstants& c, int shift, __m256* lower, __m256* upper) {
            const __m256 a = Scaled(c, Channel(lowest, shift)), b = Scaled(c, Channel(highest, shift));
            *lower = _mm256_min_ps(a, b);
            *upper = _mm256_max_ps(a, b);
        };
        __m256 leastU, mostU, leastV, mostV;
        bounds(across, 16, &leastU, &mostU);
        bounds(down, 8, &leastV, &mostV);
        auto formOf = [&](int axis, __m256 origin, __m256 step, __m256 least, __m256 most, int size) {
            return finite && DisplacedInside(constants, axis, origin, step, firstIndex, lastIndex, least,
                                             most, size)
                       ? kInside
                   : HeldPlain(constants, axis, size) ? kHeld
                                                      : kGeneral;
        };
        Form acrossForm = formOf(0, pictureU, uStep, leastU, mostU, source.width);
        const Form downForm = formOf(1, pictureV, vStep, leastV, mostV, source.height);
        // Where the noise moves every row across alike and the rows' ramps across give the same coordinates
        // at each screen column (one ramp, or ramps on one line worked out without rounding), row 0's texel
        // columns serve every row.
        if (acrossForm == kInside && sameRed && RampsAlike(start, pictureU, lanes.uStep, span)) {
            acrossForm = kShared;
            for (int x = 0; x < span; x += 8) {
                const __m256 indices =
                    _mm256_add_ps(_mm256_set1_ps(static_cast<float>(least + x) - starts[0]),
                                  _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
                const __m256 u = _mm256_add_ps(_mm256_set1_ps(pictureUs[0]), _mm256_mul_ps(indices, uStep));
                _mm256_store_si256(reinterpret_cast<__m256i*>(sharedColumns + x),
                                   axisTexels(std::integral_constant<Form, kInside>{}, across, scaledU, u,
                                              width, source.wrapU));
            }
        }
        auto placeAcross = [&](auto downs) {
            const std::false_type moving;
            switch (acrossForm) {
            case kShared:
                return lanes.vStep == 0.0f
                           ? place(std::integral_constant<Form, kShared>{}, downs, std::true_type{})
                           : place(std::integral_constant<Form, kShared>{}, downs, moving);
            case kInside:
                return place(std::integral_constant<Form, kInside>{}, downs, moving);
            case kHeld:
                return place(std::integral_constant<Form, kHeld>{}, downs, moving);
            default:
                return place(std::integral_constant<Form, kGeneral>{}, downs, moving);
            }
        };
        switch (downForm) {
        case kInside:
            placeAcross(std::integral_constant<Form, kInside>{});
            break;
        case kHeld:
            placeAcross(std::integral_constant<Form, kHeld>{});
            break;
        default:
            placeAcross(std::integral_constant<Form, kGeneral>{});
        }
        alignas(32) std::uint32_t band[8][kPiece];
        // The alphas of every texel read, and-ed: a band all opaque is copied out as it is. Only a band laid
        // over the target from a picture with alpha weighs them.
        __m256i opaque = _mm256_set1_epi32(-1);
        // Where every row's run covers the piece's columns, the walk puts its texels out itself; a group of
        // eight with alpha to lay over waits in the band (bit x / 8 of blended) for the write's blend.
        const __m256i left = _mm256_set1_epi32(least), right = _mm256_set1_epi32(least + span);
        const bool direct =
            rowBits == 0xFF && _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpgt_epi32(xs, left),
                                                                    _mm256_cmpgt_epi32(right, ends))) == 0;
        // Row r's pixel at screen column least + x is at outRows[r] + x.
        std::uint32_t* outRows[8] = {};
        for (int r = 0; direct && r < 8; ++r) {
            outRows[r] = argbRows[r] + from + (least - firsts[r]);
        }
        int blended = 0;
        // The lower row of a screen column is read without a test where no place lies in the picture's last
        // row.
        const bool lowerInside = finite && DisplacedInside(constants, 1, pictureV, vStep, firstIndex,
                                                           lastIndex, leastV, mostV, source.height - 1);
        auto read = [&](auto weigh, auto inside) __attribute__((always_inline)) {
            for (int x = 0; x < span; x += 8) {
                __m256i m[8];
                __m256i groupOpaque = _mm256_set1_epi32(-1);
#pragma GCC unroll 8
                for (int k = 0; k < 8; ++k) {
                    const __m256i place = _mm256_load_si256(reinterpret_cast<const __m256i*>(places[x + k]));
                    // Noise that changes slowly down the screen reads one texel column in two neighbouring
                    // rows, the upper one at the band's top or bottom row.
                    const __m256i first =
                        _mm256_min_epi32(_mm256_broadcastd_epi32(_mm256_castsi256_si128(place)),
                                         _mm256_permutevar8x32_epi32(place, _mm256_set1_epi32(7)));
                    const __m256i below = _mm256_sub_epi32(place, first);
                    const __m256i lower = _mm256_cmpeq_epi32(below, _mm256_set1_epi32(pitch));
                    // Every lane in the upper row or the lower one.
                    if (const __m256i apart = _mm256_andnot_si256(lower, below);
                        _mm256_testz_si256(apart, apart) != 0) {
                        const int upper = _mm256_cvtsi256_si32(first);
                        // The band's next rows read about the rows next to these: fetched meanwhile. A fetch
                        // ahead never faults, so rows past the picture's are not held back from it.
                        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(texels + upper);
                        _mm_prefetch(reinterpret_cast<const char*>(at - rowBytes), _MM_HINT_T0);
                        _mm_prefetch(reinterpret_cast<const char*>(at + 2 * rowBytes), _MM_HINT_T0);
                        // Where no lane lies in the lower row its texel is not used: any texel of the picture
                        // serves, and choosing one by a branch would be a guess.
                        const int lowerAt = inside ? upper + pitch : std::min(upper + pitch, lastTexel);
                        m[k] = _mm256_blendv_epi8(_mm256_set1_epi32(texels[upper]),
                                                  _mm256_set1_epi32(texels[lowerAt]), lower);
                    } else {
                        m[k] = _mm256_i32gather_epi32(texels, place, 4);
                    }
                    m[k] = _mm256_or_si256(m[k], alpha);
                    if constexpr (decltype(weigh)::value) {
                        groupOpaque = _mm256_and_si256(groupOpaque, m[k]);
                    }
                }
                if constexpr (decltype(weigh)::value) {
                    opaque = _mm256_and_si256(opaque, groupOpaque);
                }
                Turned(m);
                if (direct &&
                    (!decltype(weigh)::value ||
                     _mm256_testc_si256(groupOpaque, _mm256_set1_epi32(static_cast<int>(0xFF000000u))))) {
#pragma GCC unroll 8
                    for (int r = 0; r < 8; ++r) {
                        _mm256_storeu_si256(reinterpret_cast<__m256i*>(outRows[r] + x), m[r]);
                    }
                    continue;
                }
#pragma GCC unroll 8
                for (int r = 0; r < 8; ++r) {
                    _mm256_store_si256(reinterpret_cast<__m256i*>(band[r] + x), m[r]);
                }
                blended |= 1 << (x / 8);
            }
        };
        if (weighed) {
            lowerInside ? read(std::true_type{}, std::true_type{})
                        : read(std::true_type{}, std::false_type{});
        } else {
            lowerInside ? read(std::false_type{}, std::true_type{})
                        : read(std::false_type{}, std::false_type{});
        }
        if (direct) {
            for (int r = 0; r < 8 && blended != 0; ++r) {
                alignas(32) std::uint32_t aside[kPiece];
                int kept = 0;
                for (int groups = blended; groups != 0; groups &= groups - 1) {
                    const int i = 8 * std::countr_zero(static_cast<unsigned>(groups));
                    PutEight(true, outRows[r], span, i,
                             _mm256_load_si256(reinterpret_cast<const __m256i*>(band[r] + i)), true, aside,
                             kept);
                }
                LayOver(write, outRows[r], span, aside, kept);
            }
            continue;
        }
        // Each row's pixels in the piece, from their place in the band.
        alignas(32) std::int32_t offsets[8], lengths[8];
        const __m256i inFrom = _mm256_max_epi32(xs, left);
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), _mm256_sub_epi32(inFrom, left));
        _mm256_store_si256(reinterpret_cast<__m256i*>(lengths),
                           _mm256_sub_epi32(_mm256_min_epi32(ends, right), inFrom));
        const bool copied =
            !weighed || _mm256_testc_si256(opaque, _mm256_set1_epi32(static_cast<int>(0xFF000000u))) != 0;
        for (int bits = rowBits; bits != 0; bits &= bits - 1) {
            const int r = std::countr_zero(static_cast<unsigned>(bits)), count = lengths[r];
            if (count <= 0) {
                continue;
            }
            const std::uint32_t* pixels = band[r] + offsets[r];
            std::uint32_t* out = argbRows[r] + from + (least + offsets[r] - firsts[r]);
            if (copied) {
                // A whole piece is copied here: calling the library's copy costs more than copying.
                if (count == kPiece) {
#pragma GCC unroll 8
                    for (int i = 0; i < kPiece; i += 8) {
                        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i)));
                    }
                } else {
                    std::copy_n(pixels, count, out);
                }
                continue;
            }
            alignas(32) std::uint32_t aside[kPiece];
            int kept = 0;
            for (int i = 0; i < count; i += 8) {
                PutEight(true, out, count, i,
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i)), false, aside,
                         kept);
            }
            LayOver(write, out, count, aside, kept);
        }
    }
    return true;
}

void StaticNoiseRows(const PointStage& picture, const PointStage& noise, const DisplaceConstants& constants,
                     const PixelRow* rows, int rowCount, std::uint32_t* const* argbRows,
                     const BandWrite& write) {
    const AxisConstants across = ConstantsOf(constants, 0), down = ConstantsOf(constants, 1);
    const bool finiteConstants =
        !std::isnan(constants.scale[0] + constants.scale[1] + constants.limit[0] + constants.limit[1] +
                    constants.inside[0] + constants.inside[1] + constants.low[0] + constants.low[1]);
    const TexelSource& source = picture.source;
    const __m256i width = _mm256_set1_epi32(source.width), height = _mm256_set1_epi32(source.height);
    const __m256i alpha = _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0);
    auto other = [&](int y, std::uint32_t* argb, int x, int count, int at, const RunLanes& lanes, int j) {
        std::uint32_t* out = argb + at;
        const RunStage pictureRun(picture, x, y), noiseRun = lanes.Run(noise, j);
        // The noise texels first, then every texel place, then the reads: no read waits on arithmetic, and
        // the reads of the whole run overlap (those of the noise too where it is read down a column).
        alignas(32) std::uint32_t texels[kRampLength];
        alignas(32) std::int32_t columns[kRampLength], rows[kRampLength];
        alignas(32) std::uint32_t aside[kRampLength];
        int kept = 0;
        const bool inside = (lanes.inside >> j & 1) != 0;
        RowReads noiseReads;
        if (inside) {
            noiseReads = lanes.Reads(noise, j);
        }
        // With finite coordinates and constants each displaced coordinate lies within 8 texture sizes, far
        // inside the limit coordinates are held to: it needs rounding down and addressing only.
        const bool finite = finiteConstants && Finite(pictureRun.u, count) && Finite(pictureRun.v, count);
        auto texel = [finite](__m256 place, __m256i size, bool wrap) {
            return Address(finite ? _mm256_cvttps_epi32(_mm256_floor_ps(place)) : FloorHeld(place), size,
                           wrap);
        };
        // Noise read down one texel column, its coordinate across the same along the run: its texels
        // gathered from their rows at that column, as ReadStage reads them.
        const TexelSource& noiseSource = noise.source;
        const bool downColumn = !inside && noiseRun.u.step == 0.0f;
        const __m256i noiseColumn =
            Address(FloorHeld(_mm256_mul_ps(Along(noiseRun.u, Index(0)), _mm256_set1_ps(noise.width))),
                    _mm256_set1_epi32(noiseSource.width), noiseSource.wrapU);
        auto readColumn = [&](__m256 index) {
            const __m256i y =
                Address(FloorHeld(_mm256_mul_ps(Along(noiseRun.v, index), _mm256_set1_ps(noise.height))),
                        _mm256_set1_epi32(noiseSource.height), noiseSource.wrapV);
            const __m256i at = _mm256_add_epi32(
                _mm256_mullo_epi32(y, _mm256_set1_epi32(noiseSource.pitch / 4)), noiseColumn);
            return _mm256_or_si256(
                _mm256_i32gather_epi32(reinterpret_cast<const int*>(noiseSource.bits), at, 4),
                _mm256_set1_epi32(noiseSource.opaque ? static_cast<int>(0xFF000000u) : 0));
        };
        // The bits in which some texel of the run differs from the first (a run has one at least).
        __m256i differ = _mm256_setzero_si256();
        for (int i = 0; i == 0 || i < count; i += 8) {
            const __m256 index = Index(i);
            const __m256i read = inside       ? ReadRun(noiseReads, index, i, i + 8 > count)
                                 : downColumn ? readColumn(index)
                                              : ReadStage(noiseRun, index);
            _mm256_store_si256(reinterpret_cast<__m256i*>(texels + i), read);
            const __m256i counted =
                _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            differ = _mm256_or_si256(
                differ, _mm256_and_si256(
                            counted, _mm256_xor_si256(read, _mm256_set1_epi32(static_cast<int>(texels[0])))));
        }
        differ = _mm256_or_si256(differ, _mm256_permute2x128_si256(differ, differ, 1));
        differ = _mm256_or_si256(differ, _mm256_shuffle_epi32(differ, _MM_SHUFFLE(1, 0, 3, 2)));
        differ = _mm256_or_si256(differ, _mm256_shuffle_epi32(differ, _MM_SHUFFLE(2, 3, 0, 1)));
        const std::uint32_t differs = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(differ));
        // An axis whose noise channel stays the same along the run is displaced by one amount; one whose
        // coordinate does not move along it either reads one texel column or row.
        const __m256i first = _mm256_set1_epi32(static_cast<int>(texels[0]));
        const bool sameRed = (differs & 0xFF0000u) == 0, sameGreen = (differs & 0xFF00u) == 0;
        const __m256 scaledU = Scaled(across, Channel(first, 16)), scaledV = Scaled(down, Channel(first, 8));
        const bool oneColumn = sameRed && pictureRun.u.step == 0.0f,
                   oneRow = sameGreen && pictureRun.v.step == 0.0f;
        const __m256i column =
            texel(Placed(across, scaledU, Along(pictureRun.u, Index(0))), width, source.wrapU);
        const __m256i row = texel(Placed(down, scaledV, Along(pictureRun.v, Index(0))), height, source.wrapV);
        for (int i = 0; i < count; i += 8) {
            const __m256 index = Index(i);
            const __m256i noiseTexels = _mm256_load_si256(reinterpret_cast<const __m256i*>(texels + i));
            __m256i x = column, y = row;
            if (!oneColumn) {
                const __m256 u = Along(pictureRun.u, index);
                x = texel(sameRed ? Placed(across, scaledU, u)
                                  : Displaced(across, Channel(noiseTexels, 16), u),
                          width, source.wrapU);
            }
            if (!oneRow) {
                const __m256 v = Along(pictureRun.v, index);
                y = texel(sameGreen ? Placed(down, scaledV, v) : Displaced(down, Channel(noiseTexels, 8), v),
                          height, source.wrapV);
            }
            _mm256_store_si256(reinterpret_cast<__m256i*>(columns + i), x);
            _mm256_store_si256(reinterpret_cast<__m256i*>(rows + i), y);
        }
        // The next row reads about the same texels of the picture's next row: fetched meanwhile.
        const int next = std::min(rows[0] + 1, source.height - 1);
        const std::uint8_t* below = source.bits + next * source.pitch;
        for (int i = 0; i < count; i += 8) {
            _mm_prefetch(reinterpret_cast<const char*>(below + columns[i] * 4), _MM_HINT_T0);
            const __m256i fetched =
                FetchPlaces(source, _mm256_load_si256(reinterpret_cast<const __m256i*>(columns + i)),
                            _mm256_load_si256(reinterpret_cast<const __m256i*>(rows + i)));
            PutEight(write.blend != nullptr, out, count, i, _mm256_or_si256(fetched, alpha), false, aside,
                     kept);
        }
        LayOver(write, out, count, aside, kept);
    };
    // Runs along the noise's row, whose picture coordinate down stays the same along the row.
    const bool alongRows = finiteConstants && static_cast<float>(picture.v.dx) == 0.0f;
    // The other runs of the rows a run's place at a time, row after row: noise read down the screen reads the
    // picture far up and down along a row, but about the same texels in the rows below.
    RunLanes lanes[kMaxBandRows];
    RunRamps pictureLanes[kMaxBandRows];
    int others[kMaxBandRows], finiteRuns[kMaxBandRows];
    // The noise's texel column of each run read down one, as ReadStage addresses its first pixel's.
    alignas(32) std::int32_t runColumns[kMaxBandRows][8];
    for (int at = 0;; at += 8 * kRampLength) {
        int more = 0;
        for (int r = 0; r < rowCount; ++r) {
            const PixelRow& row = rows[r];
            others[r] = 0;
            if (at >= row.count) {
                continue;
            }
            ++more;
            lanes[r] = RunLanes(noise, row, at);
            // The picture's ramps, for the runs along the noise's rows and those walked down the screen.
            const bool alongs = alongRows && lanes[r].inside != 0;
            if (lanes[r].uStep == 0.0f) {
                const __m256 u =
                    _mm256_add_ps(_mm256_load_ps(lanes[r].us),
                                  _mm256_mul_ps(_mm256_setzero_ps(), _mm256_set1_ps(lanes[r].uStep)));
                _mm256_store_si256(reinterpret_cast<__m256i*>(runColumns[r]),
                                   Address(FloorHeld(_mm256_mul_ps(u, _mm256_set1_ps(noise.width))),
                                           _mm256_set1_epi32(noise.source.width), noise.source.wrapU));
            }
            if (alongs || lanes[r].uStep == 0.0f) {
                pictureLanes[r] = RunRamps(picture, row, at);
                const __m256i counts = RunCounts(row, at);
                finiteRuns[r] = FiniteLanes(pictureLanes[r].us, pictureLanes[r].uStep, counts) &
                                FiniteLanes(pictureLanes[r].vs, pictureLanes[r].vStep, counts);
            }
            int along = 0;
            if (alongs) {
                along = lanes[r].inside &
                        ~_mm256_movemask_ps(_mm256_castsi256_ps(
                            _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes[r].firsts)))) &
                        finiteRuns[r];
                if (along != 0) {
                    StaticNoiseAlong(picture, noise, constants, row, at, along, lanes[r], pictureLanes[r],
                                     argbRows[r], write);
                }
            }
            const int runs = (std::min(row.count - at, 8 * kRampLength) + kRampLength - 1) / kRampLength;
            others[r] = ((1 << runs) - 1) & ~along;
        }
        if (more == 0) {
            return;
        }
        // Runs whose noise is read down one texel column each, bit r of downColumns[j] for row r's run j:
        // walked down the screen together when there are several.
        int downColumns[8] = {};
        for (int r = 0; r < rowCount; ++r) {
            const int columnRuns =
                others[r] != 0 && lanes[r].uStep == 0.0f ? others[r] & ~lanes[r].inside : 0;
            for (int bits = columnRuns; bits != 0; bits &= bits - 1) {
                downColumns[std::countr_zero(static_cast<unsigned>(bits))] |= 1 << r;
            }
        }
        int bandRows = 0;
        for (const int runRows : downColumns) {
            bandRows |= std::popcount(static_cast<unsigned>(runRows)) >= 2 ? runRows : 0;
        }
        if (bandRows != 0) {
            const BandLanes bandLanes(rows, lanes, pictureLanes, finiteRuns, finiteConstants, runColumns,
                                      bandRows);
            for (int j = 0, runs = 1; j < 8; j += runs) {
                const int bandBits = downColumns[j];
                runs = 1;
                if (std::popcount(static_cast<unsigned>(bandBits)) < 2) {
                    continue;
                }
                while (j + runs < 8 && downColumns[j + runs] == bandBits &&
                       RunsContinue(bandLanes, bandBits, j, runs + 1)) {
                    ++runs;
                }
                if (StaticNoiseDownBand(picture, noise, constants, bandLanes, bandBits, at, j, runs, argbRows,
                                        write)) {
                    for (int bits = bandBits; bits != 0; bits &= bits - 1) {
                        others[std::countr_zero(static_cast<unsigned>(bits))] &= ~(((1 << runs) - 1) << j);
                    }
                }
            }
        }
        for (int r = 0; r < rowCount; ++r) {
            const PixelRow& row = rows[r];
            for (int bits = others[r]; bits != 0; bits &= bits - 1) {
                const int from = at + std::countr_zero(static_cast<unsigned>(bits)) * kRampLength;
                other(row.y, argbRows[r], row.x0 + from, std::min(kRampLength, row.count - from), from,
                      lanes[r], std::countr_zero(static_cast<unsigned>(bits)));
            }
        }
    }
}

} // namespace
} // namespace Platform::Gpu

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace Platform::Gpu {

const ShaderKernels& Avx2ShaderKernels() {
    static const ShaderKernels kernels{RuleFade,    Displace,        Weigh,           Scale,
                                       RuleFadeRow, StaticNoiseRows, GaussianRowAvx2, &kChainOps};
    return kernels;
}

} // namespace Platform::Gpu
