// Small geometry helpers.
#include "engine/base/math/MathHelpers.h"

#include <xmmintrin.h>

#include <cstring>

namespace QuonGameSDK4th::Base::Math {

Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b) {
    // A row of the product at a time, its four columns side by side: each element still adds its four
    // products in turn to 0, so the sums are the same to the bit. The shatter multiplies thousands a frame.
    *out = Matrix();
    const __m128 columns[4] = {_mm_loadu_ps(b->m[0]), _mm_loadu_ps(b->m[1]), _mm_loadu_ps(b->m[2]),
                               _mm_loadu_ps(b->m[3])};
    for (int i = 0; i < 4; ++i) {
        __m128 sum = _mm_setzero_ps();
        for (int k = 0; k < 4; ++k) {
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(a->m[i][k]), columns[k]));
        }
        _mm_storeu_ps(out->m[i], sum);
    }
    return out;
}

const Matrix* MatrixCopy(const Matrix* source, Matrix* destination) {
    std::memcpy(destination->m, source->m, sizeof(source->m));
    return source;
}

Matrix* MatrixZero(Matrix* matrix) {
    for (auto& row : matrix->m) {
        for (float& value : row) {
            value = 0.0f;
        }
    }
    return matrix;
}

bool IsEqualMatrix(const Matrix* a, const Matrix* b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (a->m[i][j] != b->m[i][j]) {
                return false;
            }
        }
    }
    return true;
}

Vector3 TransformVector3(Vector3* vector, const Matrix* matrix) {
    Platform::Gpu::Vec3TransformCoord(vector, vector, matrix);
    return *vector;
}

void ClearVertex7(float* vertex) {
    for (int i = 0; i < 7; ++i) {
        vertex[i] = 0.0f;
    }
}

bool IsPointInRect(const Rect& rect, const Point& point) {
    return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

} // namespace QuonGameSDK4th::Base::Math
