// Shift-JIS conversion through glibc iconv, one converter per thread and direction.
#include "platform/text/ShiftJis.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace Platform::Text {
namespace {

class CConverter {
public:
    CConverter(const char* to, const char* from) : m_Handle(::iconv_open(to, from)) {}
    ~CConverter() {
        if (IsOpen()) {
            ::iconv_close(m_Handle);
        }
    }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;

    bool IsOpen() const { return m_Handle != reinterpret_cast<iconv_t>(-1); }

    // Converts, handing each unconvertible stretch to skip(), which says how many input bytes it spans
    // and appends the replacement.
    template <class Skip>
    std::string Convert(std::string_view text, Skip skip) {
        std::string out;
        if (!IsOpen()) {
            return out;
        }
        out.reserve(text.size() * 3 / 2 + 8);
        ::iconv(m_Handle, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof(buffer);
            const size_t result = ::iconv(m_Handle, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, dst);
            if (result != static_cast<size_t>(-1) || errno == E2BIG) {
                continue;
            }
            const size_t span = skip(std::string_view(in, inLeft), out);
            in += span;
            inLeft -= span;
            ::iconv(m_Handle, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_Handle;
};

size_t Utf8SequenceLength(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > rest.size()) {
        return rest.size();
    }
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) {
            return i; // a broken sequence ends where its continuation bytes end
        }
    }
    return length;
}

size_t SkipShiftJis(std::string_view rest, std::string& out) {
    out += "\xEF\xBF\xBD";
    return (IsLeadByte(static_cast<unsigned char>(rest[0])) && rest.size() >= 2) ? 2 : 1;
}

size_t SkipUtf8(std::string_view rest, std::string& out) {
    out.push_back('?');
    return Utf8SequenceLength(rest);
}

// Each thread keeps its converters; once they are gone (a thread's exit, or the program's, which still logs
// while its objects go) a conversion opens converters of its own.
thread_local bool t_ConvertersGone = false;

struct ThreadConverters {
    CConverter toUtf8{"UTF-8", "CP932"};
    CConverter toShiftJis{"CP932", "UTF-8"};
    ~ThreadConverters() { t_ConvertersGone = true; }
};

ThreadConverters& Converters() {
    thread_local ThreadConverters converters;
    return converters;
}

} // namespace

bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string_view CutToWholeCharacters(std::string_view text, size_t maxBytes) {
    size_t end = 0;
    while (end < text.size()) {
        // A lead byte without its trail at the very end is a character of one byte, as in the converters.
        const size_t length =
            IsLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + length > maxBytes) {
            break;
        }
        end += length;
    }
    return text.substr(0, end);
}

namespace {

bool IsPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string ShiftJisToUtf8(std::string_view text) {
    // Code page 932 keeps the ASCII bytes as they are; paths are converted a name at a time and are
    // nearly always plain ASCII.
    if (IsPlainAscii(text)) {
        return std::string(text);
    }
    if (t_ConvertersGone) {
        return CConverter("UTF-8", "CP932").Convert(text, SkipShiftJis);
    }
    return Converters().toUtf8.Convert(text, SkipShiftJis);
}

std::string Utf8ToShiftJis(std::string_view text) {
    // As above: host paths are turned back whole, and they too are nearly always plain ASCII.
    if (IsPlainAscii(text)) {
        return std::string(text);
    }
    if (t_ConvertersGone) {
        return CConverter("CP932", "UTF-8").Convert(text, SkipUtf8);
    }
    return Converters().toShiftJis.Convert(text, SkipUtf8);
}

} // namespace Platform::Text
