// The frame's laid-out gallery screens on the headless device: gallery and replay tables, layout files and
// pictures written by the test, with the question boxes and an application base that counts its closes.
#pragma once

#include "engine/base/file/Archive.h"
#include "engine/gameframe/CgViewHandOff.h"
#include "engine/gameframe/ExecuteCgViewInnerScene.h"
#include "engine/gameframe/ExecuteCgViewScene.h"
#include "engine/gameframe/ExecutePlayViewScene.h"
#include "tests/engine/gameframe/TalkSceneFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript::Test {

// The five button states, one 8 x 8 cell each, left to right.
inline constexpr uint32_t kStateColors[5] = {0xFF800000, 0xFF008000, 0xFF000080, 0xFF808000, 0xFF808080};
inline constexpr uint32_t kKey = 0xFF00FF00;

// A gallery entry of the table: its category, thumbnail and hover names, and its pictures' first names.
struct TableEntry {
    int category;
    std::string thumbnail;
    std::string hover;
    std::vector<std::string> pictures;
};

class GalleryTest : public TalkSceneTest {
protected:
    void SetUp() override {
        TalkSceneTest::SetUp();
        GetCgViewHandOff() = CgViewHandOff();
        std::vector<uint32_t> states(40 * 8);
        std::vector<uint32_t> open(40 * 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 40; ++x) {
                const uint32_t color = kStateColors[x / 8];
                const bool rim = x % 8 == 0 || x % 8 == 7 || y == 0 || y == 7;
                states[static_cast<size_t>(y * 40 + x)] = color;
                open[static_cast<size_t>(y * 40 + x)] = rim ? color : kKey;
            }
        }
        WriteBmp("btn", 40, 8, states);
        WriteBmp("under", 40, 8, states);
        WriteBmp("over", 40, 8, open);
        WriteBmp("help", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    }
    void TearDown() override {
        GetCgViewHandOff() = CgViewHandOff();
        TalkSceneTest::TearDown();
    }

    // "cfg\cg_view.ini"; each picture's second name is empty, so its first is the one shown.
    void WriteCgTable(const std::vector<TableEntry>& entries) {
        std::string text;
        for (const TableEntry& entry : entries) {
            text += "#p " + std::to_string(entry.category) + " " + entry.thumbnail + " " + entry.hover + "\n";
            for (const std::string& picture : entry.pictures) {
                text += "x y " + picture + "\n";
            }
            text += "##\n";
        }
        m_Folder.Write("cfg/cg_view.ini", text);
    }
    // "cfg\play_view_room.ini".
    void WritePlayTable(const std::vector<TableEntry>& entries) {
        std::string text;
        for (const TableEntry& entry : entries) {
            text += "#p " + std::to_string(entry.category) + " " + entry.thumbnail + " " + entry.hover + "\n";
        }
        m_Folder.Write("cfg/play_view_room.ini", text);
    }
    // Nothing in the program writes the replay unlock flags: they come in as a saved configuration would.
    static void SetPlayViewed(GameLibrary::CConfigData& config, int n) {
        Base::File::CArchive archive(true);
        config.Serialize(archive);
        std::vector<unsigned char>& bytes = archive.GetBuffer();
        const size_t at = bytes.size() -
                          sizeof(int32_t) * (GameLibrary::CConfigData::kPlayViewFlagCount +
                                             GameLibrary::CConfigData::kSoundFlagCount) +
                          sizeof(int32_t) * static_cast<size_t>(n);
        const int32_t one = 1;
        std::memcpy(&bytes[at], &one, sizeof(one));
        archive.SetStoring(false);
        config.Serialize(archive);
    }

    // A button block: the 40 x 8 five-state picture at (x, y), with a help picture at (hx, hy) of the kind.
    static std::string Button(const std::string& tag, int x, int y, const std::string& help = "", int hx = 0,
                              int hy = 0, int kind = 0) {
        return tag + "\nbtn.bmp\n" + std::to_string(x) + "," + std::to_string(y) +
               "\n5,1\n0,0\n1,0\n2,0\n3,0\n4,0\n" + help + "\n" + std::to_string(hx) + "," +
               std::to_string(hy) + "\n0,0\n0,0\n" + std::to_string(kind) + "\n##\n";
    }
    // The grid and "#frame": cells of 10 pixels from (0, 0), thumbnails 1 pixel in, cell hover pictures at
    // (100, 60) + the cell's column and row.
    static std::string Grid(int columns, int rows, int hoverKind = 0) {
        return "#page_frame_num\n" + std::to_string(columns) + "," + std::to_string(rows) +
               "\n##\n#frame\nunder.bmp\nover.bmp\n5,1\n0,0\n1,0\n2,0\n3,0\n4,0\n5,1\n0,0\n1,0\n2,0\n3,0\n4,"
               "0\n"
               "0,0\n10,10\n0,0\n10,10\n1,1\n10,10\n100,60\n1,1\n" +
               std::to_string(hoverKind) + "\n##\n";
    }
    // The return button at (100, 0), the category buttons 1 and 2 at (80, 80) and (90, 80), and three
    // sub-page buttons from (100, 80).
    static std::string Controls() {
        return Button("#button_return", 100, 0) + Button("#button_category_page01", 80, 80) +
               Button("#button_category_page02", 90, 80) + Button("#button_sub_page01", 100, 80) +
               Button("#button_sub_page02", 110, 80) + Button("#button_sub_page03", 120, 80);
    }

    // The frame made after the tables, with the scene of the kind called from user scene 1.
    CGameFrameWithScript& StartScene(int kind) {
        CGameFrameWithScript& frame = MakeFrame();
        frame.JumpUserScene(1, 0, 0);
        Frames(1);
        frame.CallSystemScene(kind, 0, 0);
        Frames(1);
        return frame;
    }
    template <class Scene>
    Scene* SceneOf(int kind) {
        return dynamic_cast<Scene*>(m_Frame->GetSceneTaskControl().GetTaskControl().GetTask(kind));
    }
    CExecuteCgViewScene* Gallery() { return SceneOf<CExecuteCgViewScene>(kSceneCgView); }
    CExecutePlayViewScene* Replay() { return SceneOf<CExecutePlayViewScene>(kScenePlayView); }
    CExecuteCgViewInnerScene* Viewer() { return SceneOf<CExecuteCgViewInnerScene>(kSceneCgViewInner); }

    // The middle of cell k of a 10-pixel grid of the columns.
    static int CellX(int k, int columns) { return k % columns * 10 + 4; }
    static int CellY(int k, int columns) { return k / columns * 10 + 4; }
    // One frame with the pointer at (x, y) and no key.
    void HoverAt(int x, int y) {
        m_Mouse.SetPos(x, y);
        Frames(1);
    }
};

// A button counts as loaded once its picture gave it a size.
inline bool Loaded(CGameScript_ButtonSpriteTask& button) {
    const auto rect = button.GetRect();
    return rect.right > rect.left;
}

} // namespace QuonGameSDK4th::GameFrameWithScript::Test
