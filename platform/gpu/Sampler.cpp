// Reading a texture at texel coordinates with point or bilinear filtering and the address modes.
#include "platform/gpu/Sampler.h"

#include "platform/gpu/Constants.h"
#include "platform/gpu/Format.h"
#include "platform/gpu/Kernels.h"
#include "platform/gpu/ShaderKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::Gpu {
namespace {

// Texel index inside 0 .. size - 1 by the address mode, or -1 for the border.
int AddressTexel(int i, int size, std::uint32_t mode) {
    switch (mode) {
    case Address::Wrap: {
        const int m = i % size;
        return m < 0 ? m + size : m;
    }
    case Address::Mirror: {
        int m = i % (2 * size);
        m = m < 0 ? m + 2 * size : m;
        return m < size ? m : 2 * size - 1 - m;
    }
    case Address::Border:
        return (i < 0 || i >= size) ? -1 : i;
    default:
        return std::clamp(i, 0, size - 1);
    }
}

std::uint32_t Fetch(const Sampler& sampler, int x, int y) {
    if (x < 0 || y < 0) {
        return sampler.borderColor;
    }
    const PixelRect& t = *sampler.texture;
    const std::uint8_t* p = t.bits + y * t.pitch;
    switch (t.format) {
    case Format::A8R8G8B8: {
        std::uint32_t v;
        std::memcpy(&v, p + x * 4, 4);
        return v;
    }
    case Format::X8R8G8B8: {
        std::uint32_t v;
        std::memcpy(&v, p + x * 4, 4);
        return v | 0xFF000000u;
    }
    default:
        return ReadPixel(t.format, p + x * BytesPerPixel(t.format));
    }
}

// A coordinate held inside the limit; not-a-number reads as 0.
float Hold(float v) {
    return v == v ? std::clamp(v, -kCoordinateLimit, kCoordinateLimit) : 0.0f;
}

int FloorToInt(float v) {
    return static_cast<int>(std::floor(Hold(v)));
}

std::uint32_t Bilinear(const Sampler& sampler, float s, float t) {
    const PixelRect& tex = *sampler.texture;
    // Weights in 1/256 of a texel, rounded, so a coordinate on a texel centre reads that texel alone.
    const int si = static_cast<int>(std::nearbyint(HoldCoordinate(s) * 256.0f - 128.0f));
    const int ti = static_cast<int>(std::nearbyint(HoldCoordinate(t) * 256.0f - 128.0f));
    const int fx = si & 255, fy = ti & 255;
    const int x0 = AddressTexel(si >> 8, tex.width, sampler.addressU);
    const int x1 = AddressTexel((si >> 8) + 1, tex.width, sampler.addressU);
    const int y0 = AddressTexel(ti >> 8, tex.height, sampler.addressV);
    const int y1 = AddressTexel((ti >> 8) + 1, tex.height, sampler.addressV);
    return BilinearMix(Fetch(sampler, x0, y0), Fetch(sampler, x1, y0), Fetch(sampler, x0, y1),
                       Fetch(sampler, x1, y1), fx, fy);
}

} // namespace

bool KernelTexels(const Sampler& sampler, TexelSource* source) {
    if (sampler.texture == nullptr) {
        return false;
    }
    const PixelRect& tex = *sampler.texture;
    auto simple = [](std::uint32_t mode, int size) {
        return mode == Address::Clamp || (mode == Address::Wrap && (size & (size - 1)) == 0);
    };
    if ((tex.format != Format::A8R8G8B8 && tex.format != Format::X8R8G8B8) ||
        !simple(sampler.addressU, tex.width) || !simple(sampler.addressV, tex.height)) {
        return false;
    }
    *source = {tex.bits,
               tex.pitch,
               tex.width,
               tex.height,
               sampler.addressU == Address::Wrap,
               sampler.addressV == Address::Wrap,
               tex.format == Format::X8R8G8B8};
    return true;
}

void SampleRow(const Sampler& sampler, const float* s, const float* t, int count, std::uint32_t* argb) {
    if (sampler.texture == nullptr) {
        std::fill(argb, argb + count, 0xFFFFFFFFu);
        return;
    }
    TexelSource source;
    if (KernelTexels(sampler, &source)) {
        (sampler.linear ? BestKernels().bilinear : BestKernels().point)(source, s, t, count, argb);
        return;
    }
    if (sampler.linear) {
        for (int i = 0; i < count; ++i) {
            argb[i] = Bilinear(sampler, s[i], t[i]);
        }
        return;
    }
    const PixelRect& tex = *sampler.texture;
    for (int i = 0; i < count; ++i) {
        const int x = AddressTexel(FloorToInt(s[i]), tex.width, sampler.addressU);
        const int y = AddressTexel(FloorToInt(t[i]), tex.height, sampler.addressV);
        argb[i] = Fetch(sampler, x, y);
    }
}

void SampleRowAt(const Sampler& sampler, const float* u, const float* v, int count, std::uint32_t* argb) {
    constexpr int kChunk = 64;
    const float width = sampler.texture != nullptr ? static_cast<float>(sampler.texture->width) : 1.0f;
    const float height = sampler.texture != nullptr ? static_cast<float>(sampler.texture->height) : 1.0f;
    for (int done = 0; done < count; done += kChunk) {
        const int n = std::min(kChunk, count - done);
        float s[kChunk], t[kChunk];
        BestKernels().shader->scale(s, u + done, width, n);
        BestKernels().shader->scale(t, v + done, height, n);
        SampleRow(sampler, s, t, n, argb + done);
    }
}

} // namespace Platform::Gpu
