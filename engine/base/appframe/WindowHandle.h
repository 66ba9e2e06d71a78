// The engine's name for a window handle.
#pragma once

#include "platform/window/WindowHandle.h"

namespace QuonGameSDK4th::Base {

using HWND = Platform::Window::WindowHandle;

} // namespace QuonGameSDK4th::Base
