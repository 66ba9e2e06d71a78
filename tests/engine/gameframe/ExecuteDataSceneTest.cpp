// The save and load screen: slot numbers and files over pages, saving with and without the question, load
// mode's fade and load, the slot information's glyphs, slot files that do not load, and saves that fail.
#include "engine/gameframe/ExecuteDataScene.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "platform/fs/PathMapping.h"
#include "tests/engine/gameframe/GalleryFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::GalleryTest;

// The cell places are worked out from this, so each layout has to give its frame the same number
// of columns.
constexpr int kColumns = 3;
// Index of a scenario value that serves as a fingerprint: each test stores a different number
// there and can then tell which save a file holds.
constexpr int kMarker = 20;

std::string HostOf(const std::string& windowsPath) {
    return Platform::Fs::ToHostPath(windowsPath);
}

bool Exists(const std::string& windowsPath) {
    return std::filesystem::exists(HostOf(windowsPath));
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so callers check
// the size before they index into it.
std::string ReadHost(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts four bytes together with the lowest first, so 08 00 00 00 gives 8. The string must reach at
// least to at + 3.
int32_t Le32(const std::string& bytes, size_t at) {
    int32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value * 256 + static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

// The marker of a slot file as the game data reads it; -1 when it does not load.
int32_t MarkerOf(int64_t slot) {
    // Loads into a fresh object, so the answer comes from the file and never from the data of the
    // running frame.
    GameLibrary::CGameData data;
    return data.Load(CExecuteDataScene::SlotFile(slot)) ? data.GetLocalSenarioData(kMarker) : -1;
}

// A slot file stamped and phased as given (year, month, day, hour, minute, second, phase).
void WriteSlot(int64_t slot, std::array<int32_t, 7> stamp, int32_t marker = 0) {
    // The stamp and phase go into system values 0 to 6, in the order of the array. A failed
    // assertion returns from this helper only, and the test that called it goes on.
    GameLibrary::CGameData data;
    for (int i = 0; i < 7; ++i) {
        data.SetLocalSystemData(i, stamp[static_cast<size_t>(i)]);
    }
    data.SetLocalSenarioData(kMarker, marker);
    ASSERT_TRUE(data.Save(CExecuteDataScene::SlotFile(slot), false));
}

// Glyph i of a display is a one-pixel cell of its own colour.
uint32_t GlyphColor(int display, int glyph) {
    // Red tells the display and blue the glyph: display 3 has 3 * 60 + 40 = 220 and glyph 12 has
    // 12 * 12 + 8 = 152. One drawn pixel thus names both.
    return 0xFF000000u | static_cast<uint32_t>(display * 60 + 40) << 16 |
           static_cast<uint32_t>(glyph * 12 + 8);
}

// Runs the save and load screen in a real frame with pictures whose pixels identify themselves. A
// test writes its layout and slot files first, then opens the screen in one of its two modes and
// checks the files, the cells and the drawn pixels.
class DataSceneTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        for (int display = 0; display < 4; ++display) {
            std::vector<uint32_t> glyphs;
            for (int glyph = 0; glyph < 13; ++glyph) {
                glyphs.push_back(GlyphColor(display, glyph));
            }
            WriteBmp("glyph" + std::to_string(display), 13, 1, glyphs);
        }
        WriteBmp("bg", 4, 4, std::vector<uint32_t>(16, 0xFF404040));
        WriteQuestionBoxes();
        // The overwrite question, like the fixture's others.
        std::string body = "box.bmp\n30,30\n2,1\n1,0\n";
        // The two answers stand at x = 34 and x = 50 with their top at 40, which is why the tests
        // click at (38, 44) and (54, 44).
        for (int x : {34, 50}) {
            body += "btn.bmp\n" + std::to_string(x) + ",40\n5,1\n0 0\n1 0\n2 0\n3 0\n4 0\n";
        }
        m_Folder.Write("cfg/MessageBox.ini", "#msgbox_moresave\n" + body + "##\n");
    }

    // Cells of 10 pixels from (0, 0), thumbnails 1 pixel in.
    static std::string Frame(int columns, int rows) {
        return "#frame\n" + std::to_string(columns) + "," + std::to_string(rows) +
               "\nunder.bmp\nover.bmp\n5,1\n0,0\n1,0\n2,0\n3,0\n4,0\n5,1\n0,0\n1,0\n2,0\n3,0\n4,0\n"
               "0,0\n10,10\n0,0\n10,10\n1,1\n10,10\n##\n";
    }
    // Display d's glyph lines from its picture, then its positions on row 70 + d from x = 0 by 2.
    static std::string Digits(const std::string& tag, int display, int glyphs, int positions) {
        // Glyph lines come first and positions after them. Position 3 of display 1 ends up at x =
        // 6, y = 71.
        std::string text = tag + "\n";
        for (int glyph = 0; glyph < glyphs; ++glyph) {
            text += "glyph" + std::to_string(display) + ".bmp 13 1 " + std::to_string(glyph) + " 0\n";
        }
        for (int position = 0; position < positions; ++position) {
            text += std::to_string(position * 2) + "," + std::to_string(70 + display) + "\n";
        }
        return text + "##\n";
    }
    static std::string Displays() {
        // The phase block goes the other way round: its single position stands before the glyphs.
        std::string phase = "#number_phase\n0,73\n";
        for (int glyph = 0; glyph < 13; ++glyph) {
            phase += "glyph3.bmp 13 1 " + std::to_string(glyph) + " 0\n";
        }
        // The slot number needs just the ten digits. Date and time have three more glyphs, 10 to
        // 12, for the marks that follow their parts.
        return Digits("#number_data_no", 0, 10, 3) + Digits("#number_date", 1, 13, 11) +
               Digits("#number_time", 2, 13, 9) + phase + "##\n";
    }
    void Layout(const std::string& text) { m_Folder.Write("cfg/DataScene.ini", text); }

    // The confirmation is setting 11 and is off unless asked for, so most saves go straight
    // through. A user scene runs for one frame first, and the save or load screen is then called
    // over it.
    CGameFrameWithScript& Open(int kind, int confirm = 0) {
        CGameFrameWithScript& frame = MakeFrame({"SaveSmallImageSizeW 8", "SaveSmallImageSizeH 6"});
        frame.GetConfigData().SetConfigData(11, confirm);
        frame.JumpUserScene(1, 0, 0);
        Frames(1);
        frame.CallSystemScene(kind, 0, 0);
        Frames(1);
        return frame;
    }
    CExecuteDataScene* Data() {
        // Tries both kinds, so tests need not say in which mode the screen was opened. Gives null
        // when neither is there.
        for (int kind : {kSceneSave, kSceneLoad}) {
            if (auto* scene = SceneOf<CExecuteDataScene>(kind)) {
                return scene;
            }
        }
        return nullptr;
    }
    void ClickCell(int k) { ClickAt(CellX(k, kColumns), CellY(k, kColumns)); }
    // Frames until the question box stops moving.
    void Settle() {
        // The limit of 120 frames keeps a box that never comes to rest from hanging the test.
        for (int i = 0; i < 120 && Data()->GetMessageBox()->IsAnimating(); ++i) {
            Frames(1);
        }
    }
};

TEST_F(DataSceneTest, ASaveOnAnEmptySlotWritesItsFileThenItsThumbnailAndThePageShowsIt) {
    Layout(Frame(kColumns, 2) + Controls());
    Open(kSceneSave);
    CExecuteDataScene* scene = Data();
    ASSERT_NE(scene, nullptr);
    // Pages count from 0 and hold 3 * 2 cells, while slot numbers start at 1. Cell 4 of page 1 is
    // therefore slot 1 * 6 + 4 + 1 = 11.
    scene->ShowPage(1);
    EXPECT_EQ(scene->GetSlotNumber(0), 7);
    EXPECT_EQ(scene->GetSlotNumber(4), 11);
    const auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWith(CExecuteDataScene::SlotFile(11), "\\save\\save011.sav"));
    EXPECT_TRUE(endsWith(CExecuteDataScene::ThumbnailFile(11), "\\save\\save011.bmp"));
    // The number is filled up to three digits but not cut down to them.
    EXPECT_TRUE(endsWith(CExecuteDataScene::SlotFile(1234), "\\save\\save1234.sav"));
    EXPECT_FALSE(scene->GetSlot(4)->saved);

    m_Frame->GetGameData().SetLocalSenarioData(kMarker, 11);
    ClickCell(4);
    EXPECT_EQ(MarkerOf(11), 11);
    const std::string bmp = ReadHost(HostOf(CExecuteDataScene::ThumbnailFile(11)));
    // File and info header of a bitmap take 54 bytes together. Width, height and bits per pixel
    // stand at 18, 22 and 28 in them.
    ASSERT_GE(bmp.size(), 54U);
    EXPECT_EQ(Le32(bmp, 18), 8);
    EXPECT_EQ(Le32(bmp, 22), 6); // bottom-up
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
    ASSERT_TRUE(scene->GetSlot(4)->saved);
    EXPECT_GE(scene->GetSlot(4)->stamp[0], 2000);
    EXPECT_TRUE(scene->GetCell(4)->thumbnail.IsLoaded());
    EXPECT_EQ(scene->GetHoveredCell(), 4);
    EXPECT_FALSE(scene->GetCell(4)->over.IsPush());

    // Cell 4 of this page is slot 5. It has to be empty still, which shows that the save went by
    // the slot number and not by the cell.
    scene->ShowPage(0);
    EXPECT_FALSE(scene->GetSlot(4)->saved);
    EXPECT_FALSE(Exists(CExecuteDataScene::SlotFile(5)));
}

TEST_F(DataSceneTest, ASaveOverAUsedSlotAsksOnlyWithTheConfirmationSetting) {
    struct Case {
        int confirm;
        int answerX; // 0: no question expected
        int32_t expected;
    };
    // Agreeing at x = 38 writes the new marker 2, declining at x = 54 keeps the old 1, and without
    // the confirmation the save goes ahead unasked.
    for (const Case& c : {Case{1, 38, 2}, Case{1, 54, 1}, Case{0, 0, 2}}) {
        SCOPED_TRACE(c.confirm * 100 + c.answerX);
        Layout(Frame(kColumns, 2));
        // Written again in each round, as a round before may have saved over it.
        WriteSlot(1, {2025, 1, 1, 0, 0, 0, 0}, 1);
        Open(kSceneSave, c.confirm);
        CExecuteDataScene* scene = Data();
        ASSERT_TRUE(scene->GetSlot(0)->saved);
        m_Frame->GetGameData().SetLocalSenarioData(kMarker, 2);
        ClickCell(0);
        if (c.answerX != 0) {
            EXPECT_TRUE(scene->GetMessageBox()->IsVisible());
            // While the question stands, nothing has been written yet.
            EXPECT_EQ(MarkerOf(1), 1);
            Settle();
            ClickAt(c.answerX, 44);
            Frames(1);
            // The cell's button comes up after either answer, not just after a save.
            EXPECT_FALSE(scene->GetCell(0)->over.IsPush());
        } else {
            EXPECT_FALSE(scene->GetMessageBox()->IsVisible());
        }
        EXPECT_EQ(MarkerOf(1), c.expected);
        m_Frame.reset();
    }
}

TEST_F(DataSceneTest, LoadModeDisablesEmptySlotsAndLoadsAfterItsFade) {
    Layout(Frame(kColumns, 2));
    WriteSlot(2, {2025, 3, 7, 9, 5, 3, 0}, 77);
    Open(kSceneLoad);
    CExecuteDataScene* scene = Data();
    ASSERT_NE(scene, nullptr);
    // Cell 0 is slot 1, which has no file. Cell 1 is slot 2, the one written above.
    EXPECT_TRUE(scene->GetCell(0)->over.IsDisable());
    EXPECT_FALSE(scene->GetCell(1)->over.IsDisable());

    ClickCell(0);
    EXPECT_FALSE(scene->IsLoading());
    m_Mouse.SetPos(CellX(1, kColumns), CellY(1, kColumns));
    // The key arrives in the same frame as the pointer's move, so the hovered cell has to be found
    // before the key is handled. It is cleared afterwards, or it would stay down in the frames
    // that follow.
    m_Keyboard.m_Next = {kEnter};
    Frames(1);
    m_Keyboard.m_Next.clear();
    ASSERT_TRUE(scene->IsLoading());
    // The pointer over another slot changes nothing while the fade runs.
    m_Mouse.SetPos(CellX(0, kColumns), CellY(0, kColumns));
    // The load comes with the 60th frame of the fade. After 59 the old game data must still be in
    // place.
    Frames(59);
    EXPECT_NE(m_Frame->GetGameData().GetLocalSenarioData(kMarker), 77);
    EXPECT_EQ(scene->GetHoveredCell(), 1);
    Frames(1);
    EXPECT_EQ(m_Frame->GetGameData().GetLocalSenarioData(kMarker), 77);
}

TEST_F(DataSceneTest, TheHoveredSlotShowsItsNumberDateTimeAndPhaseWithoutLeadingZeros) {
    Layout(Frame(kColumns, 2) + Displays());
    WriteSlot(7, {2025, 3, 7, 9, 5, 3, 3});
    WriteSlot(8, {2024, 12, 31, 23, 59, 48, 0});
    Open(kSceneSave);
    CExecuteDataScene* scene = Data();
    scene->ShowPage(1);
    const auto glyphAt = [&](int display, int position) { return DrawnAt(position * 2, 70 + display); };
    // A place that no display covers gives the colour to expect where a glyph is left out.
    const uint32_t empty = DrawnAt(0, 90);

    EXPECT_EQ(glyphAt(0, 0), empty); // nothing without a hovered slot
    HoverAt(CellX(0, kColumns), CellY(0, kColumns));
    ASSERT_EQ(scene->GetHoveredCell(), 0);
    // Digits run from the units upwards. The slot number keeps its zeros, so 7 fills all three
    // places, while in date and time a missing tens digit stays blank.
    const std::vector<int> number = {7, 0, 0};
    // 2025-03-07 as 5 2 0 2 and mark 10, then 3, a blank and mark 11, then 7, a blank and mark 12.
    // The time 9:05:03 is laid out in the same way.
    const std::vector<int> date = {5, 2, 0, 2, 10, 3, -1, 11, 7, -1, 12};
    const std::vector<int> time = {9, -1, 10, 5, -1, 11, 3, -1, 12};
    const std::vector<std::vector<int>> displays = {number, date, time, {3}};
    for (int d = 0; d < 4; ++d) {
        for (size_t p = 0; p < displays[static_cast<size_t>(d)].size(); ++p) {
            const int glyph = displays[static_cast<size_t>(d)][p];
            EXPECT_EQ(glyphAt(d, static_cast<int>(p)), glyph < 0 ? empty : GlyphColor(d, glyph))
                << d << " " << p;
        }
    }
    HoverAt(CellX(1, kColumns), CellY(1, kColumns));
    // Month 12 and day 31 fill both of their places, so no position of the date is blank this
    // time.
    const std::vector<int> date2 = {4, 2, 0, 2, 10, 2, 1, 11, 1, 3, 12};
    for (size_t p = 0; p < date2.size(); ++p) {
        EXPECT_EQ(glyphAt(1, static_cast<int>(p)), GlyphColor(1, date2[p])) << p;
    }
    EXPECT_EQ(glyphAt(0, 0), GlyphColor(0, 8));
    // An empty slot shows nothing.
    HoverAt(CellX(2, kColumns), CellY(2, kColumns));
    EXPECT_EQ(glyphAt(0, 0), empty);
}

TEST_F(DataSceneTest, DamagedTruncatedAndForeignSlotFilesShowAsEmptySlots) {
    Layout(Frame(kColumns, 2));
    WriteSlot(1, {2025, 1, 1, 0, 0, 0, 0});
    const std::string good = ReadHost(HostOf(CExecuteDataScene::SlotFile(1)));
    std::string damaged = good;
    // A byte of the stream's checksum: a flip elsewhere can leave a stream that still unpacks to the same
    // record, depending on what the record's date made the packer write.
    damaged[damaged.size() - 5] = static_cast<char>(damaged[damaged.size() - 5] ^ 0x5A);
    const std::filesystem::path folder =
        std::filesystem::path(HostOf(CExecuteDataScene::SlotFile(1))).parent_path();
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    // Slots 2 to 5 each fail in another way: cut in half, one byte changed, plain text and no
    // content. Slot 6 has no file at all, and the loop below expects the same result for all five.
    write("save002.sav", good.substr(0, good.size() / 2));
    write("save003.sav", damaged);
    write("save004.sav", "#frame\nnot a save\n");
    write("save005.sav", "");
    Open(kSceneLoad);
    CExecuteDataScene* scene = Data();
    EXPECT_TRUE(scene->GetSlot(0)->saved);
    for (int k = 1; k < 6; ++k) {
        EXPECT_FALSE(scene->GetSlot(k)->saved) << k;
        EXPECT_TRUE(scene->GetCell(k)->over.IsDisable()) << k;
    }
}

TEST_F(DataSceneTest, ASaveThatCannotBeWrittenIsLoggedAndLeavesTheOldSlotAndThumbnail) {
    Layout(Frame(kColumns, 2));
    WriteSlot(1, {2025, 1, 1, 0, 0, 0, 0}, 1);
    const std::string thumbnail = HostOf(CExecuteDataScene::ThumbnailFile(1));
    std::ofstream(thumbnail, std::ios::binary) << "old thumbnail";
    Open(kSceneSave);
    CExecuteDataScene* scene = Data();
    ASSERT_TRUE(scene->GetSlot(0)->saved);
    // The user data folder now lies below a plain file.
    m_Data.Write("blocker", "a file");
    // No folder can be made or opened below a plain file, so the save fails whatever rights the
    // test runs with.
    m_DataHome.Set((m_Data.Host() / "blocker").c_str());
    m_Frame->GetGameData().SetLocalSenarioData(kMarker, 2);
    // Set up just before the click, so that the lines found belong to the save.
    CorvelTest::LogCapture log;
    ClickCell(0);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("failed") != std::string::npos;
    }));
    // The folder has to be back before MarkerOf runs, because that looks up the slot's path again.
    // The thumbnail's host path was worked out earlier and still holds.
    m_DataHome.Set(m_Data.Host().c_str());
    EXPECT_EQ(MarkerOf(1), 1);
    EXPECT_EQ(ReadHost(thumbnail), "old thumbnail");
}

TEST_F(DataSceneTest, AThumbnailThatFailsAfterItsSlotFileLeavesTheNewSaveWithoutTheOldPicture) {
    Layout(Frame(kColumns, 2));
    WriteSlot(1, {2025, 1, 1, 0, 0, 0, 0}, 1);
    const std::string thumbnail = HostOf(CExecuteDataScene::ThumbnailFile(1));
    std::ofstream(thumbnail, std::ios::binary) << "old thumbnail";
    // Without a thumbnail size the frame captures no picture, so only the thumbnail's write fails.
    MakeFrame({"SaveSmallImageSizeW 0", "SaveSmallImageSizeH 0"}).GetConfigData().SetConfigData(11, 0);
    m_Frame->JumpUserScene(1, 0, 0);
    Frames(1);
    m_Frame->CallSystemScene(kSceneSave, 0, 0);
    Frames(1);
    CExecuteDataScene* scene = Data();
    ASSERT_TRUE(scene->GetSlot(0)->saved);
    m_Frame->GetGameData().SetLocalSenarioData(kMarker, 2);
    CorvelTest::LogCapture log;
    ClickCell(0);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // The message names the picture and not the slot file, so the failure is placed at the
        // second of the two writes.
        return line.find("save001.bmp") != std::string::npos;
    }));
    EXPECT_EQ(MarkerOf(1), 2);
    // The old picture belonged to the save that was just replaced. Left in place, it would show
    // the wrong scene for the new one.
    EXPECT_FALSE(std::filesystem::exists(thumbnail));
    EXPECT_TRUE(scene->GetSlot(0)->saved);
    EXPECT_FALSE(scene->GetCell(0)->thumbnail.IsLoaded());
}

TEST_F(DataSceneTest, APhaseBlockPastTheGlyphTableKeepsItsFirstGlyphsAndTheFileGoesOn) {
    std::string phase = "#number_phase\n0,73\n";
    // More lines than the glyph table takes. The columns repeat after 13, so glyph 12 has its own
    // colour.
    for (int glyph = 0; glyph < 230; ++glyph) {
        phase += "glyph3.bmp 13 1 " + std::to_string(glyph % 13) + " 0\n";
    }
    Layout(phase + "##\n" + Frame(kColumns, 2));
    WriteSlot(1, {2025, 1, 1, 0, 0, 0, 12});
    Open(kSceneSave);
    CExecuteDataScene* scene = Data();
    // The frame block stands after the overlong one, so its 3 * 2 cells show that reading went on
    // at the right line.
    EXPECT_EQ(scene->GetCellsPerPage(), 6);
    HoverAt(CellX(0, kColumns), CellY(0, kColumns));
    EXPECT_EQ(DrawnAt(0, 73), GlyphColor(3, 12));
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
