// Keeps the input method away from a window while it exists.
#pragma once

#include "engine/base/appframe/WindowHandle.h"
#include "platform/ime/InputContext.h"

namespace QuonGameSDK4th::Base::AppFrame {

class CIME {
public:
    // Switches the window's input method off and keeps its context.
    explicit CIME(HWND window);
    CIME(const CIME&) = delete;
    CIME& operator=(const CIME&) = delete;
    // Puts the kept context back.
    virtual ~CIME();

    // The text box switches the input method on by giving the context back, and off by taking it again.
    void SwitchOn();
    void SwitchOff();
    bool IsOn() const { return m_SavedContext == nullptr; }

private:
    HWND m_Window;
    Platform::Ime::InputContext m_SavedContext;
};

} // namespace QuonGameSDK4th::Base::AppFrame
