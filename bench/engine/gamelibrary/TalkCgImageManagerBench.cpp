// The picture-layer manager: one frame of a 1280x720 scene (base colour layer, full-screen background and
// three sprites) updated and drawn through the manager against the same layers updated and drawn directly
// (the yardstick), and a placement taking its layer from the preload cache against one that loads it.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/effects/TalkCgImage.h"
#include "engine/gamelibrary/effects/TalkCgImageColor.h"
#include "engine/gamelibrary/talk/TalkCgImageManager.h"
#include "platform/fs/PathMapping.h"
#include "tools/testpicture/TestPicture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSprite = 256;

// A test picture of the size written once, in the engine's naming.
std::string Picture(const std::string& stem, int width, int height) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvel-manager-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Tools::TestPicture::WritePicture((folder / stem).string(), width, height);
    return Platform::Fs::FromHostPath((folder / (stem + ".bmp")).string());
}

const std::string& Background() {
    static const std::string name = Picture("background", kWidth, kHeight);
    return name;
}

const std::string& Sprite() {
    static const std::string name = Picture("sprite", kSprite, kSprite);
    return name;
}

class CScene {
public:
    CScene() : m_Window(kWidth, kHeight) {
        m_Config.Initialize();
        m_Config.SetConfigData(1, 1);
        m_Config.SetConfigData(50, 0);
        m_Config.ApplyWindowType();
    }
    bool IsReady() { return m_Window.Device() != nullptr; }
    CD3DDevice* Device() { return m_Window.Device(); }

    CDeviceWindow m_Window;
    CConfigData m_Config;
    GameBase::CTexturePool m_Pool;
};

void DirectLayers(benchmark::State& state) {
    CScene scene;
    CTalkCgImageManager owner(&scene.m_Config, &scene.m_Pool);
    CTalkCgImageColor base;
    CTalkCgImage background;
    CTalkCgImage sprites[3];
    ITalkCgImageTaskBase* layers[] = {&base, &background, &sprites[0], &sprites[1], &sprites[2]};
    for (ITalkCgImageTaskBase* layer : layers) {
        layer->m_pConfigData = &scene.m_Config;
        layer->m_pManager = &owner;
    }
    bool ready =
        scene.IsReady() && base.Create(kWidth, kHeight, 0xFF000000u) && background.Load(Background());
    for (int index = 0; index < 3; ++index) {
        ready = ready && sprites[index].Load(Sprite());
        sprites[index].SetPos(100 + 300 * index, 200);
    }
    if (!ready) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    for (ITalkCgImageTaskBase* layer : layers) {
        layer->ShowNow();
    }
    for (auto _ : state) {
        scene.Device()->BeginScene();
        scene.Device()->ClearTarget(0xFF000000u);
        for (ITalkCgImageTaskBase* layer : layers) {
            layer->Update();
        }
        for (ITalkCgImageTaskBase* layer : layers) {
            layer->Draw();
        }
        scene.Device()->EndScene();
    }
}
BENCHMARK(DirectLayers)->Unit(benchmark::kMillisecond);

void ThroughManager(benchmark::State& state) {
    CScene scene;
    CTalkCgImageManager manager(&scene.m_Config, &scene.m_Pool);
    bool ready = scene.IsReady() &&
                 manager.CreateCgColor(CTalkCgImageManager::kBaseLayer, true, 0xFF000000u, kWidth, kHeight) &&
                 manager.CreateCgImage(0, true, Background());
    for (int index = 0; index < 3; ++index) {
        ready = ready && manager.CreateCgImage(10 + index, true, Sprite());
        manager.SetPos(10 + index, 100 + 300 * index, 200);
    }
    if (!ready) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    for (int32_t layer : {CTalkCgImageManager::kBaseLayer, 0, 10, 11, 12}) {
        manager.ShowNow(layer);
    }
    for (auto _ : state) {
        scene.Device()->BeginScene();
        manager.Update();
        manager.Draw();
        scene.Device()->EndScene();
    }
}
BENCHMARK(ThroughManager)->Unit(benchmark::kMillisecond);

void PlacementLoading(benchmark::State& state) {
    CScene scene;
    CTalkCgImageManager manager(&scene.m_Config, &scene.m_Pool);
    for (auto _ : state) {
        if (!manager.CreateCgImage(1, true, Background())) {
            state.SkipWithError("the picture could not be loaded");
            return;
        }
        state.PauseTiming();
        manager.DeleteCg(1, true);
        manager.Update();
        state.ResumeTiming();
    }
}
BENCHMARK(PlacementLoading)->Unit(benchmark::kMicrosecond)->Iterations(200);

void PlacementFromCache(benchmark::State& state) {
    CScene scene;
    CTalkCgImageManager manager(&scene.m_Config, &scene.m_Pool);
    if (!manager.IsRunning()) {
        state.SkipWithError("no loader thread on this device");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        manager.DeleteCg(1, true);
        manager.Update();
        manager.PreloadCgImage(Background());
        while (manager.GetPreloadMadeCount() == 0 && manager.GetPreloadCount() != 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (manager.GetPreloadMadeCount() == 0) {
            state.SkipWithError("the loader could not make the picture");
            return;
        }
        state.ResumeTiming();
        if (!manager.CreateCgImage(1, true, Background())) {
            state.SkipWithError("the picture could not be placed");
            return;
        }
    }
}
// A fixed count: the untimed load of each round is far longer than the timed placement.
BENCHMARK(PlacementFromCache)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
