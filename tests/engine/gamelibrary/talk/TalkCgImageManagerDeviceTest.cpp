// The picture-layer manager with the real layers on the headless device: the stacking of its layers, a
// replaced layer until the transition, and the thumbnail drawing.
#include "engine/gamelibrary/talk/TalkCgImageManager.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameLibrary {
namespace {

// Drives a real manager on the test device and judges it by pixels: a test places layers, calls
// ImageFrame, then looks at single points of the target read back. The background picture fills
// the whole screen, so any point where it is missing shows what lies below it.
class TalkCgImageManagerDeviceTest : public LayerDeviceTest {
protected:
    void SetUp() override {
        LayerDeviceTest::SetUp();
        SetWindowType(m_Config, 0);
        Open(kWidth, kHeight);
        m_Images = std::make_unique<CTalkCgImageManager>(&m_Config, &m_Pool);
        m_Background = WriteBmp("bg.bmp", kWidth, kHeight, std::vector<uint32_t>(kWidth * kHeight, kRed));
    }
    void TearDown() override {
        m_Images.reset();
        LayerDeviceTest::TearDown();
    }
    // Clears to white, draws the layers in full or thumbnail form, and reads the target once the
    // scene has ended. If BeginScene fails, the ASSERT leaves this method alone and m_Target keeps
    // the earlier frame.
    void ImageFrame(bool small = false) {
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kWhite);
        if (small) {
            m_Images->DrawSmall();
        } else {
            m_Images->Draw();
        }
        Device()->EndScene();
        m_Target = ReadTarget();
    }

    GameBase::CTexturePool m_Pool;
    std::unique_ptr<CTalkCgImageManager> m_Images;
    std::string m_Background;
};

// The layers are made out of order on purpose, so the stacking must come from their numbers. Blue
// covers 60 to 99 and green 70 to 89 in both directions, so (65, 65) is blue alone and (75, 75)
// has green over blue.
TEST_F(TalkCgImageManagerDeviceTest, HigherLayersLieOverLowerOnesAndAReplacedOneStaysUntilTheTransition) {
    ASSERT_TRUE(m_Images->CreateCgColor(12, true, kGreen, 20, 20));
    ASSERT_TRUE(m_Images->CreateCgImage(0, true, m_Background));
    ASSERT_TRUE(m_Images->CreateCgColor(CTalkCgImageManager::kBaseLayer, true, kBlack, kWidth, kHeight));
    ASSERT_TRUE(m_Images->CreateCgColor(11, true, kBlue, 40, 40));
    m_Images->GetCg(0)->ShowNow();
    m_Images->GetCg(11)->SetPos(60, 60);
    m_Images->GetCg(12)->SetPos(70, 70);
    ImageFrame();
    EXPECT_EQ(At(1, 1), kRed);
    EXPECT_EQ(At(65, 65), kBlue);
    EXPECT_EQ(At(75, 75), kGreen);
    EXPECT_EQ(At(159, 119), kRed);

    // The new white square would cover (5, 5), but until the transition the old green one is still
    // drawn in its place.
    ASSERT_TRUE(m_Images->CreateCgColor(12, false, kWhite, 20, 20));
    m_Images->Update();
    ImageFrame();
    EXPECT_EQ(At(75, 75), kGreen);
    EXPECT_EQ(At(5, 5), kRed);
    ASSERT_TRUE(m_Images->StartTransition(0, 0));
    m_Images->Update();
    m_Images->Update();
    ImageFrame();
    EXPECT_EQ(At(5, 5), kWhite);
    EXPECT_EQ(At(75, 75), kBlue);

    m_Images->DeleteCg(0, true);
    ImageFrame(true);
    // The black base layer covers the screen, so this white is the square of layer 12 and not the
    // clear colour.
    EXPECT_EQ(At(5, 5), kWhite);
    EXPECT_EQ(At(65, 65), kBlue);
    EXPECT_EQ(At(25, 25), kBlack);
}

TEST_F(TalkCgImageManagerDeviceTest, MissingPictureFailsWithoutARecord) {
    ASSERT_TRUE(m_Images->CreateCgImage(0, true, m_Background));
    // The failed replacement also takes away the picture that was there before.
    EXPECT_FALSE(m_Images->CreateCgImage(0, true, "nothing.bmp"));
    EXPECT_EQ(m_Images->GetCg(0), nullptr);
    EXPECT_EQ(m_Images->FindGraphicsData(0), nullptr);
    EXPECT_TRUE(m_Images->CreateCgText(3, true, "abc", static_cast<int32_t>(kWhite), 0, 0, 0, 0, 16));
    EXPECT_FALSE(m_Images->CreateCgText(3, true, "", static_cast<int32_t>(kWhite), 0, 0, 0, 0, 16));
}

TEST_F(TalkCgImageManagerDeviceTest, AKeptMotionBlurStartsAndStopsWithTheScreenEffectsSetting) {
    m_Config.SetConfigData(1, 0);
    m_Images->OnUpdateConfig(m_Config);
    // Succeeds even with the setting off: the request is kept, and the blur starts at the next
    // update with the setting on.
    ASSERT_TRUE(m_Images->BeginMotionBlur(128));
    EXPECT_FALSE(m_Images->IsMotionBlur());
    m_Config.SetConfigData(1, 1);
    m_Images->OnUpdateConfig(m_Config);
    EXPECT_TRUE(m_Images->IsMotionBlur());
    m_Config.SetConfigData(1, 0);
    m_Images->OnUpdateConfig(m_Config);
    EXPECT_FALSE(m_Images->IsMotionBlur());
    // The record still asks for it: the setting turned back on brings it back.
    EXPECT_TRUE(m_Images->CaptureData().m_MotionBlur);
    m_Config.SetConfigData(1, 1);
    m_Images->OnUpdateConfig(m_Config);
    EXPECT_TRUE(m_Images->IsMotionBlur());
    m_Images->ReleaseMotionBlur();
    m_Images->OnUpdateConfig(m_Config);
    EXPECT_FALSE(m_Images->IsMotionBlur());
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
