// The application base: one thread that owns one window.
#pragma once

#include "engine/base/appframe/WindowHandle.h"

namespace QuonGameSDK4th::Base::Timer {
class CIntervalTimer;
}

namespace QuonGameSDK4th::Base::AppFrame {

class IWindow;
class CWindowInfo;

class IAppBase {
public:
    virtual void MainLoop() = 0;
    virtual bool Run() = 0;
    virtual void Close() = 0;
    virtual void ForceClose() = 0;
    virtual bool IsRunning() = 0;
    virtual void RequestStop() = 0;
    virtual IWindow* GetWindow() = 0;
    virtual HWND GetHWnd() = 0;
    virtual Timer::CIntervalTimer* GetIntervalTimer() = 0;
    virtual ~IAppBase() = default;
    virtual void SetPostQuit(bool postQuit) = 0;
    virtual bool IsPostQuit() = 0;
    virtual void OnBeginThread() = 0;
    virtual void OnWindowInfo(CWindowInfo& info) = 0;
    virtual void OnExtraHook() = 0;
    virtual void OnEndMainLoop() = 0;
    virtual bool OnClose() = 0;
    virtual bool PumpMessages() = 0;
    virtual IWindow* CreateWindowObject() = 0;
    virtual void DestroyWindowObject() = 0;
};

} // namespace QuonGameSDK4th::Base::AppFrame
