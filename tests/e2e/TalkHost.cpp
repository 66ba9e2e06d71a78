// A test program for the end-to-end run: a talk manager in a window, hosted as a talk screen hosts it. Each
// frame it takes the mouse (left click OK, right click NO), runs input, update and window buttons, acts on
// the Skip, Auto, LogMode and HideWin buttons, and draws. It plays the compiled script that "TalkScript" of
// init.ini names and ends with status 0 when the script has run out, 1 when the script cannot be played or
// a slot cannot be saved or loaded. Options:
// --junction <n>     local scenario value 5002 of the game data, which the script's junction reads;
// --save <file> <n>  once the n-th message of the run has typed out in full, the talk state goes into the
//                    game data and the game data is saved as the slot file ("saved <file>" is logged);
// --load <file>      the slot file is loaded and its talk state restored instead of playing the script.
#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppFrame.h"
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/DebugWindow.h"
#include "engine/base/graphics3d/Direct3DDrawFrame.h"
#include "engine/base/input/Keyboard.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/base/thread/ThreadManager.h"
#include "engine/base/timer/FPSTimer.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "platform/system/Process.h"
#include "platform/system/Signals.h"

#include <atomic>
#include <cstdlib>
#include <string>

using namespace QuonGameSDK4th;
using namespace QuonGameSDK4th::Base;
using GameLibrary::CTalkManager;

namespace {

constexpr int kHideWinButton = 8;
// The slowest typing, so that a watcher sees the text appear.
constexpr int kMessageSpeed = 0;

// The local scenario value the sample's junction reads.
constexpr int kJunctionValue = 5002;

std::atomic<int> g_ExitCode{0};

struct HostOptions {
    bool junctionGiven = false;
    int32_t junction = 0;
    std::string saveFile;
    int saveAtMessage = 0;
    std::string loadFile;
    bool valid = true;
};

HostOptions ReadOptions() {
    const AppFrame::CAppInitializer& initializer = *AppFrame::CAppInitializer::GetInstance();
    HostOptions options;
    const size_t count = initializer.GetArgumentCount();
    auto number = [](const std::string& text, int32_t* value) {
        char* end = nullptr;
        const long parsed = std::strtol(text.c_str(), &end, 10);
        *value = static_cast<int32_t>(parsed);
        return !text.empty() && *end == '\0';
    };
    for (size_t i = 1; i < count && options.valid; ++i) {
        const std::string option = initializer.GetArgument(i);
        if (option == "--junction" && i + 1 < count) {
            options.junctionGiven = number(initializer.GetArgument(++i), &options.junction);
            options.valid = options.junctionGiven;
        } else if (option == "--save" && i + 2 < count) {
            options.saveFile = initializer.GetArgument(++i);
            int32_t at = 0;
            options.valid = number(initializer.GetArgument(++i), &at) && at > 0;
            options.saveAtMessage = at;
        } else if (option == "--load" && i + 1 < count) {
            options.loadFile = initializer.GetArgument(++i);
        } else {
            options.valid = false;
        }
    }
    return options;
}

// The window buttons as the talk screen handles them.
void HandleButtons(CTalkManager& talk) {
    if (talk.IsPushDownMsgWinButton(CTalkManager::kSkipButton)) {
        talk.SetSkipMode(true);
    } else if (talk.IsPushUpMsgWinButton(CTalkManager::kSkipButton)) {
        talk.SetSkipMode(false);
    }
    if (talk.IsPushDownMsgWinButton(CTalkManager::kAutoButton)) {
        talk.SetAutoMode(true);
    } else if (talk.IsPushUpMsgWinButton(CTalkManager::kAutoButton)) {
        talk.SetAutoMode(false);
    }
    if (talk.IsPushUpMsgWinButton(kHideWinButton)) {
        talk.HideMsgWindowByPlayer();
    }
    if (talk.IsPushDownMsgWinButton(CTalkManager::kLogModeButton)) {
        talk.StopMessageVoice();
        talk.StopMultiVoice();
        talk.ScrollLogBack();
    }
}

class CTalkHostApp : public AppFrame::CGameAppBase {
public:
    ~CTalkHostApp() override { Stop(); }

    void OnWindowInfo(AppFrame::CWindowInfo& info) override {
        info.m_Class.className = "CorvelTalkHost";
        info.m_Title =
            AppFrame::CAppInitializer::GetInstance()->GetInitializerScript().GetString("WindowTitle");
        info.m_Width = 1280;
        info.m_Height = 720;
    }

    void MainLoop() override {
        AppFrame::CAppFrame frame;
        Input::CKeyboard keyboard;
        Input::CMouse mouse;
        keyboard.Create();
        mouse.Create();
        Input::CVirtualKey keys;
        Timer::CFPSTimer pacer;
        Graphics::Graphics3D::CDirect3DDrawFrame drawFrame;
        drawFrame.Create();

        GameLibrary::CConfigData config;
        config.Initialize();
        config.SetConfigData(50, 0);
        config.ApplyWindowType();
        config.SetConfigData(4, kMessageSpeed);
        config.SetConfigData(100, 1);
        GameLibrary::CGameData gameData;
        GameBase::CTexturePool pool;
        CTalkManager talk(&config, &pool, &keys, &mouse, false, &gameData);
        talk.Init();
        if (!_Start(talk, gameData)) {
            g_ExitCode = 1;
            frame.Close();
        }
        while (frame.IsRunning()) {
            pacer.Start();
            keyboard.Update();
            mouse.Update();
            if (drawFrame.IsDeviceLost() && drawFrame.RestoreDevice()) {
                talk.Refresh();
            }
            const Input::MousePoint pointer = mouse.GetPos();
            talk.UpdateInput(mouse.IsLeftPush(), mouse.IsRightPush(), pointer.x, pointer.y);
            talk.Update();
            talk.UpdateMsgWinButtons();
            HandleButtons(talk);
            if (!drawFrame.IsDeviceLost() && drawFrame.BeginScene()) {
                talk.Draw();
                drawFrame.EndScene();
                drawFrame.Present();
            }
            if (_SaveWhenDue(talk, gameData)) {
                g_ExitCode = 1;
                frame.Close();
                break;
            }
            if (talk.m_ScriptEnded) {
                frame.Close();
                break;
            }
            pacer.GetElapsed();
            pacer.Wait();
        }
    }

private:
    // The script from its start, or the state of a slot; false when neither can be had.
    bool _Start(CTalkManager& talk, GameLibrary::CGameData& gameData) {
        if (!m_Options.valid) {
            Auxiliary::ErrorPrint(
                "usage: corvel_talk_host [--junction <n>] [--save <file> <n>] [--load <file>]");
            return false;
        }
        if (m_Options.junctionGiven) {
            gameData.SetLocalSenarioData(kJunctionValue, m_Options.junction);
        }
        if (!m_Options.loadFile.empty()) {
            if (!gameData.Load(m_Options.loadFile)) {
                Auxiliary::ErrorPrint("the slot %s cannot be loaded", m_Options.loadFile.c_str());
                return false;
            }
            talk.RestoreData(gameData.GetTalkManagerData());
            Auxiliary::ErrorPrint("loaded %s", m_Options.loadFile.c_str());
            return true;
        }
        const std::string script =
            AppFrame::CAppInitializer::GetInstance()->GetInitializerScript().GetString("TalkScript");
        return talk.PlayScript(script);
    }

    // Saves the slot once, when its message is shown in full; true when the save failed.
    bool _SaveWhenDue(CTalkManager& talk, GameLibrary::CGameData& gameData) {
        if (m_Saved || m_Options.saveFile.empty() ||
            talk.GetCommandControl()->m_ClickCount < m_Options.saveAtMessage ||
            !talk.GetMessageManager()->IsMessageVisible() || talk.GetMessageManager()->IsMessageShowing() ||
            !talk.GetMessageManager()->CaptureData().m_TextShowAll) {
            return false;
        }
        m_Saved = true;
        gameData.GetTalkManagerData() = talk.CaptureData();
        if (!gameData.Save(m_Options.saveFile, true)) {
            Auxiliary::ErrorPrint("the slot %s cannot be saved", m_Options.saveFile.c_str());
            return true;
        }
        Auxiliary::ErrorPrint("saved %s", m_Options.saveFile.c_str());
        return false;
    }

    HostOptions m_Options = ReadOptions();
    bool m_Saved = false;
};

} // namespace

int main() {
    Platform::System::InstallCloseSignals();
    AppFrame::CAppInitializer initializer(Platform::System::GetCommandLine());
    Auxiliary::CDebugWindow* debugWindow = Auxiliary::CDebugWindow::GetInstance();
    debugWindow->SetFileLogging(true);
    debugWindow->OpenLogFile();
    {
        CTalkHostApp app;
        if (!app.Run()) {
            Thread::CThreadManager::GetInstance()->StopAll();
            return 1;
        }
        Thread::CThreadManager::GetInstance()->WaitAll();
    }
    return g_ExitCode;
}
