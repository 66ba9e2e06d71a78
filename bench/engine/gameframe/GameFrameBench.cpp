// The save thumbnail of a 1280 x 720 script scene (a full-screen background under 100 sprites) against one
// ordinary Draw of the same scene: the capture draws the scenes once more off screen, reads them back and
// scales them down to 256 x 144.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class CFrameScene {
public:
    CFrameScene() : m_Window(kWidth, kHeight), m_DataHome("XDG_DATA_HOME", m_Data.Host().c_str()) {
        m_Folder.Write("cfg/init.ini", "SaveSmallImageSizeW 256\r\nSaveSmallImageSizeH 144\r\n");
        m_Folder.Write("back.bmp", CorvelTest::MakeRampBmp24(kWidth, kHeight));
        m_Folder.Write("pic.bmp", CorvelTest::MakeRampBmp24(32, 32));
        m_Folder.Write("scene/main.txt",
                       "function main() { LoadSprite(200, \"back.bmp\", false);"
                       " for (local i = 0; i < 100; i++) { LoadSprite(i, \"pic.bmp\", false);"
                       " SetSpritePos(i, (i * 37) % 1248, (i * 13) % 688); } while (true) Suspend(); }");
        m_Here.emplace(m_Folder.Host());
        m_Frame.emplace();
        m_Frame->GetConfigData().SetScreenSize(kWidth, kHeight);
        m_Frame->JumpScriptScene(m_Frame->GetFirstScriptFile(), m_Frame->GetFirstScriptFunction(), 0, 0);
        m_Frame->Update();
    }
    ~CFrameScene() {
        m_Frame.reset();
        m_Here.reset();
    }
    bool IsReady() { return m_Window.Device() != nullptr && m_Frame->GetGameData().GetTopScene() != nullptr; }
    void Draw() {
        CD3DDevice* device = m_Window.Device();
        device->BeginScene();
        m_Frame->Draw();
        device->EndScene();
    }
    bool Capture() { return m_Frame->CaptureSaveThumbnail(); }

private:
    CDeviceWindow m_Window;
    CorvelTest::TempFolder m_Folder;
    CorvelTest::TempFolder m_Data;
    CorvelTest::ScopedVariable m_DataHome;
    std::optional<CorvelTest::CurrentFolder> m_Here;
    std::optional<CGameFrameWithScript> m_Frame;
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
