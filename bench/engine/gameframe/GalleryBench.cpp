// The picture gallery on a 1280 x 720 screen with pages of 5 x 4 cells, each cell with its own 160 x 90
// thumbnail: the screen's Init (layout, ten control buttons, the first page) and a page change, each against
// loading and giving back the same twenty thumbnails through the texture pool alone.
#include "bench/engine/gameframe/FrameBenchHost.h"
#include "engine/gameframe/ExecuteCgViewScene.h"
#include "engine/gameframe/GameFrameNames.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using namespace Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kCellsPerPage = 20;
constexpr int kEntries = 2 * kCellsPerPage;

std::string Thumbnail(int n) {
    return "thumb/" + std::to_string(n) + ".bmp";
}

using Thumbnails = std::vector<GameBase::CTexturePool::CTextureMulti*>;

// One page's thumbnails loaded through the pool, as the gallery loads them.
void LoadPage(GameBase::CTexturePool& pool, Thumbnails& loaded, int page) {
    for (int n = 0; n < kCellsPerPage; ++n) {
        loaded[static_cast<size_t>(n)] = pool.Load(Thumbnail(page * kCellsPerPage + n), false);
    }
}

void ReleaseAll(GameBase::CTexturePool& pool, const Thumbnails& loaded) {
    for (auto* texture : loaded) {
        pool.Release(texture);
    }
}

// A button block on the five-state sheet.
std::string Button(const std::string& tag, int x, int y) {
    return tag + "\nbutton.bmp\n" + std::to_string(x) + "," + std::to_string(y) +
           "\n1,5\n0,0\n0,1\n0,2\n0,3\n0,4\nhelp.bmp\n" + std::to_string(x) + ",600\n0,0\n0,0\n1\n##\n";
}

class CGalleryBench : public CFrameBenchHost {
public:
    CGalleryBench() : CFrameBenchHost(kWidth, kHeight) {
        Folder().Write("frame.bmp", CorvelTest::MakeRampBmp24(900, 100));
        Folder().Write("button.bmp", CorvelTest::MakeRampBmp24(120, 200));
        Folder().Write("help.bmp", CorvelTest::MakeRampBmp24(300, 60));
        Folder().Write("back.bmp", CorvelTest::MakeRampBmp24(kWidth, kHeight));
        std::string table;
        for (int n = 0; n < kEntries; ++n) {
            Folder().Write(Thumbnail(n), CorvelTest::MakeRampBmp24(160, 90));
            table += "#p 0 " + Thumbnail(n) + " help.bmp\nx y cg" + std::to_string(n) + ".bmp\n##\n";
        }
        Folder().Write("cfg/cg_view.ini", table);
        std::string layout =
            "#page_frame_num\n5,4\n##\n#frame\nframe.bmp\nframe.bmp\n5,1\n0,0\n1,0\n2,0\n3,0\n4,0\n"
            "5,1\n0,0\n1,0\n2,0\n3,0\n4,0\n40,40\n200,110\n40,40\n200,110\n50,45\n200,110\n"
            "1000,600\n0,0\n1\n##\n";
        const char* tags[] = {"#button_gotosave",     "#button_gotoload",   "#button_gotocgview",
                              "#button_gotoplayview", "#button_gotoconfig", "#button_gototitle",
                              "#button_gotoexit",     "#button_return",     "#button_sub_page01",
                              "#button_sub_page02"};
        for (int i = 0; i < 10; ++i) {
            layout += Button(tags[i], 1100 + i % 2 * 60, 40 + i / 2 * 50);
        }
        Folder().Write("cfg/CgViewScene.ini", layout);
        CGameFrameWithScript& frame = MakeFrame();
        for (int n = 0; n < kEntries; ++n) {
            frame.GetConfigData().SetCgViewed("cg" + std::to_string(n) + ".bmp");
        }
    }
};

// Made by the frame's factory, as the frame makes it, and removed again.
void BM_GalleryInit(benchmark::State& state) {
    CGalleryBench bench;
    if (!bench.HasDevice()) {
        state.SkipWithError("no device");
        return;
    }
    CGameFrameWithScript_InnerTaskFactory factory(&bench.Frame());
    for (auto _ : state) {
        GameBase::ITask* scene = factory.Create(kSceneCgView);
        scene->Init();
        state.PauseTiming();
        scene->OnRemove();
        factory.Release(scene);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GalleryInit)->Unit(benchmark::kMillisecond);

// The first page's thumbnails loaded through the pool, as the gallery's Init loads them.
void BM_FirstPageThumbnailsAlone(benchmark::State& state) {
    CGalleryBench bench;
    if (!bench.HasDevice()) {
        state.SkipWithError("no device");
        return;
    }
    GameBase::CTexturePool& pool = bench.Frame().GetTexturePool();
    Thumbnails loaded(kCellsPerPage);
    for (auto _ : state) {
        LoadPage(pool, loaded, 0);
        state.PauseTiming();
        ReleaseAll(pool, loaded);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPageThumbnailsAlone)->Unit(benchmark::kMillisecond);

// From one page of twenty to the other and back.
void BM_GalleryPageChange(benchmark::State& state) {
    CGalleryBench bench;
    if (!bench.HasDevice()) {
        state.SkipWithError("no device");
        return;
    }
    CGameFrameWithScript_InnerTaskFactory factory(&bench.Frame());
    auto* scene = static_cast<CExecuteCgViewScene*>(factory.Create(kSceneCgView));
    scene->Init();
    int page = 0;
    for (auto _ : state) {
        page = 1 - page;
        scene->ChooseSubPage(page);
    }
    scene->OnRemove();
    factory.Release(scene);
}
BENCHMARK(BM_GalleryPageChange)->Unit(benchmark::kMillisecond);

// The same: one page's thumbnails given back and the other's loaded.
void BM_PageThumbnailsAlone(benchmark::State& state) {
    CGalleryBench bench;
    if (!bench.HasDevice()) {
        state.SkipWithError("no device");
        return;
    }
    GameBase::CTexturePool& pool = bench.Frame().GetTexturePool();
    Thumbnails loaded(kCellsPerPage);
    LoadPage(pool, loaded, 0);
    int page = 0;
    for (auto _ : state) {
        page = 1 - page;
        ReleaseAll(pool, loaded);
        LoadPage(pool, loaded, page);
    }
    ReleaseAll(pool, loaded);
}
BENCHMARK(BM_PageThumbnailsAlone)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
