// The interrogation in a story frame: a heroine's questions and chart, the start's values and choice of
// heroine with the lock table, a question chosen and the ending after it, heroine changes through the buttons
// and the tree, the NO key and the menu bar's question, and the window change.
#include "engine/base/appframe/UserDataDirectory.h"
#include "game/app/GameMainSceneFactory.h"
#include "platform/fs/FileOperations.h"
#include "tests/game/story/QuestionSceneFixture.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <fstream>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneJump;

// The heard and lock flags of every lock row set, so that nothing locks unless a test clears one.
constexpr int kLockFlags[] = {3520, 4020, 3500, 3611, 4121, 3122, 3700, 4222, 4210, 3211,
                              4311, 3321, 4320, 3312, 4402, 3401, 3411};

class QuestionSceneFlowTest : public QuestionSceneTest {
protected:
    // Belongs first among a test's values: a flag cleared before this call would be set again. It
    // must also come before the scene starts, since the start already consults the lock table when
    // it picks the heroine.
    void Unlock() {
        for (const int flag : kLockFlags) {
            Set(flag, 1);
        }
    }
    // The directory and the added part use backslashes, so the joined path is converted before the
    // standard file functions get it.
    std::string SnapshotPath(const std::string& name) {
        return Platform::Fs::ToHostPath(QuonGameSDK4th::Base::AppFrame::GetUserDataDirectory() + "\\save\\" +
                                        name);
    }
    // The 31 frames let the tree open before a test clicks inside it. A failed assertion leaves
    // this helper only, not the test that called it.
    void OpenTree(CQuestionScene& scene) {
        ClickButton(scene, scene.GetTreeButton());
        ASSERT_TRUE(scene.GetTree().IsOpen());
        Steps(scene, 31);
    }
    // Frames, with a frame's sound mixed after each, until the ending asks the story for its next step; the
    // frames it took, or -1. The phases seen, in order, into the list when given.
    int FramesToStep(CQuestionScene& scene, int most, std::vector<int32_t>* phases = nullptr) {
        // Drops what the story was asked before, so that only a request made during the counted
        // frames ends the loop.
        TakeStory();
        for (int n = 1; n <= most; ++n) {
            Step(scene);
            // One frame's worth is 44100 / 60 = 735 samples. The ending waits for its sounds, and
            // with the null output they advance by this mixing, so without it the wait would use
            // up the frames.
            Platform::Audio::MixNullOutput(44100 / 60);
            // A phase is added only when it differs from the last one, so the list holds the
            // sequence and not one entry per frame.
            if (phases != nullptr && (phases->empty() || phases->back() != scene.GetEndingPhase())) {
                phases->push_back(scene.GetEndingPhase());
            }
            if (!TakeStory().empty()) {
                // Counting from 1 includes the frame that made the request.
                return n;
            }
        }
        return -1;
    }
};

// The same number appears in the jump that the scene queues after a window change, so the two have
// to agree.
TEST_F(QuestionSceneFlowTest, TheStorysFactoryMakesItAsKindFour) {
    InStory([&](CGameMainScene& story) {
        ExpectFactoryMakes<CQuestionScene>(story, CGameMainSceneFactory::kQuestionScene);
    });
}

// The rank picks the frames and the picture's width picks between two of them: wide pictures use
// frames 2, 3 and 4 at ranks 0, 1 and 3, narrow ones -1, 0 and 1. Panel 0 is centred on x 700,
// which gives 700 - 256 = 444 or 700 - 120 = 580.
TEST_F(QuestionSceneFlowTest, AHeroinesQuestionsLayOutTheChartAndThePanelsByHerRank) {
    const struct {
        int32_t rank;
        // Panel 0's left edge tells its picture: wide 444, narrow 580.
        float panel0X;
        int wideFrame;
        int narrowFrame;
    } cases[] = {{0, 444, 2, -1}, {1, 444, 3, 0}, {3, 580, 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        // Rank 03's first panel is narrow (as the test's file has it). Pesri is the last candidate.
        m_Folder.Write("cfg/question_01.ini", "PesriLevel01Rank01AnsNum 2\r\nPesriLevel01Rank02AnsNum 1\r\n"
                                              "PesriLevel01Rank01Panel1 obj\\q_wide.bmp\r\n"
                                              "PesriLevel01Rank01Panel2 obj\\q_narrow.bmp\r\n"
                                              "PesriLevel01Rank02Panel1 obj\\q_wide.bmp\r\n"
                                              "PesriLevel01Rank03Panel1 obj\\q_narrow.bmp\r\n");
        WithQuestion(
            [&] {
                Unlock();
                SetRank(2, 0, c.rank);
                // Rank 3 counts as finished, so the first two heroines are passed over and the
                // start ends at heroine 2.
                SetRank(0, 0, 3);
                SetRank(1, 0, 3);
                // The heard flag of question 1 at this rank, for example 4011 at rank 1. At rank 3
                // it is set as well, to show that a finished rank ignores it.
                Set(4000 + 10 * c.rank + 1, 1);
            },
            [&](CGameMainScene&, CQuestionScene& scene) {
                ASSERT_EQ(scene.GetHeroine(), 2);
                EXPECT_FLOAT_EQ(scene.GetMotion(0).x, c.panel0X);
                int w = 0;
                int h = 0;
                scene.GetPanelButton(0)->GetSize(&w, &h);
                EXPECT_EQ(w, FrameCellWidth(c.panel0X == 444 ? c.wideFrame : c.narrowFrame));
                // Panel 2 of rank 1 and 2 has no picture: the narrow frame, placed as a point.
                scene.GetPanelButton(1)->GetSize(&w, &h);
                EXPECT_EQ(w, FrameCellWidth(c.narrowFrame));
                // The answer columns come from the file, 2 for the first rank and 1 for the
                // second, at 42 a column: 1164 + 84 = 1248 here and 1206 in the next row.
                EXPECT_EQ(scene.GetChartRow(0).answer.x, 1164 + 42 * 2);
                EXPECT_EQ(scene.GetChartRow(0).answer.y, 115);
                EXPECT_EQ(scene.GetChartRow(1).answer.x, 1164 + 42 * 1);
                EXPECT_EQ(scene.GetChartRow(1).stamp.y, 150);
                EXPECT_EQ(scene.GetChartRow(2).cells[1].x, 1146 + 42);
                // Rows are 28 apart, so the third row's marks lie 2 * 28 = 56 below the first's.
                EXPECT_EQ(scene.GetChartRow(2).marks[2].y, 99 + 56);
                // The heard question of the rank is disabled; a finished rank disables none.
                for (int p = 0; p < 3; ++p) {
                    EXPECT_EQ(scene.GetPanelButton(p)->IsDisable(), p == 1 && c.rank < 3) << p;
                }
            });
    }
}

TEST_F(QuestionSceneFlowTest, ALockedHeroineHasEveryPanelDisabled) {
    WithQuestion(
        [&] {
            Unlock();
            // Cleared after Unlock, or the flag would be set again. Heroine 2 at rank 1 of level 0
            // depends on it.
            Set(3500, 0);
            Set(2080, 0);
            SetRank(2, 0, 1);
            SetRank(0, 0, 3);
            SetRank(1, 0, 3);
        },
        [&](CGameMainScene&, CQuestionScene& scene) {
            ASSERT_EQ(scene.GetHeroine(), 2) << "the third candidate is taken without a test";
            EXPECT_TRUE(scene.IsLocked());
            for (int p = 0; p < 3; ++p) {
                EXPECT_TRUE(scene.GetPanelButton(p)->IsDisable());
            }
        });
}

// Every row runs twice, with its flag clear and then set, while Unlock keeps the other flags set,
// so the result hangs on that one flag. Heroine 1 at rank 1 of level 3 has two rows, 3321 and
// 4311; testing each alone shows that either one, when clear, locks her.
TEST_F(QuestionSceneFlowTest, EveryLockRowLocksItsHeroineUntilItsFlagIsSet) {
    const struct {
        int level, heroine, rank, flag;
    } rows[] = {{0, 0, 2, 3520}, {0, 1, 2, 4020}, {0, 2, 1, 3500}, {1, 0, 0, 3611}, {1, 0, 1, 4121},
                {1, 1, 2, 3122}, {2, 0, 1, 3700}, {2, 0, 2, 4222}, {2, 1, 1, 4210}, {2, 1, 2, 4222},
                {2, 2, 1, 3211}, {3, 0, 2, 4311}, {3, 1, 1, 3321}, {3, 1, 1, 4311}, {3, 1, 2, 4320},
                {3, 2, 1, 3312}, {4, 0, 2, 4402}, {4, 1, 0, 3401}, {4, 2, 1, 3411}};
    for (const auto& row : rows) {
        for (const bool locked : {true, false}) {
            SCOPED_TRACE(testing::Message() << row.level << " " << row.heroine << " " << row.rank << " "
                                            << row.flag << (locked ? " locked" : " open"));
            WithQuestion(
                [&] {
                    Unlock();
                    Set(2003, row.level);
                    // Makes the row's heroine the first candidate. She is then taken exactly when
                    // nothing locks her, which is what the check on the heroine compares.
                    Set(2080, row.heroine);
                    SetRank(row.heroine, row.level, row.rank);
                    // Has to follow Unlock, which sets this flag too.
                    Set(row.flag, locked ? 0 : 1);
                },
                [&](CGameMainScene&, CQuestionScene& scene) {
                    // A locked first candidate is passed over for the next.
                    EXPECT_EQ(scene.GetHeroine() == row.heroine, !locked);
                    // Holds in both runs: with the flag set she is open, and with it clear the
                    // start has moved on to a heroine who is.
                    EXPECT_FALSE(scene.IsLocked());
                });
        }
    }
    // A rank the table does not name never locks.
    WithQuestion(
        [&] {
            Set(2003, 0);
            Set(2080, 0);
            SetRank(0, 0, 0);
        }, [&](CGameMainScene&, CQuestionScene& scene) {
        EXPECT_EQ(scene.GetHeroine(), 0);
        EXPECT_FALSE(scene.IsLocked());
    });
}

// The last heroine is tried first, then the other two in ascending order. With last 1 finished and
// 0 locked, the choice falls to 2. With last 2 and all finished the order is 2, 0, 1, and the
// third candidate, 1, is taken untested. A last heroine outside 0 to 2 counts as 0, so -1 with
// heroine 0 finished gives 1.
TEST_F(QuestionSceneFlowTest, TheStartClearsItsValuesDisablesFinishedHeroinesAndPicksByTheLastHeroine) {
    const struct {
        const char* name;
        int32_t last;
        int32_t ranks[3];
        bool lockKelune;
        int32_t heroine;
    } cases[] = {
        {"the last heroine first", 1, {0, 0, 0}, false, 1},
        {"the last one finished", 1, {0, 3, 0}, false, 0},
        {"then the second locked", 1, {0, 3, 0}, true, 2},
        {"all three finished", 2, {3, 3, 4}, false, 1},
        {"a last heroine out of range", 7, {0, 0, 0}, false, 0},
        {"a last heroine below 0", -1, {3, 0, 0}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WithQuestion(
            [&] {
                Unlock();
                Set(2003, 1);
                Set(2000, 2);
                Set(2080, c.last);
                for (int h = 0; h < 3; ++h) {
                    SetRank(h, 1, c.ranks[h]);
                }
                // Kelune at rank 0 of level 1 is locked while question 3611 is unheard.
                Set(3611, c.lockKelune ? 0 : 1);
                // Leftovers that the start must clear; 9 makes sure that the zeros expected below
                // were written by it.
                Set(2030, 9);
                Set(2060, 9);
                Set(2120, 9);
            },
            [&](CGameMainScene&, CQuestionScene& scene) {
                EXPECT_EQ(scene.GetHeroine(), c.heroine);
                EXPECT_EQ(scene.GetRank(), c.ranks[c.heroine]);
                EXPECT_EQ(Get(2030), 0);
                EXPECT_EQ(Get(2060), 0);
                EXPECT_EQ(Get(2120), 0);
                // No ending is running yet; the phases count from 0.
                EXPECT_EQ(scene.GetEndingPhase(), -1);
                // Day 2 looks at level 1's ranks: a finished heroine's button is disabled.
                for (int h = 0; h < 3; ++h) {
                    EXPECT_EQ(scene.GetHeroineButton(h).IsDisable(), c.ranks[h] > 2) << h;
                    // A finished heroine's button is disabled, and its pushed state is left
                    // unchecked. This matters in the case with all three finished, where the
                    // heroine taken is one of them.
                    if (c.ranks[h] <= 2) {
                        EXPECT_EQ(scene.GetHeroineButton(h).IsPush(), h == c.heroine) << h;
                    }
                }
                EXPECT_TRUE(m_App->GetBgm().IsPlay());
                EXPECT_EQ(m_App->GetBgm().GetName(), "bgm\\bgm02.ogg");
                EXPECT_FALSE(scene.GetTree().IsOpen());
            });
    }
}

// An open tree is carried in three values: 2085 says that it is open, 2080 gives its heroine and
// 2086 its level. Closing the tree sets 2085 back to 0, so the next start leaves it closed.
TEST_F(QuestionSceneFlowTest, TheStartReopensATreeLeftOpen) {
    WithQuestion(
        [&] {
            Set(2085, 1);
            Set(2080, 2);
            Set(2086, 3);
        },
        [&](CGameMainScene&, CQuestionScene& scene) {
            EXPECT_TRUE(scene.GetTree().IsOpen());
            EXPECT_EQ(scene.GetTree().GetHeroine(), 2);
            EXPECT_EQ(scene.GetTree().GetLevel(), 3);
        });
}

TEST_F(QuestionSceneFlowTest, APanelChosenSelectsItsChapterAndTheEndingPlaysTheAnswerThenSteps) {
    WithQuestion(
        [&] {
            // Needed here because heroine 1 at rank 1 of level 2 is in the lock table; with flag
            // 4210 clear the start would pass her over.
            Unlock();
            Set(2003, 2);
            Set(2080, 1);
            SetRank(1, 2, 1);
        },
        [&](CGameMainScene&, CQuestionScene& scene) {
            ASSERT_EQ(scene.GetHeroine(), 1);
            // Silences what the start played, so that the click found later can only come from the
            // panel.
            StopSounds();
            ClickPanel(scene, 0);
            ASSERT_TRUE(scene.IsChosen());
            // The question's number is built from 3000, 500 per heroine, 100 per level, 10 per
            // rank and the panel: 3000 + 500 + 200 + 10 + 0 = 3710.
            EXPECT_EQ(Get(2030), 3710);
            EXPECT_EQ(Get(1000), 2210);
            EXPECT_EQ(Get(2080), 1);
            EXPECT_EQ(Get(2082), 0);
            EXPECT_EQ(Get(105), 3);
            EXPECT_TRUE(Played(0)) << "the click";
            EXPECT_TRUE(scene.IsPointedFlag(0));
            // Tovala's second strip in place of the first.
            int w = 0;
            int h = 0;
            scene.GetDevil().GetBackCells().GetCellSize(&w, &h);
            // The height tells the strips apart: number n is 400 - 10 n high, so 370 means strip
            // 3, the second of heroine 1's pair 2 and 3.
            EXPECT_EQ(h, 400 - 10 * 3);

            // The click only records the choice; the ending and its sounds begin in the next
            // frame.
            Step(scene);
            EXPECT_TRUE(scene.IsEndingStarted());
            EXPECT_EQ(Get(2081), 1);
            EXPECT_EQ(scene.GetEndingPhase(), 0);
            EXPECT_EQ(scene.GetVoice().GetName(), "voice\\tvl5_0052.ogg");
            EXPECT_EQ(scene.GetClosingSound().GetName(), "se\\se_662b.ogg");
            // The answer and the effect, the closing sound, then 30 frames.
            std::vector<int32_t> phases;
            // The last phase alone takes 30 frames and the sounds come before it, so the total
            // must be greater. The -1 for a request that never came fails this check too.
            EXPECT_GT(FramesToStep(scene, 600, &phases), 30);
            EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2}));
        });
}

TEST_F(QuestionSceneFlowTest, OkDuringTheEndingCutsTheSoundsAndStepsAtOnce) {
    WithQuestion([&] { Unlock(); },
                 [&](CGameMainScene&, CQuestionScene& scene) {
                     ClickPanel(scene, 2);
                     Step(scene);
                     // Without a voice playing at this point, the later check that it was cut
                     // would prove nothing.
                     ASSERT_TRUE(scene.GetVoice().IsPlay());
                     TakeStory();
                     // OK is held for this single frame, and the request must be there right after
                     // it, with no wait for the closing sound or the 30 frames.
                     Step(scene, true);
                     EXPECT_FALSE(TakeStory().empty());
                     EXPECT_FALSE(scene.GetVoice().IsPlay());
                     EXPECT_FALSE(scene.GetEffectSound().IsPlay());
                 });
}

// A damaged value must neither disable a panel through a flag from another row nor stop the
// drawing. Where a question can still be chosen, the ending runs without a voice.
TEST_F(QuestionSceneFlowTest, DamagedLevelsAndRanksPlayNoVoiceAndDisableNothing) {
    // Level -2 reads its own value as the rank; a rank below 0 has no frames, so no panel can be hit.
    const struct {
        const char* name;
        int32_t level;
        int32_t rank;
    } cases[] = {{"level 7", 7, 0}, {"level -2", -2, 0}, {"rank -1", 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WithQuestion(
            [&] {
                Set(2003, c.level);
                // Heroine 0's ranks are stored from 2005 on, so level -2 falls on 2005 - 2 = 2003,
                // the level's own value. SetRank would overwrite the level under test and is left
                // out.
                if (c.level >= 0) {
                    SetRank(0, c.level, c.rank);
                }
                // The heard flags a row -1 would read.
                for (int p = 0; p < 3; ++p) {
                    // For level 1 and rank -1 this gives 3000 + 100 - 10 = 3090 to 3092, the flags
                    // found by counting one row back from the level's first.
                    Set(3000 + 100 * c.level - 10 + p, 1);
                }
            },
            [&](CGameMainScene&, CQuestionScene& scene) {
                ASSERT_EQ(scene.GetHeroine(), 0);
                for (int p = 0; p < 3; ++p) {
                    EXPECT_FALSE(scene.GetPanelButton(p)->IsDisable());
                }
                DrawScene(scene);
                // Only level 7 goes on to choose a question. The return leaves this case's body,
                // and the loop continues with the next.
                if (c.level != 7) {
                    return;
                }
                ClickPanel(scene, 0);
                ASSERT_TRUE(scene.IsChosen());
                Step(scene);
                EXPECT_EQ(scene.GetEndingPhase(), 0);
                // No voice name exists for level 7 and the name stays empty, but the closing sound
                // does not depend on the level and is still set.
                EXPECT_TRUE(scene.GetVoice().GetName().empty());
                EXPECT_EQ(scene.GetClosingSound().GetName(), "se\\se_662b.ogg");
            });
    }
}

// The change runs in two phases: 0 fades the old picture out, and 10 fades the new one in.
// Heroine, value 2080 and the pushed button change together between them, so the old heroine's
// picture never stands beside the new one's questions.
TEST_F(QuestionSceneFlowTest, AHeroineButtonFadesTheDevilPictureOutAndHersIn) {
    WithQuestion([&] { Unlock(); },
                 [&](CGameMainScene&, CQuestionScene& scene) {
                     ASSERT_EQ(scene.GetHeroine(), 0);
                     StopSounds();
                     ClickButton(scene, scene.GetHeroineButton(1));
                     EXPECT_TRUE(Played(0));
                     EXPECT_TRUE(scene.GetEffectSound().IsPlay());
                     ASSERT_TRUE(scene.IsSwitching());
                     EXPECT_EQ(scene.GetSwitchPhase(), 0);
                     EXPECT_TRUE(scene.GetDevil().IsFading());
                     // The counter runs down to 0 while fading out; a full picture stands at 255.
                     EXPECT_EQ(scene.GetFadeCounter().GetEnd(), 0);
                     // The old heroine stays until the picture has faded out.
                     Steps(scene, 10);
                     EXPECT_EQ(scene.GetHeroine(), 0);
                     // The limit of 60 frames turns a fade that never ends into a failed check
                     // below instead of an endless loop.
                     for (int n = 0; n < 60 && scene.GetSwitchPhase() == 0; ++n) {
                         Step(scene);
                     }
                     EXPECT_EQ(scene.GetSwitchPhase(), 10);
                     EXPECT_EQ(scene.GetHeroine(), 1);
                     EXPECT_EQ(Get(2080), 1);
                     EXPECT_TRUE(scene.GetHeroineButton(1).IsPush());
                     EXPECT_FALSE(scene.GetHeroineButton(0).IsPush());
                     EXPECT_TRUE(scene.GetDevil().IsFading()) << "fading in";
                     FinishSwitch(scene);
                     EXPECT_FALSE(scene.IsSwitching());
                     EXPECT_TRUE(scene.GetDevil().IsShown());
                     EXPECT_EQ(scene.GetDevil().GetHeroine(), 1);
                     // Her own button held down cannot be hit again.
                     ClickButton(scene, scene.GetHeroineButton(1));
                     EXPECT_FALSE(scene.IsSwitching());
                 });
}

// With the tree open, the change goes to phase 11 instead of fading in. The heroine is already the
// new one there, but the change stays unfinished until the tree closes, and then her picture
// appears at once at full strength.
TEST_F(QuestionSceneFlowTest, AHeroinePickedInTheTreeChangesWhenTheTreeCloses) {
    WithQuestion([&] { Unlock(); },
                 [&](CGameMainScene&, CQuestionScene& scene) {
                     OpenTree(scene);
                     // The tree alone takes input: the panels and the heroine buttons hear nothing.
                     const TreePoint panel = Centre(*scene.GetPanelButton(0));
                     Step(scene, false, false, panel.x, panel.y);
                     EXPECT_FALSE(scene.IsPointedFlag(0));
                     // The button would start a change if the tree were closed, as the test before
                     // shows; here the click must be lost.
                     ClickButton(scene, scene.GetHeroineButton(1));
                     EXPECT_FALSE(scene.IsSwitching());

                     ClickButton(scene, scene.GetTree().GetHeroineTab(2));
                     // The tree only notes the heroine picked. The scene takes up that request in
                     // this next frame and clears it, so it cannot start a second change.
                     Step(scene);
                     ASSERT_TRUE(scene.IsSwitching());
                     EXPECT_FALSE(scene.GetTree().IsHeroineSwitched()) << "the request taken";
                     for (int n = 0; n < 80 && scene.GetSwitchPhase() != 11; ++n) {
                         Step(scene);
                     }
                     ASSERT_EQ(scene.GetSwitchPhase(), 11);
                     EXPECT_EQ(scene.GetHeroine(), 2);
                     // Longer waiting must not end phase 11; closing the tree is what does.
                     Steps(scene, 30);
                     EXPECT_TRUE(scene.IsSwitching()) << "until the tree is closed";
                     Step(scene, false, true);
                     EXPECT_FALSE(scene.GetTree().IsOpen());
                     // Closing the tree and ending the change take separate frames, so the switch
                     // is checked only after this one.
                     Step(scene);
                     EXPECT_FALSE(scene.IsSwitching());
                     EXPECT_EQ(Get(2080), 2);
                     EXPECT_TRUE(scene.GetDevil().IsShown());
                     EXPECT_FALSE(scene.GetDevil().IsFading());
                     // Full strength straight away, with no fade in left to run.
                     EXPECT_EQ(scene.GetFadeCounter().GetValue(), 255);
                 });
}

TEST_F(QuestionSceneFlowTest, AQuestionChosenInTheTreeEndsWithoutTheAnswerVoice) {
    WithQuestion([&] { Unlock(); },
                 [&](CGameMainScene&, CQuestionScene& scene) {
                     OpenTree(scene);
                     ClickButton(scene, *scene.GetTree().GetButton(0, 1));
                     // As with a heroine tab, the tree holds the choice first and the ending
                     // starts a frame later, so two frames follow the click.
                     Step(scene);
                     ASSERT_TRUE(scene.GetTree().IsNodeChosen());
                     Step(scene);
                     EXPECT_TRUE(scene.IsEndingStarted());
                     EXPECT_EQ(scene.GetEndingPhase(), 0);
                     EXPECT_FALSE(scene.GetVoice().IsPlay());
                     EXPECT_TRUE(scene.GetVoice().GetName().empty());
                     // The count begins after the ending has started and covers the 30 frames of
                     // its last phase and three more. With no answer voice to wait for it can be
                     // exact, where the panel's ending is only tested for more than 30.
                     EXPECT_EQ(FramesToStep(scene, 100), 33);
                 });
}

TEST_F(QuestionSceneFlowTest, TheNoKeyCallsTheScreenOfItsSettingOrClosesTheTree) {
    for (const auto& c : kNoKeyScreenCases) {
        SCOPED_TRACE(c.setting);
        WithQuestion([] {},
                     [&](CGameMainScene&, CQuestionScene& scene) {
                         m_App->GetConfigData().SetConfigData(8, c.setting);
                         // Empties the queue, so what is taken after the key press comes from that
                         // press.
                         TakeTop();
                         Step(scene, false, true);
                         EXPECT_EQ(TakeTop(), c.top);
                     });
    }
    WithQuestion([] {},
                 [&](CGameMainScene&, CQuestionScene& scene) {
                     // The same setting governs the key when the tree is closed. With the tree
                     // open the key must close it and queue nothing, so the tree has to be asked
                     // first.
                     m_App->GetConfigData().SetConfigData(8, 1);
                     ClickButton(scene, scene.GetTreeButton());
                     Steps(scene, 31);
                     TakeTop();
                     StopSounds();
                     Step(scene, false, true);
                     EXPECT_TRUE(Played(1));
                     EXPECT_TRUE(TakeTop().empty());
                     EXPECT_FALSE(scene.GetTree().IsOpen());
                     // Clearing this value matters for the next start, which would reopen the tree
                     // from it.
                     EXPECT_EQ(Get(2085), 0);
                     EXPECT_FALSE(scene.GetTreeButton().IsPush());
                 });
}

// A Yes queues a jump, to 22 for bar button 5 and to 21 for button 6. A No and the NO key have the
// same effect: nothing is queued, the question closes and the bar's button is released.
TEST_F(QuestionSceneFlowTest, TheMenuBarsQuestionIsAnsweredAndHoldsThePanels) {
    const struct {
        int bar;
        int answer; // 0 Yes, 1 No, -1 the NO key
        std::vector<QueuedChange> top;
    } cases[] = {{5, 0, {{kSceneJump, 22, 1, 60}}}, {6, 0, {{kSceneJump, 21, 1, 60}}}, {5, 1, {}}, {6, -1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.bar << " answer " << c.answer);
        WithQuestion([] {},
                     [&](CGameMainScene&, CQuestionScene& scene) {
                         m_App->GetConfigData().SetConfigData(8, 1);
                         // The button is pushed and the question opened directly, without a click
                         // on the bar. Both are needed, since the answer depends on which button
                         // is down and a refusal has to release it.
                         scene.GetMenuBar().GetButton(c.bar).PushDown();
                         CConfirmationWindow& question = *scene.GetConfirmationWindow();
                         question.Open(c.bar == 5 ? 5 : 4);
                         // The question opens over several frames and is answered only once it is
                         // open. The limit keeps a question that never opens from hanging the
                         // test.
                         for (int n = 0; n < 60 && question.GetState() != CConfirmationWindow::kOpen; ++n) {
                             Step(scene);
                         }
                         ASSERT_EQ(question.GetState(), CConfirmationWindow::kOpen);
                         // This click would choose a question at any other time; while the window
                         // is open it must not reach the panels.
                         ClickPanel(scene, 0);
                         EXPECT_FALSE(scene.IsChosen());
                         StopSounds();
                         if (c.answer >= 0) {
                             ClickButton(scene, question.GetButton(c.answer));
                         } else {
                             Step(scene, false, true);
                             EXPECT_TRUE(Played(1));
                         }
                         EXPECT_EQ(TakeTop(), c.top);
                         // Only refusals are checked for closing and for the released button.
                         if (c.answer != 0) {
                             EXPECT_EQ(question.GetState(), CConfirmationWindow::kClosing);
                             EXPECT_EQ(scene.GetMenuBar().GetPushedIndex(), -1);
                         }
                     });
    }
}

// Before the change the scene writes two save files and lets go of its question and panels.
// Afterwards it reads the files back, deletes them and asks the story for a new scene of the same
// kind. The old object gets no panels again; a newly started one has them.
TEST_F(QuestionSceneFlowTest, AWindowChangeCarriesTheGameAndTheStoryStartsTheSceneAnew) {
    WithQuestion([&] { Unlock(); },
                 [&](CGameMainScene& story, CQuestionScene& scene) {
                     Data().SetLocalSystemData(100, 4);
                     Set(4000, 1234);
                     scene.OnBeforeChange();
                     EXPECT_EQ(scene.GetConfirmationWindow(), nullptr);
                     EXPECT_EQ(scene.GetPanelCount(), 0);
                     EXPECT_TRUE(std::filesystem::exists(SnapshotPath("save00.sav")));
                     EXPECT_TRUE(std::filesystem::exists(SnapshotPath("save00s.sav")));
                     // Until replaced the scene touches neither the question nor the panels.
                     Step(scene, true, true, 700, 250);
                     DrawScene(scene);
                     // Wipes the values in memory, so 1234 and 4 can come back only from the two
                     // files.
                     Data().Clear();
                     // Discards earlier requests, so the list compared below holds the scene's own
                     // jump alone.
                     TakeStory();
                     scene.OnAfterChange();
                     EXPECT_FALSE(std::filesystem::exists(SnapshotPath("save00.sav")));
                     EXPECT_FALSE(std::filesystem::exists(SnapshotPath("save00s.sav")));
                     EXPECT_EQ(Get(4000), 1234);
                     EXPECT_EQ(Data().GetLocalSystemData(100), 4);
                     EXPECT_EQ(TakeStory(), (std::vector<QueuedChange>{{kSceneJump, 4, 0, 0}}));
                     auto rebuilt = Start(story);
                     EXPECT_EQ(rebuilt->GetPanelCount(), 3);
                 });
}

// When the files cannot be written, the values in memory are the only copy left. The second half
// of the change must then leave them alone and log that it did.
TEST_F(QuestionSceneFlowTest, AWindowChangeWithoutASaveFolderKeepsTheGameInProgress) {
    WithQuestion([] {},
                 [&](CGameMainScene&, CQuestionScene& scene) {
                     Set(4000, 1234);
                     const std::string folder = Platform::Fs::ToHostPath(
                         QuonGameSDK4th::Base::AppFrame::GetUserDataDirectory() + "\\save");
                     // A plain file takes the folder's place, so nothing can be saved beneath it.
                     // The parent is created first, since the stream does not make missing
                     // directories and would leave no file behind.
                     std::filesystem::remove_all(folder);
                     std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
                     std::ofstream(folder) << "not a folder";
                     // Has to exist before the change begins, to catch lines logged in either half
                     // of it.
                     LogCapture log;
                     scene.OnBeforeChange();
                     // Unlike the test above, nothing clears the data between the two calls, as
                     // 1234 has to survive in memory.
                     scene.OnAfterChange();
                     EXPECT_EQ(Get(4000), 1234);
                     bool logged = false;
                     for (const std::string& line : log.Lines()) {
                         logged = logged || line.find("the game in memory is kept") != std::string::npos;
                     }
                     EXPECT_TRUE(logged);
                     // Removes the file again, since left in place it would keep later tests from
                     // saving there.
                     std::filesystem::remove_all(folder);
                 });
}

} // namespace
} // namespace CorvelTest
