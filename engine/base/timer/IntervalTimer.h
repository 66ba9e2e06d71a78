// A thread that calls registered callbacks after a first delay and then at an interval.
#pragma once

#include "engine/base/template/FunctionCallback.h"
#include "engine/base/thread/CriticalSection.h"
#include "engine/base/thread/Event.h"
#include "engine/base/thread/Thread.h"

#include <cstdint>
#include <list>

namespace QuonGameSDK4th::Base::Timer {

class IIntervalTimer {
public:
    // Takes ownership of callback. count 0 calls it endlessly. Returns the entry's id, 0 for a null callback.
    virtual int32_t Add(Template::function_callback* callback, uint32_t firstDelay, uint32_t interval,
                        int32_t count) = 0;
    virtual void Remove(int32_t id) = 0;
    virtual void RemoveAll() = 0;
    virtual void Pause(int32_t id) = 0;
    // Moves the next call on by the time spent paused.
    virtual void Resume(int32_t id) = 0;
    // Returns once the timer's thread has dropped the entry.
    virtual void WaitRemoved(int32_t id) = 0;
    virtual ~IIntervalTimer() = default;
};

// Runs at the highest priority, sleeping in 50 ms steps and polling every millisecond while an entry is
// due soon. Callbacks run on its thread without its lock held, so they may add and remove entries.
class CIntervalTimer : public IIntervalTimer, public Thread::CThread {
public:
    CIntervalTimer();
    ~CIntervalTimer() override;

    int32_t Add(Template::function_callback* callback, uint32_t firstDelay, uint32_t interval,
                int32_t count) override;
    void Remove(int32_t id) override;
    void RemoveAll() override;
    void Pause(int32_t id) override;
    void Resume(int32_t id) override;
    // The thread's own resume stays callable beside the entries' one.
    using Thread::CThread::Resume;
    void WaitRemoved(int32_t id) override;

    void ThreadProc() override;
    void OnRequestStop() override;

private:
    struct Entry {
        bool alive = true;
        int32_t id = 0;
        Template::function_callback_obj<void> callback;
        uint32_t firstDelay = 0;
        uint32_t interval = 0;
        int32_t count = 0;
        uint32_t timeMark = 0;
        int32_t callsMade = 0;
        bool paused = false;
        uint32_t pauseBegan = 0;
    };

    void _Merge();
    bool _Contains(int32_t id);

    std::list<Entry> m_Entries;
    std::list<Entry> m_NewEntries;
    int32_t m_IdCounter = 1;
    Thread::CEvent m_WakeEvent;
    Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::Base::Timer
