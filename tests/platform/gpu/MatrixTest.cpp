// Vector transform and yaw-pitch-roll rotation.
#include "platform/gpu/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Platform::Gpu {
namespace {

constexpr float kHalfTurn = std::numbers::pi_v<float>;

Vector3 Transform(Vector3 v, const Matrix& m) {
    Vec3TransformCoord(&v, &v, &m);
    return v;
}

TEST(Matrix, TransformCoordTranslatesAndDividesByW) {
    const Matrix translate(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1);
    const Vector3 moved = Transform({1, 2, 3}, translate);
    EXPECT_FLOAT_EQ(moved.x, 11);
    EXPECT_FLOAT_EQ(moved.y, 22);
    EXPECT_FLOAT_EQ(moved.z, 33);

    const Matrix halve(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2);
    const Vector3 halved = Transform({4, 6, 8}, halve);
    EXPECT_FLOAT_EQ(halved.x, 2);
    EXPECT_FLOAT_EQ(halved.y, 3);
    EXPECT_FLOAT_EQ(halved.z, 4);
}

TEST(Matrix, YawPitchRollTurnsAboutYThenXThenZ) {
    struct Case {
        float yaw, pitch, roll;
        Vector3 in, expected;
    };
    const Case cases[] = {
        {kHalfTurn / 2, 0, 0, {1, 0, 0}, {0, 0, -1}}, // yaw about y
        {0, kHalfTurn / 2, 0, {0, 1, 0}, {0, 0, 1}},  // pitch about x
        {0, 0, kHalfTurn / 2, {1, 0, 0}, {0, 1, 0}},  // roll about z
        // Roll first, then yaw: x goes to y under roll and stays there under yaw.
        {kHalfTurn / 2, 0, kHalfTurn / 2, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Matrix m;
        MatrixRotationYawPitchRoll(&m, c.yaw, c.pitch, c.roll);
        const Vector3 out = Transform(c.in, m);
        EXPECT_NEAR(out.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(out.z, c.expected.z, 1e-6f);
    }
}

} // namespace
} // namespace Platform::Gpu
