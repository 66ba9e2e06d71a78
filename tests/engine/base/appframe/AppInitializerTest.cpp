// The application initializer: arguments, settings, the user data folder, the first-instance test.
#include "engine/base/appframe/AppInitializer.h"

#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/base/auxiliary/SystemFolders.h"
#include "platform/fs/PathMapping.h"
#include "tests/support/Headless.h"
#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace QuonGameSDK4th::Base::AppFrame {
namespace {

class AppInitializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Saved = std::filesystem::current_path();
        m_Root = std::filesystem::temp_directory_path() / ("corvel-init-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Root / "game" / "cfg");
        std::filesystem::create_directories(m_Root / "data");
        m_DataHome.Set((m_Root / "data").c_str());
        std::filesystem::current_path(m_Root / "game");
    }
    void TearDown() override {
        std::filesystem::current_path(m_Saved);
        std::filesystem::remove_all(m_Root);
    }
    void WriteSettings(const char* text) { std::ofstream(m_Root / "game" / "cfg" / "init.ini") << text; }

    std::filesystem::path m_Saved, m_Root;
    CorvelTest::ScopedVariable m_DataHome{"XDG_DATA_HOME"};
};

TEST_F(AppInitializerTest, ReadsSettingsFromTheStartFolderThenMovesToTheProgramFolder) {
    ASSERT_TRUE(CorvelTest::g_Headless);
    WriteSettings("AppName Corvel\nUserDataDirectory studio\\\\\\\\game\n");
    {
        CAppInitializer initializer("\"/opt/my game/corvel\" SCRIPT_TOOL_EXECUTE a.txt");
        EXPECT_EQ(CAppInitializer::GetInstance(), &initializer);
        EXPECT_EQ(initializer.GetArgument(0), "/opt/my game/corvel");
        EXPECT_EQ(initializer.GetArgument(2), "a.txt");
        EXPECT_EQ(initializer.GetArgument(3), "");
        EXPECT_EQ(initializer.GetInitializerScript().GetString("AppName"), "Corvel");
        EXPECT_EQ(GetUserDataDirectory(),
                  Platform::Fs::FromHostPath((m_Root / "data").string()) + "\\studio\\game");
        EXPECT_EQ(Platform::Fs::GetCurrentDirectory(), Auxiliary::GetModuleFolder());
    }
    EXPECT_EQ(CAppInitializer::GetInstance(), nullptr);
}

TEST_F(AppInitializerTest, WithoutSettingsTheUserDataFolderIsTheDefault) {
    CAppInitializer initializer("corvel");
    EXPECT_EQ(initializer.GetInitializerScript().GetString("UserDataDirectory"), "");
    EXPECT_EQ(GetUserDataDirectory(), Platform::Fs::FromHostPath((m_Root / "data").string()) + "\\Corvel");
}

TEST(SingleApp, SecondCheckOfTheSameProgramFails) {
    CSingleApp first, second;
    EXPECT_TRUE(first.Check());
    EXPECT_FALSE(second.Check());
    EXPECT_FALSE(second.IsFirstInstance());
}

} // namespace
} // namespace QuonGameSDK4th::Base::AppFrame
