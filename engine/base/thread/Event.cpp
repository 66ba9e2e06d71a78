// Events over a mutex and a condition variable.
#include "engine/base/thread/Event.h"

namespace QuonGameSDK4th::Base::Thread {

CEvent::CEvent() {
    _Create(false);
}

CEvent::~CEvent() {
    Close();
}

bool CEvent::Create() {
    return _Create(false);
}

bool CEvent::_Create(bool manualReset) {
    Close();
    auto handle = std::make_shared<Handle>(manualReset);
    std::lock_guard<std::mutex> hold(m_HandleLock);
    m_Handle = std::move(handle);
    return true;
}

void CEvent::Close() {
    std::lock_guard<std::mutex> hold(m_HandleLock);
    m_Handle.reset();
}

std::shared_ptr<CEvent::Handle> CEvent::_GetHandle() const {
    std::lock_guard<std::mutex> hold(m_HandleLock);
    return m_Handle;
}

void CEvent::Set() {
    CCriticalLock lock(&m_Section);
    if (auto handle = _GetHandle()) {
        {
            std::lock_guard<std::mutex> hold(handle->lock);
            handle->signalled = true;
        }
        if (handle->manual) {
            handle->changed.notify_all();
        } else {
            handle->changed.notify_one();
        }
    }
    m_Flag = true;
}

void CEvent::Reset() {
    CCriticalLock lock(&m_Section);
    if (auto handle = _GetHandle()) {
        std::lock_guard<std::mutex> hold(handle->lock);
        handle->signalled = false;
    }
    m_Flag = false;
}

uint32_t CEvent::Wait(uint32_t milliseconds) {
    // A waiter keeps the handle alive even if the event is closed meanwhile.
    const std::shared_ptr<Handle> handle = _GetHandle();
    if (!handle) {
        return kWaitFailed;
    }
    std::unique_lock<std::mutex> hold(handle->lock);
    const auto ready = [&handle] { return handle->signalled; };
    if (milliseconds == kInfinite) {
        handle->changed.wait(hold, ready);
    } else if (!handle->changed.wait_for(hold, std::chrono::milliseconds(milliseconds), ready)) {
        return kWaitTimeout;
    }
    if (!handle->manual) {
        handle->signalled = false;
    }
    return kWaitObject0;
}

bool CEvent::IsSet() {
    CCriticalLock lock(&m_Section);
    return m_Flag;
}

CEventManual::CEventManual() {
    _Create(true);
}

bool CEventManual::Create() {
    return _Create(true);
}

} // namespace QuonGameSDK4th::Base::Thread
