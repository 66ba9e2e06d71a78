// The frame's talk scene against the real talk manager and scene queue: its return, the message-window
// buttons, the title and exit paths with and without the question, and the cancel menu.
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "tests/engine/gameframe/TalkSceneFixture.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::TalkSceneTest;
using Talk = GameLibrary::CTalkManager;

// Ten messages, each waiting for a click.
std::string Waiting() {
    // The script has to outlast the whole test: with ten messages, the few frames and clicks a
    // test spends cannot run it to its end and return the scene early.
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += "ShowMsg \"\" \"line\"\n";
    }
    return text;
}

// The single message holds the script open, so after two frames the talk scene lies above record
// 0. Enter lets the script end, and a return repeated in the following frames would also take
// record 0 off the stack.
TEST_F(TalkSceneTest, TheSceneReturnsExactlyOnceWhenItsScriptHasEnded) {
    Script("short.bin", "ShowMsg \"\" \"one\"\n");
    CGameFrameWithScript& frame = StartTalkFrame({});
    frame.CallTalkScene("short.bin", false, 0, 0);
    Frames(2);
    ASSERT_NE(TalkScene(), nullptr);
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, kSceneTalk}));
    Press(kEnter);
    // The end stays reported for many frames; one return only, back to the script scene.
    Frames(10);
    EXPECT_EQ(StackKinds(), std::vector<int32_t>{0});
    EXPECT_EQ(TalkScene(), nullptr);
    // The manager is taken from the frame, not from the scene, so its end flag can still be read
    // after the scene has gone.
    EXPECT_TRUE(frame.GetTalkManager(false)->m_ScriptEnded);
}

TEST_F(TalkSceneTest, TheMenuButtonsCallTheirScreensAndTheModeButtonsSwitchTheModes) {
    Script("talk.bin", Waiting());
    const struct {
        int id;
        int32_t kind;
    } menus[] = {{CExecuteTalkScene::kSave, kSceneSave},
                 {CExecuteTalkScene::kLoad, kSceneLoad},
                 {CExecuteTalkScene::kConfig, kSceneConfig}};
    // Each menu is called on top of the talk scene, which stays in the stack beneath it: the save
    // button gives 0, kSceneTalk, kSceneSave.
    for (const auto& menu : menus) {
        CGameFrameWithScript& frame = StartTalkFrame({"Save", "Load", "Config"});
        frame.CallTalkScene("talk.bin", false, 0, 0);
        Frames(3);
        ClickButton(menu.id);
        EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, kSceneTalk, menu.kind})) << menu.id;
        EXPECT_TRUE(frame.IsTransition());
        // The menu call has left this frame in a transition with three records, so each pass drops
        // it and builds a new one. The reference above is dead from here on.
        m_Frame.reset();
    }

    CGameFrameWithScript& frame = StartTalkFrame({"Skip", "Auto", "GotoSystem", "HideWin"});
    frame.CallTalkScene("talk.bin", false, 0, 0);
    Frames(3);
    Talk* talk = frame.GetTalkManager(false);
    ClickButton(CExecuteTalkScene::kGotoSystem);
    EXPECT_EQ(talk->GetMessageManager()->GetWinTask().GetShowBank(), 1);
    // Undo the switch to bank 1 before the next button is clicked.
    talk->GetMessageManager()->GetWinTask().SetShowBank(0);
    ClickButton(CExecuteTalkScene::kAuto);
    EXPECT_TRUE(talk->IsAutoMode());
    // Auto mode is cleared by hand so that the skip click starts with neither mode on.
    talk->SetAutoMode(false);
    ClickButton(CExecuteTalkScene::kSkip);
    EXPECT_TRUE(talk->IsSkipMode());
}

TEST_F(TalkSceneTest, ASecondClickOnSkipOrAutoTurnsItOff) {
    Script("talk.bin", Waiting());
    // These names end in ^, unlike the plain ones in the test above; a second click is checked
    // only for this form.
    CGameFrameWithScript& frame = StartTalkFrame({"Skip^", "Auto^"});
    frame.CallTalkScene("talk.bin", false, 0, 0);
    Frames(3);
    Talk* talk = frame.GetTalkManager(false);
    ClickButton(CExecuteTalkScene::kAuto);
    // Without this stop, a button that does nothing at all would pass the false check after the
    // second click.
    ASSERT_TRUE(talk->IsAutoMode());
    ClickButton(CExecuteTalkScene::kAuto);
    EXPECT_FALSE(talk->IsAutoMode());
    ClickButton(CExecuteTalkScene::kSkip);
    ASSERT_TRUE(talk->IsSkipMode());
    ClickButton(CExecuteTalkScene::kSkip);
    EXPECT_FALSE(talk->IsSkipMode());
}

TEST_F(TalkSceneTest, HideWinHidesTheWindowWhenLetGo) {
    Script("talk.bin", Waiting());
    CGameFrameWithScript& frame = StartTalkFrame({"HideWin*"});
    frame.CallTalkScene("talk.bin", false, 0, 0);
    Frames(3);
    ClickButton(CExecuteTalkScene::kHideWin);
    // The window flag is read only after these frames, so the test does not fix the frame in which
    // the window goes.
    Frames(30);
    EXPECT_FALSE(frame.GetTalkManager(false)->m_WindowVisible);
}

TEST_F(TalkSceneTest, TitleGoesAtOnceOrAfterTheQuestionWhichNoOrTheSecondButtonCancels) {
    Script("talk.bin", Waiting());
    WriteQuestionBoxes();
    CGameFrameWithScript& frame = StartTalkFrame({"Title", "Exit"});
    // Entry 11 decides the path: 0 leaves at once on the click, 1 puts the question first.
    frame.GetConfigData().SetConfigData(11, 0);
    frame.CallTalkScene("talk.bin", false, 0, 0);
    Frames(3);
    ClickButton(CExecuteTalkScene::kTitle);
    EXPECT_EQ(StackKinds().back(), kSceneClearJumpTitle);
    m_Frame.reset();

    CGameFrameWithScript& asking = StartTalkFrame({"Title", "Exit"});
    asking.GetConfigData().SetConfigData(11, 1);
    asking.CallTalkScene("talk.bin", false, 0, 0);
    Frames(3);
    Talk* talk = asking.GetTalkManager(false);
    // Points on the two answers, both at y 44 and 16 pixels apart. They depend on the layout from
    // WriteQuestionBoxes and must move with it.
    constexpr int kYes[2] = {38, 44};
    constexpr int kNo[2] = {54, 44};
    // Opens the question and checks that it waits: box still, title button held down, talk scene
    // on top. A failed ASSERT leaves only this lambda, so the test itself runs on.
    auto ask = [&] {
        ClickButton(CExecuteTalkScene::kTitle);
        // Let the box finish its animation before an answer is given.
        Frames(20);
        ASSERT_TRUE(TalkScene()->GetMessageBox()->IsVisible());
        EXPECT_FALSE(TalkScene()->GetMessageBox()->IsAnimating());
        EXPECT_TRUE(talk->IsPushMsgWinButton(CExecuteTalkScene::kTitle));
        EXPECT_EQ(StackKinds().back(), kSceneTalk);
    };
    ask();
    Press(kEsc);
    EXPECT_FALSE(TalkScene()->GetMessageBox()->IsVisible());
    EXPECT_FALSE(talk->IsPushMsgWinButton(CExecuteTalkScene::kTitle));
    // The box is hidden at once after a cancel; these frames let things settle before the question
    // is asked again.
    Frames(20);
    ask();
    ClickAt(kNo[0], kNo[1]);
    EXPECT_FALSE(TalkScene()->GetMessageBox()->IsVisible());
    EXPECT_FALSE(talk->IsPushMsgWinButton(CExecuteTalkScene::kTitle));
    EXPECT_EQ(StackKinds().back(), kSceneTalk);
    Frames(20);
    ask();
    ClickAt(kYes[0], kYes[1]);
    EXPECT_EQ(StackKinds().back(), kSceneClearJumpTitle);
}

TEST_F(TalkSceneTest, QuitAfterTheQuestionStartsTheExitFade) {
    Script("talk.bin", Waiting());
    WriteQuestionBoxes();
    CGameFrameWithScript& frame = StartTalkFrame({"Title", "Exit"});
    frame.GetConfigData().SetConfigData(11, 1);
    frame.CallTalkScene("talk.bin", false, 0, 0);
    Frames(3);
    ClickButton(CExecuteTalkScene::kExit);
    // While the question is open the fade must not have begun; only the yes click starts it.
    EXPECT_FALSE(TalkScene()->IsClosing());
    Frames(20);
    ClickAt(38, 44);
    EXPECT_TRUE(TalkScene()->IsClosing());
    Frames(CExecuteTalkScene::kCloseSteps);
    // At least one close is required, not exactly one, so repeated requests after the fade pass
    // too.
    EXPECT_GE(m_Counting->m_ForceCloses, 1);
}

TEST_F(TalkSceneTest, TheExitFadeBlocksInputAndClosesTheProgramOnceItEnds) {
    Script("talk.bin", Waiting());
    CGameFrameWithScript& frame = StartTalkFrame({"Title", "Exit"});
    frame.GetConfigData().SetConfigData(11, 0);
    frame.CallTalkScene("talk.bin", false, 0, 0);
    Frames(3);
    ClickButton(CExecuteTalkScene::kExit);
    ASSERT_TRUE(TalkScene()->IsClosing());
    EXPECT_FALSE(frame.GetTalkManager(false)->IsPushMsgWinButton(CExecuteTalkScene::kExit));
    // Clicks during the fade do not advance the message.
    for (int i = 0; i < 20; ++i) {
        // Twenty presses against ten messages: if they got through, the script could reach its
        // end. They must also fit inside the fade, since no close is expected yet afterwards.
        Press(kEnter);
    }
    EXPECT_EQ(frame.GetTalkManager(false)->GetCommandControl()->GetScriptName(), "talk.bin");
    EXPECT_FALSE(frame.GetTalkManager(false)->m_ScriptEnded);
    EXPECT_EQ(m_Counting->m_ForceCloses, 0);
    // A full fade length on top of the presses, so the end is reached however many frames those
    // took.
    Frames(CExecuteTalkScene::kCloseSteps);
    EXPECT_GE(m_Counting->m_ForceCloses, 1);
}

TEST_F(TalkSceneTest, NoOpensTheRightClickScreenOnlyWithTheWindowShown) {
    Script("talk.bin", Waiting());
    const struct {
        int setting;
        int32_t kind; // -1: none
    } table[] = {{1, kSceneConfig}, {3, kSceneSave}, {4, kSceneLoad}, {0, -1}, {2, -1}};
    for (const auto& row : table) {
        CGameFrameWithScript& frame = StartTalkFrame({});
        frame.GetConfigData().SetConfigData(8, row.setting);
        frame.CallTalkScene("talk.bin", false, 0, 0);
        Frames(3);
        Press(kEsc);
        const std::vector<int32_t> stack = StackKinds();
        // A kind of -1 means the talk scene stays on top: setting 3 expects kSceneSave, setting 2
        // expects kSceneTalk.
        EXPECT_EQ(stack.back(), row.kind < 0 ? kSceneTalk : row.kind) << row.setting;
        m_Frame.reset();
    }
    // The window hidden by the player: NO brings it back and opens nothing.
    CGameFrameWithScript& frame = StartTalkFrame({});
    // Setting 3 opened the save screen in the table above, so staying in the talk scene here can
    // only come from the hidden window.
    frame.GetConfigData().SetConfigData(8, 3);
    frame.CallTalkScene("talk.bin", false, 0, 0);
    Frames(3);
    frame.GetTalkManager(false)->HideMsgWindowByPlayer();
    Frames(1);
    Press(kEsc);
    EXPECT_EQ(StackKinds().back(), kSceneTalk);
}

TEST_F(TalkSceneTest, APlayViewSceneShowsThePlayViewTalkManager) {
    Script("replay.bin", "ShowMsg \"\" \"one\"\n");
    CGameFrameWithScript& frame = StartTalkFrame({});
    // The true flag makes it a play-view scene, whose script runs in the manager returned by
    // GetTalkManager(true), so the end is looked for there.
    frame.CallTalkScene("replay.bin", true, 0, 0);
    Frames(2);
    ASSERT_NE(TalkScene(), nullptr);
    EXPECT_TRUE(TalkScene()->IsPlayView());
    Press(kEnter);
    Frames(3);
    EXPECT_TRUE(frame.GetTalkManager(true)->m_ScriptEnded);
    EXPECT_EQ(StackKinds(), std::vector<int32_t>{0});
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
