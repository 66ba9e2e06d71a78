// The log file: run header and footer, one line at a time on disk, and the cut to the last 10 runs, whole
// when it fails or a crash stops it.
#include "engine/base/auxiliary/DebugWindow.h"

#include "platform/fs/DiskSteps.h"
#include "platform/fs/PathMapping.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

class DebugWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Folder =
            std::filesystem::temp_directory_path() / ("corvel-log-" + std::to_string(::getpid())) / "user";
        std::filesystem::remove_all(m_Folder.parent_path());
        m_WindowsFolder = Platform::Fs::FromHostPath(m_Folder.string());
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder.parent_path()); }

    std::string ReadLog() {
        std::ifstream file(m_Folder / "log.txt", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path m_Folder;
    std::string m_WindowsFolder;
};

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(DebugWindowTest, RunIsFramedByHeaderAndFooterAndEveryLineIsOnDisk) {
    ASSERT_TRUE(CorvelTest::g_Headless);
    {
        CDebugWindow window(m_WindowsFolder);
        window.WriteLogLine("before logging");
        window.SetFileLogging(true);
        window.OpenLogFile();
        window.WriteLogLine("first 100%d");
        EXPECT_NE(ReadLog().find("first 100%d\r\n"), std::string::npos); // already on disk
    }
    const std::string log = ReadLog();
    EXPECT_EQ(log.rfind("### --------------", 0), 0u);
    EXPECT_EQ(log.find("before logging"), std::string::npos);
    EXPECT_NE(log.find("-------------- ###\r\nfirst 100%d\r\n ---------end of process "), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 14), "--------- \r\n\r\n"); // the footer, then an empty line
}

TEST_F(DebugWindowTest, MoreThanTenRunsAreCutToTheLastTen) {
    std::filesystem::create_directories(m_Folder);
    {
        std::ofstream old(m_Folder / "log.txt", std::ios::binary);
        old << "stray line before any run\r\n";
        for (int run = 1; run <= 11; ++run) {
            old << "### --------------2026/01/" << run << " 00:00:00-------------- ###\r\nline of run " << run
                << "\r\n";
        }
    }
    {
        CDebugWindow window(m_WindowsFolder);
        window.SetFileLogging(true);
        window.OpenLogFile();
    }
    const std::string log = ReadLog();
    EXPECT_EQ(CountOf(log, "### "), 11); // the last 10 runs and this one
    EXPECT_EQ(log.find("stray line"), std::string::npos);
    EXPECT_EQ(log.find("line of run 1\r\n"), std::string::npos);
    EXPECT_NE(log.find("line of run 2\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "backup_log.txt"));
}

TEST_F(DebugWindowTest, ACutBackThatFailsOrThatACrashStoppedLeavesAWholeLog) {
    std::filesystem::create_directories(m_Folder);
    std::string eleven;
    for (int run = 1; run <= 11; ++run) {
        eleven += "### --------------2026/01/" + std::to_string(run) + " 00:00:00-------------- ###\r\n";
    }
    const auto open = [&] {
        CDebugWindow window(m_WindowsFolder);
        window.SetFileLogging(true);
        window.OpenLogFile();
    };
    // The cut log cannot take the log's place: the log stays as it was, and its copy goes.
    std::ofstream(m_Folder / "log.txt", std::ios::binary) << eleven;
    Platform::Fs::SetDiskStepHook(
        [](Platform::Fs::DiskStep step) { return step != Platform::Fs::DiskStep::kRename; });
    open();
    Platform::Fs::SetDiskStepHook(nullptr);
    EXPECT_EQ(ReadLog().rfind(eleven, 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "backup_log.txt"));

    // A copy left beside the log by a crash goes; one left where the log was removed becomes the log.
    std::ofstream(m_Folder / "log.txt", std::ios::binary) << "### old run ###\r\n";
    std::ofstream(m_Folder / "backup_log.txt", std::ios::binary) << "### cut copy, not finished";
    open();
    EXPECT_EQ(ReadLog().rfind("### old run ###\r\n### ---", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "backup_log.txt"));
    std::filesystem::remove(m_Folder / "log.txt");
    std::ofstream(m_Folder / "backup_log.txt", std::ios::binary) << "### kept run ###\r\n";
    open();
    EXPECT_EQ(ReadLog().rfind("### kept run ###\r\n### ---", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "backup_log.txt"));
}

TEST_F(DebugWindowTest, TenRunsAreKept) {
    std::filesystem::create_directories(m_Folder);
    {
        std::ofstream old(m_Folder / "log.txt", std::ios::binary);
        for (int run = 1; run <= 10; ++run) {
            old << "### --------------2026/01/0" << run << " 00:00:00-------------- ###\r\n";
        }
    }
    {
        CDebugWindow window(m_WindowsFolder);
        window.SetFileLogging(true);
        window.OpenLogFile();
    }
    EXPECT_EQ(CountOf(ReadLog(), "### "), 11);
}

TEST_F(DebugWindowTest, ShownLinesGoToTheListBoxAndAnUnwritableLogSwitchesFileLoggingOff) {
    std::filesystem::create_directories(m_Folder.parent_path());
    std::ofstream(m_Folder).put('x'); // a file where the folder should be
    CDebugWindow window(m_WindowsFolder);
    window.SetFileLogging(true);
    window.OpenLogFile();
    window.Show();
    window.WriteLogLine("to the list");
    ASSERT_NE(window.GetHWnd(), nullptr);
    EXPECT_EQ(Platform::Window::GetListBoxLines(window.GetHWnd()), (std::vector<std::string>{"to the list"}));
    window.ClearLog();
    EXPECT_TRUE(Platform::Window::GetListBoxLines(window.GetHWnd()).empty());
    window.OnExit();
}

} // namespace
} // namespace QuonGameSDK4th::Base::Auxiliary
