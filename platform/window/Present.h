// Showing finished frames in a window, and reading back what was shown.
#pragma once

#include "platform/window/WindowHandle.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Platform::Window {

// The rows a frame is written into: 32-bit pixels (blue, green, red, unused bytes), top row first.
struct FrameRows {
    uint32_t* pixels = nullptr;
    int pitch = 0; // bytes from one row to the next
};

// Lends the rows of the window's next frame of width x height, to be written in place and shown by ShowFrame:
// the window's own surface where the frame covers it pixel for pixel, else a streaming texture scaled to the
// window. They hold the frame shown there before, black when new. Until ShowFrame, a second call for the same
// size lends the same rows. On the window's own thread; false for a window that is not on the desktop.
bool LockFrame(WindowHandle window, int width, int height, FrameRows* rows);

// Keeps the window's own surface lent from one frame to the next for a frame of width x height that covers it
// pixel for pixel, so that pixels can live in it between frames: LockFrame and KeepFrame then lend the same
// rows, and ShowFrame shows them. release is called once, on the window's thread, before the rows stop being
// the window's (a resize, full screen, a frame of another size, the window's end); DropFrame ends the keeping
// without it. False, keeping nothing, where the frame would not go to the surface, or not as 32-bit pixels
// whose fourth byte the window ignores.
bool KeepFrame(WindowHandle window, int width, int height, FrameRows* rows, std::function<void()> release);
void DropFrame(WindowHandle window);

// Shows the frame lent by LockFrame; false when none is lent. With CORVEL_TRACE_FIRST_FRAME in the
// environment, the process's first shown frame writes "first frame presented" to standard error.
bool ShowFrame(WindowHandle window);

// Copies width x height pixels of 32 bits (blue, green, red, unused bytes) into the window's next frame and
// shows it, as LockFrame and ShowFrame do.
bool PresentFrame(WindowHandle window, const void* pixels, int width, int height, int pitch);

// The window's pixels as last shown (0xAARRGGBB); false when there is nothing to read.
bool ReadWindowPixels(WindowHandle window, std::vector<uint32_t>* pixels, int* width, int* height);

} // namespace Platform::Window
