// One 1280 x 720 frame of the rank-up tree while the route to the judged rank is revealed: the background,
// the node buttons and faces of three ranks, stem, fork, the route clipped to its box and the frame pictures.
#include "bench/story/TreeBenchFiles.h"
#include "game/app/ScreenDraw.h"
#include "game/story/RankUpTree.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A tree of three full ranks, judged at rank 2 with the route half revealed.
class CTreeBench {
public:
    CTreeBench() {
        CorvelBench::WriteTreeBenchFiles(m_Game.Folder(), 1);
        _Picture("obj/m000_007.bmp", 400, 60);
        _Picture("obj/m011_000.bmp", 40, 40);
        _Picture("obj/l015_000.bmp", 1280, 160);
        _Picture("obj/l015_001.bmp", 620, 100);
        _Picture("obj/l015_002.bmp", 3 * 620, 100);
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
    void _Picture(const char* name, int width, int height) {
        CorvelBench::WriteRampPicture(m_Game.Folder(), name, width, height);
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
