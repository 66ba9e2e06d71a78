// The task list with transitions on the headless device: what a frame shows during a transition, and the
// motion blur: when it may start, the trail it leaves (pixels read back), its fade-out, and a real device
// reset while it is on.
#include "engine/gamebase/TaskControlWithTrans.h"
#include "platform/gpu/Device.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/gamebase/RecordingTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace QuonGameSDK4th::GameBase {
namespace {

using Base::Graphics::Graphics3D::CD3DDevice;
using Base::Graphics::Graphics3D::CD3DDeviceReference;
using Base::Graphics::Graphics3D::D3DTest;

// Paints the whole frame white while told to; otherwise leaves the list's black clear.
class CPaintTask : public CRecordingTask {
public:
    using CRecordingTask::CRecordingTask;
    void Draw() override {
        if (m_White) {
            CD3DDevice* device = CD3DDeviceReference::GetDevice();
            ASSERT_NE(device, nullptr);
            device->ClearTarget(0xFFFFFFFF);
        }
    }
    bool m_White = false;
};

class ListOnDeviceTest : public D3DTest {
protected:
    void Open(uint32_t textureMemory) {
        Platform::Gpu::Profile profile = Platform::Gpu::DefaultProfile();
        profile.textureMemory = textureMemory;
        Platform::Gpu::SetProfile(profile);
        D3DTest::Open(64, 48);
        m_List = std::make_unique<CTaskControlWithTrans>();
        m_Task = new CPaintTask(m_Log, "paint");
        m_List->AddTaskNow(m_Task, 1, true);
    }
    void TearDown() override {
        m_List.reset();
        D3DTest::TearDown();
    }
    // One frame; the red channel of the middle pixel.
    int Frame(bool white) {
        m_Task->m_White = white;
        m_List->Update();
        EXPECT_TRUE(Device()->BeginScene());
        m_List->Draw();
        Device()->EndScene();
        return static_cast<int>((TargetPixel(32, 24) >> 16) & 0xFF);
    }
    // What the blur makes of a kept channel drawn over a frame's channel at the level.
    static double Mix(double under, double kept, int level) {
        const int draws = level < 128 ? 1 : 3;
        const int alpha = level < 128 ? level : level / 2;
        for (int i = 0; i < draws; ++i) {
            under += (kept - under) * alpha / 255.0;
        }
        return under;
    }

    CCallLog m_Log;
    CPaintTask* m_Task = nullptr;
    std::unique_ptr<CTaskControlWithTrans> m_List;
};

class MotionBlurThresholdTest : public ListOnDeviceTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(MotionBlurThresholdTest, StartsOnlyWithMoreThanFortyMebibytesOfTextureMemory) {
    Open(GetParam());
    EXPECT_TRUE(m_List->BeginMotionBlur(100));
    EXPECT_EQ(m_List->IsMotionBlur(), GetParam() > 0x2800000u);
}

INSTANTIATE_TEST_SUITE_P(Memory, MotionBlurThresholdTest, ::testing::Values(0x2800000u, 0x2800001u));

class MotionBlurLevelTest : public ListOnDeviceTest, public ::testing::WithParamInterface<int> {};

// One draw at the level below 128, three at half of it from 128.
TEST_P(MotionBlurLevelTest, TheFirstFrameShowsNoTrailAndTheNextShowsTheKeptOneAtTheLevel) {
    Open(0x8000000);
    m_List->BeginMotionBlur(GetParam());
    EXPECT_EQ(Frame(true), 255);
    EXPECT_NEAR(Frame(false), Mix(0, 255, GetParam()), 1.5);
}

INSTANTIATE_TEST_SUITE_P(Levels, MotionBlurLevelTest, ::testing::Values(100, 127, 128, 200));

TEST_F(ListOnDeviceTest, DuringATransitionOfDrawTypeZeroTheFrameShowsOnlyTheIncomingTasks) {
    Open(0x8000000);
    CRecordingEffectFactory effects(m_Log);
    m_List->SetTrans3DFactory(&effects);
    EXPECT_EQ(Frame(true), 255);
    m_List->RemoveTaskById(1);
    m_List->AddTask(new CPaintTask(m_Log, "dark"), 2, true);
    ASSERT_TRUE(m_List->StartTransition(0, 10));
    // The painting task still draws, into the outgoing picture, which the cleared incoming one covers.
    EXPECT_EQ(Frame(true), 0);
    m_List->Clear();
}

TEST_F(ListOnDeviceTest, TheMotionBlurFadesItsLevelToZeroOverTheFramesThenGoes) {
    Open(0x8000000);
    m_List->BeginMotionBlur(200);
    Frame(true);
    m_List->EndMotionBlur(4);
    int kept = 255;
    for (int level : {150, 100, 50}) {
        const int shown = Frame(false);
        EXPECT_NEAR(shown, Mix(0, kept, level), 1.5) << level;
        EXPECT_TRUE(m_List->IsMotionBlur());
        kept = shown;
    }
    EXPECT_EQ(Frame(false), 0);
    EXPECT_FALSE(m_List->IsMotionBlur());
}

TEST_F(ListOnDeviceTest, EndingTheMotionBlurWithNoFramesReleasesItAtOnce) {
    Open(0x8000000);
    m_List->BeginMotionBlur(200);
    m_List->EndMotionBlur(0);
    EXPECT_FALSE(m_List->IsMotionBlur());
    m_List->BeginMotionBlur(200);
    m_List->ReleaseMotionBlur();
    EXPECT_FALSE(m_List->IsMotionBlur());
}

TEST_F(ListOnDeviceTest, ARealResetWhileTheMotionBlurIsOnRebuildsItsPictureAndSkipsOneBlend) {
    Open(0x8000000);
    m_List->BeginMotionBlur(100);
    Frame(true);
    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    EXPECT_TRUE(m_List->IsMotionBlur());
    // The rebuilt picture holds nothing yet: this frame is only kept.
    EXPECT_EQ(Frame(false), 0);
    const int shown = Frame(true);
    EXPECT_NEAR(shown, Mix(255, 0, 100), 1.5);
    EXPECT_NEAR(Frame(false), Mix(0, shown, 100), 1.5);
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
