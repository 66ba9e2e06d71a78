// The input is a compiled talk script: loaded (with its click walk), run for up to three frames by
// commands that do nothing but answer, and looked up. Cycles are cut after a thousand commands or steps:
// at the game's limits one input going round a cycle took a second.
#include "engine/gamelibrary/talk/ScriptCommandControl.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using QuonGameSDK4th::GameLibrary::CScriptCommandControl;
using QuonGameSDK4th::GameLibrary::IScriptTranslator;
using QuonGameSDK4th::GameLibrary::IScriptTranslatorFactory;
using QuonGameSDK4th::GameLibrary::ScriptCommand;

// Each command answers its ints[0] when run and its ints[1] when walked; ids from 200 have no object. An
// answer of 4 or more moves the cursor to a branch target first, as the branch commands do.
class CAnsweringCommands : public IScriptTranslatorFactory, public IScriptTranslator {
public:
    IScriptTranslator* Create(int id) override { return id >= 0 && id < 200 ? this : nullptr; }
    void Release(IScriptTranslator*) override {}
    int Execute(const ScriptCommand& command) override {
        const int result = command.ints[0];
        if (result >= 4 && m_Control != nullptr) {
            m_Control->SetPosition(command.branchKeys[static_cast<unsigned>(result) % 16]);
        }
        return result;
    }
    int Evaluate(const ScriptCommand& command) override { return command.ints[1]; }

    CScriptCommandControl* m_Control = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CorvelTest::TempFolder& folder = CorvelFuzz::Folder();
    folder.Write("script.bin", CorvelFuzz::AsString(data, size));
    CAnsweringCommands commands;
    CScriptCommandControl control(&commands);
    control.SetCycleLimits(1000, 1000);
    commands.m_Control = &control;
    if (!control.Load(folder.Windows("script.bin"))) {
        uint32_t key = 0;
        if (control.Execute(key) || control.GetCurrentKey() != 0) {
            __builtin_trap();
        }
        return 0;
    }
    uint32_t key = 0;
    for (int frame = 0; frame < 3 && control.Execute(key); ++frame) {
        if (ScriptCommand* command = control.FindCommand(control.GetCurrentKey())) {
            control.GetCommandKey(command);
            control.GetNextKey(command->key);
            control.GetBranchKey(command->ints[2], command->key);
        }
    }
    control.SetPosition(1);
    control.CountClicks();
    return 0;
}
