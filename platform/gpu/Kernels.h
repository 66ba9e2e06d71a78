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

// A 32-bit texture read with bilinear filtering, each axis clamped to its edge or repeated (a size that
// is a power of two).
struct BilinearSource {
    const std::uint8_t* bits;
    int pitch;
    int width;
    int height;
    bool wrapU;
    bool wrapV;
    bool opaque; // X8R8G8B8: alpha reads 255
};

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
    // s, t in texels; texel (i, j) weighted by its distance from s - 0.5, t - 0.5 in 1/256 (rounded to even).
    void (*bilinear)(const BilinearSource& source, const float* s, const float* t, int count,
                     std::uint32_t* argb);
};

const Kernels& ScalarKernels();
// Null when the processor lacks the instructions.
const Kernels* Sse2Kernels();
const Kernels* Avx2Kernels();
// The fastest set this processor runs.
const Kernels& BestKernels();

} // namespace Platform::Gpu
