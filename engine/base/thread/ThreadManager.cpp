// The registry of running engine threads.
#include "engine/base/thread/ThreadManager.h"

#include "engine/base/thread/Thread.h"
#include "platform/system/ThreadInfo.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Thread {

CThreadManager* CThreadManager::GetInstance() {
    // Never destroyed: threads that end while the process exits still reach it.
    static CThreadManager* instance = new CThreadManager;
    return instance;
}

CThreadManager::CThreadManager() {
    m_StopAllChanged.Reset();
    m_WaitAllChanged.Reset();
}

bool CThreadManager::StopAll() {
    {
        CCriticalLock flag(&m_FlagSection);
        if (m_StopAllBegun) {
            return false;
        }
        m_StopAllBegun = true;
    }
    const auto self = static_cast<int32_t>(Platform::System::GetCurrentThreadId());
    CCriticalLock lock(&m_ListSection);
    for (;;) {
        if (m_Threads.empty() || (m_Threads.size() == 1 && m_Threads.front()->GetThreadId() == self)) {
            return true;
        }
        for (IThread* thread : m_Threads) {
            thread->RequestStop();
        }
        lock.Leave();
        m_StopAllChanged.Wait(kInfinite);
        lock.Enter();
    }
}

void CThreadManager::WaitAll() {
    CCriticalLock lock(&m_ListSection);
    while (!m_Threads.empty()) {
        lock.Leave();
        m_WaitAllChanged.Wait(kInfinite);
        lock.Enter();
    }
}

void CThreadManager::AddThread(IThread* thread) {
    CCriticalLock lock(&m_ListSection);
    m_Threads.push_back(thread);
    m_StopAllChanged.Set();
    m_WaitAllChanged.Set();
}

void CThreadManager::RemoveThread(IThread* thread) {
    CCriticalLock lock(&m_ListSection);
    const auto found = std::find(m_Threads.begin(), m_Threads.end(), thread);
    if (found != m_Threads.end()) {
        m_Threads.erase(found);
    }
    m_StopAllChanged.Set();
    m_WaitAllChanged.Set();
}

} // namespace QuonGameSDK4th::Base::Thread
