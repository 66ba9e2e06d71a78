// Game data: the slot stream, saving with and without the date, the scene stack, and chapters with their
// section files, variants, sizes and log lines.
#include "engine/gamelibrary/talk/GameData.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/Archive.h"
#include "engine/base/file/PakBuilder.h"
#include "tests/engine/gamelibrary/talk/TalkFolders.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using Base::File::CArchive;
using CorvelTest::TalkFolders;

// The stream of a default slot: saved flag, comment, 1000 + 10000 strings, 10000 + 10000 integers, the talk
// state (4297 bytes) and the scene count.
constexpr size_t kDefaultSlotBytes = 1 + 4 + 11000 * 4 + 20000 * 4 + 4297 + 4;

// Serialize works in both directions, and an archive built with true is storing, so this call
// writes the slot into the buffer. The buffer is returned by value because the archive ends with
// the function. Comparing two such streams compares everything a slot saves in one step.
std::vector<unsigned char> Stream(CGameData& data) {
    CArchive archive(true);
    data.Serialize(archive);
    return archive.GetBuffer();
}

// Checks the byte layout by writing marker values into first or last elements and reading them
// back at computed offsets. A member that is added, moved or resized shifts every later offset,
// which would make existing slot files unreadable in the same way.
TEST(GameData, SlotStreamHoldsTheMembersInOrder) {
    // The folders come before the data, here and in the other tests, because a CGameData takes its
    // chapter table from cfg\chapter_file.ini when it is constructed.
    TalkFolders folders;
    CGameData data;
    EXPECT_EQ(Stream(data).size(), kDefaultSlotBytes);
    data.SetComment("c");
    data.SetLocalSenarioString(999, "s");
    data.SetLocalSystemData(0, 0x01020304);
    data.SetLocalSenarioData(9999, 0x05060708);
    data.GetTalkManagerData().m_State[199] = 0x0A0B0C0D;
    data.PushScene(3, "a.nut", "main");
    const std::vector<unsigned char> bytes = Stream(data);
    // Beyond the default size come one byte for "c", one for "s", and the scene record: kind (4),
    // length and text of "a.nut" (4 + 5), length and text of "main" (4 + 4), 21 bytes together. A
    // string is a 4-byte length followed by its bytes without a terminator.
    ASSERT_EQ(bytes.size(), kDefaultSlotBytes + 1 + 1 + (4 + 4 + 5 + 4 + 4));
    // Copies the four bytes out instead of casting the pointer, since the offsets are mostly not
    // multiples of four once the strings have odd lengths.
    auto intAt = [&](size_t offset) {
        int32_t value;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    };
    EXPECT_EQ(bytes[0], 0);           // not saved
    EXPECT_EQ(intAt(1), 1);           // the comment
    // The scenario strings start at 6: flag (1), comment length (4) and the "c" (1). The 999 empty
    // strings before this one take four bytes each, which puts its length at 4002.
    EXPECT_EQ(intAt(6 + 999 * 4), 1); // scenario string 999
    // The 1000 scenario strings take 4001 bytes because one of them holds a character, and the
    // 10000 empty system strings take 40000. The system integers follow at 44007, and the scenario
    // integers 40000 bytes after them.
    const size_t systemData = 6 + 4001 + 40000;
    EXPECT_EQ(intAt(systemData), 0x01020304);
    EXPECT_EQ(intAt(systemData + 40000 + 9999 * 4), 0x05060708);
    // Both integer tables take 80000 bytes together and the talk state 4297, so this is the offset
    // of the scene count. The kind of the first record lies at +4 and the length of its file name,
    // 5, at +8.
    const size_t stack = systemData + 80000 + 4297;
    EXPECT_EQ(intAt(stack - 4), 0x0A0B0C0D); // the talk state's last state word
    EXPECT_EQ(intAt(stack), 1);
    EXPECT_EQ(intAt(stack + 4), 3);
    EXPECT_EQ(intAt(stack + 8), 5);
}

TEST(GameData, SaveAndLoadRestoreTheSlot) {
    TalkFolders folders;
    const std::string file = folders.SaveFolder() + "\\deep\\save001.sav";
    CGameData data;
    data.SetLocalSystemData(0, 77);
    // The second byte, 0x5C, is also the code of the backslash. The string has to come back byte
    // for byte, so nothing on the way may treat it as a path separator or an escape.
    data.SetLocalSystemString(9999, "\x83\x5C");
    data.GetTalkManagerData().m_ScriptName = "scr\\a.bin";
    data.GetTalkManagerData().m_CommentData.m_CommentDataList.resize(1);
    data.PushScene(0, "title.nut", "main");
    data.PushScene(7, "", "");
    data.PushScene(0, "game.nut", "play");
    ASSERT_TRUE(data.Save(file, false)); // the folders are made
    EXPECT_TRUE(data.IsSaved());
    EXPECT_EQ(data.GetLocalSystemData(0), 77); // no date

    CGameData loaded;
    // A scene that is not in the file, so the count of three below also shows that Load replaces
    // the stack and does not append to it.
    loaded.PushScene(9, "stale", "");
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_TRUE(loaded.IsSaved());
    EXPECT_EQ(loaded.GetLocalSystemString(9999), "\x83\x5C");
    EXPECT_EQ(loaded.GetTalkManagerData().m_ScriptName, "scr\\a.bin");
    ASSERT_EQ(loaded.GetSceneStack().size(), 3u);
    EXPECT_EQ(loaded.GetSceneStack()[0].file, "title.nut");
    EXPECT_EQ(loaded.GetSceneStack()[1].kind, 7);
    ASSERT_NE(loaded.GetTopScene(), nullptr);
    EXPECT_EQ(loaded.GetTopScene()->function, "play");
    // Compares the members not looked at singly. It holds for the saved flag too, because Save has
    // already set it in data.
    EXPECT_EQ(Stream(loaded), Stream(data));

    // A file that does not load clears the data.
    folders.WriteData("Corvel/save/bad.sav", "damaged");
    EXPECT_FALSE(loaded.Load(folders.SaveFolder() + "\\bad.sav"));
    CGameData fresh;
    EXPECT_EQ(Stream(loaded), Stream(fresh));
    // The failed load before left everything at its default, so a value is set again. Without it
    // the check after the missing file would pass even if Load left the data alone.
    loaded.SetLocalSystemData(5, 1);
    EXPECT_FALSE(loaded.Load(folders.SaveFolder() + "\\missing.sav"));
    EXPECT_EQ(loaded.GetLocalSystemData(5), 0);
}

// The first six system integers receive the date and time, starting with the year and the month.
// The clock is read before and after Save, and the round is repeated until both readings agree,
// because only then is the stored second known exactly.
TEST(GameData, SaveWithTheDateStoresTheLocalTime) {
    TalkFolders folders;
    CGameData data;
    int before[6], after[6];
    std::vector<int> stored;
    do {
        Base::Auxiliary::GetLocalDateTime(&before[0], &before[1], &before[2], &before[3], &before[4],
                                          &before[5]);
        ASSERT_TRUE(data.Save(folders.SaveFolder() + "\\save000.sav", true));
        Base::Auxiliary::GetLocalDateTime(&after[0], &after[1], &after[2], &after[3], &after[4], &after[5]);
    } while (!std::equal(before, before + 6, after)); // again when the second turned meanwhile
    CGameData loaded;
    ASSERT_TRUE(loaded.Load(folders.SaveFolder() + "\\save000.sav"));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(loaded.GetLocalSystemData(i), before[i]) << i;
    }
    EXPECT_GE(before[0], 2024);
    EXPECT_TRUE(before[1] >= 1 && before[1] <= 12);
}

TEST(GameData, SceneStackOperations) {
    TalkFolders folders;
    CGameData data;
    EXPECT_EQ(data.GetTopScene(), nullptr);
    data.PopScene();            // empty: nothing
    data.SetScene(1, "a", "f"); // on an empty stack: the first record
    data.PushScene(2, "b", "g");
    data.SetScene(3, "c", "h"); // replaces the top
    ASSERT_EQ(data.GetSceneStack().size(), 2u);
    EXPECT_EQ(data.GetSceneStack()[0].kind, 1);
    EXPECT_EQ(data.GetTopScene()->kind, 3);
    data.PopScene();
    EXPECT_EQ(data.GetTopScene()->file, "a");
    data.ClearScene();
    EXPECT_EQ(data.GetTopScene(), nullptr);
}

// Separates three kinds of members: those that assignment copies, the comment list, which it
// leaves out, and the chapter table, which belongs to each object and survives both assignment and
// Clear.
TEST(GameData, AssignmentCopiesTheSavedMembersOnly) {
    TalkFolders folders;
    folders.WriteGame("cfg/chapter_file.ini", "#chapter 5 five\nsec.bin\n##\n");
    CGameData source;
    source.SetComment("comment");
    source.SetLocalSenarioData(3, 4);
    source.GetTalkManagerData().m_CommentData.m_CommentDataList.resize(2);
    source.GetTalkManagerData().m_CommentData.m_Block = 6;
    source.PushScene(4, "x", "y");
    // Empties the table between the two constructions. source has already read its one chapter,
    // while copy will find none, so a table carried over by the assignment would show.
    folders.WriteGame("cfg/chapter_file.ini", "");
    CGameData copy;
    EXPECT_TRUE(copy.GetChapters().empty());
    copy = source;
    EXPECT_EQ(copy.GetComment(), "comment");
    EXPECT_EQ(copy.GetLocalSenarioData(3), 4);
    EXPECT_EQ(copy.GetTalkManagerData().m_CommentData.m_Block, 6);
    EXPECT_TRUE(copy.GetTalkManagerData().m_CommentData.m_CommentDataList.empty());
    EXPECT_EQ(copy.GetTopScene()->file, "x");
    EXPECT_TRUE(copy.GetChapters().empty()); // each keeps its own table

    copy.Clear();
    EXPECT_EQ(copy.GetComment(), "");
    EXPECT_EQ(copy.GetTopScene(), nullptr);
    EXPECT_EQ(source.GetChapters().size(), 1u);
    source.Clear();
    EXPECT_EQ(source.GetChapters().size(), 1u); // the table stays
}

TEST(GameData, DamagedSceneCountsReadNoMoreThanTheStreamCanHold) {
    TalkFolders folders;
    CGameData data;
    for (int32_t count : {-3, 0x7FFFFFFF}) {
        CArchive archive(true);
        data.Serialize(archive);
        std::vector<unsigned char>& bytes = archive.GetBuffer();
        // A default slot has no scenes, so the count is the last four bytes of the stream and
        // nothing follows it.
        std::memcpy(bytes.data() + bytes.size() - 4, &count, 4);
        // Turns the same archive around, so that the next Serialize reads the changed buffer back.
        archive.SetStoring(false);
        CGameData loaded;
        loaded.PushScene(1, "", "");
        loaded.Serialize(archive);
        // A negative count gives an empty stack, which also drops the scene pushed above. The huge
        // count ends at 1000 records instead of running through two thousand million rounds.
        EXPECT_EQ(loaded.GetSceneStack().size(), count < 0 ? 0u : 1000u) << count;
    }
}

// What a save screen reads of a slot file against the full load, over whole, cut and damaged streams and
// over files that do not unpack.
TEST(GameData, PeekSavedAgreesWithTheFullLoad) {
    TalkFolders folders;
    CGameData data;
    data.SetSaved(true);
    data.SetComment("note");
    data.SetLocalSenarioString(3, "abc");
    data.SetLocalSystemString(9999, "xyz");
    for (int i = 0; i < 8; ++i) {
        data.SetLocalSystemData(i, 2025 + i);
    }
    const std::vector<unsigned char> whole = Stream(data);
    // Offset of the first system integer: flag, "note" with its length, 1000 string lengths plus
    // "abc", 10000 string lengths plus "xyz", which makes 44015. The cuts below are placed around
    // this point, and each integer takes four bytes from here.
    const size_t system = 1 + (4 + 4) + 1000 * 4 + 3 + 10000 * 4 + 3;
    // The last system string ends right before the integers, and its length field lies seven bytes
    // back: four for the length and three for "xyz".
    const size_t lastSystemString = system - 7;
    const auto cut = [&](size_t size) {
        return std::vector<unsigned char>(whole.begin(), whole.begin() + size);
    };
    // Shortens the stream first and then overwrites four bytes, so offset + 4 must not exceed the
    // shortened size. The default size keeps the whole stream.
    const auto with = [&](size_t offset, uint32_t value, size_t size = SIZE_MAX) {
        std::vector<unsigned char> bytes = cut(std::min(size, whole.size()));
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // Empty strings only, and zeros up to the last value read.
    CGameData sparse;
    sparse.SetSaved(true);
    // Index 8 is the ninth and last value that the comparison asks for. In the whole stream it is
    // 0, so only this one shows that it is really read.
    sparse.SetLocalSystemData(8, 9);
    std::vector<unsigned char> notSaved = whole, savedAsTwo = whole;
    notSaved[0] = 0;
    savedAsTwo[0] = 2;
    // Cutting at system + 12 leaves three integers, + 28 leaves seven, and + 27 leaves six and
    // part of the seventh. The cut at system / 2 + 2 falls at 22009, one byte into the length of a
    // system string.
    const std::vector<std::vector<unsigned char>> streams = {
        whole,
        Stream(sparse),
        notSaved,
        savedAsTwo,
        cut(1),
        cut(3),
        cut(system / 2 + 2),
        cut(system - 1),
        cut(system),
        cut(system + 2),
        cut(system + 12),
        cut(system + 27),
        cut(system + 28),
        with(1, 0xFFFFFFF0u),           // a comment longer than the stream: empty, the rest read on
        with(lastSystemString, 3 + 12), // a string that swallows the first three values
        with(lastSystemString, 3 + 12, system + 12), // ... and ends with the stream
        with(lastSystemString, 0x7FFFFFFFu),
    };
    std::vector<std::string> files;
    // The name follows from the number of files so far, so it stays the same until push_back has
    // run. Both uses in one round therefore mean the same file.
    const auto name = [&] { return "case" + std::to_string(files.size()) + ".sav"; };
    for (const std::vector<unsigned char>& stream : streams) {
        CArchive archive(true);
        archive.GetBuffer() = stream;
        ASSERT_TRUE(archive.Save(folders.SaveFolder() + "\\" + name()));
        files.push_back(folders.SaveFolder() + "\\" + name());
    }
    // Files that do not unpack: missing, empty, foreign, and a good one damaged, cut or lengthened.
    const std::string good = folders.ReadData("Corvel/save/case0.sav");
    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x21);
    files.push_back(folders.SaveFolder() + "\\missing.sav");
    for (const std::string& bytes :
         {std::string(), std::string("damaged"), flipped, good.substr(0, good.size() - 1), good + "x"}) {
        folders.WriteData("Corvel/save/" + name(), bytes);
        files.push_back(folders.SaveFolder() + "\\" + name());
    }

    int saved = 0;
    for (const std::string& file : files) {
        CGameData full;
        // Load succeeds for the stream whose flag is 0, so IsSaved is needed as well: such a slot
        // must look the same to the peek as a file that does not unpack.
        const bool expected = full.Load(file) && full.IsSaved();
        // Left uninitialised on purpose of the check below: the zeros can only be there if
        // PeekSaved fills all nine entries, also when it returns false.
        int32_t values[9];
        EXPECT_EQ(CGameData::PeekSaved(file, values, 9), expected) << file;
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(values[i], expected ? full.GetLocalSystemData(i) : 0) << file << " " << i;
        }
        saved += expected ? 1 : 0;
    }
    // There are 17 streams and six files that do not unpack. Cut streams count as saved as long as
    // the flag byte is there, and so does the flag value 2. The fixed number keeps the test from
    // passing when nothing loads at all.
    EXPECT_EQ(saved, 16); // every stream but the unsaved one
}

// Shows the order of search: sys_1 before sys_2 before the plain cfg folder, no matter whether a
// pack is a folder or a pak. Each table carries the name of its place as the chapter text, so the
// text tells which one was read.
TEST(GameData, ChapterFileFollowsThePacks) {
    // A pack is a folder or a directory pak of that folder's files.
    auto pack = [](TalkFolders& folders, const std::string& name, bool asPak) {
        const std::string text = "#chapter 1 " + name + "\n";
        if (!asPak) {
            folders.WriteGame(name + "/cfg/chapter_file.ini", text);
            return;
        }
        std::string pak;
        // An ASSERT in a lambda leaves only the lambda. The test itself would go on and then fail
        // at the chosen text.
        ASSERT_TRUE(Base::File::BuildDirectoryPak({{"cfg\\chapter_file.ini", text}}, &pak));
        folders.WriteGame(name + ".pak", pak);
    };
    const struct {
        int sys1; // 0 absent, 1 folder, 2 pak
        int sys2;
        const char* chosen;
    } cases[] = {{0, 0, "cfg"},   {2, 0, "sys_1"}, {1, 0, "sys_1"}, {0, 1, "sys_2"},
                 {0, 2, "sys_2"}, {1, 2, "sys_1"}, {2, 1, "sys_1"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.sys1 << test.sys2);
        TalkFolders folders;
        folders.WriteGame("cfg/chapter_file.ini", "#chapter 1 cfg\n##\n");
        if (test.sys1 != 0) {
            pack(folders, "sys_1", test.sys1 == 2);
        }
        if (test.sys2 != 0) {
            pack(folders, "sys_2", test.sys2 == 2);
        }
        CGameData data;
        ASSERT_EQ(data.GetChapters().size(), 1u);
        EXPECT_EQ(data.GetChapters()[0].text, test.chosen);
    }
}

// A section file whose 21st character (index 20) is the variant digit; variants 0, 1 and 2 differ in size.
constexpr char kVariantName[] = "talk\\chapters\\part_a0.bin";
static_assert(sizeof(kVariantName) - 1 > 20 && kVariantName[20] == '0');

void WriteVariants(TalkFolders& folders) {
    for (int variant = 0; variant < 3; ++variant) {
        folders.WriteGame(std::string("talk/chapters/part_a") + char('0' + variant) + ".bin",
                          std::string(10 + variant, 'v'));
    }
}

// Runs each variant chapter through every mode and score. In mode 0 the score decides: 20 and more
// gives digit 2, 17 to 19 gives 1, less gives 0, and digit + 1 is stored in the chapter's entry.
// In the other modes the score is ignored and no entry is written: 3 gives digit 2, 2 gives 1, the
// rest 0.
TEST(GameData, VariantChaptersChooseTheirSectionFiles) {
    TalkFolders folders;
    WriteVariants(folders);
    std::string chapters;
    for (int number : {1211, 2212, 3210, 1000}) {
        chapters +=
            "#chapter " + std::to_string(number) + " t\n" + kVariantName + " 0\n" + kVariantName + " 1\n##\n";
    }
    folders.WriteGame("cfg/chapter_file.ini", chapters);
    struct Case {
        int32_t mode;  // scenario 2120
        int32_t score; // scenario 2001
        char digit;
        int32_t entry; // the chapter's variant entry afterwards (-5: left as it was)
    };
    // Scores 20, 19, 17 and 16 sit on both sides of the two limits. The scores of the other modes
    // would lead to a different digit in mode 0, so a score that is wrongly consulted shows.
    const Case cases[] = {
        {0, 25, '2', 3},  {0, 20, '2', 3},  {0, 19, '1', 2},   {0, 17, '1', 2},
        {0, 16, '0', 1},  {0, -4, '0', 1},  {3, 0, '2', -5},   {2, 30, '1', -5},
        {1, 30, '0', -5}, {4, 30, '0', -5}, {-1, 30, '0', -5},
    };
    const struct {
        int chapter;
        int entry;
    } variantChapters[] = {{1211, 2121}, {2212, 2122}, {3210, 2123}};
    CGameData data;
    for (const auto& chapter : variantChapters) {
        for (const Case& test : cases) {
            SCOPED_TRACE(::testing::Message()
                         << chapter.chapter << " mode " << test.mode << " score " << test.score);
            for (int entry = 2121; entry <= 2123; ++entry) {
                // One object serves all rounds, so the entries are reset each time. -5 is none of
                // the values 1 to 3 that a choice stores, which makes an untouched entry
                // recognisable.
                data.SetLocalSenarioData(entry, -5);
            }
            data.SetLocalSenarioData(2120, test.mode);
            data.SetLocalSenarioData(2001, test.score);
            // The mode and the score must be set before this call, because SetChapter makes the
            // choice and measures the files. It returns the number of sections.
            ASSERT_EQ(data.SetChapter(chapter.chapter), 2);
            std::string expected = kVariantName;
            expected[20] = test.digit;
            EXPECT_EQ(data.GetSectionFile(), expected);
            EXPECT_EQ(data.GetLocalSenarioData(chapter.entry), test.entry);
            for (int entry = 2121; entry <= 2123; ++entry) {
                if (entry != chapter.entry) {
                    EXPECT_EQ(data.GetLocalSenarioData(entry), -5); // only the chapter's own entry
                }
            }
            // The three files have 10, 11 and 12 bytes, so the size tells which file was opened.
            // Score 25 in mode 0 gives digit 2, 12 bytes, and a total of 24 for the two sections.
            const int32_t size = 10 + (test.digit - '0');
            EXPECT_EQ(data.GetChapters().back().sections.size(), 2u);
            EXPECT_EQ(data.GetTotalSize(), 2 * size);
        }
    }
    // Other chapters play their files as written whatever the data says.
    data.SetLocalSenarioData(2120, 0);
    data.SetLocalSenarioData(2001, 25);
    data.SetLocalSenarioData(2121, -5);
    ASSERT_EQ(data.SetChapter(1000), 2);
    EXPECT_EQ(data.GetSectionFile(), kVariantName);
    EXPECT_EQ(data.GetLocalSenarioData(2121), -5);
    EXPECT_EQ(data.GetTotalSize(), 20);
}

// Only a name with a character at index 20 can be changed. The name of 20 characters ends just
// before it, while in the one of 21 the last character, 1, becomes the 2 of mode 3. None of these
// files exists, yet all three sections count.
TEST(GameData, ShortNamesInVariantChaptersPlayAsWritten) {
    TalkFolders folders;
    folders.WriteGame("cfg/chapter_file.ini", "#chapter 2212 t\nshort.bin\n12345678901234567890\n"
                                              "123456789012345678901\n##\n");
    CGameData data;
    data.SetLocalSenarioData(2120, 3);
    ASSERT_EQ(data.SetChapter(2212), 3);
    const auto& sections = data.GetChapters()[0].sections;
    EXPECT_EQ(sections[0].playFile, "short.bin");
    EXPECT_EQ(sections[1].playFile, "12345678901234567890");
    EXPECT_EQ(sections[2].playFile, "123456789012345678902");
}

TEST(GameData, ChapterSizesTotalsAndLogLines) {
    TalkFolders folders;
    // The two sizes differ, and the missing file between them adds 0, so the total of 100 + 0 + 23
    // = 123 shows that the sum goes on after a section that does not open.
    folders.WriteGame("talk/a.bin", std::string(100, 'a'));
    folders.WriteGame("talk/b.bin", std::string(23, 'b'));
    folders.WriteGame("cfg/chapter_file.ini",
                      "// the story\n#chapter 7 \x91\xE6\x8E\xB5\x8F\xCD extra fields\n"
                      "talk\\a.bin 11\ntalk\\missing.bin 12\ntalk\\b.bin 13 x\n##\n"
                      "stray line\n#chapter 8 eight\ntalk\\b.bin\n");
    CGameData data;
    ASSERT_EQ(data.GetChapters().size(), 2u);
    // A reference into the table of data. SetChapter enters the sizes into these same records, so
    // the checks after the call see them through it.
    const CGameData::Chapter& seven = data.GetChapters()[0];
    EXPECT_EQ(seven.text, "\x91\xE6\x8E\xB5\x8F\xCD");
    ASSERT_EQ(seven.sections.size(), 3u);
    EXPECT_EQ(seven.sections[2].value, 13);

    CorvelTest::LogCapture log;
    // Sets a later section and the end mark first, so that the checks below show SetChapter
    // resetting both. Scenario integer 1000 holds the current chapter and 1001 the section within
    // it.
    data.SetLocalSenarioData(1001, 2);
    data.SetChapterEnd(true);
    EXPECT_EQ(data.SetChapter(7), 3);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"■チャプター：7", "合計セクション数:3", "合計サイズ：123Byte"}));
    EXPECT_FALSE(data.IsChapterEnd());
    EXPECT_EQ(data.GetLocalSenarioData(1000), 7);
    EXPECT_EQ(data.GetLocalSenarioData(1001), 0);
    EXPECT_EQ(seven.sections[0].size, 100);
    EXPECT_EQ(seven.sections[1].size, 0); // does not open
    EXPECT_EQ(seven.totalSize, 123);
    EXPECT_EQ(data.GetSectionCount(), 3);

    // The current section walks the chapter; outside it the file is empty.
    const char* expected[] = {"talk\\a.bin", "talk\\missing.bin", "talk\\b.bin", "", ""};
    for (int section = 0; section < 5; ++section) {
        // Covers the three sections, index 3 just past the last one, and -1 for the fifth round.
        data.SetLocalSenarioData(1001, section == 4 ? -1 : section);
        EXPECT_EQ(data.GetSectionFile(), expected[section]) << section;
    }
    // A chapter closed by the end of the file keeps its sections.
    EXPECT_EQ(data.SetChapter(8), 1);
    EXPECT_EQ(data.GetSectionFile(), "talk\\b.bin");
    // No chapter has the number 9. The section is a valid index, so the empty name comes from the
    // chapter number alone.
    data.SetLocalSenarioData(1000, 9);
    data.SetLocalSenarioData(1001, 0);
    EXPECT_EQ(data.GetSectionFile(), "");
}

// Both records with the number 4 are measured and each logs its section count, but the returned
// count and the section file come from the second one.
TEST(GameData, RepeatedChapterNumbersAreAllProcessedAndTheLastCounts) {
    TalkFolders folders;
    folders.WriteGame("talk/a.bin", std::string(5, 'a'));
    folders.WriteGame("talk/b.bin", std::string(7, 'b'));
    folders.WriteGame("cfg/chapter_file.ini", "#chapter 4 first\ntalk\\a.bin\ntalk\\a.bin\n##\n"
                                              "#chapter 4 second\ntalk\\b.bin\n##\n");
    CGameData data;
    CorvelTest::LogCapture log;
    EXPECT_EQ(data.SetChapter(4), 1);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"■チャプター：4", "合計セクション数:2",
                                                     "合計セクション数:1", "合計サイズ：17Byte"}));
    EXPECT_EQ(data.GetChapters()[0].sections[1].size, 5);
    // The total runs on across the records: 2 * 5 from the first and 7 from the second make 17.
    EXPECT_EQ(data.GetChapters()[1].totalSize, 17);
    EXPECT_EQ(data.GetSectionFile(), "talk\\b.bin");
}

// A missing or damaged table, or one without the chapter: nothing to play, and the log names the table.
TEST(GameData, AChapterTheTableDoesNotGiveHasNoSectionsAndIsLogged) {
    // The element type is spelled out because nullptr and the string literals would not deduce a
    // common one. nullptr stands for no file at all, unlike the empty file after it.
    for (const char* table : std::initializer_list<const char*>{nullptr, "", "#chapter\xFF\n\x01\x02",
                                                                "#chapter 4 four\ntalk\\a.bin\n##\n"}) {
        SCOPED_TRACE(table ? table : "no table");
        TalkFolders folders;
        if (table) {
            folders.WriteGame("cfg/chapter_file.ini", table);
        }
        CGameData data;
        CorvelTest::LogCapture log;
        EXPECT_EQ(data.SetChapter(1211), 0);
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{
                      "■チャプター：1211",
                      "CGameData::SetChapter() "
                      "チャプター1211がcfg\\chapter_file.iniにないため、再生するセクションがありません",
                      "合計サイズ：0Byte"}));
        EXPECT_EQ(data.GetSectionFile(), "");
        // 1211 is a variant chapter, and with mode and score both 0 a choice would store 1 here.
        // The 0 therefore shows that none was made.
        EXPECT_EQ(data.GetLocalSenarioData(2121), 0); // no section, no variant choice
    }
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
