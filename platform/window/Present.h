// Showing finished frames in a window, and reading back what was shown.
#pragma once

#include "platform/window/WindowHandle.h"

#include <cstdint>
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

// Shows the frame lent by LockFrame; false when none is lent. With CORVEL_TRACE_FIRST_FRAME in the
// environment, the process's first shown frame writes "first frame presented" to standard error.
bool ShowFrame(WindowHandle window);

// Copies width x height pixels of 32 bits (blue, green, red, unused bytes) into the window's next frame and
// shows it, as LockFrame and ShowFrame do.
bool PresentFrame(WindowHandle window, const void* pixels, int width, int height, int pitch);

// The window's pixels as last shown (0xAARRGGBB); false when there is nothing to read.
bool ReadWindowPixels(WindowHandle window, std::vector<uint32_t>* pixels, int* width, int* height);

} // namespace Platform::Window
