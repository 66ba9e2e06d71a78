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

constexpr char kTwoMessages[] = "ShowMsg \"a\" \"one\" \"va001\" 100\nShowMsg \"a\" \"two\"\n";

class TalkSceneTest : public StorySceneTest {
protected:
    void SetUp() override {
        StorySceneTest::SetUp();
        WriteScript("s0a.bin", kTwoMessages);
        WriteScript("s0b.bin", "ShowMsg \"b\" \"three\"\n");
        m_App->GetConfigData().SetConfigData(11, 1);
    }
    // The talk manager playing the script with the talk scene over it, Init done.
    std::unique_ptr<CGameTalkScene> Start(CGameMainScene& story, const std::string& script,
                                          bool playView = false) {
        EXPECT_TRUE(Talk(playView).PlayScript(script));
        auto scene = std::make_unique<CGameTalkScene>(playView);
        scene->SetOwner(&story);
        scene->Init();
        return scene;
    }
    CTalkManager& Talk(bool playView = false) {
        return playView ? *m_App->GetPlayViewTalkManager() : *m_App->GetTalkManager();
    }
    std::string Shown(CTalkManager& talk) {
        auto& task = talk.GetMessageManager()->GetMsgTask();
        return task.IsVisible() ? task.GetMessage().m_Text : std::string();
    }
    // Steps until the first message stands in its window.
    void UntilShown(CGameTalkScene& scene, CTalkManager& talk) {
        for (int n = 0; n < 10 && Shown(talk).empty(); ++n) {
            Step(scene);
        }
        ASSERT_EQ(Shown(talk), "one");
    }
    void Click(CGameTalkScene& scene, CTalkManager& talk, int id) {
        const int slot = talk.GetMessageManager()->GetButtonSlot(id);
        ASSERT_GE(slot, 0) << id;
        const auto rect = talk.GetMessageManager()->GetWinTask().GetButton(slot)->GetRect();
        Step(scene, true, false, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // Clicks Yes (0) or No (1) of the question once it stands open.
    void Answer(CGameTalkScene& scene, int button) {
        CConfirmationWindow& question = *scene.GetConfirmationWindow();
        for (int n = 0; n < 60 && question.GetState() != CConfirmationWindow::kOpen; ++n) {
            Step(scene);
        }
        ASSERT_EQ(question.GetState(), CConfirmationWindow::kOpen);
        const auto rect = question.GetButton(button).GetRect();
        Step(scene, true, false, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
};

TEST_F(TalkSceneTest, TheLoadLocksTheInputReleasesTitleAndExitReadsTheLampAndTheInputLockTurnsAutoOn) {
    m_Folder.Write("cfg/light_info.ini", "#p 0\nlight 3 100\nwait 2\n##\n#p 1\nlight 1 0\n##\n");
    InStory([&](CGameMainScene& story) {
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
        EXPECT_EQ(scene->GetConfirmationWindow()->GetKind(), 4);
        // The click meant for the message goes nowhere while the question is up.
        Step(*scene, true, false, 5, 600);
        EXPECT_EQ(Shown(Talk()), "one");
        // Locked, the question hears no click.
        Data().SetLocalSenarioData(CGameTalkScene::kInputLock, 1);
        Answer(*scene, 0);
        EXPECT_EQ(scene->GetConfirmationWindow()->GetAnswer(), CConfirmationWindow::kNoAnswer);
        EXPECT_TRUE(TakeTop().empty());
        Data().SetLocalSenarioData(CGameTalkScene::kInputLock, 0);
        Answer(*scene, 1);
        EXPECT_EQ(scene->GetConfirmationWindow()->GetState(), CConfirmationWindow::kClosing);
        Steps(*scene, 30);
        // Closed again, the clicks go to the talk: the first brings the hidden window back.
        Step(*scene, true, false, 5, 600);
        EXPECT_TRUE(Talk().m_WindowVisible);
        EXPECT_EQ(Shown(Talk()), "one");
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
                for (int n = 0; n < 60 && question.GetState() != CConfirmationWindow::kOpen; ++n) {
                    Step(*scene);
                }
                StopSounds();
                Step(*scene, false, true);
                EXPECT_TRUE(Played(1));
            }
            EXPECT_EQ(TakeTop(), c.top);
            EXPECT_EQ(m_App->GetConfigData().GetConfigData(14), c.stopMark);
            EXPECT_EQ(question.GetState(), c.answer == 0 ? CConfirmationWindow::kOpen : CConfirmationWindow::kClosing);
            EXPECT_FALSE(Talk().IsPushMsgWinButton(CGameTalkScene::kTitle));
            EXPECT_FALSE(Talk().IsPushMsgWinButton(CGameTalkScene::kExit));
        });
    }
}

TEST_F(TalkSceneTest, ExitDuringAChapterThatLeadsToTheInterrogationEndsTheSectionWithoutAQuestion) {
    InStory([&](CGameMainScene& story) {
        Data().SetChapter(0);
        Data().SetLocalSenarioData(CGameMainScene::kSubStep, 4);
        Data().SetLocalSenarioData(CGameMainScene::kSenPlayView, 1);
        auto scene = Start(story, "s0a.bin");
        UntilShown(*scene, Talk());
        Click(*scene, Talk(), CGameTalkScene::kExit);
        EXPECT_EQ(scene->GetConfirmationWindow()->GetState(), CConfirmationWindow::kClosed);
        EXPECT_TRUE(Data().IsChapterEnd());
        EXPECT_EQ(Shown(Talk()), "");
        EXPECT_EQ(Scenario(CGameMainScene::kSubStep), 2);
        EXPECT_EQ(TakeStory(), (std::vector<QueuedChange>{{kSceneJump, 4, 1, 30}}));
    });
}

} // namespace
} // namespace CorvelTest
