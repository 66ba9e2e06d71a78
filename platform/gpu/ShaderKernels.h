// Row kernels of the engine's pixel programs, in plain C++, SSE2 and AVX2: each gives the pixels the
// interpreter gives for its program (the weighted sum within 1 per channel, the others to the bit).
#pragma once

#include "platform/gpu/Kernels.h"
#include "platform/gpu/Raster.h"

#include <cstdint>

namespace Platform::Gpu {

struct ChainOps;

// An attribute across a row of pixels: start + i x step at its pixel i, as the ramp kernel makes it.
struct Ramp {
    float start = 0.0f;
    float step = 0.0f;
};

// A stage read at coordinates u, v over the triangle, scaled by its size to texels: by point sampling, or
// filtered linearly where the kernel allows it (the Gaussian taps only).
struct PointStage {
    TexelSource source;
    float width;
    float height;
    Plane u;
    Plane v;
    bool linear;
};

// The pixels a row kernel colours: count of row y from column x0. Each run of kRampLength pixels from x0
// takes its coordinates along the planes' ramp from its first pixel, as the interpreter's rows do.
struct PixelRow {
    int x0;
    int y;
    int count;
};

constexpr int kRampLength = 64;
constexpr int kMaxBandRows = 8;

// How a row kernel puts its pixels into argb: stored, or added to the pixels there channel by channel,
// held to 255 (ONE / ONE blending), after destinationAlpha is or-ed into them (255 for targets without
// alpha).
struct RowWrite {
    bool add = false;
    std::uint32_t destinationAlpha = 0;
};

// How a band kernel puts its pixels: stored as they are, or (blend set) laid over the pixels there by their
// alpha through blend, the kernels' SRCALPHA / INVSRCALPHA row, eight at a time: eight opaque pixels are
// stored, as that blend stores them.
struct BandWrite {
    void (*blend)(std::uint32_t* destination, const std::uint32_t* source, int count, std::uint32_t color,
                  std::uint32_t destinationAlpha) = nullptr;
    std::uint32_t destinationAlpha = 0;
};

// The Gaussian taps' weights by tap and by channel in memory order blue, green, red, alpha: in 1/16384,
// and when every one lies in 0 .. 65535 / 65536 (fine), in 1/65536 too.
struct GaussianWeights {
    std::int16_t coarse[4][4];
    std::uint16_t fine[4][4];
    bool unsignedFine;
};

// The rule fade's alpha for each rule level, in the top byte. When every entry is the level plus one
// number, held to 0 .. 255, the number too: the row kernel then adds instead of looking up.
struct RuleAlpha {
    std::uint32_t table[256];
    bool shifted;
    int shift;
};

// What the displacement program reads besides its textures, by coordinate (x, then y).
struct DisplaceConstants {
    float scale[2];  // c0: the displacement of a noise channel at its extreme
    float limit[2];  // c1: coordinates above it ...
    float inside[2]; // ... read here (c1 - c3)
    float low[2];    // c2: coordinates below 0 read here
    float size[2];   // the picture's width and height in texels
};

struct ShaderKernels {
    // argb = alpha[rule >> 24] | (picture & 0xFFFFFF): the rule fade, its alpha per rule level (already in
    // the top byte) worked out for the draw's progress.
    void (*ruleFade)(const std::uint32_t* picture, const std::uint32_t* rule, const std::uint32_t* alpha,
                     int count, std::uint32_t* argb);
    // The static-noise displacement: u, v moved by the noise texel's red and green, held inside the
    // picture, scaled to the texel coordinates s, t the picture is read at.
    void (*displace)(const DisplaceConstants& constants, const std::uint32_t* noise, const float* u,
                     const float* v, int count, float* s, float* t);
    // The Gaussian taps: each channel the sum of the four taps' channels times their weights (in 1/16384,
    // by tap and by channel in memory order blue, green, red, alpha), rounded and held to 0 .. 255.
    void (*weigh)(const std::uint32_t* const* taps, const std::int16_t (*weights)[4], int count,
                  std::uint32_t* argb);
    // out[i] = in[i] x factor.
    void (*scale)(float* out, const float* in, float factor, int count);

    // The three programs on rows of triangles without perspective whose stages all read by point
    // sampling (the Gaussian taps linearly filtered too): each pixel's coordinates made, scaled, read and
    // worked in one pass. Null where the instructions gain nothing.
    void (*ruleFadeRow)(const PointStage& picture, const PointStage& rule, const RuleAlpha& alpha,
                        const PixelRow& row, std::uint32_t* argb);
    // picture.u, v: the coordinates the noise moves. Up to kMaxBandRows rows at once, row r's pixels to
    // argbRows[r] as write says.
    void (*staticNoiseRows)(const PointStage& picture, const PointStage& noise,
                            const DisplaceConstants& constants, const PixelRow* rows, int count,
                            std::uint32_t* const* argbRows, const BandWrite& write);
    // Puts its pixels as write says. triangle: when not 0, the rows given the same number have the same taps.
    void (*gaussianRow)(const PointStage* taps, const GaussianWeights& weights, const PixelRow& row,
                        const RowWrite& write, std::uint64_t triangle, std::uint32_t* argb);

    // The row operations other programs run on.
    const ChainOps* chain;
};

constexpr int kWeightBits = 14;

const ShaderKernels& ScalarShaderKernels();
const ShaderKernels& Sse2ShaderKernels();
// Only for a processor with AVX2.
const ShaderKernels& Avx2ShaderKernels();
// Avx2ShaderKernels' Gaussian row kernel, in a file of its own.
void GaussianRowAvx2(const PointStage* taps, const GaussianWeights& weights, const PixelRow& row,
                     const RowWrite& write, std::uint64_t triangle, std::uint32_t* argb);

} // namespace Platform::Gpu
