// The transition driver: the choice of the inner driver, the refusals of Create, what each capture step
// does to the render target for every draw type on both drivers, and the rebuild after a device reset.
#include "engine/base/graphics3d/transition/Transiter3D.h"
#include "engine/base/graphics3d/D3DTexturePool.h"
#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/graphics3d/transition/Transiter3DInner1.h"
#include "engine/base/graphics3d/transition/Transiter3DInner2.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Surface.h"
#include "tests/engine/base/graphics3d/transition/TransFixture.h"
#include "tests/support/Colours.h"

#include <typeindex>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

constexpr uint32_t kOutgoing = 0xFF112233;
constexpr uint32_t kIncoming = 0xFF445566;
using CorvelTest::kBlack;

struct DriverChoice {
    uint32_t width;
    uint32_t height;
    bool renderTargets;
};

class TransiterChoiceTest : public D3DTest, public ::testing::WithParamInterface<DriverChoice> {};

TEST_P(TransiterChoiceTest, DriverFollowsMaximumTextureSize) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.caps.MaxTextureWidth = GetParam().width;
    profile.caps.MaxTextureHeight = GetParam().height;
    Gpu::SetProfile(profile);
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
class TransiterTest : public TransitionTest, public ::testing::WithParamInterface<bool> {
protected:
    void OpenDevice() { OpenDriver(GetParam(), 64, 48); }
    bool RenderTargets() const { return GetParam(); }

    // The surface the device draws into now, compared by identity.
    Gpu::CSurface* Target() {
        Gpu::CSurface* target = Device()->GetRenderTargetSurface();
        if (target != nullptr) {
            target->Release();
        }
        return target;
    }
    Gpu::CSurface* BackBuffer() {
        Gpu::CSurface* back = Device()->GetBackBuffer();
        if (back != nullptr) {
            back->Release();
        }
        return back;
    }
    static Gpu::CSurface* SurfaceOf(CD3DTexture* texture) {
        Gpu::CSurface* surface = texture != nullptr ? texture->GetSurface() : nullptr;
        if (surface != nullptr) {
            surface->Release();
        }
        return surface;
    }
    static bool IsViewport(const CD3DViewport& v, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
        return v.X == x && v.Y == y && v.Width == width && v.Height == height && v.MinZ == 0.0f &&
               v.MaxZ == 1.0f;
    }
    CTransiter3DInner2* Inner2(CTransiter3D& transiter) {
        return dynamic_cast<CTransiter3DInner2*>(transiter.GetInner());
    }

    void Frame(CTransiter3D& transiter, int32_t progress) {
        DrawTransitionFrame(
            Device(), transiter, [&] { Device()->ClearTarget(kOutgoing); },
            [&] { Device()->ClearTarget(kIncoming); }, progress);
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
        EXPECT_EQ(Target(), BackBuffer());
        EXPECT_TRUE(transiter.EndGoes());
        EXPECT_TRUE(transiter.BeginComes());
        EXPECT_EQ(Target(), BackBuffer());
        Device()->ClearTarget(kIncoming);
        EXPECT_TRUE(transiter.EndComes());
        EXPECT_TRUE(transiter.Draw(300));
        Device()->EndScene();
        EXPECT_EQ(ReadScreen()[5], kIncoming & 0xFFFFFF);
        EXPECT_EQ(factory.m_Calls, (std::vector<TransCall>{{"None", 300}}));
        EXPECT_EQ(factory.m_Live, 1);
        transiter.Release();
        EXPECT_FALSE(transiter.IsCreate());
        EXPECT_EQ(factory.m_Live, 0);
        ASSERT_TRUE(transiter.Create(0));
    }
    EXPECT_EQ(factory.m_Live, 0);
}

// What the screen shows after a frame whose effect draws nothing, and what each picture held when the
// effect was called: type 1 keeps the shown scene on screen, type 2 the outgoing one (the copy driver puts
// it back), type 3 black or the shown scene by driver.
struct TypeFrame {
    int type;
    const char* slot;
    uint32_t goesTexel;
    uint32_t comesTexel;
    uint32_t screenWithTargets;
    uint32_t screenWithCopies;
};

TEST_P(TransiterTest, EachDrawTypeCapturesItsPicturesAndLeavesItsScreen) {
    OpenDevice();
    const TypeFrame frames[] = {
        {TRANS_DRAW_GOES, "Goes", kOutgoing, 0, kIncoming, kIncoming},
        {TRANS_DRAW_COMES, "Comes", 0, kIncoming, kOutgoing, kOutgoing},
        {TRANS_DRAW_GOES_COMES, "GoesComes", kOutgoing, kIncoming, kBlack, kIncoming},
    };
    for (const TypeFrame& f : frames) {
        CRecordingFactory factory(f.type);
        CTransiter3D transiter;
        transiter.SetFactory(&factory);
        ASSERT_TRUE(transiter.Create(f.type));
        ASSERT_TRUE(Device()->BeginScene());
        Frame(transiter, 700);
        Device()->EndScene();
        EXPECT_EQ(Target(), BackBuffer()) << f.type;
        EXPECT_EQ(factory.m_Calls, (std::vector<TransCall>{{f.slot, 700, f.goesTexel, f.comesTexel}}))
            << f.type;
        EXPECT_EQ(ReadScreen()[100], (RenderTargets() ? f.screenWithTargets : f.screenWithCopies) & 0xFFFFFF)
            << f.type;
    }
}

// The render-target driver: which step saves, redirects, clears and restores, for each draw type.
struct CaptureSteps {
    int type;
    // What the target is after BeginGoes, EndGoes, BeginComes, EndComes: 'B' back buffer, 'G' the outgoing
    // picture, 'C' the incoming one.
    const char* targets;
};

class RenderTargetCaptureTest : public TransiterTest {};

TEST_P(RenderTargetCaptureTest, StepsSaveRedirectClearAndRestore) {
    OpenDevice();
    const CaptureSteps steps[] = {
        {TRANS_DRAW_GOES, "GBBB"}, {TRANS_DRAW_COMES, "BBCB"}, {TRANS_DRAW_GOES_COMES, "GGCB"}};
    const CD3DViewport scene(2, 3, 40, 30, 0.0f, 1.0f);
    for (const CaptureSteps& s : steps) {
        CRecordingFactory factory(s.type);
        CTransiter3D transiter;
        transiter.SetFactory(&factory);
        ASSERT_TRUE(transiter.Create(s.type));
        CTransiter3DInner2* inner = Inner2(transiter);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->GetGoesTexture() != nullptr, s.type != TRANS_DRAW_COMES);
        EXPECT_EQ(inner->GetComesTexture() != nullptr, s.type != TRANS_DRAW_GOES);
        EXPECT_FALSE(inner->HasDepthStencil());
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(0xFFFFFFFF);
        ASSERT_TRUE(Device()->SetViewport(&scene));
        auto where = [&](char code) {
            return code == 'B' ? BackBuffer()
                               : SurfaceOf(code == 'G' ? inner->GetGoesTexture() : inner->GetComesTexture());
        };
        auto check = [&](int step) {
            const char code = s.targets[step];
            EXPECT_EQ(Target(), where(code)) << s.type << " step " << step;
            const CD3DViewport viewport = Device()->GetViewport();
            if (code == 'B') {
                EXPECT_TRUE(IsViewport(viewport, 2, 3, 40, 30)) << s.type << " step " << step;
            } else {
                EXPECT_TRUE(IsViewport(viewport, 0, 0, 64, 48)) << s.type << " step " << step;
            }
            // A capture starts black over the picture's whole image.
            if (code != 'B' && (step == 0 || step == 2)) {
                EXPECT_EQ(ReadScreen()[0], 0u) << s.type << " step " << step;
                Device()->ClearTarget(code == 'G' ? kOutgoing : kIncoming);
            }
        };
        EXPECT_TRUE(transiter.BeginGoes());
        check(0);
        EXPECT_TRUE(transiter.EndGoes());
        check(1);
        EXPECT_TRUE(transiter.BeginComes());
        check(2);
        EXPECT_TRUE(transiter.EndComes());
        check(3);
        EXPECT_FALSE(inner->IsTargetSaved());
        Device()->EndScene();
        // The back buffer was never cleared by the captures.
        EXPECT_EQ(ReadScreen()[64 * 10 + 10], 0xFFFFFFu) << s.type;
        Device()->ApplyViewport();
    }
}

TEST_P(RenderTargetCaptureTest, ReleaseClosesAnOpenCaptureAndGivesThePicturesBack) {
    OpenDevice();
    CRecordingFactory factory(TRANS_DRAW_GOES_COMES);
    CTransiter3D transiter;
    transiter.SetFactory(&factory);
    ASSERT_TRUE(transiter.Create(3));
    auto* goes = static_cast<D3DPooledTexture*>(Inner2(transiter)->GetGoesTexture());
    auto* comes = static_cast<D3DPooledTexture*>(Inner2(transiter)->GetComesTexture());
    EXPECT_EQ(goes->m_RefCount, 1);
    const CD3DViewport scene(1, 1, 20, 20, 0.0f, 1.0f);
    ASSERT_TRUE(Device()->SetViewport(&scene));
    ASSERT_TRUE(transiter.BeginGoes());
    ASSERT_TRUE(transiter.EndGoes());
    ASSERT_TRUE(transiter.BeginComes());
    ASSERT_NE(Target(), BackBuffer());
    transiter.Release();
    EXPECT_EQ(Target(), BackBuffer());
    EXPECT_TRUE(IsViewport(Device()->GetViewport(), 1, 1, 20, 20));
    EXPECT_EQ(goes->m_RefCount, 0);
    EXPECT_EQ(comes->m_RefCount, 0);
    EXPECT_EQ(factory.m_Live, 0);
    // Kept in the pool: the next transition of that size takes them again.
    ASSERT_TRUE(transiter.Create(3));
    EXPECT_EQ(Inner2(transiter)->GetGoesTexture(), goes);
}

// A device that reports a depth buffer: the driver then wants a depth-stencil surface of its own, which
// this platform cannot make.
class CDepthInner2 : public CTransiter3DInner2 {
protected:
    Platform::Gpu::CSurface* _GetDepthBuffer(CD3DDevice* device) override {
        return device->CreateSurface(8, 8, 22);
    }
};

TEST_P(RenderTargetCaptureTest, MessagesOfTheRenderTargetDriver) {
    OpenDevice();
    CRecordingFactory factory(TRANS_DRAW_GOES);
    {
        CorvelTest::LogCapture log;
        const uint32_t limit = Device()->GetTexturePool()->GetLimit();
        Device()->GetTexturePool()->SetLimit(0);
        CTransiter3D transiter;
        transiter.SetFactory(&factory);
        EXPECT_FALSE(transiter.Create(1));
        EXPECT_TRUE(log.Contains("CTransiter3DInner2::Create() レンダリングテクスチャ作成失敗"));
        EXPECT_FALSE(transiter.IsCreate());
        EXPECT_EQ(factory.m_Live, 0);
        Device()->GetTexturePool()->SetLimit(limit);
    }
    CorvelTest::LogCapture log;
    CRecordingFactory none(TRANS_DRAW_NONE);
    CDepthInner2 driver;
    driver.SetFactory(&factory);
    EXPECT_FALSE(driver.Create(1));
    EXPECT_TRUE(log.Contains("CTransiter3DInner2::Create() ZBuffer作成に失敗"));
    EXPECT_FALSE(driver.IsCreate());
    EXPECT_EQ(driver.GetGoesTexture(), nullptr);
    EXPECT_EQ(factory.m_Live, 0);
    // Type 0 needs no picture and so no depth surface either.
    driver.SetFactory(&none);
    EXPECT_TRUE(driver.Create(0));
}

class CopyDriverTest : public TransiterTest {};

TEST_P(CopyDriverTest, MessageOfTheCopyDriver) {
    OpenDevice();
    CRecordingFactory factory(TRANS_DRAW_COMES);
    CTransiter3D transiter;
    transiter.SetFactory(&factory);
    CorvelTest::LogCapture log;
    Gpu::InjectFailure(Gpu::Call::CreateTexture, Gpu::HResult(0x8876086C));
    EXPECT_FALSE(transiter.Create(1));
    Gpu::ClearInjectedFailures();
    EXPECT_TRUE(log.Contains("CTransiter3DInner1::Create() レンダリングテクスチャ作成失敗"));
    EXPECT_FALSE(transiter.IsCreate());
    EXPECT_EQ(factory.m_Live, 0);
}

TEST_P(TransiterTest, DeviceResetRebuildsTheSameEffectAndGoesOn) {
    OpenDevice();
    CTextureMulti outgoing, incoming;
    MakePicture(outgoing, "outgoing", &OutgoingTexel);
    MakePicture(incoming, "incoming", &IncomingTexel);
    CTrans3DFactory factory;
    for (int32_t number : {20, 18, 53}) {
        CTransiter3D transiter;
        transiter.SetFactory(&factory);
        ASSERT_TRUE(transiter.Create(number));
        auto frame = [&] {
            EXPECT_TRUE(Device()->BeginScene());
            DrawTransitionFrame(
                Device(), transiter, [&] { outgoing.Draw(0, 0, 0xFFFFFFFF); },
                [&] { incoming.Draw(0, 0, 0xFFFFFFFF); }, 600);
            Device()->EndScene();
            return ReadScreen();
        };
        const std::vector<uint32_t> before = frame();
        auto* inner = dynamic_cast<CTransiter3DInnerBase*>(transiter.GetInner());
        const std::type_index effect = typeid(*inner->GetTrans());
        Device()->GetDevice()->MarkLost(true);
        ASSERT_TRUE(Device()->RestoreDevice());
        ASSERT_TRUE(transiter.IsCreate()) << number;
        EXPECT_EQ(inner->GetNumber(), number);
        EXPECT_EQ(std::type_index(typeid(*inner->GetTrans())), effect);
        EXPECT_EQ(frame(), before) << number;
    }
    // The effect is made again by the factory, for the same number.
    CRecordingFactory recording(TRANS_DRAW_GOES_COMES);
    CTransiter3D transiter;
    transiter.SetFactory(&recording);
    ASSERT_TRUE(transiter.Create(42));
    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    EXPECT_EQ(recording.m_Numbers, (std::vector<int32_t>{42, 42}));
    EXPECT_EQ(recording.m_Live, 1);
}

const auto kDriverName = [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "RenderTargets" : "Copies";
};

INSTANTIATE_TEST_SUITE_P(Drivers, TransiterTest, ::testing::Values(false, true), kDriverName);
INSTANTIATE_TEST_SUITE_P(Drivers, RenderTargetCaptureTest, ::testing::Values(true), kDriverName);
INSTANTIATE_TEST_SUITE_P(Drivers, CopyDriverTest, ::testing::Values(false), kDriverName);

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
