// The per-window sound devices, by window handle.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/thread/CriticalSection.h"

#include <set>

namespace QuonGameSDK4th::Base::Sound {

class CDirectSoundManager {
public:
    static CDirectSoundManager* GetInstance();

    // Makes the window's device; false (with a message) when the window already has one.
    static bool Initialize(HWND window);
    // Gives the window's device back; nothing when it has none.
    static void Finalize(HWND window);

private:
    std::set<HWND> m_Devices;
    Thread::CCriticalSection m_Section;
};

// Holds the window whose device a frame made, and gives that device back when it goes.
class CDirectSoundFrame {
public:
    CDirectSoundFrame() = default;
    CDirectSoundFrame(const CDirectSoundFrame&) = delete;
    CDirectSoundFrame& operator=(const CDirectSoundFrame&) = delete;
    ~CDirectSoundFrame() { CDirectSoundManager::Finalize(m_Window); }

    void SetWindow(HWND window) { m_Window = window; }

private:
    HWND m_Window = nullptr;
};

} // namespace QuonGameSDK4th::Base::Sound
