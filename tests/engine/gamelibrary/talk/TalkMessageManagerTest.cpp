// The message manager's settings: the keys of init.ini scaled at each screen size, the text styles, the
// play-view keys, the button declaration file and its slot table, and the layout reload.
#include "tests/engine/gamelibrary/talk/TalkMessageManagerFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

// The size keys are scaled by window type: 200 becomes 200, 160 or 125, factors of 1, 0.8 and
// 0.625. The result drops its fraction, so 100 at 0.625 is 62.5 and reads as 62. On the square
// types 10 to 12, MsgWinSquareMovement is scaled the same way and added to y only. Position and
// offset are cut separately, so type 12 expects y = 62 + 62 = 124, not the 125 that scaling their
// sum of 200 would give.
TEST_F(TalkMessageManagerTest, PositionsScaleAtEachWidthAndMoveDownByTheSquareOffsetOnA4To3Screen) {
    const std::string button = Solid("b", 8, 8, 0xFFFF0000);
    // The button sits at 100,100 like the name text, so one expected value serves both and shows
    // that declaration file positions go through the same scale and offset as the ini keys.
    m_Folder.Write("decl.txt", Block("#inner", "Save", button, 0, 100, 100));
    WriteIni("MsgNamePosX 100\nMsgNamePosY 100\nMsgStringPosX 200\nMsgStringPosY 40\nMsgFontSize 100\n"
             "MsgWinSquareMovement 100\nMsgButtonDeclFilename " +
             m_Folder.Windows("decl.txt") + "\n");
    struct Case {
        int type, square, scaled100, scaled200, scaled40, offset;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 100, 200, 40, 0},
                                           {1, 0, 80, 160, 32, 0},
                                           {2, 0, 62, 125, 25, 0},
                                           {10, 1, 100, 200, 40, 100},
                                           {11, 1, 80, 160, 32, 80},
                                           {12, 1, 62, 125, 25, 62}}) {
        // Window type and setting 52 have to be in place before Make, because the scale is worked
        // out while the manager is set up. Changing them later has no effect until the layout is
        // reloaded.
        SetWindowType(c.type);
        m_Config.SetConfigData(52, c.square);
        CTalkMessageManager& manager = Make();
        CTalkMsgTask& task = manager.GetMsgTask();
        EXPECT_EQ(task.GetNameText().GetPos().x, c.scaled100) << c.type;
        EXPECT_EQ(task.GetNameText().GetPos().y, c.scaled100 + c.offset) << c.type;
        EXPECT_EQ(task.GetMessageText().GetPos().x, c.scaled200) << c.type;
        EXPECT_EQ(task.GetMessageText().GetPos().y, c.scaled40 + c.offset) << c.type;
        EXPECT_EQ(task.GetMessageText().GetFontInfo().m_Height, c.scaled100) << c.type;
        // Slot 20 is the first of the #inner bank and id 0 is Save. The assertion stops the test
        // before GetButton(20) is read for a button that was not declared.
        ASSERT_EQ(manager.GetButtonSlot(0), 20);
        int x = 0, y = 0;
        manager.GetWinTask().GetButton(20)->GetPos(&x, &y);
        EXPECT_EQ(x, c.scaled100) << c.type;
        EXPECT_EQ(y, c.scaled100 + c.offset) << c.type;
    }
}

// Name and message text share the shadow keys but have their own colours, while the log has its
// own colour, shadow and brightness keys. Font, interval and limit keys reach all three. The
// name's red of 511 is 0x1FF, whose low byte 0xFF gives 0xFFFF0001; the alpha byte is 0xFF in each
// result.
TEST_F(TalkMessageManagerTest, TheThreeTextStylesTakeTheirColoursAndShareTheFontKeys) {
    WriteIni(
        "MsgFont 1\nMsgFontQuality 4\nMsgFontType 2\nMsgFontSize 24\n"
        "MsgColorR 0x11\nMsgColorG 34\nMsgColorB 51\nMsgNameColorR 511\nMsgNameColorG 0\nMsgNameColorB 1\n"
        "MsgShadowColorR 1\nMsgShadowColorG 2\nMsgShadowColorB 3\nMsgShadowBright 7\n"
        "MsgLogColorR 9\nMsgLogColorG 8\nMsgLogColorB 7\nMsgLogShadowColorR 4\nMsgLogShadowColorG 5\n"
        "MsgLogShadowColorB 6\nMsgLogShadowBright 3\nMsgCharInterval 2\nMsgLineInterval 5\n"
        "MsgMaxCharNum 30\nMsgMaxLineNum 3\nMsgStringPosX 10\nMsgStringPosY 20\n");
    CTalkMessageManager& manager = Make();
    // The log builds its rows when it opens, from the messages it holds by then. The message must
    // therefore be added before Open, or there is no row whose text style can be checked.
    manager.GetLogTask().Init();
    manager.GetLogTask().AddMessage(Message("log"));
    manager.GetLogTask().Open();
    // GetRow(0) is dereferenced in the case list below, so a missing row has to end the test here.
    ASSERT_EQ(manager.GetLogTask().GetRowCount(), 1);
    struct Case {
        const char* what;
        // A reference, so the checks read the manager's live text objects rather than copies. The
        // cases must not be used after the manager is replaced.
        GameBase::CStringTexture& text;
        uint32_t color, shadow;
        int bright;
    };
    // "0x11" reads 0 as "%d"; only the low byte of each colour key counts.
    for (const Case& c : {Case{"name", manager.GetMsgTask().GetNameText(), 0xFFFF0001, 0xFF010203, 7},
                          Case{"text", manager.GetMsgTask().GetMessageText(), 0xFF002233, 0xFF010203, 7},
                          Case{"log", manager.GetLogTask().GetRow(0)->text, 0xFF090807, 0xFF040506, 3}}) {
        EXPECT_EQ(c.text.GetColor(), c.color) << c.what;
        EXPECT_EQ(c.text.GetShadowColor(), c.shadow) << c.what;
        EXPECT_EQ(c.text.GetShadowBright(), c.bright) << c.what;
        EXPECT_EQ(c.text.GetFontQuality(), 4) << c.what;
        EXPECT_EQ(c.text.GetFontType(), 2) << c.what;
        EXPECT_EQ(c.text.GetFontInfo().m_Height, 24) << c.what;
        EXPECT_EQ(c.text.GetEdgeSizeSetting().x, 1) << c.what;
        EXPECT_EQ(c.text.GetEdgeSizeSetting().y, 1) << c.what;
        EXPECT_EQ(c.text.GetCharInterval(), 2) << c.what;
        EXPECT_EQ(c.text.GetLineInterval(), 5) << c.what;
        EXPECT_EQ(c.text.GetMaxCharNum(), 30) << c.what;
        EXPECT_EQ(c.text.GetMaxLineNum(), 3) << c.what;
    }
    EXPECT_EQ(manager.GetMsgTask().GetMessageText().GetPos().x, 10);
    EXPECT_EQ(manager.GetMsgTask().GetMessageText().GetPos().y, 20);
}

// With no keys to read, numbers stay 0 and the colour is plain black with full alpha. The log
// capacity of 60 does not depend on the file and also appears in the captured data.
TEST_F(TalkMessageManagerTest, WithoutInitIniNothingIsSubstitutedAndNoButtonIsDeclared) {
    CTalkMessageManager& manager = Make();
    GameBase::CStringTexture& text = manager.GetMsgTask().GetMessageText();
    EXPECT_EQ(text.GetColor(), 0xFF000000u);
    EXPECT_EQ(text.GetFontInfo().m_Height, 0);
    EXPECT_EQ(text.GetMaxCharNum(), 0);
    // The loop runs one id past either end of the table. Both -1 and kButtonIdCount must answer
    // -1, the same as an id without a button, instead of reading outside the table.
    for (int id = -1; id <= CTalkMessageManager::kButtonIdCount; ++id) {
        EXPECT_EQ(manager.GetButtonSlot(id), -1) << id;
    }
    EXPECT_EQ(manager.GetLogTask().GetCapacity(), 60);
    EXPECT_EQ(manager.CaptureData().m_LogCapacity, 60);
    manager.ShowWindowNow();
    manager.Update();
    DrawWith([&] { manager.Draw(); });
    EXPECT_EQ(At(5, 5), 0x000000u) << "no window image";
}

// Save is id 0 and Load is id 1, and each file declares only one of them, so the slot table shows
// which file was read. MsgWinButtonPlateDisable hides the normal plate but must leave the
// play-view plate visible.
TEST_F(TalkMessageManagerTest, ThePlayViewManagerTakesThePlayViewPlateAndDeclarationFile) {
    const std::string button = Solid("b", 8, 8, 0xFFFFFFFF);
    m_Folder.Write("normal.txt", Block("#under", "Save", button));
    m_Folder.Write("view.txt", Block("#under", "Load", button));
    WriteIni("MsgButtonDeclFilename " + m_Folder.Windows("normal.txt") + "\nMsgButtonPlayViewDeclFilename " +
             m_Folder.Windows("view.txt") + "\nMsgWinButtonPlateFilename " + Solid("p", 16, 16, 0xFFFF0000) +
             "\nMsgWinButtonPlatePlayViewFilename " + Solid("v", 16, 16, 0xFF00FF00) +
             "\nMsgWinButtonPlatePosX 0\nMsgWinButtonPlatePosY 0\nMsgWinButtonPlatePlayViewPosX 40\n"
             "MsgWinButtonPlatePlayViewPosY 40\nMsgWinButtonPlateDisable 1\n");
    struct Case {
        bool playView;
        int save, load;
        uint32_t at0, at48;
    };
    // The point 12,12 lies in the 16 by 16 normal plate at 0,0, and 48,48 lies in the play-view
    // plate at 40,40. The two squares do not overlap, so each pixel speaks for one plate.
    for (const Case& c : {Case{false, 0, -1, 0x000000, 0x000000}, Case{true, -1, 0, 0x000000, 0x00FF00}}) {
        CTalkMessageManager& manager = Make(c.playView);
        EXPECT_EQ(manager.GetButtonSlot(0), c.save) << c.playView;
        EXPECT_EQ(manager.GetButtonSlot(1), c.load) << c.playView;
        manager.GetWinTask().ShowNow();
        // The plate is shown by a call of its own; without it a black pixel would not prove that
        // the disable key works.
        manager.GetWinTask().ShowPlateNow();
        DrawWith([&] { manager.Draw(); });
        EXPECT_EQ(At(12, 12), c.at0) << c.playView << ": the normal plate is disabled";
        EXPECT_EQ(At(48, 48), c.at48) << c.playView;
    }
}

// One declaration file and what it must produce. idSlots pairs a button id with its slot, or -1
// for none. hover is a complete list: a slot missing from it must have no hover motion. created is
// only a sample, and a slot left out of it is not checked.
struct DeclCase {
    const char* what;
    std::string file;
    std::vector<std::pair<int, int>> idSlots;
    std::vector<int> hover;
    std::vector<int> created;
};

// Slots are handed out per bank in block order: #under counts from 0, #inner from 20 and #under2
// from 40. The ids come from the names and are independent of that order, so Skip, id 7, takes
// slot 1 although Auto, id 6, is declared later in another bank.
TEST_F(TalkMessageManagerTest, TheDeclarationFileFillsTheBanksAndTheSlotTable) {
    const std::string b = Solid("b", 8, 8, 0xFFFFFFFF);
    const std::string h = Solid("h", 8, 8, 0xFFFFFFFF);
    const std::string hover = h + "\n4,4\n1,1\n0,0\n1\n";
    // In the skipped-lines case, "#under Load" stands inside a block that has not met its ## yet,
    // so it opens no new block: Load keeps -1 and the following Exit gets slot 1. An unknown name
    // still uses up a slot, which pushes Save to slot 1. For the cut block only the slot is
    // checked, not whether the button was created.
    const std::vector<DeclCase> cases = {
        {"each kind in its own bank, in block order; Skip before Auto",
         Block("#under", "Save", b) + Block("#inner", "Load", b) + Block("#under", "Skip", b) +
             Block("#under2", "Title", b) + Block("#inner", "Auto", b),
         {{0, 0}, {1, 20}, {7, 1}, {10, 40}, {6, 21}},
         {},
         {0, 1, 20, 21, 40}},
        {"a block ended by ## after line 10 has no hover image",
         Block("#under", "Save", b, 0, 0, 0, "##\n") + Block("#under", "Load", b, 0, 0, 0, hover + "##\n"),
         {{0, 0}, {1, 1}},
         {1},
         {0, 1}},
        {"line 16 is read and the lines after it skipped up to ##",
         Block("#under", "Save", b, 0, 0, 0, hover + "text\n#under Load\nDisableWaitMark\n##\n") +
             Block("#under", "Exit", b),
         {{0, 0}, {1, -1}, {11, 1}},
         {0},
         {0, 1}},
        {"a block cut by the end of the file still makes its button",
         "#under Voice\n" + b + "\n0\n5,5\n",
         {{13, 0}},
         {},
         {}},
        {"an unknown name makes a button no id points to",
         Block("#under", "Nope", b) + Block("#under", "Save", b),
         {{0, 1}},
         {},
         {0, 1}},
        {"other lines are skipped", "junk line\n##\n" + Block("#under", "Comment", b), {{16, 0}}, {}, {0}},
        {"a missing file declares nothing", "", {{0, -1}}, {}, {}},
    };
    for (const DeclCase& c : cases) {
        // The cases share one folder, so the file left by the case before must be deleted, or the
        // missing-file case would read that one.
        if (c.file.empty()) {
            std::filesystem::remove(m_Folder.Host() / "decl.txt");
        } else {
            m_Folder.Write("decl.txt", c.file);
        }
        WriteIni("MsgButtonDeclFilename " + m_Folder.Windows("decl.txt") + "\n");
        CTalkMessageManager& manager = Make();
        for (const auto& [id, slot] : c.idSlots) {
            EXPECT_EQ(manager.GetButtonSlot(id), slot) << c.what << ": id " << id;
        }
        for (int slot : c.created) {
            EXPECT_TRUE(manager.GetWinTask().GetButton(slot)->IsCreate()) << c.what << ": slot " << slot;
        }
        for (int slot : c.hover) {
            EXPECT_NE(manager.GetWinTask().GetHoverMotion(slot), nullptr) << c.what << ": slot " << slot;
        }
        // Walks the whole table so that a hover image carried over from one block to the next, or
        // put in the wrong slot, is caught.
        for (int slot = 0; slot < CTalkMsgWinTask::kButtonCount; ++slot) {
            if (std::find(c.hover.begin(), c.hover.end(), slot) == c.hover.end()) {
                EXPECT_EQ(manager.GetWinTask().GetHoverMotion(slot), nullptr) << c.what << ": slot " << slot;
            }
        }
    }
}

// The four blocks land in slots 0 to 3 in order, with types 0, 1, 2 and 7. Type 1 adds automatic
// push-up and type 2 adds the pushed hit test, while 7 is not a known type and must leave the
// button's switches alone.
TEST_F(TalkMessageManagerTest, TheButtonTypeSetsThePushSwitches) {
    const std::string b = Solid("b", 8, 8, 0xFFFFFFFF);
    m_Folder.Write("decl.txt", Block("#under", "Save", b, 0) + Block("#under", "Load", b, 1) +
                                   Block("#under", "Auto", b, 2) + Block("#under", "Skip", b, 7));
    WriteIni("MsgButtonDeclFilename " + m_Folder.Windows("decl.txt") + "\n");
    CTalkMessageManager& manager = Make();
    // An untouched button supplies the expected values for the unknown type, so the test follows
    // the class if its defaults change.
    GameBase::CButton defaults;
    struct Case {
        int slot;
        bool autoPushUp, released, pushed;
    };
    for (const Case& c :
         {Case{0, false, true, false}, Case{1, true, true, false}, Case{2, false, true, true},
          Case{3, defaults.IsAutoPushUp(), defaults.IsEnableIntersect(), defaults.IsEnablePushIntersect()}}) {
        GameBase::CButton& button = *manager.GetWinTask().GetButton(c.slot);
        EXPECT_EQ(button.IsAutoPushUp(), c.autoPushUp) << c.slot;
        EXPECT_EQ(button.IsEnableIntersect(), c.released) << c.slot;
        EXPECT_EQ(button.IsEnablePushIntersect(), c.pushed) << c.slot;
    }
}

TEST_F(TalkMessageManagerTest, BlocksPastTheTwentiethOfAKindAreIgnoredAndLogged) {
    const std::string b = Solid("b", 8, 8, 0xFFFFFFFF);
    std::string file;
    // Fills slots 0 to 19 and 40 to 59. The next block of either kind has no slot left, and a slot
    // counter that ran on would put Save into slot 20, which belongs to the #inner bank.
    for (int i = 0; i < 20; ++i) {
        file += Block("#under", "X", b) + Block("#under2", "X", b);
    }
    file += Block("#under", "Save", b) + Block("#under2", "Load", b) + Block("#inner", "Exit", b);
    m_Folder.Write("decl.txt", file);
    WriteIni("MsgButtonDeclFilename " + m_Folder.Windows("decl.txt") + "\n");
    // The capture must exist before Make, since the declaration file is read and the dropped
    // blocks are logged there.
    CorvelTest::LogCapture log;
    CTalkMessageManager& manager = Make();
    EXPECT_EQ(manager.GetButtonSlot(0), -1);
    EXPECT_EQ(manager.GetButtonSlot(1), -1);
    EXPECT_EQ(manager.GetButtonSlot(11), 20) << "the inner bank is untouched";
    EXPECT_TRUE(manager.GetWinTask().GetButton(59)->IsCreate());
    int named = 0;
    // Counts only lines that carry both the file's path and the name of a dropped button, so other
    // log output does not disturb the total. Two dropped blocks give two lines.
    for (const std::string& line : log.Lines()) {
        named += line.find(m_Folder.Windows("decl.txt")) != std::string::npos &&
                 (line.find("Save") != std::string::npos || line.find("Load") != std::string::npos);
    }
    EXPECT_EQ(named, 2);
}

// A reload overwrites the slots of the ids the new file declares and does not clear the table
// first. After the play-view file, Save and Load both point to slot 20, which now holds the button
// at 200,200.
TEST_F(TalkMessageManagerTest, ReloadingTheLayoutKeepsTheSlotsOfUndeclaredIds) {
    const std::string b = Solid("b", 8, 8, 0xFFFFFFFF);
    m_Folder.Write("normal.txt", Block("#under", "Save", b) + Block("#inner", "Load", b, 0, 100, 100));
    m_Folder.Write("view.txt", Block("#inner", "Save", b, 0, 200, 200));
    WriteIni("MsgButtonDeclFilename " + m_Folder.Windows("normal.txt") + "\nMsgButtonPlayViewDeclFilename " +
             m_Folder.Windows("view.txt") + "\n");
    CTalkMessageManager& manager = Make();
    ASSERT_EQ(manager.GetButtonSlot(0), 0);
    ASSERT_EQ(manager.GetButtonSlot(1), 20);

    manager.ReloadWindowLayout(1);
    EXPECT_EQ(manager.GetButtonSlot(0), 20) << "declared again";
    EXPECT_EQ(manager.GetButtonSlot(1), 20) << "kept";
    int x = 0, y = 0;
    manager.GetWinTask().GetButton(20)->GetPos(&x, &y);
    EXPECT_EQ(x, 200) << "slot 20 made again from the play-view file";

    // A new window type takes effect with the reload: Load's x of 100 at the 0.8 scale is 80. Save
    // returns to slot 0 because the normal file declares it in #under.
    SetWindowType(1);
    manager.ReloadWindowLayout(0);
    EXPECT_EQ(manager.GetButtonSlot(0), 0);
    manager.GetWinTask().GetButton(20)->GetPos(&x, &y);
    EXPECT_EQ(x, 80) << "the scale is computed again";
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
