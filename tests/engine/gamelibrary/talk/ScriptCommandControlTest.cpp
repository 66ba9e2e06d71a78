// The command control: loading compiled talk scripts, running them and walking their clicks.
#include "engine/gamelibrary/talk/ScriptCommandControl.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameLibrary {
namespace {

TEST(ScriptCommandControl, EmptyScriptLoadsAndEndsAtOnce) {
    CorvelTest::TempFolder folder;
    folder.Write("empty.bin", std::string(kScriptMagic, kScriptMagicSize) + std::string(4, '\0'));
    CScriptCommandControl control(nullptr);
    ASSERT_TRUE(control.Load(folder.Windows("empty.bin")));
    EXPECT_EQ(control.GetScriptName(), folder.Windows("empty.bin"));
    EXPECT_EQ(control.GetCurrentKey(), 0u);
    uint32_t key = 7;
    EXPECT_FALSE(control.Execute(key));
    EXPECT_EQ(key, 7u);

    EXPECT_FALSE(control.Load(folder.Windows("missing.bin")));
    EXPECT_EQ(control.GetScriptName(), "");
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
