// Shift-JIS (code page 932) text to and from UTF-8, for the edges where a Linux library wants Unicode.
#pragma once

#include <string>
#include <string_view>

namespace Platform::Text {

// 0x81..0x9F and 0xE0..0xFC start a double-byte character.
bool IsLeadByte(unsigned char byte);

// The longest start of the text of at most maxBytes bytes that ends on a whole character.
std::string_view CutToWholeCharacters(std::string_view text, size_t maxBytes);

// Bytes that are no Shift-JIS character (a lone trail byte, a lead byte cut off at the end) become U+FFFD.
std::string ShiftJisToUtf8(std::string_view text);

// A character that code page 932 cannot hold, or broken UTF-8, becomes '?'. Double-byte characters are
// always written whole.
std::string Utf8ToShiftJis(std::string_view text);

} // namespace Platform::Text
