// Window-message hooks, called in order until one handles the message.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/thread/CriticalSection.h"
#include "platform/window/WindowSystem.h"

#include <cstdint>
#include <vector>

namespace QuonGameSDK4th::Base::AppFrame {

class IWinMsgHook {
public:
    // Non-zero: handled, and that value is the window procedure's result.
    virtual LRESULT OnWinMsg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) = 0;
    virtual ~IWinMsgHook() = default;
};

class CWinMsgHookList {
public:
    CWinMsgHookList() = default;
    CWinMsgHookList(const CWinMsgHookList&) = delete;
    CWinMsgHookList& operator=(const CWinMsgHookList&) = delete;
    virtual ~CWinMsgHookList() = default;

    // A hook added twice is called twice.
    virtual void Add(IWinMsgHook* hook);
    // Takes out every occurrence.
    virtual void Remove(IWinMsgHook* hook);
    virtual void Clear();
    // The first non-zero answer of the hooks, in the order they were added; otherwise 0 without callDefault,
    // else the previous procedure's (or the default processing's) answer, outside the list's lock.
    virtual LRESULT Dispatch(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam,
                             Platform::Window::MessageProc previous, bool callDefault);

private:
    std::vector<IWinMsgHook*> m_Hooks;
    Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::Base::AppFrame
