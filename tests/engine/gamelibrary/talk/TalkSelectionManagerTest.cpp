// The choices on the headless device: the rows of the choice images, the dim rectangle and the plate, the
// first of two overlapping choices taking the click, restores and the clamp of a damaged count.
#include "engine/gamelibrary/talk/TalkSelectionManager.h"

#include "tests/engine/gamelibrary/talk/TalkDrawTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

// One opaque colour for each row of the choice image, so a pixel read back tells which row was
// drawn. The tests mask off the top byte before they compare, because At returns a colour without
// alpha.
const std::vector<uint32_t> kCells = {0xFF800000, 0xFF008000, 0xFF000080, 0xFF808000, 0xFF008080};

// Prepares a choice image of five stacked 8 by 8 cells, a plain green plate and an init.ini that
// names and places them. Tests fill a record with Record and hand it to RestoreData, then look at
// the buttons, the captured record or the drawn pixels.
class TalkSelectionManagerTest : public TalkDrawTest {
protected:
    // The images come first because Settings writes the plate's file name into the text.
    void SetUp() override {
        TalkDrawTest::SetUp();
        m_Choice = Column("choice", 8, kCells);
        m_Plate = Solid("plate", 20, 20, 0xFF00FF00);
        Settings("");
    }
    // The choice keys with the plate at (60, 50), choice n at (10 + 4 (n - 1), 10 + 2 (n - 1)), and more.
    void Settings(const std::string& more) {
        std::string text =
            "SelectPlateFilename " + m_Plate + "\r\nSelectPlatePosX 60\r\nSelectPlatePosY 50\r\n";
        for (int n = 1; n <= 9; ++n) {
            text += "SelectButton" + std::to_string(n) + "PosX " + std::to_string(10 + 4 * (n - 1)) + "\r\n";
            text += "SelectButton" + std::to_string(n) + "PosY " + std::to_string(10 + 2 * (n - 1)) + "\r\n";
        }
        m_Folder.Write("init.ini", text + more);
        ASSERT_TRUE(m_Settings.Load(m_Folder.Windows("init.ini")));
    }
    // Every name is filled in, whatever the count, so the count alone decides how many choices are
    // restored.
    TalkSelectionManagerData Record(int count, bool show = true) {
        TalkSelectionManagerData data;
        data.m_Show = show;
        data.m_Count = count;
        for (std::string& name : data.m_Names) {
            name = m_Choice;
        }
        return data;
    }

    std::string m_Choice, m_Plate;
    Base::AppFrame::CInitializerScript m_Settings;
};

// The image is 40 pixels high. A missing, zero or negative setting falls back to three rows, 40 /
// 3 = 13 in whole pixels, and a setting of 5 gives 40 / 5 = 8.
TEST_F(TalkSelectionManagerTest, ChoiceImagesHaveTheRowsOfTheDivideSetting) {
    struct Case {
        const char* setting;
        int cellHeight;
    };
    for (const Case& c : std::vector<Case>{{"", 13},
                                           {"SelectPlateDivideNum 0\r\n", 13},
                                           {"SelectPlateDivideNum -2\r\n", 13},
                                           {"SelectPlateDivideNum 5\r\n", 8}}) {
        Settings(c.setting);
        CTalkSelectionManager choices(m_Config, &m_Settings);
        choices.RestoreData(Record(2));
        int width = 0, height = 0;
        choices.GetButton(0)->GetSize(&width, &height);
        EXPECT_EQ(width, 8);
        EXPECT_EQ(height, c.cellHeight) << c.setting;
    }
}

TEST_F(TalkSelectionManagerTest, DrawsTheDimmedScreenThePlateAndTheChoicesUnscaled) {
    SetWindowType(2);
    Settings("SelectPlateDivideNum 5\r\n");
    CTalkSelectionManager choices(m_Config, &m_Settings);
    auto draw = [&] {
        DrawWith([&] {
            // On white, the black rectangle at alpha 160 leaves 255 - 160 = 95 in each channel.
            // The hidden manager must leave the white unchanged.
            Device()->ClearTarget(0xFFFFFFFF);
            choices.Draw();
        });
    };
    draw();
    EXPECT_EQ(At(120, 90), 0xFFFFFFu) << "hidden: nothing";
    choices.RestoreData(Record(1));
    draw();
    EXPECT_NEAR(static_cast<int>(At(120, 90) & 0xFF), 95, 1) << "black at alpha 160";
    // The plate keeps its full green and the choice its full colour, so both are drawn over the
    // dim rectangle and not under it.
    EXPECT_EQ(At(62, 52), 0x00FF00u);
    // Choice 1 covers 10 to 17 in both directions, so (17, 17) is its last pixel and a choice
    // drawn any smaller would miss it. It shows row 0 at rest and row 1 once the pointer is over
    // the choice.
    EXPECT_EQ(At(17, 17), kCells[0] & 0xFFFFFF);
    choices.UpdateInput(false, 12, 12);
    draw();
    EXPECT_EQ(At(17, 17), kCells[1] & 0xFFFFFF) << "pointer over";
}

TEST_F(TalkSelectionManagerTest, TheFirstOfTwoOverlappingChoicesTakesTheClick) {
    CTalkSelectionManager choices(m_Config, &m_Settings);
    choices.RestoreData(Record(2));
    // With 13-pixel rows, choice 1 covers x 10 to 17 and y 10 to 22, and choice 2 covers x 14 to
    // 21 and y 12 to 24. The point (15, 13) is inside both.
    EXPECT_TRUE(choices.UpdateInput(false, 15, 13));
    EXPECT_TRUE(choices.GetButton(0)->IsIntersect());
    EXPECT_TRUE(choices.UpdateInput(true, 15, 13));
    EXPECT_TRUE(choices.GetButton(0)->IsPushDown());
    EXPECT_FALSE(choices.GetButton(1)->IsPush());
    EXPECT_FALSE(choices.UpdateInput(false, 100, 90));

    choices.Clear();
    EXPECT_EQ(choices.GetState(), 0);
    EXPECT_FALSE(choices.UpdateInput(true, 15, 13)) << "hidden choices take nothing";
    EXPECT_FALSE(choices.CaptureData().m_Show);
}

TEST_F(TalkSelectionManagerTest, ARestoreWithTheShownFlagClearChangesNothing) {
    CTalkSelectionManager choices(m_Config, &m_Settings);
    choices.RestoreData(Record(3, false));
    EXPECT_EQ(choices.GetState(), 0);
    EXPECT_EQ(choices.GetCount(), 0);
    EXPECT_FALSE(choices.GetButton(0)->IsCreate());

    choices.RestoreData(Record(3));
    EXPECT_EQ(choices.GetState(), 2);
    const TalkSelectionManagerData captured = choices.CaptureData();
    EXPECT_TRUE(captured.m_Show);
    EXPECT_EQ(captured.m_Count, 3);
    EXPECT_EQ(captured.m_Names[2], m_Choice);
    // The record passed in had a name in every place, so the empty fourth name shows that the
    // capture stops at the count.
    EXPECT_EQ(captured.m_Names[3], "");
    // A record with its shown flag clear is ignored as a whole. It does not hide or shorten the
    // choices already there.
    choices.RestoreData(Record(1, false));
    EXPECT_EQ(choices.GetCount(), 3) << "still the restored choices";
}

// The count is held to 0..20, while buttons exist for the first nine choices. A count of 12 is
// therefore kept and captured as 12, although index 9 has no button.
TEST_F(TalkSelectionManagerTest, ADamagedCountIsClampedAndChoicesBeyondTheNinthGetNoButton) {
    struct Case {
        int count, kept;
    };
    for (const Case& c : std::vector<Case>{{INT_MAX, 20}, {21, 20}, {12, 12}, {-1, 0}, {INT_MIN, 0}}) {
        CTalkSelectionManager choices(m_Config, &m_Settings);
        choices.RestoreData(Record(c.count));
        EXPECT_EQ(choices.GetCount(), c.kept) << c.count;
        EXPECT_EQ(choices.CaptureData().m_Count, c.kept) << c.count;
        EXPECT_EQ(choices.GetButton(8)->IsCreate(), c.kept >= 9) << c.count;
        EXPECT_FALSE(choices.GetButton(9)->IsCreate()) << c.count;
        // Drawing and input are run with counts above nine as well, where both must get past the
        // choices that have no button.
        DrawWith([&] { choices.Draw(); });
        choices.UpdateInput(true, 40, 30);
    }
}

TEST_F(TalkSelectionManagerTest, SuspendAndResumeReloadTheChoiceImages) {
    CTalkSelectionManager choices(m_Config, &m_Settings);
    choices.RestoreData(Record(1));
    // The manager keeps its choices while suspended and merely draws nothing. No record is
    // restored before the second drawing, so the picture that returns comes from what the manager
    // had kept.
    choices.OnSuspend();
    DrawWith([&] { choices.Draw(); });
    EXPECT_EQ(At(12, 12), 0u);
    choices.OnResume();
    choices.Refresh();
    DrawWith([&] { choices.Draw(); });
    EXPECT_EQ(At(12, 12), kCells[0] & 0xFFFFFF);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
