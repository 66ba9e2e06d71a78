// 4x4 matrices and 3-vectors of the drawing layer, in the row-vector convention of the engine.
#pragma once

namespace Platform::Gpu {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Row-major; a point p becomes p x M, so in A x B the transform A applies first.
struct Matrix {
    float m[4][4] = {};

    Matrix() = default;
    Matrix(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
           float m32, float m33, float m34, float m41, float m42, float m43, float m44);

    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }
};

// (v, 1) x M, divided by the resulting w (left undivided when w is 0). out may be v. Inline: a picture's
// draw transforms its corners and centre through here, hundreds of draws a frame.
inline Vector3* Vec3TransformCoord(Vector3* out, const Vector3* v, const Matrix* matrix) {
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

// Roll about z, then pitch about x, then yaw about y (radians).
Matrix* MatrixRotationYawPitchRoll(Matrix* out, float yaw, float pitch, float roll);

} // namespace Platform::Gpu
