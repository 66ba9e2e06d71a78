// The rank-up judgement frame by frame: the mark landing, the route travel, the appearing buttons, the final
// stamp, the event and failure pictures with their holds, the OK skip and data outside the tree.
#include "tests/game/story/RankUpTreeFixture.h"

#include <algorithm>

namespace CorvelTest {
namespace {

// Level 0: three nodes a rank, answers in one column. Level 1: the answers go left, then right. Level 2:
// ranks of 2, 3 and 4 nodes.
const std::vector<TreeLevelText> kJudgedLevels = {
    {{3, 3, 3}, {1, 1, 1}, {1, 1}},
    {{3, 3, 3}, {2, 1, 2}, {1, 1}},
    {{2, 3, 4}, {0, 1, 2}, {0, 0}},
};

// Builds the value indexes of closed marks for heroine h, a day and a rank: 100 values a heroine,
// 20 a day, 4 a rank. Heroine 0, day 0, rank 1 with nodes 0, 2 and 3 gives 2504, 2506 and 2507.
// Ranks and nodes count from 0 here.
std::vector<int> Marks(int h, int day, int r, std::vector<int> nodes) {
    std::vector<int> out;
    for (int k : nodes) {
        out.push_back(2500 + 100 * h + 20 * day + 4 * r + k);
    }
    return out;
}

// Gives the three heroines the same tree, so a test picks its heroine and day purely for the
// events and failures they lead to. A test that needs a locked or failing rank sets value 3520
// back itself.
class RankUpJudgementTest : public RankUpTreeTest {
protected:
    void SetUp() override {
        RankUpTreeTest::SetUp();
        for (int h = 0; h < 3; ++h) {
            WriteTree(h, kJudgedLevels);
        }
        // Day 0, heroine 0: no rank locked, no event and no failure.
        Set(3520, 1);
    }
    // Counts recorded frames by the phase they hold. In the loops written out below, a frame is
    // recorded after its step, so the frame that enters a phase counts towards it and the frame
    // that leaves it counts towards the next.
    static int FramesIn(const std::vector<TreeFrame>& frames, int32_t phase) {
        return static_cast<int>(std::count_if(frames.begin(), frames.end(),
                                              [phase](const TreeFrame& f) { return f.phase == phase; }));
    }
    // Gives -1 for a phase that was not reached. Callers use the result directly as an index, so
    // ask only for phases the run is expected to pass through.
    static int FirstIn(const std::vector<TreeFrame>& frames, int32_t phase) {
        for (size_t n = 0; n < frames.size(); ++n) {
            if (frames[n].phase == phase) {
                return static_cast<int>(n);
            }
        }
        return -1;
    }
};

// A wrong answer stops at phase 11 with no mark written. A correct one goes on: ranks 0 and 1 pass
// through 15, where a next rank exists, and end at 13, while rank 2 goes to the final stamp in 40
// to 42. The route phases 20 and 21 come first only for a correct answer above rank 0.
TEST_F(RankUpJudgementTest, CorrectAndWrongAnswersOnEachRank) {
    struct Case {
        int rank;
        int chosen;
        std::vector<int32_t> phases;
        int stamps;
        // The node slots closed by a correct answer are the ones not chosen, including slot 3 even
        // though these ranks have three nodes.
        std::vector<int> written;
    };
    const Case cases[] = {
        {0, 1, {0, 10, 11, 15, 12, 13}, 1, Marks(0, 0, 0, {0, 2, 3})},
        {0, 0, {0, 10, 11}, 1, {}},
        {1, 1, {0, 20, 21, 10, 11, 15, 12, 13}, 1, Marks(0, 0, 1, {0, 2, 3})},
        {1, 2, {0, 10, 11}, 1, {}},
        {2, 1, {0, 20, 21, 10, 11, 12, 40, 41, 42}, 2, Marks(0, 0, 2, {0, 2, 3})},
        {2, 0, {0, 10, 11}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank << " node " << c.chosen);
        // Clears the marks of all three heroines, so no case starts with marks left by an earlier
        // one. The highest index Marks can give for them is 2500 + 200 + 80 + 8 + 3 = 2791.
        for (int i = 2500; i < 2800; ++i) {
            Set(i, 0);
        }
        OpenJudged(0, 0, 0, c.rank, c.rank, c.chosen);
        const std::vector<TreeFrame> frames = Judge();
        EXPECT_EQ(Phases(frames), c.phases);
        EXPECT_EQ(static_cast<int>(SoundFrames(frames, kStampSound).size()), c.stamps);
        EXPECT_TRUE(SoundFrames(frames, kEventSound | kFailureSound).empty());
        std::vector<int> written = Written(frames);
        // Marks lists its indexes in ascending order; sorting keeps the order of writing out of
        // the comparison.
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, c.written);
        // The mark lands in the frame the stamp sounds and the closed marks are written.
        const int landing = SoundFrames(frames, kStampSound).front();
        // The phase has already moved from 10 to 11 when the landing frame is recorded, so the
        // landing counts as the first sign of phase 11.
        EXPECT_EQ(frames[landing].phase, 11);
        EXPECT_FLOAT_EQ(frames[landing].reveal, 1.0f);
        EXPECT_EQ(frames[landing].written.size(), c.written.size());
        // From 3.0 down in steps of 0.1 until below 1.0: twenty steps leave it a hair above 1.0 in single
        // precision, so the mark lands in the twenty-second frame of the phase.
        EXPECT_EQ(FramesIn(frames, 10), 22);
        EXPECT_FLOAT_EQ(frames[FirstIn(frames, 10)].reveal, 3.0f);
        // An empty list stands for a wrong answer here, which is done one frame after the landing.
        if (c.written.empty()) {
            EXPECT_EQ(FirstDone(frames), landing + 1);
        }
        EXPECT_TRUE(frames.back().done);
    }
}

// The marker starts in the column of the previous rank's answer. On level 1 the answers are 2, 1,
// 2: judging rank 1 starts at x = 274 * 2 + 353 = 901 and goes left, judging rank 2 starts at 627
// and goes right. Equal columns, as on level 0, give the straight way down.
TEST_F(RankUpJudgementTest, TheRouteTravelsDownLeftAndRight) {
    struct Case {
        int level;
        int rank;
        int32_t direction;
        TreePoint start;
        std::vector<int32_t> travel;
        // Frames in phase 21, which covers the whole way down on a straight route but just the
        // first part of a route with a sideways leg.
        int downFrames;
    };
    const Case cases[] = {
        {0, 1, CRankUpTree::kStraightDown, {274 * 1 + 353, 181}, {20, 21, 10}, 61},
        {1, 1, CRankUpTree::kToTheLeft, {274 * 2 + 353, 181}, {20, 21, 22, 23, 10}, 21},
        {1, 2, CRankUpTree::kToTheRight, {274 * 1 + 353, 317}, {20, 21, 22, 23, 10}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " rank " << c.rank);
        OpenJudged(0, c.level, 0, c.rank, c.rank, kJudgedLevels[c.level].ans[c.rank]);
        const std::vector<TreeFrame> frames = Judge();
        const std::vector<int32_t> phases = Phases(frames);
        // Skips the opening phase 0 and compares as many phases as the case lists; the run has to
        // hold at least that many.
        EXPECT_EQ(std::vector<int32_t>(phases.begin() + 1, phases.begin() + 1 + c.travel.size()), c.travel);
        EXPECT_EQ(m_Tree->GetDirection(), c.direction);
        EXPECT_EQ(m_Tree->GetMarkerStart(), c.start);
        EXPECT_EQ(FramesIn(frames, 21), c.downFrames);
        // This is the first frame of phase 10, where the marker has finished its route and the
        // mark begins to shrink, not the frame where the mark lands.
        const int landing = FirstIn(frames, 10);
        if (c.direction == CRankUpTree::kStraightDown) {
            EXPECT_EQ(frames[landing].vertical, 90);
            EXPECT_EQ(frames[landing].horizontal, 0);
        } else {
            // The sideways route has three legs: down to 50, across at that height, then down to
            // 90. Each leg's end value is read in the first frame of the phase after it.
            EXPECT_EQ(frames[FirstIn(frames, 22)].vertical, 50);
            // The route's width less the marker's.
            EXPECT_EQ(frames[FirstIn(frames, 23)].horizontal, kRouteWidth - kMarkerSize);
            EXPECT_EQ(frames[FirstIn(frames, 23)].vertical, 50);
            EXPECT_EQ(FramesIn(frames, 22), 21);
            EXPECT_EQ(FramesIn(frames, 23), 21);
            EXPECT_EQ(frames[landing].vertical, 90);
        }
        EXPECT_TRUE(frames.back().done);
    }
}

// Follows each button of the next rank from hidden through appearing to shown, while a correct
// rank 0 is judged.
TEST_F(RankUpJudgementTest, TheNextRanksButtonsAppearOneAfterAnother) {
    OpenJudged(0, 0, 0, 0, 0, 1);
    CRankUpButtonManager& next = m_Tree->GetRankManager(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(next.IsButtonVisible(i));
    }
    m_Tree->SetJudging(true);
    // When each button starts appearing and when it is shown.
    std::vector<int> starts(3, -1), shown(3, -1);
    // The limit of 200 steps turns a judgement that does not end into a failed assertion after the
    // loop instead of a hang.
    for (int n = 0; n < 200 && !m_Tree->IsDone(); ++n) {
        Step();
        for (int i = 0; i < 3; ++i) {
            if (starts[i] < 0 && next.IsButtonVisible(i)) {
                starts[i] = n;
            }
            // A hidden button is not showing either, so it has to be visible as well before it
            // counts as fully shown.
            if (shown[i] < 0 && next.IsButtonVisible(i) && !next.IsButtonShowing(i)) {
                shown[i] = n;
            }
        }
    }
    ASSERT_TRUE(m_Tree->IsDone());
    for (int i = 0; i < 3; ++i) {
        // Both entries start at -1, so a button that did not appear fails here too, as -1 is not
        // greater than -1.
        EXPECT_GT(shown[i], starts[i]) << i;
        if (i > 0) {
            // The next button may start in the very frame the one before it is shown, but not
            // earlier.
            EXPECT_GE(starts[i], shown[i - 1]) << i;
        }
    }
    // Rank 3 stays as it was.
    EXPECT_FALSE(m_Tree->GetRankManager(2).IsButtonShowing(0));
}

TEST_F(RankUpJudgementTest, TheFinalStampOfRankThreeShrinksAndSounds) {
    OpenJudged(0, 0, 0, 2, 2, 1);
    const std::vector<TreeFrame> frames = Judge();
    // The 30-frame appear before the stamp.
    const int appear = FirstIn(frames, 12);
    EXPECT_EQ(frames[appear].appear, 0);
    // The frame that enters the phase holds the counter at 0, and thirty more follow it, which
    // makes 31.
    EXPECT_EQ(FramesIn(frames, 12), 31);
    EXPECT_EQ(frames[FirstIn(frames, 40)].stamp, 0.0f);
    std::vector<float> scales;
    for (const TreeFrame& frame : frames) {
        if (frame.phase == 41) {
            scales.push_back(frame.stamp);
        }
    }
    ASSERT_GE(scales.size(), 3u);
    EXPECT_EQ(scales[0], 3.0f);
    // The scale falls by 0.2 a frame in single precision, so the values between the ends are
    // compared with a tolerance.
    EXPECT_NEAR(scales[1], 2.8f, 1e-5f);
    EXPECT_NEAR(scales[2], 2.6f, 1e-5f);
    const std::vector<int> stamps = SoundFrames(frames, kStampSound);
    ASSERT_EQ(stamps.size(), 2u);
    // The first stamp sound belongs to the mark's landing; the second one is the final stamp, at
    // exactly 1.0 and already in phase 42.
    EXPECT_EQ(frames[stamps[1]].phase, 42);
    EXPECT_EQ(frames[stamps[1]].stamp, 1.0f);
    // The ten frames hold 3.0, 2.8 and so on down to 1.2. The next step reaches 1.0 and belongs to
    // phase 42.
    EXPECT_EQ(FramesIn(frames, 41), 10);
}

TEST_F(RankUpJudgementTest, AnEventShowsItsCellAndEndsTheJudgement) {
    // Day 4, heroine 0: a correct rank 1 always shows cell 1.
    OpenJudged(0, 0, 4, 0, 0, 1);
    const std::vector<TreeFrame> frames = Judge();
    const std::vector<int32_t> phases = Phases(frames);
    EXPECT_EQ(std::vector<int32_t>(phases.end() - 4, phases.end()), (std::vector<int32_t>{12, 30, 31, 32}));
    EXPECT_EQ(m_Tree->GetEventCell(), 1);
    EXPECT_TRUE(m_Tree->IsEventVisible());
    EXPECT_FALSE(m_Tree->IsFailureVisible());
    const std::vector<int> events = SoundFrames(frames, kEventSound);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(frames[events[0]].phase, 31);
    // The sound starts with the picture still invisible; the alpha then climbs to 255 by the first
    // frame of phase 32.
    EXPECT_EQ(frames[events[0]].eventAlpha, 0);
    EXPECT_EQ(frames[FirstIn(frames, 32)].eventAlpha, 255);
    EXPECT_EQ(FramesIn(frames, 31), 31);
    EXPECT_EQ(frames[FirstDone(frames)].phase, 32);
}

TEST_F(RankUpJudgementTest, AnEventFollowedByTheFailureHoldsUntilOkOrNinetyFrames) {
    // Day 1, heroine 1, rank 2: the event always, then the failure while value 3122 is 0.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK ends the hold" : "the hold runs out");
        OpenJudged(1, 0, 1, 1, 1, 1);
        m_Tree->SetJudging(true);
        std::vector<TreeFrame> frames;
        std::vector<int32_t> before = ClosedBlock();
        int held = 0;
        for (int n = 0; n < 600 && !m_Tree->IsDone(); ++n) {
            // The phase is read before the step, because the step may leave the hold.
            const bool inHold = m_Tree->GetPhase() == 33;
            held += inHold ? 1 : 0;
            Step(ok && inHold && held == 5);
            frames.push_back(Record(before));
        }
        ASSERT_TRUE(m_Tree->IsDone());
        const std::vector<int32_t> phases = Phases(frames);
        EXPECT_EQ(std::vector<int32_t>(phases.end() - 10, phases.end()),
                  (std::vector<int32_t>{15, 12, 30, 31, 32, 33, 34, 35, 36, 37}));
        // The frame entering phase 33 is recorded before the first step that begins in it. With OK
        // on the fifth such step, that entry and four more frames are recorded in the hold, and
        // the fifth step leaves it. Without OK the entry is followed by ninety frames, which makes
        // 91.
        EXPECT_EQ(FramesIn(frames, 33), ok ? 5 : 91);
        EXPECT_EQ(m_Tree->GetEventCell(), 0);
        EXPECT_TRUE(m_Tree->IsFailureVisible());
        const std::vector<int> failures = SoundFrames(frames, kFailureSound);
        ASSERT_EQ(failures.size(), 1u);
        // The failure's first step runs in the frame it starts.
        EXPECT_EQ(frames[failures[0]].phase, 36);
        // Integer division gives 8 here. The event differs: its sound frame still has alpha 0.
        EXPECT_EQ(frames[failures[0]].failureAlpha, 255 / 30);
        EXPECT_EQ(frames[FirstIn(frames, 37)].failureAlpha, 255);
        // The event faded out first.
        EXPECT_EQ(frames[failures[0]].eventAlpha, 0);
    }
}

TEST_F(RankUpJudgementTest, AFailureWithoutAnEventShowsTheFailurePicture) {
    // Day 0, heroine 0, rank 2 fails while value 3520 is 0.
    Set(3520, 0);
    OpenJudged(0, 0, 0, 1, 1, 1);
    const std::vector<TreeFrame> frames = Judge();
    const std::vector<int32_t> phases = Phases(frames);
    // Phase 12 leads straight to 35, without the event's phases 30 to 32 or the hold and fade-out
    // in 33 and 34.
    EXPECT_EQ(std::vector<int32_t>(phases.end() - 4, phases.end()), (std::vector<int32_t>{12, 35, 36, 37}));
    EXPECT_FALSE(m_Tree->IsEventVisible());
    EXPECT_TRUE(m_Tree->IsFailureVisible());
    EXPECT_EQ(SoundFrames(frames, kFailureSound).size(), 1u);
    EXPECT_TRUE(SoundFrames(frames, kEventSound).empty());
}

TEST_F(RankUpJudgementTest, TheChainedEventFollowsTheFirstAfterItsHold) {
    // Day 2, heroine 2, rank 3: value 3211 shows cell 0 and chains, value 3712 the second event, cell 1.
    Set(3211, 1);
    Set(3712, 1);
    OpenJudged(2, 0, 2, 2, 2, 1);
    std::vector<TreeFrame> frames = Judge();
    const std::vector<int32_t> phases = Phases(frames);
    // The second event runs through the same phases 30 to 32 as the first, reached by way of 28
    // and 29.
    EXPECT_EQ(std::vector<int32_t>(phases.end() - 10, phases.end()),
              (std::vector<int32_t>{41, 42, 30, 31, 32, 28, 29, 30, 31, 32}));
    EXPECT_EQ(SoundFrames(frames, kEventSound).size(), 2u);
    EXPECT_EQ(FramesIn(frames, 28), 91);
    // The first event's picture is still at full alpha when its hold is over.
    EXPECT_EQ(frames[FirstIn(frames, 29)].eventAlpha, 255);
    EXPECT_EQ(m_Tree->GetEventCell(), 1);
    EXPECT_TRUE(frames.back().done);

    // OK ends the hold between the two at once.
    OpenJudged(2, 0, 2, 2, 2, 1);
    m_Tree->SetJudging(true);
    int held = 0;
    for (int n = 0; n < 600 && !m_Tree->IsDone(); ++n) {
        const bool inHold = m_Tree->GetPhase() == 28;
        held += inHold ? 1 : 0;
        Step(inHold);
    }
    // OK is pressed on the first step that begins in phase 28, and that step already leaves it.
    EXPECT_EQ(held, 1);
    EXPECT_TRUE(m_Tree->IsDone());
}

// Presses OK once in different phases of a correct judgement and checks that the tree jumps to the
// state the full run reaches, with the same marks written.
TEST_F(RankUpJudgementTest, OkSkipsToTheLandedMarkWithTheSameClosedMarks) {
    struct Case {
        int level;
        int rank;
        int32_t skipAt;
        // Frames into that phase.
        int after;
        // Whether the landing stamp has sounded before OK is pressed. Of these cases this holds
        // for phase 15, which comes after the landing.
        bool stampBefore;
    };
    const Case cases[] = {
        {0, 0, 10, 3, false}, {0, 0, 15, 1, true},  {0, 1, 21, 5, false},
        {1, 1, 22, 5, false}, {1, 2, 23, 5, false}, {0, 2, 10, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " rank " << c.rank << " phase " << c.skipAt);
        for (int i = 2500; i < 2800; ++i) {
            Set(i, 0);
        }
        const int answer = kJudgedLevels[c.level].ans[c.rank];
        OpenJudged(0, c.level, 0, c.rank, c.rank, answer);
        m_Tree->SetJudging(true);
        std::vector<TreeFrame> frames;
        std::vector<int32_t> before = ClosedBlock();
        int inPhase = 0;
        bool skipped = false;
        for (int n = 0; n < 400 && !m_Tree->IsDone(); ++n) {
            inPhase += m_Tree->GetPhase() == c.skipAt ? 1 : 0;
            // The count stays at its value once the phase is left, so without the flag OK would be
            // pressed again on every later step.
            const bool ok = !skipped && inPhase == c.after;
            Step(ok);
            frames.push_back(Record(before));
            if (ok) {
                skipped = true;
                EXPECT_TRUE(m_Tree->IsSkipped());
                EXPECT_TRUE(m_Tree->IsCorrectShown());
                EXPECT_FLOAT_EQ(m_Tree->GetRevealScale(c.rank, answer), 1.0f);
                EXPECT_EQ(frames.back().appear, 255);
                // Rank 2 is the last one, so it has no next rank whose buttons the skip could
                // show.
                if (c.rank < 2) {
                    for (int i = 0; i < 3; ++i) {
                        EXPECT_TRUE(m_Tree->GetRankManager(c.rank + 1).IsButtonVisible(i));
                    }
                }
            }
        }
        ASSERT_TRUE(skipped);
        EXPECT_TRUE(m_Tree->IsDone());
        std::vector<int> written = Written(frames);
        std::sort(written.begin(), written.end());
        std::vector<int> expected = Marks(0, 0, c.rank, {0, 1, 2, 3});
        // The list holds nodes 0 to 3 in order, so the answer is also its position. For rank 2
        // with answer 2, 2510 is taken out of 2508 to 2511.
        expected.erase(expected.begin() + answer);
        EXPECT_EQ(written, expected);
        // The landing stamp does not sound after a skip; rank 3's final stamp still does.
        const size_t landingStamps = c.stampBefore ? 1 : 0;
        EXPECT_EQ(SoundFrames(frames, kStampSound).size(), landingStamps + (c.rank == 2 ? 1 : 0));
        EXPECT_EQ(Phases(frames).back(), c.rank == 2 ? 42 : 13);
    }
}

TEST_F(RankUpJudgementTest, RanksOfUnequalCountsLandWithoutTheRouteTravel) {
    // Level 2: ranks of 2 and 3 nodes.
    OpenJudged(0, 2, 0, 1, 1, 1);
    const std::vector<TreeFrame> frames = Judge();
    // Phase 20 goes straight to 10, without 21 to 23, and the rest of the judgement runs as usual.
    EXPECT_EQ(Phases(frames), (std::vector<int32_t>{0, 20, 10, 11, 15, 12, 13}));
    EXPECT_TRUE(frames.back().done);

    // Ranks passed that name no pair of ranks go the same way.
    OpenJudged(0, 0, 0, 0, 1, 1);
    EXPECT_EQ(Phases(Judge()), (std::vector<int32_t>{0, 20, 10, 11, 15, 12, 13}));
}

TEST_F(RankUpJudgementTest, DataOutsideTheTreeEndsOrWritesNothing) {
    // A judged rank or a chosen node outside the tree: done at once, nothing written.
    const int outside[][2] = {{3, 1}, {-1, 1}, {0, 4}, {0, -1}};
    for (const auto& pair : outside) {
        SCOPED_TRACE(testing::Message() << "rank " << pair[0] << " node " << pair[1]);
        OpenJudged(0, 0, 0, 0, pair[0], pair[1]);
        const std::vector<TreeFrame> frames = Judge(5, {0});
        EXPECT_TRUE(frames[0].done);
        EXPECT_TRUE(Written(frames).empty());
        EXPECT_TRUE(SoundFrames(frames, kStampSound).empty());
    }

    // A day outside 0 to 4 closes nothing.
    OpenJudged(0, 0, 7, 0, 0, 1);
    // By the index formula, day 7 of heroine 0 would start at 2640, which is where day 2 of
    // heroine 1 starts, so writing it would close another heroine's nodes.
    std::vector<TreeFrame> frames = Judge();
    EXPECT_TRUE(frames.back().done);
    EXPECT_TRUE(Written(frames).empty());

    // A heroine without a tree reads no file and writes nothing.
    CRankUpTree fresh;
    fresh.SetOwner(m_App.get());
    // Reset reads the judged rank, the chosen node and the day from these values, so they are set
    // before it. All three are valid, which leaves the heroine as the one thing outside the tree.
    Set(2081, 0);
    Set(2082, 0);
    Set(2003, 0);
    fresh.Reset();
    fresh.OpenNow(3, 0);
    EXPECT_EQ(fresh.GetNum(0), 0);
    EXPECT_EQ(fresh.GetButton(0, 0), nullptr);
    fresh.SetJudging(true);
    // Taken before the first update and compared whole afterwards, so a write to any mark in the
    // block would show.
    const std::vector<int32_t> block = ClosedBlock();
    for (int n = 0; n < 60 && !fresh.IsDone(); ++n) {
        fresh.Update();
    }
    EXPECT_TRUE(fresh.IsDone());
    EXPECT_EQ(ClosedBlock(), block);
}

} // namespace
} // namespace CorvelTest
