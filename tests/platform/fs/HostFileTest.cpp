// Disk files opened by Windows path.
#include "platform/fs/HostFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace Platform::Fs {
namespace {

TEST(HostFile, OpenModesCreateKeepOrEmptyTheFile) {
    CorvelTest::TempFolder folder;
    CHostFile file;
    EXPECT_FALSE(file.Open(folder.Windows("new.txt"), OpenMode::kReadExisting));
    EXPECT_FALSE(file.IsOpen());

    uint32_t done = 0;
    ASSERT_TRUE(file.Open(folder.Windows("new.txt"), OpenMode::kReadWriteAlways));
    ASSERT_TRUE(file.Write("abcdef", 6, &done));
    EXPECT_EQ(done, 6u);

    ASSERT_TRUE(file.Open(folder.Windows("NEW.TXT"), OpenMode::kReadWriteAlways)); // kept, position 0
    ASSERT_TRUE(file.Write("XY", 2, &done));
    file.Close();
    EXPECT_EQ(folder.Read("new.txt"), "XYcdef");

    ASSERT_TRUE(file.Open(folder.Windows("new.txt"), OpenMode::kReadWriteTruncate));
    uint64_t size = 1;
    ASSERT_TRUE(file.GetSize(&size));
    EXPECT_EQ(size, 0u);
}

TEST(HostFile, ReadsToTheEndAndSeeksLikeTheSystemCalls) {
    CorvelTest::TempFolder folder;
    folder.Write("a.bin", "0123456789");
    CHostFile file;
    ASSERT_TRUE(file.Open(folder.Windows("A.BIN"), OpenMode::kReadExisting));
    char buffer[16] = {};
    uint32_t done = 0;
    uint64_t position = 0;
    ASSERT_TRUE(file.Seek(-4, SeekOrigin::kEnd, &position));
    EXPECT_EQ(position, 6u);
    ASSERT_TRUE(file.Read(buffer, 16, &done));
    EXPECT_EQ(std::string(buffer, done), "6789");
    ASSERT_TRUE(file.Read(buffer, 16, &done));
    EXPECT_EQ(done, 0u); // the end is no error

    EXPECT_FALSE(file.Seek(-20, SeekOrigin::kCurrent, &position));
    ASSERT_TRUE(file.Seek(0, SeekOrigin::kCurrent, &position));
    EXPECT_EQ(position, 10u);
    ASSERT_TRUE(file.Seek(5, SeekOrigin::kEnd, &position));
    EXPECT_EQ(position, 15u);
    EXPECT_FALSE(file.Write("x", 1, &done)); // opened for reading
}

// A read handle answers its size from the open; the same object opened again for writing follows its writes.
TEST(HostFile, SizeOfAReadHandleAndOfTheSameObjectReopenedForWriting) {
    CorvelTest::TempFolder folder;
    folder.Write("a.bin", "0123456789");
    CHostFile file;
    uint64_t size = 0;
    ASSERT_TRUE(file.Open(folder.Windows("a.bin"), OpenMode::kReadExisting));
    ASSERT_TRUE(file.GetSize(&size));
    EXPECT_EQ(size, 10u);

    ASSERT_TRUE(file.Open(folder.Windows("a.bin"), OpenMode::kReadWriteAlways));
    uint32_t done = 0;
    uint64_t position = 0;
    ASSERT_TRUE(file.Seek(0, SeekOrigin::kEnd, &position));
    ASSERT_TRUE(file.Write("abcde", 5, &done));
    ASSERT_TRUE(file.GetSize(&size));
    EXPECT_EQ(size, 15u);

    file.Close();
    EXPECT_FALSE(file.GetSize(&size));
}

TEST(HostFile, AFolderOrAnotherDriveDoesNotOpen) {
    CorvelTest::TempFolder folder;
    folder.Write("sub/x", "");
    CHostFile file;
    EXPECT_FALSE(file.Open(folder.Windows("sub"), OpenMode::kReadExisting));
    EXPECT_FALSE(file.Open(folder.Windows("sub"), OpenMode::kReadWriteAlways));
    EXPECT_FALSE(file.Open("C:\\x.txt", OpenMode::kReadWriteAlways));
    EXPECT_FALSE(file.Open("C:\\x.txt", OpenMode::kReadExisting));
    EXPECT_FALSE(file.Open("", OpenMode::kReadExisting));
    uint32_t done = 1;
    char byte;
    EXPECT_FALSE(file.Read(&byte, 1, &done));
    EXPECT_EQ(done, 0u);
    EXPECT_FALSE(file.Flush());
}

TEST(HostFile, OpenIfFoundTellsAMissFromSomethingThatDoesNotOpen) {
    CorvelTest::TempFolder folder;
    folder.Write("Data/One.txt", "one");
    folder.Write("Data/sub/x", "");
    struct Case {
        const char* path;
        FoundOpen expected;
    };
    const Case cases[] = {
        {"Data\\One.txt", FoundOpen::kOpened},   {"DATA\\one.TXT", FoundOpen::kOpened},
        {"Data\\two.txt", FoundOpen::kAbsent},   {"none\\one.txt", FoundOpen::kAbsent},
        {"data\\sub", FoundOpen::kUnsure},       {"Data\\One.*", FoundOpen::kUnsure},
        {"Data\\One.txt\\", FoundOpen::kUnsure}, {"Data\\One.txt\\x", FoundOpen::kAbsent},
    };
    for (const Case& c : cases) {
        CHostFile file;
        EXPECT_EQ(file.OpenIfFound(folder.Windows(c.path)), c.expected) << c.path;
        EXPECT_EQ(file.IsOpen(), c.expected == FoundOpen::kOpened) << c.path;
    }
    CHostFile file;
    EXPECT_EQ(file.OpenIfFound("C:\\x.txt"), FoundOpen::kAbsent);
    ASSERT_EQ(file.OpenIfFound(folder.Windows("data\\one.txt")), FoundOpen::kOpened);
    char bytes[3] = {};
    uint32_t done = 0;
    ASSERT_TRUE(file.Read(bytes, 3, &done));
    EXPECT_EQ(std::string(bytes, done), "one");
}

TEST(HostFile, CreateUniqueMakesAFreshFileBesideTheName) {
    CorvelTest::TempFolder folder;
    folder.Write("save.dat", "old");
    CHostFile first, second;
    std::string firstPath, secondPath;
    ASSERT_TRUE(first.CreateUnique(folder.Windows("save.dat."), &firstPath));
    ASSERT_TRUE(second.CreateUnique(folder.Windows("save.dat."), &secondPath));
    EXPECT_NE(firstPath, secondPath);
    const std::string prefix = folder.Windows("save.dat.");
    ASSERT_EQ(firstPath.size(), prefix.size() + 6);
    EXPECT_EQ(firstPath.compare(0, prefix.size(), prefix), 0);

    uint32_t done = 0;
    ASSERT_TRUE(first.Write("new", 3, &done));
    first.Close();
    EXPECT_EQ(folder.Read("save.dat"), "old");
    CHostFile reopened;
    ASSERT_TRUE(reopened.Open(firstPath, OpenMode::kReadExisting));
    char bytes[4] = {};
    ASSERT_TRUE(reopened.Read(bytes, 3, &done));
    EXPECT_STREQ(bytes, "new");

    EXPECT_FALSE(first.CreateUnique(folder.Windows("missing\\save.dat."), &firstPath));
    EXPECT_FALSE(first.IsOpen());
}

} // namespace
} // namespace Platform::Fs
