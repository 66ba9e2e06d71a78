// The process-wide registry of running engine threads, through which every thread is stopped and joined.
#pragma once

#include "engine/base/thread/CriticalSection.h"
#include "engine/base/thread/Event.h"

#include <list>

namespace QuonGameSDK4th::Base::Thread {

class IThread;

class IThreadManager {
public:
    // Asks every registered thread to stop and waits until all have ended; only the first call does it.
    virtual bool StopAll() = 0;
    // Blocks until no thread is registered.
    virtual void WaitAll() = 0;
    virtual void AddThread(IThread* thread) = 0;
    virtual void RemoveThread(IThread* thread) = 0;
    virtual ~IThreadManager() = default;
};

class CThreadManager : public IThreadManager {
public:
    static CThreadManager* GetInstance();

    CThreadManager();

    // False at once on every call after the first. Returns when no thread is left, or when the caller
    // is the last one registered.
    bool StopAll() override;
    void WaitAll() override;
    void AddThread(IThread* thread) override;
    void RemoveThread(IThread* thread) override;

private:
    std::list<IThread*> m_Threads;
    CEvent m_StopAllChanged;
    CEvent m_WaitAllChanged;
    CCriticalSection m_ListSection;
    bool m_StopAllBegun = false;
    CCriticalSection m_FlagSection;
};

} // namespace QuonGameSDK4th::Base::Thread
