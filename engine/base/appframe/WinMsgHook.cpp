// The window-message hook list.
#include "engine/base/appframe/WinMsgHook.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::AppFrame {

void CWinMsgHookList::Add(IWinMsgHook* hook) {
    Thread::CCriticalLock lock(&m_Section);
    m_Hooks.push_back(hook);
}

void CWinMsgHookList::Remove(IWinMsgHook* hook) {
    Thread::CCriticalLock lock(&m_Section);
    m_Hooks.erase(std::remove(m_Hooks.begin(), m_Hooks.end(), hook), m_Hooks.end());
}

void CWinMsgHookList::Clear() {
    Thread::CCriticalLock lock(&m_Section);
    m_Hooks.clear();
}

LRESULT CWinMsgHookList::Dispatch(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam,
                                  Platform::Window::MessageProc previous, bool callDefault) {
    {
        Thread::CCriticalLock lock(&m_Section);
        // By index: a hook may add another while it runs (the lock is re-entrant on this thread).
        for (size_t i = 0; i < m_Hooks.size(); ++i) {
            if (const LRESULT result = m_Hooks[i]->OnWinMsg(window, message, wparam, lparam)) {
                return result;
            }
        }
    }
    if (!callDefault) {
        return 0;
    }
    if (previous) {
        return Platform::Window::CallWindowProc(previous, window, message, wparam, lparam);
    }
    return Platform::Window::DefWindowProc(window, message, wparam, lparam);
}

} // namespace QuonGameSDK4th::Base::AppFrame
