// Listing a compiled script in the text form, in the shortest way that compiles back to the same bytes.
#include "tools/talkscript/TalkScriptText.h"

#include "engine/gamelibrary/talk/ScriptCommand.h"
#include "platform/text/ShiftJis.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace Tools::TalkScript {
namespace {

namespace Talk = QuonGameSDK4th::GameLibrary;

struct Record {
    uint32_t key = 0;
    uint32_t aux1 = 0;
    uint32_t aux2 = 0;
    uint32_t id = 0;
    std::array<int32_t, Talk::kScriptIntCount> ints{};
    uint32_t nextKey = 0;
    std::array<uint32_t, Talk::kScriptBranchCount> branchKeys{};
    StoredString auxText;
    std::array<StoredString, Talk::kScriptStringCount> args;
};

class CByteCursor {
public:
    explicit CByteCursor(std::string_view bytes) : m_Bytes(bytes) {}

    size_t Left() const { return m_Bytes.size(); }
    bool TakeU32(uint32_t* value) {
        if (m_Bytes.size() < 4) {
            return false;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(m_Bytes.data());
        *value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        m_Bytes.remove_prefix(4);
        return true;
    }
    bool TakeString(StoredString* string) {
        if (!TakeU32(&string->length) || string->length > m_Bytes.size()) {
            return false;
        }
        string->bytes = m_Bytes.substr(0, string->length);
        m_Bytes.remove_prefix(string->length);
        return true;
    }

private:
    std::string_view m_Bytes;
};

bool TakeRecord(CByteCursor& cursor, Record* record) {
    bool whole = cursor.TakeU32(&record->key) && cursor.TakeU32(&record->aux1) &&
                 cursor.TakeU32(&record->aux2) && cursor.TakeU32(&record->id);
    for (int32_t& value : record->ints) {
        uint32_t bits = 0;
        whole = whole && cursor.TakeU32(&bits);
        value = static_cast<int32_t>(bits);
    }
    whole = whole && cursor.TakeU32(&record->nextKey);
    for (uint32_t& key : record->branchKeys) {
        whole = whole && cursor.TakeU32(&key);
    }
    whole = whole && cursor.TakeString(&record->auxText);
    for (StoredString& arg : record->args) {
        whole = whole && cursor.TakeString(&arg);
    }
    return whole;
}

bool IsDefault(const StoredString& string) {
    return string.length == 1 && string.bytes == std::string(1, '\0');
}

// Text that reads back to the same bytes in quotes: no control characters, Shift-JIS that UTF-8 holds.
bool AsQuotedText(std::string_view text, std::string* quoted) {
    const std::string utf8 = Platform::Text::ShiftJisToUtf8(text);
    std::string back;
    if (!ToShiftJis(utf8, &back) || back != text || std::any_of(utf8.begin(), utf8.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        })) {
        return false;
    }
    *quoted = "\"";
    for (const char c : utf8) {
        *quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    *quoted += '"';
    return true;
}

std::string Hex(std::string_view bytes) {
    std::string hex;
    char pair[4];
    for (const char c : bytes) {
        std::snprintf(pair, sizeof(pair), hex.empty() ? "%02X" : " %02X", static_cast<unsigned char>(c));
        hex += pair;
    }
    return hex;
}

std::string FormatString(const StoredString& string) {
    const std::string_view bytes = string.bytes;
    std::string quoted;
    if (string.length == bytes.size() && !bytes.empty() && bytes.find('\0') == bytes.size() - 1 &&
        AsQuotedText(bytes.substr(0, bytes.size() - 1), &quoted)) {
        return quoted;
    }
    const std::string length = string.length == bytes.size() ? "" : std::to_string(string.length) + ":";
    return "<" + length + Hex(bytes) + ">";
}

std::string FormatMagic(std::string_view magic) {
    const size_t textEnd = std::min(magic.find('\0'), magic.size());
    std::string quoted;
    if (magic.size() == Talk::kScriptMagicSize &&
        magic.find_first_not_of('\0', textEnd) == std::string_view::npos &&
        AsQuotedText(magic.substr(0, textEnd), &quoted)) {
        return quoted;
    }
    return "<" + Hex(magic) + ">";
}

class CLister {
public:
    explicit CLister(const std::vector<Record>& records) : m_Records(records) {
        for (size_t i = 0; i < records.size(); ++i) {
            m_FirstHolder.emplace(records[i].key, i);
        }
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].nextKey != _FollowingKey(i)) {
                m_Labelled.insert(records[i].nextKey);
            }
            m_Labelled.insert(records[i].branchKeys.begin(), records[i].branchKeys.end());
        }
        m_Labelled.erase(0); // no link
    }

    std::string List() {
        std::string text;
        uint32_t largest = 0;
        for (size_t i = 0; i < m_Records.size(); ++i) {
            const Record& record = m_Records[i];
            if (m_Labelled.contains(record.key) && m_FirstHolder.at(record.key) == i) {
                text += _Label(record.key) + ":\n";
            }
            if (record.key == Talk::kScriptStartKey && record.id == 0) {
                text += "start";
            } else {
                const std::string_view name = CommandName(record.id);
                text += name.empty() ? std::to_string(record.id) : std::string(name);
                if (largest == UINT32_MAX || record.key != std::max(largest, Talk::kScriptStartKey) + 1) {
                    text += " key=" + std::to_string(record.key);
                }
            }
            largest = std::max(largest, record.key);
            _Arguments(record, &text);
            if (record.nextKey != _FollowingKey(i)) {
                text += record.nextKey == 0 ? " end" : " next=" + _Link(record.nextKey);
            }
            for (size_t b = 0; b < record.branchKeys.size(); ++b) {
                if (record.branchKeys[b] != 0) {
                    text += " b" + std::to_string(b) + "=" + _Link(record.branchKeys[b]);
                }
            }
            text += '\n';
        }
        return text;
    }

private:
    uint32_t _FollowingKey(size_t i) const { return i + 1 < m_Records.size() ? m_Records[i + 1].key : 0; }
    static std::string _Label(uint32_t key) { return "k" + std::to_string(key); }
    std::string _Link(uint32_t key) const {
        return m_FirstHolder.contains(key) ? _Label(key) : std::to_string(key);
    }

    static void _Arguments(const Record& record, std::string* text) {
        const auto lastString = std::find_if(record.args.rbegin(), record.args.rend(),
                                             [](const StoredString& arg) { return !IsDefault(arg); });
        for (auto arg = record.args.begin(); arg != lastString.base(); ++arg) {
            *text += " " + FormatString(*arg);
        }
        const auto lastInt =
            std::find_if(record.ints.rbegin(), record.ints.rend(), [](int32_t v) { return v != 0; });
        for (auto value = record.ints.begin(); value != lastInt.base(); ++value) {
            *text += " " + std::to_string(*value);
        }
        if (record.aux1 != 0) {
            *text += " aux1=" + std::to_string(record.aux1);
        }
        if (record.aux2 != 0) {
            *text += " aux2=" + std::to_string(record.aux2);
        }
        if (!IsDefault(record.auxText)) {
            *text += " auxText=" + FormatString(record.auxText);
        }
    }

    const std::vector<Record>& m_Records;
    std::unordered_map<uint32_t, size_t> m_FirstHolder;
    std::unordered_set<uint32_t> m_Labelled;
};

} // namespace

bool List(std::string_view bytes, std::string* text, std::string* error) {
    if (bytes.size() < Talk::kScriptMagicSize + 4) {
        *error = "too short for a compiled talk script";
        return false;
    }
    const std::string_view magic = bytes.substr(0, Talk::kScriptMagicSize);
    CByteCursor cursor(bytes.substr(Talk::kScriptMagicSize));
    uint32_t count = 0;
    cursor.TakeU32(&count);
    std::vector<Record> records;
    for (uint32_t i = 0; i < count; ++i) {
        if (cursor.Left() == 0) {
            *error =
                "the file ends after " + std::to_string(i) + " of its " + std::to_string(count) + " records";
            return false;
        }
        if (!TakeRecord(cursor, &records.emplace_back())) {
            *error = "record " + std::to_string(i) + " of " + std::to_string(count) + " is cut short";
            return false;
        }
    }
    if (cursor.Left() != 0) {
        *error = std::to_string(cursor.Left()) + " bytes after the last record";
        return false;
    }
    text->clear();
    if (magic != std::string_view(Talk::kScriptMagic, Talk::kScriptMagicSize)) {
        *text += "magic " + FormatMagic(magic) + "\n";
    }
    *text += CLister(records).List();
    return true;
}

} // namespace Tools::TalkScript
