// The configuration screen: its opening, the pages' fades as a state machine, tabs and arrows, the ways out,
// restore and defaults, and the rebuild after a window change.
#include "game/app/App.h"
#include "game/app/ConfirmationWindow.h"
#include "game/menus/ConfigDisplay.h"
#include "game/menus/ConfigMessage.h"
#include "game/menus/ConfigSound.h"
#include "game/menus/ConfigSystem.h"
#include "tests/game/menus/ConfigFixture.h"
#include "tools/testpicture/ConfigSceneDemo.h"
#include "tools/testpicture/FrontDemo.h"

#include <gtest/gtest.h>

#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneReturn;
using QuonGameSDK4th::GameBase::kSceneTransition;
using QuonGameSDK4th::GameLibrary::CConfigData;

// Drives the whole configuration scene: clicks on tabs, arrows and command buttons or a cancel go
// in through UpdateWith, and page flags, settings, posted scene messages and window requests are
// read back. A page passes from gone through fading to shown and back again, and most tests run
// twenty frames after a page change so that the fade is over before they go on. Restore and
// defaults start from values written either before the scene opens or after it, and this decides
// whether they belong to the backup.
class ConfigSceneTest : public ConfigTestBase {
protected:
    // The second flag is the cancel. The pointer lies far outside the screen, so no button can be
    // hit in the same frame.
    void Cancel() { m_Scene->UpdateWith({false, true, -9999, -9999}, false); }
    // The page's visible, fading and loaded flags.
    static std::vector<bool> Flags(CConfigPage* page) {
        return {page->IsVisible(), page->IsFading(), page->IsLoaded()};
    }
};

const std::vector<bool> kShown = {true, false, true};
const std::vector<bool> kFading = {true, true, true};
// A page that has faded out is unloaded as well as hidden, so its buttons no longer exist until it
// is shown again.
const std::vector<bool> kGone = {false, false, false};

TEST_F(ConfigSceneTest, OpeningWindowedTakesKeepRunningFromGlobalInteger47) {
    struct Case {
        int32_t depth;
        int32_t remembered;
        int32_t keepRunning;
    };
    // In a window, 47 at 0 turns keep running on and 47 at 1 turns it off. At depth 32 the entry
    // is left alone, which shows because the 7 written beforehand is neither of the two results.
    for (const Case& c : {Case{0, 0, 1}, Case{0, 1, 0}, Case{32, 0, 7}}) {
        WithScene(
            [&](CConfigData& config) {
                config.SetConfigData(0, c.depth);
                config.SetConfigData(42, 7);
                config.SetGlobalData(47, c.remembered);
            },
            [&](CSceneTaskControl&) {
                EXPECT_EQ(Config().GetConfigData(42), c.keepRunning) << c.depth << " " << c.remembered;
                EXPECT_EQ(m_Scene->GetCurrentPage(), CConfigScene::kDisplayPage);
                EXPECT_EQ(Flags(m_Scene->GetDisplayPage()), kShown);
                for (int page = 1; page < 4; ++page) {
                    EXPECT_EQ(Flags(m_Scene->GetPage(page)), kGone) << page;
                }
                EXPECT_TRUE(m_Scene->GetPageButton(0).IsPush());
                EXPECT_TRUE(m_Scene->GetMenuBar().GetButton(5).IsPush());
            });
    }
}

// The click that changes the page only sets both fades to their starts, 255 going out and 0 coming
// in; the steps begin with the next frame.
TEST_F(ConfigSceneTest, PagesFadeOutAndInOverTwentyFramesAndTakeInputOnlyWhenStill) {
    WithScene([&](CSceneTaskControl&) {
        CConfigDisplay* display = m_Scene->GetDisplayPage();
        CConfigMessage* message = m_Scene->GetMessagePage();
        Click(m_Scene->GetPageButton(1));
        EXPECT_EQ(m_Scene->GetCurrentPage(), CConfigScene::kMessagePage);
        EXPECT_EQ(Flags(display), kFading);
        EXPECT_EQ(display->GetFadeValue(), 255);
        EXPECT_EQ(Flags(message), kFading);
        EXPECT_EQ(message->GetFadeValue(), 0);
        EXPECT_TRUE(m_Scene->GetPageButton(1).IsPush());
        EXPECT_FALSE(m_Scene->GetPageButton(0).IsPush());

        // The fading display page ignores a click on its check box.
        Click(display->GetButton(20));
        EXPECT_EQ(Config().GetConfigData(16), 0);
        // The ignored click was a frame too and took the first step, so nine more make ten of
        // twenty: 255 x 10 / 20 is 127.5, hence the tolerance of 1.
        Frames(9);
        // The top byte of the fade colour is its alpha. The two pages complement each other, so
        // the one going out has what the one coming in still lacks.
        EXPECT_EQ(display->FadeColor() >> 24, 255u - message->GetFadeValue());
        EXPECT_NEAR(message->GetFadeValue(), 127, 1);
        Frames(9);
        EXPECT_EQ(Flags(display), kFading);
        Frame(); // the twentieth step
        EXPECT_EQ(Flags(display), kGone);
        EXPECT_EQ(Flags(message), kShown);
        EXPECT_EQ(message->FadeColor(), 0xFFFFFFFFu);

        // Shown again while it fades out: its fade starts again from nothing.
        Click(m_Scene->GetPageButton(0));
        Frames(4);
        // Tabs work during a fade, unlike the page's own buttons. After four steps the display
        // page had come in by only about 51 of 255, yet its fade out starts from the full 255, and
        // the message page starts from 0 instead of going on from where it was.
        Click(m_Scene->GetPageButton(1));
        EXPECT_EQ(message->GetFadeValue(), 0);
        EXPECT_EQ(Flags(message), kFading);
        EXPECT_EQ(display->GetFadeValue(), 255);
        Frames(20);
        EXPECT_EQ(Flags(message), kShown);
        EXPECT_EQ(Flags(display), kGone);
        EXPECT_FALSE(display->GetButton(0).IsCreate());
    });
}

TEST_F(ConfigSceneTest, ArrowsWrapAroundAndTheCurrentTabCannotBeHit) {
    WithScene([&](CSceneTaskControl&) {
        // Button 4 goes back and button 5 forward through pages 0 to 3, so back from 0 gives 3 and
        // forward from 3 gives 0.
        Click(m_Scene->GetPageButton(4));
        EXPECT_EQ(m_Scene->GetCurrentPage(), CConfigScene::kSoundPage);
        EXPECT_TRUE(m_Scene->GetPageButton(3).IsPush());
        Frames(20);
        Click(m_Scene->GetPageButton(5));
        EXPECT_EQ(m_Scene->GetCurrentPage(), CConfigScene::kDisplayPage);
        Frames(20);
        Click(m_Scene->GetPageButton(5));
        EXPECT_EQ(m_Scene->GetCurrentPage(), CConfigScene::kMessagePage);
        Frames(20);
        // Clears the sounds of the earlier clicks, so that the check below hears only the click on
        // the current tab.
        StopSounds();
        Click(m_Scene->GetPageButton(1));
        // Showing the page again would have restarted its fade and set the fading flag, so the
        // shown state proves that the click did nothing.
        EXPECT_EQ(Flags(m_Scene->GetMessagePage()), kShown);
        EXPECT_FALSE(Played(0));
    });
}

// Both ways out must post the return first and the transition after it, and convert the marker
// alike: 1 becomes 3, 2 becomes 4, and 0 stays. They differ in the sound, 0 for the button and 1
// for cancel.
TEST_F(ConfigSceneTest, ReturnByButtonOrCancelLeavesAndConvertsTheTitleMarker) {
    for (bool byButton : {true, false}) {
        for (const auto& [marker, converted] : std::vector<std::pair<int, int>>{{1, 3}, {2, 4}, {0, 0}}) {
            WithScene([&](CSceneTaskControl& scenes) {
                Config().SetConfigData(40, marker);
                StopSounds();
                if (byButton) {
                    Click(m_Scene->GetCommandButton(0));
                } else {
                    Cancel();
                }
                EXPECT_EQ(Drop(scenes),
                          (std::vector<Posted>{{kSceneReturn, 0, 0}, {kSceneTransition, 1, 30}}));
                EXPECT_EQ(Config().GetConfigData(40), converted) << byButton << " " << marker;
                EXPECT_TRUE(Played(byButton ? 0 : 1));
            });
        }
    }
}

TEST_F(ConfigSceneTest, CancelIsIgnoredWhileTheQuestionIsOpenOrATransitionRuns) {
    WithScene([&](CSceneTaskControl& scenes) {
        m_Scene->GetConfirmationWindow()->Open(5);
        Cancel();
        Cancel();
        EXPECT_TRUE(Drop(scenes).empty());
        m_Scene->GetConfirmationWindow()->Close();
        // The question is closed and given thirty frames, so that the running transition alone is
        // the reason for ignoring the next cancel.
        Frames(30);
        m_App->JumpScene(20, 1, 30);
        // Throws away what the jump itself posted; otherwise the last check would find those
        // messages and not tell whether cancel had added more.
        Drop(scenes);
        scenes.m_TransitionPending = true;
        Cancel();
        EXPECT_TRUE(Drop(scenes).empty());
    });
}

// A window is requested only when the size or depth differs from the opening and the opening type
// and depth are both valid. The settings themselves are copied back in every case, even type 7 and
// depth 24.
TEST_F(ConfigSceneTest, RestoreCopiesTheOpeningSettingsBackAndRequestsAnOldValidWindowAgain) {
    struct Case {
        const char* name;
        int32_t openType; // value 51 and, when valid, 50 at the opening
        int32_t openDepth;
        bool sizeChanged;
        bool requested;
    };
    const Case cases[] = {
        {"volumes only", 1, 0, false, false},
        {"size changed", 1, 0, true, true},
        {"full-screen size changed", 11, 32, true, true},
        {"type that is none", 7, 0, true, false},
        {"depth that is none", 1, 24, true, false},
    };
    for (const Case& c : cases) {
        WithScene(
            [&](CConfigData& config) {
                // Type 7 goes only into entry 51, while entry 50, the type in use, gets 0.
                config.SetConfigData(50, c.openType == 7 ? 0 : c.openType);
                config.SetConfigData(51, c.openType);
                config.SetConfigData(0, c.openDepth);
                config.SetConfigData(20, 100);
            },
            [&](CSceneTaskControl&) {
                m_App->SetRequestedWindowType(99);
                Config().SetConfigData(20, 30);
                if (c.sizeChanged) {
                    // Type 12 and depth 16 differ from every opening in the table, so each case
                    // with a changed size really has something to restore.
                    Config().SetConfigData(50, 12);
                    Config().SetConfigData(51, 12);
                    Config().SetConfigData(0, 16);
                }
                const int before = m_Listener.calls;
                Click(m_Scene->GetCommandButton(1));
                EXPECT_EQ(Config().GetConfigData(20), 100) << c.name;
                EXPECT_EQ(Config().GetConfigData(51), c.openType) << c.name;
                EXPECT_EQ(Config().GetConfigData(0), c.openDepth) << c.name;
                // With a request, entry 50 becomes -1, which is no window type; without one it
                // returns to the value kept in the backup.
                EXPECT_EQ(Config().GetConfigData(50),
                          c.requested ? -1 : m_Scene->GetBackup().GetConfigData(50))
                    << c.name;
                EXPECT_EQ(m_App->GetRequestedWindowType(), c.requested ? c.openType : 99) << c.name;
                // Several entries change in one restore, but the listeners are told once, after a
                // single click.
                EXPECT_EQ(m_Listener.calls - before, 1) << c.name;
            });
    }
}

TEST_F(ConfigSceneTest, DefaultsTakeTheFirstStartsWindowRowAndAlwaysRecreateTheWindow) {
    struct Case {
        int32_t row;
        int32_t type;
        int32_t aspect;
        int32_t sizeClass;
        int32_t requested;
    };
    // Rows 0 to 5 name a window type, so 4 gives 11, with aspect 1 and size class 1, and 2 gives
    // 2. Rows 6 and -1 lie just outside on either side: the type falls back to 0 and no request is
    // made, so 99 remains.
    for (const Case& c :
         {Case{4, 11, 1, 1, 11}, Case{2, 2, 0, 2, 2}, Case{6, 0, 0, 0, 99}, Case{-1, 0, 0, 0, 99}}) {
        WithScene(
            [&](CConfigData& config) {
                config.SetGlobalData(10, c.row);
                // These values all differ from the defaults expected below, so an entry that the
                // command failed to write would be noticed.
                config.SetConfigData(0, 32);
                config.SetConfigData(51, 12);
                config.SetConfigData(53, 2);
                config.SetConfigData(21, 5);
            },
            [&](CSceneTaskControl&) {
                m_App->SetRequestedWindowType(99);
                Click(m_Scene->GetCommandButton(2));
                EXPECT_EQ(Config().GetConfigData(50), -1) << c.row;
                EXPECT_EQ(Config().GetConfigData(51), c.type) << c.row;
                EXPECT_EQ(Config().GetConfigData(52), c.aspect) << c.row;
                EXPECT_EQ(Config().GetConfigData(53), c.sizeClass) << c.row;
                EXPECT_EQ(Config().GetConfigData(0), 0) << c.row;
                EXPECT_EQ(Config().GetConfigData(21), 60) << c.row;
                EXPECT_EQ(m_App->GetRequestedWindowType(), c.requested) << c.row;
                // The display page shows the defaults at once.
                EXPECT_TRUE(m_Scene->GetDisplayPage()->GetButton(0).IsPush());
                EXPECT_FALSE(m_Scene->GetDisplayPage()->GetButton(3).IsPush());
            });
    }
}

// The window change rebuilds the scene but must not take a new backup. If it did, restore would
// bring back volume 40 and type 1 in place of 100 and type 2.
TEST_F(ConfigSceneTest, AfterAWindowChangeTheDisplayPageIsCurrentAndRestoreKeepsTheFirstOpening) {
    WithScene(
        [&](CConfigData& config) {
            config.SetConfigData(50, 2);
            config.SetConfigData(51, 2);
        },
        [&](CSceneTaskControl&) {
            OpenPage(CConfigScene::kSoundPage);
            Config().SetConfigData(20, 40);
            Config().SetConfigData(50, 1);
            Config().SetConfigData(51, 1);
            m_App->ChangeWindowType();
            EXPECT_EQ(m_Scene->GetCurrentPage(), CConfigScene::kDisplayPage);
            EXPECT_EQ(Flags(m_Scene->GetDisplayPage()), kShown);
            EXPECT_EQ(Flags(m_Scene->GetSoundPage()), kGone);
            EXPECT_TRUE(m_Scene->GetPageButton(0).IsPush());
            EXPECT_FALSE(m_Scene->GetPageButton(3).IsPush());
            // 1024 x 576 now: the scale is 0.8.
            const auto tab = m_Scene->GetPageButton(1).GetRect();
            // Px cannot be used here because it is fixed to the 800-wide scale of 0.625. At 0.8
            // the tab's left edge is 525 x 0.8 = 420.
            EXPECT_EQ(tab.left, static_cast<int>(525 * 0.8f));
            EXPECT_TRUE(m_Scene->GetDisplayPage()->GetButton(5).IsPush());

            Click(m_Scene->GetCommandButton(1));
            EXPECT_EQ(Config().GetConfigData(20), 100);
            EXPECT_EQ(Config().GetConfigData(50), -1);
            EXPECT_EQ(m_App->GetRequestedWindowType(), 2);
        });
}

TEST_F(ConfigSceneTest, ThePictureToolsPlaceholdersMakeEveryButtonAtItsCellSize) {
    ASSERT_TRUE(Tools::TestPicture::WriteFrontDemo(m_Folder.Host()));
    // The placeholders must be written before the scene is built, since its pictures are loaded
    // while it is made.
    ASSERT_TRUE(Tools::TestPicture::WriteConfigSceneDemo(m_Folder.Host()));
    WithScene([&](CSceneTaskControl&) {
        auto expectSize = [](QuonGameSDK4th::GameBase::IButton& button, int width, int height,
                             const char* what) {
            // A failed assertion leaves only this lambda: the rectangle of a missing button is not
            // read, and the remaining buttons are still checked.
            ASSERT_TRUE(button.IsCreate()) << what;
            const auto r = button.GetRect();
            EXPECT_EQ(r.right - r.left, Px(static_cast<float>(width))) << what;
            EXPECT_EQ(r.bottom - r.top, Px(static_cast<float>(height))) << what;
        };
        expectSize(m_Scene->GetPageButton(3), 128, 40, "tab");
        expectSize(m_Scene->GetPageButton(5), 40, 56, "arrow");
        expectSize(m_Scene->GetCommandButton(2), 136, 48, "command");
        expectSize(m_Scene->GetDisplayPage()->GetButton(9), 104, 28, "window size");
        expectSize(m_Scene->GetDisplayPage()->GetButton(20), Tools::TestPicture::kSwitchWidth,
                   Tools::TestPicture::kTypeButtonHeight, "check box");
        expectSize(m_Scene->GetDisplayPage()->GetSlider().GetPlus(), 36, 24, "plus");
        // Pages are loaded only when shown, so each one has to be opened before its buttons can be
        // measured.
        OpenPage(CConfigScene::kSystemPage);
        expectSize(m_Scene->GetSystemPage()->GetButton(8), 104, 28, "key binding");
        OpenPage(CConfigScene::kSoundPage);
        expectSize(m_Scene->GetSoundPage()->GetMainButton(7), 104, 28, "voice type");
        expectSize(m_Scene->GetSoundPage()->GetMuteButton(5), 32, 32, "mute");
        expectSize(m_Scene->GetSoundPage()->GetTestButton(5), 48, 40, "test");
        // The master volume's 100: the top bar of the 1 is clear, of the 0 white.
        EXPECT_FALSE(NearColour(DrawnPixel(Px(896 + 5), Px(156 + 1.5f)), 0xFFFFFFFFu));
        // The digits stand 11 layout units apart, so 907 is the tens place, the first 0 of 100.
        EXPECT_TRUE(NearColour(DrawnPixel(Px(907 + 5), Px(156 + 1.5f)), 0xFFFFFFFFu));
    });
}

} // namespace
} // namespace CorvelTest
