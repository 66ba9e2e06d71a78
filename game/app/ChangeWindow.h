// The listeners of window changes and their process-wide list.
#pragma once

#include "engine/base/thread/CriticalSection.h"

#include <list>

// Screens holding device resources release them before a window change and rebuild them after it.
class IChangeWindow {
public:
    virtual void OnBeforeChange() = 0;
    virtual void OnAfterChange() = 0;
    virtual void OnChangeEnd() {}
    virtual ~IChangeWindow() = default;
};

// Listeners are told in order of addition. Adding or removing during a notice is ignored, so a listener
// that re-adds itself while rebuilding keeps its earlier place.
class CChangeWindowManager {
public:
    static CChangeWindowManager* GetInstance();

    CChangeWindowManager(const CChangeWindowManager&) = delete;
    CChangeWindowManager& operator=(const CChangeWindowManager&) = delete;

    // A listener already in the list is kept once.
    void AddListener(IChangeWindow* listener);
    // The first entry equal to the listener goes; an absent one changes nothing.
    void RemoveListener(IChangeWindow* listener);

    void NotifyBeforeChange();
    void NotifyAfterChange();
    void NotifyChangeEnd();

private:
    CChangeWindowManager() = default;
    template <typename Notice> void _Notify(Notice notice);

    std::list<IChangeWindow*> m_Listeners;
    bool m_Notifying = false;
    QuonGameSDK4th::Base::Thread::CCriticalSection m_Section;
};
