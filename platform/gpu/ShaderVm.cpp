// Running shader programs on the processor: vertex programs per vertex, pixel programs per row of pixels.
#include "platform/gpu/ShaderVm.h"

#include <algorithm>
#include <cmath>

namespace Platform::Gpu {
namespace {

// Registers of a pixel program hold values in this range, as the device's capabilities report.
constexpr float kPixelRange = 8.0f;

float Modify(float v, SourceModifier modifier) {
    switch (modifier) {
    case SourceModifier::Negate:
        return -v;
    case SourceModifier::Bias:
        return v - 0.5f;
    case SourceModifier::BiasNegate:
        return 0.5f - v;
    case SourceModifier::Sign:
        return 2.0f * v - 1.0f;
    case SourceModifier::SignNegate:
        return 1.0f - 2.0f * v;
    case SourceModifier::Complement:
        return 1.0f - v;
    case SourceModifier::Double:
        return 2.0f * v;
    case SourceModifier::DoubleNegate:
        return -2.0f * v;
    default:
        return v;
    }
}

// One component of a component-wise operation.
float Operate(Opcode op, float a, float b, float c) {
    switch (op) {
    case Opcode::Add:
        return a + b;
    case Opcode::Sub:
        return a - b;
    case Opcode::Mul:
        return a * b;
    case Opcode::Mad:
        return a * b + c;
    case Opcode::Min:
        return std::min(a, b);
    case Opcode::Max:
        return std::max(a, b);
    case Opcode::Slt:
        return a < b ? 1.0f : 0.0f;
    case Opcode::Sge:
        return a >= b ? 1.0f : 0.0f;
    case Opcode::Rcp:
        return a == 0.0f ? INFINITY : 1.0f / a;
    case Opcode::Rsq:
        return a == 0.0f ? INFINITY : 1.0f / std::sqrt(std::fabs(a));
    case Opcode::Lrp:
        return a * b + (1.0f - a) * c;
    case Opcode::Cnd:
        return a > 0.5f ? b : c;
    case Opcode::Cmp:
        return a >= 0.0f ? b : c;
    default:
        return a;
    }
}

float Finish(float v, const DestinationOperand& d) {
    v = std::ldexp(v, d.shift);
    return d.saturate ? std::clamp(v, 0.0f, 1.0f) : v;
}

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
                src[s][c] = Modify(value[operand.swizzle[c]], operand.modifier);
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
            result.fill(Operate(in.opcode, src[0][3], 0, 0));
        } else {
            for (std::size_t c = 0; c < 4; ++c) {
                result[c] = Operate(in.opcode, src[0][c], src[1][c], src[2][c]);
            }
        }
        Vector4& destination = reg(in.destination.type, in.destination.index);
        for (std::size_t c = 0; c < 4; ++c) {
            if ((in.destination.mask & (1u << c)) != 0) {
                destination[c] = Finish(result[c], in.destination);
            }
        }
    }
}

std::uint32_t PixelShaderTexCoordSets(const ShaderProgram& program) {
    std::uint32_t sets = 0;
    for (const Instruction& in : program.code) {
        if (in.opcode == Opcode::Tex) {
            sets |= 1u << in.destination.index;
        }
        for (int s = 0; s < in.sourceCount; ++s) {
            if (in.sources[static_cast<std::size_t>(s)].type == RegisterType::Texture) {
                sets |= 1u << in.sources[static_cast<std::size_t>(s)].index;
            }
        }
    }
    return sets;
}

namespace {

using Row = float[kMaxSpan];
using Register = Row[4];

struct PixelMachine {
    Register temps[6];
    Register textures[8];
    Vector4 constants[kPixelShaderConstants];
};

void Sample(const Sampler& sampler, const float* u, const float* v, int count, Register& out) {
    float s[kMaxSpan] = {}, t[kMaxSpan] = {};
    const float width = sampler.texture != nullptr ? static_cast<float>(sampler.texture->width) : 1.0f;
    const float height = sampler.texture != nullptr ? static_cast<float>(sampler.texture->height) : 1.0f;
    for (int i = 0; i < count; ++i) {
        s[i] = u[i] * width;
        t[i] = v[i] * height;
    }
    std::uint32_t argb[kMaxSpan];
    SampleRow(sampler, s, t, count, argb);
    for (int i = 0; i < count; ++i) {
        out[0][i] = static_cast<float>((argb[i] >> 16) & 255) / 255.0f;
        out[1][i] = static_cast<float>((argb[i] >> 8) & 255) / 255.0f;
        out[2][i] = static_cast<float>(argb[i] & 255) / 255.0f;
        out[3][i] = static_cast<float>(argb[i] >> 24) / 255.0f;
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
            machine.constants[i][c] = std::clamp(constants[i][c], -1.0f, 1.0f);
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
                    const float v =
                        Modify(machine.constants[operand.index][operand.swizzle[static_cast<std::size_t>(c)]],
                               operand.modifier);
                    std::fill(src[s][c], src[s][c] + n, v);
                } else {
                    const float* from = component(operand, c);
                    for (int i = 0; i < n; ++i) {
                        src[s][c][i] = Modify(from[i], operand.modifier);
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
                    result[c][i] = Operate(in.opcode, condition[i], src[1][c][i], src[2][c][i]);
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
                const float v = Finish(result[c][i], in.destination);
                destination[c][i] = arithmetic ? std::clamp(v, -kPixelRange, kPixelRange) : v;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        auto channel = [&](int c) {
            const float v = machine.temps[0][c][i];
            return v == v ? static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) : 0u;
        };
        argb[i] = (channel(3) << 24) | (channel(0) << 16) | (channel(1) << 8) | channel(2);
    }
}

} // namespace Platform::Gpu
