// Modal message boxes with Shift-JIS texts.
#pragma once

#include "platform/window/WindowHandle.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Platform::Window {

// Shows the box over owner (may be null) and returns the answer (IDOK, IDCANCEL, IDYES, IDNO). Without a
// desktop to show it on, the texts go to standard error and the first button is the answer. Once the program
// is ending (EndBoxProcesses), the box is closed or never shown, and the answer is 0.
int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t type);

// Answers every box in place of the desktop while installed (tests); an empty function removes it.
using MessageBoxHandler =
    std::function<int(const std::string& text, const std::string& caption, uint32_t type)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace Platform::Window
