// One frame (update and draw) of a sand layer and of a rain layer filled to a largest count of 1000, and of a
// kind-2 particle layer in full flow, each against as many plain matrix draws of the same pictures with the
// same two filter changes around each (the yardsticks); and the weather layers' loads with their warm-ups.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gamelibrary/effects/LayerTransforms.h"
#include "engine/gamelibrary/effects/Particle3.h"
#include "engine/gamelibrary/effects/TalkCgImageParticle1.h"
#include "engine/gamelibrary/effects/TalkCgImageRain.h"
#include "engine/gamelibrary/effects/TalkCgImageSand.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "tools/testpicture/TestPicture.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using namespace Base::Graphics::Graphics3D;
using namespace LayerTransforms;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMaxCount = 1000;

// The demo pictures written once, and their folder made the current one: the weather layers load fixed names.
bool EnterDemoFolder() {
    static const bool written = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("corvel-weather-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const bool ok = Tools::TestPicture::WriteDemoPictures(folder.string());
        std::filesystem::current_path(folder);
        return ok;
    }();
    return written;
}

// The sand and rain layers' records, and the stream emitter's particles, for the yardsticks.
class CSandProbe : public CTalkCgImageSand {
public:
    const std::list<Record>& Records() const { return m_Records; }
    CTextureMulti& Texture(int kind) { return m_Textures[kind]; }
};
class CRainProbe : public CTalkCgImageRain {
public:
    const std::list<Record>& Records() const { return m_Records; }
    CTextureMulti& Texture(int kind) { return m_Textures[kind]; }
};
class CStreamProbe : public CParticle3 {
public:
    const std::list<Particle>& Particles() const { return m_Particles; }
    CTextureMulti& Texture(int picture) { return m_Textures[picture]; }
};

ParticleInitializeInfo StreamInfo() {
    ParticleInitializeInfo info;
    for (int i = 0; i < 5; ++i) {
        info.m_TextureFileName[i] = "testparticle" + std::to_string(i) + ".bmp";
    }
    info.m_Scaled[0] = 1.0f;
    info.m_Scaled[1] = 0.5f;
    info.m_Values[2] = 5000;
    info.m_Floats[0] = 640.0f;
    info.m_Floats[1] = 360.0f;
    return info;
}

class CScene {
public:
    CScene() : m_Window(kWidth, kHeight) {
        m_Config.Initialize();
        m_Config.SetConfigData(1, 1);
        m_Config.SetConfigData(50, 0);
        m_Config.SetConfigData(53, 0);
        m_Config.ApplyWindowType();
        m_Ready = m_Window.Device() != nullptr && EnterDemoFolder();
    }
    bool IsReady() const { return m_Ready; }
    CD3DDevice* Device() { return m_Window.Device(); }
    template <typename Layer>
    void Attach(Layer* layer) {
        layer->m_pConfigData = &m_Config;
    }
    // One matrix draw with the layers' two filter changes.
    void Draw(ITexture* texture, const Matrix& matrix) {
        Device()->SetTextureFilter(0, 2, 2);
        texture->DrawMatrix(&matrix, 0.0f, 0.0f, 0xFFFFFFFF);
        Device()->SetTextureFilter(0, 1, 1);
    }

private:
    CDeviceWindow m_Window;
    CConfigData m_Config;
    bool m_Ready = false;
};

template <typename Layer>
void Frames(benchmark::State& state, CScene& scene, Layer& layer) {
    for (auto _ : state) {
        scene.Device()->BeginScene();
        layer.Update();
        layer.Draw();
        scene.Device()->EndScene();
    }
}

void Sand(benchmark::State& state) {
    CScene scene;
    CSandProbe sand;
    scene.Attach(&sand);
    if (!scene.IsReady() || !sand.Load(64, 0, kMaxCount)) {
        state.SkipWithError("no device or pictures");
        return;
    }
    state.counters["records"] = static_cast<double>(sand.Records().size());
    Frames(state, scene, sand);
}
BENCHMARK(Sand)->Unit(benchmark::kMillisecond);

void SandYardstick(benchmark::State& state) {
    CScene scene;
    CSandProbe sand;
    scene.Attach(&sand);
    if (!scene.IsReady() || !sand.Load(64, 0, kMaxCount)) {
        state.SkipWithError("no device or pictures");
        return;
    }
    std::vector<std::pair<int, Matrix>> draws;
    for (const auto& grain : sand.Records()) {
        const Matrix scaled = Then(Translation(-32.0f, -32.0f), Scaling(grain.scale, grain.scale));
        draws.emplace_back(grain.kind, Then(scaled, Translation(static_cast<float>(grain.screenX) + 32.0f,
                                                                static_cast<float>(grain.screenY) + 32.0f)));
    }
    state.counters["records"] = static_cast<double>(draws.size());
    for (auto _ : state) {
        scene.Device()->BeginScene();
        for (const auto& [kind, matrix] : draws) {
            scene.Draw(&sand.Texture(kind), matrix);
        }
        scene.Device()->EndScene();
    }
}
BENCHMARK(SandYardstick)->Unit(benchmark::kMillisecond);

void Rain(benchmark::State& state) {
    CScene scene;
    CRainProbe rain;
    scene.Attach(&rain);
    if (!scene.IsReady() || !rain.Load(300, 0, kMaxCount)) {
        state.SkipWithError("no device or pictures");
        return;
    }
    state.counters["records"] = static_cast<double>(rain.Records().size());
    Frames(state, scene, rain);
}
BENCHMARK(Rain)->Unit(benchmark::kMillisecond);

void RainYardstick(benchmark::State& state) {
    CScene scene;
    CRainProbe rain;
    scene.Attach(&rain);
    if (!scene.IsReady() || !rain.Load(300, 0, kMaxCount)) {
        state.SkipWithError("no device or pictures");
        return;
    }
    std::vector<std::pair<int, Matrix>> draws;
    for (const auto& drop : rain.Records()) {
        const Matrix turned =
            Then(Then(Translation(-202.0f, -3.0f), Scaling(0.5f, 0.3f)), Rotation(-drop.direction));
        draws.emplace_back(drop.kind, Then(turned, Translation(static_cast<float>(drop.screenX) + 202.0f,
                                                               static_cast<float>(drop.screenY) + 3.0f)));
    }
    state.counters["records"] = static_cast<double>(draws.size());
    for (auto _ : state) {
        scene.Device()->BeginScene();
        for (const auto& [kind, matrix] : draws) {
            scene.Draw(&rain.Texture(kind), matrix);
        }
        scene.Device()->EndScene();
    }
}
BENCHMARK(RainYardstick)->Unit(benchmark::kMillisecond);

void Particles(benchmark::State& state) {
    CScene scene;
    CTalkCgImageParticle1 layer;
    scene.Attach(&layer);
    if (!scene.IsReady() || !layer.Create(2, StreamInfo())) {
        state.SkipWithError("no device or pictures");
        return;
    }
    for (int i = 0; i < 1000; ++i) {
        layer.Update();
    }
    layer.SetAlpha(255);
    Frames(state, scene, layer);
}
BENCHMARK(Particles)->Unit(benchmark::kMillisecond);

void ParticlesYardstick(benchmark::State& state) {
    CScene scene;
    CStreamProbe stream;
    if (!scene.IsReady() || !stream.Initialize(StreamInfo())) {
        state.SkipWithError("no device or pictures");
        return;
    }
    stream.Start();
    for (int i = 0; i < 1000; ++i) {
        stream.Update();
    }
    std::vector<std::pair<int, Matrix>> draws;
    for (const auto& particle : stream.Particles()) {
        draws.emplace_back(particle.picture, Translation(particle.x - 16.0f, particle.y - 16.0f));
    }
    state.counters["particles"] = static_cast<double>(draws.size());
    for (auto _ : state) {
        scene.Device()->BeginScene();
        for (const auto& [picture, matrix] : draws) {
            scene.Draw(&stream.Texture(picture), matrix);
        }
        scene.Device()->EndScene();
    }
}
BENCHMARK(ParticlesYardstick)->Unit(benchmark::kMillisecond);

template <typename Layer>
void Load(benchmark::State& state) {
    CScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no device or pictures");
        return;
    }
    for (auto _ : state) {
        Layer layer;
        scene.Attach(&layer);
        layer.Load(300, 0, kMaxCount);
        benchmark::DoNotOptimize(layer);
    }
}
BENCHMARK_TEMPLATE(Load, CTalkCgImageSand)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Load, CTalkCgImageRain)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
