// Triangle setup and scan conversion with the top-left rule, pixel centres on integer coordinates.
#pragma once

#include "platform/gpu/Structs.h"

#include <cstdint>

namespace Platform::Gpu {

// Positions snap to 1/256 of a pixel; a triangle with a vertex at or beyond the guard band draws nothing.
constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixelUnit = std::int64_t{1} << kSubpixelBits;
constexpr double kGuardBand = 1 << 22;

// Halves round away from zero. Only for positions inside the guard band: the truncation and the remainder
// are then exact, and give what llround gives without a call into the library for every vertex.
inline std::int64_t SnapToSubpixel(float v) {
    const double x = double{v} * static_cast<double>(kSubpixelUnit);
    const auto whole = static_cast<std::int64_t>(x);
    const double rest = x - static_cast<double>(whole);
    return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
}

// n / d rounded towards minus infinity.
std::int64_t FloorDivide(std::int64_t n, std::int64_t d);

// Vertex attributes: diffuse rgba, specular rgba, then eight texture coordinate sets of four.
constexpr int kAttributeDiffuse = 0;
constexpr int kAttributeSpecular = 4;
constexpr int kAttributeTexCoord = 8;
constexpr int kAttributeCount = 40;

struct ScreenVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    float attributes[kAttributeCount] = {};
};

// A value over the triangle: value(x, y) = base + dx * x + dy * y.
struct Plane {
    double base = 0.0;
    double dx = 0.0;
    double dy = 0.0;

    double At(double x, double y) const { return base + dx * x + dy * y; }
};

// Planes of the attributes in use (the others stay zero); with perspective, they hold attribute x rhw and rhw
// itself, so an attribute at a pixel is plane / rhwPlane. The rhw plane is only worked out with perspective.
struct TriangleSetup {
    bool perspective = false;
    Plane rhw;
    Plane attributes[kAttributeCount];
};

// A triangle's corners snapped to subpixels and wound clockwise on screen (y down), with what its planes are
// worked out from.
struct SnappedTriangle {
    const ScreenVertex* v[3];
    std::int64_t x[3];
    std::int64_t y[3];
    double x0, y0, dx1, dy1, dx2, dy2, det, inverse;
};

// False for a triangle that draws nothing: a corner at or beyond the guard band, or no area once snapped.
bool SnapTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, SnappedTriangle* out);

// The plane through the values f of the snapped triangle's corners (in its winding), as its spans see it.
Plane PlaneOf(const SnappedTriangle& t, double f0, double f1, double f2);

class ISpanSink {
public:
    virtual ~ISpanSink() = default;
    // Pixels x0 .. x1 - 1 of row y are inside the triangle.
    virtual void Span(const TriangleSetup& setup, int y, int x0, int x1) = 0;
    // After the last span of a triangle that had any, its setup still as the spans saw it.
    virtual void EndTriangle() {}
};

// Pixels whose centre lies inside the triangle (on a top or left edge counts as inside), within the
// scissor rectangle. Degenerate triangles and those beyond the guard band draw nothing.
void RasterizeTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                       std::uint64_t used, const Rect& scissor, ISpanSink& sink);

// Screen-space winding: positive for clockwise on screen (y down).
double SignedArea(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);

} // namespace Platform::Gpu
