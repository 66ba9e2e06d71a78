// The sound page: its buttons from the settings, mutes and test sounds at their rows' levels, test sounds
// outliving the page's release, test buttons withheld while the story plays such a sound, and the voice-type
// switches.
#include "game/menus/ConfigSound.h"
#include "game/app/App.h"
#include "tests/game/menus/ConfigFixture.h"

#include <gtest/gtest.h>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameLibrary::CConfigData;

// Each test opens the configuration scene through WithScene, turns to the sound page, clicks its
// buttons and reads the result back from the settings, the buttons and the test sounds. Row 0 is
// the master and has no test sound of its own, so the test button of row r drives test sound r -
// 1. Page() goes through m_Scene, so it is used only inside a WithScene body.
class ConfigSoundTest : public ConfigTestBase {
protected:
    CConfigSound& Page() { return *m_Scene->GetSoundPage(); }
    void OpenSoundPage() { OpenPage(CConfigScene::kSoundPage); }
};

TEST_F(ConfigSoundTest, SyncPushesMutesAndSwitchesFromTheSettingsAndHoldsTestZeroDisabled) {
    WithScene(
        [](CConfigData& c) {
            // Setting 32 is the flag of row 2, and a mute button is pushed at 0. The voice-type
            // switches work the other way round: 102 at 0 releases switch 2.
            c.SetConfigData(32, 0);
            c.SetConfigData(13, 0);
            c.SetConfigData(102, 0);
        },
        [&](CSceneTaskControl&) {
            OpenSoundPage();
            for (int r = 0; r < 6; ++r) {
                EXPECT_EQ(Page().GetMuteButton(r).IsPush(), r == 2) << r;
            }
            EXPECT_FALSE(Page().GetMainButton(0).IsPush());
            // Main buttons 0 and 1 are one pair over setting 13: button 1 stands for 0 and button
            // 0 for 1.
            EXPECT_TRUE(Page().GetMainButton(1).IsPush());
            for (int t = 0; t < 6; ++t) {
                EXPECT_EQ(Page().GetMainButton(2 + t).IsPush(), t != 2) << t;
            }
            EXPECT_TRUE(Page().GetTestButton(0).IsDisable());
            EXPECT_FALSE(Page().GetTestButton(1).IsDisable());
            Click(Page().GetMainButton(0));
            EXPECT_EQ(Config().GetConfigData(13), 1);
        });
}

TEST_F(ConfigSoundTest, TestSoundsLoopAtTheirRowsLevelAndFollowSlidersAndMutes) {
    WithScene([&](CSceneTaskControl&) {
        OpenSoundPage();
        // With the master at 50, a level is 0.50 x the row's value x 10: 60 gives 300 and 80 gives
        // 400.
        Config().SetConfigData(20, 50);
        Click(Page().GetTestButton(1)); // music, kind 0 at 60
        Click(Page().GetTestButton(4)); // voices, kind 3 at 80
        auto& music = Page().GetTestSound(0);
        auto& voice = Page().GetTestSound(3);
        EXPECT_TRUE(music.IsPlay());
        EXPECT_TRUE(music.IsLoop());
        EXPECT_EQ(music.GetVolumeLevel(), 300);
        EXPECT_EQ(voice.GetVolumeLevel(), 400);

        Click(Page().GetSlider(1).GetPlus());
        EXPECT_EQ(Config().GetConfigData(21), 61);
        EXPECT_EQ(music.GetVolumeLevel(), 305);
        Frames(10);
        Click(Page().GetSlider(0).GetMinus()); // the master
        EXPECT_EQ(voice.GetVolumeLevel(), 392);

        // The master mute silences every kind; the kind's mute its own.
        const int before = m_Listener.calls;
        Click(Page().GetMuteButton(0));
        EXPECT_EQ(Config().GetConfigData(36), 0);
        EXPECT_EQ(music.GetVolumeLevel(), 0);
        EXPECT_EQ(voice.GetVolumeLevel(), 0);
        EXPECT_EQ(m_App->GetBgm().GetVolumeLevel(), 0);
        EXPECT_EQ(m_Listener.calls - before, 1);
        Click(Page().GetMuteButton(0));
        EXPECT_EQ(Config().GetConfigData(36), 1);
        // The mute leaves the row and master values alone, so releasing it restores 0.49 x 80 x 10
        // = 392.
        EXPECT_EQ(voice.GetVolumeLevel(), 392);
        Click(Page().GetMuteButton(4));
        EXPECT_EQ(Config().GetConfigData(34), 0);
        EXPECT_EQ(voice.GetVolumeLevel(), 0);
        // The product is 298.9 and its fraction is dropped, so a rounded 299 would fail.
        EXPECT_EQ(music.GetVolumeLevel(), 298); // 0.49 x 61 x 10

        StopSounds();
        // A click on a pushed test button stops its own sound and leaves the voice running.
        Click(Page().GetTestButton(1));
        EXPECT_TRUE(Played(1));
        EXPECT_FALSE(music.IsPlay());
        EXPECT_TRUE(voice.IsPlay());
    });
}

TEST_F(ConfigSoundTest, EachMuteToggleSwitchesItsRowsFlag) {
    WithScene([&](CSceneTaskControl&) {
        OpenSoundPage();
        // The master's flag 36 stands out of line; rows 1 to 5 use 30 + r.
        const int flags[6] = {36, 31, 32, 33, 34, 35};
        for (int r = 0; r < 6; ++r) {
            Click(Page().GetMuteButton(r));
            EXPECT_EQ(Config().GetConfigData(flags[r]), 0) << r;
        }
        for (int r = 0; r < 6; ++r) {
            Click(Page().GetMuteButton(r));
            EXPECT_EQ(Config().GetConfigData(flags[r]), 1) << r;
        }
    });
}

TEST_F(ConfigSoundTest, TestSoundsOutliveThePagesReleaseAndItsButtonsStartReleased) {
    WithScene([&](CSceneTaskControl&) {
        OpenSoundPage();
        Click(Page().GetTestButton(2));
        OpenPage(CConfigScene::kDisplayPage);
        EXPECT_FALSE(Page().IsLoaded());
        EXPECT_TRUE(Page().GetTestSound(1).IsPlay());
        OpenSoundPage();
        // The button comes back released although its sound still runs, so the click below must
        // leave the sound playing and push the button instead of stopping it.
        EXPECT_FALSE(Page().GetTestButton(2).IsPush());
        EXPECT_TRUE(Page().GetTestSound(1).IsPlay());
        Click(Page().GetTestButton(2));
        EXPECT_TRUE(Page().GetTestSound(1).IsPlay());
        EXPECT_TRUE(Page().GetTestButton(2).IsPush());
    });
}

TEST_F(ConfigSoundTest, TestButtonsAreWithheldWhileMusicOrTheStorysSoundsPlay) {
    struct Case {
        const char* name;
        std::function<void(CApp&)> play;
        int disabled; // test row, or 0 for none beyond row 0
    };
    const Case cases[] = {
        {"nothing", [](CApp&) {}, 0},
        {"the application's music",
         [](CApp& app) {
             app.GetBgm().Load("bgm\\bgm01.ogg");
             app.GetBgm().Play(true, 0.0);
         },
         1},
        {"story music on channel 9",
         [](CApp& app) {
             app.GetTalkManager()->GetSoundManager()->LoadSound(0, 9, "bgm\\bgm01.ogg");
             app.GetTalkManager()->GetSoundManager()->Play(0, 9, 0, 0, 0.0);
         },
         1},
        {"a story effect of kind 1",
         [](CApp& app) {
             app.GetTalkManager()->GetSoundManager()->LoadSound(1, 29, "se\\se_603d.ogg");
             app.GetTalkManager()->GetSoundManager()->Play(1, 29, 0, 0, 0.0);
         },
         2},
        {"a voice volume in the second talk manager",
         [](CApp& app) {
             app.CreatePlayViewTalkManager();
             auto* sounds = app.GetPlayViewTalkManager()->GetSoundManager();
             sounds->LoadSound(3, 4, "voice\\psr1_0078.ogg");
             // No Play here: a volume set on a voice channel is already enough to withhold row 4.
             sounds->SetVolume(3, 4, 50);
         },
         4},
    };
    for (const Case& c : cases) {
        // The sound starts before the page opens, so the page meets it while setting up its
        // buttons. The row withheld is the sound's kind plus 1.
        WithScene([&](CConfigData&) { c.play(*m_App); },
                  [&](CSceneTaskControl&) {
                      OpenSoundPage();
                      for (int r = 1; r < 6; ++r) {
                          EXPECT_EQ(Page().GetTestButton(r).IsDisable(), r == c.disabled)
                              << c.name << " " << r;
                      }
                  });
        // The music belongs to the application and outlives the scene; left playing, it would
        // withhold row 1 in the later cases too.
        m_App->GetBgm().Stop();
    }
}

TEST_F(ConfigSoundTest, VoiceTypeSwitchesWriteBothOfTheirValues) {
    WithScene([&](CSceneTaskControl&) {
        OpenSoundPage();
        for (int t = 0; t < 6; ++t) {
            StopSounds();
            Click(Page().GetMainButton(2 + t));
            EXPECT_EQ(Config().GetConfigData(100 + t), 0) << t;
            EXPECT_EQ(Config().GetConfigData(150 + t), 0) << t;
            EXPECT_TRUE(Played(1)) << t;
            EXPECT_FALSE(Page().GetMainButton(2 + t).IsPush()) << t;
        }
        Click(Page().GetMainButton(4));
        EXPECT_EQ(Config().GetConfigData(102), 1);
        EXPECT_EQ(Config().GetConfigData(152), 1);
        // Six types end at 105, so 106 must keep its 1 through all these clicks.
        EXPECT_EQ(Config().GetConfigData(106), 1);
    });
}

} // namespace
} // namespace CorvelTest
