// The save and load screen on a 1280 x 720 screen with pages of 4 x 3 slots, every slot saved with its
// 160 x 90 thumbnail: showing a page against reading the same twelve slot files with the archive alone, and
// the screen's own size with a layout of 500 cells.
#include "bench/engine/gameframe/FrameBenchHost.h"
#include "engine/base/file/Archive.h"
#include "engine/base/graphics2d/ImageFileBMP.h"
#include "engine/gameframe/ExecuteDataScene.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "platform/fs/PathMapping.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSlots = 12;

std::string Layout(int columns, int rows) {
    return "#frame\n" + std::to_string(columns) + "," + std::to_string(rows) +
           "\nframe.bmp\nframe.bmp\n5,1\n0,0\n1,0\n2,0\n3,0\n4,0\n5,1\n0,0\n1,0\n2,0\n3,0\n4,0\n"
           "40,40\n200,110\n40,40\n200,110\n50,45\n200,110\n##\n";
}

class CDataBench : public CFrameBenchHost {
public:
    CDataBench(int columns, int rows) : CFrameBenchHost(kWidth, kHeight) {
        Folder().Write("frame.bmp", CorvelTest::MakeRampBmp24(900, 100));
        Folder().Write("cfg/DataScene.ini", Layout(columns, rows));
        EnterFolder();
        GameLibrary::CGameData data;
        const std::string thumbnail = CorvelTest::MakeRampBmp24(160, 90);
        for (int n = 1; n <= kSlots; ++n) {
            data.SetLocalSenarioData(n, n);
            data.Save(CExecuteDataScene::SlotFile(n), true);
            std::ofstream(Platform::Fs::ToHostPath(CExecuteDataScene::ThumbnailFile(n)), std::ios::binary)
                << thumbnail;
        }
        MakeFrame();
        // A folder listing read within a second of the folder's last change is read again on every miss
        // (each thumbnail's side-file lookup misses): waiting that out measures the page as a player meets
        // it, not the second after the set-up wrote the slots.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
};

// Page 0 shown again: frames, slot files and thumbnails.
void BM_DataScenePageShow(benchmark::State& state) {
    CDataBench bench(4, 3);
    if (!bench.HasDevice()) {
        state.SkipWithError("no device");
        return;
    }
    CGameFrameWithScript_InnerTaskFactory factory(&bench.Frame());
    auto* scene = static_cast<CExecuteDataScene*>(factory.Create(kSceneLoad));
    scene->Init();
    for (auto _ : state) {
        scene->ShowPage(0);
    }
    scene->OnRemove();
    factory.Release(scene);
}
BENCHMARK(BM_DataScenePageShow)->Unit(benchmark::kMillisecond);

// The twelve slot files read by the archive alone.
void BM_SlotFilesArchiveAlone(benchmark::State& state) {
    CDataBench bench(4, 3);
    if (!bench.HasDevice()) {
        state.SkipWithError("no device");
        return;
    }
    std::string files[kSlots];
    for (int n = 0; n < kSlots; ++n) {
        files[n] = CExecuteDataScene::SlotFile(n + 1);
    }
    for (auto _ : state) {
        for (const std::string& file : files) {
            Base::File::CArchive archive(false);
            benchmark::DoNotOptimize(archive.Load(file));
        }
    }
}
BENCHMARK(BM_SlotFilesArchiveAlone)->Unit(benchmark::kMillisecond);

// The screen object with a 500-cell layout, built and shown; its own size is reported.
void BM_DataSceneMemory500Cells(benchmark::State& state) {
    CDataBench bench(25, 20);
    if (!bench.HasDevice()) {
        state.SkipWithError("no device");
        return;
    }
    CGameFrameWithScript_InnerTaskFactory factory(&bench.Frame());
    for (auto _ : state) {
        GameBase::ITask* scene = factory.Create(kSceneSave);
        scene->Init();
        scene->OnRemove();
        factory.Release(scene);
    }
    state.counters["scene_bytes"] = static_cast<double>(sizeof(CExecuteDataScene));
}
BENCHMARK(BM_DataSceneMemory500Cells)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
