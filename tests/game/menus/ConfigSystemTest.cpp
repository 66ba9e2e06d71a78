// The system page: its radio groups from and into the settings, the keep-running pair held in full screen,
// and the key binding applied at once.
#include "game/menus/ConfigSystem.h"
#include "game/app/App.h"
#include "platform/window/Input.h"
#include "tests/game/menus/ConfigFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::Base::Input::GK_NO;
using QuonGameSDK4th::Base::Input::GK_OK;
using QuonGameSDK4th::GameLibrary::CConfigData;

// Each test clicks the system page's buttons and compares the settings, or writes settings and
// lets Sync carry them to the buttons. The buttons form radio groups: 0 and 1 for setting 7, 2 to
// 6 for setting 8, 7 and 8 for setting 15, 9 and 10 for setting 42.
class ConfigSystemTest : public ConfigTestBase {
protected:
    CConfigSystem& Page() { return *m_Scene->GetSystemPage(); }
    // A test compares the whole set, so a button wrongly pushed in some other group shows up as
    // well.
    std::set<int> Pushed() {
        std::set<int> pushed;
        for (int i = 0; i < CConfigSystem::kButtonCount; ++i) {
            if (Page().GetButton(i).IsPush()) {
                pushed.insert(i);
            }
        }
        return pushed;
    }
    bool KeyPushes(int key, int gameKey) {
        Win::SetKeyDown(key, true);
        m_App->GetKeyboard().Update();
        const bool pushed = m_App->GetVirtualKey().IsPush(gameKey);
        // The release needs its own update, or the next call would start with the key still down.
        Win::SetKeyDown(key, false);
        m_App->GetKeyboard().Update();
        return pushed;
    }
};

TEST_F(ConfigSystemTest, TheCancelKeyButtonsMapToTheirValuesBothWays) {
    WithScene([&](CSceneTaskControl&) {
        OpenPage(CConfigScene::kSystemPage);
        // Buttons 3 and 4 stand for 2 and 1, so the value is not the button's place in the group.
        const int32_t values[5] = {0, 2, 1, 3, 4};
        for (int i = 0; i < 5; ++i) {
            Click(Page().GetButton(2 + i));
            EXPECT_EQ(Config().GetConfigData(8), values[i]) << i;
            EXPECT_TRUE(Page().GetButton(2 + i).IsPush()) << i;
        }
        for (int i = 0; i < 5; ++i) {
            Config().SetConfigData(8, values[i]);
            Page().Sync();
            for (int b = 2; b < 7; ++b) {
                EXPECT_EQ(Page().GetButton(b).IsPush(), b == 2 + i) << values[i] << " " << b;
            }
        }
        // 9 lies outside the values 0 to 4 that the buttons stand for: Sync then releases the
        // whole group and picks no default.
        Config().SetConfigData(8, 9);
        Page().Sync();
        for (int b = 2; b < 7; ++b) {
            EXPECT_FALSE(Page().GetButton(b).IsPush()) << b;
        }
        Click(Page().GetButton(1));
        EXPECT_EQ(Config().GetConfigData(7), 0);
        Click(Page().GetButton(0));
        EXPECT_EQ(Config().GetConfigData(7), 1);
    });
}

TEST_F(ConfigSystemTest, TheKeepRunningPairFollowsValue42WindowedAndIsHeldInFullScreen) {
    WithScene([&](CSceneTaskControl&) {
        OpenPage(CConfigScene::kSystemPage);
        // Neither button writes 5, so global value 47 must have been written by the click: 1 for
        // button 9, then 0 for button 10.
        Config().SetGlobalData(47, 5);
        Click(Page().GetButton(9));
        EXPECT_EQ(Config().GetConfigData(42), 0);
        EXPECT_EQ(Config().GetGlobalData(47), 1);
        EXPECT_TRUE(Page().GetButton(9).IsPush());
        Click(Page().GetButton(10));
        EXPECT_EQ(Config().GetConfigData(42), 1);
        EXPECT_EQ(Config().GetGlobalData(47), 0);
        EXPECT_EQ(Pushed(), (std::set<int>{0, 2, 7, 10}));
    });
    WithScene([](CConfigData& c) { c.SetConfigData(0, 32); },
              [&](CSceneTaskControl&) {
                  OpenPage(CConfigScene::kSystemPage);
                  EXPECT_TRUE(Page().GetButton(9).IsDisable());
                  EXPECT_TRUE(Page().GetButton(10).IsDisable());
                  // In full screen the pair stays released as well as disabled, even when setting
                  // 42 asks for button 9.
                  Config().SetConfigData(42, 0);
                  Page().Sync();
                  EXPECT_TRUE(Page().GetButton(9).IsDisable());
                  EXPECT_FALSE(Page().GetButton(9).IsPush());
                  Click(Page().GetButton(9));
                  EXPECT_EQ(Config().GetConfigData(42), 0);
                  // A click that got through would have set this to 1, as it does in a window.
                  EXPECT_EQ(Config().GetGlobalData(47), 0);
              });
}

TEST_F(ConfigSystemTest, ChoosingEnterAsOkRebindsTheKeysAtOnce) {
    WithScene([&](CSceneTaskControl&) {
        OpenPage(CConfigScene::kSystemPage);
        EXPECT_TRUE(KeyPushes(Win::VK_SPACE, GK_OK));
        Click(Page().GetButton(8));
        // Setting 15 swaps the two keys: at 1 Enter is OK and Space is No, at 0 the other way
        // round.
        EXPECT_EQ(Config().GetConfigData(15), 1);
        EXPECT_TRUE(KeyPushes(Win::VK_RETURN, GK_OK));
        EXPECT_TRUE(KeyPushes(Win::VK_SPACE, GK_NO));
        Click(Page().GetButton(7));
        EXPECT_EQ(Config().GetConfigData(15), 0);
        EXPECT_TRUE(KeyPushes(Win::VK_SPACE, GK_OK));
        EXPECT_TRUE(KeyPushes(Win::VK_RETURN, GK_NO));
    });
}

} // namespace
} // namespace CorvelTest
