// Running shader programs on the processor: vertex programs per vertex, pixel programs per row of pixels.
#pragma once

#include "platform/gpu/Pipeline.h"
#include "platform/gpu/Sampler.h"
#include "platform/gpu/ShaderCode.h"

#include <cstdint>

namespace Platform::Gpu {

constexpr int kMaxSpan = 64;

struct VertexOutputs {
    Vector4 position{0, 0, 0, 1};
    Vector4 colors[2]{{1, 1, 1, 1}, {0, 0, 0, 0}};
    Vector4 texCoords[8]{};
};

void RunVertexShader(const ShaderProgram& program, const Vector4* inputs, const Vector4* constants,
                     VertexOutputs* outputs);

// Interpolated inputs of up to kMaxSpan pixels, one array per component.
struct PixelInputs {
    int count = 0;
    float colors[2][4][kMaxSpan];
    float texCoords[8][4][kMaxSpan];
};

// samplers[stage] read with s, t in texels; the result is r0 saturated to 8-bit ARGB.
void RunPixelShader(const ShaderProgram& program, const Vector4* constants, const Sampler* samplers,
                    const PixelInputs& inputs, std::uint32_t* argb);

} // namespace Platform::Gpu
