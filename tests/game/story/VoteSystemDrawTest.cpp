// The drawn vote at r = 0.5: the column boxes clipping the gauges, the crowd cells from the counters, a
// swing turning the heroine about the hanger while the hook stays, the opening's doors and slide, and the
// bubbles placed at their face anchors plus the move under way.
#include "tests/game/story/VoteSystemFixture.h"

#include <algorithm>

namespace CorvelTest {
namespace {

TEST_F(VoteSystemTest, TheGaugeFillsForTheElectedAndSlidesOutOfItsColumnBox) {
    WriteCells("obj/o013_007", 7, 6, 10, 10);
    WriteCells("obj/o013_006", 6, 6, 10, 10);
    CVoteSystem& vote = Make("", 1, 1);
    Open();
    DrawFrame();
    EXPECT_EQ(At(503, 479), CellColour(7, 0));
    // The left halves of the gauges of columns 1 and 2 fall into the neighbouring box.
    EXPECT_EQ(At(325, 479), kBlack);
    EXPECT_EQ(At(725, 479), kBlack);
    Run(3 + 50 + 60 + 15);
    ASSERT_EQ(vote.GetSubState(), 3);
    DrawFrame();
    EXPECT_EQ(At(503, 479 + 150), CellColour(7, 5));
    EXPECT_EQ(At(103, 479), CellColour(7, 0));
    Run(15);
    DrawFrame();
    for (int y = 474; y < 720; y += 4) {
        EXPECT_EQ(At(503, y), kBlack) << y;
    }
    EXPECT_EQ(At(103, 479), CellColour(7, 0));
}

// The back is drawn whole for every column, then once more clipped to its column box: a translucent back
// shows both draws over the black, an opaque one its own colour.
TEST_F(VoteSystemTest, TheColumnBackIsDrawnAgainInItsBox) {
    for (const auto& [texel, seen] : {std::pair{0x80FF0000u, 0xFFC00000u}, {0xFF30A050u, 0xFF30A050u}}) {
        WritePicture("obj/o010_000", 400, 40, std::vector<uint32_t>(400 * 40, texel));
        Make("");
        DrawFrame();
        for (const int x0 : {40, 440, 840}) {
            const uint32_t drawn = At(x0 + 200, 114);
            EXPECT_NEAR(static_cast<int>(drawn >> 16 & 0xFF), static_cast<int>(seen >> 16 & 0xFF), 2) << x0;
            EXPECT_EQ(drawn & 0xFFFFu, seen & 0xFFFFu) << x0;
        }
    }
}

// A back opaque in its first row of tiles (128 rows) and translucent below: the opaque rows keep their own
// colour up to the edge, the translucent ones show both draws.
TEST_F(VoteSystemTest, AnOpaqueTopOfTheColumnBackKeepsItsColourAndTheRestShowsBothDraws) {
    std::vector<uint32_t> texels(400 * 160, 0xFF30A050u);
    std::fill(texels.begin() + 400 * 128, texels.end(), 0x80FF0000u);
    WritePicture("obj/o010_000", 400, 160, texels);
    Make("");
    DrawFrame();
    for (const int x0 : {40, 440, 840}) {
        for (const int y : {96, 150, 218, 220}) {
            EXPECT_EQ(At(x0 + 200, y), 0xFF30A050u) << x0 << ", " << y;
        }
        for (const int y : {224, 240, 252}) {
            const uint32_t drawn = At(x0 + 200, y);
            EXPECT_NEAR(static_cast<int>(drawn >> 16 & 0xFF), 0xC0, 2) << x0 << ", " << y;
            EXPECT_EQ(drawn & 0xFFFFu, 0u) << x0 << ", " << y;
        }
    }
}

TEST_F(VoteSystemTest, CrowdCellsFollowTheCountersInEveryColumn) {
    WriteCells("obj/o013_000", 0, 7, 8, 8);
    Make("");
    DrawFrame();
    EXPECT_EQ(At(95, 562), CellColour(0, 0));
    Run(51);
    DrawFrame();
    for (const int x0 : {40, 440, 840}) {
        // Group 0 has ticked five times from 0, group 1 from 2.
        EXPECT_EQ(At(x0 + 55, 562), CellColour(0, 4));
        EXPECT_EQ(At(x0 + 90 + 55, 562), CellColour(0, 6));
    }
}

TEST_F(VoteSystemTest, ASwingTurnsTheHeroineAboutTheHangerWhileTheHookStays) {
    WriteCells("obj/o012_002", 2, 3, 20, 20);
    WriteCells("obj/o012_000", 9, 1, 20, 20);
    CVoteSystem& vote = Make("0 TVL coffin_swing 1 1000 -90\n");
    Open();
    DrawFrame();
    EXPECT_EQ(At(75, 129), CellColour(2, 0));
    EXPECT_EQ(At(106, 84), CellColour(9, 0));
    Run(2);
    ASSERT_EQ(vote.GetHeroine(0).swing.GetValue(), -90);
    DrawFrame();
    EXPECT_EQ(At(75, 129), kBlack);
    // A quarter turn about (75, 79) takes the cell from below the hanger to its side, inside the box.
    EXPECT_EQ(At(125, 81), CellColour(2, 0));
    EXPECT_EQ(At(106, 84), CellColour(9, 0));
}

TEST_F(VoteSystemTest, TheOpeningFadesTheDoorsOutAndSlidesTheGroupsDown) {
    WriteCells("obj/o008_001", 8, 6, 20, 20);
    WriteCells("obj/o012_002", 2, 3, 20, 20);
    Make("");
    DrawFrame();
    EXPECT_EQ(At(50, 106), CellColour(8, 0));
    EXPECT_EQ(At(1050, 106), CellColour(8, 5));
    Run(15);
    DrawFrame();
    const uint32_t half = At(50, 106);
    const uint32_t green = (half >> 8) & 0xFF;
    const uint32_t full = (CellColour(8, 0) >> 8) & 0xFF;
    EXPECT_GT(green, full * 4 / 10);
    EXPECT_LT(green, full * 6 / 10);
    EXPECT_EQ(At(75, 129), kBlack);
    Run(15);
    DrawFrame();
    EXPECT_EQ(At(50, 106), kBlack);
    Run(180);
    DrawFrame();
    EXPECT_EQ(At(75, 129), CellColour(2, 0));
}

TEST_F(VoteSystemTest, BubblesHangAtTheirFaceAnchorsPlusTheMoveAndShakeWhileTheRequestNamesThem) {
    WriteCells("obj/o014_005", 5, 6, 10, 10);
    CVoteSystem& vote = Make("0 KLN message 7 B N 5 6 FADE obj\\w.bmp voice\\v.ogg\n0 KLN down_move L 10\n"
                             "0 TVL message 8 B N 0 0 FADE obj\\w.bmp voice\\v.ogg\n"
                             "5 KLN msg_shake 7 3 40\n");
    Open();
    Run(11);
    DrawFrame();
    ASSERT_EQ(vote.GetMessages().size(), 2u);
    CSVTexture& kelune = *vote.GetMessages()[0].bubble;
    EXPECT_EQ(kelune.GetX(), 465 - 20);
    EXPECT_EQ(kelune.GetY(), 119 + 100 + 120);
    EXPECT_EQ(kelune.m_Shake, 1);
    EXPECT_EQ(kelune.m_ShakeRange, 3);
    EXPECT_EQ(kelune.m_ShakeFrames, 40);
    // Tovala's frame picture is missing: her bubble draws nothing and is not placed.
    EXPECT_EQ(vote.GetMessages()[1].bubble->m_Shake, 0);
}

} // namespace
} // namespace CorvelTest
