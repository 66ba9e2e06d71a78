// Saving and loading a slot: the round trip, the record of the save or load screen, the scene rebuild, and
// slots that do not load.
#include "engine/gameframe/GameFrameNames.h"
#include "tests/engine/gameframe/FrameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

namespace Sample = Test;

// Both helpers name the same file in the save folder: Slot in the Windows form the frame takes,
// SlotHost in the host's form for standard streams.
class GameFrameSaveDataTest : public Test::FrameTest {
protected:
    std::string Slot(const std::string& name) { return m_Data.Windows("save\\" + name); }
    std::string SlotHost(const std::string& name) { return (m_Data.Host() / "save" / name).string(); }
};

// The stack at the save is 0, 7: the script scene with the save screen on top. After the load it
// is 0 alone, and the queue is to start that scene again.
TEST_F(GameFrameSaveDataTest, ASlotSavedFromTheSaveScreenBringsItsScriptSceneBackAfterAFade) {
    CGameFrameWithScript& frame = StartFrame();
    frame.JumpScriptScene("scene\\second.txt", "scene", 0, 0);
    // Runs the jump, so that second.txt is the scene on show and has counted its start in global
    // value 1.
    Frames(1);
    frame.GetGameData().SetLocalSenarioData(20, 1234);
    frame.GetGameData().SetLocalSystemString(3, "kept");
    frame.GetTalkManager(false)->SetSkipMode(true);
    frame.CallFastSystemScene(kSceneSave, 0, 0);
    Frames(1);
    ASSERT_TRUE(frame.SaveData(Slot("s01.sav")));
    // The save is dated.
    EXPECT_GE(frame.GetGameData().GetLocalSystemData(0), 2000);

    EXPECT_TRUE(frame.GetGameData().GetTalkManagerData().m_SkipMode);
    // The live values are changed after the save, so the old ones can only come back from the
    // slot. The skip mode is tested the same way.
    frame.GetGameData().SetLocalSenarioData(20, 0);
    frame.GetTalkManager(false)->SetSkipMode(false);
    frame.CallSystemScene(kSceneLoad, 0, 0);
    Frames(1);
    // Taken before the load, because global value 1 counts each start of second.txt and the check
    // below needs the difference.
    const int32_t secondStarts = Global(1);
    ASSERT_TRUE(frame.LoadData(Slot("s01.sav")));
    EXPECT_EQ(frame.GetGameData().GetLocalSenarioData(20), 1234);
    EXPECT_EQ(frame.GetGameData().GetLocalSystemString(3), "kept");
    EXPECT_TRUE(frame.GetTalkManager(false)->IsSkipMode());
    EXPECT_EQ(StackKinds(), std::vector<int32_t>{0});
    EXPECT_EQ(frame.GetPendingScriptFile(), "scene\\second.txt");
    EXPECT_EQ(frame.GetPendingScriptFunction(), "scene");
    const auto& commands = frame.GetSceneTaskControl().m_Commands;
    // The whole stack is rebuilt by a single call command that carries the list of kinds, followed
    // by one transition: type 1, the fade, over 40 frames.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].code, GameBase::kSceneCall);
    EXPECT_EQ(commands[0].kinds, std::vector<int32_t>{0});
    EXPECT_EQ(commands[1].code, GameBase::kSceneTransition);
    EXPECT_EQ(commands[1].type, 1);
    EXPECT_EQ(commands[1].frames, 40);
    // Two frames more than the fade's 40, so that the new scene is started and drawn without the
    // transition.
    Frames(42);
    EXPECT_EQ(Global(1), secondStarts + 1);
    EXPECT_EQ(DrawnAt(4, 4), Sample::kBlue);
}

// Saves with three records, 0, 0, 7, and loads two. The scene below the top exists after the load
// as well, so a return has somewhere to go.
TEST_F(GameFrameSaveDataTest, ASlotSavedOverAFastCalledScriptSceneLoadsTheSameStackAndReturnsBeneathIt) {
    CGameFrameWithScript& frame = StartFrame();
    frame.CallFastScriptScene("scene\\second.txt", "scene", 0, 0);
    Frames(1);
    ASSERT_EQ(DrawnAt(4, 4), Sample::kBlue);
    frame.CallFastSystemScene(kSceneSave, 0, 0);
    Frames(1);
    ASSERT_TRUE(frame.SaveData(Slot("s04.sav")));
    // A copy, not a reference: the returns and the load below change the frame's own stack.
    const auto saved = frame.GetGameData().GetSceneStack();
    // The first return drops the save screen and the second drops second.txt, so the load starts
    // from a stack that differs from the saved one.
    frame.ReturnScene(0, 0);
    frame.ReturnScene(0, 0);
    Frames(1);
    frame.CallFastSystemScene(kSceneLoad, 0, 0);
    Frames(1);
    const int32_t mainStarts = Global(0);
    const int32_t secondStarts = Global(1);
    ASSERT_TRUE(frame.LoadData(Slot("s04.sav")));
    const auto& loaded = frame.GetGameData().GetSceneStack();
    ASSERT_EQ(loaded.size(), 2u);
    // Three, because SaveData leaves the live stack alone; the save screen's record is still in
    // this copy and only the first two are compared.
    ASSERT_EQ(saved.size(), 3u);
    for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].kind, saved[i].kind) << i;
        EXPECT_EQ(loaded[i].file, saved[i].file) << i;
        EXPECT_EQ(loaded[i].function, saved[i].function) << i;
    }
    Frames(42);
    EXPECT_EQ(Global(1), secondStarts + 1);
    EXPECT_EQ(DrawnAt(4, 4), Sample::kBlue);
    // The scene the save was made over returns to the one beneath it, which starts again from its record.
    Order("ReturnScene");
    Frames(2);
    EXPECT_EQ(StackKinds(), std::vector<int32_t>{0});
    EXPECT_EQ(Global(0), mainStarts + 1);
    // A single task is left, so the returned scene has been removed and the one beneath was not
    // made twice.
    EXPECT_EQ(frame.GetSceneTaskControl().GetTaskControl().GetTaskCount(), 1);
    EXPECT_EQ(DrawnAt(4, 4), Sample::kRed);
}

// The stack at the save is 0, -2, 0, 8, and the 8 of the load screen is not brought back. No frame
// runs in this test, so everything is read from the records and the queue.
TEST_F(GameFrameSaveDataTest, ALoadRecordOnTopIsDroppedAndTheRecordsAreListedFromTheTop) {
    CGameFrameWithScript& frame = StartFrame();
    frame.CallUserScene(2, 0, 0);
    frame.CallScriptScene("scene\\once.txt", "scene", 0, 0);
    frame.CallSystemScene(kSceneLoad, 0, 0);
    ASSERT_TRUE(frame.SaveData(Slot("s02.sav")));
    frame.ClearSceneStack();
    frame.GetSceneTaskControl().m_Commands.clear();
    // Puts another script in the pending place and new commands in the queue, so that both have to
    // be replaced by the load.
    frame.JumpScriptScene("scene\\second.txt", "scene", 0, 0);
    ASSERT_TRUE(frame.LoadData(Slot("s02.sav")));
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, -2, 0}));
    EXPECT_EQ(frame.GetPendingScriptFile(), "scene\\once.txt");
    const auto& commands = frame.GetSceneTaskControl().m_Commands;
    // Only the load's call and transition remain: what the jump had queued is gone.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kinds, (std::vector<int32_t>{0, -2, 0}));
}

// With no record there is nothing to start, so the data is replaced while the queue and the
// pending script stay as they are.
TEST_F(GameFrameSaveDataTest, AnEmptySceneStackLoadsTheDataButChangesNoScene) {
    CGameFrameWithScript& frame = StartFrame();
    frame.ClearSceneStack();
    frame.GetGameData().SetLocalSystemData(50, 5);
    ASSERT_TRUE(frame.SaveData(Slot("s03.sav")));
    frame.JumpScriptScene("scene\\second.txt", "scene", 0, 0);
    // Runs the jump, which empties the queue; otherwise its commands would still be there for the
    // check after the load.
    Frames(1);
    frame.GetGameData().SetLocalSystemData(50, 6);
    ASSERT_TRUE(frame.LoadData(Slot("s03.sav")));
    EXPECT_EQ(frame.GetGameData().GetLocalSystemData(50), 5);
    EXPECT_TRUE(StackKinds().empty());
    EXPECT_TRUE(frame.GetSceneTaskControl().m_Commands.empty());
    EXPECT_EQ(frame.GetPendingScriptFile(), "scene\\second.txt");
    // second.txt is still drawn although the stack has no record of it: the records do not drive
    // the running scene.
    Frames(1);
    EXPECT_EQ(DrawnAt(4, 4), Sample::kBlue);
}

// The failing slots are a missing file, half a file, one with altered bytes and an empty one. None
// of them may change the data, the talk manager, the stack or the queue.
TEST_F(GameFrameSaveDataTest, ASlotThatDoesNotLoadLeavesTheGameAsItWas) {
    CGameFrameWithScript& frame = StartFrame();
    frame.GetGameData().SetLocalSystemData(50, 5);
    ASSERT_TRUE(frame.SaveData(Slot("good.sav")));
    // Read in binary so that every byte is kept, inside a lambda so that the stream is closed at
    // its end.
    const std::string good = [&] {
        std::ifstream in(SlotHost("good.sav"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // Makes certain that the loop below, which begins at byte 8, has bytes to alter.
    ASSERT_GT(good.size(), 16u);
    std::string corrupt = good;
    // Alters every third byte from offset 8: 8, 11, 14 and so on. An XOR with a value other than
    // zero changes each byte it touches, and the length stays the same.
    for (size_t i = 8; i < corrupt.size(); i += 3) {
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    }
    m_Data.Write("save/truncated.sav", good.substr(0, good.size() / 2));
    m_Data.Write("save/corrupt.sav", corrupt);
    m_Data.Write("save/empty.sav", "");

    // The state now differs from the good slot in the value, the auto mode and the stack, so a
    // load that failed halfway would show.
    frame.GetGameData().SetLocalSystemData(50, 6);
    frame.GetTalkManager(false)->SetAutoMode(true);
    frame.CallUserScene(1, 0, 0);
    const size_t commands = frame.GetSceneTaskControl().m_Commands.size();
    for (const char* name : {"missing.sav", "truncated.sav", "corrupt.sav", "empty.sav"}) {
        // A new capture for each slot, so the message of one cannot pass for the next.
        CorvelTest::LogCapture log;
        EXPECT_FALSE(frame.LoadData(Slot(name))) << name;
        EXPECT_TRUE(log.Contains("CGameFrameWithScript::LoadData() " + Slot(name) +
                                 " cannot be loaded; the game goes on as it was"))
            << name;
        EXPECT_EQ(frame.GetGameData().GetLocalSystemData(50), 6) << name;
        EXPECT_TRUE(frame.GetTalkManager(false)->IsAutoMode()) << name;
        EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, -1})) << name;
        EXPECT_EQ(frame.GetSceneTaskControl().m_Commands.size(), commands) << name;
    }
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
