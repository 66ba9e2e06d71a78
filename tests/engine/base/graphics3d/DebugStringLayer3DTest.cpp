// The statistics layer: the frames-per-second figure, the switch keys, the figures of the rows and where
// the digits are drawn.
#include "engine/base/graphics3d/DebugStringLayer3D.h"
#include "platform/gdi/GuiResources.h"
#include "platform/window/Constants.h"
#include "platform/window/Input.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/ManualClock.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

using Platform::Window::SetKeyDown;
using Platform::Window::VK_F6;
using Platform::Window::VK_F7;
using Platform::Window::VK_F8;

class DebugStringLayer3DTest : public D3DTest {
protected:
    void TearDown() override {
        for (int key : {VK_F6, VK_F7, VK_F8}) {
            SetKeyDown(key, false);
        }
        D3DTest::TearDown();
    }

    // Frames of the given length, each ticked, then as many draws as bring the figures up to date.
    void RunFrames(CDebugStringLayer3D& layer, int count, uint32_t milliseconds) {
        for (int i = 0; i < count; ++i) {
            m_Clock.Advance(milliseconds);
            layer.Tick();
        }
    }
    void DrawFrames(CDebugStringLayer3D& layer, int count) {
        for (int i = 0; i < count; ++i) {
            layer.Draw();
        }
    }

    CorvelTest::ManualClock m_Clock;
};

TEST_F(DebugStringLayer3DTest, FramesPerSecondIsTheMeanOfFifteenFramesRefreshedEverySixteenDraws) {
    Open();
    CDebugStringLayer3D layer;
    layer.Tick();
    EXPECT_EQ(layer.GetInstantFPS(), 1000);
    RunFrames(layer, 15, 16);
    layer.Draw();
    EXPECT_EQ(layer.GetRowValue(0), 62);
    RunFrames(layer, 15, 20);
    EXPECT_EQ(layer.GetInstantFPS(), 50);
    DrawFrames(layer, 15);
    EXPECT_EQ(layer.GetRowValue(0), 62);
    layer.Draw();
    EXPECT_EQ(layer.GetRowValue(0), 50);
}

TEST_F(DebugStringLayer3DTest, F6HidesF7HalvesF8ShowsAndTheLaterKeyWins) {
    Open();
    CDebugStringLayer3D layer;
    layer.Draw();
    EXPECT_EQ(layer.GetOpacity(), 0);
    struct Step {
        std::vector<int> down;
        int32_t opacity;
    };
    const Step steps[] = {{{VK_F8}, 255}, {{}, 255}, {{VK_F7}, 128}, {{VK_F6, VK_F8}, 255}, {{VK_F6}, 0}};
    for (const Step& step : steps) {
        for (int key : step.down) {
            SetKeyDown(key, true);
        }
        layer.Draw();
        EXPECT_EQ(layer.GetOpacity(), step.opacity);
        for (int key : step.down) {
            SetKeyDown(key, false);
        }
    }
}

TEST_F(DebugStringLayer3DTest, RowsShowGdiObjectsAndTextureMemoryAndTheirDigitsTenPixelsApart) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.textureMemory = 1234u << 20;
    Gpu::SetProfile(profile);
    Open(320, 300);
    CDebugStringLayer3D layer;
    SetKeyDown(VK_F8, true);
    ASSERT_TRUE(Device()->BeginScene());
    Device()->ClearTarget(0xFF000000);
    layer.Draw();
    Device()->EndScene();
    EXPECT_EQ(layer.GetRowValue(11),
              static_cast<int32_t>(Platform::Gdi::GetGuiResources(Platform::Gdi::kGuiGdiObjects)));
    EXPECT_EQ(layer.GetRowValue(12), 0);
    EXPECT_EQ(layer.GetRowValue(13), 1234);
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(layer.GetRowValue(row), 0);
    }

    // Row 13 lies at y = 270: the label from x = 10, then four digits from x = 186.
    const std::vector<uint32_t> target = ReadTarget();
    auto inked = [&](int left, int right) {
        for (int y = 270; y < 286; ++y) {
            for (int x = left; x < right; ++x) {
                if ((target[static_cast<size_t>(y * 320 + x)] & 0xFFFFFF) != 0) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(10, 180));
    for (int digit = 0; digit < 4; ++digit) {
        EXPECT_TRUE(inked(186 + 10 * digit, 196 + 10 * digit)) << digit;
    }
    EXPECT_FALSE(inked(226, 320));
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
