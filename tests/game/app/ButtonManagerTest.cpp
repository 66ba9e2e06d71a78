/*
 * Drives the button manager that slides its records in from an origin and out again, with fake
 * buttons and hints that log the calls they get. Show and Hide start a slide, Update moves it on
 * by a frame, and ShowNow skips it. UpdateInput hands the pointer to a button once the records are
 * shown, and the hover this leaves behind decides at the next Update which hint shows. Expected
 * positions are computed with the manager's own integer steps, so rounding has to agree as well.
 * The last test uses a real application, because drawing hints depends on a setting.
 */
#include "game/app/ButtonManager.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/FakeButtons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace CorvelTest {
namespace {

using Platform::Gpu::Matrix;

// The decelerating slide's value after that many frames out of 20, over 0..200.
int SlideStep(int frame) {
    // Counts the frames left, so the early steps are the largest. Frame 1 gives 361 * -0.5 + 200 =
    // 19.5, cut to 19; frame 10 gives 150 and frame 20 gives 200.
    const int t = 20 - frame;
    return static_cast<int>(t * t * (-200.0 / 400.0) + 200);
}

TEST(ButtonManagerTest, EarlierRectangleHidesThePointerFromLaterRecordsShownOrNot) {
    FakeButton first(0, 0, 100, 100);
    FakeButton second(50, 50, 100, 100);
    FakeButton third(200, 0, 10, 10);
    CButtonManager manager;
    manager.AddButton(&first);
    manager.AddButton(&second);
    manager.AddButton(&third);

    // Hidden: nobody gets the pointer.
    manager.UpdateInput(true, 60, 60);
    for (FakeButton* b : {&first, &second, &third}) {
        EXPECT_EQ(b->m_Inputs.back(), std::make_tuple(-9999, -9999, false));
    }

    manager.ShowNow();
    manager.UpdateInput(true, 60, 60);
    EXPECT_EQ(first.m_Inputs.back(), std::make_tuple(60, 60, true));
    EXPECT_EQ(second.m_Inputs.back(), std::make_tuple(-9999, -9999, false));
    EXPECT_EQ(third.m_Inputs.back(), std::make_tuple(-9999, -9999, false));
    EXPECT_TRUE(first.IsPushDown());
    EXPECT_FALSE(second.IsPushDown());

    // Outside the first's rectangle the second sees it; the right and bottom edges are outside.
    manager.UpdateInput(false, 100, 120);
    EXPECT_EQ(second.m_Inputs.back(), std::make_tuple(100, 120, false));
    EXPECT_TRUE(second.IsIntersect());
    EXPECT_EQ(third.m_Inputs.back(), std::make_tuple(-9999, -9999, false));
    manager.UpdateInput(false, 205, 5);
    EXPECT_EQ(third.m_Inputs.back(), std::make_tuple(205, 5, false));
}

TEST(ButtonManagerTest, SlideInDeceleratesFromTheOriginWhileFadingThenShows) {
    // The button is 200 right of and 200 below the origin, so both offsets start at -200.
    FakeButton button(300, 200, 50, 20);
    CButtonManager manager;
    manager.SetSlideOrigin(100, 0);
    manager.AddButton(&button);
    manager.Show();
    EXPECT_EQ(manager.GetState(), CButtonManager::kSlidingIn);

    for (int frame = 1; frame <= 20; ++frame) {
        manager.UpdateInput(true, 310, 205);
        // No input while sliding.
        EXPECT_EQ(button.m_Inputs.back(), std::make_tuple(-9999, -9999, false));
        manager.Update();
        button.m_Draws.clear();
        manager.Draw();
        ASSERT_EQ(button.m_Draws.size(), 1u);
        const int step = SlideStep(frame);
        // Offsets run over 200 steps from (origin - position) x 100 to 0.
        const float x = static_cast<float>(-20000 + 20000 * step / 200) / 100.0f;
        const float y = static_cast<float>(-20000 + 20000 * step / 200) / 100.0f;
        // The fade is linear while the movement slows down: alpha is 12 on frame 1 and 127 on
        // frame 10, then 255 on frame 20.
        EXPECT_EQ(button.m_Draws[0].first, (static_cast<uint32_t>(255 * frame / 20) << 24) | 0xFFFFFFu)
            << frame;
        ExpectMatrix(button.m_Draws[0].second, Translation(x, y));
        // The update that brings the offset to 0 also ends the slide, so no extra frame is needed.
        EXPECT_EQ(manager.GetState(), frame < 20 ? CButtonManager::kSlidingIn : CButtonManager::kShown);
    }
    // Pins the cut from 19.5 to 19, on which the other expected offsets in these tests rest.
    EXPECT_EQ(SlideStep(1), 19);

    button.m_Draws.clear();
    manager.Draw();
    EXPECT_EQ(button.m_Draws[0].first, 0xFFFFFFFFu);
    ExpectMatrix(button.m_Draws[0].second, Identity());
}

TEST(ButtonManagerTest, ShowAndHideAreIgnoredWhereTheyWouldRestartAndHideTurnsASlideInRound) {
    FakeButton button(100, 0, 10, 10);
    CButtonManager manager;
    manager.AddButton(&button);

    // Hiding a hidden manager must not start a slide-out.
    manager.Hide();
    EXPECT_EQ(manager.GetState(), CButtonManager::kHidden);
    manager.Show();
    manager.Update();
    manager.Show(); // would restart the slide
    // With the update before the second Show this makes twenty. A restarted slide would still be
    // one frame short here.
    for (int i = 0; i < 19; ++i) {
        manager.Update();
    }
    EXPECT_EQ(manager.GetState(), CButtonManager::kShown);

    manager.Hide();
    manager.Update();
    // The same count for the way out: a second Hide must not begin the slide again.
    manager.Hide();
    for (int i = 0; i < 19; ++i) {
        manager.Update();
    }
    EXPECT_EQ(manager.GetState(), CButtonManager::kHidden);
    button.m_Draws.clear();
    manager.Draw();
    manager.DrawWithMatrix(Identity(), 0xFFFFFFFFu);
    EXPECT_TRUE(button.m_Draws.empty());

    // Hide during the slide-in starts the slide-out from its own beginning: full alpha, at the place.
    manager.Show();
    // Five frames in, the slide-in stands at step 87 of 200, far from its place. A slide-out that
    // carried on from there would fail the checks below.
    for (int i = 0; i < 5; ++i) {
        manager.Update();
    }
    manager.Hide();
    EXPECT_EQ(manager.GetState(), CButtonManager::kSlidingOut);
    manager.Update();
    button.m_Draws.clear();
    manager.Draw();
    // One frame out, alpha is 255 - 12 = 243, which is 0xF3.
    EXPECT_EQ(button.m_Draws[0].first, 0xF3FFFFFFu);
    // The origin is (0, 0), 100 to the left of the button, so step 19 of 200 moves it by -9.5.
    ExpectMatrix(button.m_Draws[0].second, Translation(-10000.0f * SlideStep(1) / 200 / 100.0f, 0.0f));
}

// With no record to move, a slide must still end, or the state would stay between hidden and
// shown.
TEST(ButtonManagerTest, AnEmptyManagerFinishesASlideOnItsFirstUpdate) {
    CButtonManager manager;
    manager.Show();
    manager.Update();
    EXPECT_EQ(manager.GetState(), CButtonManager::kShown);
    manager.Hide();
    manager.Update();
    EXPECT_EQ(manager.GetState(), CButtonManager::kHidden);
}

TEST(ButtonManagerTest, DrawWithMatrixUsesTheCallersColourAndPutsTheMatrixBeforeTheSlide) {
    FakeButton button(40, 0, 10, 10);
    CButtonManager manager;
    manager.AddButton(&button);
    manager.Show();
    // One frame in, the slide's own alpha would be 12, so a colour taken from the slide would
    // differ clearly from the caller's.
    manager.Update();

    Matrix m;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixScaling(&m, 2.0f, 2.0f, 1.0f);
    manager.DrawWithMatrix(m, 0x80112233u);
    ASSERT_EQ(button.m_Draws.size(), 1u);
    EXPECT_EQ(button.m_Draws[0].first, 0x80112233u);
    // -4000 + 380 = -3620, an offset of -36.2. In the opposite order the scale would double it to
    // -72.4.
    const float x = static_cast<float>(-4000 + 4000 * SlideStep(1) / 200) / 100.0f;
    // Scaled first, then moved: the translation is not doubled.
    Matrix expected = m;
    expected.m[3][0] = x;
    ExpectMatrix(button.m_Draws[0].second, expected);

    // Called in the middle of a slide, ShowNow drops the remaining offset, so the caller's matrix
    // arrives alone.
    manager.ShowNow();
    manager.DrawWithMatrix(m, 0x80112233u);
    EXPECT_EQ(button.m_Draws[1].first, 0x80112233u);
    ExpectMatrix(button.m_Draws[1].second, m);
}

TEST(ButtonManagerTest, HintsFollowTheHoverEachUpdatedOnceAFrame) {
    std::string log;
    FakeHint hintA("a", &log);
    FakeHint hintB("b", &log);
    FakeButton one(0, 0, 10, 10);
    FakeButton two(20, 0, 10, 10);
    FakeButton three(40, 0, 10, 10);
    CButtonManager manager;
    // The first and third records share a hint, which lets the log show that a shared hint is
    // updated once and not per record.
    manager.AddButton(&one, &hintA);
    manager.AddButton(&two, &hintB);
    manager.AddButton(&three, &hintA);
    manager.ShowNow();

    manager.UpdateInput(false, 5, 5);
    manager.Update();
    EXPECT_EQ(log, "a.show a.update b.update ");
    EXPECT_TRUE(hintA.IsVisible());

    // From one button to the next: the new hint shows and the old hides in the same frame.
    log.clear();
    manager.UpdateInput(false, 25, 5);
    manager.Update();
    // The new hint shows before the old one hides, although the old one belongs to an earlier
    // record, and both come before the updates.
    EXPECT_EQ(log, "b.show a.hide a.update b.update ");

    // Staying over it shows nothing again.
    log.clear();
    manager.UpdateInput(false, 26, 5);
    manager.Update();
    EXPECT_EQ(log, "a.update b.update ");

    // A shared hint stays when moving between its own buttons.
    manager.UpdateInput(false, 5, 5);
    manager.Update();
    log.clear();
    manager.UpdateInput(false, 45, 5);
    manager.Update();
    // No hide is logged, since the hint left behind is also the one entered.
    EXPECT_EQ(log, "a.show a.update b.update ");

    // Leaving every button hides what is shown.
    log.clear();
    manager.UpdateInput(false, 500, 500);
    manager.Update();
    // With no new hint to show, the hide comes after the updates, unlike a move from button to
    // button.
    EXPECT_EQ(log, "a.update b.update a.hide ");
}

TEST(ButtonManagerTest, RefreshClearAndTheIndexOperations) {
    std::string log;
    FakeHint hint("h", &log);
    FakeButton one(0, 0, 10, 10);
    FakeButton two(20, 0, 10, 10);
    CButtonManager manager;
    manager.AddButton(&one, &hint);
    manager.AddButton(&two, &hint);

    manager.Refresh();
    EXPECT_EQ(one.m_Recreates, 1);
    EXPECT_EQ(two.m_Recreates, 1);
    // Refreshing goes by record, so a shared hint is refreshed twice, where an update would reach
    // it once.
    EXPECT_EQ(log, "h.refresh h.refresh ");

    manager.PushDown(1);
    manager.PushUp(1);
    manager.Disable(0);
    EXPECT_EQ(two.m_Calls, "down up ");
    EXPECT_TRUE(manager.IsDisable(0));
    EXPECT_FALSE(manager.IsDisable(1));

    // Moves the origin away from its default, so that the slide after Clear can tell whether it
    // was put back.
    manager.SetSlideOrigin(500, 500);
    manager.ShowNow();
    manager.Clear();
    EXPECT_EQ(manager.GetState(), CButtonManager::kHidden);
    manager.UpdateInput(true, 5, 5);
    // Input was not run before Clear, so an empty log means the button has really left the list.
    EXPECT_TRUE(one.m_Inputs.empty());
    // The origin went back to (0, 0).
    FakeButton three(30, 40, 10, 10);
    manager.AddButton(&three);
    manager.Show();
    manager.Update();
    manager.Draw();
    // From (0, 0) the offsets are -2715 / 100 = -27.15 and -3620 / 100 = -36.2. From the old
    // origin both would be positive.
    const float x = static_cast<float>(-3000 + 3000 * SlideStep(1) / 200) / 100.0f;
    const float y = static_cast<float>(-4000 + 4000 * SlideStep(1) / 200) / 100.0f;
    ExpectMatrix(three.m_Draws[0].second, Translation(x, y));
}

using ButtonManagerHintDrawTest = AppTest;

TEST_F(ButtonManagerHintDrawTest, HintsAreDrawnOncePerRecordOnlyWithTheHintSettingOn) {
    CApp& app = MakeApp();
    std::string log;
    FakeHint shared("s", &log);
    FakeButton one(0, 0, 10, 10);
    FakeButton two(20, 0, 10, 10);
    FakeButton three(40, 0, 10, 10);
    CButtonManager manager;
    // The setting is read through the owner, so the manager needs one before its hints can be
    // drawn.
    manager.SetOwner(&app);
    manager.AddButton(&one, &shared);
    manager.AddButton(&two);
    manager.AddButton(&three, &shared);
    manager.ShowNow();

    const Matrix m = Translation(7.0f, 9.0f);
    app.GetConfigData().SetConfigData(10, 0);
    // With the setting at 0, neither the separate hint draw nor the manager's own draw may touch a
    // hint.
    manager.DrawHints(m);
    manager.Draw();
    EXPECT_EQ(log, "");

    app.GetConfigData().SetConfigData(10, 1);
    manager.DrawHints(m);
    // Two of the three records carry the shared hint, and it is drawn once for each of them. The
    // record without a hint is passed over.
    EXPECT_EQ(log, "s.draw s.draw ");
    ExpectMatrix(shared.m_Last, m);
    log.clear();
    manager.Draw();
    EXPECT_EQ(log, "s.draw s.draw ");
    // Draw passes the identity, so the matrix from the DrawHints call before it is not kept.
    ExpectMatrix(shared.m_Last, Identity());
}

} // namespace
} // namespace CorvelTest
