// Values kept per thread, keyed by the system thread id, and the registry that detaches them at start-up.
#pragma once

#include "engine/base/thread/CriticalSection.h"

#include <cstdint>
#include <list>
#include <memory>

namespace QuonGameSDK4th::Base::Thread {

class ThreadLocalBase {
public:
    virtual void RemoveCurrent() = 0;
    virtual void Clear() = 0;
    virtual void SetDetached(bool detached) = 0;
    virtual ~ThreadLocalBase() = default;
};

// Registers itself with ThreadLocalManager when built; unregisters when destroyed unless detached.
template <class T>
class ThreadLocal : public ThreadLocalBase {
public:
    ThreadLocal();
    ~ThreadLocal() override;

    // The calling thread's value, or null when it has none.
    T* Get();
    void Set(const T& value);
    void RemoveCurrent() override;
    void Clear() override;
    void SetDetached(bool detached) override;

private:
    struct Entry {
        uint32_t threadId;
        std::unique_ptr<T> value;
    };

    std::list<Entry> m_Entries;
    bool m_Detached = false;
    CCriticalSection m_Section;
};

class ThreadLocalManager {
public:
    static ThreadLocalManager* GetInstance();
    // Registers DetachAll as a start-up callback of the application.
    ThreadLocalManager();
    virtual ~ThreadLocalManager() = default;

    void Add(ThreadLocalBase* local);
    void Remove(ThreadLocalBase* local);
    // Run once at start-up: from then on thread-locals no longer unregister themselves.
    void DetachAll();

private:
    std::list<ThreadLocalBase*> m_Locals;
    CCriticalSection m_Section;
};

extern template class ThreadLocal<int>;

} // namespace QuonGameSDK4th::Base::Thread
