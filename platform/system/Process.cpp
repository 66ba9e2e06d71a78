// The command line from /proc.
#include "platform/system/Process.h"

#include <fstream>
#include <iterator>

namespace Platform::System {

std::string GetCommandLine() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string line;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) {
            end = raw.size();
        }
        const std::string argument = raw.substr(start, end - start);
        if (!line.empty()) {
            line.push_back(' ');
        }
        const bool quote = argument.empty() || argument.find(' ') != std::string::npos;
        line += quote ? "\"" + argument + "\"" : argument;
        start = end + 1;
    }
    return line;
}

} // namespace Platform::System
