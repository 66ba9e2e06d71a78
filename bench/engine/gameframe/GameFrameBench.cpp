// The save thumbnail of a 1280 x 720 script scene (a full-screen background under 100 sprites) against one
// ordinary Draw of the same scene: the capture draws the scenes once more off screen, reads them back and
// scales them down to 256 x 144.
#include "bench/engine/gameframe/FrameBenchHost.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"

#include <benchmark/benchmark.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class CFrameScene : public CFrameBenchHost {
public:
    CFrameScene() : CFrameBenchHost(kWidth, kHeight) {
        Folder().Write("cfg/init.ini", "SaveSmallImageSizeW 256\r\nSaveSmallImageSizeH 144\r\n");
        Folder().Write("back.bmp", CorvelTest::MakeRampBmp24(kWidth, kHeight));
        Folder().Write("pic.bmp", CorvelTest::MakeRampBmp24(32, 32));
        Folder().Write("scene/main.txt",
                       "function main() { LoadSprite(200, \"back.bmp\", false);"
                       " for (local i = 0; i < 100; i++) { LoadSprite(i, \"pic.bmp\", false);"
                       " SetSpritePos(i, (i * 37) % 1248, (i * 13) % 688); } while (true) Suspend(); }");
        CGameFrameWithScript& frame = MakeFrame();
        frame.JumpScriptScene(frame.GetFirstScriptFile(), frame.GetFirstScriptFunction(), 0, 0);
        frame.Update();
    }
    bool IsReady() { return HasDevice() && Frame().GetGameData().GetTopScene() != nullptr; }
    void Draw() {
        CD3DDevice* device = Device();
        device->BeginScene();
        Frame().Draw();
        device->EndScene();
    }
    bool Capture() { return Frame().CaptureSaveThumbnail(); }
};

void BM_FrameDraw1280x720(benchmark::State& state) {
    CFrameScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no device or scene");
        return;
    }
    for (auto _ : state) {
        scene.Draw();
    }
}
BENCHMARK(BM_FrameDraw1280x720)->Unit(benchmark::kMillisecond);

void BM_SaveThumbnailCapture1280x720(benchmark::State& state) {
    CFrameScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no device or scene");
        return;
    }
    for (auto _ : state) {
        if (!scene.Capture()) {
            state.SkipWithError("the capture failed");
            return;
        }
    }
}
BENCHMARK(BM_SaveThumbnailCapture1280x720)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
