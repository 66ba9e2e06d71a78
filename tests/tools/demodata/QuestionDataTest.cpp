// The sample game's interrogation: each rank's answer in "cfg\question_0N.ini" is the question whose heard
// flag the story's rank-up judgement raises the heroine by; the panels, frames, overlays and the screen's
// other pictures are there in their grids; the inner-voice files give every heroine lines at every level and
// rank, whose pictures and voices are there. The chapters of the panels are DemoRecipeTest's.
#include "tests/tools/demodata/DemoGame.h"

#include "engine/base/graphics2d/ImageFile.h"
#include "engine/base/sound/AudioFile.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "game/app/GameMainScene.h"
#include "game/app/ScriptData.h"
#include "game/story/MindVoice.h"
#include "game/story/TreeData.h"
#include "platform/audio/Output.h"
#include "tests/game/app/AppFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

using QuonGameSDK4th::GameLibrary::CGameData;

const char* const kHeroines[] = {"Kelune", "Tovala", "Pesri"};
constexpr int kWide = 512;

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

class QuestionDataTest : public CorvelTest::AppTest {
protected:
    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        AppTest::SetUp();
        m_InGame.emplace(CorvelTest::DemoGame());
    }
    void TearDown() override {
        m_InGame.reset();
        AppTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }
    // The picture's width, after checking that it loads in a grid of cols x rows.
    static int Picture(const std::string& file, int cols, int rows) {
        QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
        EXPECT_TRUE(image.Load(file)) << file;
        EXPECT_GT(image.GetSize().cy, 0) << file;
        EXPECT_EQ(image.GetSize().cx % cols, 0) << file;
        EXPECT_EQ(image.GetSize().cy % rows, 0) << file;
        return image.GetSize().cx;
    }
    static void Sound(const std::string& file) {
        QuonGameSDK4th::Base::Sound::CAudioFileOGG ogg;
        ASSERT_TRUE(ogg.Open(file)) << file;
        EXPECT_GT(ogg.GetLength(), 0.0) << file;
    }

    std::optional<CorvelTest::CurrentFolder> m_InGame;
};

TEST_F(QuestionDataTest, EachRanksAnswerIsTheQuestionWhoseHeardFlagRaisesTheHeroine) {
    CApp& app = MakeApp();
    CGameMainScene story(false, false, false, false, false);
    story.SetOwner(&app);
    CGameData& data = app.GetGameData();
    for (int level = 0; level < 5; ++level) {
        CScriptData questions;
        ASSERT_TRUE(questions.Load(Format("cfg\\question_%02d.ini", level + 1)));
        for (int h = 0; h < 3; ++h) {
            for (int rank = 0; rank < 3; ++rank) {
                SCOPED_TRACE(testing::Message() << "level " << level << " heroine " << h << " rank " << rank);
                const int answer =
                    questions.GetInt(Format("%sLevel%02dRank%02dAnsNum", kHeroines[h], level + 1, rank + 1));
                ASSERT_TRUE(answer >= 0 && answer <= 2);
                // The chosen question's heard flag, as the rank-up scene sets it, then the judgement.
                for (int panel = 0; panel < 3; ++panel) {
                    data.Clear();
                    data.SetLocalSenarioData(CGameMainScene::kStoryLevel, level);
                    data.SetLocalSenarioData(2005 + 5 * h + level, rank);
                    data.SetLocalSenarioData(3000 + 500 * h + 100 * level + 10 * rank + panel, 1);
                    story.JudgeRankUp();
                    EXPECT_EQ(data.GetLocalSenarioData(2005 + 5 * h + level),
                              panel == answer ? rank + 1 : rank)
                        << "panel " << panel;
                }
            }
        }
    }
}

// The relationship tree a heroine's rank-up judges on has the interrogation's three questions as each rank's
// nodes, its correct node the panel that answers the rank, so the tree and the devil picture agree.
TEST_F(QuestionDataTest, EveryTreeRanksCorrectNodeIsThePanelThatAnswersIt) {
    for (int level = 0; level < 5; ++level) {
        CScriptData questions;
        ASSERT_TRUE(questions.Load(Format("cfg\\question_%02d.ini", level + 1)));
        for (int h = 0; h < 3; ++h) {
            CScriptData tree;
            const TreeLevelShape shape = LoadTreeLevel(tree, h, level);
            for (int rank = 0; rank < 3; ++rank) {
                SCOPED_TRACE(testing::Message() << "level " << level << " heroine " << h << " rank " << rank);
                EXPECT_EQ(shape.num[static_cast<size_t>(rank)], 3);
                EXPECT_EQ(
                    shape.ans[static_cast<size_t>(rank)],
                    questions.GetInt(Format("%sLevel%02dRank%02dAnsNum", kHeroines[h], level + 1, rank + 1)));
            }
        }
    }
}

TEST_F(QuestionDataTest, ThePanelsFramesAndTheScreensPicturesAndSoundsAreThere) {
    for (int level = 0; level < 5; ++level) {
        CScriptData questions;
        ASSERT_TRUE(questions.Load(Format("cfg\\question_%02d.ini", level + 1)));
        for (int h = 0; h < 3; ++h) {
            for (int rank = 1; rank <= 3; ++rank) {
                std::set<bool> wide;
                for (int panel = 1; panel <= 4; ++panel) {
                    const std::string file = questions.GetString(
                        Format("%sLevel%02dRank%02dPanel%d", kHeroines[h], level + 1, rank, panel));
                    const int width = Picture(file, 1, 5);
                    wide.insert(panel <= 3 && width == kWide);
                }
                // Every rank shows a wide panel beside narrow ones, so both of its frames are used.
                EXPECT_EQ(wide.size(), 2u) << kHeroines[h] << " level " << level << " rank " << rank;
            }
        }
    }
    // The frames of ranks 0 to 2: wide ones 002 to 004, narrow ones -01 to 001.
    for (const char* file : {"obj\\l010_-01.bmp", "obj\\l010_000.bmp", "obj\\l010_001.bmp",
                             "obj\\l010_002.bmp", "obj\\l010_003.bmp", "obj\\l010_004.bmp"}) {
        Picture(file, 3, 5);
    }
    EXPECT_EQ(Picture("obj\\l010_007.bmp", 1, 5), kWide);
    EXPECT_NE(Picture("obj\\l010_006.bmp", 1, 5), kWide);
    const struct {
        const char* file;
        int cols, rows;
    } pictures[] = {
        {"obj\\l000_000.bmp", 1, 1}, {"obj\\l000_001.bmp", 1, 1},  {"obj\\l000_002.bmp", 1, 1},
        {"obj\\l000_003.bmp", 1, 1}, {"obj\\k000_000.bmp", 1, 1},  {"obj\\o000_002.bmp", 1, 1},
        {"obj\\o000_001.bmp", 1, 1}, {"obj\\o000_000.bmp", 10, 1}, {"obj\\l001_000.bmp", 1, 1},
        {"obj\\l001_001.bmp", 5, 1}, {"obj\\l002_000.bmp", 1, 1},  {"obj\\l002_001.bmp", 10, 1},
        {"obj\\l002_002.bmp", 1, 1}, {"obj\\l003_000.bmp", 1, 1},  {"obj\\l003_001.bmp", 1, 1},
        {"obj\\l003_002.bmp", 5, 1}, {"obj\\l003_003.bmp", 1, 1},  {"obj\\l003_005.bmp", 1, 1},
        {"obj\\l003_006.bmp", 1, 1}, {"obj\\l002_003.bmp", 3, 5},  {"obj\\l004_000.bmp", 1, 5},
        {"obj\\l004_001.bmp", 1, 1}, {"obj\\l005_000.bmp", 1, 1},  {"obj\\l005_001.bmp", 5, 1},
        {"obj\\l005_002.bmp", 5, 1}, {"obj\\l015_000.bmp", 1, 1},  {"obj\\l015_001.bmp", 1, 1},
    };
    for (const auto& picture : pictures) {
        Picture(picture.file, picture.cols, picture.rows);
    }
    for (const char* file : {"bgm\\bgm02.ogg", "se\\se_147a.ogg", "se\\se_662b.ogg"}) {
        Sound(file);
    }
    const char* const prefixes[] = {"kln", "tvl", "psr"};
    const int firstVoice[] = {51, 50, 44};
    for (int level = 0; level < 5; ++level) {
        for (int h = 0; h < 3; ++h) {
            Sound(Format("voice\\%s5_%04d.ogg", prefixes[h], firstVoice[h] + level));
        }
    }
}

// The rank-up screen's own pictures are the interrogation's above; the elapsed-time screen adds its caption,
// level cells and drum digits, and picks one of the five rippling pictures by the hours left.
TEST_F(QuestionDataTest, TheElapsedTimeScreensPicturesAndClockAreThere) {
    const struct {
        const char* file;
        int cols;
    } pictures[] = {
        {"obj\\q000_000.bmp", 1}, {"obj\\q001_000.bmp", 5}, {"obj\\q002_001.bmp", 10},
        {"obj\\p003_000.bmp", 1}, {"obj\\p000_000.bmp", 1}, {"obj\\p000_001.bmp", 1},
        {"obj\\p000_002.bmp", 1}, {"obj\\p000_003.bmp", 1}, {"obj\\p000_004.bmp", 1},
    };
    for (const auto& picture : pictures) {
        Picture(picture.file, picture.cols, 1);
    }
    Sound("se\\se_clock.ogg");
}

TEST_F(QuestionDataTest, EveryHeroineHasInnerVoicesAtEveryLevelWithTheirPicturesAndVoices) {
    CMindVoice voice;
    for (int level = 0; level < 5; ++level) {
        for (int key = 1; key <= 3; ++key) {
            for (int rank = 0; rank <= 3; ++rank) {
                // The forecast's set once a level, the interrogation's for each rank.
                const int set = rank == 3 ? 1 : 0;
                SCOPED_TRACE(testing::Message()
                             << "level " << level << " heroine " << key << " rank " << rank);
                voice.Load(key, level, rank, set);
                ASSERT_FALSE(voice.GetEntries().empty());
                for (const MindVoiceEntry& entry : voice.GetEntries()) {
                    Picture(entry.picture, 1, 1);
                    Sound(entry.voice);
                }
            }
        }
    }
}

} // namespace
