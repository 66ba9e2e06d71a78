// Compiling the text form: lines to entries, keys and labels to links, entries to records.
#include "tools/talkscript/TalkScriptText.h"

#include "engine/gamelibrary/talk/ScriptCommand.h"
#include "platform/text/ShiftJis.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <utility>

namespace Tools::TalkScript {
namespace {

namespace Talk = QuonGameSDK4th::GameLibrary;

struct Link {
    enum class Kind { kFollowing, kKey, kLabel };
    explicit Link(Kind kind = Kind::kKey, uint32_t key = 0, std::string label = {}, int line = 0)
        : kind(kind), key(key), label(std::move(label)), line(line) {}

    Kind kind;
    uint32_t key;
    std::string label;
    int line;
};

struct Entry {
    int line = 0;
    std::optional<uint32_t> key;
    uint32_t id = 0;
    uint32_t aux1 = 0;
    uint32_t aux2 = 0;
    std::array<int32_t, Talk::kScriptIntCount> ints{};
    std::array<StoredString, Talk::kScriptStringCount> args;
    StoredString auxText;
    Link next = Link(Link::Kind::kFollowing);
    std::array<Link, Talk::kScriptBranchCount> branches;
};

struct Token {
    enum class Kind { kWord, kText, kRaw };
    explicit Token(Kind kind, std::string text = {}) : kind(kind), text(std::move(text)) {}

    Kind kind;
    std::string text; // a word, or the UTF-8 of a quoted string
    StoredString raw;
};

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == ',';
}

bool IsIdentifier(std::string_view word) {
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0]))) {
        return false;
    }
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool IsReserved(std::string_view word) {
    for (const char* reserved :
         {"start", "end", "magic", "count", "cut", "next", "key", "aux1", "aux2", "auxText"}) {
        if (word == reserved) {
            return true;
        }
    }
    return false;
}

// Decimal or 0x hexadecimal, with an optional '-', within [lowest, highest].
bool ParseNumber(std::string_view word, int64_t lowest, int64_t highest, int64_t* value) {
    const bool negative = !word.empty() && word[0] == '-';
    if (negative) {
        word.remove_prefix(1);
    }
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    uint64_t magnitude = 0;
    const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), magnitude, base);
    if (word.empty() || failure != std::errc() || end != word.data() + word.size() ||
        magnitude > (1ull << 33)) {
        return false;
    }
    *value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return *value >= lowest && *value <= highest;
}

bool ParseHexBytes(std::string_view digits, std::string* bytes) {
    std::string packed;
    for (const char c : digits) {
        if (c != ' ' && c != '\t') {
            packed.push_back(c);
        }
    }
    if (packed.size() % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < packed.size(); i += 2) {
        unsigned value = 0;
        const auto [end, failure] = std::from_chars(packed.data() + i, packed.data() + i + 2, value, 16);
        if (failure != std::errc() || end != packed.data() + i + 2) {
            return false;
        }
        bytes->push_back(static_cast<char>(value));
    }
    return true;
}

void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

void PutString(std::string& out, const StoredString& string) {
    PutU32(out, string.length);
    out += string.bytes;
}

class CCompiler {
public:
    explicit CCompiler(const std::string& sourceName) : m_SourceName(sourceName) {}

    bool Compile(std::string_view text, std::string* bytes);
    const std::string& Error() const { return m_Error; }

private:
    bool _Fail(int line, const std::string& what) {
        m_Error = m_SourceName + ":" + std::to_string(line) + ": " + what;
        return false;
    }
    bool _Tokenize(std::string_view line, std::vector<Token>* tokens);
    bool _Line(std::string_view line);
    bool _Directive(const std::string& word, const std::vector<Token>& tokens);
    bool _Fields(const std::vector<Token>& tokens, size_t first, Entry& entry);
    bool _Field(std::string_view name, const Token& value, Entry& entry);
    bool _Number(const std::string& word, int64_t lowest, int64_t highest, int64_t* value);
    bool _String(const Token& token, StoredString* string);
    bool _Link(const Token& token, Link* link);
    bool _Resolve();
    bool _Write(std::string* bytes);

    std::string m_SourceName;
    std::string m_Error;
    int m_Line = 0;
    std::vector<Entry> m_Entries;
    std::vector<std::pair<std::string, int>> m_PendingLabels;
    std::map<std::string, std::pair<size_t, int>> m_Labels; // entry and line
    std::optional<std::string> m_Magic;
    std::optional<uint32_t> m_Count;
    std::optional<uint32_t> m_Cut;
    int m_CutLine = 0;
};

bool CCompiler::Compile(std::string_view text, std::string* bytes) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        ++m_Line;
        if (!_Line(text.substr(0, end))) {
            return false;
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    if (!m_PendingLabels.empty()) {
        return _Fail(m_PendingLabels.front().second,
                     "label " + m_PendingLabels.front().first + " has no command");
    }
    return _Resolve() && _Write(bytes);
}

bool CCompiler::_Tokenize(std::string_view line, std::vector<Token>* tokens) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (IsSeparator(c)) {
            ++i;
        } else if (line.substr(i).starts_with("//")) {
            break;
        } else if (c == '"') {
            Token token(Token::Kind::kText);
            for (++i;; ++i) {
                if (i >= line.size()) {
                    return _Fail(m_Line, "a string is not closed");
                }
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        ++i;
                    } else {
                        break;
                    }
                }
                token.text.push_back(line[i]);
            }
            ++i;
            tokens->push_back(std::move(token));
        } else if (c == '<') {
            const size_t close = line.find('>', i);
            if (close == std::string_view::npos) {
                return _Fail(m_Line, "a raw string is not closed with '>'");
            }
            std::string_view inside = line.substr(i + 1, close - i - 1);
            Token token(Token::Kind::kRaw);
            token.raw.bytes.clear();
            std::optional<uint32_t> length;
            if (const size_t colon = inside.find(':'); colon != std::string_view::npos) {
                int64_t value = 0;
                if (!ParseNumber(inside.substr(0, colon), 0, UINT32_MAX, &value)) {
                    return _Fail(m_Line, "a raw string's length is not a number 0..4294967295");
                }
                length = static_cast<uint32_t>(value);
                inside.remove_prefix(colon + 1);
            }
            if (!ParseHexBytes(inside, &token.raw.bytes)) {
                return _Fail(m_Line, "a raw string holds pairs of hexadecimal digits");
            }
            token.raw.length = length.value_or(static_cast<uint32_t>(token.raw.bytes.size()));
            tokens->push_back(std::move(token));
            i = close + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !IsSeparator(line[end]) && line[end] != '"' && line[end] != '<' &&
                   !line.substr(end).starts_with("//")) {
                ++end;
            }
            tokens->emplace_back(Token::Kind::kWord, std::string(line.substr(i, end - i)));
            i = end;
        }
    }
    return true;
}

bool CCompiler::_Line(std::string_view line) {
    std::vector<Token> tokens;
    if (!_Tokenize(line, &tokens)) {
        return false;
    }
    size_t first = 0;
    if (!tokens.empty() && tokens[0].kind == Token::Kind::kWord && tokens[0].text.ends_with(':')) {
        const std::string label = tokens[0].text.substr(0, tokens[0].text.size() - 1);
        if (!IsIdentifier(label) || IsReserved(label)) {
            return _Fail(m_Line, "a label is a name of letters, digits and '_' (not a keyword): " + label);
        }
        for (const auto& [pending, pendingLine] : m_PendingLabels) {
            if (pending == label) {
                return _Fail(m_Line, "label " + label + " is already at line " + std::to_string(pendingLine));
            }
        }
        if (const auto found = m_Labels.find(label); found != m_Labels.end()) {
            return _Fail(m_Line,
                         "label " + label + " is already at line " + std::to_string(found->second.second));
        }
        m_PendingLabels.emplace_back(label, m_Line);
        first = 1;
    }
    if (first == tokens.size()) {
        return true;
    }
    if (tokens[first].kind != Token::Kind::kWord) {
        return _Fail(m_Line, "a line starts with a command's name or number");
    }
    const std::string& word = tokens[first].text;
    if (word == "magic" || word == "count" || word == "cut") {
        if (first != 0) {
            return _Fail(m_Line, "a label names a command, not " + word);
        }
        return _Directive(word, tokens);
    }

    Entry entry;
    entry.line = m_Line;
    int64_t id = 0;
    if (word == "start") {
        entry.key = Talk::kScriptStartKey;
    } else if (const std::optional<uint32_t> named = CommandId(word)) {
        entry.id = *named;
    } else if (ParseNumber(word, 0, UINT32_MAX, &id)) {
        entry.id = static_cast<uint32_t>(id);
    } else {
        return _Fail(m_Line, "unknown command " + word);
    }
    if (!_Fields(tokens, first + 1, entry)) {
        return false;
    }
    for (const auto& [label, labelLine] : m_PendingLabels) {
        m_Labels.emplace(label, std::pair(m_Entries.size(), labelLine));
    }
    m_PendingLabels.clear();
    m_Entries.push_back(std::move(entry));
    return true;
}

bool CCompiler::_Directive(const std::string& word, const std::vector<Token>& tokens) {
    if (tokens.size() != 2) {
        return _Fail(m_Line, word + " takes one value");
    }
    if ((word == "magic" && m_Magic) || (word == "count" && m_Count) || (word == "cut" && m_Cut)) {
        return _Fail(m_Line, word + " is given twice");
    }
    const Token& value = tokens[1];
    if (word == "magic") {
        StoredString magic;
        if (!_String(value, &magic)) {
            return false;
        }
        if (value.kind == Token::Kind::kRaw) {
            m_Magic = magic.bytes; // exactly these bytes, however many
        } else if (magic.length - 1 > Talk::kScriptMagicSize) {
            return _Fail(m_Line, "a magic text holds at most 19 bytes");
        } else {
            // The text fills the magic's bytes from the front, NULs the rest.
            magic.bytes.resize(Talk::kScriptMagicSize, '\0');
            m_Magic = magic.bytes;
        }
        return true;
    }
    int64_t number = 0;
    if (value.kind != Token::Kind::kWord || !_Number(value.text, 0, UINT32_MAX, &number)) {
        return false;
    }
    if (word == "count") {
        m_Count = static_cast<uint32_t>(number);
    } else {
        m_Cut = static_cast<uint32_t>(number);
        m_CutLine = m_Line;
    }
    return true;
}

bool CCompiler::_Fields(const std::vector<Token>& tokens, size_t first, Entry& entry) {
    size_t nextInt = 0;
    size_t nextString = 0;
    for (size_t i = first; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind != Token::Kind::kWord) {
            if (nextString == entry.args.size()) {
                return _Fail(m_Line, "more than 32 strings");
            }
            if (!_String(token, &entry.args[nextString++])) {
                return false;
            }
            continue;
        }
        const std::string& word = token.text;
        if (word == "end") {
            entry.next = Link(Link::Kind::kKey, 0, "", m_Line);
            continue;
        }
        const size_t equals = word.find('=');
        if (equals == std::string::npos) {
            if (nextInt == entry.ints.size()) {
                return _Fail(m_Line, "more than 32 integers");
            }
            int64_t value = 0;
            if (!_Number(word, INT32_MIN, UINT32_MAX, &value)) {
                return false;
            }
            entry.ints[nextInt++] = static_cast<int32_t>(static_cast<uint32_t>(value));
            continue;
        }
        const std::string_view name = std::string_view(word).substr(0, equals);
        Token value(Token::Kind::kWord, word.substr(equals + 1));
        if (value.text.empty()) {
            if (i + 1 == tokens.size()) {
                return _Fail(m_Line, std::string(name) + "= has no value");
            }
            value = tokens[++i];
        }
        if (!_Field(name, value, entry)) {
            return false;
        }
    }
    return true;
}

bool CCompiler::_Field(std::string_view name, const Token& value, Entry& entry) {
    // i0..i31, s0..s31 and b0..b15 address an argument or a branch by its index.
    const auto indexed = [name](char prefix, size_t count, size_t* index) {
        int64_t value = 0;
        if (name.size() < 2 || name[0] != prefix || !ParseNumber(name.substr(1), 0, 99, &value) ||
            static_cast<size_t>(value) >= count || (name.size() > 2 && name[1] == '0')) {
            return false;
        }
        *index = static_cast<size_t>(value);
        return true;
    };
    const auto number = [&](int64_t lowest, int64_t highest, int64_t* result) {
        if (value.kind != Token::Kind::kWord) {
            return _Fail(m_Line, std::string(name) + "= takes a number");
        }
        return _Number(value.text, lowest, highest, result);
    };
    int64_t result = 0;
    size_t index = 0;
    if (name == "key" || name == "aux1" || name == "aux2") {
        if (!number(0, UINT32_MAX, &result)) {
            return false;
        }
        const auto stored = static_cast<uint32_t>(result);
        if (name == "key") {
            entry.key = stored;
        } else if (name == "aux1") {
            entry.aux1 = stored;
        } else {
            entry.aux2 = stored;
        }
        return true;
    }
    if (name == "auxText") {
        return _String(value, &entry.auxText);
    }
    if (name == "next") {
        return _Link(value, &entry.next);
    }
    if (indexed('i', entry.ints.size(), &index)) {
        if (!number(INT32_MIN, UINT32_MAX, &result)) {
            return false;
        }
        entry.ints[index] = static_cast<int32_t>(static_cast<uint32_t>(result));
        return true;
    }
    if (indexed('s', entry.args.size(), &index)) {
        return _String(value, &entry.args[index]);
    }
    if (indexed('b', entry.branches.size(), &index)) {
        return _Link(value, &entry.branches[index]);
    }
    return _Fail(m_Line, "unknown field " + std::string(name) + "=");
}

bool CCompiler::_Number(const std::string& word, int64_t lowest, int64_t highest, int64_t* value) {
    if (!ParseNumber(word, lowest, highest, value)) {
        return _Fail(m_Line, "not a number in " + std::to_string(lowest) + ".." + std::to_string(highest) +
                                 ": " + word);
    }
    return true;
}

bool CCompiler::_String(const Token& token, StoredString* string) {
    if (token.kind == Token::Kind::kRaw) {
        *string = token.raw;
        return true;
    }
    if (token.kind != Token::Kind::kText) {
        return _Fail(m_Line, "a string is written in double quotes or as <hexadecimal bytes>: " + token.text);
    }
    if (token.text.find('\0') != std::string::npos) {
        return _Fail(m_Line, "a NUL inside a quoted string; write the string as <hexadecimal bytes>");
    }
    std::string shiftJis;
    if (!ToShiftJis(token.text, &shiftJis)) {
        return _Fail(m_Line, "a character Shift-JIS cannot hold, or text that is not UTF-8, in \"" +
                                 token.text + "\"");
    }
    string->bytes = shiftJis + '\0';
    string->length = static_cast<uint32_t>(string->bytes.size());
    return true;
}

bool CCompiler::_Link(const Token& token, Link* link) {
    int64_t key = 0;
    if (token.kind == Token::Kind::kWord && ParseNumber(token.text, 0, UINT32_MAX, &key)) {
        *link = Link(Link::Kind::kKey, static_cast<uint32_t>(key), "", m_Line);
    } else if (token.kind == Token::Kind::kWord && IsIdentifier(token.text)) {
        *link = Link(Link::Kind::kLabel, 0, token.text, m_Line);
    } else {
        return _Fail(m_Line, "a link names a label or a key: " + token.text);
    }
    return true;
}

bool CCompiler::_Resolve() {
    // A key not given follows the largest so far; the start command has 1, so the first other has 2.
    uint32_t largest = 0;
    for (Entry& entry : m_Entries) {
        if (!entry.key) {
            if (largest == UINT32_MAX) {
                return _Fail(entry.line, "no key is left after 4294967295; give this command key=");
            }
            entry.key = std::max(largest, Talk::kScriptStartKey) + 1;
        }
        largest = std::max(largest, *entry.key);
    }
    const auto resolve = [this](Link& link, size_t entry) {
        if (link.kind == Link::Kind::kFollowing) {
            link.key = entry + 1 < m_Entries.size() ? *m_Entries[entry + 1].key : 0;
        } else if (link.kind == Link::Kind::kLabel) {
            const auto found = m_Labels.find(link.label);
            if (found == m_Labels.end()) {
                return _Fail(link.line, "no label " + link.label);
            }
            link.key = *m_Entries[found->second.first].key;
        }
        return true;
    };
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (!resolve(m_Entries[i].next, i)) {
            return false;
        }
        for (Link& branch : m_Entries[i].branches) {
            if (!resolve(branch, i)) {
                return false;
            }
        }
    }
    return true;
}

bool CCompiler::_Write(std::string* bytes) {
    std::string out = m_Magic.value_or(std::string(Talk::kScriptMagic, Talk::kScriptMagicSize));
    PutU32(out, m_Count.value_or(static_cast<uint32_t>(m_Entries.size())));
    for (const Entry& entry : m_Entries) {
        PutU32(out, *entry.key);
        PutU32(out, entry.aux1);
        PutU32(out, entry.aux2);
        PutU32(out, entry.id);
        for (const int32_t value : entry.ints) {
            PutU32(out, static_cast<uint32_t>(value));
        }
        PutU32(out, entry.next.key);
        for (const Link& branch : entry.branches) {
            PutU32(out, branch.key);
        }
        PutString(out, entry.auxText);
        for (const StoredString& arg : entry.args) {
            PutString(out, arg);
        }
    }
    if (m_Cut) {
        if (*m_Cut > out.size()) {
            return _Fail(m_CutLine, "cut " + std::to_string(*m_Cut) + " is past the end of the " +
                                        std::to_string(out.size()) + " bytes");
        }
        out.resize(*m_Cut);
    }
    *bytes = std::move(out);
    return true;
}

} // namespace

bool ToShiftJis(std::string_view utf8, std::string* shiftJis) {
    // A character code page 932 cannot hold comes out as '?', and no double-byte character holds a '?'
    // byte: one more '?' than went in is such a character.
    *shiftJis = Platform::Text::Utf8ToShiftJis(utf8);
    return std::count(shiftJis->begin(), shiftJis->end(), '?') == std::count(utf8.begin(), utf8.end(), '?');
}

bool Compile(std::string_view text, const std::string& sourceName, std::string* bytes, std::string* error) {
    CCompiler compiler(sourceName);
    if (!compiler.Compile(text, bytes)) {
        *error = compiler.Error();
        return false;
    }
    return true;
}

} // namespace Tools::TalkScript
