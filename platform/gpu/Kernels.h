// Per-pixel arithmetic shared by the pipeline, and the row kernels with their vector versions.
#pragma once

#include <cstdint>

namespace Platform::Gpu {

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

// Four texels weighted by fx, fy in 1/256 of a texel, rounded.
inline std::uint32_t BilinearMix(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11,
                                 int fx, int fy) {
    const std::uint32_t w00 = static_cast<std::uint32_t>((256 - fx) * (256 - fy));
    const std::uint32_t w10 = static_cast<std::uint32_t>(fx * (256 - fy));
    const std::uint32_t w01 = static_cast<std::uint32_t>((256 - fx) * fy);
    const std::uint32_t w11 = static_cast<std::uint32_t>(fx * fy);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = ((c00 >> shift) & 255) * w00 + ((c10 >> shift) & 255) * w10 +
                                  ((c01 >> shift) & 255) * w01 + ((c11 >> shift) & 255) * w11;
        out |= ((sum + 32768) >> 16) << shift;
    }
    return out;
}

// Source alpha blend of one pixel: s x a + d x (1 - a) in every channel, alpha included.
inline std::uint32_t BlendSrcAlpha(std::uint32_t d, std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= Div255(((s >> shift) & 255) * a + ((d >> shift) & 255) * (255 - a)) << shift;
    }
    return out;
}

// Row kernels over 32-bit ARGB pixels.
struct Kernels {
    const char* name;
    // destination = BlendSrcAlpha(destination, ModulateArgb(source, color)).
    void (*blendModulated)(std::uint32_t* destination, const std::uint32_t* source, int count,
                           std::uint32_t color);
    // destination = BlendSrcAlpha(destination, source).
    void (*blendSrcAlpha)(std::uint32_t* destination, const std::uint32_t* source, int count);
    // destination = ModulateArgb(source, color).
    void (*modulate)(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color);
};

const Kernels& ScalarKernels();
// Null when the processor lacks the instructions.
const Kernels* Sse2Kernels();
const Kernels* Avx2Kernels();
// The fastest set this processor runs.
const Kernels& BestKernels();

} // namespace Platform::Gpu
