// The interrogation drawn on the headless device: the header's digits, the chart's rows with grey ruled-out
// cells and heard marks, the panels in their states with the pointed one on top, the lock overlay and
// notices, the devil picture, and what the open tree hides.
#include "tests/game/story/QuestionSceneFixture.h"

namespace CorvelTest {
namespace {

// Sets the footer's cell colours apart from those of the digits (0x20), the chart (0x40) and the
// case number (0x60), so a sampled pixel tells which picture it came from.
constexpr uint32_t kFooterBase = 0x70;

// The colour drawn under a grey tint of 0x50.
uint32_t Greyed(uint32_t colour) {
    // Alpha stays opaque and the loop scales only the three colour channels, cutting off the
    // fraction: 0xC0 becomes 192 * 80 / 255 = 60.
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= (((colour >> shift) & 0xFF) * 0x50 / 0xFF) << shift;
    }
    return out;
}

class QuestionSceneDrawTest : public QuestionSceneTest {
protected:
    void SetUp() override {
        QuestionSceneTest::SetUp();
        WriteGamePicture(m_Folder, "obj/l005_001", 5 * 20, 16,
                         [](int x, int) { return CellColour(kFooterBase, x / 20); });
    }
    // Still and level, so that a point keeps its panel.
    static void Hold(CQuestionScene& scene, int k, float x, float y) {
        // Speed 0 alone is not enough to hold a panel, since the wobble and its phase would still
        // act on it.
        CQuestionScene::PanelMotion& m = scene.GetMotion(k);
        m.x = x;
        m.y = y;
        m.speedX = 0.0f;
        m.speedY = 0.0f;
        m.phase = 0.0f;
        m.wobbleSpeed = 0.0f;
    }
    // The device is 800 wide: the screen is drawn at 800 / 1280.
    void WithSmallQuestion(const std::function<void()>& values,
                           const std::function<void(CGameMainScene&, CQuestionScene&)>& body) {
        WithQuestion(
            [&] {
                // The size is set before the test's values and before the scene starts, so the
                // scene is built for the small screen.
                m_App->GetConfigData().SetScreenSize(800, 450);
                values();
            },
            body);
    }
    // The pixel at a place of the 1280-wide layout.
    uint32_t At(float x, float y) {
        // Layout places are scaled by 0.625 and cut to whole pixels: (520, 310) is read at (325,
        // 193). Samples should therefore lie well inside a picture and not on its edge.
        return TargetPixelOfApp(static_cast<int>(x * kScale), static_cast<int>(y * kScale));
    }
    void PointAt(CQuestionScene& scene, float x, float y) {
        // The pointer is given in device pixels, so a layout place needs the same scaling as in
        // At.
        Step(scene, false, false, static_cast<int>(x * kScale), static_cast<int>(y * kScale));
    }
    static constexpr float kScale = 800.0f / 1280.0f;
};

TEST_F(QuestionSceneDrawTest, TheHeaderShowsTheDayTheHourTheHoursLeftAndTheCase) {
    // One value with two digits and one with a single digit, because the hours left drop their
    // tens digit below 10.
    for (const int32_t remaining : {12, 7}) {
        SCOPED_TRACE(remaining);
        WithSmallQuestion(
            [&] {
                Set(2000, 3);
                Set(2001, 17);
                Set(2002, remaining);
            },
            [&](CGameMainScene&, CQuestionScene& scene) {
                DrawScene(scene);
                // Half of a 16 by 16 digit is added, so the sample falls in the digit's middle.
                const auto digit = [&](float x, float y) { return At(x + 8, y + 8); };
                EXPECT_TRUE(NearColour(digit(14, 24), CellColour(0x20, 3)));
                EXPECT_TRUE(NearColour(digit(104, 24), CellColour(0x20, 1)));
                EXPECT_TRUE(NearColour(digit(136, 24), CellColour(0x20, 7)));
                EXPECT_TRUE(NearColour(digit(185, 24), CellColour(0x20, 0)));
                EXPECT_TRUE(NearColour(digit(217, 24), CellColour(0x20, 0)));
                if (remaining > 9) {
                    EXPECT_TRUE(NearColour(digit(297, 7), CellColour(0x20, 1)));
                } else {
                    // Black is what DrawScene clears the target to, so it means that nothing was
                    // drawn at this place.
                    EXPECT_TRUE(NearColour(digit(297, 7), 0xFF000000u)) << "no tens digit";
                }
                EXPECT_TRUE(NearColour(digit(329, 7), CellColour(0x20, remaining % 10)));
                // Level 0's case: number 1, figure 26.
                EXPECT_TRUE(NearColour(At(355, 56), CellColour(0x60, 1)));
                EXPECT_TRUE(NearColour(At(401, 56), CellColour(0x60, 2)));
                EXPECT_TRUE(NearColour(At(420, 56), CellColour(0x60, 6)));
            });
    }
}

TEST_F(QuestionSceneDrawTest, TheChartShowsTheRowsReachedWithRuledOutCellsGreyAndHeardMarks) {
    WithSmallQuestion(
        [&] {
            SetRank(0, 0, 1);
            Set(2506, 1);
            // Marks question 1 of rank 0 as heard, which puts the mark in row 0, column 1.
            Set(3001, 1);
        },
        [&](CGameMainScene&, CQuestionScene& scene) {
            ASSERT_EQ(scene.GetRank(), 1);
            DrawScene(scene);
            const auto cell = [&](int r, int k) {
                // Cells are 42 apart across and 28 down; 15 and 10 are half of a 30 by 20 cell.
                // Row 1, column 2 is read at 1146 + 84 + 15 = 1245 and 100 + 28 + 10 = 138.
                return At(static_cast<float>(1146 + 42 * k + 15), static_cast<float>(100 + 28 * r + 10));
            };
            EXPECT_TRUE(NearColour(cell(0, 0), CellColour(kChartBase, 0)));
            EXPECT_TRUE(NearColour(cell(1, 0), CellColour(kChartBase, 1)));
            EXPECT_TRUE(NearColour(cell(1, 2), Greyed(CellColour(kChartBase, 1)))) << "ruled out";
            EXPECT_TRUE(NearColour(cell(2, 0), 0xFF000000u)) << "rank 2 not reached";
            EXPECT_TRUE(NearColour(At(1155 + 42 + 3, 99 + 3), kHeardColour));
            // The panel pointed at marks its cell in the current rank's row.
            const TreePoint p = Centre(*scene.GetPanelButton(0));
            // Centre's point goes to Step unscaled, unlike the layout places PointAt takes. The
            // second frame is needed because the panels see the pointer only at their next move.
            Step(scene, false, false, p.x, p.y);
            Step(scene, false, false, p.x, p.y);
            DrawScene(scene);
            EXPECT_TRUE(NearColour(cell(1, 0), CellColour(kChartBase, 4)));
            EXPECT_TRUE(NearColour(cell(0, 0), CellColour(kChartBase, 0)));
        });
}

TEST_F(QuestionSceneDrawTest, ThePointedPanelIsDrawnOnTopInItsPointedRow) {
    WithSmallQuestion([] {},
                 [&](CGameMainScene&, CQuestionScene& scene) {
                     // Panel 1 (narrow) under panel 0 (wide), panel 2 out of the way.
                     Hold(scene, 0, 500, 300);
                     // Panel 1 covers x 450 to 690 and panel 0 starts at 500, so x 520 lies in
                     // both and shows which is on top, while 455 lies in panel 1 alone and can
                     // point at it. The overlapping panels may turn at each move, but at speed 0
                     // they stay in place.
                     Hold(scene, 1, 450, 300);
                     Hold(scene, 2, 500, 450);
                     Step(scene);
                     DrawScene(scene);
                     EXPECT_TRUE(NearColour(At(520, 310), PanelColour(true, 0)));
                     EXPECT_TRUE(NearColour(At(760, 465), PanelColour(true, 0)));
                     // The pointer is seen by the panels' next move.
                     PointAt(scene, 455, 310);
                     PointAt(scene, 455, 310);
                     ASSERT_EQ(scene.GetPointedPanel(), 1);
                     DrawScene(scene);
                     EXPECT_TRUE(NearColour(At(520, 310), PanelColour(false, 1)));
                 });
}

TEST_F(QuestionSceneDrawTest, HeardPanelsShowTheirDisabledRowAndLockedOnesTheLockOverlayAndNotices) {
    WithSmallQuestion([&] { Set(3001, 1); },
                 [&](CGameMainScene&, CQuestionScene& scene) {
                     // A 240 by 60 panel at (800, 400) has its middle at (920, 430), the place
                     // sampled below.
                     Hold(scene, 1, 800, 400);
                     Step(scene);
                     DrawScene(scene);
                     EXPECT_TRUE(NearColour(At(920, 430), PanelColour(false, 4)));
                     // A heard question disables its own panel without locking the heroine, so the
                     // overlay's background must be absent; the second half expects it at the same
                     // place.
                     EXPECT_FALSE(NearColour(At(150, 310), kOverlayBackColour));
                 });
    WithSmallQuestion(
        [&] {
            // Pesri at rank 1 of level 0 is locked while question 3500 is unheard; the others finished.
            Set(2080, 0);
            SetRank(0, 0, 3);
            SetRank(1, 0, 3);
            SetRank(2, 0, 1);
            Set(3001, 0);
        },
        [&](CGameMainScene&, CQuestionScene& scene) {
            // The checks below mean nothing unless the start really took the locked heroine, so
            // the test stops here if it did not.
            ASSERT_TRUE(scene.IsLocked());
            Hold(scene, 0, 500, 300);
            Step(scene);
            DrawScene(scene);
            EXPECT_TRUE(NearColour(At(510, 310), kLockOverlayColour));
            EXPECT_TRUE(NearColour(At(150, 310), kOverlayBackColour));
            EXPECT_TRUE(NearColour(At(340, 340), kFailureColour));
        });
}

// Each place is first shown to hold its picture. Without that, the checks that the colour is gone
// would also pass for a picture never drawn there.
TEST_F(QuestionSceneDrawTest, TheOpenTreeHidesTheDevilPictureThePanelsAndTheFooter) {
    WithSmallQuestion([] {},
                 [&](CGameMainScene&, CQuestionScene& scene) {
                     Hold(scene, 0, 500, 300);
                     Step(scene);
                     DrawScene(scene);
                     EXPECT_TRUE(NearColour(At(50, 200), kDevilColour));
                     EXPECT_TRUE(NearColour(At(700, 330), PanelColour(true, 0)));
                     EXPECT_TRUE(NearColour(At(679, 633), CellColour(kFooterBase, 0)));
                     ClickButton(scene, scene.GetTreeButton());
                     // Gives the tree time to open before the second drawing, as OpenTree does in
                     // the flow tests.
                     Steps(scene, 31);
                     DrawScene(scene);
                     EXPECT_FALSE(NearColour(At(50, 200), kDevilColour));
                     EXPECT_FALSE(NearColour(At(700, 330), PanelColour(true, 0)));
                     EXPECT_FALSE(NearColour(At(679, 633), CellColour(kFooterBase, 0)));
                 });
}

} // namespace
} // namespace CorvelTest
