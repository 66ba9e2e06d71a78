// The rank-up tree on the application: a tree file and solid-colour pictures written by the test, the
// running game's values set by it, and frames of the tree recorded one by one (phase, counters, the sounds
// started and the closed marks written in that frame).
#pragma once

#include "game/story/RankUpTree.h"
#include "platform/audio/Output.h"
#include "platform/window/Constants.h"
#include "platform/window/Input.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/GamePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {

// One level's lines of a tree file: Num and Ans of the three ranks, and the two routes.
struct TreeLevelText {
    int num[3];
    int ans[3];
    int routeColumn[2] = {0, 0};
};

// Picture colours, each recognisable on the screen.
inline constexpr uint32_t kBackgroundColour = 0xFF202060u;
inline constexpr uint32_t kTitleColour = 0xFF606020u;
inline constexpr uint32_t kBandColour = 0xFF208020u;
inline constexpr uint32_t kStemColour = 0xFFC08040u;
inline constexpr uint32_t kForkColour = 0xFF40C0C0u;
inline constexpr uint32_t kRouteColour = 0xFFE02020u;
inline constexpr uint32_t kMarkColour = 0xFFF0F000u;
inline constexpr uint32_t kObtainedColour = 0xFF00A0F0u;
inline constexpr uint32_t kLockedColour = 0xFF808080u;
inline constexpr uint32_t kOverlayBackColour = 0xFF102030u;
inline constexpr uint32_t kFailureColour = 0xFFA000A0u;
// Node buttons: column k and state row give the colour; faces: column k.
inline uint32_t NodeButtonColour(int k, int row) {
    return 0xFF000000u | static_cast<uint32_t>(40 + 50 * k) << 16 |
           static_cast<uint32_t>(30 + 40 * row) << 8 | 0x10u;
}
inline uint32_t FaceColour(int k) {
    return 0xFF000000u | 0x10u << 16 | static_cast<uint32_t>(200 - 40 * k) << 8 |
           static_cast<uint32_t>(60 + 40 * k);
}
// Cells of the plate, caption, day stamp and event strip by column.
inline uint32_t CellColour(int base, int col) {
    return 0xFF000000u | static_cast<uint32_t>(base) << 16 | static_cast<uint32_t>(60 * col + 40) << 8 |
           0x80u;
}

// Cells are 40 high; their widths tell the pictures apart.
inline constexpr int kNodeCell = 40;
inline constexpr int kLockedCell = 36;
inline constexpr int kObtainedCell = 32;
inline constexpr int kMarkSize = 20;
inline constexpr int kMarkerSize = 20;
inline constexpr int kRouteWidth = 300;
inline constexpr int kRouteHeight = 140;
inline constexpr int kStampCell = 30;

struct TreeFrame {
    int32_t phase = 0;
    int32_t appear = 0;
    int32_t horizontal = 0;
    int32_t vertical = 0;
    int32_t eventAlpha = 0;
    int32_t failureAlpha = 0;
    float reveal = 0.0f;
    float stamp = 0.0f;
    // Bits: 1 stamp, 2 failure, 4 event.
    int sounds = 0;
    std::vector<int> written;
    bool done = false;
};

inline std::string TreeThree(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// The pictures both trees load, each cell a colour of its own.
inline void WriteTreePictures(const TempFolder& folder) {
    WriteGamePicture(folder, "obj/m000_000", 64, 64, kBackgroundColour);
    WriteGamePicture(folder, "obj/m000_007", 32, 16, kTitleColour);
    WriteGamePicture(folder, "obj/l005_000", 128, 32, kBandColour);
    WriteGamePicture(folder, "obj/m001_000", 3 * 40, 20, [](int x, int) { return CellColour(0x30, x / 40); });
    WriteGamePicture(folder, "obj/m001_001", 3 * 40, 20, [](int x, int) { return CellColour(0x50, x / 40); });
    for (int h = 0; h < 3; ++h) {
        for (int n = 0; n < 15; ++n) {
            const std::string suffix = "_" + TreeThree(n);
            WriteGamePicture(folder, "obj/m" + TreeThree(h + 3) + suffix, 4 * kNodeCell, 5 * kNodeCell,
                             [](int x, int y) { return NodeButtonColour(x / kNodeCell, y / kNodeCell); });
            WriteGamePicture(folder, "obj/m" + TreeThree(h + 6) + suffix, 4 * kNodeCell, kNodeCell,
                             [](int x, int) { return FaceColour(x / kNodeCell); });
        }
    }
    for (int r = 0; r < 3; ++r) {
        WriteGamePicture(folder, "obj/m008_" + TreeThree(20 + r), kLockedCell, 5 * kNodeCell, kLockedColour);
    }
    WriteGamePicture(folder, "obj/m009_000", kObtainedCell, 5 * kNodeCell, kObtainedColour);
    WriteGamePicture(folder, "obj/m010_000", 10, 20, kStemColour);
    for (int n = 1; n <= 3; ++n) {
        WriteGamePicture(folder, "obj/m010_" + TreeThree(n), 60, 10, kForkColour);
    }
    WriteGamePicture(folder, "obj/m011_000", kMarkerSize, kMarkerSize, 0xFFFFFFFFu);
    WriteGamePicture(folder, "obj/m012_000", kMarkSize, kMarkSize, kMarkColour);
    WriteGamePicture(folder, "obj/m012_001", 5 * kStampCell, kStampCell,
                     [](int x, int) { return CellColour(0x90, x / kStampCell); });
    WriteGamePicture(folder, "obj/route", kRouteWidth, kRouteHeight, kRouteColour);
    WriteGamePicture(folder, "obj/l015_000", 200, 100, kOverlayBackColour);
    WriteGamePicture(folder, "obj/l015_001", 60, 40, kFailureColour);
    WriteGamePicture(folder, "obj/l015_002", 3 * 60, 40, [](int x, int) { return CellColour(0xC0, x / 60); });
}
// The heroine's tree file with these levels (from level 0); both routes of every level are "obj\route".
inline void WriteTreeFile(const TempFolder& folder, int heroine, const std::vector<TreeLevelText>& levels) {
    static const char* const kFiles[] = {"cfg/kelune_tree.ini", "cfg/tovala_tree.ini", "cfg/pesri_tree.ini"};
    std::string text;
    for (size_t l = 0; l < levels.size(); ++l) {
        char line[96];
        const TreeLevelText& level = levels[l];
        for (int r = 0; r < 3; ++r) {
            std::snprintf(line, sizeof line, "Level%02zuRank%02dNum %d\r\nLevel%02zuRank%02dAns %d\r\n",
                          l + 1, r + 1, level.num[r], l + 1, r + 1, level.ans[r]);
            text += line;
        }
        for (int n = 0; n < 2; ++n) {
            std::snprintf(line, sizeof line,
                          "Level%02zuRedLineFile%d obj\\route.bmp\r\nLevel%02zuRedLinePos%d %d\r\n", l + 1,
                          n + 1, l + 1, n + 1, level.routeColumn[n]);
            text += line;
        }
    }
    folder.Write(kFiles[heroine], text);
}

class RankUpTreeTest : public AppTest {
protected:
    static constexpr int kStampSound = 1;
    static constexpr int kFailureSound = 2;
    static constexpr int kEventSound = 4;

    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        AppTest::SetUp();
        WritePictures();
        for (const char* name : {"se/se_zarvo003.ogg", "se/se_zarvo004.ogg", "se/se_zarvo008.ogg"}) {
            WriteSound(name);
        }
        MakeApp();
        m_App->GetConfigData().SetScreenSize(800, 450);
        // After the application: its pictures and sounds belong to the application's device and timer.
        m_Tree = std::make_unique<CRankUpTree>();
        m_Tree->SetOwner(m_App.get());
    }
    void TearDown() override {
        Platform::Window::SetKeyDown(Platform::Window::VK_SPACE, false);
        m_Tree.reset();
        AppTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }

    void WritePictures() { WriteTreePictures(m_Folder); }
    static std::string Three(int n) { return TreeThree(n); }
    void WriteTree(int heroine, const std::vector<TreeLevelText>& levels) {
        WriteTreeFile(m_Folder, heroine, levels);
    }

    QuonGameSDK4th::GameLibrary::CGameData& Data() { return m_App->GetGameData(); }
    void Set(int index, int32_t value) { Data().SetLocalSenarioData(index, value); }
    int32_t Get(int index) { return Data().GetLocalSenarioData(index); }
    static int ClosedMark(int h, int day, int r, int k) { return 2500 + 100 * h + 20 * day + 4 * r + k; }

    // The judgement's values, the day and the level's ranks passed, then Reset and OpenNow.
    void OpenJudged(int heroine, int level, int day, int ranksPassed, int judgedRank, int chosen) {
        Set(2003, day);
        Set(2005 + 5 * heroine + level, ranksPassed);
        Set(2081, judgedRank);
        Set(2082, chosen);
        m_Tree->Reset();
        m_Tree->OpenNow(heroine, level);
    }

    // One frame with OK pushed or not.
    void Step(bool ok = false) {
        namespace Win = Platform::Window;
        m_App->GetKeyboard().LockTime(0);
        Win::SetKeyDown(Win::VK_SPACE, ok);
        m_App->GetKeyboard().Update();
        m_Tree->Update();
        Win::SetKeyDown(Win::VK_SPACE, false);
        m_App->GetKeyboard().Update();
    }

    // Frames recorded until the judgement is done and then one more, or until the limit; OK is pushed in
    // the frames listed.
    std::vector<TreeFrame> Judge(int limit = 400, std::vector<int> okFrames = {}) {
        m_Tree->SetJudging(true);
        std::vector<TreeFrame> frames;
        std::vector<int32_t> before = ClosedBlock();
        for (int n = 0; n < limit; ++n) {
            const bool ok = std::find(okFrames.begin(), okFrames.end(), n) != okFrames.end();
            Step(ok);
            frames.push_back(Record(before));
            if (frames.back().done && (frames.size() >= 2 && frames[frames.size() - 2].done)) {
                break;
            }
        }
        return frames;
    }
    TreeFrame Record(std::vector<int32_t>& before) {
        TreeFrame frame;
        frame.phase = m_Tree->GetPhase();
        frame.appear = m_Tree->GetAppear().GetValue();
        frame.horizontal = m_Tree->GetHorizontal().GetValue();
        frame.vertical = m_Tree->GetVertical().GetValue();
        frame.eventAlpha = m_Tree->GetEventAlpha().GetValue();
        frame.failureAlpha = m_Tree->GetFailureAlpha().GetValue();
        const int r = Get(2081);
        const int c = Get(2082);
        frame.reveal = r >= 0 && r < 3 && c >= 0 && c < 4 ? m_Tree->GetRevealScale(r, c) : 0.0f;
        frame.stamp = m_Tree->GetStampScale();
        const struct {
            QuonGameSDK4th::Base::Sound::CSoundEx* sound;
            int bit;
        } sounds[] = {{&m_Tree->GetStampSound(), kStampSound},
                      {&m_Tree->GetFailureSound(), kFailureSound},
                      {&m_Tree->GetEventSound(), kEventSound}};
        for (const auto& entry : sounds) {
            if (entry.sound->IsPlay()) {
                frame.sounds |= entry.bit;
                entry.sound->Stop();
            }
        }
        std::vector<int32_t> after = ClosedBlock();
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] != before[i]) {
                frame.written.push_back(static_cast<int>(2500 + i));
            }
        }
        before = after;
        frame.done = m_Tree->IsDone();
        return frame;
    }
    // The closed marks and every other value from 2500 to 2799.
    std::vector<int32_t> ClosedBlock() {
        std::vector<int32_t> block;
        for (int i = 2500; i < 2800; ++i) {
            block.push_back(Get(i));
        }
        return block;
    }

    // The phases in order, each run of equal phases once.
    static std::vector<int32_t> Phases(const std::vector<TreeFrame>& frames) {
        std::vector<int32_t> phases;
        for (const TreeFrame& frame : frames) {
            if (phases.empty() || phases.back() != frame.phase) {
                phases.push_back(frame.phase);
            }
        }
        return phases;
    }
    // The frames that started a sound.
    static std::vector<int> SoundFrames(const std::vector<TreeFrame>& frames, int bit) {
        std::vector<int> at;
        for (size_t n = 0; n < frames.size(); ++n) {
            if ((frames[n].sounds & bit) != 0) {
                at.push_back(static_cast<int>(n));
            }
        }
        return at;
    }
    static std::vector<int> Written(const std::vector<TreeFrame>& frames) {
        std::vector<int> all;
        for (const TreeFrame& frame : frames) {
            all.insert(all.end(), frame.written.begin(), frame.written.end());
        }
        return all;
    }
    static int FirstDone(const std::vector<TreeFrame>& frames) {
        for (size_t n = 0; n < frames.size(); ++n) {
            if (frames[n].done) {
                return static_cast<int>(n);
            }
        }
        return -1;
    }

    std::unique_ptr<CRankUpTree> m_Tree;
};

} // namespace CorvelTest
