// The game's window.
#include "engine/base/appframe/GameWindow.h"

#include "platform/window/Display.h"

namespace QuonGameSDK4th::Base::AppFrame {

namespace Win = Platform::Window;

CGameWindow::~CGameWindow() {
    Destroy();
}

bool CGameWindow::Create(CWindowInfo& info) {
    Thread::CCriticalLock lock(&m_Section);
    m_FirstErase = true;
    const bool created = CWindow::Create(info);
    if (created) {
        m_Active = true;
    }
    return created;
}

void CGameWindow::Destroy() {
    Thread::CCriticalLock lock(&m_Section);
    _DestroyCaptionStrip();
    SetFullScreen(0);
    CWindow::Destroy();
    m_MinimisedFromFullScreen = false;
    m_MinimisedBits = 0;
    m_Active = false;
}

bool CGameWindow::IsActive() {
    if (!IsFullScreen()) {
        return m_Active;
    }
    return m_Active || m_CaptionStripActive;
}

LRESULT CGameWindow::WndProc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
    if (window && window == m_CaptionStrip) {
        return _OnCaptionStripMessage(window, message, wparam, lparam);
    }
    if (const LRESULT result = _OnWindowMessage(window, message, wparam, lparam)) {
        return result;
    }
    if (const LRESULT result = OnMessage(window, message, wparam, lparam)) {
        return result;
    }
    const bool maximise = message == Win::WM_SYSCOMMAND && (wparam & 0xFFF0) == Win::SC_MAXIMIZE;
    return m_Hooks.Dispatch(window, message, wparam, lparam, m_PreviousProc, !maximise);
}

LRESULT CGameWindow::_OnWindowMessage(HWND, uint32_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case Win::WM_ACTIVATE:
        m_Active = (wparam & 0xFFFF) != 0;
        return 0;
    case Win::WM_ERASEBKGND:
        if (m_FirstErase) {
            m_FirstErase = false;
            return 0;
        }
        return 1;
    case Win::WM_ACTIVATEAPP:
        if (!IsActive() && IsFullScreen() && m_Changer->GetType() == 1) {
            SetFullScreen(0);
        }
        return 0;
    case Win::WM_SYSCOMMAND:
        return _OnSysCommand(wparam);
    case Win::WM_MOUSEMOVE:
        if (IsFullScreen()) {
            const int y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
            if (m_CaptionStripShown) {
                if (y >= m_CaptionStripHeight) {
                    _HideCaptionStrip();
                }
            } else if (y == 0) {
                _ShowCaptionStrip();
            }
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT CGameWindow::_OnSysCommand(WPARAM command) {
    switch (command & 0xFFF0) {
    case Win::SC_MINIMIZE:
        if (!IsFullScreen()) {
            return 0;
        }
        m_MinimisedBits = m_FullScreenBits;
        m_MinimisedFromFullScreen = true;
        Win::ShowWindow(m_HWnd, Win::SW_MINIMIZE);
        SetFullScreen(0);
        Win::ShowWindow(m_HWnd, Win::SW_MINIMIZE);
        return 1;
    case Win::SC_MAXIMIZE:
        if (IsFullScreen()) {
            return 0;
        }
        if (m_MinimisedFromFullScreen && m_MinimisedBits != 0) {
            m_MinimisedFromFullScreen = false;
            Win::ShowWindow(m_HWnd, Win::SW_SHOWMAXIMIZED);
            SetFullScreen(m_MinimisedBits);
            return 1;
        }
        if (Win::IsIconic(m_HWnd)) {
            Win::ShowWindow(m_HWnd, Win::SW_SHOWMAXIMIZED);
        }
        SetFullScreen(Win::GetDisplay().GetDesktopMode().bits);
        return 1;
    case Win::SC_KEYMENU:
        return (IsFullScreen() && !m_CaptionStripShown) ? 1 : 0;
    case Win::SC_RESTORE:
        if (IsFullScreen() && !Win::IsIconic(m_HWnd)) {
            SetFullScreen(0);
            return 1;
        }
        if (!IsFullScreen() && m_MinimisedFromFullScreen && m_MinimisedBits != 0) {
            m_MinimisedFromFullScreen = false;
            Win::ShowWindow(m_HWnd, Win::SW_SHOWMAXIMIZED);
            SetFullScreen(m_MinimisedBits);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT CGameWindow::_OnCaptionStripMessage(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case Win::WM_ACTIVATE:
        m_CaptionStripActive = (wparam & 0xFFFF) != 0;
        return 0;
    case Win::WM_CLOSE:
    case Win::WM_COMMAND:
    case Win::WM_SYSCOMMAND:
    case Win::WM_NCLBUTTONUP:
    case Win::WM_NCRBUTTONUP:
    case Win::WM_NCMBUTTONUP:
    case Win::WM_MOUSEMOVE:
    case Win::WM_LBUTTONDOWN:
    case Win::WM_LBUTTONUP:
    case Win::WM_RBUTTONDOWN:
    case Win::WM_RBUTTONUP:
    case Win::WM_MBUTTONDOWN:
    case Win::WM_MBUTTONUP:
    case Win::WM_MOUSEWHEEL:
        Win::SendMessage(m_HWnd, message, wparam, lparam);
        return 1;
    case Win::WM_ERASEBKGND:
        return 1;
    default:
        return Win::DefWindowProc(window, message, wparam, lparam);
    }
}

void CGameWindow::_ShowCaptionStrip() {
    _DestroyCaptionStrip();
    const uint32_t style = (m_Info.m_Style & ~Win::WS_VISIBLE) | Win::WS_MAXIMIZE;
    const Win::Rect rect =
        Win::AdjustWindowRect({0, 0, m_Info.m_Width, 0}, style, HasMenu(), Win::WS_EX_TOPMOST);
    m_CaptionStripWidth = m_Info.m_Width;
    m_CaptionStripHeight = rect.bottom - rect.top;
    Win::CreateParams params;
    params.className = m_Info.m_Class.className;
    params.title = m_Info.m_Title;
    params.style = style;
    params.exStyle = Win::WS_EX_TOPMOST;
    params.width = m_CaptionStripWidth;
    params.height = m_CaptionStripHeight;
    params.parent = m_HWnd;
    m_CaptionStrip = Win::CreateWindow(params);
    if (!m_CaptionStrip) {
        return;
    }
    Win::SetWindowPos(m_CaptionStrip, Win::ZOrder::TopMost, 0, 0, m_CaptionStripWidth, m_CaptionStripHeight,
                      0);
    Win::SetWindowValue(m_CaptionStrip, Win::GWL_USERDATA,
                        reinterpret_cast<intptr_t>(static_cast<IWindow*>(this)));
    Win::ShowWindow(m_CaptionStrip, Win::SW_SHOW);
    m_CaptionStripActive = true;
    m_CaptionStripShown = true;
}

void CGameWindow::_HideCaptionStrip() {
    if (m_CaptionStripShown) {
        _DestroyCaptionStrip();
        Win::SetActiveWindow(m_HWnd);
        Win::BringWindowToTop(m_HWnd);
    }
    m_CaptionStripShown = false;
}

void CGameWindow::_DestroyCaptionStrip() {
    if (m_CaptionStrip) {
        Win::DestroyWindow(m_CaptionStrip);
        m_CaptionStrip = nullptr;
    }
    m_CaptionStripShown = false;
    m_CaptionStripActive = false;
}

bool CGameWindow::SetFullScreen(int bits) {
    if (!m_Changer) {
        return false;
    }
    if (bits != 0) {
        Win::SetWindowValue(m_HWnd, Win::GWL_STYLE,
                            Win::WS_POPUP | Win::WS_VISIBLE | Win::WS_SYSMENU | Win::WS_MINIMIZEBOX);
        Win::SetWindowValue(m_HWnd, Win::GWL_EXSTYLE, 0);
        Win::SetWindowPos(m_HWnd, Win::ZOrder::Top, 0, 0, m_Info.m_Width, m_Info.m_Height,
                          Win::SWP_FRAMECHANGED);
        if (!m_Changer->ChangeDisplay(m_Info.m_Width, m_Info.m_Height, bits)) {
            SetFullScreen(0);
            return false;
        }
        Win::BringWindowToTop(m_HWnd);
    } else {
        if (!IsFullScreen()) {
            return true;
        }
        const bool iconic = Win::IsIconic(m_HWnd);
        Win::ShowWindow(m_HWnd, Win::SW_HIDE);
        _HideCaptionStrip();
        if (!m_Changer->Reset()) {
            return false;
        }
        Win::ShowWindow(m_HWnd, Win::SW_HIDE);
        Win::ShowWindow(m_HWnd, Win::SW_SHOWNORMAL);
        _RestoreWindowedPlacement();
        if (iconic) {
            Win::ShowWindow(m_HWnd, Win::SW_SHOWMINNOACTIVE);
        }
    }
    // The next presented frame repaints the whole client area, so no black fill is needed here.
    m_FullScreenBits = bits;
    OnFullScreenChanged(GetFullScreenBits());
    return true;
}

void CGameWindow::OnFullScreenChanged(int) {}

} // namespace QuonGameSDK4th::Base::AppFrame
