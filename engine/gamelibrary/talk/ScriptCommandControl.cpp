// The command control.
#include "engine/gamelibrary/talk/ScriptCommandControl.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/file/File.h"
#include "engine/base/file/PackFormat.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace QuonGameSDK4th::GameLibrary {
namespace {

using Base::Auxiliary::DebugTrace;
using Base::Auxiliary::ErrorPrint;

constexpr uint32_t kWaitId = 2;
constexpr uint32_t kShowMsgId = 5;
constexpr uint32_t kIsPlayViewId = 60;
constexpr uint32_t kRootJunctionId = 61;

// However small the file, a count up to this many records is taken as it stands.
constexpr uint64_t kRecordLimitFloor = 1000;
// Zero bytes kept after a file's bytes, so that wide reads near the end stay in memory of our own.
constexpr size_t kBytesPadding = 32;

// Where the fields the walk and the lookups read lie in a record.
constexpr size_t kKeyField = 0;
constexpr size_t kIdField = 12;
constexpr size_t kIntsField = 16;
constexpr size_t kNextKeyField = kIntsField + 4 * kScriptIntCount;
constexpr size_t kBranchKeysField = kNextKeyField + 4;
static_assert(kBranchKeysField + 4 * kScriptBranchCount == kScriptRecordFixedSize);

using Base::File::ReadLittleEndian32;
using Base::File::WriteLittleEndian32;

// Reads fields front to back from bytes in memory. A field reaching past the end takes the bytes there are.
class CRecordReader {
public:
    CRecordReader(const unsigned char* bytes, size_t size) : m_Next(bytes), m_End(bytes + size) {}

    // True once a field reached past the end.
    bool RanShort() const { return m_RanShort; }

    // The next size bytes, or null when fewer are left.
    const unsigned char* Peek(size_t size) const { return _Left() >= size ? m_Next : nullptr; }
    void Skip(size_t size) { m_Next += size; }

    // Copies up to size bytes; those past the end keep what out held.
    void Take(void* out, size_t size) {
        const size_t n = std::min(size, _Left());
        std::memcpy(out, m_Next, n);
        m_Next += n;
        m_RanShort = m_RanShort || n < size;
    }

    uint32_t TakeU32() {
        if (_Left() >= 4) {
            const uint32_t value = ReadLittleEndian32(m_Next);
            m_Next += 4;
            return value;
        }
        unsigned char bytes[4] = {};
        Take(bytes, sizeof(bytes));
        return ReadLittleEndian32(bytes);
    }

    // A string ends at its first NUL, and the last of its bytes counts as NUL whatever it holds. Of a length
    // beyond the end only the bytes there are are taken.
    void TakeString(std::string& out) {
        const uint32_t length = TakeU32();
        const size_t size = std::min<size_t>(length, _Left());
        m_RanShort = m_RanShort || size < length;
        const size_t limit = size == length && size > 0 ? size - 1 : size;
        const auto* bytes = reinterpret_cast<const char*>(m_Next);
        m_Next += size;
        if (limit == 0 || bytes[0] == '\0') {
            out.clear(); // most strings of a script are empty
            return;
        }
        const void* nul = std::memchr(bytes, 0, limit);
        out.assign(bytes, nul ? static_cast<const char*>(nul) - bytes : limit);
    }

private:
    size_t _Left() const { return static_cast<size_t>(m_End - m_Next); }

    const unsigned char* m_Next;
    const unsigned char* m_End;
    bool m_RanShort = false;
};

// Fields in file order; those past the end keep the fresh record's zeros and empty strings.
void ReadRecord(CRecordReader& reader, ScriptCommand& command) {
    unsigned char fixed[kScriptRecordFixedSize];
    const unsigned char* field = reader.Peek(sizeof(fixed));
    if (field != nullptr) {
        reader.Skip(sizeof(fixed));
    } else {
        std::memset(fixed, 0, sizeof(fixed));
        reader.Take(fixed, sizeof(fixed));
        field = fixed;
    }
    const auto next = [&field]() {
        const uint32_t value = ReadLittleEndian32(field);
        field += 4;
        return value;
    };
    command.key = next();
    command.aux1 = next();
    command.aux2 = next();
    command.id = next();
    for (int32_t& value : command.ints) {
        value = static_cast<int32_t>(next());
    }
    command.nextKey = next();
    for (uint32_t& key : command.branchKeys) {
        key = next();
    }
    reader.TakeString(command.auxText);
    for (std::string& arg : command.args) {
        reader.TakeString(arg);
    }
}

// A length of 1 and its NUL: most strings of a script.
bool IsEmptyString(const unsigned char* bytes) {
    return ReadLittleEndian32(bytes) == 1 && bytes[4] == 0;
}

// Six empty strings in a row at bytes, 32 of which may be read.
bool AreSixEmptyStrings(const unsigned char* bytes) {
#ifdef __SSE2__
    const __m128i first = _mm_setr_epi8(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const __m128i second = _mm_setr_epi8(0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0);
    const int low =
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), first));
    const int high = _mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16)), second));
    return (low & (high | 0xC000)) == 0xFFFF;
#else
    for (int i = 0; i < 6; ++i) {
        if (!IsEmptyString(bytes + 5 * i)) {
            return false;
        }
    }
    return true;
#endif
}

// Where the record at `at` ends, or 0 when it does not lie whole in the size bytes (which have padding
// after them). Empty strings are passed over by their look, a branch the processor foresees, so that only
// the lengths of the others hold up the way to the next record.
size_t WholeRecordEnd(const unsigned char* bytes, size_t at, size_t size) {
    if (size - at < kScriptRecordMinimumSize) {
        return 0;
    }
    at += kScriptRecordFixedSize;
    int left = 1 + kScriptStringCount;
    for (;;) {
        while (left >= 6 && size - at >= 30 && AreSixEmptyStrings(bytes + at)) {
            at += 30;
            left -= 6;
        }
        while (left > 0 && size - at >= 5 && IsEmptyString(bytes + at)) {
            at += 5;
            --left;
        }
        if (left == 0) {
            return at;
        }
        if (size - at < 4) {
            return 0;
        }
        const uint32_t length = ReadLittleEndian32(bytes + at);
        if (length > size - at - 4) {
            return 0;
        }
        at += 4 + length;
        --left;
    }
}

bool AnyBranchKey(const unsigned char* keys) {
    uint64_t any = 0;
    for (size_t word = 0; word < 4 * kScriptBranchCount; word += 8) {
        uint64_t bits;
        std::memcpy(&bits, keys + word, sizeof(bits));
        any |= bits;
    }
    return any != 0;
}

bool IsClick(uint32_t id, int32_t ints3, int32_t ints4) {
    return id == kShowMsgId || (id == kWaitId && (ints3 == 1 || ints4 == 1));
}

} // namespace

// Called once for each command of a load, by the walk and the link check.
inline CScriptCommandControl::Links CScriptCommandControl::_LinksAt(size_t position) const {
    if (m_Commands.IsBuilt(position)) {
        const ScriptCommand& command = m_Commands[position];
        return {command.key, command.id, command.nextKey, IsClickCommand(command)};
    }
    const Record& record = m_Records[position];
    return {record.key, record.id, record.nextKey, record.click};
}

inline size_t CScriptCommandControl::_IndexAfter(size_t position, uint32_t key) const {
    // The key index never changes the position it gave a key, so a first command of its key is the one
    // the index would name.
    const size_t next = position + 1;
    if (key != 0 && next < m_Records.size() && m_Records[next].key == key && m_Records[next].first) {
        return next;
    }
    return _IndexOf(key);
}

CScriptCommandControl::CScriptCommandControl(IScriptTranslatorFactory* factory) : m_Factory(factory) {}

CScriptCommandControl::~CScriptCommandControl() = default;

void CScriptCommandControl::Reset() {
    m_Commands.Clear();
    m_Bytes.reset();
    m_ByteCount = 0;
    m_Records.clear();
    m_Records.shrink_to_fit();
    m_KeyIndex.Clear();
    m_LargestKey = 0;
    m_Cursor = 0;
    m_ScriptName.clear();
    m_TotalClickCount = 0;
    m_ClickCount = 0;
}

bool CScriptCommandControl::Load(const std::string& name) {
    Reset();
    Base::File::CFile file;
    if (file.Load(name) != 1) {
        return false;
    }
    const uint32_t fileSize = file.GetSize();
    unsigned char header[kScriptMagicSize + 4] = {};
    const uint32_t headerWanted = std::min<uint32_t>(fileSize, sizeof(header));
    const uint32_t headerRead = file.Read(header, 1, headerWanted);
    const auto* magic = reinterpret_cast<const char*>(header);
    if (std::string_view(magic, strnlen(magic, kScriptMagicSize)) != kScriptMagic) {
        return false;
    }
    const uint32_t count = ReadLittleEndian32(header + kScriptMagicSize);

    // The records in one read; a read that comes short ends the file there.
    const size_t wanted = headerRead == headerWanted ? fileSize - headerRead : 0;
    m_Bytes = std::make_unique_for_overwrite<unsigned char[]>(wanted + kBytesPadding);
    const size_t size = wanted > 0 ? file.Read(m_Bytes.get(), 1, static_cast<uint32_t>(wanted)) : 0;
    std::memset(m_Bytes.get() + size, 0, kBytesPadding);
    m_ByteCount = size;

    // A damaged count must not make billions of records: no more than the bytes left could hold.
    const uint64_t limit = std::max<uint64_t>(size / kScriptRecordMinimumSize, kRecordLimitFloor);
    const auto records = static_cast<size_t>(std::min<uint64_t>(count, limit));
    m_Commands.Allocate(records);
    m_Records.resize(records);
    m_KeyIndex.Reserve(records);

    // Once a command of key 0 has a fresh key, the keys held are not all keys the file gave: the file's own
    // are kept apart from then on.
    bool freshKeys = false;
    CScriptKeyIndex fileKeys;
    const auto index = [&](size_t position) {
        const uint32_t key = m_Records[position].key;
        if (key == 0 && !freshKeys) {
            freshKeys = true;
            for (size_t before = 0; before < position; ++before) {
                fileKeys.Emplace(m_Records[before].key, before);
            }
        }
        if (freshKeys) {
            fileKeys.Emplace(key, position);
        }
        _IndexCommand(position, key);
    };
    // Whole records stay as bytes until their command is asked for.
    const unsigned char* bytes = m_Bytes.get();
    size_t at = 0;
    size_t position = 0;
    for (; position < records; ++position) {
        const size_t end = WholeRecordEnd(bytes, at, size);
        if (end == 0) {
            break;
        }
        const unsigned char* fields = bytes + at;
        Record& record = m_Records[position];
        record.offset = static_cast<uint32_t>(at);
        record.key = ReadLittleEndian32(fields + kKeyField);
        record.id = ReadLittleEndian32(fields + kIdField);
        record.nextKey = ReadLittleEndian32(fields + kNextKeyField);
        record.click =
            IsClick(record.id, static_cast<int32_t>(ReadLittleEndian32(fields + kIntsField + 4 * 3)),
                    static_cast<int32_t>(ReadLittleEndian32(fields + kIntsField + 4 * 4)));
        record.branches = AnyBranchKey(fields + kBranchKeysField);
        index(position);
        // The walk hands branch commands to their objects: made now, while their bytes are at hand.
        if (m_Factory != nullptr && (record.id == kIsPlayViewId || record.id == kRootJunctionId)) {
            _Command(position);
        }
        at = end;
    }
    // What there is of the others, then fresh ones.
    CRecordReader rest(bytes + at, size - at);
    for (; position < records; ++position) {
        ReadRecord(rest, m_Commands.Build(position));
        _RecordBuilt(position);
        index(position);
    }
    // A count cut short by the end of the file is short too.
    if (records < count || rest.RanShort() || headerRead < sizeof(header)) {
        ErrorPrint("CScriptCommandControl::Load() <%s> 命令数%uに対してデータが足りません", name.c_str(),
                   count);
    }

    // Only keys the file gave can be linked to, never one given here to a command stored with key 0.
    const auto linkable = [&](size_t position, uint32_t key) {
        return freshKeys ? fileKeys.Contains(key) : _IndexAfter(position, key) < records;
    };
    for (position = 0; position < records; ++position) {
        Record& record = m_Records[position];
        const auto check = [&](uint32_t& key) {
            if (key != 0 && !linkable(position, key)) {
                key = 0;
            }
        };
        if (m_Commands.IsBuilt(position)) {
            ScriptCommand& command = m_Commands[position];
            check(command.nextKey);
            std::for_each(command.branchKeys.begin(), command.branchKeys.end(), check);
            record.nextKey = command.nextKey;
            continue;
        }
        unsigned char* fields = m_Bytes.get() + record.offset;
        if (record.nextKey != 0 && !linkable(position, record.nextKey)) {
            record.nextKey = 0;
            WriteLittleEndian32(fields + kNextKeyField, 0);
        }
        for (size_t branch = 0; record.branches && branch < kScriptBranchCount; ++branch) {
            unsigned char* field = fields + kBranchKeysField + 4 * branch;
            uint32_t key = ReadLittleEndian32(field);
            check(key);
            WriteLittleEndian32(field, key);
        }
    }

    // Named before the walk so that its messages can name the script.
    m_ScriptName = name;
    CountClicks();
    SetPosition(kScriptStartKey);
    return true;
}

bool CScriptCommandControl::Execute(uint32_t& currentKey) {
    if (m_Factory == nullptr || m_Cursor >= m_Commands.Size()) {
        return false;
    }
    for (int run = 1; m_Cursor < m_Commands.Size(); ++run) {
        ScriptCommand& command = _Command(m_Cursor);
        // Kept apart from the command: a command may load another script into this control.
        const uint32_t key = command.key;
        if (IsClickCommand(command)) {
            ++m_ClickCount;
        }
        int result = 2;
        if (key != kScriptStartKey) {
            if (IScriptTranslator* translator = m_Factory->Create(static_cast<int>(command.id))) {
                result = translator->Execute(command);
                m_Factory->Release(translator);
            } else {
                ErrorPrint("CScriptCommandControl::Execute() IScriptTranslatorFactory::Create()に失敗");
            }
            currentKey = GetCurrentKey();
        }
        if (result == 1 || result == 2) {
            // The advance starts from the command that ran, even when it moved the cursor.
            if (SetPosition(GetNextKey(key)) == nullptr || result == 1) {
                return true;
            }
        } else if (result < 4) {
            return true;
        }
        if (run >= m_MaxCommandsPerCall && m_Cursor < m_Commands.Size()) {
            ErrorPrint("CScriptCommandControl::Execute() <%s> 1フレームに%d命令を超えたので中断します key:%u",
                       m_ScriptName.c_str(), m_MaxCommandsPerCall, GetCurrentKey());
            return true;
        }
    }
    return true;
}

ScriptCommand* CScriptCommandControl::SetPosition(uint32_t key) {
    m_Cursor = _IndexOf(key);
    return m_Cursor < m_Commands.Size() ? &_Command(m_Cursor) : nullptr;
}

void CScriptCommandControl::CountClicks() {
    m_TotalClickCount = 0;
    m_ClickCount = 0;
    size_t position = _IndexOf(kScriptStartKey);
    for (int step = 1; position < m_Commands.Size(); ++step) {
        const Links links = _LinksAt(position);
        if (links.click) {
            ++m_TotalClickCount;
        }
        if (step >= m_MaxWalkSteps) {
            ErrorPrint(
                "CScriptCommandControl::CountClicks() <%s> %d命令を超えたので数えるのをやめます key:%u",
                m_ScriptName.c_str(), m_MaxWalkSteps, links.key);
            break;
        }
        position = _IndexAfter(position, _WalkOn(position, links));
    }
    DebugTrace("総クリック数：%d回", m_TotalClickCount);
}

ScriptCommand* CScriptCommandControl::FindCommand(uint32_t key) {
    const size_t position = _IndexOf(key);
    return position < m_Commands.Size() ? &_Command(position) : nullptr;
}

uint32_t CScriptCommandControl::GetCommandKey(ScriptCommand* command) {
    if (command == nullptr) {
        return 0;
    }
    if (command->key == 0) {
        command->key = _CreateUniqueKey();
        const size_t position = m_Commands.PositionOf(command);
        if (position < m_Commands.Size()) {
            m_KeyIndex.Emplace(command->key, position);
            m_LargestKey = std::max(m_LargestKey, command->key);
        }
    }
    return command->key;
}

uint32_t CScriptCommandControl::GetCurrentKey() const {
    return m_Cursor < m_Commands.Size() ? _LinksAt(m_Cursor).key : 0;
}

uint32_t CScriptCommandControl::GetNextKey(uint32_t key) {
    const size_t position = _IndexOf(key);
    return position < m_Commands.Size() ? _LinksAt(position).nextKey : 0;
}

uint32_t CScriptCommandControl::GetBranchKey(int index, uint32_t key) {
    const size_t position = _IndexOf(key);
    if (position >= m_Commands.Size() || index < 0 || index >= kScriptBranchCount) {
        return 0;
    }
    return _BranchKeyAt(position, index);
}

bool CScriptCommandControl::IsClickCommand(const ScriptCommand& command) {
    return IsClick(command.id, command.ints[3], command.ints[4]);
}

ScriptCommand& CScriptCommandControl::_Command(size_t position) {
    if (m_Commands.IsBuilt(position)) {
        return m_Commands[position];
    }
    ScriptCommand& command = m_Commands.Build(position);
    const size_t offset = m_Records[position].offset;
    CRecordReader reader(m_Bytes.get() + offset, m_ByteCount - offset);
    ReadRecord(reader, command);
    return command;
}

uint32_t CScriptCommandControl::_BranchKeyAt(size_t position, int index) const {
    if (m_Commands.IsBuilt(position)) {
        return m_Commands[position].branchKeys[index];
    }
    return ReadLittleEndian32(m_Bytes.get() + m_Records[position].offset + kBranchKeysField + 4 * index);
}

void CScriptCommandControl::_RecordBuilt(size_t position) {
    const ScriptCommand& command = m_Commands[position];
    m_Records[position] = {0,
                           command.key,
                           command.id,
                           command.nextKey,
                           IsClickCommand(command),
                           std::any_of(command.branchKeys.begin(), command.branchKeys.end(),
                                       [](uint32_t key) { return key != 0; }),
                           false};
}

void CScriptCommandControl::_IndexCommand(size_t position, uint32_t key) {
    Record& record = m_Records[position];
    if (key == 0) {
        key = _CreateUniqueKey();
        record.key = key;
        if (m_Commands.IsBuilt(position)) {
            m_Commands[position].key = key;
        } else {
            WriteLittleEndian32(m_Bytes.get() + record.offset + kKeyField, key);
        }
    }
    record.first = m_KeyIndex.Emplace(key, position);
    m_LargestKey = std::max(m_LargestKey, key);
}

uint32_t CScriptCommandControl::_CreateUniqueKey() const {
    const uint32_t largest = std::max(m_LargestKey, 2u);
    if (largest < 0xFFFFFFFEu) {
        return largest + 1;
    }
    for (uint32_t key = 0xFFFFFFFFu; key != 0; --key) {
        if (!m_KeyIndex.Contains(key)) {
            return key;
        }
    }
    return 0; // never: the list would hold every key
}

size_t CScriptCommandControl::_IndexOf(uint32_t key) const {
    const size_t found = m_KeyIndex.Find(key);
    return found != CScriptKeyIndex::kAbsent ? found : m_Commands.Size();
}

uint32_t CScriptCommandControl::_WalkOn(size_t position, const Links& links) {
    const uint32_t id = links.id;
    if ((id == kIsPlayViewId || id == kRootJunctionId) && m_Factory != nullptr) {
        if (IScriptTranslator* translator = m_Factory->Create(static_cast<int>(id))) {
            const int result = translator->Evaluate(_Command(position));
            m_Factory->Release(translator);
            if (result >= 4) {
                // 4 and 5 both take the first branch; past the sixteenth the walk ends.
                const int index = result == 4 ? 0 : result - 5;
                return index < kScriptBranchCount ? _BranchKeyAt(position, index) : 0;
            }
        }
    }
    return m_Commands.IsBuilt(position) ? m_Commands[position].nextKey : links.nextKey;
}

} // namespace QuonGameSDK4th::GameLibrary
