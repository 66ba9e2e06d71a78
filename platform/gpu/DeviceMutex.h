// The device's re-entrant lock.
#pragma once

#include <atomic>
#include <mutex>

namespace Platform::Gpu {

// A thread that holds it enters again by counting, without a call into the system's mutex: a textured draw
// re-enters the device's lock for each of its dozen settings. Only the holder finds its own mark as the
// owner, so any other thread always takes the mutex.
class CDeviceMutex {
public:
    void lock() {
        const void* self = Self();
        if (m_Owner.load(std::memory_order_relaxed) != self) {
            m_Mutex.lock();
            m_Owner.store(self, std::memory_order_relaxed);
        }
        ++m_Count;
    }
    void unlock() {
        if (--m_Count == 0) {
            m_Owner.store(nullptr, std::memory_order_relaxed);
            m_Mutex.unlock();
        }
    }

private:
    static const void* Self() {
        static thread_local const char mark = 0;
        return &mark;
    }

    std::mutex m_Mutex;
    std::atomic<const void*> m_Owner{nullptr};
    int m_Count = 0;
};

} // namespace Platform::Gpu
