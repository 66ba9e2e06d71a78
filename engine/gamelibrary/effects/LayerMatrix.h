// Matrix helpers shared by the picture layers: products, the standard placement chain, and the draw of a
// blend mode.
#pragma once

#include "platform/gpu/Matrix.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

using LayerMatrix = Platform::Gpu::Matrix;

LayerMatrix Product(const LayerMatrix& a, const LayerMatrix& b);
LayerMatrix Translation(float x, float y, float z);
LayerMatrix Scaling(float x, float y, float z);
bool IsZeroMatrix(const LayerMatrix& matrix);
// trunc(v) held inside int32, so that no amplitude or ratio makes the conversion undefined.
int32_t Truncate(float value);

// What a layer places its picture with: rotation and scale about their centres, then the extra matrix.
struct LayerPlacement {
    int32_t angle = 0;
    int32_t rotateCentreX = 0;
    int32_t rotateCentreY = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int32_t scaleCentreX = 0;
    int32_t scaleCentreY = 0;
    LayerMatrix extra;
};

// T1 R T2 S M T3: the centres converted to window pixels by the ratio (truncated), then the translation to
// (x, y, z) x ratio.
LayerMatrix MakeLayerWorld(const LayerPlacement& placement, float ratio, int32_t x, int32_t y, int32_t z);

// The plain, additive or subtractive draw at (0, 0), of the cell given for a divided texture; nothing for
// any other mode.
template <typename Texture, typename... Cell>
void DrawInMode(Texture* texture, int32_t mode, const LayerMatrix& matrix, uint32_t color, Cell... cell) {
    switch (mode) {
    case 0:
        texture->DrawMatrix(&matrix, 0.0f, 0.0f, color, cell...);
        break;
    case 1:
        texture->DrawAddMatrix(&matrix, 0.0f, 0.0f, color, cell...);
        break;
    case 2:
        texture->DrawSubMatrix(&matrix, 0.0f, 0.0f, color, cell...);
        break;
    default:
        break;
    }
}

} // namespace QuonGameSDK4th::GameLibrary
