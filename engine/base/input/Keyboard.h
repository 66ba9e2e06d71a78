// The keyboard, read once per frame into two alternating buffers of key states.
#pragma once

#include "engine/base/input/KeyBase.h"

#include <cstdint>
#include <memory>

namespace QuonGameSDK4th::Base::AppFrame {
class IWindow;
}

namespace QuonGameSDK4th::Base::Input {

class IKeyboard : public IKeyBase {
public:
    // 1 pushed, 2 held, 3 released, 0 up.
    virtual int GetState(int code) = 0;
    virtual void LockTime(int milliseconds) = 0;
    virtual void LockFrame(int frames) = 0;
    virtual bool IsLock() = 0;
    virtual bool IsValid() = 0;
};

// Codes are virtual-key codes. Reports nothing while locked or while the application's window is inactive.
class CKeyboardWin32API : public IKeyboard {
public:
    CKeyboardWin32API();

    bool Update() override;
    bool IsDown(int code) override;
    bool IsPush(int code) override;
    bool IsRelease(int code) override;
    int GetState(int code) override;
    void LockTime(int milliseconds) override { m_Lock.LockTime(milliseconds); }
    void LockFrame(int frames) override { m_Lock.LockFrame(frames); }
    bool IsLock() override { return m_Lock.IsLock(); }
    bool IsValid() override { return true; }

private:
    bool _Bit(int buffer, int code) const;
    void _Clear();

    AppFrame::IWindow* m_Window = nullptr;
    int m_Current = 0;
    uint8_t m_States[2][260] = {};
    CInputLock m_Lock;
};

// The facade the application holds; every call answers false or 0 without a device.
class CKeyboard : public IKeyboard {
public:
    void Create();
    void Release();

    bool Update() override { return IsValid() && m_Device->Update(); }
    bool IsDown(int code) override { return IsValid() && m_Device->IsDown(code); }
    bool IsPush(int code) override { return IsValid() && m_Device->IsPush(code); }
    bool IsRelease(int code) override { return IsValid() && m_Device->IsRelease(code); }
    int GetState(int code) override { return IsValid() ? m_Device->GetState(code) : 0; }
    void LockTime(int milliseconds) override;
    void LockFrame(int frames) override;
    bool IsLock() override { return IsValid() && m_Device->IsLock(); }
    bool IsValid() override { return m_Device && m_Device->IsValid(); }

private:
    std::unique_ptr<IKeyboard> m_Device;
};

} // namespace QuonGameSDK4th::Base::Input
