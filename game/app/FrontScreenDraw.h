// What the logo, title and window-type selection screens share when they draw.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>

// White with that alpha (0..255).
uint32_t FrontWhite(int32_t alpha);

// The scaling (s, s, 1) of a screen authored for another width.
Platform::Gpu::Matrix FrontScaling(float s);

// The picture with its top-left at (x, y) in authored units under the screen matrix.
void DrawFrontPicture(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& picture,
                      const Platform::Gpu::Matrix& screen, float x, float y, uint32_t color);
