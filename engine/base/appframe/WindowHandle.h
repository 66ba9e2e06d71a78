// The engine's names for a window handle and the values of a window message.
#pragma once

#include "platform/window/WindowHandle.h"

#include <cstdint>

namespace QuonGameSDK4th::Base {

using HWND = Platform::Window::WindowHandle;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

} // namespace QuonGameSDK4th::Base
