// The registry of applications by thread.
#include "engine/base/appframe/AppManager.h"

#include "engine/base/appframe/AppBase.h"
#include "platform/system/ThreadInfo.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::AppFrame {

using Platform::System::GetCurrentThreadId;
using Thread::CCriticalLock;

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
}

void CAppManager::SetAppBase(IAppBase* base) {
    CCriticalLock lock(&m_Section);
    _CurrentOrNew().base = base;
}

void CAppManager::SetAppFrame(CAppFrame* frame) {
    CCriticalLock lock(&m_Section);
    _CurrentOrNew().frame = frame;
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
}

HWND CAppManager::GetHWnd() {
    IAppBase* base = GetAppBase();
    return base ? base->GetHWnd() : nullptr;
}

IAppBase* CAppManager::GetAppBase() {
    CAppManager* self = GetInstance();
    CCriticalLock lock(&self->m_Section);
    Entry* entry = self->_FindCurrent();
    return entry ? entry->base : nullptr;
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
