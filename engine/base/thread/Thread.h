// Engine threads: start handshake, cooperative stop, interruptible sleep.
#pragma once

#include "engine/base/template/FunctionCallback.h"
#include "engine/base/thread/CriticalSection.h"
#include "engine/base/thread/Event.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace QuonGameSDK4th::Base::Thread {

// Win32-style priorities the engine passes.
constexpr int kThreadPriorityLowest = -2;
constexpr int kThreadPriorityNormal = 0;
constexpr int kThreadPriorityHighest = 2;
constexpr int kThreadPriorityTimeCritical = 15;

class IThread {
public:
    virtual void ThreadProc() = 0;
    virtual bool Start(int priority) = 0;
    virtual void Stop() = 0;
    virtual void RequestStop() = 0;
    virtual int Suspend() = 0;
    virtual int Resume() = 0;
    virtual bool IsRunning() = 0;
    virtual int GetPriority() = 0;
    virtual bool SetPriority(int priority) = 0;
    virtual int32_t GetThreadId() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    virtual ~IThread() = default;
};

// A thread body loops while IsRunning and sleeps through Sleep or waits on an event of its own (whose
// owner then sets it in OnRequestStop). Derived classes stop their thread in their own destructor.
class CThread : public IThread {
public:
    CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    // A thread still attached here is asked to stop and joined (detached when this is that thread).
    ~CThread() override;

    void ThreadProc() override {}
    // Joins a thread still attached, then starts a new one and returns once it is registered.
    // Priority 0 is normal; a failed start leaves the object not running.
    bool Start(int priority) override;
    // Requests the stop and joins; from the thread itself only requests it.
    void Stop() override;
    void RequestStop() override;
    // Threads cannot be suspended from outside here: -1 while a thread is attached, 0 otherwise.
    int Suspend() override;
    int Resume() override;
    bool IsRunning() override { return m_Run.load(); }
    int GetPriority() override;
    bool SetPriority(int priority) override;
    int32_t GetThreadId() override { return m_ThreadId.load(); }
    // Waits on the stop event when called by this thread itself; returns at once otherwise or for 0.
    void Sleep(uint32_t milliseconds) override;

    virtual void OnRequestStop() {}
    // Runs callback (owned from now on) in place of ThreadProc.
    bool StartCallback(Template::function_callback* callback, int priority);
    void SetCallback(Template::function_callback* callback);

private:
    void _ThreadEntry(int priority);

    std::thread m_Handle;
    std::atomic<int32_t> m_ThreadId{-1};
    std::atomic<bool> m_Run{false};
    CEvent m_StartEvent;
    CEventManual m_StopEvent;
    Template::function_callback_obj<void> m_Callback;
    CCriticalSection m_Section;
    int m_Priority = 0;
};

} // namespace QuonGameSDK4th::Base::Thread
