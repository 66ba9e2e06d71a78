// The music room under the application on the null sound output: the walk over heard tracks, the player's
// states and modes, shuffle with a fixed seed, the volume knob, the game's sounds held and brought back, and
// the tables and tracks that give it little to play.
#include "game/menus/SoundViewScene.h"

#include "engine/base/math/Random.h"
#include "engine/gameframe/ExecuteSoundViewScene.h"
#include "game/app/SceneFactory.h"
#include "game/app/SoundLevels.h"
#include "platform/system/Clock.h"
#include "tests/game/app/MenuBarFixture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::CButton;
using QuonGameSDK4th::GameBase::kSceneReturn;
using QuonGameSDK4th::GameBase::kSceneTransition;
using QuonGameSDK4th::GameLibrary::CConfigData;
using Scene = CSoundViewScene;

constexpr uint32_t kSeed = 20261215u;

// Gives the name as the table and the heard marks spell it, with a backslash. The files themselves
// are written with a slash.
std::string Track(int i) {
    return "bgm\\t" + std::to_string(i) + ".ogg";
}

class SoundViewSceneTest : public MenuBarTestBase {
protected:
    void SetUp() override {
        // The override comes before the generator's reset, so the new sequence cannot start from
        // the real clock. Resetting per test also keeps the draws of one test from shifting the
        // order that another expects.
        Platform::System::SetClockSeedOverride(kSeed);
        QuonGameSDK4th::GameFrameWithScript::ResetSoundViewRandom();
        WriteTable(11);
        MenuBarTestBase::SetUp();
        WriteButtons("obj/g001_000", 11);
        WriteButtons("obj/g002_002", 7);
        WriteGamePicture(m_Folder, "obj/g002_003", 8 * 16, 8, 0xFF405060u);
        WriteGamePicture(m_Folder, "obj/g002_001", kKnobSize, kKnobSize, 0xFFE0E0E0u);
        for (int i = 0; i < 11; ++i) {
            WriteSound("bgm/t" + std::to_string(i) + ".ogg");
        }
        WriteSound("bgm/bgm01.ogg");
        WriteSound("bgm/bgm02.ogg");
    }
    void TearDown() override {
        // The application goes first, while the fixed seed still holds. The generator is reset
        // afterwards so that no later test goes on with this sequence.
        MenuBarTestBase::TearDown();
        QuonGameSDK4th::GameFrameWithScript::ResetSoundViewRandom();
        Platform::System::SetClockSeedOverride(std::nullopt);
    }
    // The music table of the next start: tracks t0 .. t(n-1).
    void WriteTable(int n) {
        // Takes effect when an application is made, so a test that changes the table after SetUp
        // has to call MakeApp() as well.
        std::string text;
        for (int i = 0; i < n; ++i) {
            text += Track(i) + "\n";
        }
        m_Folder.Write("cfg/sound_view.ini", text);
    }
    // The room made inside one frame with these tracks heard; the settings ask no questions.
    void WithRoom(const std::vector<int>& heard, const std::function<void(CSceneTaskControl&)>& body) {
        InLoop(kScaledWidth, 0, [&](CSceneTaskControl& scenes) {
            for (int i : heard) {
                // Marked by track name, not by button, and before Init, which decides from these
                // marks which buttons to show.
                Config().SetSoundHeard(Track(i));
            }
            m_Room = std::make_unique<Scene>();
            m_Room->SetOwner(m_App.get());
            m_Room->Init();
            // One frame runs before the body, so the tests meet a room that has settled its
            // buttons.
            Frame();
            body(scenes);
            m_Room.reset();
        });
    }
    // The input's first flag is a fresh click, while held says that the mouse button is still
    // down; the volume knob needs both.
    void Frame(const MenuBarInput& input = {}, bool held = false) { m_Room->UpdateWith(input, held); }
    static MenuBarInput ClickOn(CButton& button) {
        int x = 0, y = 0, w = 0, h = 0;
        button.GetPos(&x, &y);
        button.GetSize(&w, &h);
        // The size is in layout units and the position in window pixels, so this is half the size
        // times 5/8: the middle of the button as drawn.
        return {true, false, x + w * 5 / 16, y + h * 5 / 16};
    }
    // A click, then frames enough for a self-releasing button to come up.
    void Click(CButton& button) {
        Frame(ClickOn(button));
        for (int n = 0; n < 8; ++n) {
            Frame();
        }
    }
    void Player(int j) { Click(m_Room->GetPlayerButton(j)); }
    void Cancel() {
        MenuBarInput cancel;
        cancel.no = true;
        Frame(cancel);
    }
    // Plays the null output on long enough for any track to end, then runs a frame.
    void FinishTrack() {
        // The null output moves on only when it is mixed by hand, which makes the end of a track
        // independent of real time. The frame after it lets the room notice the silence.
        Platform::Audio::MixNullOutput(44100);
        Frame();
    }
    static bool OffScreen(CButton& button) {
        int x = 0, y = 0;
        button.GetPos(&x, &y);
        return x == -9999 && y == -9999;
    }
    // Which of stop, play and pause are down.
    std::vector<bool> PlayerState() {
        // Exactly one of the three should be down, which the expected triples below spell out in
        // the order stop, play, pause.
        return {m_Room->GetPlayerButton(Scene::kStop).IsPush(),
                m_Room->GetPlayerButton(Scene::kPlay).IsPush(),
                m_Room->GetPlayerButton(Scene::kPause).IsPush()};
    }
    CConfigData& Config() { return m_App->GetConfigData(); }

    std::unique_ptr<Scene> m_Room;
};

TEST_F(SoundViewSceneTest, PlayStartsTheFirstHeardTrackAndTheWalkSkipsUnheardOnesBothWays) {
    WithRoom({0, 3, 7}, [&](CSceneTaskControl&) {
        for (int i = 0; i < Scene::kTrackButtonCount; ++i) {
            const bool heard = i == 0 || i == 3 || i == 7;
            // An unheard track's button is both disabled and moved away, so it cannot be clicked
            // and leaves no gap to click by chance.
            EXPECT_EQ(m_Room->GetTrackButton(i).IsDisable(), !heard) << i;
            EXPECT_EQ(OffScreen(m_Room->GetTrackButton(i)), !heard) << i;
        }
        // No track has been chosen yet, so play picks the first heard one.
        Player(Scene::kPlay);
        EXPECT_EQ(m_Room->GetCurrentTrack(), 0);
        EXPECT_TRUE(m_Room->GetSound().IsPlay());
        EXPECT_EQ(m_Room->GetSound().GetName(), Track(0));
        EXPECT_TRUE(m_Room->GetTrackButton(0).IsPush());
        // From 0 the walk passes the unheard 1 and 2 to 3, goes on to 7, and wraps over the
        // unheard 8 to 10 back to 0.
        for (int expected : {3, 7, 0}) {
            Player(Scene::kNext);
            EXPECT_EQ(m_Room->GetCurrentTrack(), expected);
            EXPECT_EQ(m_Room->GetSound().GetName(), Track(expected));
            EXPECT_TRUE(m_Room->GetTrackButton(expected).IsPush());
        }
        // Starts from 0, where the walk forward ended, so the first step already wraps to 7.
        for (int expected : {7, 3, 0, 7}) {
            Player(Scene::kPrevious);
            EXPECT_EQ(m_Room->GetCurrentTrack(), expected);
        }
        EXPECT_TRUE(m_Room->IsPlaying());
        // Track 0 was left for 7, and its button has to come up: the button that is down follows
        // the current track.
        EXPECT_FALSE(m_Room->GetTrackButton(0).IsPush());
    });
}

TEST_F(SoundViewSceneTest, ThePlayerMovesBetweenStoppedPlayingAndPausedWithItsButtons) {
    WithRoom({2}, [&](CSceneTaskControl& scenes) {
        EXPECT_EQ(PlayerState(), (std::vector<bool>{true, false, false}));
        // There is nothing to hold, so the pause button must not stay down and the room must not
        // count as paused.
        Player(Scene::kPause); // pause while stopped stops
        EXPECT_EQ(PlayerState(), (std::vector<bool>{true, false, false}));
        EXPECT_FALSE(m_Room->IsPlaying());
        Player(Scene::kPlay);
        EXPECT_EQ(PlayerState(), (std::vector<bool>{false, true, false}));
        Player(Scene::kPause);
        EXPECT_EQ(PlayerState(), (std::vector<bool>{false, false, true}));
        EXPECT_TRUE(m_Room->IsPaused());
        EXPECT_TRUE(m_Room->GetSound().IsPause());
        // The first cancel resumes the track and the room stays.
        Cancel();
        EXPECT_EQ(PlayerState(), (std::vector<bool>{false, true, false}));
        EXPECT_FALSE(m_Room->GetSound().IsPause());
        // Nothing may be posted by this cancel: while paused it is used up by resuming, so leaving
        // from a pause takes more than one.
        EXPECT_TRUE(Drop(scenes).empty());
        EXPECT_TRUE(m_Room->IsActive());
        Player(Scene::kStop);
        EXPECT_EQ(PlayerState(), (std::vector<bool>{true, false, false}));
        EXPECT_FALSE(m_Room->GetSound().IsPlay());
        // Stopped, the cancel leaves.
        Config().SetConfigData(40, 1);
        Cancel();
        EXPECT_EQ(Drop(scenes), (std::vector<Posted>{{kSceneReturn, 0, 0}, {kSceneTransition, 1, 30}}));
        EXPECT_EQ(Config().GetConfigData(40), 3);
        EXPECT_FALSE(m_Room->IsActive());
    });
}

TEST_F(SoundViewSceneTest, AnEndedTrackStartsAgainOrTheNextHeardOneInContinuousPlay) {
    WithRoom({0, 3, 7}, [&](CSceneTaskControl&) {
        Click(m_Room->GetTrackButton(3));
        Player(Scene::kPlay);
        // Repeating one track is the mode the room opens with, so no mode button has been touched
        // yet.
        FinishTrack();
        EXPECT_EQ(m_Room->GetCurrentTrack(), 3); // repeat one
        EXPECT_TRUE(m_Room->GetSound().IsPlay());

        Player(Scene::kContinuous);
        EXPECT_TRUE(m_Room->GetPlayerButton(Scene::kContinuous).IsPush());
        EXPECT_FALSE(m_Room->IsRepeatOne());
        // The room itself goes from 3 to 7 here, past the unheard tracks between them and without
        // a click on next.
        FinishTrack();
        EXPECT_EQ(m_Room->GetCurrentTrack(), 7);
        EXPECT_EQ(m_Room->GetSound().GetName(), Track(7));
        EXPECT_TRUE(m_Room->GetSound().IsPlay());

        // A second click releases it with the cancel sound.
        StopSounds();
        Player(Scene::kContinuous);
        EXPECT_FALSE(m_Room->GetPlayerButton(Scene::kContinuous).IsPush());
        EXPECT_TRUE(m_Room->IsRepeatOne());
        EXPECT_TRUE(Played(1));
        // Continuous play would wrap from 7 to 0, so staying on 7 shows that the release has
        // really changed the mode.
        FinishTrack();
        EXPECT_EQ(m_Room->GetCurrentTrack(), 7);
    });
}

TEST_F(SoundViewSceneTest, ShuffleDrawsItsOrderFromTheSeedAndWalksItOverHeardTracks) {
    // Rebuilds the order independently with a generator of the same seed. The comparison holds
    // only while the room draws exactly as here: one number for each position, in rising order,
    // and nothing from the sequence before it.
    QuonGameSDK4th::Base::Math::CRandom random;
    random.SetSeed(kSeed);
    std::vector<int32_t> expected(11);
    std::iota(expected.begin(), expected.end(), 0);
    for (size_t i = 0; i < expected.size(); ++i) {
        // The partner comes from the full range of eleven, not just from the positions still
        // ahead, so a place may be swapped more than once. Narrowing the range would give another
        // order from the same seed.
        std::swap(expected[i], expected[random.GenRand() % 11]);
    }
    const std::vector<int> heard = {1, 4, 6, 9};
    WithRoom(heard, [&](CSceneTaskControl&) {
        // Switched on first to show that shuffle releases it: the two modes exclude each other.
        Player(Scene::kContinuous);
        Player(Scene::kShuffle);
        EXPECT_TRUE(m_Room->IsShuffle());
        EXPECT_FALSE(m_Room->GetPlayerButton(Scene::kContinuous).IsPush());
        ASSERT_EQ(m_Room->GetOrder(), expected);
        // From no track: the first of the order, heard or not; then on over the heard ones.
        Player(Scene::kNext);
        // The first step takes position 0 as it is, without asking for a heard mark; the skipping
        // begins with the step after it.
        EXPECT_EQ(m_Room->GetCurrentTrack(), expected[0]);
        size_t position = 0;
        // Five steps over four heard tracks, so the walk has to pass the end of the order at least
        // once.
        for (int step = 0; step < 5; ++step) {
            do {
                // Moves on before it tests, so the track just played is not found again at once.
                // It ends because the order holds each of the eleven numbers once and the heard
                // ones are among them.
                position = (position + 1) % expected.size();
            } while (std::find(heard.begin(), heard.end(), expected[position]) == heard.end());
            Player(Scene::kNext);
            EXPECT_EQ(m_Room->GetCurrentTrack(), expected[position]) << step;
        }
        // An ended track moves on in the order too.
        Player(Scene::kPlay);
        // The steps above have ended on a heard track, and with four of them the next in the order
        // must be a different one.
        const int before = m_Room->GetCurrentTrack();
        FinishTrack();
        EXPECT_NE(m_Room->GetCurrentTrack(), before);
        Player(Scene::kShuffle);
        EXPECT_FALSE(m_Room->IsShuffle());
        // Leaving shuffle falls back to repeating one track; the continuous play that was on
        // before it does not return.
        EXPECT_TRUE(m_Room->IsRepeatOne());
    });
}

TEST_F(SoundViewSceneTest, ATrackChosenPlaysAtOnceWhetherStoppedPlayingOrPaused) {
    WithRoom({0, 3, 7}, [&](CSceneTaskControl&) {
        // The room is stopped here. The later clicks find it paused and then playing, and in each
        // case the choice starts the track without the play button.
        Click(m_Room->GetTrackButton(7));
        EXPECT_EQ(m_Room->GetCurrentTrack(), 7);
        EXPECT_TRUE(m_Room->IsPlaying());
        EXPECT_EQ(m_Room->GetSound().GetName(), Track(7));
        EXPECT_TRUE(m_Room->GetSound().IsPlay());
        EXPECT_EQ(PlayerState(), (std::vector<bool>{false, true, false}));
        Player(Scene::kPause);
        Click(m_Room->GetTrackButton(0));
        EXPECT_EQ(m_Room->GetCurrentTrack(), 0);
        // Choosing another track ends the pause; otherwise the new track would load and stay
        // silent.
        EXPECT_FALSE(m_Room->IsPaused());
        EXPECT_EQ(m_Room->GetSound().GetName(), Track(0));
        EXPECT_TRUE(m_Room->GetSound().IsPlay());
        Click(m_Room->GetTrackButton(3));
        EXPECT_EQ(m_Room->GetCurrentTrack(), 3);
        EXPECT_TRUE(m_Room->IsPlaying());
        EXPECT_EQ(m_Room->GetSound().GetName(), Track(3));
        EXPECT_TRUE(m_Room->GetSound().IsPlay());
        EXPECT_TRUE(m_Room->GetTrackButton(3).IsPush());
        EXPECT_FALSE(m_Room->GetTrackButton(7).IsPush());
    });
}

TEST_F(SoundViewSceneTest, DraggingTheKnobStoresTheVolumeAndTheRoomTakesItsLevel) {
    WithRoom({0}, [&](CSceneTaskControl&) {
        Config().SetConfigData(Scene::kVolumeEntry, 50);
        Frame();
        // The setting runs from 0 to 100 and the sound's level from 0 to 1000, so 50 becomes 500.
        EXPECT_EQ(m_Room->GetSound().GetVolumeLevel(), 500);
        // The grip: from (358, 323) to (489, 335) at this scale.
        Frame({true, false, 357, 325}, true);
        Frame({false, false, 600, 325}, true);
        EXPECT_EQ(Config().GetConfigData(Scene::kVolumeEntry), 50); // pushed outside: no drag
        Frame({true, false, 358, 325}, true);
        // (600 - 10 - 358) x 100 / 118 would be 196; the value is held at 100.
        Frame({false, false, 600, 325}, true);
        EXPECT_EQ(Config().GetConfigData(Scene::kVolumeEntry), 100);
        // The drag stores the setting, and a further frame runs before the sound's level is
        // checked against it.
        Frame({false, false, 600, 325}, true);
        EXPECT_EQ(m_Room->GetSound().GetVolumeLevel(), 1000);
        // Height no longer matters once a drag has begun: 400 is far below the grip and the volume
        // still follows. The result would be negative and is held at 0.
        Frame({false, false, 0, 400}, true);
        EXPECT_EQ(Config().GetConfigData(Scene::kVolumeEntry), 0);
        // (x - 10 - 358) x 100 / 118
        Frame({false, false, 427, 400}, true);
        EXPECT_EQ(Config().GetConfigData(Scene::kVolumeEntry), 50);
        Frame({false, false, 427, 400}, false); // the button let go ends the drag
        // The mouse button is down again but there was no fresh click, so the drag is not taken up
        // again.
        Frame({false, false, 600, 400}, true);
        EXPECT_EQ(Config().GetConfigData(Scene::kVolumeEntry), 50);
        EXPECT_EQ(m_Room->GetSound().GetVolumeLevel(), 500);
    });
}

TEST_F(SoundViewSceneTest, TheGameSoundsAreHeldWhileOpenAndBroughtBackOnceOnLeaving) {
    struct Case {
        int stories;
        bool musicPlaying;
        bool byMenuBar;
        const char* music; // null: stays off
    };
    // The second case differs from the first in the story count and the third in the way out. The
    // last opens in silence and must also leave in silence.
    const Case cases[] = {{0, true, false, "bgm\\bgm01.ogg"},
                          {1, true, false, "bgm\\bgm02.ogg"},
                          {1, true, true, "bgm\\bgm02.ogg"},
                          {0, false, true, nullptr}};
    for (const Case& c : cases) {
        InLoop(kScaledWidth, 0, [&](CSceneTaskControl& scenes) {
            m_App->m_GameMainCount = c.stories;
            auto& bgm = m_App->GetBgm();
            bgm.Stop();
            if (c.musicPlaying) {
                // A track that is neither of the two menu tracks, so the name found after leaving
                // must have been chosen by the story count.
                ASSERT_TRUE(bgm.Load("bgm\\t5.ogg"));
                ASSERT_TRUE(bgm.Play(true, 0.0));
            }
            auto* talk = m_App->GetTalkManager();
            ASSERT_NE(talk, nullptr);
            // A sound of the talk manager, which the room has to silence as well. Here the channel
            // comes first and the slot second, while SetSoundVolume below takes the channel as its
            // second argument.
            ASSERT_TRUE(talk->LoadSound(3, 0, "bgm\\t6.ogg"));
            talk->SetSoundVolume(0, 3, 80);
            auto* voice = talk->GetSoundManager()->GetSound(3, 0);
            ASSERT_NE(voice, nullptr);
            const int32_t voiceLevel = voice->GetVolumeLevel();
            // A level of 0 would make the silencing and the return look alike, so the case stops
            // here if the volume did not take.
            ASSERT_GT(voiceLevel, 0);

            m_Room = std::make_unique<Scene>();
            m_Room->SetOwner(m_App.get());
            m_Room->Init();
            // Init first notes that the music plays and then stops it; in the other order the room
            // would always leave in silence.
            EXPECT_EQ(m_Room->WasMusicPlaying(), c.musicPlaying);
            EXPECT_FALSE(bgm.IsPlay());
            // The talk sound is turned down rather than compared for playing, so bringing it back
            // means restoring exactly this level.
            EXPECT_EQ(voice->GetVolumeLevel(), 0);
            Frame();
            if (c.byMenuBar) {
                // Button 8 of the menu bar is the second way out and has to restore the sounds
                // just as the cancel does.
                Frame(ClickOn(m_Room->GetMenuBar().GetButton(8)));
            } else {
                Cancel();
            }
            EXPECT_FALSE(m_Room->IsActive());
            EXPECT_EQ(bgm.IsPlay(), c.music != nullptr);
            if (c.music != nullptr) {
                EXPECT_EQ(bgm.GetName(), c.music);
                EXPECT_TRUE(bgm.IsLoop());
                EXPECT_EQ(bgm.GetVolumeLevel(), BgmLevel(Config()));
            }
            EXPECT_EQ(voice->GetVolumeLevel(), voiceLevel);
            // Once only: the other way out afterwards brings nothing back again.
            bgm.Stop();
            Drop(scenes);
            Frame(ClickOn(m_Room->GetMenuBar().GetButton(8)));
            Cancel();
            EXPECT_FALSE(bgm.IsPlay());
            m_Room.reset();
            // The next case runs on the same application and must not inherit the story count.
            m_App->m_GameMainCount = 0;
        });
    }
}

TEST_F(SoundViewSceneTest, WithNoTrackHeardPlayStopsAndTheWalkFindsNothing) {
    WithRoom({}, [&](CSceneTaskControl&) {
        // Play looks for a first heard track, finds none and drops back to stopped, with the stop
        // button down again.
        Player(Scene::kPlay);
        EXPECT_EQ(PlayerState(), (std::vector<bool>{true, false, false}));
        EXPECT_FALSE(m_Room->IsPlaying());
        EXPECT_EQ(m_Room->GetCurrentTrack(), -1);
        // Both directions have to give up after going round once; a search that waited for a heard
        // track would not end. The current track stays -1, which stands for none.
        Player(Scene::kNext);
        Player(Scene::kPrevious);
        EXPECT_EQ(m_Room->GetCurrentTrack(), -1);
        for (int i = 0; i < Scene::kTrackButtonCount; ++i) {
            EXPECT_TRUE(OffScreen(m_Room->GetTrackButton(i))) << i;
        }
    });
}

TEST_F(SoundViewSceneTest, ATrackThatDoesNotLoadIsSilentAndTheRoomGoesOn) {
    // SetUp has written the file, so it is taken away afterwards. The table still lists the track
    // and it still counts as heard, so its button is shown and can be chosen.
    std::filesystem::remove(m_Folder.Host() / "bgm" / "t3.ogg");
    WithRoom({0, 3, 7}, [&](CSceneTaskControl&) {
        Click(m_Room->GetTrackButton(3));
        Player(Scene::kPlay);
        // The player's state and the sound's differ here: the room says it plays although nothing
        // came out of the load.
        EXPECT_TRUE(m_Room->IsPlaying());
        EXPECT_FALSE(m_Room->GetSound().IsPlay());
        Frame();
        // To the room a silent sound looks like an ended one. Repeating one track tries the same
        // one again, so the room stays on 3.
        EXPECT_EQ(m_Room->GetCurrentTrack(), 3);
        Player(Scene::kContinuous);
        // The same silence now moves the room on, within the frames that Click runs. Track 7 loads
        // and sounds, so the walk comes to rest there.
        EXPECT_EQ(m_Room->GetCurrentTrack(), 7);
        EXPECT_TRUE(m_Room->GetSound().IsPlay());
    });
}

TEST_F(SoundViewSceneTest, TracksAreTheFirstElevenEntriesAndButtonsWithoutATrackStayHidden) {
    // One table shorter than the eleven buttons and one longer. In both, tracks 0 to 2 are the
    // ones that are heard and have a button.
    for (const auto& [entries, tracks] : std::vector<std::pair<int, int>>{{3, 3}, {13, 11}}) {
        WriteTable(entries);
        // The table is read when the application starts, so the one that SetUp made would still
        // know eleven tracks.
        MakeApp();
        WithRoom({0, 1, 2, 11, 12}, [&](CSceneTaskControl&) {
            EXPECT_EQ(m_Room->GetTrackCount(), tracks);
            for (int i = 0; i < Scene::kTrackButtonCount; ++i) {
                // With three entries the later buttons have no track; with thirteen they have one
                // that was not heard. Either way they stay away.
                EXPECT_EQ(OffScreen(m_Room->GetTrackButton(i)), i > 2) << entries << " " << i;
            }
            Player(Scene::kPlay);
            // From 0 back over the start. Tracks 11 and 12 are marked heard, but with thirteen
            // entries the walk must still land on 2, as they lie past the eleventh.
            Player(Scene::kPrevious);
            EXPECT_EQ(m_Room->GetCurrentTrack(), 2) << entries;
        });
    }
}

TEST_F(SoundViewSceneTest, TheFactoryMakesTheRoomForKindTwelve) {
    CSceneFactory factory(m_App.get());
    QuonGameSDK4th::GameBase::ITask* scene = factory.Create(CSceneFactory::kSoundViewScene);
    EXPECT_NE(dynamic_cast<Scene*>(scene), nullptr);
    // Goes back to the factory that made it, without ever having been initialised.
    factory.Release(scene);
}

} // namespace
} // namespace CorvelTest
