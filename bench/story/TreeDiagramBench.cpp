// One 1280 x 720 frame of the tree diagram during a heroine slide (input, update and draw: frame, tabs, three
// ranks of buttons and faces with their marks, stems, forks and routes, all moved by the slide), against one
// full-screen alpha-blended picture.
#include "bench/story/TreeBenchFiles.h"
#include "game/app/ScreenDraw.h"
#include "game/story/TreeDiagram.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Every level of every heroine has three full ranks; level 0 of heroine 0 has two ranks passed with one
// node obtained in each, and the slide to heroine 1 has begun.
class CDiagramBench {
public:
    CDiagramBench() {
        CorvelBench::WriteTreeBenchFiles(m_Game.Folder(), 2);
        _Picture("obj/m000_001.bmp", 60, 5 * 50);
        _Picture("obj/l002_003.bmp", 3 * 110, 5 * 50);
        _Picture("obj/m000_005.bmp", 5 * 140, 5 * 60);
        for (const char* name : {"obj/m000_002.bmp", "obj/m000_003.bmp", "obj/m000_004.bmp",
                                 "obj/m000_006.bmp", "obj/m002_000.bmp"}) {
            _Picture(name, 300, 50);
        }
        FullScreenYardstick::Write(m_Game.Folder(), kWidth, kHeight);
        CApp& app = m_Game.Start(kWidth, kHeight);
        m_Yardstick.Load();
        QuonGameSDK4th::GameLibrary::CGameData& data = app.GetGameData();
        data.SetLocalSenarioData(2003, 2);
        data.SetLocalSenarioData(2005, 2);
        data.SetLocalSenarioData(3001, 1);
        data.SetLocalSenarioData(3011, 1);
        m_Tree.SetOwner(&app);
        m_Tree.Reset();
        m_Tree.OpenNow(0, 0);
        QuonGameSDK4th::GameBase::CButton& tab = m_Tree.GetHeroineTab(1);
        const auto rect = tab.GetRect();
        m_Tree.UpdateInput(true, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        m_Tree.Update();
    }

    CD3DDevice* Device() { return m_Game.Device(); }
    bool Sliding() const { return m_Tree.GetBusy() == CTreeDiagram::kSliding; }
    void Frame() {
        m_Tree.UpdateInput(false, 640, 360);
        m_Tree.Update();
        // The slide goes on for ever: out, back to its start.
        if (m_Tree.GetSlide().GetStep() >= 19) {
            m_Tree.GetSlide().SetStep(0);
            m_Tree.GetSlideAlpha().SetStep(0);
        }
        Device()->BeginScene();
        m_Tree.Draw(ScreenScaling(1.0f));
        Device()->EndScene();
    }
    void Yardstick() { m_Yardstick.Frame(Device()); }

private:
    using FullScreenYardstick = CorvelBench::FullScreenYardstick;

    void _Picture(const char* name, int width, int height) {
        CorvelBench::WriteRampPicture(m_Game.Folder(), name, width, height);
    }

    CorvelBench::BenchGameApp m_Game;
    FullScreenYardstick m_Yardstick;
    CTreeDiagram m_Tree;
};

void BM_TreeDiagramSlideFrame1280x720(benchmark::State& state) {
    CDiagramBench bench;
    if (bench.Device() == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    if (!bench.Sliding()) {
        state.SkipWithError("the heroine slide did not start");
        return;
    }
    for (auto _ : state) {
        bench.Frame();
    }
}
BENCHMARK(BM_TreeDiagramSlideFrame1280x720)->Unit(benchmark::kMillisecond);

void BM_FullScreenYardstick1280x720(benchmark::State& state) {
    CorvelBench::RunYardstick<CDiagramBench>(state);
}
BENCHMARK(BM_FullScreenYardstick1280x720)->Unit(benchmark::kMillisecond);

} // namespace
