// The script frame against the real scene queue: start-up, its scene factory, every family of scene change
// with the stack records and the pending script, the save thumbnail, the display-mode check and the phase
// window.
#include "engine/gameframe/ExecuteScriptScene.h"
#include "engine/gameframe/GameFrameInnerTaskFactory.h"
#include "engine/gameframe/GameFrameNames.h"
#include "tests/engine/gameframe/FrameFixture.h"
#include "tests/support/LogCapture.h"
#include "tools/talkscript/TalkScript.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

namespace Sample = Test;

using Sample::kBlack;
using Sample::kBlue;
using Sample::kRed;
using Record = GameLibrary::CGameData::SceneData;

// The tests change scenes in two ways: Order goes through the running script, and direct calls go
// to the frame. Both end in the same stack records, pending script and queue. ExpectTop compares
// the whole top record.
class GameFrameWithScriptTest : public Test::FrameTest {
protected:
    static void ExpectTop(CGameFrameWithScript& frame, int32_t kind, const std::string& file,
                          const std::string& function) {
        const Record* top = frame.GetGameData().GetTopScene();
        // The fatal check keeps the lines below from reading a null record. It leaves this helper
        // only; the calling test goes on.
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->kind, kind);
        EXPECT_EQ(top->file, file);
        EXPECT_EQ(top->function, function);
    }
    CExecuteScriptScene* ScriptScene() {
        return dynamic_cast<CExecuteScriptScene*>(m_Frame->GetSceneTaskControl().GetTaskControl().GetTask(0));
    }
};

TEST_F(GameFrameWithScriptTest, WithoutInitIniEverythingIsBuiltAndTheFailureLogged) {
    // Set up before the frame, because the message is logged while the frame is being built.
    CorvelTest::LogCapture log;
    CGameFrameWithScript& frame = StartFrame();
    EXPECT_TRUE(log.Contains("CGameFrameWithScript: cfg\\init.ini cannot be read; the script frame starts "
                             "without its settings"));
    EXPECT_EQ(frame.GetFirstScriptFile(), "scene\\main.txt");
    EXPECT_EQ(frame.GetFirstScriptFunction(), "main");
    EXPECT_EQ(frame.GetEntryPointScriptFile(), "");
    // Without the size keys both sizes are 0, and a capture at such a size is refused.
    EXPECT_FALSE(frame.CaptureSaveThumbnail());
    EXPECT_EQ(Global(0), 1);
    EXPECT_EQ(DrawnAt(4, 4), kRed);
    frame.JumpSystemScene(kSceneConfig, 1, 10);
    // Two frames more than the 10 of the fade. The configuration screen draws nothing here, so the
    // red of main.txt gives way to black.
    Frames(12);
    EXPECT_EQ(DrawnAt(4, 4), kBlack);
}

// Kind 0 gives the script scene, the other kinds below kSceneKindCount give scenes of the frame,
// and negative kinds go to the user factory with the sign turned.
TEST_F(GameFrameWithScriptTest, TheFactoryMakesTheScriptSceneAndHandsNegativeKindsToTheUserFactory) {
    CGameFrameWithScript& frame = MakeFrame();
    // The factory takes file and function from the frame's pending script, so this has to come
    // before Create.
    frame.JumpScriptScene("scene\\second.txt", "scene", 0, 0);
    // The test's own factory, separate from the one the frame uses, so no user factory is set on
    // it yet.
    CGameFrameWithScript_InnerTaskFactory factory(&frame);
    GameBase::ITask* script = factory.Create(kSceneNormal);
    auto* scene = dynamic_cast<CExecuteScriptScene*>(script);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetOwner(), &frame);
    EXPECT_EQ(scene->GetScriptFile(), "scene\\second.txt");
    EXPECT_EQ(scene->GetScriptFunction(), "scene");
    factory.Release(script);
    // A kind at or over kSceneKindCount has to give null, and each scene that is made goes back
    // through Release.
    for (int kind = 1; kind <= 14; ++kind) {
        GameBase::ITask* made = factory.Create(kind);
        EXPECT_EQ(made != nullptr, kind < kSceneKindCount) << kind;
        if (made != nullptr) {
            // The cast is unchecked: it relies on every scene of these kinds being an
            // IExecuteScene.
            EXPECT_EQ(static_cast<IExecuteScene*>(made)->GetOwner(), &frame);
            factory.Release(made);
        }
    }
    // Without a user factory a negative kind gives null and does not fail in another way.
    EXPECT_EQ(factory.Create(-2), nullptr);
    factory.SetUserFactory(&m_User);
    GameBase::ITask* user = factory.Create(-2);
    EXPECT_NE(user, nullptr);
    // Kind -2 reaches the user factory as number 2.
    EXPECT_EQ(m_User.m_Created, std::vector<int>{2});
    // The scene was made by the user factory, and the release has to go back to that same factory,
    // which counts it.
    factory.Release(user);
    EXPECT_EQ(m_User.m_Releases, 1);
}

// A change keeps two things: the record on the stack and the pending script. A jump to a script
// file sets both; a jump to "Normal" replaces the record but leaves the pending script to be run.
TEST_F(GameFrameWithScriptTest, ScriptChangesRecordTheStackAndThePendingScript) {
    CGameFrameWithScript& frame = StartFrame();
    ExpectTop(frame, kSceneNormal, "scene\\main.txt", "main");
    Order("JumpScene", "scene\\second.txt");
    Frames(2);
    ExpectTop(frame, kSceneNormal, "scene\\second.txt", "scene");
    EXPECT_EQ(frame.GetPendingScriptFile(), "scene\\second.txt");
    EXPECT_EQ(frame.GetPendingScriptFunction(), "scene");
    EXPECT_EQ(StackKinds(), std::vector<int32_t>{0});
    EXPECT_EQ(Global(1), 1);
    EXPECT_EQ(DrawnAt(4, 4), kBlue);

    // "Normal" runs the pending script again, and the record forgets its names.
    Order("JumpScene", "Normal");
    Frames(2);
    ExpectTop(frame, kSceneNormal, "", "");
    EXPECT_EQ(frame.GetPendingScriptFile(), "scene\\second.txt");
    // The second start of second.txt, so "Normal" runs the script afresh and does not merely go on
    // with it.
    EXPECT_EQ(Global(1), 2);
}

// Local value 100 is the frame counter of main.txt and global value 0 counts its starts. A fast
// call has to leave the first standing still and the second at 1.
TEST_F(GameFrameWithScriptTest, CallFastKeepsTheCallersSpritesAndScriptStateWhileTheCalledSceneDraws) {
    CGameFrameWithScript& frame = StartFrame();
    Frames(3);
    ASSERT_EQ(Local(100), 5);
    Order("CallFastUserScene", "", 1);
    Frames(2);
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, -1}));
    EXPECT_EQ(DrawnAt(4, 4), Sample::UserSceneFactory::kUserColors[1]);
    // Read only now, after the called scene has taken over, since main.txt still ran while the
    // order was on its way.
    const int32_t stopped = Local(100);
    Frames(5);
    // Suspended: no frame of its own went by.
    EXPECT_EQ(Local(100), stopped);
    frame.ReturnScene(0, 0);
    Frames(2);
    EXPECT_EQ(StackKinds(), std::vector<int32_t>{0});
    // The user scene was removed once by the return, so it does not stay in the queue beneath or
    // beside the caller.
    EXPECT_EQ(m_User.m_Removes, 1);
    EXPECT_EQ(DrawnAt(4, 4), kRed);
    // Counting on from where it stopped, not started again.
    EXPECT_GT(Local(100), stopped);
    EXPECT_EQ(Global(0), 1);
}

// Both scenes are of kind 0, so the stack is 0, 0 and only the file names tell the records apart.
// The caller counts its frames in local value 100 and the called scene in 101.
TEST_F(GameFrameWithScriptTest, AScriptSceneFastCalledFromAScriptSceneRunsOverItAndReturnsToItAsItWas) {
    CGameFrameWithScript& frame = StartFrame();
    Frames(3);
    Order("CallFastScene", "scene\\second.txt");
    Frames(2);
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, 0}));
    ExpectTop(frame, kSceneNormal, "scene\\second.txt", "scene");
    EXPECT_EQ(Global(1), 1);
    EXPECT_EQ(DrawnAt(4, 4), kBlue);
    const int32_t stopped = Local(100);
    const int32_t calledFrames = Local(101);
    Frames(5);
    EXPECT_EQ(Local(100), stopped);
    // Five frames for the called scene and none for the caller, whose count is checked just above.
    EXPECT_EQ(Local(101), calledFrames + 5);
    Order("ReturnScene");
    Frames(2);
    EXPECT_EQ(StackKinds(), std::vector<int32_t>{0});
    EXPECT_EQ(frame.GetSceneTaskControl().GetTaskControl().GetTaskCount(), 1);
    EXPECT_EQ(DrawnAt(4, 4), kRed);
    EXPECT_GT(Local(100), stopped);
    EXPECT_EQ(Global(0), 1);
    // Neither script was started again by the return: each start counter is still 1.
    EXPECT_EQ(Global(1), 1);
}

// Unlike a fast call, a plain call does not keep the caller. The return can only start its script
// again, from the names in the record, so the scene's own state begins anew.
TEST_F(GameFrameWithScriptTest, ACallRemovesTheCallerAndItsReturnRunsThePendingScriptAgain) {
    CGameFrameWithScript& frame = StartFrame();
    Frames(3);
    Order("CallScene", "scene\\second.txt");
    Frames(1);
    // The called script scene is of the same kind: the caller has left for it.
    Frames(1);
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, 0}));
    ExpectTop(frame, kSceneNormal, "scene\\second.txt", "scene");
    EXPECT_EQ(DrawnAt(4, 4), kBlue);
    Order("ReturnScene");
    Frames(2);
    EXPECT_EQ(StackKinds(), std::vector<int32_t>{0});
    // The return has put the caller's names back into the pending place, where second.txt stood
    // during the call.
    EXPECT_EQ(frame.GetPendingScriptFile(), "scene\\main.txt");
    EXPECT_EQ(frame.GetPendingScriptFunction(), "main");
    EXPECT_EQ(Global(0), 2);
    // The counter began again from zero: it had passed 2 before the call, while a resumed scene
    // would have counted on.
    EXPECT_EQ(Local(100), 2);
    EXPECT_EQ(DrawnAt(4, 4), kRed);
}

// Calls add a record, a jump replaces the top one and a return takes it away. The records change
// at once, before any frame has run the queued commands.
TEST_F(GameFrameWithScriptTest, UserAndTalkCallsRecordTheirKindsAndClearEmptiesTheStack) {
    CGameFrameWithScript& frame = StartFrame();
    frame.CallUserScene(2, 0, 0);
    frame.CallTalkScene("talk\\a.txt", true, 0, 0);
    frame.CallFastTalkScene("talk\\b.txt", false, 0, 0);
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, -2, 2, 1}));
    frame.JumpUserScene(3, 0, 0);
    // The jump replaced only the top record, the talk scene 1, by -3; the three beneath are
    // untouched.
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, -2, 2, -3}));
    frame.ReturnScene(0, 0);
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, -2, 2}));
    frame.ClearSceneStack();
    EXPECT_TRUE(StackKinds().empty());
    Frames(1);
    // Clearing the stack did not clear the queue: user scenes 2 and 3 are still made when the
    // frame runs. The talk scenes do not go through the user factory.
    EXPECT_EQ(m_User.m_Created, (std::vector<int>{2, 3}));
}

// The transition is type 1 over 4 frames. The answer is true as soon as the change is queued, and
// seven frames in all are more than enough to see it end.
TEST_F(GameFrameWithScriptTest, IsTransitionHoldsFromTheChangeToTheTransitionsEnd) {
    CGameFrameWithScript& frame = StartFrame();
    EXPECT_FALSE(frame.IsTransition());
    frame.JumpScriptScene("scene\\second.txt", "scene", 1, 4);
    EXPECT_TRUE(frame.IsTransition());
    Frames(1);
    EXPECT_TRUE(frame.IsTransition());
    Frames(6);
    EXPECT_FALSE(frame.IsTransition());
    EXPECT_EQ(DrawnAt(4, 4), kBlue);
}

class GameFrameThumbnailTest : public GameFrameWithScriptTest {
protected:
    // Reads one pixel of the thumbnail, which has to be created and to have 32 bits a pixel. Rows
    // are reached through the pitch, as they may be longer than the width. The alpha byte is set
    // to 0xFF so that only the colour counts in a comparison.
    uint32_t ThumbnailAt(int x, int y) {
        Base::Graphics::Graphics2D::CDIB& image = m_Frame->GetSaveThumbnail();
        const uint8_t* row = image.GetBits() + static_cast<ptrdiff_t>(y) * image.GetPitch();
        return reinterpret_cast<const uint32_t*>(row)[x] | 0xFF000000;
    }
};

// The capture is part of the call itself: the thumbnail is there before the next frame, while the
// script scene is still on the screen.
TEST_F(GameFrameThumbnailTest, EnteringAMenuFromAScriptSceneCapturesItAtTheConfiguredSize) {
    CGameFrameWithScript& frame = StartFrame({"SaveSmallImageSizeW 32", "SaveSmallImageSizeH 24"});
    frame.CallSystemScene(kSceneSave, 0, 0);
    ASSERT_TRUE(frame.GetSaveThumbnail().IsCreated());
    EXPECT_EQ(frame.GetSaveThumbnail().GetSize().cx, 32);
    EXPECT_EQ(frame.GetSaveThumbnail().GetSize().cy, 24);
    // The 32 x 24 square of a 128 x 96 screen is the top-left 8 x 6 of the thumbnail.
    EXPECT_EQ(ThumbnailAt(0, 0), kRed);
    // The pixel at 7, 5 is the last inside the scaled square and 8, 6 lies just beyond its corner,
    // so a wrong scale would show in one of them.
    EXPECT_EQ(ThumbnailAt(7, 5), kRed);
    EXPECT_EQ(ThumbnailAt(8, 6), kBlack);
    EXPECT_EQ(ThumbnailAt(31, 23), kBlack);
    // The screen itself is drawn as before.
    EXPECT_EQ(DrawnAt(4, 4), kRed);
}

// Red in the thumbnail stands for the first capture, from main.txt. The scene is later changed to
// the blue one, so any capture after that would turn the pixel blue.
TEST_F(GameFrameThumbnailTest, OnlyAChangeFromOutsideTheMenusIntoThemCaptures) {
    CGameFrameWithScript& frame = StartFrame({"SaveSmallImageSizeW 32", "SaveSmallImageSizeH 24"});
    frame.CallFastSystemScene(kSceneSave, 0, 0);
    Frames(1);
    ASSERT_EQ(ThumbnailAt(0, 0), kRed);
    // From the save screen (which shows nothing yet) into the configuration: no new capture.
    frame.CallSystemScene(kSceneConfig, 0, 0);
    Frames(1);
    EXPECT_EQ(ThumbnailAt(0, 0), kRed);
    // Leaves the menus: with the stack empty and a script scene running, a menu kind would capture
    // again.
    frame.ClearSceneStack();
    frame.JumpScriptScene("scene\\second.txt", "scene", 0, 0);
    Frames(1);
    // Kinds outside 3 to 9, and user numbers other than -3 to -9, capture nothing.
    frame.CallFastUserScene(1, 0, 0);
    frame.CallSystemScene(kSceneScriptTool, 0, 0);
    frame.JumpSystemScene(kSceneTalk, 0, 0);
    // Still red although the screen is blue by now, so none of the three changes captured.
    EXPECT_EQ(ThumbnailAt(0, 0), kRed);
    // The changes wait for the next frame: the second scene still shows.
    frame.JumpUserScene(-9, 0, 0);
    // User number -9 is recorded with its sign turned, as kind 9, which is in the range of the
    // menus. The change comes from the talk scene, outside that range, so it captures.
    EXPECT_EQ(ThumbnailAt(0, 0), kBlue);
}

TEST_F(GameFrameThumbnailTest, ASizeBelowOneCapturesNothing) {
    // The first list leaves the height out and the second sets it to 0; both end as a height of 0
    // with a valid width.
    for (const auto& lines : {std::vector<std::string>{"SaveSmallImageSizeW 32"},
                              std::vector<std::string>{"SaveSmallImageSizeW 32", "SaveSmallImageSizeH 0"}}) {
        CGameFrameWithScript& frame = StartFrame(lines);
        // From a script scene into a menu, which would capture at a valid size, so only the size
        // stops it.
        frame.CallSystemScene(kSceneConfig, 0, 0);
        EXPECT_FALSE(frame.GetSaveThumbnail().IsCreated());
        EXPECT_FALSE(frame.CaptureSaveThumbnail());
    }
}

// A window whose display mode the test sets; it counts the switches asked of it.
class ModeWindow : public Base::Graphics::Graphics3D::CTestWindow {
public:
    // Notes the request and reports success but leaves m_Bits alone, so the window goes on
    // reporting the mode the test gave it.
    bool SetFullScreen(int bits) override {
        m_Switches.push_back(bits);
        return true;
    }
    int GetFullScreenBits() override { return m_Bits; }

    int m_Bits = 0;
    std::vector<int> m_Switches;
};

// Counts the notifications, so that a test can tell one per change from one per frame.
class CountingListener : public GameLibrary::INotifyUpdateConfig {
public:
    void OnUpdateConfig(const GameLibrary::CConfigData&) override { ++m_Calls; }
    int m_Calls = 0;
};

// Setting 0 holds the window's bits. Each frame brings a changed window mode into the setting, and
// ApplyConfig works the other way, from the setting to the window.
TEST_F(GameFrameWithScriptTest, EachFrameCopiesTheWindowsDisplayModeIntoTheSettingsWhenItChanged) {
    CGameFrameWithScript& frame = StartFrame();
    ModeWindow window;
    CountingListener listener;
    frame.SetWindow(&window);
    frame.AddNotifyUpdateConfig(&listener);
    // Made equal to the window's 0 bits, so the first two frames find no difference and tell no
    // listener.
    frame.GetConfigData().SetConfigData(0, 0);
    Frames(2);
    EXPECT_EQ(listener.m_Calls, 0);
    window.m_Bits = 32;
    Frames(1);
    EXPECT_EQ(frame.GetConfigData().GetConfigData(0), 32);
    EXPECT_EQ(listener.m_Calls, 1);
    // The setting is 32 by now like the window, so further frames notify nobody.
    Frames(3);
    EXPECT_EQ(listener.m_Calls, 1);
    // Following the window must not switch it: the copy goes into the setting only.
    EXPECT_TRUE(window.m_Switches.empty());
    // A setting that differs from the window switches it.
    frame.GetConfigData().SetConfigData(0, 16);
    frame.ApplyConfig();
    // The setting 16 differs from the window's 32, so the window is asked for 16 once, and the
    // listener hears of it too.
    EXPECT_EQ(window.m_Switches, std::vector<int>{16});
    EXPECT_EQ(listener.m_Calls, 2);
    frame.RemoveNotifyUpdateConfig(&listener);
}

// The value is an index into the phase names, read anew at each call. With three names 2 is the
// last filled one; 3 and 199 are empty slots, 200 and -1 lie outside the list.
TEST_F(GameFrameWithScriptTest, LocalSystemData6SelectsThePhaseWindowPicture) {
    CGameFrameWithScript& frame = StartFrame({"#PhaseWinFilename", "ph\\a.bmp", "ph\\b.bmp", "ph\\c.bmp",
                                              "##", "PhaseWinPosX 30", "PhaseWinPosY 8"});
    const std::pair<int, const char*> cases[] = {{0, "ph\\a.bmp"}, {2, "ph\\c.bmp"}, {3, ""},
                                                 {199, ""},        {200, ""},        {-1, ""}};
    for (const auto& [index, name] : cases) {
        frame.GetGameData().SetLocalSystemData(6, index);
        EXPECT_EQ(frame.GetPhaseWinFilename(), name) << index;
    }
    EXPECT_EQ(frame.GetPhaseWinPosX(), 30);
    EXPECT_EQ(frame.GetPhaseWinPosY(), 8);
}

// Neither the mouse nor the game keys alone are enough: the managers are made when the second of
// the two arrives. One of them is for the play view.
TEST_F(GameFrameWithScriptTest, TheTalkManagersComeOnceTheMouseAndTheGameKeysAreKnownAndShowThePhaseWindow) {
    // This test builds its frame by hand to control the order of the two calls, so it writes the
    // settings itself, before the constructor reads them.
    m_Folder.Write("cfg/init.ini", "#PhaseWinFilename\r\nph\\a.bmp\r\nph\\b.bmp\r\nph\\c.bmp\r\n##\r\n");
    CGameFrameWithScript frame;
    frame.SetMouse(&m_Mouse);
    EXPECT_EQ(frame.GetTalkManager(false), nullptr);
    frame.SetVirtualKey(&m_VirtualKey);
    GameLibrary::CTalkManager* normal = frame.GetTalkManager(false);
    GameLibrary::CTalkManager* playView = frame.GetTalkManager(true);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(playView, nullptr);
    EXPECT_FALSE(normal->IsPlayView());
    EXPECT_TRUE(playView->IsPlayView());
    EXPECT_EQ(normal->GetPhaseWindowName(), "ph\\a.bmp");
    EXPECT_EQ(playView->GetPhaseWindowName(), "ph\\a.bmp");
    // Setting the mouse again keeps the managers already made; pointers to them stay good.
    frame.SetMouse(&m_Mouse);
    EXPECT_EQ(frame.GetTalkManager(false), normal);
    frame.GetGameData().SetLocalSystemData(6, 2);
    // A changed index does not reach the managers by itself: this call carries the new name to
    // both.
    frame.UpdatePhaseWindow();
    EXPECT_EQ(normal->GetPhaseWindowName(), "ph\\c.bmp");
    EXPECT_EQ(playView->GetPhaseWindowName(), "ph\\c.bmp");
    frame.GetGameData().SetLocalSystemData(6, 300);
    frame.UpdatePhaseWindow();
    // Index 300 is beyond the 200 slots, so the name becomes empty and the old picture is not
    // kept.
    EXPECT_EQ(normal->GetPhaseWindowName(), "");
}

// The flag picks the manager: true gives the script to the play-view one and false to the normal
// one. Each keeps its own script name.
TEST_F(GameFrameWithScriptTest, ATalkCallStartsTheChosenTalkManagersScript) {
    for (const char* name : {"replay.bin", "story.bin"}) {
        // The managers read compiled scripts, so the text is compiled here and stored under the
        // name the call uses.
        std::string bytes;
        std::string error;
        ASSERT_TRUE(Tools::TalkScript::Compile("start\nShowMsg \"\" \"one\"\n", name, &bytes, &error))
            << error;
        m_Folder.Write(name, bytes);
    }
    CGameFrameWithScript& frame = StartFrame();
    frame.CallTalkScene("replay.bin", true, 0, 0);
    EXPECT_EQ(frame.GetTalkManager(true)->GetScriptName(), "replay.bin");
    // The first call must not touch the other manager, whose script name is still empty.
    EXPECT_EQ(frame.GetTalkManager(false)->GetScriptName(), "");
    frame.CallFastTalkScene("story.bin", false, 0, 0);
    EXPECT_EQ(frame.GetTalkManager(false)->GetScriptName(), "story.bin");
    frame.StopAllSound();
}

// Nothing saves explicitly: destroying the frame writes both files, and a second frame reads the
// value back.
TEST_F(GameFrameWithScriptTest, TheFramesEndSavesTheSettings) {
    StartFrame().GetConfigData().SetGlobalData(5, 55);
    // The files are looked for only after this, as they are written by the frame's destructor.
    m_Frame.reset();
    EXPECT_TRUE(std::filesystem::exists(m_Data.Host() / "Corvel" / "save" / "cfg.sav"));
    EXPECT_TRUE(std::filesystem::exists(m_Data.Host() / "Corvel" / "save" / "read.sav"));
    CGameFrameWithScript& again = MakeFrame();
    // The new frame never set this value, so 55 has come through the saved file.
    EXPECT_EQ(again.GetConfigData().GetGlobalData(5), 55);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
