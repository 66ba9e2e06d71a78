// The in-story menu bar: its slide and bar top on both aspect classes, when it rises and sinks, clicks only
// at the top step, the calls and questions of its buttons, the pushed button, and the bar drawn where its
// step puts it.
#include "game/app/GameMainMenuBar.h"

#include "tests/game/app/MenuBarFixture.h"

#include <gtest/gtest.h>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneCallFast;
using QuonGameSDK4th::GameBase::kSceneTransition;

class GameMainMenuBarTest : public MenuBarTestBase {
protected:
    void Start(CGameMainMenuBar& bar, CConfirmationWindow& window) {
        bar.SetOwner(m_App.get());
        bar.Init();
        bar.SetConfirmationWindow(&window);
    }
    static void Frames(CGameMainMenuBar& bar, int n, MenuBarInput input) {
        for (int i = 0; i < n; ++i) {
            bar.UpdateWith(input);
        }
    }
    // A click at the middle of button i of the raised bar on a 1280-wide 16:9 screen.
    static MenuBarInput ClickOn(int i) {
        return MenuBarInput{true, false, 273 + 106 * i + 20, 739 - 77 + 10};
    }
};

TEST_F(GameMainMenuBarTest, RisesStepByStepWhileThePointerStaysBelowItsTopOnBothAspects) {
    struct Case {
        int width;
        int32_t aspect;
    };
    for (const Case c : {Case{1280, 0}, Case{800, 0}, Case{1280, 1}, Case{800, 1}}) {
        InLoop(c.width, 1, [&](CSceneTaskControl&) {
            m_App->GetConfigData().SetConfigData(52, c.aspect);
            CConfirmationWindow window(m_App.get());
            CGameMainMenuBar bar;
            Start(bar, window);
            const float s = static_cast<float>(c.width) / 1280.0f;
            const int a = c.aspect == 1 ? 240 : 0;
            // Just inside the bottom edge of the picture area.
            const MenuBarInput low{false, false, 10, static_cast<int>(static_cast<float>(a + 720) * s) - 1};
            for (int step = 0; step <= 10; ++step) {
                bar.UpdateWith(low);
                const int top = static_cast<int>(s * static_cast<float>(a + 686) -
                                                 static_cast<float>(step * 77) * s / 10.0f);
                EXPECT_EQ(bar.GetBarTop(), top) << c.width << " " << a << " " << step;
                const int offset = static_cast<int>(77.0f * s * static_cast<float>(step) / 10.0f);
                int x = 0, y = 0;
                bar.GetButton(3).GetPos(&x, &y);
                EXPECT_EQ(x, static_cast<int>(static_cast<float>(273 + 318) * s));
                EXPECT_EQ(y, static_cast<int>(static_cast<float>(a + 739) * s) - offset);
                EXPECT_EQ(bar.GetSlideStep(), std::min(step + 1, 10));
                EXPECT_EQ(bar.IsPointerOverBar(), step == 10);
            }
            // At step 10 the bar top is 609 of 720 and the buttons at 662.
            EXPECT_EQ(bar.GetBarTop(), static_cast<int>(s * static_cast<float>(a + 609)));
            // Right on the top edge the pointer is above the bar: it sinks over ten frames.
            Frames(bar, 1, MenuBarInput{false, false, 10, bar.GetBarTop()});
            EXPECT_EQ(bar.GetSlideStep(), 9);
            Frames(bar, 9, MenuBarInput{false, false, 10, 10});
            EXPECT_EQ(bar.GetSlideStep(), 0);
            Frames(bar, 1, MenuBarInput{false, false, 10, 10});
            EXPECT_EQ(bar.GetSlideStep(), 0);
        });
    }
}

TEST_F(GameMainMenuBarTest, SinksOutsideTheScreenAndDuringATransition) {
    InLoop(1280, 1, [&](CSceneTaskControl& scenes) {
        CConfirmationWindow window(m_App.get());
        CGameMainMenuBar bar;
        Start(bar, window);
        const MenuBarInput outside[] = {
            {false, false, 0, 700}, {false, false, 1280, 700}, {false, false, 5, 720}};
        for (const MenuBarInput& input : outside) {
            Frames(bar, 3, input);
            EXPECT_EQ(bar.GetSlideStep(), 0) << input.x << "," << input.y;
        }
        Frames(bar, 11, MenuBarInput{false, false, 5, 700});
        ASSERT_TRUE(bar.IsPointerOverBar());
        scenes.m_TransitionPending = true;
        Frames(bar, 1, ClickOn(0));
        EXPECT_FALSE(bar.IsPointerOverBar());
        EXPECT_EQ(bar.GetSlideStep(), 9);
        EXPECT_FALSE(bar.GetButton(0).IsPushDown());
    });
}

TEST_F(GameMainMenuBarTest, ButtonsTakeClicksOnlyAtTheTopStepAndCallTheirScreensOrAsk) {
    InLoop(1280, 0, [&](CSceneTaskControl& scenes) {
        CConfirmationWindow window(m_App.get());
        CGameMainMenuBar bar;
        Start(bar, window);
        // Rising, clicking all the way, on button 0's column: the bar takes no click until it is up.
        Frames(bar, 10, MenuBarInput{true, false, 273 + 20, 700});
        ASSERT_EQ(bar.GetSlideStep(), 10);
        EXPECT_FALSE(bar.IsPointerOverBar());
        EXPECT_TRUE(Drop(scenes).empty());

        struct Case {
            int button;
            std::vector<Posted> posted;
        };
        const Case calls[] = {
            {0, {{kSceneCallFast, 8, 0}, {kSceneTransition, 1, 30}}},
            {1, {{kSceneCallFast, 7, 0}, {kSceneTransition, 1, 30}}},
            {2, {}},
            {3, {}},
            {4, {{kSceneCallFast, 13, 0}, {kSceneTransition, 1, 30}}},
        };
        for (const Case& c : calls) {
            const bool acts = !c.posted.empty();
            MenuBarInput over = ClickOn(c.button);
            over.ok = false;
            StopSounds();
            bar.UpdateWith(over);
            EXPECT_EQ(Played(2), acts) << c.button;
            bar.UpdateWith(ClickOn(c.button));
            EXPECT_EQ(Drop(scenes), c.posted) << c.button;
            EXPECT_EQ(Played(0), acts) << c.button;
            // The screens' buttons come up by themselves.
            EXPECT_EQ(bar.GetPushedIndex(), acts ? c.button : -1);
            Frames(bar, 7, MenuBarInput{false, false, 5, 700});
            EXPECT_EQ(bar.GetPushedIndex(), -1);
        }
        // The title button asks question 5 and stays pushed; with questions off the window is open, answered.
        bar.UpdateWith(ClickOn(5));
        EXPECT_EQ(window.GetKind(), 5);
        EXPECT_EQ(window.GetState(), CConfirmationWindow::kOpen);
        EXPECT_EQ(bar.GetPushedIndex(), 5);
        EXPECT_TRUE(Drop(scenes).empty());
        bar.ReleasePushedButton();
        EXPECT_EQ(bar.GetPushedIndex(), -1);
        window.Close();
        bar.UpdateWith(ClickOn(6));
        EXPECT_EQ(window.GetKind(), 4);
        EXPECT_EQ(bar.GetPushedIndex(), 6);
    });
}

TEST_F(GameMainMenuBarTest, TheBarIsDrawnWhereItsStepPutsIt) {
    m_App->GetConfigData().SetScreenSize(800, 450);
    CConfirmationWindow window(m_App.get());
    CGameMainMenuBar bar;
    Start(bar, window);
    {
        auto drawnAt = [&](int y) {
            auto* device = m_App->GetDrawFrame().GetDevice();
            EXPECT_TRUE(device->BeginScene());
            device->ClearTarget(0xFF000000);
            bar.Draw();
            device->EndScene();
            return TargetPixelOfApp(30, y);
        };
        // 686 x 0.625 = 428.75 at step 0; (686 - 77) x 0.625 = 380.6 at step 10; the picture is 16 high.
        EXPECT_EQ(drawnAt(432), 0xFF804020u);
        EXPECT_EQ(drawnAt(385), 0xFF000000u);
        Frames(bar, 10, MenuBarInput{false, false, 5, 440});
        EXPECT_EQ(drawnAt(385), 0xFF804020u);
    }
}

} // namespace
} // namespace CorvelTest
