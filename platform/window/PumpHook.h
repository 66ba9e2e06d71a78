// A hook into the event pump for a layer above the window layer (the input method's): it sees the desktop's
// events before they become messages, and each message as it is taken from a queue.
#pragma once

#include "platform/window/WindowSystem.h"

#include <cstdint>

union SDL_Event;

namespace Platform::Window::Pump {

class IPumpHook {
public:
    // On the desktop thread, before the pending events are read.
    virtual void OnPumpBegin() = 0;
    // Each desktop event before its own translation; the event's memory stays the window layer's.
    virtual void OnEvent(const SDL_Event& event) = 0;
    // After the last pending event.
    virtual void OnPumpEnd() = 0;
    // A message just taken from the calling thread's queue, before anyone handles it.
    virtual void OnTake(const Message& message) = 0;
    // The window is about to go.
    virtual void OnDestroy(WindowHandle window) = 0;
    virtual ~IPumpHook() = default;
};

// One hook at a time; null removes it.
void SetHook(IPumpHook* hook);

// The window of a desktop event's window id; null when none of ours has it.
WindowHandle FindDesktopWindow(uint32_t desktopWindowId);
// The desktop's id of a window; 0 for a window kept in memory only.
uint32_t GetDesktopWindowId(WindowHandle window);
// Queues a message marked with a tag the hook sees again in OnTake (0 marks nothing).
bool PostTagged(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam, uint32_t tag);
// Whether the calling thread owns the desktop windows, so the desktop may be called from it.
bool IsDesktopThread();

} // namespace Platform::Window::Pump
