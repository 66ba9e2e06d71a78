// Directory search by pattern.
#include "platform/fs/Find.h"

#include "tests/support/SameTick.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Platform::Fs {
namespace {

TEST(Find, PatternsMatchCharactersWithoutCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"Save001.SAV", "save*.sav", true},
        {"save001.sav", "save???.sav", true},
        {"save01.sav", "save???.sav", false},
        {"a.b.c", "*.c", true},
        {"readme", "*.*", true},
        {"abc", "a*b*c*", true},
        {"abd", "a*c", false},
        {"\x95\x5C.txt", "?.txt", true}, // one double-byte character
        {"\x95\x5C.txt", "??.txt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

TEST(Find, ListsMatchesInNameOrderWithTheirKinds) {
    CorvelTest::TempFolder folder;
    folder.Write("Data/save002.sav", "22");
    folder.Write("Data/SAVE001.sav", "1");
    folder.Write("Data/save003.bmp", "");
    folder.Write(u8"Data/Save004.sav/表", "");

    CFindHandle find;
    FindData found;
    ASSERT_TRUE(find.First(folder.Windows("data\\save*.SAV"), &found));
    EXPECT_EQ(found.name, "SAVE001.sav");
    EXPECT_EQ(found.size, 1u);
    ASSERT_TRUE(find.Next(&found));
    EXPECT_EQ(found.name, "Save004.sav");
    EXPECT_TRUE(found.isDirectory);
    ASSERT_TRUE(find.Next(&found));
    EXPECT_EQ(found.name, "save002.sav");
    EXPECT_EQ(found.size, 2u);
    EXPECT_FALSE(find.Next(&found));

    ASSERT_TRUE(find.First(folder.Windows("DATA\\save004.sav\\\x95\x5C"), &found));
    EXPECT_EQ(found.name, "\x95\x5C");
    EXPECT_FALSE(find.First(folder.Windows("data\\"), &found));
    EXPECT_FALSE(find.First(folder.Windows("data\\*.txt"), &found));
    EXPECT_FALSE(find.First(folder.Windows("data\\none.sav"), &found));

    // Made behind this process's back right after the folder was listed, within the same tick of the file
    // system's clock, the folder's time left as it was.
    ASSERT_TRUE(CorvelTest::ChangeWithinTheTick(
        folder.Host() / "Data", [&] { find.First(folder.Windows("data\\save*.sav"), &found); },
        [&] { folder.Write("Data/save000.sav", ""); }));
    ASSERT_TRUE(find.First(folder.Windows("data\\save*.sav"), &found));
    EXPECT_EQ(found.name, "SAVE001.sav");
    ASSERT_TRUE(find.Next(&found)); // Save004.sav
    ASSERT_TRUE(find.Next(&found));
    EXPECT_EQ(found.name, "save000.sav");
}

// A link is described by what it points at, whether the name was found as spelt or through its folder's
// listing, and a linked folder's entries are matched without case as any folder's.
TEST(Find, LinksAreDescribedByTheirTargets) {
    CorvelTest::TempFolder folder;
    folder.Write("Real/Save001.sav", "12345");
    std::filesystem::create_symlink(folder.Host() / "Real", folder.Host() / "Linked");
    std::filesystem::create_symlink(folder.Host() / "Real/Save001.sav", folder.Host() / "Real/Slot.sav");

    CFindHandle find;
    FindData found;
    for (const char* asked : {"Real\\Slot.sav", "real\\slot.SAV", "Linked\\Save001.sav",
                              "Linked\\save001.SAV", "linked\\SAVE001.sav"}) {
        ASSERT_TRUE(find.First(folder.Windows(asked), &found)) << asked;
        EXPECT_EQ(found.size, 5u) << asked;
        EXPECT_FALSE(found.isDirectory) << asked;
    }
    ASSERT_TRUE(find.First(folder.Windows("LINKED"), &found));
    EXPECT_TRUE(found.isDirectory);
    EXPECT_FALSE(find.First(folder.Windows("linked\\none.sav"), &found));
}

} // namespace
} // namespace Platform::Fs
