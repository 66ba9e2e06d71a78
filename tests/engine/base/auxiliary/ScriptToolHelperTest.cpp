// The script-tool link's shared block.
#include "engine/base/auxiliary/ScriptToolHelper.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/thread/Mutex.h"
#include "platform/system/SharedMemory.h"
#include "tests/support/Headless.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

// The tool's side of the block.
class CToolSide {
public:
    CToolSide() { m_Block.Create("ScriptToolInterfaceShareMapping", 544); }
    uint8_t* Bytes() { return static_cast<uint8_t*>(m_Block.Map()); }

private:
    Platform::System::CSharedMemory m_Block;
};

// One test: every helper of the process shares the one block.
TEST(ScriptToolHelper, MarksTheRunAndTheToolModeInTheBlock) {
    ASSERT_TRUE(CorvelTest::g_Headless);
    CToolSide tool;
    std::memcpy(tool.Bytes() + 4, std::string(300, 'n').c_str(), 260); // no terminator from the peer
    {
        AppFrame::CAppInitializer initializer("corvel script_tool_execute");
        CScriptToolHelper helper;
        EXPECT_EQ(tool.Bytes()[1], 1);
        helper.CheckCommandLine();
        EXPECT_FALSE(helper.IsToolMode()); // the switch is compared exactly
        EXPECT_EQ(tool.Bytes()[268], 0);
        EXPECT_EQ(helper.GetPlayScriptName(), "");
    }
    EXPECT_EQ(tool.Bytes()[1], 0);
    EXPECT_EQ(tool.Bytes()[269], 0);
    {
        AppFrame::CAppInitializer initializer("corvel SCRIPT_TOOL_EXECUTE");
        CScriptToolHelper helper;
        helper.CheckCommandLine();
        ASSERT_TRUE(helper.IsToolMode());
        EXPECT_EQ(tool.Bytes()[268], 1);
        EXPECT_FALSE(helper.HasScriptArguments());
        EXPECT_EQ(helper.GetScriptArgument(0), "");
        EXPECT_EQ(helper.GetPlayScriptName(), std::string(260, 'n')); // read no further than the field
        helper.WriteScriptName(std::string(400, 's'));
        EXPECT_EQ(std::strlen(reinterpret_cast<char*>(tool.Bytes() + 4)), 259u);
        helper.WriteCommandKey(0x01020304);
        int32_t key = 0;
        std::memcpy(&key, tool.Bytes() + 264, 4);
        EXPECT_EQ(key, 0x01020304);

        // A peer that keeps the mutex makes the access fail after two seconds instead of hanging.
        CorvelTest::LogCapture log;
        CorvelTest::ManualClock clock; // the two seconds pass at once
        Thread::CMutex peer;
        ASSERT_EQ(peer.Create("ScriptToolInterfaceShareMappingMutexName"), 1);
        EXPECT_EQ(helper.GetPlayScriptName(), "");
        EXPECT_EQ(log.Lines().size(), 1u);
        peer.Close();
    }
    EXPECT_EQ(tool.Bytes()[269], 1);
    EXPECT_EQ(tool.Bytes()[542], 1);
    EXPECT_EQ(tool.Bytes()[1], 0);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Auxiliary
