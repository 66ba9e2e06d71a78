// Windows and their message queues: creation, properties, and the per-thread queue with the meaning the
// engine's window code expects. Top-level windows of registered classes are real windows on the desktop;
// child windows and the system classes ("LISTBOX" and its kin) live in memory only.
#pragma once

#include "platform/window/Constants.h"
#include "platform/window/WindowHandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Window {

using MessageProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

struct Message {
    WindowHandle window = nullptr;
    uint32_t message = WM_NULL;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
    // The poster's own mark, for a pump hook (PumpHook.h); 0 for every message posted the ordinary way.
    uint32_t tag = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct CreateParams {
    std::string className;
    std::string title; // Shift-JIS
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0; // outer size
    int height = 0;
    WindowHandle parent = nullptr;
};

// "BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "MDICLIENT", "SCROLLBAR" and "STATIC" need no registration.
bool IsSystemWindowClass(const std::string& className);
bool RegisterWindowClass(const std::string& className, MessageProc procedure);
bool IsWindowClassRegistered(const std::string& className);

// Null when the class is unknown or the desktop refuses the window. Hidden until shown. Titles are cut to 255
// bytes on a whole Shift-JIS character, here and in SetWindowText.
WindowHandle CreateWindow(const CreateParams& params);
// Sends WM_DESTROY to the window's procedure, then frees it; false for a handle that is no window.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

// GWL_STYLE, GWL_EXSTYLE or GWL_USERDATA; the old value is returned by the setter.
intptr_t SetWindowValue(WindowHandle window, int index, intptr_t value);
intptr_t GetWindowValue(WindowHandle window, int index);
// Replaces the window's procedure (subclassing) and returns the previous one.
MessageProc SetWindowProcedure(WindowHandle window, MessageProc procedure);

bool ShowWindow(WindowHandle window, int command);
bool IsWindowVisible(WindowHandle window);
bool SetWindowPos(WindowHandle window, ZOrder order, int x, int y, int width, int height, uint32_t flags);
Rect GetWindowRect(WindowHandle window);
bool SetWindowText(WindowHandle window, const std::string& title);
std::string GetWindowText(WindowHandle window);
bool IsIconic(WindowHandle window);
WindowHandle GetActiveWindow();
bool SetActiveWindow(WindowHandle window);
bool SetFocus(WindowHandle window);
bool BringWindowToTop(WindowHandle window);
// The desktop draws the frame outside the window, so the outer rectangle is the client rectangle.
Rect AdjustWindowRect(const Rect& client, uint32_t style, bool hasMenu, uint32_t exStyle);
int GetSystemMetrics(int index);

// Takes the next message of the calling thread's queue; on the thread of the desktop windows the desktop's
// events are turned into messages first. False when the queue is empty.
bool PeekMessage(Message* out);
intptr_t DispatchMessage(const Message& message);
// Calls the window's procedure on the calling thread.
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Queues the message for the window's thread.
bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
void PostQuitMessage(int exitCode);
// Close destroys, the system commands minimise, maximise and restore; everything else gives 0.
intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t CallWindowProc(MessageProc procedure, WindowHandle window, uint32_t message, uintptr_t wparam,
                        intptr_t lparam);

// The lines of a list-box window, for those who read the debug output.
std::vector<std::string> GetListBoxLines(WindowHandle window);

} // namespace Platform::Window
