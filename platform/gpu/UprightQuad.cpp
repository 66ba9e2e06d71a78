// Upright quads read from their corners: the rectangle two triangles make and the texels it copies.
#include "platform/gpu/UprightQuad.h"

#include "platform/gpu/Raster.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Platform::Gpu {
namespace {

// A position's subpixel when it lies on one: snapping then moves it nowhere.
bool OnSubpixelGrid(float v, std::int64_t* subpixel) {
    if (!(std::fabs(v) < kGuardBand)) {
        return false;
    }
    const double scaled = double{v} * static_cast<double>(kSubpixelUnit);
    *subpixel = static_cast<std::int64_t>(scaled);
    return static_cast<double>(*subpixel) == scaled;
}

} // namespace

bool RectangleOfTriangles(const std::int64_t (&x)[6], const std::int64_t (&y)[6], SubpixelRect* out) {
    std::int64_t xs[2] = {}, ys[2] = {};
    int xCount = 0, yCount = 0;
    auto place = [](std::int64_t value, std::int64_t* values, int* count) {
        for (int i = 0; i < *count; ++i) {
            if (values[i] == value) {
                return i;
            }
        }
        if (*count == 2) {
            return -1;
        }
        values[*count] = value;
        return (*count)++;
    };
    int left[2] = {}; // the corner each triangle leaves out
    for (int p = 0; p < 2; ++p) {
        int corners = 0;
        for (int k = 3 * p; k < 3 * p + 3; ++k) {
            const int column = place(x[k], xs, &xCount), row = place(y[k], ys, &yCount);
            if (column < 0 || row < 0 || (corners & (1 << (row * 2 + column))) != 0) {
                return false;
            }
            corners |= 1 << (row * 2 + column);
        }
        left[p] = std::countr_zero(static_cast<unsigned>(~corners & 15));
    }
    if (xCount != 2 || yCount != 2 || (left[0] ^ left[1]) != 3) {
        return false;
    }
    *out = {std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]), std::max(ys[0], ys[1])};
    return true;
}

Rect CoveredPixels(const SubpixelRect& rectangle, const Rect& scissor) {
    auto firstCentre = [](std::int64_t edge) { return -FloorDivide(-edge, kSubpixelUnit); };
    return {static_cast<std::int32_t>(std::max<std::int64_t>(scissor.left, firstCentre(rectangle.left))),
            static_cast<std::int32_t>(std::max<std::int64_t>(scissor.top, firstCentre(rectangle.top))),
            static_cast<std::int32_t>(std::min<std::int64_t>(scissor.right, firstCentre(rectangle.right))),
            static_cast<std::int32_t>(std::min<std::int64_t>(scissor.bottom, firstCentre(rectangle.bottom)))};
}

bool ReadUprightQuad(const QuadCorners& quad, int width, int height, UprightQuad* out) {
    std::int64_t x[6], y[6];
    for (int k = 0; k < 6; ++k) {
        if (!OnSubpixelGrid(quad.x[k], &x[k]) || !OnSubpixelGrid(quad.y[k], &y[k])) {
            return false;
        }
    }
    SubpixelRect& r = out->rectangle;
    if (!RectangleOfTriangles(x, y, &r)) {
        return false;
    }
    // u by column and v by row: neither may change across.
    float u[2] = {}, v[2] = {};
    bool seenU[2] = {}, seenV[2] = {};
    for (int k = 0; k < 6; ++k) {
        const int column = x[k] == r.right ? 1 : 0, row = y[k] == r.bottom ? 1 : 0;
        if (!seenU[column]) {
            u[column] = quad.u[k], seenU[column] = true;
        } else if (!(quad.u[k] == u[column])) {
            return false;
        }
        if (!seenV[row]) {
            v[row] = quad.v[k], seenV[row] = true;
        } else if (!(quad.v[k] == v[row])) {
            return false;
        }
    }
    const auto unit = static_cast<double>(kSubpixelUnit);
    if (!((double{u[1]} - u[0]) * width == static_cast<double>(r.right - r.left) / unit &&
          (double{v[1]} - v[0]) * height == static_cast<double>(r.bottom - r.top) / unit)) {
        return false;
    }
    out->s = double{u[0]} * width - static_cast<double>(r.left) / unit;
    out->t = double{v[0]} * height - static_cast<double>(r.top) / unit;
    // The sign of the area the rasteriser reads from the unsnapped corners: they are these exactly.
    for (int p = 0; p < 2; ++p) {
        const int a = 3 * p, b = a + 1, c = a + 2;
        out->clockwise[p] = (x[b] - x[a]) * (y[c] - y[a]) - (x[c] - x[a]) * (y[b] - y[a]) > 0;
    }
    return true;
}

bool CopiedTexelOffset(double into, bool linear, int* offset) {
    // Far wider than the rounding of texel coordinates within the guard band.
    constexpr double kRoom = 1e-6;
    if (!(std::fabs(into) < 1 << 30)) {
        return false;
    }
    const double whole = std::floor(into), fraction = into - whole;
    *offset = static_cast<int>(whole);
    return linear ? std::fabs(fraction - 0.5) < 1e-4 - kRoom
                  : fraction >= 0.25 + kRoom && fraction <= 0.75 - kRoom;
}

} // namespace Platform::Gpu
