// What the game's screens share when they draw pictures in layout units under a screen matrix.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/DivideTexture.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>
#include <functional>
#include <string>

// White with that alpha (0..255).
uint32_t WhiteWithAlpha(int32_t alpha);

// The scaling (s, s, 1) of a screen authored for another width.
Platform::Gpu::Matrix ScreenScaling(float s);

// The matrix moved to (x, y) in its own units.
Platform::Gpu::Matrix MatrixAt(const Platform::Gpu::Matrix& m, float x, float y);

// The picture with its top-left at (x, y) in layout units under the screen matrix.
void DrawPictureAt(QuonGameSDK4th::Base::Graphics::Graphics3D::ITexture& picture,
                   const Platform::Gpu::Matrix& screen, float x, float y, uint32_t color);

// Whether the matrix only scales (by positive factors) and moves: it neither turns, mirrors nor projects.
bool IsUpright(const Platform::Gpu::Matrix& m);

// The screen pixels that a picture `width` wide, placed by the matrix (scaled and moved, neither turned nor
// mirrored), covers with its `opaqueRows` opaque top rows, a pixel inside each edge for the rounding; left at
// INT32_MIN when it reaches the screen's left edge. False when it covers none.
bool OpaqueCover(const Platform::Gpu::Matrix& placed, int width, int opaqueRows,
                 QuonGameSDK4th::Base::Graphics::Graphics2D::RECT* hidden);
// draw for each band of clip around hidden: none when hidden covers clip, clip itself when they do not meet.
void ForEachBandAround(
    const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT& clip,
    const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT& hidden,
    const std::function<void(const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT&)>& draw);
// The same, less the pixels of hidden (screen pixels, left at INT32_MIN for no left edge), which something
// drawn next covers whatever they hold: the picture clipped to the bands of the viewport around them.
void DrawPictureAround(QuonGameSDK4th::Base::Graphics::Graphics3D::ITexture& picture,
                       const Platform::Gpu::Matrix& screen, float x, float y, uint32_t color,
                       const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT& hidden);

// The picture scaled by (sx, sy) with its top-left at (x, y) pixels.
void DrawScaled(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& picture, float sx, float sy,
                float x, float y, uint32_t color);

// How many rows from the top of the loaded picture are opaque in every pixel, whole rows of its tiles at a
// time: drawn at full alpha, they hide what lies under them.
int OpaqueTopRows(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& picture);
// Whether every pixel of the loaded picture is opaque: drawn at full alpha, it hides what lies under it.
bool IsOpaquePicture(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& picture);
// Whether over, opaque and at least as large, hides under when both are drawn from the same corner and over
// at full alpha.
bool HidesPicture(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& over,
                  QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& under);
// A screen picture as A8R8G8B8; false, with the picture empty, when the file cannot be loaded.
bool LoadScreenPicture(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* picture,
                       const std::string& path);
// The picture seen as cols x rows cells.
void SetCellGrid(QuonGameSDK4th::GameBase::CDivideTexture& grid,
                 QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& picture, int cols, int rows);
// Cell (col, 0) with its top-left at (x, y) in layout units under the screen matrix.
void DrawGridCellAt(QuonGameSDK4th::GameBase::CDivideTexture& grid, const Platform::Gpu::Matrix& screen,
                    float x, float y, int col, uint32_t color);
