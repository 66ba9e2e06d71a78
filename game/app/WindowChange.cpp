// A change of window type: window, Direct3D object and main talk manager rebuilt while the listeners
// release and reload their device resources.
#include "engine/base/appframe/Window.h"
#include "game/app/App.h"
#include "game/app/ChangeWindow.h"
#include "game/app/WindowTypes.h"

using namespace QuonGameSDK4th::Base;

namespace {

constexpr int kFullScreenEntry = 0;

} // namespace

void CApp::ChangeWindowType() {
    AppFrame::IWindow* window = GetAppBase() != nullptr ? GetAppBase()->GetWindow() : nullptr;
    if (window != nullptr) {
        window->Hide();
    }
    SetFullScreen(0);
    CChangeWindowManager* listeners = CChangeWindowManager::GetInstance();
    listeners->NotifyBeforeChange();

    delete m_TalkManager;
    m_TalkManager = nullptr;
    delete m_PlayViewTalkManager;
    m_PlayViewTalkManager = nullptr;
    m_DrawFrame.Destroy();

    int width = 0;
    int height = 0;
    if (window != nullptr &&
        GetWindowTypeSize(m_ConfigData.GetConfigData(kWindowTypeEntry), &width, &height)) {
        window->SetClientSize(width, height);
    }
    // Without a new Direct3D object the loop keeps pacing and draws nothing.
    m_DrawFrame.Create();
    m_ConfigData.ApplyWindowType();
    CreateTalkManager();
    listeners->NotifyAfterChange();
    listeners->NotifyChangeEnd();

    const int32_t depth = m_ConfigData.GetConfigData(kFullScreenEntry);
    if (depth == 0 || depth == 16 || depth == 32) {
        SetFullScreen(depth);
    }
    if (window != nullptr) {
        window->Show();
    }
}
