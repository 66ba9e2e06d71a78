// The sine table and the geometry helpers.
#include "engine/base/math/MathHelpers.h"
#include "engine/base/math/SinTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace QuonGameSDK4th::Base::Math {
namespace {

TEST(SinTable, HoldsTruncatedFixedPointSines) {
    EXPECT_EQ(CSinTable::Get(0), 0);
    EXPECT_EQ(CSinTable::Get(64), 46340);
    EXPECT_EQ(CSinTable::Get(128), 65536);
    EXPECT_EQ(CSinTable::Get(256), 0);
    EXPECT_EQ(CSinTable::Get(384), -65536);
    EXPECT_EQ(CSinTable::Get(512 + 128), 65536); // modulo a turn
    EXPECT_FLOAT_EQ(FixedCos(0), 1.0f);
    EXPECT_FLOAT_EQ(FixedCos(256), -1.0f);
    EXPECT_FLOAT_EQ(SqrtF(2.25f), 1.5f);
    EXPECT_FLOAT_EQ(Atan2F(1.0f, 1.0f), 0.78539819f);
}

TEST(MathHelpers, MultiplyAppliesTheLeftMatrixFirst) {
    const Matrix scale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const Matrix move(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 7, 0, 1);
    Matrix both;
    MatrixMultiply(&both, &scale, &move);
    Vector3 point{1, 1, 0};
    const Vector3 result = TransformVector3(&point, &both);
    EXPECT_FLOAT_EQ(result.x, 7); // scaled, then moved
    EXPECT_FLOAT_EQ(result.y, 9);
    EXPECT_FLOAT_EQ(point.x, 7); // in place too

    Matrix copy;
    EXPECT_EQ(MatrixCopy(&both, &copy), &both);
    EXPECT_EQ(std::memcmp(copy.m, both.m, sizeof(copy.m)), 0);

    copy.m[3][3] = -0.0f;
    EXPECT_EQ(MatrixZero(&copy), &copy);
    const Matrix zero;
    EXPECT_EQ(std::memcmp(copy.m, zero.m, sizeof(copy.m)), 0); // positive zeros, bit for bit
}

TEST(MathHelpers, MultiplyGivesTheRowByColumnProductInTheOrderGiven) {
    const Matrix a(1, 2, 0, 0, 0, 1, 3, 0, 4, 0, 1, 0, 0, 5, 0, 1);
    const Matrix b(2, 0, 0, 1, 0, 3, 0, 0, 1, 0, 1, 0, 0, 0, 2, 1);
    const Matrix ab(2, 6, 0, 1, 3, 3, 3, 0, 9, 0, 1, 4, 0, 15, 2, 1);
    const Matrix ba(2, 9, 0, 1, 0, 3, 9, 0, 5, 2, 1, 0, 8, 5, 2, 1);
    Matrix out(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9); // cleared first
    EXPECT_EQ(MatrixMultiply(&out, &a, &b), &out);
    EXPECT_TRUE(IsEqualMatrix(&out, &ab));
    MatrixMultiply(&out, &b, &a);
    EXPECT_TRUE(IsEqualMatrix(&out, &ba));
}

TEST(MathHelpers, MultiplyRoundsEachSumAsTheProductsAddedInTurnToZero) {
    // Values whose products round: a sum taken in another order, or fused, differs in the last bits.
    Matrix a, b;
    for (int i = 0; i < 16; ++i) {
        a.m[i / 4][i % 4] = std::sin(static_cast<float>(i) * 1.7f + 0.3f) * 1000.0f;
        b.m[i / 4][i % 4] = std::cos(static_cast<float>(i) * 2.3f) / 3.0f;
    }
    Matrix out;
    MatrixMultiply(&out, &a, &b);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            volatile float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                volatile float product = a.m[i][k] * b.m[k][j];
                sum = sum + product;
            }
            const float expected = sum;
            EXPECT_EQ(std::memcmp(&out.m[i][j], &expected, sizeof(float)), 0) << i << ", " << j;
        }
    }
}

TEST(MathHelpers, MatricesAreEqualElementByElement) {
    const Matrix move(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 7, 0, 1);
    Matrix other = move;
    EXPECT_TRUE(IsEqualMatrix(&move, &other));
    other.m[1][1] = -0.0f + 1.0f;
    other.m[0][1] = -0.0f; // compared as numbers, not bits
    EXPECT_TRUE(IsEqualMatrix(&move, &other));
    for (int i = 0; i < 16; ++i) {
        Matrix changed = move;
        changed.m[i / 4][i % 4] += 0.5f;
        EXPECT_FALSE(IsEqualMatrix(&move, &changed)) << i;
    }
    Matrix nan = move;
    nan.m[2][2] = std::nanf("");
    EXPECT_FALSE(IsEqualMatrix(&nan, &nan));
}

TEST(MathHelpers, PointInRectIncludesLeftAndTopOnly) {
    const Rect rect{10, 20, 30, 40};
    EXPECT_TRUE(IsPointInRect(rect, {10, 20}));
    EXPECT_FALSE(IsPointInRect(rect, {30, 25}));
    EXPECT_FALSE(IsPointInRect(rect, {15, 40}));
    EXPECT_FALSE(IsPointInRect(rect, {9, 25}));

    float vertex[8];
    std::fill(vertex, vertex + 8, 1.0f);
    ClearVertex7(vertex);
    EXPECT_EQ(vertex[6], 0.0f);
    EXPECT_EQ(vertex[7], 1.0f);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Math
