// The window-type selection under the application on a desktop the test sets: the radio buttons and the
// types that do not fit, the size preview (its limits, the short type 1, the warning, its alpha), deciding,
// the confirmation answered both ways, the every-start switch, a window change keeping the step and the
// draws.
#include "game/app/WindowSelectScene.h"

#include "game/app/ChangeWindow.h"
#include "tests/game/app/FrontScreenFixture.h"
#include "tests/support/FakeDisplay.h"

#include <gtest/gtest.h>

#include <optional>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::CButton;
using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameBase::kSceneTransition;
using QuonGameSDK4th::GameLibrary::CConfigData;

// The screen and window pictures are of one size, as the warning compares their scales.
constexpr float kScreenPictureWidth = 100.0f;
constexpr float kScreenPictureHeight = 50.0f;
constexpr float kWindowPictureWidth = 100.0f;
constexpr float kWindowPictureHeight = 50.0f;

// Runs the scene by hand: WithScene builds it inside a loop frame, and the tests then step it with
// Frame, Click or Hover, each of which is one update with made-up input.
class WindowSelectSceneTest : public FrontScreenTestBase {
protected:
    void SetUp() override {
        // The fake display is set up before the base fixture and removed after it, so it is there
        // for as long as the application can ask for the desktop size. Tests change m_Desktop
        // before they call WithScene.
        m_Display.emplace();
        FrontScreenTestBase::SetUp();
        WriteGamePicture(m_Folder, "obj/a000_000", 80, 60, 0xFF203040u);
        WriteButtons("obj/a001_000", 6);
        WriteButtons("obj/a001_001", 1);
        WriteButtons("obj/a001_002", 1);
        WriteGamePicture(m_Folder, "bg/bg_001_000_000_000_000", 32, 32, 0xFF405060u);
        WriteGamePicture(m_Folder, "obj/k000_000", 48, 8, 0xFF102030u);
        WriteGamePicture(m_Folder, "obj/a004_001", 100, 50, 0xFF608060u);
        WriteGamePicture(m_Folder, "obj/a004_000", 100, 50, 0xFF806080u);
    }
    void TearDown() override {
        FrontScreenTestBase::TearDown();
        m_Display.reset();
    }
    // The scene made inside one frame of an 800 x 600 window, questions asked or not.
    void WithScene(int ask, const std::function<void(CConfigData&)>& before,
                   const std::function<void(CSceneTaskControl&)>& body) {
        InLoop(800, ask, [&](CSceneTaskControl& scenes) {
            m_App->GetConfigData().SetScreenSize(800, 600);
            if (before) {
                // Runs when the application exists but the scene does not, so entries written here
                // are what Init finds.
                before(m_App->GetConfigData());
            }
            m_Scene = std::make_unique<CWindowSelectScene>();
            m_Scene->SetOwner(m_App.get());
            m_Scene->Init();
            body(scenes);
            // The scene goes while the loop frame and its owner are still there; only the body may
            // use it.
            m_Scene.reset();
        });
    }
    // The default pointer at (-9999, -9999) lies on no button, so a plain Frame() only lets time
    // pass.
    void Frame(const MenuBarInput& input = {false, false, -9999, -9999}) { m_Scene->UpdateWith(input); }
    static MenuBarInput Middle(CButton& button, bool click) {
        // At a window width of 800 this screen is drawn unscaled, so half the button's own size
        // leads to its middle.
        int x = 0, y = 0, w = 0, h = 0;
        button.GetPos(&x, &y);
        button.GetSize(&w, &h);
        return {click, false, x + w / 2, y + h / 2};
    }
    void Click(CButton& button) { Frame(Middle(button, true)); }
    void Hover(CButton& button) { Frame(Middle(button, false)); }

    std::optional<FakeDisplay> m_Display;
    std::unique_ptr<CWindowSelectScene> m_Scene;
};

TEST_F(WindowSelectSceneTest, TypeButtonsActAsRadioButtonsAndTypesTooLargeForTheDesktopAreDisabled) {
    m_Display->m_Desktop = {1280, 800, 32, 60};
    WithScene(1, {}, [&](CSceneTaskControl&) {
        int x = 0, y = 0;
        // Three columns 118 apart and two rows 48 apart: indices 0 to 2 fill the upper row, 3 to 5
        // the lower.
        const int places[6][2] = {{263, 345}, {381, 345}, {499, 345}, {263, 393}, {381, 393}, {499, 393}};
        for (int i = 0; i < 6; ++i) {
            m_Scene->GetTypeButton(i).GetPos(&x, &y);
            EXPECT_EQ(x, places[i][0]);
            EXPECT_EQ(y, places[i][1]);
            // Only 1280 x 960 is taller than the desktop.
            EXPECT_EQ(m_Scene->GetTypeButton(i).IsDisable(), i == 3) << i;
        }
        EXPECT_EQ(m_Scene->GetSelected(), -1);
        EXPECT_TRUE(m_Scene->GetDecideButton().IsDisable());
        // Deciding with nothing chosen does nothing.
        Click(m_Scene->GetDecideButton());
        EXPECT_EQ(m_Scene->GetStep(), CWindowSelectScene::kChoose);

        // Earlier sounds are stopped first, so that Played(0) answers for this click.
        StopSounds();
        Click(m_Scene->GetTypeButton(1));
        EXPECT_TRUE(Played(0));
        EXPECT_EQ(m_Scene->GetSelected(), 1);
        EXPECT_EQ(m_App->GetConfigData().GetGlobalData(10), 1);
        EXPECT_FALSE(m_Scene->GetDecideButton().IsDisable());
        // A click on a disabled type is ignored: the choice stays 1 and is not cleared.
        Click(m_Scene->GetTypeButton(3));
        EXPECT_EQ(m_Scene->GetSelected(), 1);
        EXPECT_TRUE(m_Scene->GetTypeButton(3).IsDisable());
        Click(m_Scene->GetTypeButton(4));
        EXPECT_EQ(m_Scene->GetSelected(), 4);
        // Choosing 4 has to release 1, so just one button is left pushed.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(m_Scene->GetTypeButton(i).IsPush(), i == 4) << i;
        }
        // Releasing the other buttons must not enable the type that does not fit.
        EXPECT_TRUE(m_Scene->GetTypeButton(3).IsDisable());
    });
}

TEST_F(WindowSelectSceneTest, ThePreviewIsAFifthOfTheDesktopWithinItsLimitsAndTheWindowsShareOfIt) {
    struct Case {
        int desktopWidth, desktopHeight, type;
        float width, height, windowWidth, windowHeight;
    };
    // Each row gives the desktop, the type index, the expected size of the screen picture and that
    // of the window picture. A fifth of 1920 is 384, over the limit of 300, so the height follows
    // as 300 * 1080 / 1920 = 168.75. A fifth of 3840 x 2400 is first cut to 300 x 187.5, then to
    // 170 high, which gives 272 wide. 1024 x 768 stays within both limits at 204.8 x 153.6.
    const Case cases[] = {
        {1920, 1080, 0, 300.0f, 168.75f, 200.0f, 112.5f},
        // Type 1 is previewed 575 high.
        {1920, 1080, 1, 300.0f, 168.75f, 160.0f, 575.0f * 300.0f / 1920.0f},
        {1024, 768, 5, 204.8f, 153.6f, 160.0f, 120.0f},
        // Too wide, then too tall.
        {3840, 2400, 2, 272.0f, 170.0f, 800.0f * 170.0f / 2400.0f, 450.0f * 170.0f / 2400.0f},
    };
    for (const Case& c : cases) {
        m_Display->m_Desktop = {c.desktopWidth, c.desktopHeight, 32, 60};
        WithScene(1, {}, [&](CSceneTaskControl&) {
            // One update with the pointer on the button is enough to lay out the preview for that
            // type.
            Hover(m_Scene->GetTypeButton(c.type));
            ASSERT_TRUE(m_Scene->IsPreviewVisible());
            CWindowSizeSelector& preview = m_Scene->GetPreview();
            EXPECT_EQ(preview.GetKind(), c.type);
            // The preview keeps scales, not sizes, so each is multiplied by its picture's size to
            // get pixels.
            EXPECT_NEAR(preview.GetScreenScaleX() * kScreenPictureWidth, c.width, 0.01) << c.desktopWidth;
            EXPECT_NEAR(preview.GetScreenScaleY() * kScreenPictureHeight, c.height, 0.01) << c.desktopWidth;
            // 400 is the middle of the 800 wide window. The top edge stays at 100 whatever the
            // height.
            EXPECT_NEAR(preview.GetScreenX(), 400.0f - c.width / 2, 0.01);
            EXPECT_FLOAT_EQ(preview.GetScreenY(), 100.0f);
            EXPECT_NEAR(preview.GetWindowScaleX() * kWindowPictureWidth, c.windowWidth, 0.01) << c.type;
            EXPECT_NEAR(preview.GetWindowScaleY() * kWindowPictureHeight, c.windowHeight, 0.01) << c.type;
            // Centred on the screen picture.
            EXPECT_NEAR(preview.GetWindowX() + c.windowWidth / 2, 400.0f, 0.01);
            EXPECT_NEAR(preview.GetWindowY() + c.windowHeight / 2, 100.0f + c.height / 2, 0.01);
            EXPECT_FALSE(preview.IsTooLarge());
        });
    }
}

TEST_F(WindowSelectSceneTest, ThePreviewFadesInOverAnEnabledButtonOnlyAndWarnsOfAWindowLargerThanTheScreen) {
    m_Display->m_Desktop = {1024, 768, 32, 60};
    // Type 10 is left enabled here, though it does not fit, to show the warning.
    WithScene(
        1, [](CConfigData& config) { config.SetGlobalData(23, 0); },
        [&](CSceneTaskControl&) {
            CWindowSizeSelector& preview = m_Scene->GetPreview();
            // Alpha grows by 10 an update: the 25th reaches 250 and the 26th is cut to 255, so 26
            // updates cover the limit too.
            for (int n = 1; n <= 26; ++n) {
                Hover(m_Scene->GetTypeButton(3));
                EXPECT_EQ(preview.GetAlpha(), std::min(10 * n, 255)) << n;
            }
            EXPECT_TRUE(preview.IsTooLarge());
            // The order is the screen picture, the window picture, then the half-transparent red
            // warning, which starts at the screen picture's left edge. The window is 1280 / 5 =
            // 256 wide against a screen of 204.8, so it sticks out.
            const std::vector<DrawnQuad> drawn = Recorded([&] { preview.Draw(); });
            ASSERT_EQ(drawn.size(), 3u);
            EXPECT_EQ(drawn[0].color, 0xFFFFFFFFu);
            EXPECT_EQ(drawn[1].color, 0xFFFFFFFFu);
            EXPECT_NEAR(drawn[1].Width(), 256.0f, 0.01);
            EXPECT_EQ(drawn[2].color, 0x7FFF8080u);
            EXPECT_NEAR(drawn[2].left, drawn[0].left, 0.01);

            // Moving on to a type that fits drops the third quad at once. The alpha stays at 255,
            // as the 245 after the next update shows.
            Hover(m_Scene->GetTypeButton(5));
            EXPECT_FALSE(preview.IsTooLarge());
            EXPECT_EQ(Recorded([&] { preview.Draw(); }).size(), 2u);
            // With the pointer on no button the preview counts as hidden at once, but it still
            // fades by 10 an update.
            Frame({false, false, 0, 0});
            EXPECT_FALSE(m_Scene->IsPreviewVisible());
            EXPECT_EQ(preview.GetAlpha(), 245);
            // From 245 the fade needs 25 updates, the last cut at 0; the five more show that it
            // does not go below.
            for (int n = 0; n < 30; ++n) {
                Frame();
            }
            EXPECT_EQ(preview.GetAlpha(), 0);
        });
    m_Display->m_Desktop = {1024, 768, 32, 60};
    WithScene(1, {}, [&](CSceneTaskControl&) {
        ASSERT_TRUE(m_Scene->GetTypeButton(3).IsDisable());
        Hover(m_Scene->GetTypeButton(3));
        EXPECT_FALSE(m_Scene->IsPreviewVisible());
        EXPECT_EQ(m_Scene->GetPreview().GetAlpha(), 0);
    });
}

TEST_F(WindowSelectSceneTest, DecidingRequestsTheTypeWindowedAndYesFadesToTheLogoWithoutTransition) {
    // Entry 0 starts at 32 so that the 0 found after deciding must have been written by the
    // decision.
    WithScene(
        0, [](CConfigData& config) { config.SetConfigData(0, 32); },
        [&](CSceneTaskControl& scenes) {
            Click(m_Scene->GetTypeButton(1));
            Click(m_Scene->GetDecideButton());
            CConfigData& config = m_App->GetConfigData();
            EXPECT_EQ(m_Scene->GetStep(), CWindowSelectScene::kAsk);
            EXPECT_EQ(config.GetConfigData(51), 1);
            EXPECT_EQ(config.GetConfigData(52), 0);
            EXPECT_EQ(config.GetConfigData(53), 1);
            EXPECT_EQ(config.GetConfigData(0), 0);
            EXPECT_EQ(m_App->GetRequestedWindowType(), 1);
            // Questions switched off answer yes as soon as they open.
            Frame();
            // The first of the two updates lets the question open, the second lets its answer
            // arrive. From there kConfirmed takes one update, kWait sixty and kFade forty.
            Frame();
            EXPECT_EQ(m_Scene->GetStep(), CWindowSelectScene::kConfirmed);
            Frame();
            EXPECT_EQ(m_Scene->GetStep(), CWindowSelectScene::kWait);
            for (int n = 0; n < 60; ++n) {
                Frame();
            }
            EXPECT_EQ(m_Scene->GetStep(), CWindowSelectScene::kFade);
            // One update short of the end of the fade, nothing may have been posted and global
            // entry 4 must still be 0.
            for (int n = 0; n < 39; ++n) {
                Frame();
            }
            EXPECT_EQ(config.GetGlobalData(4), 0);
            EXPECT_TRUE(Drop(scenes).empty());
            Frame();
            EXPECT_EQ(m_Scene->GetStep(), CWindowSelectScene::kDone);
            EXPECT_EQ(config.GetGlobalData(4), 1);
            // The jump to scene 5 is posted before the transition, whose zeros mean that no fade
            // follows: the scene has already gone black by itself.
            EXPECT_EQ(Drop(scenes), (std::vector<Posted>{{kSceneJump, 5, 0}, {kSceneTransition, 0, 0}}));
        });
}

TEST_F(WindowSelectSceneTest, NoGoesBackTo800By600WindowedKeepingTheChoiceAndDecideCanBePushedAgain) {
    WithScene(1, {}, [&](CSceneTaskControl&) {
        Click(m_Scene->GetTypeButton(5));
        Click(m_Scene->GetDecideButton());
        // The type in use: nothing to change, and still the question.
        Frame();
        CConfirmationWindow& window = *m_Scene->GetConfirmationWindow();
        EXPECT_EQ(window.GetKind(), 0);
        // Buttons are clicked only once the question is fully open. The limit of 25 updates stops
        // the loop if it never opens, and the assertion below then ends the test.
        for (int n = 0; n < 25 && window.GetState() != CConfirmationWindow::kOpen; ++n) {
            Frame();
        }
        ASSERT_EQ(window.GetState(), CConfirmationWindow::kOpen);
        // Deciding left entry 52 at some value, so it is cleared here to show that the 1 below is
        // written by the answer.
        m_App->GetConfigData().SetConfigData(52, 0);
        Frame(Middle(window.GetButton(1), true));
        CConfigData& config = m_App->GetConfigData();
        EXPECT_EQ(m_Scene->GetStep(), CWindowSelectScene::kChoose);
        EXPECT_EQ(window.GetState(), CConfirmationWindow::kClosing);
        // 12 is the type number of 800 x 600, while the choice kept below is the button index 5.
        // The two numberings must not be mixed up.
        EXPECT_EQ(config.GetConfigData(51), 12);
        EXPECT_EQ(config.GetConfigData(52), 1);
        EXPECT_EQ(config.GetConfigData(53), 2);
        EXPECT_EQ(m_App->GetRequestedWindowType(), 12);
        EXPECT_EQ(m_Scene->GetSelected(), 5);
        EXPECT_TRUE(m_Scene->GetTypeButton(5).IsPush());
        // Unlike the type button, the decide button is released, or it could not take the second
        // click below.
        EXPECT_FALSE(m_Scene->GetDecideButton().IsPush());
        // Gives the old question time to finish closing before it is asked for again.
        for (int n = 0; n < 20; ++n) {
            Frame();
        }
        Click(m_Scene->GetDecideButton());
        EXPECT_EQ(m_Scene->GetStep(), CWindowSelectScene::kAsk);
    });
}

TEST_F(WindowSelectSceneTest, TheSwitchWritesAskingEveryStartAtOnceBothWays) {
    // Entry 16 sets the button's state when the scene is made, and each click writes it back
    // without waiting for the decide button.
    WithScene(
        1, [](CConfigData& config) { config.SetConfigData(16, 1); },
        [&](CSceneTaskControl&) {
            EXPECT_TRUE(m_Scene->GetSwitchButton().IsPush());
            Click(m_Scene->GetSwitchButton());
            EXPECT_FALSE(m_Scene->GetSwitchButton().IsPush());
            EXPECT_EQ(m_App->GetConfigData().GetConfigData(16), 0);
        });
    WithScene(
        1, [](CConfigData& config) { config.SetConfigData(16, 0); },
        [&](CSceneTaskControl&) {
            CButton& button = m_Scene->GetSwitchButton();
            EXPECT_FALSE(button.IsPush());
            StopSounds();
            Click(button);
            EXPECT_TRUE(Played(0));
            EXPECT_TRUE(button.IsPush());
            EXPECT_EQ(m_App->GetConfigData().GetConfigData(16), 1);
            Frame();
            // Switching on plays sound 0 and switching off plays sound 1, so the first is stopped
            // before the second is looked for.
            StopSounds();
            Click(button);
            EXPECT_TRUE(Played(1));
            EXPECT_EQ(m_App->GetConfigData().GetConfigData(16), 0);
        });
}

TEST_F(WindowSelectSceneTest, AWindowChangeReloadsTheScreenKeepingStepAndChoiceAndTheQuestionFollows) {
    // With global entry 20 at 1 the button at index 0 is disabled, which shows whether the reload
    // applies that state again.
    WithScene(
        1, [](CConfigData& config) { config.SetGlobalData(20, 1); },
        [&](CSceneTaskControl&) {
            Click(m_Scene->GetTypeButton(4));
            Click(m_Scene->GetDecideButton());
            // The first call drops the buttons and the question, the second builds them again from
            // the step and choice the scene kept. A pointer to the question taken earlier must not
            // be used after this; it is null between the two calls.
            CChangeWindowManager::GetInstance()->NotifyBeforeChange();
            EXPECT_EQ(m_Scene->GetConfirmationWindow(), nullptr);
            EXPECT_FALSE(m_Scene->GetTypeButton(0).IsCreate());
            CChangeWindowManager::GetInstance()->NotifyAfterChange();
            EXPECT_EQ(m_Scene->GetStep(), CWindowSelectScene::kAsk);
            EXPECT_EQ(m_Scene->GetSelected(), 4);
            EXPECT_TRUE(m_Scene->GetTypeButton(4).IsPush());
            EXPECT_TRUE(m_Scene->GetTypeButton(0).IsDisable());
            // The step is still kAsk, so the next update opens the question again from its start.
            Frame();
            EXPECT_EQ(m_Scene->GetConfirmationWindow()->GetState(), CConfirmationWindow::kOpening);
        });
}

TEST_F(WindowSelectSceneTest, ChoosingDrawsTheScreenUnscaledAndConfirmingTheRoomScaledUnderTheBlackFade) {
    WithScene(0, {}, [&](CSceneTaskControl&) {
        std::vector<DrawnQuad> drawn = Recorded([&] { m_Scene->Draw(); });
        ASSERT_GE(drawn.size(), 1u);
        EXPECT_FLOAT_EQ(drawn[0].Width(), 80.0f);
        // The screen, the buttons at their own size (decide at its place) and the preview, not yet shown.
        ASSERT_GE(drawn.size(), 4u);
        EXPECT_EQ(OfSize(drawn, 40.0f, 20.0f).size(), 5u);
        // Quads start half a pixel up and to the left, hence the 0.5. The decide button comes
        // third from the end, before the two preview quads, which are drawn even at alpha 0.
        EXPECT_EQ(drawn[drawn.size() - 3].left + 0.5f, 186.0f);
        EXPECT_EQ(drawn[drawn.size() - 3].top + 0.5f, 535.0f);
        EXPECT_EQ(drawn[drawn.size() - 2].Alpha(), 0u);
        EXPECT_EQ(drawn[drawn.size() - 1].Alpha(), 0u);

        Click(m_Scene->GetTypeButton(5));
        Click(m_Scene->GetDecideButton());
        // Three updates lead to kWait, sixty to kFade, and twenty more stop halfway through the
        // forty of the fade, so the veil's alpha lies strictly between its ends.
        for (int n = 0; n < 3 + 60 + 20; ++n) {
            Frame();
        }
        ASSERT_EQ(m_Scene->GetStep(), CWindowSelectScene::kFade);
        drawn = Recorded([&] { m_Scene->Draw(); });
        ASSERT_EQ(drawn.size(), 3u);
        // The room at the scale of the window's width, the black veil and the band below row 720.
        EXPECT_NEAR(drawn[0].Width(), 32.0f * 0.625f, 0.01);
        EXPECT_NEAR(drawn[1].Width(), 800.0f, 0.01);
        EXPECT_EQ(drawn[1].color & 0xFFFFFFu, 0u);
        EXPECT_GT(drawn[1].Alpha(), 0u);
        EXPECT_LT(drawn[1].Alpha(), 255u);
        // Row 720 of the layout falls at 720 * 0.625 = 450, and the band starts there.
        EXPECT_NEAR(drawn[2].top + 0.5f, 720.0f * 0.625f, 0.01);
    });
}

} // namespace
} // namespace CorvelTest
