// 4x4 matrices and 3-vectors of the drawing layer.
#include "platform/gpu/Matrix.h"

#include <cmath>

namespace Platform::Gpu {

Matrix::Matrix(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
               float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : m{{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}} {}

Matrix* MatrixRotationYawPitchRoll(Matrix* out, float yaw, float pitch, float roll) {
    const float sy = std::sin(yaw), cy = std::cos(yaw);
    const float sp = std::sin(pitch), cp = std::cos(pitch);
    const float sr = std::sin(roll), cr = std::cos(roll);
    // Roll (z) x pitch (x) x yaw (y), multiplied out.
    *out = Matrix(cr * cy + sr * sp * sy, sr * cp, -cr * sy + sr * sp * cy, 0.0f, //
                  -sr * cy + cr * sp * sy, cr * cp, sr * sy + cr * sp * cy, 0.0f, //
                  cp * sy, -sp, cp * cy, 0.0f,                                    //
                  0.0f, 0.0f, 0.0f, 1.0f);
    return out;
}

} // namespace Platform::Gpu
