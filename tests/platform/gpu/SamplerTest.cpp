// Point sampling: the floor of the coordinate, the address mode, and the texel read as ARGB.
#include "platform/gpu/Sampler.h"
#include "platform/gpu/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace Platform::Gpu {
namespace {

// What point sampling reads at (s, t), worked out from the rules one step at a time.
std::uint32_t Expected(const PixelRect& texture, std::uint32_t mode, std::uint32_t border, float s, float t) {
    auto address = [mode](float v, int size) {
        const int i = v == v ? static_cast<int>(std::floor(v)) : 0;
        switch (mode) {
        case Address::Wrap:
            return ((i % size) + size) % size;
        case Address::Mirror: {
            const int m = ((i % (2 * size)) + 2 * size) % (2 * size);
            return m < size ? m : 2 * size - 1 - m;
        }
        case Address::Border:
            return i < 0 || i >= size ? -1 : i;
        default:
            return i < 0 ? 0 : i >= size ? size - 1 : i;
        }
    };
    const int x = address(s, texture.width), y = address(t, texture.height);
    if (x < 0 || y < 0) {
        return border;
    }
    std::uint32_t texel;
    std::memcpy(&texel, texture.bits + y * texture.pitch + x * 4, 4);
    return texture.format == Format::X8R8G8B8 ? texel | 0xFF000000u : texel;
}

TEST(Sampler, PointSamplingReadsTheFlooredTexelThroughTheAddressMode) {
    std::mt19937 random(11);
    constexpr int kPitch = 7 * 4 + 4; // a row pitch wider than the row
    std::vector<std::uint8_t> bits(kPitch * 5);
    for (std::uint8_t& byte : bits) {
        byte = static_cast<std::uint8_t>(random());
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> coordinates = {0.0f, 0.25f, 3.999f,  4.0f,  4.999f, 5.0f,  6.999f,
                                            7.0f, 7.5f,  -0.001f, -1.5f, -8.2f,  13.7f, nan};
    for (Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        const PixelRect texture{format, 7, 5, kPitch, bits.data()};
        for (std::uint32_t mode : {Address::Wrap, Address::Mirror, Address::Clamp, Address::Border}) {
            Sampler sampler;
            sampler.texture = &texture;
            sampler.addressU = sampler.addressV = mode;
            sampler.borderColor = 0x12345678;
            std::vector<float> s, t;
            for (float u : coordinates) {
                for (float v : coordinates) {
                    s.push_back(u);
                    t.push_back(v);
                }
            }
            // The whole row, and each coordinate alone: a row wholly inside the texture is read directly.
            std::vector<std::uint32_t> row(s.size()), alone(s.size());
            SampleRow(sampler, s.data(), t.data(), static_cast<int>(s.size()), row.data());
            for (std::size_t i = 0; i < s.size(); ++i) {
                SampleRow(sampler, &s[i], &t[i], 1, &alone[i]);
                const std::uint32_t expected = Expected(texture, mode, sampler.borderColor, s[i], t[i]);
                EXPECT_EQ(row[i], expected) << "format " << static_cast<int>(format) << ", mode " << mode
                                            << ", at " << s[i] << ", " << t[i];
                EXPECT_EQ(alone[i], expected) << "format " << static_cast<int>(format) << ", mode " << mode
                                              << ", at " << s[i] << ", " << t[i];
            }
        }
    }
}

} // namespace
} // namespace Platform::Gpu
