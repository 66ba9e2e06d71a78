// The desktop side of windows on SDL: real windows, their events as messages, full screen, frames. Internal.
#pragma once

#include "platform/window/NativeWindow.h"
#include "platform/window/PumpHook.h"

#include <cstdint>

namespace Platform::Window::Desktop {

// Starts the video system on first use, trying the display a few times; false, with the reason on standard
// error, when it cannot be opened. SDL's dummy driver is used only when SDL_VIDEODRIVER names it.
bool EnsureVideo();
// The hints the video system starts with, for whoever opens SDL windows the same way.
void ApplyVideoHints();
// Makes the desktop window of a record (hidden); false when the desktop refuses it.
bool Open(CNativeWindow& window);
void Close(CNativeWindow& window);
void ApplyGeometry(CNativeWindow& window);
void ApplyVisibility(CNativeWindow& window, int command);
void ApplyTitle(CNativeWindow& window);
void Raise(CNativeWindow& window);
// Full screen at the window's size, scaled to the desktop.
bool SetFullScreen(CNativeWindow& window, bool on);
// Turns the desktop's pending events into posted messages; only on the thread that owns desktop windows.
void PumpEvents();
bool IsDesktopThread();
// The record of a desktop event's window id, or null.
CNativeWindow* FindRecord(uint32_t desktopWindowId);
// The installed pump hook, or null.
Pump::IPumpHook* GetPumpHook();

} // namespace Platform::Window::Desktop
