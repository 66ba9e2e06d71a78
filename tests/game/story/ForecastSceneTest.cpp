// The forecast screen in a story frame: Init's values and music, the inner voices' key by the answer pointed
// at, the answers and the step machine afterwards, what withholds input, the menu bar's question, the NO
// key's shortcut, the tree view, a window change with the tree open and a failed carry-over, and the drawn
// screen.
#include "game/story/ForecastScene.h"
#include "engine/base/appframe/UserDataDirectory.h"
#include "game/app/ScreenDraw.h"
#include "platform/fs/FileOperations.h"
#include "tests/game/story/TreeDiagramFixture.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <fstream>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneJump;

// Each picture gets its own flat colour, so a single pixel read from the drawn target tells which
// picture lies there. The plain and the pointed layer need clearly different colours because they
// are drawn over the same strip at the top.
constexpr uint32_t kLayerColour = 0xFF304050u;
constexpr uint32_t kPointedLayerColour = 0xFF503040u;
constexpr uint32_t kAnswerColour = 0xFF20A040u;
constexpr uint32_t kLowerColour = 0xFFB06020u;
constexpr uint32_t kTreeButtonColour = 0xFF6020B0u;
// One cell of the answers' picture is 200 x 200 pixels. The fixture writes 3 columns by 5 rows of
// them, so the picture is 600 x 1000.
constexpr int kAnswerCell = 200;
// Points in the 1280-wide layout, one for each answer. The first is the corner (441, 81) plus half
// a cell, which gives (541, 181). Index e here is reported as e + 1 by the scene, because 0 means
// that no answer is pointed at.
constexpr TreePoint kAnswerCentres[] = {{541, 181}, {156, 323}, {906, 361}};

// Runs a forecast scene by hand inside a story. Start builds and initialises it, Step feeds it one
// frame of input, and the changes it asks for are collected with TakeStory and TakeTop. Tests that
// need special values at Init call InStory and Start themselves, the others go through
// WithForecast.
class ForecastSceneTest : public TreeDiagramTest {
protected:
    void SetUp() override {
        TreeDiagramTest::SetUp();
        for (int n = 0; n < 3; ++n) {
            // These strips are 40 pixels high, which covers the sample point (300, 10) of the
            // drawing test.
            WriteGamePicture(m_Folder, "obj/n000_" + TreeThree(n), 1280, 40, kLayerColour);
            WriteGamePicture(m_Folder, "obj/n001_" + TreeThree(n), 1280, 40, kPointedLayerColour);
            WriteGamePicture(m_Folder, "obj/n004_" + TreeThree(n), 3 * kAnswerCell, 5 * kAnswerCell,
                             kAnswerColour);
        }
        WriteGamePicture(m_Folder, "obj/n003_000", 64, 16, kLowerColour);
        WriteGamePicture(m_Folder, "obj/l004_000", 40, 5 * 20, kTreeButtonColour);
        // Ten cells of 16 pixels side by side. The cell number x / 16 runs from 0 to 9 and goes
        // into the colour, so the cells can be told apart.
        WriteGamePicture(m_Folder, "obj/o000_000", 10 * 16, 16,
                         [](int x, int) { return CellColour(0x20, x / 16); });
        // Without a sound file under this name Init would have no music to loop, and the checks on
        // the playing music would fail.
        WriteSound("bgm/bgm02.ogg");
    }
    // The body with a forecast started in the story frame (1280 wide unless the body changes it).
    void WithForecast(const std::function<void(CGameMainScene&, CForecastScene&)>& body) {
        InStory([&](CGameMainScene& story) {
            // Entry 11 at 1 makes the menu bar's title and exit ask first. It is set before Start
            // so that Init already runs with it.
            m_App->GetConfigData().SetConfigData(11, 1);
            auto scene = Start(story);
            // The body only borrows the scene. It is destroyed when this lambda returns, while the
            // story that owns it in the game's sense is still alive.
            body(story, *scene);
        });
    }
    // The caller owns the scene. The owner is set before Init so that the scene knows its story
    // from its first call, and game values that Init should read must be in place before this
    // helper is called.
    std::unique_ptr<CForecastScene> Start(CGameMainScene& story) {
        auto scene = std::make_unique<CForecastScene>();
        scene->SetOwner(&story);
        scene->Init();
        return scene;
    }
    // One frame without a press. Step's first flag is the click and its second the NO key.
    void PointAt(CForecastScene& scene, TreePoint p) { Step(scene, false, false, p.x, p.y); }
    // Takes two frames, one to bring the pointer there and one to press, so the button is already
    // pointed at when the press arrives. Timers move on by two as well.
    void ClickAt(CForecastScene& scene, TreePoint p) {
        Step(scene, false, false, p.x, p.y);
        Step(scene, true, false, p.x, p.y);
    }
    void ClickButton(CForecastScene& scene, QuonGameSDK4th::GameBase::IButton& button) {
        ClickAt(scene, Centre(button));
    }
    // The 31 frames after the click give the opening tree time to settle before a test clicks
    // inside it. A failed ASSERT here leaves this helper only, and the calling test runs on.
    void OpenTree(CForecastScene& scene) {
        ClickButton(scene, scene.GetTreeButton());
        ASSERT_TRUE(scene.GetTree().IsOpen());
        Steps(scene, 31);
    }
    // The menu bar's button held and its question open.
    void AskQuestion(CForecastScene& scene, int bar) {
        // The button and the question are set directly, not by clicks, so the test does not depend
        // on the bar being raised.
        scene.GetMenuBar().GetButton(bar).PushDown();
        CConfirmationWindow& question = *scene.GetConfirmationWindow();
        // Bar button 5 opens question kind 5, and another button opens kind 4.
        question.Open(bar == 5 ? 5 : 4);
        // The limit of 60 frames turns a question that does not open into a failed check below,
        // not an endless loop.
        for (int n = 0; n < 60 && question.GetState() != CConfirmationWindow::kOpen; ++n) {
            Step(scene);
        }
        ASSERT_EQ(question.GetState(), CConfirmationWindow::kOpen);
    }
    // Without the application's timer a fade ends at once, in silence.
    bool MusicFading() { return m_App->GetBgm().IsVolumeFading() || !m_App->GetBgm().IsPlay(); }
    // The game builds its paths with backslashes, and the host's file system needs its own form,
    // so the whole path is converted before std::filesystem sees it.
    std::string SnapshotPath(const std::string& name) {
        return Platform::Fs::ToHostPath(QuonGameSDK4th::Base::AppFrame::GetUserDataDirectory() + "\\save\\" +
                                        name);
    }
};

TEST_F(ForecastSceneTest, InitSetsItsValuesLoopsTheMusicAndHandsTheVoicesTheDayWithNoAnswer) {
    InStory([&](CGameMainScene& story) {
        // Entries 2120 and 2060 start at values other than the expected 0 and 1, so the checks can
        // pass only if Init writes them. Entry 2003 is what the scene later reports as the day.
        Set(2003, 3);
        Set(2120, 9);
        Set(2060, 0);
        auto scene = Start(story);
        EXPECT_EQ(Get(2120), 0);
        EXPECT_EQ(Get(2060), 1);
        // A decision of -1 means that nothing is picked yet, while a voice key of 0 means that no
        // answer is pointed at.
        EXPECT_EQ(scene->GetDecision(), -1);
        EXPECT_EQ(scene->GetVoiceKey(), 0);
        EXPECT_EQ(scene->GetDay(), 3);
        EXPECT_TRUE(m_App->GetBgm().IsPlay());
        EXPECT_TRUE(m_App->GetBgm().IsLoop());
        EXPECT_EQ(m_App->GetBgm().GetName(), "bgm\\bgm02.ogg");
        EXPECT_FALSE(scene->GetTree().IsOpen());
    });
}

TEST_F(ForecastSceneTest, InitReopensATreeLeftOpenOnItsSavedHeroineAndLevel) {
    InStory([&](CGameMainScene& story) {
        Set(2003, 4);
        // Entry 2085 at 1 marks the tree as open, 2080 holds its heroine and 2086 its level. All
        // three must be set before Start, because Init reads them.
        Set(2085, 1);
        Set(2080, 2);
        Set(2086, 3);
        auto scene = Start(story);
        EXPECT_TRUE(scene->GetTree().IsOpen());
        // A reopened tree stands there at once. The fade belongs to opening it by the button, so
        // no frames are run before this check.
        EXPECT_FALSE(scene->GetTree().IsFading());
        EXPECT_EQ(scene->GetTree().GetHeroine(), 2);
        EXPECT_EQ(scene->GetTree().GetLevel(), 3);
    });
}

TEST_F(ForecastSceneTest, PointingAtAnAnswerHandsItsKeyToTheVoicesOnce) {
    WithForecast([&](CGameMainScene&, CForecastScene& scene) {
        // Clears earlier sounds, so that Played(2) below can only come from the pointing.
        StopSounds();
        PointAt(scene, kAnswerCentres[1]);
        EXPECT_EQ(scene.GetPointed(), 2);
        EXPECT_EQ(scene.GetVoiceKey(), 2);
        EXPECT_TRUE(scene.IsAnyPointed());
        EXPECT_TRUE(Played(2)) << "the hover sound";
        // Staying on it loads nothing again: the voices' timer runs on.
        const int before = scene.GetMindVoice().GetTimer().GetStep();
        PointAt(scene, kAnswerCentres[1]);
        // Loading a key sets the voices' timer back to 0. A count exactly one higher therefore
        // shows that the second frame on the same answer did not load its key again.
        EXPECT_EQ(scene.GetMindVoice().GetTimer().GetStep(), before + 1);
        // A later button wins; off every answer the key for none.
        PointAt(scene, kAnswerCentres[2]);
        EXPECT_EQ(scene.GetVoiceKey(), 3);
        PointAt(scene, {700, 600});
        EXPECT_EQ(scene.GetVoiceKey(), 0);
        EXPECT_FALSE(scene.IsAnyPointed());
        // Leaving the answers loads key 0, and that restarts the timer in the same frame.
        EXPECT_EQ(scene.GetMindVoice().GetTimer().GetStep(), 0);
        for (int e = 0; e < 3; ++e) {
            PointAt(scene, kAnswerCentres[e]);
            EXPECT_EQ(scene.GetVoiceKey(), e + 1);
        }
        // Inside the cell but outside its inset.
        PointAt(scene, {441 + 30, 81 + 30});
        // The point (471, 111) is 30 pixels right and down from the corner of a 200-pixel cell. It
        // is not taken as pointed, so the area that reacts is smaller than the cell.
        EXPECT_EQ(scene.GetPointed(), 0);
    });
}

TEST_F(ForecastSceneTest, EachAnswerStoresItsValueAndTheStepMachineRunsEveryFrameAfterwards) {
    // The stored value is not the answer's position: the first answer stores 1, the second 0 and
    // the third 2.
    const int32_t values[] = {1, 0, 2};
    for (int e = 0; e < 3; ++e) {
        SCOPED_TRACE(e);
        // Every answer gets a new story and scene, because a scene with a picked answer accepts no
        // other.
        WithForecast([&](CGameMainScene& story, CForecastScene& scene) {
            StopSounds();
            ClickAt(scene, kAnswerCentres[e]);
            // The decision turns from -1 to 0 for all three answers. Which one was picked can be
            // read only from entry 2050.
            EXPECT_EQ(scene.GetDecision(), 0);
            EXPECT_EQ(Get(2050), values[e]);
            EXPECT_EQ(Get(105), 9);
            EXPECT_TRUE(Played(0)) << "the click sound";
            EXPECT_TRUE(MusicFading());
            // Empties the queue of what the click's own frame asked for, so the loop compares the
            // requests of one frame at a time.
            TakeStory();
            // SubStep 9 asks for the vote, each frame until the story replaces the forecast.
            for (int n = 0; n < 3; ++n) {
                Step(scene);
                EXPECT_EQ(TakeStory(), (std::vector<QueuedChange>{{kSceneJump, 6, 1, 30}}));
                EXPECT_TRUE(MusicFading());
            }
            // A picked answer takes no further input.
            ClickAt(scene, kAnswerCentres[(e + 1) % 3]);
            // The next answer wraps round from 2 to 0. Neighbours in values differ (1, 0, 2, then
            // 1 again), so a second pick that got through would change the entry.
            EXPECT_EQ(Get(2050), values[e]);
            (void)story;
        });
    }
}

TEST_F(ForecastSceneTest, TheRaisedMenuBarAndAnOpenQuestionWithholdTheButtons) {
    // The tree button reaches under the raised bar; the bar's area keeps the click from it.
    const TreePoint underBar{40, 630};
    WithForecast([&](CGameMainScene&, CForecastScene& scene) {
        // Twelve frames with the pointer near the lower edge let the bar rise before the pointer
        // moves up onto it.
        for (int n = 0; n < 12; ++n) {
            PointAt(scene, {40, 700});
        }
        PointAt(scene, underBar);
        // The test's premise: if the pointer were not over the bar, the closed tree below would
        // prove nothing.
        ASSERT_TRUE(scene.GetMenuBar().IsPointerOverBar());
        ClickAt(scene, underBar);
        EXPECT_FALSE(scene.GetTree().IsOpen());
    });
    WithForecast([&](CGameMainScene&, CForecastScene& scene) {
        AskQuestion(scene, 5);
        ClickAt(scene, kAnswerCentres[0]);
        EXPECT_EQ(scene.GetDecision(), -1);
        // The pointer rests in the middle of the first answer, yet under the question it does not
        // even count as pointed at.
        EXPECT_EQ(scene.GetPointed(), 0);
        ClickButton(scene, scene.GetTreeButton());
        EXPECT_FALSE(scene.GetTree().IsOpen());
    });
}

TEST_F(ForecastSceneTest, TheQuestionsNoAndNoKeyCloseItAndYesLeavesForTheTitleOrTheExit) {
    for (const MenuBarQuestionCase& c : kMenuBarQuestionCases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.bar << " answer " << c.answer);
        WithForecast([&](CGameMainScene&, CForecastScene& scene) {
            // With entry 8 at 1 the NO key has a screen to call. If the key reached the forecast
            // under the question, that call would turn up in TakeTop.
            m_App->GetConfigData().SetConfigData(8, 1);
            AskQuestion(scene, c.bar);
            CConfirmationWindow& question = *scene.GetConfirmationWindow();
            StopSounds();
            // An answer of 0 is Yes, 1 is No, and a negative one stands for the NO key.
            if (c.answer >= 0) {
                ClickButton(scene, question.GetButton(c.answer));
            } else {
                Step(scene, false, true);
                EXPECT_TRUE(Played(1));
            }
            EXPECT_EQ(TakeTop(), c.top) << "NO under the question calls no screen";
            // After Yes the scene is being left. In the other cases the question starts to close
            // and the held bar button comes up, which -1 reports.
            if (c.answer != 0) {
                EXPECT_EQ(question.GetState(), CConfirmationWindow::kClosing);
                EXPECT_EQ(scene.GetMenuBar().GetPushedIndex(), -1);
            }
        });
    }
}

TEST_F(ForecastSceneTest, TheNoKeyCallsTheScreenOfItsSetting) {
    for (const auto& c : kNoKeyScreenCases) {
        SCOPED_TRACE(c.setting);
        WithForecast([&](CGameMainScene&, CForecastScene& scene) {
            m_App->GetConfigData().SetConfigData(8, c.setting);
            // Drops changes queued earlier, so that the comparison sees the key's request alone.
            TakeTop();
            Step(scene, false, true);
            EXPECT_EQ(TakeTop(), c.top);
        });
    }
}

TEST_F(ForecastSceneTest, TheTreeViewDeafensTheAnswersAndNoClosesItWithoutCallingAScreen) {
    WithForecast([&](CGameMainScene&, CForecastScene& scene) {
        // The NO key is given a screen on purpose. With the tree open it must close the tree and
        // leave that shortcut unused.
        m_App->GetConfigData().SetConfigData(8, 1);
        Set(2003, 0);
        OpenTree(scene);
        EXPECT_EQ(Get(2085), 1);
        EXPECT_TRUE(scene.GetTreeButton().IsPush());
        PointAt(scene, kAnswerCentres[0]);
        EXPECT_EQ(scene.GetPointed(), 0);
        TakeTop();
        StopSounds();
        Step(scene, false, true);
        EXPECT_TRUE(Played(1));
        EXPECT_TRUE(TakeTop().empty());
        EXPECT_FALSE(scene.GetTree().IsOpen());
        // On this way out the saved flag and the tree button are both reset in the frame of the
        // key press.
        EXPECT_EQ(Get(2085), 0);
        EXPECT_FALSE(scene.GetTreeButton().IsPush());
        // The same point that was ignored under the tree counts again in the next frame.
        PointAt(scene, kAnswerCentres[0]);
        EXPECT_EQ(scene.GetPointed(), 1);
    });
}

TEST_F(ForecastSceneTest, TheTreesOwnCloseButtonLetsTheTreeButtonUp) {
    WithForecast([&](CGameMainScene&, CForecastScene& scene) {
        OpenTree(scene);
        ClickButton(scene, scene.GetTree().GetCloseButton());
        EXPECT_FALSE(scene.GetTree().IsOpen());
        // The click lands on the tree's own button, not on the forecast's. One more frame is run
        // before the tree button has to be up.
        Step(scene);
        EXPECT_FALSE(scene.GetTreeButton().IsPush());
    });
}

TEST_F(ForecastSceneTest, ANodeChosenInTheTreeFadesTheMusicAndRunsTheStepMachineEveryFrame) {
    WithForecast([&](CGameMainScene&, CForecastScene& scene) {
        OpenTree(scene);
        ClickButton(scene, *scene.GetTree().GetButton(0, 1));
        // The click must have hit a node. Otherwise the entries and requests checked below would
        // say nothing about choosing one.
        ASSERT_TRUE(scene.GetTree().IsNodeChosen());
        EXPECT_EQ(Get(105), 3);
        EXPECT_EQ(Get(1000), 1001);
        // The queue is emptied here and again in each round, so a request found in the loop was
        // made in that frame.
        TakeStory();
        for (int n = 0; n < 3; ++n) {
            Step(scene);
            EXPECT_TRUE(MusicFading());
            // The node's chapter is asked for.
            EXPECT_FALSE(TakeStory().empty());
        }
    });
}

TEST_F(ForecastSceneTest, AWindowChangeWithTheTreeOpenCarriesTheGameAndTheStoryRebuildsTheForecast) {
    WithForecast([&](CGameMainScene& story, CForecastScene& scene) {
        // System entry 100 holds 5, and after the change the story is asked to jump to screen 5.
        Data().SetLocalSystemData(100, 5);
        OpenTree(scene);
        // A marker written after the tree was opened. It shows that the snapshot holds the state
        // at the moment of the change.
        Set(4000, 1234);
        scene.OnBeforeChange();
        EXPECT_EQ(scene.GetConfirmationWindow(), nullptr);
        EXPECT_TRUE(std::filesystem::exists(SnapshotPath("save00.sav")));
        EXPECT_TRUE(std::filesystem::exists(SnapshotPath("save00s.sav")));
        // Until replaced the scene touches no question.
        Step(scene, true, true, 600, 700);
        // Stands in for losing the game data during the change. From here on the marker and the
        // open tree can come back only from the snapshot.
        Data().Clear();
        TakeStory();
        scene.OnAfterChange();
        EXPECT_FALSE(std::filesystem::exists(SnapshotPath("save00.sav")));
        EXPECT_EQ(Get(4000), 1234);
        EXPECT_EQ(Get(2085), 1);
        // The last two values are 0, unlike the 1 and 30 of an ordinary step, so the story
        // rebuilds the screen without a transition.
        EXPECT_EQ(TakeStory(), (std::vector<QueuedChange>{{kSceneJump, 5, 0, 0}}));
        // The rebuilt scene finds entry 2085 at 1 and opens the tree in its own Init.
        auto rebuilt = Start(story);
        EXPECT_TRUE(rebuilt->GetTree().IsOpen());
    });
}

TEST_F(ForecastSceneTest, AFailedCarryOverWriteOrReadLeavesTheGameInProgressAsItWas) {
    // The first round makes writing impossible. The second lets the write succeed and then damages
    // the file, so that reading fails.
    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable ? "damaged snapshot" : "no save folder");
        WithForecast([&](CGameMainScene&, CForecastScene& scene) {
            Data().SetLocalSystemData(100, 5);
            Set(4000, 1234);
            const std::string folder =
                Platform::Fs::ToHostPath(QuonGameSDK4th::Base::AppFrame::GetUserDataDirectory() + "\\save");
            // Removes what earlier cases left. A path that does not exist is no error for
            // remove_all.
            std::filesystem::remove_all(folder);
            if (!writable) {
                // A file where the save folder should be: nothing can be written or read.
                std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
                // The temporary stream closes at the end of the statement, so the file is on disk
                // before the scene tries to save.
                std::ofstream(folder) << "not a folder";
            }
            // Starts before both calls, because the two rounds fail at different points.
            LogCapture log;
            scene.OnBeforeChange();
            if (writable) {
                ASSERT_TRUE(std::filesystem::exists(SnapshotPath("save00.sav")));
                std::ofstream(SnapshotPath("save00.sav"), std::ios::trunc) << "cut";
                // Changed after the snapshot was written. If the damaged file were read after all,
                // 1234 or an emptied value would show here in place of 4321.
                Set(4000, 4321);
            }
            scene.OnAfterChange();
            EXPECT_EQ(Get(4000), writable ? 4321 : 1234) << "the game in memory";
            EXPECT_EQ(Data().GetLocalSystemData(100), 5);
            bool logged = false;
            for (const std::string& line : log.Lines()) {
                logged = logged || line.find("the game in memory is kept") != std::string::npos;
            }
            EXPECT_TRUE(logged);
            // Also removes the plain file that took the folder's place, so the next round can
            // create the folder again.
            std::filesystem::remove_all(folder);
        });
    }
}

TEST_F(ForecastSceneTest, ThePointedLayersShowWhileAnAnswerIsPointedAtAndTheLowerAreaOnlyWithTheTreeClosed) {
    WithForecast([&](CGameMainScene&, CForecastScene& scene) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        // The target is cleared to black before each drawing, so a pixel left from the previous
        // one cannot satisfy a check.
        const auto draw = [&] {
            ASSERT_TRUE(device->BeginScene());
            device->ClearTarget(0xFF000000u);
            scene.Draw();
            device->EndScene();
        };
        // One frame is run before the first drawing, with the pointer on no answer.
        Step(scene);
        draw();
        EXPECT_TRUE(NearColour(TargetPixelOfApp(300, 10), kLayerColour));
        EXPECT_TRUE(NearColour(TargetPixelOfApp(10, 596), kLowerColour));
        EXPECT_TRUE(NearColour(TargetPixelOfApp(20, 590), kTreeButtonColour));
        PointAt(scene, kAnswerCentres[0]);
        draw();
        // The same pixel as before, now in the other layer's colour: the pointed layer takes the
        // plain one's place.
        EXPECT_TRUE(NearColour(TargetPixelOfApp(300, 10), kPointedLayerColour));
        EXPECT_TRUE(NearColour(TargetPixelOfApp(kAnswerCentres[0].x, kAnswerCentres[0].y), kAnswerColour));
        OpenTree(scene);
        draw();
        EXPECT_FALSE(NearColour(TargetPixelOfApp(10, 596), kLowerColour));
        // This point lies in the 40-pixel strip of the layers. The background colour here shows
        // that the tree covers them.
        EXPECT_TRUE(NearColour(TargetPixelOfApp(10, 30), kBackgroundColour)) << "the tree over the forecast";
    });
}

} // namespace
} // namespace CorvelTest
