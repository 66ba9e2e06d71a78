// The interrogation's floating panels: the overlap test, the panels built with a fixed seed, their bounces at
// the play area's edges and off each other, and the frame columns' ticks.
#include "engine/base/math/Random.h"
#include "tests/game/story/QuestionSceneFixture.h"

namespace CorvelTest {
namespace {

using RECT = QuonGameSDK4th::Base::Graphics::Graphics2D::RECT;

// Rectangles that merely touch share no area and give 0. Otherwise 1 stands for wider than tall, 2
// for taller, 3 for equal sides: "one above the other" shares x 10 to 100 and y 40 to 50, 90 by
// 10, so 1. The contained pair shares 20 by 70 and must still give 1, so comparing the sides of
// the intersection does not reproduce every row.
TEST(TestRectOverlapTest, SaysWhichWayTwoRectanglesOverlapMost) {
    const struct {
        const char* name;
        RECT a;
        RECT b;
        int result;
    } cases[] = {
        {"apart", {0, 0, 10, 10}, {20, 0, 30, 10}, 0},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 20, 10}, 0},
        {"touching below", {0, 0, 10, 10}, {0, 10, 10, 20}, 0},
        {"one above the other: wider", {0, 0, 100, 50}, {10, 40, 110, 90}, 1},
        {"side by side: taller", {0, 0, 50, 100}, {40, 10, 90, 110}, 2},
        {"b to the left and above", {40, 20, 90, 120}, {0, 0, 50, 110}, 2},
        {"as wide as tall", {0, 0, 50, 50}, {30, 30, 80, 80}, 3},
        {"equal rectangles", {0, 0, 10, 10}, {0, 0, 10, 10}, 3},
        {"contained", {0, 0, 100, 100}, {10, 20, 30, 90}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestRectOverlap(c.a, c.b), c.result) << c.name;
    }
}

class QuestionPanelsTest : public QuestionSceneTest {
protected:
    // Where, how fast and which way a panel moves, its wobble and frame ticks left alone.
    static void Place(CQuestionScene& scene, int k, float x, float y, float speed, float dirX, float dirY) {
        CQuestionScene::PanelMotion& m = scene.GetMotion(k);
        m.x = x;
        m.y = y;
        // One speed serves both axes. With 0 the panel stays put while its direction can still be
        // turned, which the bounce test relies on.
        m.speedX = speed;
        m.speedY = speed;
        m.dirX = dirX;
        m.dirY = dirY;
    }
    void WithPanels(const std::function<void(CQuestionScene&)>& body) {
        WithQuestion([] {}, [&](CGameMainScene&, CQuestionScene& scene) { body(scene); });
    }
};

TEST_F(QuestionPanelsTest, ThePanelsStartAtTheirCentresWithTheSeedsDirectionsSpeedsAndWobble) {
    WithPanels([&](CQuestionScene& scene) {
        ASSERT_EQ(scene.GetPanelCount(), 3);
        QuonGameSDK4th::Base::Math::CRandom random;
        // A second generator with the scene's seed replays its draws. Each panel takes six, for
        // dirX, dirY, speedX, speedY, phase and wobble, so the checks below must keep that order
        // and draw once each; one draw more or less shifts every later value.
        random.SetSeed(kQuestionSeed);
        // Panel 1 and 3 wide, panel 2 narrow; rank 0's frames are "l010_002" (wide) and "l010_-01".
        const struct {
            // The top left corner is the centre less half the picture: panel 0 starts at 700 - 256
            // = 444 and 250 - 30 = 220.
            float x, y;
            int frameWidth;
        } expected[] = {{700 - 256, 250 - 30, FrameCellWidth(2)},
                        {1020 - kNarrowPanel / 2, 420 - 30, FrameCellWidth(-1)},
                        {650 - 256, 550 - 30, FrameCellWidth(2)}};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const CQuestionScene::PanelMotion& m = scene.GetMotion(k);
            EXPECT_FLOAT_EQ(m.x, expected[k].x);
            EXPECT_FLOAT_EQ(m.y, expected[k].y);
            EXPECT_EQ(m.dirX, random.GenRand() % 100 % 2 == 0 ? -1.0f : 1.0f);
            EXPECT_EQ(m.dirY, random.GenRand() % 100 % 2 == 1 ? -1.0f : 1.0f);
            EXPECT_FLOAT_EQ(m.speedX, 0.1f + static_cast<float>(random.GenRand() % 1000) / 10000.0f);
            EXPECT_FLOAT_EQ(m.speedY, 0.1f + static_cast<float>(random.GenRand() % 800) / 10000.0f);
            EXPECT_FLOAT_EQ(m.phase, static_cast<float>(random.GenRand() % 360));
            // The draw gives 10 to 34, so a wobble of 0.10 to 0.34; the middle panel has it with
            // the opposite sign.
            const float wobble = static_cast<float>(random.GenRand() % 25 + 10) / 100.0f;
            EXPECT_FLOAT_EQ(m.wobbleSpeed, k == 1 ? -wobble : wobble);
            EXPECT_EQ(m.column, k);
            // Starting at 0, 6 and 12 ticks keeps the columns from changing in the same frame.
            EXPECT_EQ(m.ticks, 6 * k);
            auto& button = *scene.GetPanelButton(k);
            int w = 0;
            int h = 0;
            button.GetSize(&w, &h);
            EXPECT_EQ(w, expected[k].frameWidth);
            const RECT rect = button.GetRect();
            EXPECT_EQ(rect.left, static_cast<int>(expected[k].x));
            EXPECT_EQ(rect.right - rect.left, w);
            EXPECT_EQ(rect.bottom - rect.top, 70);
        }
    });
}

// The step is 0.1, so a panel at 350.05 moving left would land at 349.95 and turns instead. At
// 349.0 moving right it is past the edge but on its way back and must not turn, or it would stay
// caught there. The right edge counts the width: 1040.1 + 240 = 1280.1.
TEST_F(QuestionPanelsTest, APanelTurnsBackAtTheEdgesOfThePlayArea) {
    // Panel 1 is 240 x 60; the others stand still out of its way.
    const struct {
        const char* name;
        float x, y, dirX, dirY;
        bool turnsX, turnsY;
    } cases[] = {
        {"left edge moving left", 350.05f, 170.0f, -1, 1, true, false},
        {"left edge moving right", 349.0f, 170.0f, 1, 1, false, false},
        {"right edge moving right", 1040.0f, 170.0f, 1, 1, true, false},
        {"top moving up", 900.0f, 160.05f, 1, -1, false, true},
        {"bottom moving down", 900.0f, 539.95f, -1, 1, false, true},
        {"bottom moving up", 900.0f, 541.0f, -1, -1, false, false},
    };
    WithPanels([&](CQuestionScene& scene) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The cases share one scene, so the three panels are put back each time; a direction
            // turned in one case would otherwise carry into the next.
            Place(scene, 0, 700, 300, 0, 1, 1);
            Place(scene, 2, 700, 450, 0, 1, 1);
            Place(scene, 1, c.x, c.y, 0.1f, c.dirX, c.dirY);
            scene.MovePanels();
            const CQuestionScene::PanelMotion& m = scene.GetMotion(1);
            EXPECT_EQ(m.dirX, c.turnsX ? -c.dirX : c.dirX);
            EXPECT_EQ(m.dirY, c.turnsY ? -c.dirY : c.dirY);
            // A turn keeps the panel where it was.
            EXPECT_FLOAT_EQ(m.x, c.turnsX ? c.x : c.x + 0.1f * c.dirX);
            EXPECT_FLOAT_EQ(m.y, c.turnsY ? c.y : c.y + 0.1f * c.dirY);
            int x = 0;
            int y = 0;
            // The button takes the position with its fraction cut off, so 350.05 becomes 350.
            scene.GetPanelButton(1)->GetPos(&x, &y);
            EXPECT_EQ(x, static_cast<int>(m.x));
        }
    });
}

// The speeds are 0, so a meeting shows in the directions alone. A wider overlap turns both panels
// on y, a taller one turns both on x.
TEST_F(QuestionPanelsTest, PanelsThatMeetBounceOffEachOther) {
    // Panel 0 (wide) still at (500, 200); panel 1 (narrow) placed against it.
    const struct {
        const char* name;
        float x, y;
        bool turnsX, turnsY;
    } cases[] = {
        {"below it: the overlap is wider", 600, 230, false, true},
        {"beside it: the overlap is taller", 889, 205, true, false},
        {"apart", 1000, 400, false, false},
    };
    WithPanels([&](CQuestionScene& scene) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            Place(scene, 0, 500, 200, 0, 1, 1);
            Place(scene, 1, c.x, c.y, 0, -1, -1);
            Place(scene, 2, 400, 520, 0, 1, 1);
            scene.MovePanels();
            EXPECT_EQ(scene.GetMotion(0).dirX, c.turnsX ? -1 : 1);
            EXPECT_EQ(scene.GetMotion(0).dirY, c.turnsY ? -1 : 1);
            EXPECT_EQ(scene.GetMotion(1).dirX, c.turnsX ? 1 : -1);
            EXPECT_EQ(scene.GetMotion(1).dirY, c.turnsY ? 1 : -1);
        }
    });
}

// From 12 ticks, eight moves bring panel 2 to 20: its ticks return to 0 and its column wraps from
// 2 to 0. Panel 1 starts at 6 and gets there after 14 moves, panel 0 after 20.
TEST_F(QuestionPanelsTest, EachPanelsFrameColumnMovesOnEveryTwentyTicks) {
    WithPanels([&](CQuestionScene& scene) {
        for (int n = 0; n < 8; ++n) {
            scene.MovePanels();
        }
        EXPECT_EQ(scene.GetMotion(2).column, 0);
        EXPECT_EQ(scene.GetMotion(2).ticks, 0);
        EXPECT_EQ(scene.GetMotion(1).column, 1);
        for (int n = 0; n < 6; ++n) {
            scene.MovePanels();
        }
        EXPECT_EQ(scene.GetMotion(1).column, 2);
        EXPECT_EQ(scene.GetMotion(0).column, 0);
        EXPECT_EQ(scene.GetMotion(0).ticks, 14);
        for (int n = 0; n < 6; ++n) {
            scene.MovePanels();
        }
        EXPECT_EQ(scene.GetMotion(0).column, 1);
    });
}

} // namespace
} // namespace CorvelTest
