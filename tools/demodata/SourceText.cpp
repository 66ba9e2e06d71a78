// Converting line by line, so a character without a Shift-JIS form is reported with its line.
#include "tools/demodata/SourceText.h"

#include "platform/text/ShiftJis.h"

#include <algorithm>

namespace Tools::DemoData {

bool ToShiftJisText(std::string_view utf8, const std::string& fileName, std::string* shiftJis,
                    std::string* error) {
    if (utf8.starts_with("\xEF\xBB\xBF")) {
        utf8.remove_prefix(3);
    }
    std::string out;
    int number = 0;
    size_t at = 0;
    while (at < utf8.size()) {
        size_t end = utf8.find('\n', at);
        const bool ended = end != std::string_view::npos;
        if (!ended) {
            end = utf8.size();
        }
        std::string_view line = utf8.substr(at, end - at);
        at = end + 1;
        ++number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Code page 932 has no character holding a '?' byte, so one more '?' than went in is a character
        // it cannot hold.
        const std::string converted = Platform::Text::Utf8ToShiftJis(line);
        if (std::count(converted.begin(), converted.end(), '?') !=
            std::count(line.begin(), line.end(), '?')) {
            *error = fileName + ":" + std::to_string(number) + ": a character has no Shift-JIS form";
            return false;
        }
        out += converted;
        if (ended) {
            out += "\r\n";
        }
    }
    *shiftJis = std::move(out);
    return true;
}

} // namespace Tools::DemoData
