// The command control: loads a compiled talk script, runs it command by command and counts its clicks.
#pragma once

#include "engine/base/template/Mediator.h"
#include "engine/gamelibrary/talk/ScriptCommand.h"
#include "engine/gamelibrary/talk/ScriptCommandSlots.h"
#include "engine/gamelibrary/talk/ScriptKeyIndex.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
class CDirect3DDrawFrame;
}

namespace QuonGameSDK4th::GameLibrary {

class CScriptCommandControl
    : public Base::Template::mediator<Base::Graphics::Graphics3D::CDirect3DDrawFrame> {
public:
    // Commands run in one Execute, and steps of one click walk, before a cycle is taken as one and stopped.
    static constexpr int kMaxCommandsPerCall = 100000;
    static constexpr int kMaxWalkSteps = 100000;

    // The factory is not owned and may be null (nothing then runs).
    explicit CScriptCommandControl(IScriptTranslatorFactory* factory);
    CScriptCommandControl(const CScriptCommandControl&) = delete;
    CScriptCommandControl& operator=(const CScriptCommandControl&) = delete;
    ~CScriptCommandControl() override;

    // Empty: no commands, cursor at the end, no name, both counts 0.
    void Reset();
    // False, with the control empty, when the file cannot be opened or does not start with the magic; nothing
    // is logged then. A file shorter than its count is loaded as far as it goes (the rest fresh records, at
    // most as many as the bytes could hold or 1000), and the shortfall is logged. Links to keys the file does
    // not hold are cleared. Leaves the cursor on the start command.
    bool Load(const std::string& name);
    // Lower limits than kMaxCommandsPerCall and kMaxWalkSteps, kept through loads: a fuzz target meets a
    // cycle in most of its scripts, and the full limits would spend its time going round them.
    void SetCycleLimits(int commandsPerCall, int walkSteps) {
        m_MaxCommandsPerCall = commandsPerCall;
        m_MaxWalkSteps = walkSteps;
    }
    // Runs from the cursor until a command stops the frame, the script ends or the limit of commands
    // (kMaxCommandsPerCall) have run; currentKey gets the key under the cursor after every command but the
    // start command. False when there is nothing to run: no factory, no commands, or the script already
    // ended.
    bool Execute(uint32_t& currentKey);
    // The first command with key; 0 or an absent key puts the cursor at the end and gives null.
    ScriptCommand* SetPosition(uint32_t key);
    // The click walk from the start command, following the branches their commands' Evaluate chooses.
    void CountClicks();
    ScriptCommand* FindCommand(uint32_t key);
    // A command of key 0 is given a fresh key first; 0 for null.
    uint32_t GetCommandKey(ScriptCommand* command);
    // 0 at the end.
    uint32_t GetCurrentKey() const;
    // 0 when no command holds key.
    uint32_t GetNextKey(uint32_t key);
    // 0 when no command holds key or index lies outside 0..15.
    uint32_t GetBranchKey(int index, uint32_t key);
    std::string GetScriptName() const { return m_ScriptName; }
    int GetTotalClickCount() const { return m_TotalClickCount; }

    static bool IsClickCommand(const ScriptCommand& command);

    // Click commands passed by Execute since the load; the story screens keep it in their saves.
    int m_ClickCount = 0;

private:
    // What the walk and the lookups read of a command, taken from its record at load. Once the command is
    // built, the command holds the truth instead.
    struct Record {
        uint32_t offset; // in m_Bytes, where the record is whole in the file
        uint32_t key;
        uint32_t id;
        uint32_t nextKey;
        bool click;
        bool branches; // any branch key set
        bool first;    // the first command of its key, the one the key index names
    };
    struct Links {
        uint32_t key;
        uint32_t id;
        uint32_t nextKey;
        bool click;
    };

    // The command at position, decoded from its record the first time.
    ScriptCommand& _Command(size_t position);
    Links _LinksAt(size_t position) const;
    uint32_t _BranchKeyAt(size_t position, int index) const;
    // Takes the fields the walk reads from a command built at load.
    void _RecordBuilt(size_t position);
    // Gives a command of key 0 a fresh key, then indexes it.
    void _IndexCommand(size_t position, uint32_t key);
    // The position of key, looked for first just after position, where a script's commands usually go on.
    size_t _IndexAfter(size_t position, uint32_t key) const;
    // One more than the largest key held (at least 3); near the top of the key range, the highest free key.
    uint32_t _CreateUniqueKey() const;
    size_t _IndexOf(uint32_t key) const;
    // The walk's way on from a command: a key, 0 to end the walk.
    uint32_t _WalkOn(size_t position, const Links& links);

    IScriptTranslatorFactory* m_Factory;
    // The file's bytes after its count, with the fresh keys and the link check written into its records.
    std::unique_ptr<unsigned char[]> m_Bytes;
    size_t m_ByteCount = 0;
    std::vector<Record> m_Records;
    CScriptCommandSlots m_Commands;
    size_t m_Cursor = 0; // m_Commands.Size() at the end
    std::string m_ScriptName;
    int m_TotalClickCount = 0;
    // Key to the position of the first command holding it.
    CScriptKeyIndex m_KeyIndex;
    uint32_t m_LargestKey = 0;
    int m_MaxCommandsPerCall = kMaxCommandsPerCall;
    int m_MaxWalkSteps = kMaxWalkSteps;
};

} // namespace QuonGameSDK4th::GameLibrary
