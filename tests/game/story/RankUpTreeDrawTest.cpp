// The rank-up tree drawn on the headless device at 800 pixels wide, each element known by its colour: the
// fade-in, faces and marks, the landing mark, the route reveal, the appearing buttons, the final stamp and
// the overlays.
#include "game/app/ScreenDraw.h"
#include "tests/game/story/RankUpTreeFixture.h"
#include "tests/support/Colours.h"

#include <climits>
#include <vector>

namespace CorvelTest {
namespace {

constexpr float kScale = 0.625f;

// Three nodes a rank with the answers in one column; the routes start at that column.
const std::vector<TreeLevelText> kDrawnLevels = {{{3, 3, 3}, {1, 1, 1}, {1, 1}}};

uint32_t Dark(uint32_t colour) {
    return Rgb(static_cast<int>((colour >> 16 & 0xFF) * 0x50 / 255),
               static_cast<int>((colour >> 8 & 0xFF) * 0x50 / 255),
               static_cast<int>((colour & 0xFF) * 0x50 / 255));
}
uint32_t Faded(uint32_t colour, int alpha) {
    return Rgb(static_cast<int>((colour >> 16 & 0xFF) * alpha / 255),
               static_cast<int>((colour >> 8 & 0xFF) * alpha / 255),
               static_cast<int>((colour & 0xFF) * alpha / 255));
}
// The centre of node k's cell of rank r, and of its mark.
TreePoint NodeCentre(int k, int r) {
    const TreePoint p = TreeNodePos(k, r, 3, 0);
    return {p.x + kNodeCell / 2, p.y + kNodeCell / 2};
}
TreePoint MarkCentre(int k, int r) {
    const TreePoint p = TreeMarkPos(k, r, 3);
    return {p.x + kMarkSize / 2, p.y + kMarkSize / 2};
}

class RankUpTreeDrawTest : public RankUpTreeTest {
protected:
    void SetUp() override {
        RankUpTreeTest::SetUp();
        WriteTree(0, kDrawnLevels);
        Set(3520, 1);
    }
    void DrawFrame() {
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(kBlack);
        m_Tree->Draw(ScreenScaling(kScale));
        device->EndScene();
    }
    // The pixel under a layout point.
    uint32_t At(int x, int y) {
        return TargetPixelOfApp(static_cast<int>(static_cast<float>(x) * kScale),
                                static_cast<int>(static_cast<float>(y) * kScale));
    }
    uint32_t At(TreePoint p) { return At(p.x, p.y); }
    // Frames until the phase is reached (OK in none); false when it never is.
    bool RunTo(int32_t phase, int limit = 400) {
        for (int n = 0; n < limit; ++n) {
            if (m_Tree->GetPhase() == phase && m_Tree->IsActive()) {
                return true;
            }
            Step();
        }
        return false;
    }
};

TEST_F(RankUpTreeDrawTest, WhileFadingInTheBandPlateAndCaptionAreOpaque) {
    OpenJudged(0, 0, 2, 3, 0, 0);
    m_Tree->Reset();
    m_Tree->Open(0, 0);
    for (int alpha : {0, 255}) {
        SCOPED_TRACE(alpha);
        if (alpha == 255) {
            // The last frame of the fade.
            for (int n = 0; n < 30; ++n) {
                Step();
            }
            ASSERT_TRUE(m_Tree->IsFading());
        }
        DrawFrame();
        EXPECT_TRUE(NearColour(At(10, 60), Faded(kBackgroundColour, alpha)));
        EXPECT_TRUE(NearColour(At(38, 42), Faded(kTitleColour, alpha)));
        EXPECT_TRUE(NearColour(At(TreePoint{1027, 618}), Faded(CellColour(0x90, 2), alpha)));
        EXPECT_TRUE(NearColour(At(64, 625), kBandColour));
        EXPECT_TRUE(NearColour(At(862, 608), CellColour(0x30, 0)));
        EXPECT_TRUE(NearColour(At(830, 649), CellColour(0x50, 0)));
        // All ranks passed: faces, no buttons; rank 1's not obtained nodes opaque.
        EXPECT_TRUE(NearColour(At(NodeCentre(0, 0)), FaceColour(0)));
    }
}

// The background opaque in its first row of tiles: the rectangle it hides reaches the left edge and lies a
// pixel inside the rows and the right edge it fills; the tree then leaves the same pixels there over any
// undercoat. Fading in, it hides nothing.
TEST_F(RankUpTreeDrawTest, TheHiddenRectangleIsLaidOverWhateverLiesUnder) {
    WriteGamePicture(m_Folder, "obj/m000_000", 1280, 160,
                     [](int, int y) { return y < 128 ? kBackgroundColour : 0x80FFFFFFu; });
    OpenJudged(0, 0, 2, 3, 0, 0);
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT hidden;
    ASSERT_TRUE(m_Tree->HiddenRect(&hidden));
    // At 0.625 the opaque rows are placed from 5 to 85, and the picture to 800.
    EXPECT_EQ(hidden.left, INT32_MIN);
    EXPECT_EQ(hidden.top, 6);
    EXPECT_EQ(hidden.right, 798);
    EXPECT_EQ(hidden.bottom, 83);
    std::vector<uint32_t> seen[2];
    for (int n = 0; n < 2; ++n) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(n == 0 ? kBlack : 0xFFFFFFFFu);
        m_Tree->Draw(ScreenScaling(kScale));
        device->EndScene();
        for (const int y :
             {hidden.top, hidden.top + 1, (hidden.top + hidden.bottom) / 2, hidden.bottom - 1}) {
            for (const int x : {0, 1, 400, hidden.right - 1}) {
                seen[n].push_back(TargetPixelOfApp(x, y));
            }
        }
    }
    EXPECT_EQ(seen[0], seen[1]);
    m_Tree->Reset();
    m_Tree->Open(0, 0);
    EXPECT_FALSE(m_Tree->HiddenRect(&hidden));
}

TEST_F(RankUpTreeDrawTest, FadingButtonsAndTheirRanks) {
    OpenJudged(0, 0, 0, 0, 0, 0);
    m_Tree->Open(0, 0);
    for (int n = 0; n < 30; ++n) {
        Step();
    }
    DrawFrame();
    EXPECT_TRUE(NearColour(At(NodeCentre(1, 0)), NodeButtonColour(1, 0)));
    // Ranks not reached are not drawn while fading in.
    EXPECT_EQ(At(NodeCentre(1, 1)), kBlack);
    EXPECT_EQ(At(NodeCentre(1, 2)), kBlack);
}

TEST_F(RankUpTreeDrawTest, FacesShowObtainedClosedAndOpenNodes) {
    // Two ranks passed: in rank 1 the answer obtained, node 0 closed, node 2 open; rank 2 likewise open.
    Set(3001, 1);
    Set(ClosedMark(0, 0, 0, 0), 1);
    OpenJudged(0, 0, 0, 2, 2, 0);
    DrawFrame();
    EXPECT_TRUE(NearColour(At(NodeCentre(0, 0)), Dark(FaceColour(0))));
    EXPECT_TRUE(NearColour(At(NodeCentre(1, 0)), FaceColour(1)));
    EXPECT_TRUE(NearColour(At(MarkCentre(1, 0)), kMarkColour));
    EXPECT_TRUE(NearColour(At(NodeCentre(2, 0)), FaceColour(2)));
    EXPECT_EQ(At(MarkCentre(0, 0)), kBlack);
    EXPECT_TRUE(NearColour(At(NodeCentre(0, 1)), FaceColour(0)));
    // Rank 3 still has its buttons; the stems and forks of passed ranks are drawn.
    EXPECT_TRUE(NearColour(At(NodeCentre(0, 2)), NodeButtonColour(0, 0)));
    const TreePoint fork = TreeBranchPos(3, 1);
    EXPECT_TRUE(NearColour(At(fork.x + 30, fork.y + 5), kForkColour));
    const TreePoint stem = TreeStemPos(1, 1, 3);
    EXPECT_TRUE(NearColour(At(stem.x + 5, stem.y + 10), kStemColour));
}

TEST_F(RankUpTreeDrawTest, TheLandingMarkShrinksAndIsHiddenDuringTheRouteTravel) {
    OpenJudged(0, 0, 0, 1, 1, 1);
    m_Tree->SetJudging(true);
    const TreePoint centre = MarkCentre(1, 1);
    // Beside the mark's own square, inside it at three times its size.
    const TreePoint outer{centre.x + 25, centre.y};
    ASSERT_TRUE(RunTo(21));
    DrawFrame();
    EXPECT_EQ(At(centre), kBlack);
    ASSERT_TRUE(RunTo(10));
    Step();
    DrawFrame();
    EXPECT_TRUE(NearColour(At(outer), kMarkColour));
    EXPECT_TRUE(NearColour(At(centre), kMarkColour));
    ASSERT_TRUE(RunTo(11));
    DrawFrame();
    EXPECT_EQ(At(outer), kBlack);
    EXPECT_TRUE(NearColour(At(centre), kMarkColour));
    // Once landed the other faces of the rank turn dark.
    EXPECT_TRUE(NearColour(At(NodeCentre(0, 1)), Dark(FaceColour(0))));
    EXPECT_TRUE(NearColour(At(NodeCentre(1, 1)), FaceColour(1)));
}

TEST_F(RankUpTreeDrawTest, TheRouteIsRevealedBehindTheMarkerAndWholeAfterASkip) {
    // Straight down from (627, 181): the box is the marker's 20 wide, 20 high plus the vertical counter.
    OpenJudged(0, 0, 0, 1, 1, 1);
    m_Tree->SetJudging(true);
    ASSERT_TRUE(RunTo(21));
    for (int n = 0; n < 30; ++n) {
        Step();
    }
    const int vertical = m_Tree->GetVertical().GetValue();
    ASSERT_EQ(vertical, 45);
    DrawFrame();
    EXPECT_TRUE(NearColour(At(637, 190), kRouteColour));
    EXPECT_TRUE(NearColour(At(637, 181 + 20 + vertical - 4), kRouteColour));
    EXPECT_EQ(At(637, 181 + 20 + vertical + 6), kBlack);
    EXPECT_EQ(At(700, 190), kBlack);
    EXPECT_EQ(At(900, 300), kBlack);

    Step(true);
    ASSERT_TRUE(m_Tree->IsSkipped());
    DrawFrame();
    EXPECT_TRUE(NearColour(At(700, 190), kRouteColour));
    EXPECT_TRUE(NearColour(At(900, 300), kRouteColour));
}

TEST_F(RankUpTreeDrawTest, TheNextRanksButtonsAppearInTurn) {
    OpenJudged(0, 0, 0, 0, 0, 1);
    m_Tree->SetJudging(true);
    ASSERT_TRUE(RunTo(11));
    DrawFrame();
    EXPECT_EQ(At(NodeCentre(0, 1)), kBlack);
    // The answer's stem and fork come with the next rank, in the alpha of the appear counter.
    const TreePoint fork = TreeBranchPos(3, 0);
    EXPECT_EQ(At(fork.x + 30, fork.y + 5), kBlack);
    ASSERT_TRUE(RunTo(15));
    Step();
    DrawFrame();
    EXPECT_TRUE(NearColour(At(fork.x + 30, fork.y + 5), kForkColour));
    EXPECT_TRUE(NearColour(At(NodeCentre(0, 1)), NodeButtonColour(0, 0)));
    EXPECT_EQ(At(NodeCentre(2, 1)), kBlack);
    ASSERT_TRUE(RunTo(13));
    DrawFrame();
    EXPECT_TRUE(NearColour(At(NodeCentre(2, 1)), NodeButtonColour(2, 0)));
}

TEST_F(RankUpTreeDrawTest, TheFinalStampGrowsFromThreeTimesItsSize) {
    OpenJudged(0, 0, 3, 2, 2, 1);
    m_Tree->SetJudging(true);
    const TreePoint centre{1012 + kStampCell / 2, 603 + kStampCell / 2};
    const TreePoint outer{centre.x + 30, centre.y};
    ASSERT_TRUE(RunTo(40));
    DrawFrame();
    EXPECT_EQ(At(centre), kBlack);
    Step();
    DrawFrame();
    EXPECT_TRUE(NearColour(At(outer), CellColour(0x90, 3)));
    ASSERT_TRUE(RunTo(42));
    DrawFrame();
    EXPECT_EQ(At(outer), kBlack);
    EXPECT_TRUE(NearColour(At(centre), CellColour(0x90, 3)));
}

TEST_F(RankUpTreeDrawTest, TheEventAndTheFailurePicturesFadeIn) {
    // Day 1, heroine 1, rank 2: event cell 0, then the failure.
    WriteTree(1, kDrawnLevels);
    OpenJudged(1, 0, 1, 1, 1, 1);
    m_Tree->SetJudging(true);
    ASSERT_TRUE(RunTo(31));
    DrawFrame();
    EXPECT_EQ(At(100, 347), kBlack);
    ASSERT_TRUE(RunTo(32));
    DrawFrame();
    EXPECT_TRUE(NearColour(At(100, 347), kOverlayBackColour));
    EXPECT_TRUE(NearColour(At(358, 346), CellColour(0xC0, 0)));
    ASSERT_TRUE(RunTo(37, 600));
    DrawFrame();
    EXPECT_TRUE(NearColour(At(358, 346), kFailureColour));
    EXPECT_TRUE(NearColour(At(100, 347), kOverlayBackColour));
}

} // namespace
} // namespace CorvelTest
