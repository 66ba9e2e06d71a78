/*
 * Turns layout points into matrices and draws whole pictures or single cells of a grid's row 0
 * with them. Both draw functions go through TreePlaced, where s multiplies the point but not the
 * picture's size: at s 0.5, {880, 92} becomes a move of 440, 46.
 */
#include "game/story/TreeDraw.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;

Matrix TreePlaced(const Matrix& screen, float s, TreePoint at) {
    Matrix shift, out;
    G3D::MatrixTranslation(&shift, static_cast<float>(at.x) * s, static_cast<float>(at.y) * s, 0.0f);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&out, &screen, &shift);
    return out;
}

Matrix TreeScaledAndPlaced(const Matrix& screen, float s, TreePoint at, float scale, int width, int height) {
    Matrix grow, out;
    // Growing comes before placing, while the picture still sits at its own origin; the other way
    // round the scale would also stretch the distance to the layout point.
    G3D::MatrixScalingCentre(&grow, scale, scale, 1.0f, width, height);
    const Matrix placed = TreePlaced(screen, s, at);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&out, &grow, &placed);
    return out;
}

void DrawTreePicture(G3D::CTextureMulti& picture, const Matrix& screen, float s, TreePoint at,
                     uint32_t color) {
    const Matrix placed = TreePlaced(screen, s, at);
    picture.DrawMatrix(&placed, 0.0f, 0.0f, color);
}

void DrawTreeCell(QuonGameSDK4th::GameBase::CDivideTexture& grid, const Matrix& screen, float s, TreePoint at,
                  uint32_t color, int col) {
    const Matrix placed = TreePlaced(screen, s, at);
    grid.DrawMatrix(&placed, 0.0f, 0.0f, color, col, 0);
}
