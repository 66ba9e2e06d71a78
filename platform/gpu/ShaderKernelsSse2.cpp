// Row kernels of the engine's pixel programs with SSE2: four pixels at a time.
#include "platform/gpu/ShaderKernels.h"

#include "platform/gpu/ShaderChain.h"
#include "platform/gpu/ShaderMath.h"

#include <emmintrin.h>

namespace Platform::Gpu {
namespace {

inline __m128 Select(__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// The steps of the plain displacement, on four pixels.
inline __m128 DisplaceAxis(const DisplaceConstants& c, int axis, __m128i noise, __m128 coordinate) {
    const __m128i bits = _mm_and_si128(_mm_srli_epi32(noise, 16 - 8 * axis), _mm_set1_epi32(255));
    const __m128 channel = _mm_div_ps(_mm_cvtepi32_ps(bits), _mm_set1_ps(255.0f));
    const __m128 sign = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(2.0f), channel), _mm_set1_ps(1.0f));
    __m128 r1 = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(c.scale[axis]), sign), coordinate);
    r1 = _mm_min_ps(_mm_set1_ps(kPixelRange), _mm_max_ps(_mm_set1_ps(-kPixelRange), r1));
    const __m128 r0 = _mm_sub_ps(_mm_set1_ps(c.limit[axis]), r1);
    r1 = Select(_mm_cmpge_ps(r0, _mm_setzero_ps()), r1, _mm_set1_ps(c.inside[axis]));
    r1 = Select(_mm_cmpge_ps(r1, _mm_setzero_ps()), r1, _mm_set1_ps(c.low[axis]));
    return _mm_mul_ps(r1, _mm_set1_ps(c.size[axis]));
}

void Displace(const DisplaceConstants& constants, const std::uint32_t* noise, const float* u, const float* v,
              int count, float* s, float* t) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(noise + i));
        _mm_storeu_ps(s + i, DisplaceAxis(constants, 0, texels, _mm_loadu_ps(u + i)));
        _mm_storeu_ps(t + i, DisplaceAxis(constants, 1, texels, _mm_loadu_ps(v + i)));
    }
    ScalarShaderKernels().displace(constants, noise + i, u + i, v + i, count - i, s + i, t + i);
}

// Weights of two taps for pmaddwd: by channel, the first tap's then the second's.
inline __m128i PairWeights(const std::int16_t* first, const std::int16_t* second) {
    return _mm_setr_epi16(first[0], second[0], first[1], second[1], first[2], second[2], first[3], second[3]);
}

// One pixel's four channels from its two interleaved tap pairs (16-bit), rounded to whole channels.
inline __m128i WeighChannels(__m128i pair01, __m128i pair23, __m128i w01, __m128i w23) {
    const __m128i sum = _mm_add_epi32(_mm_madd_epi16(pair01, w01), _mm_madd_epi16(pair23, w23));
    return _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << (kWeightBits - 1))), kWeightBits);
}

void Weigh(const std::uint32_t* const* taps, const std::int16_t (*weights)[4], int count,
           std::uint32_t* argb) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i w01 = PairWeights(weights[0], weights[1]), w23 = PairWeights(weights[2], weights[3]);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        auto load = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[k] + i)); };
        const __m128i a = load(0), b = load(1), c = load(2), d = load(3);
        const __m128i ab[2] = {_mm_unpacklo_epi8(a, b), _mm_unpackhi_epi8(a, b)};
        const __m128i cd[2] = {_mm_unpacklo_epi8(c, d), _mm_unpackhi_epi8(c, d)};
        __m128i pixel[4];
        for (int k = 0; k < 2; ++k) {
            pixel[2 * k] =
                WeighChannels(_mm_unpacklo_epi8(ab[k], zero), _mm_unpacklo_epi8(cd[k], zero), w01, w23);
            pixel[2 * k + 1] =
                WeighChannels(_mm_unpackhi_epi8(ab[k], zero), _mm_unpackhi_epi8(cd[k], zero), w01, w23);
        }
        const __m128i packed =
            _mm_packus_epi16(_mm_packs_epi32(pixel[0], pixel[1]), _mm_packs_epi32(pixel[2], pixel[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(argb + i), packed);
    }
    const std::uint32_t* const rest[4] = {taps[0] + i, taps[1] + i, taps[2] + i, taps[3] + i};
    ScalarShaderKernels().weigh(rest, weights, count - i, argb + i);
}

void Scale(float* out, const float* in, float factor, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_ps(out + i, _mm_mul_ps(_mm_loadu_ps(in + i), _mm_set1_ps(factor)));
    }
    ScalarShaderKernels().scale(out + i, in + i, factor, count - i);
}

} // namespace

const ShaderKernels& Sse2ShaderKernels() {
    // A table read per pixel has no vector form in SSE2: the rule fade is the plain one.
    static const ShaderKernels kernels{
        ScalarShaderKernels().ruleFade, Displace, Weigh, Scale, nullptr, nullptr, nullptr, &BaseChainOps()};
    return kernels;
}

} // namespace Platform::Gpu
