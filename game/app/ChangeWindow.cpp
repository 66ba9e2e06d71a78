// The listeners of window changes.
#include "game/app/ChangeWindow.h"

#include <algorithm>

using QuonGameSDK4th::Base::Thread::CCriticalLock;

CChangeWindowManager* CChangeWindowManager::GetInstance() {
    // Built once under the language's static-initialisation lock, gone at process exit.
    static CChangeWindowManager instance;
    return &instance;
}

void CChangeWindowManager::AddListener(IChangeWindow* listener) {
    CCriticalLock lock(&m_Section);
    if (m_Notifying || std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end()) {
        return;
    }
    m_Listeners.push_back(listener);
}

void CChangeWindowManager::RemoveListener(IChangeWindow* listener) {
    CCriticalLock lock(&m_Section);
    // _Notify is walking the list at this point, and erasing the listener being told would
    // invalidate its iterator.
    if (m_Notifying) {
        return;
    }
    const auto found = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
    if (found != m_Listeners.end()) {
        m_Listeners.erase(found);
    }
}

// The notice is a pointer to a member of IChangeWindow, which lets the three public notices share
// one loop.
template <typename Notice> void CChangeWindowManager::_Notify(Notice notice) {
    // Held through all the callbacks, so a listener added or removed by another thread waits for
    // the notice to finish and is then handled, not ignored.
    CCriticalLock lock(&m_Section);
    m_Notifying = true;
    for (IChangeWindow* listener : m_Listeners) {
        (listener->*notice)();
    }
    m_Notifying = false;
}

void CChangeWindowManager::NotifyBeforeChange() { _Notify(&IChangeWindow::OnBeforeChange); }
void CChangeWindowManager::NotifyAfterChange() { _Notify(&IChangeWindow::OnAfterChange); }
void CChangeWindowManager::NotifyChangeEnd() { _Notify(&IChangeWindow::OnChangeEnd); }
