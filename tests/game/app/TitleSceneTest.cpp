// The title under the application: its steps, its layout scaled by the width with the hint strips' integer
// shares, each main button's action, the sub-menus sliding out of their buttons and cancelled by NO, the
// return markers, the exit question answered every way, the extra button of the second pack, the download
// address, the music and a window change keeping the step.
#include "game/app/TitleScene.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "game/app/ChangeWindow.h"
#include "game/app/ScreenDraw.h"
#include "game/app/SoundLevels.h"
#include "tests/game/app/FrontScreenFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::CButton;
using QuonGameSDK4th::GameBase::kSceneCallFast;
using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameBase::kSceneTransition;
using QuonGameSDK4th::GameLibrary::CConfigData;
using POINT = QuonGameSDK4th::Base::Graphics::Graphics2D::POINT;
using RECT = QuonGameSDK4th::Base::Graphics::Graphics2D::RECT;

// The fields are click, NO key, and pointer x and y. A pointer at -9999 lies outside every button,
// so a frame with this input only lets time pass.
constexpr MenuBarInput kNothing{false, false, -9999, -9999};
constexpr MenuBarInput kNoKey{false, true, -9999, -9999};

// What a jump posts: the scene first, then the transition with its length in frames. Tests compare
// the whole list, so a post too many or in another order fails too.
std::vector<Posted> Jump(int kind, int frames) {
    return {{kSceneJump, kind, 0}, {kSceneTransition, 1, frames}};
}

// Same as Jump, but for a scene that is called and later returns to the title.
std::vector<Posted> Call(int kind, int frames) {
    return {{kSceneCallFast, kind, 0}, {kSceneTransition, 1, frames}};
}

class TitleSceneTest : public FrontScreenTestBase {
protected:
    void SetUp() override {
        FrontScreenTestBase::SetUp();
        for (const char* room :
             {"obj/b000_000", "bg/bg_001_000_000_000_001", "bg/bg_001_000_000_000_000", "obj/d000_000"}) {
            WriteGamePicture(m_Folder, room, 16, 16, 0xFF303030u);
        }
        WriteGamePicture(m_Folder, "obj/k000_000", 48, 8, 0xFF102030u);
        // This size and the 48 by 8 above are how the draw test finds the logo and the band among
        // the recorded quads, so they should stay distinct from the other pictures.
        WriteGamePicture(m_Folder, "obj/d000_002", 90, 30, 0xFF405060u);
        WriteGamePicture(m_Folder, "obj/d000_001", 120, 70, 0xFF506070u);
        WriteButtons("obj/d001_000", 5);
        WriteButtons("obj/d001_001", 1);
        WriteButtons("obj/d001_002", 5);
        // Strips of 10 and 12 with a remainder the integer shares leave out.
        WriteGamePicture(m_Folder, "obj/d002_000", 6 * 10 + 5, 8, 0xFF607080u);
        // 64 / 5 is 12 in integer division, with 4 columns left over, just as 65 / 6 is 10 with 5
        // left over for the main hints.
        WriteGamePicture(m_Folder, "obj/d002_001", 5 * 12 + 4, 8, 0xFF708090u);
        WriteButtons("sys_2/obj/d200_000", 1);
        WriteGamePicture(m_Folder, "sys_2/obj/d200_001", 22, 8, 0xFF8090A0u);
        WriteSound("bgm/bgm01.ogg");
    }
    // The scene made inside one frame of a window that wide, questions asked or not.
    void WithTitle(int width, int ask, const std::function<void(CConfigData&)>& before,
                   const std::function<void(CSceneTaskControl&)>& body) {
        // The settings are changed before the scene exists, because Init already builds buttons
        // and layout from them.
        InLoop(width, ask, [&](CSceneTaskControl& scenes) {
            if (before) {
                before(m_App->GetConfigData());
            }
            m_Scene = std::make_unique<CTitleScene>();
            m_Scene->SetOwner(m_App.get());
            m_Scene->Init();
            // Throws away what was posted up to the end of Init, so the body sees only the posts
            // its own actions cause.
            Drop(scenes);
            body(scenes);
            // Destroyed while the frame is still running and the application still exists. A test
            // that calls WithTitle again starts with a new scene.
            m_Scene.reset();
        });
    }
    // Hands the input straight to the scene, so no test depends on a real mouse or keyboard.
    void Frame(const MenuBarInput& input = kNothing) { m_Scene->UpdateWith(input); }
    static MenuBarInput Middle(CButton& button, bool click) {
        int x = 0, y = 0, w = 0, h = 0;
        button.GetPos(&x, &y);
        button.GetSize(&w, &h);
        // The point lies a quarter of the way in from the left and top edges, not at the centre: a
        // button at 256 that is 40 wide is hit at 266.
        return {click, false, x + w / 4, y + h / 4};
    }
    void Click(CButton& button) { Frame(Middle(button, true)); }
    // Updates until the step is reached.
    void Reach(int step) {
        // The limit of 300 frames turns a step that never comes into a failure instead of an
        // endless loop. The assertion leaves only this helper; the caller goes on.
        for (int n = 0; n < 300 && m_Scene->GetStep() != step; ++n) {
            Frame();
        }
        ASSERT_EQ(m_Scene->GetStep(), step);
    }
    // Opens a sub-menu from main button 0 or 2 and waits for its slide.
    void OpenSubMenu(int button, int step) {
        Click(m_Scene->GetMainButton(button));
        // The click has to start the slide in the same frame. For button 0 this needs global value
        // 2 set before the scene is made; otherwise the click jumps to a new game and the step
        // stays.
        ASSERT_EQ(m_Scene->GetStep(), CTitleScene::kChangingMenu);
        Reach(step);
    }

    std::unique_ptr<CTitleScene> m_Scene;
};

TEST_F(TitleSceneTest, WaitsForTheRoomThenFivePauseFramesThenSixtyFadeFramesBeforeTheMainMenu) {
    WithTitle(1280, 1, {}, [&](CSceneTaskControl&) {
        int frames = 0;
        // The number of frames until the room is ready is not fixed, so the loop waits for the
        // step to change, at most 200 frames. Inside it the background may not flicker yet; right
        // after it, it must.
        while (m_Scene->GetStep() == CTitleScene::kWaitBackground && frames < 200) {
            EXPECT_NE(m_Scene->GetBackground().GetStage(), CBGTask::kFlicker);
            Frame();
            ++frames;
        }
        EXPECT_EQ(m_Scene->GetBackground().GetStage(), CBGTask::kFlicker);
        ASSERT_EQ(m_Scene->GetStep(), CTitleScene::kPause);
        for (const auto& [step, count] :
             {std::pair{CTitleScene::kPause, 5}, std::pair{CTitleScene::kFadeIn, 60}}) {
            // The step has to hold for count - 1 frames and change on the last one. For the pause,
            // four frames stay in kPause and the fifth enters kFadeIn; then 59 frames stay there
            // and the sixtieth opens the main menu.
            for (int n = 1; n < count; ++n) {
                Frame();
                ASSERT_EQ(m_Scene->GetStep(), step) << n;
            }
            Frame();
        }
        EXPECT_EQ(m_Scene->GetStep(), CTitleScene::kMainMenu);
        EXPECT_EQ(m_Scene->GetFade(), 255);
    });
}

TEST_F(TitleSceneTest, ButtonsAndHintsArePlacedByTheWidthAndTheStripsAreIntegerSharesOfTheirPictures) {
    WithTitle(
        800, 1, [](CConfigData& config) { config.SetGlobalData(6, 3); },
        [&](CSceneTaskControl&) {
            // 800 / 1280. The height plays no part in the scale. Global value 6 is set to 3 so
            // that the seventh button exists and can be measured too.
            const float s = 0.625f;
            int x = 0, y = 0;
            // The first five buttons are 146 apart but their hints 147, so the distance between a
            // button and its hint shrinks from 46 to 42. Neither row can be derived from the
            // other.
            const int mainX[7] = {256, 402, 548, 694, 840, 1026, 1057};
            const int hintX[7] = {210, 357, 504, 651, 798, 1010, 1037};
            for (int i = 0; i < 7; ++i) {
                m_Scene->GetMainButton(i).GetPos(&x, &y);
                // Scaled places are cut, not rounded: 402 * 0.625 is 251.25 and gives 251.
                EXPECT_EQ(x, static_cast<int>(mainX[i] * s)) << i;
                // The seventh button sits 100 above the others, and its hint 93 above theirs, both
                // before scaling.
                EXPECT_EQ(y, static_cast<int>((i < 6 ? 636 : 536) * s)) << i;
                const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT hit =
                    m_Scene->GetMainButton(i).GetRect();
                EXPECT_EQ(hit.right - hit.left, static_cast<int>(40 * s)) << i;
                POINT place{};
                m_Scene->GetMainHint(i).GetPos(&place);
                EXPECT_EQ(place.x, static_cast<int>(hintX[i] * s)) << i;
                EXPECT_EQ(place.y, static_cast<int>((i < 6 ? 556 : 463) * s)) << i;
                RECT strip{};
                m_Scene->GetMainHint(i).GetSrcRect(&strip);
                // Hint 2 takes columns 20 to 30 of the shared picture. The source rectangle is not
                // scaled with the window. The extra hint has a picture of its own and uses all 22
                // columns.
                EXPECT_EQ(strip.left, i < 6 ? 10 * i : 0) << i;
                EXPECT_EQ(strip.right, i < 6 ? 10 * (i + 1) : 22) << i;
            }
            // Button x and y, then hint x and y. The first two rows belong to the start menu and
            // share the x of main button 0; the other three belong to the gallery and share the x
            // of main button 2. Within a menu the entries are 60 apart.
            const int subPlaces[5][4] = {{256, 509, 210, 422},
                                         {256, 569, 210, 482},
                                         {548, 450, 504, 368},
                                         {548, 510, 504, 428},
                                         {548, 570, 504, 488}};
            for (int q = 0; q < 5; ++q) {
                m_Scene->GetSubButton(q).GetPos(&x, &y);
                EXPECT_EQ(x, static_cast<int>(subPlaces[q][0] * s)) << q;
                EXPECT_EQ(y, static_cast<int>(subPlaces[q][1] * s)) << q;
                POINT place{};
                m_Scene->GetSubHint(q).GetPos(&place);
                EXPECT_EQ(place.x, static_cast<int>(subPlaces[q][2] * s)) << q;
                EXPECT_EQ(place.y, static_cast<int>(subPlaces[q][3] * s)) << q;
                RECT strip{};
                m_Scene->GetSubHint(q).GetSrcRect(&strip);
                EXPECT_EQ(strip.left, 12 * q) << q;
                EXPECT_EQ(strip.right, 12 * (q + 1)) << q;
            }
            EXPECT_EQ(m_App->GetConfigData().GetConfigData(14), 0);

            Reach(CTitleScene::kMainMenu);
            const std::vector<DrawnQuad> drawn = Recorded([&] { m_Scene->Draw(); });
            const std::vector<DrawnQuad> logo = OfSize(drawn, 90 * s, 30 * s);
            ASSERT_EQ(logo.size(), 1u);
            // Recorded quads lie half a pixel up and left of their layout place, hence the 0.5.
            // Unlike the buttons, the logo keeps its fraction: its top is 55 * 0.625 = 34.375.
            EXPECT_NEAR(logo[0].left + 0.5f, 240 * s, 0.01);
            EXPECT_NEAR(logo[0].top + 0.5f, 55 * s, 0.01);
            const std::vector<DrawnQuad> band = OfSize(drawn, 48 * s, 8 * s);
            ASSERT_EQ(band.size(), 1u);
            // 720 * 0.625 is 450, so the band begins where the scaled 1280 by 720 layout ends.
            EXPECT_NEAR(band[0].top + 0.5f, 720 * s, 0.01);
        });
}

TEST_F(TitleSceneTest, TheSecondPackAddsTheExtraButtonWhichJumpsToTheExtraStory) {
    // 1 and 3 differ only in the bit worth 2, and that bit decides whether the seventh button
    // exists.
    for (const int packs : {1, 3}) {
        WithTitle(
            1280, 1, [&](CConfigData& config) { config.SetGlobalData(6, packs); },
            [&](CSceneTaskControl& scenes) {
                EXPECT_EQ(m_Scene->HasExtraButton(), packs == 3);
                EXPECT_EQ(m_Scene->GetMainButton(6).IsCreate(), packs == 3);
                Reach(CTitleScene::kMainMenu);
                const std::vector<DrawnQuad> drawn = Recorded([&] { m_Scene->Draw(); });
                const int places[7][2] = {{256, 636}, {402, 636},  {548, 636}, {694, 636},
                                          {840, 636}, {1026, 636}, {1057, 536}};
                for (int i = 0; i < 7; ++i) {
                    const bool drawnThere = std::any_of(drawn.begin(), drawn.end(), [&](const DrawnQuad& q) {
                        // At scale 1 every place is a whole number, so the exact comparison holds.
                        return q.left + 0.5f == places[i][0] && q.top + 0.5f == places[i][1];
                    });
                    // The first six must be drawn in both rounds; only the seventh place may be
                    // empty, and only with packs at 1.
                    EXPECT_EQ(drawnThere, i < 6 || packs == 3) << i;
                }
                if (packs == 3) {
                    Click(m_Scene->GetMainButton(6));
                    EXPECT_EQ(Drop(scenes), Jump(29, 60));
                }
            });
    }
}

TEST_F(TitleSceneTest, LoadAndConfigurationAreCalledWithTheirReturnMarkerWhichReleasesTheirButtonOnReturn) {
    WithTitle(1280, 1, {}, [&](CSceneTaskControl& scenes) {
        Reach(CTitleScene::kMainMenu);
        CConfigData& config = m_App->GetConfigData();
        // Silences earlier sounds, so that Played(0) can only be answered by the click that
        // follows.
        StopSounds();
        Click(m_Scene->GetMainButton(1));
        EXPECT_TRUE(Played(0));
        EXPECT_EQ(Drop(scenes), Call(7, 60));
        EXPECT_EQ(config.GetConfigData(40), 1);
        // The button stays pushed while the called screen is up. Only the return marker lets it
        // go.
        EXPECT_TRUE(m_Scene->GetMainButton(1).IsPush());
        // The title still takes clicks while the marker is 1, so two buttons are pushed before the
        // return.
        Click(m_Scene->GetMainButton(3));
        EXPECT_EQ(Drop(scenes), Call(13, 30));
        // The called screen turns 1 into 3 when it returns.
        config.SetConfigData(40, 3);
        // One update is enough to see the 3, release both pushed buttons and put the marker back
        // to 0.
        Frame();
        EXPECT_EQ(config.GetConfigData(40), 0);
        EXPECT_FALSE(m_Scene->GetMainButton(1).IsPush());
        EXPECT_FALSE(m_Scene->GetMainButton(3).IsPush());
    });
}

TEST_F(TitleSceneTest, StartJumpsToANewGameUntilAStoryWasShownThenOpensTheStartMenuOutOfItsButton) {
    WithTitle(1280, 1, {}, [&](CSceneTaskControl& scenes) {
        Reach(CTitleScene::kMainMenu);
        Click(m_Scene->GetMainButton(0));
        EXPECT_EQ(Drop(scenes), Jump(23, 60));
        // A jump leaves the step alone; the scene waits in the main menu for the change of scene.
        EXPECT_EQ(m_Scene->GetStep(), CTitleScene::kMainMenu);
    });
    WithTitle(
        1280, 1, [](CConfigData& config) { config.SetGlobalData(2, 1); },
        [&](CSceneTaskControl& scenes) {
            Reach(CTitleScene::kMainMenu);
            Click(m_Scene->GetMainButton(0));
            EXPECT_TRUE(Drop(scenes).empty());
            EXPECT_EQ(m_Scene->GetStep(), CTitleScene::kChangingMenu);
            // The target menu is only pending while the buttons slide. GetMenu answers it once the
            // slide is over.
            EXPECT_EQ(m_Scene->GetPendingMenu(), CTitleScene::kStart);
            EXPECT_EQ(m_Scene->GetStartManager().GetState(), CButtonManager::kSlidingIn);
            // Only six are checked, because the seventh button is not made without the second
            // pack.
            for (int i = 0; i < 6; ++i) {
                EXPECT_TRUE(m_Scene->GetMainButton(i).IsDisable()) << i;
            }
            // The sub-menu starts at main button 0's place.
            const std::vector<DrawnQuad> drawn = Recorded(
                [&] { m_Scene->GetStartManager().DrawWithMatrix(ScreenScaling(1.0f), 0xFFFFFFFFu); });
            // Recorded right after the click and before another update, so both entries still lie
            // on top of the button they come out of.
            ASSERT_EQ(drawn.size(), 2u);
            for (const DrawnQuad& q : drawn) {
                EXPECT_NEAR(q.left + 0.5f, 256.0f, 0.01);
                EXPECT_NEAR(q.top + 0.5f, 636.0f, 0.01);
            }
            Reach(CTitleScene::kStartMenu);
            EXPECT_EQ(m_Scene->GetMenu(), CTitleScene::kStart);
            // Sub buttons are counted across both menus: 0 and 1 are the start menu, 2 to 4 the
            // gallery.
            Click(m_Scene->GetSubButton(1));
            EXPECT_EQ(Drop(scenes), Jump(25, 60));
        });
}

TEST_F(TitleSceneTest, NoClosesASubMenuAndEnablesTheMainButtonsAgainAndClicksOutsideDoNothing) {
    WithTitle(
        1280, 1, [](CConfigData& config) { config.SetGlobalData(2, 1); },
        [&](CSceneTaskControl& scenes) {
            Reach(CTitleScene::kMainMenu);
            OpenSubMenu(0, CTitleScene::kStartMenu);
            // A click that hits no button neither posts anything nor closes the menu. Closing
            // takes NO.
            Frame({true, false, 5, 5});
            EXPECT_TRUE(Drop(scenes).empty());
            EXPECT_EQ(m_Scene->GetStep(), CTitleScene::kStartMenu);
            StopSounds();
            Frame(kNoKey);
            EXPECT_TRUE(Played(1));
            EXPECT_EQ(m_Scene->GetStep(), CTitleScene::kChangingMenu);
            EXPECT_EQ(m_Scene->GetStartManager().GetState(), CButtonManager::kSlidingOut);
            // The main buttons are enabled and released as soon as NO is heard, while the sub-menu
            // is still sliding back.
            for (int i = 0; i < 6; ++i) {
                EXPECT_FALSE(m_Scene->GetMainButton(i).IsDisable()) << i;
                EXPECT_FALSE(m_Scene->GetMainButton(i).IsPush()) << i;
            }
            Reach(CTitleScene::kMainMenu);
            // The manager is hidden only when its slide out has ended, in the frame that reaches
            // the main menu.
            EXPECT_EQ(m_Scene->GetStartManager().GetState(), CButtonManager::kHidden);

            OpenSubMenu(2, CTitleScene::kGalleryMenu);
            // The called scene for sub buttons 2, 3 and 4 in turn. Here the marker is 2, where
            // calls from the main menu set 1.
            const int scenesOfEntries[3] = {9, 11, 12};
            for (int q = 0; q < 3; ++q) {
                Click(m_Scene->GetSubButton(2 + q));
                EXPECT_EQ(Drop(scenes), Call(scenesOfEntries[q], 30)) << q;
                EXPECT_EQ(m_App->GetConfigData().GetConfigData(40), 2);
            }
            // The called screen's part is played by hand: 2 becomes 4 on return, as 1 becomes 3
            // for the main menu.
            m_App->GetConfigData().SetConfigData(40, 4);
            Frame();
            EXPECT_EQ(m_App->GetConfigData().GetConfigData(40), 0);
            // After the return the gallery is still open, so NO has to close it as usual.
            Frame(kNoKey);
            Reach(CTitleScene::kMainMenu);
            EXPECT_FALSE(m_Scene->GetMainButton(2).IsDisable());
        });
}

TEST_F(TitleSceneTest, TheExitQuestionAnsweredNoEitherWayReleasesItsButtonAndYesJumpsToTheExit) {
    enum Answer { kNoKeyAnswer, kNoButton, kYesButton };
    for (const Answer answer : {kNoKeyAnswer, kNoButton, kYesButton}) {
        WithTitle(1280, 1, {}, [&](CSceneTaskControl& scenes) {
            Reach(CTitleScene::kMainMenu);
            Click(m_Scene->GetMainButton(4));
            CConfirmationWindow& window = *m_Scene->GetConfirmationWindow();
            EXPECT_EQ(window.GetKind(), 4);
            // The window takes some frames to open and answers are given only once it is open. The
            // limit of 25 keeps a window that never opens from hanging the test.
            for (int n = 0; n < 25 && window.GetState() != CConfirmationWindow::kOpen; ++n) {
                Frame();
            }
            ASSERT_EQ(window.GetState(), CConfirmationWindow::kOpen);
            // The menu below hears nothing while the question is open.
            Click(m_Scene->GetMainButton(1));
            EXPECT_TRUE(Drop(scenes).empty());
            if (answer == kNoKeyAnswer) {
                Frame(kNoKey);
            } else {
                // Button 0 of the question is YES and button 1 is NO.
                Frame(Middle(window.GetButton(answer == kNoButton ? 1 : 0), true));
            }
            if (answer == kYesButton) {
                EXPECT_EQ(Drop(scenes), Jump(21, 60));
                // After YES the scene is on its way out, so the exit button stays pushed. Either
                // form of NO releases it while the window is still closing.
                EXPECT_TRUE(m_Scene->GetMainButton(4).IsPush());
            } else {
                EXPECT_TRUE(Drop(scenes).empty());
                EXPECT_EQ(window.GetState(), CConfirmationWindow::kClosing) << answer;
                EXPECT_FALSE(m_Scene->GetMainButton(4).IsPush()) << answer;
            }
        });
    }
}

TEST_F(TitleSceneTest, DownloadOpensTheAddressAfterHttpAndNothingWithoutOne) {
    const std::filesystem::path folder = m_Data.Host() / "bin";
    std::filesystem::create_directories(folder);
    const std::filesystem::path record = folder / "arguments";
    {
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << record.string() << ".part\"\n/bin/mv \""
               << record.string() << ".part\" \"" << record.string() << "\"\n";
    }
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    // Makes the script above the xdg-open that is found, so no browser is started.
    ScopedVariable path("PATH", folder.c_str());

    LogCapture log;
    WithTitle(1280, 1, {}, [&](CSceneTaskControl&) {
        Reach(CTitleScene::kMainMenu);
        Click(m_Scene->GetMainButton(5));
    });
    ::usleep(200000);
    // A program started by the click would run in its own process, so the pause of 200 ms gives it
    // time to leave a record before its absence is checked.
    EXPECT_FALSE(std::filesystem::exists(record));
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("DownLoadURL") != std::string::npos;
    }));

    // The argument has to be in place before the second title is made and clicked.
    StartProgram("corvel", {"DownLoadURL example.com/get"});
    WithTitle(1280, 1, {}, [&](CSceneTaskControl&) {
        Reach(CTitleScene::kMainMenu);
        Click(m_Scene->GetMainButton(5));
        // Pushed up by itself.
        for (int n = 0; n < 30; ++n) {
            Frame();
        }
        EXPECT_FALSE(m_Scene->GetMainButton(5).IsPush());
    });
    // The script runs on its own time, so the test polls every millisecond for up to 30 seconds.
    for (int waited = 0; waited < 30000 && !std::filesystem::exists(record); ++waited) {
        ::usleep(1000);
    }
    std::ifstream in(record);
    std::string argument;
    std::getline(in, argument);
    EXPECT_EQ(argument, "http://example.com/get");
}

TEST_F(TitleSceneTest, TheMusicPlaysAtItsLevelAndAWindowChangeRestartsItAndKeepsTheStep) {
    WithTitle(1280, 1, {}, [&](CSceneTaskControl&) {
        CConfigData& config = m_App->GetConfigData();
        EXPECT_TRUE(m_App->GetBgm().IsPlay());
        EXPECT_EQ(m_App->GetBgm().GetVolumeLevel(), BgmLevel(config));
        Reach(CTitleScene::kMainMenu);
        // Stopped by hand, so that music playing after the change can only have been started by
        // the scene.
        m_App->GetBgm().Stop();
        // The halved level shows that the volume is read from the settings again and not kept from
        // before.
        config.SetConfigData(31, config.GetConfigData(31) / 2);
        config.SetScreenSize(800, 600);
        // The two notices are sent directly, without the application's own window change. The
        // first must release the question window and the buttons, the second build them for the
        // new width.
        CChangeWindowManager::GetInstance()->NotifyBeforeChange();
        EXPECT_EQ(m_Scene->GetConfirmationWindow(), nullptr);
        EXPECT_FALSE(m_Scene->GetMainButton(0).IsCreate());
        CChangeWindowManager::GetInstance()->NotifyAfterChange();
        EXPECT_TRUE(m_App->GetBgm().IsPlay());
        EXPECT_EQ(m_App->GetBgm().GetVolumeLevel(), BgmLevel(config));
        EXPECT_EQ(m_Scene->GetStep(), CTitleScene::kMainMenu);
        // The background is ready at once: the scene does not go back to waiting for the room.
        EXPECT_EQ(m_Scene->GetBackground().GetStage(), CBGTask::kFlicker);
        int x = 0, y = 0;
        m_Scene->GetMainButton(1).GetPos(&x, &y);
        EXPECT_EQ(x, static_cast<int>(402 * 0.625f));
        Click(m_Scene->GetMainButton(3));
        // The marker shows that the rebuilt button takes a click at its new place.
        EXPECT_EQ(config.GetConfigData(40), 1);
    });
}

} // namespace
} // namespace CorvelTest
