// The frame's 24 script functions: scene changes by name, typed arguments, the stores at their bounds.
#include "tests/engine/gameframe/FrameFixture.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

namespace Sample = Test;

// Each test hands RunScript a script text whose function "scene" calls the frame's functions.
// Results come back by two ways: values the script passes to Out are read by name from the host,
// and effects on the frame are read from its stores, stack records and command queue.
class GameFrameFunctionsTest : public Test::FrameTest {
protected:
    // Runs the text's function "scene" with the frame's functions bound beside the library's.
    Sample::ScriptHost& RunScript(const std::string& text) {
        // The host works with the frame's texture pool, so a frame has to exist before this line.
        // A second call replaces the host of the first.
        m_Host = std::make_unique<Sample::ScriptHost>(&m_Frame->GetTexturePool());
        // The binder is set before Start so that the functions are there when the script runs. It
        // captures this fixture and reaches the frame through m_Frame at the time of the call.
        m_Host->m_Bind = [this](GameBase::CSquirrel& sq) { m_Frame->RegisterFunctions(sq); };
        m_Folder.Write("probe.nut", text);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function returns a reference.
        EXPECT_TRUE(m_Host->Start(m_Folder.Windows("probe.nut")));
        return *m_Host;
    }
    void TearDown() override {
        // The host refers to the frame's texture pool and its binder to m_Frame, so it is
        // destroyed before the base class takes down its own part.
        m_Host.reset();
        FrameTest::TearDown();
    }

    std::unique_ptr<Sample::ScriptHost> m_Host;
};

// No frame runs after the script, so the queue still holds each command in the order of the calls.
// Each of the nine changes leaves two: the change itself, then its transition with type and frame
// count.
TEST_F(GameFrameFunctionsTest, SceneFunctionsTakeKindNamesOrScriptFilesAndTransitionNames) {
    CGameFrameWithScript& frame = StartFrame();
    GameBase::CSceneTaskControl& queue = frame.GetSceneTaskControl();
    // A path passes through two levels of escapes: four backslashes here are two in the script
    // text and one in the string the function gets.
    RunScript("function scene() { JumpScene(\"scene\\\\second.txt\", \"Trans_Fade\", 30);"
              " CallScene(\"Save\", \"Trans_Flush\", 12); CallFastScene(\"scene\\\\once.txt\", \"Fade\", 5);"
              " CallUserScene(2, \"Trans_Wave3\", 7); CallFastUserScene(3, \"Trans_None\", 1);"
              " JumpUserScene(1, \"Trans_Zoom3\", 2); CallTalkScene(\"t.txt\", true, \"Trans_Fade\", 3);"
              " CallFastTalkScene(\"t.txt\", false, \"Trans_Fade\", 4); ReturnScene(\"Trans_Blur1\", 9);"
              " Out(\"transition\", IsTransition()); }");
    using GameBase::SceneCommand;
    // Columns are code, kinds, transition type and frames. A script file is kind 0, user scene 2
    // becomes -2, and a talk scene is 2 with the play-view flag and 1 without. "Fade" is no
    // transition name and gives 0, while "Trans_Flush" gives -1.
    const std::vector<std::tuple<int32_t, std::vector<int32_t>, int32_t, int32_t>> expected = {
        {GameBase::kSceneJump, {0}, 0, 0},      {GameBase::kSceneTransition, {}, 1, 30},
        {GameBase::kSceneCall, {7}, 0, 0},      {GameBase::kSceneTransition, {}, -1, 12},
        {GameBase::kSceneCallFast, {0}, 0, 0},  {GameBase::kSceneTransition, {}, 0, 5},
        {GameBase::kSceneCall, {-2}, 0, 0},     {GameBase::kSceneTransition, {}, 14, 7},
        {GameBase::kSceneCallFast, {-3}, 0, 0}, {GameBase::kSceneTransition, {}, 0, 1},
        {GameBase::kSceneJump, {-1}, 0, 0},     {GameBase::kSceneTransition, {}, 53, 2},
        {GameBase::kSceneCall, {2}, 0, 0},      {GameBase::kSceneTransition, {}, 1, 3},
        {GameBase::kSceneCallFast, {1}, 0, 0},  {GameBase::kSceneTransition, {}, 1, 4},
        {GameBase::kSceneReturn, {}, 0, 0},     {GameBase::kSceneTransition, {}, 38, 9},
    };
    // A fatal check, since the loop below indexes the queue by the size of the expected list.
    ASSERT_EQ(queue.m_Commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const SceneCommand& command = queue.m_Commands[i];
        EXPECT_EQ(std::tie(command.code, command.kinds, command.type, command.frames), expected[i]) << i;
    }
    // The script asks before any frame has run, so a change that is only queued already counts as
    // a transition.
    EXPECT_EQ(m_Host->Out("transition"), "true");
    // Second (jump), Save, once, -2, -3 replaced by -1, 2, 1, then 1 popped: the talk record below it
    // names no script.
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, 7, 0, -2, -1, 2}));
    EXPECT_EQ(frame.GetPendingScriptFile(), "");
    EXPECT_EQ(frame.GetPendingScriptFunction(), "");
}

// A wrong type does not stop the call; only that argument is replaced. SetGlobalData(1.0, 7)
// therefore writes 7 to index 0, and GetGlobalData("1") reads index 0 and gives the same 7.
TEST_F(GameFrameFunctionsTest, ArgumentsOfAnotherTypeReadAsZeroFalseOrEmpty) {
    CGameFrameWithScript& frame = StartFrame();
    RunScript("function scene() { SetGlobalData(1, 2.5); SetGlobalData(1.0, 7); SetGlobalString(2, 5);"
              " SetLocalSenarioData(\"3\", 9); Out(\"get\", GetGlobalData(\"1\"));"
              " CallTalkScene(\"t.txt\", 1, 5, 10); JumpScene(4, \"Trans_Fade\", 2.0); }");
    EXPECT_EQ(Global(1), 0);
    EXPECT_EQ(Global(0), 7);
    EXPECT_EQ(m_Host->Out("get"), "7");
    EXPECT_EQ(frame.GetConfigData().GetGlobalString(2), "");
    // Only the index had the wrong type here: "3" reads as 0, and the integer 9 arrives unchanged.
    EXPECT_EQ(frame.GetGameData().GetLocalSenarioData(0), 9);
    // The play-view flag as an integer is false, the transition as an integer none; a scene that is no
    // text is an empty script file name.
    EXPECT_EQ(StackKinds(), (std::vector<int32_t>{0, 0}));
    const auto& commands = frame.GetSceneTaskControl().m_Commands;
    // Two changes give four commands, so the transitions stand at 1 and 3. The first keeps its
    // integer 10 as frames; the second loses 2.0, a float, and gets 0.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[1].type, 0);
    EXPECT_EQ(commands[1].frames, 10);
    EXPECT_EQ(commands[3].type, 1);
    EXPECT_EQ(commands[3].frames, 0);
    EXPECT_EQ(frame.GetPendingScriptFile(), "");
    // The file name is empty, but the function name is still the default for a script scene.
    EXPECT_EQ(frame.GetPendingScriptFunction(), "scene");
}

// The script is built from the table: for each store it sets and reads back the last index, the
// one after it and -1. Out names join store and index, such as "GlobalData9999", "GlobalData10000"
// and "GlobalData-1".
TEST_F(GameFrameFunctionsTest, EachStoreKeepsItsRangeAndIgnoresIndicesBeyond) {
    StartFrame();
    struct Store {
        const char* name;
        int last;
        const char* value;
    };
    // The value is a script literal, so texts carry their own quotes. A text has to be one
    // character long, because the check below takes just the character after the quote.
    const Store stores[] = {
        {"GlobalData", 9999, "41"},
        {"GlobalString", 999, "\"g\""},
        {"ConfigData", 999, "42"},
        {"LocalSystemData", 9999, "43"},
        {"LocalSenarioData", 9999, "44"},
        {"LocalSystemString", 9999, "\"s\""},
        {"LocalSenarioString", 999, "\"n\""},
    };
    std::string text = "function scene() {";
    for (const Store& store : stores) {
        // The last index goes first, so a store that clamped 10000 to 9999 would give back the
        // stored value at the index beyond and fail.
        for (const int index : {store.last, store.last + 1, -1}) {
            const std::string at = std::to_string(index);
            text += std::string(" Set") + store.name + "(" + at + ", " + store.value + ");";
            text += std::string(" Out(\"") + store.name + at + "\", Get" + store.name + "(" + at + "));";
        }
    }
    Sample::ScriptHost& host = RunScript(text + " }");
    for (const Store& store : stores) {
        const bool isText = store.value[0] == '"';
        const std::string stored = isText ? std::string(store.value + 1, 1) : store.value;
        // An index outside the range reads like an entry never set: "0" for numbers and an empty
        // text for strings.
        const std::string none = isText ? "" : "0";
        EXPECT_EQ(host.Out(store.name + std::to_string(store.last)), stored) << store.name;
        EXPECT_EQ(host.Out(store.name + std::to_string(store.last + 1)), none) << store.name;
        EXPECT_EQ(host.Out(store.name + std::string("-1")), none) << store.name;
    }
}

class CountingListener : public GameLibrary::INotifyUpdateConfig {
public:
    void OnUpdateConfig(const GameLibrary::CConfigData&) override { ++m_Calls; }
    int m_Calls = 0;
};

// The script's setter writes the store directly. The value is visible at once to script and frame,
// yet the listener's count stays at 0.
TEST_F(GameFrameFunctionsTest, SetConfigDataChangesTheValueWithoutTellingTheListeners) {
    CGameFrameWithScript& frame = StartFrame();
    CountingListener listener;
    frame.AddNotifyUpdateConfig(&listener);
    RunScript("function scene() { SetConfigData(4, 100); Out(\"speed\", GetConfigData(4)); }");
    EXPECT_EQ(m_Host->Out("speed"), "100");
    EXPECT_EQ(frame.GetConfigData().GetConfigData(4), 100);
    EXPECT_EQ(listener.m_Calls, 0);
    // The listener is a local and the frame lives on after the test body, so it is taken off the
    // list before it goes out of scope.
    frame.RemoveNotifyUpdateConfig(&listener);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
