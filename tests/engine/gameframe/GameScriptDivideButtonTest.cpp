// Divide sprites and button sprites run by a script host on the headless device: cells and their clamping,
// the refused grid, the button types, input and its claim by the first-loaded button, and the outer-matrix
// draws the screens use.
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gameframe/GameScript.h"
#include "tests/engine/gameframe/ScriptDrawTest.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::ScriptHost;

using CorvelTest::kBlack;
// Frame presses this key for a click, so the buttons here are pushed by the OK key with the
// pointer over them and not by a mouse button.
constexpr int kEnter = 0x0D;
// Cells of the 4 x 2 grid picture, row by row.
constexpr uint32_t kCells[8] = {0xFFC80000, 0xFF00C800, 0xFF0000C8, 0xFFC8C800,
                                0xFFC800C8, 0xFF00C8C8, 0xFF808080, 0xFFC8C8C8};
// The five state cells of the button picture: normal, over, pushed, pushed over, disabled.
constexpr uint32_t kStates[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF808080};
// Five column, row pairs in the order of kStates, pasted into the script after the grid counts 5,
// 1, so that state n shows cell (n, 0).
constexpr const char* kButtonCells = "0, 0, 1, 0, 2, 0, 3, 0, 4, 0";

class GameScriptDivideButtonTest : public Test::ScriptDrawTest {
protected:
    void SetUp() override {
        ScriptDrawTest::SetUp();
        std::vector<uint32_t> grid(256 * 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 256; ++x) {
                // Cells are 64 x 32, so pixel (200, 40) falls in column 3 of row 1 and takes
                // kCells[1 * 4 + 3], the last colour.
                grid[static_cast<size_t>(y * 256 + x)] = kCells[(y / 32) * 4 + x / 64];
            }
        }
        Picture("GRIDPIC", 256, 64, grid);
        std::vector<uint32_t> button(40 * 8);
        for (size_t i = 0; i < button.size(); ++i) {
            // i % 40 is the column within a row and each state is 8 pixels wide: pixel 58 is
            // column 18 and gets state 2, pushed.
            button[i] = kStates[(i % 40) / 8];
        }
        Picture("BUTTONPIC", 40, 8, button);
    }
    // A frame in which the pointer is at (x, y) and OK goes down (or stays up).
    static void Frame(ScriptHost& host, int x, int y, bool click) {
        host.m_Mouse.SetPos(x, y);
        // Assigned on each call, because a set left in place counts as a held key and a held key
        // gives no second push. Two clicks therefore need a frame without one between them.
        host.m_Keyboard.m_Next = click ? std::set<int>{kEnter} : std::set<int>{};
        host.Frame();
    }
    static CGameScript_ButtonSpriteTask* Button(ScriptHost& host, int id) {
        // Find gives null once the script has released the id, so look the button up again after a
        // frame that may release it.
        return host.m_Script.GetButtonSpritePool().Find(id);
    }
    // Returns script text, not a button. It ends in a semicolon so that further statements can be
    // joined to it. The button covers 8 x 8 pixels with its top left corner at (x, y).
    static std::string LoadButton(int id, int type, int x, int y) {
        return "LoadButtonSprite(" + std::to_string(id) + ", " + std::to_string(type) +
               ", \"BUTTONPIC\", false, 5, 1, " + kButtonCells + "); SetButtonSpritePos(" +
               std::to_string(id) + ", " + std::to_string(x) + ", " + std::to_string(y) + ");";
    }
    // The width of the run of non-black pixels through (x, y).
    int RunWidth(int x, int y) const {
        // Both walks stop at the edge of the screen, so At is never asked for a column outside it.
        // A button at x = 40 covers columns 40 to 47 and gives 47 - 40 + 1 = 8. A black start
        // pixel gives 0 whatever the walks found.
        int left = x, right = x;
        while (left > 0 && At(left - 1, y) != kBlack) {
            --left;
        }
        while (right < kWidth - 1 && At(right + 1, y) != kBlack) {
            ++right;
        }
        return At(x, y) == kBlack ? 0 : right - left + 1;
    }
};

TEST_F(GameScriptDivideButtonTest, ADivideSpriteShowsItsCellClampedWhileTheGettersKeepTheAskedCell) {
    ScriptHost host(&m_Pool);
    ASSERT_TRUE(host.Start(
        Script("a.nut",
               "function scene() { Out(\"load\", LoadDivideSprite(3, \"GRIDPIC\", false, 4, 2));"
               " SetDivideSpriteLinear(3, false); SetDivideSpritePos(3, 10, 10);"
               " Out(\"w\", GetDivideSpriteWidth(3)); Out(\"h\", GetDivideSpriteHeight(3));"
               " Out(\"scx\", GetDivideSpriteScaleCenterX(3)); Out(\"rcy\", GetDivideSpriteRotateCenterY(3));"
               " Out(\"lin\", IsDivideSpriteLinear(3)); Out(\"sprite\", IsEnableSprite(3));"
               " Out(\"spritew\", GetSpriteWidth(3)); Suspend();"
               " SetDivideSpriteNum(3, 7, 0); Out(\"nx\", GetDivideSpriteNumX(3)); Suspend();"
               " SetDivideSpriteNum(3, -3, 5); Out(\"ny\", GetDivideSpriteNumY(3)); }")));
    // One cell is 256 / 4 = 64 by 64 / 2 = 32 and the centres are half of that. The plain sprite
    // getters do not see the divide sprite under the same id, so they answer false and 0.
    const std::pair<const char*, const char*> expected[] = {
        {"load", "true"}, {"w", "64"},      {"h", "32"},         {"scx", "32"},
        {"rcy", "16"},    {"lin", "false"}, {"sprite", "false"}, {"spritew", "0"},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(host.Out(name), value) << name;
    }
    Draw(host);
    // From (10, 10) the cell covers columns 10 to 73 and rows 10 to 41. The four reads take its
    // first and last pixel and the ones just past its right and lower edges.
    EXPECT_EQ(At(10, 10), kCells[0]);
    EXPECT_EQ(At(73, 41), kCells[0]);
    EXPECT_EQ(At(74, 41), kBlack);
    EXPECT_EQ(At(73, 42), kBlack);
    // Each frame resumes the scene after its last Suspend, so the next cell has to be read before
    // another frame replaces it.
    host.Frame();
    EXPECT_EQ(host.Out("nx"), "7");
    Draw(host);
    // Column 7 is clamped to 3 for drawing, while the getter above still gives 7.
    EXPECT_EQ(At(40, 20), kCells[3]);
    host.Frame();
    EXPECT_EQ(host.Out("ny"), "5");
    Draw(host);
    // Column -3 becomes 0 and row 5 becomes 1, which is kCells[1 * 4 + 0].
    EXPECT_EQ(At(40, 20), kCells[4]);
}

TEST_F(GameScriptDivideButtonTest, AGridOfNoColumnsOrRowsIsRefusedAndTheObjectWithTheIdStays) {
    ScriptHost host(&m_Pool);
    ASSERT_TRUE(host.Start(
        Script("a.nut", "function scene() { LoadDivideSprite(2, \"GRIDPIC\", false, 4, 2);"
                        " SetDivideSpritePos(2, 7, 0);"
                        " Out(\"cols\", LoadDivideSprite(2, \"GRIDPIC\", false, 0, 2));"
                        " Out(\"rows\", LoadDivideSprite(2, \"GRIDPIC\", false, 4, -1));"
                        " Out(\"x\", GetDivideSpritePosX(2)); Out(\"w\", GetDivideSpriteWidth(2)); }")));
    EXPECT_EQ(host.Out("cols"), "false");
    EXPECT_EQ(host.Out("rows"), "false");
    // A position of 7 shows that the first object itself is still there: the refused loads neither
    // removed it nor put a fresh one in its place.
    EXPECT_EQ(host.Out("x"), "7");
    EXPECT_EQ(host.Out("w"), "64");
    // Only the picture of the first load is held; the refused loads added no entry.
    EXPECT_EQ(m_Pool.GetEntryCount(), 1);
}

// A drawn sprite with linear filtering leaves stage 0 at point filtering; one that is not drawn leaves it.
TEST_F(GameScriptDivideButtonTest, ADivideSpriteOfAlphaZeroIsNotDrawnWhileASpriteIsDrawnTransparent) {
    ScriptHost host(&m_Pool);
    ASSERT_TRUE(
        host.Start(Script("a.nut", "function scene() { LoadDivideSprite(1, \"GRIDPIC\", false, 4, 2);"
                                   " SetDivideSpriteBright(1, -20); Out(\"b\", GetDivideSpriteBright(1));"
                                   " Suspend(); LoadSprite(1, \"GRIDPIC\", false);"
                                   " SetSpriteBright(1, 0); }")));
    EXPECT_EQ(host.Out("b"), "0");
    // Both sprites leave the screen black, so pixels cannot tell them apart. Linear filtering is
    // set just before the draw, so point filtering afterwards can only come from a sprite that was
    // drawn.
    auto filterAfterDraw = [&] {
        DrawWith(kBlack, [&] {
            GameLibrary::SetLinearTextureFilter();
            host.m_Script.Draw();
        });
        return Device()->GetStateCache().stages[0].minFilter;
    };
    EXPECT_EQ(filterAfterDraw(), Platform::Gpu::Filter::Linear);
    // Resumes the script, which loads a plain sprite at alpha 0. The change to point filtering
    // below comes from that sprite.
    host.Frame();
    EXPECT_EQ(filterAfterDraw(), Platform::Gpu::Filter::Point);
    EXPECT_EQ(At(5, 5), kBlack);
}

TEST_F(GameScriptDivideButtonTest, DrawWithMatrixAppliesTheOuterMatrixAndScalesTheAlpha) {
    CGameScript_DivideSpriteTask divide(&m_Pool);
    ASSERT_TRUE(divide.Load(m_Names["GRIDPIC"], false, 4, 2));
    divide.m_Property.linear = false;
    divide.m_Property.x = 10;
    divide.m_CellX = 3;
    divide.SetBright(128);
    CGameScript_ButtonSpriteTask button(&m_Pool);
    const int cells[10] = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0};
    ASSERT_TRUE(button.Load(0, m_Names["BUTTONPIC"], false, 5, 1, cells));
    button.SetPos(30, 60);
    button.m_Property.scaleX = button.m_Property.scaleY = 2.0f;
    // With the scale centre at the cell's corner the doubled button grows right and down only,
    // which keeps its top left pixel where the position puts it.
    button.m_Property.scaleCenterX = button.m_Property.scaleCenterY = 0;
    button.SetBright(200);
    Platform::Gpu::Matrix outer;
    Base::Graphics::Graphics3D::MatrixTranslation(&outer, 20.0f, 5.0f, 0.0f);
    DrawWith(kBlack, [&] {
        divide.DrawWithMatrix(outer, 128);
        button.DrawWithMatrix(outer, 255);
    });
    // The divide sprite at (10, 0) + (20, 5) with alpha 128 x 128 / 255 = 64.
    EXPECT_EQ(At(29, 5), kBlack);
    // Cell 3 has red and green of 200, and 200 x 64 / 255 is about 50 over black. Checking green
    // as well tells it from cell 0, which is red only. The tolerance of 2 allows for rounding in
    // the blend.
    EXPECT_NEAR(static_cast<int>(At(30, 5) >> 16 & 0xFF), 0xC8 * 64 / 255, 2);
    EXPECT_NEAR(static_cast<int>(At(30, 5) >> 8 & 0xFF), 0xC8 * 64 / 255, 2);
    EXPECT_EQ(At(30, 4), kBlack);
    // The button scaled to 16 x 16, moved by the outer matrix, then placed at its position.
    EXPECT_EQ(At(49, 70), kBlack);
    // The corner lies at (20 + 30, 5 + 60) = (50, 65) and the 16 pixels end at (65, 80), so these
    // are the first and last pixels inside. The outer alpha of 255 leaves the button's own 200
    // unchanged.
    EXPECT_NEAR(static_cast<int>(At(50, 65) >> 16 & 0xFF), 0xFF * 200 / 255, 2);
    EXPECT_NEAR(static_cast<int>(At(65, 80) >> 16 & 0xFF), 0xFF * 200 / 255, 2);
    EXPECT_EQ(At(66, 80), kBlack);
}

// For each type: what a click does, whether the pushed button can still be hit, and whether it squashes
// when the pointer enters.
TEST_F(GameScriptDivideButtonTest, TheSixButtonTypes) {
    struct Case {
        int type;
        int autoPushUpUpdates; // updates from the click until it releases itself; 0 stays pushed
        bool hitWhilePushed;
        bool hovers;
    };
    // Types 3 to 5 repeat 0 to 2 with the squash added. In each group the first stays pushed, the
    // second releases itself and the third is released by another click.
    const Case cases[] = {
        {0, 0, false, false}, {1, 7, false, false}, {2, 0, true, false},
        {3, 0, false, true},  {4, 7, false, true},  {5, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScriptHost host(&m_Pool);
        ASSERT_TRUE(
            host.Start(Script("a.nut", "function scene() { " + LoadButton(1, c.type, 40, 40) + " }")));
        // The pointer starts away from the button so that the next frame counts as entering it.
        Frame(host, 100, 90, false);
        Frame(host, 44, 44, false);
        Draw(host);
        // At rest the button is exactly 8 pixels wide; a wider run means that the squash has
        // begun.
        EXPECT_EQ(RunWidth(44, 44) > 8, c.hovers);

        Frame(host, 44, 44, true);
        CGameScript_ButtonSpriteTask* button = Button(host, 1);
        EXPECT_TRUE(button->IsPushDown());
        EXPECT_EQ(button->IsIntersect(), c.hitWhilePushed);
        // The click frame was the first update, so counting starts at 1. The limit of 20 ends the
        // loop for the types that stay pushed.
        int updates = 1;
        while (button->IsPush() && updates < 20) {
            Frame(host, 44, 44, false);
            ++updates;
        }
        if (c.autoPushUpUpdates != 0) {
            EXPECT_EQ(updates, c.autoPushUpUpdates);
            EXPECT_TRUE(button->IsPushUp());
            // A button that released itself is ready for a new push, so the second click below
            // would not test a release.
            continue;
        }
        EXPECT_EQ(updates, 20);
        // The key was up in the frames of the loop, so this is a new press. It releases a button
        // that can be hit while pushed and leaves the others down.
        Frame(host, 44, 44, true);
        EXPECT_EQ(button->IsPushUp(), c.hitWhilePushed);
        EXPECT_EQ(button->IsPush(), !c.hitWhilePushed);
    }
}

TEST_F(GameScriptDivideButtonTest, WithInputOffTheMouseNeverPushesButPushDownDoes) {
    ScriptHost host(&m_Pool);
    ASSERT_TRUE(host.Start(Script(
        "a.nut", "function scene() { " + LoadButton(1, 2, 40, 40) +
                     " Out(\"fresh\", GetButtonSpriteEnableIntersect(1));"
                     " SetButtonSpriteEnableIntersectModeAlpha(1, false);"
                     " Out(\"off\", GetButtonSpriteEnableIntersect(1)); Suspend();"
                     " Out(\"over\", IsIntersectMouseButtonSprite(1)); Out(\"push\", IsPushButtonSprite(1));"
                     " Out(\"hit\", IsIntersectButtonSprite(1, 44, 44)); PushDownButtonSprite(1);"
                     " Out(\"pushed\", IsPushButtonSprite(1)); SetButtonSpriteEnableIntersect(1, true); "
                     "Suspend(); Suspend();"
                     " Out(\"down\", IsPushDownButtonSprite(1)); Out(\"up\", IsPushUpButtonSprite(1));"
                     " DisableButtonSprite(1); Out(\"disabled\", IsDisableButtonSprite(1)); }")));
    EXPECT_EQ(host.Out("fresh"), "true");
    EXPECT_EQ(host.Out("off"), "false");
    // The script resumes within this frame. The click on the button gives neither over nor push,
    // yet the test of a given point still says it is hit. The script then pushes the button itself
    // and turns input back on.
    Frame(host, 44, 44, true);
    EXPECT_EQ(host.Out("over"), "false");
    EXPECT_EQ(host.Out("push"), "false");
    EXPECT_EQ(host.Out("hit"), "true");
    EXPECT_EQ(host.Out("pushed"), "true");
    Frame(host, 44, 44, false);
    // The button is of type 2 and already down, so this click releases it. The script reads the
    // release in the same frame, so the buttons take their input before the script resumes.
    Frame(host, 44, 44, true);
    EXPECT_EQ(host.Out("down"), "false");
    EXPECT_EQ(host.Out("up"), "true");
    EXPECT_EQ(host.Out("disabled"), "true");
    Draw(host);
    // Disabling wins over the release just made: the fifth cell is shown.
    EXPECT_EQ(At(44, 44), kStates[4]);
}

TEST_F(GameScriptDivideButtonTest, ATypeOutsideTheTableHoldsItsPictureButNoButton) {
    ScriptHost host(&m_Pool);
    ASSERT_TRUE(host.Start(
        Script("a.nut",
               "function scene() { Out(\"load\", LoadButtonSprite(1, 6, \"BUTTONPIC\", false, 5, 1, " +
                   std::string(kButtonCells) +
                   ")); SetButtonSpritePos(1, 40, 40); PushDownButtonSprite(1);"
                   " Out(\"enabled\", IsEnableButtonSprite(1)); Out(\"w\", GetButtonSpriteWidth(1));"
                   " Out(\"x\", GetButtonSpritePosX(1)); Out(\"push\", IsPushButtonSprite(1));"
                   " Out(\"hit\", IsIntersectButtonSprite(1, 40, 40)); Out(\"b\", GetButtonSpriteBright(1));"
                   " Out(\"sx\", GetButtonSpriteScaleX(1)); }")));
    // The load succeeds, but with no button behind the id the getters give neutral values: 0 or
    // false, 255 for the brightness and 1 for the scale. Out writes a float with a leading f.
    const std::pair<const char*, const char*> expected[] = {
        {"load", "true"},  {"enabled", "true"}, {"w", "0"},   {"x", "0"},
        {"push", "false"}, {"hit", "false"},    {"b", "255"}, {"sx", "f1.000000"},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(host.Out(name), value) << name;
    }
    EXPECT_EQ(m_Pool.GetEntryCount(), 1);
    // Clicks at the position the getters report, to show that nothing is drawn there either.
    Frame(host, 0, 0, true);
    Draw(host);
    EXPECT_EQ(At(0, 0), kBlack);
}

TEST_F(GameScriptDivideButtonTest, TheFirstLoadedOfOverlappingButtonsTakesTheClickWhateverIsOnTop) {
    ScriptHost host(&m_Pool);
    ASSERT_TRUE(host.Start(Script("a.nut", "function scene() { " + LoadButton(5, 0, 40, 40) +
                                               LoadButton(1, 2, 44, 40) +
                                               " Suspend(); Suspend(); Suspend(); Suspend();"
                                               " ReleaseButtonSprite(5); }")));
    // Button 5 covers columns 40 to 47 and button 1 covers 44 to 51, so 46 lies in both. The
    // higher id is loaded first, which tells load order from id order.
    Frame(host, 46, 44, true);
    EXPECT_TRUE(Button(host, 5)->IsPush());
    EXPECT_FALSE(Button(host, 1)->IsPush());
    // The pointer is inside button 1 as well, but the claim by button 5 hides it from this one.
    EXPECT_FALSE(Button(host, 1)->IsIntersect());
    Draw(host);
    // Column 42 belongs to button 5 alone. It shows pushed and not pushed over, since a type 0
    // button cannot be hit while it is down.
    EXPECT_EQ(At(42, 44), kStates[2]);
    EXPECT_EQ(At(46, 44), kStates[0]); // id 1 over id 5
    // Only where button 1 is alone does it get the pointer.
    Frame(host, 50, 44, false);
    Frame(host, 50, 44, true);
    EXPECT_TRUE(Button(host, 1)->IsPush());
    // Lets the key go up for the next click, and runs the script past its fourth Suspend, where it
    // releases button 5.
    Frame(host, 50, 44, false);
    // With the first one gone the other takes the pointer everywhere.
    Frame(host, 46, 44, true);
    EXPECT_EQ(Button(host, 5), nullptr);
    // Button 1 is of type 2 and was pushed at column 50, so a click in the former overlap releases
    // it.
    EXPECT_TRUE(Button(host, 1)->IsPushUp());
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
