// Reading 32-bit textures eight pixels at a time with AVX2, and mixing filtered texels. Include it
// only inside such a file's AVX2 region and anonymous namespace, after Kernels.h and <immintrin.h>: each
// file then keeps its own copy, and no other code can link to one.

// The first n (1 .. 8) coordinates from p, the rest 0.
inline __m256 LoadPart(const float* p, int n) {
    if (n == 8) {
        return _mm256_loadu_ps(p);
    }
    alignas(32) float part[8] = {};
    for (int k = 0; k < n; ++k) {
        part[k] = p[k];
    }
    return _mm256_load_ps(part);
}

// The first n (1 .. 8) pixels to p.
inline void StorePart(std::uint32_t* p, int n, __m256i pixels) {
    if (n == 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), pixels);
        return;
    }
    alignas(32) std::uint32_t part[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(part), pixels);
    for (int k = 0; k < n; ++k) {
        p[k] = part[k];
    }
}

// Texel indices inside 0 .. size - 1: clamped, or repeated when size is a power of two.
inline __m256i Address(__m256i i, __m256i size, bool wrap) {
    if (wrap) {
        return _mm256_and_si256(i, _mm256_sub_epi32(size, _mm256_set1_epi32(1)));
    }
    return _mm256_max_epi32(_mm256_min_epi32(i, _mm256_sub_epi32(size, _mm256_set1_epi32(1))),
                            _mm256_setzero_si256());
}

// Eight coordinates held inside the limit (not-a-number as 0) and rounded down.
inline __m256i FloorHeld(__m256 v) {
    v = _mm256_and_ps(v, _mm256_cmp_ps(v, v, _CMP_ORD_Q));
    v = _mm256_min_ps(_mm256_max_ps(v, _mm256_set1_ps(-kCoordinateLimit)), _mm256_set1_ps(kCoordinateLimit));
    return _mm256_cvttps_epi32(_mm256_floor_ps(v));
}

// The least of eight values, in every lane.
inline __m256i LeastOf(__m256i v) {
    v = _mm256_min_epi32(v, _mm256_permute2x128_si256(v, v, 1));
    v = _mm256_min_epi32(v, _mm256_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm256_min_epi32(v, _mm256_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
}

// The greatest of eight values, in every lane.
inline __m256i MostOf(__m256i v) {
    v = _mm256_max_epi32(v, _mm256_permute2x128_si256(v, v, 1));
    v = _mm256_max_epi32(v, _mm256_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm256_max_epi32(v, _mm256_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
}

// Eight texels at addressed x, y. When all lie in one row within eight texels after the leftmost (an
// aligned quad, one slightly shrunk, or a picture moved by noise that changes slowly along the row), one
// read of those eight and a shuffle; else eight reads. The read ahead fetches the row's next texels meanwhile.
inline __m256i FetchTexels(const TexelSource& source, __m256i x, __m256i y) {
    const __m256i x0 = LeastOf(x);
    const __m256i y0 = _mm256_broadcastd_epi32(_mm256_castsi256_si128(y));
    const __m256i offset = _mm256_sub_epi32(x, x0);
    const __m256i near =
        _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(8), offset), _mm256_cmpeq_epi32(y, y0));
    const int first = _mm256_cvtsi256_si32(x0);
    if (_mm256_movemask_epi8(near) == -1 && first <= source.width - 8) {
        const std::uint8_t* at = source.bits + _mm256_cvtsi256_si32(y0) * source.pitch + first * 4;
        _mm_prefetch(reinterpret_cast<const char*>(at) + 1024, _MM_HINT_T0);
        return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), offset);
    }
    // Eight plain reads: on the processors this runs on they take less time than the gather instruction.
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(source.pitch / 4)), x);
    alignas(32) std::int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    const auto* base = reinterpret_cast<const int*>(source.bits);
    return _mm256_setr_epi32(base[at[0]], base[at[1]], base[at[2]], base[at[3]], base[at[4]], base[at[5]],
                             base[at[6]], base[at[7]]);
}

// Eight texels of a point-sampled read at texel coordinates s, t, alpha as the source reads it.
inline __m256i ReadTexels(const TexelSource& source, __m256 s, __m256 t) {
    const __m256i x = Address(FloorHeld(s), _mm256_set1_epi32(source.width), source.wrapU);
    const __m256i y = Address(FloorHeld(t), _mm256_set1_epi32(source.height), source.wrapV);
    return _mm256_or_si256(FetchTexels(source, x, y),
                           _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0));
}

// Each pixel's weight (in its 32-bit lane) over its four 16-bit channels: pixels 0, 1 (and 4, 5) in low,
// 2, 3 (and 6, 7) in high, as the byte unpacks lay out the texels.
inline void SpreadWeights(__m256i w, __m256i* low, __m256i* high) {
    const __m256i twice = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    *low = _mm256_unpacklo_epi32(twice, twice);
    *high = _mm256_unpackhi_epi32(twice, twice);
}

// a (256 - w) + b w over 256, rounded, in 16-bit lanes, as 256 a + (b - a) w: the products wrap in 16 bits,
// the sum lands back in range.
inline __m256i MixLanes(__m256i a, __m256i b, __m256i w) {
    const __m256i sum =
        _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), w));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

// Texels a and b of eight pixels mixed across by their weights (up to 256), each channel rounded: the
// channels of the pixels in low and high as SpreadWeights lays them out.
inline void MixAcross(__m256i a, __m256i b, __m256i wLow, __m256i wHigh, __m256i* low, __m256i* high) {
    const __m256i zero = _mm256_setzero_si256();
    *low = MixLanes(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), wLow);
    *high = MixLanes(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), wHigh);
}

// a (256 - w) + b w over 256, rounded, in 16-bit lanes, as a + ((b - a) w + 128) >> 8: the rounding
// multiply of 128 (b - a) by w gives (128 (b - a) w + 2^14) >> 15, which is the same.
inline __m256i MixRounded(__m256i a, __m256i b, __m256i w) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(b, a), 7), w));
}

// The four texels of eight pixels mixed by their weights (fx, fy in 1/256, up to 256): across each row,
// then down, each step rounded; the pixels in their order. Each pixel's blue and red channels and its green
// and alpha ones are mixed apart, each in a 16-bit lane of the pixel's own 32 bits, so no channel leaves
// its pixel's lane and nothing is unpacked or packed.
// Inlined into its callers, which would otherwise hand its registers over through memory.
inline __attribute__((always_inline)) __m256i MixTexels(__m256i c00, __m256i c10, __m256i c01, __m256i c11,
                                                        __m256i fx, __m256i fy) {
    const __m256i even = _mm256_set1_epi32(0x00FF00FF);
    const __m256i wx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
    const __m256i wy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
    const auto mix = [&](__m256i a, __m256i b, __m256i c, __m256i d) {
        return MixRounded(MixRounded(a, b, wx), MixRounded(c, d, wx), wy);
    };
    const __m256i blueRed = mix(_mm256_and_si256(c00, even), _mm256_and_si256(c10, even),
                                _mm256_and_si256(c01, even), _mm256_and_si256(c11, even));
    const __m256i greenAlpha = mix(_mm256_srli_epi16(c00, 8), _mm256_srli_epi16(c10, 8),
                                   _mm256_srli_epi16(c01, 8), _mm256_srli_epi16(c11, 8));
    return _mm256_or_si256(blueRed, _mm256_slli_epi16(greenAlpha, 8));
}
