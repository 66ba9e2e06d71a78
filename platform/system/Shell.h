// What the desktop shell answers: the program's own path, the user's data folder, and opening web addresses.
#pragma once

#include <string>
#include <string_view>

namespace Platform::System {

// The running program's file as a host path; empty when it cannot be read.
std::string GetExecutablePath();

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; empty when neither is known.
std::string GetUserDataHome();

// Hands an http:// or https:// address (UTF-8) to xdg-open as its only argument, with no shell between;
// true once xdg-open has been started. Any other address, or one holding a control character, is refused.
bool OpenInBrowser(std::string_view url);

} // namespace Platform::System
