// Byte-string helpers for Shift-JIS text: lead bytes, case, separators, numbers, formatting, local time.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

namespace QuonGameSDK4th::Base::Auxiliary {

// 0x81..0x9F and 0xE0..0xFC start a double-byte character; the byte after it is never examined.
bool IsSJISLeadByte(unsigned char byte);

// ASCII letters only; both bytes of a double-byte character stay as they are.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

std::string SlashToBackslash(std::string_view text);
std::string BackslashToSlash(std::string_view text);
// A run of '\' becomes one, except that a leading pair (a network path) stays.
std::string CollapseBackslashes(std::string_view text);
std::string RemoveCR(std::string_view text);

// 0 for an empty text or one that does not begin with a number; otherwise what "%d" / "%f" reads. An integer
// beyond 32 bits gives the nearest end of the range.
int32_t StringToInt(std::string_view text);
float StringToFloat(std::string_view text);
std::string IntToString(int32_t value);

// At most 1024 characters of output; one trailing line feed is dropped.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);

// Local time; false, with nothing written, when the clock cannot be broken down.
bool GetLocalDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second);

} // namespace QuonGameSDK4th::Base::Auxiliary
