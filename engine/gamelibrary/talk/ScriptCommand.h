// One command of a compiled talk script, the layout of its file, and the interfaces of the command objects.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// The file: the magic and its NUL, a u32 record count, the records. Numbers are little-endian; a string is a
// u32 length that counts its NUL, then that many bytes.
inline constexpr char kScriptMagic[] = "QUONSDK_ADVSCRIPT2";
inline constexpr uint32_t kScriptMagicSize = sizeof(kScriptMagic);
inline constexpr int kScriptIntCount = 32;
inline constexpr int kScriptStringCount = 32;
inline constexpr int kScriptBranchCount = 16;
// key, aux1, aux2, id, ints, nextKey, branchKeys; then auxText and the 32 strings.
inline constexpr uint32_t kScriptRecordFixedSize = 4 * (4 + kScriptIntCount + 1 + kScriptBranchCount);
inline constexpr uint32_t kScriptRecordMinimumSize = kScriptRecordFixedSize + 4 * (1 + kScriptStringCount);
// The key of the start command, which is passed over rather than run.
inline constexpr uint32_t kScriptStartKey = 1;

struct ScriptCommand {
    uint32_t id = 0;
    std::array<int32_t, kScriptIntCount> ints{};
    std::array<std::string, kScriptStringCount> args;
    uint32_t nextKey = 0; // 0: none
    std::array<uint32_t, kScriptBranchCount> branchKeys{};
    // Carried with the command; nothing reads them.
    uint32_t aux1 = 0;
    uint32_t aux2 = 0;
    std::string auxText;
    uint32_t key = 0;
};

// The object that serves one command number. Results of Execute: 1 advance and stop the frame, 2 advance
// and go on, 4 and 5 or more go on from where the command put the cursor, anything else stay and stop.
class IScriptTranslator {
public:
    virtual int Execute(const ScriptCommand& command) = 0;
    // The command's way on without its effects, for the click walk.
    virtual int Evaluate(const ScriptCommand& command) = 0;
    virtual ~IScriptTranslator() = default;
};

class IScriptTranslatorFactory {
public:
    // Null when no object serves id.
    virtual IScriptTranslator* Create(int id) = 0;
    virtual void Release(IScriptTranslator* translator) = 0;
    virtual ~IScriptTranslatorFactory() = default;
};

} // namespace QuonGameSDK4th::GameLibrary
