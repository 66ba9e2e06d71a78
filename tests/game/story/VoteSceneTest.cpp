// The vote screen's flow inside the story scene: the steps from the introduction to the end, the OK key's
// shortcuts, the result's tiles and voices, the chapter the forecast chooses, the buttons and their sounds,
// the levels, and broken or missing data.
#include "game/story/VoteScene.h"

#include "tests/game/story/VoteSceneFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

// Frames of the scene's run, one record after each update.
struct Record {
    // Read after the frame's update, so the first record already shows the state the first update
    // left behind.
    int32_t step;
    // State of each of the three covers. The numbers are states, not frame counts; the third
    // cover's entry also carries the pause (3), the doors (20), the closed time (30) and the end
    // (50).
    int32_t intro[3];
    int32_t rules;
    int32_t result;
    // Indexed by tile, not by the order in which the tiles set off.
    bool moving[4];
};

// Adds the pictures and sounds to the base fixture's settings files. The tests of missing data
// derive from VoteSceneTest directly and so do without them.
class VoteSceneFlowTest : public VoteSceneTest {
protected:
    void SetUp() override {
        VoteSceneTest::SetUp();
        WritePictures();
        WriteSounds();
    }
    // The whole vote frame by frame until the story has been handed the result.
    std::vector<Record> Run(CVoteScene& scene) {
        // The limit of 4000 frames keeps a vote that stalls from hanging the test, so callers
        // check IsEnded() afterwards. The update that ends the scene is recorded too, which is how
        // the last step gets into the list.
        std::vector<Record> records;
        for (int n = 0; n < 4000 && !scene.IsEnded(); ++n) {
            Frame(scene);
            Record record{
                scene.GetStep(),
                {scene.GetIntroState(0), scene.GetIntroState(1), scene.GetIntroState(2)},
                scene.GetRulesState(),
                scene.GetResultState(),
                {scene.IsTileMoving(0), scene.IsTileMoving(1), scene.IsTileMoving(2), scene.IsTileMoving(3)}};
            records.push_back(record);
        }
        return records;
    }
    // The first frame at which the condition held; -1 for none.
    static int First(const std::vector<Record>& records,
                     const std::function<bool(const Record&)>& condition) {
        // The index counts updates from 0, so the difference of two results is a number of frames.
        for (size_t n = 0; n < records.size(); ++n) {
            if (condition(records[n])) {
                return static_cast<int>(n);
            }
        }
        return -1;
    }
    // Counts over the whole run, not over one stretch; it equals a state's length in frames as
    // long as the state is entered once.
    static int Count(const std::vector<Record>& records,
                     const std::function<bool(const Record&)>& condition) {
        return static_cast<int>(std::count_if(records.begin(), records.end(), condition));
    }
};

TEST_F(VoteSceneFlowTest, NothingHappensWhileTheStoryIsInATransition) {
    InVote(1, 0, [&](CGameMainScene& story) {
        auto scene = Start(story);
        // OK is held down during these frames as well, so the test covers both the scene's own
        // progress and the key's shortcut. Neither the step nor the wait counter may move while
        // the flag is set.
        story.GetSceneTaskControl().m_TransitionPending = true;
        for (int n = 0; n < 5; ++n) {
            Frame(*scene, true);
        }
        EXPECT_EQ(scene->GetStep(), CVoteScene::kFirst);
        EXPECT_EQ(scene->GetWait().GetStep(), 0);
        story.GetSceneTaskControl().m_TransitionPending = false;
        // A single update after the transition is enough to leave the first step; the blocked
        // frames leave nothing to catch up on.
        Frame(*scene);
        EXPECT_EQ(scene->GetStep(), CVoteScene::kIntro);
    });
}

TEST_F(VoteSceneFlowTest, TheStorysFactoryMakesTheVoteAsKindSix) {
    InVote(1, 0, [&](CGameMainScene& story) {
        ExpectFactoryMakes<CVoteScene>(story, CGameMainSceneFactory::kVoteScene);
    });
}

TEST_F(VoteSceneFlowTest, AFullVoteRunsItsStepsInOrderAndHandsTheChapterToTheStoryOnce) {
    // Vote 4 is the one with two elected heroines, 1 and 2. Forecast 2 names the second of them,
    // so the run covers both result voices and a forecast that is right through ElectedNum04_2.
    InVote(4, 2, [&](CGameMainScene& story) {
        auto scene = Start(story);
        EXPECT_EQ(scene->GetAllTime(), 120);
        EXPECT_EQ(scene->GetElected(), 1);
        EXPECT_EQ(scene->GetElected2(), 2);
        const std::vector<Record> records = Run(*scene);
        ASSERT_TRUE(scene->IsEnded());
        std::vector<int32_t> steps;
        // Runs of the same step shrink to one entry. A step entered a second time would appear
        // again, so the comparison checks the order and that no step is repeated.
        for (const Record& record : records) {
            if (steps.empty() || steps.back() != record.step) {
                steps.push_back(record.step);
            }
        }
        EXPECT_EQ(steps, (std::vector<int32_t>{4, 5, 7, 10, 11, 20}));

        // Introduction: 60 frames of waiting, the covers one after another, a 20-frame pause, the doors and
        // 50 frames closed before the rules.
        EXPECT_EQ(Count(records, [](const Record& r) { return r.step == 4 && r.intro[0] == 0; }), 61);
        // With 61 waiting records, numbers 0 to 60, the first cover starts to drop at record 61
        // and lands ten frames later at 71. The second starts in that same update, with no idle
        // frame between them.
        const int firstLanded = First(records, [](const Record& r) { return r.intro[0] == 2; });
        EXPECT_EQ(First(records, [](const Record& r) { return r.intro[1] == 1; }), firstLanded);
        EXPECT_EQ(First(records, [](const Record& r) { return r.intro[0] == 1; }) + 10, firstLanded);
        EXPECT_EQ(First(records, [](const Record& r) { return r.intro[2] == 1; }),
                  First(records, [](const Record& r) { return r.intro[1] == 2; }));
        EXPECT_EQ(Count(records, [](const Record& r) { return r.intro[2] == 3; }), 21);
        EXPECT_EQ(Count(records, [](const Record& r) { return r.intro[2] == 20; }), 10);
        EXPECT_EQ(Count(records, [](const Record& r) { return r.intro[2] == 30; }), 50);
        // The introduction's end state and the rules step must show up in the same record, so no
        // frame is drawn between the two.
        EXPECT_EQ(First(records, [](const Record& r) { return r.intro[2] == 50; }),
                  First(records, [](const Record& r) { return r.step == 5; }));

        // Rules: the wipe in, the announcement to its end, the wipe out.
        EXPECT_EQ(Count(records, [](const Record& r) { return r.step == 5 && r.rules == 0; }), 11);
        EXPECT_EQ(Count(records, [](const Record& r) { return r.step == 5 && r.rules == 2; }), 10);
        // The middle state lasts as long as the announcement, so just a lower bound is checked.
        // The sound advances through the mixing in Frame(): 44100 samples at 735 a frame make 60
        // frames.
        EXPECT_GT(Count(records, [](const Record& r) { return r.step == 5 && r.rules == 1; }), 1);

        // Result: tiles start in the order 0, 3, 1, 2, each as the one before passes step 9.
        const int tile0 = First(records, [](const Record& r) { return r.moving[0]; });
        // The start order differs from the index order, so each tile's first moving frame is
        // looked up by itself and the gaps are compared afterwards.
        const int tile3 = First(records, [](const Record& r) { return r.moving[3]; });
        const int tile1 = First(records, [](const Record& r) { return r.moving[1]; });
        const int tile2 = First(records, [](const Record& r) { return r.moving[2]; });
        EXPECT_LT(tile0, tile3);
        EXPECT_EQ(tile1 - tile3, 9);
        EXPECT_EQ(tile2 - tile1, 10);
        // Two voices: the second waits 30 frames after the first and the 120-frame wait.
        EXPECT_EQ(Count(records, [](const Record& r) { return r.result == 12; }), 30);
        // State 11 belongs to the first voice, 12 to the gap and 13 to the second voice. The voice
        // states have a minimum of 120 frames but may last longer with the sound, hence the lower
        // bounds.
        EXPECT_GE(Count(records, [](const Record& r) { return r.result == 11; }), 120);
        EXPECT_GE(Count(records, [](const Record& r) { return r.result == 13; }), 120);

        EXPECT_EQ(Scenario(CGameMainScene::kChapter), 4300);
        EXPECT_EQ(Scenario(CGameMainScene::kSenPlayView), 2);
        EXPECT_EQ(story.GetTalkFadeLength(), 60);
        const std::vector<QueuedChange> changes = TakeStory();
        // Stops the test here if nothing was queued, since the next lines index the first entry.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].kind, CGameMainSceneFactory::kTalkScene);
        EXPECT_EQ(changes[0].frames, 60);
        // TakeStory() has emptied the queue, so anything found after these further updates would
        // be a second hand-over by a scene that has already ended.
        for (int n = 0; n < 5; ++n) {
            Frame(*scene);
        }
        EXPECT_TRUE(TakeStory().empty());
    });
}

TEST_F(VoteSceneFlowTest, OkStartsTheCoversAtOnceAndStopsTheAnnouncement) {
    InVote(1, 0, [&](CGameMainScene& story) {
        auto scene = Start(story);
        // Two frames without OK show that the cover is still waiting, far short of its 60 frames.
        // The drop seen next is therefore the key's doing.
        Frame(*scene);
        Frame(*scene);
        EXPECT_EQ(scene->GetIntroState(0), CVoteScene::kWaiting);
        Frame(*scene, true);
        EXPECT_EQ(scene->GetIntroState(0), CVoteScene::kCoverDropping);
        ASSERT_TRUE(Until(
            *scene, [&] { return scene->GetRulesState() == 1; }, 400));
        // The wipe in takes about ten frames and the announcement sixty, so the sound is still
        // running when this state is reached and the key has something to stop.
        ASSERT_TRUE(scene->GetAnnouncement().IsPlay());
        Frame(*scene, true);
        EXPECT_FALSE(scene->GetAnnouncement().IsPlay());
        EXPECT_EQ(scene->GetRulesState(), 2);
    });
}

TEST_F(VoteSceneFlowTest, TheVoteStartsTheLoopedMusicAndTheCommentsAndPassesTheCommentRequestsOn) {
    // Both files must be written before Start(), whose Init() loads the vote. The second comment
    // block has id 3, which the behaviour script asks for at time 0; at time 1 it asks the
    // comments to stop.
    m_Folder.Write("cfg/comment.txt", "#p 0 1 1\na\n##\n#p 3 5 5\nb\nc\n##\n");
    m_Folder.Write("cfg/behavior.txt", "0 TVL comment 3\n1 TVL com_stop 1\n");
    InVote(2, 0, [&](CGameMainScene& story) {
        auto scene = Start(story);
        ASSERT_TRUE(Until(*scene, [&] { return scene->GetStep() == CVoteScene::kOpening; }));
        // The opening must still be silent and without comments; both begin with the running step
        // checked next.
        EXPECT_FALSE(scene->GetMusic().IsPlay());
        EXPECT_FALSE(scene->GetComments().m_Active);
        ASSERT_TRUE(Until(*scene, [&] { return scene->GetStep() == CVoteScene::kRunning; }));
        EXPECT_TRUE(scene->GetVoteSystem().IsStarted());
        EXPECT_TRUE(scene->GetMusic().IsPlay());
        EXPECT_TRUE(scene->GetMusic().IsLoop());
        EXPECT_TRUE(scene->GetComments().m_Active);
        // Three updates are enough to carry the vote past script times 0 and 1, so both requests
        // have been raised and passed on.
        Frame(*scene);
        Frame(*scene);
        Frame(*scene);
        EXPECT_EQ(scene->GetComments().GetCurrentId(), 3);
        EXPECT_TRUE(scene->GetComments().m_Stop);
        // The scene clears a request once it has handed it to the comments; left set, it would be
        // applied again on the next update.
        EXPECT_FALSE(scene->GetVoteSystem().m_SelectRequest);
        EXPECT_FALSE(scene->GetVoteSystem().m_StopRequest);
        // The result fades the music out once the last tile has landed (at once here: the test's
        // application has no interval timer).
        ASSERT_TRUE(Until(*scene, [&] { return scene->GetResultState() == 1; }));
        // State 1 is still before the fade, so the music must be heard here and be gone by state
        // 2.
        EXPECT_TRUE(scene->GetMusic().IsPlay());
        ASSERT_TRUE(Until(*scene, [&] { return scene->GetResultState() == 2; }));
        EXPECT_FALSE(scene->GetMusic().IsPlay());
    });
}

TEST_F(VoteSceneFlowTest, TheForecastAgainstTheElectedHeroinesChoosesTheChapter) {
    struct Case {
        int n;
        int forecast;
        // True ends the vote with the skip button during the introduction, false plays it to the
        // end. Both ways must choose the same chapter.
        bool skip;
        int32_t chapter;
        // 2 goes with a forecast that names an elected heroine, 3 with one that doesn't.
        int32_t playView;
    };
    // A right forecast leads to 4000 + 100 * (n - 1), so vote 3 gives 4200; a wrong one leads to
    // 4010 whatever the vote. Vote 4 elects heroines 1 and 2, so forecasts 1 and 2 both count as
    // right and 0 as wrong.
    const Case cases[] = {
        {1, 0, true, 4000, 2},  {2, 0, true, 4100, 2},  {3, 1, true, 4200, 2}, {4, 1, true, 4300, 2},
        {4, 2, true, 4300, 2},  {5, 2, true, 4400, 2},  {1, 1, true, 4010, 3}, {4, 0, true, 4010, 3},
        {5, 2, false, 4400, 2}, {3, 2, false, 4010, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "vote " << c.n << " forecast " << c.forecast << " skip " << c.skip);
        InVote(c.n, c.forecast, [&](CGameMainScene& story) {
            auto scene = Start(story);
            if (c.skip) {
                // The first update takes the scene out of its first step, so the click lands in
                // the introduction.
                Frame(*scene);
                StopSounds();
                Click(*scene, scene->GetSkipButton());
                EXPECT_TRUE(scene->IsEndSet());
                // The click just marks the end. The step stays as it is until the following
                // update, which hands over the chapter.
                EXPECT_EQ(scene->GetStep(), CVoteScene::kIntro);
                EXPECT_TRUE(Played(0));
                Frame(*scene);
            } else {
                Run(*scene);
            }
            ASSERT_TRUE(scene->IsEnded());
            EXPECT_EQ(Scenario(CGameMainScene::kChapter), c.chapter);
            EXPECT_EQ(Scenario(CGameMainScene::kSenPlayView), c.playView);
            // The step machine took SubStep 3 on to the chapter's first section.
            EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 4);
            EXPECT_EQ(story.GetTalkFadeLength(), 60);
            const std::vector<QueuedChange> changes = TakeStory();
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0].frames, 60);
        });
    }
}

TEST_F(VoteSceneFlowTest, TheSkipButtonSoundsWhenThePointerEntersIt) {
    InVote(1, 0, [&](CGameMainScene& story) {
        auto scene = Start(story);
        Frame(*scene);
        // Silences what is already playing, so that Played() below answers for the pointer's entry
        // alone.
        StopSounds();
        const auto [x, y] = Centre(scene->GetSkipButton());
        Frame(*scene, false, x, y);
        EXPECT_TRUE(Played(2));
        EXPECT_FALSE(Played(0));
        // Hovering must not skip the vote; that takes OK on the button.
        EXPECT_FALSE(scene->IsEndSet());
    });
}

TEST_F(VoteSceneFlowTest, TheCommentSwitchFollowsAndWritesTheGameData) {
    InVote(
        1, 0,
        [&](CGameMainScene& story) {
            auto scene = Start(story);
            // InVote's last argument stored 1 as the hidden flag before Init(), and the pushed
            // state mirrors it: pushed means hidden.
            EXPECT_TRUE(scene->GetCommentSwitch().IsPush());
            Frame(*scene);
            StopSounds();
            const auto [x, y] = Centre(scene->GetCommentSwitch());
            Frame(*scene, false, x, y);
            EXPECT_TRUE(Played(2));
            StopSounds();
            // Showing the comments again (1 to 0) plays sound 1, hiding them (0 to 1) plays sound
            // 0, and sound 2 is the pointer's entry.
            Frame(*scene, true, x, y);
            EXPECT_TRUE(Played(1));
            EXPECT_FALSE(Played(0));
            EXPECT_EQ(Scenario(CVoteScene::kCommentsHidden), 0);
            EXPECT_FALSE(scene->GetCommentSwitch().IsPush());
            StopSounds();
            // The pointer hasn't moved, and OK in a second frame running counts as a new press, so
            // the switch goes back.
            Frame(*scene, true, x, y);
            EXPECT_TRUE(Played(0));
            EXPECT_EQ(Scenario(CVoteScene::kCommentsHidden), 1);
            // The game data leads the switch.
            Data().SetLocalSenarioData(CVoteScene::kCommentsHidden, 0);
            // The switch was pushed by the last click; one update without input must bring it back
            // in line with the value written from outside.
            Frame(*scene);
            EXPECT_FALSE(scene->GetCommentSwitch().IsPush());
            EXPECT_FALSE(scene->IsEndSet());
        },
        1);
}

TEST_F(VoteSceneFlowTest, SoundsTakeTheirLevelsFromTheSettingsAndTheMusicIsMarkedHeard) {
    // Vote 4 elects Kelune and Pesri, whose voice switches differ in SetLevels(), so one run shows
    // both a muted and an audible voice.
    InVote(4, 1, [&](CGameMainScene& story) {
        auto scene = Start(story);
        // Checked before the first frame: the track is marked when the scene is set up, not when
        // the music starts.
        EXPECT_TRUE(m_App->GetConfigData().IsSoundHeard(0));
        // Master 50 %, music 40 %: 0.5 x 0.4 x 500; effects 50 %: 0.25 x 800 and x 1000.
        EXPECT_EQ(scene->GetMusic().GetVolumeLevel(), 100);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(scene->GetEffect(n).GetVolumeLevel(), 200) << n;
        }
        // The announcement's level is read once its step has begun, and likewise the fourth effect
        // and the voices in the result step.
        ASSERT_TRUE(Until(*scene, [&] { return scene->GetStep() == CVoteScene::kRules; }));
        EXPECT_EQ(scene->GetAnnouncement().GetVolumeLevel(), 250);
        ASSERT_TRUE(Until(*scene, [&] { return scene->GetStep() == CVoteScene::kResult; }));
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(scene->GetEffect(n).GetVolumeLevel(), 200) << n;
        }
        // Voices 60 %: 0.3 x 1000, times Kelune's switch (off) and Pesri's (on).
        EXPECT_EQ(scene->GetVoice(0).GetVolumeLevel(), 0);
        EXPECT_EQ(scene->GetVoice(1).GetVolumeLevel(), 300);
    });
}

// The base fixture still writes the settings, comment and behaviour files, so these tests miss the
// vote's pictures and sounds and, where a test removes it, the base file.
class VoteSceneMissingDataTest : public VoteSceneTest {};

TEST_F(VoteSceneMissingDataTest, WithoutPicturesOrSoundsTheVoteStillRunsToItsChapter) {
    InVote(3, 1, [&](CGameMainScene& story) {
        auto scene = Start(story);
        std::vector<int32_t> steps;
        for (int n = 0; n < 4000 && !scene->IsEnded(); ++n) {
            Frame(*scene);
            if (steps.empty() || steps.back() != scene->GetStep()) {
                steps.push_back(scene->GetStep());
            }
        }
        // The same steps as in the full run: a wait for a sound that couldn't be loaded must end
        // rather than hold the vote.
        EXPECT_EQ(steps, (std::vector<int32_t>{4, 5, 7, 10, 11, 20}));
        EXPECT_EQ(Scenario(CGameMainScene::kChapter), 4200);
    });
}

TEST_F(VoteSceneMissingDataTest, AMissingBaseFileIsLoggedAndTheVoteEndsWithHeroineZeroElected) {
    std::filesystem::remove(m_Folder.Host() / "cfg/vote_base.ini");
    // Set up before InVote so that it catches the line logged while the scene is being
    // initialised.
    LogCapture log;
    InVote(2, 0, [&](CGameMainScene& story) {
        auto scene = Start(story);
        EXPECT_EQ(scene->GetAllTime(), 0);
        EXPECT_EQ(scene->GetElected(), 0);
        for (int n = 0; n < 4000 && !scene->IsEnded(); ++n) {
            Frame(*scene);
        }
        ASSERT_TRUE(scene->IsEnded());
        // With no base file the elected heroine falls back to 0, which forecast 0 matches. The
        // chapter follows from the vote number alone: 4000 + 100 for vote 2.
        EXPECT_EQ(Scenario(CGameMainScene::kChapter), 4100);
    });
    const std::vector<std::string> lines = log.Lines();
    // Looks for the path as the game spells it, with a backslash, in whichever line it appears.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("cfg\\vote_base.ini") != std::string::npos;
    }));
}

TEST(VoteSceneHeroines, TheTwoNumberingsConvertBothWays) {
    // The vote files count Tovala 0, Kelune 1, Pesri 2, the story counts Kelune 0, Tovala 1, Pesri
    // 2. A plain cast would swap the first two, so values must go through the conversion.
    EXPECT_EQ(ToStoryHeroine(VoteHeroine::kTovala), StoryHeroine::kTovala);
    EXPECT_EQ(static_cast<int>(ToStoryHeroine(VoteHeroine::kTovala)), 1);
    EXPECT_EQ(static_cast<int>(ToStoryHeroine(VoteHeroine::kKelune)), 0);
    EXPECT_EQ(static_cast<int>(ToStoryHeroine(VoteHeroine::kPesri)), 2);
    // Going to the vote's numbering and back must return each heroine, which catches a change made
    // to just one of the two functions.
    for (StoryHeroine h : {StoryHeroine::kKelune, StoryHeroine::kTovala, StoryHeroine::kPesri}) {
        EXPECT_EQ(ToStoryHeroine(ToVoteHeroine(h)), h);
    }
}

} // namespace
} // namespace CorvelTest
