// The application object's base: binds the frame to its thread's application base, window and sound device.
#pragma once

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/WindowHandle.h"
#include "engine/base/sound/DirectSoundManager.h"

namespace QuonGameSDK4th::Base::AppFrame {

class IAppFrame {
public:
    virtual void Run() = 0;
    virtual void Start() = 0;
    virtual void Close() = 0;
    virtual void ForceClose() = 0;
    virtual bool IsRunning() = 0;
    virtual void RequestStop() = 0;
    virtual IAppBase* GetAppBase() = 0;
    virtual HWND GetHWnd() = 0;
    virtual bool SetFullScreen(int bits) = 0;
    virtual bool IsColorDepthSupported(int bits) = 0;
    virtual bool IsFullScreen() = 0;
    virtual int GetFullScreenBits() = 0;
    virtual ~IAppFrame() = default;
};

// Lives on the application's thread inside MainLoop.
class CAppFrame : public IAppFrame {
public:
    CAppFrame();
    CAppFrame(const CAppFrame&) = delete;
    CAppFrame& operator=(const CAppFrame&) = delete;
    ~CAppFrame() override;

    // Sleeps 20 ms a round while the application runs; the game's object replaces it with its main loop.
    void Run() override;
    void Start() override;
    void Close() override;
    void ForceClose() override;
    bool IsRunning() override;
    void RequestStop() override;
    IAppBase* GetAppBase() override { return m_AppBase; }
    HWND GetHWnd() override { return m_HWnd; }
    bool SetFullScreen(int bits) override;
    // 0 always; 16, 24 and 32 as the window found them when the frame was built; anything else false.
    bool IsColorDepthSupported(int bits) override;
    bool IsFullScreen() override;
    int GetFullScreenBits() override;

private:
    IWindow* _GetWindow();

    IAppBase* m_AppBase = nullptr;
    HWND m_HWnd = nullptr;
    bool m_FullScreen16 = false;
    bool m_FullScreen24 = false;
    bool m_FullScreen32 = false;
    Sound::CDirectSoundFrame m_DirectSoundFrame;
};

} // namespace QuonGameSDK4th::Base::AppFrame
