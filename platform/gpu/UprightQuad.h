// Two triangles that make an upright rectangle, and the texels such a rectangle takes where it copies its
// picture one texel to a pixel.
#pragma once

#include "platform/gpu/Structs.h"

#include <cstdint>

namespace Platform::Gpu {

// A rectangle in the rasteriser's subpixels.
struct SubpixelRect {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
};

// The rectangle whose corners are the six snapped corners of two triangles, each triangle leaving out the
// corner opposite the one the other leaves out. Sharing a diagonal, the two then cover, by the top-left rule,
// the pixel centres of the rectangle with its top and left edges and without its bottom and right. False for
// any other six corners.
bool RectangleOfTriangles(const std::int64_t (&x)[6], const std::int64_t (&y)[6], SubpixelRect* out);

// The pixels whose centres such a rectangle covers, within the scissor.
Rect CoveredPixels(const SubpixelRect& rectangle, const Rect& scissor);

// One quad of a list: its six corners on screen and the first stage's texture coordinates there.
struct QuadCorners {
    float x[6], y[6];
    float u[6], v[6];
};

// A quad whose corners lie on the subpixel grid and make an upright rectangle, its texture coordinates
// moving one texel a pixel along x and along y and not at all across.
struct UprightQuad {
    SubpixelRect rectangle;
    bool clockwise[2]; // each triangle's winding on screen
    double s, t;       // texel coordinates less pixel coordinates, the same at every pixel
};

// False for any other quad, or where its coordinates do not meet those terms exactly.
bool ReadUprightQuad(const QuadCorners& quad, int width, int height, UprightQuad* out);

// The texel offset along one axis of an upright quad's pixels, from its texel coordinate less pixel
// coordinate: false unless every pixel centre lies between a quarter and three quarters into one texel, or
// with linear filtering within 1e-4 of a texel's centre, with room to spare for the rounding of any other
// way of working it out.
bool CopiedTexelOffset(double into, bool linear, int* offset);

} // namespace Platform::Gpu
