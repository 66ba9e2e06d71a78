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

// std::clamp, std::min and std::max as values rather than references, which the compiler turns into vector
// code: not-a-number and -0 come out as they do from those.
inline float Clamp(float v, float low, float high) {
    return v < low ? low : (high < v ? high : v);
}

inline float Min(float a, float b) {
    return b < a ? b : a;
}

inline float Max(float a, float b) {
    return a < b ? b : a;
}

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
        return Min(a, b);
    case Opcode::Max:
        return Max(a, b);
    case Opcode::Slt:
        return a < b ? 1.0f : 0.0f;
    case Opcode::Sge:
        return a >= b ? 1.0f : 0.0f;
    case Opcode::Rcp: {
        // Worked out before the test (which only replaces 1 / -0), so rows of it need no branch.
        const float reciprocal = 1.0f / a;
        return a == 0.0f ? INFINITY : reciprocal;
    }
    case Opcode::Rsq: {
        const float reciprocal = 1.0f / std::sqrt(std::fabs(a));
        return a == 0.0f ? INFINITY : reciprocal;
    }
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

// The factor of a destination shift (-3 .. 3). A product with a power of two is rounded once, as ldexp's
// result is, so it gives the same value at every size, subnormals and overflow included.
inline float ShiftFactor(int shift) {
    return shift >= 0 ? static_cast<float>(1 << shift) : 1.0f / static_cast<float>(1 << -shift);
}

// The destination's shift and saturation.
inline float FinishResult(float v, const DestinationOperand& d) {
    v *= ShiftFactor(d.shift);
    return d.saturate ? Clamp(v, 0.0f, 1.0f) : v;
}

inline float HoldPixelValue(float v) {
    return Clamp(v, -kPixelRange, kPixelRange);
}

// Pixel program constants are held to -1 .. 1 when they are set (a def gives its value as written).
inline float HoldPixelConstant(float v) {
    return Clamp(v, -1.0f, 1.0f);
}

inline float ChannelValue(std::uint32_t channel) {
    return static_cast<float>(channel) / 255.0f;
}

// A register component as an 8-bit channel: held to 0 .. 1 and rounded half away from zero (as lround);
// not-a-number gives 0. The fraction of a value below 256 is exact, so no library rounding is needed.
inline std::uint32_t ChannelOf(float v) {
    const float scaled = Clamp(v == v ? v : 0.0f, 0.0f, 1.0f) * 255.0f;
    const int whole = static_cast<int>(scaled);
    const int up = scaled - static_cast<float>(whole) >= 0.5f;
    return static_cast<std::uint32_t>(whole + up);
}

} // namespace Platform::Gpu
