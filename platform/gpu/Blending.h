// Blending one pixel: the factors and operations that combine a source colour with the target's.
#pragma once

#include "platform/gpu/Constants.h"

#include <algorithm>
#include <cstdint>

namespace Platform::Gpu {

// The factor of the channel at shift (0 blue .. 24 alpha). source tells which side asks, for the BOTH*
// factors, which set both.
inline std::uint32_t BlendFactor(std::uint32_t factor, bool source, int shift, std::uint32_t s,
                                 std::uint32_t d) {
    const std::uint32_t sa = s >> 24, da = d >> 24;
    const std::uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
    switch (factor) {
    case Blend::Zero:
        return 0;
    case Blend::One:
        return 255;
    case Blend::SrcColor:
        return sc;
    case Blend::InvSrcColor:
        return 255 - sc;
    case Blend::SrcAlpha:
        return sa;
    case Blend::InvSrcAlpha:
        return 255 - sa;
    case Blend::DestAlpha:
        return da;
    case Blend::InvDestAlpha:
        return 255 - da;
    case Blend::DestColor:
        return dc;
    case Blend::InvDestColor:
        return 255 - dc;
    case Blend::SrcAlphaSat:
        return shift == 24 ? 255 : std::min(sa, 255 - da);
    case Blend::BothSrcAlpha:
        return source ? sa : 255 - sa;
    default: // BothInvSrcAlpha
        return source ? 255 - sa : sa;
    }
}

// Source s over destination d, both ARGB: every channel weighted by its factors, combined by the operation,
// rounded and held to 0 .. 255.
inline std::uint32_t BlendPixel(std::uint32_t srcBlend, std::uint32_t destBlend, std::uint32_t op,
                                std::uint32_t s, std::uint32_t d) {
    const bool both = srcBlend == Blend::BothSrcAlpha || srcBlend == Blend::BothInvSrcAlpha;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int sc = static_cast<int>((s >> shift) & 255), dc = static_cast<int>((d >> shift) & 255);
        const int fs = static_cast<int>(BlendFactor(srcBlend, true, shift, s, d));
        const int fd = static_cast<int>(BlendFactor(both ? srcBlend : destBlend, false, shift, s, d));
        int value;
        switch (op) {
        case BlendOp::Subtract:
            value = (std::max(0, sc * fs - dc * fd) + 127) / 255;
            break;
        case BlendOp::RevSubtract:
            value = (std::max(0, dc * fd - sc * fs) + 127) / 255;
            break;
        case BlendOp::Min:
            value = std::min(sc, dc);
            break;
        case BlendOp::Max:
            value = std::max(sc, dc);
            break;
        default:
            value = (sc * fs + dc * fd + 127) / 255;
            break;
        }
        result |= static_cast<std::uint32_t>(std::min(value, 255)) << shift;
    }
    return result;
}

} // namespace Platform::Gpu
