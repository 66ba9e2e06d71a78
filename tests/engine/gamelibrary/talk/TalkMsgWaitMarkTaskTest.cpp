// The wait mark on the headless device: the cell drawn frame by frame at fractional speeds, the fixed scale
// of each screen-size class, a released image and a missing one.
#include "engine/gamelibrary/talk/TalkMsgWaitMarkTask.h"

#include "tests/engine/gamelibrary/talk/TalkDrawTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

constexpr int kCell = 10;
constexpr int kX = 20, kY = 30;
const std::vector<uint32_t> kColors = {0xFF800000, 0xFF008000, 0xFF000080, 0xFF808000};

class TalkMsgWaitMarkTaskTest : public TalkDrawTest {
protected:
    void SetUp() override {
        TalkDrawTest::SetUp();
        std::vector<uint32_t> texels;
        for (int y = 0; y < kCell; ++y) {
            for (uint32_t color : kColors) {
                texels.insert(texels.end(), kCell, color);
            }
        }
        m_File = WriteBmp("mark", kCell * 4, kCell, texels);
    }
    // The index of the colour at the cell's centre, -1 for none.
    int DrawnCell(CTalkMsgWaitMarkTask& mark) {
        DrawWith([&] { mark.Draw(); });
        for (size_t i = 0; i < kColors.size(); ++i) {
            if (At(kX + kCell / 2 - 1, kY + kCell / 2 - 1) == (kColors[i] & 0xFFFFFF)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::string m_File;
};

TEST_F(TalkMsgWaitMarkTaskTest, StepsThroughTheCellsAtAFractionalSpeed) {
    CTalkMsgWaitMarkTask mark(m_Config);
    mark.LoadImage(m_File, 4, 0.5f, kX, kY);
    EXPECT_EQ(DrawnCell(mark), -1) << "off";
    mark.SetActive(true);
    std::vector<int> drawn;
    for (int frame = 0; frame < 9; ++frame) {
        drawn.push_back(DrawnCell(mark));
        mark.Update();
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 0}));

    // Switched on again it starts from the first cell.
    mark.SetActive(false);
    mark.Update();
    mark.SetActive(true);
    EXPECT_EQ(DrawnCell(mark), 0);
}

TEST_F(TalkMsgWaitMarkTaskTest, ASpeedAboveTheCellCountSubtractsOnceAndDrawsTheLastCell) {
    CTalkMsgWaitMarkTask mark(m_Config);
    mark.LoadImage(m_File, 4, 9.0f, kX, kY);
    mark.SetActive(true);
    mark.Update();
    EXPECT_FLOAT_EQ(mark.GetCurrentCell(), 5.0f);
    EXPECT_EQ(DrawnCell(mark), 3);

    // A speed no float cell can hold still draws a cell.
    mark.LoadImage(m_File, 4, 3.0e38f, kX, kY);
    mark.SetActive(true);
    mark.Update();
    mark.Update();
    EXPECT_EQ(DrawnCell(mark), 3);
}

TEST_F(TalkMsgWaitMarkTaskTest, EachScreenSizeClassDrawsAtItsFixedScale) {
    CTalkMsgWaitMarkTask mark(m_Config);
    mark.LoadImage(m_File, 4, 0.0f, kX, kY);
    mark.SetActive(true);
    struct Case {
        int sizeClass;
        int drawnWidth; // pixels of the cell along a row through its middle
    };
    for (const Case& c : std::vector<Case>{{0, 10}, {1, 8}, {2, 6}, {3, 0}}) {
        m_Config.SetConfigData(53, c.sizeClass);
        DrawWith([&] { mark.Draw(); });
        int width = 0;
        for (int x = kX; x < kX + kCell + 2; ++x) {
            width += At(x, kY + 2) != 0 ? 1 : 0;
        }
        EXPECT_NEAR(width, c.drawnWidth, 1) << c.sizeClass;
        EXPECT_EQ(At(kX - 1, kY + 2), 0u);
    }
}

TEST_F(TalkMsgWaitMarkTaskTest, AReleasedOrMissingImageDrawsNothingWhileTheMarkStillSwitches) {
    CTalkMsgWaitMarkTask mark(m_Config);
    mark.LoadImage(m_File, 4, 0.5f, kX, kY);
    mark.ReleaseImage();
    mark.SetActive(true);
    mark.Update();
    EXPECT_TRUE(mark.IsActive());
    EXPECT_FLOAT_EQ(mark.GetCurrentCell(), 0.5f);
    EXPECT_EQ(DrawnCell(mark), -1);

    mark.LoadImage(m_Folder.Windows("missing.bmp"), 4, 0.5f, kX, kY);
    EXPECT_EQ(DrawnCell(mark), -1);
    mark.LoadImage(m_File, 4, 0.5f, kX, kY);
    EXPECT_EQ(DrawnCell(mark), 0);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
