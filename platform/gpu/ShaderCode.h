// Shader programs: the instruction form the assembler writes, its token encoding, and decoding.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Platform::Gpu {

enum class Opcode : std::uint8_t {
    Mov,
    Add,
    Sub,
    Mul,
    Mad,
    Dp3,
    Dp4,
    Min,
    Max,
    Slt,
    Sge,
    Rcp,
    Rsq,
    Lrp,
    Cnd,
    Cmp,
    Tex,
    TexCrd,
    TexLd,
    Phase,
    Def,
};

enum class RegisterType : std::uint8_t {
    Temp,     // r
    Input,    // v
    Const,    // c
    Texture,  // t
    Position, // oPos
    Color,    // oD
    TexCoord, // oT
};

enum class SourceModifier : std::uint8_t {
    None,
    Negate,     // -r
    Bias,       // r_bias: r - 0.5
    BiasNegate, // -r_bias
    Sign,       // r_bx2: 2r - 1
    SignNegate, // -r_bx2
    Complement, // 1-r
    Double,     // r_x2
    DoubleNegate,
};

struct SourceOperand {
    RegisterType type = RegisterType::Temp;
    std::uint8_t index = 0;
    std::array<std::uint8_t, 4> swizzle{0, 1, 2, 3};
    SourceModifier modifier = SourceModifier::None;
};

struct DestinationOperand {
    RegisterType type = RegisterType::Temp;
    std::uint8_t index = 0;
    std::uint8_t mask = 0xF; // bit 0 x/r .. bit 3 w/a
    std::int8_t shift = 0;   // _x2 1, _x4 2, _x8 3, _d2 -1, _d4 -2, _d8 -3
    bool saturate = false;
};

struct Instruction {
    Opcode opcode = Opcode::Mov;
    bool coissue = false;
    DestinationOperand destination;
    std::array<SourceOperand, 3> sources{};
    int sourceCount = 0;
    std::array<float, 4> value{}; // def
};

struct ShaderProgram {
    bool pixel = false;
    int major = 0;
    int minor = 0;
    std::vector<Instruction> code;
};

constexpr std::uint32_t kShaderEndToken = 0x0000FFFF;

// Version token: 0xFFFF0100 + minor for pixel shaders, 0xFFFE0100 + minor for vertex shaders.
std::vector<std::uint32_t> EncodeShader(const ShaderProgram& program);

// Reads tokens up to the end token; false when they do not form a program.
bool DecodeShader(const std::uint32_t* tokens, ShaderProgram* program);

} // namespace Platform::Gpu
