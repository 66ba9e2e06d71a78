// The keyboard device.
#include "engine/base/input/Keyboard.h"

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "platform/window/Input.h"
#include "platform/window/WindowSystem.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Input {

namespace Win = Platform::Window;

CKeyboardWin32API::CKeyboardWin32API() {
    if (AppFrame::IAppBase* base = AppFrame::CAppManager::GetAppBase()) {
        m_Window = base->GetWindow();
    }
}

void CKeyboardWin32API::_Clear() {
    std::memset(m_States, 0, sizeof(m_States));
    m_Current = 0;
}

bool CKeyboardWin32API::Update() {
    m_Lock.Update();
    if (m_Window && !m_Window->IsActive()) {
        _Clear();
        return true;
    }
    m_Current ^= 1;
    if (!Win::GetKeyboardState(m_States[m_Current])) {
        _Clear();
        return false;
    }
    return true;
}

bool CKeyboardWin32API::_Bit(int buffer, int code) const {
    if (code < 0 || code > 255) {
        return false;
    }
    // With swapped mouse buttons the first two codes follow the logical buttons.
    if ((code == 1 || code == 2) && Win::GetSystemMetrics(Win::SM_SWAPBUTTON) != 0) {
        code = 3 - code;
    }
    return (m_States[buffer][code] & 0x80) != 0;
}

bool CKeyboardWin32API::IsDown(int code) {
    return !m_Lock.IsLock() && _Bit(m_Current, code);
}

bool CKeyboardWin32API::IsPush(int code) {
    return !m_Lock.IsLock() && _Bit(m_Current, code) && !_Bit(m_Current ^ 1, code);
}

bool CKeyboardWin32API::IsRelease(int code) {
    return !m_Lock.IsLock() && !_Bit(m_Current, code) && _Bit(m_Current ^ 1, code);
}

int CKeyboardWin32API::GetState(int code) {
    if (IsDown(code)) {
        return IsPush(code) ? 1 : 2;
    }
    return IsRelease(code) ? 3 : 0;
}

void CKeyboard::Create() {
    Release();
    m_Device = std::make_unique<CKeyboardWin32API>();
}

void CKeyboard::Release() {
    m_Device.reset();
}

void CKeyboard::LockTime(int milliseconds) {
    if (IsValid()) {
        m_Device->LockTime(milliseconds);
    }
}

void CKeyboard::LockFrame(int frames) {
    if (IsValid()) {
        m_Device->LockFrame(frames);
    }
}

} // namespace QuonGameSDK4th::Base::Input
