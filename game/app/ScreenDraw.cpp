// The game's screens' drawing helpers.
#include "game/app/ScreenDraw.h"

#include "engine/base/graphics3d/D3DMatrix.h"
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
