// 4x4 matrices and 3-vectors of the drawing layer.
#include "platform/gpu/Matrix.h"

#include <cmath>

namespace Platform::Gpu {

Matrix::Matrix(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
               float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : m{{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}} {}

Vector3* Vec3TransformCoord(Vector3* out, const Vector3* v, const Matrix* matrix) {
    const Matrix& a = *matrix;
    const float x = v->x * a.m[0][0] + v->y * a.m[1][0] + v->z * a.m[2][0] + a.m[3][0];
    const float y = v->x * a.m[0][1] + v->y * a.m[1][1] + v->z * a.m[2][1] + a.m[3][1];
    const float z = v->x * a.m[0][2] + v->y * a.m[1][2] + v->z * a.m[2][2] + a.m[3][2];
    const float w = v->x * a.m[0][3] + v->y * a.m[1][3] + v->z * a.m[2][3] + a.m[3][3];
    const float scale = (w != 0.0f) ? 1.0f / w : 1.0f;
    out->x = x * scale;
    out->y = y * scale;
    out->z = z * scale;
    return out;
}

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
