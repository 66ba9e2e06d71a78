// The version code, the program's folder, the Application Data folder and the shell.
#include "engine/base/auxiliary/Shell.h"
#include "engine/base/auxiliary/SystemFolders.h"
#include "engine/base/auxiliary/WindowsVersion.h"
#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

TEST(SystemQueries, EveryVistaAndLaterPathIsTaken) {
    int servicePack = -1;
    EXPECT_GE(GetWindowsVersionEx(&servicePack), kWindowsVista);
    EXPECT_EQ(servicePack, 0);
    EXPECT_EQ(GetWindowsVersion(), kWindowsNewer);
}

TEST(SystemQueries, TheModuleFolderHoldsTheModule) {
    const std::string path = GetModulePath();
    ASSERT_EQ(path.rfind("Z:\\", 0), 0u) << path;
    EXPECT_EQ(GetModuleFolder() + "\\quon_base_tests", path);
}

TEST(SystemQueries, TheAppDataFolderIsTheUsersDataHomeOnTheHostDrive) {
    CorvelTest::ScopedVariable dataHome("XDG_DATA_HOME", u8"/home/u/データ");
    EXPECT_EQ(GetAppDataFolder(), "Z:\\home\\u\\\x83\x66\x81\x5B\x83\x5E");
}

TEST(SystemQueries, TheShellOnlyOpensWebAddresses) {
    EXPECT_FALSE(ShellOpen("open", "file:///etc/passwd"));
    EXPECT_FALSE(ShellOpen("print", "http://example.com/"));
    EXPECT_FALSE(ShellOpen("", "C:\\game\\readme.txt"));
}

} // namespace
} // namespace QuonGameSDK4th::Base::Auxiliary
