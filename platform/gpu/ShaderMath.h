// The arithmetic of shader programs on one value: source modifiers, operations, result modifiers and the
// ranges pixel registers keep. Every way of running a program computes through these.
#pragma once

#include "platform/gpu/ShaderCode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Platform::Gpu {

// Registers of a pixel program hold values in this range, as the device's capabilities report.
constexpr float kPixelRange = 8.0f;

inline float ModifySource(float v, SourceModifier modifier) {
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
inline float OperateComponent(Opcode op, float a, float b, float c) {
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

// The destination's shift and saturation.
inline float FinishResult(float v, const DestinationOperand& d) {
    v = std::ldexp(v, d.shift);
    return d.saturate ? std::clamp(v, 0.0f, 1.0f) : v;
}

inline float HoldPixelValue(float v) {
    return std::clamp(v, -kPixelRange, kPixelRange);
}

// Pixel program constants are held to -1 .. 1 when they are set (a def gives its value as written).
inline float HoldPixelConstant(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

inline float ChannelValue(std::uint32_t channel) {
    return static_cast<float>(channel) / 255.0f;
}

// A register component as an 8-bit channel: held to 0 .. 1 and rounded; not-a-number gives 0.
inline std::uint32_t ChannelOf(float v) {
    return v == v ? static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) : 0u;
}

} // namespace Platform::Gpu
