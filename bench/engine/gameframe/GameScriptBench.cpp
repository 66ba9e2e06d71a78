// One frame of a screen script that moves, scales, rotates and fades 200 sprites (800 native calls) and
// suspends: the library's Update alone (the script's share of the frame), and Update with the Draw of the
// sprites on the software device at 1280x720. The load of a particle emitter, and a frame of it.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gameframe/GameScript.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr const char* kScript =
    "function scene() { for (local i = 0; i < 200; i++) LoadSprite(i, PIC, false); local t = 0;"
    " while (true) { for (local i = 0; i < 200; i++) { SetSpritePos(i, (i * 37 + t) % 1248, (i * 13) % 688);"
    " SetSpriteScale(i, 1.0 + (i % 5) * 0.1, 1.0, 16, 16); SetSpriteRotate(i, 0, 0, t + i, 16, 16);"
    " SetSpriteBright(i, 128 + i % 128); } t++; Suspend(); } }";

class CScriptScene {
public:
    explicit CScriptScene(const char* script = kScript) : m_Window(1280, 720) {
        m_Folder.Write("pic.bmp", CorvelTest::MakeRampBmp24(32, 32));
        std::string file = m_Folder.Windows("pic.bmp");
        std::string quoted;
        for (char c : file) {
            quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
        }
        m_Folder.Write("a.nut", "PIC <- \"" + quoted + "\";" + script);
        m_Script.SetTexturePool(&m_Pool);
        m_Script.SetConfigData(&m_Config);
        GameBase::CSquirrel& sq = m_Script.GetSquirrel();
        sq.Open();
        m_Script.RegisterFunctions();
        if (sq.LoadScript(m_Folder.Windows("a.nut"))) {
            HSQUIRRELVM v = sq.GetVM();
            sq_pushroottable(v);
            sq_pushstring(v, "scene", -1);
            if (SQ_SUCCEEDED(sq_get(v, -2))) {
                sq_pushroottable(v);
                sq_call(v, 1, SQFalse, SQTrue);
            }
        }
    }
    bool IsReady() { return m_Window.Device() != nullptr && m_Script.GetSquirrel().IsSuspended(); }
    void Update() { m_Script.Update(); }
    void Draw() {
        CD3DDevice* device = m_Window.Device();
        device->BeginScene();
        device->ClearTarget(0xFF000000);
        m_Script.Draw();
        device->EndScene();
    }

private:
    CDeviceWindow m_Window;
    CorvelTest::TempFolder m_Folder;
    GameBase::CTexturePool m_Pool;
    GameLibrary::CConfigData m_Config;
    CGameScript m_Script;
};

void BM_ScriptUpdate200Sprites(benchmark::State& state) {
    CScriptScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no device or script");
        return;
    }
    for (auto _ : state) {
        scene.Update();
    }
}
BENCHMARK(BM_ScriptUpdate200Sprites)->Unit(benchmark::kMicrosecond);

void BM_ScriptFrame200Sprites(benchmark::State& state) {
    CScriptScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no device or script");
        return;
    }
    for (auto _ : state) {
        scene.Update();
        scene.Draw();
    }
}
BENCHMARK(BM_ScriptFrame200Sprites)->Unit(benchmark::kMillisecond);

// A rate-100 emitter blowing up the 1280 x 720 screen, made again by the script every frame: the load with
// its 1000-step warm-up, inside the script's call, then one step.
constexpr const char* kParticleReloadScript = "function scene() { while (true) { LoadParticleSprite(1, PIC, "
                                              "PIC, PIC, PIC, PIC, 90, 3, 100); Suspend(); } }";

void BM_ScriptParticleLoad(benchmark::State& state) {
    CScriptScene scene(kParticleReloadScript);
    if (!scene.IsReady()) {
        state.SkipWithError("no device or script");
        return;
    }
    for (auto _ : state) {
        scene.Update();
    }
}
BENCHMARK(BM_ScriptParticleLoad)->Unit(benchmark::kMillisecond);

// The same emitter loaded once: one step and one draw of it per frame.
void BM_ScriptParticleFrame(benchmark::State& state) {
    CScriptScene scene("function scene() { LoadParticleSprite(1, PIC, PIC, PIC, PIC, PIC, 90, 3, 100);"
                       " while (true) Suspend(); }");
    if (!scene.IsReady()) {
        state.SkipWithError("no device or script");
        return;
    }
    for (auto _ : state) {
        scene.Update();
        scene.Draw();
    }
}
BENCHMARK(BM_ScriptParticleFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
