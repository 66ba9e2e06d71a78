// Windows path names on the host drive.
#include "engine/base/auxiliary/PathHelpers.h"

#include "platform/fs/PathMapping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

TEST(PathHelpers, AbsolutePathsHaveADriveOrANetworkPrefix) {
    EXPECT_FALSE(IsAbsolutePath("a"));
    EXPECT_FALSE(IsAbsolutePath("data\\x.txt"));
    EXPECT_TRUE(IsAbsolutePath("C:x"));
    EXPECT_TRUE(IsAbsolutePath("\\\\host\\x"));
    EXPECT_FALSE(IsAbsolutePath("\x81\x3A"
                                "abc")); // the trail byte 0x3A is no colon
}

TEST(PathHelpers, ParentDirectoryStopsAtTheTop) {
    EXPECT_EQ(GetParentDirectory("C:\\game\\cg\\a.bmp"), "C:\\game\\cg");
    EXPECT_EQ(GetParentDirectory("C:\\game"), "C:");
    EXPECT_EQ(GetParentDirectory("C:"), "C:");
    EXPECT_EQ(GetParentDirectory("\\\\host"), "\\\\host");
    EXPECT_EQ(GetParentDirectory("Z:/a//b\\"), "Z:\\a\\b");
    EXPECT_EQ(GetParentDirectory("Z:\\a\\\x83\x5C"), "Z:\\a"); // a trail 0x5C does not separate
}

TEST(PathHelpers, SplitsIntoFolderNameStemAndExtension) {
    std::string folder, name, stem, extension;
    SplitDirectory("C:\\d\\e\\a.b.txt", &folder, &name);
    EXPECT_EQ(folder, "C:\\d\\e");
    EXPECT_EQ(name, "a.b.txt");
    SplitDirectory("\\a.txt", &folder, &name);
    EXPECT_EQ(folder, "\\");
    SplitDirectory("x.txt", &folder, &name);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(name, "x.txt");

    SplitFileName("C:\\d\\a.b.txt", &stem, &extension);
    EXPECT_EQ(stem, "a.b");
    EXPECT_EQ(extension, "txt");
    SplitFileName("C:\\d.x\\noext", &stem, &extension);
    EXPECT_EQ(stem, "noext");
    EXPECT_EQ(extension, "");
}

TEST(PathHelpers, MakeFullPathNormalisesOrResolves) {
    EXPECT_EQ(MakeFullPath(""), "");
    EXPECT_EQ(MakeFullPath("Z:/a//b"), "Z:\\a\\b");
    EXPECT_EQ(MakeFullPath("cfg\\init.ini"), Platform::Fs::GetCurrentDirectory() + "\\cfg\\init.ini");
}

TEST(PathHelpers, CreateDirectoryTreeMakesEveryMissingFolder) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("corvel-tree-" + std::to_string(::getpid()));
    const std::string windowsRoot = Platform::Fs::FromHostPath(root.string());
    EXPECT_TRUE(CreateDirectoryTree(windowsRoot + "\\u\\a\\b"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "u" / "a" / "b"));
    EXPECT_TRUE(CreateDirectoryTree(windowsRoot + "\\u\\a\\b")); // already there
    EXPECT_FALSE(CreateFolder(""));
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Auxiliary
