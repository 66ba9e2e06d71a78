// The frame's settings screen against the real scene queue: its layout file, which button takes the
// pointer, the radio buttons, voice toggles and sliders writing the live settings, cancel and defaults, the
// help pictures, the way out with and without the question, and the display mode the window refuses.
#include "engine/gameframe/ExecuteConfigScene.h"
#include "engine/gameframe/ConfigSceneLayout.h"
#include "engine/gameframe/GameFrameNames.h"
#include "tests/engine/gameframe/TalkSceneFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::kBlack;

// Colour of cell 0 of the button picture that SetUp writes, which an untouched button shows.
// kPushed is cell 2, so one pixel read inside a button tells whether it is drawn up or down.
constexpr uint32_t kGrey = 0xFF404040;
constexpr uint32_t kPushed = 0xFFFF0000;
constexpr uint32_t kHelpColor = 0xFF00FFFF;
constexpr uint32_t kOtherHelpColor = 0xFFFFFF00;
// The button grid ends at y = 32, since button 59 has its top at 59 / 16 * 8 = 24. Both bars and
// the wait number between them lie below that, so a drag on a slider cannot land on a grid button.
constexpr int kWaitBarY = 44;
constexpr int kBgmBarY = 70;
constexpr int kBarX = 40;
constexpr int kWaitNumberY = 60;

// Settings by index, as the screen writes them.
constexpr int kDisplayMode = 0;
constexpr int kEffect = 1;
constexpr int kWait = 2;
constexpr int kSkip = 7;
constexpr int kRightClick = 8;
constexpr int kWaitTime = 9;
constexpr int kTutorial = 10;
constexpr int kConfirm = 11;
constexpr int kBgm = 21;
constexpr int kSe = 22;

// Gives the layout tag of a button by the index the screen uses for it. The table holds 0 to 33
// and the voice buttons start at 40. 34 to 39 have no tag and would read past the table, so
// callers have to leave them out.
std::string Tag(int index) {
    static const char* const kTags[] = {
        "#button_gotosave",
        "#button_gotoload",
        "#button_gotocgview",
        "#button_gotoplayview",
        "#button_gotosoundview",
        "#button_gotoconfig",
        "#button_gototitle",
        "#button_gotoexit",
        "#button_init",
        "#button_cancel",
        "#button_ok",
        "#cfg_button_window",
        "#cfg_button_full",
        "#cfg_button_16bit",
        "#cfg_button_24bit",
        "#cfg_button_32bit",
        "#cfg_button_effect_on",
        "#cfg_button_effect_off",
        "#cfg_button_wait_on",
        "#cfg_button_wait_off",
        "#cfg_button_tutorial_on",
        "#cfg_button_tutorial_off",
        "#cfg_button_confirm_win_on",
        "#cfg_button_confirm_win_off",
        "#cfg_button_skip_part",
        "#cfg_button_skip_all",
        "#cfg_button_rclick_win",
        "#cfg_button_rclick_skip",
        "#cfg_button_rclick_save",
        "#cfg_button_rclick_load",
        "#cfg_button_rclick_config",
        "#button_bgm_preview",
        "#button_se_preview",
        "#button_voice_preview",
    };
    // Voice tags count from 01 with two digits: index 40 gives voice01 and index 59 gives voice20.
    if (index >= 40) {
        char tag[32];
        std::snprintf(tag, sizeof tag, "#cfg_button_voice%02d", index - 39);
        return tag;
    }
    return kTags[index];
}

// Button i stands at the place of a 16-wide grid of 8x8 cells, unless given another.
int ButtonX(int index) {
    // Index 17 gives x = 17 % 16 * 8 = 8 and y = 17 / 16 * 8 = 8, the second cell of the second
    // row.
    return index % 16 * 8;
}
int ButtonY(int index) {
    return index / 16 * 8;
}

// Help lines of a block. The default names a picture that SetUp does not write, so controls built
// without a help of their own add nothing to the drawn pixels the tests read.
struct HelpLine {
    std::string file = "none.bmp";
    int x = 0;
    int y = 0;
    int kind = 0;
};

// Writes one button block. The lines are read by their order: tag, picture, position, columns and
// rows of the picture, five cells, then the help's file, position, two further pairs and kind. A
// line added or dropped shifts the meaning of those after it.
std::string ButtonBlock(int index, int x, int y, const HelpLine& help = {}) {
    return Tag(index) + "\npic\\cfgbtn.bmp\n" + std::to_string(x) + "," + std::to_string(y) +
           "\n5,1\n0,0\n1,0\n2,0\n3,0\n4,0\n" + help.file + "\n" + std::to_string(help.x) + "," +
           std::to_string(help.y) + "\n0,0\n0,0\n" + std::to_string(help.kind) + "\n##\n";
}

// Writes one slider block with its frame, bar and knob pictures at the same place, so the bar
// starts at kBarX. The maximum is text because it goes into the file as it stands, which lets a
// test pass 37 or 0.
std::string MaterBlock(const std::string& tag, int barY, const std::string& max = "100",
                       const HelpLine& help = {}) {
    const std::string place = std::to_string(kBarX) + "," + std::to_string(barY) + "\n";
    return tag + "\npic\\frame.bmp\npic\\bar.bmp\npic\\knob.bmp\n" + place + place + place + max + "\n" +
           help.file + "\n" + std::to_string(help.x) + "," + std::to_string(help.y) + "\n0,0\n0,0\n" +
           std::to_string(help.kind) + "\n##\n";
}

// The twelve glyph lines have to come before the four positions, as the reader takes positions
// only after all twelve. Places stand 6 pixels apart from x = 100, so place 3 is at 118.
std::string WaitNumberBlock() {
    std::string block = "#number_wait_speed\n";
    for (int glyph = 0; glyph < 12; ++glyph) {
        block += "pic\\digits.bmp 12 1 " + std::to_string(glyph) + " 0\n";
    }
    for (int place = 0; place < 4; ++place) {
        block += std::to_string(100 + place * 6) + "," + std::to_string(kWaitNumberY) + "\n";
    }
    return block + "##\n";
}

// One opaque colour for each glyph, told apart by its red part: glyph 0 has 10 and glyph 11 has 11
// * 20 + 10 = 230, which still fits in a byte.
uint32_t GlyphColor(int glyph) {
    return 0xFF000000u | static_cast<uint32_t>(glyph * 20 + 10) << 16 | 0x80u;
}

// Runs the settings screen inside a real frame. Tests open it with OpenScreen, feed it pointer and
// key input, then read the live settings, the scene stack or single drawn pixels. Tests that need
// a fresh screen reset m_Frame before they open the next one.
class ConfigSceneTest : public Test::TalkSceneTest {
protected:
    void SetUp() override {
        TalkSceneTest::SetUp();
        const uint32_t cells[] = {kGrey, 0xFF808080, kPushed, 0xFFFF8080, 0xFF202020};
        std::vector<uint32_t> button(40 * 8);
        for (size_t i = 0; i < button.size(); ++i) {
            // Five cells of 8 pixels side by side, the same in all eight rows. Pixel 57 is column
            // 17 of the second row, and 17 / 8 = 2 makes it kPushed.
            button[i] = cells[i % 40 / 8];
        }
        WriteBmp("pic/cfgbtn", 40, 8, button);
        WriteBmp("pic/help", 4, 4, std::vector<uint32_t>(16, kHelpColor));
        WriteBmp("pic/help2", 4, 4, std::vector<uint32_t>(16, kOtherHelpColor));
        // The bar is 40 pixels wide, and the slider tests take their values from that width: 20
        // pixels in is half of the maximum.
        WriteBmp("pic/bar", 40, 4, std::vector<uint32_t>(160, 0xFFFF0000));
        WriteBmp("pic/frame", 2, 2, std::vector<uint32_t>(4, 0xFF0000FF));
        WriteBmp("pic/knob", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
        std::vector<uint32_t> digits(48 * 4);
        for (size_t i = 0; i < digits.size(); ++i) {
            // The picture is 48 pixels wide with twelve glyphs of 4 pixels, so column 47 belongs
            // to glyph 47 / 4 = 11.
            digits[i] = GlyphColor(static_cast<int>(i % 48 / 4));
        }
        WriteBmp("pic/digits", 48, 4, digits);
    }

    // Every button at its place of the grid, the wait and BGM sliders, the wait number.
    static std::string FullLayout() {
        std::string text = "// the whole screen\n";
        for (int index = 0; index < 60; ++index) {
            // Leaves out 34 to 39, for which Tag has no entry.
            if (index < 34 || index >= 40) {
                text += ButtonBlock(index, ButtonX(index), ButtonY(index));
            }
        }
        return text + MaterBlock("#mater_wait_speed", kWaitBarY) + MaterBlock("#mater_bgm_volume", kBgmBarY) +
               WaitNumberBlock();
    }

    // The frame with its first script scene, then the settings screen called over it and settled.
    CGameFrameWithScript& OpenScreen(const std::string& layout) {
        // An empty text writes no file, which is how a test gets the screen without its layout.
        if (!layout.empty()) {
            m_Folder.Write("cfg/ConfigScene.ini", layout);
        }
        CGameFrameWithScript& frame = StartFrame();
        // Settings the tests start from, whatever the user data held.
        frame.GetConfigData().SetDefaultConfig();
        // The pointer starts off the screen, so no control is hovered until a test moves it there.
        m_Mouse.SetPos(-100, -100);
        // A call keeps the script scene below on the stack, so leaving the settings screen brings
        // the stack back to just {0}.
        frame.CallSystemScene(kSceneConfig, 0, 0);
        Frames(2);
        return frame;
    }

    CExecuteConfigScene* Screen() {
        // Looks the scene up afresh on each use and gives null once it has left the stack or if
        // the task is of another type. The frame owns the scene, so a pointer from here must not
        // be kept across closing the screen or resetting m_Frame.
        return dynamic_cast<CExecuteConfigScene*>(
            m_Frame->GetSceneTaskControl().GetTaskControl().GetTask(kSceneConfig));
    }
    int32_t Config(int index) { return m_Frame->GetConfigData().GetConfigData(index); }
    void SetConfig(int index, int32_t value) { m_Frame->GetConfigData().SetConfigData(index, value); }
    // Aims at the middle of the 8x8 cell, and therefore works only for buttons that stand at their
    // grid place, as in FullLayout.
    void ClickOn(int index) { ClickAt(ButtonX(index) + 4, ButtonY(index) + 4); }
    bool Down(int index) { return Screen()->GetButton(index)->IsPush(); }
    // One frame with OK held at (x, y), and one more let go.
    void DragTo(int x, int y) { ClickAt(x, y); }
};

TEST_F(ConfigSceneTest, TheLayoutReadsEveryBlockKindAndBlocksClosedEarly) {
    // One file with normal, shortened, unknown and unfinished blocks. The blocks are kept in file
    // order, which is how the checks below find them by number.
    m_Folder.Write("cfg/ConfigScene.ini",
                   "junk line\n#object\npic\\cfgbtn.bmp\n3,4\n5,1\n2,0\nextra\n#button_ok\n##\n"
                   "#object\npic\\missing.bmp\n##\n"
                   "#button_cancel\npic\\cfgbtn.bmp\n20,30\n##\n"
                   "#unknown\n1,2\n##\n"
                   "#mater_bgm_volume\npic\\frame.bmp\npic\\bar.bmp\npic\\knob.bmp\n1,2\n3,4\n5,6\n##\n"
                   "#number_msg_speed\na.bmp 2 3 1 0\nb.bmp,4,5,3,2\n##\n" +
                       WaitNumberBlock() + "#cfg_button_voice20\npic\\cfgbtn.bmp\n7,8\n");
    ConfigSceneLayout layout;
    ASSERT_TRUE(layout.Read("cfg\\ConfigScene.ini"));
    using Kind = ConfigSceneLayout::Kind;
    // Two objects, the cancel button, the BGM slider, two numbers and the last voice button. The
    // block with the unknown tag adds none.
    ASSERT_EQ(layout.blocks.size(), 7u);

    const auto& object = layout.blocks[0];
    EXPECT_EQ(object.kind, Kind::Object);
    EXPECT_EQ(object.file, "pic\\cfgbtn.bmp");
    EXPECT_EQ(object.x, 3);
    EXPECT_EQ(object.y, 4);
    EXPECT_EQ(object.cols, 5);
    EXPECT_EQ(object.cells[0], 2);
    // The tag inside the object's block was skipped with the block's extra lines.
    EXPECT_EQ(layout.blocks[1].kind, Kind::Object);
    EXPECT_EQ(layout.blocks[1].file, "pic\\missing.bmp");

    const auto& cancel = layout.blocks[2];
    EXPECT_EQ(cancel.kind, Kind::Button);
    EXPECT_EQ(cancel.index, 9);
    EXPECT_EQ(cancel.x, 20);
    EXPECT_EQ(cancel.cols, 0) << "closed early: the rest stays 0";
    EXPECT_EQ(cancel.help.file, "");

    const auto& mater = layout.blocks[3];
    EXPECT_EQ(mater.kind, Kind::Mater);
    EXPECT_EQ(mater.index, 4);
    // The three place lines belong to frame, bar and knob in that order, so the knob gets 5,6.
    EXPECT_EQ(mater.mater.knobY, 6);
    EXPECT_EQ(mater.mater.max, 100) << "no maximum line";

    const auto& number = layout.blocks[4];
    EXPECT_EQ(number.kind, Kind::Number);
    EXPECT_EQ(number.index, 1);
    EXPECT_EQ(number.glyphs[1].file, "b.bmp");
    // The second glyph line is parted by commas and the first by blanks, and both read alike:
    // b.bmp with 4 columns, 5 rows, column 3, row 2.
    EXPECT_EQ(number.glyphs[1].cols, 4);
    EXPECT_EQ(number.glyphs[1].row, 2);
    EXPECT_EQ(number.glyphs[2].file, "");
    EXPECT_EQ(number.positions[0].x, 0) << "positions come only after twelve glyph lines";

    const auto& wait = layout.blocks[5];
    EXPECT_EQ(wait.index, 3);
    EXPECT_EQ(wait.glyphs[11].column, 11);
    EXPECT_EQ(wait.positions[3].x, 118);
    EXPECT_EQ(wait.positions[3].y, kWaitNumberY);

    // The end of the file ends the last block.
    EXPECT_EQ(layout.blocks[6].index, 59);
    EXPECT_EQ(layout.blocks[6].y, 8);

    // A read that fails also drops the blocks of the read before it, so an old layout cannot
    // linger in a reused object.
    EXPECT_FALSE(layout.Read("cfg\\none.ini"));
    EXPECT_TRUE(layout.blocks.empty());
}

TEST_F(ConfigSceneTest, WithoutItsLayoutTheScreenIsEmptyAndTheCancelKeyLeavesIt) {
    OpenScreen("");
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->GetObjectCount(), 0);
    // The button can be asked for even though no block placed it, and it answers that it is up.
    EXPECT_FALSE(Screen()->GetButton(5)->IsPush());
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, kSceneConfig}));
    Press(kEsc);
    EXPECT_EQ(StackKinds(), std::vector<int32_t>{0});
}

TEST_F(ConfigSceneTest, TheScreenIsBuiltFromItsFileWithItsOwnTabDown) {
    // The first object has a picture that SetUp writes and the second one does not. Both stand
    // before the full layout, so the dropped object must not disturb the blocks after it.
    CGameFrameWithScript& frame = OpenScreen(
        "#object\npic\\cfgbtn.bmp\n100,80\n5,1\n2,0\n##\n#object\npic\\none.bmp\n0,0\n1,1\n0,0\n##\n" +
        FullLayout());
    EXPECT_EQ(Screen()->GetObjectCount(), 1) << "an object whose picture does not load is dropped";
    EXPECT_TRUE(Down(5));
    EXPECT_EQ(DrawnAt(ButtonX(5) + 1, ButtonY(5) + 1), kPushed);
    EXPECT_EQ(DrawnAt(ButtonX(0) + 1, ButtonY(0) + 1), kGrey);
    EXPECT_EQ(DrawnAt(101, 81), kPushed) << "the object shows its cell 2";
    // The settings as they stand push down their buttons.
    for (int index : {11, 16, 18, 20, 22, 24, 26}) {
        // Each index listed is the first button of its group and matches the default setting, such
        // as 11 for the window and 16 for the effect on. Its neighbour index + 1 belongs to the
        // same group and has to be up.
        EXPECT_TRUE(Down(index)) << index;
        EXPECT_FALSE(Down(index + 1)) << index + 1;
    }
    EXPECT_TRUE(Down(40));
    EXPECT_EQ(Screen()->GetMater(4)->GetValue(), frame.GetConfigData().GetConfigData(kBgm));
    // The slider runs to 100 while the setting runs to 200, so 100 / 200 * 100 gives 50.
    EXPECT_EQ(Screen()->GetMater(3)->GetValue(), 50) << "a wait of 100 of its 200";
}

TEST_F(ConfigSceneTest, EachRadioButtonWritesItsSettingAndItsGroupFollows) {
    // The display mode is a number of bits, with 0 for the window. Going to full screen picks 32
    // bits, which pushes down both button 12 and button 15. The values of the right click do not
    // follow the button order: 27 writes 2, 28 writes 3, 29 writes 4 and 30 writes 1.
    const struct {
        int button;
        int config;
        int32_t value;
        std::vector<int> down;
        std::vector<int> up;
    } table[] = {
        {12, kDisplayMode, 32, {12, 15}, {11, 13, 14}},
        {13, kDisplayMode, 16, {12, 13}, {11, 14, 15}},
        {14, kDisplayMode, 24, {12, 14}, {11, 13, 15}},
        {15, kDisplayMode, 32, {12, 15}, {11, 13, 14}},
        {17, kEffect, 0, {17}, {16}},
        {19, kWait, 0, {19}, {18}},
        {21, kTutorial, 0, {21}, {20}},
        {23, kConfirm, 0, {23}, {22}},
        {25, kSkip, 0, {25}, {24}},
        {27, kRightClick, 2, {27}, {26, 28, 29, 30}},
        {28, kRightClick, 3, {28}, {26, 27, 29, 30}},
        {29, kRightClick, 4, {29}, {26, 27, 28, 30}},
        {30, kRightClick, 1, {30}, {26, 27, 28, 29}},
    };
    OpenScreen(FullLayout());
    // All rows run on the same screen, so each click starts from the state the row before it left.
    // The depth buttons 13 to 15 are thus clicked with the full screen already on.
    for (const auto& row : table) {
        ClickOn(row.button);
        EXPECT_EQ(Config(row.config), row.value) << row.button;
        for (int index : row.down) {
            EXPECT_TRUE(Down(index)) << row.button << " keeps " << index << " down";
        }
        for (int index : row.up) {
            EXPECT_FALSE(Down(index)) << row.button << " puts " << index << " up";
        }
    }
    // And back by the other buttons of each group.
    for (const auto& [button, config, value] : {std::tuple{11, kDisplayMode, 0},
                                                {16, kEffect, 1},
                                                {18, kWait, 1},
                                                {20, kTutorial, 1},
                                                {22, kConfirm, 1},
                                                {24, kSkip, 1},
                                                {26, kRightClick, 0}}) {
        // The table left these groups on other values, so each click here has to change its
        // setting and not merely confirm it.
        ClickOn(button);
        EXPECT_EQ(Config(config), value) << button;
        EXPECT_TRUE(Down(button)) << button;
    }
    // A value no button stands for leaves its group as it was.
    SetConfig(kRightClick, 7);
    SetConfig(kDisplayMode, 8);
    // Brings settings written from outside to the buttons. With 7 and 8 there is no button to push
    // down, and the two groups must not end up with all their buttons up.
    m_Frame->ApplyConfig();
    EXPECT_TRUE(Down(26));
    EXPECT_TRUE(Down(11));
}

TEST_F(ConfigSceneTest, OnlyTheFirstButtonUnderThePointerTakesIt) {
    // The three buttons overlap at (55, 55). Button 19 stands first in the file, so the result
    // shows that the lowest index decides and not the order of the blocks.
    OpenScreen(ButtonBlock(19, 50, 50) + ButtonBlock(17, 50, 50) + ButtonBlock(41, 54, 54));
    ClickAt(55, 55);
    EXPECT_EQ(Config(kEffect), 0) << "button 17 comes first";
    EXPECT_EQ(Config(kWait), 1);
    // The voice setting starts at 1, so a click that reached button 41 would have written 0.
    EXPECT_EQ(Config(101), 1);
    EXPECT_TRUE(Down(41)) << "a voice button is pushed up only by its own click";
}

TEST_F(ConfigSceneTest, AVoiceButtonClickedTwiceWritesOneThenZero) {
    OpenScreen(FullLayout());
    // A voice button writes the setting 60 above its own index: button 43 stands for 103. Starting
    // from 0 makes the first click the one that writes 1.
    SetConfig(103, 0);
    m_Frame->ApplyConfig();
    EXPECT_FALSE(Down(43));
    ClickOn(43);
    EXPECT_EQ(Config(103), 1);
    EXPECT_TRUE(Down(43));
    ClickOn(43);
    EXPECT_EQ(Config(103), 0);
    EXPECT_FALSE(Down(43));
    // The neighbouring voice keeps its default, so the click changed just its own setting.
    EXPECT_EQ(Config(104), 1);
}

TEST_F(ConfigSceneTest, SlidersDraggedWriteTheirSettingsAndTheWaitNumberShowsItReversed) {
    OpenScreen(FullLayout());
    // The bar covers x = 40 to 79. Points past its ends still count and are held to the range: 85
    // gives 100 and 35 gives 0 for the BGM. The middle, 20 of 40 pixels, gives 50, which is 100 on
    // the wait's range of 200.
    const struct {
        const char* what;
        int x;
        int barY;
        int config;
        int32_t value;
    } table[] = {
        {"BGM right end", kBarX + 45, kBgmBarY, kBgm, 100},
        {"BGM left end", kBarX - 5, kBgmBarY, kBgm, 0},
        {"BGM middle", kBarX + 20, kBgmBarY, kBgm, 50},
        {"wait middle", kBarX + 20, kWaitBarY, kWaitTime, 100},
        {"wait left end", kBarX - 15, kWaitBarY, kWaitTime, 0},
        {"wait right end", kBarX + 50, kWaitBarY, kWaitTime, 200},
    };
    for (const auto& row : table) {
        DragTo(row.x, row.barY + 1);
        EXPECT_EQ(Config(row.config), row.value) << row.what;
    }
    EXPECT_EQ(Config(kSe), 60) << "other sliders stay";

    // The last row left the wait at 200, so this brings it back to the middle before the number is
    // read.
    DragTo(kBarX + 20, kWaitBarY + 1);
    ASSERT_EQ(Config(kWaitTime), 100);
    // Glyph 10, the hundreds of 200 - 100, glyph 11, the tens: places 3 to 0.
    const auto glyphs = Screen()->GetNumberGlyphs(3);
    // The array starts at place 0, drawn at x = 100: the tens digit 0, then glyph 11, the hundreds
    // digit 1 and glyph 10 at x = 118.
    EXPECT_EQ(glyphs, (std::array<int, 4>{0, 11, 1, 10}));
    EXPECT_EQ(DrawnAt(119, kWaitNumberY + 1), GlyphColor(10));
    EXPECT_EQ(DrawnAt(113, kWaitNumberY + 1), GlyphColor(1));
    EXPECT_EQ(DrawnAt(107, kWaitNumberY + 1), GlyphColor(11));
    EXPECT_EQ(DrawnAt(101, kWaitNumberY + 1), GlyphColor(0));

    // The other numbers show their places only as far as the value reaches.
    const struct {
        int32_t value;
        std::array<int, 4> glyphs;
    } numbers[] = {{7, {7, -1, -1, -1}}, {42, {2, 4, -1, -1}}, {100, {0, 0, 1, -1}}, {0, {0, -1, -1, -1}}};
    // Digits run from the units upwards, so 42 gives {2, 4} and the places beyond are -1. A value
    // of 0 still shows one digit. No ApplyConfig is needed, because the number follows the setting
    // itself.
    for (const auto& row : numbers) {
        SetConfig(kBgm, row.value);
        EXPECT_EQ(Screen()->GetNumberGlyphs(4), row.glyphs) << row.value;
    }
}

TEST_F(ConfigSceneTest, ASliderWithAnotherMaximumKeepsTheSettingUntilItIsMoved) {
    // With 37 steps a setting of 45 falls between step 16 (43.2) and step 17 (45.9). Writing the
    // rounded position back on its own would change the setting without any input.
    OpenScreen(MaterBlock("#mater_bgm_volume", kBgmBarY, "37") +
               MaterBlock("#mater_se_volume", kWaitBarY, "0"));
    SetConfig(kBgm, 45);
    m_Frame->ApplyConfig();
    // Enough frames for a repeated rounding to show up as a drift.
    Frames(30);
    EXPECT_EQ(Config(kBgm), 45) << "no rounding back and forth";
    EXPECT_EQ(Screen()->GetMater(5)->GetMax(), 100) << "a maximum of 0 reads as 100";
    DragTo(kBarX + 45, kBgmBarY + 1);
    // The right end is step 37 of 37, which scales to the full 100 of the setting.
    EXPECT_EQ(Config(kBgm), 100);
}

TEST_F(ConfigSceneTest, CancelRestoresTheSettingsOfTheEntryOkAndTheCancelKeyKeepThem) {
    OpenScreen(FullLayout());
    ClickOn(17);
    DragTo(kBarX, kBgmBarY + 1);
    ASSERT_EQ(Config(kEffect), 0);
    ASSERT_EQ(Config(kBgm), 0);
    // Button 9 puts back the settings held when the screen was entered, both the radio button's
    // and the slider's, and then leaves.
    ClickOn(9);
    EXPECT_EQ(Config(kEffect), 1);
    EXPECT_EQ(Config(kBgm), 60);
    EXPECT_EQ(StackKinds(), std::vector<int32_t>{0});
    m_Frame.reset();

    for (bool byKey : {false, true}) {
        OpenScreen(FullLayout());
        ClickOn(17);
        if (byKey) {
            // The cancel key leaves like the OK button, not like the cancel button: the change
            // stays.
            Press(kEsc);
        } else {
            ClickOn(10);
        }
        EXPECT_EQ(Config(kEffect), 0) << byKey;
        EXPECT_EQ(StackKinds(), std::vector<int32_t>{0}) << byKey;
        m_Frame.reset();
    }
}

TEST_F(ConfigSceneTest, TheDefaultsButtonRestoresEveryDefaultAndStays) {
    OpenScreen(FullLayout());
    ClickOn(17);
    ClickOn(28);
    // No control in this test's layout stands for setting 300. Its return to 0 shows that the
    // defaults cover the whole configuration and not just what the screen displays.
    SetConfig(300, 9);
    ClickOn(8);
    EXPECT_EQ(Config(kEffect), 1);
    EXPECT_EQ(Config(kRightClick), 0);
    EXPECT_EQ(Config(300), 0);
    EXPECT_TRUE(Down(16));
    EXPECT_TRUE(Down(26));
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, kSceneConfig}));
}

TEST_F(ConfigSceneTest, TheTabsJumpToTheirScreens) {
    const std::pair<int, int32_t> tabs[] = {
        {0, kSceneSave}, {1, kSceneLoad}, {2, kSceneCgView}, {3, kScenePlayView}, {4, kSceneSoundView}};
    for (const auto& [button, kind] : tabs) {
        OpenScreen(FullLayout());
        ClickOn(button);
        // The tab's screen takes the place of the settings screen instead of lying over it, so the
        // stack stays two deep.
        EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, kind})) << button;
        m_Frame.reset();
    }
    OpenScreen(FullLayout());
    ClickOn(5);
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, kSceneConfig})) << "the screen's own tab is down";
}

TEST_F(ConfigSceneTest, HelpPicturesShowOverTheirControlsSharedAndDrawnOnlyWithTheTutorialOn) {
    const HelpLine help{"pic\\help.bmp", 100, 80, 0};
    // Buttons 31, 32, 17 and 16 name the same picture at the same place. Button 33 differs in the
    // file alone, and the slider's help stands 10 pixels further right, so a single pixel tells
    // which help is drawn.
    OpenScreen(ButtonBlock(31, 0, 0, help) + ButtonBlock(32, 10, 0, help) +
               ButtonBlock(33, 20, 0, {"pic\\help2.bmp", 100, 80, 0}) +
               ButtonBlock(17, 30, 0, {"pic\\help.bmp", 100, 80, 6}) + ButtonBlock(16, 40, 0, help) +
               MaterBlock("#mater_bgm_volume", kBgmBarY, "100", {"pic\\help2.bmp", 110, 80, 0}));
    CHelpPictureTable* table = Screen()->GetHelp();
    // The share names the lowest button with the same picture and place, here 31. Sliders follow
    // in the same table from 100 on, so slider 4 has its help at 104.
    EXPECT_EQ(table->GetShare(32), 31);
    EXPECT_EQ(table->GetShare(17), 31) << "the same picture at the same place, whatever the kind";
    EXPECT_NE(table->GetMotion(33), table->GetMotion(31));
    ASSERT_NE(table->GetMotion(104), nullptr) << "the BGM slider's help";

    // The 25 frames let the help of the last control go and the next one come before a pixel is
    // read.
    auto hover = [&](int x, int y) {
        m_Mouse.SetPos(x, y);
        Frames(25);
    };
    hover(12, 4);
    EXPECT_EQ(DrawnAt(101, 81), kHelpColor);
    hover(22, 4);
    EXPECT_EQ(DrawnAt(101, 81), kOtherHelpColor);
    hover(2, 4);
    EXPECT_EQ(DrawnAt(101, 81), kHelpColor) << "either button shows the shared picture";
    hover(42, 4);
    EXPECT_EQ(DrawnAt(101, 81), kBlack) << "a radio button that is down keeps no help";
    hover(kBarX + 5, kBgmBarY + 1);
    EXPECT_EQ(DrawnAt(111, 81), kOtherHelpColor) << "the slider's help";
    EXPECT_EQ(DrawnAt(101, 81), kBlack);

    // Takes effect on drawing without ApplyConfig, while the state of the picture is left alone.
    SetConfig(kTutorial, 0);
    EXPECT_EQ(DrawnAt(111, 81), kBlack) << "the tutorial off draws none";
    EXPECT_TRUE(table->GetMotion(104)->IsVisible()) << "although it still shows";

    // Turned on again first, so that the black pixel below comes from the pointer leaving and not
    // from the setting.
    SetConfig(kTutorial, 1);
    hover(-50, -50);
    EXPECT_EQ(DrawnAt(111, 81), kBlack) << "off every control, every help goes";
    EXPECT_FALSE(table->GetMotion(104)->IsVisible());
}

TEST_F(ConfigSceneTest, ExitClosesAfterTheFadeAtOnceOrAfterTheQuestion) {
    WriteQuestionBoxes();
    OpenScreen(FullLayout());
    // Has to follow OpenScreen, which puts back the defaults and with them the question.
    SetConfig(kConfirm, 0);
    ClickOn(7);
    EXPECT_TRUE(Screen()->IsExiting());
    Frames(CExecuteConfigScene::kExitSteps / 2);
    const uint32_t half = DrawnAt(ButtonX(17) + 4, ButtonY(17) + 4);
    EXPECT_NE(half, kGrey);
    EXPECT_NE(half, kBlack) << "half way the buttons show dimmed";
    // Stops five steps short of the end of the fade, where the close must not have been asked for
    // yet. The ten frames after it run past the end and would also reveal a second close.
    Frames(CExecuteConfigScene::kExitSteps / 2 - 5);
    EXPECT_EQ(m_Counting->m_ForceCloses, 0);
    Frames(10);
    EXPECT_EQ(m_Counting->m_ForceCloses, 1) << "once, without further input";
    EXPECT_EQ(DrawnAt(ButtonX(17) + 4, ButtonY(17) + 4), kBlack) << "the screen has faded to black";
    m_Frame.reset();
    // The count carries over to the next frame unless it is cleared here.
    m_Counting->m_ForceCloses = 0;

    OpenScreen(FullLayout());
    ClickOn(7);
    EXPECT_FALSE(Screen()->IsExiting());
    Frames(20);
    ASSERT_TRUE(Screen()->GetMessageBox()->IsVisible());
    ClickAt(ButtonX(16) + 4, ButtonY(16) + 4);
    EXPECT_EQ(Config(kEffect), 1) << "no button takes input under the question";
    ClickAt(54, 44);
    Frames(20);
    EXPECT_FALSE(Screen()->GetMessageBox()->IsVisible()) << "its second button closes it";
    // Declining lets the exit button come up again, so the next click on it can ask once more.
    EXPECT_FALSE(Down(7));
    ClickOn(7);
    Frames(20);
    Press(kEsc);
    Frames(20);
    EXPECT_FALSE(Screen()->GetMessageBox()->IsVisible()) << "so does the cancel key";
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, kSceneConfig}));
    ClickOn(7);
    Frames(20);
    // The first button of the box is the one that agrees. It starts the same fade that the screen
    // runs without the question.
    ClickAt(38, 44);
    EXPECT_TRUE(Screen()->IsExiting());
    Frames(CExecuteConfigScene::kExitSteps);
    EXPECT_EQ(m_Counting->m_ForceCloses, 1);
}

TEST_F(ConfigSceneTest, TitleGoesAtOnceOrAfterTheQuestion) {
    WriteQuestionBoxes();
    OpenScreen(FullLayout());
    // The first pass goes without the question and the second with it, as OpenScreen puts the
    // confirmation back on.
    SetConfig(kConfirm, 0);
    ClickOn(6);
    EXPECT_EQ(StackKinds().back(), kSceneClearJumpTitle);
    m_Frame.reset();

    OpenScreen(FullLayout());
    ClickOn(6);
    Frames(20);
    ClickAt(38, 44);
    EXPECT_EQ(StackKinds().back(), kSceneClearJumpTitle);
}

// A window that refuses a full screen of 24 bits and stays as it was.
class RefusingWindow : public Base::Graphics::Graphics3D::CTestWindow {
public:
    bool SetFullScreen(int bits) override {
        // A refusal leaves m_Bits alone, so GetFullScreenBits goes on reporting the mode that
        // really holds, and the setting can settle back to it.
        if (bits == 24) {
            return false;
        }
        m_Bits = bits;
        return true;
    }
    int GetFullScreenBits() override { return m_Bits; }
    int m_Bits = 0;
};

TEST_F(ConfigSceneTest, ADisplayModeTheWindowRefusesSettlesBackAndNothingElseChanges) {
    RefusingWindow window;
    // The window is a local of the test while m_Frame lives on after the body, so the pointer has
    // to be taken back from the frame at the end.
    OpenScreen(FullLayout()).SetWindow(&window);
    Frames(2);
    const std::vector<int32_t> before = [&] {
        std::vector<int32_t> values;
        // Starts at 1 because setting 0 is the display mode under test. Setting i is therefore
        // found at i - 1 in the list.
        for (int i = 1; i < 200; ++i) {
            values.push_back(Config(i));
        }
        return values;
    }();
    ClickOn(14);
    Frames(3);
    EXPECT_EQ(Config(kDisplayMode), 0);
    EXPECT_EQ(window.m_Bits, 0);
    EXPECT_TRUE(Down(11));
    for (int index : {12, 13, 14, 15}) {
        // In a window no depth button is down either, so the refused 24 must not stay pushed.
        EXPECT_FALSE(Down(index)) << index;
    }
    for (int i = 1; i < 200; ++i) {
        EXPECT_EQ(Config(i), before[static_cast<size_t>(i - 1)]) << i;
    }
    // A mode the window accepts still goes through after the refusal.
    ClickOn(15);
    EXPECT_EQ(window.m_Bits, 32);
    EXPECT_TRUE(Down(12));
    EXPECT_TRUE(Down(15));
    m_Frame->SetWindow(nullptr);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
