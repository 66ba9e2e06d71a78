// Input contexts of the input method: associating none with a window switches text input off for it.
#pragma once

#include "platform/window/WindowHandle.h"

namespace Platform::Ime {

// An opaque context; null is no context.
using InputContext = void*;

// Associates context with the window and returns the context it had. A window is made with a context of its
// own, so text input is on until null is associated.
InputContext AssociateContext(Window::WindowHandle window, InputContext context);

// Whether the window takes text from the input method now.
bool IsTextInputOn(Window::WindowHandle window);

} // namespace Platform::Ime
