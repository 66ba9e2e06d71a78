// The confirmation box: its layout file (blocks closed early, a missing file, fewer and more than ten
// buttons, grid counts below 1), the four states with their 15-update slide and fade, input only while it
// rests, the unload at the end of a hide, and the drawing read back.
#include "engine/gameframe/GameScriptMessageBox.h"

#include "tests/engine/gameframe/ScriptDrawTest.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Box = CGameScript_MessageBoxTask;

using CorvelTest::kWhite;
constexpr uint32_t kBoxCells[2] = {0xFF00FF00, 0xFF0000FF};
using Test::kButtonStates;

// The nine lines of a button at (x, y) on the five-cell button picture.
std::string ButtonLines(int x, int y) {
    return "btn.bmp\n" + std::to_string(x) + "," + std::to_string(y) + "\n5,1\n0 0\n1 0\n2 0\n3 0\n4 0\n";
}

class GameScriptMessageBoxTest : public Test::ScriptDrawTest {
protected:
    void SetUp() override {
        ScriptDrawTest::SetUp();
        m_Current.emplace(m_Folder.Host());
        std::vector<uint32_t> box(40 * 20);
        for (size_t i = 0; i < box.size(); ++i) {
            box[i] = kBoxCells[(i % 40) / 20];
        }
        WriteBmp("box", 40, 20, box);
        std::vector<uint32_t> button(40 * 8);
        for (size_t i = 0; i < button.size(); ++i) {
            button[i] = kButtonStates[(i % 40) / 8];
        }
        WriteBmp("btn", 40, 8, button);
    }
    void TearDown() override {
        m_Current.reset();
        ScriptDrawTest::TearDown();
    }
    // The exit box: cell 1 of a 2 x 1 grid at (30, 30) and three buttons on row 40.
    void WriteExitLayout() {
        m_Folder.Write("cfg/MessageBox.ini", "// the exit box\n#msgbox_exit\nbox.bmp\n30,30\n2,1\n1,0\n" +
                                                 ButtonLines(34, 40) + ButtonLines(50, 40) +
                                                 ButtonLines(66, 40) + "##\n");
    }
    static void Updates(Box& box, int count, bool clicked = false, int x = 36, int y = 44) {
        for (int i = 0; i < count; ++i) {
            box.UpdateInput(clicked, x, y);
            box.Update();
        }
    }
    void DrawBox(Box& box) {
        DrawWith(kWhite, [&] { box.Draw(); });
    }

    std::optional<CorvelTest::CurrentFolder> m_Current;
};

TEST_F(GameScriptMessageBoxTest, TheLayoutFileWithShortAndLongBlocksAndCountsBelowOne) {
    std::string longBlock = "#msgbox_moresave\nbox.bmp\n5,6\n0,-2\n0,0\n";
    for (int i = 0; i < 11; ++i) {
        longBlock += ButtonLines(i, 2 * i);
    }
    // Skipped with the eleventh button up to the end of the block.
    longBlock += "#msgbox_gototitle\nbox.bmp\n##\n";
    m_Folder.Write("cfg/MessageBox.ini", "#msgbox_exit\nbox.bmp\n30,30\n2,1\n1,0\n" + ButtonLines(34, 40) +
                                             ButtonLines(50, 40) + ButtonLines(66, 40) + "btn.bmp\n##\n" +
                                             longBlock + "#msgbox_exit\n##\n#msgbox_gototitle\nnone.bmp\n");
    Box box(&m_Pool, kWidth, kHeight);
    // The exit block came twice; the second gave nothing, so every item is 0, empty or a count of 1.
    const Box::Layout& exit = box.GetLayout(Box::kExit);
    EXPECT_EQ(exit.boxFile, "");
    EXPECT_EQ(exit.boxX, 0);
    EXPECT_EQ(exit.boxCols, 1);
    EXPECT_EQ(exit.buttons[0].file, "");
    EXPECT_FALSE(box.Load(Box::kExit));

    const Box::Layout& more = box.GetLayout(Box::kMoreSave);
    EXPECT_EQ(more.boxX, 5);
    EXPECT_EQ(more.boxY, 6);
    EXPECT_EQ(more.boxCols, 1);
    EXPECT_EQ(more.boxRows, 1);
    EXPECT_EQ(more.boxCellX, 0);
    EXPECT_EQ(more.buttons[9].file, "btn.bmp");
    EXPECT_EQ(more.buttons[9].x, 9);
    EXPECT_EQ(more.buttons[9].y, 18);
    EXPECT_EQ(more.buttons[9].cells[8], 4);
    // The eleventh button's lines were skipped up to the block's end, and the next block was read.
    EXPECT_EQ(box.GetLayout(Box::kGoToTitle).boxFile, "none.bmp");
    EXPECT_FALSE(box.Load(Box::kGoToTitle));
    EXPECT_TRUE(box.Load(Box::kMoreSave));
    EXPECT_FALSE(box.Load(7));
    EXPECT_FALSE(box.IsLoaded());
}

TEST_F(GameScriptMessageBoxTest, WithoutTheFileNoKindLoads) {
    Box box(&m_Pool, kWidth, kHeight);
    for (int kind = 0; kind < Box::kKindCount; ++kind) {
        EXPECT_FALSE(box.Load(kind)) << kind;
    }
    box.Show();
    Updates(box, 20, true);
    DrawBox(box);
    EXPECT_EQ(At(0, 0), kWhite);
}

TEST_F(GameScriptMessageBoxTest, AKindWithThreeButtonsHasButtonsZeroToTwo) {
    WriteExitLayout();
    Box box(&m_Pool, kWidth, kHeight);
    ASSERT_TRUE(box.Load(Box::kExit));
    box.Show();
    Updates(box, 15);
    for (int index : {0, 1, 2}) {
        Updates(box, 1);
        Updates(box, 1, true, 36 + 16 * index, 44);
        EXPECT_TRUE(box.IsButtonPushDown(index)) << index;
    }
    EXPECT_FALSE(box.IsButtonPushDown(5));
    EXPECT_FALSE(box.IsButtonIntersectFirst(-1));
    EXPECT_EQ(m_Pool.GetEntryCount(), 2);
}

TEST_F(GameScriptMessageBoxTest, TheFourStatesSlideFifteenUpdatesAndIgnoreClicksWhileMoving) {
    WriteExitLayout();
    Box box(&m_Pool, kWidth, kHeight);
    ASSERT_TRUE(box.Load(Box::kExit));
    EXPECT_EQ(box.GetState(), Box::kHidden);
    box.Show();
    EXPECT_TRUE(box.IsVisible());
    EXPECT_TRUE(box.IsAnimating());
    Updates(box, 14, true);
    EXPECT_EQ(box.GetState(), Box::kShowing);
    EXPECT_FALSE(box.IsButtonPushDown(0));
    Updates(box, 1, true);
    EXPECT_EQ(box.GetState(), Box::kShown);
    EXPECT_FALSE(box.IsAnimating());
    Updates(box, 1);
    EXPECT_TRUE(box.IsButtonIntersectFirst(0));
    Updates(box, 1, true);
    EXPECT_TRUE(box.IsButtonPushDown(0));
    box.Show();
    EXPECT_EQ(box.GetState(), Box::kShown);

    box.Hide();
    EXPECT_FALSE(box.IsVisible());
    EXPECT_TRUE(box.IsAnimating());
    Updates(box, 5);
    box.Hide();
    // Show during the hide starts again from the top; Hide during the show from the rest position.
    box.Show();
    EXPECT_EQ(box.GetState(), Box::kShowing);
    Updates(box, 3);
    box.Hide();
    Updates(box, 14);
    EXPECT_EQ(box.GetState(), Box::kHiding);
    EXPECT_TRUE(box.IsLoaded());
    Updates(box, 1);
    EXPECT_EQ(box.GetState(), Box::kHidden);
    EXPECT_FALSE(box.IsLoaded());
    EXPECT_EQ(m_Pool.GetEntryCount(), 0);
}

TEST_F(GameScriptMessageBoxTest, PositionsAtTheEndsOfTheIntRangeSlideAndClickWithoutWrappingRound) {
    // The box at the lowest y slides above it; the button's rectangle ends at the highest x and y.
    m_Folder.Write("cfg/MessageBox.ini", "#msgbox_exit\nbox.bmp\n0,-2147483648\n2,1\n0,0\n" +
                                             ButtonLines(2147483644, 2147483644) + "##\n");
    Box box(&m_Pool, kWidth, kHeight);
    ASSERT_TRUE(box.Load(Box::kExit));
    box.Show();
    Updates(box, 5);
    DrawBox(box);
    Updates(box, 10);
    Updates(box, 1, true, 2147483646, 2147483646);
    EXPECT_TRUE(box.IsButtonPushDown(0));
    box.Hide();
    Updates(box, 5);
    DrawBox(box);
    Updates(box, 10);
    EXPECT_FALSE(box.IsLoaded());
}

TEST_F(GameScriptMessageBoxTest, DrawingSlidesAndFadesAndRestsOpaque) {
    WriteExitLayout();
    Box box(&m_Pool, kWidth, kHeight);
    ASSERT_TRUE(box.Load(Box::kExit));
    DrawBox(box);
    EXPECT_EQ(At(0, 0), kWhite) << "hidden";

    // Ten updates into the show: box and buttons above their places, everything at the alpha then.
    box.Show();
    Updates(box, 10);
    Base::Math::CQuadraticCounter drop;
    Base::Math::CLinearCounter fade;
    drop.Set(-100, 0, -15);
    fade.Set(0, 255, 15);
    for (int i = 0; i < 10; ++i) {
        drop.Next();
        fade.Next();
    }
    ASSERT_LT(drop.GetValue(), 0);
    DrawBox(box);
    EXPECT_NEAR(static_cast<int>(At(0, 0) & 0xFF), 255 - 100 * fade.GetValue() / 255, 2);
    EXPECT_EQ(At(0, 0) >> 16 & 0xFF, At(0, 0) & 0xFF);
    const int boxTop = 30 + drop.GetValue();
    EXPECT_GT(At(35, boxTop) & 0xFF, At(35, boxTop) >> 16 & 0xFF);
    EXPECT_EQ(At(35, boxTop - 1) & 0xFF, At(35, boxTop - 1) >> 16 & 0xFF);
    const int buttonTop = 40 + drop.GetValue();
    // The button's red over the box's blue, its top-left corner moved with the box.
    EXPECT_GT(At(34, buttonTop) >> 16 & 0xFF, At(34, buttonTop) & 0xFF);
    EXPECT_LT(At(34, buttonTop - 1) >> 16 & 0xFF, At(34, buttonTop - 1) & 0xFF);
    EXPECT_LT(At(33, buttonTop) >> 16 & 0xFF, At(33, buttonTop) & 0xFF);

    Updates(box, 5);
    ASSERT_EQ(box.GetState(), Box::kShown);
    DrawBox(box);
    EXPECT_EQ(At(0, 0) & 0xFF, 155u);
    EXPECT_EQ(At(30, 30), kBoxCells[1]);
    EXPECT_EQ(At(49, 49), kBoxCells[1]);
    EXPECT_NE(At(50, 30), kBoxCells[1]);
    EXPECT_NE(At(30, 29), kBoxCells[1]);
    EXPECT_EQ(At(34, 40), kButtonStates[0]);
    EXPECT_EQ(At(66, 47), kButtonStates[0]);

    // Hiding falls from the rest position: after one update only a little.
    box.Hide();
    Updates(box, 1);
    Base::Math::CQuadraticCounter fall;
    fall.Set(0, 100, 15);
    fall.Next();
    DrawBox(box);
    const int top = 30 + fall.GetValue();
    EXPECT_GT(At(40, top) & 0xFF, At(40, top) >> 16 & 0xFF);
    EXPECT_EQ(At(40, top - 1) & 0xFF, At(40, top - 1) >> 16 & 0xFF);
    EXPECT_LT(At(40, top) & 0xFF, 0xFFu) << "faded";
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
