// The system screens' menu bar: buttons disabled by the live story scenes, each button's jump with the
// pressed button and the leaving flag, the back button and value 40, the questions for title and quit and
// their answers, no pointer while the window is up or a transition runs, and Release.
#include "game/app/MenuBar.h"

#include "tests/game/app/MenuBarFixture.h"

#include <gtest/gtest.h>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameBase::kSceneReturn;
using QuonGameSDK4th::GameBase::kSceneTransition;

// Each test builds a window first and the bar second, so the bar, which is given the window's
// address, is destroyed before it. The bar and the window are updated by hand, one call a frame,
// and in this order an answer given to the window is acted on in the bar's following update.
class MenuBarTest : public MenuBarTestBase {
protected:
    // The story scene counts must be set before this call, because the tests read the buttons'
    // disabled state straight after it with no update in between.
    void Start(CMenuBar& bar, CConfirmationWindow& window) {
        bar.SetOwner(m_App.get());
        bar.Init();
        bar.SetConfirmationWindow(&window);
    }
    // Button i's middle on a 1280-wide screen.
    static MenuBarInput On(int i, bool click) {
        // The buttons start at x 51 and repeat every 130 pixels, and the added 20 and 10 are half
        // a 40 x 20 cell. Button 6, for example, is hit at 51 + 780 + 20 = 851, 647. The values
        // hold only at a width of 1280, so tests that point at a button set that size first.
        return MenuBarInput{click, false, 51 + 130 * i + 20, 637 + 10};
    }
    // The point (5, 5) lies far above the button row at y 637, and neither key is pressed, so such
    // an update lets the bar react to the window alone.
    static MenuBarInput Away() { return MenuBarInput{false, false, 5, 5}; }
    static std::vector<bool> Disabled(CMenuBar& bar) {
        std::vector<bool> disabled;
        for (int i = 0; i < CMenuBar::kButtonCount; ++i) {
            disabled.push_back(bar.GetButton(i).IsDisable());
        }
        return disabled;
    }
    // Taking all the buttons lets a test prove that the clicked button is down and also that no
    // other one is.
    static std::vector<bool> Pushed(CMenuBar& bar) {
        std::vector<bool> pushed;
        for (int i = 0; i < CMenuBar::kButtonCount; ++i) {
            pushed.push_back(bar.GetButton(i).IsPush());
        }
        return pushed;
    }
    // Opens the window fully as its owning screen runs it.
    static void RunWindow(CConfirmationWindow& window, int frames, MenuBarInput input = Away()) {
        // The same input is repeated on every frame, so an answer is given with a count of 1,
        // after a separate run with the pointer away has opened the window.
        for (int n = 0; n < frames; ++n) {
            window.UpdateInput(input.ok, input.x, input.y);
            window.Update();
        }
    }
};

TEST_F(MenuBarTest, TheLiveStoryScenesDisableTheButtonsTheyRuleOut) {
    struct Case {
        int32_t normal;
        int32_t replay;
        std::vector<bool> disabled;
    };
    // The flags are in button order. With no live story scene only button 0, save, is disabled; a
    // replay scene beside a normal one disables 0, 2, 3 and 4.
    const Case cases[] = {
        {1, 0, {false, false, false, false, false, false, false, false, false}},
        {0, 0, {true, false, false, false, false, false, false, false, false}},
        {1, 1, {true, false, true, true, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        m_App->m_GameMainCount = c.normal;
        m_App->m_PlayViewGameMainCount = c.replay;
        CConfirmationWindow window(m_App.get());
        CMenuBar bar;
        Start(bar, window);
        EXPECT_EQ(Disabled(bar), c.disabled) << c.normal << " " << c.replay;
        EXPECT_FALSE(bar.IsLeaving());
    }
}

TEST_F(MenuBarTest, EachScreenButtonJumpsMarksItselfAndLeaves) {
    InLoop(1280, 1, [&](CSceneTaskControl& scenes) {
        // The scene kind each of buttons 0 to 5 jumps to, by index: button 3 gives kind 11.
        const int kinds[] = {8, 7, 9, 11, 12, 13};
        for (int i = 0; i < 6; ++i) {
            // Save has to start enabled, so that for button 3 its disabled state at the end can
            // only come from the click and not from Start.
            m_App->m_GameMainCount = 1;
            CConfirmationWindow window(m_App.get());
            CMenuBar bar;
            Start(bar, window);
            // Without a story scene the selection disables save again.
            m_App->m_GameMainCount = i == 3 ? 0 : 1;
            // Sounds of the previous pass may still be playing and would satisfy the checks below
            // without the bar doing anything.
            StopSounds();
            // Pointing alone plays sound 2 and must not leave; the same point with a click then
            // plays sound 0 and leaves.
            bar.UpdateWith(On(i, false));
            EXPECT_TRUE(Played(2)) << i;
            EXPECT_FALSE(bar.IsLeaving());
            bar.UpdateWith(On(i, true));
            EXPECT_TRUE(Played(0)) << i;
            // A button posts two commands in this order: the jump to its kind, then a transition
            // of type 1 over 30 frames.
            EXPECT_EQ(Drop(scenes),
                      (std::vector<Posted>{{kSceneJump, kinds[i], 0}, {kSceneTransition, 1, 30}}))
                << i;
            EXPECT_TRUE(bar.IsLeaving()) << i;
            std::vector<bool> pushed(CMenuBar::kButtonCount, false);
            pushed[i] = true;
            EXPECT_EQ(Pushed(bar), pushed) << i;
            EXPECT_EQ(bar.GetButton(0).IsDisable(), i == 3) << i;
        }
    });
}

TEST_F(MenuBarTest, BackReturnsAndMarksTheReturnForValuesOneAndTwoOnly) {
    InLoop(1280, 1, [&](CSceneTaskControl& scenes) {
        // Pairs of value 40 before and after the click: 1 becomes 3 and 2 becomes 4, while 0, 3
        // and 4 stay, so a value already marked is not moved on again.
        const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 3}, {2, 4}, {3, 3}, {4, 4}};
        for (const auto& [before, after] : cases) {
            m_App->GetConfigData().SetConfigData(40, before);
            CConfirmationWindow window(m_App.get());
            CMenuBar bar;
            Start(bar, window);
            // Button 8 is the back button. It asks nothing and posts its return in the same
            // update.
            bar.UpdateWith(On(8, true));
            EXPECT_EQ(Drop(scenes), (std::vector<Posted>{{kSceneReturn, 0, 0}, {kSceneTransition, 1, 30}}));
            EXPECT_TRUE(bar.IsLeaving());
            EXPECT_EQ(m_App->GetConfigData().GetConfigData(40), after) << before;
        }
    });
}

TEST_F(MenuBarTest, NoPointerWhileTheQuestionIsUpOrATransitionRunsOrWaits) {
    InLoop(1280, 1, [&](CSceneTaskControl& scenes) {
        m_App->m_GameMainCount = 1;
        CConfirmationWindow window(m_App.get());
        CMenuBar bar;
        Start(bar, window);
        // The flag is set directly, so no command is queued and the waiting transition is the only
        // thing that can hold the click back.
        scenes.m_TransitionPending = true;
        bar.UpdateWith(On(1, true));
        EXPECT_FALSE(bar.GetButton(1).IsPush());
        // This also clears the pending flag; otherwise the checks below would pass because of it
        // and not because of the window.
        Drop(scenes);

        window.Open(4);
        // The bar is updated before the window in each frame, so its clicks arrive from the moment
        // of Open on, while the window is still opening.
        for (int n = 0; n < 3; ++n) {
            bar.UpdateWith(On(1, true));
            RunWindow(window, 1);
        }
        EXPECT_EQ(window.GetState(), CConfirmationWindow::kOpening);
        EXPECT_FALSE(bar.GetButton(1).IsPush());
        // With the three frames above this makes 23, past the 21 that the other tests run to open
        // the window.
        RunWindow(window, 20);
        ASSERT_EQ(window.GetState(), CConfirmationWindow::kOpen);
        window.Close();
        // No window update has run since Close, so this click comes before the closing has
        // finished and must still be ignored.
        bar.UpdateWith(On(1, true));
        EXPECT_FALSE(bar.GetButton(1).IsPush());
        EXPECT_TRUE(Drop(scenes).empty());
        EXPECT_FALSE(bar.IsLeaving());
    });
}

TEST_F(MenuBarTest, TitleAndQuitAskAndTheAnswerClosesOrLeaves) {
    // Yes at (522, 390) and No at (650, 390), cells 40 x 20.
    const MenuBarInput yes{true, false, 522 + 20, 390 + 10};
    const MenuBarInput no{true, false, 650 + 20, 390 + 10};
    InLoop(1280, 1, [&](CSceneTaskControl& scenes) {
        m_App->m_GameMainCount = 1;
        CConfirmationWindow window(m_App.get());
        CMenuBar bar;
        Start(bar, window);

        // The NO key: sound 1, closed, title and quit up again.
        bar.UpdateWith(On(6, true));
        EXPECT_EQ(window.GetKind(), 5);
        RunWindow(window, 21);
        // The click on button 6 made sounds of its own, so they are stopped to make sure that
        // sound 1 comes from the NO key.
        StopSounds();
        bar.UpdateWith(MenuBarInput{false, true, 5, 5});
        EXPECT_TRUE(Played(1));
        EXPECT_EQ(window.GetState(), CConfirmationWindow::kClosing);
        EXPECT_FALSE(bar.GetButton(6).IsPush());

        // A No answer: closed the same way.
        RunWindow(window, 20);
        ASSERT_EQ(window.GetState(), CConfirmationWindow::kClosed);
        bar.UpdateWith(On(7, true));
        EXPECT_EQ(window.GetKind(), 4);
        EXPECT_TRUE(bar.GetButton(7).IsPush());
        RunWindow(window, 21);
        // With no answer given the bar leaves the open window alone.
        bar.UpdateWith(Away());
        EXPECT_EQ(window.GetState(), CConfirmationWindow::kOpen);
        // The window takes the click in its own update; the bar's next update reads the answer,
        // closes the window and lifts the button.
        RunWindow(window, 1, no);
        bar.UpdateWith(Away());
        EXPECT_EQ(window.GetState(), CConfirmationWindow::kClosing);
        EXPECT_FALSE(bar.GetButton(7).IsPush());
        EXPECT_FALSE(bar.IsLeaving());
        EXPECT_TRUE(Drop(scenes).empty());

        // Yes: quit or title by the question asked.
        const std::pair<int, int> asks[] = {{7, 21}, {6, 22}};
        for (const auto& [button, kind] : asks) {
            // Lets the closing finish, begun by the No answer on the first pass and by the Close
            // at the end of the loop on the second.
            RunWindow(window, 20);
            ASSERT_EQ(window.GetState(), CConfirmationWindow::kClosed);
            bar.UpdateWith(On(button, true));
            RunWindow(window, 21);
            RunWindow(window, 1, yes);
            bar.UpdateWith(Away());
            // Leaving for title or quit takes 60 frames, twice the 30 of the other buttons. Drop
            // also clears the pending flag, which if left set would make the bar ignore the second
            // pass's click.
            EXPECT_EQ(Drop(scenes), (std::vector<Posted>{{kSceneJump, kind, 0}, {kSceneTransition, 1, 60}}));
            EXPECT_TRUE(bar.IsLeaving());
            // The test closes the window itself, so that the second pass can start from a closed
            // one.
            window.Close();
        }
    });
}

TEST_F(MenuBarTest, WithQuestionsOffTheNextUpdateLeaves) {
    InLoop(1280, 0, [&](CSceneTaskControl& scenes) {
        CConfirmationWindow window(m_App.get());
        CMenuBar bar;
        Start(bar, window);
        bar.UpdateWith(On(7, true));
        // Even with questions off the click posts nothing in its own update; the jump follows in
        // the next one, although the window has not been updated in between.
        EXPECT_TRUE(Drop(scenes).empty());
        bar.UpdateWith(Away());
        EXPECT_EQ(Drop(scenes), (std::vector<Posted>{{kSceneJump, 21, 0}, {kSceneTransition, 1, 60}}));
    });
}

TEST_F(MenuBarTest, ReleaseLeavesNoButtonOrHintPicture) {
    // This test runs outside the loop helper, so it sets the width that the button positions
    // assume.
    m_App->GetConfigData().SetScreenSize(1280, 720);
    CConfirmationWindow window(m_App.get());
    CMenuBar bar;
    Start(bar, window);
    bar.UpdateWith(On(0, false));
    bar.Release();
    for (int i = 0; i < CMenuBar::kButtonCount; ++i) {
        EXPECT_FALSE(bar.GetButton(i).IsCreate()) << i;
    }
    // The manager holds no record: the pointer reaches no button and the draw does nothing.
    bar.UpdateWith(On(1, true));
    EXPECT_FALSE(bar.IsLeaving());
    bar.Draw();
}

} // namespace
} // namespace CorvelTest
