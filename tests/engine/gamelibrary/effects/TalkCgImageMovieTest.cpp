// The movie layer on movies written at test time, with the manual clock and the null sound output: the end
// flags the movie wait reads, looping, the window's messages, the settings listener with the position kept in
// the manager's record, the volume, the draw at the window's scale, and failures.
#include "engine/gamelibrary/effects/TalkCgImageMovie.h"

#include "engine/base/auxiliary/DebugWindow.h"
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/gamelibrary/talk/TalkCgImageManager.h"
#include "platform/audio/Output.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/MovieFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using Base::Sound::CDirectSoundManager;
using Tools::TestMovie::FrameColor;
using Tools::TestMovie::MovieSpec;
using Tools::TestMovie::PixelOf;

// A size message. The steps below send wparam 1 for minimised and 0 for restored.
constexpr uint32_t kSize = 5;
// An activation message. Wparam 0 means deactivated; 1 and 2 both mean activated.
constexpr uint32_t kActivate = 6;

// 1.2 s of exact pixels: 12 frames at 10 a second, no sound.
MovieSpec ShortSpec(int width = 38, int height = 20) {
    MovieSpec spec = CorvelTest::LosslessSpec(12);
    spec.width = width;
    spec.height = height;
    return spec;
}

// Start comes first in a test, then Made or Placed puts a layer into m_Movie, which Play, Running
// and the checks use. Time moves through the manual clock, so positions can be compared to within
// 1e-6, while the movie's own thread is still waited for in real time.
class TalkCgImageMovieTest : public LayerDeviceTest {
protected:
    void SetUp() override {
        LayerDeviceTest::SetUp();
        m_Clock = std::make_unique<CorvelTest::ManualClock>();
    }
    void TearDown() override {
        // The order matters: the bare pointer is dropped first, then the owners of the layer go,
        // then the sound and the device they used. The clock goes last, as movies run on it.
        m_Movie = nullptr;
        m_Images.reset();
        m_Layer.reset();
        // Only a test that asked for sound has anything to undo. The output choice outlasts the
        // fixture, so the usual one is selected again for later tests.
        if (m_Sound) {
            CDirectSoundManager::Release(Application().Handle());
            Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
        }
        LayerDeviceTest::TearDown();
        m_Clock.reset();
    }

    // The settings at the window type with movies on or off, the device open, and the sound device on the
    // null output when asked.
    void Start(int windowType = 0, bool moviesOn = true, bool sound = false) {
        SetWindowType(m_Config, windowType);
        // Setting 19 switches movies on or off, and 22 on the next line is the volume from 0 to
        // 100 that the layer follows.
        m_Config.SetConfigData(19, moviesOn ? 1 : 0);
        m_Config.SetConfigData(22, 100);
        // Without the manager's loader thread, whose waits would move the manual clock.
        ::Platform::Gpu::Profile profile = ::Platform::Gpu::DefaultProfile();
        profile.textureMemory = 32u << 20;
        ::Platform::Gpu::SetProfile(profile);
        // Opened after the profile is set, so that the device comes up with that profile.
        Open(kWidth, kHeight);
        if (sound) {
            // Set before the steps that can fail, so that TearDown restores the output even if the
            // sound device does not initialise.
            m_Sound = true;
            Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
            ASSERT_TRUE(CDirectSoundManager::Initialize(Application().Handle()));
        }
    }
    // A layer of the fixture's own, loaded.
    CTalkCgImageMovie* Made(const std::string& file, int32_t loop) {
        // The pool manager is held by the fixture, because the layer keeps just a bare pointer to
        // it and to the settings.
        m_Manager = std::make_unique<CPoolManager>();
        auto layer = std::make_unique<CTalkCgImageMovie>();
        layer->m_pConfigData = &m_Config;
        layer->m_pManager = m_Manager.get();
        // Taken before the move below, which leaves the local pointer empty.
        m_Movie = layer.get();
        m_Layer = std::move(layer);
        // A failed load is recorded but the pointer is returned all the same, so callers get a
        // usable object and not null.
        EXPECT_TRUE(m_Movie->Load(m_Folder.Windows(file), loop));
        return m_Movie;
    }
    // The layer made by the picture-layer manager, as the talk engine makes it.
    CTalkCgImageMovie* Placed(const std::string& file, int32_t loop) {
        // Replacing the manager destroys the one before it together with its layers, so a pointer
        // from an earlier call must not be used afterwards.
        m_Images = std::make_unique<CTalkCgImageManager>(&m_Config, &m_Pool);
        if (!m_Images->CreateCgMovie(104, true, m_Folder.Windows(file), loop)) {
            return nullptr;
        }
        m_Movie = dynamic_cast<CTalkCgImageMovie*>(m_Images->GetCg(104));
        return m_Movie;
    }
    // The name is used for the file as given. Tests write "m" without an extension to make the
    // first opening attempt, for "m.wmv", miss.
    std::string Write(const std::string& name, const MovieSpec& spec = ShortSpec()) {
        return CorvelTest::WriteMovie(m_Folder, name, spec);
    }
    // Lets the movie play on for the milliseconds and waits until its thread has caught up.
    void Play(uint32_t milliseconds) {
        // The target is fixed before the clock moves; read afterwards, it could already contain
        // part of the step.
        const double target = m_Movie->GetMovie().GetCurrentPos() + milliseconds / 1000.0;
        m_Clock->Advance(milliseconds);
        const double length = m_Movie->GetMovie().GetLength();
        // The target is capped at the length because the position stops there: from 1.15 s, 100 ms
        // more would ask for 1.25 s of a 1.2 s movie and the wait would time out. The 1e-6 allows
        // for rounding. A failed wait leaves this helper but not the test that called it.
        ASSERT_TRUE(CorvelTest::WaitFor(
            [&] { return m_Movie->GetMovie().GetCurrentPos() >= std::min(target, length) - 1e-6; }));
    }
    // Calls the window procedure directly instead of queueing, so the layer has reacted by the
    // time this returns.
    void Message(uint32_t message, Base::WPARAM wparam) {
        Application().Window().WndProc(Application().Handle(), message, wparam, 0);
    }
    bool Running() { return m_Movie->GetMovie().IsPlay() && !m_Movie->GetMovie().IsPause(); }
    void Draw(CTalkCgImageMovie& layer) {
        ASSERT_TRUE(Device()->BeginScene());
        // Blue marks what the layer did not cover, so a pixel that is still blue means nothing was
        // drawn there.
        Device()->ClearTarget(kBlue);
        layer.Draw();
        Device()->EndScene();
        m_Target = ReadTarget();
    }

    std::unique_ptr<CorvelTest::ManualClock> m_Clock;
    // Does not own the layer: Made leaves it with m_Layer, Placed with m_Images.
    CTalkCgImageMovie* m_Movie = nullptr;
    // Declared before m_Images, which is given its address, so that it is destroyed later.
    GameBase::CTexturePool m_Pool;
    std::unique_ptr<CTalkCgImageManager> m_Images;
    bool m_Sound = false;
};

TEST_F(TalkCgImageMovieTest, AMovieWithoutLoopPlaysToItsEndAndStaysThereFinished) {
    Start();
    Write("m.wmv");
    CTalkCgImageMovie* movie = Made("m.wmv", 0);
    EXPECT_EQ(m_Config.GetConfigData(335), 0) << "cleared when a movie opens";
    // Loading leaves the movie standing; the first Update starts it.
    EXPECT_FALSE(Running());
    movie->Update();
    EXPECT_TRUE(Running());
    EXPECT_TRUE(movie->IsPlaying());
    Play(500);
    movie->Update();
    EXPECT_FALSE(movie->IsMovieFinished());
    Draw(*movie);
    EXPECT_FALSE(movie->IsMovieNearEnd());
    // 0.5 + 0.65 = 1.15 s, which is 0.05 s before the end at 1.2 s. The near-end mark is set by
    // the Draw that follows, the finished mark later by an Update at the end itself.
    Play(650);
    Draw(*movie);
    EXPECT_TRUE(movie->IsMovieNearEnd()) << "a frame taken within 0.1 s of the end";
    EXPECT_FALSE(movie->IsMovieFinished());
    Play(100);
    movie->Update();
    EXPECT_TRUE(movie->IsMovieFinished());
    EXPECT_TRUE(movie->GetMovie().IsPause());
    // Neither the next updates nor an activation start it again.
    Message(kActivate, 1);
    movie->Update();
    EXPECT_TRUE(movie->IsMovieFinished());
    EXPECT_FALSE(Running());
    // Exact equality: a finished movie rests on its length and has not been rewound.
    EXPECT_DOUBLE_EQ(movie->GetMovie().GetCurrentPos(), movie->GetMovie().GetLength());
}

TEST_F(TalkCgImageMovieTest, ALoopingMovieReturnsToTheStartAndClearsItsNearEndMark) {
    Start();
    Write("m.wmv");
    CTalkCgImageMovie* movie = Made("m.wmv", 1);
    movie->Update();
    // 1.15 s lies within the last 0.1 s, so the mark is up before the loop has to clear it.
    Play(1150);
    Draw(*movie);
    EXPECT_TRUE(movie->IsMovieNearEnd());
    Play(100);
    movie->Update();
    EXPECT_FALSE(movie->IsMovieFinished());
    EXPECT_FALSE(movie->IsMovieNearEnd());
    // Exactly 0 is safe to expect, because the manual clock stands still between the rewind in
    // Update and this line.
    EXPECT_DOUBLE_EQ(movie->GetMovie().GetCurrentPos(), 0.0);
    EXPECT_TRUE(Running());
    Play(300);
    EXPECT_NEAR(movie->GetMovie().GetCurrentPos(), 0.3, 1e-6);
}

TEST_F(TalkCgImageMovieTest, MinimisingAndDeactivatingPauseAndRestoringAndActivatingResume) {
    Start();
    Write("m.wmv");
    CTalkCgImageMovie* movie = Made("m.wmv", 1);
    movie->Update();
    ASSERT_TRUE(Running());
    // One message with the change made just before it and the state expected after it. The steps
    // share one movie, so each begins in the state the previous one left and their order counts.
    struct Step {
        const char* what;
        uint32_t message;
        Base::WPARAM wparam;
        std::function<void()> before;
        bool running;
    };
    auto none = [] {};
    // Every activation that must fail comes after a deactivation, with one obstacle at a time:
    // setting 334, then the minimised window, then movies switched off. The last step removes the
    // final obstacle and shows that the movie can still resume.
    const Step steps[] = {
        {"minimise", kSize, 1, none, false},
        {"restore", kSize, 0, none, true},
        {"deactivate", kActivate, 0, none, false},
        {"activate", kActivate, 1, none, true},
        {"deactivate again", kActivate, 0, none, false},
        {"activate with 334 set", kActivate, 1, [this] { m_Config.SetConfigData(334, 1); }, false},
        {"activate while minimised", kActivate, 2,
         [this] {
             // Clears the obstacle of the step before, so that the minimised flag alone holds the
             // movie back.
             m_Config.SetConfigData(334, 0);
             // Set by hand: the flag stands for a minimised window without a size message, which
             // would itself pause the movie.
             Application().Window().m_Iconic = true;
         },
         false},
        {"activate with movies off", kActivate, 1,
         [this] {
             Application().Window().m_Iconic = false;
             m_Config.SetConfigData(19, 0);
         },
         false},
        {"activate", kActivate, 1, [this] { m_Config.SetConfigData(19, 1); }, true},
    };
    for (const Step& step : steps) {
        step.before();
        Message(step.message, step.wparam);
        EXPECT_EQ(Running(), step.running) << step.what;
    }
    EXPECT_FALSE(movie->IsMovieFinished());
}

TEST_F(TalkCgImageMovieTest, TheVolumeFollowsTheSoundEffectSetting) {
    Start(0, true, true);
    MovieSpec spec = ShortSpec();
    // The short movie has no sound by default, so the codec and the sound flag are both changed
    // here to give the graph a volume to set.
    spec.codec = CorvelTest::Codec::Wmv;
    spec.sound = true;
    Write("m.wmv", spec);
    CTalkCgImageMovie* movie = Made("m.wmv", 0);
    // Starts with 50 because Start already set 100; a layer that ignored the setting would fail on
    // the first round.
    for (const int volume : {50, 0, 100}) {
        m_Config.SetConfigData(22, volume);
        movie->Update();
        int32_t level = 0;
        ASSERT_EQ(movie->GetMovie().GetGraph()->get_Volume(&level), Platform::Movie::Result::Ok);
        // The setting is in percent and the sound level in thousandths, so 50 becomes level 500
        // before it is turned into the graph's volume.
        EXPECT_EQ(level, Base::Sound::VolumeOfLevel(volume * 10)) << volume;
    }
    // The loop ended at full volume, so the silence found below comes from this call.
    movie->StartShowMotion();
    int32_t level = 0;
    movie->GetMovie().GetGraph()->get_Volume(&level);
    EXPECT_EQ(level, Base::Sound::VolumeOfLevel(0)) << "the show starts silent";
}

TEST_F(TalkCgImageMovieTest, AMovieAsWideAsTheWindowIsDrawnUnscaledAndANarrowerWindowScalesIt) {
    const MovieSpec wide = ShortSpec(1280, 20);
    // Window type 0 is 1280 wide: one movie pixel to one window pixel, point sampled.
    Start(0);
    Write("wide.wmv", wide);
    CTalkCgImageMovie* movie = Made("wide.wmv", 0);
    movie->Update();
    Play(100);
    // A position past the first frame does not prove that pictures have arrived, so the frames
    // delivered by the movie's thread are counted too.
    ASSERT_TRUE(CorvelTest::WaitFor([&] { return movie->GetMovie().GetGraph()->GetDeliveredFrames() >= 2; }));
    Draw(*movie);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The mask drops the alpha byte and compares the colour alone.
            ASSERT_EQ(At(x, y) & 0xFFFFFF, PixelOf(wide, 0, x, y)) << x << ',' << y;
        }
    }
    // The first row below the 20 movie rows still has the clear colour, so the picture was not
    // stretched down the window.
    EXPECT_EQ(At(5, 20), kBlue);
    EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, 1u);
    // The 800-wide window type 2: 0.625, from (0, 0), filtered, and point sampling restored.
    SetWindowType(m_Config, 2);
    // Movies are switched on once more after the window type is set, so that the next Draw is sure
    // to show the movie.
    m_Config.SetConfigData(19, 1);
    Draw(*movie);
    EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, 1u);
    const uint32_t colour = PixelOf(wide, 0, 300, 0);
    const uint32_t band = PixelOf(wide, 0, 300, 19);
    // Divided by 0.625, column 140 and row 5 fall near source column 224 and row 8, well away from
    // the band, so filtering leaves the plain colour.
    EXPECT_EQ(At(140, 5) & 0xFFFFFF, colour);
    // The centre of row 12 lies at 12.5, right on the lower edge of the picture, and a pixel
    // centred on that edge is not filled.
    EXPECT_EQ(At(140, 12), kBlue) << "20 rows shrink to 12.5";
    // Row 11 samples 17.9, between the last colour row and the band.
    const uint32_t mixed = At(140, 11) & 0xFFFFFF;
    // The mix must differ from the clear colour as well as from both source rows; this shows that
    // it was filtered between them and not left undrawn.
    EXPECT_NE(mixed, colour);
    EXPECT_NE(mixed, band);
    EXPECT_NE(mixed, kBlue & 0xFFFFFF);
    // Neither the thumbnail nor a hidden movie shows anything.
    ASSERT_TRUE(Device()->BeginScene());
    Device()->ClearTarget(kBlue);
    EXPECT_TRUE(movie->DrawSmall());
    Device()->EndScene();
    m_Target = ReadTarget();
    EXPECT_EQ(At(5, 5), kBlue);
    // No notification is sent here, so the layer has to look at the setting itself while drawing.
    m_Config.SetConfigData(19, 0);
    Draw(*movie);
    EXPECT_EQ(At(5, 5), kBlue);
}

TEST_F(TalkCgImageMovieTest, TheManagerMakesTheLayerOnlyWhenTheMovieOpens) {
    Start();
    Write("m.wmv");
    // A file that exists but holds no movie, 4000 equal bytes; together with the missing file it
    // covers both ways an opening can fail.
    m_Folder.Write("broken.wmv", std::string(4000, '\x21'));
    for (const char* file : {"none.wmv", "broken.wmv"}) {
        CorvelTest::LogCapture log;
        EXPECT_EQ(Placed(file, 0), nullptr) << file;
        EXPECT_TRUE(log.Contains("Load()Graph作成に失敗")) << file;
        // A failed opening must not leave a record behind under the layer's number.
        EXPECT_EQ(m_Images->FindGraphicsData(104), nullptr);
    }
    ASSERT_NE(Placed("m.wmv", 1), nullptr);
    EXPECT_EQ(m_Movie->GetType(), 13);
    EXPECT_EQ(m_Movie->GetLoop(), 1);
    // While a movie is open the settings hold a mark in 40 and the file's path in string 20; the
    // later reopening tests depend on them.
    EXPECT_EQ(m_Config.GetGlobalData(40), 1);
    EXPECT_EQ(m_Config.GetGlobalData(41), 1);
    EXPECT_EQ(m_Config.GetGlobalString(20), m_Folder.Windows("m.wmv"));
    m_Images->Update();
    EXPECT_TRUE(Running());
    // The movie wait finds the layer's end flags.
    auto* wait = dynamic_cast<ITalkMovieWaitLayer*>(m_Images->GetCg(104));
    // The cast goes sideways to another interface of the same object, and the comparison converts
    // m_Movie to that interface before the addresses are compared.
    ASSERT_EQ(wait, m_Movie);
    EXPECT_FALSE(wait->IsMovieFinished());
    EXPECT_FALSE(wait->IsMovieNearEnd());
    // Gone with the manager: no listener and no hook are left, and the settings forget the open movie.
    m_Images.reset();
    // The layer was destroyed with its manager, so the bare pointer is cleared at once.
    m_Movie = nullptr;
    EXPECT_EQ(m_Config.GetGlobalData(40), 0);
    // Nothing is checked for this call and the two messages after it: a listener or hook still
    // registered would call into the destroyed layer.
    m_Config.NotifyUpdateConfig();
    Message(kActivate, 0);
    Message(kSize, 1);
}

TEST_F(TalkCgImageMovieTest, TurningMoviesOffKeepsThePositionAndTurningThemOnResumesFromIt) {
    Start();
    Write("m.wmv");
    ASSERT_NE(Placed("m.wmv", 0), nullptr);
    m_Images->Update();
    Play(400);
    m_Config.SetConfigData(19, 0);
    // Changing the setting alone does not reach the listener; this call makes the layer hide,
    // pause and store its position.
    m_Config.NotifyUpdateConfig();
    EXPECT_TRUE(m_Movie->IsHidden());
    EXPECT_TRUE(m_Movie->GetMovie().IsPause());
    // The position is kept in the manager's record, where it can be read back when movies are
    // turned on again.
    EXPECT_NEAR(m_Images->FindGraphicsData(104)->m_ReservedDouble, 0.4, 1e-6);
    m_Images->Update();
    EXPECT_FALSE(m_Movie->IsPlaying());
    m_Clock->Advance(300);
    // A real pause, since the clock is not what is waited for: it gives the movie's thread time to
    // move on if it were going to.
    CorvelTest::SleepMs(20);
    EXPECT_NEAR(m_Movie->GetMovie().GetCurrentPos(), 0.4, 1e-6) << "held while off";
    m_Config.SetConfigData(19, 1);
    m_Config.NotifyUpdateConfig();
    EXPECT_FALSE(m_Movie->IsHidden());
    m_Images->Update();
    EXPECT_TRUE(Running());
    Play(200);
    // 0.4 + 0.2 = 0.6: the 300 ms that passed while movies were off are not counted.
    EXPECT_NEAR(m_Movie->GetMovie().GetCurrentPos(), 0.6, 1e-6);
    // Off at the end, then on: from the start.
    Play(700);
    // 0.6 + 0.7 passes the end at 1.2 s, and this Update turns that into the finished mark.
    m_Images->Update();
    ASSERT_TRUE(m_Movie->IsMovieFinished());
    m_Config.SetConfigData(19, 0);
    m_Config.NotifyUpdateConfig();
    m_Images->Update();
    m_Config.SetConfigData(19, 1);
    m_Config.NotifyUpdateConfig();
    // The recorded position would be the end itself, where a resumed movie would finish at once,
    // so a finished movie begins again at 0.
    EXPECT_DOUBLE_EQ(m_Movie->GetMovie().GetCurrentPos(), 0.0);
    m_Images->Update();
    EXPECT_TRUE(Running());
}

TEST_F(TalkCgImageMovieTest, AMovieLeftClosedOpensWhenMoviesAreTurnedOnFromTheRecordedPosition) {
    Start(0, false);
    Write("m"); // the kept name ends in ".wmv"; the file itself has no extension
    // With movies off the manager makes the layer without opening a file, so the missing "m.wmv"
    // does not count as a failure here.
    ASSERT_NE(Placed("m.wmv", 0), nullptr);
    EXPECT_EQ(m_Movie->GetMovie().GetGraph(), nullptr);
    EXPECT_EQ(m_Config.GetGlobalData(40), 0);
    m_Images->Update();
    EXPECT_TRUE(m_Movie->IsHidden() || !m_Movie->IsPlaying());
    // Written by hand as if an earlier pause had stored it; the opening below must seek to it.
    m_Images->FindGraphicsData(104)->m_ReservedDouble = 0.5;
    m_Config.SetConfigData(19, 1);
    m_Config.NotifyUpdateConfig();
    ASSERT_NE(m_Movie->GetMovie().GetGraph(), nullptr) << "opened on the second attempt, without \".wmv\"";
    EXPECT_EQ(m_Config.GetGlobalData(40), 1);
    EXPECT_NEAR(m_Movie->GetMovie().GetCurrentPos(), 0.5, 1e-6);
    m_Images->Update();
    EXPECT_TRUE(Running());
}

TEST_F(TalkCgImageMovieTest, AKeptMovieThatCannotOpenLeavesTheLayerWithoutAMovie) {
    Start(0, false);
    // Succeeds although the file does not exist, because with movies off nothing is opened until
    // the setting changes.
    ASSERT_NE(Placed("gone.wmv", 1), nullptr);
    m_Config.SetConfigData(19, 1);
    // Begins after the layer is made, so the message found below belongs to the opening on the
    // notification.
    CorvelTest::LogCapture log;
    m_Config.NotifyUpdateConfig();
    EXPECT_EQ(m_Movie->GetMovie().GetGraph(), nullptr);
    EXPECT_TRUE(log.Contains("Load()Graph作成に失敗"));
    // Update and Draw must both cope with a layer that has no graph; the clear colour shows that
    // nothing was drawn.
    m_Images->Update();
    Draw(*m_Movie);
    EXPECT_EQ(At(0, 0), kBlue);
}

TEST_F(TalkCgImageMovieTest, TheOpeningTracesAreWrittenWhileTheDebugWindowIsShown) {
    Start(0, false);
    Write("m");
    ASSERT_NE(Placed("m.wmv", 0), nullptr);
    // The process's debug window stays shown once shown, so this runs in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in the child process only. The threadsafe style starts the test again from its
    // beginning there, so the layer set up above exists in the child too.
    const auto shown = [&] {
        Base::Auxiliary::CDebugWindow::GetInstance()->Show();
        CorvelTest::LogCapture log;
        m_Config.SetConfigData(19, 1);
        m_Config.NotifyUpdateConfig();
        // The attempt with ".wmv" misses first, but no failure is traced as long as the second
        // attempt opens the file.
        EXPECT_FALSE(log.Contains("ムービーよみこみ失敗"));
        EXPECT_TRUE(log.Contains("ムービーを読み込んだよ"));
        m_Config.SetConfigData(41, 0);
        // A kept path that names no file and has no ".wmv" to drop; clearing mark 40 below makes
        // the next notification open a movie again.
        m_Config.SetGlobalString(20, m_Folder.Windows("none"));
        m_Config.SetGlobalData(40, 0);
        m_Config.NotifyUpdateConfig();
        EXPECT_TRUE(log.Contains("ムービーよみこみ失敗")) << "no \".wmv\" to drop: no second attempt";
        // Failed expectations in the child are not passed on to the parent, so they are turned
        // into an exit code that the parent checks.
        return HasFailure() ? 1 : 0;
    };
    // _Exit ends the child without running destructors or exit handlers, so no teardown there can
    // change the exit code.
    EXPECT_EXIT(std::_Exit(shown()), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
