// Small geometry helpers.
#include "engine/base/math/MathHelpers.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Math {

Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b) {
    *out = Matrix();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                out->m[i][j] += a->m[i][k] * b->m[k][j];
            }
        }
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
