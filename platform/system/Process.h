// The process's own command line.
#pragma once

#include <string>

namespace Platform::System {

// The arguments the process was started with, as one line: separated by blanks, an argument that holds a
// blank (or is empty) in double quotes.
std::string GetCommandLine();

} // namespace Platform::System
