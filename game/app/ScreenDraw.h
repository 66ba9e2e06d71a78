// What the game's screens share when they draw pictures in layout units under a screen matrix.
#pragma once

#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>

// White with that alpha (0..255).
uint32_t WhiteWithAlpha(int32_t alpha);

// The scaling (s, s, 1) of a screen authored for another width.
Platform::Gpu::Matrix ScreenScaling(float s);

// The matrix moved to (x, y) in its own units.
Platform::Gpu::Matrix MatrixAt(const Platform::Gpu::Matrix& m, float x, float y);

// The picture with its top-left at (x, y) in layout units under the screen matrix.
void DrawPictureAt(QuonGameSDK4th::Base::Graphics::Graphics3D::ITexture& picture,
                   const Platform::Gpu::Matrix& screen, float x, float y, uint32_t color);

// The picture scaled by (sx, sy) with its top-left at (x, y) pixels.
void DrawScaled(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& picture, float sx, float sy,
                float x, float y, uint32_t color);
