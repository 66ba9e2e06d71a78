// Row kernels of the engine's pixel programs with AVX2: eight pixels at a time, chosen only when the
// processor reports AVX2.
#include "platform/gpu/ShaderKernels.h"

#include "platform/gpu/ShaderMath.h"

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

// The steps of the plain displacement, on eight pixels.
inline __m256 DisplaceAxis(const DisplaceConstants& c, int axis, __m256i noise, __m256 coordinate) {
    const __m256i bits = _mm256_and_si256(_mm256_srli_epi32(noise, 16 - 8 * axis), _mm256_set1_epi32(255));
    const __m256 channel = _mm256_div_ps(_mm256_cvtepi32_ps(bits), _mm256_set1_ps(255.0f));
    const __m256 sign = _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(2.0f), channel), _mm256_set1_ps(1.0f));
    __m256 r1 = _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(c.scale[axis]), sign), coordinate);
    r1 = _mm256_min_ps(_mm256_set1_ps(kPixelRange), _mm256_max_ps(_mm256_set1_ps(-kPixelRange), r1));
    const __m256 r0 = _mm256_sub_ps(_mm256_set1_ps(c.limit[axis]), r1);
    r1 = _mm256_blendv_ps(_mm256_set1_ps(c.inside[axis]), r1,
                          _mm256_cmp_ps(r0, _mm256_setzero_ps(), _CMP_GE_OQ));
    r1 =
        _mm256_blendv_ps(_mm256_set1_ps(c.low[axis]), r1, _mm256_cmp_ps(r1, _mm256_setzero_ps(), _CMP_GE_OQ));
    return _mm256_mul_ps(r1, _mm256_set1_ps(c.size[axis]));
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

void Weigh(const std::uint32_t* const* taps, const std::int16_t (*weights)[4], int count,
           std::uint32_t* argb) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w01 = PairWeights(weights[0], weights[1]), w23 = PairWeights(weights[2], weights[3]);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto load = [&](int k) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps[k] + i)); };
        const __m256i a = load(0), b = load(1), c = load(2), d = load(3);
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
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(pixel[0], pixel[1]),
                                                   _mm256_packs_epi32(pixel[2], pixel[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(argb + i), packed);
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

} // namespace
} // namespace Platform::Gpu

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace Platform::Gpu {

const ShaderKernels& Avx2ShaderKernels() {
    static const ShaderKernels kernels{RuleFade, Displace, Weigh, Scale};
    return kernels;
}

} // namespace Platform::Gpu
