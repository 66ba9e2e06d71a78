// The display page: choices disabled by the start-up probes, its buttons from the settings, each button's
// action with the keep-running swap, the check box, and the preview shown while a size button is hovered.
#include "game/menus/ConfigDisplay.h"
#include "game/app/App.h"
#include "tests/game/menus/ConfigFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameLibrary::CConfigData;

// Writes the probe results and settings first, has the scene built from them, then clicks or
// hovers on the display page and reads back button states, settings entries and window requests.
// The order matters, since the button states are already compared right after the scene's Init,
// before a frame has run. Buttons go by index: 0 to 3 choose the mode, 4 to 9 the size rows, 10 to
// 19 are on and off pairs, and 20 is the check box.
class ConfigDisplayTest : public ConfigTestBase {
protected:
    // Every size fits and has a full-screen mode, then the change.
    static std::function<void(CConfigData&)> Probes(const std::function<void(CConfigData&)>& change) {
        // The change is called last, so a case can override a single probe result. It is captured
        // by value because the returned function is used after this call has ended.
        return [change](CConfigData& config) {
            for (int row = 0; row < 6; ++row) {
                // Entry 20 + row is 0 when that size fits, and entry 30 + row is not 0 when it has
                // a full-screen mode. Row r belongs to button 4 + r, so row 3 is button 7.
                config.SetGlobalData(20 + row, 0);
                config.SetGlobalData(30 + row, 1);
            }
            config.SetConfigData(50, 0);
            config.SetConfigData(51, 0);
            change(config);
        };
    }
    CConfigDisplay& Page() { return *m_Scene->GetDisplayPage(); }
    // Collecting the indexes into a set makes one comparison catch a button disabled by mistake as
    // well as one that was missed.
    std::set<int> Disabled() {
        std::set<int> disabled;
        for (int i = 0; i < CConfigDisplay::kButtonCount; ++i) {
            if (Page().GetButton(i).IsDisable()) {
                disabled.insert(i);
            }
        }
        return disabled;
    }
    std::set<int> Pushed() {
        std::set<int> pushed;
        for (int i = 0; i < CConfigDisplay::kButtonCount; ++i) {
            if (Page().GetButton(i).IsPush()) {
                pushed.insert(i);
            }
        }
        return pushed;
    }
};

// A size that does not fit is disabled in either mode. A missing full-screen mode acts
// differently: in a window it takes away buttons 1 to 3, and only for the size in use, while in
// full screen it takes away the size button itself.
TEST_F(ConfigDisplayTest, TheProbesDisableSizesAndFullScreenChoicesByMode) {
    struct Case {
        const char* name;
        std::function<void(CConfigData&)> change;
        std::set<int> disabled;
    };
    const std::vector<Case> cases = {
        {"all available", [](CConfigData&) {}, {}},
        {"1280 x 960 does not fit", [](CConfigData& c) { c.SetGlobalData(23, 1); }, {7}},
        {"windowed, no full-screen mode for the size in use",
         [](CConfigData& c) {
             // Type 1 is row 1, so entry 31 at 0 disables the full-screen choices. Entry 34
             // belongs to row 4, which is not in use, and button 8 stays enabled because the page
             // is windowed.
             c.SetConfigData(50, 1);
             c.SetGlobalData(31, 0);
             c.SetGlobalData(34, 0);
         },
         {1, 2, 3}},
        {"windowed, a type in use that is none", [](CConfigData& c) { c.SetConfigData(50, 7); }, {}},
        {"full screen, sizes without a mode",
         [](CConfigData& c) {
             // The two reasons add up in full screen: row 4 has no mode, which gives button 8, and
             // row 2 does not fit, which gives button 6.
             c.SetConfigData(0, 32);
             c.SetGlobalData(34, 0);
             c.SetGlobalData(22, 1);
         },
         {6, 8}},
    };
    for (const Case& c : cases) {
        WithScene(Probes(c.change), [&](CSceneTaskControl&) { EXPECT_EQ(Disabled(), c.disabled) << c.name; });
    }
}

TEST_F(ConfigDisplayTest, SyncPushesTheButtonsOfTheSettings) {
    // Each on and off pair pushes its even button for 1 and its odd one for 0: entry 1 at 0 gives
    // 11, entry 55 at 1 gives 12. Type 10 is row 3, hence button 7.
    WithScene(Probes([](CConfigData& c) {
                  c.SetConfigData(0, 16);
                  c.SetConfigData(50, 10);
                  c.SetConfigData(1, 0);
                  c.SetConfigData(55, 1);
                  c.SetConfigData(2, 0);
                  c.SetConfigData(11, 1);
                  c.SetConfigData(10, 0);
                  c.SetConfigData(16, 1);
              }),
              [&](CSceneTaskControl&) {
                  EXPECT_EQ(Pushed(), (std::set<int>{1, 2, 7, 11, 12, 15, 16, 19, 20}));
                  Config().SetConfigData(0, 0);
                  Config().SetConfigData(16, 0);
                  // Sync has to release buttons as well as push them: 1, 2 and 20 go and 0 comes,
                  // while the rest stay.
                  Page().Sync();
                  EXPECT_EQ(Pushed(), (std::set<int>{0, 7, 11, 12, 15, 16, 19}));
              });
}

// Entry 42 holds keep running and global entry 47 remembers it inverted, 0 for on and 1 for off.
// Both values are run, since full screen sets 42 to 0 either way and only the way back tells them
// apart.
TEST_F(ConfigDisplayTest, FullScreenRemembersKeepRunningAndWindowedRestoresIt) {
    for (int32_t keepRunning : {1, 0}) {
        WithScene(Probes([&](CConfigData& c) {
                      c.SetConfigData(51, 11);
                      c.SetGlobalData(33, 0); // no full-screen 1280 x 960
                      c.SetGlobalData(47, keepRunning == 0 ? 1 : 0);
                  }),
                  [&](CSceneTaskControl&) {
                      ASSERT_EQ(Config().GetConfigData(42), keepRunning);
                      // 99 is no window type, so a request made by the click cannot be mistaken
                      // for a value left from before.
                      m_App->SetRequestedWindowType(99);
                      m_Window.m_Switches.clear();
                      Click(Page().GetButton(2));
                      EXPECT_EQ(Config().GetConfigData(0), 16);
                      EXPECT_EQ(Config().GetConfigData(53), 1);
                      EXPECT_EQ(m_App->GetRequestedWindowType(), 11);
                      EXPECT_EQ(Config().GetConfigData(42), 0);
                      EXPECT_EQ(Config().GetGlobalData(47), keepRunning == 0 ? 1 : 0);
                      EXPECT_EQ(m_Window.m_Switches, std::vector<int>{16});
                      // Button 7 was enabled while windowed; the switch to full screen makes entry
                      // 33 count, so the page must work out its disabled buttons again after the
                      // click.
                      EXPECT_EQ(Disabled(), std::set<int>{7});
                      // The size pushed is 4, from entry 50 at 0, although 11 has been requested
                      // through entry 51.
                      EXPECT_EQ(Pushed(), (std::set<int>{1, 2, 4, 10, 12, 14, 16, 18}));

                      // Another depth keeps what full screen first remembered.
                      Click(Page().GetButton(3));
                      EXPECT_EQ(Config().GetConfigData(0), 32);
                      // The run with keep running on would show a second swap: 42 is already 0
                      // here, and remembering that would turn 47 from 0 into 1.
                      EXPECT_EQ(Config().GetGlobalData(47), keepRunning == 0 ? 1 : 0);
                      Click(Page().GetButton(0));
                      EXPECT_EQ(Config().GetConfigData(0), 0);
                      EXPECT_EQ(Config().GetConfigData(42), keepRunning);
                      EXPECT_EQ(m_Window.m_Switches, (std::vector<int>{16, 32, 0}));
                      EXPECT_TRUE(Disabled().empty());
                  });
    }
}

TEST_F(ConfigDisplayTest, ASelectedTypeThatIsNoneKeepsTheModeButStillSwapsKeepRunning) {
    WithScene(Probes([](CConfigData& c) { c.SetConfigData(51, 7); }), [&](CSceneTaskControl&) {
        // Type 7 has no size to go full screen with, so the depth stays 0, yet 42 is cleared and
        // 47 at 0 records that keep running was on.
        Click(Page().GetButton(1));
        EXPECT_EQ(Config().GetConfigData(0), 0);
        EXPECT_EQ(Config().GetConfigData(42), 0);
        EXPECT_EQ(Config().GetGlobalData(47), 0);
    });
}

TEST_F(ConfigDisplayTest, ASizeIsRequestedInTheModeInUse) {
    for (int32_t depth : {0, 32}) {
        WithScene(Probes([&](CConfigData& c) { c.SetConfigData(0, depth); }), [&](CSceneTaskControl&) {
            Click(Page().GetButton(8)); // row 4, 1024 x 768
            EXPECT_EQ(Config().GetConfigData(51), 11);
            EXPECT_EQ(Config().GetConfigData(52), 1);
            EXPECT_EQ(Config().GetConfigData(53), 1);
            EXPECT_EQ(m_App->GetRequestedWindowType(), 11);
            EXPECT_EQ(Config().GetConfigData(0), depth);
            EXPECT_EQ(Config().GetConfigData(50), 0); // the main loop changes the window
        });
    }
}

TEST_F(ConfigDisplayTest, OnOffPairsSetTheirValuesAndTheCheckBoxToggles) {
    WithScene(Probes([](CConfigData&) {}), [&](CSceneTaskControl&) {
        const int entries[5] = {1, 55, 2, 11, 10};
        for (int pair = 0; pair < 5; ++pair) {
            // Off is clicked before on, so the second click has to change the value whatever the
            // setting was at the start.
            Click(Page().GetButton(11 + 2 * pair));
            EXPECT_EQ(Config().GetConfigData(entries[pair]), 0) << pair;
            Click(Page().GetButton(10 + 2 * pair));
            EXPECT_EQ(Config().GetConfigData(entries[pair]), 1) << pair;
        }
        const int before = m_Listener.calls;
        Click(Page().GetButton(20));
        EXPECT_EQ(Config().GetConfigData(16), 1);
        Click(Page().GetButton(20));
        EXPECT_EQ(Config().GetConfigData(16), 0);
        EXPECT_FALSE(Page().GetButton(20).IsPush());
        EXPECT_EQ(m_Listener.calls - before, 2);
    });
}

// The alpha moves by 10 a frame and stops at its limits. The 25th hovered frame reaches 250 and
// the 26th is cut to 255; going out, 245 needs 25 frames, the last one cut from 5 to 0.
TEST_F(ConfigDisplayTest, HoveringASizeButtonFadesThePreviewInAndLeavingFadesItOut) {
    WithScene(Probes([](CConfigData&) {}), [&](CSceneTaskControl&) {
        ConfigScreen::CWindowSizeSelector& preview = Page().GetPreview();
        Hover(Page().GetButton(9)); // row 5, third column
        EXPECT_TRUE(preview.m_Visible);
        EXPECT_EQ(preview.m_Alpha, 10);
        EXPECT_EQ(preview.GetWindowWidth() / preview.GetWindowHeight(), 800.0f / 600.0f);
        for (int n = 2; n <= 26; ++n) {
            Hover(Page().GetButton(9));
        }
        EXPECT_EQ(preview.m_Alpha, 255);
        Frame();
        // The visible flag drops on the first frame without the hover, while the alpha still has
        // its way down to go.
        EXPECT_FALSE(preview.m_Visible);
        EXPECT_EQ(preview.m_Alpha, 245);
        Frames(30);
        EXPECT_EQ(preview.m_Alpha, 0);
    });
}

} // namespace
} // namespace CorvelTest
