// Matrix helpers shared by the picture layers.
#include "engine/gamelibrary/effects/LayerMatrix.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/base/math/SinTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

// Builds the matrices that place a layer's picture, applied left to right to row vectors.
// MakeLayerWorld chains rotation, scale, the extra matrix and the move to the layer's position,
// using the small helpers for each product and translation.
LayerMatrix Product(const LayerMatrix& a, const LayerMatrix& b) {
    LayerMatrix out;
    Base::Math::MatrixMultiply(&out, &a, &b);
    return out;
}

LayerMatrix Translation(float x, float y, float z) {
    LayerMatrix out;
    G3D::MatrixTranslation(&out, x, y, z);
    return out;
}

LayerMatrix Scaling(float x, float y, float z) {
    LayerMatrix out;
    G3D::MatrixScaling(&out, x, y, z);
    return out;
}

bool IsZeroMatrix(const LayerMatrix& matrix) {
    for (const auto& row : matrix.m) {
        for (float value : row) {
            // Negative zero compares equal to zero here, while a NaN makes the matrix count as
            // non-zero.
            if (value != 0.0f) {
                return false;
            }
        }
    }
    return true;
}

int32_t Truncate(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Clamped as double because float cannot hold 2147483647: it would round up to 2147483648,
    // which is outside int32.
    return static_cast<int32_t>(std::clamp(static_cast<double>(value),
                                           static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

LayerMatrix MakeLayerWorld(const LayerPlacement& placement, float ratio, int32_t x, int32_t y, int32_t z) {
    const auto inWindow = [ratio](int32_t c) {
        // Truncation is toward zero: at ratio 0.5 a centre of 101 becomes 50 and -101 becomes -50.
        return static_cast<float>(Truncate(static_cast<float>(c) * ratio));
    };
    const float rotateX = inWindow(placement.rotateCentreX), rotateY = inWindow(placement.rotateCentreY);
    const float scaleX = inWindow(placement.scaleCentreX), scaleY = inWindow(placement.scaleCentreY);
    const auto angle = static_cast<uint32_t>(placement.angle);
    const float cosine = Base::Math::FixedCos(angle);
    // The table index wraps at 512 entries a turn, so angle -1 reads entry 511; its values are
    // fixed point with 65536 as 1.
    const float sine = static_cast<float>(Base::Math::CSinTable::Get(angle & 511)) / 65536.0f;

    // The last row carries the centre, so this matrix turns the picture and also undoes the
    // translation by minus the centre applied before it.
    const LayerMatrix rotate(cosine, sine, 0.0f, 0.0f, -sine, cosine, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                             rotateX, rotateY, 0.0f, 1.0f);
    const LayerMatrix scale(placement.scaleX, 0.0f, 0.0f, 0.0f, 0.0f, placement.scaleY, 0.0f, 0.0f, 0.0f,
                            0.0f, 1.0f, 0.0f, scaleX, scaleY, 0.0f, 1.0f);
    // With no rotation, scale centre 100 and scaleX 2, x 150 goes to 50, then 100, then back to
    // 200, while x 100 stays put.
    LayerMatrix world = Product(Translation(-rotateX, -rotateY, 0.0f), rotate);
    world = Product(world, Translation(-scaleX, -scaleY, 0.0f));
    world = Product(world, scale);
    world = Product(world, placement.extra);
    // Unlike the centres, the position keeps its fraction after the ratio.
    return Product(world, Translation(static_cast<float>(x) * ratio, static_cast<float>(y) * ratio,
                                      static_cast<float>(z) * ratio));
}

} // namespace QuonGameSDK4th::GameLibrary
