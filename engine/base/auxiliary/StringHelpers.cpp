// Byte-string helpers for Shift-JIS text.
#include "engine/base/auxiliary/StringHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <limits>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

// Applies change to every single byte, stepping over double-byte characters whole.
template <class Change>
std::string MapSingleBytes(std::string_view text, Change change) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (IsSJISLeadByte(c)) {
            ++i;
            continue;
        }
        out[i] = static_cast<char>(change(c));
    }
    return out;
}

constexpr size_t kMaxFormatted = 1024;

// The blanks "%d" steps over, those of the "C" locale.
bool IsScanfBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

bool IsSJISLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string ToLower(std::string_view text) {
    return MapSingleBytes(text,
                          [](unsigned char c) { return c < 0x80 && std::isalpha(c) ? std::tolower(c) : c; });
}

std::string ToUpper(std::string_view text) {
    return MapSingleBytes(text,
                          [](unsigned char c) { return c < 0x80 && std::isalpha(c) ? std::toupper(c) : c; });
}

std::string SlashToBackslash(std::string_view text) {
    return MapSingleBytes(text, [](unsigned char c) { return c == '/' ? '\\' : c; });
}

std::string BackslashToSlash(std::string_view text) {
    return MapSingleBytes(text, [](unsigned char c) { return c == '\\' ? '/' : c; });
}

std::string CollapseBackslashes(std::string_view text) {
    // Only two backslash bytes in a row can collapse, whatever byte leads them; most paths have none.
    if (text.find("\\\\") == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    bool previousWasBackslash = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsSJISLeadByte(c)) {
            out.push_back(text[i]);
            if (i + 1 < text.size()) {
                out.push_back(text[++i]);
            }
            previousWasBackslash = false;
            continue;
        }
        const bool backslash = c == '\\';
        if (backslash && previousWasBackslash && out.size() != 1) {
            continue;
        }
        out.push_back(text[i]);
        previousWasBackslash = backslash;
    }
    return out;
}

std::string RemoveCR(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsSJISLeadByte(c)) {
            out.push_back(text[i]);
            if (i + 1 < text.size()) {
                out.push_back(text[++i]);
            }
        } else if (c != '\r') {
            out.push_back(text[i]);
        }
    }
    return out;
}

int32_t StringToInt(std::string_view text) {
    // The text forms of "%d": blanks, an optional sign, decimal digits up to the first other character. A
    // number beyond 32 bits stops at the nearest end of the range.
    size_t at = 0;
    while (at < text.size() && IsScanfBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), kLimit);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

float StringToFloat(std::string_view text) {
    float value = 0.0f;
    if (!text.empty()) {
        const std::string copy(text);
        std::sscanf(copy.c_str(), "%f", &value);
    }
    return value;
}

std::string IntToString(int32_t value) {
    return std::to_string(value);
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatStringV(format, args);
    va_end(args);
    return text;
}

std::string FormatStringV(const char* format, va_list args) {
    char buffer[kMaxFormatted + 1];
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0) {
        return {};
    }
    std::string text(buffer, std::min<size_t>(static_cast<size_t>(written), kMaxFormatted));
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

bool GetLocalDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return false;
    }
    *year = local.tm_year + 1900;
    *month = local.tm_mon + 1;
    *day = local.tm_mday;
    *hour = local.tm_hour;
    *minute = local.tm_min;
    *second = local.tm_sec;
    return true;
}

} // namespace QuonGameSDK4th::Base::Auxiliary
