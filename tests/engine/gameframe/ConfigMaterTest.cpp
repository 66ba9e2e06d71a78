// The settings screen's slider on the headless device: its maximum, dragging and drawing.
#include "engine/gameframe/ConfigMater.h"

#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using CorvelTest::kBlack;
using CorvelTest::kBlue;
using CorvelTest::kRed;
constexpr uint32_t kOlive = 0xFF806000;

// A 40x4 red bar at (10, 20), a 2x2 olive frame at (0, 0) and a 2x2 blue knob on row 30.
class ConfigMaterTest : public Base::Graphics::Graphics3D::D3DTest {
protected:
    // The picture sizes fix the arithmetic of every test: the bar covers x 10 to 49 and y 20 to
    // 23. The maximum is left out here, because each test sets it before its own Load.
    void SetUp() override {
        D3DTest::SetUp();
        Open(64, 48);
        m_Layout.barFile = WriteBmp("bar", 40, 4, std::vector<uint32_t>(160, kRed));
        m_Layout.frameFile = WriteBmp("frame", 2, 2, std::vector<uint32_t>(4, kOlive));
        m_Layout.knobFile = WriteBmp("knob", 2, 2, std::vector<uint32_t>(4, kBlue));
        m_Layout.barX = 10;
        m_Layout.barY = 20;
        m_Layout.knobX = 10;
        m_Layout.knobY = 30;
    }

    GameBase::CTexturePool m_Pool;
    CConfigMater::Layout m_Layout;
};

TEST_F(ConfigMaterTest, AMaximumOfZeroOrLessReadsAsOneHundred) {
    CConfigMater mater(&m_Pool);
    // One slider is loaded three times, so each Load has to replace the maximum of the one before.
    for (const auto& [given, read] : {std::pair{0, 100}, {-5, 100}, {50, 50}}) {
        m_Layout.max = given;
        mater.Load(m_Layout);
        EXPECT_EQ(mater.GetMax(), read) << given;
        // Values are clamped at both ends: 1000 stops at the maximum just read, and -1 stops at 0.
        mater.SetValue(1000);
        EXPECT_EQ(mater.GetValue(), read) << given;
        mater.SetValue(-1);
        EXPECT_EQ(mater.GetValue(), 0) << given;
    }
}

TEST_F(ConfigMaterTest, DraggingFollowsThePointerOverTheBarOnlyWithOkHeld) {
    CConfigMater mater(&m_Pool);
    m_Layout.max = 100;
    mater.Load(m_Layout);
    mater.SetValue(30);
    // The rows run in order on one slider, so a row that must change nothing expects the value of
    // the row before it: the three misses after "right end and beyond" still read 100. That row
    // itself gives 59 x 101 / 40 = 148, cut to the maximum. Keep the order when adding rows.
    const struct {
        const char* what;
        bool ok;
        int x, y;
        int32_t value;
    } table[] = {
        {"not held", false, 30, 21, 30},
        {"the middle", true, 30, 21, 50},          // 20 x 101 / 40
        {"left end and beyond", true, -10, 21, 0}, // 20 before the bar still counts
        {"right end and beyond", true, 69, 21, 100},
        {"too far left", true, -11, 21, 100},
        {"above", true, 30, 14, 100},
        {"below the margin", true, 30, 34, 100},
        {"inside the lower margin", true, 20, 33, 25}, // 10 x 101 / 40
    };
    for (const auto& row : table) {
        mater.UpdateInput(row.ok, row.x, row.y);
        EXPECT_EQ(mater.GetValue(), row.value) << row.what;
    }
}

TEST_F(ConfigMaterTest, TheBarFillsUpToTheValueWithTheKnobAtItsEnd) {
    CConfigMater mater(&m_Pool);
    m_Layout.max = 100;
    mater.Load(m_Layout);
    // Half of the maximum fills 20 of the bar's 40 pixels from x 10, so x 29 is still red and x 31
    // is already black. The knob follows the same end, on its own row.
    mater.SetValue(50);
    ASSERT_TRUE(Device()->BeginScene());
    Device()->ClearTarget(kBlack);
    mater.Draw();
    Device()->EndScene();
    EXPECT_EQ(TargetPixel(12, 21), kRed);
    EXPECT_EQ(TargetPixel(29, 21), kRed);
    EXPECT_EQ(TargetPixel(31, 21), kBlack);
    EXPECT_EQ(TargetPixel(0, 0), kOlive);
    EXPECT_EQ(TargetPixel(30, 30), kBlue);

    // Without its bar picture the slider draws nothing.
    m_Layout.barFile = "missing.bmp";
    // The frame and knob pictures are still there, so a black pixel at (0, 0) shows that the
    // missing bar alone stops the whole drawing.
    mater.Load(m_Layout);
    ASSERT_TRUE(Device()->BeginScene());
    Device()->ClearTarget(kBlack);
    mater.Draw();
    Device()->EndScene();
    EXPECT_EQ(TargetPixel(0, 0), kBlack);
    mater.UpdateInput(true, 30, 21);
    EXPECT_EQ(mater.GetValue(), 50);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
