// The front screens' drawing helpers.
#include "game/app/FrontScreenDraw.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;

uint32_t FrontWhite(int32_t alpha) {
    // The mask wraps values outside a byte: 128 gives 0x80FFFFFF, but 256 gives alpha 0.
    return static_cast<uint32_t>(alpha & 0xFF) << 24 | 0xFFFFFFu;
}

Matrix FrontScaling(float s) {
    Matrix m;
    G3D::MatrixScaling(&m, s, s, 1.0f);
    return m;
}

void DrawFrontPicture(G3D::CTextureMulti& picture, const Matrix& screen, float x, float y, uint32_t color) {
    Matrix shift, placed;
    G3D::MatrixTranslation(&shift, x, y, 0.0f);
    // The shift comes first so that the screen matrix scales it too: x = 100 at scale 1.5 lands at
    // 150.
    QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &shift, &screen);
    picture.DrawMatrix(&placed, 0.0f, 0.0f, color);
}
