// The transition driver: the choice of the inner driver, the refusals of Create, and what each capture
// step does to the render target for every draw type on both drivers.
#include "engine/base/graphics3d/transition/Transiter3D.h"
#include "engine/base/graphics3d/D3DTexturePool.h"
#include "engine/base/graphics3d/transition/Transiter3DInner1.h"
#include "engine/base/graphics3d/transition/Transiter3DInner2.h"
#include "platform/gpu/Surface.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/base/graphics3d/transition/TransFixture.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

// The device's maximum texture sides.
void SetMaxTexture(uint32_t width, uint32_t height) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.caps.MaxTextureWidth = width;
    profile.caps.MaxTextureHeight = height;
    Gpu::SetProfile(profile);
}

struct DriverChoice {
    uint32_t width;
    uint32_t height;
    bool renderTargets;
};

class TransiterChoiceTest : public D3DTest, public ::testing::WithParamInterface<DriverChoice> {};

TEST_P(TransiterChoiceTest, DriverFollowsMaximumTextureSize) {
    SetMaxTexture(GetParam().width, GetParam().height);
    Open();
    CTransiter3D transiter;
    EXPECT_EQ(dynamic_cast<CTransiter3DInner2*>(transiter.GetInner()) != nullptr, GetParam().renderTargets);
    EXPECT_EQ(dynamic_cast<CTransiter3DInner1*>(transiter.GetInner()) != nullptr, !GetParam().renderTargets);
}

INSTANTIATE_TEST_SUITE_P(Sides, TransiterChoiceTest,
                         ::testing::Values(DriverChoice{4096, 512, false}, DriverChoice{512, 4096, false},
                                           DriverChoice{1023, 2048, false}, DriverChoice{1024, 1024, true},
                                           DriverChoice{8192, 8192, true}));

// Both drivers, chosen through the device's maximum texture size.
class TransiterTest : public D3DTest, public ::testing::WithParamInterface<bool> {
protected:
    void OpenDevice(int width = 64, int height = 48) {
        SetMaxTexture(GetParam() ? 4096 : 512, GetParam() ? 4096 : 512);
        Open(width, height);
    }
    bool RenderTargets() const { return GetParam(); }

    // Whether the device draws into its back buffer now.
    bool TargetIsBackBuffer() {
        Gpu::CSurface* target = Device()->GetRenderTargetSurface();
        Gpu::CSurface* back = Device()->GetBackBuffer();
        const bool same = target != nullptr && target == back;
        if (target != nullptr) {
            target->Release();
        }
        if (back != nullptr) {
            back->Release();
        }
        return same;
    }
};

TEST_P(TransiterTest, CreateFailsWithoutFactoryOrEffectAndHoldsNothing) {
    OpenDevice();
    CTransiter3D transiter;
    EXPECT_FALSE(transiter.Create(1));
    EXPECT_FALSE(transiter.IsCreate());
    EXPECT_TRUE(transiter.Draw(512));

    CRecordingFactory factory(TRANS_DRAW_GOES);
    factory.m_Refuse = true;
    transiter.SetFactory(&factory);
    EXPECT_FALSE(transiter.Create(7));
    EXPECT_FALSE(transiter.IsCreate());
    EXPECT_EQ(factory.m_Numbers, std::vector<int32_t>{7});
    EXPECT_EQ(factory.m_Live, 0);
    EXPECT_FALSE(transiter.BeginGoes());
    EXPECT_FALSE(transiter.EndGoes());
    EXPECT_TRUE(transiter.BeginComes());
    EXPECT_TRUE(transiter.EndComes());
    EXPECT_TRUE(factory.m_Calls.empty());
}

TEST_P(TransiterTest, DrawTypeZeroCapturesNothingAndDrawsNone) {
    OpenDevice();
    const size_t pooled = Device()->GetTexturePool()->GetCount();
    CRecordingFactory factory(TRANS_DRAW_NONE);
    {
        CTransiter3D transiter;
        transiter.SetFactory(&factory);
        ASSERT_TRUE(transiter.Create(0));
        EXPECT_TRUE(transiter.IsCreate());
        EXPECT_EQ(Device()->GetTexturePool()->GetCount(), pooled);
        ASSERT_TRUE(Device()->BeginScene());
        EXPECT_TRUE(transiter.BeginGoes());
        EXPECT_TRUE(TargetIsBackBuffer());
        EXPECT_TRUE(transiter.EndGoes());
        EXPECT_TRUE(transiter.BeginComes());
        EXPECT_TRUE(TargetIsBackBuffer());
        Device()->ClearTarget(0xFF123456);
        EXPECT_TRUE(transiter.EndComes());
        EXPECT_TRUE(transiter.Draw(300));
        Device()->EndScene();
        EXPECT_EQ(TargetPixel(5, 5), 0xFF123456u);
        EXPECT_EQ(factory.m_Calls, (std::vector<TransCall>{{"None", 300}}));
        EXPECT_EQ(factory.m_Live, 1);
        transiter.Release();
        EXPECT_FALSE(transiter.IsCreate());
        EXPECT_EQ(factory.m_Live, 0);
        ASSERT_TRUE(transiter.Create(0));
    }
    EXPECT_EQ(factory.m_Live, 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, TransiterTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "RenderTargets" : "Copies";
                         });

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
