// The running vote: the opening's timing, commands by frame, the move table, landings, swings, shakes, the
// comment requests, the time-limit warning, the closing, the crowd's counters and the sound levels.
#include "tests/game/story/VoteSystemFixture.h"

#include <string>

namespace CorvelTest {
namespace {

using Heroine = CVoteSystem::Heroine;

TEST_F(VoteSystemTest, TheOpeningFadesTheDoorsDropsTheStageAndThenStarts) {
    CVoteSystem& vote = Make("");
    EXPECT_EQ(vote.GetDoorFade(), 255);
    EXPECT_EQ(vote.GetStageDrop(), 140);
    Run(29);
    EXPECT_EQ(vote.GetSubState(), 0);
    EXPECT_FALSE(vote.GetCrowdSound().IsPlay());
    Run(1);
    EXPECT_EQ(vote.GetDoorFade(), 0);
    EXPECT_EQ(vote.GetSubState(), 1);
    EXPECT_TRUE(vote.GetCrowdSound().IsPlay());
    EXPECT_TRUE(vote.GetCrowdSound().IsLoop());
    Run(90);
    EXPECT_EQ(vote.GetStageDrop(), 70);
    Run(90);
    EXPECT_EQ(vote.GetSubState(), 2);
    EXPECT_FALSE(vote.IsStarted());
    Run(1);
    EXPECT_TRUE(vote.IsStarted());
    EXPECT_EQ(vote.GetPhase(), CVoteSystem::kRunning);
    EXPECT_EQ(vote.GetFrame(), 0);
    EXPECT_EQ(vote.GetRemainingTime(), 3600);
}

TEST_F(VoteSystemTest, CommandsOfAFrameRunInFileOrderFromFrameZeroAndPassCommentRequests) {
    CVoteSystem& vote =
        Make("0 TVL face 3\n0 TVL face 5\n1 KLN comment 4\n2 PSR com_stop 1\n3 PSR com_stop 0\n"
             "4 PSR end\n9000 TVL face 9\n");
    Open();
    Run(1);
    EXPECT_EQ(vote.GetHeroine(0).faceCell, 5);
    EXPECT_FALSE(vote.m_SelectRequest);
    Run(1);
    EXPECT_TRUE(vote.m_SelectRequest);
    EXPECT_EQ(vote.m_SelectId, 4);
    vote.m_SelectRequest = false;
    Run(1);
    EXPECT_TRUE(vote.m_StopRequest);
    EXPECT_TRUE(vote.m_StopValue);
    vote.m_StopRequest = false;
    Run(1);
    EXPECT_TRUE(vote.m_StopRequest);
    EXPECT_FALSE(vote.m_StopValue);
    Run(3);
    EXPECT_EQ(vote.GetCommands().size(), 7u);
    EXPECT_EQ(vote.GetHeroine(2).faceCell, 0);
    EXPECT_FALSE(vote.GetHeroine(2).active);
}

struct MoveCase {
    const char* command;
    int from;
    // The distance moved (0: nothing moves and the command stays pending), the frames and the height after.
    int distance;
    int frames;
    int to;
};

const MoveCase kMoves[] = {
    {"up_move H 10", 2, -300, 30, 0},   {"up_move M 10", 2, -150, 15, 1},  {"up_move H 10", 1, -150, 15, 0},
    {"up_move L 10", 1, -150, 15, 2},   {"up_move H 10", 0, 0, 0, 0},      {"up_move L 10", 2, 0, 0, 2},
    {"up_move M -7.5", 2, -150, 20, 1}, {"up_move M", 2, -150, 1, 1},      {"down_move L 10", 0, 300, 30, 2},
    {"down_move M 10", 0, 150, 15, 1},  {"down_move M 10", 1, 150, 15, 1}, {"down_move H 10", 1, 150, 15, 0},
    {"down_move L 10", 2, 0, 0, 2},     {"down_move H 10", 0, 0, 0, 0},    {"down_move L 0", 0, 300, 1, 2},
    {"down_move L 400", 0, 300, 1, 2},  {"fall_move L", 0, 300, 15, 2},    {"fall_move M", 0, 150, 10, 1},
    {"fall_move L", 1, 150, 10, 2},     {"fall_move M", 2, 0, 0, 2},       {"fall_move H", 1, 0, 0, 1},
};

TEST_F(VoteSystemTest, MovesFollowTheTableOfHeightsAndShiftTheAnchors) {
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(std::string(c.command) + " from " + std::to_string(c.from));
        CVoteSystem& vote = Make(std::string("0 KLN ") + c.command + "\n");
        Heroine& h = vote.GetHeroine(1);
        h.height = c.from;
        h.target = c.from;
        Open();
        const int faceY = h.faceAnchor.y, coffinY = h.coffinAnchor.y, thirdY = h.thirdAnchor.y;
        if (c.distance == 0) {
            Run(60);
            EXPECT_TRUE(h.active);
            EXPECT_EQ(h.pending, 1);
            EXPECT_EQ(h.height, c.from);
            EXPECT_EQ(h.faceAnchor.y, faceY);
            continue;
        }
        Run(c.frames);
        EXPECT_EQ(h.moveState, CVoteSystem::kMoving);
        EXPECT_EQ(h.faceAnchor.y, faceY);
        Run(1);
        EXPECT_EQ(h.faceAnchor.y, faceY + c.distance);
        EXPECT_EQ(h.coffinAnchor.y, coffinY + c.distance);
        EXPECT_EQ(h.thirdAnchor.y, thirdY + c.distance);
        EXPECT_EQ(h.height, c.to);
    }
}

TEST_F(VoteSystemTest, AMoveSoundsWhileMovingAndAFallLandsWithAFlickerAndItsSound) {
    CVoteSystem& vote = Make("0 TVL down_move M 15\n0 PSR fall_move M\n");
    Heroine& tovala = vote.GetHeroine(0);
    Heroine& pesri = vote.GetHeroine(2);
    Open();
    Run(1);
    EXPECT_TRUE(tovala.moveSound.IsPlay());
    EXPECT_TRUE(tovala.moveSound.IsLoop());
    EXPECT_EQ(tovala.moveSound.GetVolumeLevel(), 200);
    EXPECT_FALSE(pesri.moveSound.IsPlay());
    EXPECT_EQ(pesri.moveSound.GetVolumeLevel(), 400);
    Run(10);
    EXPECT_FALSE(tovala.moveSound.IsPlay());
    EXPECT_FALSE(tovala.active);
    EXPECT_TRUE(pesri.moveSound.IsPlay());
    EXPECT_FALSE(pesri.moveSound.IsLoop());
    EXPECT_EQ(pesri.moveState, CVoteSystem::kLanding);
    EXPECT_EQ(pesri.landingAmplitude, 10);
    Run(1);
    EXPECT_TRUE(pesri.landingFlicker);
    Run(1);
    EXPECT_FALSE(pesri.landingFlicker);
    EXPECT_EQ(pesri.landingAmplitude, 0);
    EXPECT_EQ(pesri.pending, 0);
    EXPECT_FALSE(pesri.active);
}

TEST_F(VoteSystemTest, ASwingReversesUntilItsDurationThenReturnsAndItsFrameCountIsNeverReset) {
    CVoteSystem& vote = Make("0 TVL coffin_swing 2 6 20\n20 TVL coffin_swing 2 6 20\n");
    Heroine& h = vote.GetHeroine(0);
    Open();
    Run(1);
    EXPECT_TRUE(h.coffinSound.IsPlay());
    EXPECT_EQ(h.coffinSound.GetVolumeLevel(), 400);
    std::vector<int> angles;
    while (h.effect == CVoteSystem::kSwing) {
        Run(1);
        angles.push_back(h.swing.GetValue());
    }
    EXPECT_EQ(angles, (std::vector<int>{10, 20, 0, -20, 0, 20, 10, 0}));
    EXPECT_EQ(h.swingFrames, 8);
    EXPECT_FALSE(h.active);
    EXPECT_FALSE(h.coffinSound.IsPlay());
    while (vote.GetFrame() <= 20) {
        Run(1);
    }
    angles.clear();
    while (h.effect == CVoteSystem::kSwing) {
        Run(1);
        angles.push_back(h.swing.GetValue());
    }
    // Already past its duration: the second swing goes out and straight back.
    EXPECT_EQ(angles, (std::vector<int>{10, 20, 10, 0}));
}

TEST_F(VoteSystemTest, CoffinAndFaceShakesFlickerSidewaysOrStayRandomAndEnd) {
    CVoteSystem& vote =
        Make("0 TVL coffin_shake S_X 3 4\n0 KLN face_shake S_X 2 3\n0 PSR coffin_shake S_R 5 2\n");
    Heroine& tovala = vote.GetHeroine(0);
    Heroine& kelune = vote.GetHeroine(1);
    Heroine& pesri = vote.GetHeroine(2);
    Open();
    Run(1);
    EXPECT_TRUE(tovala.shaking);
    EXPECT_TRUE(tovala.shakeFlicker);
    EXPECT_EQ(kelune.faceMode, CVoteSystem::kFaceShaking);
    EXPECT_TRUE(kelune.faceFlicker);
    EXPECT_FALSE(pesri.shakeFlicker);
    Run(1);
    EXPECT_FALSE(tovala.shakeFlicker);
    EXPECT_FALSE(kelune.faceFlicker);
    EXPECT_FALSE(pesri.shaking);
    EXPECT_FALSE(pesri.active);
    Run(1);
    EXPECT_FALSE(kelune.faceShaking);
    EXPECT_EQ(kelune.faceMode, CVoteSystem::kFaceStill);
    EXPECT_TRUE(tovala.shaking);
    Run(1);
    EXPECT_FALSE(tovala.shaking);
    EXPECT_EQ(tovala.shakeAmplitude, 0);
    EXPECT_FALSE(tovala.active);
}

TEST_F(VoteSystemTest, TheTimeLimitWarningStartsAt600FramesLeftAndStopsAtTheClosing) {
    CVoteSystem& vote = Make("", 603);
    EXPECT_EQ(vote.GetLimitSound().GetVolumeLevel(), 200);
    Open();
    Run(2);
    EXPECT_EQ(vote.GetRemainingTime(), 601);
    EXPECT_FALSE(vote.GetLimitSound().IsPlay());
    Run(1);
    EXPECT_TRUE(vote.GetLimitSound().IsPlay());
    EXPECT_TRUE(vote.GetLimitSound().IsLoop());
    Run(600);
    EXPECT_EQ(vote.GetRemainingTime(), 0);
    EXPECT_EQ(vote.GetPhase(), CVoteSystem::kRunning);
    Run(1);
    EXPECT_EQ(vote.GetPhase(), CVoteSystem::kClosing);
    EXPECT_TRUE(vote.GetLimitSound().IsPlay());
    Run(1);
    EXPECT_FALSE(vote.GetLimitSound().IsPlay());
}

struct ClosingCase {
    int elected, elected2;
    int gauges[3];
};

TEST_F(VoteSystemTest, TheClosingFillsTheElectedGaugesShakesDropsAndFinishesAfterItsSound) {
    const ClosingCase cases[] = {
        {1, -1, {0, 5, 0}}, {0, 2, {5, 0, 5}}, {7, -1, {0, 0, 0}}, {-3, 9, {0, 0, 0}}};
    for (const ClosingCase& c : cases) {
        SCOPED_TRACE("elected " + std::to_string(c.elected) + ", " + std::to_string(c.elected2));
        CVoteSystem& vote = Make("", 1, c.elected, c.elected2);
        Open();
        // The last running frame, the frame that turns to the closing, the closing's first step.
        Run(3);
        ASSERT_EQ(vote.GetSubState(), 1);
        for (int level = 1; level <= 5; ++level) {
            Run(9);
            for (int h = 0; h < 3; ++h) {
                EXPECT_EQ(vote.GetHeroine(h).gauge, c.gauges[h] == 0 ? 0 : level - 1);
            }
            Run(1);
            for (int h = 0; h < 3; ++h) {
                EXPECT_EQ(vote.GetHeroine(h).gauge, c.gauges[h] == 0 ? 0 : level);
            }
        }
        EXPECT_EQ(vote.GetSubState(), 2);
        for (int n = 0; n < 59; ++n) {
            Run(1);
            for (int h = 0; h < 3; ++h) {
                const CVoteSystem::Point s = vote.GetHeroine(h).closingShake;
                if (c.gauges[h] == 0) {
                    EXPECT_EQ(s.x, 0);
                    EXPECT_EQ(s.y, 0);
                } else {
                    EXPECT_TRUE(s.x >= -2 && s.x <= 1 && s.y >= -2 && s.y <= 1);
                }
            }
        }
        EXPECT_FALSE(vote.GetClosingSound().IsPlay());
        Run(1);
        EXPECT_EQ(vote.GetSubState(), 3);
        EXPECT_TRUE(vote.GetClosingSound().IsPlay());
        EXPECT_EQ(vote.GetHeroine(c.elected >= 0 && c.elected < 3 ? c.elected : 0).closingShake.x, 0);
        Run(30);
        EXPECT_EQ(vote.GetGaugeDrop(), 300);
        Run(5);
        EXPECT_EQ(vote.GetSubState(), 3);
        EXPECT_FALSE(vote.IsFinished());
        vote.GetClosingSound().Stop();
        Run(1);
        // No interval timer here: the crowd's fade-out stops it at once.
        EXPECT_FALSE(vote.GetCrowdSound().IsPlay());
        EXPECT_EQ(vote.GetSubState(), 4);
        Run(1);
        EXPECT_TRUE(vote.IsFinished());
        EXPECT_EQ(vote.GetPhase(), CVoteSystem::kDone);
    }
}

TEST_F(VoteSystemTest, CrowdCountersTickEveryTenFramesAndWrapByFigure) {
    CVoteSystem& vote = Make("");
    // Ten ticks: the first comes on the eleventh update.
    Run(101);
    const int expected[24] = {0, 0, 3, 2, 4, 0, 2, 4, 5, 3, 2, 7, 5, 1, 0, 7, 1, 2, 8, 6, 1, 5, 5, 5};
    for (int n = 0; n < 24; ++n) {
        EXPECT_EQ(vote.GetCrowdCounter(n), expected[n]) << "counter " << n;
    }
    EXPECT_EQ(CVoteSystem::CrowdCell(0, 5), 4);
    EXPECT_EQ(CVoteSystem::CrowdCell(1, 9), 8);
    EXPECT_EQ(CVoteSystem::CrowdCell(5, 9), 5);
}

TEST_F(VoteSystemTest, SoundLevelsComeFromTheSettingsInSinglePrecision) {
    m_App->GetConfigData().SetConfigData(100, 0);
    CVoteSystem& vote = Make("0 TVL se_shake se\\shake.ogg SINGLE 800\n"
                             "0 TVL message 7 B N 0 0 FADE obj\\w.bmp voice\\v.ogg\n"
                             "0 KLN message 8 B N 0 0 FADE obj\\w.bmp voice\\v.ogg\n"
                             "1 PSR se_shake se\\shake.ogg LOOP 1000\n2 PSR se_stop\n");
    EXPECT_EQ(vote.GetCrowdSound().GetVolumeLevel(), 160);
    Open();
    Run(1);
    Heroine& tovala = vote.GetHeroine(0);
    EXPECT_EQ(tovala.effectSound.GetVolumeLevel(), 320);
    EXPECT_TRUE(tovala.effectSound.IsPlay());
    EXPECT_FALSE(tovala.effectSound.IsLoop());
    ASSERT_EQ(vote.GetMessages().size(), 2u);
    EXPECT_EQ(vote.GetMessages()[0].bubble->GetVoice().GetVolumeLevel(), 560);
    // Kelune's voice switch is off.
    EXPECT_EQ(vote.GetMessages()[1].bubble->GetVoice().GetVolumeLevel(), 0);
    Run(1);
    Heroine& pesri = vote.GetHeroine(2);
    EXPECT_EQ(pesri.effectSound.GetVolumeLevel(), 400);
    EXPECT_TRUE(pesri.effectSound.IsLoop());
    Run(1);
    EXPECT_FALSE(pesri.effectSound.IsPlay());
}

} // namespace
} // namespace CorvelTest
