// Row kernels with AVX2: four pixels per register in 16-bit channels, chosen only when the processor
// reports AVX2.
#include "platform/gpu/Kernels.h"

#include "platform/gpu/ShaderKernels.h"

#include <immintrin.h>

// Only the kernels below use AVX2: the shared inline helpers above keep the base instructions, so the copy
// of one the linker keeps runs on every processor.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace Platform::Gpu {
namespace {

#include "platform/gpu/TexelReadsAvx2.h"

// (x + 128) x 257 / 65536 is x / 255 rounded for every x up to 255 x 255.
inline __m256i Div255x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

inline __m256i AlphaOf(__m256i pixels16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
}

// A blend factor of four pixels in 16-bit channels.
template <std::uint32_t F>
inline __m256i Factor16(__m256i s, __m256i d) {
    const __m256i full = _mm256_set1_epi16(255);
    if constexpr (F == Blend::Zero) {
        return _mm256_setzero_si256();
    } else if constexpr (F == Blend::One) {
        return full;
    } else if constexpr (F == Blend::SrcColor) {
        return s;
    } else if constexpr (F == Blend::InvSrcColor) {
        return _mm256_sub_epi16(full, s);
    } else if constexpr (F == Blend::SrcAlpha) {
        return AlphaOf(s);
    } else if constexpr (F == Blend::InvSrcAlpha) {
        return _mm256_sub_epi16(full, AlphaOf(s));
    } else if constexpr (F == Blend::DestAlpha) {
        return AlphaOf(d);
    } else if constexpr (F == Blend::InvDestAlpha) {
        return _mm256_sub_epi16(full, AlphaOf(d));
    } else if constexpr (F == Blend::DestColor) {
        return d;
    } else {
        static_assert(F == Blend::InvDestColor);
        return _mm256_sub_epi16(full, d);
    }
}

// Channels above 255 are left to the pack, which saturates them.
template <BlendPair Pair>
inline __m256i Blend16(__m256i d, __m256i s) {
    if constexpr (Pair.source == Blend::One && Pair.destination == Blend::Zero) {
        return s;
    }
    const __m256i source = _mm256_mullo_epi16(s, Factor16<Pair.source>(s, d));
    if constexpr (Pair.destination == Blend::Zero) {
        return Div255x16(source);
    } else if constexpr (Pair.destination == Blend::One) {
        return _mm256_add_epi16(d, Div255x16(source));
    } else {
        return Div255x16(_mm256_add_epi16(source, _mm256_mullo_epi16(d, Factor16<Pair.destination>(s, d))));
    }
}

// A pair that adds a source term to the destination: a factor of ONE on the destination and a source factor
// that does not read it. Each channel is then the destination's plus a term of at most 255, so the sum is
// taken on bytes with saturation, and the destination is never widened.
template <BlendPair Pair>
constexpr bool kAddsToDestination = Pair.destination == Blend::One &&
                                    (Pair.source == Blend::One || Pair.source == Blend::Zero ||
                                     Pair.source == Blend::SrcColor || Pair.source == Blend::InvSrcColor ||
                                     Pair.source == Blend::SrcAlpha || Pair.source == Blend::InvSrcAlpha);

struct Avx2Blend {
    // Eight pixels: src as read, dst with the target's alpha mask applied.
    template <BlendPair Pair, bool Modulated>
    static __m256i Eight(__m256i src, __m256i dst, __m256i color16) {
        const __m256i zero = _mm256_setzero_si256();
        if constexpr (kAddsToDestination<Pair> && Pair.source == Blend::One && !Modulated) {
            return _mm256_adds_epu8(dst, src);
        }
        __m256i sLo = _mm256_unpacklo_epi8(src, zero);
        __m256i sHi = _mm256_unpackhi_epi8(src, zero);
        if constexpr (Modulated) {
            sLo = Div255x16(_mm256_mullo_epi16(sLo, color16));
            sHi = Div255x16(_mm256_mullo_epi16(sHi, color16));
        }
        if constexpr (kAddsToDestination<Pair>) {
            if constexpr (Pair.source != Blend::One) {
                sLo = Div255x16(_mm256_mullo_epi16(sLo, Factor16<Pair.source>(sLo, zero)));
                sHi = Div255x16(_mm256_mullo_epi16(sHi, Factor16<Pair.source>(sHi, zero)));
            }
            return _mm256_adds_epu8(dst, _mm256_packus_epi16(sLo, sHi));
        } else {
            const __m256i lo = Blend16<Pair>(_mm256_unpacklo_epi8(dst, zero), sLo);
            const __m256i hi = Blend16<Pair>(_mm256_unpackhi_epi8(dst, zero), sHi);
            return _mm256_packus_epi16(lo, hi);
        }
    }

    template <BlendPair Pair, bool Modulated>
    static void Loop(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color,
                     std::uint32_t destinationAlpha) {
        const __m256i color16 =
            _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), _mm256_setzero_si256());
        const __m256i alpha = _mm256_set1_epi32(static_cast<int>(destinationAlpha));
        const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            auto* to = reinterpret_cast<__m256i*>(destination + i);
            const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
            if constexpr (Pair.source == Blend::SrcAlpha && Pair.destination == Blend::InvSrcAlpha) {
                // Opaque pixels cover the destination, which is then not read: each channel comes back as
                // it is.
                if (!Modulated && _mm256_testc_si256(src, alphaBits) != 0) {
                    _mm256_storeu_si256(to, src);
                    continue;
                }
                // Clear pixels, whatever the colour, leave the destination as it was, its alpha mask set.
                if (_mm256_testz_si256(src, alphaBits) != 0) {
                    if (destinationAlpha != 0) {
                        _mm256_storeu_si256(to, _mm256_or_si256(_mm256_loadu_si256(to), alpha));
                    }
                    continue;
                }
            }
            const __m256i dst = _mm256_or_si256(_mm256_loadu_si256(to), alpha);
            _mm256_storeu_si256(to, Eight<Pair, Modulated>(src, dst, color16));
        }
        if (i < count) {
            // The last pixels through masked reads and writes: the lanes past the row are neither read nor
            // written.
            const __m256i mask =
                _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            auto* to = reinterpret_cast<int*>(destination + i);
            const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(source + i), mask);
            const __m256i dst = _mm256_or_si256(_mm256_maskload_epi32(to, mask), alpha);
            _mm256_maskstore_epi32(to, mask, Eight<Pair, Modulated>(src, dst, color16));
        }
    }

    template <BlendPair Pair>
    static void Row(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color,
                    std::uint32_t destinationAlpha) {
        if (color == 0xFFFFFFFFu) {
            Loop<Pair, false>(destination, source, count, color, destinationAlpha);
        } else {
            Loop<Pair, true>(destination, source, count, color, destinationAlpha);
        }
    }
};

void Fill(std::uint32_t* destination, int count, std::uint32_t color) {
    const __m256i value = _mm256_set1_epi32(static_cast<int>(color));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), value);
    }
    if (i < count) {
        _mm256_maskstore_epi32(
            reinterpret_cast<int*>(destination + i),
            _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)),
            value);
    }
}

void Modulate(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i color16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), zero);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(src, zero), color16));
        const __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(src, zero), color16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), _mm256_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) {
        destination[i] = ModulateArgb(source[i], color);
    }
}

// Four pixels' texel pairs (8 bytes each, two per 128-bit half) with their bytes side by side, widened:
// the low result holds the pixels at 0 and 2, the high one those at 1 and 3.
inline void WidenPairs(__m256i pairs, __m256i* low, __m256i* high) {
    const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5,
                                           2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i interleaved = _mm256_shuffle_epi8(pairs, order);
    *low = _mm256_unpacklo_epi8(interleaved, _mm256_setzero_si256());
    *high = _mm256_unpackhi_epi8(interleaved, _mm256_setzero_si256());
}

inline __m256i Mix(__m256i widened, __m256i weights) {
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(widened, weights), _mm256_set1_epi32(128)),
                             8);
}

// Clamped across: each pixel's two texels of a row are side by side, so one 8-byte read fetches both. A
// pair is held inside the row; a tap beyond an edge puts all its weight on the edge texel.
__m256i BilinearClampedAcross(const TexelSource& source, __m256i si, __m256i ti) {
    const __m256i one = _mm256_set1_epi32(1), mask = _mm256_set1_epi32(255), w256 = _mm256_set1_epi32(256);
    const __m256i lastPair = _mm256_set1_epi32(source.width - 2),
                  lastRow = _mm256_set1_epi32(source.height - 1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i x = _mm256_srai_epi32(si, 8), y = _mm256_srai_epi32(ti, 8);
    __m256i fx = _mm256_and_si256(si, mask);
    fx = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, x), fx);
    fx = _mm256_blendv_epi8(fx, w256, _mm256_cmpgt_epi32(x, lastPair));
    const __m256i pair = _mm256_max_epi32(_mm256_min_epi32(x, lastPair), zero);
    const __m256i fy = _mm256_and_si256(ti, mask);
    __m256i y0, y1;
    if (source.wrapV) {
        y0 = _mm256_and_si256(y, lastRow);
        y1 = _mm256_and_si256(_mm256_add_epi32(y, one), lastRow);
    } else {
        y0 = _mm256_max_epi32(_mm256_min_epi32(y, lastRow), zero);
        y1 = _mm256_max_epi32(_mm256_min_epi32(_mm256_add_epi32(y, one), lastRow), zero);
    }
    const __m256i pitch = _mm256_set1_epi32(source.pitch / 4);
    const __m256i i0 = _mm256_add_epi32(_mm256_mullo_epi32(y0, pitch), pair);
    const __m256i i1 = _mm256_add_epi32(_mm256_mullo_epi32(y1, pitch), pair);
    const auto* base = reinterpret_cast<const long long*>(source.bits);
    const __m256i alpha = _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0);
    __m256i top[4], bottom[4];
    WidenPairs(_mm256_or_si256(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(i0), 4), alpha), &top[0],
               &top[1]);
    WidenPairs(_mm256_or_si256(_mm256_i32gather_epi64(base, _mm256_extracti128_si256(i0, 1), 4), alpha),
               &top[2], &top[3]);
    WidenPairs(_mm256_or_si256(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(i1), 4), alpha),
               &bottom[0], &bottom[1]);
    WidenPairs(_mm256_or_si256(_mm256_i32gather_epi64(base, _mm256_extracti128_si256(i1, 1), 4), alpha),
               &bottom[2], &bottom[3]);
    const __m256i wx = _mm256_or_si256(_mm256_slli_epi32(fx, 16), _mm256_sub_epi32(w256, fx));
    const __m256i wy = _mm256_or_si256(_mm256_slli_epi32(fy, 16), _mm256_sub_epi32(w256, fy));
    // Pixel order of the widened registers: (0, 2), (1, 3), (4, 6), (5, 7).
    const __m256i picks[4] = {
        _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3),
        _mm256_setr_epi32(4, 4, 4, 4, 6, 6, 6, 6), _mm256_setr_epi32(5, 5, 5, 5, 7, 7, 7, 7)};
    __m256i pixel[4];
    for (int k = 0; k < 4; ++k) {
        const __m256i wxk = _mm256_permutevar8x32_epi32(wx, picks[k]);
        const __m256i h0 = Mix(top[k], wxk), h1 = Mix(bottom[k], wxk);
        pixel[k] =
            Mix(_mm256_or_si256(h0, _mm256_slli_epi32(h1, 16)), _mm256_permutevar8x32_epi32(wy, picks[k]));
    }
    const __m256i packed =
        _mm256_packus_epi16(_mm256_packs_epi32(pixel[0], pixel[1]), _mm256_packs_epi32(pixel[2], pixel[3]));
    return _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
}

// Clamped across, eight pixels whose texel pairs all start within eight texels and whose upper texel rows
// are at most one apart, as along a row of a picture drawn upright, or turned a little, at its own size or
// larger: two or three texel rows read whole and shuffled in place of a gather per texel. False, with
// nothing written, for any other eight.
inline __attribute__((always_inline)) bool BilinearAlongRows(const TexelSource& source, __m256i si,
                                                             __m256i ti, __m256i* argb) {
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
    const __m256i y = _mm256_srai_epi32(ti, 8);
    const int top = std::min(_mm256_cvtsi256_si32(y), _mm256_extract_epi32(y, 7));
    const __m256i down = _mm256_sub_epi32(y, _mm256_set1_epi32(top));
    if (_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpgt_epi32(down, one), _mm256_cmpgt_epi32(zero, down))) != 0) {
        return false;
    }
    const __m256i lastPair = _mm256_set1_epi32(source.width - 2);
    const __m256i x = _mm256_srai_epi32(si, 8);
    const __m256i pair = _mm256_max_epi32(_mm256_min_epi32(x, lastPair), zero);
    const int first = std::min(_mm256_cvtsi256_si32(pair), _mm256_extract_epi32(pair, 7));
    // Nine texels from the first are read.
    if (first > source.width - 9) {
        return false;
    }
    const __m256i index = _mm256_sub_epi32(pair, _mm256_set1_epi32(first));
    const __m256i seven = _mm256_set1_epi32(7);
    if (_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpgt_epi32(index, seven), _mm256_cmpgt_epi32(zero, index))) != 0) {
        return false;
    }
    __m256i fx = _mm256_and_si256(si, _mm256_set1_epi32(255));
    fx = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, x), fx);
    fx = _mm256_blendv_epi8(fx, _mm256_set1_epi32(256), _mm256_cmpgt_epi32(x, lastPair));
    const int lastRow = source.height - 1;
    const auto row = [&](int below) {
        const int at = top + below;
        return source.wrapV ? at & lastRow : at < 0 ? 0 : at > lastRow ? lastRow : at;
    };
    // The left and right texels of each pixel's pair on one row: the eight from the first, and the eight
    // one texel on.
    const auto take = [&](int texelRow, __m256i* left, __m256i* right) {
        const auto* texels =
            reinterpret_cast<const std::uint32_t*>(source.bits + texelRow * source.pitch) + first;
        *left =
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels)), index);
        *right = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + 1)),
                                             index);
    };
    // A turned picture's next target row reads one texel row further down at about the same columns: that
    // row's texels are asked for now, which a whole target row later have come.
    _mm_prefetch(reinterpret_cast<const char*>(source.bits + row(3) * source.pitch) + first * 4, _MM_HINT_T0);
    __m256i c00, c10, c01, c11;
    take(row(0), &c00, &c10);
    take(row(1), &c01, &c11);
    // Pixels a row lower take their texels from the next two rows. The third row is read whatever the
    // pixels: a branch on it is taken at random along a turned row, and costs more when it fails.
    const __m256i lower = _mm256_cmpeq_epi32(down, one);
    __m256i c02, c12;
    take(row(2), &c02, &c12);
    c00 = _mm256_blendv_epi8(c00, c01, lower);
    c10 = _mm256_blendv_epi8(c10, c11, lower);
    c01 = _mm256_blendv_epi8(c01, c02, lower);
    c11 = _mm256_blendv_epi8(c11, c12, lower);
    // Texels of an opaque format read alpha 255 however they are mixed.
    *argb = _mm256_or_si256(MixTexels(c00, c10, c01, c11, fx, _mm256_and_si256(ti, _mm256_set1_epi32(255))),
                            _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0));
    return true;
}

// Coordinates in texels as keys: in 1/256 of a texel, less half a texel, held inside the limit and rounded
// to even.
inline __m256i Keys(__m256 v) {
    const __m256 held =
        _mm256_min_ps(_mm256_max_ps(v, _mm256_set1_ps(-kCoordinateLimit)), _mm256_set1_ps(kCoordinateLimit));
    return _mm256_cvtps_epi32(
        _mm256_sub_ps(_mm256_mul_ps(held, _mm256_set1_ps(256.0f)), _mm256_set1_ps(128.0f)));
}

// Eight pixels read at keys si, ti. Inlined, so that the pixels stay in a register.
inline __attribute__((always_inline)) __m256i BilinearEight(const TexelSource& source, __m256i si,
                                                            __m256i ti) {
    if (!source.wrapU && source.width >= 2) {
        __m256i argb;
        return BilinearAlongRows(source, si, ti, &argb) ? argb : BilinearClampedAcross(source, si, ti);
    }
    const __m256i one = _mm256_set1_epi32(1), mask = _mm256_set1_epi32(255);
    const __m256i width = _mm256_set1_epi32(source.width), height = _mm256_set1_epi32(source.height);
    const __m256i pitch = _mm256_set1_epi32(source.pitch / 4);
    const __m256i alpha = _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0);
    const int* base = reinterpret_cast<const int*>(source.bits);
    const __m256i x = _mm256_srai_epi32(si, 8), y = _mm256_srai_epi32(ti, 8);
    const __m256i x0 = Address(x, width, source.wrapU),
                  x1 = Address(_mm256_add_epi32(x, one), width, source.wrapU);
    const __m256i r0 = _mm256_mullo_epi32(Address(y, height, source.wrapV), pitch);
    const __m256i r1 = _mm256_mullo_epi32(Address(_mm256_add_epi32(y, one), height, source.wrapV), pitch);
    const __m256i c00 = _mm256_or_si256(_mm256_i32gather_epi32(base, _mm256_add_epi32(r0, x0), 4), alpha);
    const __m256i c10 = _mm256_or_si256(_mm256_i32gather_epi32(base, _mm256_add_epi32(r0, x1), 4), alpha);
    const __m256i c01 = _mm256_or_si256(_mm256_i32gather_epi32(base, _mm256_add_epi32(r1, x0), 4), alpha);
    const __m256i c11 = _mm256_or_si256(_mm256_i32gather_epi32(base, _mm256_add_epi32(r1, x1), 4), alpha);
    return MixTexels(c00, c10, c01, c11, _mm256_and_si256(si, mask), _mm256_and_si256(ti, mask));
}

void Bilinear(const TexelSource& source, const float* s, const float* t, int count, std::uint32_t* argb) {
    for (int i = 0; i < count; i += 8) {
        const int n = count - i < 8 ? count - i : 8;
        StorePart(argb + i, n, BilinearEight(source, Keys(LoadPart(s + i, n)), Keys(LoadPart(t + i, n))));
    }
}

void PointRow(const TexelSource& source, const float* s, const float* t, int count, std::uint32_t* argb) {
    for (int i = 0; i < count; i += 8) {
        const int n = count - i < 8 ? count - i : 8;
        StorePart(argb + i, n, ReadTexels(source, LoadPart(s + i, n), LoadPart(t + i, n)));
    }
}

// start + index x step, as the ramp kernel works it out.
inline __m256 Ramp(float start, float step, __m256 index) {
    return _mm256_add_ps(_mm256_set1_ps(start), _mm256_mul_ps(index, _mm256_set1_ps(step)));
}

// The texel row a point span reads all along when its t does not change.
inline const std::uint32_t* SpanLine(const TexelSource& source, float t, float dt) {
    const __m256i y =
        Address(FloorHeld(Ramp(t, dt, _mm256_setzero_ps())), _mm256_set1_epi32(source.height), source.wrapV);
    return reinterpret_cast<const std::uint32_t*>(source.bits + _mm256_cvtsi256_si32(y) * source.pitch);
}

// Eight texels of one row at s, as ReadTexels reads them: one read and a shuffle where their columns lie
// within eight texels after the first pixel's, as along an upright row; else eight reads.
inline __m256i LineTexels(const TexelSource& source, const std::uint32_t* line, __m256 s) {
    const __m256i x = Address(FloorHeld(s), _mm256_set1_epi32(source.width), source.wrapU);
    const __m256i alpha = _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0);
    const int first = _mm256_cvtsi256_si32(x);
    const __m256i offset = _mm256_sub_epi32(x, _mm256_set1_epi32(first));
    if (first <= source.width - 8 && _mm256_testz_si256(offset, _mm256_set1_epi32(~7)) != 0) {
        _mm_prefetch(reinterpret_cast<const char*>(line + first) + 1024, _MM_HINT_T0);
        const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + first));
        return _mm256_or_si256(_mm256_permutevar8x32_epi32(eight, offset), alpha);
    }
    alignas(32) std::int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), x);
    const auto* texels = reinterpret_cast<const int*>(line);
    return _mm256_or_si256(_mm256_setr_epi32(texels[at[0]], texels[at[1]], texels[at[2]], texels[at[3]],
                                             texels[at[4]], texels[at[5]], texels[at[6]], texels[at[7]]),
                           alpha);
}

// The blend row's loop with the texels read at their place: no row of texels between the read and the blend.
// Upright: no texture coordinate t changes along the span, so each texture is read along one row.
template <BlendPair Pair, bool Modulated, bool Masked, bool Upright>
void PointSpanLoop(const PointSpan& span, std::uint32_t* destination, int count,
                   std::uint32_t destinationAlpha) {
    const __m256 first = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    const std::uint32_t* colorLine = Upright ? SpanLine(span.color, span.t, span.dt) : nullptr;
    const std::uint32_t* alphaLine =
        Upright && Masked ? SpanLine(*span.alpha, span.alphaT, span.alphaDt) : nullptr;
    const __m256i color16 =
        _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(span.modulate)), _mm256_setzero_si256());
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(destinationAlpha));
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (int i = 0; i < count; i += 8) {
        const __m256 index = _mm256_add_ps(first, _mm256_set1_ps(static_cast<float>(i)));
        __m256i src =
            Upright ? LineTexels(span.color, colorLine, Ramp(span.s, span.ds, index))
                    : ReadTexels(span.color, Ramp(span.s, span.ds, index), Ramp(span.t, span.dt, index));
        if constexpr (Masked) {
            const __m256i mask =
                Upright ? LineTexels(*span.alpha, alphaLine, Ramp(span.alphaS, span.alphaDs, index))
                        : ReadTexels(*span.alpha, Ramp(span.alphaS, span.alphaDs, index),
                                     Ramp(span.alphaT, span.alphaDt, index));
            src = _mm256_blendv_epi8(src, mask, alphaBits);
        }
        if (count - i >= 8) {
            auto* to = reinterpret_cast<__m256i*>(destination + i);
            if constexpr (Pair.source == Blend::SrcAlpha && Pair.destination == Blend::InvSrcAlpha &&
                          !Modulated) {
                if (_mm256_testc_si256(src, alphaBits) != 0) {
                    _mm256_storeu_si256(to, src);
                    continue;
                }
            }
            const __m256i dst = _mm256_or_si256(_mm256_loadu_si256(to), alpha);
            _mm256_storeu_si256(to, Avx2Blend::Eight<Pair, Modulated>(src, dst, color16));
        } else {
            const __m256i lanes =
                _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            auto* to = reinterpret_cast<int*>(destination + i);
            const __m256i dst = _mm256_or_si256(_mm256_maskload_epi32(to, lanes), alpha);
            _mm256_maskstore_epi32(to, lanes, Avx2Blend::Eight<Pair, Modulated>(src, dst, color16));
        }
    }
}

using PointSpanRow = void (*)(const PointSpan&, std::uint32_t*, int, std::uint32_t);

// The loops of one pair by modulated + 2 x masked + 4 x upright.
template <BlendPair Pair>
constexpr std::array<PointSpanRow, 8> kPointSpanLoops = {
    &PointSpanLoop<Pair, false, false, false>, &PointSpanLoop<Pair, true, false, false>,
    &PointSpanLoop<Pair, false, true, false>,  &PointSpanLoop<Pair, true, true, false>,
    &PointSpanLoop<Pair, false, false, true>,  &PointSpanLoop<Pair, true, false, true>,
    &PointSpanLoop<Pair, false, true, true>,   &PointSpanLoop<Pair, true, true, true>};

template <std::size_t... I>
constexpr std::array<std::array<PointSpanRow, 8>, kKernelBlendPairCount>
MakePointSpanTable(std::index_sequence<I...>) {
    return {kPointSpanLoops<kKernelBlendPairs[I]>...};
}

void PointSpanKernel(const PointSpan& span, std::size_t pair, std::uint32_t* destination, int count,
                     std::uint32_t destinationAlpha) {
    static constexpr auto kTable = MakePointSpanTable(std::make_index_sequence<kKernelBlendPairCount>{});
    const bool upright = span.dt == 0.0f && (span.alpha == nullptr || span.alphaDt == 0.0f);
    const std::size_t form =
        (span.modulate != 0xFFFFFFFFu ? 1 : 0) + (span.alpha != nullptr ? 2 : 0) + (upright ? 4 : 0);
    kTable[pair][form](span, destination, count, destinationAlpha);
}

void RampRow(float* out, float start, float step, int count, const float* factor) {
    const __m256 first = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 index = _mm256_add_ps(first, _mm256_set1_ps(static_cast<float>(i)));
        const __m256 v = _mm256_add_ps(_mm256_set1_ps(start), _mm256_mul_ps(index, _mm256_set1_ps(step)));
        _mm256_storeu_ps(out + i, factor != nullptr ? _mm256_mul_ps(v, _mm256_loadu_ps(factor + i)) : v);
    }
    for (; i < count; ++i) {
        const float v = start + static_cast<float>(i) * step;
        out[i] = factor != nullptr ? v * factor[i] : v;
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

const Kernels* Avx2Kernels() {
    static const Kernels kernels{
        "avx2",  MakeBlendRowTable<Avx2Blend>(), Modulate,       Fill, Bilinear, PointRow,
        RampRow, &Avx2ShaderKernels(),           PointSpanKernel};
    // The shader kernels use FMA too, which every processor with AVX2 has.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? &kernels : nullptr;
}

} // namespace Platform::Gpu
