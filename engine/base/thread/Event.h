// Auto-reset and manual-reset events with time-outs, with the wait results of the system.
#pragma once

#include "engine/base/thread/CriticalSection.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace QuonGameSDK4th::Base::Thread {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;
constexpr uint32_t kWaitObject0 = 0;
constexpr uint32_t kWaitTimeout = 258;
constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;

class IEvent {
public:
    virtual void Set() = 0;
    virtual void Reset() = 0;
    // 0 when signalled, 258 on time-out, 0xFFFFFFFF on a closed event; kInfinite waits for ever.
    virtual uint32_t Wait(uint32_t milliseconds) = 0;
    // The value of the last Set or Reset; a waiter consuming an auto-reset signal does not change it.
    virtual bool IsSet() = 0;
    virtual ~IEvent() = default;
    virtual const void* GetHandle() const = 0;
};

// Auto-reset: one Set releases one waiter. Created unsignalled.
class CEvent : public IEvent {
public:
    CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;
    ~CEvent() override;

    void Set() override;
    void Reset() override;
    uint32_t Wait(uint32_t milliseconds) override;
    bool IsSet() override;
    const void* GetHandle() const override { return m_Handle.get(); }

    virtual bool Create();
    void Close();

protected:
    struct Handle {
        explicit Handle(bool manualReset) : manual(manualReset) {}
        std::mutex lock;
        std::condition_variable changed;
        bool signalled = false;
        const bool manual;
    };

    bool _Create(bool manualReset);

private:
    std::shared_ptr<Handle> _GetHandle() const;

    std::shared_ptr<Handle> m_Handle;
    mutable std::mutex m_HandleLock;
    bool m_Flag = false;
    CCriticalSection m_Section;
};

// Manual-reset: stays signalled, releasing every waiter, until Reset.
class CEventManual : public CEvent {
public:
    CEventManual();
    bool Create() override;
};

} // namespace QuonGameSDK4th::Base::Thread
