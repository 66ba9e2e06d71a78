// The screen transitions at 1280x720 on the render-target driver: each effect's draw at progress 512 with
// its pictures captured once, each path of the rule fade, dissolves and static noise at 512, and one frame of
// captures with nothing drawn, beside the yardstick of one full-screen A8R8G8B8 picture blended over the back
// buffer (source alpha, inverse source alpha); and one Gaussian pass of the blur transitions.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/ProxySurface.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/transition/GaussianBlur.h"
#include "engine/base/graphics3d/transition/Trans3DBitmapFade.h"
#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/graphics3d/transition/Transiter3D.h"
#include "platform/gpu/Caps.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int32_t kProgress = 512;

// A 1280x720 window with its device and two full-screen pictures, every alpha level in the first.
class CTransitionScene {
public:
    CTransitionScene() : m_DeviceWindow(kWidth, kHeight) {
        m_Device = m_DeviceWindow.Device();
        m_Ready =
            Fill(m_Yardstick,
                 [](int x, int y) {
                     return static_cast<uint32_t>((x + y) & 255) << 24 |
                            static_cast<uint32_t>(x * 7 ^ y * 13);
                 }) &&
            Fill(m_Outgoing, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x << 8 ^ y); }) &&
            Fill(m_Incoming, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y << 12 ^ x); });
    }

    bool IsReady() const { return m_Ready && m_Device != nullptr; }
    CD3DDevice* Device() { return m_Device; }
    CD3DTexture& Yardstick() { return m_Yardstick; }

    // One frame of captures as the task list draws it, the two scenes drawn or not.
    void Capture(ITransiter3D& transiter, bool drawScenes) {
        m_Device->ClearTarget(0xFF000000);
        transiter.BeginGoes();
        m_Device->ClearTarget(0xFF000000);
        if (drawScenes) {
            m_Outgoing.Draw(0, 0, 0xFFFFFFFF);
        }
        transiter.EndGoes();
        transiter.BeginComes();
        m_Device->ClearTarget(0xFF000000);
        if (drawScenes) {
            m_Incoming.Draw(0, 0, 0xFFFFFFFF);
        }
        transiter.EndComes();
    }

private:
    template <class Texel>
    static bool Fill(CD3DTexture& texture, Texel texel) {
        if (!texture.Create(kWidth, kHeight, Graphics2D::FORMAT_A8R8G8B8, kPoolManaged, false) ||
            !texture.Lock()) {
            return false;
        }
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(texture.GetBits() + y * texture.GetPitch());
            for (int x = 0; x < kWidth; ++x) {
                row[x] = texel(x, y);
            }
        }
        texture.Unlock();
        return true;
    }

    CDeviceWindow m_DeviceWindow;
    CD3DDevice* m_Device = nullptr;
    CD3DTexture m_Yardstick;
    CD3DTexture m_Outgoing;
    CD3DTexture m_Incoming;
    bool m_Ready = false;
};

void Yardstick(benchmark::State& state) {
    CTransitionScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    for (auto _ : state) {
        scene.Device()->BeginScene();
        const bool drawn = scene.Yardstick().Draw(0, 0, 0xFFFFFFFF);
        scene.Device()->EndScene();
        if (!drawn) {
            state.SkipWithError("the draw failed");
            return;
        }
    }
}

// The transition of the number on the scene's device, its pictures captured once; each frame is the body
// between the scene bracket.
void RunTransition(
    benchmark::State& state, int32_t number,
    const std::function<void(CTransitionScene&, ITransiter3D&)>& frame,
    const std::function<bool()>& prepare = [] { return true; }) {
    CTransitionScene scene;
    CTrans3DFactory factory;
    CTransiter3D transiter;
    transiter.SetFactory(&factory);
    if (!scene.IsReady() || !prepare() || !transiter.Create(number)) {
        state.SkipWithError("the transition could not be made");
        return;
    }
    scene.Device()->BeginScene();
    scene.Capture(transiter, true);
    scene.Device()->EndScene();
    for (auto _ : state) {
        scene.Device()->BeginScene();
        frame(scene, transiter);
        scene.Device()->EndScene();
    }
}

void EffectDraw(benchmark::State& state, int32_t number) {
    RunTransition(state, number,
                  [](CTransitionScene&, ITransiter3D& transiter) { transiter.Draw(kProgress); });
}

void Captures(benchmark::State& state, int32_t number) {
    RunTransition(state, number,
                  [](CTransitionScene& scene, ITransiter3D& transiter) { scene.Capture(transiter, false); });
}

// The rule of the rule fade, made in memory: levels in diagonal bands, in the map and the texture's alpha.
bool MakeRule(uint8_t softness) {
    auto level = [](int x, int y) { return static_cast<uint8_t>((x / 5 + y / 3) & 255); };
    Graphics2D::CSurface surface;
    if (!surface.Create(kWidth, kHeight, false, false, Graphics2D::FORMAT_R8G8B8, false) || !surface.Lock()) {
        return false;
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* pixel = surface.GetBits() + y * surface.GetPitch() + x * 3;
            pixel[0] = pixel[1] = pixel[2] = level(x, y);
        }
    }
    surface.Unlock();
    CD3DTexture* texture = GetBitmapFadeTexture();
    if (!Graphics2D::GetBitmapFadeInfo()->Create(&surface, kWidth, kHeight) ||
        !texture->Create(kWidth, kHeight, Graphics2D::FORMAT_A8R8G8B8, kPoolManaged, false) ||
        !texture->Lock()) {
        return false;
    }
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(texture->GetBits() + y * texture->GetPitch());
        for (int x = 0; x < kWidth; ++x) {
            row[x] = static_cast<uint32_t>(level(x, y)) << 24;
        }
    }
    texture->Unlock();
    Graphics2D::GetBitmapFadeInfo()->m_Softness = softness;
    return true;
}

// The draw at progress 512 on a device of the given pixel-shader version.
void PathDraw(benchmark::State& state, int32_t number, uint32_t pixelShader,
              const std::function<bool()>& prepare) {
    Platform::Gpu::Profile profile = Platform::Gpu::DefaultProfile();
    profile.caps.PixelShaderVersion = pixelShader;
    Platform::Gpu::SetProfile(profile);
    RunTransition(
        state, number, [](CTransitionScene&, ITransiter3D& transiter) { transiter.Draw(kProgress); },
        prepare);
    Platform::Gpu::ResetProfile();
    ReleaseBitmapFadeRule();
    Graphics2D::GetBitmapFadeInfo()->m_Softness = 255;
}

struct PathEffect {
    const char* name;
    int32_t number;
    uint32_t pixelShader;
    int softness; // -1: no rule
};

const PathEffect kPathEffects[] = {
    {"RuleFade/Shader", 2, 0xFFFF0104, 255},        {"RuleFade/Processor", 2, 0xFFFF0104, 128},
    {"Dissolve1/Processor", 3, 0xFFFF0104, -1},     {"Dissolve2/Processor", 4, 0xFFFF0104, -1},
    {"Dissolve3/Processor", 5, 0xFFFF0104, -1},     {"StaticNoise1/Shader", 54, 0xFFFF0104, -1},
    {"StaticNoise1/Processor", 54, 0xFFFF0101, -1}, {"StaticNoise2/Shader", 55, 0xFFFF0104, -1},
    {"StaticNoise2/Processor", 55, 0xFFFF0101, -1},
};

struct Effect {
    const char* name;
    int32_t number;
};

const Effect kEffects[] = {
    {"None", 0},         {"Flush", -1},           {"FlushFade", 56},      {"Fade", 1},
    {"Zoom1", 18},       {"ZoomFade1", 19},       {"Zoom2", 20},          {"ZoomFade2", 21},
    {"RotateZoom1", 22}, {"RotateZoomFade1", 23}, {"RotateZoom2", 24},    {"RotateZoomFade2", 25},
    {"RotateZoom3", 26}, {"RotateZoomFade3", 27}, {"RotateZoom4", 28},    {"RotateZoomFade4", 29},
    {"Zoom3", 53},       {"TriangleBreak1", 30},  {"TriangleBreak3", 34}, {"Blind3", 45},
    {"Mosaic3", 10},     {"MosaicFade3", 11},     {"Wave3", 14},          {"Blur1", 38},
    {"Blur3", 40},
};

// One horizontal Gaussian pass at the blur transitions' largest sigma over a quarter of the screen, between
// two pool textures as the transitions take them.
void GaussianPass(benchmark::State& state) {
    CTransitionScene scene;
    CD3DDevice* device = scene.Device();
    CD3DTexture* source =
        scene.IsReady() ? device->CreatePoolTexture(21, false, kWidth / 4, kHeight / 4) : nullptr;
    CD3DTexture* target =
        scene.IsReady() ? device->CreatePoolTexture(21, false, kWidth / 4, kHeight / 4) : nullptr;
    if (source == nullptr || target == nullptr || !source->Fill(0x80C04020)) {
        state.SkipWithError("the pool textures could not be made");
        return;
    }
    for (auto _ : state) {
        device->BeginScene();
        const bool drawn = GaussianBlurX(device, target, source, 24.0f);
        device->EndScene();
        if (!drawn) {
            state.SkipWithError("the pass failed");
            return;
        }
    }
    device->ReleasePoolTexture(source);
    device->ReleasePoolTexture(target);
}

const bool g_Registered = [] {
    benchmark::RegisterBenchmark("Transition1280x720/Yardstick", &Yardstick)->Unit(benchmark::kMillisecond);
    for (const Effect& effect : kEffects) {
        benchmark::RegisterBenchmark((std::string("Transition1280x720/Draw/") + effect.name).c_str(),
                                     [&effect](benchmark::State& state) { EffectDraw(state, effect.number); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Transition1280x720/GaussianPass320x180Sigma24", &GaussianPass)
        ->Unit(benchmark::kMillisecond);
    for (const PathEffect& effect : kPathEffects) {
        benchmark::RegisterBenchmark((std::string("Transition1280x720/Path/") + effect.name).c_str(),
                                     [&effect](benchmark::State& state) {
                                         PathDraw(state, effect.number, effect.pixelShader, [&effect] {
                                             return effect.softness < 0 ||
                                                    MakeRule(static_cast<uint8_t>(effect.softness));
                                         });
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Transition1280x720/Captures/Outgoing", [](benchmark::State& state) {
        Captures(state, 1);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Transition1280x720/Captures/Both", [](benchmark::State& state) {
        Captures(state, 53);
    })->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
