// What the vote screen draws at r = 0.5: the body and its tail by step, the bulb only behind the result,
// the introduction's clipped columns, the rules panel's wipes, the clock, the result's tiles and winners,
// the comments by the switch, and the texture filter left at point.
#include "game/story/VoteScene.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "tests/game/story/VoteSceneFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

// Left edges of the three columns in layout coordinates, 400 apart. The tests add offsets to them
// to reach points inside or beside a column.
constexpr int kColumnX[3] = {40, 440, 840};

class VoteSceneDrawTest : public VoteSceneTest {
protected:
    void SetUp() override {
        VoteSceneTest::SetUp();
        WritePictures();
        WriteSounds();
    }
    // Frames with OK held until the step, through the introduction and the announcement.
    void UntilStep(CVoteScene& scene, int32_t step) {
        // The step is tested before each frame, so a scene already at the wanted step is not
        // advanced. The limit of 3000 frames ends the loop if the step never comes, and the ASSERT
        // below then reports where it stopped.
        for (int n = 0; n < 3000 && scene.GetStep() != step; ++n) {
            Frame(scene, true);
        }
        ASSERT_EQ(scene.GetStep(), step);
    }
    // Colour checks at layout points.
    struct Spot {
        int x, y;
        uint32_t colour;
    };
    void Expect(const std::vector<Spot>& spots) {
        // Each point is checked even after one fails, and the message names its place, so a single
        // run shows which parts of the picture are wrong.
        for (const Spot& spot : spots) {
            EXPECT_TRUE(NearColour(At(spot.x, spot.y), spot.colour)) << spot.x << "," << spot.y;
        }
    }
    // The target's pixels over the comment area (layout 40..1240 x 100..640), weighted by place.
    uint64_t CommentArea() {
        using namespace QuonGameSDK4th::Base::Graphics;
        // The pixels are read from a copy made with the target's own format and size, so the sum
        // describes the frame last drawn and the target itself is left unchanged.
        Graphics3D::CD3DSurface target;
        target.Attach(m_App->GetDrawFrame().GetDevice()->GetRenderTargetSurface());
        const Graphics2D::SIZE size = target.GetSize();
        Graphics3D::CD3DSurface copy;
        EXPECT_TRUE(copy.Create(target.GetFormat(), size.cx, size.cy));
        EXPECT_TRUE(Graphics3D::CopySurfaceRect(&copy, &target, 0, 0, 0, 0, size.cx, size.cy));
        uint64_t sum = 0;
        // At r = 0.5 the layout bounds are halved: 40..1240 becomes 20..620 and 100..640 becomes
        // 50..320.
        for (int y = 50; y < 320; ++y) {
            for (int x = 20; x < 620; ++x) {
                // Alpha is masked off, and the weight is the pixel's index in a 640-wide row
                // order, so a line that merely moves also changes the sum. One product can reach
                // about 3.4e12, too large for 32 bits; the 162000 pixels together stay below 6e17,
                // which fits the 64-bit sum.
                sum += static_cast<uint64_t>(copy.GetPixel(x, y) & 0xFFFFFF) *
                       static_cast<uint64_t>(x + y * 640);
            }
        }
        return sum;
    }
};

TEST(VoteSceneClock, DigitsAndColourAtTheBoundaries) {
    struct Case {
        int32_t frames;
        std::vector<int32_t> digits;
        uint32_t colour;
    };
    // Digits are two each for minutes, seconds and hundredths, at 60 frames a second. Leftover
    // frames count 16 milliseconds each, cut to hundredths: 59 frames give 944, shown as 94, and 1
    // frame gives 16, shown as 01. Red holds up to and including 600 frames; 601 is the first
    // white value.
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0}, 0xFFFF0000u},         {1, {0, 0, 0, 0, 0, 1}, 0xFFFF0000u},
        {59, {0, 0, 0, 0, 9, 4}, 0xFFFF0000u},        {60, {0, 0, 0, 1, 0, 0}, 0xFFFF0000u},
        {600, {0, 0, 1, 0, 0, 0}, 0xFFFF0000u},       {601, {0, 0, 1, 0, 0, 1}, 0xFFFFFFFFu},
        {3599, {0, 0, 5, 9, 9, 4}, 0xFFFFFFFFu},      {3600, {0, 1, 0, 0, 0, 0}, 0xFFFFFFFFu},
        {36000 - 1, {0, 9, 5, 9, 9, 4}, 0xFFFFFFFFu}, {36000, {1, 0, 0, 0, 0, 0}, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        const CVoteScene::ClockFace face = CVoteScene::Clock(c.frames);
        // Copying the six digits into a vector lets one comparison cover them all and print both
        // lists on failure.
        EXPECT_EQ(std::vector<int32_t>(face.digits, face.digits + 6), c.digits) << c.frames;
        EXPECT_EQ(face.color, c.colour) << c.frames;
    }
}

TEST_F(VoteSceneDrawTest, TheClockShowsTheVoteTimeWhiteAboveTheRedThresholdAndRedAtIt) {
    for (const int allTime : {601, 600}) {
        SCOPED_TRACE(allTime);
        // The total time is written before the scene starts, since the scene takes its settings
        // from there. The two values sit on either side of the colour change.
        WriteBase(allTime);
        InVote(1, 0, [&](CGameMainScene& story) {
            auto scene = Start(story);
            UntilStep(*scene, CVoteScene::kOpening);
            DrawFrame(*scene);
            // 00:10, hundredths 00 or 01 (1 frame x 16).
            const uint32_t tint = allTime > 600 ? 0xFFFFFFFFu : 0xFFFF0000u;
            const int hundredth = allTime > 600 ? 1 : 0;
            // The tint is applied with a bitwise AND, which equals a colour multiply here because
            // every tint channel is 0 or 255: red keeps alpha and red and clears green and blue.
            // The plate and the cells at 1014 and 1073 are expected untinted at both times.
            Expect({{1100, 15, CellColour(12, 0)},
                    {977, 39, DigitColour(1, 0) & tint},
                    {997, 39, DigitColour(1, 0) & tint},
                    {1036, 39, DigitColour(1, 1) & tint},
                    {1056, 39, DigitColour(1, 0) & tint},
                    {1090, 44, DigitColour(0, 0) & tint},
                    {1108, 44, DigitColour(0, hundredth) & tint},
                    {1014, 34, CellColour(14, 0)},
                    {1073, 39, CellColour(15, 0)}});
        });
    }
}

TEST_F(VoteSceneDrawTest, EachStepDrawsItsBodyTheBulbOnlyBehindTheResultAndTheTailAlways) {
    InVote(3, 0, [&](CGameMainScene& story) {
        auto scene = Start(story);
        // The title cell over the background shows the background went first.
        const std::vector<Spot> body = {
            {5, 5, CellColour(1, 0)},     {260, 55, CellColour(2, 0)},   {50, 30, CellColour(3, 0)},
            {19, 34, DigitColour(0, 3)},  {118, 10, CellColour(6, 0)},   {439, 100, CellColour(5, 0)},
            {839, 100, CellColour(5, 0)}, {45, 650, CellColour(7, 0)},   {1159, 35, CellColour(10, 0)},
            {20, 70, CellColour(8, 0)},   {1144, 658, CellColour(11, 0)}};
        // A single frame brings the new scene into the introduction, where neither the clock plate
        // nor the bulb may show yet.
        Frame(*scene);
        ASSERT_EQ(scene->GetStep(), CVoteScene::kIntro);
        DrawFrame(*scene);
        Expect(body);
        Expect({{60, 114, CellColour(16, 0)},
                {860, 114, CellColour(16, 2)},
                {1100, 15, kBlack},
                {5, 50, kBlack}});
        // The state is read after a complete draw, so it shows what the scene leaves behind for
        // whatever is drawn next. In Direct3D 9 the filter value 1 is point sampling.
        const auto& stage = m_App->GetDrawFrame().GetDevice()->GetStateCache().stages[0];
        EXPECT_EQ(stage.minFilter, 1u);
        EXPECT_EQ(stage.magFilter, 1u);

        UntilStep(*scene, CVoteScene::kRunning);
        DrawFrame(*scene);
        Expect(body);
        // The point (60, 114) held the introduction's cell 16 before, so black there shows that
        // the introduction is no longer drawn.
        Expect({{1100, 15, CellColour(12, 0)}, {5, 50, kBlack}, {60, 114, kBlack}});

        UntilStep(*scene, CVoteScene::kResult);
        DrawFrame(*scene);
        Expect(body);
        // The point (5, 50) is checked at all four steps, and this is the only one where the
        // bulb's cell is expected.
        Expect({{1100, 15, CellColour(12, 0)}, {5, 50, CellColour(26, 0)}});

        UntilStep(*scene, CVoteScene::kLast);
        DrawFrame(*scene);
        Expect(body);
        Expect({{1100, 15, CellColour(12, 0)}, {5, 50, kBlack}});
    });
}

TEST_F(VoteSceneDrawTest, TheIntroductionClipsPortraitsCoversAndDoorsToTheirColumns) {
    InVote(1, 0, [&](CGameMainScene& story) {
        auto scene = Start(story);
        Frame(*scene);
        // Covers up: the portraits, centred in their columns.
        DrawFrame(*scene);
        const uint32_t portraits[3] = {CellColour(4, 0), CellColour(13, 0), CellColour(22, 0)};
        for (int h = 0; h < 3; ++h) {
            // The points 40 pixels either side of the column's middle must show the portrait and
            // those 60 pixels away must not, which pins both its centre and its width.
            Expect({{kColumnX[h] + 160, 250, portraits[h]},
                    {kColumnX[h] + 240, 250, portraits[h]},
                    {kColumnX[h] + 140, 250, kBlack},
                    {kColumnX[h] + 260, 250, kBlack}});
        }
        // Column 0's cover nine steps down (55 pixels above its place), cut at the column's top.
        scene->GetDrop(0).SetStep(9);
        DrawFrame(*scene);
        // From top to bottom: above the column the cover is cut away, at 120 it is seen, and at
        // 170 its lower edge has been passed and the portrait is still uncovered.
        Expect({{kColumnX[0] + 200, 60, kBlack},
                {kColumnX[0] + 200, 120, CellColour(17, 0)},
                {kColumnX[0] + 200, 170, portraits[0]}});
        // Column 1's cover down and its doors half closed (101 pixels apart from their places), each half
        // cut to its side of the column: none reaches column 0.
        scene->GetDrop(0).SetStep(0);
        // Column 0's cover was raised again just before, so its side of the boundary is black
        // unless something from column 1 spills over.
        scene->GetDrop(1).SetStep(10);
        scene->GetDoor(1).SetStep(5);
        DrawFrame(*scene);
        const int x0 = kColumnX[1];
        // The point x0 - 50 is nearer to the column's edge than the 101 pixels the left door has
        // moved, so an uncut door would show there. Between the halves the cover is visible, and
        // further down the portrait.
        Expect({{x0 + 50, 150, CellColour(18, 2)},
                {x0 + 150, 150, CellColour(17, 0)},
                {x0 + 250, 150, CellColour(17, 0)},
                {x0 + 350, 150, CellColour(18, 3)},
                {x0 - 50, 150, kBlack},
                {x0 + 200, 250, portraits[1]}});
    });
}

TEST_F(VoteSceneDrawTest, TheRulesPanelIsRevealedFromTheRightShownWholeAndHiddenFromTheRight) {
    InVote(1, 0, [&](CGameMainScene& story) {
        auto scene = Start(story);
        ASSERT_TRUE(Until(*scene, [&] { return scene->GetStep() == CVoteScene::kRules; }));
        const uint32_t panel = CellColour(19, 0);
        // Half the wipe: 602 of 1204 pixels, below the closed doors.
        scene->GetWipe().SetStep(5);
        DrawFrame(*scene);
        // The wipe's edge falls between x = 600 and x = 700, so this pair of points tells which
        // side is already revealed.
        Expect({{600, 200, kBlack}, {700, 200, panel}, {1200, 150, panel}});
        ASSERT_TRUE(Until(*scene, [&] { return scene->GetRulesState() == 1; }));
        DrawFrame(*scene);
        Expect({{100, 150, panel}, {1200, 150, panel}, {350, 290, CellColour(20, 0)}});
        Frame(*scene, true);
        ASSERT_EQ(scene->GetRulesState(), 2);
        // The step is set after the frame that took OK, so that frame's own progress cannot shift
        // it. It is the same halfway step as in the reveal, yet the left half must now be the
        // visible one.
        scene->GetWipe().SetStep(5);
        DrawFrame(*scene);
        Expect({{100, 150, panel}, {600, 200, panel}, {700, 200, kBlack}});
    });
}

TEST_F(VoteSceneDrawTest, TheResultSlidesItsTilesInThenFadesTheWinnersIn) {
    struct Case {
        int n;
        std::vector<Spot> winners;
    };
    // Vote 1 shows a single winner cell around the middle of the screen, and vote 4 shows two
    // different cells side by side. The black points lie just outside them and catch a wrong
    // position or count.
    const Case cases[] = {
        {1, {{560, 194, CellColour(23, 0)}, {720, 194, CellColour(23, 0)}, {530, 194, kBlack}}},
        {4,
         {{460, 194, CellColour(24, 0)},
          {620, 194, CellColour(24, 0)},
          {660, 194, CellColour(25, 0)},
          {730, 194, CellColour(25, 0)},
          {750, 194, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        InVote(c.n, 0, [&](CGameMainScene& story) {
            auto scene = Start(story);
            UntilStep(*scene, CVoteScene::kResult);
            for (int i = 0; i < 4; ++i) {
                // Step 15 puts each tile at its resting place without playing the slide, so the
                // fixed positions below, 262 pixels apart, can be checked at once.
                scene->GetTile(i).SetStep(15);
            }
            DrawFrame(*scene);
            const int tileX[4] = {156, 418, 680, 942};
            for (int i = 0; i < 4; ++i) {
                Expect({{tileX[i] + 100, 307, CellColour(21, i)}});
            }
            ASSERT_TRUE(Until(*scene, [&] { return scene->GetResultState() == 10; }));
            scene->GetWinnerAlpha().SetStep(15);
            DrawFrame(*scene);
            Expect(c.winners);
            // The first tile's point must be black by now: the winners replace the tiles and are
            // not drawn over them.
            Expect({{tileX[0] + 100, 307, kBlack}});
            // Alpha 119 of 255 over black.
            scene->GetWinnerAlpha().SetStep(7);
            DrawFrame(*scene);
            // Step 7 of 15 gives alpha 7 * 255 / 15 = 119. Over black only the source part
            // remains, so each channel is scaled by 119 / 255, for example 255 to 119, and the
            // target's alpha is written as full.
            const uint32_t full = c.winners[0].colour;
            const auto part = [](uint32_t colour, int shift) {
                return static_cast<uint32_t>(((colour >> shift) & 0xFF) * 119 / 255) << shift;
            };
            Expect({{c.winners[0].x, c.winners[0].y,
                     0xFF000000u | part(full, 16) | part(full, 8) | part(full, 0)}});
        });
    }
}

TEST_F(VoteSceneDrawTest, TheCommentsAreHiddenWhileTheSwitchIsSetUntilTheLastStep) {
    InVote(1, 0, [&](CGameMainScene& story) {
        auto scene = Start(story);
        UntilStep(*scene, CVoteScene::kRunning);
        // The comments need time to come on screen; without these frames the shown and hidden
        // pictures could be the same.
        for (int n = 0; n < 90; ++n) {
            Frame(*scene);
        }
        ASSERT_EQ(scene->GetStep(), CVoteScene::kRunning);
        DrawFrame(*scene);
        const uint64_t shown = CommentArea();
        // No frame is run between the two draws, so the switch is the only thing that can change
        // the sum.
        Data().SetLocalSenarioData(CVoteScene::kCommentsHidden, 1);
        DrawFrame(*scene);
        const uint64_t hidden = CommentArea();
        EXPECT_NE(shown, hidden);
        UntilStep(*scene, CVoteScene::kLast);
        DrawFrame(*scene);
        const uint64_t last = CommentArea();
        // The switch must still be set when the last step is reached. Otherwise both draws below
        // would be made with it at 0, and their equality would prove nothing.
        EXPECT_EQ(Scenario(CVoteScene::kCommentsHidden), 1);
        // The last step draws them whatever the switch says.
        Data().SetLocalSenarioData(CVoteScene::kCommentsHidden, 0);
        DrawFrame(*scene);
        EXPECT_EQ(CommentArea(), last);
    });
}

} // namespace
} // namespace CorvelTest
