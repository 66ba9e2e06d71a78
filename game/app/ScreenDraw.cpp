// The game's screens' drawing helpers.
#include "game/app/ScreenDraw.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/MathHelpers.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;

uint32_t WhiteWithAlpha(int32_t alpha) {
    return static_cast<uint32_t>(alpha & 0xFF) << 24 | 0xFFFFFFu;
}

Matrix ScreenScaling(float s) {
    Matrix m;
    G3D::MatrixScaling(&m, s, s, 1.0f);
    return m;
}

Matrix MatrixAt(const Matrix& m, float x, float y) {
    Matrix shift, out;
    G3D::MatrixTranslation(&shift, x, y, 0.0f);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&out, &shift, &m);
    return out;
}

void DrawPictureAt(G3D::ITexture& picture, const Matrix& screen, float x, float y, uint32_t color) {
    const Matrix placed = MatrixAt(screen, x, y);
    picture.DrawMatrix(&placed, 0.0f, 0.0f, color);
}

void DrawScaled(G3D::CTextureMulti& picture, float sx, float sy, float x, float y, uint32_t color) {
    Matrix scale, shift, placed;
    G3D::MatrixScaling(&scale, sx, sy, 1.0f);
    G3D::MatrixTranslation(&shift, x, y, 0.0f);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &scale, &shift);
    picture.DrawMatrix(&placed, 0.0f, 0.0f, color);
}

bool LoadScreenPicture(G3D::CTextureMulti* picture, const std::string& path) {
    return picture->LoadFile(path, QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8, G3D::kPoolManaged,
                             false);
}

void SetCellGrid(QuonGameSDK4th::GameBase::CDivideTexture& grid, G3D::CTextureMulti& picture, int cols, int rows) {
    grid.m_pTexture = &picture;
    grid.m_Cols = cols;
    grid.m_Rows = rows;
}

void DrawGridCellAt(QuonGameSDK4th::GameBase::CDivideTexture& grid, const Matrix& screen, float x, float y, int col,
                    uint32_t color) {
    const Matrix placed = MatrixAt(screen, x, y);
    grid.DrawMatrix(&placed, 0.0f, 0.0f, color, col, 0);
}
