// The transforms the weather, scroll and particle layers compose: row-vector matrices, applied left first.
#pragma once

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/base/math/SinTable.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary::LayerTransforms {

using Platform::Gpu::Matrix;

// a, then b.
inline Matrix Then(const Matrix& a, const Matrix& b) {
    Matrix out;
    Base::Math::MatrixMultiply(&out, &a, &b);
    return out;
}

inline Matrix Identity() {
    Matrix out;
    Base::Graphics::Graphics3D::MatrixIdentity(&out);
    return out;
}

inline Matrix Translation(float x, float y) {
    Matrix out;
    Base::Graphics::Graphics3D::MatrixTranslation(&out, x, y, 0.0f);
    return out;
}

inline Matrix Scaling(float x, float y) {
    Matrix out;
    Base::Graphics::Graphics3D::MatrixScaling(&out, x, y, 1.0f);
    return out;
}

// (x, y) to (x cos a - y sin a, x sin a + y cos a), a in 512ths of a turn from the sine table.
inline Matrix Rotation(int32_t angle) {
    const float cosine = Base::Math::FixedCos(static_cast<uint32_t>(angle));
    const float sine =
        static_cast<float>(Base::Math::CSinTable::Get(static_cast<uint32_t>(angle) & 511)) / 65536.0f;
    return Matrix(cosine, sine, 0.0f, 0.0f, -sine, cosine, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
                  0.0f, 1.0f);
}

} // namespace QuonGameSDK4th::GameLibrary::LayerTransforms
