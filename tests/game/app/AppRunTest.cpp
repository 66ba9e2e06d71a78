// The frame loop: the start-up probes and the first scene, updating and idle frames, the window's size and
// display mode kept in line with the settings, a lost device, and pacing.
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/sound/WaveSound.h"
#include "game/app/SceneFactory.h"
#include "platform/gpu/Caps.h"
#include "platform/gpu/Device.h"
#include "tests/game/app/AppFixture.h"
#include "tests/support/FakeDisplay.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <tuple>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameBase::kSceneTransition;
using QuonGameSDK4th::GameBase::SceneCommand;
using QuonGameSDK4th::GameLibrary::CConfigData;

// Drives the application's frame loop against a fake display, a manual clock and a recording
// window, and checks what the loop did to them. Settings are saved first, because the application
// reads them while it is being made; then it runs a given number of frames. The callback gets the
// frame number ahead of that frame's work, so a test can disturb the window or device at frame 1
// and read the outcome at frame 2 or after the run. An application writes its settings when it
// ends, so a test that makes several ends each one before saving for the next.
class AppRunTest : public AppTest {
protected:
    // Settings of a game that was started before, in a window of type 12.
    void SaveStartedBefore(const std::function<void(CConfigData&)>& more = {}) {
        // The extra settings are applied last, so a test can override the two values set here as
        // well as add its own.
        SaveSettings([&](CConfigData& config) {
            config.SetGlobalData(4, 1);
            config.SetConfigData(50, 12);
            if (more) {
                more(config);
            }
        });
    }
    // The probe joins the scene list before the first frame.
    void RunWithProbe(int frames, std::function<void(int)> onFrame = {}) {
        // The callback is copied into the lambda. It runs after the probe has been added, so a
        // test's own frame 0 step already finds the probe in the list.
        RunFrames(frames, [&, onFrame](int n) {
            if (n == 0) {
                m_App->GetSceneTaskControl()->GetTaskControl().AddTaskNow(&m_Probe, 1000, false);
            }
            // The default is an empty function, and calling that would throw.
            if (onFrame) {
                onFrame(n);
            }
        });
    }
    // Entries and global integers are numbered separately: entry 30 and global 30 are different
    // values. Both helpers read the live application, so they need m_App to exist.
    int32_t Config(int index) { return m_App->GetConfigData().GetConfigData(index); }
    int32_t Global(int index) { return m_App->GetConfigData().GetGlobalData(index); }

    ManualClock m_Clock;
    FakeDisplay m_Display;
    // Its counts add up over a whole test, so a test that loops over several applications has to
    // put a new probe here for each.
    ProbeTask m_Probe;
};

TEST_F(AppRunTest, StartUpMarksTheWindowTypesThatDoNotFitTheDesktopAndTheFullScreenSizesTheAdapterLists) {
    m_Display.m_Desktop = {1024, 768, 32, 60};
    Platform::Gpu::Profile profile = Platform::Gpu::DefaultProfile();
    profile.modes = {{1280, 720, 60, Platform::Gpu::Format::X8R8G8B8},
                     {800, 600, 60, Platform::Gpu::Format::R5G6B5},
                     {1280, 1024, 60, Platform::Gpu::Format::X8R8G8B8}};
    // Desktop and adapter modes are in place before the application is made, so the start-up
    // probes meet these and not the defaults.
    Platform::Gpu::SetProfile(profile);
    MakeApp();
    std::vector<int32_t> fit;
    std::vector<int32_t> full;
    // The flags are read ahead of the first frame's work, which shows that the probes have
    // finished by then.
    RunFrames(1, [&](int) {
        for (int i = 0; i < 6; ++i) {
            fit.push_back(Global(20 + i));
            full.push_back(Global(30 + i));
        }
    });
    // The two lists read in opposite senses: a 1 here marks a window type too large for the 1024 x
    // 768 desktop, while a 1 in the next list marks a full-screen size that the adapter offers.
    // Three modes are offered but two flags are set, so a mode that matches none of the sizes is
    // passed over.
    EXPECT_EQ(fit, (std::vector<int32_t>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(full, (std::vector<int32_t>{1, 0, 0, 0, 0, 1}));
}

TEST_F(AppRunTest, TheFirstSceneIsTheWindowTypeSelectionOnAFirstRunOrWhenAskedAndElseTheLogo) {
    struct Case {
        const char* name;
        int32_t chosen;   // global integer 4
        int32_t askEvery; // entry 16
        int32_t type;     // entry 50
        int32_t depth;    // entry 0
        int kind;
        int transitionType;
        int32_t typeAfter;
        int32_t depthAfter;
    };
    // A question scene resets type and depth to 12 and 0 whatever was saved, as 11 and 32 in the
    // second case show. The logo keeps a saved type 11 but turns the unset type -1 into 0. The
    // transition type is 1 on a first run and 0 otherwise.
    const Case cases[] = {
        {"first run", 0, 0, -1, 0, CSceneFactory::kWindowSelectScene, 1, 12, 0},
        {"first run in full screen", 0, 0, 11, 32, CSceneFactory::kWindowSelectScene, 1, 12, 0},
        {"asked every start", 1, 1, 10, 16, CSceneFactory::kWindowSelectScene, 0, 12, 0},
        {"later run", 1, 0, 11, 0, CSceneFactory::kLogoScene, 0, 11, 0},
        {"later run without a type", 1, 0, -1, 0, CSceneFactory::kLogoScene, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SaveSettings([&](CConfigData& config) {
            config.SetGlobalData(4, c.chosen);
            config.SetConfigData(16, c.askEvery);
            config.SetConfigData(50, c.type);
            config.SetConfigData(0, c.depth);
        });
        // Clears the recorded resizes, so that the first one checked below belongs to this case.
        m_Window.Reset();
        MakeApp();
        std::vector<SceneCommand> commands;
        // Copies the commands ahead of the first frame's work, while the two queued at start-up
        // are still waiting.
        RunFrames(1, [&](int) { commands = m_App->GetSceneTaskControl()->m_Commands; });
        ASSERT_EQ(commands.size(), 2u) << c.name;
        EXPECT_EQ(commands[0].code, kSceneJump) << c.name;
        EXPECT_EQ(commands[0].kinds, std::vector<int32_t>{c.kind}) << c.name;
        EXPECT_EQ(commands[1].code, kSceneTransition) << c.name;
        EXPECT_EQ(commands[1].type, c.transitionType) << c.name;
        EXPECT_EQ(commands[1].frames, 0) << c.name;
        EXPECT_EQ(Config(50), c.typeAfter) << c.name;
        EXPECT_EQ(Config(0), c.depthAfter) << c.name;
        if (c.kind == CSceneFactory::kWindowSelectScene) {
            EXPECT_EQ(m_Window.m_Resizes.front(), std::make_pair(800, 600)) << c.name;
            EXPECT_EQ(Config(51), 12);
            EXPECT_EQ(Config(52), 1);
            EXPECT_EQ(Config(53), 2);
        }
        // Ending the application writes its settings. Done here, that write comes before the next
        // case saves its own and cannot replace them.
        m_App.reset();
    }
}

TEST_F(AppRunTest, WithoutADirect3DObjectRunReturnsAtOnceWithoutProbingTheDisplayModes) {
    // The 7 is a marker: the probe would write 0 or 1 over it, so finding 7 afterwards proves that
    // the probe did not run.
    SaveStartedBefore([](CConfigData& config) { config.SetGlobalData(30, 7); });
    Platform::Gpu::InjectFailure(Platform::Gpu::Call::Direct3DCreate, Platform::Gpu::Result::NotAvailable);
    MakeApp();
    // The failure is lifted before the loop starts, yet Run still returns at once: the Direct3D
    // object is asked for while the application is made and not again later.
    Platform::Gpu::ClearInjectedFailures();
    RunFrames(5);
    EXPECT_EQ(m_Base.m_Index, 0);
    EXPECT_EQ(Global(30), 7);
    EXPECT_EQ(m_App->GetSceneTaskControl(), nullptr);
}

TEST_F(AppRunTest, AMissingFrameRateKeepsSixtyFramesASecondAndAGivenOneIsUsed) {
    SaveStartedBefore();
    for (const auto& [lines, least, most] : {std::tuple{std::vector<std::string>{"DebugMode 0"}, 95u, 105u},
                                             {std::vector<std::string>{"FPS 30"}, 195u, 205u}}) {
        MakeApp(lines);
        // Read after the application is made, so that only sleep within the loop counts. Six
        // frames at 60 a second take 6 x 16.67 = 100 ms, and at 30 a second 200 ms; the bounds
        // allow 5 ms either way.
        const uint32_t before = m_Clock.Slept();
        RunFrames(6);
        EXPECT_GE(m_Clock.Slept() - before, least) << lines[0];
        EXPECT_LE(m_Clock.Slept() - before, most) << lines[0];
        m_App.reset();
    }
}

TEST_F(AppRunTest, ScenesUpdateOnlyWhileTheGameMayRunAndAreDrawnEveryFrame) {
    struct Case {
        const char* name;
        bool active;
        bool minimised;
        int32_t keepRunning; // entry 42
        int depth;           // the window's and entry 0
        bool updating;
    };
    // Being inactive stops updates if entry 42 is 0 or the screen is full; being minimised stops
    // them even for an active window.
    const Case cases[] = {
        {"active", true, false, 1, 0, true},
        {"inactive, kept running", false, false, 1, 0, true},
        {"inactive, not kept running", false, false, 0, 0, false},
        {"inactive in full screen", false, false, 1, 32, false},
        {"minimised", true, true, 1, 0, false},
    };
    m_Folder.Write("tone.wav", Wave(1, 16, 22050, Bytes(Tone(22050, 1, 22050, 440.0))));
    for (const Case& c : cases) {
        SaveStartedBefore([&](CConfigData& config) {
            config.SetConfigData(42, c.keepRunning);
            config.SetConfigData(0, c.depth);
        });
        m_Window.Reset();
        m_Window.m_Active = c.active;
        m_Window.m_Iconic = c.minimised;
        // The window starts at the depth that entry 0 asks for, so the display-mode check finds
        // nothing to change.
        m_Window.m_Bits = c.depth;
        m_Probe = ProbeTask{};
        MakeApp();
        QuonGameSDK4th::Base::Sound::CWaveSound sound(m_Window.m_Handle);
        ASSERT_TRUE(sound.Load("tone.wav"));
        // A volume other than full or silent shows both outcomes: an updating loop leaves -300
        // alone, an idle one mutes the sound to -10000.
        ASSERT_TRUE(sound.SetVolume(-300));
        m_App->GetTalkManager()->SetSkipMode(true);
        m_App->GetTalkManager()->SetAutoMode(true);
        RunWithProbe(3);
        EXPECT_EQ(m_Probe.m_Updates, c.updating ? 3 : 0) << c.name;
        EXPECT_EQ(m_Probe.m_Draws, 3) << c.name;
        EXPECT_EQ(sound.GetVolume(), c.updating ? -300 : -10000) << c.name;
        // An inactive window locks input for a moment in every frame, an idle frame for two frames.
        EXPECT_EQ(m_App->GetKeyboard().IsLock(), !(c.active && c.updating)) << c.name;
        // Skip and auto mode are dropped in just one of the five cases, inactive in full screen.
        // The minimised game is idle too but keeps them, so idling alone does not clear them.
        const bool modesKept = c.active || c.depth == 0;
        EXPECT_EQ(m_App->GetTalkManager()->IsSkipMode(), modesKept) << c.name;
        EXPECT_EQ(m_App->GetTalkManager()->IsAutoMode(), modesKept) << c.name;
        m_App.reset();
        // An idle case leaves sounds muted; this lifts the muting before the next case loads its
        // sound.
        QuonGameSDK4th::Base::Sound::WaveSoundUnmuteAll();
    }
}

TEST_F(AppRunTest, TheTextEntrySizeFollowsTheWidthClass) {
    SaveStartedBefore();
    MakeApp();
    // One application serves all four rounds, so the size must follow a change within a single
    // frame. Class 7 stands for values beyond 2, which get the smallest size, 16.
    for (const auto& [widthClass, size] : {std::pair{0, 22}, {1, 18}, {2, 16}, {7, 16}}) {
        m_App->GetConfigData().SetConfigData(53, widthClass);
        RunFrames(1);
        EXPECT_EQ(m_App->GetEditText().m_Text.GetFontInfo().m_Height, size) << widthClass;
        EXPECT_EQ(m_App->GetEditText().m_Composition.GetFontInfo().m_Height, size) << widthClass;
    }
}

TEST_F(AppRunTest, AClientSizeChangedByHandIsUndoneInTheNextFrameAndEverySceneRefreshed) {
    SaveStartedBefore();
    MakeApp();
    RunWithProbe(3, [&](int n) {
        if (n == 1) {
            m_Window.m_Width = 640;
            m_Window.m_Height = 480;
            // Drops the resizes from start-up, so the list checked below holds the loop's
            // correction alone. Exactly one entry also shows that frame 2 found the size right and
            // left it.
            m_Window.m_Resizes.clear();
        }
    });
    EXPECT_EQ(m_Window.m_Resizes, (std::vector<std::pair<int, int>>{{800, 600}}));
    EXPECT_EQ(m_Window.m_Moves, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(m_Probe.m_Refreshes, 1);
}

TEST_F(AppRunTest, ARequestedWindowTypeIsTakenAndTheSavedDisplayModeRestoredInTheSameFrame) {
    SaveStartedBefore();
    MakeApp();
    int32_t typeAfter = 0;
    int32_t depthAfter = 0;
    RunFrames(3, [&](int n) {
        if (n == 1) {
            m_App->SetRequestedWindowType(11);
            m_Window.m_Bits = 16;
        }
        // Frame 2 has done no work yet here, so these values are the result of frame 1, where the
        // request was made.
        if (n == 2) {
            typeAfter = Config(50);
            depthAfter = Config(0);
        }
    });
    EXPECT_EQ(typeAfter, 11);
    // The change goes windowed and back to the saved depth, which the display-mode check then keeps.
    EXPECT_EQ(depthAfter, 0);
    EXPECT_EQ(m_Window.m_Resizes.back(), std::make_pair(1024, 768));
    EXPECT_EQ(m_Window.m_Switches, (std::vector<int>{0, 0}));
}

TEST_F(AppRunTest, ALostDeviceIsRestoredAndTheScenesRefreshed) {
    SaveStartedBefore();
    MakeApp();
    RunWithProbe(3, [&](int n) {
        if (n == 1) {
            // With true the device can be reset at once: the loop restores it within the same
            // frame, so no draw is missed and three frames still give three draws.
            m_App->GetDrawFrame().GetDevice()->GetDevice()->MarkLost(true);
        }
    });
    EXPECT_FALSE(m_App->GetDrawFrame().IsDeviceLost());
    EXPECT_EQ(m_Probe.m_Refreshes, 1);
    EXPECT_EQ(m_Probe.m_Draws, 3);
}

TEST_F(AppRunTest, WhileTheDeviceStaysLostNothingIsDrawnAndTheLoopKeepsItsPace) {
    SaveStartedBefore();
    MakeApp();
    uint32_t sleptBefore = 0;
    RunWithProbe(6, [&](int n) {
        if (n == 1) {
            // With false the device refuses a reset until AllowReset is called, so frames 1 to 5
            // update without drawing and the single draw comes from frame 0.
            m_App->GetDrawFrame().GetDevice()->GetDevice()->MarkLost(false);
            sleptBefore = m_Clock.Slept();
        }
    });
    EXPECT_EQ(m_Probe.m_Draws, 1);
    EXPECT_EQ(m_Probe.m_Updates, 6);
    // Five frames of about 16.7 ms each, slept by the pacer.
    EXPECT_GE(m_Clock.Slept() - sleptBefore, 80u);
    // Comes after the checks, since a reset allowed during the run would let the loop recover and
    // draw again.
    m_App->GetDrawFrame().GetDevice()->GetDevice()->AllowReset();
}

TEST_F(AppRunTest, TheTimerPacesEveryFrameThoughTheDeviceAsksToPresentInStepWithTheDisplay) {
    SaveStartedBefore();
    MakeApp();
    bool inStep = false;
    uint32_t sleptBefore = 0;
    RunWithProbe(6, [&](int n) {
        if (n == 0) {
            inStep = m_App->GetDrawFrame().GetDevice()->IsPresentVSync();
            sleptBefore = m_Clock.Slept();
        }
    });
    // A precondition: if the device did not ask for presenting in step, the sleep measured below
    // would prove nothing about that case.
    ASSERT_TRUE(inStep);
    EXPECT_EQ(m_Probe.m_Draws, 6);
    // The window's present does not wait for the display: without the timer the loop would run unpaced.
    EXPECT_GE(m_Clock.Slept() - sleptBefore, 80u);
}

} // namespace
} // namespace CorvelTest
