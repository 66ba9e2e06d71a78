// A window of the window layer as the device's presentation target.
#pragma once

#include "platform/gpu/PresentTarget.h"
#include "platform/window/Display.h"
#include "platform/window/WindowHandle.h"

#include <cstdint>

namespace Platform::Gpu {

// Frames are written into what the window shows (its own surface, or a streaming texture scaled to it); call
// Present on the window's own thread. A change of the desktop's mode (size or colour depth) counts as a
// display change. The target must outlive the devices made for it.
class CWindowTarget : public IPresentTarget {
public:
    explicit CWindowTarget(Window::WindowHandle window);

    void GetClientSize(int* width, int* height) const override;
    bool LockFrame(int width, int height, FrameRows* rows) override;
    bool KeepFrame(int width, int height, FrameRows* rows, std::function<void()> release) override;
    void DropFrame() override;
    void ShowFrame(bool vsync) override;
    std::uint32_t GetDisplayChangeCount() const override;

private:
    Window::WindowHandle m_Window;
    mutable Window::DisplayMode m_Mode;
    mutable std::uint32_t m_Changes = 0;
};

} // namespace Platform::Gpu
