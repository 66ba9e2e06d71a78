// The start-up settings file.
#include "engine/base/appframe/InitializerScript.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::Base::AppFrame {
namespace {

TEST(InitializerScript, TheFirstOfAKeyWinsAndKeysKeepTheirCase) {
    CorvelTest::TempFolder folder;
    folder.Write("cfg/init.ini", "// settings\r\n"
                                 "DebugMode 1\r\n"
                                 "DebugMode 0\r\n"
                                 "WindowTitle,\x83\x5C\x83\x74\x83\x67 extra\r\n"
                                 "FPS\t12abc\r\n"
                                 "Empty\r\n");
    CInitializerScript script;
    ASSERT_TRUE(script.Load(folder.Windows("CFG\\INIT.INI")));
    EXPECT_EQ(script.GetInt("DebugMode"), 1);
    EXPECT_EQ(script.GetInt("debugmode"), 0);
    EXPECT_EQ(script.GetString("WindowTitle"), "\x83\x5C\x83\x74\x83\x67");
    EXPECT_EQ(script.GetInt("FPS"), 12);
    EXPECT_EQ(script.GetString("Empty"), "");
    EXPECT_EQ(script.GetString("Absent"), "");
    EXPECT_EQ(script.GetInt("WindowTitle"), 0);

    EXPECT_FALSE(script.Load(folder.Windows("cfg\\none.ini")));
    EXPECT_EQ(script.GetString("FPS"), "");
}

} // namespace
} // namespace QuonGameSDK4th::Base::AppFrame
