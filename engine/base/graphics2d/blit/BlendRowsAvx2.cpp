// The blend's vector rows in AVX2, eight pixels a block. Every function here carries the AVX2 target, and
// the rows are chosen only on processors that report AVX2.
#include "engine/base/graphics2d/blit/BlendRows.h"

#ifdef __SSE2__

#include "engine/base/graphics2d/blit/PixelVectors.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

// The byte unpacks and packs work within each 128-bit half, pixels 0-3 and 4-7; the body pairs them so.
struct Avx2Ops {
    using Reg = __m256i;
    static constexpr int kPixels = 8;

    CORVEL_AVX2 static Reg Zero() { return _mm256_setzero_si256(); }
    CORVEL_AVX2 static Reg Set32(uint32_t value) { return _mm256_set1_epi32(static_cast<int>(value)); }
    CORVEL_AVX2 static Reg Set16(uint16_t value) { return _mm256_set1_epi16(static_cast<short>(value)); }
    CORVEL_AVX2 static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    CORVEL_AVX2 static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
    // ~a & b.
    CORVEL_AVX2 static Reg AndNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
    CORVEL_AVX2 static Reg Add32(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
    CORVEL_AVX2 static Reg Sub32(Reg a, Reg b) { return _mm256_sub_epi32(a, b); }
    CORVEL_AVX2 static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    CORVEL_AVX2 static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
    CORVEL_AVX2 static Reg MulLow16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    CORVEL_AVX2 static Reg MulHigh16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
    CORVEL_AVX2 static Reg ShiftLeft32(Reg a, int n) { return _mm256_slli_epi32(a, n); }
    CORVEL_AVX2 static Reg ShiftRight32(Reg a, int n) { return _mm256_srli_epi32(a, n); }
    CORVEL_AVX2 static Reg ShiftRightSigned32(Reg a, int n) { return _mm256_srai_epi32(a, n); }
    CORVEL_AVX2 static Reg ShiftRight16(Reg a, int n) { return _mm256_srli_epi16(a, n); }
    CORVEL_AVX2 static Reg Equal32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
    // a where the mask is set, else b.
    CORVEL_AVX2 static Reg Select(Reg mask, Reg a, Reg b) { return _mm256_blendv_epi8(b, a, mask); }
    CORVEL_AVX2 static bool All(Reg mask) { return _mm256_movemask_epi8(mask) == -1; }
    CORVEL_AVX2 static Reg WidenLow8(Reg a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
    CORVEL_AVX2 static Reg WidenHigh8(Reg a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
    // Values of 0..255 in 32-bit lanes, each over the four 16-bit lanes of its pixel: pixels 0, 1, 4 and 5,
    // or 2, 3, 6 and 7.
    CORVEL_AVX2 static Reg SpreadLow(Reg a) {
        return _mm256_shuffle_epi8(a,
                                   _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1, 0,
                                                    -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1));
    }
    CORVEL_AVX2 static Reg SpreadHigh(Reg a) {
        return _mm256_shuffle_epi8(a, _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12,
                                                       -1, 8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1,
                                                       12, -1));
    }
    CORVEL_AVX2 static Reg Narrow16(Reg low, Reg high) { return _mm256_packus_epi16(low, high); }
    // floor(n / d) for 0 <= n <= 65025 and 1 <= d <= 255, as in the SSE2 rows.
    CORVEL_AVX2 static Reg DivideFloor(Reg n, Reg d) {
        return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), _mm256_cvtepi32_ps(d)));
    }

    CORVEL_AVX2 static Reg Load32(const uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    CORVEL_AVX2 static Reg Load16(const uint8_t* p) {
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    // 28 bytes are read.
    CORVEL_AVX2 static Reg Load24(const uint8_t* p) { return LoadEight24(p); }
    CORVEL_AVX2 static Reg LoadPlane(const uint8_t* p) {
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    }
    CORVEL_AVX2 static void Store32(uint8_t* p, Reg a) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a);
    }
    // The lanes hold values below 65536, which the unsigned pack keeps.
    CORVEL_AVX2 static __m128i Words(Reg a) {
        return _mm_packus_epi32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
    }
    CORVEL_AVX2 static void Store16(uint8_t* p, Reg a) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), Words(a));
    }
    // Exactly 24 bytes are written: the first half's sixteen (four of them again by the second half), then
    // the second half's twelve.
    CORVEL_AVX2 static void Store24(uint8_t* p, Reg a) {
        const __m256i compact = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1,
                                                 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        const __m256i packed = _mm256_shuffle_epi8(a, compact);
        const __m128i second = _mm256_extracti128_si256(packed, 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 12), second);
        const int32_t last = _mm_cvtsi128_si32(_mm_srli_si128(second, 8));
        std::memcpy(p + 20, &last, sizeof(last));
    }
    CORVEL_AVX2 static void StorePlane(uint8_t* p, Reg a) {
        const __m128i words = Words(a);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(words, words));
    }
};

} // namespace

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

#define CORVEL_BLEND_ROW_TARGET CORVEL_AVX2
#include "engine/base/graphics2d/blit/BlendRowsBody.h"
#undef CORVEL_BLEND_ROW_TARGET

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

const BlendRowTable* GetAvx2BlendRows() {
    static constexpr BlendRowTable table = MakeBlendRowTable<Avx2Ops>();
    return &table;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

#else

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

const BlendRowTable* GetAvx2BlendRows() {
    return nullptr;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

#endif
