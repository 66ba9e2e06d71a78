// The script-tool scene against the tool's shared block and the real talk scene, and the clear-and-jump
// scenes.
#include "engine/gameframe/ExecuteScriptToolScene.h"
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/auxiliary/ScriptToolHelper.h"
#include "engine/gameframe/ExecuteClearAndJumpScene.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "platform/system/SharedMemory.h"
#include "tests/engine/gameframe/TalkSceneFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Base::Auxiliary::CScriptToolHelper;

// The test plays the tool's part: it writes into the shared block of 544 bytes and reads what the
// program puts there. A script name starts at byte 4 and a number that must survive at byte 264,
// which leaves the name 260 bytes.
class ScriptToolSceneTest : public Test::TalkSceneTest {
protected:
    // The block is made before the test starts a program, so the helper can find it, and is
    // emptied of whatever an earlier test left.
    void SetUp() override {
        TalkSceneTest::SetUp();
        m_Bytes = ToolBlock();
        ASSERT_NE(m_Bytes, nullptr);
        std::memset(m_Bytes, 0, 544);
    }
    void TearDown() override {
        // The helper lives for the process: leave it out of tool mode for the next test.
        StartProgram("corvel");
        m_Initializer.reset();
        TalkSceneTest::TearDown();
    }
    // The program as the command line starts it; the tool mode is checked as the program checks it.
    void StartProgram(const std::string& commandLine) {
        CorvelTest::CurrentFolder stay(m_Folder.Host());
        // The old initializer is destroyed first; the assignment alone would build the new one
        // while the old one still lived.
        m_Initializer.reset();
        m_Initializer = std::make_unique<Base::AppFrame::CAppInitializer>(commandLine);
        CScriptToolHelper::GetInstance()->CheckCommandLine();
    }
    CExecuteScriptToolScene* ToolScene() {
        return dynamic_cast<CExecuteScriptToolScene*>(
            m_Frame->GetSceneTaskControl().GetTaskControl().GetTask(kSceneScriptTool));
    }
    std::string NameInBlock() { return std::string(reinterpret_cast<const char*>(m_Bytes + 4)); }
    GameLibrary::CTalkManager* Talk() { return m_Frame->GetTalkManager(false); }

    // The tool's side of the block, kept for the process: the helper keeps the block it first opened.
    static uint8_t* ToolBlock() {
        // Both statics are set once: if the block cannot be created, the null stays for the whole
        // process and the assertion in SetUp stops each test.
        static Platform::System::CSharedMemory block;
        static uint8_t* bytes = block.Create("ScriptToolInterfaceShareMapping", 544)
                                    ? static_cast<uint8_t*>(block.Map())
                                    : nullptr;
        return bytes;
    }

public:
    // The cases, run one after another by the one test.
    void CommandLineScripts() {
        for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
            Script(name, "ShowMsg \"\" \"one\"\n");
        }
        StartProgram("corvel SCRIPT_TOOL_EXECUTE a.bin b.bin c.bin");
        ASSERT_TRUE(CScriptToolHelper::GetInstance()->IsToolMode());
        CGameFrameWithScript& frame = StartTalkFrame({});
        frame.JumpSystemScene(kSceneScriptTool, 0, 0);
        Frames(3);
        ASSERT_NE(ToolScene(), nullptr);
        EXPECT_TRUE(ToolScene()->IsListMode());
        for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
            EXPECT_EQ(Talk()->GetScriptName(), name);
            EXPECT_NE(TalkScene(), nullptr) << name;
            EXPECT_EQ(NameInBlock(), name);
            EXPECT_EQ(m_Counting->m_ForceCloses, 0) << name;
            // Enter ends the script's one message, and three frames are enough for the next name
            // to reach the block and its talk scene to open. After c.bin no name is left, so the
            // close request comes in the last pass.
            Press(kEnter);
            Frames(3);
        }
        EXPECT_GE(m_Counting->m_ForceCloses, 1);
    }

    void BlockScript() {
        Script("s.bin", "ShowMsg \"\" \"one\"\n");
        // Six bytes: the five characters of s.bin and the closing zero. With no name on the
        // command line the scene takes this one.
        std::memcpy(m_Bytes + 4, "s.bin", 6);
        StartProgram("corvel SCRIPT_TOOL_EXECUTE");
        CGameFrameWithScript& frame = StartTalkFrame({});
        frame.JumpSystemScene(kSceneScriptTool, 0, 0);
        Frames(3);
        ASSERT_NE(ToolScene(), nullptr);
        EXPECT_FALSE(ToolScene()->IsListMode());
        EXPECT_EQ(Talk()->GetScriptName(), "s.bin");
        EXPECT_EQ(m_Counting->m_ForceCloses, 0);
        Press(kEnter);
        Frames(3);
        EXPECT_GE(m_Counting->m_ForceCloses, 1);
        EXPECT_EQ(StackKinds(), std::vector<int32_t>{kSceneScriptTool});
    }

    void OutsideToolMode() {
        Script("s.bin", "ShowMsg \"\" \"one\"\n");
        std::memcpy(m_Bytes + 4, "s.bin", 6);
        // The name stands both in the block and on the command line, yet without the
        // SCRIPT_TOOL_EXECUTE word the scene plays neither.
        StartProgram("corvel s.bin");
        CGameFrameWithScript& frame = StartTalkFrame({});
        frame.JumpSystemScene(kSceneScriptTool, 0, 0);
        Frames(10);
        ASSERT_NE(ToolScene(), nullptr);
        EXPECT_FALSE(ToolScene()->IsActive());
        EXPECT_EQ(Talk()->GetScriptName(), "");
        EXPECT_EQ(m_Counting->m_ForceCloses, 0);
    }

    void LongName() {
        const std::string longName(400, 'n');
        const int32_t key = 0x01020304;
        // No byte of this number is 0 or 'n', so a name or its closing zero running past byte 263
        // would change it.
        std::memcpy(m_Bytes + 264, &key, sizeof(key));
        StartProgram("corvel SCRIPT_TOOL_EXECUTE " + longName);
        CGameFrameWithScript& frame = StartTalkFrame({});
        frame.JumpSystemScene(kSceneScriptTool, 0, 0);
        Frames(3);
        // The 400 characters are cut to 259, which fill bytes 4 to 262 and leave byte 263 for the
        // zero.
        EXPECT_EQ(NameInBlock(), longName.substr(0, 259));
        int32_t after = 0;
        std::memcpy(&after, m_Bytes + 264, sizeof(after));
        EXPECT_EQ(after, key);
    }

    uint8_t* m_Bytes = nullptr;
    std::unique_ptr<Base::AppFrame::CAppInitializer> m_Initializer;
};

// The tool's block is one for every process of the user: the cases run in one test, one after another,
// each on a fresh frame.
TEST_F(ScriptToolSceneTest, NamesFromTheCommandLineOrTheBlockPlayThenTheProgramClosesAndOnlyInToolMode) {
    // The cases are public because the test's derived class may not form a pointer to a protected
    // member through the fixture's name.
    for (void (ScriptToolSceneTest::*run)() :
         {&ScriptToolSceneTest::CommandLineScripts, &ScriptToolSceneTest::BlockScript,
          &ScriptToolSceneTest::OutsideToolMode, &ScriptToolSceneTest::LongName}) {
        // SetUp ran only once for all four cases; without these resets a case would see the name
        // and the close count of the one before.
        std::memset(m_Bytes, 0, 544);
        m_Counting->m_ForceCloses = 0;
        (this->*run)();
        m_Frame.reset();
        // A failed ASSERT returns only from its own case, so the loop has to stop itself.
        if (HasFatalFailure()) {
            return;
        }
    }
}

class ClearAndJumpTest : public Test::TalkSceneTest {};

TEST_F(ClearAndJumpTest, BlackForSeventyFramesThenEverythingClearedAndTheScriptStartedOnce) {
    Script("talk.bin", "ShowMsg \"\" \"one\"\n");
    const struct {
        int32_t kind;
        const char* setting;
    } table[] = {{kSceneClearJumpTitle, "TitleSceneScriptFilename scene\\second.txt"},
                 {kSceneClearJumpInit, "EntryPointScriptFilename scene\\second.txt"}};
    for (const auto& row : table) {
        CGameFrameWithScript& frame = StartTalkFrame({}, {row.setting});
        // This value and the talk script's name are the two marks that show when the clearing
        // happens.
        frame.GetGameData().SetLocalSystemData(200, 7);
        frame.CallTalkScene("talk.bin", true, 0, 0);
        Frames(2);
        frame.JumpSystemScene(row.kind, 0, 0);
        Frames(1);
        auto* scene = dynamic_cast<CExecuteClearAndJumpScene*>(
            frame.GetSceneTaskControl().GetTaskControl().GetTask(row.kind));
        ASSERT_NE(scene, nullptr) << row.kind;
        EXPECT_EQ(scene->IsTitle(), row.kind == kSceneClearJumpTitle);
        EXPECT_EQ(DrawnAt(0, 0), GameFrameWithScript::Test::kBlack);
        // With the frame run after the jump, the wait is now one frame short of kWaitFrames: for
        // 70, 1 + 68 = 69. Both marks still stand, and the next frame clears them.
        Frames(CExecuteClearAndJumpScene::kWaitFrames - 2);
        EXPECT_EQ(Local(200), 7) << row.kind;
        EXPECT_EQ(frame.GetTalkManager(true)->GetScriptName(), "talk.bin");
        Frames(1);
        EXPECT_EQ(Local(200), 0) << row.kind;
        EXPECT_EQ(frame.GetTalkManager(true)->GetScriptName(), "");
        EXPECT_EQ(StackKinds(), std::vector<int32_t>{kSceneNormal});
        // The script is only pending here and the transition still runs, so the count read next is
        // the one before its start.
        EXPECT_EQ(frame.GetPendingScriptFile(), "scene\\second.txt");
        EXPECT_TRUE(frame.IsTransition());
        // The second scene counts its starts in global data 1.
        const int32_t before = Global(1);
        Frames(60);
        // Exactly one more: a second start within the 60 frames would give before + 2.
        EXPECT_EQ(Global(1), before + 1) << row.kind;
        m_Frame.reset();
    }
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
