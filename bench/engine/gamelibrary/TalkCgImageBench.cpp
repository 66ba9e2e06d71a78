// One frame of a shown 1280x720 picture layer: unscaled, scaled to the 800-wide window, waved, and blurred at
// 64 and 255, against the plain point-sampled matrix draw of the same picture (the yardstick).
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/effects/TalkCgImage.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "platform/fs/PathMapping.h"
#include "tools/testpicture/TestPicture.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class CPoolManager : public ITalkCgImageManager {
public:
    GameBase::CTexturePool* GetTexturePool() override { return &m_Pool; }

    GameBase::CTexturePool m_Pool;
};

// The test picture at 1280x720 written once, in the engine's naming.
const std::string& PictureName() {
    static const std::string name = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("corvel-layer-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Tools::TestPicture::WritePicture((folder / "picture").string(), kWidth, kHeight);
        return Platform::Fs::FromHostPath((folder / "picture.bmp").string());
    }();
    return name;
}

// A window of the window type's size with its device, and the shown picture layer over it.
class CLayerScene {
public:
    CLayerScene(int windowType, int width, int height) : m_Window(width, height) {
        m_Config.Initialize();
        m_Config.SetConfigData(1, 1);
        m_Config.SetConfigData(50, windowType);
        m_Config.SetConfigData(53, windowType % 10);
        m_Config.ApplyWindowType();
        m_Layer.m_pConfigData = &m_Config;
        m_Layer.m_pManager = &m_Manager;
        m_Ready = m_Window.Device() != nullptr && m_Layer.Load(PictureName());
        m_Layer.ShowNow();
    }
    ~CLayerScene() { m_Layer.Release(); }

    bool IsReady() const { return m_Ready; }
    CD3DDevice* Device() { return m_Window.Device(); }
    CTalkCgImage& Layer() { return m_Layer; }

    void Frame() {
        Device()->BeginScene();
        m_Layer.Update();
        m_Layer.Draw();
        Device()->EndScene();
    }

private:
    CDeviceWindow m_Window;
    CConfigData m_Config;
    CPoolManager m_Manager;
    CTalkCgImage m_Layer;
    bool m_Ready = false;
};

void Yardstick(benchmark::State& state) {
    CLayerScene scene(0, kWidth, kHeight);
    GameBase::CTexturePool pool;
    CTextureMulti* picture = pool.Load(PictureName(), false);
    if (!scene.IsReady() || picture == nullptr) {
        state.SkipWithError("no device or picture");
        return;
    }
    Platform::Gpu::Matrix identity;
    MatrixIdentity(&identity);
    SetCurrentTextureFilter(1, 1);
    for (auto _ : state) {
        scene.Device()->BeginScene();
        picture->DrawMatrix(&identity, 0.0f, 0.0f, 0xFFFFFFFF);
        scene.Device()->EndScene();
    }
    pool.Release(picture);
}
BENCHMARK(Yardstick)->Unit(benchmark::kMillisecond);

void ShownLayer(benchmark::State& state, int windowType, int width, int height, bool wave, int blur) {
    CLayerScene scene(windowType, width, height);
    if (!scene.IsReady()) {
        state.SkipWithError("no device or picture");
        return;
    }
    scene.Layer().SetBlur(blur);
    if (wave) {
        scene.Layer().SetWave(true);
        scene.Layer().SetWaveParam1(4);
        scene.Layer().SetWaveParam2(3);
        scene.Layer().SetWaveParam3(8);
    }
    for (auto _ : state) {
        scene.Frame();
    }
}
BENCHMARK_CAPTURE(ShownLayer, Unscaled, 0, kWidth, kHeight, false, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShownLayer, ScaledTo800Wide, 2, 800, 450, false, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShownLayer, Waved, 0, kWidth, kHeight, true, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShownLayer, BlurredAt64, 0, kWidth, kHeight, false, 64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShownLayer, BlurredAt255, 0, kWidth, kHeight, false, 255)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
