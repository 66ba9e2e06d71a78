// The story scene's save thumbnail of a 1280 x 720 frame (a full-screen background under 100 pictures, drawn
// by a sub-scene) against one ordinary Draw of the same scene: the capture draws the second pass into the
// back buffer, copies it into a texture, scales it down to 256 x 144 and writes the BMP file.
#include "bench/app/BenchGameApp.h"
#include "game/app/GameMainScene.h"
#include "game/app/GameMainTask.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPictures = 100;
constexpr int32_t kFormatA8R8G8B8 = 21;
constexpr int kSubScene = 1;

class CPictureScene : public IGameMainTask {
public:
    void Init() override {
        m_Back.LoadFile("back.bmp", kFormatA8R8G8B8, kPoolManaged, false);
        m_Picture.LoadFile("pic.bmp", kFormatA8R8G8B8, kPoolManaged, false);
    }
    void Update() override {}
    void Draw() override {
        m_Back.Draw(0.0f, 0.0f, 0xFFFFFFFF);
        for (int i = 0; i < kPictures; ++i) {
            m_Picture.Draw(static_cast<float>((i * 37) % 1248), static_cast<float>((i * 13) % 688),
                           0xFFFFFFFF);
        }
    }
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

private:
    CTextureMulti m_Back;
    CTextureMulti m_Picture;
};

class CPictureSceneFactory : public QuonGameSDK4th::GameBase::ITaskFactory {
public:
    QuonGameSDK4th::GameBase::ITask* Create(int) override { return new CPictureScene(); }
    void Release(QuonGameSDK4th::GameBase::ITask* task) override { delete task; }
};

// A story scene whose one sub-scene draws the pictures.
class CStoryBench {
public:
    CStoryBench() {
        m_Game.Folder().Write("cfg/init.ini", "SaveSmallImageSizeW 256\r\nSaveSmallImageSizeH 144\r\n");
        m_Game.Folder().Write("back.bmp", CorvelTest::MakeRampBmp24(kWidth, kHeight));
        m_Game.Folder().Write("pic.bmp", CorvelTest::MakeRampBmp24(32, 32));
        CApp& app = m_Game.Start(kWidth, kHeight);
        app.GetConfigData().SetConfigData(52, 0);
        m_Story = std::make_unique<CGameMainScene>(false, false, false, false, false);
        m_Story->SetOwner(&app);
        m_Story->GetSceneTaskControl().m_pFactory = &m_Factory;
        m_Story->Init();
        m_Story->ChangeSubScene(kSubScene, 0, 0);
        m_Story->GetSceneTaskControl().Update();
        m_Story->GetSceneTaskControl().Update();
    }
    CD3DDevice* Device() { return m_Game.Device(); }
    void Draw() {
        Device()->BeginScene();
        m_Story->Draw();
        Device()->EndScene();
    }
    bool Capture() { return m_Story->CaptureThumbnail(m_Game.Folder().Windows("thumb.bmp")); }
    void RemoveThumbnail() { std::filesystem::remove(m_Game.Folder().Host() / "thumb.bmp"); }

private:
    CorvelBench::BenchGameApp m_Game;
    CPictureSceneFactory m_Factory;
    std::unique_ptr<CGameMainScene> m_Story;
};

void BM_StoryDraw1280x720(benchmark::State& state) {
    CStoryBench bench;
    if (bench.Device() == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        bench.Draw();
    }
}
BENCHMARK(BM_StoryDraw1280x720)->Unit(benchmark::kMillisecond);

void BM_StoryThumbnailCapture1280x720(benchmark::State& state) {
    CStoryBench bench;
    if (bench.Device() == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        // A file of the same name written again waits for the file system to flush the old one; the save
        // screen's cost, not the capture's.
        state.PauseTiming();
        bench.RemoveThumbnail();
        state.ResumeTiming();
        if (!bench.Capture()) {
            state.SkipWithError("the capture failed");
            return;
        }
    }
}
BENCHMARK(BM_StoryThumbnailCapture1280x720)->Unit(benchmark::kMillisecond);

} // namespace
