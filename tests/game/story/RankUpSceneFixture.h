// The rank-up scene in a story frame: the trees' pictures and files, the devil strips, the screen's pictures
// (each cell a colour of its own), question files for levels 0 to 3 (level 4 has none) and the sounds, all
// written by the test; the scene's frames recorded one by one.
#pragma once

#include "game/story/RankUpScene.h"
#include "tests/game/story/RankUpTreeFixture.h"
#include "tests/game/story/StorySceneFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {

inline constexpr uint32_t kRankUpBackground = 0xFF102030u;
inline constexpr uint32_t kRankUpRaster = 0xFF20C040u;
inline constexpr uint32_t kRankUpPanelBack = 0xFF603010u;
inline constexpr uint32_t kRankUpPanelFront = 0xFF3050A0u;
inline constexpr uint32_t kRankUpLowerBand = 0xFF909090u;
inline constexpr int kDigitCell = 16;
// Cell bases of the grids.
inline constexpr int kDigits1Base = 0x20;
inline constexpr int kDigits2Base = 0x60;
inline constexpr int kLevelNumberBase = 0x40;
inline constexpr int kWords1Base = 0x70;
inline constexpr int kWords2Base = 0x80;
// Devil strips: back strip n fills its cells with this colour.
inline uint32_t DevilColour(int strip) {
    return Rgb(0x30 + 0x20 * strip, 0x10, 0xC0);
}

// The answer panel of rank r of heroine h at a level, as the test's question files have it.
inline int32_t TestAnswer(int h, int level, int r) {
    return (h + r + level + 1) % 3;
}

// One frame of the scene as the test saw it after its update.
struct RankUpFrame {
    int32_t state = 0;
    int32_t breakState = 0;
    bool breakDone = false;
    bool treeShown = false;
    bool treeDone = false;
    bool devilShown = false;
    // The story's step machine queued a change in this frame.
    bool stepped = false;
};

class RankUpSceneTest : public StorySceneTest {
protected:
    void SetUp() override {
        StorySceneTest::SetUp();
        WriteTreePictures(m_Folder);
        const std::vector<TreeLevelText> levels(5, TreeLevelText{{3, 3, 3}, {1, 1, 1}, {1, 1}});
        for (int h = 0; h < 3; ++h) {
            WriteTreeFile(m_Folder, h, levels);
        }
        for (const char* name : {"se/se_zarvo003.ogg", "se/se_zarvo004.ogg", "se/se_zarvo008.ogg",
                                 "se/se_537c.ogg", "bgm/bgm02.ogg"}) {
            WriteSound(name);
        }
        for (int strip = 0; strip < 6; ++strip) {
            WriteGamePicture(m_Folder, "obj/l006_" + TreeThree(strip), 16 * 32, 96, DevilColour(strip));
        }
        WriteGamePicture(m_Folder, "obj/l000_000", 512, 256, kRankUpBackground);
        WriteGamePicture(m_Folder, "obj/l000_001", 200, 256, kRankUpRaster);
        WriteGamePicture(m_Folder, "obj/l000_002", 128, 64, kRankUpPanelBack);
        WriteGamePicture(m_Folder, "obj/l000_003", 32, 32, kRankUpPanelFront);
        WriteGamePicture(m_Folder, "obj/k000_000", 64, 64, kRankUpLowerBand);
        for (const char* name : {"obj/o000_002", "obj/o000_001", "obj/l001_000", "obj/l002_000"}) {
            WriteGamePicture(m_Folder, name, 16, 8, 0xFFE0E0E0u);
        }
        const auto cells = [&](const char* name, int count, int base) {
            WriteGamePicture(m_Folder, name, count * kDigitCell, kDigitCell,
                             [base](int x, int) { return CellColour(base, x / kDigitCell); });
        };
        cells("obj/o000_000", 10, kDigits1Base);
        cells("obj/l002_001", 10, kDigits2Base);
        cells("obj/l001_001", 5, kLevelNumberBase);
        cells("obj/l005_001", 5, kWords1Base);
        cells("obj/l005_002", 5, kWords2Base);
        for (int level = 0; level < 4; ++level) {
            std::string text;
            for (int h = 0; h < 3; ++h) {
                static const char* const kKeys[] = {"Kelune", "Tovala", "Pesri"};
                for (int r = 0; r < 3; ++r) {
                    char line[64];
                    std::snprintf(line, sizeof line, "%sLevel%02dRank%02dAnsNum %d\r\n", kKeys[h], level + 1,
                                  r + 1, TestAnswer(h, level, r));
                    text += line;
                }
            }
            m_Folder.Write("cfg/question_0" + std::to_string(level + 1) + ".ini", text);
        }
    }

    void Set(int index, int32_t value) { Data().SetLocalSenarioData(index, value); }
    // The interrogation's leavings: heroine, level, rank worked on and the panel chosen; the heroine's stored
    // devil stage; the story at a day step. The game data of an earlier case is cleared first.
    void Leave(int heroine, int level, int rank, int chosen, int stage = 5) {
        Data().Clear();
        Set(CGameMainScene::kMainStep, 100);
        Set(CGameMainScene::kSubStep, 5);
        Set(2080, heroine);
        Set(2003, level);
        Set(2081, rank);
        Set(2082, chosen);
        if (heroine >= 0 && heroine < 3) {
            Set(2070 + heroine, stage);
        }
    }
    // A rank reached: the chosen panel is the rank's answer.
    void LeaveReached(int heroine, int level, int rank, int stage = 5) {
        Leave(heroine, level, rank, TestAnswer(heroine, level, rank), stage);
    }
    std::unique_ptr<CRankUpScene> Start(CGameMainScene& story) {
        auto scene = std::make_unique<CRankUpScene>();
        scene->SetOwner(&story);
        scene->Init();
        return scene;
    }
    RankUpFrame Frame(CRankUpScene& scene, bool ok = false) {
        Step(scene, ok);
        RankUpFrame frame;
        frame.state = scene.GetState();
        frame.breakState = scene.GetDevil().GetBreakState();
        frame.breakDone = scene.GetDevil().IsBreakDone();
        frame.treeShown = scene.GetTree().IsActive();
        frame.treeDone = scene.GetTree().IsDone();
        frame.devilShown = scene.GetDevil().IsShown();
        frame.stepped = !TakeStory().empty();
        return frame;
    }
    // Frames up to and with the one that hands back to the story (at most the limit).
    std::vector<RankUpFrame> RunToEnd(CRankUpScene& scene, int limit = 2000) {
        return FramesUntilStepped([&] { return Frame(scene); }, limit);
    }
    // Frames until the scene is in the state (at most the limit); false when it never got there.
    bool Until(CRankUpScene& scene, int32_t state, int limit = 2000) {
        for (int n = 0; n < limit && scene.GetState() != state; ++n) {
            if (Frame(scene).stepped) {
                return false;
            }
        }
        return scene.GetState() == state;
    }
};

} // namespace CorvelTest
