// The 4x4 matrix helpers every draw builds its transforms with, in the row-vector convention: a point p
// becomes p x M, so in A x B the transform A applies first. Each writes its result into out and returns it.
#pragma once

#include "platform/gpu/Matrix.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Matrix = Platform::Gpu::Matrix;
using Vector3 = Platform::Gpu::Vector3;

Matrix* MatrixIdentity(Matrix* out);
Matrix* MatrixTranslation(Matrix* out, float x, float y, float z);
Matrix* MatrixScaling(Matrix* out, float sx, float sy, float sz);
// Roll az about z, then pitch ax about x, then yaw ay about y (radians).
Matrix* MatrixRotation(Matrix* out, float ax, float ay, float az);
// Scaling about the centre of a width x height picture, its bottom centre, its top centre, or a point.
Matrix* MatrixScalingCentre(Matrix* out, float sx, float sy, float sz, int width, int height);
Matrix* MatrixScalingBottomCentre(Matrix* out, float sx, float sy, float sz, int width, int height);
Matrix* MatrixScalingTopCentre(Matrix* out, float sx, float sy, float sz, int width);
Matrix* MatrixScalingAt(Matrix* out, float sx, float sy, float sz, int x, int y);
// Rotation about the centre of a width x height picture, or about a point.
Matrix* MatrixRotationCentre(Matrix* out, float ax, float ay, float az, int width, int height);
Matrix* MatrixRotationAt(Matrix* out, float ax, float ay, float az, float x, float y);
Matrix* MatrixRotationAt3(Matrix* out, float ax, float ay, float az, float x, float y, float z);
// The left-handed view from eye towards target.
Matrix* MatrixLookAt(Matrix* out, const Vector3& target, const Vector3& eye, const Vector3& up);
// The x scale is the vertical one times width / height.
Matrix* MatrixPerspectiveFov(Matrix* out, float nearZ, float farZ, float fieldOfView, int width, int height);

// The zero vector when the vector has no length.
Vector3 Vector3Normalize(const Vector3& v);
Vector3 Vector3Cross(const Vector3& a, const Vector3& b);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
