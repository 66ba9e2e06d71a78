// Engine threads on std::thread.
#include "engine/base/thread/Thread.h"

#include "engine/base/thread/ThreadManager.h"
#include "platform/system/ThreadInfo.h"

#include <system_error>

namespace QuonGameSDK4th::Base::Thread {

using Platform::System::GetCurrentThreadId;

CThread::~CThread() {
    if (!m_Handle.joinable()) {
        return;
    }
    if (m_Handle.get_id() == std::this_thread::get_id()) {
        m_Handle.detach();
        return;
    }
    RequestStop();
    m_Handle.join();
}

bool CThread::Start(int priority) {
    CCriticalLock lock(&m_Section);
    Stop();
    if (m_Handle.joinable()) {
        // Restarted from its own body: the old thread ends by itself.
        m_Handle.detach();
    }
    m_StartEvent.Reset();
    m_StopEvent.Reset();
    m_Run.store(true);
    m_Priority = priority;
    try {
        m_Handle = std::thread(&CThread::_ThreadEntry, this, priority);
    } catch (const std::system_error&) {
        m_ThreadId.store(0);
        m_Run.store(false);
        return false;
    }
    m_StartEvent.Wait(kInfinite);
    return true;
}

void CThread::_ThreadEntry(int priority) {
    m_ThreadId.store(static_cast<int32_t>(GetCurrentThreadId()));
    if (priority != 0) {
        Platform::System::ApplyThreadPriority(GetCurrentThreadId(), priority);
    }
    CThreadManager::GetInstance()->AddThread(this);
    m_StartEvent.Set();
    if (!m_Callback.IsEmpty()) {
        m_Callback.Call();
    } else {
        ThreadProc();
    }
    RequestStop();
    CThreadManager::GetInstance()->RemoveThread(this);
}

void CThread::Stop() {
    CCriticalLock lock(&m_Section);
    RequestStop();
    if (!m_Handle.joinable() || m_Handle.get_id() == std::this_thread::get_id()) {
        return;
    }
    std::thread handle = std::move(m_Handle);
    m_ThreadId.store(-1);
    lock.Leave();
    handle.join();
    lock.Enter();
}

void CThread::RequestStop() {
    m_Run.store(false);
    m_StopEvent.Set();
    OnRequestStop();
}

int CThread::Suspend() {
    CCriticalLock lock(&m_Section);
    return m_Handle.joinable() ? -1 : 0;
}

int CThread::Resume() {
    CCriticalLock lock(&m_Section);
    return m_Handle.joinable() ? -1 : 0;
}

int CThread::GetPriority() {
    CCriticalLock lock(&m_Section);
    return m_Handle.joinable() ? m_Priority : 0;
}

bool CThread::SetPriority(int priority) {
    CCriticalLock lock(&m_Section);
    if (!m_Handle.joinable()) {
        return false;
    }
    // Applied where the system allows; a refusal leaves the thread as it was and is not an error.
    Platform::System::ApplyThreadPriority(static_cast<uint32_t>(m_ThreadId.load()), priority);
    m_Priority = priority;
    return true;
}

void CThread::Sleep(uint32_t milliseconds) {
    if (milliseconds == 0 || m_ThreadId.load() != static_cast<int32_t>(GetCurrentThreadId())) {
        return;
    }
    m_StopEvent.Wait(milliseconds);
}

bool CThread::StartCallback(Template::function_callback* callback, int priority) {
    CCriticalLock lock(&m_Section);
    m_Callback.Set(callback);
    return Start(priority);
}

void CThread::SetCallback(Template::function_callback* callback) {
    CCriticalLock lock(&m_Section);
    m_Callback.Set(callback);
}

} // namespace QuonGameSDK4th::Base::Thread
