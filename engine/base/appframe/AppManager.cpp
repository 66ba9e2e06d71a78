// The registry of applications by thread.
#include "engine/base/appframe/AppManager.h"

#include "engine/base/appframe/AppBase.h"
#include "platform/system/ThreadInfo.h"

#include <algorithm>
#include <atomic>

namespace QuonGameSDK4th::Base::AppFrame {

using Platform::System::GetCurrentThreadId;
using Thread::CCriticalLock;

namespace {

// Moved on, under the registry's lock, by every change of the entries: a thread's application is looked
// up on every draw, and its thread keeps the answer until the entries change.
std::atomic<uint64_t> g_EntriesVersion{1};

struct KnownBase {
    uint64_t version = 0;
    IAppBase* base = nullptr;
};

thread_local KnownBase t_KnownBase;

void EntriesChanged() {
    g_EntriesVersion.fetch_add(1, std::memory_order_release);
}

} // namespace

CAppManager* CAppManager::GetInstance() {
    // Never destroyed: threads that end while the process exits still reach it.
    static CAppManager* instance = new CAppManager;
    return instance;
}

CAppManager::Entry* CAppManager::_FindCurrent() {
    const uint32_t self = GetCurrentThreadId();
    for (Entry& entry : m_Entries) {
        if (entry.ownerThreadId == self ||
            std::find(entry.attachedThreadIds.begin(), entry.attachedThreadIds.end(), self) !=
                entry.attachedThreadIds.end()) {
            return &entry;
        }
    }
    return nullptr;
}

CAppManager::Entry& CAppManager::_CurrentOrNew() {
    if (Entry* entry = _FindCurrent()) {
        return *entry;
    }
    Entry& entry = m_Entries.emplace_back();
    entry.ownerThreadId = GetCurrentThreadId();
    return entry;
}

void CAppManager::_RemoveEmpty() {
    m_Entries.remove_if([](const Entry& entry) { return !entry.base && !entry.frame; });
    EntriesChanged();
}

void CAppManager::SetAppBase(IAppBase* base) {
    CCriticalLock lock(&m_Section);
    _CurrentOrNew().base = base;
    EntriesChanged();
}

void CAppManager::SetAppFrame(CAppFrame* frame) {
    CCriticalLock lock(&m_Section);
    _CurrentOrNew().frame = frame;
    EntriesChanged();
}

void CAppManager::ClearAppBase(IAppBase* base) {
    CCriticalLock lock(&m_Section);
    for (Entry& entry : m_Entries) {
        if (entry.base == base) {
            entry.base = nullptr;
            break;
        }
    }
    _RemoveEmpty();
}

void CAppManager::ClearAppFrame(CAppFrame* frame) {
    CCriticalLock lock(&m_Section);
    for (Entry& entry : m_Entries) {
        if (entry.frame == frame) {
            entry.frame = nullptr;
            break;
        }
    }
    _RemoveEmpty();
}

void CAppManager::AttachThread(uint32_t ownerThreadId) {
    CCriticalLock lock(&m_Section);
    const uint32_t self = GetCurrentThreadId();
    for (Entry& entry : m_Entries) {
        if (entry.ownerThreadId == ownerThreadId) {
            entry.attachedThreadIds.push_back(self);
        }
    }
    EntriesChanged();
}

HWND CAppManager::GetHWnd() {
    IAppBase* base = GetAppBase();
    return base ? base->GetHWnd() : nullptr;
}

IAppBase* CAppManager::GetAppBase() {
    KnownBase& known = t_KnownBase;
    if (known.version == g_EntriesVersion.load(std::memory_order_acquire)) {
        return known.base;
    }
    CAppManager* self = GetInstance();
    CCriticalLock lock(&self->m_Section);
    Entry* entry = self->_FindCurrent();
    known = {g_EntriesVersion.load(std::memory_order_relaxed), entry ? entry->base : nullptr};
    return known.base;
}

void CAppManager::AddWinMsgHook(IWinMsgHook* hook) {
    IAppBase* base = GetAppBase();
    if (base && base->GetWindow()) {
        base->GetWindow()->AddWinMsgHook(hook);
    }
}

void CAppManager::RemoveWinMsgHook(IWinMsgHook* hook) {
    IAppBase* base = GetAppBase();
    if (base && base->GetWindow()) {
        base->GetWindow()->RemoveWinMsgHook(hook);
    }
}

} // namespace QuonGameSDK4th::Base::AppFrame
