// Splitting the command line into arguments.
#include "engine/base/appframe/CommandLine.h"

namespace QuonGameSDK4th::Base::AppFrame {

std::vector<std::string> SplitCommandLine(std::string_view text) {
    std::vector<std::string> arguments;
    const size_t end = text.find('\0') == std::string_view::npos ? text.size() : text.find('\0');
    size_t pos = 0;
    while (pos < end) {
        if (text[pos] == '"') {
            const size_t open = pos++;
            size_t quote = open;
            bool complete = false;
            while (pos < end) {
                if (text[pos] != '"') {
                    ++pos;
                    continue;
                }
                quote = pos++;
                if (pos >= end || text[pos] == ' ') {
                    pos = pos < end ? pos + 1 : end;
                    complete = true;
                    break;
                }
                ++pos; // the character after an inner quote is stepped over unexamined
            }
            arguments.emplace_back(complete ? text.substr(open + 1, quote - open - 1)
                                            : text.substr(open, end - open));
            continue;
        }
        const size_t blank = text.find(' ', pos);
        const size_t stop = (blank == std::string_view::npos || blank > end) ? end : blank;
        arguments.emplace_back(text.substr(pos, stop - pos));
        pos = stop < end ? stop + 1 : end;
    }
    return arguments;
}

} // namespace QuonGameSDK4th::Base::AppFrame
