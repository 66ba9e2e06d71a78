// What the transition tests' models share: the sine table as doubles, 4x4 matrices in the row-vector
// convention, the texel candidates of point sampling, and a screen check that allows a few blends per pixel.
#pragma once

#include "engine/base/math/SinTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Matrix4 = std::array<std::array<double, 4>, 4>;

inline Matrix4 Times(const Matrix4& a, const Matrix4& b) {
    Matrix4 out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 4; ++k) {
                out[r][c] += a[r][k] * b[k][c];
            }
        }
    }
    return out;
}

inline double TableSin(int steps) {
    return Math::CSinTable::Get(static_cast<uint32_t>(steps) & 511) / 65536.0;
}
inline double TableCos(int steps) {
    return TableSin(steps + 128);
}

inline Matrix4 RotateX(int k) {
    return {
        {{1, 0, 0, 0}, {0, TableCos(k), TableSin(k), 0}, {0, -TableSin(k), TableCos(k), 0}, {0, 0, 0, 1}}};
}
inline Matrix4 RotateY(int k) {
    return {
        {{TableCos(k), 0, -TableSin(k), 0}, {0, 1, 0, 0}, {TableSin(k), 0, TableCos(k), 0}, {0, 0, 0, 1}}};
}
inline Matrix4 RotateZ(int k) {
    return {
        {{TableCos(k), TableSin(k), 0, 0}, {-TableSin(k), TableCos(k), 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}
inline Matrix4 Translate(double x, double y) {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, 0, 1}}};
}

inline std::string Hex(uint32_t value) {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

// Counts the pixels a check refuses and describes the first few.
class Mismatches {
public:
    void Add(int x, int y, uint32_t got, const std::string& wanted) {
        if (++m_Count <= 5) {
            m_Text << " (" << x << "," << y << ") got " << std::hex << got << std::dec << " want " << wanted;
        }
    }
    int Count() const { return m_Count; }
    std::string Text() const { return m_Text.str(); }

private:
    int m_Count = 0;
    std::ostringstream m_Text;
};

// The texel indices a pixel centre may point-sample at coordinate t: its floor, and the neighbour when t
// lies on a texel boundary within float error.
inline std::vector<int> Candidates(double t) {
    const int base = static_cast<int>(std::floor(t));
    std::vector<int> out{base};
    const double fraction = t - base;
    if (fraction < 0.01) {
        out.push_back(base - 1);
    } else if (fraction > 0.99) {
        out.push_back(base + 1);
    }
    return out;
}

// over x alpha + under x (255 - alpha), over 255, channel by channel; alpha 255 is over alone.
struct TransBlend {
    uint32_t over = 0;
    uint32_t under = 0;
    int alpha = 255;
};

inline bool IsBlendOf(uint32_t got, const TransBlend& blend) {
    for (int shift = 0; shift < 24; shift += 8) {
        const double exact = (((blend.over >> shift) & 255) * blend.alpha +
                              ((blend.under >> shift) & 255) * (255.0 - blend.alpha)) /
                             255.0;
        if (std::fabs(static_cast<double>((got >> shift) & 255) - exact) > 1.0) {
            return false;
        }
    }
    return true;
}

// Every pixel of a width x height screen (colours without alpha) within 1 per channel of one of the blends
// the model allows there; the model fills the list, which comes to it empty.
inline void ExpectScreen(const std::vector<uint32_t>& screen, int width, int height,
                         const std::function<void(int, int, std::vector<TransBlend>&)>& model,
                         const std::string& what) {
    ASSERT_EQ(screen.size(), static_cast<size_t>(width) * height) << what;
    Mismatches bad;
    std::vector<TransBlend> allowed;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t got = screen[static_cast<size_t>(y) * width + x];
            allowed.clear();
            model(x, y, allowed);
            if (std::none_of(allowed.begin(), allowed.end(),
                             [&](const TransBlend& blend) { return IsBlendOf(got, blend); })) {
                bad.Add(x, y, got,
                        allowed.empty() ? std::string("nothing")
                                        : Hex(allowed[0].over) + " over " + Hex(allowed[0].under) + " at " +
                                              std::to_string(allowed[0].alpha));
            }
        }
    }
    EXPECT_EQ(bad.Count(), 0) << what << bad.Text();
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
