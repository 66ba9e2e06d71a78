// The mouse: buttons latched from window messages and turned into per-frame states.
#pragma once

#include "engine/base/appframe/WinMsgHook.h"
#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/input/KeyBase.h"

#include <memory>

namespace QuonGameSDK4th::Base::AppFrame {
class IWindow;
}

namespace QuonGameSDK4th::Base::Input {

struct MousePoint {
    int x = 0;
    int y = 0;
};

class IMouse : public IKeyBase {
public:
    virtual bool SetPos(const MousePoint& point) = 0;
    virtual bool SetPos(int x, int y) = 0;
    virtual MousePoint GetPos() = 0;
    virtual void GetPos(int* x, int* y) = 0;
    virtual bool IsLeftDown() = 0;
    virtual bool IsRightDown() = 0;
    virtual bool IsMiddleDown() = 0;
    virtual bool IsLeftPush() = 0;
    virtual bool IsRightPush() = 0;
    virtual bool IsMiddlePush() = 0;
    virtual bool IsLeftRelease() = 0;
    virtual bool IsRightRelease() = 0;
    virtual bool IsMiddleRelease() = 0;
    virtual int GetWheel() = 0;
    virtual void LockTime(int milliseconds) = 0;
    virtual void LockFrame(int frames) = 0;
    virtual bool IsLock() = 0;
    virtual bool IsValid() = 0;
};

// Button codes 1 left, 2 right, 4 middle. A press and release between two updates still counts as down for
// one update. Inactive window or pointer outside the client area: everything is cleared.
class CMouseWin32API : public IMouse, public AppFrame::IWinMsgHook {
public:
    CMouseWin32API();
    ~CMouseWin32API() override;

    bool Update() override;
    bool IsDown(int code) override;
    bool IsPush(int code) override;
    bool IsRelease(int code) override;
    bool SetPos(const MousePoint& point) override { return SetPos(point.x, point.y); }
    bool SetPos(int x, int y) override;
    MousePoint GetPos() override;
    void GetPos(int* x, int* y) override;
    bool IsLeftDown() override { return _Down(kLeft); }
    bool IsRightDown() override { return _Down(kRight); }
    bool IsMiddleDown() override { return _Down(kMiddle); }
    bool IsLeftPush() override { return _Push(kLeft); }
    bool IsRightPush() override { return _Push(kRight); }
    bool IsMiddlePush() override { return _Push(kMiddle); }
    bool IsLeftRelease() override { return _Release(kLeft); }
    bool IsRightRelease() override { return _Release(kRight); }
    bool IsMiddleRelease() override { return _Release(kMiddle); }
    int GetWheel() override { return m_Lock.IsLock() ? 0 : m_Wheel; }
    // A lock with a non-zero amount first clears all mouse state.
    void LockTime(int milliseconds) override;
    void LockFrame(int frames) override;
    bool IsLock() override { return m_Lock.IsLock(); }
    bool IsValid() override { return true; }

    // Always 0: the messages go on to the other hooks.
    LRESULT OnWinMsg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) override;

private:
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    static constexpr int kMiddle = 2;

    bool _Down(int button) const { return !m_Lock.IsLock() && m_History[m_Current][button]; }
    bool _Push(int button) const { return _Down(button) && !m_History[m_Current ^ 1][button]; }
    bool _Release(int button) const {
        return !m_Lock.IsLock() && !m_History[m_Current][button] && m_History[m_Current ^ 1][button];
    }
    // The button index of a virtual-key code, -1 for other codes.
    static int _ButtonOf(int code);
    void _Press(int button);
    void _ClearAll();

    HWND m_HWnd = nullptr;
    AppFrame::IWindow* m_Window = nullptr;
    int m_Current = 0;
    bool m_History[2][3] = {};
    int m_Wheel = 0;
    CInputLock m_Lock;
    bool m_Held[3] = {};
    bool m_Latch[3] = {};
    int m_WheelAccumulator = 0;
};

// The facade the application holds; GetPos answers 0, 0 while the device is locked.
class CMouse : public IMouse {
public:
    void Create();
    void Release();

    bool Update() override { return IsValid() && m_Device->Update(); }
    bool IsDown(int code) override { return IsValid() && m_Device->IsDown(code); }
    bool IsPush(int code) override { return IsValid() && m_Device->IsPush(code); }
    bool IsRelease(int code) override { return IsValid() && m_Device->IsRelease(code); }
    bool SetPos(const MousePoint& point) override { return IsValid() && m_Device->SetPos(point); }
    bool SetPos(int x, int y) override { return IsValid() && m_Device->SetPos(x, y); }
    MousePoint GetPos() override;
    void GetPos(int* x, int* y) override;
    bool IsLeftDown() override { return IsValid() && m_Device->IsLeftDown(); }
    bool IsRightDown() override { return IsValid() && m_Device->IsRightDown(); }
    bool IsMiddleDown() override { return IsValid() && m_Device->IsMiddleDown(); }
    bool IsLeftPush() override { return IsValid() && m_Device->IsLeftPush(); }
    bool IsRightPush() override { return IsValid() && m_Device->IsRightPush(); }
    bool IsMiddlePush() override { return IsValid() && m_Device->IsMiddlePush(); }
    bool IsLeftRelease() override { return IsValid() && m_Device->IsLeftRelease(); }
    bool IsRightRelease() override { return IsValid() && m_Device->IsRightRelease(); }
    bool IsMiddleRelease() override { return IsValid() && m_Device->IsMiddleRelease(); }
    int GetWheel() override { return IsValid() ? m_Device->GetWheel() : 0; }
    void LockTime(int milliseconds) override;
    void LockFrame(int frames) override;
    bool IsLock() override { return IsValid() && m_Device->IsLock(); }
    bool IsValid() override { return m_Device && m_Device->IsValid(); }

private:
    std::unique_ptr<IMouse> m_Device;
};

} // namespace QuonGameSDK4th::Base::Input
