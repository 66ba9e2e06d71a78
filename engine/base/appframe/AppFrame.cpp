// The application object's base.
#include "engine/base/appframe/AppFrame.h"

#include "engine/base/appframe/AppManager.h"
#include "platform/system/Clock.h"

namespace QuonGameSDK4th::Base::AppFrame {

CAppFrame::CAppFrame() {
    const HWND window = CAppManager::GetHWnd();
    Sound::CDirectSoundManager::Initialize(window);
    m_DirectSoundFrame.SetWindow(window);
    CAppManager::GetInstance()->SetAppFrame(this);
    m_AppBase = CAppManager::GetAppBase();
    m_HWnd = CAppManager::GetHWnd();
    if (IWindow* windowObject = _GetWindow()) {
        m_FullScreen16 = windowObject->CanFullScreen(16);
        m_FullScreen24 = windowObject->CanFullScreen(24);
        m_FullScreen32 = windowObject->CanFullScreen(32);
    }
}

CAppFrame::~CAppFrame() {
    CAppManager::GetInstance()->ClearAppFrame(this);
}

IWindow* CAppFrame::_GetWindow() {
    return m_AppBase ? m_AppBase->GetWindow() : nullptr;
}

void CAppFrame::Run() {
    while (IsRunning()) {
        Platform::System::Sleep(20);
    }
}

void CAppFrame::Start() {
    m_AppBase = CAppManager::GetAppBase();
    m_HWnd = CAppManager::GetHWnd();
    Run();
}

void CAppFrame::Close() {
    if (m_AppBase) {
        m_AppBase->Close();
    }
}

void CAppFrame::ForceClose() {
    if (m_AppBase) {
        m_AppBase->ForceClose();
    }
}

bool CAppFrame::IsRunning() {
    return m_AppBase && m_AppBase->IsRunning();
}

void CAppFrame::RequestStop() {
    if (m_AppBase) {
        m_AppBase->RequestStop();
    }
}

bool CAppFrame::SetFullScreen(int bits) {
    IWindow* window = _GetWindow();
    return window && window->SetFullScreen(bits);
}

bool CAppFrame::IsColorDepthSupported(int bits) {
    switch (bits) {
    case 0:
        return true;
    case 16:
        return m_FullScreen16;
    case 24:
        return m_FullScreen24;
    case 32:
        return m_FullScreen32;
    default:
        return false;
    }
}

bool CAppFrame::IsFullScreen() {
    IWindow* window = _GetWindow();
    return window && window->IsFullScreen();
}

int CAppFrame::GetFullScreenBits() {
    IWindow* window = _GetWindow();
    return window ? window->GetFullScreenBits() : 0;
}

} // namespace QuonGameSDK4th::Base::AppFrame
