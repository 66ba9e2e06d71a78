// A window of the window layer as the device's presentation target.
#include "platform/gpu/WindowTarget.h"

#include "platform/window/Present.h"
#include "platform/window/WindowSystem.h"

#include <utility>

namespace Platform::Gpu {

CWindowTarget::CWindowTarget(Window::WindowHandle window)
    : m_Window(window), m_Mode(Window::GetDisplay().GetDesktopMode()) {}

void CWindowTarget::GetClientSize(int* width, int* height) const {
    const Window::Rect rect = Window::GetWindowRect(m_Window);
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

bool CWindowTarget::LockFrame(int width, int height, FrameRows* rows) {
    Window::FrameRows lent;
    if (!Window::LockFrame(m_Window, width, height, &lent)) {
        return false;
    }
    rows->pixels = lent.pixels;
    rows->pitch = lent.pitch;
    return true;
}

bool CWindowTarget::KeepFrame(int width, int height, FrameRows* rows, std::function<void()> release) {
    Window::FrameRows lent;
    if (!Window::KeepFrame(m_Window, width, height, &lent, std::move(release))) {
        return false;
    }
    rows->pixels = lent.pixels;
    rows->pitch = lent.pitch;
    return true;
}

void CWindowTarget::DropFrame() {
    Window::DropFrame(m_Window);
}

// The window does not wait for the display: the frame loop's timer paces the frames.
void CWindowTarget::ShowFrame(bool) {
    Window::ShowFrame(m_Window);
}

std::uint32_t CWindowTarget::GetDisplayChangeCount() const {
    const Window::DisplayMode mode = Window::GetDisplay().GetDesktopMode();
    if (mode.width != m_Mode.width || mode.height != m_Mode.height || mode.bits != m_Mode.bits) {
        m_Mode = mode;
        ++m_Changes;
    }
    return m_Changes;
}

} // namespace Platform::Gpu
