// The game's window: maximising means full screen, minimising or losing the focus in full screen returns the
// desktop to its mode, and a caption strip appears when the pointer touches the top of a full screen.
#pragma once

#include "engine/base/appframe/Window.h"

namespace QuonGameSDK4th::Base::AppFrame {

class CGameWindow : public CWindow {
public:
    ~CGameWindow() override;

    bool Create(CWindowInfo& info) override;
    void Destroy() override;
    // Windowed: the window's own activation; full screen: the window's or the caption strip's.
    bool IsActive() override;
    LRESULT WndProc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) override;
    bool SetFullScreen(int bits) override;

    // Called after every switch with the new full-screen colour depth (0 windowed).
    virtual void OnFullScreenChanged(int bits);

protected:
    LRESULT _OnWindowMessage(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
    LRESULT _OnSysCommand(WPARAM command);
    LRESULT _OnCaptionStripMessage(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
    void _ShowCaptionStrip();
    void _HideCaptionStrip();
    void _DestroyCaptionStrip();

    bool m_MinimisedFromFullScreen = false;
    int32_t m_MinimisedBits = 0;
    bool m_CaptionStripShown = false;
    bool m_FirstErase = false;
    HWND m_CaptionStrip = nullptr;
    int32_t m_CaptionStripWidth = 0;
    int32_t m_CaptionStripHeight = 0;
    bool m_Active = false;
    bool m_CaptionStripActive = false;
};

} // namespace QuonGameSDK4th::Base::AppFrame
