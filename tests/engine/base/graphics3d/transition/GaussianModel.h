// A model of the Gaussian passes written from their rules: the normalised weights, the grouping of the taps
// into draws of four, what one draw makes of a pixel, and the check of a pass's recorded draws.
#pragma once

#include "tests/engine/base/graphics3d/transition/DrawRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class GaussianModel {
public:
    explicit GaussianModel(float sigma) {
        const float s = std::fabs(sigma);
        m_Radius = static_cast<int>(3.0f * s);
        m_Weights.assign(static_cast<size_t>(m_Radius) + 1, 0.0);
        if (sigma == 0.0f) {
            m_Weights[0] = 1.0;
            m_Total = 1.0;
            return;
        }
        for (int i = 0; i <= m_Radius; ++i) {
            m_Weights[static_cast<size_t>(i)] = std::exp(-double(i) * i / (2.0 * double(s) * s));
            m_Total += (i == 0 ? 1.0 : 2.0) * m_Weights[static_cast<size_t>(i)];
        }
    }

    int Radius() const { return m_Radius; }
    double Total() const { return m_Total; }
    // The normalised weight of tap k, 0 beyond the radius.
    double Weight(int k) const {
        return std::abs(k) <= m_Radius ? m_Weights[static_cast<size_t>(std::abs(k))] / m_Total : 0.0;
    }
    // The first tap of each draw: from -R by fours while it is at most R.
    std::vector<int> Draws() const {
        std::vector<int> firsts;
        for (int k0 = -m_Radius; k0 <= m_Radius; k0 += 4) {
            firsts.push_back(k0);
        }
        return firsts;
    }

private:
    int m_Radius = 0;
    double m_Total = 0.0;
    std::vector<double> m_Weights;
};

// A 32-bit texture's texels, its whole power-of-two area, read with clamped addressing.
struct TexelGrid {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> texels;

    uint32_t At(int x, int y) const {
        return texels[static_cast<size_t>(std::clamp(y, 0, height - 1)) * width +
                      std::clamp(x, 0, width - 1)];
    }
    // Channels (blue, green, red, alpha) at texel coordinates s, t: the texel under them, or the four
    // around s - 0.5, t - 0.5 weighted by distance.
    std::array<double, 4> Sample(double s, double t, bool linear) const {
        std::array<double, 4> out{};
        if (!linear) {
            const uint32_t c = At(static_cast<int>(std::floor(s)), static_cast<int>(std::floor(t)));
            for (int ch = 0; ch < 4; ++ch) {
                out[ch] = (c >> (8 * ch)) & 255;
            }
            return out;
        }
        const double x = s - 0.5, y = t - 0.5;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        for (int ch = 0; ch < 4; ++ch) {
            auto channel = [&](int xi, int yi) { return double((At(xi, yi) >> (8 * ch)) & 255); };
            const double top = channel(x0, y0) * (1 - fx) + channel(x0 + 1, y0) * fx;
            const double bottom = channel(x0, y0 + 1) * (1 - fx) + channel(x0 + 1, y0 + 1) * fx;
            out[ch] = top * (1 - fy) + bottom * fy;
        }
        return out;
    }
};

// Where one pass draws: the target's image and texture sizes, the source's image size and its texels.
struct GaussianDrawSetup {
    int targetWidth = 0;
    int targetHeight = 0;
    int targetTextureWidth = 0;
    int targetTextureHeight = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    const TexelGrid* source = nullptr;
    bool vertical = false;
    std::array<bool, 4> linear{}; // each stage's filter
};

// The colour one draw of taps k0 .. k0 + 3 gives pixel (x, y) before blending: each tap's coordinate runs
// between its two corners, each corner being the untapped one moved by the tap and held inside the image.
inline uint32_t GaussianDrawPixel(const GaussianDrawSetup& setup, const GaussianModel& model, int k0, int x,
                                  int y) {
    const TexelGrid& source = *setup.source;
    const double umax = double(setup.sourceWidth) / source.width;
    const double vmax = double(setup.sourceHeight) / source.height;
    const double fx = (x + setup.targetWidth / (2.0 * setup.targetTextureWidth)) / setup.targetWidth;
    const double fy = (y + setup.targetHeight / (2.0 * setup.targetTextureHeight)) / setup.targetHeight;
    std::array<double, 4> sum{};
    for (int tap = 0; tap < 4; ++tap) {
        const int k = k0 + tap;
        const double du = setup.vertical ? 0.0 : double(k) / source.width;
        const double dv = setup.vertical ? double(k) / source.height : 0.0;
        const double u0 = std::clamp(du, 0.0, umax), u1 = std::clamp(umax + du, 0.0, umax);
        const double v0 = std::clamp(dv, 0.0, vmax), v1 = std::clamp(vmax + dv, 0.0, vmax);
        const double u = u0 + (u1 - u0) * fx, v = v0 + (v1 - v0) * fy;
        const std::array<double, 4> texel =
            source.Sample(u * source.width, v * source.height, setup.linear[static_cast<size_t>(tap)]);
        for (int ch = 0; ch < 4; ++ch) {
            sum[ch] += model.Weight(k) * texel[ch];
        }
    }
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        out |= static_cast<uint32_t>(std::lround(std::clamp(sum[ch], 0.0, 255.0))) << (8 * ch);
    }
    return out;
}

// The constants and blend of every draw against the model's groups.
inline void ExpectGaussianDraws(const std::vector<ObservedDraw>& draws, float sigma, bool vertical,
                                float step, float umax, float vmax, const uint8_t* source) {
    const GaussianModel model(sigma);
    const std::vector<int> firsts = model.Draws();
    ASSERT_EQ(draws.size(), firsts.size()) << "sigma " << sigma;
    ASSERT_NE(source, nullptr);
    for (size_t i = 0; i < draws.size(); ++i) {
        const ObservedDraw& draw = draws[i];
        const std::string what = "sigma " + std::to_string(sigma) + " draw " + std::to_string(i);
        EXPECT_TRUE(draw.pixelShader) << what;
        EXPECT_TRUE(draw.alphaBlend) << what;
        EXPECT_EQ(draw.srcBlend, Platform::Gpu::Blend::One) << what;
        EXPECT_EQ(draw.destBlend, i == 0 ? Platform::Gpu::Blend::Zero : Platform::Gpu::Blend::One) << what;
        for (int tap = 0; tap < 4; ++tap) {
            const int k = firsts[i] + tap;
            EXPECT_EQ(draw.textures[static_cast<size_t>(tap)], source) << what;
            const Gpu::Vector4& offset = draw.vertexConstants[static_cast<size_t>(tap)];
            EXPECT_FLOAT_EQ(offset[vertical ? 1 : 0], static_cast<float>(k) * step) << what << " tap " << k;
            EXPECT_EQ(offset[vertical ? 0 : 1], 0.0f) << what;
            EXPECT_EQ(offset[2], 0.0f) << what;
            for (float weight : draw.pixelConstants[static_cast<size_t>(tap)]) {
                EXPECT_NEAR(weight, model.Weight(k), 1e-6) << what << " tap " << k;
            }
        }
        EXPECT_EQ(draw.vertexConstants[4], (Gpu::Vector4{0, 0, 0, 0})) << what;
        EXPECT_FLOAT_EQ(draw.vertexConstants[5][0], umax) << what;
        EXPECT_FLOAT_EQ(draw.vertexConstants[5][1], vmax) << what;
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
