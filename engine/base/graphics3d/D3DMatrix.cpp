// Matrix helpers of the draws.
#include "engine/base/graphics3d/D3DMatrix.h"

#include "engine/base/math/MathHelpers.h"

#include <cmath>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

// out = T(-x, -y, -z) x inner x T(x, y, z): inner applied about the point.
Matrix* AboutPoint(Matrix* out, const Matrix& inner, float x, float y, float z) {
    Matrix to, from, step;
    MatrixTranslation(&to, -x, -y, -z);
    MatrixTranslation(&from, x, y, z);
    Math::MatrixMultiply(&step, &to, &inner);
    return Math::MatrixMultiply(out, &step, &from);
}

float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

Matrix* MatrixIdentity(Matrix* out) {
    *out = Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

Matrix* MatrixTranslation(Matrix* out, float x, float y, float z) {
    *out = Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

Matrix* MatrixScaling(Matrix* out, float sx, float sy, float sz) {
    *out = Matrix(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return out;
}

Matrix* MatrixRotation(Matrix* out, float ax, float ay, float az) {
    return Platform::Gpu::MatrixRotationYawPitchRoll(out, ay, ax, az);
}

Matrix* MatrixScalingCentre(Matrix* out, float sx, float sy, float sz, int width, int height) {
    Matrix scaling;
    return AboutPoint(out, *MatrixScaling(&scaling, sx, sy, sz), static_cast<float>(width) / 2,
                      static_cast<float>(height) / 2, 0);
}

Matrix* MatrixScalingBottomCentre(Matrix* out, float sx, float sy, float sz, int width, int height) {
    Matrix scaling;
    return AboutPoint(out, *MatrixScaling(&scaling, sx, sy, sz), static_cast<float>(width) / 2,
                      static_cast<float>(height), 0);
}

Matrix* MatrixScalingTopCentre(Matrix* out, float sx, float sy, float sz, int width) {
    Matrix scaling;
    return AboutPoint(out, *MatrixScaling(&scaling, sx, sy, sz), static_cast<float>(width) / 2, 0, 0);
}

Matrix* MatrixScalingAt(Matrix* out, float sx, float sy, float sz, int x, int y) {
    Matrix scaling;
    return AboutPoint(out, *MatrixScaling(&scaling, sx, sy, sz), static_cast<float>(x), static_cast<float>(y),
                      0);
}

Matrix* MatrixRotationCentre(Matrix* out, float ax, float ay, float az, int width, int height) {
    Matrix rotation;
    return AboutPoint(out, *MatrixRotation(&rotation, ax, ay, az), static_cast<float>(width) / 2,
                      static_cast<float>(height) / 2, 0);
}

Matrix* MatrixRotationAt(Matrix* out, float ax, float ay, float az, float x, float y) {
    Matrix rotation;
    return AboutPoint(out, *MatrixRotation(&rotation, ax, ay, az), x, y, 0);
}

Matrix* MatrixRotationAt3(Matrix* out, float ax, float ay, float az, float x, float y, float z) {
    Matrix rotation;
    return AboutPoint(out, *MatrixRotation(&rotation, ax, ay, az), x, y, z);
}

Matrix* MatrixLookAt(Matrix* out, const Vector3& target, const Vector3& eye, const Vector3& up) {
    const Vector3 z = Vector3Normalize({target.x - eye.x, target.y - eye.y, target.z - eye.z});
    const Vector3 x = Vector3Normalize(Vector3Cross(up, z));
    const Vector3 y = Vector3Cross(z, x);
    *out = Matrix(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -Dot(x, eye), -Dot(y, eye),
                  -Dot(z, eye), 1);
    return out;
}

Matrix* MatrixPerspectiveFov(Matrix* out, float nearZ, float farZ, float fieldOfView, int width, int height) {
    const float ys = 1.0f / std::tan(fieldOfView / 2);
    const float q = farZ / (farZ - nearZ);
    *out = Matrix();
    out->m[0][0] = ys * static_cast<float>(width) / static_cast<float>(height);
    out->m[1][1] = ys;
    out->m[2][2] = q;
    out->m[2][3] = 1;
    out->m[3][2] = -nearZ * q;
    return out;
}

Vector3 Vector3Normalize(const Vector3& v) {
    const float squared = Dot(v, v);
    const float length = std::sqrt(squared);
    if (squared == 0.0f || length == 0.0f) {
        return {};
    }
    return {v.x / length, v.y / length, v.z / length};
}

Vector3 Vector3Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
