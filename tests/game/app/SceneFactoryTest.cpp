// The top-level scenes by kind and the jump scenes in the frame loop.
#include "game/app/SceneFactory.h"
#include "game/app/JumpScenes.h"
#include "tests/game/app/AppFixture.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <set>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::ITask;
using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameBase::kSceneTransition;
using QuonGameSDK4th::GameBase::SceneCommand;

// Probe scenes for kinds 100 and up, the game's own scenes for the rest; what it made and took back.
class SpyFactory : public QuonGameSDK4th::GameBase::ITaskFactory {
public:
    explicit SpyFactory(CApp* app) : m_Game(app) {}
    // Kinds are noted in the order they are asked for, including any for which the game's factory
    // makes nothing.
    ITask* Create(int kind) override {
        m_Created.push_back(kind);
        return kind >= 100 ? new ProbeTask() : m_Game.Create(kind);
    }
    // The type is tested before the task is handed on, because it may no longer exist afterwards.
    // A null task fails the cast and is not counted.
    void Release(ITask* task) override {
        if (dynamic_cast<ProbeTask*>(task) != nullptr) {
            ++m_ProbesReleased;
        }
        m_Game.Release(task);
    }

    CSceneFactory m_Game;
    std::vector<int> m_Created;
    int m_ProbesReleased = 0;
};

// The scenes run in the real frame loop with a spy in place of the factory. Commands are recorded
// at the start of a frame, when those queued by the scenes in the frame before are still waiting.
class JumpSceneTest : public AppTest {
protected:
    // Runs the loop with the spy making the scenes; before frame n, orders[n] (when there is one) acts.
    void RunScenes(int frames, const std::vector<std::function<void(CApp&)>>& orders) {
        // The scene control keeps only a plain pointer to the spy, so the spy has to outlive the
        // scenes it made. A test that calls this again resets the application first.
        m_Spy = std::make_unique<SpyFactory>(m_App.get());
        RunFrames(frames, [&](int n) {
            if (n == 0) {
                // Commands queued by the start-up are dropped before the loop acts on them, so the
                // spy's list holds just the scenes the test asked for.
                m_App->GetSceneTaskControl()->m_Commands.clear();
                m_App->GetSceneTaskControl()->m_pFactory = m_Spy.get();
            }
            // This comes before the frame's order, so the jumps a test orders itself are not
            // recorded, only those left by the scenes.
            for (const SceneCommand& command : m_App->GetSceneTaskControl()->m_Commands) {
                if (command.code == kSceneJump) {
                    m_Jumps.emplace_back(n, command.kinds.front());
                } else if (command.code == kSceneTransition) {
                    m_Transitions.emplace_back(command.type, command.frames);
                }
            }
            // An empty function in the list tests false and lets its frame pass without an order.
            if (n < static_cast<int>(orders.size()) && orders[n]) {
                orders[n](*m_App);
            }
        });
    }
    void PlayChannels() {
        WriteSound("bgm.ogg");
        WriteSound("se.ogg");
        // A failed assertion here ends only this helper, not the calling test, but the test is
        // still marked as failed.
        ASSERT_TRUE(m_App->GetBgm().Load("bgm.ogg"));
        ASSERT_TRUE(m_App->GetSoundEffect().Load("se.ogg"));
        ASSERT_TRUE(m_App->GetBgm().Play(true, 0.0));
        ASSERT_TRUE(m_App->GetSoundEffect().Play(true, 0.0));
    }

    ManualClock m_Clock;
    std::unique_ptr<SpyFactory> m_Spy;
    // (frame, kind) of every jump a scene queued, as seen before the next frame.
    std::vector<std::pair<int, int>> m_Jumps;
    // (type, frames) of the transitions queued with them.
    std::vector<std::pair<int, int>> m_Transitions;
};

TEST_F(AppTest, TheFactoryMakesItsScenesOwnedByTheApplicationAndNothingForOtherKinds) {
    const std::set<int> made = {0,  1,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 29};
    CApp& app = MakeApp();
    CSceneFactory factory(&app);
    // The range takes in the gaps 2, 3, 19 and 28 and goes beyond both ends. For these Create
    // gives null, which the cast and Release below must accept.
    for (int kind = -1; kind <= 31; ++kind) {
        ITask* scene = factory.Create(kind);
        EXPECT_EQ(scene != nullptr, made.count(kind) == 1) << kind;
        if (auto* game = dynamic_cast<IGameTask*>(scene)) {
            EXPECT_EQ(game->GetOwner(), &app) << kind;
        }
        factory.Release(scene);
    }
    factory.Release(nullptr);
}

TEST_F(JumpSceneTest, EachJumpSceneWaitsForTheTransitionThenQueuesItsOneJump) {
    struct Case {
        int kind;
        int target;
        int frames;
    };
    // Each row is the jump scene, the kind it leads to and the frames of the transition it queues.
    // Scene 22 takes 60 frames and the others 30; 21 is absent because it closes the application.
    const Case cases[] = {{22, 6, 60},  {23, 14, 30}, {24, 15, 30}, {25, 16, 30},
                          {26, 17, 30}, {27, 18, 30}, {29, 20, 30}};
    for (const Case& c : cases) {
        MakeApp();
        // The lists grow over calls, so without clearing them the second case would already find
        // two jumps.
        m_Jumps.clear();
        m_Transitions.clear();
        // Entered through a 5-frame fade.
        RunScenes(12, {[&](CApp& app) { app.JumpScene(c.kind, 1, 5); }});
        ASSERT_EQ(m_Jumps.size(), 1u) << c.kind;
        EXPECT_EQ(m_Jumps[0].second, c.target) << c.kind;
        EXPECT_GE(m_Jumps[0].first, 6) << c.kind << ": the jump came before the fade ended";
        EXPECT_EQ(m_Transitions, (std::vector<std::pair<int, int>>{{1, c.frames}})) << c.kind;
        // Two kinds and no more show that the jump scene was made once and that its target queued
        // nothing further.
        EXPECT_EQ(m_Spy->m_Created, (std::vector<int>{c.kind, c.target}));
        // The application goes before the next pass replaces the spy, to which its scene control
        // still points.
        m_App.reset();
    }
}

TEST_F(JumpSceneTest, TheSceneIsBlackAndTheWayInFadesOrStopsTheSound) {
    for (int kind : {21, 22, 23, 24, 25, 26, 27, 29}) {
        MakeApp();
        PlayChannels();
        // The factory is a temporary that is gone after this line, while the scene lives on and
        // belongs to the test.
        auto* scene = dynamic_cast<CJumpSceneBase*>(CSceneFactory(m_App.get()).Create(kind));
        ASSERT_NE(scene, nullptr);
        RunFrames(1, [&](int) {
            scene->Init();
            // Without the application's timer a fade-out ends at once.
            EXPECT_FALSE(m_App->GetBgm().IsPlay()) << kind;
            EXPECT_FALSE(m_App->GetSoundEffect().IsPlay()) << kind;
            ASSERT_TRUE(m_App->GetDrawFrame().BeginScene());
            // The frame is cleared to red, so a black pixel can only come from the scene's own
            // draw.
            m_App->GetDrawFrame().Clear(0xFFFF0000);
            scene->Draw();
            m_App->GetDrawFrame().EndScene();
            EXPECT_EQ(TargetPixelOfApp(10, 10), 0xFF000000u) << kind;
        });
        // The scene was made for this application, so it is deleted while the application still
        // exists.
        delete scene;
        m_App.reset();
    }
}

TEST_F(JumpSceneTest, TheExitSceneClosesWithoutTheCloseQuestion) {
    MakeApp();
    PlayChannels();
    // The orders use no fade, so ten frames are enough to enter the scene and have it close the
    // application.
    RunScenes(10, {[](CApp& app) { app.JumpScene(CSceneFactory::kJumpToExitScene, 0, 0); }});
    EXPECT_EQ(m_Base.m_ForceCloses, 1);
    EXPECT_EQ(m_Base.m_CloseQuestions, 0);
    EXPECT_EQ(m_Base.m_Index, 2);
    EXPECT_FALSE(m_App->GetBgm().IsPlay());
}

TEST_F(JumpSceneTest, TheTitleJumpForgetsTheCallersWaitingForAReturn) {
    MakeApp();
    // Scene 100 is entered, then calls 101 and waits for its return. The title jump replaces both,
    // and scene 22 goes on to 6 by itself during the two empty frames. The return in frame 5 then
    // finds no caller.
    RunScenes(8, {
                     [](CApp& app) { app.JumpScene(100, 0, 0); },
                     [](CApp& app) { app.CallScene(101, 0); },
                     [](CApp& app) { app.JumpScene(CSceneFactory::kJumpToTitleScene, 0, 0); },
                     {},
                     {},
                     [](CApp& app) { app.ReturnScene(); },
                 });
    // Nothing is made after 6, so the late return had no effect. Both probes were released, the
    // waiting 100 as well as the running 101.
    EXPECT_EQ(m_Spy->m_Created, (std::vector<int>{100, 101, 22, 6}));
    EXPECT_EQ(m_Spy->m_ProbesReleased, 2);
}

} // namespace
} // namespace CorvelTest
