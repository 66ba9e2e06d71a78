// One frame of a running vote at 1280 x 720 (three columns with their crowds and groups, 30 comment lines
// moving), update plus draw, against the yardstick of one full-screen alpha-blended picture draw.
#include "bench/app/BenchGameApp.h"
#include "game/app/ScreenDraw.h"
#include "game/story/VoteCommentManager.h"
#include "game/story/VoteSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kCommentLines = 60;

struct Picture {
    const char* name;
    int width, height;
};

// Sizes near the game's: cells of the grids side by side.
const Picture kPictures[] = {
    {"obj/o010_000.bmp", 400, 560},     {"obj/o012_000.bmp", 30, 24},
    {"obj/o012_001.bmp", 220, 440},     {"obj/o012_002.bmp", 3 * 130, 170},
    {"obj/o012_003.bmp", 12, 300},      {"obj/o012_004.bmp", 220, 440},
    {"obj/o012_005.bmp", 3 * 130, 170}, {"obj/o013_000.bmp", 7 * 60, 110},
    {"obj/o013_001.bmp", 9 * 60, 100},  {"obj/o013_002.bmp", 7 * 60, 100},
    {"obj/o013_003.bmp", 7 * 60, 100},  {"obj/o013_004.bmp", 6 * 60, 100},
    {"obj/o013_005.bmp", 8 * 60, 100},  {"obj/o013_006.bmp", 6 * 120, 180},
    {"obj/o013_007.bmp", 6 * 120, 180}, {"obj/o014_000.bmp", 10 * 90, 90},
    {"obj/o014_001.bmp", 12 * 90, 90},  {"obj/o014_002.bmp", 10 * 90, 90},
    {"obj/o008_001.bmp", 6 * 200, 560},
};

// The vote running with 30 comment lines on screen.
class CVoteBench {
public:
    CVoteBench() {
        for (const Picture& picture : kPictures) {
            m_Game.Folder().Write(picture.name, CorvelTest::MakeRampBmp24(picture.width, picture.height));
        }
        CorvelBench::FullScreenYardstick::Write(m_Game.Folder(), kWidth, kHeight);
        std::string comments = "#p 0 1 1\n";
        for (int n = 0; n < kCommentLines; ++n) {
            comments += "comment_line_" + std::to_string(n) + "\n";
        }
        m_Game.Folder().Write("cfg/comment.txt", comments + "##\n");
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
    int CommentsOnScreen() {
        int count = 0;
        for (int n = 0; n < CVoteCommentManager::kSlots; ++n) {
            count += m_Comments.GetSlot(n).comment.IsCreated() ? 1 : 0;
        }
        return count;
    }

private:
    CorvelBench::BenchGameApp m_Game;
    CorvelBench::FullScreenYardstick m_Yardstick;
    CVoteSystem m_Vote;
    CVoteCommentManager m_Comments;
};

void BM_VoteFrame1280x720(benchmark::State& state) {
    CVoteBench bench;
    if (bench.Device() == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        bench.Frame();
    }
    state.counters["comments"] = bench.CommentsOnScreen();
}
BENCHMARK(BM_VoteFrame1280x720)->Unit(benchmark::kMillisecond);

void BM_AlphaPicture1280x720(benchmark::State& state) {
    CVoteBench bench;
    if (bench.Device() == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        bench.Yardstick();
    }
}
BENCHMARK(BM_AlphaPicture1280x720)->Unit(benchmark::kMillisecond);

} // namespace
