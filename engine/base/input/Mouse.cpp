// The mouse device.
#include "engine/base/input/Mouse.h"

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "platform/window/Input.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Input {

namespace Win = Platform::Window;
using AppFrame::CAppManager;

CMouseWin32API::CMouseWin32API() {
    m_HWnd = CAppManager::GetHWnd();
    if (AppFrame::IAppBase* base = CAppManager::GetAppBase()) {
        m_Window = base->GetWindow();
    }
    _ClearAll();
    CAppManager::AddWinMsgHook(this);
}

CMouseWin32API::~CMouseWin32API() {
    CAppManager::RemoveWinMsgHook(this);
}

void CMouseWin32API::_ClearAll() {
    std::memset(m_History, 0, sizeof(m_History));
    std::memset(m_Held, 0, sizeof(m_Held));
    std::memset(m_Latch, 0, sizeof(m_Latch));
    m_Wheel = 0;
    m_WheelAccumulator = 0;
}

void CMouseWin32API::_Press(int button) {
    if (!m_Held[button]) {
        m_Latch[button] = true;
    }
    m_Held[button] = true;
}

LRESULT CMouseWin32API::OnWinMsg(HWND, uint32_t message, WPARAM wparam, LPARAM) {
    switch (message) {
    case Win::WM_LBUTTONDOWN:
        _Press(kLeft);
        break;
    case Win::WM_LBUTTONUP:
    case Win::WM_NCLBUTTONUP:
        m_Held[kLeft] = false;
        break;
    case Win::WM_RBUTTONDOWN:
        _Press(kRight);
        break;
    case Win::WM_RBUTTONUP:
    case Win::WM_NCRBUTTONUP:
        m_Held[kRight] = false;
        break;
    case Win::WM_MBUTTONDOWN:
        _Press(kMiddle);
        break;
    case Win::WM_MBUTTONUP:
    case Win::WM_NCMBUTTONUP:
        m_Held[kMiddle] = false;
        break;
    case Win::WM_MOUSEWHEEL:
        // One notch towards the user adds 1; a part of a notch adds nothing.
        m_WheelAccumulator += static_cast<int16_t>((wparam >> 16) & 0xFFFF) / -Win::WHEEL_DELTA;
        break;
    default:
        break;
    }
    return 0;
}

bool CMouseWin32API::Update() {
    m_Lock.Update();
    if (!m_Window || m_Window->IsActive()) {
        m_Wheel = m_WheelAccumulator;
        m_WheelAccumulator = 0;
        m_Current ^= 1;
        for (int button = 0; button < 3; ++button) {
            m_History[m_Current][button] = m_Held[button] || m_Latch[button];
            m_Latch[button] = false;
        }
        if (!m_HWnd) {
            return true;
        }
        int width = 0, height = 0;
        if (m_Window) {
            m_Window->GetClientSize(&width, &height);
        }
        const MousePoint point = GetPos();
        if (point.x >= 0 && point.x < width && point.y >= 0 && point.y < height) {
            return true;
        }
    }
    _ClearAll();
    return true;
}

int CMouseWin32API::_ButtonOf(int code) {
    switch (code) {
    case 1:
        return kLeft;
    case 2:
        return kRight;
    case 4:
        return kMiddle;
    default:
        return -1;
    }
}

bool CMouseWin32API::IsDown(int code) {
    const int button = _ButtonOf(code);
    return button >= 0 && _Down(button);
}

bool CMouseWin32API::IsPush(int code) {
    const int button = _ButtonOf(code);
    return button >= 0 && _Push(button);
}

bool CMouseWin32API::IsRelease(int code) {
    const int button = _ButtonOf(code);
    return button >= 0 && _Release(button);
}

MousePoint CMouseWin32API::GetPos() {
    MousePoint point;
    GetPos(&point.x, &point.y);
    return point;
}

void CMouseWin32API::GetPos(int* x, int* y) {
    Win::GetCursorPos(x, y);
    if (m_HWnd && !(m_Window && m_Window->IsFullScreen())) {
        Win::ScreenToClient(m_HWnd, x, y);
    }
}

bool CMouseWin32API::SetPos(int x, int y) {
    if (m_HWnd && !(m_Window && m_Window->IsFullScreen())) {
        Win::ClientToScreen(m_HWnd, &x, &y);
    }
    return Win::SetCursorPos(x, y);
}

void CMouseWin32API::LockTime(int milliseconds) {
    if (milliseconds != 0) {
        _ClearAll();
    }
    m_Lock.LockTime(milliseconds);
}

void CMouseWin32API::LockFrame(int frames) {
    if (frames != 0) {
        _ClearAll();
    }
    m_Lock.LockFrame(frames);
}

void CMouse::Create() {
    Release();
    m_Device = std::make_unique<CMouseWin32API>();
}

void CMouse::Release() {
    m_Device.reset();
}

MousePoint CMouse::GetPos() {
    if (!IsValid() || m_Device->IsLock()) {
        return {};
    }
    return m_Device->GetPos();
}

void CMouse::GetPos(int* x, int* y) {
    const MousePoint point = GetPos();
    *x = point.x;
    *y = point.y;
}

void CMouse::LockTime(int milliseconds) {
    if (IsValid()) {
        m_Device->LockTime(milliseconds);
    }
}

void CMouse::LockFrame(int frames) {
    if (IsValid()) {
        m_Device->LockFrame(frames);
    }
}

} // namespace QuonGameSDK4th::Base::Input
