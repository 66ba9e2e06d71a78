// The file-pool loader.
#include "engine/base/file/FilePool.h"

#include "engine/base/appframe/AppManager.h"
#include "platform/system/ThreadInfo.h"

namespace QuonGameSDK4th::Base::File {
namespace {

constexpr uint32_t kRoundPauseMilliseconds = 5;

} // namespace

CFilePool& CFilePool::GetInstance() {
    static CFilePool instance;
    return instance;
}

CFilePool::CFilePool() : m_OwnerThreadId(Platform::System::GetCurrentThreadId()) {
    m_WorkEvent.Reset();
    Start(Thread::kThreadPriorityLowest);
}

CFilePool::~CFilePool() {
    {
        Thread::CCriticalLock lock(&m_Section);
        RequestStop();
        m_WorkEvent.Set();
    }
    ReleaseAll();
    Stop();
}

void CFilePool::ThreadProc() {
    AppFrame::CAppManager::GetInstance()->AttachThread(m_OwnerThreadId);
    while (IsRunning()) {
        {
            Thread::CCriticalLock lock(&m_Section);
            bool loadedOne = false;
            bool anyLeft = false;
            for (Entry& entry : m_Entries) {
                if (entry.loaded) {
                    continue;
                }
                if (loadedOne) {
                    anyLeft = true;
                    break;
                }
                entry.file.Load(entry.name);
                entry.loaded = true;
                loadedOne = true;
            }
            if (IsRunning() && !anyLeft) {
                m_WorkEvent.Reset();
            }
        }
        m_WorkEvent.Wait(Thread::kInfinite);
        Sleep(kRoundPauseMilliseconds);
    }
}

void CFilePool::OnRequestStop() {
    m_WorkEvent.Set();
}

bool CFilePool::Preload(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    Thread::CCriticalLock lock(&m_Section);
    for (const Entry& entry : m_Entries) {
        if (entry.name == name) {
            return true;
        }
    }
    Entry& entry = m_Entries.emplace_back();
    entry.name = name;
    m_WorkEvent.Set();
    return true;
}

void CFilePool::ReleasePreloaded() {
    Thread::CCriticalLock lock(&m_Section);
    m_Entries.remove_if([](const Entry& entry) { return entry.preload; });
}

void CFilePool::ReleaseAll() {
    Thread::CCriticalLock lock(&m_Section);
    m_Entries.clear();
}

bool CFilePool::IsLoaded(const std::string& name) {
    Thread::CCriticalLock lock(&m_Section);
    for (const Entry& entry : m_Entries) {
        if (entry.name == name) {
            return entry.loaded;
        }
    }
    return false;
}

size_t CFilePool::GetEntryCount() {
    Thread::CCriticalLock lock(&m_Section);
    return m_Entries.size();
}

} // namespace QuonGameSDK4th::Base::File
