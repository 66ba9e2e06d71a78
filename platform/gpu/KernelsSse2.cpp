// Row kernels with SSE2: two pixels per register in 16-bit channels.
#include "platform/gpu/Kernels.h"

#include "platform/gpu/ShaderKernels.h"

#include <emmintrin.h>

#include <algorithm>

namespace Platform::Gpu {
namespace {

// Divides each 16-bit channel by 255, rounding to nearest, without a division. It holds for
// products of two bytes: the largest, 65025, grows to 65153 and then 65407, which still fits 16
// unsigned bits, and gives 255. For 200 the steps are 328, 329 and 1, where a bare shift by 8
// would give 0.
inline __m128i Div255x8(__m128i x) {
    const __m128i rounded = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(rounded, _mm_srli_epi16(rounded, 8)), 8);
}

// Copies word 3 of each half, the alpha of that pixel, over all four channels of the same pixel,
// so a colour can be multiplied by its own alpha lane by lane.
inline __m128i AlphaOf(__m128i pixels16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

// A blend factor of two pixels in 16-bit channels.
template <std::uint32_t F>
inline __m128i Factor8(__m128i s, __m128i d) {
    // Factors run from 0 to 255, so 255 stands for one and the inverse forms cannot drop below
    // zero.
    const __m128i full = _mm_set1_epi16(255);
    if constexpr (F == Blend::Zero) {
        return _mm_setzero_si128();
    } else if constexpr (F == Blend::One) {
        return full;
    } else if constexpr (F == Blend::SrcColor) {
        return s;
    } else if constexpr (F == Blend::InvSrcColor) {
        return _mm_sub_epi16(full, s);
    } else if constexpr (F == Blend::SrcAlpha) {
        return AlphaOf(s);
    } else if constexpr (F == Blend::InvSrcAlpha) {
        return _mm_sub_epi16(full, AlphaOf(s));
    } else if constexpr (F == Blend::DestAlpha) {
        return AlphaOf(d);
    } else if constexpr (F == Blend::InvDestAlpha) {
        return _mm_sub_epi16(full, AlphaOf(d));
    } else if constexpr (F == Blend::DestColor) {
        return d;
    } else {
        // A factor with no branch above stops the build here instead of being blended as
        // InvDestColor.
        static_assert(F == Blend::InvDestColor);
        return _mm_sub_epi16(full, d);
    }
}

// Channels above 255 are left to the pack, which saturates them.
template <BlendPair Pair>
inline __m128i Blend8(__m128i d, __m128i s) {
    // The two pairs with a source factor of One and a constant destination factor need no
    // multiplication, so they return before any product is formed.
    if constexpr (Pair.source == Blend::One && Pair.destination == Blend::Zero) {
        return s;
    } else if constexpr (Pair.source == Blend::One && Pair.destination == Blend::One) {
        return _mm_add_epi16(d, s);
    }
    const __m128i source = _mm_mullo_epi16(s, Factor8<Pair.source>(s, d));
    if constexpr (Pair.destination == Blend::Zero) {
        return Div255x8(source);
    } else if constexpr (Pair.destination == Blend::One) {
        // The sum may pass 255: 200 in the destination plus a scaled source of 100 gives 300,
        // which the pack in Loop cuts to 255.
        return _mm_add_epi16(d, Div255x8(source));
    } else {
        // Both products are added first and divided once, so rounding happens a single time. With
        // SrcAlpha and InvSrcAlpha the weights total 255 and the sum stays within 65025. For s
        // 200, d 100 and alpha 128: 25600 + 12700 = 38300, which becomes 150.
        return Div255x8(_mm_add_epi16(source, _mm_mullo_epi16(d, Factor8<Pair.destination>(s, d))));
    }
}

// Passed as a type to MakeBlendRowTable. The blend pair is a template argument, so the choice of
// factors is settled at compile time and costs nothing per pixel.
struct Sse2Blend {
    template <BlendPair Pair, bool Modulated>
    static void Loop(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color,
                     std::uint32_t destinationAlpha) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
        // These bits are ORed into each destination pixel as it is read, before blending, so both
        // the destination alpha factors and the blended result see them. Zero leaves the stored
        // alpha as it is.
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(destinationAlpha));
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
            const __m128i dst =
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + i)), alpha);
            // Widening bytes to words leaves room for the products; each half holds two pixels.
            __m128i sLo = _mm_unpacklo_epi8(src, zero);
            __m128i sHi = _mm_unpackhi_epi8(src, zero);
            if constexpr (Modulated) {
                sLo = Div255x8(_mm_mullo_epi16(sLo, color16));
                sHi = Div255x8(_mm_mullo_epi16(sHi, color16));
            }
            const __m128i lo = Blend8<Pair>(_mm_unpacklo_epi8(dst, zero), sLo);
            const __m128i hi = Blend8<Pair>(_mm_unpackhi_epi8(dst, zero), sHi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_packus_epi16(lo, hi));
        }
        // The last 0 to 3 pixels go one at a time, so nothing past count is read or written. A
        // count of 10 takes two blocks of four and then pixels 8 and 9.
        for (; i < count; ++i) {
            destination[i] = BlendPixel(Pair.source, Pair.destination, BlendOp::Add,
                                        Modulated ? ModulateArgb(source[i], color) : source[i],
                                        destination[i] | destinationAlpha);
        }
    }

    template <BlendPair Pair>
    static void Row(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color,
                    std::uint32_t destinationAlpha) {
        // Multiplying by 255 and dividing by 255 returns the same channel, so opaque white can
        // skip the modulation without changing the result.
        if (color == 0xFFFFFFFFu) {
            Loop<Pair, false>(destination, source, count, color, destinationAlpha);
        } else {
            Loop<Pair, true>(destination, source, count, color, destinationAlpha);
        }
    }
};

void Fill(std::uint32_t* destination, int count, std::uint32_t color) {
    const __m128i value = _mm_set1_epi32(static_cast<int>(color));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), value);
    }
    for (; i < count; ++i) {
        destination[i] = color;
    }
}

// Each block is loaded in full before it is stored, so destination may be the same pointer as
// source.
void Modulate(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), color16));
        const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), color16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) {
        destination[i] = ModulateArgb(source[i], color);
    }
}

// One filtered texel as four 32-bit channels (blue first): each row mixed by fx, then the rows by fy.
inline __m128i MixTexels(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11, int fx,
                         int fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c00)), _mm_cvtsi32_si128(static_cast<int>(c10)));
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c01)), _mm_cvtsi32_si128(static_cast<int>(c11)));
    const __m128i rows = _mm_unpacklo_epi64(top, bottom);
    // Each 32-bit lane holds the weight of the left texel in its low word and that of the right
    // texel in its high word, matching the interleaved channels, so one madd yields left * (256 -
    // fx) + right * fx. With 100, 200 and fx 64 that is 19200 + 12800 = 32000, rounded to 125.
    const __m128i wx = _mm_set1_epi32((fx << 16) | (256 - fx));
    const __m128i round = _mm_set1_epi32(128);
    const __m128i h0 =
        _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(rows, zero), wx), round), 8);
    const __m128i h1 =
        _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi8(rows, zero), wx), round), 8);
    const __m128i wy = _mm_set1_epi32((fy << 16) | (256 - fy));
    // The lower row moves into the high words beside the upper row, so the same madd step mixes
    // vertically. Weights total 256, so a channel never leaves 0 to 255.
    return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_or_si128(h0, _mm_slli_epi32(h1, 16)), wy), round),
                          8);
}

// Wrapping by mask needs a size that is a power of two; with size 8, -1 becomes 7 and 9 becomes 1.
// Without wrap the index is clamped to the edge, so -1 becomes 0 and 8 becomes 7.
inline int Wrap(int i, int size, bool wrap) {
    return wrap ? (i & (size - 1)) : (i < 0 ? 0 : (i >= size ? size - 1 : i));
}

// The first n (1 .. 4) coordinates from p, the rest 0.
inline __m128 LoadPart(const float* p, int n) {
    if (n == 4) {
        return _mm_loadu_ps(p);
    }
    // A short group is copied through a zeroed buffer, because a full load would read beyond the
    // caller's array.
    alignas(16) float part[4] = {};
    std::copy(p, p + n, part);
    return _mm_load_ps(part);
}

void Bilinear(const TexelSource& source, const float* s, const float* t, int count, std::uint32_t* argb) {
    const __m128 low = _mm_set1_ps(-kCoordinateLimit), high = _mm_set1_ps(kCoordinateLimit);
    const __m128 scale = _mm_set1_ps(256.0f), half = _mm_set1_ps(128.0f);
    const std::uint32_t alpha = source.opaque ? 0xFF000000u : 0u;
    alignas(16) std::int32_t si[4], ti[4];
    for (int i = 0; i < count; i += 4) {
        const int n = count - i < 4 ? count - i : 4;
        __m128 sv = LoadPart(s + i, n), tv = LoadPart(t + i, n);
        // Coordinates become 1/256 texel steps, moved back half a texel so that weights are
        // measured from texel centres: 2.75 gives 576, which is texel 2 with fraction 64. The
        // operand order matters: max returns its second operand for not-a-number, so such a
        // coordinate becomes the low limit. The limit times 256 has to fit in 32 bits for the
        // conversion below.
        sv = _mm_sub_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(sv, low), high), scale), half);
        tv = _mm_sub_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(tv, low), high), scale), half);
        _mm_store_si128(reinterpret_cast<__m128i*>(si), _mm_cvtps_epi32(sv));
        _mm_store_si128(reinterpret_cast<__m128i*>(ti), _mm_cvtps_epi32(tv));
        __m128i mixed[4];
        // All four lanes are sampled even in a short group. The padded lanes have coordinate 0,
        // which Wrap turns into valid texels, and their results are dropped below.
        for (int k = 0; k < 4; ++k) {
            // The arithmetic shift rounds down for negatives too and agrees with the mask used for
            // the fraction: -64 gives texel -1 and fraction 192.
            const int x0 = Wrap(si[k] >> 8, source.width, source.wrapU);
            const int x1 = Wrap((si[k] >> 8) + 1, source.width, source.wrapU);
            const auto* row0 = reinterpret_cast<const std::uint32_t*>(
                source.bits + Wrap(ti[k] >> 8, source.height, source.wrapV) * source.pitch);
            const auto* row1 = reinterpret_cast<const std::uint32_t*>(
                source.bits + Wrap((ti[k] >> 8) + 1, source.height, source.wrapV) * source.pitch);
            mixed[k] = MixTexels(row0[x0] | alpha, row0[x1] | alpha, row1[x0] | alpha, row1[x1] | alpha,
                                 si[k] & 255, ti[k] & 255);
        }
        const __m128i packed =
            _mm_packus_epi16(_mm_packs_epi32(mixed[0], mixed[1]), _mm_packs_epi32(mixed[2], mixed[3]));
        if (n == 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(argb + i), packed);
        } else {
            alignas(16) std::uint32_t part[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(part), packed);
            std::copy(part, part + n, argb + i);
        }
    }
}

// Four coordinates held inside the limit (not-a-number as 0) and rounded down.
inline __m128i FloorHeld(__m128 v) {
    // Comparing a value with itself as ordered gives an all-zero mask for not-a-number, which
    // clears that lane to 0.
    v = _mm_and_ps(v, _mm_cmpord_ps(v, v));
    v = _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-kCoordinateLimit)), _mm_set1_ps(kCoordinateLimit));
    const __m128i truncated = _mm_cvttps_epi32(v);
    // Truncation goes toward zero, so negative fractions land one too high. The comparison mask is
    // -1 exactly there: -2.5 truncates to -2, which is greater, and becomes -3, while -2.0 stays.
    return _mm_add_epi32(truncated, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), v)));
}

void PointRow(const TexelSource& source, const float* s, const float* t, int count, std::uint32_t* argb) {
    const std::uint32_t alpha = source.opaque ? 0xFF000000u : 0u;
    alignas(16) std::int32_t xi[4], yi[4];
    for (int i = 0; i < count; i += 4) {
        const int n = count - i < 4 ? count - i : 4;
        _mm_store_si128(reinterpret_cast<__m128i*>(xi), FloorHeld(LoadPart(s + i, n)));
        _mm_store_si128(reinterpret_cast<__m128i*>(yi), FloorHeld(LoadPart(t + i, n)));
        // Only the n real lanes are fetched and written, so a short last group needs no temporary
        // pixels.
        for (int k = 0; k < n; ++k) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                source.bits + Wrap(yi[k], source.height, source.wrapV) * source.pitch);
            argb[i + k] = row[Wrap(xi[k], source.width, source.wrapU)] | alpha;
        }
    }
}

void RampRow(float* out, float start, float step, int count, const float* factor) {
    const __m128 first = _mm_set_ps(3, 2, 1, 0);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        // Each value is computed from its index and not by adding step repeatedly, so rounding
        // errors do not build up along the row. With start 1 and step 0.5, the block at i = 4
        // gives 3, 3.5, 4 and 4.5. A null factor leaves the ramp unscaled.
        const __m128 index = _mm_add_ps(first, _mm_set1_ps(static_cast<float>(i)));
        const __m128 v = _mm_add_ps(_mm_set1_ps(start), _mm_mul_ps(index, _mm_set1_ps(step)));
        _mm_storeu_ps(out + i, factor != nullptr ? _mm_mul_ps(v, _mm_loadu_ps(factor + i)) : v);
    }
    for (; i < count; ++i) {
        const float v = start + static_cast<float>(i) * step;
        out[i] = factor != nullptr ? v * factor[i] : v;
    }
}

} // namespace

const Kernels* Sse2Kernels() {
    // Built on the first call and kept for the rest of the program, so callers share one table and
    // must not free it. The entries are matched by position and have to follow the order Kernels
    // expects.
    static const Kernels kernels{"sse2",   MakeBlendRowTable<Sse2Blend>(),
                                 Modulate, Fill,
                                 Bilinear, PointRow,
                                 RampRow,  &Sse2ShaderKernels(),
                                 nullptr};
    return &kernels;
}

} // namespace Platform::Gpu
