// Case-insensitive matching of path components against the disk.
#include "platform/fs/NameLookup.h"

#include "platform/fs/HostFile.h"
#include "platform/fs/PathMapping.h"
#include "tests/support/SameTick.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace Platform::Fs {
namespace {

TEST(NameLookup, EveryComponentTakesTheSpellingOnDisk) {
    CorvelTest::TempFolder folder;
    folder.Write("Data/CG/Chara/A.bmp", "x");
    folder.Write(u8"Data/表/ソ.TXT", "y");
    const std::string root = folder.Host().string();
    struct Case {
        const char* asked;
        std::string host;
    };
    const Case cases[] = {
        {"data\\cg\\chara\\a.BMP", root + "/Data/CG/Chara/A.bmp"},
        {"DATA/Cg//CHARA\\A.bmp", root + "/Data/CG/Chara/A.bmp"},
        {"data\\\x95\x5C\\\x83\x5C.txt", root + u8"/Data/表/ソ.TXT"},
        // From the first component that matches nothing on, the caller's spelling stays.
        {"data\\cg\\New\\B.bmp", root + "/Data/CG/New/B.bmp"},
        {"data\\cg\\..\\CG\\chara", root + "/Data/CG/../CG/Chara"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHostPath(folder.Windows(c.asked)), c.host) << c.asked;
    }
}

TEST(NameLookup, TheExactSpellingWinsAmongNamesThatDifferInCase) {
    CorvelTest::TempFolder folder;
    folder.Write("a.txt", "lower");
    folder.Write("A.txt", "upper");
    std::string actual;
    ASSERT_TRUE(FindEntryName(folder.Host().string(), "A.txt", &actual));
    EXPECT_EQ(actual, "A.txt");
    ASSERT_TRUE(FindEntryName(folder.Host().string(), "a.TXT", &actual));
    EXPECT_EQ(actual, "A.txt"); // the first in byte order
    EXPECT_FALSE(FindEntryName(folder.Host().string(), "b.txt", &actual));
    EXPECT_FALSE(FindEntryName(folder.Host().string() + "/missing", "a.txt", &actual));
}

TEST(NameLookup, EntriesMadeAfterAListingAreFoundAtOnce) {
    CorvelTest::TempFolder folder;
    std::string actual;
    EXPECT_FALSE(FindEntryName(folder.Host().string(), "save.sav", &actual)); // the folder is listed now

    CHostFile file;
    ASSERT_TRUE(file.Open(folder.Windows("Save.SAV"), OpenMode::kReadWriteTruncate));
    EXPECT_EQ(ToHostPath(folder.Windows("save.sav")), (folder.Host() / "Save.SAV").string());

    // Made behind this process's back within the tick of the file system's clock in which the folder was
    // listed, its time left as it was.
    const std::string host = folder.Host().string();
    for (const char* name : {"Other.txt", "Second.txt"}) {
        ASSERT_TRUE(CorvelTest::ChangeWithinTheTick(
            folder.Host(), [&] { FindEntryName(host, "none.txt", &actual); },
            [&] { folder.Write(name, ""); }));
        EXPECT_TRUE(FindEntryName(host, FoldCase(name), &actual)) << name;
        EXPECT_EQ(actual, name);
    }
}

TEST(NameLookup, ASnapshotScopeTakesAFolderAsFirstSeenUntilThisProcessChangesIt) {
    CorvelTest::TempFolder folder;
    folder.Write("Save/A.bmp", "x");
    const std::filesystem::path save = folder.Host() / "Save";
    // Changed long enough ago that its listing is believed.
    std::filesystem::last_write_time(save, std::filesystem::last_write_time(save) - std::chrono::seconds(5));
    std::string host;
    {
        CFolderSnapshotScope scope;
        EXPECT_FALSE(ResolveHostPath(folder.Windows("Save\\a.alp"), &host)); // the folder is seen now
        EXPECT_EQ(host, (save / "a.alp").string());
        ASSERT_TRUE(ResolveHostPath(folder.Windows("Save\\a.BMP"), &host));
        EXPECT_EQ(host, (save / "A.bmp").string());

        // Made behind this process's back: not there for the scope.
        folder.Write("Save/a.alp", "y");
        EXPECT_FALSE(ResolveHostPath(folder.Windows("Save\\a.alp"), &host));

        // Made by this process: there at once.
        CHostFile file;
        ASSERT_TRUE(file.Open(folder.Windows("Save\\B.alp"), OpenMode::kReadWriteTruncate));
        EXPECT_TRUE(ResolveHostPath(folder.Windows("save\\b.alp"), &host));
        EXPECT_TRUE(ResolveHostPath(folder.Windows("save\\a.alp"), &host));
    }
    folder.Write("Save/C.alp", "z");
    EXPECT_TRUE(ResolveHostPath(folder.Windows("Save\\C.alp"), &host));
}

} // namespace
} // namespace Platform::Fs
