// The device of a window: creation and its fallbacks, presentation rules, the wrappers and their record.
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexturePool.h"
#include "engine/base/graphics3d/D3DVertexBuffer.h"
#include "engine/base/graphics3d/Direct3DDrawFrame.h"
#include "platform/gpu/Device.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/LogCapture.h"

#include <cmath>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

using CorvelTest::LogCapture;

Gpu::Profile ProfileWith(uint32_t memory, uint32_t refresh) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.textureMemory = memory;
    profile.displayMode.RefreshRate = refresh;
    return profile;
}

TEST_F(D3DTest, WindowedDeviceTakesTheClientSizeAndTheDefaultStates) {
    Open(64, 48);
    CD3DDevice* device = Device();
    int width = 0, height = 0;
    device->GetBackBufferSize(&width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(device->GetBackBufferFormat(), 22);
    EXPECT_FALSE(device->HasZBuffer());
    EXPECT_TRUE(device->IsDeviceReady());
    EXPECT_TRUE(device->IsPresentVSync());

    Gpu::Matrix view, projection;
    device->GetDevice()->GetTransform(Gpu::TransformState::View, &view);
    device->GetDevice()->GetTransform(Gpu::TransformState::Projection, &projection);
    Gpu::Matrix identity;
    MatrixIdentity(&identity);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(view.m[i / 4][i % 4], identity.m[i / 4][i % 4]) << i;
    }
    EXPECT_FLOAT_EQ(projection(0, 0), (1.0f / std::tan(0.7853982f / 2)) * 64.0f / 48.0f);
    EXPECT_EQ(device->GetRenderState(), Gpu::Cull::Ccw);
    EXPECT_EQ(device->GetStateCache().stages[7].minFilter, Gpu::Filter::Point);
    EXPECT_EQ(device->GetStateCache().stages[0].colorOp, Gpu::TextureOp::Disable);
    EXPECT_EQ(device->GetStateCache().fogColor, 0xFF000000u);
}

TEST_F(D3DTest, SecondDirect3DOfAWindowIsRefusedAndTheFirstKept) {
    Open();
    CDirect3D8* first = Application().Direct3D();
    LogCapture log;
    EXPECT_FALSE(Application().Open());
    EXPECT_TRUE(log.Contains("CDirect3DManager::Initialize() hWndにDirect3Dが複数作成されようとしました"));
    EXPECT_EQ(Application().Direct3D(), first);
}

// The lookup is answered from what the thread found last until a registry changes: the answer follows
// the window's object going and coming back, and another registry never answers with this one's object.
TEST_F(D3DTest, TheThreadsDeviceLookupFollowsTheRegistry) {
    Open();
    ASSERT_NE(CD3DDeviceReference::GetDevice(), nullptr);
    EXPECT_EQ(CD3DDeviceReference::GetDevice(), Device());
    Application().Close();
    EXPECT_EQ(CD3DDeviceReference::GetDevice(), nullptr);
    EXPECT_EQ(Application().Direct3D(), nullptr);
    ASSERT_TRUE(Application().Open());
    ASSERT_NE(Application().Direct3D(), nullptr);
    EXPECT_EQ(CD3DDeviceReference::GetDevice(), Device());
    CDirect3D8Manager other;
    EXPECT_EQ(other.GetDirect3D8(Application().Handle()), nullptr);
    EXPECT_EQ(CDirect3D8Manager::GetInstance()->GetDirect3D8(Application().Handle()), Application().Direct3D());
}

TEST_F(D3DTest, WithoutDirect3DTheWindowGoesOnWithoutDrawing) {
    Gpu::InjectFailure(Gpu::Call::Direct3DCreate, Gpu::Result::Fail, 1);
    CTestApplication application(64, 48);
    application.Enter();
    LogCapture log;
    EXPECT_FALSE(application.Open());
    EXPECT_EQ(application.Direct3D(), nullptr);
    EXPECT_EQ(CD3DDeviceReference::GetDevice(), nullptr);
    EXPECT_TRUE(log.Contains("CDirect3D8::CDirect3D8() Direct3D作成に失敗しました"));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "error:CDirect3D8::CDirect3D8() Direct3D作成に失敗しました\n"
                          "DirectX8に対応したデバイスドライバが必要です。");
}

TEST_F(D3DTest, WhenEveryCreationKindFailsTheDeviceStaysAbsent) {
    Open();
    Gpu::InjectFailure(Gpu::Call::CreateDevice, Gpu::Result::NotAvailable, 4);
    LogCapture log;
    EXPECT_FALSE(Device()->CreateDevice());
    std::vector<std::string> kinds;
    for (const std::string& line : log.Lines()) {
        if (line.rfind("CD3DDevice::CreateDevice()", 0) == 0) {
            kinds.push_back(line);
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "CD3DDevice::CreateDevice() D3D_HAL/HardwareVertex での作成に失敗",
                         "CD3DDevice::CreateDevice() D3D_HAL/SoftwareVertex での作成に失敗",
                         "CD3DDevice::CreateDevice() D3D_SW/SoftwareVertex での作成に失敗",
                         "CD3DDevice::CreateDevice() D3D_REF/SoftwareVertex での作成に失敗",
                         "CD3DDevice::CreateDevice() 以降Direct3Dを使用することができません",
                     }));
    EXPECT_TRUE(Device()->IsDeviceLost());
    EXPECT_FALSE(Device()->EnableAlphaBlend(true));
    EXPECT_FALSE(Device()->BeginScene());
    EXPECT_EQ(Device()->GetBackBuffer(), nullptr);
}

TEST_F(D3DTest, SecondCreationKindServesWhenTheFirstFails) {
    Open();
    Gpu::InjectFailure(Gpu::Call::CreateDevice, Gpu::Result::NotAvailable, 1);
    EXPECT_TRUE(Device()->CreateDevice());
    EXPECT_TRUE(Device()->IsDeviceReady());
}

TEST_F(D3DTest, PresentWaitsForTheDisplayOnlyAt60HzWithEnoughTextureMemory) {
    struct Case {
        uint32_t memory;
        uint32_t refresh;
        bool vsync;
    };
    for (const Case& c : {Case{0x5000000, 60, true}, Case{0x4FFFFFF, 60, false}, Case{0x8000000, 59, false},
                          Case{0x8000000, 75, false}}) {
        Gpu::SetProfile(ProfileWith(c.memory, c.refresh));
        CTestApplication application(32, 32);
        application.Enter();
        ASSERT_TRUE(application.Open());
        EXPECT_EQ(application.Direct3D()->GetDevice()->IsPresentVSync(), c.vsync)
            << c.memory << " " << c.refresh;
    }
}

TEST_F(D3DTest, TexturePoolBudgetFollowsTextureMemory) {
    struct Case {
        uint32_t memory;
        uint32_t limit;
    };
    for (const Case& c : {Case{0x4100000, 0x1800000}, Case{0x40FFFFF, 0x1000000}, Case{0x2800000, 0x1000000},
                          Case{0x27FFFFF, 0x800000}}) {
        Gpu::SetProfile(ProfileWith(c.memory, 60));
        CTestApplication application(32, 32);
        application.Enter();
        ASSERT_TRUE(application.Open());
        EXPECT_EQ(application.Direct3D()->GetDevice()->GetTexturePool()->GetLimit(), c.limit) << c.memory;
    }
}

TEST_F(D3DTest, FullScreenDepthChoosesTheBackBufferFormat) {
    Open();
    for (auto [depth, format] : {std::pair{16, 23}, std::pair{32, 22}, std::pair{8, 22}}) {
        ASSERT_TRUE(Device()->CreateDevice(800, 600, depth)) << depth;
        EXPECT_EQ(Device()->GetBackBufferFormat(), format) << depth;
        int width = 0, height = 0;
        Device()->GetBackBufferSize(&width, &height);
        EXPECT_EQ(width, 800);
    }
}

using D3DDeathTest = D3DTest;

TEST_F(D3DDeathTest, ColourDepth24EndsTheProcessWithAnError) {
    // The child runs the test from the start, so the thread belongs to the application there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Open();
    EXPECT_EXIT(Device()->CreateDevice(800, 600, 24), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(Device()->ResetDevice(800, 600, 24), ::testing::ExitedWithCode(1), "");
}

TEST_F(D3DTest, DisplayModesAreSupportedBySizeInAnyFormat) {
    Open();
    EXPECT_TRUE(Application().Direct3D()->IsDisplayModeSupported(1280, 720));
    EXPECT_TRUE(Application().Direct3D()->IsDisplayModeSupported(800, 450));
    EXPECT_FALSE(Application().Direct3D()->IsDisplayModeSupported(1366, 768));
}

TEST_F(D3DTest, WrappersOfALostDeviceAnswerFalseAndForgetTheVertexBuffer) {
    Open();
    CD3DVertexBuffer buffer;
    ASSERT_TRUE(buffer.Create(20, kScreenColorFvf, 4, false, true, kPoolManaged));
    ASSERT_TRUE(Device()->SetVertexBuffer(&buffer));
    Device()->GetDevice()->MarkLost(false);
    EXPECT_TRUE(Device()->IsDeviceLost());
    EXPECT_FALSE(Device()->SetVertexBuffer(&buffer));
    EXPECT_EQ(Device()->GetVertexBuffer(), nullptr);
    EXPECT_FALSE(Device()->EnableAlphaBlend(true));
    EXPECT_FALSE(Device()->ClearTarget(0));
    EXPECT_FALSE(Device()->DrawPrimitive());
    EXPECT_FALSE(Device()->IsInScene());
    EXPECT_FALSE(Device()->EndScene());
}

TEST_F(D3DTest, WrapperRulesOfStagesDepthAndShaders) {
    Open();
    CD3DDevice* device = Device();
    CD3DTexture texture;
    ASSERT_TRUE(texture.Create(4, 4, 21, kPoolManaged, false));
    EXPECT_FALSE(device->SetTexture(&texture, 8));
    EXPECT_EQ(device->GetTexture(8), nullptr);
    EXPECT_TRUE(device->SetTexture(&texture, 3));
    EXPECT_EQ(device->GetTexture(3), &texture);

    EXPECT_TRUE(device->EnableZBuffer(true, true));
    uint32_t value = 1;
    device->GetDevice()->GetRenderState(Gpu::RenderState::ZEnable, &value);
    EXPECT_EQ(value, 0u);
    device->GetDevice()->GetRenderState(Gpu::RenderState::ZWriteEnable, &value);
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(device->IsZBufferEnabled());
    EXPECT_FALSE(device->ClearZBuffer(1.0f));

    EXPECT_TRUE(device->SetTextureColorBlendMode(2, Gpu::TextureOp::Modulate, Gpu::TextureArg::Texture));
    device->GetDevice()->GetTextureStageState(2, Gpu::StageState::ColorArg2, &value);
    EXPECT_EQ(value, Gpu::TextureArg::Current);

    EXPECT_TRUE(device->SetVertexShader(kScreenColorFvf));
    EXPECT_TRUE(device->SetVertexShader(0));
    device->GetDevice()->GetVertexShader(&value);
    EXPECT_EQ(value, kScreenColorFvf); // handle 0 is only recorded
    EXPECT_EQ(device->GetVertexShader(), 0u);
    EXPECT_FALSE(device->DrawPrimitive()); // no vertex buffer recorded
}

// Settings repeated with the value the device holds are not passed on; a reset puts the device's states
// back to its defaults, and the same settings then reach it again.
TEST_F(D3DTest, RepeatedSettingsHoldAcrossARestore) {
    Open();
    CD3DDevice* device = Device();
    auto state = [&](uint32_t which) {
        uint32_t value = 0;
        device->GetDevice()->GetRenderState(which, &value);
        return value;
    };
    auto stage = [&](uint32_t which) {
        uint32_t value = 0;
        device->GetDevice()->GetTextureStageState(0, which, &value);
        return value;
    };
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(device->SetAlphaBlendMode(Gpu::Blend::SrcAlpha, Gpu::Blend::InvSrcAlpha));
        EXPECT_TRUE(device->SetTextureAddressMode(0, Gpu::Address::Wrap, Gpu::Address::Mirror));
    }
    EXPECT_EQ(state(Gpu::RenderState::SrcBlend), Gpu::Blend::SrcAlpha);
    EXPECT_EQ(stage(Gpu::StageState::AddressV), Gpu::Address::Mirror);

    device->GetDevice()->MarkLost(true);
    EXPECT_FALSE(device->SetAlphaBlendMode(Gpu::Blend::SrcAlpha, Gpu::Blend::InvSrcAlpha));
    ASSERT_TRUE(device->RestoreDevice());
    EXPECT_EQ(state(Gpu::RenderState::SrcBlend), Gpu::Blend::One);
    EXPECT_EQ(stage(Gpu::StageState::AddressV), Gpu::Address::Clamp);
    EXPECT_TRUE(device->SetAlphaBlendMode(Gpu::Blend::SrcAlpha, Gpu::Blend::InvSrcAlpha));
    EXPECT_TRUE(device->SetTextureAddressMode(0, Gpu::Address::Wrap, Gpu::Address::Mirror));
    EXPECT_EQ(state(Gpu::RenderState::SrcBlend), Gpu::Blend::SrcAlpha);
    EXPECT_EQ(state(Gpu::RenderState::DestBlend), Gpu::Blend::InvSrcAlpha);
    EXPECT_EQ(stage(Gpu::StageState::AddressU), Gpu::Address::Wrap);
    EXPECT_EQ(stage(Gpu::StageState::AddressV), Gpu::Address::Mirror);
}

TEST_F(D3DTest, DrawFrameRestoresALostDeviceWhenTheSceneCannotBegin) {
    CTestApplication application(64, 48);
    application.Enter();
    CDirect3DDrawFrame frame;
    ASSERT_TRUE(frame.Create());
    EXPECT_TRUE(frame.Clear(0xFF123456));
    EXPECT_TRUE(frame.BeginScene());
    EXPECT_TRUE(frame.GetDevice()->IsInScene());
    EXPECT_TRUE(frame.EndScene());
    EXPECT_TRUE(frame.Present());

    frame.GetDevice()->GetDevice()->MarkLost(true);
    EXPECT_FALSE(frame.BeginScene());
    EXPECT_FALSE(frame.IsDeviceLost());
    EXPECT_TRUE(frame.BeginScene());
    EXPECT_TRUE(frame.EndScene());
}

TEST_F(D3DTest, DrawFrameWithoutAWindowDoesNothing) {
    CDirect3DDrawFrame frame;
    EXPECT_FALSE(frame.Create());
    EXPECT_FALSE(frame.Clear(0));
    EXPECT_FALSE(frame.BeginScene());
    EXPECT_FALSE(frame.Present());
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
