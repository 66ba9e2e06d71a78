// Pixel programs as the device keeps them: worked over once when created, so that drawing runs the
// engine's own programs on kernels of their own and the others on the interpreter.
#pragma once

#include "platform/gpu/Kernels.h"
#include "platform/gpu/Sampler.h"
#include "platform/gpu/ShaderCode.h"
#include "platform/gpu/ShaderKernels.h"
#include "platform/gpu/ShaderVm.h"

#include <cstdint>

namespace Platform::Gpu {

// The engine's programs that have kernels of their own, as it writes them (whitespace aside).
extern const char kRuleFadeProgram[];
extern const char kStaticNoiseProgram[];
extern const char kGaussianProgram[];

// What one draw binds to a program: its constants as the program reads them, and the tables of its kernel.
struct PixelDraw {
    Vector4 constants[kPixelShaderConstants];
    bool kernel = false; // the draw runs on the program's kernel
    std::uint32_t ruleAlpha[256];
    DisplaceConstants displace;
    std::int16_t weights[4][4];
};

class CPixelProgram {
public:
    explicit CPixelProgram(ShaderProgram program);

    const ShaderProgram& Program() const { return m_Program; }
    // The interpolated attributes the program's result depends on, one bit per attribute number of the
    // rasteriser (kAttributeDiffuse ...).
    std::uint64_t Attributes() const { return m_Attributes; }
    // True for the engine's programs.
    bool HasKernel() const { return m_Kind != Kind::Interpreted; }

    // constants: the device's eight registers as set.
    void Bind(const Vector4* constants, PixelDraw* draw) const;
    // Colours inputs.count pixels into argb, as RunPixelShader does. Without kernels, or when the draw
    // cannot use the program's kernel, the interpreter runs.
    void Run(const PixelDraw& draw, const Sampler* samplers, const PixelInputs& inputs,
             const Kernels* kernels, std::uint32_t* argb) const;

private:
    enum class Kind { Interpreted, RuleFade, StaticNoise, Gaussian };

    ShaderProgram m_Program;
    Kind m_Kind = Kind::Interpreted;
    std::uint64_t m_Attributes = 0;
};

} // namespace Platform::Gpu
