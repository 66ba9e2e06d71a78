// The application object: construction, teardown, talk managers, scene changes and the paint hook.
#include "game/app/App.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/DebugStringLayer3D.h"
#include "platform/window/Constants.h"

using namespace QuonGameSDK4th;
using namespace QuonGameSDK4th::Base;

namespace {

// Builds and tears down what the scenes share, and passes scene changes on to the scene control.
// The constructor loads the settings before it makes the talk manager, which keeps pointers to
// members of this object; the destructor therefore deletes the managers before those members go.
// Scene requests do nothing while there is no scene control.
constexpr uint32_t kCaretColor = 0xFFFFFFFF;

} // namespace

CApp::CApp() {
    m_Keyboard.Create();
    m_Mouse.Create();
    m_DrawFrame.Create();
    // A missing rate keeps 60 frames a second; the timer is not handed the 0, which would leave it unable to
    // reset its pacing.
    if (const int fps = AppFrame::CAppInitializer::GetInstance()->GetInitializerScript().GetInt("FPS");
        fps > 0) {
        m_FPSTimer.SetFPS(static_cast<uint32_t>(fps));
    }
    if (!m_ConfigData.Load()) {
        // The run starts as a first start does, at the window-type selection.
        Auxiliary::ErrorPrint("CApp::CApp() %s\\save\\cfg.savを読み込めないため、初期設定で始めます",
                              AppFrame::GetUserDataDirectory().c_str());
    }
    // Runs whether or not the settings could be loaded.
    m_ConfigData.ApplyWindowType();
    BindKeys();
    // Paint messages can reach OnWinMsg from here on, so the draw frame has to be created earlier.
    AppFrame::CAppManager::AddWinMsgHook(this);
    CreateTalkManager();
    m_EditText.Init();
    m_EditText.m_Caret.Fill(kCaretColor);
    m_EditText.m_CaretColor = kCaretColor;
}

CApp::~CApp() {
    delete m_TalkManager;
    m_TalkManager = nullptr;
    delete m_PlayViewTalkManager;
    m_PlayViewTalkManager = nullptr;
    AppFrame::CAppManager::RemoveWinMsgHook(this);
    // Saved after both managers are gone, so the file holds the settings as they stand at the end
    // of teardown.
    m_ConfigData.Save();
}

void CApp::CreateTalkManager() {
    delete m_TalkManager;
    // The nothrow form gives null when memory runs out, so users of GetTalkManager have to expect
    // null. The manager borrows the members it is given.
    m_TalkManager = new (std::nothrow)
        GameLibrary::CTalkManager(&m_ConfigData, &m_TexturePool, &m_VirtualKey, &m_Mouse, false, &m_GameData);
}

void CApp::CreatePlayViewTalkManager() {
    delete m_PlayViewTalkManager;
    // Differs from the main manager only in the true flag; settings, textures, input and game data
    // are the same objects.
    m_PlayViewTalkManager = new (std::nothrow)
        GameLibrary::CTalkManager(&m_ConfigData, &m_TexturePool, &m_VirtualKey, &m_Mouse, true, &m_GameData);
}

void CApp::DeletePlayViewTalkManager() {
    delete m_PlayViewTalkManager;
    m_PlayViewTalkManager = nullptr;
}

void CApp::_PlaySystemSE(int n) {
    // The index is not checked here; the public callers pass 0 and 1.
    m_SystemSounds[n].Play(false, 0.0);
}

bool CApp::IsUpdateAllowed() {
    AppFrame::IWindow* window = GetAppBase() != nullptr ? GetAppBase()->GetWindow() : nullptr;
    const bool active = window != nullptr && window->IsActive();
    // Without a window the application counts as inactive. It then updates only if setting 42 is
    // on and setting 0 is 0.
    return active || (m_ConfigData.GetConfigData(42) != 0 && m_ConfigData.GetConfigData(0) == 0);
}

void CApp::JumpScene(int kind, int type, int frames) {
    if (m_SceneTaskControl != nullptr) {
        m_SceneTaskControl->JumpScene(kind);
        m_SceneTaskControl->SetTransition(type, frames);
    }
}

void CApp::CallScene(int kind, int frames) {
    if (m_SceneTaskControl != nullptr) {
        m_SceneTaskControl->CallFastScene(kind);
        // A called scene uses transition type 1; only its length is the caller's choice.
        m_SceneTaskControl->SetTransition(1, frames);
    }
}

void CApp::ReturnScene() {
    if (m_SceneTaskControl != nullptr) {
        m_SceneTaskControl->ReturnScene();
        // Thirty frames are half a second at 60 frames a second.
        m_SceneTaskControl->SetTransition(1, 30);
    }
}

bool CApp::IsTransition() {
    return m_SceneTaskControl != nullptr && m_SceneTaskControl->IsTransition();
}

CApp::LRESULT CApp::OnWinMsg(HWND, uint32_t message, WPARAM, LPARAM) {
    if (message != Platform::Window::WM_PAINT) {
        return 0;
    }
    // A lost device has nothing presented to it, but the message still counts as handled and
    // returns 1.
    if (!m_DrawFrame.IsDeviceLost()) {
        AppFrame::IWindow* window = GetAppBase() != nullptr ? GetAppBase()->GetWindow() : nullptr;
        Platform::Gpu::Rect painted;
        if (window != nullptr) {
            window->GetClientSize(&painted.right, &painted.bottom);
        }
        m_DrawFrame.PresentRect(painted);
    }
    return 1;
}
