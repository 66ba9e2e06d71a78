// The program's path, the user's data folder, and web addresses handed to xdg-open.
#include "platform/system/Shell.h"

#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace Platform::System {
namespace {

using CorvelTest::ScopedVariable;

TEST(Shell, TheExecutableIsThisTestProgram) {
    EXPECT_EQ(std::filesystem::path(GetExecutablePath()).filename(), "platform_system_tests");
}

TEST(Shell, TheDataHomeFollowsTheBaseDirectoryRules) {
    {
        ScopedVariable data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(GetUserDataHome(), "/srv/data");
    }
    ScopedVariable home("HOME", "/home/u");
    {
        ScopedVariable data("XDG_DATA_HOME", "relative/data"); // not absolute: ignored
        EXPECT_EQ(GetUserDataHome(), "/home/u/.local/share");
    }
    ScopedVariable data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(GetUserDataHome(), "/home/u/.local/share");
    ScopedVariable noHome("HOME", nullptr);
    EXPECT_EQ(GetUserDataHome(), "");
}

TEST(Shell, OnlyWebAddressesAreOpened) {
    for (const char* url : {"", "http://", "ftp://host/x", "file:///etc/passwd", "javascript:alert(1)",
                            "mailto:a@b", "http://host/\nsecond", "-http://x"}) {
        EXPECT_FALSE(OpenInBrowser(url)) << url;
    }
}

TEST(Shell, TheAddressIsXdgOpensOnlyArgumentWithNoShellBetween) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvel-shell-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path record = folder / "arguments";
    {
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << record.string() << ".part\"\n/bin/mv \""
               << record.string() << ".part\" \"" << record.string() << "\"\n";
    }
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    ScopedVariable path("PATH", folder.c_str());

    const std::string url = "HTTPS://example.com/?a=1&b=$(touch " + (folder / "pwned").string() + ");`id` x";
    ASSERT_TRUE(OpenInBrowser(url));
    // xdg-open runs on its own; its record comes when it has run.
    for (int waited = 0; waited < 30000 && !std::filesystem::exists(record); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(std::filesystem::exists(record));
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
    std::filesystem::remove_all(folder);
}

TEST(Shell, AMissingXdgOpenIsAFailure) {
    ScopedVariable path("PATH", "/nonexistent");
    EXPECT_FALSE(OpenInBrowser("http://example.com/"));
}

} // namespace
} // namespace Platform::System
