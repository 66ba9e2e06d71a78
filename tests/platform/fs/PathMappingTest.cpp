// Windows paths on the host drive.
#include "platform/fs/PathMapping.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Platform::Fs {
namespace {

TEST(PathMapping, MapsTheHostDriveBothWays) {
    struct Case {
        const char* windows;
        const char* host;
    };
    const Case cases[] = {
        {"Z:\\home\\u\\cg\\a.bmp", "/home/u/cg/a.bmp"},
        {"z:/home//u\\", "/home/u"},
        {"Z:\\", "/"},
        {"cfg\\init.ini", "cfg/init.ini"},
        {"\\tmp\\x", "/tmp/x"},
        {"Z:\\\x95\x5C\\\x83\x5C.txt", u8"/表/ソ.txt"}, // trail bytes 0x5C are no separators
        {"C:\\Windows", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHostPath(c.windows), c.host) << c.windows;
    }
    EXPECT_EQ(FromHostPath(u8"/home/u/表"), "Z:\\home\\u\\\x95\x5C");
    EXPECT_EQ(FromHostPath("/"), "Z:\\");
    EXPECT_EQ(FromHostPath("a/b"), "a\\b");
}

class FullPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Saved = std::filesystem::current_path();
        m_Folder = std::filesystem::temp_directory_path() / ("corvel-fs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder / "game");
        std::filesystem::current_path(m_Folder / "game");
        m_Current = FromHostPath((m_Folder / "game").string());
    }
    void TearDown() override {
        std::filesystem::current_path(m_Saved);
        std::filesystem::remove_all(m_Folder);
    }
    std::filesystem::path m_Saved, m_Folder;
    std::string m_Current;
};

TEST_F(FullPathTest, ResolvesAgainstTheCurrentFolder) {
    EXPECT_EQ(GetCurrentDirectory(), m_Current);
    EXPECT_EQ(GetFullPathName("cfg\\init.ini"), m_Current + "\\cfg\\init.ini");
    EXPECT_EQ(GetFullPathName(".\\a\\..\\b/c\\"), m_Current + "\\b\\c\\");
    EXPECT_EQ(GetFullPathName("Z:\\x\\..\\..\\y"), "Z:\\y");
    EXPECT_EQ(GetFullPathName("\\top"), "Z:\\top");
    EXPECT_EQ(GetFullPathName(std::string(300, 'a')), "");
}

TEST_F(FullPathTest, CreatesFoldersAndSetsTheCurrentOne) {
    bool exists = true;
    EXPECT_TRUE(CreateDirectory("sub", &exists));
    EXPECT_FALSE(exists);
    EXPECT_FALSE(CreateDirectory(m_Current + "\\sub", &exists));
    EXPECT_TRUE(exists);
    EXPECT_FALSE(CreateDirectory("missing\\deeper", &exists));
    EXPECT_FALSE(exists);

    ASSERT_TRUE(SetCurrentDirectory("sub"));
    EXPECT_EQ(GetCurrentDirectory(), m_Current + "\\sub");
}

} // namespace
} // namespace Platform::Fs
