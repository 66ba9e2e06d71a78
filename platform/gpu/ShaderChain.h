// Pixel programs as chains of row operations: each instruction turned once into operations on whole rows
// of pixels, so that running a program decides nothing per pixel and looks at no instruction.
#pragma once

#include "platform/gpu/Sampler.h"
#include "platform/gpu/ShaderCode.h"
#include "platform/gpu/ShaderVm.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Platform::Gpu {

// The row operations of one set of instructions. Each works on kMaxSpan pixels; rows never overlap.
struct ChainOps {
    using Operate = void (*)(float* out, const float* a, const float* b, const float* c);
    using Modify = void (*)(float* out, const float* in);
    // The component-wise operations, by opcode number (the others are null).
    std::array<Operate, static_cast<std::size_t>(Opcode::Def) + 1> operate;
    // The source modifiers, by number.
    std::array<Modify, static_cast<std::size_t>(SourceModifier::DoubleNegate) + 1> modify;
    // out = a0 b0 + a1 b1 + ... over n (3 or 4) components, summed from zero in that order.
    void (*dot)(float* out, const float* const* a, const float* const* b, int n);
    // out = in x factor, saturated when asked, then held to the pixel range when asked.
    void (*finish)(float* out, const float* in, float factor, bool saturate, bool hold);
    // Rows of red, green, blue and alpha (0 .. 1) from texels.
    void (*channels)(float* const* rows, const std::uint32_t* argb);
    // count pixels from the rows of red, green, blue and alpha.
    void (*pack)(std::uint32_t* argb, const float* const* rows, int count);
    void (*fill)(float* out, float value);
};

// What a pixel program's result depends on, found by walking it backwards from r0: for each instruction
// the components of its destination read later (none: it can be skipped); the register components read
// before any write, 4 x slot + component (temporaries 0 .. 7, where writes to v and c land too, then the
// texture registers); and the interpolated attributes read, by attribute number.
struct ProgramLiveness {
    std::vector<std::uint32_t> written;
    std::uint64_t liveIn = 0;
    std::uint64_t attributes = 0;
};

ProgramLiveness LivenessOf(const ShaderProgram& program);

// The plain set; the AVX2 set is part of the AVX2 shader kernels.
const ChainOps& BaseChainOps();

class CShaderChain {
public:
    explicit CShaderChain(const ShaderProgram& program);

    // Colours inputs.count pixels into argb as RunPixelShader does. constants: the eight registers as set.
    void Run(const ChainOps& ops, const Vector4* constants, const Sampler* samplers,
             const PixelInputs& inputs, std::uint32_t* argb) const;

private:
    struct Machine;
    struct Step;
    using Runner = void (*)(const Step& step, Machine& machine);

    // Rows of the machine, by number: the temporaries (a write to v or c lands on the temporary of its
    // number), the texture registers, the sources as modified, the results, then the constants as each
    // instruction reads them. Rows at kInputRow and after are the interpolated colours.
    static constexpr int kTempRow = 0;
    static constexpr int kTextureRow = 32;
    static constexpr int kSourceRow = 64;
    static constexpr int kResultRow = 76;
    static constexpr int kConstantRow = 80;
    static constexpr int kInputRow = 1 << 16;

    struct Step {
        Runner run;
        int index; // the operation, modifier, stage or component count
        int out;   // row
        int in[8]; // rows
        float factor;
        bool saturate;
        bool hold;
    };

    void _Add(Runner run, int index, int out, std::initializer_list<int> in, float factor = 1.0f,
              bool saturate = false, bool hold = false);

    std::vector<Step> m_Steps;
    int m_RowCount = kConstantRow;
    std::vector<int> m_ZeroRows;                   // read before they are written
    std::vector<std::pair<int, int>> m_CoordRows;  // texture register rows that start as a coordinate
    std::vector<std::pair<int, int>> m_Constants;  // rows of a held register component, by 4 x register + c
    std::vector<std::pair<int, float>> m_Literals; // rows of a def's component
};

} // namespace Platform::Gpu
