// Loading a compiled talk script of 5000 commands into the command control, against reading the same file's
// bytes through the file layer alone (the yardstick) and against making its commands empty (the floor of
// any load into this in-memory form).
#include "engine/base/file/File.h"
#include "engine/gamelibrary/talk/ScriptCommandControl.h"
#include "tests/support/TempFolder.h"
#include "tools/talkscript/TalkScript.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

constexpr int kCommandCount = 5000;

// A talk scene as the story is written: mostly messages with voices and waits, pictures, sounds, some
// branches.
std::string SceneText() {
    static const char* const lines[] = {
        u8"「ねえ、聞いてる？　さっきからずっと同じ話をしているのよ。」",
        u8"窓の外では雨が降り続いている。",
        u8"「……わかった。それなら、明日の朝もう一度行ってみよう。」",
        u8"彼女は小さくうなずいて、机の上の手紙を見つめた。",
    };
    std::mt19937 random(5);
    std::string text = "start\n";
    for (int i = 1; i < kCommandCount; ++i) {
        const int kind = static_cast<int>(random() % 20);
        const std::string n = std::to_string(i);
        if (kind < 8) {
            text += std::string(u8"ShowMsg \"アリス\" \"") + lines[random() % 4] + "\" \"voice\\a" + n +
                    "\" 1 0\n";
        } else if (kind < 12) {
            text += "Wait " + std::to_string(random() % 2000) + " 0 1 1 0\n";
        } else if (kind < 15) {
            text += "LoadCg \"cg\\chara\\alice_" + n + "\" 2 640 360 0 0 500 0 0 0 1000\n";
        } else if (kind < 17) {
            text += "PlaySE \"se\\door" + n + "\" 0 100 0\n";
        } else if (kind < 18) {
            text += "PlayBGM \"bgm\\theme" + n + "\" 0 80 1 2000\n";
        } else if (kind < 19) {
            text += "UpdateCg \"rule\\wipe\" 500 1\n";
        } else if (i + 1 < kCommandCount) {
            text += "IsPlayView b0=k" + n + "\nk" + n + ":\n"; // its target is the command after it
        } else {
            text += "Wait\n";
        }
    }
    return text;
}

class CScene {
public:
    CScene() {
        std::string bytes, error;
        if (!Tools::TalkScript::Compile(SceneText(), "scene", &bytes, &error)) {
            m_Error = error;
            return;
        }
        m_Size = bytes.size();
        m_Folder.Write("scene.bin", bytes);
    }
    std::string Name() const { return m_Folder.Windows("scene.bin"); }
    size_t Size() const { return m_Size; }
    const std::string& Error() const { return m_Error; }

private:
    CorvelTest::TempFolder m_Folder;
    size_t m_Size = 0;
    std::string m_Error;
};

const CScene& Scene() {
    static const CScene scene;
    return scene;
}

// Made before any timing starts.
bool SceneReady(benchmark::State& state) {
    if (!Scene().Error().empty()) {
        state.SkipWithError(Scene().Error().c_str());
        return false;
    }
    return true;
}

// Branches walk on by their next command, as in a normal playthrough.
class CNoCommands : public IScriptTranslatorFactory, public IScriptTranslator {
public:
    IScriptTranslator* Create(int) override { return this; }
    void Release(IScriptTranslator*) override {}
    int Execute(const ScriptCommand&) override { return 1; }
    int Evaluate(const ScriptCommand&) override { return 0; }
};

// Open, size, read whole, close: into memory of its own each time, as any reader of the engine takes a
// file, or into memory read into before, which is as cheap as reading gets.
void BM_ReadScriptBytes(benchmark::State& state, bool warmMemory) {
    if (!SceneReady(state)) {
        return;
    }
    std::vector<char> bytes(warmMemory ? Scene().Size() : 0);
    for (auto _ : state) {
        Base::File::CFile file;
        if (file.Load(Scene().Name()) != 1) {
            state.SkipWithError("the script did not open");
            return;
        }
        if (!warmMemory) {
            bytes = std::vector<char>(file.GetSize());
        }
        if (file.Read(bytes.data(), 1, file.GetSize()) != bytes.size()) {
            state.SkipWithError("the script did not read");
            return;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Scene().Size()));
}
BENCHMARK_CAPTURE(BM_ReadScriptBytes, OwnMemory, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadScriptBytes, WarmMemory, true)->Unit(benchmark::kMicrosecond);

// Into a new control each time: putting away the script loaded before is no part of loading.
void BM_LoadScript(benchmark::State& state) {
    if (!SceneReady(state)) {
        return;
    }
    CNoCommands commands;
    for (auto _ : state) {
        auto control = std::make_unique<CScriptCommandControl>(&commands);
        if (!control->Load(Scene().Name()) || control->FindCommand(kCommandCount) == nullptr) {
            state.SkipWithError("the script did not load");
            return;
        }
        state.PauseTiming();
        control.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Scene().Size()));
    state.SetItemsProcessed(state.iterations() * kCommandCount);
}
BENCHMARK(BM_LoadScript)->Unit(benchmark::kMicrosecond);

// The floor under any load of the script: its 5000 commands made empty, each with its 33 strings.
void BM_MakeEmptyCommands(benchmark::State& state) {
    for (auto _ : state) {
        auto commands = std::make_unique<std::vector<ScriptCommand>>(kCommandCount);
        benchmark::DoNotOptimize(commands->data());
        state.PauseTiming();
        commands.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCommandCount);
}
BENCHMARK(BM_MakeEmptyCommands)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
