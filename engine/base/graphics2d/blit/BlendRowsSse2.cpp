// The blend's vector rows in SSE2, four pixels a block.
#include "engine/base/graphics2d/blit/BlendRows.h"

#ifdef __SSE2__

#include "engine/base/graphics2d/blit/PixelVectors.h"

#include <emmintrin.h>

#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

struct Sse2Ops {
    using Reg = __m128i;
    static constexpr int kPixels = 4;

    static Reg Zero() { return _mm_setzero_si128(); }
    static Reg Set32(uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); }
    static Reg Set16(uint16_t value) { return _mm_set1_epi16(static_cast<short>(value)); }
    static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
    // ~a & b.
    static Reg AndNot(Reg a, Reg b) { return _mm_andnot_si128(a, b); }
    static Reg Add32(Reg a, Reg b) { return _mm_add_epi32(a, b); }
    static Reg Sub32(Reg a, Reg b) { return _mm_sub_epi32(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
    static Reg MulLow16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    static Reg MulHigh16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
    static Reg ShiftLeft32(Reg a, int n) { return _mm_slli_epi32(a, n); }
    static Reg ShiftRight32(Reg a, int n) { return _mm_srli_epi32(a, n); }
    static Reg ShiftRightSigned32(Reg a, int n) { return _mm_srai_epi32(a, n); }
    static Reg ShiftRight16(Reg a, int n) { return _mm_srli_epi16(a, n); }
    static Reg Equal32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
    // a where the mask is set, else b.
    static Reg Select(Reg mask, Reg a, Reg b) {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    }
    static bool All(Reg mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
    static Reg WidenLow8(Reg a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
    static Reg WidenHigh8(Reg a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
    // Values of 0..255 in 32-bit lanes, each over the four 16-bit lanes of its pixel: pixels 0 and 1, 2
    // and 3.
    static Reg SpreadLow(Reg a) {
        const __m128i pairs = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        return _mm_unpacklo_epi32(pairs, pairs);
    }
    static Reg SpreadHigh(Reg a) {
        const __m128i pairs = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        return _mm_unpackhi_epi32(pairs, pairs);
    }
    static Reg Narrow16(Reg low, Reg high) { return _mm_packus_epi16(low, high); }
    // floor(n / d) for 0 <= n <= 65025 and 1 <= d <= 255: the quotient rounded to single precision is never
    // off by enough to cross an integer.
    static Reg DivideFloor(Reg n, Reg d) {
        return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(n), _mm_cvtepi32_ps(d)));
    }

    static Reg Load32(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static Reg Load16(const uint8_t* p) {
        return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    }
    // Sixteen bytes are read.
    static Reg Load24(const uint8_t* p) {
        return _mm_and_si128(SpreadFour24(Load32(p)), _mm_set1_epi32(0x00FFFFFF));
    }
    static Reg LoadPlane(const uint8_t* p) {
        int32_t bytes;
        std::memcpy(&bytes, p, sizeof(bytes));
        const __m128i zero = _mm_setzero_si128();
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
    }
    static void Store32(uint8_t* p, Reg a) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a); }
    static void Store16(uint8_t* p, Reg a) {
        // Sign-extended, so that the signed pack keeps all sixteen bits.
        const __m128i words = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(words, words));
    }
    // Exactly twelve bytes are written.
    static void Store24(uint8_t* p, Reg a) {
        const __m128i pixels = _mm_and_si128(a, _mm_set1_epi32(0x00FFFFFF));
        // Two pixels' six bytes at the start of each 64-bit half.
        const __m128i odd = _mm_set_epi32(-1, 0, -1, 0);
        const __m128i halves =
            _mm_or_si128(_mm_andnot_si128(odd, pixels), _mm_srli_epi64(_mm_and_si128(odd, pixels), 8));
        const __m128i upper = _mm_srli_si128(halves, 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_or_si128(halves, _mm_slli_epi64(upper, 48)));
        const int32_t last = _mm_cvtsi128_si32(_mm_srli_epi64(upper, 16));
        std::memcpy(p + 8, &last, sizeof(last));
    }
    static void StorePlane(uint8_t* p, Reg a) {
        const __m128i words = _mm_packs_epi32(a, a);
        const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(p, &bytes, sizeof(bytes));
    }
};

} // namespace

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

#define CORVEL_BLEND_ROW_TARGET
#include "engine/base/graphics2d/blit/BlendRowsBody.h"
#undef CORVEL_BLEND_ROW_TARGET

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

const BlendRowTable* GetSse2BlendRows() {
    static constexpr BlendRowTable table = MakeBlendRowTable<Sse2Ops>();
    return &table;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

#else

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

const BlendRowTable* GetSse2BlendRows() {
    return nullptr;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

#endif
