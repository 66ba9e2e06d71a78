// A talk manager in a game folder of the test's own: an init.ini with the frame rate, compiled scripts and
// voices written by the test, on the headless device with the sound layer's null output; game keys and a
// mouse the test presses.
#pragma once

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/gamelibrary/talk/TalkCommandPreStep.h"
#include "engine/gamelibrary/talk/TalkLayerWaits.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "engine/gamelibrary/talk/TalkTranslator.h"
#include "platform/audio/Output.h"
#include "tests/engine/gamelibrary/talk/TalkDrawTest.h"
#include "tests/support/FakeMouse.h"
#include "tests/support/TempFolder.h"
#include "tools/talkscript/TalkScript.h"
#include "tools/testsound/TestSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {

// Game keys held or pushed for the next frame; codes are the game keys themselves.
class FakeKeys : public Base::Input::IKeyBase {
public:
    bool Update() override { return true; }
    bool IsDown(int code) override { return m_Down.contains(code); }
    bool IsPush(int code) override { return m_Push.contains(code); }
    bool IsRelease(int) override { return false; }

    std::set<int> m_Down;
    std::set<int> m_Push;
};

class WheelMouse : public CorvelTest::FakeMouse {
public:
    int GetWheel() override { return m_Wheel; }
    int m_Wheel = 0;
};

// A layer standing in for the slash effect and the movie: the test sets what the waits read.
class CWaitLayer : public ITalkCgImageTaskBase, public ITalkSlashWaitLayer, public ITalkMovieWaitLayer {
public:
    void Update() override { ++m_Updates; }
    void Draw() override {}
    int32_t GetType() override { return 0; }
    void ShowNow() override { m_Shown = true; }
    void StartShowMotion() override { m_ShowMotion = true; }
    bool HasSlashEffect() override { return m_Effect; }
    bool IsSlashEnd() override { return m_End; }
    bool IsMovieFinished() override { return m_Finished; }
    bool IsMovieNearEnd() override { return m_NearEnd; }

    bool m_Effect = true;
    bool m_End = false;
    bool m_Finished = false;
    bool m_NearEnd = false;
    int m_Updates = 0;
    bool m_Shown = false;
    bool m_ShowMotion = false;
};

class TalkManagerTest : public TalkDrawTest {
protected:
    static constexpr int kFps = 60;

    void SetUp() override {
        TalkDrawTest::SetUp();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_TRUE(Base::Sound::CDirectSoundManager::Initialize(Application().Handle()));
        m_Current = std::make_unique<CorvelTest::CurrentFolder>(m_Folder.Host());
        m_Folder.Write("cfg/init.ini", "FPS " + std::to_string(kFps) +
                                           "\nMsgFontSize 20\nMsgMaxCharNum 40\nMsgMaxLineNum 3\n" +
                                           m_ExtraIni);
        {
            // The start-up settings move to the program's folder; the game folder stays the current one.
            CorvelTest::CurrentFolder stay(m_Folder.Host());
            m_Initializer = std::make_unique<Base::AppFrame::CAppInitializer>("corvel");
        }
        // Voice types 0 "va" and 1 "vb", and 51 "sa", the sub voice that speaker 1 mutes.
        m_Folder.Write("cfg/voice_type.ini", "#type 0\nva\n##\n#type 1\nvb\n##\n#type 51\nsa\n##\n");
        m_Settings = std::make_unique<CConfigData>();
        ResetSettings();
        for (int key :
             {Base::Input::GK_NO, Base::Input::GK_PAGEUP, Base::Input::GK_PAGEDOWN, Base::Input::GK_SKIP}) {
            m_Keys.Bind(key, &m_KeyDevice, key);
        }
        ForgetTalkDebugMode();
    }
    void TearDown() override {
        m_Manager.reset();
        m_Settings.reset();
        m_Initializer.reset();
        m_Current.reset();
        Base::Sound::CDirectSoundManager::Release(Application().Handle());
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
        ForgetTalkDebugMode();
        TalkDrawTest::TearDown();
    }

    // The defaults on a 1280x720 screen; voices of both types audible, the screen effects off so that the
    // window stands at once.
    void ResetSettings() {
        m_Settings->SetDefaultConfig();
        m_Settings->SetConfigData(50, 0);
        m_Settings->ApplyWindowType();
        m_Settings->SetConfigData(100, 1);
        m_Settings->SetConfigData(101, 1);
        m_Settings->SetConfigData(1, 0);
    }
    CTalkManager& Make() {
        m_Manager.reset();
        m_Manager =
            std::make_unique<CTalkManager>(m_Settings.get(), &m_Pool, &m_Keys, &m_Mouse, false, &m_GameData);
        m_Manager->Init();
        return *m_Manager;
    }
    // Compiles the script text into the game folder; its name as the engine names it.
    std::string Compile(const std::string& text, const std::string& name = "scene.bin") {
        std::string bytes, error;
        EXPECT_TRUE(Tools::TalkScript::Compile(text, name, &bytes, &error)) << error;
        m_Folder.Write(name, bytes);
        return m_Folder.Windows(name);
    }
    bool Play(const std::string& text) {
        if (!m_Manager) {
            Make();
        }
        m_Script = Compile("start\n" + text);
        return m_Manager->PlayScript(m_Script);
    }
    // The shared object of a command, bound to the manager.
    IScriptTranslator& Object(int id) {
        m_Factory.SetOwner(m_Manager.get());
        IScriptTranslator* object = m_Factory.Create(id);
        EXPECT_NE(object, nullptr) << id;
        return *object;
    }
    static ScriptCommand Command(uint32_t id, std::vector<int32_t> ints, std::vector<std::string> args = {}) {
        ScriptCommand command;
        command.id = id;
        command.key = 50;
        std::copy(ints.begin(), ints.end(), command.ints.begin());
        std::copy(args.begin(), args.end(), command.args.begin());
        return command;
    }
    // A short voice of the tune in the game folder.
    void WriteVoice(const std::string& relative, double seconds = 0.2) {
        std::vector<int16_t> tune = Tools::TestSound::MakeTune();
        tune.resize(static_cast<size_t>(seconds * 44100) * 2);
        m_Folder.Write(relative, Tools::TestSound::EncodeOgg(tune, 2, 44100));
    }
    // One frame as the owner runs it: input, update, window buttons. The keys pushed last for this frame.
    bool Frame(bool click = false, bool cancel = false, int x = -1, int y = -1) {
        const bool used = m_Manager->UpdateInput(click, cancel, x, y);
        m_Manager->Update();
        m_Manager->UpdateMsgWinButtons();
        m_KeyDevice.m_Push.clear();
        m_Mouse.m_Wheel = 0;
        return used;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    CTalkMessageManager& Messages() { return *m_Manager->GetMessageManager(); }
    CConfigData& Config() { return *m_Settings; }
    // A stand-in layer placed at once under the number.
    CWaitLayer* PlaceLayer(int32_t layer) {
        CTalkCgImageManager& images = *m_Manager->GetCgImageManager();
        TalkCgImageKind kind = images.GetKinds().Find(0);
        kind.make = []() -> ITalkCgImageTaskBase* { return new CWaitLayer; };
        kind.create = [](ITalkCgImageTaskBase&, const TalkCgImageArgs&) { return true; };
        images.GetKinds().Set(0, std::move(kind));
        EXPECT_TRUE(images.CreateCgImage(layer, true, "stand-in"));
        return dynamic_cast<CWaitLayer*>(images.GetCg(layer));
    }
    // The text of the message on screen; empty when none is visible.
    std::string Shown() {
        return Messages().GetMsgTask().IsVisible() ? Messages().GetMsgTask().GetMessage().m_Text
                                                   : std::string();
    }

    std::string m_ExtraIni;
    std::unique_ptr<CorvelTest::CurrentFolder> m_Current;
    std::unique_ptr<Base::AppFrame::CAppInitializer> m_Initializer;
    std::unique_ptr<CConfigData> m_Settings;
    GameBase::CTexturePool m_Pool;
    FakeKeys m_KeyDevice;
    Base::Input::CVirtualKey m_Keys;
    WheelMouse m_Mouse;
    CGameData m_GameData;
    std::unique_ptr<CTalkManager> m_Manager;
    CTalkTranslatorFactory m_Factory;
    std::string m_Script;
};

} // namespace QuonGameSDK4th::GameLibrary::Test
