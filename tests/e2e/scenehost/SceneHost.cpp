// A test program for the end-to-end run: the script frame hosted straight in a window, as the program hosted
// it before the game's own scenes, with the test pieces over its screens: a button with sparks, a message
// typed out, a text entry box, a looped movie and a tune. It runs the game folder's scene scripts from
// "scene\main.txt" and its function "main".
#include "engine/base/appframe/AppFrame.h"
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/auxiliary/ScriptToolHelper.h"
#include "engine/base/graphics3d/DebugStringLayer3D.h"
#include "engine/base/graphics3d/Direct3DDrawFrame.h"
#include "engine/base/input/Keyboard.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/base/sound/WaveSound.h"
#include "engine/base/timer/FPSTimer.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "game/app/ProgramEntry.h"
#include "tests/e2e/scenehost/TestEntry.h"
#include "tests/e2e/scenehost/TestMessage.h"
#include "tests/e2e/scenehost/TestMovie.h"
#include "tests/e2e/scenehost/TestScene.h"

#include <memory>

using namespace QuonGameSDK4th::Base;

namespace {

constexpr int32_t kTuneFadeInMs = 1500;

using QuonGameSDK4th::GameFrameWithScript::CGameFrameWithScript;

// Hands the frame what the game's begin scenes will hand it, then starts its first scene: the script tool's
// own scene when the tool started the program, else the first script, without a transition.
void StartScriptFrame(CGameFrameWithScript& frame, Graphics::Graphics3D::CDirect3DDrawFrame& drawFrame,
                      AppFrame::IWindow* window, Input::CKeyboard& keyboard, Input::CMouse& mouse,
                      Input::CVirtualKey& virtualKey) {
    constexpr const char* kSystemSounds[CGameFrameWithScript::kSystemSoundCount] = {
        "sys\\004.ogg", "sys\\001.ogg", "sys\\002.ogg"};
    frame.SetDrawFrame(&drawFrame);
    frame.SetWindow(window);
    if (window != nullptr) {
        int width = 0;
        int height = 0;
        window->GetClientSize(&width, &height);
        frame.GetConfigData().SetScreenSize(width, height);
    }
    frame.SetKeyboard(&keyboard);
    frame.SetMouse(&mouse);
    frame.SetVirtualKey(&virtualKey);
    for (int n = 0; n < CGameFrameWithScript::kSystemSoundCount; ++n) {
        frame.GetSystemSound(n)->Load(kSystemSounds[n]);
    }
    if (Auxiliary::CScriptToolHelper::GetInstance()->IsToolMode()) {
        frame.JumpSystemScene(QuonGameSDK4th::GameFrameWithScript::kSceneScriptTool, 0, 0);
    } else {
        frame.JumpScriptScene(frame.GetFirstScriptFile(), frame.GetFirstScriptFunction(), 0, 0);
    }
}

// The host's window and frame loop.
class CSceneHostApp : public AppFrame::CGameAppBase {
public:
    ~CSceneHostApp() override { Stop(); }
    void OnWindowInfo(AppFrame::CWindowInfo& info) override;
    void MainLoop() override;
};

} // namespace

void CSceneHostApp::OnWindowInfo(AppFrame::CWindowInfo& info) {
    const AppFrame::CInitializerScript& settings =
        AppFrame::CAppInitializer::GetInstance()->GetInitializerScript();
    info.m_Class.className = "CorvelSceneHost";
    info.m_Class.iconName = "ID_ICON";
    info.m_Title = settings.GetString("WindowTitle");
    info.m_Width = 800;
    info.m_Height = 600;
}

void CSceneHostApp::MainLoop() {
    AppFrame::CAppFrame frame;
    Input::CKeyboard keyboard;
    Input::CMouse mouse;
    keyboard.Create();
    mouse.Create();
    Timer::CFPSTimer pacer;
    Graphics::Graphics3D::CDirect3DDrawFrame drawFrame;
    drawFrame.Create();
    Input::CVirtualKey virtualKey;
    virtualKey.Bind(Input::GK_OK, &keyboard, 0x0D);
    virtualKey.Bind(Input::GK_OK, &keyboard, 0x20);
    virtualKey.Bind(Input::GK_NO, &keyboard, 0x1B);
    CGameFrameWithScript scriptFrame;
    StartScriptFrame(scriptFrame, drawFrame, GetWindow(), keyboard, mouse, virtualKey);
    CTestButtonLayer buttonLayer;
    CTestMessage message;
    CTestEntry entry;
    // Until the game has music of its own, the test tune plays, faded in, and until the talk movie layer
    // exists, the test movie plays looped in a corner. Both start once the first frame is shown: loading them
    // would only keep the new window empty longer.
    Sound::CSoundEx tune;
    CTestMovie movie;
    bool started = false;
    std::unique_ptr<Graphics::Graphics3D::CDebugStringLayer3D> statistics;
    if (AppFrame::CAppInitializer::GetInstance()->GetInitializerScript().GetInt("DebugMode") != 0) {
        statistics = std::make_unique<Graphics::Graphics3D::CDebugStringLayer3D>();
    }
    while (frame.IsRunning()) {
        pacer.Start();
        keyboard.Update();
        mouse.Update();
        if (AppFrame::IWindow* window = GetWindow(); window != nullptr && window->IsActive()) {
            Sound::WaveSoundUnmuteAll();
        } else {
            Sound::WaveSoundMuteAll();
        }
        if (drawFrame.IsDeviceLost() && drawFrame.RestoreDevice()) {
            scriptFrame.Refresh();
            buttonLayer.Refresh();
            entry.Refresh();
        }
        scriptFrame.Update();
        movie.Update();
        const Input::MousePoint pointer = mouse.GetPos();
        buttonLayer.Update(pointer.x, pointer.y, mouse.IsLeftPush());
        message.Update();
        entry.Update();
        if (!drawFrame.IsDeviceLost() && drawFrame.BeginScene()) {
            scriptFrame.Draw();
            movie.Draw();
            buttonLayer.Draw();
            message.Draw();
            entry.Draw();
            if (statistics != nullptr) {
                statistics->Draw();
            }
            drawFrame.EndScene();
            if (drawFrame.Present() && statistics != nullptr) {
                statistics->Tick();
            }
        }
        if (!started) {
            started = true;
            if (tune.Load("testtune.ogg")) {
                tune.FadeIn(0, kTuneFadeInMs, 0.0);
            }
            movie.Start(GetHWnd(), "testmovie.wmv", 800, 600);
        }
        pacer.GetElapsed();
        pacer.Wait();
    }
}

int main() {
    return RunProgram([] { return std::make_unique<CSceneHostApp>(); });
}
