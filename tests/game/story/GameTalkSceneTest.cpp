// The story's talk screen with the application's talk managers on compiled scripts: its load, the routing of
// the player's input, the message window's buttons, the questions, the lamp, the end of a section, the
// replay's rules, a window change and the thumbnail's pass.
#include "game/story/GameTalkScene.h"

#include "engine/gamelibrary/talk/TalkManager.h"
#include "platform/window/Constants.h"
#include "tests/game/story/StorySceneFixture.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneCallFast;
using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameBase::kSceneReturn;
using QuonGameSDK4th::GameLibrary::CTalkManager;

// The first message has a voice and the second has none. Their texts serve as markers for how far
// the script has run.
constexpr char kTwoMessages[] = "ShowMsg \"a\" \"one\" \"va001\" 100\nShowMsg \"a\" \"two\"\n";

// Lets the talk scene work on a real talk manager that plays small compiled scripts. Tests send
// input through Step, look at the talk through Shown and the manager's flags, and read the
// requested screen changes from TakeStory and TakeTop.
class TalkSceneTest : public StorySceneTest {
protected:
    void SetUp() override {
        StorySceneTest::SetUp();
        // The scripts of two sections that follow each other. When the section of s0a.bin ends,
        // the story goes on with s0b.bin.
        WriteScript("s0a.bin", kTwoMessages);
        WriteScript("s0b.bin", "ShowMsg \"b\" \"three\"\n");
        // Title and exit ask first by default in these tests. The last test sets the entry to 0 to
        // leave the question out.
        m_App->GetConfigData().SetConfigData(11, 1);
    }
    // The talk manager playing the script with the talk scene over it, Init done.
    std::unique_ptr<CGameTalkScene> Start(CGameMainScene& story, const std::string& script,
                                          bool playView = false) {
        // The script is already playing when Init runs, because the scene works on a running talk.
        // EXPECT is used since ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(Talk(playView).PlayScript(script));
        auto scene = std::make_unique<CGameTalkScene>(playView);
        scene->SetOwner(&story);
        scene->Init();
        return scene;
    }
    // A replay has a talk manager of its own, so the flag given here must match the one the scene
    // was built with.
    CTalkManager& Talk(bool playView = false) {
        return playView ? *m_App->GetPlayViewTalkManager() : *m_App->GetTalkManager();
    }
    // Gives an empty text when no message stands. A window hidden through m_WindowVisible does not
    // count as gone: its message is still returned while a question covers it.
    std::string Shown(CTalkManager& talk) {
        auto& task = talk.GetMessageManager()->GetMsgTask();
        return task.IsVisible() ? task.GetMessage().m_Text : std::string();
    }
    // Steps until the first message stands in its window.
    void UntilShown(CGameTalkScene& scene, CTalkManager& talk) {
        // The first message needs a few frames to appear. Ten is the limit, after which the check
        // below fails.
        for (int n = 0; n < 10 && Shown(talk).empty(); ++n) {
            Step(scene);
        }
        // Expects the first text of s0a.bin, so this helper fits only that script.
        ASSERT_EQ(Shown(talk), "one");
    }
    // Finds the button by its identifier, because its slot depends on the window layout in use.
    void Click(CGameTalkScene& scene, CTalkManager& talk, int id) {
        const int slot = talk.GetMessageManager()->GetButtonSlot(id);
        // A negative slot means that the layout has no such button. The check stops before it is
        // used as an index.
        ASSERT_GE(slot, 0) << id;
        const auto rect = talk.GetMessageManager()->GetWinTask().GetButton(slot)->GetRect();
        Step(scene, true, false, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // Clicks Yes (0) or No (1) of the question once it stands open.
    void Answer(CGameTalkScene& scene, int button) {
        // Needs a scene that has its question window. There is none between OnBeforeChange and
        // OnAfterChange.
        CConfirmationWindow& question = *scene.GetConfirmationWindow();
        // Does nothing when the question is already open, so the helper can be called twice on the
        // same question.
        for (int n = 0; n < 60 && question.GetState() != CConfirmationWindow::kOpen; ++n) {
            Step(scene);
        }
        ASSERT_EQ(question.GetState(), CConfirmationWindow::kOpen);
        const auto rect = question.GetButton(button).GetRect();
        Step(scene, true, false, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
};

TEST_F(TalkSceneTest, TheLoadLocksTheInputReleasesTitleAndExitReadsTheLampAndTheInputLockTurnsAutoOn) {
    // Two patterns, each from its #p line to ##, which is why two are counted after the load.
    m_Folder.Write("cfg/light_info.ini", "#p 0\nlight 3 100\nwait 2\n##\n#p 1\nlight 1 0\n##\n");
    InStory([&](CGameMainScene& story) {
        // Both buttons are pressed before the load, so finding them up afterwards shows that the
        // load released them.
        Talk().PushDownMsgWinButton(CGameTalkScene::kTitle);
        Talk().PushDownMsgWinButton(CGameTalkScene::kExit);
        auto scene = Start(story, "s0a.bin");
        EXPECT_FALSE(Talk().IsAutoMode());
        EXPECT_FALSE(Talk().IsPushMsgWinButton(CGameTalkScene::kTitle));
        EXPECT_FALSE(Talk().IsPushMsgWinButton(CGameTalkScene::kExit));
        EXPECT_TRUE(m_App->GetMouse().IsLock());
        EXPECT_TRUE(m_App->GetKeyboard().IsLock());
        EXPECT_EQ(scene->GetLight().GetPatterns().size(), 2u);
        EXPECT_EQ(scene->GetLight().GetPhase(), CLightFlicker::kChoose);
        EXPECT_EQ(scene->GetLight().GetLampLevel(), 255);

        // Set before the second scene is started, because the lock is looked at during the load.
        // The first scene found it clear and left auto off.
        Data().SetLocalSenarioData(CGameTalkScene::kInputLock, 1);
        auto locked = Start(story, "s0a.bin");
        EXPECT_TRUE(Talk().IsAutoMode());
    });
}

TEST_F(TalkSceneTest, TheTalkTakesInputOnlyWhileTheQuestionIsClosedAndTheQuestionOnlyWithTheLockClear) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, "s0a.bin");
        UntilShown(*scene, Talk());
        Click(*scene, Talk(), CGameTalkScene::kExit);
        ASSERT_NE(scene->GetConfirmationWindow()->GetState(), CConfirmationWindow::kClosed);
        // Kind 4 is the question of the exit button, and the title's is kind 5.
        EXPECT_EQ(scene->GetConfirmationWindow()->GetKind(), 4);
        // The click meant for the message goes nowhere while the question is up.
        Step(*scene, true, false, 5, 600);
        EXPECT_EQ(Shown(Talk()), "one");
        // Locked, the question hears no click.
        Data().SetLocalSenarioData(CGameTalkScene::kInputLock, 1);
        // The question still opens under the lock, since Answer waits for that. Only the click on
        // Yes has no effect.
        Answer(*scene, 0);
        EXPECT_EQ(scene->GetConfirmationWindow()->GetAnswer(), CConfirmationWindow::kNoAnswer);
        EXPECT_TRUE(TakeTop().empty());
        // With the lock gone the same open question accepts the next click.
        Data().SetLocalSenarioData(CGameTalkScene::kInputLock, 0);
        Answer(*scene, 1);
        EXPECT_EQ(scene->GetConfirmationWindow()->GetState(), CConfirmationWindow::kClosing);
        // Gives the question time to close. While it is closing the talk still gets no input.
        Steps(*scene, 30);
        // Closed again, the clicks go to the talk: the first brings the hidden window back.
        Step(*scene, true, false, 5, 600);
        EXPECT_TRUE(Talk().m_WindowVisible);
        EXPECT_EQ(Shown(Talk()), "one");
        // The click before only brought the window back. It takes this second one to move on to
        // the next message.
        Step(*scene, true, false, 5, 600);
        Steps(*scene, 3);
        EXPECT_EQ(Shown(Talk()), "two");
    });
}

TEST_F(TalkSceneTest, TitleAndExitAskAndEachAnswerLeavesOrStays) {
    struct Case {
        int button;
        int answer; // 0 Yes, 1 No, -1 the NO key
        std::vector<QueuedChange> top;
        // The expected value of entry 14 at the end. It becomes 1 only when the title is answered
        // with Yes, and the exit leaves it at 0.
        int32_t stopMark;
    };
    const Case cases[] = {
        {CGameTalkScene::kTitle, 0, {{kSceneJump, 22, 1, 60}}, 1},
        {CGameTalkScene::kExit, 0, {{kSceneJump, 21, 1, 60}}, 0},
        {CGameTalkScene::kTitle, 1, {}, 0},
        {CGameTalkScene::kExit, 1, {}, 0},
        {CGameTalkScene::kTitle, -1, {}, 0},
        {CGameTalkScene::kExit, -1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " answer " << c.answer);
        InStory([&](CGameMainScene& story) {
            // Cleared for each case, so the mark of an earlier Yes cannot carry over.
            m_App->GetConfigData().SetConfigData(14, 0);
            auto scene = Start(story, "s0a.bin");
            UntilShown(*scene, Talk());
            StopSounds();
            Click(*scene, Talk(), c.button);
            EXPECT_TRUE(Played(0));
            EXPECT_FALSE(Talk().m_WindowVisible) << "hidden under the question";
            CConfirmationWindow& question = *scene->GetConfirmationWindow();
            EXPECT_EQ(question.GetKind(), c.button == CGameTalkScene::kTitle ? 5 : 4);
            if (c.answer >= 0) {
                Answer(*scene, c.answer);
            } else {
                // Waits here and not through Answer, because this case ends with the key and not
                // with a click.
                for (int n = 0; n < 60 && question.GetState() != CConfirmationWindow::kOpen; ++n) {
                    Step(*scene);
                }
                // Forgets the sounds up to here, so that Played(1) belongs to the key press.
                StopSounds();
                Step(*scene, false, true);
                EXPECT_TRUE(Played(1));
            }
            EXPECT_EQ(TakeTop(), c.top);
            EXPECT_EQ(m_App->GetConfigData().GetConfigData(14), c.stopMark);
            // After Yes the question stays open while the scene is left. No and the NO key make it
            // close.
            EXPECT_EQ(question.GetState(),
                      c.answer == 0 ? CConfirmationWindow::kOpen : CConfirmationWindow::kClosing);
            // The pressed button is released whatever the answer was, so it does not stay down
            // when the talk goes on.
            EXPECT_FALSE(Talk().IsPushMsgWinButton(CGameTalkScene::kTitle));
            EXPECT_FALSE(Talk().IsPushMsgWinButton(CGameTalkScene::kExit));
        });
    }
}

TEST_F(TalkSceneTest, ExitDuringAChapterThatLeadsToTheInterrogationEndsTheSectionWithoutAQuestion) {
    InStory([&](CGameMainScene& story) {
        // Chapter, sub step and the play view mark together put the story in a chapter that leads
        // to the interrogation. They are set before the scene starts.
        Data().SetChapter(0);
        Data().SetLocalSenarioData(CGameMainScene::kSubStep, 4);
        Data().SetLocalSenarioData(CGameMainScene::kSenPlayView, 1);
        auto scene = Start(story, "s0a.bin");
        UntilShown(*scene, Talk());
        Click(*scene, Talk(), CGameTalkScene::kExit);
        // Elsewhere the exit button opens a question. Here it ends the section directly.
        EXPECT_EQ(scene->GetConfirmationWindow()->GetState(), CConfirmationWindow::kClosed);
        EXPECT_TRUE(Data().IsChapterEnd());
        EXPECT_EQ(Shown(Talk()), "");
        // The sub step moves from 4 to 2 in the same frame, and the jump below comes from that
        // step.
        EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 2);
        EXPECT_EQ(TakeStory(), (std::vector<QueuedChange>{{kSceneJump, 4, 1, 30}}));
    });
}

TEST_F(TalkSceneTest, TheCancelShortcutCallsTheScreenOfEntry8OutsideAReplayAndTheSameMessageWaits) {
    struct Case {
        // The value of configuration entry 8, which selects the screen for the key: 1 calls 13, 3
        // calls 8 and 4 calls 7, while 2 calls none. In a replay even 3 calls none.
        int32_t entry;
        bool playView;
        std::vector<QueuedChange> top;
    };
    const Case cases[] = {
        {1, false, {{kSceneCallFast, 13, 1, 30}}},
        {3, false, {{kSceneCallFast, 8, 1, 30}}},
        {4, false, {{kSceneCallFast, 7, 1, 30}}},
        {2, false, {}},
        {3, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " play view " << c.playView);
        InStory(
            [&](CGameMainScene& story) {
                m_App->GetConfigData().SetConfigData(8, c.entry);
                auto scene = Start(story, "s0a.bin", c.playView);
                CTalkManager& talk = Talk(c.playView);
                UntilShown(*scene, talk);
                Step(*scene, false, true);
                EXPECT_EQ(TakeTop(), c.top);
                // The message window is hidden exactly when a screen is called, so it does not
                // stand over that screen.
                EXPECT_EQ(talk.m_WindowVisible, c.top.empty());
                Steps(*scene, 5);
                // Several frames later the message is the same: the key press did not move the
                // talk on.
                EXPECT_EQ(Shown(talk), "one");
            },
            c.playView);
    }
}

TEST_F(TalkSceneTest, TheWindowButtonsCallTheScreensHideOpenTheLogReplayTheVoiceAndMarkTheComments) {
    // Written before the story starts. An empty file is enough for the comment button to be used
    // further down.
    m_Folder.Write("comments.txt", "");
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, "s0a.bin");
        CTalkManager& talk = Talk();
        UntilShown(*scene, talk);
        // Pairs of a button and the number of the screen it calls.
        const std::pair<int, int> menus[] = {
            {CGameTalkScene::kSave, 8}, {CGameTalkScene::kLoad, 7}, {CGameTalkScene::kConfig, 13}};
        for (const auto& [id, kind] : menus) {
            // The call of the previous round hid the window, so it is shown again before the next
            // button is clicked.
            talk.m_WindowVisible = true;
            StopSounds();
            Click(*scene, talk, id);
            EXPECT_TRUE(Played(0)) << id;
            EXPECT_EQ(TakeTop(), (std::vector<QueuedChange>{{kSceneCallFast, kind, 1, 30}})) << id;
            EXPECT_FALSE(talk.m_WindowVisible) << id;
        }
        talk.m_WindowVisible = true;

        StopSounds();
        Click(*scene, talk, CGameTalkScene::kHideWin);
        EXPECT_TRUE(Played(0));
        // The first click only leaves the button down with the window still in place. The second
        // one hides the window.
        EXPECT_TRUE(talk.IsPushMsgWinButton(CGameTalkScene::kHideWin));
        EXPECT_TRUE(talk.m_WindowVisible);
        Click(*scene, talk, CGameTalkScene::kHideWin);
        EXPECT_FALSE(talk.m_WindowVisible);
        // A click beside the buttons brings the window back and is used up by that.
        Step(*scene, true, false, 5, 600);
        ASSERT_TRUE(talk.m_WindowVisible);

        auto& voice = talk.GetMessageManager()->GetMsgTask().GetVoice();
        // The first message's voice is stopped here, so a playing voice below can come only from
        // the button.
        voice.Stop();
        Click(*scene, talk, CGameTalkScene::kVoice);
        EXPECT_TRUE(voice.IsPlay());
        EXPECT_TRUE(talk.IsPushMsgWinButton(CGameTalkScene::kVoice));

        talk.GetCommentManager()->LoadCommentFile("comments.txt");
        // A frame is run between loading the comments and clicking, so the window's buttons can
        // take up the new state.
        Step(*scene);
        Click(*scene, talk, CGameTalkScene::kComment);
        // Entry 2090 switches with each click, from 0 to 1 and back to 0.
        EXPECT_EQ(Scenario(2090), 1);
        Step(*scene);
        Click(*scene, talk, CGameTalkScene::kComment);
        EXPECT_EQ(Scenario(2090), 0);

        StopSounds();
        Click(*scene, talk, CGameTalkScene::kLogMode);
        EXPECT_TRUE(Played(0));
        EXPECT_TRUE(talk.IsLogOpen());
        // Opening the log locks mouse and keyboard. This part comes last because the clicks of the
        // other parts would no longer arrive.
        EXPECT_TRUE(m_App->GetMouse().IsLock());
        EXPECT_TRUE(m_App->GetKeyboard().IsLock());
        EXPECT_EQ(Shown(talk), "one");
        EXPECT_TRUE(TakeTop().empty());
    });
}

TEST_F(TalkSceneTest, SkipAndAutoGoOnWithTheFirstSoundAndOffWithTheSecond) {
    // Both buttons follow the same rules, so one body tests them, each in a new story.
    for (int id : {CGameTalkScene::kSkip, CGameTalkScene::kAuto}) {
        SCOPED_TRACE(id);
        InStory([&](CGameMainScene& story) {
            auto scene = Start(story, "s0a.bin");
            CTalkManager& talk = Talk();
            UntilShown(*scene, talk);
            // Reads the mode that belongs to the button under test from the talk manager, not from
            // how the button looks.
            const auto mode = [&] {
                return id == CGameTalkScene::kSkip ? talk.IsSkipMode() : talk.IsAutoMode();
            };
            StopSounds();
            Click(*scene, talk, id);
            EXPECT_TRUE(mode());
            EXPECT_TRUE(Played(0));
            // The window's buttons show the mode from the next frame.
            Step(*scene);
            EXPECT_TRUE(talk.IsPushMsgWinButton(id));
            // The click that turned the mode on also made a sound. It is cleared so that only the
            // sound of turning off is left to find.
            StopSounds();
            Click(*scene, talk, id);
            EXPECT_FALSE(mode());
            EXPECT_TRUE(Played(1));
        });
    }
}

TEST_F(TalkSceneTest, AnEndedScriptAdvancesTheSectionOnceAndTheLastSectionEndsTheChapter) {
    // Both scripts are replaced by ones without a message, so they end by themselves and no click
    // is needed.
    WriteScript("s0a.bin", "ShowMsgWindow\n");
    WriteScript("s0b.bin", "ShowMsgWindow\n");
    // Waits for the scene's own mark and not for the end of the script, because the mark shows
    // that the scene has dealt with the end.
    const auto untilEnded = [&](CGameTalkScene& scene) {
        for (int n = 0; n < 10 && !scene.IsSectionEndHandled(); ++n) {
            Step(scene);
        }
        EXPECT_TRUE(scene.IsSectionEndHandled());
    };
    InStory([&](CGameMainScene& story) {
        Data().SetChapter(0);
        Data().SetLocalSenarioData(CGameMainScene::kSubStep, 4);
        auto scene = Start(story, "s0a.bin");
        untilEnded(*scene);
        EXPECT_EQ(Scenario(CGameMainScene::kSection), 1);
        EXPECT_FALSE(Data().IsChapterEnd());
        // The next script is already in the talk manager in the frame where the section ends.
        EXPECT_EQ(Talk().GetData().m_ScriptName, "s0b.bin");
        // Within a chapter the jump carries 0 and 0. At the end of the chapter it carries 1 and 30
        // instead.
        EXPECT_EQ(TakeStory(), (std::vector<QueuedChange>{{kSceneJump, 1, 0, 0}}));
        // The next section's script ends under the same scene: it is not handled twice.
        Steps(*scene, 5);
        // The second script has ended too, but the scene has already handled its one end. The next
        // section needs a new scene, as the last part of the test starts one.
        EXPECT_TRUE(Talk().m_ScriptEnded);
        EXPECT_EQ(Scenario(CGameMainScene::kSection), 1);
        EXPECT_TRUE(TakeStory().empty());

        // The last section: the chapter ends and the story goes on to the rank-up.
        auto last = Start(story, "s0b.bin");
        untilEnded(*last);
        EXPECT_TRUE(Data().IsChapterEnd());
        EXPECT_EQ(TakeStory(), (std::vector<QueuedChange>{{kSceneJump, 9, 1, 30}}));

        // Leaving the title marks the end as not the story's.
        Data().SetChapter(0);
        Data().SetLocalSenarioData(CGameMainScene::kSubStep, 4);
        // The mark that the title's Yes sets. With it an ended script is not taken as the end of a
        // section.
        m_App->GetConfigData().SetConfigData(14, 1);
        auto marked = Start(story, "s0a.bin");
        // Runs a fixed number of frames, since untilEnded expects the end to be handled and would
        // fail here.
        Steps(*marked, 5);
        EXPECT_FALSE(marked->IsSectionEndHandled());
        EXPECT_EQ(Scenario(CGameMainScene::kSection), 0);
    });
}

TEST_F(TalkSceneTest, AReplayedChapterThatEndsLeavesTheReplayAndTheSoundsStop) {
    WriteScript("s0b.bin", "ShowMsgWindow\n");
    InStory([&](CGameMainScene& story) {
        Data().SetChapter(0);
        // Section 1 is the last of this chapter, so the end of the script is the end of the
        // chapter.
        Data().SetLocalSenarioData(CGameMainScene::kSection, 1);
        // Main step 5000 and the talk mark make this a replayed chapter. Without them the story
        // would go on to the rank-up, as in the test before.
        Data().SetLocalSenarioData(CGameMainScene::kMainStep, 5000);
        Data().SetLocalSenarioData(CGameMainScene::kSubStep, 4);
        Data().SetLocalSenarioData(CGameMainScene::kSenTalk, 1);
        m_App->GetConfigData().SetConfigData(14, 0);
        auto scene = Start(story, "s0b.bin");
        Talk().LoadSound(0, 0, "sys\\001.ogg");
        Talk().PlaySound(0, 0, 0, 0.0, 0);
        // Makes sure a sound is playing, otherwise the silence at the end would prove nothing.
        ASSERT_TRUE(Talk().IsChannelPlaying(0, 0));
        for (int n = 0; n < 10 && !scene->IsSectionEndHandled(); ++n) {
            Step(*scene);
        }
        // A return carries no target of its own, hence the -1, and the caller's screen comes back.
        EXPECT_EQ(TakeTop(), (std::vector<QueuedChange>{{kSceneReturn, -1, 1, 30}}));
        EXPECT_EQ(m_App->GetConfigData().GetConfigData(14), 0);
        // The sound on the channel was started by the test and not by the script, and leaving
        // stops it all the same.
        EXPECT_FALSE(Talk().IsChannelPlaying(0, 0));
    });
}

TEST_F(TalkSceneTest, InAReplaySaveLoadAndConfigAreOffAndExitLeavesTheReplayWithoutAQuestion) {
    InStory(
        [&](CGameMainScene& story) {
            auto scene = Start(story, "s0a.bin", true);
            CTalkManager& talk = Talk(true);
            UntilShown(*scene, talk);
            for (int id : {CGameTalkScene::kSave, CGameTalkScene::kLoad, CGameTalkScene::kConfig}) {
                // The buttons are still in the layout but switched off, because a replay must not
                // save, load or change settings.
                EXPECT_TRUE(talk.IsDisableMsgWinButton(id)) << id;
            }
            Click(*scene, talk, CGameTalkScene::kExit);
            EXPECT_EQ(scene->GetConfirmationWindow()->GetState(), CConfirmationWindow::kClosed);
            // The click's own frame asks for nothing. The return is requested in the following
            // frame.
            EXPECT_TRUE(TakeTop().empty());
            Step(*scene);
            EXPECT_EQ(TakeTop(), (std::vector<QueuedChange>{{kSceneReturn, -1, 1, 30}}));
            EXPECT_EQ(m_App->GetConfigData().GetConfigData(14), 0);
            // In the story the exit button comes up again after its question. In a replay it stays
            // down, as the scene is being left.
            EXPECT_TRUE(talk.IsPushMsgWinButton(CGameTalkScene::kExit));
        },
        true);
}

TEST_F(TalkSceneTest, TheLampRunsOnlyWithBothSwitchesLightsTheSevenLayersAndBuzzesFromFullLight) {
    // One pattern of three steps: go to level 100 in 3 frames, wait for 2, then go to level 40 in
    // 2 frames.
    m_Folder.Write("cfg/light_info.ini", "#p 0\nlight 3 100\nwait 2\nlight 2 40\n##\n");
    WriteGamePicture(m_Folder, "bg/lamp", 8, 8, 0xFFFFFFFFu);
    InStory([&](CGameMainScene& story) {
        // The layers need pictures before the scene starts, since the lamp acts on their alpha.
        for (int32_t layer : CGameTalkScene::kLitLayers) {
            ASSERT_TRUE(Talk().GetCgImageManager()->CreateCgImage(layer, true, "bg\\lamp.bmp"));
        }
        const auto alphas = [&](int32_t expected) {
            for (int32_t layer : CGameTalkScene::kLitLayers) {
                EXPECT_EQ(Talk().GetCgImageManager()->GetAlpha(layer), expected) << layer;
            }
        };
        auto scene = Start(story, "s0a.bin");
        CLightFlicker& light = scene->GetLight();
        // Each pair turns on one of the two switches. With only one of them the lamp must stay in
        // its first phase.
        for (const auto& [entry, global] : {std::pair{0, 1}, std::pair{1, 0}}) {
            m_App->GetConfigData().SetConfigData(55, entry);
            m_App->GetConfigData().SetGlobalData(46, global);
            Steps(*scene, 3);
            EXPECT_EQ(light.GetPhase(), CLightFlicker::kChoose);
        }
        m_App->GetConfigData().SetConfigData(55, 1);
        m_App->GetConfigData().SetGlobalData(46, 1);
        // With both switches on a single frame chooses the pattern, and the level is still full.
        Step(*scene);
        EXPECT_EQ(light.GetPhase(), CLightFlicker::kStartStep);
        alphas(255);
        // Clears the earlier sounds so that the buzz can be tied to the start of the light step.
        StopSounds();
        Step(*scene);
        EXPECT_EQ(light.GetPhase(), CLightFlicker::kLight);
        EXPECT_TRUE(m_App->GetSoundEffect().IsPlay()) << "a light step from full light buzzes";
        // These are the 3 frames of the first light step, from 255 down to 100.
        Steps(*scene, 3);
        alphas(100);
        EXPECT_EQ(light.GetLampLevel(), 100);
        // The wait holds the lamp; the next light step starts below full light and is silent.
        while (light.GetPhase() != CLightFlicker::kLight) {
            // Cleared before every frame, so that the check after the loop looks only at the frame
            // in which the second light step starts.
            StopSounds();
            Step(*scene);
        }
        // This step starts from level 100. The buzz belongs to a step that starts from 255.
        EXPECT_FALSE(m_App->GetSoundEffect().IsPlay());
        Steps(*scene, 2);
        alphas(40);

        // Without the file the new scene has no patterns. The layers were left at 40, so finding
        // 255 shows that they are set back to full.
        std::filesystem::remove(m_Folder.Host() / "cfg/light_info.ini");
        auto dark = Start(story, "s0a.bin");
        Steps(*dark, 5);
        EXPECT_TRUE(dark->GetLight().GetPatterns().empty());
        // The lamp passes its choice and then waits in this phase, because there is no step to
        // start.
        EXPECT_EQ(dark->GetLight().GetPhase(), CLightFlicker::kStartStep);
        alphas(255);
    });
}

TEST_F(TalkSceneTest, AWindowChangeInTheMiddleOfAMessageResumesAtThatMessage) {
    InStory([&](CGameMainScene& story) {
        // The screen to return to after the change. It comes back as the first number of the jump.
        Data().SetLocalSystemData(CGameMainScene::kSubSceneKind, 1);
        auto scene = Start(story, "s0a.bin");
        UntilShown(*scene, Talk());
        for (int n = 0; n < 10 && Shown(Talk()) != "two"; ++n) {
            // Presses in every second frame, so that a frame without a press lies between two
            // clicks.
            Step(*scene, n % 2 == 0, false, 5, 600);
        }
        ASSERT_EQ(Shown(Talk()), "two");
        scene->OnBeforeChange();
        // The question window is given up before the change and made again after it, within the
        // same scene.
        EXPECT_EQ(scene->GetConfirmationWindow(), nullptr);
        // Talk and game data are both emptied, so the message can come back only from what was
        // saved.
        Talk().Reset();
        Data().Clear();
        scene->OnAfterChange();
        EXPECT_NE(scene->GetConfirmationWindow(), nullptr);
        EXPECT_EQ(TakeStory(), (std::vector<QueuedChange>{{kSceneJump, 1, 0, 0}}));
        Steps(*scene, 3);
        // The second message stands again without a click. A script started from its beginning
        // would show the first one.
        EXPECT_EQ(Shown(Talk()), "two");
    });
}

TEST_F(TalkSceneTest, TheThumbnailPassDrawsThePicturesOverBlack) {
    InStory([&](CGameMainScene& story) {
        // A plain layer of 1280 x 720 covers the whole picture, so the sample point does not
        // matter much.
        ASSERT_TRUE(Talk().GetCgImageManager()->CreateCgColor(101, true, 0xFFC08040, 1280, 720));
        Talk().ShowCgNow(101);
        auto scene = Start(story, "s0a.bin");
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        // Draw2 is the pass for the thumbnail and is called here alone, without the ordinary Draw.
        scene->Draw2();
        device->EndScene();
        EXPECT_TRUE(NearColour(TargetPixelOfApp(400, 300), 0xFFC08040));
    });
}

TEST_F(TalkSceneTest, MinimisingOrDeactivatingPausesTheTalkSoundsAndActivatingAShownWindowResumesThem) {
    namespace Win = Platform::Window;
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, "s0a.bin");
        ASSERT_TRUE(Talk().LoadSound(0, 0, "sys\\001.ogg"));
        ASSERT_TRUE(Talk().PlaySound(0, 0, 0, 0.0, 0));
        // Sends one message, checks that the scene returns 0 for it, and reports whether the sound
        // is playing. The calls below build on each other, so their order matters.
        const auto message = [&](uint32_t kind, uint32_t value) {
            EXPECT_EQ(scene->OnWinMsg(nullptr, kind, value, 0), 0);
            return Talk().IsChannelPlaying(0, 0);
        };
        EXPECT_FALSE(message(Win::WM_ACTIVATE, Win::WA_INACTIVE));
        // The values 1 and 2 are the two ways a window becomes active, by other means and by a
        // mouse click. Both resume the sounds.
        EXPECT_TRUE(message(Win::WM_ACTIVATE, 1));
        EXPECT_FALSE(message(Win::WM_SIZE, Win::SIZE_MINIMIZED));
        // The scene asks the window whether it is minimised, so an activation alone does not bring
        // the sounds back.
        m_Window.m_Iconic = true;
        EXPECT_FALSE(message(Win::WM_ACTIVATE, 1)) << "still minimised";
        m_Window.m_Iconic = false;
        EXPECT_TRUE(message(Win::WM_ACTIVATE, 2));
        // The value 0 means a restored size. The sounds were already playing and go on.
        EXPECT_TRUE(message(Win::WM_SIZE, 0)) << "other messages change nothing";
    });
}

TEST_F(TalkSceneTest, AReplaysSceneLeavesTheMainWindowReadyToShow) {
    InStory([&](CGameMainScene& story) {
        // Talk() without an argument is the main talk manager, not the one the replay uses.
        Talk().m_WindowVisible = false;
        // The replay's scene is built and destroyed in one statement, so its whole life lies
        // between the two looks at the flag.
        Start(story, "s0a.bin", true).reset();
        EXPECT_TRUE(Talk().m_WindowVisible);
    });
}

TEST_F(TalkSceneTest, AChapterBeforeTheInterrogationTakesTheReplaysWindowLayoutUntilTheTitle) {
    InStory([&](CGameMainScene& story) {
        // Overrides the value from SetUp, so the title leaves without a question.
        m_App->GetConfigData().SetConfigData(11, 0);
        const auto exitSlot = [&] {
            return Talk().GetMessageManager()->GetButtonSlot(CGameTalkScene::kExit);
        };
        // Measured before the play view mark is set, as the slot of the ordinary layout.
        const int normal = exitSlot();
        Data().SetLocalSenarioData(CGameMainScene::kSenPlayView, 1);
        auto scene = Start(story, "s0a.bin");
        // In the replay's layout the exit button sits in slot 20. The slot changes with the
        // scene's start, which is why buttons are found by their identifier.
        EXPECT_EQ(exitSlot(), 20);
        EXPECT_NE(exitSlot(), normal);
        UntilShown(*scene, Talk());
        // Without questions the title is answered Yes at once.
        Click(*scene, Talk(), CGameTalkScene::kTitle);
        // The answer takes effect in the frame after the click.
        Step(*scene);
        EXPECT_EQ(TakeTop(), (std::vector<QueuedChange>{{kSceneJump, 22, 1, 60}}));
        // Leaving for the title puts the ordinary layout back, so the next talk does not begin
        // with the replay's.
        EXPECT_EQ(exitSlot(), normal);
    });
}

} // namespace
} // namespace CorvelTest
