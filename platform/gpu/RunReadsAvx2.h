// What the AVX2 row kernels of the pixel programs share: a stage's reads along a run of pixels, and the
// weighing of four taps. Include it only inside such a file's AVX2 region and anonymous namespace, after
// TexelReadsAvx2.h, <bit> and <cmath>, as that one is included.

// Weights of two taps for pmaddwd: by channel, the first tap's then the second's, in both halves.
inline __m256i PairWeights(const std::int16_t* first, const std::int16_t* second) {
    return _mm256_setr_epi16(first[0], second[0], first[1], second[1], first[2], second[2], first[3],
                             second[3], first[0], second[0], first[1], second[1], first[2], second[2],
                             first[3], second[3]);
}

// Two pixels' four channels from their interleaved tap pairs (16-bit), rounded to whole channels.
inline __m256i WeighChannels(__m256i pair01, __m256i pair23, __m256i w01, __m256i w23) {
    const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(pair01, w01), _mm256_madd_epi16(pair23, w23));
    return _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(1 << (kWeightBits - 1))), kWeightBits);
}

// Eight pixels of four taps.
inline __m256i WeighEight(__m256i a, __m256i b, __m256i c, __m256i d, __m256i w01, __m256i w23) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ab[2] = {_mm256_unpacklo_epi8(a, b), _mm256_unpackhi_epi8(a, b)};
    const __m256i cd[2] = {_mm256_unpacklo_epi8(c, d), _mm256_unpackhi_epi8(c, d)};
    __m256i pixel[4];
    for (int k = 0; k < 2; ++k) {
        pixel[2 * k] =
            WeighChannels(_mm256_unpacklo_epi8(ab[k], zero), _mm256_unpacklo_epi8(cd[k], zero), w01, w23);
        pixel[2 * k + 1] =
            WeighChannels(_mm256_unpackhi_epi8(ab[k], zero), _mm256_unpackhi_epi8(cd[k], zero), w01, w23);
    }
    // The unpacks and packs both work within each 128-bit half, so the pixels come back in order.
    return _mm256_packus_epi16(_mm256_packs_epi32(pixel[0], pixel[1]),
                               _mm256_packs_epi32(pixel[2], pixel[3]));
}

// The pixels at index along a ramp, as the ramp kernel makes them.
inline __m256 Along(const Ramp& ramp, __m256 index) {
    return _mm256_add_ps(_mm256_set1_ps(ramp.start), _mm256_mul_ps(index, _mm256_set1_ps(ramp.step)));
}

inline __m256 Index(int i) {
    return _mm256_add_ps(_mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_ps(static_cast<float>(i)));
}

inline Ramp RampAt(const Plane& plane, int x, int y) {
    return {static_cast<float>(plane.At(x, y)), static_cast<float>(plane.dx)};
}

// A stage over one run of pixels, with its coordinates' ramps along the run.
struct RunStage {
    const PointStage& stage;
    Ramp u;
    Ramp v;

    RunStage(const PointStage& of, int x, int y) : stage(of), u(RampAt(of.u, x, y)), v(RampAt(of.v, x, y)) {}
    RunStage(const PointStage& of, Ramp across, Ramp down) : stage(of), u(across), v(down) {}
};

// Each run of up to kRampLength pixels of the row: run(x, count, at), at the first pixel's place in the row.
template <typename Run>
void ForEachRun(const PixelRow& row, Run run) {
    for (int at = 0; at < row.count; at += kRampLength) {
        run(row.x0 + at, row.count - at < kRampLength ? row.count - at : kRampLength, at);
    }
}

// Eight pixels of a stage from pixel index, each read held and addressed.
inline __m256i ReadStage(const RunStage& run, __m256 index) {
    return ReadTexels(run.stage.source, _mm256_mul_ps(Along(run.u, index), _mm256_set1_ps(run.stage.width)),
                      _mm256_mul_ps(Along(run.v, index), _mm256_set1_ps(run.stage.height)));
}

// A stage's reads along a run of pixels that stay in one texel row and, across, inside the texture or in
// one repeat of it: a texel is its coordinate truncated, less the repeats before it, in that row.
struct RowReads {
    __m256 start, step, width;
    __m256i repeats, last;
    const std::uint32_t* row;
    int lastWindow; // the last texel a read of eight may start at
    __m256i alpha;
    int first; // the column of the run's first pixel when its columns are consecutive, else -1
};

// The first column when a run's columns are consecutive, else -1. With a step of exactly one texel and a
// first texel coordinate s0 >= 0 of f fractional bits, every s0 + i up to the run's end below 2^(24 - f)
// is a float: each sum and product along the ramp is then exact, and pixel i reads column floor(s0) + i.
inline int ConsecutiveFrom(const RunStage& run, int count) {
    const float width = run.stage.width;
    const int w = static_cast<int>(width);
    if ((w & (w - 1)) != 0 || run.u.step * width != 1.0f) {
        return -1;
    }
    const float s0 = run.u.start * width, whole = std::floor(s0);
    const float fraction = s0 - whole;
    int bits = 0;
    if (fraction != 0.0f) {
        // fraction (below 1) = m x 2^(e - 23) with m its 24-bit significand: its lowest set bit tells.
        const std::uint32_t b = std::bit_cast<std::uint32_t>(fraction);
        bits = 150 - static_cast<int>(b >> 23) - std::countr_zero((b & 0x7FFFFFu) | 0x800000u);
    }
    return bits < 24 && whole + static_cast<float>(count) < static_cast<float>(1 << (24 - bits))
               ? static_cast<int>(whole)
               : -1;
}

// Texel coordinates change monotonically along a run, so when both ends of its count pixels lie in one
// texel row and in one repeat of the texture across (inside it, when it is clamped), every pixel does.
inline bool ReadsInside(const RunStage& run, int count, RowReads* reads) {
    auto at = [](const Ramp& ramp, int i, float size) {
        return (ramp.start + static_cast<float>(i) * ramp.step) * size;
    };
    const PointStage& stage = run.stage;
    const TexelSource& source = stage.source;
    const float s0 = at(run.u, 0, stage.width), s1 = at(run.u, count - 1, stage.width);
    const float t0 = at(run.v, 0, stage.height), t1 = at(run.v, count - 1, stage.height);
    const float across = source.wrapU ? kCoordinateLimit : stage.width;
    const float down = source.wrapV ? kCoordinateLimit : stage.height;
    if (!(s0 >= 0.0f && s1 >= 0.0f && s0 < across && s1 < across && t0 >= 0.0f && t1 >= 0.0f && t0 < down &&
          t1 < down && static_cast<int>(t0) == static_cast<int>(t1))) {
        return false;
    }
    // A repeated texture's size is a power of two.
    const int repeat = source.wrapU ? static_cast<int>(s0) & ~(source.width - 1) : 0;
    if (source.wrapU && (static_cast<int>(s1) & ~(source.width - 1)) != repeat) {
        return false;
    }
    reads->start = _mm256_set1_ps(run.u.start);
    reads->step = _mm256_set1_ps(run.u.step);
    reads->width = _mm256_set1_ps(stage.width);
    reads->repeats = _mm256_set1_epi32(repeat);
    reads->last = _mm256_set1_epi32(source.width - 1);
    const int row = source.wrapV ? static_cast<int>(t0) & (source.height - 1) : static_cast<int>(t0);
    reads->row = reinterpret_cast<const std::uint32_t*>(source.bits + row * source.pitch);
    reads->lastWindow = source.width - 8;
    reads->alpha = _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0);
    const int first = ConsecutiveFrom(run, count);
    reads->first = first >= 0 ? first - repeat : -1;
    return true;
}

// A plane at eight columns xs of row y, as RampAt makes each: Plane::At's sums in its order, then to floats.
inline __m256 RampsAt(const Plane& plane, __m256i xs, int y) {
    const __m256d base = _mm256_set1_pd(plane.base), dx = _mm256_set1_pd(plane.dx);
    const __m256d dy = _mm256_set1_pd(plane.dy * static_cast<double>(y));
    const __m128 low = _mm256_cvtpd_ps(_mm256_add_pd(
        _mm256_add_pd(base, _mm256_mul_pd(dx, _mm256_cvtepi32_pd(_mm256_castsi256_si128(xs)))), dy));
    const __m128 high = _mm256_cvtpd_ps(_mm256_add_pd(
        _mm256_add_pd(base, _mm256_mul_pd(dx, _mm256_cvtepi32_pd(_mm256_extracti128_si256(xs, 1)))), dy));
    return _mm256_set_m128(high, low);
}

// ReadsInside's texel coordinate of pixel i along ramps from start: (start + i x step) x size.
inline __m256 RampEnds(__m256 start, float step, __m256 i, float size) {
    return _mm256_mul_ps(_mm256_add_ps(start, _mm256_mul_ps(i, _mm256_set1_ps(step))), _mm256_set1_ps(size));
}

// Whether a and b both lie in 0 .. size, size excluded.
inline __m256 BothWithin(__m256 a, __m256 b, __m256 size) {
    const __m256 zero = _mm256_setzero_ps();
    return _mm256_and_ps(
        _mm256_and_ps(_mm256_cmp_ps(a, zero, _CMP_GE_OQ), _mm256_cmp_ps(b, zero, _CMP_GE_OQ)),
        _mm256_and_ps(_mm256_cmp_ps(a, size, _CMP_LT_OQ), _mm256_cmp_ps(b, size, _CMP_LT_OQ)));
}

// A stage over up to eight runs of a row, set up at once, run j in lane j: the run from pixel
// at + j x kRampLength of the row, its ramps as RampAt makes them and its reads as ReadsInside sets them up.
struct RunLanes {
    int inside; // bit j: run j reads inside, as ReadsInside tells
    float uStep, vStep;
    alignas(32) float us[8];
    alignas(32) float vs[8];
    alignas(32) std::int32_t repeats[8];
    alignas(32) std::int32_t firsts[8];
    alignas(32) std::int32_t lines[8]; // the texel row read, addressed

    RunLanes() = default;
    RunLanes(const PointStage& stage, const PixelRow& row, int at) {
        const TexelSource& source = stage.source;
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const int left = row.count - at;
        const __m256i counts =
            _mm256_min_epi32(_mm256_set1_epi32(kRampLength),
                             _mm256_sub_epi32(_mm256_set1_epi32(left),
                                              _mm256_mullo_epi32(lane, _mm256_set1_epi32(kRampLength))));
        const __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(row.x0 + at), _mm256_slli_epi32(lane, 6));
        static_assert(kRampLength == 64);
        const __m256 u0 = RampsAt(stage.u, xs, row.y), v0 = RampsAt(stage.v, xs, row.y);
        uStep = static_cast<float>(stage.u.dx);
        vStep = static_cast<float>(stage.v.dx);
        _mm256_store_ps(us, u0);
        _mm256_store_ps(vs, v0);
        // ReadsInside's ends: (start + i x step) x size at i = 0 and count - 1.
        const __m256 last = _mm256_cvtepi32_ps(_mm256_sub_epi32(counts, _mm256_set1_epi32(1)));
        const __m256 zero = _mm256_setzero_ps();
        const __m256 s0 = RampEnds(u0, uStep, zero, stage.width), s1 = RampEnds(u0, uStep, last, stage.width);
        const __m256 t0 = RampEnds(v0, vStep, zero, stage.height),
                     t1 = RampEnds(v0, vStep, last, stage.height);
        const __m256 across = _mm256_set1_ps(source.wrapU ? kCoordinateLimit : stage.width);
        const __m256 down = _mm256_set1_ps(source.wrapV ? kCoordinateLimit : stage.height);
        const __m256i row0 = _mm256_cvttps_epi32(t0), start = _mm256_cvttps_epi32(s0);
        __m256i in = _mm256_and_si256(
            _mm256_castps_si256(_mm256_and_ps(BothWithin(s0, s1, across), BothWithin(t0, t1, down))),
            _mm256_cmpeq_epi32(row0, _mm256_cvttps_epi32(t1)));
        in = _mm256_and_si256(in, _mm256_cmpgt_epi32(counts, _mm256_setzero_si256()));
        // A repeated texture's size is a power of two.
        const __m256i repeatMask = _mm256_set1_epi32(source.wrapU ? ~(source.width - 1) : 0);
        const __m256i repeat = _mm256_and_si256(start, repeatMask);
        in = _mm256_and_si256(
            in, _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_cvttps_epi32(s1), repeatMask), repeat));
        inside = _mm256_movemask_ps(_mm256_castsi256_ps(in));
        _mm256_store_si256(reinterpret_cast<__m256i*>(repeats), repeat);
        _mm256_store_si256(reinterpret_cast<__m256i*>(lines),
                           _mm256_and_si256(row0, _mm256_set1_epi32(source.wrapV ? source.height - 1 : -1)));
        // ConsecutiveFrom's test for runs that read inside (so s0 >= 0): s0's fraction is of few enough bits
        // when it is still exact added to the whole texels to the run's end (at least 1), below 2^24.
        __m256i first = _mm256_set1_epi32(-1);
        const int w = static_cast<int>(stage.width);
        if ((w & (w - 1)) == 0 && uStep * stage.width == 1.0f) {
            const __m256 whole = _mm256_floor_ps(s0);
            const __m256 fraction = _mm256_sub_ps(s0, whole);
            const __m256 reach = _mm256_add_ps(whole, _mm256_cvtepi32_ps(counts));
            const __m256 exact = _mm256_and_ps(
                _mm256_cmp_ps(_mm256_sub_ps(_mm256_add_ps(reach, fraction), reach), fraction, _CMP_EQ_OQ),
                _mm256_cmp_ps(reach, _mm256_set1_ps(16777216.0f), _CMP_LT_OQ));
            first = _mm256_blendv_epi8(first, _mm256_sub_epi32(_mm256_cvttps_epi32(whole), repeat),
                                       _mm256_castps_si256(exact));
        }
        _mm256_store_si256(reinterpret_cast<__m256i*>(firsts), first);
    }

    // Run j over stage, as RunStage(stage, x, y) makes it.
    RunStage Run(const PointStage& stage, int j) const { return {stage, {us[j], uStep}, {vs[j], vStep}}; }

    // Run j's reads, when it reads inside.
    RowReads Reads(const PointStage& stage, int j) const {
        const TexelSource& source = stage.source;
        return {_mm256_set1_ps(us[j]),
                _mm256_set1_ps(uStep),
                _mm256_set1_ps(stage.width),
                _mm256_set1_epi32(repeats[j]),
                _mm256_set1_epi32(source.width - 1),
                reinterpret_cast<const std::uint32_t*>(source.bits + lines[j] * source.pitch),
                source.width - 8,
                _mm256_set1_epi32(source.opaque ? static_cast<int>(0xFF000000u) : 0),
                firsts[j]};
    }
};

// ForEachRun with each run's ramps and reads of stage set up eight runs at a time: run(x, count, at, lanes,
// j), the run in lane j.
template <typename Run>
void ForEachRunOf(const PointStage& stage, const PixelRow& row, Run run) {
    for (int at = 0; at < row.count; at += 8 * kRampLength) {
        const RunLanes lanes(stage, row, at);
        for (int from = at; from < row.count && from < at + 8 * kRampLength; from += kRampLength) {
            run(row.x0 + from, std::min(kRampLength, row.count - from), from, lanes,
                (from - at) / kRampLength);
        }
    }
}

// The columns of eight pixels from pixel index. Pixels past the run's end, in its last eight, are held
// inside the row: only they may leave it.
inline __m256i ColumnsAt(const RowReads& reads, __m256 index, bool last) {
    const __m256 s = _mm256_mul_ps(_mm256_add_ps(reads.start, _mm256_mul_ps(index, reads.step)), reads.width);
    const __m256i x = _mm256_sub_epi32(_mm256_cvttps_epi32(s), reads.repeats);
    return last ? _mm256_max_epi32(_mm256_min_epi32(x, reads.last), _mm256_setzero_si256()) : x;
}

// The texels of the row at columns x. When all lie within eight after the first, one read of those
// eight and a shuffle; else a gather. The read ahead fetches the row's next texels meanwhile.
inline __m256i ReadColumns(const RowReads& reads, __m256i x) {
    const __m256i x0 = _mm256_broadcastd_epi32(_mm256_castsi256_si128(x));
    const __m256i offset = _mm256_sub_epi32(x, x0);
    const int first = _mm256_cvtsi256_si32(x0);
    __m256i texels;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_min_epu32(offset, _mm256_set1_epi32(7)), offset)) ==
            -1 &&
        first <= reads.lastWindow) {
        _mm_prefetch(reinterpret_cast<const char*>(reads.row + first + 256), _MM_HINT_T0);
        texels = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(reads.row + first)), offset);
    } else {
        texels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(reads.row), x, 4);
    }
    return _mm256_or_si256(texels, reads.alpha);
}

// Eight texels of a run from pixel i (index): a plain read where the columns are consecutive.
inline __m256i ReadRun(const RowReads& reads, __m256 index, int i, bool last) {
    if (reads.first >= 0 && !last) {
        return _mm256_or_si256(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(reads.row + reads.first + i)), reads.alpha);
    }
    return ReadColumns(reads, ColumnsAt(reads, index, last));
}
