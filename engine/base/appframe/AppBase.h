// The application base: one thread that owns one window.
#pragma once

#include "engine/base/appframe/GameWindow.h"
#include "engine/base/appframe/WinMsgHook.h"
#include "engine/base/appframe/Window.h"
#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/appframe/WindowInfo.h"
#include "engine/base/template/Mediator.h"
#include "engine/base/thread/CriticalSection.h"
#include "engine/base/thread/Event.h"
#include "engine/base/thread/Thread.h"
#include "engine/base/timer/IntervalTimer.h"

#include <memory>

namespace QuonGameSDK4th::Base::AppFrame {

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

namespace QuonGameSDK4th::Base::AppFrame {

// One thread that owns one window. Run starts the thread, which makes the window, registers the application,
// runs MainLoop and tears everything down when it returns. Window messages are processed in IsRunning.
class CAppBase : public IAppBase, public IWinMsgHook, public Thread::CThread {
public:
    CAppBase();
    ~CAppBase() override;

    // Waits at most 10000 ms for the window; true when a window object exists then.
    bool Run() override;
    void MainLoop() override;
    void Close() override;
    // Closes without asking OnClose.
    void ForceClose() override;
    // Pumps the window messages first.
    bool IsRunning() override;
    void RequestStop() override { CThread::RequestStop(); }
    IWindow* GetWindow() override { return m_Window.get(); }
    HWND GetHWnd() override { return m_Window ? m_Window->GetHWnd() : nullptr; }
    Timer::CIntervalTimer* GetIntervalTimer() override { return &m_IntervalTimer; }
    void SetPostQuit(bool postQuit) override { m_PostQuit = postQuit; }
    bool IsPostQuit() override { return m_PostQuit; }
    void OnBeginThread() override {}
    void OnWindowInfo(CWindowInfo&) override {}
    void OnExtraHook() override {}
    void OnEndMainLoop() override {}
    bool OnClose() override { return true; }
    // Processes every queued message of this thread; false, the answer of the last (empty) look.
    bool PumpMessages() override;
    IWindow* CreateWindowObject() override;
    void DestroyWindowObject() override;

    LRESULT OnWinMsg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) override;
    void ThreadProc() override;

protected:
    // The window object this application uses; the game's is a CGameWindowEx.
    virtual std::unique_ptr<IWindow> _MakeWindowObject();

    std::unique_ptr<IWindow> m_Window;
    Timer::CIntervalTimer m_IntervalTimer;
    Thread::CEvent m_CreateWndEvent;
    bool m_ForceClose = false;
    bool m_PostQuit = true;
    Thread::CCriticalSection m_Section;
};

class CGameAppBase;

// The game's window: full-screen changes go to its application base.
class CGameWindowEx : public CGameWindow, public Template::mediator<CGameAppBase> {
public:
    explicit CGameWindowEx(CGameAppBase* owner) : Template::mediator<CGameAppBase>(owner) {}
    ~CGameWindowEx() override;
    void OnFullScreenChanged(int bits) override;
};

class CGameAppBase : public CAppBase {
public:
    ~CGameAppBase() override;
    virtual void OnFullScreenChanged(int bits);

protected:
    std::unique_ptr<IWindow> _MakeWindowObject() override;
};

} // namespace QuonGameSDK4th::Base::AppFrame
