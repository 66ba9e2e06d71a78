// The handle by which the engine names a window of the platform layer.
#pragma once

namespace Platform::Window {

class CNativeWindow;

// Null names no window.
using WindowHandle = CNativeWindow*;

} // namespace Platform::Window
