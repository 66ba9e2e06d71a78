// Small geometry helpers: matrix product, copy, zero and comparison, vector transform, vertex clearing, point
// in rectangle.
#pragma once

#include "platform/gpu/Matrix.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Math {

using Matrix = Platform::Gpu::Matrix;
using Vector3 = Platform::Gpu::Vector3;

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// out = a x b, summed in single precision in index order, so a applies first. out must be neither a nor b.
Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b);
// Copies the 16 floats bit for bit and returns source.
const Matrix* MatrixCopy(const Matrix* source, Matrix* destination);
// Sets the 16 floats to 0.0 and returns the matrix.
Matrix* MatrixZero(Matrix* matrix);
// Element by element as floats: -0.0 equals 0.0, and a NaN equals nothing.
bool IsEqualMatrix(const Matrix* a, const Matrix* b);

// Transforms the point in place (divided by w) and returns a copy of it.
Vector3 TransformVector3(Vector3* vector, const Matrix* matrix);

// Zeroes the 7 floats of a vertex record.
void ClearVertex7(float* vertex);

// Left and top inclusive, right and bottom exclusive.
bool IsPointInRect(const Rect& rect, const Point& point);

} // namespace QuonGameSDK4th::Base::Math
