// The input-method holder of a window.
#include "engine/base/appframe/IME.h"

namespace QuonGameSDK4th::Base::AppFrame {

CIME::CIME(HWND window)
    : m_Window(window), m_SavedContext(Platform::Ime::AssociateContext(window, nullptr)) {}

CIME::~CIME() {
    if (m_SavedContext) {
        Platform::Ime::AssociateContext(m_Window, m_SavedContext);
    }
}

void CIME::SwitchOn() {
    if (m_SavedContext) {
        Platform::Ime::AssociateContext(m_Window, m_SavedContext);
        m_SavedContext = nullptr;
    }
}

void CIME::SwitchOff() {
    if (!m_SavedContext) {
        m_SavedContext = Platform::Ime::AssociateContext(m_Window, nullptr);
    }
}

} // namespace QuonGameSDK4th::Base::AppFrame
