// The background loader that opens files named ahead of their use, one at a time, at the lowest priority.
#pragma once

#include "engine/base/file/File.h"
#include "engine/base/thread/CriticalSection.h"
#include "engine/base/thread/Event.h"
#include "engine/base/thread/Thread.h"

#include <cstdint>
#include <list>
#include <string>

namespace QuonGameSDK4th::Base::File {

class CFilePool : public Thread::CThread {
public:
    // Built on first use (which starts the loader) and destroyed at process exit.
    static CFilePool& GetInstance();

    // Starts the loader thread, attached to the application of the thread that builds the pool.
    CFilePool();
    ~CFilePool() override;

    void ThreadProc() override;
    void OnRequestStop() override;

    // Queues a name (byte for byte: another letter case is another name) unless it is queued already;
    // false only for an empty name. The pool keeps the file open until it is released; nobody else gets it.
    bool Preload(const std::string& name);
    // Closes and forgets every preloaded entry, loaded or not; a load in progress is waited for.
    void ReleasePreloaded();
    void ReleaseAll();

    // Whether the loader has processed the name (opened or failed to open it).
    bool IsLoaded(const std::string& name);
    size_t GetEntryCount();

private:
    struct Entry {
        bool preload = true;
        bool loaded = false;
        std::string name;
        CFileImpl file;
    };

    std::list<Entry> m_Entries;
    Thread::CCriticalSection m_Section;
    Thread::CEventManual m_WorkEvent;
    uint32_t m_OwnerThreadId;
};

} // namespace QuonGameSDK4th::Base::File
