// What the device needs of the window it presents into; the window layer implements it.
#pragma once

#include <cstdint>
#include <functional>

namespace Platform::Gpu {

// The rows a presented picture is written into: X8R8G8B8 pixels, top row first.
struct FrameRows {
    std::uint32_t* pixels = nullptr;
    int pitch = 0; // bytes from one row to the next
};

class IPresentTarget {
public:
    virtual ~IPresentTarget() = default;

    // The client area in pixels; a windowed back buffer of size 0 takes it.
    virtual void GetClientSize(int* width, int* height) const = 0;

    // Lends the rows of the window's next frame of width x height, written in place and shown by ShowFrame,
    // so that a frame reaches the window in one copy. They hold the frame shown before (black when new);
    // until ShowFrame a second call lends the same rows. False when the window shows no frames.
    virtual bool LockFrame(int width, int height, FrameRows* rows) = 0;
    // Keeps the rows of the window's frame of width x height lent from one frame to the next, so that a back
    // buffer can live in them: LockFrame and KeepFrame lend the same rows, which ShowFrame shows. release is
    // called once, on the window's thread, before the rows stop being the window's; DropFrame ends the
    // keeping without it. False, keeping nothing, where the window cannot keep its frame's rows.
    virtual bool KeepFrame(int /*width*/, int /*height*/, FrameRows* /*rows*/,
                           std::function<void()> /*release*/) {
        return false;
    }
    virtual void DropFrame() {}
    // Shows the lent frame scaled to the window. vsync: the device was set up to wait for the display, so the
    // window paces the frame.
    virtual void ShowFrame(bool vsync) = 0;

    // Counts display-mode and colour-depth changes; a change since the device's last creation or reset
    // loses the device, as the display driver does on such a change.
    virtual std::uint32_t GetDisplayChangeCount() const = 0;
};

} // namespace Platform::Gpu
