// The story scene: Init of each mode made by the scene factory, the resumes, the talk state it copies, the
// rank-up judgement, the save thumbnail, and a story day driven by stand-in sub-scenes through the frame
// loop.
#include "game/app/GameMainScene.h"
#include "engine/base/auxiliary/DebugWindow.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "game/app/SceneFactory.h"
#include "game/app/TemporaryData.h"
#include "tests/game/app/GameMainSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tools/talkscript/TalkScript.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameLibrary::CGameData;
using QuonGameSDK4th::GameLibrary::CTalkManager;

// Covers what Init makes of the game data, the talk managers and the application's record of its
// current story. The scenes come from the real factory, and the sub-scenes they would start are
// replaced by fakes.
class StoryInitTest : public GameMainSceneTest {
protected:
    // The factory's scene of the kind, with the fakes as its sub-scenes, after Init.
    std::unique_ptr<CGameMainScene> Start(int kind) {
        std::unique_ptr<CGameMainScene> scene(
            dynamic_cast<CGameMainScene*>(CSceneFactory(m_App.get()).Create(kind)));
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns one. The null test below takes over the early
        // exit.
        EXPECT_NE(scene, nullptr) << kind;
        if (scene != nullptr) {
            // Set before Init, since Init may already queue a sub-scene, and that one must come
            // from the fakes as well.
            scene->GetSceneTaskControl().m_pFactory = &m_Fakes;
            m_Fakes.m_Story = scene.get();
            scene->Init();
        }
        return scene;
    }
    // A game in progress in both game data, and talk managers skipping in auto mode.
    void Dirty() {
        // Every value differs from what a cleared game holds, so a zero found after Init proves
        // that Init cleared it. Call this after making any scene whose own Init would wipe the
        // values again.
        for (CGameData* data : {&m_App->GetGameData(), &m_App->GetSelectionGameData()}) {
            data->SetLocalSenarioData(CGameMainScene::kDay, 4);
            data->SetLocalSenarioData(CGameMainScene::kMainStep, 300);
            data->SetLocalSenarioData(CGameMainScene::kChapter, 20);
            data->SetLocalSenarioData(CGameMainScene::kSubStep, 2);
        }
        for (CTalkManager* talk : {m_App->GetTalkManager(), m_App->GetPlayViewTalkManager()}) {
            // The play view manager exists only once it has been created, and the new game test
            // runs without asking for one.
            if (talk != nullptr) {
                talk->PlayScript("old.bin");
                talk->SetSkipMode(true);
                talk->SetAutoMode(true);
            }
        }
    }
    // Skip and auto mode must not outlive a start or a resume, or the story would run on before
    // the player has touched anything.
    void ExpectQuiet(CTalkManager* talk) {
        EXPECT_FALSE(talk->IsSkipMode());
        EXPECT_FALSE(talk->IsAutoMode());
    }
};

TEST_F(StoryInitTest, ANewGameTheSkippedTitleAndTheExtraStoryStartFromClearedData) {
    struct Case {
        int kind;
        int32_t mainStep;
        int32_t chapter;
    };
    MakeApp();
    // Kind, MainStep and chapter: 14 begins at step 0, 16 jumps past the opening to step 1 with
    // chapter 1, and 20 begins at step 700.
    for (const Case& c : {Case{14, 0, 0}, Case{16, 1, 1}, Case{20, 700, 0}}) {
        SCOPED_TRACE(c.kind);
        Dirty();
        std::unique_ptr<CGameMainScene> scene = Start(c.kind);
        EXPECT_FALSE(scene->IsPlayView());
        EXPECT_EQ(Scenario(CGameMainScene::kMainStep), c.mainStep);
        EXPECT_EQ(Scenario(CGameMainScene::kChapter), c.chapter);
        EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 0);
        EXPECT_EQ(Scenario(CGameMainScene::kDay), 0);
        // The second game data, from which the last choice is restored, is cleared too; otherwise
        // a choice of the previous game could be resumed in the new one.
        EXPECT_EQ(m_App->GetSelectionGameData().GetLocalSenarioData(CGameMainScene::kMainStep), 0);
        EXPECT_EQ(m_App->GetTalkManager()->GetData().m_ScriptName, "");
        ExpectQuiet(m_App->GetTalkManager());
        // The scene registers itself with the application and is counted while it lives. Its
        // destruction has to undo both, and the next round relies on that when it expects a count
        // of 1 again.
        EXPECT_EQ(m_App->GetGameMainScene(), scene.get());
        EXPECT_EQ(m_App->m_GameMainCount, 1);
        scene.reset();
        EXPECT_EQ(m_App->GetGameMainScene(), nullptr);
        EXPECT_EQ(m_App->m_GameMainCount, 0);
    }
}

TEST_F(StoryInitTest, APlayViewStartsAtTheChosenStepWithBothTalkManagersAfreshAndCountsApart) {
    MakeApp();
    m_App->CreatePlayViewTalkManager();
    // Made before Dirty, because its own Init clears the data. It stands for the normal game that
    // lies beneath the replay.
    std::unique_ptr<CGameMainScene> story = Start(CSceneFactory::kGameMainScene);
    Dirty();
    CTalkManager& playView = *m_App->GetPlayViewTalkManager();
    // A show request and a hidden window, as an earlier replay could have left them. Both belong
    // to the talk manager, which outlives the scene, so Init has to put them back.
    playView.GetMessageManager()->m_WindowRequest =
        QuonGameSDK4th::GameLibrary::CTalkMessageManager::kWindowShow;
    playView.m_WindowVisible = false;
    // Global integer 202 carries the chosen MainStep into Init. 201 is set while the replay runs,
    // and the scene's destruction puts it back to 0.
    m_App->GetConfigData().SetGlobalData(202, 6010);
    m_App->GetConfigData().SetGlobalData(201, 1);

    std::unique_ptr<CGameMainScene> scene = Start(CSceneFactory::kGameMainPlayViewScene);
    EXPECT_TRUE(scene->IsPlayView());
    EXPECT_EQ(Scenario(CGameMainScene::kMainStep), 6010);
    EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 0);
    EXPECT_EQ(Scenario(CGameMainScene::kDay), 0);
    EXPECT_EQ(Data().GetLocalSystemData(CGameMainScene::kChapterStarted), 1);
    EXPECT_EQ(m_App->GetSelectionGameData().GetLocalSenarioData(CGameMainScene::kMainStep), 0);
    for (CTalkManager* talk : {m_App->GetTalkManager(), &playView}) {
        EXPECT_EQ(talk->GetData().m_ScriptName, "");
        ExpectQuiet(talk);
    }
    EXPECT_EQ(playView.GetMessageManager()->m_WindowRequest,
              QuonGameSDK4th::GameLibrary::CTalkMessageManager::kWindowNone);
    EXPECT_TRUE(playView.m_WindowVisible);
    // The story scene of the normal game stays the application's current one.
    EXPECT_EQ(m_App->GetGameMainScene(), story.get());
    // The two kinds of story scene have separate counts: ending the replay lowers its own and
    // leaves that of the normal game at 1.
    EXPECT_EQ(m_App->m_GameMainCount, 1);
    EXPECT_EQ(m_App->m_PlayViewGameMainCount, 1);
    scene.reset();
    EXPECT_EQ(m_App->m_PlayViewGameMainCount, 0);
    EXPECT_EQ(m_App->m_GameMainCount, 1);
    EXPECT_EQ(m_App->GetConfigData().GetGlobalData(201), 0);
    EXPECT_EQ(m_App->GetGameMainScene(), story.get());
}

TEST_F(StoryInitTest, ARestoreResumesTheSavedSubSceneAndTalkKeepingSectionAndStep) {
    MakeApp();
    CGameData& data = Data();
    // Chapter 0 has two sections, so section 1 is a valid place to resume and differs from the 0
    // that a chapter starts with.
    data.SetChapter(0);
    data.SetChapterEnd(true);
    data.SetLocalSenarioData(CGameMainScene::kSection, 1);
    data.SetLocalSenarioData(CGameMainScene::kMainStep, 300);
    data.SetLocalSenarioData(CGameMainScene::kClickCount, 7);
    data.SetLocalSystemData(CGameMainScene::kSubSceneKind, 4);
    // The resume flag n names the global integer 100 + n that Init sets to 1: 3 gives 103 here,
    // and the 2 of the following test gives 102.
    data.SetLocalSystemData(CGameMainScene::kResumeFlag, 3);
    data.GetTalkManagerData().m_ScriptName = "s0b.bin";
    // Saved as on, yet expected off afterwards: a resume takes the script from the saved talk
    // state but not the skipping.
    data.GetTalkManagerData().m_SkipMode = true;
    // Hidden by the talk screen's Load button before the load screen was called.
    m_App->GetTalkManager()->m_WindowVisible = false;

    std::unique_ptr<CGameMainScene> scene = Start(CSceneFactory::kGameMainRestoreScene);
    // The saved kind is queued with type 0 and no frames, so a restored game shows its screen
    // without the fade of a normal step.
    EXPECT_EQ(QueuedChanges(scene->GetSceneTaskControl()),
              (std::vector<QueuedChange>{{kSceneJump, 4, 0, 0}}));
    EXPECT_EQ(m_App->GetConfigData().GetGlobalData(103), 1);
    CTalkManager& talk = *m_App->GetTalkManager();
    EXPECT_EQ(talk.GetData().m_ScriptName, "s0b.bin");
    EXPECT_EQ(talk.GetCommandControl()->m_ClickCount, 7);
    EXPECT_TRUE(talk.m_WindowVisible);
    ExpectQuiet(&talk);
    // The chapter is selected again (its end mark cleared) at the saved section and step.
    EXPECT_FALSE(data.IsChapterEnd());
    // Two sections are known again although the game data was only read back, because the talk
    // scene needs the count to tell the last section from an earlier one.
    EXPECT_EQ(data.GetSectionCount(), 2);
    EXPECT_EQ(Scenario(CGameMainScene::kSection), 1);
    EXPECT_EQ(Scenario(CGameMainScene::kMainStep), 300);
    EXPECT_EQ(m_App->GetGameMainScene(), scene.get());
}

TEST_F(StoryInitTest, ARestoreAtTheLastChoiceTakesTheSecondGameDataAndMarksItUnsaved) {
    MakeApp();
    CGameData& selection = m_App->GetSelectionGameData();
    selection.SetLocalSenarioData(CGameMainScene::kMainStep, 504);
    selection.SetLocalSystemData(CGameMainScene::kSubSceneKind, 3);
    selection.SetLocalSystemData(CGameMainScene::kResumeFlag, 2);
    // An integer used purely as a marker: it must turn up in the ordinary game data and be gone
    // from the second one, which shows that the whole state moved and not just the steps.
    selection.SetLocalSystemData(90, 5);
    selection.SetSaved(true);
    selection.GetTalkManagerData().m_ScriptName = "choice.bin";
    selection.GetTalkManagerData().m_SkipMode = true;
    // The running game's own step, which must give way to the 504 of the second game data.
    Data().SetLocalSenarioData(CGameMainScene::kMainStep, 100);

    std::unique_ptr<CGameMainScene> scene = Start(CSceneFactory::kGameMainRestoreSelectionScene);
    EXPECT_EQ(QueuedChanges(scene->GetSceneTaskControl()),
              (std::vector<QueuedChange>{{kSceneJump, 3, 0, 0}}));
    EXPECT_EQ(m_App->GetConfigData().GetGlobalData(102), 1);
    EXPECT_EQ(Scenario(CGameMainScene::kMainStep), 504);
    EXPECT_TRUE(Data().IsSaved());
    EXPECT_EQ(Data().GetLocalSystemData(90), 5);
    EXPECT_FALSE(selection.IsSaved());
    EXPECT_EQ(selection.GetLocalSystemData(90), 0);
    EXPECT_EQ(m_App->GetTalkManager()->GetData().m_ScriptName, "choice.bin");
    ExpectQuiet(m_App->GetTalkManager());
}

TEST_F(StoryInitTest, AResumeFlagIndexFromOutsideTheGlobalIntegersIsLoggedAndNotWritten) {
    struct Case {
        int32_t n;
        int written;
    };
    MakeApp();
    std::unique_ptr<CGameMainScene> scene = Start(CSceneFactory::kGameMainScene);
    // The index written is n + 100. 9899 gives 9999, the last one, while 9900 would give 10000 and
    // -101 would give -1. INT_MAX stands for values where the addition itself would overflow, so
    // the range has to be tested before adding. A written value of -1 means that nothing may
    // change.
    for (const Case& c :
         {Case{9899, 9999}, Case{9900, -1}, Case{-101, -1}, Case{INT_MAX, -1}, Case{INT_MIN, -1}}) {
        SCOPED_TRACE(c.n);
        QuonGameSDK4th::GameLibrary::CConfigData& config = m_App->GetConfigData();
        std::vector<int32_t> before;
        // All global integers are zeroed and later compared, not just the expected one, so a write
        // to a wrong index is found wherever it lands.
        for (int i = 0; i < QuonGameSDK4th::GameLibrary::CConfigData::kGlobalDataCount; ++i) {
            config.SetGlobalData(i, 0);
            before.push_back(0);
        }
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        LogCapture log;
        Data().SetLocalSystemData(CGameMainScene::kResumeFlag, c.n);
        scene->ResumeSavedPosition();
        if (c.written >= 0) {
            before[static_cast<size_t>(c.written)] = 1;
        }
        for (int i = 0; i < QuonGameSDK4th::GameLibrary::CConfigData::kGlobalDataCount; ++i) {
            EXPECT_EQ(config.GetGlobalData(i), before[static_cast<size_t>(i)]) << i;
        }
        if (c.written < 0) {
            EXPECT_TRUE(log.Contains("CGameMainScene: resume flag " + std::to_string(c.n) +
                                     " lies outside the global integers"));
        }
    }
}

TEST_F(StoryInitTest, TheTalkStateIsCopiedWithAClickCountThatIsNeverNegative) {
    MakeApp();
    std::unique_ptr<CGameMainScene> scene = Start(CSceneFactory::kGameMainScene);
    CTalkManager& talk = *m_App->GetTalkManager();
    // A count of -3 is stored as 0; counts of zero and above are stored as they are.
    for (const auto& [clicks, stored] : std::vector<std::pair<int, int32_t>>{{12, 12}, {0, 0}, {-3, 0}}) {
        talk.PlayScript("copy.bin");
        talk.SetSkipMode(true);
        talk.GetCommandControl()->m_ClickCount = clicks;
        scene->CopyTalkState();
        EXPECT_EQ(Scenario(CGameMainScene::kClickCount), stored);
        EXPECT_EQ(Data().GetTalkManagerData().m_ScriptName, "copy.bin");
        // Copying keeps skip mode as it is. Switching it off is left to the resume.
        EXPECT_TRUE(Data().GetTalkManagerData().m_SkipMode);
    }
}

TEST_F(StoryInitTest, AWindowChangeSnapshotBringsTheStoryBackToItsSubSceneAndMessage) {
    MakeApp();
    std::unique_ptr<CGameMainScene> scene = Start(CSceneFactory::kGameMainScene);
    Data().SetLocalSenarioData(CGameMainScene::kMainStep, 200);
    Data().SetLocalSystemData(CGameMainScene::kSubSceneKind, 1);
    CTalkManager& talk = *m_App->GetTalkManager();
    talk.PlayScript("s1.bin");
    talk.GetCommandControl()->m_ClickCount = 4;
    SaveTemporaryData(*m_App, scene.get());
    // Both holders of the state are emptied, so what the checks find below can only have come out
    // of the snapshot. The script name and click count were set on the talk manager alone, which
    // means saving has to collect them from there.
    Data().Clear();
    talk.Reset();
    LoadTemporaryData(*m_App, scene.get());
    EXPECT_EQ(Scenario(CGameMainScene::kMainStep), 200);
    EXPECT_EQ(talk.GetData().m_ScriptName, "s1.bin");
    EXPECT_EQ(talk.GetCommandControl()->m_ClickCount, 4);
    EXPECT_EQ(QueuedChanges(scene->GetSceneTaskControl()),
              (std::vector<QueuedChange>{{kSceneJump, 1, 0, 0}}));
}

// The rank-up judgement's clue flags by truth and heroine.
constexpr int kClues[5][3][3] = {
    {{3001, 3010, 3022}, {3500, 3511, 3520}, {4002, 4012, 4020}},
    {{3100, 3111, 3122}, {3602, 3611, 3622}, {4102, 4110, 4121}},
    {{3201, 3211, 3220}, {3700, 3712, 3722}, {4202, 4210, 4222}},
    {{3302, 3312, 3321}, {3801, 3810, 3822}, {4301, 4311, 4320}},
    {{3401, 3411, 3420}, {3900, 3912, 3922}, {4402, 4411, 4422}},
};

// Each clue that is set and finds the level below its own number raises the level by one. With the
// first and third clue from level 0, the first gives 1, the missing second is passed over and the
// third gives 2; the third alone gives 1. From level 1 the first clue no longer counts and the
// second gives 2.
TEST_F(StoryInitTest, EachHeroineRisesByTheCluesOfTheLevelsTruthTestedInOrder) {
    MakeApp();
    std::unique_ptr<CGameMainScene> scene = Start(CSceneFactory::kGameMainScene);
    struct Case {
        bool flags[3];
        int32_t start;
        int32_t level;
    };
    // The k-th clue raises only a level below k.
    const Case cases[] = {{{true, true, true}, 0, 3},   {{false, false, true}, 0, 1},
                          {{true, false, true}, 0, 2},  {{false, true, false}, 0, 1},
                          {{true, true, false}, 1, 2},  {{true, true, true}, 3, 3},
                          {{false, false, false}, 0, 0}};
    for (int truth = 0; truth < 5; ++truth) {
        for (int heroine = 0; heroine < 3; ++heroine) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << "truth " << truth << " heroine " << heroine << " from " << c.start
                             << " flags " << c.flags[0] << c.flags[1] << c.flags[2]);
                Data().Clear();
                Data().SetLocalSenarioData(CGameMainScene::kStoryLevel, truth);
                // Levels lie in blocks of five truths for each heroine: heroine 2 with truth 3 has
                // index 2005 + 10 + 3 = 2018.
                const int level = 2005 + heroine * 5 + truth;
                Data().SetLocalSenarioData(level, c.start);
                // A running total for the heroine that grows by the levels gained. It starts at
                // 10, so the test can tell adding from overwriting: from level 0 to 3 it must
                // become 13.
                Data().SetLocalSenarioData(2070 + heroine, 10);
                for (int k = 0; k < 3; ++k) {
                    Data().SetLocalSenarioData(kClues[truth][heroine][k], c.flags[k] ? 1 : 0);
                }
                scene->JudgeRankUp();
                EXPECT_EQ(Scenario(level), c.level);
                EXPECT_EQ(Scenario(2070 + heroine), 10 + c.level - c.start);
                // The other two have no clues set, so a judgement that mixed up the rows of the
                // table would show here.
                for (int other = 0; other < 3; ++other) {
                    if (other != heroine) {
                        EXPECT_EQ(Scenario(2005 + other * 5 + truth), 0);
                        EXPECT_EQ(Scenario(2070 + other), 0);
                    }
                }
                EXPECT_EQ(Scenario(2100 + truth), 0);
            }
        }
    }
}

TEST_F(StoryInitTest,
       ATruthIsRevealedOnceAllThreeHeroinesReachLevelThreeAndALevelOutsideTheTruthsJudgesNothing) {
    MakeApp();
    std::unique_ptr<CGameMainScene> scene = Start(CSceneFactory::kGameMainScene);
    for (int truth = 0; truth < 5; ++truth) {
        SCOPED_TRACE(truth);
        Data().Clear();
        Data().SetLocalSenarioData(CGameMainScene::kStoryLevel, truth);
        for (int heroine = 0; heroine < 3; ++heroine) {
            // Two heroines are at 3 and the last is one short, so the first judgement must not
            // reveal the truth.
            Data().SetLocalSenarioData(2005 + heroine * 5 + truth, heroine == 2 ? 2 : 3);
        }
        scene->JudgeRankUp();
        EXPECT_EQ(Scenario(2100 + truth), 0);
        // The third clue of the last heroine lifts her from 2 to 3. The same call must then see
        // all three at 3, so the levels have to be judged before the truth is.
        Data().SetLocalSenarioData(kClues[truth][2][2], 1);
        scene->JudgeRankUp();
        EXPECT_EQ(Scenario(2100 + truth), 1);
        // A flag already above 1 stays.
        Data().SetLocalSenarioData(2100 + truth, 2);
        scene->JudgeRankUp();
        EXPECT_EQ(Scenario(2100 + truth), 2);
    }
    // -1 and 5 lie just outside the five truths. All clues are set, so a judgement that picked any
    // row at all would raise something in the range checked below, which holds the levels, the
    // totals and the truth flags.
    for (int32_t level : {-1, 5, 100}) {
        Data().Clear();
        Data().SetLocalSenarioData(CGameMainScene::kStoryLevel, level);
        for (const auto& truth : kClues) {
            for (const auto& heroine : truth) {
                for (int flag : heroine) {
                    Data().SetLocalSenarioData(flag, 1);
                }
            }
        }
        scene->JudgeRankUp();
        for (int index = 2005; index <= 2104; ++index) {
            EXPECT_EQ(Scenario(index), 0) << level << " " << index;
        }
    }
}

// Paints known colours through a fake sub-scene and reads them back from the saved BMP, so the
// part of the picture that was captured can be told from the pixels.
class ThumbnailTest : public StoryInitTest {
protected:
    // Upper three quarters: red left, green right; lowest quarter blue.
    void PaintBands() {
        m_Fakes.m_Draw2 = [this] {
            auto* device = m_App->GetDrawFrame().GetDevice();
            int width = 0;
            int height = 0;
            // Asked for when the drawing happens, so the bands fit whatever size the back buffer
            // has at that time.
            device->GetBackBufferSize(&width, &height);
            const float w = static_cast<float>(width);
            const float h = static_cast<float>(height);
            using QuonGameSDK4th::Base::Graphics::Graphics3D::DrawFillRect;
            DrawFillRect(device, 0xFFFF0000, 0.0f, 0.0f, w / 2, h * 0.75f);
            DrawFillRect(device, 0xFF00FF00, w / 2, 0.0f, w, h * 0.75f);
            DrawFillRect(device, 0xFF0000FF, 0.0f, h * 0.75f, w, h);
        };
    }
    // The story with a sub-scene that paints in the second pass.
    std::unique_ptr<CGameMainScene> StoryShowingBands() {
        // The fake needs its drawing before a capture runs, as the capture has the story draw its
        // sub-scene.
        PaintBands();
        std::unique_ptr<CGameMainScene> scene = Start(CSceneFactory::kGameMainScene);
        scene->ChangeSubScene(9, 0, 0);
        // ChangeSubScene only queues the change. The updates carry it out, so that the fake is in
        // place to be drawn.
        scene->GetSceneTaskControl().Update();
        scene->GetSceneTaskControl().Update();
        return scene;
    }
    // The 24-bit BMP's pixel as 0xRRGGBB.
    static uint32_t PixelOf(const std::string& bmp, int x, int y) {
        const int width = static_cast<int>(Read32(bmp, 18));
        const int height = static_cast<int>(Read32(bmp, 22));
        // BMP rows are padded to a multiple of four bytes and stored from the bottom up, with blue
        // first. For a width of 8 a row takes 24 bytes, so in an 8 by 8 picture the top left pixel
        // is at 54 + 7 * 24 = 222.
        const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
        const size_t at = 54 + static_cast<size_t>(height - 1 - y) * rowBytes + static_cast<size_t>(x) * 3;
        // Goes through uint8_t, because a plain char may be signed and a byte such as 0xFF would
        // otherwise fill the upper bits.
        const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bmp[i])); };
        return byte(at + 2) << 16 | byte(at + 1) << 8 | byte(at);
    }
    static uint32_t Read32(const std::string& bytes, size_t at) {
        uint32_t value = 0;
        // The bytes are stored lowest first, so the loop starts with the last one and shifts it
        // upwards.
        for (int i = 3; i >= 0; --i) {
            value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
        }
        return value;
    }
};

TEST_F(ThumbnailTest, AWideWindowTakesTheWholeBackBufferAndANarrowOneItsUpperThreeQuarters) {
    MakeApp({"SaveSmallImageSizeW 8", "SaveSmallImageSizeH 8"});
    std::unique_ptr<CGameMainScene> scene = StoryShowingBands();
    // Row y samples the captured part at (y + 0.5) / 8. In the whole buffer row 5 lies at 0.69 and
    // row 6 at 0.81, so blue begins at row 6. With the upper three quarters alone even row 7 lies
    // at 0.94 * 0.75 = 0.70, above the blue band.
    for (int32_t aspect : {0, 1}) {
        SCOPED_TRACE(aspect);
        m_App->GetConfigData().SetConfigData(52, aspect);
        const std::string name = "thumb" + std::to_string(aspect) + ".bmp";
        ASSERT_TRUE(scene->CaptureThumbnail(m_Folder.Windows(name)));
        const std::string bmp = m_Folder.Read(name);
        // The header of 54 bytes and eight rows of 24; a shorter file would make PixelOf read past
        // its end.
        ASSERT_GE(bmp.size(), 54u + 8 * 24);
        EXPECT_EQ(Read32(bmp, 18), 8u);
        EXPECT_EQ(Read32(bmp, 22), 8u);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Sampled at the centres of eighths: rows 6 and 7 lie in the lowest quarter of the whole
                // buffer.
                const uint32_t want = aspect == 0 && y >= 6 ? 0x0000FF : x < 4 ? 0xFF0000 : 0x00FF00;
                EXPECT_EQ(PixelOf(bmp, x, y), want) << x << "," << y;
            }
        }
    }
}

TEST_F(ThumbnailTest, NoFileForAnotherAspectClassOrWithoutTheSizeKeys) {
    MakeApp({"SaveSmallImageSizeW 8"});
    std::unique_ptr<CGameMainScene> scene = StoryShowingBands();
    m_App->GetConfigData().SetConfigData(52, 0);
    EXPECT_FALSE(scene->CaptureThumbnail(m_Folder.Windows("no-height.bmp")));
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Host() / "no-height.bmp"));
    // The scene goes before the application, because its destruction still reports to its owner.
    scene.reset();
    m_App.reset();

    MakeApp({"SaveSmallImageSizeW 8", "SaveSmallImageSizeH 8"});
    scene = StoryShowingBands();
    // Setting 52 is handled for 0 and 1. Any other value must end the capture before a file is
    // created, not leave an empty one behind.
    for (int32_t aspect : {2, -1}) {
        m_App->GetConfigData().SetConfigData(52, aspect);
        EXPECT_FALSE(scene->CaptureThumbnail(m_Folder.Windows("other.bmp")));
        EXPECT_FALSE(std::filesystem::exists(m_Folder.Host() / "other.bmp"));
    }
}

TEST_F(ThumbnailTest, TheCaptureEndsTheSceneItBeganAndLeavesTheCallersOneOpen) {
    MakeApp({"SaveSmallImageSizeW 8", "SaveSmallImageSizeH 8"});
    std::unique_ptr<CGameMainScene> scene = StoryShowingBands();
    m_App->GetConfigData().SetConfigData(52, 0);
    auto* device = m_App->GetDrawFrame().GetDevice();
    // Called between frames, so the capture has to begin a drawing scene of its own and end it
    // again.
    ASSERT_TRUE(scene->CaptureThumbnail(m_Folder.Windows("outside.bmp")));
    EXPECT_FALSE(device->IsInScene());
    ASSERT_TRUE(device->BeginScene());
    // Here the caller's scene is already open. Ending it would cut off the rest of the caller's
    // drawing, so the capture must leave it as it found it. Both ways have to give the same file.
    ASSERT_TRUE(scene->CaptureThumbnail(m_Folder.Windows("inside.bmp")));
    EXPECT_TRUE(device->IsInScene());
    device->EndScene();
    EXPECT_EQ(m_Folder.Read("outside.bmp"), m_Folder.Read("inside.bmp"));
}

// Runs the story in the real frame loop, where transitions take their frames and sub-scenes are
// made and ended by the scene control. The fakes log each start in m_Started, and their scripted
// ends in m_Ends do what the real screens would do to the story.
class StoryRunTest : public GameMainSceneTest {
protected:
    // The scene factory's scenes, each story scene given the fakes as its sub-scenes.
    class StoryFactory : public QuonGameSDK4th::GameBase::ITaskFactory {
    public:
        StoryFactory(CApp* app, FakeSubSceneFactory* fakes) : m_Game(app), m_Fakes(fakes) {}
        QuonGameSDK4th::GameBase::ITask* Create(int kind) override {
            QuonGameSDK4th::GameBase::ITask* task = m_Game.Create(kind);
            // Other scenes pass through unchanged. A story gets the fakes before the caller can
            // run its Init, so its first sub-scene is already a fake.
            if (auto* story = dynamic_cast<CGameMainScene*>(task)) {
                story->GetSceneTaskControl().m_pFactory = m_Fakes;
                m_Fakes->m_Story = story;
            }
            return task;
        }
        // A task goes back to the factory that made it.
        void Release(QuonGameSDK4th::GameBase::ITask* task) override { m_Game.Release(task); }

    private:
        CSceneFactory m_Game;
        FakeSubSceneFactory* m_Fakes;
    };

    ManualClock m_Clock;
};

// The talk scene's end of a section: the next section, or the chapter's end.
void EndSection(CGameMainScene& story, CGameData& data) {
    const int32_t section = data.GetLocalSenarioData(CGameMainScene::kSection);
    // With two sections, section 0 moves on to 1; at section 1 the test 1 + 1 < 2 fails and the
    // chapter is marked as ended. UpdateStep comes last because it acts on whichever of the two
    // was written.
    if (section + 1 < data.GetSectionCount()) {
        data.SetLocalSenarioData(CGameMainScene::kSection, section + 1);
    } else {
        data.SetChapterEnd(true);
    }
    story.UpdateStep();
}

// Ends by choosing a chapter and "SEN_PLAYVIEW", then SubStep 3.
SubSceneEnd ToChapter(int32_t chapter, int32_t playView, const std::function<void(CGameData&)>& more = {}) {
    // Copies the arguments, because the end runs many frames after the call that made it. SubStep
    // 3 then starts the chapter selected here, and the "SEN_PLAYVIEW" value waits until that
    // chapter ends.
    return [=](CGameMainScene& story, CGameData& data) {
        if (more) {
            more(data);
        }
        data.SetChapter(chapter);
        data.SetLocalSenarioData(CGameMainScene::kSenPlayView, playView);
        story.SetSubStep(3);
        story.UpdateStep();
    };
}

TEST_F(StoryRunTest, AStoryDayRunsThroughItsSubScenesEachStartedOnceTheOneBeforeHasEnded) {
    MakeApp();
    for (int section = 0; section < 7; ++section) {
        m_Fakes.m_Ends[1].push_back(EndSection);
    }
    // The elapsed day picks chapter 1 with value 4 on day 1, which leads to the final choice.
    // Answer 1 then starts chapter 20, and the 6 left by the choice makes that chapter end in the
    // interrogation.
    m_Fakes.m_Ends[7] = {ToChapter(1, 4, [](CGameData& data) { data.SetLocalSenarioData(2000, 1); })};
    m_Fakes.m_Ends[3] = {[](CGameMainScene& story, CGameData& data) {
        data.SetLocalSystemData(131, 1);
        story.UpdateStep();
    }};
    m_Fakes.m_Ends[4] = {ToChapter(10, 0)};
    // Clue 3001 is the first one of truth 0 for heroine 0, so this judgement raises level 2005
    // from 0 to 1, which is checked at the end.
    m_Fakes.m_Ends[9] = {[](CGameMainScene& story, CGameData& data) {
        data.SetLocalSenarioData(3001, 1);
        story.JudgeRankUp();
        story.SetSubStep(6);
        story.UpdateStep();
    }};
    m_Fakes.m_Ends[8] = {ToChapter(100, 2)};

    StoryFactory factory(m_App.get(), &m_Fakes);
    // Chapter 0 gives the first two talks and ends by "SEN_TALK" in the elapsed day (7). Then
    // follow chapter 1, the choice (3), chapter 20, the interrogation (4), chapter 10, the rank-up
    // (9), the elapsed time (8) and chapter 100, whose value 2 starts the next day with another 7.
    const std::vector<int> day = {1, 1, 7, 1, 3, 1, 4, 1, 9, 8, 1, 7};
    RunFrames(2000, [&](int n) {
        // The application's own first scene is dropped and the factory exchanged before the jump
        // is queued, so the story is made by the test's factory.
        if (n == 0) {
            m_App->GetSceneTaskControl()->m_Commands.clear();
            m_App->GetSceneTaskControl()->m_pFactory = &factory;
            m_App->JumpScene(CSceneFactory::kGameMainScene, 1, 5);
        }
        // Stops as soon as the last expected screen has started. The 2000 frames are just a limit
        // for a story that gets stuck.
        if (m_Fakes.m_Started.size() >= day.size()) {
            m_Base.m_Stopped = true;
        }
    });
    EXPECT_EQ(m_Fakes.m_Started, day);
    EXPECT_EQ(Scenario(CGameMainScene::kMainStep), 100);
    EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 1);
    EXPECT_EQ(Scenario(CGameMainScene::kStoryLevel), 1);
    EXPECT_EQ(Scenario(2005), 1);
    EXPECT_EQ(Scenario(CGameMainScene::kChapter), 100);
    EXPECT_EQ(m_App->GetConfigData().GetGlobalData(2), 1);
    EXPECT_EQ(m_App->m_GameMainCount, 0) << "the story scene went with the loop";
}

TEST_F(StoryRunTest, AKindWithoutItsSceneIsAskedForAgainOnceItsTransitionHasEnded) {
    MakeApp();
    // The skipped title starts the first day, whose elapsed-day screen a factory of no sub-scenes does not
    // make.
    class NoSubScenes : public QuonGameSDK4th::GameBase::ITaskFactory {
    public:
        QuonGameSDK4th::GameBase::ITask* Create(int) override { return nullptr; }
        void Release(QuonGameSDK4th::GameBase::ITask* task) override { delete task; }
    } none;
    std::vector<int> asked;
    RunFrames(100, [&](int n) {
        if (n == 0) {
            m_App->GetSceneTaskControl()->m_Commands.clear();
            m_App->JumpScene(CSceneFactory::kGameMainSkipTitleScene, 0, 0);
        }
        // There is no story until the jump has been carried out, so the first frames may find
        // none.
        if (CGameMainScene* story = m_App->GetGameMainScene()) {
            story->GetSceneTaskControl().m_pFactory = &none;
            for (const QueuedChange& change : QueuedChanges(story->GetSceneTaskControl())) {
                // The request must have left the queue again by the next frame; one that stayed
                // there would be recorded twice and fail the distance check below.
                EXPECT_EQ(change, (QueuedChange{kSceneJump, 7, 1, 30})) << n;
                asked.push_back(n);
            }
        }
    });
    ASSERT_GE(asked.size(), 2u);
    // The transition of 30 frames has to run out before the same kind is queued again. Asking in
    // each frame would restart it endlessly.
    for (size_t i = 1; i < asked.size(); ++i) {
        EXPECT_GE(asked[i] - asked[i - 1], 30) << "asked again during the transition";
    }
}

TEST_F(StoryRunTest, TheTitlesNewGameReachesTheStoryThroughItsJumpSceneAndPlaysTheFirstChapter) {
    // The first section waits on its message.
    std::string script, error;
    // A real compiled script whose message nobody confirms, so the section is still open after the
    // 80 frames and the checks meet the story in the middle of it.
    ASSERT_TRUE(Tools::TalkScript::Compile("start\nShowMsg \"a\" \"one\"\n", "s0a.bin", &script, &error))
        << error;
    m_Folder.Write("s0a.bin", script);
    MakeApp();
    LogCapture log;
    RunFrames(80, [&](int n) {
        if (n == 0) {
            m_App->GetSceneTaskControl()->m_Commands.clear();
            m_App->JumpScene(CSceneFactory::kJumpToGameMainScene, 1, 5);
        }
    });
    EXPECT_TRUE(log.Contains("■チャプター：0"));
    EXPECT_EQ(m_App->GetTalkManager()->GetData().m_ScriptName, "s0a.bin");
    EXPECT_EQ(Scenario(CGameMainScene::kSenTalk), 1);
    EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 4);
    EXPECT_EQ(Data().GetLocalSystemData(CGameMainScene::kSubSceneKind), 1);
}

TEST_F(StoryRunTest, ASectionScriptThatDoesNotLoadIsLoggedAndSkipped) {
    std::string script, error;
    ASSERT_TRUE(Tools::TalkScript::Compile("start\nShowMsg \"a\" \"two\"\n", "s0b.bin", &script, &error))
        << error;
    // The second section exists in both rounds, so the story has something to go on to once the
    // first one has been skipped.
    m_Folder.Write("s0b.bin", script);
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        if (empty) {
            // An empty file can be opened but holds no script, which is a different failure from a
            // missing file and must end in the same skip.
            m_Folder.Write("s0a.bin", "");
        }
        MakeApp();
        LogCapture log;
        RunFrames(160, [&](int n) {
            if (n == 0) {
                m_App->GetSceneTaskControl()->m_Commands.clear();
                m_App->JumpScene(CSceneFactory::kJumpToGameMainScene, 1, 5);
            }
        });
        EXPECT_TRUE(log.Contains(
            "CGameMainScene::PlaySectionScript() s0a.binを読み込めないため、このセクションを飛ばします"));
        EXPECT_EQ(m_App->GetTalkManager()->GetData().m_ScriptName, "s0b.bin");
    }
}

TEST_F(StoryRunTest, TheStepsAreTracedWhileTheDebugWindowIsShownAndTheChaptersAlways) {
    MakeApp();
    // The process's debug window stays shown once shown, so this runs in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto shown = [&] {
        LogCapture hidden;
        // Held by pointer because it must begin after the window is shown, in the middle of the
        // frame, and still be readable after the frame has ended.
        std::unique_ptr<LogCapture> log;
        InFrame([&] {
            MakeScene()->UpdateStep();
            EXPECT_FALSE(hidden.Contains("MainStep:00"));
            EXPECT_TRUE(hidden.Contains("■チャプター：0"));
            QuonGameSDK4th::Base::Auxiliary::CDebugWindow::GetInstance()->Show();
            log = std::make_unique<LogCapture>();
            std::unique_ptr<CGameMainScene> scene = MakeScene();
            // Values shorter than their fields, to show the padding: 7 is traced with two digits,
            // 12 with three and 45 with four.
            Data().SetLocalSenarioData(CGameMainScene::kMainStep, 7);
            Data().SetLocalSenarioData(CGameMainScene::kSubStep, 12);
            Data().SetLocalSenarioData(CGameMainScene::kChapter, 45);
            scene->UpdateStep();
            // Back to a day step, where each of the SubSteps below starts a screen that writes its
            // own line.
            Data().SetLocalSenarioData(CGameMainScene::kMainStep, 100);
            for (int32_t sub : {1, 2, 6, 8, 9}) {
                Data().SetLocalSenarioData(CGameMainScene::kSubStep, sub);
                scene->UpdateStep();
            }
            Data().SetChapterEnd(true);
            Data().SetLocalSenarioData(CGameMainScene::kSubStep, 4);
            Data().SetLocalSenarioData(CGameMainScene::kSenPlayView, 6);
            // Written explicitly, because the new game at the top set it to 1 and the chapter's
            // end would then not look at "SEN_PLAYVIEW".
            Data().SetLocalSenarioData(CGameMainScene::kSenTalk, 0);
            scene->UpdateStep();
            // The trace counts the truths from one, so level 2 appears as the third.
            Data().SetLocalSenarioData(CGameMainScene::kStoryLevel, 2);
            scene->JudgeRankUp();
        });
        for (const char* line :
             {"MainStep:07", "SubStep:012", "Chapter:0045", "日数経過", "尋問内容選択", "時間経過",
              "予想画面", "投票画面", "SEN_TALK:00", "SEN_PLAYVIEW:06", "ランクアップ判定", "真相３"}) {
            EXPECT_TRUE(log->Contains(line)) << line;
        }
        // Failed checks in the child do not reach the parent's result, so they are passed on as
        // exit code 1.
        return HasFailure() ? 1 : 0;
    };
    // Leaves at once, without running static destructors or exit handlers while the window is
    // still shown. The empty pattern accepts any error output.
    EXPECT_EXIT(std::_Exit(shown()), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace CorvelTest
