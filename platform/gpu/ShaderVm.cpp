// Running shader programs on the processor: vertex programs per vertex, pixel programs per row of pixels.
#include "platform/gpu/ShaderVm.h"

#include "platform/gpu/ShaderMath.h"

#include <algorithm>
#include <cmath>

namespace Platform::Gpu {
namespace {

bool IsDot(Opcode op) {
    return op == Opcode::Dp3 || op == Opcode::Dp4;
}

} // namespace

void RunVertexShader(const ShaderProgram& program, const Vector4* inputs, const Vector4* constants,
                     VertexOutputs* outputs) {
    Vector4 temps[12] = {};
    Vector4 defined[kVertexShaderConstants];
    std::copy(constants, constants + kVertexShaderConstants, defined);
    auto reg = [&](RegisterType type, int index) -> Vector4& {
        switch (type) {
        case RegisterType::Input:
            return const_cast<Vector4&>(inputs[index]);
        case RegisterType::Const:
            return defined[index];
        case RegisterType::Position:
            return outputs->position;
        case RegisterType::Color:
            return outputs->colors[index];
        case RegisterType::TexCoord:
            return outputs->texCoords[index];
        default:
            return temps[index];
        }
    };
    for (const Instruction& in : program.code) {
        if (in.opcode == Opcode::Def) {
            defined[in.destination.index] = in.value;
            continue;
        }
        Vector4 src[3];
        for (int s = 0; s < in.sourceCount; ++s) {
            const SourceOperand& operand = in.sources[static_cast<std::size_t>(s)];
            const Vector4& value = reg(operand.type, operand.index);
            for (std::size_t c = 0; c < 4; ++c) {
                src[s][c] = ModifySource(value[operand.swizzle[c]], operand.modifier);
            }
        }
        Vector4 result{};
        if (IsDot(in.opcode)) {
            const int n = in.opcode == Opcode::Dp3 ? 3 : 4;
            float dot = 0.0f;
            for (int c = 0; c < n; ++c) {
                dot += src[0][static_cast<std::size_t>(c)] * src[1][static_cast<std::size_t>(c)];
            }
            result.fill(dot);
        } else if (in.opcode == Opcode::Rcp || in.opcode == Opcode::Rsq) {
            result.fill(OperateComponent(in.opcode, src[0][3], 0, 0));
        } else {
            for (std::size_t c = 0; c < 4; ++c) {
                result[c] = OperateComponent(in.opcode, src[0][c], src[1][c], src[2][c]);
            }
        }
        Vector4& destination = reg(in.destination.type, in.destination.index);
        for (std::size_t c = 0; c < 4; ++c) {
            if ((in.destination.mask & (1u << c)) != 0) {
                destination[c] = FinishResult(result[c], in.destination);
            }
        }
    }
}

namespace {

using Row = float[kMaxSpan];
using Register = Row[4];

struct PixelMachine {
    // Six temporaries; a program that writes v0, v1 or c0 .. c7 writes the temporary of that number.
    Register temps[8];
    Register textures[8];
    Vector4 constants[kPixelShaderConstants];
};

void Sample(const Sampler& sampler, const float* u, const float* v, int count, Register& out) {
    std::uint32_t argb[kMaxSpan];
    SampleRowAt(sampler, u, v, count, argb);
    for (int i = 0; i < count; ++i) {
        out[0][i] = ChannelValue((argb[i] >> 16) & 255);
        out[1][i] = ChannelValue((argb[i] >> 8) & 255);
        out[2][i] = ChannelValue(argb[i] & 255);
        out[3][i] = ChannelValue(argb[i] >> 24);
    }
}

} // namespace

void RunPixelShader(const ShaderProgram& program, const Vector4* constants, const Sampler* samplers,
                    const PixelInputs& inputs, std::uint32_t* argb) {
    static thread_local PixelMachine machine;
    const int n = inputs.count;
    const bool version14 = program.minor >= 4;
    for (int i = 0; i < kPixelShaderConstants; ++i) {
        for (std::size_t c = 0; c < 4; ++c) {
            machine.constants[i][c] = HoldPixelConstant(constants[i][c]);
        }
    }
    for (int t = 0; t < 8; ++t) {
        for (int c = 0; c < 4; ++c) {
            if (version14) {
                std::copy(inputs.texCoords[t][c], inputs.texCoords[t][c] + n, machine.textures[t][c]);
            } else {
                std::fill(machine.textures[t][c], machine.textures[t][c] + n, 0.0f);
            }
        }
    }
    for (auto& reg : machine.temps) {
        for (auto& row : reg) {
            std::fill(row, row + n, 0.0f);
        }
    }
    auto component = [&](const SourceOperand& operand, int c) -> const float* {
        const int from = operand.swizzle[static_cast<std::size_t>(c)];
        switch (operand.type) {
        case RegisterType::Input:
            return inputs.colors[operand.index][from];
        case RegisterType::Texture:
            return machine.textures[operand.index][from];
        default:
            return machine.temps[operand.index][from];
        }
    };
    Register src[3];
    Register result;
    for (const Instruction& in : program.code) {
        switch (in.opcode) {
        case Opcode::Phase:
            continue;
        case Opcode::Def:
            machine.constants[in.destination.index] = in.value;
            continue;
        case Opcode::Tex: {
            const int stage = in.destination.index;
            Sample(samplers[stage], inputs.texCoords[stage][0], inputs.texCoords[stage][1], n,
                   machine.textures[stage]);
            continue;
        }
        default:
            break;
        }
        for (int s = 0; s < in.sourceCount; ++s) {
            const SourceOperand& operand = in.sources[static_cast<std::size_t>(s)];
            for (int c = 0; c < 4; ++c) {
                if (operand.type == RegisterType::Const) {
                    const float v = ModifySource(
                        machine.constants[operand.index][operand.swizzle[static_cast<std::size_t>(c)]],
                        operand.modifier);
                    std::fill(src[s][c], src[s][c] + n, v);
                } else {
                    const float* from = component(operand, c);
                    for (int i = 0; i < n; ++i) {
                        src[s][c][i] = ModifySource(from[i], operand.modifier);
                    }
                }
            }
        }
        if (in.opcode == Opcode::TexLd) {
            Sample(samplers[in.destination.index], src[0][0], src[0][1], n, result);
        } else if (in.opcode == Opcode::TexCrd || in.opcode == Opcode::Mov) {
            for (int c = 0; c < 4; ++c) {
                std::copy(src[0][c], src[0][c] + n, result[c]);
            }
        } else if (IsDot(in.opcode)) {
            const int components = in.opcode == Opcode::Dp3 ? 3 : 4;
            for (int i = 0; i < n; ++i) {
                float dot = 0.0f;
                for (int c = 0; c < components; ++c) {
                    dot += src[0][c][i] * src[1][c][i];
                }
                for (int c = 0; c < 4; ++c) {
                    result[c][i] = dot;
                }
            }
        } else {
            for (int c = 0; c < 4; ++c) {
                // cnd of a 1.0-1.3 program tests r0.a for every component.
                const float* condition = (in.opcode == Opcode::Cnd && !version14) ? src[0][3] : src[0][c];
                for (int i = 0; i < n; ++i) {
                    result[c][i] = OperateComponent(in.opcode, condition[i], src[1][c][i], src[2][c][i]);
                }
            }
        }
        const bool arithmetic = in.opcode != Opcode::TexLd && in.opcode != Opcode::TexCrd;
        Register& destination = in.destination.type == RegisterType::Texture
                                    ? machine.textures[in.destination.index]
                                    : machine.temps[in.destination.index];
        for (int c = 0; c < 4; ++c) {
            if ((in.destination.mask & (1u << c)) == 0) {
                continue;
            }
            for (int i = 0; i < n; ++i) {
                const float v = FinishResult(result[c][i], in.destination);
                destination[c][i] = arithmetic ? HoldPixelValue(v) : v;
            }
        }
    }
    const Register& r0 = machine.temps[0];
    for (int i = 0; i < n; ++i) {
        argb[i] = (ChannelOf(r0[3][i]) << 24) | (ChannelOf(r0[0][i]) << 16) | (ChannelOf(r0[1][i]) << 8) |
                  ChannelOf(r0[2][i]);
    }
}

} // namespace Platform::Gpu
