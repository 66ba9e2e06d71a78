// A test program for the end-to-end run: a talk manager in a window, hosted as a talk screen hosts it. Each
// frame it takes the mouse (left click OK, right click NO), runs input, update and window buttons, acts on
// the Skip, Auto, LogMode and HideWin buttons, and draws. It plays the compiled script that "TalkScript" of
// init.ini names and ends with status 0 when the script has run out, 1 when the script cannot be played.
#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppFrame.h"
#include "engine/base/appframe/AppInitializer.h"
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

using namespace QuonGameSDK4th;
using namespace QuonGameSDK4th::Base;
using GameLibrary::CTalkManager;

namespace {

constexpr int kHideWinButton = 8;
// The slowest typing, so that a watcher sees the text appear.
constexpr int kMessageSpeed = 0;

std::atomic<int> g_ExitCode{0};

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
        const std::string script =
            AppFrame::CAppInitializer::GetInstance()->GetInitializerScript().GetString("TalkScript");
        if (!talk.PlayScript(script)) {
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
            if (talk.m_ScriptEnded) {
                frame.Close();
                break;
            }
            pacer.GetElapsed();
            pacer.Wait();
        }
    }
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
