// The sources' UTF-8 text to the Shift-JIS the game reads.
#pragma once

#include <string>
#include <string_view>

namespace Tools::DemoData {

// The text in Shift-JIS with CRLF line ends (a final line end only where the source has one; a UTF-8 byte
// order mark dropped). False with "<fileName>:<line>: <reason>" in *error for a character code page 932
// cannot hold or broken UTF-8.
bool ToShiftJisText(std::string_view utf8, const std::string& fileName, std::string* shiftJis,
                    std::string* error);

} // namespace Tools::DemoData
