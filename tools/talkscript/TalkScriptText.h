// What the compiler and the lister of the talk-script text form share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/talkscript/TalkScript.h"

namespace Tools::TalkScript {

// A string as the file stores it: a length, then bytes (normally the text and its NUL, length counting both).
struct StoredString {
    uint32_t length = 1;
    std::string bytes = std::string(1, '\0');
};

// False when the text is not UTF-8 or holds a character code page 932 cannot hold.
bool ToShiftJis(std::string_view utf8, std::string* shiftJis);

} // namespace Tools::TalkScript
