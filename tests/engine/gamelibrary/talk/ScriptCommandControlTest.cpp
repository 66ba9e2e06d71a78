// The command control: loading compiled talk scripts, running them and walking their clicks, on scripts the
// talk-script compiler writes from text.
#include "engine/gamelibrary/talk/ScriptCommandControl.h"

#include "engine/base/auxiliary/DebugWindow.h"
#include "engine/base/file/PakBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tools/talkscript/TalkScript.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>
#include <map>
#include <set>

namespace QuonGameSDK4th::GameLibrary {
namespace {

// One recording command object for every id: Execute answers a result per key (1 when none is set) and may
// run a hook first; Evaluate answers per key (0 when none is set); ids in m_Missing have no object.
class CRecordingCommands : public IScriptTranslatorFactory, public IScriptTranslator {
public:
    IScriptTranslator* Create(int id) override {
        m_CreatedIds.push_back(id);
        return m_Missing.contains(id) ? nullptr : this;
    }
    void Release(IScriptTranslator* translator) override {
        EXPECT_EQ(translator, this);
        ++m_Released;
    }
    int Execute(const ScriptCommand& command) override {
        m_Executed.push_back(command.key);
        if (const auto hook = m_Hooks.find(command.key); hook != m_Hooks.end()) {
            hook->second();
        }
        const auto result = m_Results.find(command.key);
        return result != m_Results.end() ? result->second : 1;
    }
    int Evaluate(const ScriptCommand& command) override {
        m_Evaluated.push_back(command.key);
        const auto answer = m_Answers.find(command.key);
        return answer != m_Answers.end() ? answer->second : 0;
    }

    std::map<uint32_t, int> m_Results;
    std::map<uint32_t, int> m_Answers;
    std::map<uint32_t, std::function<void()>> m_Hooks;
    std::set<int> m_Missing;
    std::vector<int> m_CreatedIds;
    std::vector<uint32_t> m_Executed;
    std::vector<uint32_t> m_Evaluated;
    int m_Released = 0;
};

// The control's own messages, without the walk's trace (written once a test has shown the debug window).
std::vector<std::string> Errors(CorvelTest::LogCapture& log) {
    std::vector<std::string> errors;
    for (const std::string& line : log.Lines()) {
        if (line.starts_with("CScriptCommandControl::")) {
            errors.push_back(line);
        }
    }
    return errors;
}

class ScriptCommandControlTest : public ::testing::Test {
protected:
    // Compiles the text form into the test's folder as name.
    std::string Write(const std::string& text, const std::string& name = "scene.bin") {
        std::string bytes, error;
        EXPECT_TRUE(Tools::TalkScript::Compile(text, name, &bytes, &error)) << error;
        m_Folder.Write(name, bytes);
        return m_Folder.Windows(name);
    }
    bool Load(const std::string& text) { return m_Control.Load(Write(text)); }
    bool Run() { return m_Control.Execute(m_Key); }

    void ExpectEmpty() {
        EXPECT_EQ(m_Control.GetScriptName(), "");
        EXPECT_EQ(m_Control.GetCurrentKey(), 0u);
        EXPECT_EQ(m_Control.FindCommand(1), nullptr);
        EXPECT_EQ(m_Control.GetTotalClickCount(), 0);
        EXPECT_EQ(m_Control.m_ClickCount, 0);
        EXPECT_FALSE(Run());
    }

    CorvelTest::TempFolder m_Folder;
    CRecordingCommands m_Commands;
    CScriptCommandControl m_Control{&m_Commands};
    uint32_t m_Key = 0;
};

TEST_F(ScriptCommandControlTest, TheMagicIsComparedAsAStringAndAFailedLoadLeavesTheControlEmpty) {
    const struct {
        const char* header;
        bool loads;
    } cases[] = {
        {"", true},
        {"magic \"QUONSDK_ADVSCRIPT2\"", true},
        {"magic \"QUONSDK_ADVSCRIPT\"", false},
        {"magic \"QUONSDK_ADVSCRIPT2X\"", false}, // 19 bytes, no NUL
        {"magic \"quonsdk_advscript2\"", false},
        {"magic <51 55 4F 4E>", false}, // cut inside the magic
        {"magic <>", false},
    };
    for (const auto& test : cases) {
        ASSERT_TRUE(Load("start\nShowMsg\n")); // a loaded script first, which a failed load must clear
        EXPECT_EQ(m_Control.Load(Write(std::string(test.header) + "\nstart\nShowMsg\n")), test.loads)
            << test.header;
        if (!test.loads) {
            ExpectEmpty();
        }
    }
    ASSERT_TRUE(Load("start\n"));
    EXPECT_FALSE(m_Control.Load(m_Folder.Windows("missing.bin")));
    ExpectEmpty();
}

TEST_F(ScriptCommandControlTest, StringsEndAtTheirFirstNulAndTheirLastByteCountsAsNul) {
    ASSERT_TRUE(Load(u8"ShowMsg key=1 \"アリス\" <41 42 43> <> <41 00 42 00> <00> <0A 00> s31=\"last\" "
                     u8"aux1=7 aux2=4294967295 auxText=<43 41 52 52 59 00> 5 -6 i31=2147483647 b15=1\n"));
    const ScriptCommand* command = m_Control.FindCommand(1);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->id, 5u);
    EXPECT_EQ(command->args[0], "\x83\x41\x83\x8A\x83\x58");
    EXPECT_EQ(command->args[1], "AB");
    EXPECT_EQ(command->args[2], "");
    EXPECT_EQ(command->args[3], "A");
    EXPECT_EQ(command->args[4], "");
    EXPECT_EQ(command->args[5], "\n");
    EXPECT_EQ(command->args[6], "");
    EXPECT_EQ(command->args[31], "last");
    EXPECT_EQ(command->ints[0], 5);
    EXPECT_EQ(command->ints[1], -6);
    EXPECT_EQ(command->ints[31], 2147483647);
    EXPECT_EQ(command->aux1, 7u);
    EXPECT_EQ(command->aux2, 0xFFFFFFFFu);
    EXPECT_EQ(command->auxText, "CARRY");
    EXPECT_EQ(command->branchKeys[15], 1u);
}

TEST_F(ScriptCommandControlTest, KeysOfZeroGetFreshKeysThatNoLinkCanName) {
    ASSERT_TRUE(Load("start\n"
                     "Wait key=0 next=3\n" // 3 is given at load, not by the file: the link goes
                     "Wait key=0 next=999 b0=1 b1=3 b2=999\n"
                     "Wait key=2\n"));
    ASSERT_NE(m_Control.FindCommand(3), nullptr);
    EXPECT_EQ(m_Control.FindCommand(3)->nextKey, 0u);
    ASSERT_NE(m_Control.FindCommand(4), nullptr);
    EXPECT_EQ(m_Control.GetNextKey(4), 0u);
    EXPECT_EQ(m_Control.GetBranchKey(0, 4), 1u);
    EXPECT_EQ(m_Control.GetBranchKey(1, 4), 0u);
    EXPECT_EQ(m_Control.GetBranchKey(2, 4), 0u);
    EXPECT_EQ(m_Control.GetNextKey(1), 0u); // start links to key 0, which no file command keeps
    EXPECT_EQ(m_Control.FindCommand(2)->nextKey, 0u);

    // At the top of the key range the highest free keys are taken instead.
    ASSERT_TRUE(Load("Wait key=4294967293\nWait key=4294967294\nWait key=0\nWait key=0\nWait key=0\n"));
    const uint32_t expected[] = {0xFFFFFFFDu, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFFFFFFCu, 0xFFFFFFFBu};
    for (const uint32_t key : expected) {
        EXPECT_NE(m_Control.FindCommand(key), nullptr) << key;
    }
}

TEST_F(ScriptCommandControlTest, ACountOfZeroLoadsAnEmptyScript) {
    ASSERT_TRUE(Load("count 0\nstart\nShowMsg\n"));
    EXPECT_EQ(m_Control.GetCurrentKey(), 0u);
    EXPECT_EQ(m_Control.FindCommand(1), nullptr);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(m_Commands.m_CreatedIds.empty());
}

TEST_F(ScriptCommandControlTest, ScriptsReadWholeFromDiskAndFromAPakAcrossTheReadBuffer) {
    // About 350 KiB, so that fields and strings cross the reader's buffer.
    std::string text = "start\n";
    for (int i = 0; i < 700; ++i) {
        text += "ShowMsg \"speaker " + std::to_string(i) + "\" \"" + std::string(i % 97, 'x') + "\" " +
                std::to_string(i) + "\n";
    }
    Write(text, "loose.bin");
    std::string bytes, error, pak;
    ASSERT_TRUE(Tools::TalkScript::Compile(text, "", &bytes, &error));
    ASSERT_TRUE(Base::File::BuildDirectoryPak({{"talk\\packed.bin", bytes}}, &pak));
    m_Folder.Write("scenario.pak", pak);

    for (const char* name : {"loose.bin", "scenario\\talk\\packed.bin"}) {
        ASSERT_TRUE(m_Control.Load(m_Folder.Windows(name))) << name;
        EXPECT_EQ(m_Control.GetScriptName(), m_Folder.Windows(name));
        EXPECT_EQ(m_Control.GetCurrentKey(), 1u);
        EXPECT_EQ(m_Control.GetTotalClickCount(), 700);
        for (uint32_t i = 0; i < 700; ++i) {
            const ScriptCommand* command = m_Control.FindCommand(i + 2);
            ASSERT_NE(command, nullptr) << name << " " << i;
            EXPECT_EQ(command->args[0], "speaker " + std::to_string(i));
            EXPECT_EQ(command->args[1], std::string(i % 97, 'x'));
            EXPECT_EQ(command->ints[0], static_cast<int32_t>(i));
            EXPECT_EQ(command->nextKey, i + 1 < 700 ? i + 3 : 0);
        }
    }
}

TEST_F(ScriptCommandControlTest, ExecuteAdvancesStopsGoesOnOrStaysByTheResult) {
    // Key 2 answers the result; at 4 and above it has put the cursor on key 4 itself.
    const struct {
        int result;
        std::vector<uint32_t> executed;
        uint32_t cursor;
    } cases[] = {
        {1, {2}, 3},  {2, {2, 3}, 4}, {0, {2}, 2},    {3, {2}, 2},
        {-1, {2}, 2}, {4, {2, 4}, 5}, {5, {2, 4}, 5}, {20, {2, 4}, 5},
    };
    for (const auto& test : cases) {
        ASSERT_TRUE(Load("start\nShowMsg\nWait\nWait\nWait\n"));
        m_Commands = CRecordingCommands();
        m_Commands.m_Results[2] = test.result;
        if (test.result >= 4) {
            m_Commands.m_Hooks[2] = [this]() { m_Control.SetPosition(4); };
        }
        EXPECT_TRUE(Run()) << test.result;
        EXPECT_EQ(m_Commands.m_Executed, test.executed) << test.result;
        EXPECT_EQ(m_Control.GetCurrentKey(), test.cursor) << test.result;
        EXPECT_EQ(m_Commands.m_Released, static_cast<int>(test.executed.size()));
    }

    // Staying, the same command runs again on the next call.
    m_Commands = CRecordingCommands();
    ASSERT_TRUE(Load("start\nWait\nWait\n"));
    m_Commands.m_Results[2] = 0;
    EXPECT_TRUE(Run());
    EXPECT_TRUE(Run());
    m_Commands.m_Results[2] = 1;
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_Commands.m_Executed, (std::vector<uint32_t>{2, 2, 2}));
    EXPECT_EQ(m_Control.GetCurrentKey(), 3u);
}

TEST_F(ScriptCommandControlTest, TheStartCommandIsPassedOverAndTheEndIsTrueThenFalse) {
    ASSERT_TRUE(Load("start\nShowMsg\n"));
    m_Key = 77;
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_Commands.m_CreatedIds, std::vector<int>{5}); // no object asked for the start command
    EXPECT_EQ(m_Commands.m_Executed, std::vector<uint32_t>{2});
    EXPECT_EQ(m_Key, 2u); // the key under the cursor once the command had run
    EXPECT_EQ(m_Control.m_ClickCount, 1);
    EXPECT_EQ(m_Control.GetCurrentKey(), 0u);
    EXPECT_FALSE(Run());

    // The start command alone: nothing runs and the key is left as it was.
    ASSERT_TRUE(Load("start\n"));
    m_Key = 77;
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_Key, 77u);
    EXPECT_FALSE(Run());

    // A script without one starts at its end.
    ASSERT_TRUE(Load("ShowMsg\n"));
    EXPECT_FALSE(Run());
}

TEST_F(ScriptCommandControlTest, AnIdWithoutObjectIsLoggedAndPassedOver) {
    CorvelTest::LogCapture log;
    ASSERT_TRUE(Load("start\n150\nWait\n"));
    m_Commands.m_Missing = {150};
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_Commands.m_Executed, std::vector<uint32_t>{3});
    EXPECT_EQ(m_Commands.m_Released, 1);
    EXPECT_TRUE(log.Contains("CScriptCommandControl::Execute() IScriptTranslatorFactory::Create()に失敗"));
}

TEST_F(ScriptCommandControlTest, TheAdvanceStartsFromTheCommandThatRanAndTheKeyFollowsEachCommand) {
    ASSERT_TRUE(Load("start\nWait\nWait\nWait\nWait\n"));
    std::vector<uint32_t> keysSeen;
    for (const uint32_t key : {2u, 3u, 4u, 5u}) {
        m_Commands.m_Hooks[key] = [&]() { keysSeen.push_back(m_Key); };
    }
    // Key 2 moves the cursor to 5 and answers 2: the way on is still its own next command, 3.
    m_Commands.m_Hooks[2] = [&]() {
        keysSeen.push_back(m_Key);
        m_Control.SetPosition(5);
    };
    m_Commands.m_Results = {{2, 2}, {3, 2}, {4, 1}};
    m_Key = 0;
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_Commands.m_Executed, (std::vector<uint32_t>{2, 3, 4}));
    EXPECT_EQ(keysSeen, (std::vector<uint32_t>{0, 5, 3}));
    EXPECT_EQ(m_Key, 4u);
    EXPECT_EQ(m_Control.GetCurrentKey(), 5u);
}

TEST_F(ScriptCommandControlTest, ClickCommandsAreCountedAsTheyArePassed) {
    const struct {
        const char* command;
        bool click;
    } cases[] = {
        {"ShowMsg", true},         {"Wait 0 0 0 1", true},    {"Wait 0 0 0 0 1", true},
        {"Wait 0 0 1 0 0", false}, {"Wait 0 0 0 2 2", false}, {"PushMessageLog", false},
        {"ShowBalloon", false},
    };
    for (const auto& test : cases) {
        ASSERT_TRUE(Load(std::string("start\n") + test.command + "\n"));
        EXPECT_EQ(m_Control.GetTotalClickCount(), test.click ? 1 : 0) << test.command;
        EXPECT_TRUE(Run());
        EXPECT_EQ(m_Control.m_ClickCount, test.click ? 1 : 0) << test.command;
    }
    // A command that stays is counted each time it runs; a load starts again from 0.
    ASSERT_TRUE(Load("start\nShowMsg\n"));
    m_Commands.m_Results[2] = 0;
    Run();
    Run();
    EXPECT_EQ(m_Control.m_ClickCount, 2);
    ASSERT_TRUE(Load("start\nShowMsg\n"));
    EXPECT_EQ(m_Control.m_ClickCount, 0);
}

TEST_F(ScriptCommandControlTest, LookupsFindTheFirstCommandOfAKey) {
    ASSERT_TRUE(Load("start\nShowMsg key=5 next=9 b0=1 b15=9\nWait key=5\nWait key=9\n"));
    EXPECT_EQ(m_Control.FindCommand(5)->id, 5u);
    EXPECT_EQ(m_Control.SetPosition(5), m_Control.FindCommand(5));
    EXPECT_EQ(m_Control.GetCurrentKey(), 5u);
    EXPECT_EQ(m_Control.GetNextKey(5), 9u);
    EXPECT_EQ(m_Control.GetNextKey(12345), 0u);
    EXPECT_EQ(m_Control.GetBranchKey(0, 5), 1u);
    EXPECT_EQ(m_Control.GetBranchKey(15, 5), 9u);
    EXPECT_EQ(m_Control.GetBranchKey(-1, 5), 0u);
    EXPECT_EQ(m_Control.GetBranchKey(16, 5), 0u);
    EXPECT_EQ(m_Control.GetBranchKey(0, 12345), 0u);

    for (const uint32_t key : {0u, 12345u}) {
        m_Control.SetPosition(9);
        EXPECT_EQ(m_Control.SetPosition(key), nullptr);
        EXPECT_EQ(m_Control.GetCurrentKey(), 0u);
        EXPECT_FALSE(Run());
    }

    // A command of key 0 gets a fresh key when asked for it.
    ScriptCommand outside;
    EXPECT_EQ(m_Control.GetCommandKey(&outside), 10u);
    EXPECT_EQ(m_Control.GetCommandKey(&outside), 10u);
    EXPECT_EQ(m_Control.GetCommandKey(m_Control.FindCommand(9)), 9u);
    EXPECT_EQ(m_Control.GetCommandKey(nullptr), 0u);
}

TEST_F(ScriptCommandControlTest, ResetEmptiesTheControl) {
    ASSERT_TRUE(Load("start\nShowMsg\nShowMsg\n"));
    Run();
    m_Control.Reset();
    ExpectEmpty();
    CScriptCommandControl withoutFactory(nullptr);
    ASSERT_TRUE(withoutFactory.Load(Write("start\nShowMsg\n")));
    EXPECT_EQ(withoutFactory.GetTotalClickCount(), 1);
    EXPECT_FALSE(withoutFactory.Execute(m_Key));
}

TEST_F(ScriptCommandControlTest, TheClickWalkFollowsTheBranchTheAnswerChooses) {
    // Key 3 is the branch; every target is a branch command too, so that the walk's way shows in the keys it
    // asks. Targets: b0 key 4, b3 key 7, b15 key 19, nextKey 20.
    std::string text = "start\nShowMsg\nRootJunction next=after";
    for (int b = 0; b < 16; ++b) {
        text += " b" + std::to_string(b) + "=t" + std::to_string(b);
    }
    text += "\n";
    for (int b = 0; b < 16; ++b) {
        text += "t" + std::to_string(b) + ": IsPlayView end\n";
    }
    text += "after: IsPlayView end\n";
    const struct {
        int answer;
        std::vector<uint32_t> evaluated;
    } cases[] = {
        {4, {3, 4}},  {5, {3, 4}},  {8, {3, 7}},  {20, {3, 19}}, {21, {3}},
        {0, {3, 20}}, {1, {3, 20}}, {2, {3, 20}}, {3, {3, 20}},  {-5, {3, 20}},
    };
    for (const auto& test : cases) {
        m_Commands = CRecordingCommands();
        m_Commands.m_Answers[3] = test.answer;
        ASSERT_TRUE(Load(text));
        EXPECT_EQ(m_Commands.m_Evaluated, test.evaluated) << test.answer;
        EXPECT_EQ(m_Control.GetTotalClickCount(), 1);
        EXPECT_TRUE(m_Commands.m_Executed.empty());
    }

    // Without an object for the branch, the walk follows nextKey; keys 0 and absent keys end it.
    m_Commands = CRecordingCommands();
    m_Commands.m_Missing = {60};
    ASSERT_TRUE(Load("start\nIsPlayView b0=a\nShowMsg\nShowMsg next=404\na: ShowMsg\nShowMsg\nShowMsg\n"));
    EXPECT_EQ(m_Control.GetTotalClickCount(), 2);
    m_Commands.m_Missing.clear();
    m_Commands.m_Answers[2] = 4;
    m_Control.CountClicks();
    EXPECT_EQ(m_Control.GetTotalClickCount(), 3);
    ASSERT_TRUE(Load("start\nIsPlayView b1=x\nx: ShowMsg\n"));
    EXPECT_EQ(m_Control.GetTotalClickCount(), 0); // its answer of 4 takes b0, which is 0
}

// The process's debug window stays shown once shown, so this runs in a fresh process of its own.
TEST_F(ScriptCommandControlTest, TheWalkTracesItsCountWhileTheDebugWindowIsShown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto scenario = [this] {
        Base::Auxiliary::CDebugWindow::GetInstance()->Show();
        CorvelTest::LogCapture log;
        EXPECT_TRUE(Load("start\nShowMsg\nWait 0 0 0 1\nShowMsg\n"));
        EXPECT_TRUE(log.Contains("総クリック数：3回"));
        EXPECT_TRUE(Load("count 0\n"));
        EXPECT_TRUE(log.Contains("総クリック数：0回"));
        return HasFailure() ? 1 : 0;
    };
    EXPECT_EXIT(std::exit(scenario()), ::testing::ExitedWithCode(0), "");
}

TEST_F(ScriptCommandControlTest, ADamagedCountMakesNoMoreRecordsThanTheBytesCouldHold) {
    CorvelTest::LogCapture log;
    const std::string name = Write("count 4000000000\nstart\nWait\n");
    ASSERT_TRUE(m_Control.Load(name));
    // 1000 at the least: the two of the file, then fresh ones with keys 3 to 1000.
    EXPECT_EQ(m_Control.FindCommand(2)->id, 2u);
    EXPECT_NE(m_Control.FindCommand(1000), nullptr);
    EXPECT_EQ(m_Control.FindCommand(1001), nullptr);
    const std::string shortfall =
        "CScriptCommandControl::Load() <" + name + "> 命令数4000000000に対してデータが足りません";
    EXPECT_EQ(Errors(log), std::vector<std::string>{shortfall});

    // Past 1000, as many as the bytes could hold.
    std::string text = "count 4000000000\n";
    for (int i = 0; i < 1500; ++i) {
        text += "Wait\n";
    }
    ASSERT_TRUE(Load(text));
    const uint32_t records = 1500 * (kScriptRecordFixedSize + 33 * 5) / kScriptRecordMinimumSize;
    EXPECT_NE(m_Control.FindCommand(1 + records), nullptr);
    EXPECT_EQ(m_Control.FindCommand(2 + records), nullptr);

    // A count a little above the records gives fresh records.
    ASSERT_TRUE(Load("count 3\nstart\nShowMsg \"a\"\n"));
    const ScriptCommand* fresh = m_Control.FindCommand(3);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->id, 0u);
    EXPECT_EQ(fresh->args[0], "");

    // A count cut off by the end of the file is short even where its bytes there read 0.
    CorvelTest::LogCapture cut;
    const std::string cutName = Write("count 0\ncut 21\nstart\n", "cut.bin");
    ASSERT_TRUE(m_Control.Load(cutName));
    EXPECT_EQ(m_Control.FindCommand(1), nullptr);
    EXPECT_EQ(Errors(cut), std::vector<std::string>{"CScriptCommandControl::Load() <" + cutName +
                                                    "> 命令数0に対してデータが足りません"});
}

TEST_F(ScriptCommandControlTest, AStringLongerThanTheFileTakesOnlyTheBytesThere) {
    CorvelTest::LogCapture log;
    ASSERT_TRUE(Load("start\nShowMsg \"a\" <4294967295:41 42> s30=\"never\"\n"));
    const ScriptCommand* command = m_Control.FindCommand(2);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->args[0], "a");
    EXPECT_EQ(command->args[1], "AB\x01"); // every byte to the end, up to the NUL of the next length
    EXPECT_EQ(command->args[2], "");
    EXPECT_EQ(command->args[30], "");
    EXPECT_EQ(Errors(log).size(), 1u);

    // A file cut inside a record: the fields read keep their values, the rest fresh ones.
    Write("start\nShowMsg \"speaker\" \"text\" 1 2 3\n", "whole.bin");
    const std::string bytes = m_Folder.Read("whole.bin");
    const size_t second = 19 + 4 + kScriptRecordFixedSize + 33 * 5; // the start command's strings are empty
    m_Folder.Write("cut.bin", bytes.substr(0, second + kScriptRecordFixedSize + 5 + 4 + 3));
    ASSERT_TRUE(m_Control.Load(m_Folder.Windows("cut.bin")));
    command = m_Control.FindCommand(2);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->ints[2], 3);
    EXPECT_EQ(command->args[0], "spe");
    EXPECT_EQ(command->args[1], "");
}

TEST_F(ScriptCommandControlTest, ACycleThatNeverStopsTheFrameIsStoppedAfterALimit) {
    CorvelTest::LogCapture log;
    const std::string name = Write("start\nloop: Wait\nWait next=loop\n");
    ASSERT_TRUE(m_Control.Load(name));
    m_Commands.m_Results = {{2, 2}, {3, 2}};
    EXPECT_TRUE(Run());
    // The start command is one of them.
    EXPECT_EQ(m_Commands.m_Executed.size(),
              static_cast<size_t>(CScriptCommandControl::kMaxCommandsPerCall - 1));
    EXPECT_EQ(m_Control.GetCurrentKey(), 3u);
    // The walk at load met the same cycle.
    const std::string walk =
        "CScriptCommandControl::CountClicks() <" + name + "> 100000命令を超えたので数えるのをやめます key:2";
    const std::string message =
        "CScriptCommandControl::Execute() <" + name + "> 1フレームに100000命令を超えたので中断します key:3";
    EXPECT_EQ(Errors(log), (std::vector<std::string>{walk, message}));

    // The next call goes on from the cursor; a command that answers 4 without moving the cursor likewise.
    m_Commands.m_Results = {{3, 4}};
    m_Commands.m_Executed.clear();
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_Commands.m_Executed.size(), static_cast<size_t>(CScriptCommandControl::kMaxCommandsPerCall));
}

TEST_F(ScriptCommandControlTest, ACycleOnTheClickWalkIsStoppedAfterALimit) {
    CorvelTest::LogCapture log;
    const std::string name = Write("start\nloop: ShowMsg\nWait next=loop\n");
    ASSERT_TRUE(m_Control.Load(name));
    EXPECT_EQ(m_Control.GetTotalClickCount(), CScriptCommandControl::kMaxWalkSteps / 2);
    const std::string message =
        "CScriptCommandControl::CountClicks() <" + name + "> 100000命令を超えたので数えるのをやめます key:2";
    EXPECT_EQ(Errors(log), std::vector<std::string>{message});
    EXPECT_EQ(m_Control.GetCurrentKey(), 1u);
}

TEST_F(ScriptCommandControlTest, LowerCycleLimitsStopBothCyclesSoonerAndOutliveALoad) {
    CorvelTest::LogCapture log;
    m_Control.SetCycleLimits(10, 6);
    const std::string name = Write("start\nloop: ShowMsg\nWait next=loop\n");
    ASSERT_TRUE(m_Control.Load(name));
    EXPECT_EQ(m_Control.GetTotalClickCount(), 3);
    m_Commands.m_Results = {{2, 2}, {3, 2}};
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_Commands.m_Executed.size(), 9u) << "the start command is one of the ten";
    const std::string walk =
        "CScriptCommandControl::CountClicks() <" + name + "> 6命令を超えたので数えるのをやめます key:2";
    const std::string message =
        "CScriptCommandControl::Execute() <" + name + "> 1フレームに10命令を超えたので中断します key:3";
    EXPECT_EQ(Errors(log), (std::vector<std::string>{walk, message}));
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
