// The command control.
#include "engine/gamelibrary/talk/ScriptCommandControl.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/file/File.h"
#include "engine/base/file/PackFormat.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>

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

// Reads a file front to back through a buffer of its own, so that the many small fields of a record cost
// no call into the file layer each. Nothing past the file's end is ever allocated or read.
class CRecordReader {
public:
    explicit CRecordReader(Base::File::IFile& file)
        : m_File(file), m_FileLeft(file.GetSize()), m_BufferSize(std::clamp(m_FileLeft, 1u, kChunkSize)),
          m_Buffer(std::make_unique_for_overwrite<char[]>(m_BufferSize)) {}

    // Bytes not yet taken.
    uint64_t Left() const { return m_FileLeft + (m_End - m_Next); }
    // True once a field reached past the end of the file.
    bool RanShort() const { return m_RanShort; }

    // Copies up to size bytes; the bytes past the end of the file keep what out held.
    void Take(void* out, size_t size) {
        auto* bytes = static_cast<char*>(out);
        while (size > 0) {
            if (m_Next == m_End && !_Fill()) {
                m_RanShort = true;
                return;
            }
            const size_t n = std::min(size, m_End - m_Next);
            std::memcpy(bytes, m_Buffer.get() + m_Next, n);
            m_Next += n;
            bytes += n;
            size -= n;
        }
    }

    uint32_t TakeU32() {
        unsigned char bytes[4] = {};
        Take(bytes, sizeof(bytes));
        return Base::File::ReadLittleEndian32(bytes);
    }

    // The next size bytes where they lie in the buffer, or null when they do not lie there whole.
    const unsigned char* Peek(size_t size) const {
        return m_End - m_Next >= size ? reinterpret_cast<const unsigned char*>(m_Buffer.get() + m_Next)
                                      : nullptr;
    }
    void Skip(size_t size) { m_Next += size; }

    // A string ends at its first NUL, and the last of its bytes counts as NUL whatever it holds. Of a length
    // beyond the file's end only the bytes there are are taken.
    void TakeString(std::string& out) {
        if (const unsigned char* at = Peek(4)) {
            const uint32_t length = Base::File::ReadLittleEndian32(at);
            if (length <= m_End - m_Next - 4) {
                _Assign(reinterpret_cast<const char*>(at + 4), length, length, out);
                m_Next += 4 + length;
                return;
            }
        }
        const uint32_t length = TakeU32();
        const uint64_t left = Left();
        const size_t size = length <= left ? length : static_cast<size_t>(left);
        if (size < length) {
            m_RanShort = true;
        }
        if (const unsigned char* at = Peek(size)) {
            _Assign(reinterpret_cast<const char*>(at), size, length, out);
            m_Next += size;
            return;
        }
        std::string bytes(size, '\0');
        Take(bytes.data(), size);
        _Assign(bytes.data(), size, length, out);
    }

private:
    static constexpr uint32_t kChunkSize = 64 * 1024;

    // size bytes of a string of length bytes (fewer when the file ended).
    static void _Assign(const char* bytes, size_t size, uint32_t length, std::string& out) {
        const size_t limit = size == length && size > 0 ? size - 1 : size;
        if (limit == 0 || bytes[0] == '\0') {
            out.clear(); // most strings of a script are empty
            return;
        }
        const void* nul = std::memchr(bytes, 0, limit);
        out.assign(bytes, nul ? static_cast<const char*>(nul) - bytes : limit);
    }

    bool _Fill() {
        if (m_FileLeft == 0) {
            return false;
        }
        const uint32_t wanted = std::min(m_BufferSize, m_FileLeft);
        const uint32_t got = m_File.Read(m_Buffer.get(), 1, wanted);
        m_FileLeft = got < wanted ? 0 : m_FileLeft - got;
        m_Next = 0;
        m_End = got;
        return got > 0;
    }

    Base::File::IFile& m_File;
    uint32_t m_FileLeft;
    uint32_t m_BufferSize;
    std::unique_ptr<char[]> m_Buffer;
    size_t m_Next = 0;
    size_t m_End = 0;
    bool m_RanShort = false;
};

// Fields in file order; those past the end of the file keep the fresh record's zeros and empty strings.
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
        const uint32_t value = Base::File::ReadLittleEndian32(field);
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

} // namespace

CScriptCommandControl::CScriptCommandControl(IScriptTranslatorFactory* factory) : m_Factory(factory) {}

CScriptCommandControl::~CScriptCommandControl() = default;

void CScriptCommandControl::Reset() {
    m_Commands.clear();
    m_Commands.shrink_to_fit();
    m_KeyIndex.clear();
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
    CRecordReader reader(file);
    char magic[kScriptMagicSize] = {};
    reader.Take(magic, sizeof(magic));
    if (std::string_view(magic, strnlen(magic, sizeof(magic))) != kScriptMagic) {
        return false;
    }

    // A damaged count must not make billions of records: no more than the bytes left could hold.
    const uint32_t count = reader.TakeU32();
    const uint64_t limit = std::max(reader.Left() / kScriptRecordMinimumSize, kRecordLimitFloor);
    const auto records = static_cast<uint32_t>(std::min<uint64_t>(count, limit));
    m_Commands.reserve(records);
    m_KeyIndex.reserve(records);
    bool freshKeys = false;
    std::unordered_set<uint32_t> fileKeys;
    for (uint32_t i = 0; i < records; ++i) {
        ScriptCommand& command = m_Commands.emplace_back();
        ReadRecord(reader, command);
        if (command.key == 0 && !freshKeys) {
            // From here on the keys held are not all keys the file gave: the file's own are kept apart.
            freshKeys = true;
            for (size_t k = 0; k + 1 < m_Commands.size(); ++k) {
                fileKeys.insert(m_Commands[k].key);
            }
        }
        if (freshKeys) {
            fileKeys.insert(command.key);
        }
        _AddCommand();
    }
    if (records < count || reader.RanShort()) {
        ErrorPrint("CScriptCommandControl::Load() <%s> 命令数%uに対してデータが足りません", name.c_str(),
                   count);
    }

    // Only keys the file gave can be linked to, never one given here to a command stored with key 0.
    const auto isFileKey = [&](uint32_t key) {
        return freshKeys ? fileKeys.contains(key) : m_KeyIndex.contains(key);
    };
    for (ScriptCommand& command : m_Commands) {
        if (command.nextKey != 0 && !isFileKey(command.nextKey)) {
            command.nextKey = 0;
        }
        for (uint32_t& key : command.branchKeys) {
            if (key != 0 && !isFileKey(key)) {
                key = 0;
            }
        }
    }

    // Named before the walk so that its messages can name the script.
    m_ScriptName = name;
    CountClicks();
    SetPosition(kScriptStartKey);
    return true;
}

bool CScriptCommandControl::Execute(uint32_t& currentKey) {
    if (m_Factory == nullptr || m_Cursor >= m_Commands.size()) {
        return false;
    }
    for (int run = 1; m_Cursor < m_Commands.size(); ++run) {
        ScriptCommand& command = m_Commands[m_Cursor];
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
        if (run >= kMaxCommandsPerCall && m_Cursor < m_Commands.size()) {
            ErrorPrint("CScriptCommandControl::Execute() <%s> 1フレームに%d命令を超えたので中断します key:%u",
                       m_ScriptName.c_str(), kMaxCommandsPerCall, GetCurrentKey());
            return true;
        }
    }
    return true;
}

ScriptCommand* CScriptCommandControl::SetPosition(uint32_t key) {
    m_Cursor = _IndexOf(key);
    return m_Cursor < m_Commands.size() ? &m_Commands[m_Cursor] : nullptr;
}

void CScriptCommandControl::CountClicks() {
    m_TotalClickCount = 0;
    m_ClickCount = 0;
    size_t position = _IndexOf(kScriptStartKey);
    for (int step = 1; position < m_Commands.size(); ++step) {
        const ScriptCommand& command = m_Commands[position];
        if (IsClickCommand(command)) {
            ++m_TotalClickCount;
        }
        if (step >= kMaxWalkSteps) {
            ErrorPrint(
                "CScriptCommandControl::CountClicks() <%s> %d命令を超えたので数えるのをやめます key:%u",
                m_ScriptName.c_str(), kMaxWalkSteps, command.key);
            break;
        }
        position = _IndexOf(_WalkOn(command));
    }
    DebugTrace("総クリック数：%d回", m_TotalClickCount);
}

ScriptCommand* CScriptCommandControl::FindCommand(uint32_t key) {
    const size_t position = _IndexOf(key);
    return position < m_Commands.size() ? &m_Commands[position] : nullptr;
}

uint32_t CScriptCommandControl::GetCommandKey(ScriptCommand* command) {
    if (command == nullptr) {
        return 0;
    }
    if (command->key == 0) {
        command->key = _CreateUniqueKey();
        const std::less<const ScriptCommand*> before;
        if (!before(command, m_Commands.data()) && before(command, m_Commands.data() + m_Commands.size())) {
            m_KeyIndex.emplace(command->key, static_cast<size_t>(command - m_Commands.data()));
            m_LargestKey = std::max(m_LargestKey, command->key);
        }
    }
    return command->key;
}

uint32_t CScriptCommandControl::GetCurrentKey() const {
    return m_Cursor < m_Commands.size() ? m_Commands[m_Cursor].key : 0;
}

uint32_t CScriptCommandControl::GetNextKey(uint32_t key) {
    const ScriptCommand* command = FindCommand(key);
    return command ? command->nextKey : 0;
}

uint32_t CScriptCommandControl::GetBranchKey(int index, uint32_t key) {
    const ScriptCommand* command = FindCommand(key);
    if (command == nullptr || index < 0 || index >= kScriptBranchCount) {
        return 0;
    }
    return command->branchKeys[index];
}

bool CScriptCommandControl::IsClickCommand(const ScriptCommand& command) {
    return command.id == kShowMsgId ||
           (command.id == kWaitId && (command.ints[3] == 1 || command.ints[4] == 1));
}

void CScriptCommandControl::_AddCommand() {
    ScriptCommand& command = m_Commands.back();
    if (command.key == 0) {
        command.key = _CreateUniqueKey();
    }
    m_KeyIndex.emplace(command.key, m_Commands.size() - 1);
    m_LargestKey = std::max(m_LargestKey, command.key);
}

uint32_t CScriptCommandControl::_CreateUniqueKey() const {
    const uint32_t largest = std::max(m_LargestKey, 2u);
    if (largest < 0xFFFFFFFEu) {
        return largest + 1;
    }
    for (uint32_t key = 0xFFFFFFFFu; key != 0; --key) {
        if (!m_KeyIndex.contains(key)) {
            return key;
        }
    }
    return 0; // never: the list would hold every key
}

size_t CScriptCommandControl::_IndexOf(uint32_t key) const {
    if (key == 0) {
        return m_Commands.size();
    }
    const auto found = m_KeyIndex.find(key);
    return found != m_KeyIndex.end() ? found->second : m_Commands.size();
}

uint32_t CScriptCommandControl::_WalkOn(const ScriptCommand& command) {
    if ((command.id == kIsPlayViewId || command.id == kRootJunctionId) && m_Factory != nullptr) {
        if (IScriptTranslator* translator = m_Factory->Create(static_cast<int>(command.id))) {
            const int result = translator->Evaluate(command);
            m_Factory->Release(translator);
            if (result >= 4) {
                // 4 and 5 both take the first branch; past the sixteenth the walk ends.
                const int index = result == 4 ? 0 : result - 5;
                return index < kScriptBranchCount ? command.branchKeys[index] : 0;
            }
        }
    }
    return command.nextKey;
}

} // namespace QuonGameSDK4th::GameLibrary
