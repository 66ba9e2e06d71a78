// The task list with transitions on the headless device: what a frame shows during a transition, and the
// motion blur: when it may start, the trail it leaves (pixels read back draw by draw), its fade-out, a
// picture that cannot be made, and a real device reset while it is on.
#include "engine/base/graphics3d/D3DTexturePool.h"
#include "engine/gamebase/TaskControlWithTrans.h"
#include "platform/gpu/Device.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/base/graphics3d/transition/DrawRecorder.h"
#include "tests/engine/gamebase/RecordingTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameBase {
namespace {

using Base::Graphics::Graphics3D::CD3DDevice;
using Base::Graphics::Graphics3D::CD3DDeviceReference;
using Base::Graphics::Graphics3D::CD3DTexture;
using Base::Graphics::Graphics3D::CDrawRecorder;
using Base::Graphics::Graphics3D::D3DTest;
using Base::Graphics::Graphics3D::ObservedDraw;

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

// Draws one of its pictures over the whole frame.
class CPictureTask : public CRecordingTask {
public:
    using CRecordingTask::CRecordingTask;
    void Draw() override { ASSERT_TRUE(m_Picture->Draw(0, 0, 0xFFFFFFFF)); }
    CD3DTexture* m_Picture = nullptr;
};

// Pixels within 1 per colour channel; the first few that are not, for the message.
std::string Mismatches(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want) {
    std::string text;
    int bad = 0;
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((got[i] >> shift) & 255) -
                         static_cast<int>((want[i] >> shift) & 255)) > 1) {
                if (++bad <= 3) {
                    text += " at " + std::to_string(i) + ": " + std::to_string(got[i]) + " for " +
                            std::to_string(want[i]);
                }
                break;
            }
        }
    }
    return got.size() != want.size() ? "sizes differ"
           : bad == 0                ? ""
                                     : std::to_string(bad) + " pixels" + text;
}

// The kept frame blended over the frame at the alpha, as one draw does it.
std::vector<uint32_t> BlendKept(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& kept,
                                int alpha) {
    std::vector<uint32_t> out(frame.size());
    for (size_t i = 0; i < frame.size(); ++i) {
        uint32_t pixel = 0xFF000000u;
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((frame[i] >> shift) & 255),
                      k = static_cast<int>((kept[i] >> shift) & 255);
            pixel |= static_cast<uint32_t>((k * alpha + d * (255 - alpha) + 127) / 255) << shift;
        }
        out[i] = pixel;
    }
    return out;
}

class MotionBlurPixelTest : public ListOnDeviceTest, public ::testing::WithParamInterface<int> {
protected:
    // A frame of the picture task showing the picture; the draws the device made, pixels after each.
    std::vector<ObservedDraw> PictureFrame(CPictureTask* task, CD3DTexture* picture) {
        task->m_Picture = picture;
        CDrawRecorder recorder(Device(), true);
        m_List->Update();
        EXPECT_TRUE(Device()->BeginScene());
        m_List->Draw();
        Device()->EndScene();
        return recorder.draws;
    }
};

// Frame by frame: the first shows the new picture alone; later ones draw the kept frame (the whole previous
// frame as shown) over the new picture once at the level, or three times at half of it from 128.
TEST_P(MotionBlurPixelTest, EachFrameBlendsTheWholePreviousFrameOverTheNewOne) {
    const int level = GetParam();
    Open(0x8000000);
    m_List->RemoveTaskById(1);
    auto* task = new CPictureTask(m_Log, "picture");
    m_List->AddTaskNow(task, 2, true);
    CD3DTexture first, second;
    std::vector<uint32_t> texels(64 * 48);
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                texels[static_cast<size_t>(y * 64 + x)] =
                    pass == 0
                        ? 0xFF000000u | static_cast<uint32_t>(x * 4) << 16 |
                              static_cast<uint32_t>(y * 5) << 8 | static_cast<uint32_t>((x * y) & 255)
                        : 0xFF000000u | static_cast<uint32_t>(255 - y * 5) << 16 |
                              static_cast<uint32_t>((x * 37) & 255) << 8 | static_cast<uint32_t>(x * 3 + y);
            }
        }
        FillTexture(pass == 0 ? first : second, 64, 48, texels);
    }
    ASSERT_TRUE(m_List->BeginMotionBlur(level));
    std::vector<ObservedDraw> draws = PictureFrame(task, &first);
    ASSERT_EQ(draws.size(), 1u);
    std::vector<uint32_t> kept = ReadTarget();
    const int blends = level < 128 ? 1 : 3;
    const int alpha = level < 128 ? level : level / 2;
    for (CD3DTexture* picture : {&second, &first, &second}) {
        draws = PictureFrame(task, picture);
        ASSERT_EQ(draws.size(), static_cast<size_t>(1 + blends));
        std::vector<uint32_t> shown = draws[0].after;
        for (int i = 1; i <= blends; ++i) {
            const ObservedDraw& blend = draws[static_cast<size_t>(i)];
            for (size_t v = 0; v < 4; ++v) {
                EXPECT_EQ(blend.Vertex(v).color, static_cast<uint32_t>(alpha) << 24 | 0xFFFFFF);
            }
            EXPECT_EQ(Mismatches(blend.after, BlendKept(shown, kept, alpha)), "") << "draw " << i;
            shown = blend.after;
        }
        // What the frame shows is kept whole for the next one.
        kept = ReadTarget();
        EXPECT_EQ(kept, shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MotionBlurPixelTest, ::testing::Values(127, 128, 255));

TEST_F(ListOnDeviceTest, APictureThatCannotBeMadeIsLoggedAndLeavesTheBlurOff) {
    Open(0x8000000);
    auto* pool = Device()->GetTexturePool();
    const uint32_t limit = pool->GetLimit();
    pool->SetLimit(pool->GetTotal());
    CorvelTest::LogCapture log;
    EXPECT_TRUE(m_List->BeginMotionBlur(200));
    EXPECT_TRUE(log.Contains("CMotionBlur3D::_Create() レンダリングテクスチャ作成失敗"));
    EXPECT_FALSE(m_List->IsMotionBlur());
    EXPECT_EQ(Frame(true), 255);
    EXPECT_EQ(Frame(false), 0);
    pool->SetLimit(limit);
}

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
