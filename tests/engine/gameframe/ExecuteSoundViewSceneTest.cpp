// The music room: the column-major grid of heard tracks over pages, the player's states, previous and next
// across gaps, the ends of tracks in each mode, shuffle and repeat, tracks that do not load, the leave step
// on every way out, no heard track and long lists.
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/gameframe/ExecuteSoundViewScene.h"
#include "platform/audio/Output.h"
#include "platform/system/Clock.h"
#include "tests/engine/gameframe/GalleryFixture.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Base::Sound::CDirectSoundManager;
using Test::GalleryTest;

using Scene = CExecuteSoundViewScene;

constexpr uint32_t kTitleColor = 0xFF203040;
constexpr uint32_t kStateColorsOf[3] = {0xFF10A010, 0xFFA0A010, 0xFFA01010};
constexpr int kControlY = 88;

// A tenth of a second of quiet mono at 8 kHz.
std::string ShortWave() {
    return CorvelTest::Wave(1, 16, 8000, std::string(800 * 2, '\x01'));
}

class SoundViewTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_TRUE(CDirectSoundManager::Initialize(Application().Handle()));
        Platform::System::SetClockSeedOverride(20261215u);
        ResetSoundViewRandom();
        WriteBmp("title", 4, 4, std::vector<uint32_t>(16, kTitleColor));
        for (int state = 0; state < 3; ++state) {
            WriteBmp("state" + std::to_string(state), 4, 4, std::vector<uint32_t>(16, kStateColorsOf[state]));
        }
        WriteQuestionBoxes();
    }
    void TearDown() override {
        m_Frame.reset();
        ResetSoundViewRandom();
        Platform::System::SetClockSeedOverride(std::nullopt);
        CDirectSoundManager::Release(Application().Handle());
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
        GalleryTest::TearDown();
    }

    // Tracks "tN.wav" with the title picture and the 40 x 8 five-state button; the files of `missing` are
    // not written.
    void Tracks(int count, const std::set<int>& missing = {}) {
        std::string list;
        for (int n = 0; n < count; ++n) {
            const std::string name = "t" + std::to_string(n) + ".wav";
            list += name + " title.bmp btn.bmp 5 1 0 0 1 0 2 0 3 0 4 0\n";
            if (missing.count(n) == 0) {
                m_Folder.Write(name, ShortWave());
            }
        }
        m_Folder.Write("cfg/sound_view.ini", list);
    }
    // C x R tracks a page from (0, 0) by 10 pixels, the title at (100, 40), the three state pictures at
    // (110, 40), the play controls along the bottom from (0, 88) by 10, and the gallery's controls.
    static std::string Layout(int columns, int rows) {
        std::string text = "#page_sound\n" + std::to_string(columns) + "," + std::to_string(rows) +
                           "\n0,0\n10,10\n100,40\n##\n";
        const char* states[] = {"#state_play", "#state_pause", "#state_stop"};
        for (int state = 0; state < 3; ++state) {
            text += std::string(states[state]) + "\nstate" + std::to_string(state) + ".bmp\n110,40\n1,1\n0,0\n##\n";
        }
        const char* controls[] = {"#button_play",  "#button_pause",  "#button_stop",  "#button_prev",
                                  "#button_next", "#button_random", "#button_repeat"};
        for (int i = 0; i < 7; ++i) {
            text += Button(controls[i], i * 10, kControlY);
        }
        return text + Controls() + Button("#button_gotoconfig", 70, kControlY) +
               Button("#button_gototitle", 80, 60) + Button("#button_gotoexit", 90, 60);
    }
    // The room opened from user scene 1 with these tracks heard.
    Scene* Open(const std::string& layout, const std::vector<int>& heard) {
        m_Folder.Write("cfg/SoundViewScene.ini", layout);
        CGameFrameWithScript& frame = MakeFrame();
        frame.GetConfigData().SetConfigData(11, 0);
        frame.GetConfigData().SetConfigData(21, 80);
        for (int n : heard) {
            frame.GetConfigData().SetSoundHeard("t" + std::to_string(n) + ".wav");
        }
        frame.JumpUserScene(1, 0, 0);
        Frames(1);
        frame.CallSystemScene(kSceneSoundView, 0, 0);
        Frames(1);
        return SceneOf<Scene>(kSceneSoundView);
    }
    void ClickControl(int id) { ClickAt((id - Scene::kPlay) * 10 + 4, kControlY + 4); }
    // The middle of track cell k of a grid of `rows` rows.
    void ClickTrack(int k, int rows) { ClickAt(k / rows * 10 + 4, k % rows * 10 + 4); }
    // Plays the null output on long enough for any track to end, then runs a frame.
    void FinishTrack() {
        Platform::Audio::MixNullOutput(44100);
        Frames(1);
    }
    static bool Pushed(Scene* scene, int id) { return scene->GetButton(id)->IsPush(); }
    static bool Loaded(CGameScript_ButtonSpriteTask& button) {
        const auto rect = button.GetRect();
        return rect.right > rect.left;
    }
};

TEST_F(SoundViewTest, HeardTracksFillColumnsTopToBottomOverPagesAndUnheardOnesLeaveGaps) {
    Tracks(12);
    Scene* scene = Open(Layout(2, 5), {0, 1, 2, 4, 7, 8, 9, 10, 11});
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetCellsPerPage(), 10);
    EXPECT_EQ(scene->GetSubPageCount(), 2);
    EXPECT_FALSE(scene->GetButton(21)->IsDisable());
    EXPECT_TRUE(scene->GetButton(22)->IsDisable());
    // Track 7 sits in column 1, row 2; unheard tracks 3, 5 and 6 leave their cells empty.
    int x = 0;
    int y = 0;
    scene->GetCell(7)->over.GetPos(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    for (int k : {3, 5, 6}) {
        EXPECT_FALSE(Loaded(scene->GetCell(k)->over)) << k;
    }
    EXPECT_TRUE(Loaded(scene->GetCell(4)->over));
    const uint32_t empty = DrawnAt(50, 50);
    EXPECT_EQ(DrawnAt(14, 14), empty); // cell 6: column 1, row 1
    EXPECT_NE(DrawnAt(14, 24), empty); // cell 7

    ClickAt(114, 84); // the second sub page
    Frames(1);
    EXPECT_EQ(scene->GetSubPage(), 1);
    EXPECT_TRUE(Loaded(scene->GetCell(1)->over));
    EXPECT_FALSE(Loaded(scene->GetCell(2)->over));
    // Choosing a track on another page turns to it.
    scene->SelectTrack(4);
    EXPECT_EQ(scene->GetSubPage(), 0);
    EXPECT_TRUE(scene->GetCell(4)->over.IsPush());
    EXPECT_EQ(scene->GetTitle()->m_Property.x, 100);
}

TEST_F(SoundViewTest, PlayPauseChooseWhilePausedPlayAndStop) {
    Tracks(4);
    Scene* scene = Open(Layout(2, 2), {0, 1, 2, 3});
    Base::Sound::CSoundEx& player = scene->GetPlayer();
    EXPECT_TRUE(Pushed(scene, Scene::kStop));
    EXPECT_TRUE(scene->GetButton(Scene::kPause)->IsDisable());
    EXPECT_EQ(DrawnAt(110, 40), DrawnAt(110, 50)); // no track: no state picture

    ClickTrack(1, 2);
    EXPECT_EQ(scene->GetCurrentTrack(), 1);
    EXPECT_TRUE(scene->IsPlaying());
    EXPECT_TRUE(player.IsPlay());
    EXPECT_EQ(player.GetVolumeLevel(), 800);
    EXPECT_TRUE(Pushed(scene, Scene::kPlay));
    EXPECT_FALSE(Pushed(scene, Scene::kStop));
    EXPECT_EQ(DrawnAt(100, 40), kTitleColor);
    EXPECT_EQ(DrawnAt(110, 40), kStateColorsOf[0]);

    ClickControl(Scene::kPause);
    EXPECT_TRUE(scene->IsPaused());
    EXPECT_FALSE(player.IsPlay());
    EXPECT_FALSE(Pushed(scene, Scene::kPlay));
    EXPECT_EQ(DrawnAt(110, 40), kStateColorsOf[1]);
    // A track chosen while paused is loaded and stays paused.
    ClickTrack(3, 2);
    EXPECT_EQ(scene->GetCurrentTrack(), 3);
    EXPECT_TRUE(scene->IsPaused());
    EXPECT_FALSE(player.IsPlay());
    EXPECT_NE(player.GetName().find("t3.wav"), std::string::npos);
    ClickControl(Scene::kPlay);
    EXPECT_FALSE(scene->IsPaused());
    EXPECT_TRUE(player.IsPlay());
    EXPECT_NE(player.GetName().find("t3.wav"), std::string::npos);
    EXPECT_LT(player.GetCurrentPos(), 0.05);

    // The music volume follows the settings.
    m_Frame->GetConfigData().SetConfigData(21, 30);
    m_Frame->GetConfigData().NotifyUpdateConfig();
    EXPECT_EQ(player.GetVolumeLevel(), 300);

    ClickControl(Scene::kStop);
    EXPECT_FALSE(scene->IsPlaying());
    EXPECT_FALSE(player.IsPlay());
    EXPECT_TRUE(scene->GetButton(Scene::kPause)->IsDisable());
    EXPECT_EQ(DrawnAt(110, 40), kStateColorsOf[2]);
    // Stopped, the end-of-track check starts nothing.
    FinishTrack();
    EXPECT_FALSE(player.IsPlay());
}

TEST_F(SoundViewTest, NextAndPreviousSkipUnheardTracksAndWrapAround) {
    Tracks(6);
    Scene* scene = Open(Layout(2, 3), {1, 2, 4});
    struct Step {
        int button;
        int expected;
    };
    // From no track, previous takes the last heard one.
    const Step steps[] = {{Scene::kPrev, 4}, {Scene::kNext, 1}, {Scene::kNext, 2}, {Scene::kNext, 4},
                          {Scene::kPrev, 2}, {Scene::kPrev, 1}, {Scene::kPrev, 4}};
    for (const Step& step : steps) {
        ClickControl(step.button);
        Frames(8); // the button pops up by itself
        EXPECT_EQ(scene->GetCurrentTrack(), step.expected) << step.button;
    }
    // Not playing, choosing does not start the track.
    EXPECT_FALSE(scene->GetPlayer().IsPlay());
    scene->SelectTrack(-1);
    ClickControl(Scene::kNext);
    EXPECT_EQ(scene->GetCurrentTrack(), 1);
}

TEST_F(SoundViewTest, AFinishedTrackStartsAgainOrTheNextInRepeatOrShuffleOrder) {
    Tracks(5);
    Scene* scene = Open(Layout(5, 1), {0, 2, 3, 4});
    Base::Sound::CSoundEx& player = scene->GetPlayer();
    // No mode: the same track again.
    ClickTrack(3, 1);
    FinishTrack();
    EXPECT_EQ(scene->GetCurrentTrack(), 3);
    EXPECT_TRUE(player.IsPlay());
    // Repeat: the next heard track, and after the last the first.
    ClickControl(Scene::kRepeat);
    EXPECT_TRUE(scene->IsRepeat());
    for (int expected : {4, 0, 2}) {
        FinishTrack();
        EXPECT_EQ(scene->GetCurrentTrack(), expected);
        EXPECT_TRUE(player.IsPlay());
    }
    // Shuffle turns repeat off and goes on in shuffle order.
    ClickControl(Scene::kRandom);
    EXPECT_TRUE(scene->IsShuffle());
    EXPECT_FALSE(scene->IsRepeat());
    EXPECT_FALSE(Pushed(scene, Scene::kRepeat));
    const std::vector<int32_t> order = scene->GetShuffleOrder();
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    size_t at = static_cast<size_t>(std::find(order.begin(), order.end(), 2) - order.begin());
    for (int i = 0; i < 4; ++i) {
        do {
            at = (at + 1) % order.size();
        } while (order[at] == 1);
        FinishTrack();
        EXPECT_EQ(scene->GetCurrentTrack(), order[at]) << i;
    }
    // Its push-up turns shuffle off: the track starts again.
    ClickControl(Scene::kRandom);
    EXPECT_FALSE(scene->IsShuffle());
    const int current = scene->GetCurrentTrack();
    FinishTrack();
    EXPECT_EQ(scene->GetCurrentTrack(), current);
}

TEST_F(SoundViewTest, TheShuffleOrderFollowsTheClockSeed) {
    Tracks(8);
    const auto orderOf = [&](uint32_t seed) {
        Platform::System::SetClockSeedOverride(seed);
        ResetSoundViewRandom();
        const std::vector<int32_t> order = Open(Layout(4, 2), {0})->GetShuffleOrder();
        m_Frame.reset();
        return order;
    };
    const std::vector<int32_t> first = orderOf(7);
    EXPECT_EQ(orderOf(7), first);
    EXPECT_NE(orderOf(8), first);
}

TEST_F(SoundViewTest, ATrackWhoseFileDoesNotLoadIsTriedAgainOrPassedInAMode) {
    Tracks(3, {1});
    Scene* scene = Open(Layout(3, 1), {0, 1, 2});
    Base::Sound::CSoundEx& player = scene->GetPlayer();
    ClickTrack(1, 1);
    EXPECT_TRUE(scene->IsPlaying());
    EXPECT_FALSE(player.IsPlay());
    Frames(3);
    EXPECT_EQ(scene->GetCurrentTrack(), 1);
    ClickControl(Scene::kRepeat);
    Frames(1);
    EXPECT_EQ(scene->GetCurrentTrack(), 2);
    EXPECT_TRUE(player.IsPlay());
}

TEST_F(SoundViewTest, EveryWayOutFadesTheTrackOutOnce) {
    struct Case {
        const char* name;
        int x; // -1: the cancel key
        int y;
    };
    const Case cases[] = {{"return", 104, 4},  {"cancel", -1, 0}, {"config", 74, kControlY + 4},
                          {"title", 84, 64},   {"exit", 94, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tracks(2);
        Scene* scene = Open(Layout(2, 1), {0, 1});
        ClickTrack(0, 1);
        ASSERT_TRUE(scene->GetPlayer().IsPlay());
        EXPECT_FALSE(scene->HasLeft());
        m_Mouse.SetPos(c.x, c.y);
        m_Keyboard.m_Next = {c.x < 0 ? kEsc : kEnter};
        Frames(1);
        m_Keyboard.m_Next.clear();
        m_Mouse.SetPos(-100, -100);
        // The room stays through the transition.
        ASSERT_EQ(SceneOf<Scene>(kSceneSoundView), scene);
        EXPECT_TRUE(scene->HasLeft());
        // Without the application's timer a fade-out ends at once.
        EXPECT_FALSE(scene->GetPlayer().IsPlay());
        // Left, the room starts nothing again.
        Frames(1);
        EXPECT_FALSE(scene->GetPlayer().IsPlay());
        m_Frame.reset();
    }
}

TEST_F(SoundViewTest, WithNoHeardTrackThePlayControlsAndPagesAreOff) {
    Tracks(3);
    Scene* scene = Open(Layout(2, 1), {});
    for (int id : {10, 11, 30, 31, 32, 33, 34, 35, 36}) {
        EXPECT_TRUE(scene->GetButton(id)->IsDisable()) << id;
    }
    EXPECT_FALSE(Loaded(*scene->GetButton(20)));
    EXPECT_FALSE(Loaded(scene->GetCell(0)->over));
    ClickControl(Scene::kNext);
    scene->Play();
    EXPECT_EQ(scene->GetCurrentTrack(), -1);
    EXPECT_FALSE(scene->GetPlayer().IsPlay());
    Frames(2);
}

TEST_F(SoundViewTest, GridsOutsideTheRulesAndListsOfMoreThanAHundredTracks) {
    Tracks(150);
    // Without "#page_sound" a page holds one track.
    Scene* scene = Open(Layout(2, 1).substr(Layout(2, 1).find("##\n") + 3), {140});
    EXPECT_EQ(scene->GetCellsPerPage(), 1);
    EXPECT_EQ(scene->GetSubPageCount(), 150);
    m_Frame.reset();
    scene = Open(Layout(1000, 1), {140, 149});
    EXPECT_EQ(scene->GetCellsPerPage(), CExecuteLayoutScene::kMaxCells);
    std::vector<int32_t> order = scene->GetShuffleOrder();
    ASSERT_EQ(order.size(), 150U);
    std::sort(order.begin(), order.end());
    std::vector<int32_t> all(150);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(order, all);
    ClickControl(Scene::kRandom);
    ClickControl(Scene::kPlay);
    EXPECT_TRUE(scene->GetCurrentTrack() == 140 || scene->GetCurrentTrack() == 149);
    EXPECT_TRUE(scene->GetPlayer().IsPlay());
    const int first = scene->GetCurrentTrack();
    FinishTrack();
    EXPECT_EQ(scene->GetCurrentTrack(), first == 140 ? 149 : 140);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
