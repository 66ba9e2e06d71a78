// An application base that only answers lookups: its window handle, window object and interval timer.
#pragma once

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"

namespace CorvelTest {

class CFakeAppBase : public QuonGameSDK4th::Base::AppFrame::IAppBase {
public:
    using HWND = QuonGameSDK4th::Base::HWND;
    using IWindow = QuonGameSDK4th::Base::AppFrame::IWindow;
    using CIntervalTimer = QuonGameSDK4th::Base::Timer::CIntervalTimer;

    explicit CFakeAppBase(HWND handle, CIntervalTimer* timer = nullptr, IWindow* window = nullptr)
        : m_Handle(handle), m_Timer(timer), m_Window(window) {}

    void MainLoop() override {}
    bool Run() override { return true; }
    void Close() override {}
    void ForceClose() override {}
    bool IsRunning() override { return true; }
    void RequestStop() override {}
    IWindow* GetWindow() override { return m_Window; }
    HWND GetHWnd() override { return m_Handle; }
    CIntervalTimer* GetIntervalTimer() override { return m_Timer; }
    void SetPostQuit(bool) override {}
    bool IsPostQuit() override { return true; }
    void OnBeginThread() override {}
    void OnWindowInfo(QuonGameSDK4th::Base::AppFrame::CWindowInfo&) override {}
    void OnExtraHook() override {}
    void OnEndMainLoop() override {}
    bool OnClose() override { return true; }
    bool PumpMessages() override { return false; }
    IWindow* CreateWindowObject() override { return m_Window; }
    void DestroyWindowObject() override {}

private:
    HWND m_Handle;
    CIntervalTimer* m_Timer;
    IWindow* m_Window;
};

// The calling thread belongs to the application while this lives.
class AppThread {
public:
    explicit AppThread(QuonGameSDK4th::Base::AppFrame::IAppBase* app) : m_App(app) {
        QuonGameSDK4th::Base::AppFrame::CAppManager::GetInstance()->SetAppBase(app);
    }
    ~AppThread() { QuonGameSDK4th::Base::AppFrame::CAppManager::GetInstance()->ClearAppBase(m_App); }
    AppThread(const AppThread&) = delete;
    AppThread& operator=(const AppThread&) = delete;

private:
    QuonGameSDK4th::Base::AppFrame::IAppBase* m_App;
};

} // namespace CorvelTest
