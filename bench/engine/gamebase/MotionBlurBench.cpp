// A 1280x720 frame of the task list with transitions with the motion blur on at level 128, against one
// full-screen draw of the same picture (the yardstick); the blur adds a copy of the frame and three draws.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamebase/TaskControlWithTrans.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace QuonGameSDK4th::GameBase {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A window of the frame's size with its device, and a full-screen picture whose colour and alpha vary.
class CBlurScene {
public:
    CBlurScene() : m_Window(kWidth, kHeight), m_Device(m_Window.Device()) {
        m_Ready = m_Picture.Create(kWidth, kHeight, 21, kPoolManaged, false) && m_Picture.Lock();
        if (m_Ready) {
            for (int y = 0; y < kHeight; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(m_Picture.GetBits() + y * m_Picture.GetPitch());
                for (int x = 0; x < kWidth; ++x) {
                    const uint32_t alpha = 64 + static_cast<uint32_t>(x + y) % 192;
                    row[x] = alpha << 24 | static_cast<uint32_t>(x * 255 / kWidth) << 16 |
                             static_cast<uint32_t>(y * 255 / kHeight) << 8 | 0x80;
                }
            }
            m_Picture.Unlock();
        }
    }
    ~CBlurScene() { m_Picture.Release(); }

    bool IsReady() const { return m_Ready && m_Device != nullptr; }
    CD3DDevice* Device() { return m_Device; }
    CD3DTexture& Picture() { return m_Picture; }

private:
    CDeviceWindow m_Window;
    CD3DDevice* m_Device = nullptr;
    CD3DTexture m_Picture;
    bool m_Ready = false;
};

// Draws the picture over the whole frame.
class CPictureTask : public ITask {
public:
    explicit CPictureTask(CD3DTexture& picture) : m_Picture(picture) {}
    void Init() override {}
    void Update() override {}
    void Draw() override { m_Picture.Draw(0, 0, 0xFFFFFFFF); }
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

private:
    CD3DTexture& m_Picture;
};

void OneFullScreenDraw(benchmark::State& state) {
    CBlurScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no device or picture");
        return;
    }
    for (auto _ : state) {
        scene.Device()->BeginScene();
        scene.Picture().Draw(0, 0, 0xFFFFFFFF);
        scene.Device()->EndScene();
    }
}
BENCHMARK(OneFullScreenDraw)->Unit(benchmark::kMillisecond);

void ListFrame(benchmark::State& state, int blurLevel) {
    CBlurScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no device or picture");
        return;
    }
    CTaskControlWithTrans list;
    list.AddTaskNow(new CPictureTask(scene.Picture()), 1, true);
    if (blurLevel > 0 && (!list.BeginMotionBlur(blurLevel) || !list.IsMotionBlur())) {
        state.SkipWithError("the motion blur did not start");
        return;
    }
    for (auto _ : state) {
        list.Update();
        scene.Device()->BeginScene();
        list.Draw();
        scene.Device()->EndScene();
    }
    list.Clear();
}
BENCHMARK_CAPTURE(ListFrame, WithoutBlur, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListFrame, WithBlurAtLevel128, 128)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::GameBase
