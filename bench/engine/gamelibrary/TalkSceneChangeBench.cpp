// The talk frame that runs a scene change (a full-screen background, three sprites, music and the screen
// update) with the pictures and the music made ahead by the look-ahead and the loader threads, beside the
// same frame loading them itself.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "platform/audio/Output.h"
#include "tests/support/TempFolder.h"
#include "tools/talkscript/TalkScript.h"
#include "tools/testpicture/TestPicture.h"
#include "tools/testsound/TestSound.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using namespace Base::Graphics::Graphics3D;

// The wait for a click is where the look-ahead asks for what comes up to the next wait.
constexpr char kScene[] = "start\n"
                          "Wait 0 0 1 1\n"
                          "LoadBg \"bg.bmp\"\n"
                          "LoadSprite 1 0 0 300 0 0 0 \"s1.bmp\"\n"
                          "LoadSprite 2 0 0 301 0 0 0 \"s2.bmp\"\n"
                          "LoadSprite 3 0 0 302 0 0 0 \"s3.bmp\"\n"
                          "PlayBGM 0 100 0 0 \"bgm.ogg\"\n"
                          "UpdateCg 0 0\n"
                          "Wait 0 0 1 1\n";

class SceneFolder {
public:
    SceneFolder() : m_Window(1280, 720), m_Current(m_Folder.Host()) {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        Base::Sound::CDirectSoundManager::Initialize(m_Window.Handle());
        const std::string host = m_Folder.Host().string();
        Tools::TestPicture::WritePicture(host + "/bg", 1280, 720);
        for (const char* sprite : {"/s1", "/s2", "/s3"}) {
            Tools::TestPicture::WritePicture(host + sprite, 400, 600);
        }
        Tools::TestSound::WriteTune(host + "/bgm.ogg");
        m_Folder.Write("cfg/init.ini", "FPS 60\nDebugMode 0\n");
        std::string bytes, error;
        Tools::TalkScript::Compile(kScene, "scene.bin", &bytes, &error);
        m_Folder.Write("scene.bin", bytes);
        m_Config.SetDefaultConfig();
        m_Config.ApplyWindowType();
    }
    ~SceneFolder() {
        Base::Sound::CDirectSoundManager::Release(m_Window.Handle());
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }

    CDeviceWindow m_Window;
    CorvelTest::TempFolder m_Folder;
    CorvelTest::CurrentFolder m_Current;
    CConfigData m_Config;
};

// Argument 1: the frame finds what the loaders made ahead; 0: the made objects are dropped first.
void SceneChangeFrame(benchmark::State& state) {
    SceneFolder scene;
    GameBase::CTexturePool pool;
    Base::Input::CVirtualKey keys;
    CGameData data;
    CTalkManager talk(&scene.m_Config, &pool, &keys, nullptr, false, &data);
    talk.Init();
    CTalkCgImageManager& images = *talk.GetCgImageManager();
    if (!images.IsRunning()) {
        state.SkipWithError("no picture loader thread on this device");
        return;
    }
    const bool preloaded = state.range(0) != 0;
    const std::string script = scene.m_Folder.Windows("scene.bin");
    for (auto _ : state) {
        state.PauseTiming();
        talk.Reset();
        talk.GetSoundManager()->ReleaseAll();
        talk.PlayScript(script);
        talk.UpdateInput(false, false, -1, -1);
        talk.Update();
        // Four pictures, and the music in its channel.
        while (images.GetPreloadMadeCount() < 4 || !talk.GetSoundManager()->IsPreloaded("bgm.ogg", 0, 0)) {
            if (images.GetPreloadCount() < 4) {
                state.SkipWithError("the look-ahead did not ask for the pictures");
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!preloaded) {
            images.ClearPreload();
            talk.GetSoundManager()->ClearPreload();
        }
        state.ResumeTiming();
        talk.UpdateInput(true, false, 0, 0);
        talk.Update();
    }
}
// A fixed count: each round's untimed loading is far longer than the timed frame.
BENCHMARK(SceneChangeFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
