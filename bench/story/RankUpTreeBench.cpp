// One 1280 x 720 frame of the rank-up tree while the route to the judged rank is revealed: the background,
// the node buttons and faces of three ranks, stem, fork, the route clipped to its box and the frame pictures.
#include "bench/app/BenchGameApp.h"
#include "game/app/ScreenDraw.h"
#include "game/story/RankUpTree.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::string Name(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A tree of three full ranks, judged at rank 2 with the route half revealed.
class CTreeBench {
public:
    CTreeBench() {
        _Picture("obj/m000_000.bmp", 1280, 600);
        _Picture("obj/m000_007.bmp", 400, 60);
        _Picture("obj/l005_000.bmp", 1280, 113);
        _Picture("obj/m001_000.bmp", 3 * 300, 40);
        _Picture("obj/m001_001.bmp", 3 * 400, 60);
        for (int r = 0; r < 3; ++r) {
            _Picture(Name("obj/m%03d_%03d.bmp", 3, r), 4 * 120, 5 * 110);
            _Picture(Name("obj/m%03d_%03d.bmp", 6, r), 4 * 120, 110);
            _Picture(Name("obj/m008_%03d.bmp", 20 + r, 0), 120, 5 * 110);
        }
        _Picture("obj/m009_000.bmp", 120, 5 * 110);
        _Picture("obj/m010_000.bmp", 20, 40);
        _Picture("obj/m010_002.bmp", 600, 30);
        _Picture("obj/m011_000.bmp", 40, 40);
        _Picture("obj/m012_000.bmp", 60, 60);
        _Picture("obj/m012_001.bmp", 5 * 200, 100);
        _Picture("obj/route.bmp", 300, 140);
        _Picture("obj/l015_000.bmp", 1280, 160);
        _Picture("obj/l015_001.bmp", 620, 100);
        _Picture("obj/l015_002.bmp", 3 * 620, 100);
        std::string tree;
        for (int r = 1; r <= 3; ++r) {
            tree += Name("Level01Rank%02dNum %d\r\n", r, 3) + Name("Level01Rank%02dAns %d\r\n", r, 1);
        }
        for (int n = 1; n <= 2; ++n) {
            tree += Name("Level01RedLineFile%d obj\\route.bmp\r\nLevel01RedLinePos%d 1\r\n", n, n);
        }
        m_Game.Folder().Write("cfg/kelune_tree.ini", tree);
        CApp& app = m_Game.Start(kWidth, kHeight);
        QuonGameSDK4th::GameLibrary::CGameData& data = app.GetGameData();
        data.SetLocalSenarioData(2003, 1);
        data.SetLocalSenarioData(2005, 1);
        data.SetLocalSenarioData(2081, 1);
        data.SetLocalSenarioData(2082, 1);
        m_Tree.SetOwner(&app);
        m_Tree.Reset();
        m_Tree.OpenNow(0, 0);
        m_Tree.SetJudging(true);
        // Into the route's descent.
        for (int n = 0; n < 40; ++n) {
            m_Tree.Update();
        }
    }

    CD3DDevice* Device() { return m_Game.Device(); }
    int32_t Phase() const { return m_Tree.GetPhase(); }
    void Draw() {
        Device()->BeginScene();
        m_Tree.Draw(ScreenScaling(1.0f));
        Device()->EndScene();
    }

private:
    void _Picture(const std::string& name, int width, int height) {
        m_Game.Folder().Write(name, CorvelTest::MakeRampBmp24(width, height));
    }

    CorvelBench::BenchGameApp m_Game;
    CRankUpTree m_Tree;
};

void BM_RankUpTreeDraw1280x720(benchmark::State& state) {
    CTreeBench bench;
    if (bench.Device() == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    if (bench.Phase() != 21) {
        state.SkipWithError("the judgement is not in the route's descent");
        return;
    }
    for (auto _ : state) {
        bench.Draw();
    }
}
BENCHMARK(BM_RankUpTreeDraw1280x720)->Unit(benchmark::kMillisecond);

} // namespace
