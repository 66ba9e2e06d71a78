// The rank-up scene on the story scene: the start decision over a table, the rank-up's states frame by frame,
// OK before the tree, the appearance ending and the marker it leaves, the normal ending with the heard flag,
// the judgement and the truth chapter, each ending once, the story's transitions holding it, and the music.
#include "tests/game/story/RankUpSceneFixture.h"

#include "game/app/SoundLevels.h"

#include <climits>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneJump;

TEST_F(RankUpSceneTest, TheStorysFactoryMakesItAsKindNine) {
    InStory([&](CGameMainScene& story) {
        ExpectFactoryMakes<CRankUpScene>(story, CGameMainSceneFactory::kRankUpScene);
    });
}

TEST_F(RankUpSceneTest, TheStartDecidesBetweenJudgementAndTheTreeAtOnce) {
    struct Case {
        const char* name;
        int heroine, level, rank, chosen;
        int32_t marker;
        int32_t state;
        // The answer panels read, ranks 1 to 3.
        int32_t answers[3];
    };
    const int a0 = TestAnswer(1, 2, 0);
    const int a1 = TestAnswer(1, 2, 1);
    const int a2 = TestAnswer(1, 2, 2);
    const Case cases[] = {
        {"the rank's answer chosen", 1, 2, 1, a1, 0, CRankUpScene::kJudge, {a0, a1, a2}},
        {"another panel chosen", 1, 2, 1, (a1 + 1) % 3, 0, CRankUpScene::kTreeShownAtInit, {a0, a1, a2}},
        {"rank 3", 1, 2, 3, 0, 0, CRankUpScene::kTreeShownAtInit, {a0, a1, a2}},
        {"rank -1", 1, 2, -1, 0, 0, CRankUpScene::kTreeShownAtInit, {a0, a1, a2}},
        {"marker set", 1, 2, 2, a2, 2, CRankUpScene::kTreeShownAtInit, {a0, a1, a2}},
        {"marker set, not reached", 1, 2, 2, (a2 + 1) % 3, 3, CRankUpScene::kTreeShownAtInit, {a0, a1, a2}},
        {"heroine 3, panel 0", 3, 2, 0, 0, 0, CRankUpScene::kJudge, {0, 0, 0}},
        {"heroine -1, panel 1", -1, 2, 0, 1, 0, CRankUpScene::kTreeShownAtInit, {0, 0, 0}},
        {"no question file, panel 0", 0, 4, 2, 0, 0, CRankUpScene::kJudge, {0, 0, 0}},
        {"no question file, panel 2", 0, 4, 2, 2, 0, CRankUpScene::kTreeShownAtInit, {0, 0, 0}},
        {"level 5, panel 0", 2, 5, 1, 0, 0, CRankUpScene::kJudge, {0, 0, 0}},
        {"level -1, panel 2", 2, -1, 1, 2, 0, CRankUpScene::kTreeShownAtInit, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InStory([&](CGameMainScene& story) {
            Leave(c.heroine, c.level, c.rank, c.chosen, 7);
            Set(2110, c.marker);
            auto scene = Start(story);
            EXPECT_EQ(scene->GetState(), c.state);
            for (int r = 0; r < 3; ++r) {
                EXPECT_EQ(scene->GetAnswerPanel(r), c.answers[r]) << r;
            }
            const bool known = c.heroine >= 0 && c.heroine < 3;
            EXPECT_EQ(scene->GetStoredStage(), known ? 7 : 0);
            const bool judging = c.state == CRankUpScene::kJudge;
            // The devil picture at its stored stage only for the judgement; the tree at once otherwise.
            EXPECT_EQ(scene->GetDevil().IsShown(), judging);
            EXPECT_EQ(scene->GetTree().IsActive(), !judging);
            EXPECT_FALSE(scene->GetTree().IsFading());
            EXPECT_EQ(Scenario(2110), 0) << "the marker is spent";
            EXPECT_FALSE(scene->IsRankReached());
            EXPECT_TRUE(TakeStory().empty());
        });
    }
}

TEST_F(RankUpSceneTest, ARankUpRunsJudgementBreakRestTreeAndLastLookFrameByFrame) {
    InStory([&](CGameMainScene& story) {
        LeaveReached(0, 1, 1);
        auto scene = Start(story);
        const std::vector<RankUpFrame> frames = RunToEnd(*scene);
        // Frame 1 judges, frame 2 starts the break, whose machine runs from frame 3; without fragments or a
        // voice it is done when its state-10 wait has passed.
        ASSERT_GE(frames.size(), 3u);
        EXPECT_EQ(frames[0].state, CRankUpScene::kStartBreak);
        EXPECT_TRUE(scene->IsRankReached());
        EXPECT_EQ(frames[1].state, CRankUpScene::kBreak);
        EXPECT_EQ(frames[2].breakState, CDevilScControl::kBreakCheck);
        int done = -1;
        int treeDone = -1;
        for (size_t n = 0; n < frames.size(); ++n) {
            if (done < 0 && frames[n].breakDone) {
                done = static_cast<int>(n);
            }
            if (treeDone < 0 && frames[n].treeDone) {
                treeDone = static_cast<int>(n);
            }
        }
        ASSERT_EQ(done, 22);
        ASSERT_GT(treeDone, done + 99);
        const int end = static_cast<int>(frames.size()) - 1;
        for (int n = 1; n <= end; ++n) {
            const RankUpFrame& f = frames[static_cast<size_t>(n)];
            SCOPED_TRACE(testing::Message() << "frame " << n + 1);
            if (n < done + 99) {
                // The break and then the 100-frame rest; the tree not yet there.
                ASSERT_EQ(f.state, CRankUpScene::kBreak);
                ASSERT_FALSE(f.treeShown);
                ASSERT_TRUE(f.devilShown);
            } else if (n < treeDone) {
                // The tree fading in and judging while the devil picture fades out over 30 frames.
                ASSERT_EQ(f.state, CRankUpScene::kTree);
                ASSERT_TRUE(f.treeShown);
                ASSERT_EQ(f.devilShown, n <= done + 99 + 30);
            } else {
                ASSERT_EQ(f.state, CRankUpScene::kLastLook);
            }
            ASSERT_EQ(f.stepped, n == end);
        }
        // 300 frames of last look after the frame in which the tree finished.
        EXPECT_EQ(end, treeDone + 301);
        EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 6);
        EXPECT_EQ(scene->GetState(), CRankUpScene::kLastLook);
    });
}

TEST_F(RankUpSceneTest, OkBeforeTheTreeShowsItAtOnceOrBelowTheLastStageEndsInTheAppearance) {
    struct Case {
        int okFrame;
        int32_t stage;
    };
    for (const Case c : {Case{1, 5}, Case{2, 5}, Case{3, 13}, Case{1, 14}, Case{2, 15}, Case{3, 14}}) {
        SCOPED_TRACE(testing::Message() << "OK in frame " << c.okFrame << ", stage " << c.stage);
        InStory([&](CGameMainScene& story) {
            LeaveReached(1, 0, 0, c.stage);
            // A clue that the judgement would count.
            Set(3500, 1);
            auto scene = Start(story);
            for (int n = 1; n < c.okFrame; ++n) {
                ASSERT_FALSE(Frame(*scene).stepped);
            }
            // The state before the frame: -1, 0 or 1.
            EXPECT_EQ(scene->GetState(), c.okFrame - 2);
            const RankUpFrame f = Frame(*scene, true);
            if (c.stage < CRankUpScene::kLastStage) {
                EXPECT_EQ(f.state, CRankUpScene::kTree);
                EXPECT_TRUE(scene->GetTree().IsActive());
                EXPECT_TRUE(scene->GetTree().IsFading());
                EXPECT_TRUE(scene->GetDevil().IsFading());
                EXPECT_FALSE(f.stepped);
            } else {
                EXPECT_EQ(f.state, CRankUpScene::kAppeared);
                EXPECT_TRUE(f.stepped);
                EXPECT_EQ(Scenario(CGameMainScene::kChapter), 920);
                EXPECT_EQ(Scenario(2110), 2);
                EXPECT_FALSE(scene->GetTree().IsActive());
            }
            EXPECT_EQ(Scenario(2010), 0) << "no judgement";
        });
    }
}

TEST_F(RankUpSceneTest, ABreakToTheLastStageEndsInTheHeroinesAppearanceChapterOnce) {
    const int32_t chapters[] = {910, 920, 930};
    for (int h = 0; h < 3; ++h) {
        SCOPED_TRACE(testing::Message() << "heroine " << h);
        InStory([&](CGameMainScene& story) {
            LeaveReached(h, 3, 2, 14);
            Set(3302, 1);
            Set(3030, 77);
            Set(2030, 3030);
            auto scene = Start(story);
            const std::vector<RankUpFrame> frames = RunToEnd(*scene);
            ASSERT_TRUE(frames.back().stepped);
            // After the break and its 100-frame rest, never the tree.
            EXPECT_EQ(frames.size(), 22u + 100u);
            for (const RankUpFrame& f : frames) {
                ASSERT_FALSE(f.treeShown);
            }
            EXPECT_EQ(scene->GetState(), CRankUpScene::kAppeared);
            EXPECT_EQ(Scenario(CGameMainScene::kChapter), chapters[h]);
            EXPECT_EQ(Scenario(2110), h + 1);
            // The story took SubStep 3 on to the chapter's talk.
            EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 4);
            EXPECT_EQ(Scenario(2008), 0) << "no judgement";
            EXPECT_EQ(Scenario(3030), 77) << "no heard flag";
            EXPECT_TRUE(scene->GetDevil().IsFading());
            // Later frames, even with OK and the story's change taken, do nothing more.
            Set(2110, 0);
            for (int n = 0; n < 5; ++n) {
                EXPECT_FALSE(Frame(*scene, n == 3).stepped);
            }
            EXPECT_EQ(Scenario(2110), 0);
        });
    }
}

TEST_F(RankUpSceneTest, BackFromTheAppearanceChapterTheTreeShowsAtOnceAndTheMarkerIsSpent) {
    InStory([&](CGameMainScene& story) {
        LeaveReached(2, 1, 0, 15);
        Set(2110, 3);
        auto scene = Start(story);
        EXPECT_EQ(Scenario(2110), 0);
        EXPECT_FALSE(scene->GetDevil().IsShown());
        EXPECT_TRUE(scene->GetTree().IsActive());
        // The tree takes its judgement from the next frame on.
        EXPECT_EQ(Frame(*scene).state, CRankUpScene::kTree);
        EXPECT_TRUE(Until(*scene, CRankUpScene::kLastLook));
        EXPECT_TRUE(Frame(*scene, true).stepped);
        EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 6);
    });
}

TEST_F(RankUpSceneTest, TheNormalEndingWritesTheHeardFlagJudgesAndOpensATruthOnlyAtExactlyOne) {
    struct Case {
        const char* name;
        int32_t level;
        // [2100 + level] before the judgement; the judgement sets it to 1 when every heroine is at 3.
        int32_t truth;
        bool allAtThree;
        int32_t selector;
        int32_t chapter;
    };
    const Case cases[] = {
        {"truth 1 already", 1, 1, false, 3123, 4600},
        {"truth opened by the judgement", 2, 0, true, 3123, 4700},
        {"truth 2", 1, 2, false, 3123, -1},
        {"truth 0", 0, 0, false, 3123, -1},
        {"selector -1", 0, 1, false, -1, 4500},
        {"selector 10000", 3, 1, false, 10000, 4800},
        {"level 7900: no entry of the table", 7900, 0, false, 3123, -1},
        {"level INT_MAX", INT_MAX, 0, false, 3123, -1},
        {"level INT_MIN", INT_MIN, 0, false, 3123, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InStory([&](CGameMainScene& story) {
            // Not reached: the tree at once, then OK in the last look.
            Leave(0, c.level, 0, 9);
            Set(2030, c.selector);
            const bool inTable = c.level >= 0 && c.level < 5;
            if (inTable) {
                Set(2100 + c.level, c.truth);
                for (int h = 0; h < 3; ++h) {
                    Set(2005 + 5 * h + c.level, c.allAtThree ? 3 : 0);
                }
            }
            // A clue of truth 0 for heroine 2 (Tovala's second triple): the judgement raises her level.
            Set(3500, 1);
            Set(9999, 5);
            auto scene = Start(story);
            ASSERT_TRUE(Until(*scene, CRankUpScene::kLastLook));
            ASSERT_FALSE(Frame(*scene).stepped);
            // Once: while the story's change waits the next frames do nothing.
            for (int n = 0; n < 3; ++n) {
                Step(*scene, true);
            }
            EXPECT_EQ(TakeStory().size(), 1u);
            EXPECT_EQ(Scenario(3123), c.selector == 3123 ? 1 : 0);
            EXPECT_EQ(Scenario(9999), 5);
            EXPECT_EQ(Scenario(2010), c.level == 0 ? 1 : 0) << "judged";
            if (c.chapter >= 0) {
                EXPECT_EQ(Scenario(CGameMainScene::kChapter), c.chapter);
                EXPECT_EQ(Scenario(CGameMainScene::kSenPlayView), 5);
                EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 4);
            } else {
                EXPECT_EQ(Scenario(CGameMainScene::kChapter), 0);
                EXPECT_EQ(Scenario(CGameMainScene::kSenPlayView), 0);
                EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 6);
            }
            EXPECT_EQ(scene->GetState(), CRankUpScene::kLastLook);
        });
    }
}

TEST_F(RankUpSceneTest, TheElapsedTimeScreenIsQueuedAfterAnEndingWithoutTruth) {
    InStory([&](CGameMainScene& story) {
        Leave(1, 0, 0, 0);
        auto scene = Start(story);
        ASSERT_TRUE(Until(*scene, CRankUpScene::kLastLook));
        Step(*scene, true);
        EXPECT_EQ(TakeStory(),
                  (std::vector<QueuedChange>{{kSceneJump, CGameMainSceneFactory::kElapsedTimeScene, 1, 30}}));
    });
}

TEST_F(RankUpSceneTest, NothingMovesWhileTheStoryHasATransitionRunningOrWaiting) {
    InStory([&](CGameMainScene& story) {
        LeaveReached(0, 0, 0, 14);
        auto scene = Start(story);
        story.GetSceneTaskControl().m_TransitionPending = true;
        for (int n = 0; n < 5; ++n) {
            Step(*scene, n == 2);
        }
        EXPECT_EQ(scene->GetState(), CRankUpScene::kJudge);
        EXPECT_EQ(scene->GetRaster().m_Phase, 0);
        EXPECT_EQ(Scenario(CGameMainScene::kChapter), 0) << "OK is not taken either";
        story.GetSceneTaskControl().m_TransitionPending = false;
        Step(*scene);
        EXPECT_EQ(scene->GetState(), CRankUpScene::kStartBreak);
        EXPECT_EQ(scene->GetRaster().m_Phase, 1);
    });
}

TEST_F(RankUpSceneTest, TheMusicLoopsAtTheMusicLevelAndFadesOutAtTheEnd) {
    InStory([&](CGameMainScene& story) {
        auto& config = m_App->GetConfigData();
        config.SetConfigData(20, 80);
        config.SetConfigData(36, 1);
        config.SetConfigData(21, 50);
        config.SetConfigData(31, 1);
        Leave(0, 0, 0, 2);
        auto scene = Start(story);
        auto& music = scene->GetMusic();
        EXPECT_EQ(music.GetName(), "bgm\\bgm02.ogg");
        EXPECT_TRUE(music.IsPlay());
        EXPECT_TRUE(music.IsLoop());
        EXPECT_EQ(music.GetVolumeLevel(), 200);
        EXPECT_EQ(music.GetVolumeLevel(), BgmLevel(config));
        ASSERT_TRUE(Until(*scene, CRankUpScene::kLastLook));
        EXPECT_TRUE(music.IsPlay());
        Step(*scene, true);
        // The test's application has no interval timer: the fade-out ends at once.
        EXPECT_FALSE(music.IsPlay());
    });
}

} // namespace
} // namespace CorvelTest
