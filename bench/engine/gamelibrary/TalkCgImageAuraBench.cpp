// One frame of an aura layer over its 1280x720 picture with a 1280x720 outline and ten 80x200 flame columns
// (update and draw), with the screen effects on and off, against the plain point-sampled draw of the picture
// (the yardstick). The aura's own work is the difference between the two layer frames; its two parts, the
// flame columns (generation and draws) and the outline, are also timed alone.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/effects/Aura.h"
#include "engine/gamelibrary/effects/TalkCgImageAura.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "platform/fs/PathMapping.h"
#include "tools/testpicture/TestPicture.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kColumns = 10;

class CAuraPoolManager : public ITalkCgImageManager {
public:
    GameBase::CTexturePool* GetTexturePool() override { return &m_Pool; }

    GameBase::CTexturePool m_Pool;
};

// The picture, its outline and the side file of ten columns, written once; the picture's engine name.
const std::string& AuraName() {
    static const std::string name = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("corvel-aura-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Tools::TestPicture::WritePicture((folder / "aura").string(), kWidth, kHeight);
        Tools::TestPicture::WritePicture((folder / "aura_ol").string(), kWidth, kHeight,
                                         Tools::TestPicture::MakeSecondTexels(kWidth, kHeight));
        std::ofstream side(folder / "aura.txt");
        side << "#aura_pos\n";
        for (int i = 0; i < kColumns; ++i) {
            side << "200 " << i * 120 << ' ' << i * 120 + 80 << '\n';
        }
        return Platform::Fs::FromHostPath((folder / "aura.bmp").string());
    }();
    return name;
}

class CAuraScene {
public:
    explicit CAuraScene(bool effects) : m_Window(kWidth, kHeight) {
        m_Config.Initialize();
        m_Config.SetConfigData(1, effects ? 1 : 0);
        m_Config.SetConfigData(50, 0);
        m_Config.ApplyWindowType();
        m_Layer.m_pConfigData = &m_Config;
        m_Layer.m_pManager = &m_Manager;
        m_Ready = m_Window.Device() != nullptr && m_Layer.LoadAura(AuraName(), 0) &&
                  m_Layer.GetAura().GetColumns().size() == kColumns;
        m_Layer.ShowNow();
        CAura::ResetSharedToggle();
    }
    ~CAuraScene() { m_Layer.Release(); }

    bool IsReady() const { return m_Ready; }
    CD3DDevice* Device() { return m_Window.Device(); }
    CTalkCgImageAura& Layer() { return m_Layer; }

    void Frame() {
        Device()->BeginScene();
        m_Layer.Update();
        m_Layer.Draw();
        Device()->EndScene();
    }

private:
    CDeviceWindow m_Window;
    CConfigData m_Config;
    CAuraPoolManager m_Manager;
    CTalkCgImageAura m_Layer;
    bool m_Ready = false;
};

void AuraYardstick(benchmark::State& state) {
    CAuraScene scene(true);
    GameBase::CTexturePool pool;
    CTextureMulti* picture = pool.Load(AuraName(), false);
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
BENCHMARK(AuraYardstick)->Unit(benchmark::kMillisecond);

void AuraLayer(benchmark::State& state, bool effects) {
    CAuraScene scene(effects);
    if (!scene.IsReady()) {
        state.SkipWithError("no device, picture or columns");
        return;
    }
    for (auto _ : state) {
        scene.Frame();
    }
}
BENCHMARK_CAPTURE(AuraLayer, WithFlamesAndOutline, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AuraLayer, PictureOnly, false)->Unit(benchmark::kMillisecond);

// One update's worth of the flame columns: the shared toggle makes every second one generate.
void AuraColumns(benchmark::State& state) {
    CAuraScene scene(true);
    if (!scene.IsReady()) {
        state.SkipWithError("no device, picture or columns");
        return;
    }
    CAura& aura = scene.Layer().GetAura();
    for (auto _ : state) {
        scene.Device()->BeginScene();
        aura.ClearGenerated();
        aura.Draw();
        scene.Device()->EndScene();
    }
}
BENCHMARK(AuraColumns)->Unit(benchmark::kMillisecond);

void AuraOutline(benchmark::State& state) {
    CAuraScene scene(true);
    if (!scene.IsReady()) {
        state.SkipWithError("no device, picture or columns");
        return;
    }
    for (auto _ : state) {
        scene.Device()->BeginScene();
        scene.Layer().GetOutline().Draw(0, 0, 192);
        scene.Device()->EndScene();
    }
}
BENCHMARK(AuraOutline)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
