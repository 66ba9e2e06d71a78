// Reading a texture at texel coordinates with point or bilinear filtering and the address modes.
#pragma once

#include "platform/gpu/Kernels.h"
#include "platform/gpu/Surface.h"

#include <cstdint>

namespace Platform::Gpu {

struct Sampler {
    const PixelRect* texture = nullptr; // null reads opaque white
    std::uint32_t addressU = 0;
    std::uint32_t addressV = 0;
    std::uint32_t borderColor = 0;
    bool linear = false;
};

// True when the row kernels read the sampler's texture (32-bit, each axis clamped or repeated at a power
// of two), with what they read it as.
bool KernelTexels(const Sampler& sampler, TexelSource* source);

// s and t in texels (u x width, v x height); texel centres at i + 0.5.
void SampleRow(const Sampler& sampler, const float* s, const float* t, int count, std::uint32_t* argb);

// u, v in texture units (0 .. 1 across the texture): each scaled to texels, then read as SampleRow reads.
void SampleRowAt(const Sampler& sampler, const float* u, const float* v, int count, std::uint32_t* argb);

} // namespace Platform::Gpu
