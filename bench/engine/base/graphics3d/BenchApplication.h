// An application base for benchmarks that draw: only its window handle matters to the device lookup.
#pragma once

#include "engine/base/appframe/AppBase.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CBenchAppBase : public AppFrame::IAppBase {
public:
    explicit CBenchAppBase(HWND window) : m_Window(window) {}
    void MainLoop() override {}
    bool Run() override { return true; }
    void Close() override {}
    void ForceClose() override {}
    bool IsRunning() override { return true; }
    void RequestStop() override {}
    AppFrame::IWindow* GetWindow() override { return nullptr; }
    HWND GetHWnd() override { return m_Window; }
    Timer::CIntervalTimer* GetIntervalTimer() override { return nullptr; }
    void SetPostQuit(bool) override {}
    bool IsPostQuit() override { return false; }
    void OnBeginThread() override {}
    void OnWindowInfo(AppFrame::CWindowInfo&) override {}
    void OnExtraHook() override {}
    void OnEndMainLoop() override {}
    bool OnClose() override { return true; }
    bool PumpMessages() override { return false; }
    AppFrame::IWindow* CreateWindowObject() override { return nullptr; }
    void DestroyWindowObject() override {}

private:
    HWND m_Window;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
