// Drawing shared by both relationship trees: pictures, cells and node faces placed at layout points under the
// caller's matrix (positions in the 1280-wide layout, multiplied by s).
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/story/TreeLayout.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>

// The caller's matrix first, then the move to the layout point in window pixels.
Platform::Gpu::Matrix TreePlaced(const Platform::Gpu::Matrix& screen, float s, TreePoint at);
// Scaled about the centre of a picture of that size before it is placed.
Platform::Gpu::Matrix TreeScaledAndPlaced(const Platform::Gpu::Matrix& screen, float s, TreePoint at,
                                          float scale, int width, int height);

void DrawTreePicture(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& picture,
                     const Platform::Gpu::Matrix& screen, float s, TreePoint at, uint32_t color);
void DrawTreeCell(QuonGameSDK4th::GameBase::CDivideTexture& grid, const Platform::Gpu::Matrix& screen,
                  float s, TreePoint at, uint32_t color, int col);

// A closed node's face: 0x505050 with the alpha of the colour it replaces.
inline uint32_t TreeDarkColor(uint32_t color) {
    return (color & 0xFF000000u) | 0x505050u;
}
