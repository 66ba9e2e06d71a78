// The interval timer thread.
#include "engine/base/timer/IntervalTimer.h"

#include "platform/system/Clock.h"

namespace QuonGameSDK4th::Base::Timer {

using Platform::System::TimeGetTime;
using Thread::CCriticalLock;

namespace {

constexpr uint32_t kIdleWait = 50;

} // namespace

CIntervalTimer::CIntervalTimer() {
    Start(Thread::kThreadPriorityNormal);
    SetPriority(Thread::kThreadPriorityHighest);
}

CIntervalTimer::~CIntervalTimer() {
    RemoveAll();
    // Joined before the lists go: the thread may be inside a callback, walking them.
    Stop();
    CCriticalLock lock(&m_Section);
    _Merge();
}

int32_t CIntervalTimer::Add(Template::function_callback* callback, uint32_t firstDelay, uint32_t interval,
                            int32_t count) {
    if (!callback) {
        return 0;
    }
    CCriticalLock lock(&m_Section);
    // Ids never take 0 (failure), -1 or -2.
    ++m_IdCounter;
    if (m_IdCounter == -2 || m_IdCounter == -1) {
        m_IdCounter = 1;
    }
    Entry& entry = m_NewEntries.emplace_back();
    entry.id = m_IdCounter;
    entry.callback.Set(callback);
    entry.firstDelay = firstDelay;
    entry.interval = interval;
    entry.count = count;
    entry.timeMark = TimeGetTime();
    m_WakeEvent.Set();
    return entry.id;
}

void CIntervalTimer::Remove(int32_t id) {
    CCriticalLock lock(&m_Section);
    for (std::list<Entry>* list : {&m_Entries, &m_NewEntries}) {
        for (Entry& entry : *list) {
            if (entry.id == id) {
                entry.alive = false;
                break;
            }
        }
    }
    m_WakeEvent.Set();
}

void CIntervalTimer::RemoveAll() {
    CCriticalLock lock(&m_Section);
    for (std::list<Entry>* list : {&m_Entries, &m_NewEntries}) {
        for (Entry& entry : *list) {
            entry.alive = false;
        }
    }
    m_WakeEvent.Set();
}

void CIntervalTimer::Pause(int32_t id) {
    CCriticalLock lock(&m_Section);
    for (std::list<Entry>* list : {&m_Entries, &m_NewEntries}) {
        for (Entry& entry : *list) {
            if (entry.id == id && !entry.paused) {
                entry.paused = true;
                entry.pauseBegan = TimeGetTime();
                break;
            }
        }
    }
    m_WakeEvent.Set();
}

void CIntervalTimer::Resume(int32_t id) {
    CCriticalLock lock(&m_Section);
    for (std::list<Entry>* list : {&m_Entries, &m_NewEntries}) {
        for (Entry& entry : *list) {
            if (entry.id == id && entry.paused) {
                entry.paused = false;
                entry.timeMark += TimeGetTime() - entry.pauseBegan;
            }
        }
    }
    m_WakeEvent.Set();
}

bool CIntervalTimer::_Contains(int32_t id) {
    CCriticalLock lock(&m_Section);
    for (std::list<Entry>* list : {&m_Entries, &m_NewEntries}) {
        for (const Entry& entry : *list) {
            if (entry.id == id) {
                return true;
            }
        }
    }
    return false;
}

void CIntervalTimer::WaitRemoved(int32_t id) {
    while (_Contains(id)) {
        Platform::System::Sleep(0);
    }
}

void CIntervalTimer::_Merge() {
    m_Entries.remove_if([](const Entry& entry) { return !entry.alive; });
    for (Entry& entry : m_NewEntries) {
        if (entry.alive) {
            m_Entries.push_back(std::move(entry));
        }
    }
    m_NewEntries.clear();
}

void CIntervalTimer::ThreadProc() {
    while (IsRunning()) {
        uint32_t wait = kIdleWait;
        CCriticalLock lock(&m_Section);
        _Merge();
        for (Entry& entry : m_Entries) {
            if (!entry.alive || entry.paused) {
                continue;
            }
            const uint32_t now = TimeGetTime();
            const uint32_t period = entry.callsMade > 0 ? entry.interval : entry.firstDelay;
            if (now - entry.timeMark < period) {
                if (period + entry.timeMark - now <= wait) {
                    wait = 1;
                }
                continue;
            }
            entry.timeMark = now;
            // The list may grow meanwhile; a std::list keeps this entry where it is.
            Template::function_callback_obj<void> callback = entry.callback;
            lock.Leave();
            callback.Call();
            lock.Enter();
            ++entry.callsMade;
            if (entry.count != 0 && entry.callsMade >= entry.count) {
                entry.alive = false;
            } else if (TimeGetTime() - now <= entry.interval + wait) {
                wait = 1;
            }
        }
        _Merge();
        lock.Leave();
        m_WakeEvent.Wait(wait);
    }
}

void CIntervalTimer::OnRequestStop() {
    m_WakeEvent.Set();
}

} // namespace QuonGameSDK4th::Base::Timer
