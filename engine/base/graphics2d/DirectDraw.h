// The display object of one window and the registry that keeps at most one per window.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/thread/CriticalSection.h"

#include <cstdint>
#include <list>
#include <memory>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// Cooperative-level bits the engine passes.
inline constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
inline constexpr uint32_t DDSCL_NORMAL = 0x8;
inline constexpr uint32_t DDSCL_MULTITHREADED = 0x400;

// The display object of one window: the video-memory query and the owner of off-screen surfaces, which
// live in system memory. Destroying it releases the storage of every surface it made.
class CDirectDraw {
public:
    explicit CDirectDraw(HWND hWnd);
    CDirectDraw(const CDirectDraw&) = delete;
    CDirectDraw& operator=(const CDirectDraw&) = delete;
    virtual ~CDirectDraw();

    // Remembers whether the level is exclusive (DDSCL_FULLSCREEN); always succeeds.
    bool SetCooperativeLevel(uint32_t flags);
    bool IsExclusive() const { return m_Exclusive; }
    HWND GetHWnd() const { return m_hWnd; }
    // The texture memory of the device profile, all of it free.
    bool GetAvailableVidMem(uint32_t* total, uint32_t* free) const;

private:
    HWND m_hWnd;
    bool m_Exclusive = false;
};

class CDirectDrawManager {
public:
    static CDirectDrawManager* GetInstance();
    // Warns about and deletes the objects still held.
    ~CDirectDrawManager();

    // False, with a message, when the window already has one.
    bool Initialize(HWND hWnd);
    // Deletes the window's object, if any.
    void Finalize(HWND hWnd);
    // Null when the window has none.
    CDirectDraw* GetDirectDraw(HWND hWnd);

private:
    std::list<std::unique_ptr<CDirectDraw>> m_DirectDraws;
    Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
