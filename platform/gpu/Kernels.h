// Per-pixel arithmetic shared by the pipeline, and the row kernels with their vector versions.
#pragma once

#include "platform/gpu/Blending.h"
#include "platform/gpu/Constants.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace Platform::Gpu {

struct ShaderKernels;

// x / 255 rounded to nearest, exact for 0 <= x <= 255 x 255.
inline std::uint32_t Div255(std::uint32_t x) {
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// Channel by channel product of two ARGB colours, each channel rounded.
inline std::uint32_t ModulateArgb(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= Div255(((a >> shift) & 255) * ((b >> shift) & 255)) << shift;
    }
    return out;
}

// Four texels weighted by fx, fy in 1/256 of a texel: across each row, then down, each step rounded.
inline std::uint32_t BilinearMix(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11,
                                 int fx, int fy) {
    const std::uint32_t wx = static_cast<std::uint32_t>(fx), wy = static_cast<std::uint32_t>(fy);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t top =
            (((c00 >> shift) & 255) * (256 - wx) + ((c10 >> shift) & 255) * wx + 128) >> 8;
        const std::uint32_t bottom =
            (((c01 >> shift) & 255) * (256 - wx) + ((c11 >> shift) & 255) * wx + 128) >> 8;
        out |= ((top * (256 - wy) + bottom * wy + 128) >> 8) << shift;
    }
    return out;
}

// Coordinates beyond this many texels are held there, so their conversions stay defined; not-a-number
// goes to the low end.
constexpr float kCoordinateLimit = 4.0e6f;

inline float HoldCoordinate(float v) {
    return v > -kCoordinateLimit ? (v < kCoordinateLimit ? v : kCoordinateLimit) : -kCoordinateLimit;
}

// A 32-bit texture read by the row kernels, each axis clamped to its edge or repeated (a size that is a
// power of two).
struct TexelSource {
    const std::uint8_t* bits;
    int pitch;
    int width;
    int height;
    bool wrapU;
    bool wrapV;
    bool opaque; // X8R8G8B8: alpha reads 255
};

// The blend factor pairs the row kernels cover, with the ADD operation; the others blend pixel by pixel.
// Each pair stays exact in 16 bits: its destination factor is ZERO or ONE, or its factors add up to one.
struct BlendPair {
    std::uint32_t source;
    std::uint32_t destination;
};
inline constexpr BlendPair kKernelBlendPairs[] = {
    {Blend::SrcAlpha, Blend::InvSrcAlpha}, {Blend::SrcColor, Blend::One}, {Blend::SrcAlpha, Blend::Zero},
    {Blend::InvDestColor, Blend::Zero},    {Blend::One, Blend::Zero},     {Blend::One, Blend::One},
};
inline constexpr std::size_t kKernelBlendPairCount = std::size(kKernelBlendPairs);

constexpr bool IsExactInSixteenBits(BlendPair pair) {
    // SRCALPHA and INVSRCALPHA and the like: an odd code from SRCCOLOR to DESTCOLOR and the one after it.
    auto complements = [](std::uint32_t a, std::uint32_t b) {
        return a >= Blend::SrcColor && a <= Blend::DestColor && a % 2 == 1 && b == a + 1;
    };
    return pair.destination == Blend::Zero || pair.destination == Blend::One ||
           complements(pair.source, pair.destination) || complements(pair.destination, pair.source);
}
static_assert(std::all_of(std::begin(kKernelBlendPairs), std::end(kKernelBlendPairs), IsExactInSixteenBits));

// The pair's place in kKernelBlendPairs (BOTHSRCALPHA reads as SRCALPHA, INVSRCALPHA), or -1.
int KernelBlendPair(std::uint32_t srcBlend, std::uint32_t destBlend, std::uint32_t op);

// destination = BlendPixel(pair, ModulateArgb(source, color), destination | destinationAlpha): the alpha
// mask stands for a target format whose alpha reads as opaque.
using BlendRowKernel = void (*)(std::uint32_t* destination, const std::uint32_t* source, int count,
                                std::uint32_t color, std::uint32_t destinationAlpha);
using BlendRowTable = std::array<BlendRowKernel, kKernelBlendPairCount>;

// Set::Row<pair> for each pair of kKernelBlendPairs, in order.
template <typename Set>
constexpr BlendRowTable MakeBlendRowTable() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return BlendRowTable{&Set::template Row<kKernelBlendPairs[I]>...};
    }
    (std::make_index_sequence<kKernelBlendPairCount>{});
}

// A span of an affine triangle read point-sampled, modulated and blended in one pass: the texels of color
// at (s + i ds, t + i dt), their alpha replaced by those of alpha at its own coordinates where alpha is not
// null, through a blend row with the colour modulate. The coordinates of pixel i are worked out as the ramp
// kernel works them out from the same start and step.
struct PointSpan {
    TexelSource color;
    float s, ds, t, dt;
    const TexelSource* alpha;
    float alphaS, alphaDs, alphaT, alphaDt;
    std::uint32_t modulate;
};

// Row kernels over 32-bit ARGB pixels.
struct Kernels {
    const char* name;
    // By the pair's place in kKernelBlendPairs.
    BlendRowTable blend;
    // destination = ModulateArgb(source, color).
    void (*modulate)(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color);
    // destination = color.
    void (*fill)(std::uint32_t* destination, int count, std::uint32_t color);
    // s, t in texels; texel (i, j) weighted by its distance from s - 0.5, t - 0.5 in 1/256 (rounded to even).
    void (*bilinear)(const TexelSource& source, const float* s, const float* t, int count,
                     std::uint32_t* argb);
    // s, t in texels; the texel at floor(s), floor(t), the coordinates held inside kCoordinateLimit and
    // not-a-number read as 0.
    void (*point)(const TexelSource& source, const float* s, const float* t, int count, std::uint32_t* argb);
    // out[i] = start + i x step, times factor[i] when factor is not null.
    void (*ramp)(float* out, float start, float step, int count, const float* factor);
    // The kernels of pixel programs, in the same instructions.
    const ShaderKernels* shader;
    // destination = what the blend row of the pair (a place in kKernelBlendPairs) writes for the span's
    // texels and colour; null in a set without it.
    void (*pointSpan)(const PointSpan& span, std::size_t pair, std::uint32_t* destination, int count,
                      std::uint32_t destinationAlpha);
};

const Kernels& ScalarKernels();
// Null when the processor lacks the instructions.
const Kernels* Sse2Kernels();
const Kernels* Avx2Kernels();
// The fastest set this processor runs.
const Kernels& BestKernels();

} // namespace Platform::Gpu
