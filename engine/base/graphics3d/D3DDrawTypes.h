// What the textured draws take: float rectangles, the two screen-space vertex records, the blend groups.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// Pixels, right and bottom exclusive; a destination {x1, y1, x2, y2} or a source {left, top, right, bottom}.
struct D3DRectF {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Pre-transformed position, diffuse colour, one texture coordinate set.
struct ScreenTexturedVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 0.0f;
    uint32_t color = 0;
    float u = 0.0f;
    float v = 0.0f;
};
inline constexpr uint32_t kScreenTexturedFvf = 0x144;

// Pre-transformed position and diffuse colour.
struct ScreenColorVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 0.0f;
    uint32_t color = 0;
};
inline constexpr uint32_t kScreenColorFvf = 0x44;

// How a draw lays its texels over the target: normal s x a + d x (1 - a); additive d + s x s; subtractive
// d - s x s; overwrite s x a.
enum class D3DBlendGroup { Normal, Add, Sub, Overwrite };

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
