// The process-wide registry that maps threads to their application base and frame.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/thread/CriticalSection.h"

#include <cstdint>
#include <list>

namespace QuonGameSDK4th::Base::AppFrame {

class IAppBase;
class CAppFrame;
class IWinMsgHook;

class CAppManager {
public:
    static CAppManager* GetInstance();

    // The calling thread's entry gets the base or frame; a new entry is made when it has none.
    void SetAppBase(IAppBase* base);
    void SetAppFrame(CAppFrame* frame);
    // The first entry holding it loses it; an entry holding neither is removed.
    void ClearAppBase(IAppBase* base);
    void ClearAppFrame(CAppFrame* frame);
    // The calling thread joins every application owned by that thread (worker threads call it at start).
    void AttachThread(uint32_t ownerThreadId);

    // Of the calling thread's application; null on a thread that belongs to none.
    static HWND GetHWnd();
    static IAppBase* GetAppBase();
    // On the window of the calling thread's application; nothing without one.
    static void AddWinMsgHook(IWinMsgHook* hook);
    static void RemoveWinMsgHook(IWinMsgHook* hook);

private:
    struct Entry {
        uint32_t ownerThreadId = 0;
        IAppBase* base = nullptr;
        CAppFrame* frame = nullptr;
        std::list<uint32_t> attachedThreadIds;
    };

    Entry* _FindCurrent();
    Entry& _CurrentOrNew();
    void _RemoveEmpty();

    Thread::CCriticalSection m_Section;
    std::list<Entry> m_Entries;
};

} // namespace QuonGameSDK4th::Base::AppFrame
