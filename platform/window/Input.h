// Keyboard state by virtual-key code, and the cursor.
#pragma once

#include "platform/window/WindowHandle.h"

#include <cstdint>

namespace Platform::Window {

// The 256 key-state bytes: bit 7 down, bit 0 toggled by every press.
bool GetKeyboardState(uint8_t state[256]);
// Bit 15 set while the key is down.
int16_t GetAsyncKeyState(int virtualKey);
// Where the pointer is, in desktop coordinates (in full screen the desktop is the window's client area).
bool GetCursorPos(int* x, int* y);
bool SetCursorPos(int x, int y);
bool ScreenToClient(WindowHandle window, int* x, int* y);
bool ClientToScreen(WindowHandle window, int* x, int* y);
// Shows or hides the pointer over the windows; returns the new display count as the system does.
int ShowCursor(bool show);

// Records a key going down or up (the event translation and tests feed it).
void SetKeyDown(int virtualKey, bool down);
// Records the pointer's position over a window's client area.
void SetPointer(WindowHandle window, int x, int y);

} // namespace Platform::Window
