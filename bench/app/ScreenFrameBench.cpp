// Whole frames of the real game's screens at 1280 x 720 on the sample game: input, update, draw and the
// present up to the pixels handed to the window system (SDL's dummy driver still copies them into its window
// surface). Each screen is reached as the game reaches it (a scene by number, or the story restored where a
// saved game would put it), settles, and is then timed frame by frame while it still shows. The yardstick is
// one memcpy of a 1280 x 720 frame of 32 bits.
#include "bench/app/GameScreenRun.h"
#include "game/app/GameMainScene.h"
#include "game/app/SceneFactory.h"
#include "game/app/TitleScene.h"
#include "game/menus/CgViewScene.h"
#include "game/menus/ConfigScene.h"
#include "game/story/ElapsedTimeScene.h"
#include "game/story/GameSelectScene.h"
#include "game/story/GameTalkScene.h"
#include "game/story/QuestionScene.h"
#include "game/story/RankUpScene.h"
#include "game/story/VoteScene.h"
#include "tests/support/TempFolder.h"
#include "tools/demodata/Runner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Factory = CGameMainSceneFactory;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kTimedFrames = 300;
// Frames a screen may take to show up: loading, transitions and introductions at 60 frames a second. Sounds
// play in real time while frames follow each other at once, so a screen that waits for one (the vote's
// announcement) is also given real seconds.
constexpr int kArrivalLimit = 3000;
constexpr auto kArrivalTime = std::chrono::seconds(60);

// The sample game, written once for every screen; or, for profilers (which would spend most of their run on
// writing it), the one the demo-data maker wrote before into the folder CORVEL_BENCH_GAME names.
const std::filesystem::path* DemoGame() {
    if (const char* written = std::getenv("CORVEL_BENCH_GAME"); written != nullptr && *written != '\0') {
        static const std::filesystem::path given = written;
        return &given;
    }
    static CorvelTest::TempFolder folder;
    static const bool made = [] {
        std::ostringstream out, err;
        return Tools::DemoData::Run({CORVEL_DEMO_DIR, (folder.Host() / "game").string()}, out, err) == 0;
    }();
    static const std::filesystem::path game = folder.Host() / "game";
    return made ? &game : nullptr;
}

// The yardstick: one copy of a frame of 32 bits between two buffers that stay in the cache.
class CFrameCopy {
public:
    CFrameCopy() : m_From(kBytes, 1), m_To(kBytes, 0) {}
    void Copy() {
        std::memcpy(m_To.data(), m_From.data(), kBytes);
        benchmark::DoNotOptimize(m_To.data());
        benchmark::ClobberMemory();
    }

private:
    static constexpr size_t kBytes = static_cast<size_t>(kWidth) * kHeight * 4;
    std::vector<unsigned char> m_From;
    std::vector<unsigned char> m_To;
};

// Processor seconds of the calling thread: a machine shared with other work takes the thread off the
// processor, which wall time would count.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The yardstick's processor seconds, the mean of some copies timed right before a screen's frames.
double CopySeconds() {
    constexpr int kCopies = 200;
    CFrameCopy copy;
    copy.Copy();
    const double start = ThreadSeconds();
    for (int n = 0; n < kCopies; ++n) {
        copy.Copy();
    }
    return (ThreadSeconds() - start) / kCopies;
}

// How a screen is reached and told: Enter runs before the first frame; once Shows holds, settleFrames more
// frames run before the timing, and Shows must still hold at its start and at its end.
struct Screen {
    std::function<void(CApp& app)> enter;
    std::function<bool(CApp& app)> shows;
    int settleFrames = 0;
};

// Called once each, when the timing starts and when it has ended; named for profilers (callgrind
// --dump-before=*TimingStarts* --dump-before=*TimingEnded* puts the timed frames alone in the second part).
[[gnu::noinline]] bool TimingStarts(const Screen& screen, CApp& app) {
    return screen.shows(app);
}
[[gnu::noinline]] bool TimingEnded(const Screen& screen, CApp& app) {
    return screen.shows(app);
}

void RunScreen(benchmark::State& state, const Screen& screen) {
    const std::filesystem::path* game = DemoGame();
    if (game == nullptr) {
        state.SkipWithError("the demo-data maker failed");
        return;
    }
    int arrived = -1;
    double copySeconds = 0.0;
    double framesStart = 0.0;
    CorvelBench::CGameScreenRun run(*game);
    const auto runStart = std::chrono::steady_clock::now();
    const bool ran = run.Run([&](CApp& app, int frame) {
        if (frame == 0) {
            screen.enter(app);
            return true;
        }
        if (arrived < 0) {
            if (!screen.shows(app)) {
                if (frame < kArrivalLimit || std::chrono::steady_clock::now() - runStart < kArrivalTime) {
                    return true;
                }
                state.SkipWithError("the screen never showed");
                return false;
            }
            arrived = frame;
        }
        if (frame < arrived + screen.settleFrames) {
            return true;
        }
        if (frame == arrived + screen.settleFrames) {
            if (!TimingStarts(screen, app)) {
                state.SkipWithError("the screen did not stay");
                return false;
            }
            copySeconds = CopySeconds();
            framesStart = ThreadSeconds();
        }
        if (state.KeepRunning()) {
            return true;
        }
        const double frameSeconds = (ThreadSeconds() - framesStart) / static_cast<double>(state.iterations());
        // The frame's processor time in copies of a frame, both timed on the game thread.
        state.counters["copies"] = frameSeconds / copySeconds;
        if (!TimingEnded(screen, app)) {
            state.SkipWithError("the screen left while it was timed");
        }
        return false;
    });
    if (!ran) {
        state.SkipWithError("no window or device");
    }
}

template <class Scene>
Scene* SceneOf(QuonGameSDK4th::GameBase::CSceneTaskControl* control, int kind) {
    return control != nullptr ? dynamic_cast<Scene*>(control->GetTaskControl().GetTask(kind)) : nullptr;
}

template <class Scene>
Scene* TopScene(CApp& app, int kind) {
    return SceneOf<Scene>(app.GetSceneTaskControl(), kind);
}

// The story's current sub-scene of that kind, under a new or a restored story.
template <class Scene>
Scene* StoryScene(CApp& app, int kind) {
    CGameMainScene* story = app.GetGameMainScene();
    return story != nullptr ? SceneOf<Scene>(&story->GetSceneTaskControl(), kind) : nullptr;
}

// The story restored from the first game data with these scenario values, as a loaded slot restores it; its
// step machine then picks the sub-scene.
void EnterStory(CApp& app, std::initializer_list<std::pair<int, int32_t>> values) {
    QuonGameSDK4th::GameLibrary::CGameData& data = app.GetGameData();
    for (const auto& [index, value] : values) {
        data.SetLocalSenarioData(index, value);
    }
    app.JumpScene(CSceneFactory::kGameMainRestoreScene, 0, 0);
}

// The first day of the sample story, 18 hours left, at the given sub-step.
void EnterFirstDay(CApp& app, int32_t subStep, std::initializer_list<std::pair<int, int32_t>> more = {}) {
    EnterStory(app, {{CGameMainScene::kMainStep, 100},
                     {CGameMainScene::kSubStep, subStep},
                     {CGameMainScene::kDay, 1},
                     {2001, 8},
                     {2002, 18}});
    QuonGameSDK4th::GameLibrary::CGameData& data = app.GetGameData();
    for (const auto& [index, value] : more) {
        data.SetLocalSenarioData(index, value);
    }
}

void Jump(CApp& app, int kind) {
    app.JumpScene(kind, 0, 0);
}

void BM_Title(benchmark::State& state) {
    RunScreen(state, {[](CApp& app) { Jump(app, CSceneFactory::kTitleScene); },
                      [](CApp& app) {
                          CTitleScene* title = TopScene<CTitleScene>(app, CSceneFactory::kTitleScene);
                          return title != nullptr && title->GetStep() == CTitleScene::kMainMenu;
                      },
                      120});
}

// A new game's first message, typed at the slowest message speed so that it types for every timed frame.
void BM_TalkTyping(benchmark::State& state) {
    constexpr int kMessageSpeedSetting = 4;
    RunScreen(state, {[](CApp& app) {
                          app.GetConfigData().SetConfigData(kMessageSpeedSetting, 0);
                          app.GetTalkManager()->OnUpdateConfig(app.GetConfigData());
                          Jump(app, CSceneFactory::kGameMainScene);
                      },
                      [](CApp& app) {
                          QuonGameSDK4th::GameLibrary::CTalkManager* talk = app.GetTalkManager();
                          return StoryScene<CGameTalkScene>(app, Factory::kTalkScene) != nullptr &&
                                 talk != nullptr && talk->GetMessageManager()->IsMessageShowing();
                      },
                      0});
}

void BM_Choice(benchmark::State& state) {
    RunScreen(state, {[](CApp& app) { EnterFirstDay(app, 10); },
                      [](CApp& app) {
                          CGameSelectScene* choice = StoryScene<CGameSelectScene>(app, Factory::kSelectScene);
                          return choice != nullptr && !app.GetGameMainScene()->IsTransition();
                      },
                      120});
}

void BM_Interrogation(benchmark::State& state) {
    RunScreen(state, {[](CApp& app) { EnterFirstDay(app, 2); },
                      [](CApp& app) {
                          return StoryScene<CQuestionScene>(app, Factory::kQuestionScene) != nullptr &&
                                 !app.GetGameMainScene()->IsTransition();
                      },
                      120});
}

// Kelune (heroine 0) asked at rank 0 with a panel that is not its answer: the tree judges at once.
void BM_RankUpTree(benchmark::State& state) {
    RunScreen(state, {[](CApp& app) {
                          EnterFirstDay(app, 5, {{2080, 0}, {2081, 0}, {2082, 99}});
                      },
                      [](CApp& app) {
                          CRankUpScene* rankUp = StoryScene<CRankUpScene>(app, Factory::kRankUpScene);
                          return rankUp != nullptr && (rankUp->GetState() == CRankUpScene::kTree ||
                                                       rankUp->GetState() == CRankUpScene::kLastLook);
                      },
                      0});
}

void BM_ElapsedTime(benchmark::State& state) {
    RunScreen(state, {[](CApp& app) { EnterFirstDay(app, 6); },
                      [](CApp& app) {
                          CElapsedTimeScene* elapsed =
                              StoryScene<CElapsedTimeScene>(app, Factory::kElapsedTimeScene);
                          return elapsed != nullptr &&
                                 elapsed->GetSceneState() >= CElapsedTimeScene::kRolling &&
                                 elapsed->GetSceneState() <= CElapsedTimeScene::kPausing;
                      },
                      0});
}

// The first vote with Tovala forecast, while it runs.
void BM_Vote(benchmark::State& state) {
    RunScreen(state, {[](CApp& app) {
                          EnterFirstDay(app, 9, {{CVoteScene::kForecast, 1}});
                      },
                      [](CApp& app) {
                          CVoteScene* vote = StoryScene<CVoteScene>(app, Factory::kVoteScene);
                          return vote != nullptr && vote->GetStep() == CVoteScene::kRunning;
                      },
                      60});
}

// Every picture the gallery lists seen, so that its cells show their thumbnails.
void BM_PictureGallery(benchmark::State& state) {
    RunScreen(state, {[](CApp& app) {
                          for (const char* picture :
                               {"cg\\talkdemo_cg_a.bmp", "cg\\talkdemo_cg_b.bmp", "testpicture.bmp",
                                "bg\\bg_010_000_000_000_000.bmp", "bg\\bg_011_000_000_000_000.bmp"}) {
                              app.GetConfigData().SetCgViewed(picture);
                          }
                          Jump(app, CSceneFactory::kCgViewScene);
                      },
                      [](CApp& app) {
                          return TopScene<CCgViewScene>(app, CSceneFactory::kCgViewScene) != nullptr &&
                                 !app.IsTransition();
                      },
                      120});
}

void BM_Configuration(benchmark::State& state) {
    RunScreen(state, {[](CApp& app) { Jump(app, CSceneFactory::kConfigScene); },
                      [](CApp& app) {
                          return TopScene<CConfigScene>(app, CSceneFactory::kConfigScene) != nullptr &&
                                 !app.IsTransition();
                      },
                      120});
}

void BM_MemcpyFrame(benchmark::State& state) {
    CFrameCopy copy;
    for (auto _ : state) {
        copy.Copy();
    }
}

#define SCREEN_BENCHMARK(name)                                                                               \
    BENCHMARK(name)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond)->UseRealTime()

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
SCREEN_BENCHMARK(BM_Title);
SCREEN_BENCHMARK(BM_TalkTyping);
SCREEN_BENCHMARK(BM_Choice);
SCREEN_BENCHMARK(BM_Interrogation);
SCREEN_BENCHMARK(BM_RankUpTree);
SCREEN_BENCHMARK(BM_ElapsedTime);
SCREEN_BENCHMARK(BM_Vote);
SCREEN_BENCHMARK(BM_PictureGallery);
SCREEN_BENCHMARK(BM_Configuration);

} // namespace
