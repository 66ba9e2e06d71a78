// The begin scenes: the script frame wired to the application and started on its first script, or on the
// script-tool player when the tool started the game, with the settings handed over both ways.
#include "game/app/BeginScene.h"
#include "game/app/SceneFactory.h"
#include "platform/system/SharedMemory.h"
#include "tests/game/app/AppFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameBase::kSceneTransition;
using QuonGameSDK4th::GameBase::SceneCommand;
using QuonGameSDK4th::GameFrameWithScript::CGameFrameWithScript;

// Holds one scene at a time. A new Begin destroys the scene before it, so a frame reference taken
// from an earlier Begin must not be used afterwards.
class BeginSceneTest : public AppTest {
protected:
    // The kind's scene, initialised as the scene list does.
    CBeginSceneBase* Begin(int kind) {
        // The new scene is constructed before reset destroys the old one, but Init runs after the
        // old one is gone. A scene of another class casts to null, which skips Init and is
        // returned as null.
        m_Scene.reset(dynamic_cast<CBeginSceneBase*>(CSceneFactory(m_App.get()).Create(kind)));
        if (m_Scene != nullptr) {
            m_Scene->Init();
        }
        return m_Scene.get();
    }
    // The frame's first scene change: a jump to that frame scene kind with no transition.
    static void ExpectStartWithoutTransition(CGameFrameWithScript& frame, int kind) {
        // Read straight after Init, while the start commands are still queued: the jump comes
        // first and its transition second. The size assertion protects the indexing below, but it
        // leaves just this helper and the calling test goes on.
        const std::vector<SceneCommand>& commands = frame.GetSceneTaskControl().m_Commands;
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0].code, kSceneJump);
        EXPECT_EQ(commands[0].kinds, std::vector<int32_t>{kind});
        EXPECT_EQ(commands[1].code, kSceneTransition);
        EXPECT_EQ(commands[1].type, 0);
        EXPECT_EQ(commands[1].frames, 0);
    }
    // The tool's side of its shared block, kept for the process: the helper keeps the block it first opened.
    static bool OpenToolBlock() {
        // Function statics: Create and Map run on the first call, and later calls get the same
        // mapping. The block object has to outlive the call, since the mapping depends on it.
        static Platform::System::CSharedMemory block;
        static uint8_t* bytes = block.Create("ScriptToolInterfaceShareMapping", 544)
                                    ? static_cast<uint8_t*>(block.Map())
                                    : nullptr;
        if (bytes != nullptr) {
            // Runs on each call, so a test starts from a zeroed block even if an earlier one in
            // the process wrote to it. The length must stay equal to the size given to Create.
            std::memset(bytes, 0, 544);
        }
        return bytes != nullptr;
    }

    void TearDown() override {
        // The scene has to go before the application: its frame points at the application's
        // keyboard, mouse and virtual keys, and its settings pass back to the application as it is
        // destroyed.
        m_Scene.reset();
        AppTest::TearDown();
    }

    std::unique_ptr<CBeginSceneBase> m_Scene;
};

TEST_F(BeginSceneTest, EachKindStartsItsScriptWithoutATransitionAndLoadsTheSystemSoundsInOrder) {
    // Written before a scene starts, because the slots checked below can name these sounds once
    // Init has run.
    for (const char* name : {"sys/001.ogg", "sys/002.ogg", "sys/004.ogg"}) {
        WriteSound(name);
    }
    struct Case {
        int kind;
        const char* file;
        const char* function;
    };
    MakeApp();
    // Both kinds run against one application, so the second pass also shows that ending the first
    // scene leaves the application fit to start another.
    for (const Case& c : {Case{0, "pg\\main.txt", "scene"}, Case{1, "scene\\main.txt", "main"}}) {
        CGameFrameWithScript& frame = Begin(c.kind)->GetFrame();
        ExpectStartWithoutTransition(frame, QuonGameSDK4th::GameFrameWithScript::kSceneNormal);
        EXPECT_EQ(frame.GetPendingScriptFile(), c.file);
        EXPECT_EQ(frame.GetPendingScriptFunction(), c.function);
        ASSERT_NE(frame.GetGameData().GetTopScene(), nullptr);
        EXPECT_EQ(frame.GetGameData().GetTopScene()->file, c.file);
        // Slot order differs from file order: slot 0 holds 004, slot 1 holds 001 and slot 2 holds
        // 002.
        EXPECT_EQ(frame.GetSystemSound(0)->GetName(), "sys\\004.ogg");
        EXPECT_EQ(frame.GetSystemSound(1)->GetName(), "sys\\001.ogg");
        EXPECT_EQ(frame.GetSystemSound(2)->GetName(), "sys\\002.ogg");
        // Addresses are compared, not contents: the frame must use the application's own input
        // objects, or it would miss their updates.
        EXPECT_EQ(frame.GetKeyboard(), &m_App->GetKeyboard());
        EXPECT_EQ(frame.GetMouse(), &m_App->GetMouse());
        EXPECT_EQ(frame.GetVirtualKey(), &m_App->GetVirtualKey());
        EXPECT_NE(frame.GetTalkManager(false), nullptr);
        EXPECT_EQ(frame.GetConfigData().GetScreenWidth(), 800);
        EXPECT_EQ(frame.GetConfigData().GetScreenHeight(), 600);
    }
}

// Both keep settings of their own: what either changed survives the scene, and the save at the end keeps it.
TEST_F(BeginSceneTest, SettingsChangedOnEitherSideAreKeptByBoth) {
    MakeApp();
    // Set before Begin, so that the values have to cross into the frame's own settings when the
    // scene starts.
    m_App->GetConfigData().SetConfigData(21, 44);
    m_App->GetConfigData().GetReadChecker().Mark("before.txt", 1);
    CGameFrameWithScript& frame = Begin(CSceneFactory::kBeginScriptScene)->GetFrame();
    EXPECT_EQ(frame.GetConfigData().GetConfigData(21), 44);
    // IsRead takes the number first and the file second, the reverse of Mark.
    EXPECT_TRUE(frame.GetConfigData().GetReadChecker().IsRead(1, "before.txt"));
    frame.GetConfigData().SetConfigData(22, 11);
    frame.GetConfigData().SetGlobalData(4, 1);
    frame.GetConfigData().GetReadChecker().Mark("during.txt", 2);
    // Destroying the scene is the step that carries the frame's changes back; nothing else runs
    // between the changes and the checks.
    m_Scene.reset();
    // Entry 21 was set by the application and entry 22 by the frame, so taking the settings back
    // must merge in the new value without losing the old one.
    EXPECT_EQ(m_App->GetConfigData().GetConfigData(21), 44);
    EXPECT_EQ(m_App->GetConfigData().GetConfigData(22), 11);
    EXPECT_EQ(m_App->GetConfigData().GetGlobalData(4), 1);
    EXPECT_TRUE(m_App->GetConfigData().GetReadChecker().IsRead(2, "during.txt"));
    // The first application must have ended, and so saved, before the second one reads. The values
    // checked below can then have come from the save alone.
    m_App.reset();
    MakeApp();
    EXPECT_EQ(m_App->GetConfigData().GetConfigData(21), 44);
    EXPECT_EQ(m_App->GetConfigData().GetConfigData(22), 11);
    EXPECT_TRUE(m_App->GetConfigData().GetReadChecker().IsRead(1, "before.txt"));
    EXPECT_TRUE(m_App->GetConfigData().GetReadChecker().IsRead(2, "during.txt"));
}

TEST_F(BeginSceneTest, StartedByTheScriptToolTheBeginScriptSceneComesFirstAndBothKindsOpenThePlayer) {
    // The block must exist before the program start is simulated, because the helper looks for it
    // then and keeps what it opened.
    ASSERT_TRUE(OpenToolBlock());
    StartProgram("corvel SCRIPT_TOOL_EXECUTE a.bin");
    // Without tool mode the checks below would be looking at an ordinary start, so the test stops
    // here.
    ASSERT_TRUE(QuonGameSDK4th::Base::Auxiliary::CScriptToolHelper::GetInstance()->IsToolMode());
    // A configuration that would otherwise ask for the window type.
    MakeApp();
    std::vector<SceneCommand> first;
    // The commands are copied inside the callback, while the frame is running, because the
    // application's own list can change after it.
    RunFrames(1, [&](int) { first = m_App->GetSceneTaskControl()->m_Commands; });
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kinds, std::vector<int32_t>{CSceneFactory::kBeginScriptScene});
    EXPECT_EQ(first[1].type, 0);
    EXPECT_EQ(first[1].frames, 0);
    for (int kind : {CSceneFactory::kBeginScene, CSceneFactory::kBeginScriptScene}) {
        CGameFrameWithScript& frame = Begin(kind)->GetFrame();
        // Same shape as an ordinary start, but the jump goes to the script-tool player in place of
        // the normal scene.
        ExpectStartWithoutTransition(frame, QuonGameSDK4th::GameFrameWithScript::kSceneScriptTool);
        ASSERT_NE(frame.GetGameData().GetTopScene(), nullptr);
        EXPECT_EQ(frame.GetGameData().GetTopScene()->kind,
                  QuonGameSDK4th::GameFrameWithScript::kSceneScriptTool);
        EXPECT_EQ(frame.GetGameData().GetTopScene()->file, "");
        EXPECT_EQ(frame.GetPendingScriptFile(), "") << kind;
        // The kind still decides which script file is remembered as the first, although the player
        // is what opens.
        EXPECT_EQ(frame.GetFirstScriptFile(), kind == 0 ? "pg\\main.txt" : "scene\\main.txt");
    }
}

} // namespace
} // namespace CorvelTest
