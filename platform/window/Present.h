// Showing a finished frame in a window, and reading back what was shown.
#pragma once

#include "platform/window/WindowHandle.h"

#include <cstdint>
#include <vector>

namespace Platform::Window {

// Shows width x height pixels of 32 bits (blue, green, red, unused bytes), scaled to the window. On the
// window's own thread; false for a window that is not on the desktop. With CORVEL_TRACE_FIRST_FRAME in the
// environment, the process's first presented frame writes "first frame presented" to standard error.
bool PresentFrame(WindowHandle window, const void* pixels, int width, int height, int pitch);

// The window's pixels as last presented (0xAARRGGBB); false when there is nothing to read.
bool ReadWindowPixels(WindowHandle window, std::vector<uint32_t>* pixels, int* width, int* height);

} // namespace Platform::Window
