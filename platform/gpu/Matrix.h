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

// (v, 1) x M, divided by the resulting w (left undivided when w is 0). out may be v.
Vector3* Vec3TransformCoord(Vector3* out, const Vector3* v, const Matrix* matrix);

// Roll about z, then pitch about x, then yaw about y (radians).
Matrix* MatrixRotationYawPitchRoll(Matrix* out, float yaw, float pitch, float roll);

} // namespace Platform::Gpu
