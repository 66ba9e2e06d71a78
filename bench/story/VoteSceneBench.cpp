// One frame of the whole vote screen at 1280 x 720 while the vote runs (its body, the clock, the three
// columns with their crowds and groups, 30 comment lines and the buttons), update plus draw, against the
// yardstick of one full-screen alpha-blended picture draw.
#include "bench/story/VoteBenchFiles.h"
#include "game/app/GameMainScene.h"
#include "game/story/VoteScene.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The screen's own pictures besides the running vote's, at sizes near the game's.
constexpr CorvelBench::BenchPicture kScenePictures[] = {
    {"obj/l000_003.bmp", 1280, 720},   {"obj/o000_002.bmp", 800, 30},     {"obj/o000_001.bmp", 60, 40},
    {"obj/o000_000.bmp", 10 * 18, 24}, {"obj/o003_000.bmp", 6, 560},      {"obj/o006_000.bmp", 5 * 300, 70},
    {"obj/o005_000.bmp", 1230, 70},    {"obj/o002_000.bmp", 100, 60},     {"obj/k000_000.bmp", 1280, 80},
    {"obj/o001_000.bmp", 120, 5 * 40}, {"obj/o200_000.bmp", 140, 5 * 60}, {"obj/o007_000.bmp", 300, 70},
    {"obj/o005_001.bmp", 10 * 20, 30}, {"obj/o007_001.bmp", 10, 20},      {"obj/o007_003.bmp", 10, 10},
};

// The vote screen in its running step with 30 comment lines on screen.
class CVoteSceneBench {
public:
    CVoteSceneBench() {
        CorvelBench::WriteVoteBenchFiles(m_Game.Folder());
        CorvelBench::WriteRampPictures(m_Game.Folder(), kScenePictures);
        CorvelBench::FullScreenYardstick::Write(m_Game.Folder(), kWidth, kHeight);
        m_Game.Folder().Write("cfg/vote_base.ini", "AllTime01 1000000\nElectedNum01 0\n"
                                                   "VoteComment01 cfg\\comment.txt\n");
        CApp& app = m_Game.Start(kWidth, kHeight);
        m_Yardstick.Load();
        app.GetGameData().SetLocalSenarioData(CVoteScene::kVoteNumber, 1);
        m_Story = std::make_unique<CGameMainScene>(false, false, false, false, false);
        m_Story->SetOwner(&app);
        m_Scene = std::make_unique<CVoteScene>();
        m_Scene->SetOwner(m_Story.get());
        m_Scene->Init();
        // Through the introduction, the rules (no announcement to wait for) and the opening.
        while (m_Scene->GetStep() != CVoteScene::kRunning) {
            m_Scene->Update();
        }
        for (int n = 0; n < 40; ++n) {
            Frame();
        }
    }
    ~CVoteSceneBench() {
        m_Scene.reset();
        m_Story.reset();
    }

    CD3DDevice* Device() { return m_Game.Device(); }
    // Keeps 30 lines on screen: the block starts again whenever it has run out.
    void Frame() {
        CVoteCommentManager& comments = m_Scene->GetComments();
        if (comments.IsFinished()) {
            comments.SelectBlock(0);
        }
        m_Scene->Update();
        Device()->BeginScene();
        m_Scene->Draw();
        Device()->EndScene();
    }
    void Yardstick() { m_Yardstick.Frame(Device()); }
    int CommentsOnScreen() { return CorvelBench::CommentsOnScreen(m_Scene->GetComments()); }

private:
    CorvelBench::BenchGameApp m_Game;
    CorvelBench::FullScreenYardstick m_Yardstick;
    std::unique_ptr<CGameMainScene> m_Story;
    std::unique_ptr<CVoteScene> m_Scene;
};

void BM_VoteSceneFrame1280x720(benchmark::State& state) {
    CorvelBench::RunVoteFrames<CVoteSceneBench>(state);
}
BENCHMARK(BM_VoteSceneFrame1280x720)->Unit(benchmark::kMillisecond);

void BM_AlphaPicture1280x720(benchmark::State& state) {
    CorvelBench::RunYardstick<CVoteSceneBench>(state);
}
BENCHMARK(BM_AlphaPicture1280x720)->Unit(benchmark::kMillisecond);

} // namespace
