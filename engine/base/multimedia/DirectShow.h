// The movie system's record of each window: registering a window initialises COM on the registering thread.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/thread/CriticalSection.h"

#include <vector>

namespace QuonGameSDK4th::Base::Multimedia {

class CDirectShow {
public:
    explicit CDirectShow(HWND window);
    CDirectShow(const CDirectShow&) = delete;
    CDirectShow& operator=(const CDirectShow&) = delete;
    // Releases the COM count of the thread that deletes it.
    ~CDirectShow();

    HWND GetKey() const { return m_Key; }

private:
    HWND m_Key;
};

// Records stay until the manager goes at process exit.
class CDirectShowManager {
public:
    static CDirectShowManager* GetInstance();
    // Registers the window once; always true.
    static bool Initialize(HWND window);
    static CDirectShow* Find(HWND window);

    CDirectShowManager() = default;
    CDirectShowManager(const CDirectShowManager&) = delete;
    CDirectShowManager& operator=(const CDirectShowManager&) = delete;
    ~CDirectShowManager();

    bool Add(HWND window);
    CDirectShow* Get(HWND window);

private:
    std::vector<CDirectShow*> m_List;
    Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::Base::Multimedia
