// Values kept per thread and their registry.
#include "engine/base/thread/ThreadLocal.h"

#include "engine/base/appframe/CallbackLists.h"
#include "platform/system/ThreadInfo.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Thread {

using Platform::System::GetCurrentThreadId;

template <class T>
ThreadLocal<T>::ThreadLocal() {
    ThreadLocalManager::GetInstance()->Add(this);
}

template <class T>
ThreadLocal<T>::~ThreadLocal() {
    Clear();
    if (!m_Detached) {
        ThreadLocalManager::GetInstance()->Remove(this);
    }
}

template <class T>
T* ThreadLocal<T>::Get() {
    CCriticalLock lock(&m_Section);
    const uint32_t id = GetCurrentThreadId();
    for (Entry& entry : m_Entries) {
        if (entry.threadId == id) {
            return entry.value.get();
        }
    }
    return nullptr;
}

template <class T>
void ThreadLocal<T>::Set(const T& value) {
    CCriticalLock lock(&m_Section);
    if (T* current = Get()) {
        *current = value;
        return;
    }
    m_Entries.push_back({GetCurrentThreadId(), std::make_unique<T>(value)});
}

template <class T>
void ThreadLocal<T>::RemoveCurrent() {
    CCriticalLock lock(&m_Section);
    const uint32_t id = GetCurrentThreadId();
    m_Entries.remove_if([id](const Entry& entry) { return entry.threadId == id; });
}

template <class T>
void ThreadLocal<T>::Clear() {
    CCriticalLock lock(&m_Section);
    m_Entries.clear();
}

template <class T>
void ThreadLocal<T>::SetDetached(bool detached) {
    m_Detached = detached;
}

template class ThreadLocal<int>;

ThreadLocalManager::ThreadLocalManager() {
    AppFrame::AppCallbackLists::GetInstance()->AddStartupCallback(
        new Template::function_callback_vm0<ThreadLocalManager>(this, &ThreadLocalManager::DetachAll));
}

ThreadLocalManager* ThreadLocalManager::GetInstance() {
    // Never destroyed: threads that end while the process exits still reach it.
    static ThreadLocalManager* instance = new ThreadLocalManager;
    return instance;
}

void ThreadLocalManager::Add(ThreadLocalBase* local) {
    CCriticalLock lock(&m_Section);
    m_Locals.push_back(local);
}

void ThreadLocalManager::Remove(ThreadLocalBase* local) {
    CCriticalLock lock(&m_Section);
    m_Locals.remove(local);
}

void ThreadLocalManager::DetachAll() {
    CCriticalLock lock(&m_Section);
    for (ThreadLocalBase* local : m_Locals) {
        local->SetDetached(true);
    }
}

} // namespace QuonGameSDK4th::Base::Thread
