// Read-marks: ranges grow and join as keys are marked, names match by slash, "read.sav" round trips.
#include "engine/gamelibrary/talk/ScriptReadChecker.h"

#include "engine/base/file/Archive.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;

Ranges RangesOf(const CScriptReadChecker& checker, size_t script = 0) {
    Ranges ranges;
    for (const auto& range : checker.GetScripts().at(script).ranges) {
        ranges.emplace_back(range.first, range.last);
    }
    return ranges;
}

struct MarkCase {
    const char* what;
    std::vector<uint32_t> keys;
    Ranges ranges;
};

TEST(ScriptReadChecker, MarksGrowAndJoinRangesInListOrder) {
    const MarkCase cases[] = {
        {"joined from below", {5, 7, 6}, {{5, 7}}},
        {"joined from above", {12, 10, 11}, {{10, 12}}},
        {"repeated key", {4, 4, 5, 4}, {{4, 5}}},
        {"apart", {9, 3, 20}, {{9, 9}, {3, 3}, {20, 20}}},
        {"three ranges become two", {1, 3, 5, 4}, {{1, 1}, {3, 5}}},
        {"the grown range leaves the list", {10, 8, 9, 20}, {{8, 10}, {20, 20}}},
        {"the end marker is an ordinary key",
         {CScriptReadChecker::kEndKey, 0xFFFFFFFD},
         {{0xFFFFFFFD, 0xFFFFFFFE}}},
        // The top key has no successor: the key range does not wrap onto 0.
        {"no wrap at the top", {0, 0xFFFFFFFF}, {{0, 0}, {0xFFFFFFFF, 0xFFFFFFFF}}},
        {"no wrap from the top", {0xFFFFFFFF, 0}, {{0xFFFFFFFF, 0xFFFFFFFF}, {0, 0}}},
        {"the top joins from below", {0xFFFFFFFF, 0xFFFFFFFE}, {{0xFFFFFFFE, 0xFFFFFFFF}}},
    };
    for (const MarkCase& test : cases) {
        SCOPED_TRACE(test.what);
        CScriptReadChecker checker;
        for (uint32_t key : test.keys) {
            checker.Mark("scr\\a.bin", key);
        }
        EXPECT_EQ(RangesOf(checker), test.ranges);
        for (uint32_t key : test.keys) {
            EXPECT_TRUE(checker.IsRead(key, "scr\\a.bin")) << key;
        }
    }
}

TEST(ScriptReadChecker, KeysOutsideEveryRangeAreUnread) {
    CScriptReadChecker checker;
    for (uint32_t key : {0u, 1u, 2u, 0xFFFFFFFFu}) {
        checker.Mark("a", key);
    }
    EXPECT_FALSE(checker.IsRead(3, "a"));
    EXPECT_FALSE(checker.IsRead(0xFFFFFFFE, "a"));
    EXPECT_TRUE(checker.IsRead(0xFFFFFFFF, "a"));
    EXPECT_TRUE(checker.IsRead(2, "a"));
    EXPECT_FALSE(checker.IsRead(0, "b"));
}

TEST(ScriptReadChecker, NamesMatchBySlashButNotByCase) {
    CScriptReadChecker checker;
    checker.Mark("scr\\ch01\\a.bin", 1);
    EXPECT_TRUE(checker.IsRead(1, "scr/ch01/a.bin"));
    checker.Mark("scr/ch01/a.bin", 2);
    EXPECT_EQ(checker.GetScripts().size(), 1u);
    EXPECT_EQ(RangesOf(checker), (Ranges{{1, 2}}));
    EXPECT_FALSE(checker.IsRead(1, "SCR\\ch01\\a.bin"));
    // The second byte of a double-byte character is not a separator: "ソ" is 0x83 0x5C.
    checker.Mark("\x83\x5C.bin", 1);
    EXPECT_FALSE(checker.IsRead(1, "\x83/.bin"));
    EXPECT_TRUE(checker.IsRead(1, "\x83\x5C.bin"));
    checker.Mark("SCR\\ch01\\a.bin", 1);
    EXPECT_EQ(checker.GetScripts().size(), 3u);
    EXPECT_EQ(checker.GetScripts()[0].name, "scr\\ch01\\a.bin"); // kept as first marked
}

TEST(ScriptReadChecker, FileRoundTripKeepsRecordsAndRangesInOrder) {
    CorvelTest::TempFolder folder;
    CScriptReadChecker checker;
    for (uint32_t key : {9u, 3u, 4u, 0xFFFFFFFEu}) {
        checker.Mark("b.bin", key);
    }
    checker.Mark("a\\x.bin", 7);
    ASSERT_TRUE(checker.Save(folder.Windows("save\\read.sav")));

    // The stream itself: record count, then name, range count and ranges per record.
    Base::File::CArchive raw(false);
    ASSERT_TRUE(raw.Load(folder.Windows("save\\read.sav")));
    const std::vector<unsigned char> expected = {
        2,   0,    0,    0,    5,    0,    0,    0,    'b',  '.', 'b', 'i', 'n', 3,   0,    0,
        0,   9,    0,    0,    0,    9,    0,    0,    0,    3,   0,   0,   0,   4,   0,    0,
        0,   0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 7,   0,   0,   0,   'a', '\\', 'x',
        '.', 'b',  'i',  'n',  1,    0,    0,    0,    7,    0,   0,   0,   7,   0,   0,    0};
    EXPECT_EQ(raw.GetBuffer(), expected);

    CScriptReadChecker loaded;
    loaded.Mark("stale", 1);
    ASSERT_TRUE(loaded.Load(folder.Windows("save\\read.sav")));
    ASSERT_EQ(loaded.GetScripts().size(), 2u);
    EXPECT_EQ(loaded.GetScripts()[0].name, "b.bin");
    EXPECT_EQ(RangesOf(loaded, 0), RangesOf(checker, 0));
    EXPECT_TRUE(loaded.IsRead(7, "a/x.bin"));
    EXPECT_FALSE(loaded.IsRead(1, "stale"));
}

TEST(ScriptReadChecker, UnreadableFileLeavesTheCheckerEmpty) {
    CorvelTest::TempFolder folder;
    folder.Write("read.sav", "not a packed stream");
    CScriptReadChecker checker;
    checker.Mark("a", 1);
    EXPECT_FALSE(checker.Load(folder.Windows("read.sav")));
    EXPECT_TRUE(checker.GetScripts().empty());
    checker.Mark("a", 1);
    EXPECT_FALSE(checker.Load(folder.Windows("missing.sav")));
    EXPECT_TRUE(checker.GetScripts().empty());
}

TEST(ScriptReadChecker, DamagedCountsReadNoMoreThanTheStreamCanHold) {
    CorvelTest::TempFolder folder;
    struct Damage {
        const char* what;
        std::vector<unsigned char> stream;
        size_t scripts;
        size_t ranges; // of the first record
    };
    const Damage cases[] = {
        {"negative record count", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'a'}, 0, 0},
        {"record count far beyond the data",
         {0, 0, 0, 0x40, 1, 0, 0, 0, 'a', 1, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0},
         1000,
         1},
        {"range count far beyond the data", {1, 0, 0, 0, 1, 0, 0, 0, 'a', 0xFF, 0xFF, 0xFF, 0x7F}, 1, 1000},
        {"cut inside the ranges", {1, 0, 0, 0, 1, 0, 0, 0, 'a', 3, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0}, 1, 3},
    };
    for (const Damage& test : cases) {
        SCOPED_TRACE(test.what);
        Base::File::CArchive raw(true);
        raw.GetBuffer() = test.stream;
        ASSERT_TRUE(raw.Save(folder.Windows("read.sav")));
        CScriptReadChecker checker;
        ASSERT_TRUE(checker.Load(folder.Windows("read.sav")));
        ASSERT_EQ(checker.GetScripts().size(), test.scripts);
        if (test.scripts > 0) {
            EXPECT_EQ(checker.GetScripts()[0].name, "a");
            EXPECT_EQ(checker.GetScripts()[0].ranges.size(), test.ranges);
        }
    }
    // The ranges past the end of a cut stream read as zeros.
    CScriptReadChecker checker;
    ASSERT_TRUE(checker.Load(folder.Windows("read.sav")));
    EXPECT_EQ(RangesOf(checker), (Ranges{{5, 6}, {0, 0}, {0, 0}}));
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
