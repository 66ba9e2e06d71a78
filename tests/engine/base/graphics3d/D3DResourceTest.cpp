// Matrix helpers, shaders and vertex buffers.
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DShader.h"
#include "engine/base/graphics3d/D3DVertexBuffer.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/VertexBuffer.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

Vector3 Apply(const Matrix& m, float x, float y) {
    Vector3 v{x, y, 0.0f};
    Platform::Gpu::Vec3TransformCoord(&v, &v, &m);
    return v;
}

TEST(D3DMatrix, ScalingAndRotationHappenAboutTheirPoint) {
    Matrix m;
    MatrixScalingCentre(&m, 2, 2, 1, 100, 50);
    EXPECT_FLOAT_EQ(Apply(m, 50, 25).x, 50);
    EXPECT_FLOAT_EQ(Apply(m, 50, 25).y, 25);
    EXPECT_FLOAT_EQ(Apply(m, 0, 0).x, -50);
    EXPECT_FLOAT_EQ(Apply(m, 0, 0).y, -25);
    MatrixScalingBottomCentre(&m, 0.5f, 0.5f, 1, 100, 50);
    EXPECT_FLOAT_EQ(Apply(m, 50, 50).y, 50);
    EXPECT_FLOAT_EQ(Apply(m, 50, 0).y, 25);
    MatrixRotationAt(&m, 0, 0, std::numbers::pi_v<float> / 2, 10, 10);
    EXPECT_NEAR(Apply(m, 10, 10).x, 10, 1e-5);
    EXPECT_NEAR(Apply(m, 20, 10).y, 20, 1e-5); // a quarter turn about (10, 10) takes +x to +y
}

TEST(D3DMatrix, LookAtFromTheOriginAlongZIsTheIdentity) {
    Matrix m, identity;
    MatrixLookAt(&m, {0, 0, 1}, {0, 0, 0}, {0, 1, 0});
    MatrixIdentity(&identity);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m.m[i / 4][i % 4], identity.m[i / 4][i % 4]) << i;
    }
    const Vector3 zero = Vector3Normalize({0, 0, 0});
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    const Vector3 cross = Vector3Cross({1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(cross.z, 1.0f);
}

TEST(D3DMatrix, PerspectiveScalesXByWidthOverHeight) {
    Matrix m;
    MatrixPerspectiveFov(&m, 100, 1000, std::numbers::pi_v<float> / 2, 1280, 720);
    EXPECT_NEAR(m(0, 0), 1280.0f / 720.0f, 1e-5);
    EXPECT_NEAR(m(1, 1), 1.0f, 1e-6);
    EXPECT_NEAR(m(2, 2), 1000.0f / 900.0f, 1e-6);
    EXPECT_EQ(m(2, 3), 1.0f);
    EXPECT_NEAR(m(3, 2), -100000.0f / 900.0f, 1e-3);
    EXPECT_EQ(m(3, 3), 0.0f);
}

constexpr char kPixelShaderText[] = "ps.1.1\ntex t0\nmov r0, t0\n";
constexpr char kVertexShaderText[] = "vs.1.1\nmov oPos, v0\n";
constexpr uint32_t kDeclaration[] = {0x20000000, 0x40020000, 0x40010001, 0xFFFFFFFF};

TEST_F(D3DTest, ASecondShaderReplacesAndUnbindsTheFirst) {
    Open();
    CD3DPixelShader shader;
    ASSERT_TRUE(shader.CreateShader(kPixelShaderText, sizeof(kPixelShaderText) - 1));
    const uint32_t first = shader.GetHandle();
    ASSERT_TRUE(Device()->SetPixelShader(first));
    ASSERT_TRUE(shader.CreateShader(kPixelShaderText, sizeof(kPixelShaderText) - 1));
    EXPECT_EQ(Device()->GetPixelShader(), 0u);
    EXPECT_NE(shader.GetHandle(), first);
    EXPECT_FALSE(Device()->SetPixelShader(first)); // deleted
}

TEST_F(D3DTest, ShadersAreRebuiltFromTheirTextAfterALoss) {
    Open();
    CD3DVertexShader made, never;
    ASSERT_TRUE(made.CreateShader(kDeclaration, kVertexShaderText, sizeof(kVertexShaderText) - 1));
    const uint32_t before = made.GetHandle();
    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    EXPECT_NE(made.GetHandle(), 0u);
    EXPECT_NE(made.GetHandle(), before);
    EXPECT_EQ(never.GetHandle(), 0u);
}

TEST_F(D3DTest, AShaderThatDoesNotAssembleIsLogged) {
    Open();
    CD3DPixelShader shader;
    CorvelTest::LogCapture log;
    EXPECT_FALSE(shader.CreateShader("ps.1.1\nbogus r0\n", 17));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(
        log.Lines()[0].rfind("CD3DPixelShader::CreateShader() D3DXAssembleShader()に失敗[APIReturnValue:", 0),
        0u);
    EXPECT_EQ(shader.GetHandle(), 0u);
}

TEST_F(D3DTest, DynamicVertexBufferIsDiscardedOnLockAndUnboundOnRelease) {
    Open();
    CD3DVertexBuffer buffer;
    ASSERT_TRUE(buffer.Create(20, kScreenColorFvf, 4, true, true, kPoolDefault));
    Gpu::VertexBufferDesc desc;
    buffer.GetVertexBuffer()->GetDesc(&desc);
    EXPECT_EQ(desc.Usage, Gpu::Usage::Dynamic);
    EXPECT_EQ(desc.Size, 80u);
    ASSERT_TRUE(buffer.Lock());
    EXPECT_FALSE(buffer.Lock());
    buffer.Unlock();
    ASSERT_TRUE(Device()->SetVertexBuffer(&buffer));
    buffer.Release();
    EXPECT_EQ(Device()->GetVertexBuffer(), nullptr);
}

TEST_F(D3DTest, VertexBufferComesBackEmptyAfterALossAndDraws) {
    Open(8, 8);
    CD3DVertexBuffer buffer;
    ASSERT_TRUE(buffer.Create(sizeof(ScreenColorVertex), kScreenColorFvf, 4, false, true, kPoolDefault));
    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    ASSERT_NE(buffer.GetVertexBuffer(), nullptr);
    EXPECT_EQ(buffer.GetVertexCount(), 4u);
    ASSERT_TRUE(buffer.Lock());
    const ScreenColorVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFF0000},
                                       {7.5f, -0.5f, 0, 1, 0xFFFF0000},
                                       {-0.5f, 7.5f, 0, 1, 0xFFFF0000},
                                       {7.5f, 7.5f, 0, 1, 0xFFFF0000}};
    std::memcpy(buffer.GetData(), quad, sizeof(quad));
    buffer.Unlock();
    ASSERT_TRUE(Device()->SetVertexBuffer(&buffer));
    ASSERT_TRUE(Device()->SetVertexShader(kScreenColorFvf));
    ASSERT_TRUE(Device()->DrawPrimitive());
    EXPECT_EQ(TargetPixel(7, 7), 0xFFFF0000u);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
