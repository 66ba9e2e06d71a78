// The application base and its thread.
#include "engine/base/appframe/AppBase.h"

#include "engine/base/appframe/AppManager.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/thread/ThreadManager.h"
#include "platform/window/WindowSystem.h"

#include <atomic>

namespace QuonGameSDK4th::Base::AppFrame {

namespace Win = Platform::Window;
using Auxiliary::ErrorPrint;

namespace {

constexpr uint32_t kCreateWindowTimeout = 10000;

// One question at a time across every application of the process.
std::atomic<bool> g_CloseQuestionShown{false};

} // namespace

CAppBase::CAppBase() {
    m_CreateWndEvent.Reset();
}

CAppBase::~CAppBase() {
    CThread::RequestStop();
    DestroyWindowObject();
    Stop();
}

bool CAppBase::Run() {
    if (!Start(Thread::kThreadPriorityNormal)) {
        return false;
    }
    if (m_CreateWndEvent.Wait(kCreateWindowTimeout) == Thread::kWaitTimeout) {
        ErrorPrint("CAppBase::Run() m_CreateWndEventがタイムアウトした");
    }
    return GetWindow() != nullptr;
}

void CAppBase::MainLoop() {
    while (IsRunning()) {
        Sleep(16);
    }
}

void CAppBase::Close() {
    Win::PostMessage(GetHWnd(), Win::WM_CLOSE, 0, 0);
}

void CAppBase::ForceClose() {
    m_ForceClose = true;
    Win::PostMessage(GetHWnd(), Win::WM_CLOSE, 0, 0);
}

bool CAppBase::IsRunning() {
    PumpMessages();
    return CThread::IsRunning();
}

bool CAppBase::PumpMessages() {
    Win::Message message;
    while (Win::PeekMessage(&message)) {
        Win::DispatchMessage(message);
    }
    return false;
}

IWindow* CAppBase::CreateWindowObject() {
    DestroyWindowObject();
    m_Window = _MakeWindowObject();
    return m_Window.get();
}

std::unique_ptr<IWindow> CAppBase::_MakeWindowObject() {
    return std::make_unique<CWindow>();
}

void CAppBase::DestroyWindowObject() {
    m_Window.reset();
}

LRESULT CAppBase::OnWinMsg(HWND, uint32_t message, WPARAM wparam, LPARAM) {
    switch (message) {
    case Win::WM_DESTROY:
        if (m_PostQuit) {
            Win::PostQuitMessage(0);
        }
        return 0;
    case Win::WM_CLOSE: {
        // The system asking the program to end (a signal) is not asked back: nobody may be there to answer.
        if (m_ForceClose || wparam == Win::CLOSE_SYSTEM_REQUEST) {
            RequestStop();
            return 1;
        }
        Thread::CCriticalLock lock(&m_Section);
        if (g_CloseQuestionShown.exchange(true)) {
            return 1;
        }
        const bool mayClose = OnClose();
        g_CloseQuestionShown.store(false);
        if (mayClose) {
            RequestStop();
        }
        // Never destroyed by the default processing: the window goes when the thread ends.
        return 1;
    }
    default:
        return 0;
    }
}

void CAppBase::ThreadProc() {
    if (!m_IntervalTimer.IsRunning()) {
        m_IntervalTimer.Start(Thread::kThreadPriorityNormal);
    }
    CreateWindowObject();
    m_ForceClose = false;
    CAppManager* manager = CAppManager::GetInstance();
    manager->SetAppBase(this);
    CAppManager::AddWinMsgHook(this);

    CWindowInfo info;
    OnBeginThread();
    OnWindowInfo(info);
    if (!m_Window->Create(info)) {
        CAppManager::RemoveWinMsgHook(this);
        DestroyWindowObject();
        manager->ClearAppBase(this);
        ErrorPrint("CAppBase::ThreadProc() ウィンドウ作成に失敗しました");
        m_CreateWndEvent.Set();
        m_IntervalTimer.RequestStop();
        return;
    }

    Win::BringWindowToTop(GetHWnd());
    m_CreateWndEvent.Set();
    MainLoop();
    OnEndMainLoop();
    m_Window->Destroy();
    PumpMessages();
    m_IntervalTimer.RequestStop();
    if (m_PostQuit) {
        Thread::CThreadManager::GetInstance()->StopAll();
    }
    CThread::RequestStop();
    CAppManager::RemoveWinMsgHook(this);
    manager->ClearAppBase(this);
}

CGameWindowEx::~CGameWindowEx() {
    Destroy();
}

void CGameWindowEx::OnFullScreenChanged(int bits) {
    if (CGameAppBase* owner = GetOwner()) {
        owner->OnFullScreenChanged(bits);
    }
}

CGameAppBase::~CGameAppBase() {
    CThread::RequestStop();
    Stop();
}

void CGameAppBase::OnFullScreenChanged(int) {}

std::unique_ptr<IWindow> CGameAppBase::_MakeWindowObject() {
    return std::make_unique<CGameWindowEx>(this);
}

} // namespace QuonGameSDK4th::Base::AppFrame
