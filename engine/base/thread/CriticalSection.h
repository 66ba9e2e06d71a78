// The engine's re-entrant lock with misuse detection, and its scoped holder.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace QuonGameSDK4th::Base::Thread {

class ICriticalSection {
public:
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual ~ICriticalSection() = default;
};

// Re-entrant. Leaving a section this thread has not entered is reported and changes nothing.
class CCriticalSection : public ICriticalSection {
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    // A section still entered by this thread is reported and left as often as it was entered.
    ~CCriticalSection() override;

    void Enter() override;
    void Leave() override;

    // Entries minus leaves of the owning thread.
    int32_t GetEnterCount() const { return m_EnterCount; }

private:
    std::mutex m_Mutex;
    std::atomic<uint32_t> m_Owner{0};
    int32_t m_EnterCount = 0;
};

// Enters at construction and leaves at destruction as often as it entered. A null section is reported;
// the holder then only counts.
class CCriticalLock {
public:
    explicit CCriticalLock(ICriticalSection* section);
    CCriticalLock(const CCriticalLock&) = delete;
    CCriticalLock& operator=(const CCriticalLock&) = delete;
    virtual ~CCriticalLock();

    virtual void Enter();
    // Code that must wait inside a locked region leaves, waits, and enters again.
    virtual void Leave();

private:
    ICriticalSection* m_Section;
    int32_t m_EnterCount = 0;
};

} // namespace QuonGameSDK4th::Base::Thread
