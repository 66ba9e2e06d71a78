// One 1280x720 frame of the row-noise motion (kind 42) halfway through its show motion, on the displacement
// program and on the processor streaks, against the plain draw of the same picture shown (the yardstick).
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/TextureSingle.h"
#include "engine/gamebase/ZyamizyamiMotionTexture.h"
#include "platform/gpu/Caps.h"

#include <benchmark/benchmark.h>

namespace QuonGameSDK4th::GameBase {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMotionTime = 256;

// A window of the frame's size on a device of the given pixel-shader version, and a full-screen opaque
// picture of varying colour.
class CNoiseScene {
public:
    explicit CNoiseScene(uint32_t pixelShader) : m_Profile(pixelShader), m_Window(kWidth, kHeight) {
        m_Device = m_Window.Device();
        m_Ready = m_Picture.Create(kWidth, kHeight, 21, kPoolManaged, false);
        CD3DTexture* tile = m_Ready ? m_Picture.GetTile(0, 0) : nullptr;
        m_Ready = tile != nullptr && tile->Lock();
        if (m_Ready) {
            for (int y = 0; y < kHeight; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(tile->GetBits() + y * tile->GetPitch());
                for (int x = 0; x < kWidth; ++x) {
                    row[x] = 0xFF000000u | static_cast<uint32_t>(x * 255 / kWidth) << 16 |
                             static_cast<uint32_t>(y * 255 / kHeight) << 8 |
                             (static_cast<uint32_t>(x ^ y) & 255);
                }
            }
            tile->Unlock();
        }
    }
    ~CNoiseScene() { m_Picture.Release(); }

    bool IsReady() const { return m_Ready && m_Device != nullptr; }
    CD3DDevice* Device() { return m_Device; }
    CTextureSingle& Picture() { return m_Picture; }

private:
    // Set before the window's device is made, reset after it is gone.
    struct ProfileScope {
        explicit ProfileScope(uint32_t pixelShader) {
            Platform::Gpu::Profile profile = Platform::Gpu::DefaultProfile();
            profile.caps.PixelShaderVersion = pixelShader;
            Platform::Gpu::SetProfile(profile);
        }
        ~ProfileScope() { Platform::Gpu::ResetProfile(); }
    };

    ProfileScope m_Profile;
    CDeviceWindow m_Window;
    CD3DDevice* m_Device = nullptr;
    CTextureSingle m_Picture;
    bool m_Ready = false;
};

// halfway: the show motion at counter value 128; otherwise shown, drawn plain.
void NoiseFrame(benchmark::State& state, uint32_t pixelShader, bool halfway) {
    CNoiseScene scene(pixelShader);
    if (!scene.IsReady()) {
        state.SkipWithError("no device or picture");
        return;
    }
    CZyamizyami1MotionTexture motion;
    motion.SetTexture(&scene.Picture());
    motion.SetMotionTime(kMotionTime);
    if (halfway) {
        motion.Show();
        for (int i = 0; i < kMotionTime / 2; ++i) {
            motion.Update();
        }
    } else {
        motion.ShowNow();
    }
    for (auto _ : state) {
        scene.Device()->BeginScene();
        motion.Draw();
        scene.Device()->EndScene();
    }
}
BENCHMARK_CAPTURE(NoiseFrame, PlainPicture, 0xFFFF0104, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NoiseFrame, ShaderRoadHalfway, 0xFFFF0104, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NoiseFrame, ProcessorRoadHalfway, 0xFFFF0103, true)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::GameBase
