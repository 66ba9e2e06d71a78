// The application object's settings, key bindings, talk managers and saves, and the application base's window
// information and close question.
#include "engine/base/appframe/UserDataDirectory.h"
#include "game/app/MyAppBase.h"
#include "platform/window/Input.h"
#include "tests/game/app/AppFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::Base::AppFrame::CWindowInfo;
using QuonGameSDK4th::Base::Input::GK_NO;
using QuonGameSDK4th::Base::Input::GK_OK;
using QuonGameSDK4th::Base::Input::GK_PAGEDOWN;
using QuonGameSDK4th::Base::Input::GK_PAGEUP;
using QuonGameSDK4th::Base::Input::GK_SKIP;
using QuonGameSDK4th::GameLibrary::CConfigData;

// Checks the application object mostly without running frames: a test makes it, changes settings
// or input, calls the method that applies them, and reads the sounds, window, keys or files.
// Settings take effect through such a call, so a changed entry needs ApplyConfig or BindKeys after
// it. The later tests follow the saved files, which are written when the application ends and read
// when the next is made. The last two use the application base alone, which finds the window's
// size from the saved settings and asks before closing.
TEST_F(AppTest, AppliedSettingsSetTheLevelsOfTheSystemSoundsAndBothChannels) {
    struct Case {
        std::vector<std::pair<int, int32_t>> entries;
        int32_t effects;
        int32_t bgm;
    };
    // Entry 20 scales both levels, entry 22 the effects out of 1000 and entry 21 the music out of
    // 500: 50, 80 and 30 give 0.5 x 0.3 x 1000 = 150 and 0.5 x 0.8 x 500 = 200. A 0 in entry 36
    // silences both, in 32 the effects, in 31 the music.
    const Case cases[] = {
        {{}, 600, 300},
        {{{20, 50}, {21, 80}, {22, 30}}, 150, 200},
        {{{21, 100}, {22, 100}}, 1000, 500},
        // 0.02 x 0.7 x 1000 comes to 13.999999: truncated, not rounded.
        {{{20, 2}, {22, 70}, {21, 65}}, 13, 6},
        {{{36, 0}}, 0, 0},
        {{{32, 0}}, 0, 300},
        {{{31, 0}}, 600, 0},
        {{{20, 0}}, 0, 0},
    };
    CApp& app = MakeApp();
    for (const Case& c : cases) {
        // One application serves all cases, so each starts again from the defaults; otherwise a
        // switch turned off in one case would silence the next.
        app.GetConfigData().SetDefaultConfig();
        for (const auto& [index, value] : c.entries) {
            app.GetConfigData().SetConfigData(index, value);
        }
        app.ApplyConfig();
        for (int n = 0; n < CApp::kSystemSoundCount; ++n) {
            EXPECT_EQ(app.GetSystemSound(n)->GetVolumeLevel(), c.effects) << n;
        }
        EXPECT_EQ(app.GetSoundEffect().GetVolumeLevel(), c.effects);
        EXPECT_EQ(app.GetBgm().GetVolumeLevel(), c.bgm);
    }
}

TEST_F(AppTest, AppliedSettingsSwitchTheWindowToTheConfiguredDepthAndTellTheListeners) {
    struct Listener : QuonGameSDK4th::GameLibrary::INotifyUpdateConfig {
        void OnUpdateConfig(const CConfigData&) override { ++calls; }
        int calls = 0;
    } listener;
    CApp& app = MakeApp();
    app.GetConfigData().AddNotifyUpdateConfig(&listener);
    app.ApplyConfig();
    EXPECT_TRUE(m_Window.m_Switches.empty()); // already windowed
    app.GetConfigData().SetConfigData(0, 32);
    app.ApplyConfig();
    EXPECT_EQ(m_Window.m_Switches, std::vector<int>{32});
    // Two calls for two ApplyConfig calls: listeners are told even when the first changed nothing
    // about the window.
    EXPECT_EQ(listener.calls, 2);
    // The listener is a local, while the application lives on in the fixture after this body ends,
    // so it must be taken off the list first.
    app.GetConfigData().RemoveNotifyUpdateConfig(&listener);
}

// Whether each key, pushed alone, pushes each game key.
TEST_F(AppTest, KeyBindingsSwapSpaceAndEnterWithEntry15AndKeepEscapeOnNo) {
    struct Case {
        int32_t swap;
        int key;
        int gameKey;
    };
    // Entry 15 trades Space and Enter between OK and No. Escape gives No under both values.
    const Case cases[] = {
        {0, Win::VK_SPACE, GK_OK},      {0, Win::VK_RETURN, GK_NO},    {0, Win::VK_ESCAPE, GK_NO},
        {1, Win::VK_RETURN, GK_OK},     {1, Win::VK_SPACE, GK_NO},     {1, Win::VK_ESCAPE, GK_NO},
        {0, Win::VK_LCONTROL, GK_SKIP}, {0, Win::VK_PRIOR, GK_PAGEUP}, {1, Win::VK_NEXT, GK_PAGEDOWN},
    };
    CApp& app = MakeApp();
    for (const Case& c : cases) {
        app.GetConfigData().SetConfigData(15, c.swap);
        app.BindKeys();
        Win::SetKeyDown(c.key, true);
        // The keyboard takes in the key state at Update, so this has to come after the key goes
        // down and before IsPush is asked.
        app.GetKeyboard().Update();
        // All five game keys are asked, so a key that pushes a second one by mistake fails as
        // well.
        for (int gameKey : {GK_OK, GK_NO, GK_PAGEUP, GK_PAGEDOWN, GK_SKIP}) {
            EXPECT_EQ(app.GetVirtualKey().IsPush(gameKey), gameKey == c.gameKey)
                << "swap " << c.swap << " key " << c.key << " game key " << gameKey;
        }
        Win::SetKeyDown(c.key, false);
        // Samples the released key too, so the next case begins with no key down.
        app.GetKeyboard().Update();
    }
}

TEST_F(AppTest, ATalkManagerMadeAgainReplacesTheOldOneAndThePlayViewOneStaysAbsent) {
    CApp& app = MakeApp();
    ASSERT_NE(app.GetTalkManager(), nullptr);
    app.CreateTalkManager();
    app.CreateTalkManager();
    EXPECT_NE(app.GetTalkManager(), nullptr);
    // Making the ordinary manager twice has not made this one; it exists once its own create
    // method has run.
    EXPECT_EQ(app.GetPlayViewTalkManager(), nullptr);
    app.CreatePlayViewTalkManager();
    EXPECT_NE(app.GetPlayViewTalkManager(), nullptr);
    // The sanitizer build finds a manager that was not deleted.
}

TEST_F(AppTest, SettingsAndReadMarksAreSavedAtTheEndAndReadBackByTheNextStart) {
    {
        CApp& app = MakeApp();
        EXPECT_EQ(app.GetEditText().m_CaretColor, 0xFFFFFFFFu);
        app.GetConfigData().SetConfigData(21, 33);
        app.GetConfigData().SetGlobalData(4, 1);
        // Mark takes the file name first and IsRead the number first, so the two calls here and
        // below name the same place in opposite order.
        app.GetConfigData().GetReadChecker().Mark("a.txt", 3);
        // Ending the application is what writes both files. The reference above is dead from here
        // on, which is why it lives in a block of its own.
        m_App.reset();
    }
    EXPECT_FALSE(m_Data.Read("Corvel/save/cfg.sav").empty());
    EXPECT_FALSE(m_Data.Read("Corvel/save/read.sav").empty());
    CApp& again = MakeApp();
    EXPECT_EQ(again.GetConfigData().GetConfigData(21), 33);
    EXPECT_EQ(again.GetConfigData().GetGlobalData(4), 1);
    EXPECT_TRUE(again.GetConfigData().GetReadChecker().IsRead(3, "a.txt"));
}

TEST_F(AppTest, SettingsThatDoNotLoadAreLoggedAndTheRunStartsFromTheDefaults) {
    SaveSettings([](CConfigData& config) { config.SetConfigData(21, 33); });
    // Keeps the good bytes now, because each application in the loop writes the file again when it
    // ends.
    const std::string saved = m_Data.Read("Corvel/save/cfg.sav");
    const std::string line = "CApp::CApp() " + QuonGameSDK4th::Base::AppFrame::GetUserDataDirectory() +
                             "\\save\\cfg.savを読み込めないため、初期設定で始めます";
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    // Half of the saved bytes makes the damaged file. The empty string means that no file is
    // written, so a missing file is tested and not an empty one.
    const Case cases[] = {{"saved", saved, true},
                          {"damaged", saved.substr(0, saved.size() / 2), false},
                          {"missing", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_Data.Host() / "Corvel/save/cfg.sav");
        if (!c.bytes.empty()) {
            m_Data.Write("Corvel/save/cfg.sav", c.bytes);
        }
        // Capturing starts before the application is made, as the line is logged by its
        // constructor.
        LogCapture log;
        CApp& app = MakeApp();
        EXPECT_EQ(log.Contains(line), !c.loads);
        CConfigData defaults;
        defaults.SetDefaultConfig();
        // The saved 33 differs from the default of entry 21, so the value tells whether the file
        // or the defaults were used.
        EXPECT_EQ(app.GetConfigData().GetConfigData(21), c.loads ? 33 : defaults.GetConfigData(21));
        m_App.reset();
    }
}

TEST_F(AppTest, TheWindowOpensAtTheSavedWindowTypesSizeOrTheQuestionsOnAStartThatAsks) {
    struct Case {
        bool saved;
        int32_t sizeByType; // entry 30
        int32_t type;       // entry 50
        int32_t ask;        // entry 16
        int32_t chosen;     // global 4
        int width;
        int height;
    };
    // Type 0 takes the program's own 960 x 540, and the unknown type 7 falls back to 1280 x 720.
    // With entry 30 at 0 the saved type is ignored: type 11 opens at 800 x 600 instead of 1024 x
    // 768.
    const Case cases[] = {
        // No "cfg.sav" or no type chosen yet, or asked every start: the question's 800 x 600.
        {false, 1, -1, 0, 0, 800, 600}, {true, 1, 0, 0, 0, 800, 600},   {true, 1, 10, 1, 1, 800, 600},
        {true, 0, 11, 0, 1, 800, 600},  {true, 1, 0, 0, 1, 960, 540},   {true, 1, 1, 0, 1, 1024, 576},
        {true, 1, 2, 0, 1, 800, 450},   {true, 1, 10, 0, 1, 1280, 960}, {true, 1, 11, 0, 1, 1024, 768},
        {true, 1, 12, 0, 1, 800, 600},  {true, 1, 7, 0, 1, 1280, 720},
    };
    StartProgram("corvel", {"WindowTitle Title", "WindowWidth 960", "WindowHeight 540"});
    for (const Case& c : cases) {
        // Clears the folder for each case, so that a case without saved settings does not find
        // those of the case before.
        std::filesystem::remove_all(m_Data.Host() / "Corvel");
        if (c.saved) {
            SaveSettings([&](CConfigData& config) {
                config.SetConfigData(30, c.sizeByType);
                config.SetConfigData(50, c.type);
                config.SetConfigData(16, c.ask);
                config.SetGlobalData(4, c.chosen);
            });
        }
        CMyAppBase base;
        CWindowInfo info;
        base.OnWindowInfo(info);
        EXPECT_EQ(info.m_Width, c.width) << c.type << " asked " << c.ask << " chosen " << c.chosen;
        EXPECT_EQ(info.m_Height, c.height) << c.type << " asked " << c.ask << " chosen " << c.chosen;
        EXPECT_EQ(info.m_Title, "Title");
        EXPECT_EQ(info.m_Class.iconName, "ID_ICON");
    }
}

TEST_F(AppTest, TheCloseQuestionLetsTheGameEndOnlyOnYes) {
    for (int answer : {Win::IDYES, Win::IDNO}) {
        std::vector<std::string> asked;
        Win::SetMessageBoxHandler([&](const std::string& text, const std::string& caption, uint32_t type) {
            asked.push_back(caption + ":" + text);
            EXPECT_EQ(type, Win::MB_YESNO | Win::MB_ICONINFORMATION);
            return answer;
        });
        CMyAppBase base;
        EXPECT_EQ(base.OnClose(), answer == Win::IDYES);
        // Comparing the whole list also checks that the question is asked exactly once for each
        // close.
        EXPECT_EQ(asked, std::vector<std::string>{"終了確認:ゲームを終了します。\nよろしいですか？"});
    }
}

} // namespace
} // namespace CorvelTest
