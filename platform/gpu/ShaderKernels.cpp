// Row kernels of the engine's pixel programs in plain C++.
#include "platform/gpu/ShaderKernels.h"

#include "platform/gpu/ShaderChain.h"
#include "platform/gpu/ShaderMath.h"

#include <algorithm>

namespace Platform::Gpu {
namespace {

inline std::uint32_t RuleFadePixel(std::uint32_t picture, std::uint32_t rule, const std::uint32_t* alpha) {
    return alpha[rule >> 24] | (picture & 0xFFFFFF);
}

// One coordinate (axis 0 from the noise's red, 1 from its green): the program's mad, sub and two cmp.
// The cmp results need no holding: each is a held value or a held constant.
inline float DisplaceCoordinate(const DisplaceConstants& c, int axis, std::uint32_t noise, float coordinate) {
    const float channel = ChannelValue((noise >> (16 - 8 * axis)) & 255);
    float r1 = HoldPixelValue(OperateComponent(Opcode::Mad, c.scale[axis],
                                               ModifySource(channel, SourceModifier::Sign), coordinate));
    const float r0 = HoldPixelValue(OperateComponent(Opcode::Sub, c.limit[axis], r1, 0.0f));
    r1 = OperateComponent(Opcode::Cmp, r0, r1, c.inside[axis]);
    r1 = OperateComponent(Opcode::Cmp, r1, r1, c.low[axis]);
    return r1 * c.size[axis];
}

inline std::uint32_t WeighPixel(const std::uint32_t* const* taps, const std::int16_t (*weights)[4], int i) {
    std::uint32_t out = 0;
    for (int channel = 0; channel < 4; ++channel) {
        std::int32_t sum = 1 << (kWeightBits - 1);
        for (int k = 0; k < 4; ++k) {
            sum += static_cast<std::int32_t>((taps[k][i] >> (8 * channel)) & 255) * weights[k][channel];
        }
        out |= static_cast<std::uint32_t>(std::clamp(sum >> kWeightBits, 0, 255)) << (8 * channel);
    }
    return out;
}

void RuleFade(const std::uint32_t* picture, const std::uint32_t* rule, const std::uint32_t* alpha, int count,
              std::uint32_t* argb) {
    for (int i = 0; i < count; ++i) {
        argb[i] = RuleFadePixel(picture[i], rule[i], alpha);
    }
}

void Displace(const DisplaceConstants& constants, const std::uint32_t* noise, const float* u, const float* v,
              int count, float* s, float* t) {
    for (int i = 0; i < count; ++i) {
        s[i] = DisplaceCoordinate(constants, 0, noise[i], u[i]);
        t[i] = DisplaceCoordinate(constants, 1, noise[i], v[i]);
    }
}

void Weigh(const std::uint32_t* const* taps, const std::int16_t (*weights)[4], int count,
           std::uint32_t* argb) {
    for (int i = 0; i < count; ++i) {
        argb[i] = WeighPixel(taps, weights, i);
    }
}

void Scale(float* out, const float* in, float factor, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = in[i] * factor;
    }
}

} // namespace

const ShaderKernels& ScalarShaderKernels() {
    static const ShaderKernels kernels{RuleFade, Displace, Weigh,   Scale,
                                       nullptr,  nullptr,  nullptr, &BaseChainOps()};
    return kernels;
}

} // namespace Platform::Gpu
