// What the draw primitives put on the render target, read back pixel by pixel.
#include "engine/base/graphics3d/D3DMatrix.h"
#include "platform/gpu/Device.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <bit>
#include <cstring>
#include <numbers>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

// Channels of two colours differ by at most one step each.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > 1 || e - a > 1) {
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

class D3DTextureDrawTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(64, 48);
        ASSERT_TRUE(Device()->BeginScene());
    }
    void TearDown() override {
        Device()->EndScene();
        D3DTest::TearDown();
    }
    // A texture whose texel (x, y) is 0xFF000000 | x << 16 | y << 8 | 0x80.
    void MakeGradient(CD3DTexture& texture, int width, int height) {
        std::vector<uint32_t> texels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                texels.push_back(0xFF000080u | static_cast<uint32_t>(x) << 16 |
                                 static_cast<uint32_t>(y) << 8);
            }
        }
        FillTexture(texture, width, height, texels);
    }
    void MakeSolid(CD3DTexture& texture, uint32_t color) {
        FillTexture(texture, 4, 4, std::vector<uint32_t>(16, color));
    }
};

TEST_F(D3DTextureDrawTest, PictureLandsTexelForTexel) {
    CD3DTexture texture;
    MakeGradient(texture, 20, 10); // a 32 x 16 texture around a 20 x 10 image
    ASSERT_TRUE(Device()->ClearTarget(0xFF000000));
    ASSERT_TRUE(texture.Draw(10, 20, 0xFFFFFFFF));
    const std::vector<uint32_t> target = ReadTarget();
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 20 && y < 30;
            const uint32_t expected = inside ? 0xFF000080u | static_cast<uint32_t>(x - 10) << 16 |
                                                   static_cast<uint32_t>(y - 20) << 8
                                             : 0xFF000000u;
            ASSERT_EQ(target[static_cast<size_t>(y * 64 + x)], expected) << x << "," << y;
        }
    }
}

TEST_F(D3DTextureDrawTest, BlendGroupsCombineTexelsWithTheTarget) {
    struct Case {
        const char* name;
        uint32_t background;
        uint32_t texel;
        uint32_t vertex;
        bool (CD3DTexture::*draw)(float, float, uint32_t);
        uint32_t expected;
    };
    const Case cases[] = {
        {"normal at half alpha", 0xFF000000, 0xFFFFFFFF, 0x80FFFFFF, &CD3DTexture::Draw, 0xFF808080},
        {"additive ignores alpha", 0xFF000000, 0xFFFFFFFF, 0x80FFFFFF, &CD3DTexture::DrawAdd, 0xFFFFFFFF},
        {"additive squares the colour", 0xFF000000, 0xFFFFFFFF, 0xFF808080, &CD3DTexture::DrawAdd,
         0xFF404040},
        {"subtract white from white", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, &CD3DTexture::DrawSub, 0xFF000000},
        {"subtract black leaves it", 0xFF608040, 0xFF000000, 0xFFFFFFFF, &CD3DTexture::DrawSub, 0xFF608040},
        {"overwrite replaces", 0xFFFFFFFF, 0x80402010, 0xFFFFFFFF, &CD3DTexture::DrawOverwrite, 0xFF201008},
    };
    for (const Case& c : cases) {
        CD3DTexture texture;
        MakeSolid(texture, c.texel);
        ASSERT_TRUE(Device()->ClearTarget(c.background));
        ASSERT_TRUE((texture.*c.draw)(2, 2, c.vertex)) << c.name;
        EXPECT_TRUE(Near(TargetPixel(3, 3), c.expected)) << c.name;
        EXPECT_EQ(TargetPixel(10, 10), c.background) << c.name;
    }
}

TEST_F(D3DTextureDrawTest, ClipShowsOnlyTheClipAndPutsTheViewportBack) {
    CD3DTexture texture;
    FillTexture(texture, 40, 40, std::vector<uint32_t>(1600, 0xFFFF0000));
    ASSERT_TRUE(Device()->ClearTarget(0xFF000000));
    const CD3DViewport before = Device()->GetViewport();
    ASSERT_TRUE(texture.DrawClip(0, 0, {5, 5, 20, 15}, 0xFFFFFFFF));
    EXPECT_EQ(TargetPixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(TargetPixel(19, 14), 0xFFFF0000u);
    EXPECT_EQ(TargetPixel(20, 10), 0xFF000000u);
    EXPECT_EQ(TargetPixel(4, 10), 0xFF000000u);
    EXPECT_EQ(TargetPixel(10, 15), 0xFF000000u);
    const CD3DViewport after = Device()->GetViewport();
    EXPECT_EQ(after.Width, before.Width);
    EXPECT_EQ(after.Height, before.Height);
    // A clip beyond the target is the target; one wholly outside draws nothing.
    EXPECT_TRUE(texture.DrawClip(30, 30, {-10, -10, 1000, 1000}, 0xFFFFFFFF));
    EXPECT_EQ(TargetPixel(63, 47), 0xFFFF0000u);
    EXPECT_TRUE(texture.DrawClip(0, 0, {100, 100, 200, 200}, 0xFFFFFFFF));
}

TEST_F(D3DTextureDrawTest, MatrixFormsTransformOnTheProcessor) {
    CD3DTexture texture;
    MakeGradient(texture, 20, 10);
    Matrix identity;
    MatrixIdentity(&identity);
    ASSERT_TRUE(Device()->ClearTarget(0xFF000000));
    ASSERT_TRUE(texture.Draw(10, 20, 0xFFFFFFFF));
    const std::vector<uint32_t> plain = ReadTarget();
    ASSERT_TRUE(Device()->ClearTarget(0xFF000000));
    ASSERT_TRUE(texture.DrawMatrix(&identity, 10, 20, 0xFFFFFFFF));
    EXPECT_EQ(ReadTarget(), plain);

    // Half a turn in the plane about the picture's centre puts the last texel at the first corner.
    Matrix turn;
    MatrixRotationCentre(&turn, 0, 0, std::numbers::pi_v<float>, 20, 10);
    ASSERT_TRUE(Device()->ClearTarget(0xFF000000));
    ASSERT_TRUE(texture.DrawMatrix(&turn, 0, 0, 0xFFFFFFFF));
    EXPECT_EQ(TargetPixel(0, 0), 0xFF130980u);
    EXPECT_EQ(TargetPixel(19, 9), 0xFF000080u);
}

TEST_F(D3DTextureDrawTest, TiltAboutXNarrowsTheFarHalf) {
    CD3DTexture texture;
    FillTexture(texture, 32, 32, std::vector<uint32_t>(1024, 0xFFFFFFFF));
    Matrix tilt;
    MatrixRotationAt3(&tilt, std::numbers::pi_v<float> / 3, 0, 0, 16, 16, 0);
    ASSERT_TRUE(Device()->ClearTarget(0xFF000000));
    ASSERT_TRUE(texture.DrawMatrixStretchCentre(&tilt, {0, 0, 32, 32}, {0, 0, 32, 32}, 0xFFFFFFFF, 16, 16));
    const std::vector<uint32_t> target = ReadTarget();
    auto rowWidth = [&](int y) {
        int count = 0;
        for (int x = 0; x < 64; ++x) {
            count += target[static_cast<size_t>(y * 64 + x)] != 0xFF000000u;
        }
        return count;
    };
    int top = 0;
    while (top < 48 && rowWidth(top) == 0) {
        ++top;
    }
    int bottom = 47;
    while (bottom > 0 && rowWidth(bottom) == 0) {
        --bottom;
    }
    ASSERT_LT(top, bottom);
    EXPECT_NE(rowWidth(top), rowWidth(bottom));
    EXPECT_EQ(rowWidth(16), 32);
}

// The corners a matrix draw hands the device, each worked out point by point through Vec3TransformCoord
// and the perspective about the centre, to the bit: turns, tilts, scales, a matrix with a w of its own and
// one whose w is 0 at some corners.
TEST_F(D3DTextureDrawTest, MatrixCornersAreThoseOfEachPointTransformedAlone) {
    CD3DTexture texture;
    MakeGradient(texture, 20, 10);
    Matrix turn, tilt, scale, projecting, flat;
    MatrixRotationCentre(&turn, 0, 0, 0.7f, 20, 10);
    MatrixRotationAt3(&tilt, 1.1f, 0.3f, 0.2f, 10, 5, 3);
    MatrixIdentity(&scale);
    scale.m[0][0] = 1.37f, scale.m[1][1] = 0.61f, scale.m[3][0] = 3.3f, scale.m[3][1] = -2.9f;
    projecting = tilt;
    projecting.m[0][3] = 0.013f, projecting.m[1][3] = -0.021f, projecting.m[3][3] = 1.7f;
    MatrixIdentity(&flat);
    flat.m[0][3] = 1.0f, flat.m[3][3] = -3.1f; // w is 0 where x is 3.1
    const D3DRectF dst{3.1f, 2.7f, 17.9f, 9.3f}, src{0.5f, 1.25f, 19.0f, 8.75f};
    std::vector<ScreenTexturedVertex> seen;
    Device()->GetDevice()->ObserveDraws(
        [&](const Gpu::DrawState&, const uint8_t* vertices, uint32_t stride, uint32_t count) {
            for (uint32_t i = 0; i < count; ++i) {
                ScreenTexturedVertex v;
                std::memcpy(&v, vertices + static_cast<size_t>(i) * stride, sizeof(v));
                seen.push_back(v);
            }
        });
    for (const Matrix* matrix : {&turn, &tilt, &scale, &projecting, &flat}) {
        seen.clear();
        const float centreX = 9.5f, centreY = 4.25f;
        ASSERT_TRUE(texture.DrawMatrixStretchCentre(matrix, dst, src, 0xFFFFFFFF, centreX, centreY));
        ASSERT_EQ(seen.size(), 4u);
        const float eye = 7.0f * centreX;
        Gpu::Vector3 centre{centreX, centreY, 0.0f};
        Gpu::Vec3TransformCoord(&centre, &centre, matrix);
        const float tw = 32.0f, th = 16.0f;
        const Gpu::Vector3 corners[4] = {
            {dst.left, dst.top, 0.0f}, {dst.right, dst.top, 0.0f}, {dst.left, dst.bottom, 0.0f},
            {dst.right, dst.bottom, 0.0f}};
        const float us[4] = {src.left / tw, src.right / tw, src.left / tw, src.right / tw};
        const float vs[4] = {src.top / th, src.top / th, src.bottom / th, src.bottom / th};
        for (int i = 0; i < 4; ++i) {
            Gpu::Vector3 p;
            Gpu::Vec3TransformCoord(&p, &corners[i], matrix);
            const float t = eye / (eye + p.z);
            const float expected[] = {centre.x + (p.x - centre.x) * t - 0.5f,
                                      centre.y + (p.y - centre.y) * t - 0.5f, 1.0f / t, t, us[i], vs[i]};
            const ScreenTexturedVertex& v = seen[static_cast<size_t>(i)];
            const float actual[] = {v.x, v.y, v.z, v.rhw, v.u, v.v};
            for (int k = 0; k < 6; ++k) {
                EXPECT_EQ(std::bit_cast<uint32_t>(actual[k]), std::bit_cast<uint32_t>(expected[k]))
                    << "corner " << i << " value " << k;
            }
        }
    }
    Device()->GetDevice()->ObserveDraws(nullptr);
}

TEST_F(D3DTextureDrawTest, FillDarkensByItsAlphaAndBindsNoTexture) {
    ASSERT_TRUE(Device()->ClearTarget(0xFFFFFFFF));
    ASSERT_TRUE(DrawFillRect(Device(), 0x80000000, 0, 0, 64, 48));
    EXPECT_TRUE(Near(TargetPixel(0, 0), 0xFF7F7F7F));
    EXPECT_TRUE(Near(TargetPixel(63, 47), 0xFF7F7F7F));
    EXPECT_EQ(Device()->GetTexture(0), nullptr);
    ASSERT_TRUE(DrawInvertRect(Device(), 0, 0, 32, 48));
    EXPECT_TRUE(Near(TargetPixel(0, 0), 0xFF808080));
    EXPECT_EQ(Device()->GetStateCache().srcBlend, Gpu::Blend::One);
    EXPECT_FALSE(DrawFillRect(nullptr, 0, 0, 0, 1, 1));
}

TEST_F(D3DTextureDrawTest, DrawsReportWhatTheDeviceDid) {
    CD3DTexture texture, never;
    MakeSolid(texture, 0xFFFFFFFF);
    EXPECT_FALSE(never.Draw(0, 0, 0xFFFFFFFF));
    EXPECT_FALSE(never.DrawSubVertices(nullptr, 28, kScreenTexturedFvf, 5, 2));
    Device()->GetDevice()->MarkLost(true);
    EXPECT_FALSE(texture.Draw(0, 0, 0xFFFFFFFF));
    EXPECT_FALSE(texture.DrawAddStretch({0, 0, 4, 4}, {0, 0, 4, 4}, 0xFFFFFFFF));
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
