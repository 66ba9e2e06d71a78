// What the device needs of the window it presents into; the window layer implements it.
#pragma once

#include <cstdint>

namespace Platform::Gpu {

// One presented picture: X8R8G8B8 pixels, top row first, valid only during the call.
struct Frame {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;      // bytes from one row to the next
    bool vsync = false; // the device was set up to wait for the display: the window paces the frame
};

class IPresentTarget {
public:
    virtual ~IPresentTarget() = default;

    // The client area in pixels; a windowed back buffer of size 0 takes it.
    virtual void GetClientSize(int* width, int* height) const = 0;

    // Shows the frame scaled to the window.
    virtual void PresentFrame(const Frame& frame) = 0;

    // Counts display-mode and colour-depth changes; a change since the device's last creation or reset
    // loses the device, as the display driver does on such a change.
    virtual std::uint32_t GetDisplayChangeCount() const = 0;
};

} // namespace Platform::Gpu
