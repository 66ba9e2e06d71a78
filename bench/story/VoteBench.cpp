// One frame of a running vote at 1280 x 720 (three columns with their crowds and groups, 30 comment lines
// moving), update plus draw, against the yardstick of one full-screen alpha-blended picture draw.
#include "bench/story/VoteBenchFiles.h"
#include "game/app/ScreenDraw.h"
#include "game/story/VoteSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The vote running with 30 comment lines on screen.
class CVoteBench {
public:
    CVoteBench() {
        CorvelBench::WriteVoteBenchFiles(m_Game.Folder());
        CorvelBench::FullScreenYardstick::Write(m_Game.Folder(), kWidth, kHeight);
        CApp& app = m_Game.Start(kWidth, kHeight);
        m_Yardstick.Load();
        m_Vote.SetOwner(&app);
        m_Vote.Load("cfg\\behavior.txt", 1000000, 0, -1);
        m_Comments.SetOwner(&app);
        m_Comments.Load("cfg\\comment.txt");
        while (!m_Vote.IsStarted()) {
            m_Vote.Update();
        }
        m_Comments.m_Active = true;
        for (int n = 0; n < 40; ++n) {
            Frame();
        }
    }

    CD3DDevice* Device() { return m_Game.Device(); }
    // Keeps 30 lines on screen: the block starts again whenever it has run out.
    void Frame() {
        if (m_Comments.IsFinished()) {
            m_Comments.SelectBlock(0);
        }
        m_Vote.Update();
        m_Comments.Update();
        const Platform::Gpu::Matrix screen = ScreenScaling(1.0f);
        Device()->BeginScene();
        m_Vote.Draw(&screen, 1.0f);
        m_Vote.DrawMessages(&screen, 1.0f);
        m_Comments.Draw(&screen);
        Device()->EndScene();
    }
    void Yardstick() { m_Yardstick.Frame(Device()); }
    int CommentsOnScreen() { return CorvelBench::CommentsOnScreen(m_Comments); }

private:
    CorvelBench::BenchGameApp m_Game;
    CorvelBench::FullScreenYardstick m_Yardstick;
    CVoteSystem m_Vote;
    CVoteCommentManager m_Comments;
};

void BM_VoteFrame1280x720(benchmark::State& state) {
    CorvelBench::RunVoteFrames<CVoteBench>(state);
}
BENCHMARK(BM_VoteFrame1280x720)->Unit(benchmark::kMillisecond);

void BM_AlphaPicture1280x720(benchmark::State& state) {
    CorvelBench::RunYardstick<CVoteBench>(state);
}
BENCHMARK(BM_AlphaPicture1280x720)->Unit(benchmark::kMillisecond);

} // namespace
