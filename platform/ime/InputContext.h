// Input contexts of the input method and the part of the input method's interface the engine calls: a
// window's context, its open status, the cancel of a composition, the composition form and the composition
// strings. Strings are Shift-JIS; a cursor is a byte offset into its Shift-JIS string.
#pragma once

#include "platform/window/WindowHandle.h"

#include <cstdint>
#include <string>

namespace Platform::Ime {

// An opaque context; null is no context.
using InputContext = void*;

// Associates context with the window and returns the context it had. A window is made with a context of its
// own, which starts closed; associating null takes it away, and with it a composition that runs.
InputContext AssociateContext(Window::WindowHandle window, InputContext context);

// The window's context; null while it is taken away or for what is no window. Each get is released.
InputContext GetContext(Window::WindowHandle window);
bool ReleaseContext(Window::WindowHandle window, InputContext context);

// Text input from the desktop runs exactly while some window has its context and that context is open.
// Closing drops a composition that runs.
bool GetOpenStatus(InputContext context);
bool SetOpenStatus(InputContext context, bool open);

// NI_COMPOSITIONSTR with CPS_CANCEL drops the composition; every other action is refused.
bool NotifyIME(InputContext context, uint32_t action, uint32_t index, uint32_t value);

struct CompositionForm {
    uint32_t style = 0; // CFS_DEFAULT, CFS_FORCE_POSITION
    int32_t x = 0;
    int32_t y = 0;
    int32_t areaLeft = 0;
    int32_t areaTop = 0;
    int32_t areaRight = 0;
    int32_t areaBottom = 0;
};

// The form is kept only: the program draws the composition, and the candidate list stays where the desktop's
// input method puts it.
bool SetCompositionWindow(InputContext context, const CompositionForm& form);
bool GetCompositionWindow(InputContext context, CompositionForm* form);

// GCS_COMPSTR or GCS_RESULTSTR: without a buffer (or with length 0) the string's length in bytes, otherwise
// the number of bytes copied, at most length, with no terminator. GCS_CURSORPOS: the cursor. What is no
// context, or any other kind, gives IMM_ERROR_GENERAL. While a composition message is handled, the answers
// are the strings that message was posted with.
long GetCompositionString(InputContext context, uint32_t kind, void* buffer, uint32_t length);

// Whether the window takes text from the input method now: it has its context and that context is open.
bool IsTextInputOn(Window::WindowHandle window);

// A test seam: the context answers these strings as if an input method had just set them.
bool SetCompositionStrings(InputContext context, const std::string& composition, long cursor,
                           const std::string& result);

} // namespace Platform::Ime
