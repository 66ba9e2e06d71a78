// The rank-up tree's reset from the running game and its level: the buttons of each node, where they and
// the faces, marks, stems and forks are placed, and the fade-in.
#include "tests/game/story/RankUpTreeFixture.h"

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::CButton;

const std::vector<TreeLevelText> kLevels = {
    {{3, 3, 3}, {1, 2, 0}, {1, 0}},
    {{5, 2, 4}, {0, 1, 3}, {0, 0}},
};

class RankUpTreeLevelTest : public RankUpTreeTest {
protected:
    void SetUp() override {
        RankUpTreeTest::SetUp();
        WriteTree(0, kLevels);
    }
    static TreePoint Scaled(TreePoint p) {
        return {static_cast<int32_t>(static_cast<float>(p.x) * 0.625f),
                static_cast<int32_t>(static_cast<float>(p.y) * 0.625f)};
    }
    static TreePoint PosOf(CButton* button) {
        TreePoint p;
        button->GetPos(&p.x, &p.y);
        return p;
    }
    static int WidthOf(CButton* button) {
        int width = 0, height = 0;
        button->GetSize(&width, &height);
        return width;
    }
};

TEST_F(RankUpTreeLevelTest, ResetTakesTheJudgementFromTheGameAndTheEffectLevelFromTheSettings) {
    Set(2030, 3112);
    Set(2081, 1);
    Set(2082, 2);
    Set(2003, 3);
    auto& config = m_App->GetConfigData();
    struct Case {
        int master, effects, masterOn, effectsOn;
        int32_t level;
    };
    for (const Case& c : {Case{100, 60, 1, 1, 600}, Case{50, 60, 1, 1, 300}, Case{80, 35, 1, 1, 280},
                          Case{100, 60, 0, 1, 0}, Case{100, 60, 1, 0, 0}}) {
        config.SetConfigData(20, c.master);
        config.SetConfigData(22, c.effects);
        config.SetConfigData(36, c.masterOn);
        config.SetConfigData(32, c.effectsOn);
        m_Tree->Reset();
        EXPECT_EQ(m_Tree->GetStampSound().GetVolumeLevel(), c.level) << c.master << " " << c.effects;
        EXPECT_EQ(m_Tree->GetFailureSound().GetVolumeLevel(), c.level);
        EXPECT_EQ(m_Tree->GetEventSound().GetVolumeLevel(), c.level);
    }
    EXPECT_EQ(m_Tree->GetChosenNodeIndex(), 3112);
    EXPECT_EQ(m_Tree->GetJudgedRank(), 1);
    EXPECT_EQ(m_Tree->GetChosenNode(), 2);
    EXPECT_EQ(m_Tree->GetDay(), 3);
    EXPECT_FALSE(m_Tree->IsActive());
    EXPECT_FALSE(m_Tree->IsDone());
    EXPECT_EQ(m_Tree->GetAppear().GetValue(), 0);
}

TEST_F(RankUpTreeLevelTest, EachNodeGetsTheButtonOfItsState) {
    // Day 0, heroine 0: rank 3 locked while value 3520 is 0. One rank passed; node 2 of rank 1 obtained.
    Set(3002, 1);
    Set(3011, 2);
    OpenJudged(0, 0, 0, 1, 1, 0);
    struct Case {
        int r, k;
        int width;
        bool disabled;
        bool hits;
    };
    const Case cases[] = {
        // Passed rank: the nodes not obtained are disabled.
        {0, 0, kNodeCell, true, true},      {0, 1, kNodeCell, true, true},
        {0, 2, kObtainedCell, false, true}, {1, 0, kNodeCell, false, true},
        {1, 1, kObtainedCell, false, true}, {1, 2, kNodeCell, false, true},
        {2, 0, kLockedCell, true, false},   {2, 2, kLockedCell, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.r << " node " << c.k);
        CButton* button = m_Tree->GetButton(c.r, c.k);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(WidthOf(button), c.width);
        EXPECT_EQ(button->IsDisable(), c.disabled);
        EXPECT_EQ(button->IsEnableIntersect(), c.hits);
        EXPECT_FALSE(button->IsEnablePushIntersect());
        EXPECT_FALSE(button->IsAutoPushUp());
    }
    EXPECT_EQ(m_Tree->GetButton(0, 3), nullptr);

    // With value 3520 set nothing is locked.
    Set(3520, 1);
    m_Tree->OpenNow(0, 0);
    EXPECT_EQ(WidthOf(m_Tree->GetButton(2, 0)), kNodeCell);
    EXPECT_FALSE(m_Tree->GetButton(2, 0)->IsDisable());
}

TEST_F(RankUpTreeLevelTest, PassedRanksAndACorrectlyJudgedRankAreMovedAway) {
    Set(3520, 1);
    Set(3011, 1);
    // One rank passed, rank 2 judged with a wrong node.
    OpenJudged(0, 0, 0, 1, 1, 0);
    const TreePoint away{9999, 9999};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(PosOf(m_Tree->GetButton(0, k)), away);
        // An obtained node sits away too, scaled with the others.
        EXPECT_EQ(PosOf(m_Tree->GetButton(1, k)), Scaled(TreeNodePos(k, 1, 3, k == 1 ? 1 : 0)));
        EXPECT_EQ(PosOf(m_Tree->GetButton(2, k)), Scaled(TreeNodePos(k, 2, 3, 0)));
        EXPECT_EQ(m_Tree->GetFacePos(1, k), TreeNodePos(k, 1, 3, 0));
        EXPECT_EQ(m_Tree->GetMarkPos(1, k), TreeMarkPos(k, 1, 3));
    }
    EXPECT_EQ(m_Tree->GetFacePos(1, 3), kTreeOffScreen);
    EXPECT_EQ(m_Tree->GetMarkPos(2, 3), kTreeOffScreen);
    const TreePoint at = PosOf(m_Tree->GetButton(2, 1));
    const auto rect = m_Tree->GetButton(2, 1)->GetRect();
    EXPECT_EQ(rect.left, at.x);
    EXPECT_EQ(rect.top, at.y);
    EXPECT_EQ(rect.right, at.x + 25);
    EXPECT_EQ(rect.bottom, at.y + 25);
    EXPECT_EQ(m_Tree->GetStemPos(0), TreeStemPos(1, 0, 3));
    EXPECT_EQ(m_Tree->GetStemPos(1), TreeStemPos(2, 1, 3));
    EXPECT_EQ(m_Tree->GetBranchPos(0), TreeBranchPos(3, 0));
    EXPECT_EQ(m_Tree->GetBranchPos(1), TreeBranchPos(3, 1));
    EXPECT_EQ(m_Tree->GetRoutePos(0), (TreePoint{627, 181}));
    EXPECT_EQ(m_Tree->GetRoutePos(1), (TreePoint{353, 317}));
    // One rank passed: rank 2 shown at once, rank 3 left to appear.
    EXPECT_EQ(m_Tree->GetRank1Manager().GetState(), CButtonManager::kShown);
    EXPECT_TRUE(m_Tree->GetRankManager(1).IsButtonVisible(0));
    EXPECT_FALSE(m_Tree->GetRankManager(2).IsButtonVisible(0));

    // The correct node of the rank being judged: its buttons go away, the faces take their place.
    OpenJudged(0, 0, 0, 1, 1, 2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(PosOf(m_Tree->GetButton(1, k)), away) << k;
    }
}

TEST_F(RankUpTreeLevelTest, CountsOutsideTheLayoutAndAbsentLevels) {
    Set(3520, 1);
    // Level 1: five nodes in rank 1 keep their count, but only four buttons exist, all off screen.
    OpenJudged(0, 1, 0, 0, 0, 1);
    EXPECT_EQ(m_Tree->GetNum(0), 5);
    ASSERT_NE(m_Tree->GetButton(0, 3), nullptr);
    EXPECT_EQ(m_Tree->GetButton(0, 4), nullptr);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(PosOf(m_Tree->GetButton(0, k)), Scaled(kTreeOffScreen)) << k;
        EXPECT_EQ(m_Tree->GetFacePos(0, k), kTreeOffScreen);
    }
    EXPECT_EQ(m_Tree->GetStemPos(0), kTreeOffScreen);
    EXPECT_EQ(PosOf(m_Tree->GetButton(2, 3)), Scaled(TreeNodePos(3, 2, 4, 0)));

    // Level 3 is not in the file: no buttons, every place off screen.
    OpenJudged(0, 3, 0, 0, 0, 0);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(m_Tree->GetNum(r), 0);
        EXPECT_EQ(m_Tree->GetButton(r, 0), nullptr);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(m_Tree->GetFacePos(r, k), kTreeOffScreen);
            EXPECT_EQ(m_Tree->GetMarkPos(r, k), kTreeOffScreen);
        }
    }

    // A missing file reads as all zeros.
    Set(2005 + 5 * 2, 2);
    m_Tree->OpenNow(2, 0);
    EXPECT_EQ(m_Tree->GetNum(0), 0);
    EXPECT_EQ(m_Tree->GetRanksPassed(), 2);
}

TEST_F(RankUpTreeLevelTest, TheFadeRunsThirtyFramesBeforeTheJudgementStarts) {
    Set(3520, 1);
    Set(2003, 0);
    Set(2005, 0);
    Set(2081, 0);
    Set(2082, 1);
    m_Tree->Reset();
    m_Tree->Open(0, 0);
    m_Tree->SetJudging(true);
    int frames = 0;
    while (m_Tree->IsFading() && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(m_Tree->GetFade().GetValue(), 255);
    EXPECT_EQ(m_Tree->GetPhase(), 0);
    Step();
    EXPECT_EQ(m_Tree->GetPhase(), 0);
    EXPECT_FLOAT_EQ(m_Tree->GetRevealScale(0, 1), 3.0f);
    Step();
    EXPECT_EQ(m_Tree->GetPhase(), 10);
}

} // namespace
} // namespace CorvelTest
