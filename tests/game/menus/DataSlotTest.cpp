// The save slots' files in a user data folder of the test's own: the names, a used slot read back, damaged
// slots of every kind left as they were, a slot written whole or not at all (also when cut off at any step,
// and by earlier builds), the comment's cut and the date's digits.
#include "game/menus/DataSlot.h"

#include "engine/base/file/Archive.h"
#include "engine/base/file/File.h"
#include "platform/fs/PathMapping.h"
#include "tests/support/DiskStepFault.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

using namespace DataSlot;
using QuonGameSDK4th::Base::File::CArchive;
using QuonGameSDK4th::GameLibrary::CGameData;

// Every file and folder below a folder, with the files' bytes.
std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Host())) {
        const std::string name = std::filesystem::relative(entry.path(), folder.Host()).string();
        files[name] = entry.is_directory() ? "<folder>" : folder.Read(name);
    }
    return files;
}

class DataSlotTest : public ::testing::Test {
protected:
    void SetUp() override { m_DataHome.Set(m_Data.Host().c_str()); }

    // Slot 1's records: the primary with the comment, the second with a marker value.
    void WriteSlot1(const std::string& comment) {
        CGameData primary;
        primary.SetComment(comment);
        primary.SetLocalSenarioData(7, 70);
        ASSERT_TRUE(primary.Save(GetSlotFiles(1).primary, true));
        CGameData second;
        second.SetLocalSenarioData(7, 71);
        ASSERT_TRUE(second.Save(GetSlotFiles(1).second, true));
        m_Data.Write(kSave + "save001.bmp", "old picture");
    }
    std::string Host(const std::string& name) { return (m_Data.Host() / kSave / name).string(); }
    // A record of the slot's folder whose value 7 tells which save it belongs to.
    void PutRecord(const std::string& name, int32_t marker) {
        CGameData record;
        record.SetLocalSenarioData(7, marker);
        ASSERT_TRUE(record.Save(m_Data.Windows("Corvel\\save\\" + name), true));
    }
    std::set<std::string> SaveFolderNames() {
        std::set<std::string> names;
        if (std::filesystem::exists(m_Data.Host() / kSave)) {
            for (const auto& entry : std::filesystem::directory_iterator(m_Data.Host() / kSave)) {
                names.insert(entry.path().filename().string());
            }
        }
        return names;
    }
    // Slot 1 reads as one whole save, that of markers 70 and 71 with the old picture or that of 80 and 81
    // with one of the new pictures ("" for none), and holds its files and nothing else; true for the new
    // save.
    bool ReadsWhole(const std::set<std::string>& newPictures) {
        CGameData primary, second;
        std::string thumbnail;
        EXPECT_EQ(ReadSlot(GetSlotFiles(1), &primary, &second, &thumbnail), SlotKind::kUsed);
        const bool isNew = primary.GetLocalSenarioData(7) == 80;
        EXPECT_EQ(primary.GetLocalSenarioData(7), isNew ? 80 : 70);
        EXPECT_EQ(second.GetLocalSenarioData(7), isNew ? 81 : 71);
        EXPECT_EQ(thumbnail, GetSlotFiles(1).thumbnail);
        const std::string picture = m_Data.Read(kSave + "save001.bmp");
        EXPECT_TRUE(isNew ? newPictures.contains(picture) : picture == "old picture") << picture;
        std::set<std::string> files{"save001.sav", "save001s.sav"};
        if (!picture.empty()) {
            files.insert("save001.bmp");
        }
        EXPECT_EQ(SaveFolderNames(), files);
        return isNew;
    }

    const std::string kSave = "Corvel/save/";
    TempFolder m_Data;
    ScopedVariable m_DataHome{"XDG_DATA_HOME"};
};

TEST_F(DataSlotTest, SlotFilesAreNumberedWithThreeDigitsInTheSaveFolder) {
    const std::string folder = m_Data.Windows("Corvel\\save");
    EXPECT_EQ(SaveFolder(), folder);
    const SlotFiles first = GetSlotFiles(1);
    EXPECT_EQ(first.primary, folder + "\\save001.sav");
    EXPECT_EQ(first.second, folder + "\\save001s.sav");
    EXPECT_EQ(first.thumbnail, folder + "\\save001.bmp");
    EXPECT_EQ(GetSlotFiles(60).second, folder + "\\save060s.sav");
}

TEST_F(DataSlotTest, AUsedSlotReadsBothRecordsAndAMissingPrimaryIsEmptyWithoutALogLine) {
    WriteSlot1("note");
    CGameData primary, second;
    EXPECT_EQ(ReadSlot(GetSlotFiles(1), &primary, &second), SlotKind::kUsed);
    EXPECT_EQ(primary.GetComment(), "note");
    EXPECT_EQ(primary.GetLocalSenarioData(7), 70);
    EXPECT_EQ(second.GetLocalSenarioData(7), 71);

    LogCapture log;
    m_Data.Write(kSave + "save002s.sav", "second without a primary");
    EXPECT_EQ(ReadSlot(GetSlotFiles(2), &primary, &second), SlotKind::kEmpty);
    EXPECT_FALSE(primary.IsSaved());
    EXPECT_EQ(second.GetLocalSenarioData(7), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataSlotTest, DamagedSlotsAreClearedLoggedByFileAndLeftAsTheyWere) {
    WriteSlot1("note");
    const std::string goodPrimary = m_Data.Read(kSave + "save001.sav");
    const std::string goodSecond = m_Data.Read(kSave + "save001s.sav");
    std::string flipped = goodPrimary;
    // A byte of the stream's checksum: a flip elsewhere can leave a stream that still unpacks to the same
    // record, depending on what the record's date made the packer write.
    flipped[flipped.size() - 5] = static_cast<char>(flipped[flipped.size() - 5] ^ 0x5A);
    std::string foreign, unsaved;
    {
        CArchive archive(true);
        std::string text = "a record of something else";
        archive.Serialize(text);
        ASSERT_TRUE(archive.Save(Host("foreign")));
        foreign = m_Data.Read(kSave + "foreign");
        CGameData record;
        CArchive stream(true);
        record.Serialize(stream); // the saved flag stays clear
        ASSERT_TRUE(stream.Save(Host("unsaved")));
        unsaved = m_Data.Read(kSave + "unsaved");
    }
    struct Case {
        const char* name;
        std::optional<std::string> primary; // none: as written
        std::optional<std::string> second;  // none: as written
        bool removeSecond;
        std::string file; // the file the log line names
        std::string fault;
    };
    const std::string unpack = "cannot be read or unpacked";
    const std::string notWhole = "is not one whole save record";
    const Case cases[] = {
        {"truncated primary",
         goodPrimary.substr(0, goodPrimary.size() / 2),
         {},
         false,
         "save001.sav",
         unpack},
        {"corrupt primary", flipped, {}, false, "save001.sav", unpack},
        {"empty primary", "", {}, false, "save001.sav", unpack},
        {"foreign primary", foreign, {}, false, "save001.sav", notWhole},
        {"never saved primary", unsaved, {}, false, "save001.sav", "holds a record that was never saved"},
        {"missing second", {}, {}, true, "save001s.sav", "is missing"},
        {"truncated second", {}, goodSecond.substr(0, goodSecond.size() - 3), false, "save001s.sav", unpack},
        {"foreign second", {}, foreign, false, "save001s.sav", notWhole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_Data.Host() / "Corvel");
        WriteSlot1("note");
        if (c.primary) {
            m_Data.Write(kSave + "save001.sav", *c.primary);
        }
        if (c.second) {
            m_Data.Write(kSave + "save001s.sav", *c.second);
        }
        if (c.removeSecond) {
            std::filesystem::remove(Host("save001s.sav"));
        }
        const auto before = Snapshot(m_Data);
        LogCapture log;
        CGameData primary, second;
        primary.SetComment("stale");
        second.SetLocalSenarioData(7, 5);
        EXPECT_EQ(ReadSlot(GetSlotFiles(1), &primary, &second), SlotKind::kDamaged);
        EXPECT_FALSE(primary.IsSaved());
        EXPECT_EQ(primary.GetComment(), "");
        EXPECT_EQ(second.GetLocalSenarioData(7), 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string path = m_Data.Windows("Corvel\\save\\" + c.file);
        EXPECT_NE(log.Lines()[0].find("\"" + path + "\""), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.fault), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(Snapshot(m_Data), before);
    }
}

TEST_F(DataSlotTest, AWrittenSlotHoldsBothRecordsAndTheThumbnailAndNothingElse) {
    WriteSlot1("old");
    CGameData primary, second;
    primary.SetComment("new");
    primary.SetLocalSenarioData(7, 80);
    second.SetLocalSenarioData(7, 81);
    std::string captured;
    EXPECT_TRUE(WriteSlot(GetSlotFiles(1), primary, second, [&](const std::string& path) {
        captured = path;
        std::ofstream(Platform::Fs::ToHostPath(path), std::ios::binary) << "picture";
        return true;
    }));
    EXPECT_EQ(captured.rfind(GetSlotFiles(1).thumbnail + ".new.tmp", 0), 0u) << captured;
    CGameData readPrimary, readSecond;
    ASSERT_EQ(ReadSlot(GetSlotFiles(1), &readPrimary, &readSecond), SlotKind::kUsed);
    EXPECT_EQ(readPrimary.GetComment(), "new");
    EXPECT_EQ(readPrimary.GetLocalSenarioData(7), 80);
    EXPECT_EQ(readSecond.GetLocalSenarioData(7), 81);
    EXPECT_NE(readPrimary.GetLocalSystemData(0), 0); // the year stamped
    EXPECT_EQ(m_Data.Read(kSave + "save001.bmp"), "picture");
    const auto files = Snapshot(m_Data);
    EXPECT_EQ(files.size(), 5u); // Corvel, save and the three files
}

TEST_F(DataSlotTest, AFailedWriteLeavesTheOldSlotWholeAndSaysWhichFile) {
    struct Case {
        const char* name;
        std::function<void()> block;
        std::string file;
    };
    const Case cases[] = {
        // The save folder cannot be made: a file stands in its place.
        {"no save folder",
         [&] {
             std::filesystem::remove_all(m_Data.Host() / "Corvel");
             m_Data.Write("Corvel/save", "a file");
         },
         "save001.sav.new"},
        {"second record not written", [&] { std::filesystem::create_directories(Host("save001s.sav.new")); },
         "save001s.sav.new"},
        // The primary cannot be moved into place after the second was: the old second comes back.
        {"primary not moved",
         [&] {
             std::filesystem::remove(Host("save001.sav"));
             std::filesystem::create_directories(Host("save001.sav"));
         },
         "save001.sav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_Data.Host() / "Corvel");
        WriteSlot1("old");
        c.block();
        const auto before = Snapshot(m_Data);
        LogCapture log;
        CGameData primary, second;
        bool captured = false;
        EXPECT_FALSE(WriteSlot(GetSlotFiles(1), primary, second, [&](const std::string&) {
            captured = true;
            return false;
        }));
        EXPECT_EQ(Snapshot(m_Data), before);
        ASSERT_FALSE(log.Lines().empty());
        const std::string path = m_Data.Windows("Corvel\\save\\" + c.file);
        EXPECT_NE(log.Lines().back().find("\"" + path + "\""), std::string::npos) << log.Lines().back();
    }
}

TEST_F(DataSlotTest, AThumbnailThatCannotBeMadeLeavesTheSlotWithoutOne) {
    WriteSlot1("old");
    LogCapture log;
    CGameData primary, second;
    EXPECT_TRUE(WriteSlot(GetSlotFiles(1), primary, second, [](const std::string&) { return false; }));
    EXPECT_FALSE(std::filesystem::exists(Host("save001.bmp")));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("save001.bmp"), std::string::npos);
    CGameData readPrimary, readSecond;
    EXPECT_EQ(ReadSlot(GetSlotFiles(1), &readPrimary, &readSecond), SlotKind::kUsed);
}

// Every step of a save (each write, flush, rename and removal) in turn ends the process or fails: the slot
// then reads as the whole old save or the whole new one, a save that answered true as the new one and one
// that answered false as the old one, and the read clears away whatever the cut-off save left.
TEST_F(DataSlotTest, ASaveCutOffAtAnyStepReadsAsTheWholeOldOrNewSaveAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        StepFault fault;
        bool oldSave;
        bool picture;
    };
    const Case cases[] = {
        {"killed over a save", StepFault::kKill, true, true},
        {"killed in an empty slot", StepFault::kKill, false, true},
        {"killed with no thumbnail made", StepFault::kKill, true, false},
        {"failed over a save", StepFault::kFail, true, true},
        {"failed with no thumbnail made", StepFault::kFail, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int olds = 0, news = 0, n = 1;
        for (;; ++n) {
            SCOPED_TRACE(n);
            std::filesystem::remove_all(m_Data.Host() / "Corvel");
            if (c.oldSave) {
                WriteSlot1("old");
            }
            const StepOutcome outcome = RunWithStepFault(c.fault, n, [&] {
                CGameData primary, second;
                primary.SetLocalSenarioData(7, 80);
                second.SetLocalSenarioData(7, 81);
                return WriteSlot(GetSlotFiles(1), primary, second, [&](const std::string& path) {
                    QuonGameSDK4th::Base::File::CFile file;
                    return c.picture && file.Create(path, true) && file.Write("new picture", 11, 1) == 1;
                });
            });
            ASSERT_NE(outcome, StepOutcome::kLost);
            if (outcome == StepOutcome::kNotReached) {
                break;
            }
            if (!c.oldSave) {
                CGameData primary, second;
                if (ReadSlot(GetSlotFiles(1), &primary, &second) == SlotKind::kEmpty) {
                    EXPECT_NE(outcome, StepOutcome::kTrue);
                    EXPECT_EQ(SaveFolderNames(), std::set<std::string>{});
                    ++olds;
                    continue;
                }
            }
            // A failed step of the thumbnail's leaves the new save without one.
            std::set<std::string> newPictures{""};
            if (c.picture) {
                newPictures = c.fault == StepFault::kFail ? std::set<std::string>{"new picture", ""}
                                                          : std::set<std::string>{"new picture"};
            }
            const bool isNew = ReadsWhole(newPictures);
            if (outcome != StepOutcome::kKilled) {
                EXPECT_EQ(isNew, outcome == StepOutcome::kTrue);
            }
            ++(isNew ? news : olds);
        }
        // Steps cut off both before and after the commit.
        EXPECT_GT(n, 15);
        EXPECT_GT(olds, 5);
        EXPECT_GT(news, 3);
    }
}

// Earlier builds moved the old second record aside (".old") before moving the new files in; cut off between
// those moves, the slot still reads as one whole save.
TEST_F(DataSlotTest, WritesOfEarlierBuildsCutOffBetweenTheirMovesReadAsOneWholeSave) {
    struct File {
        const char* name;
        int32_t marker; // 0 for the new picture
    };
    struct Case {
        const char* name;
        std::vector<File> files;
    };
    const Case cases[] = {
        {"old second record aside",
         {{"save001.sav", 70},
          {"save001s.sav.old", 71},
          {"save001.sav.new", 80},
          {"save001s.sav.new", 81},
          {"save001.bmp.new", 0}}},
        {"new second record in",
         {{"save001.sav", 70},
          {"save001s.sav", 81},
          {"save001s.sav.old", 71},
          {"save001.sav.new", 80},
          {"save001.bmp.new", 0}}},
        {"new primary in",
         {{"save001.sav", 80}, {"save001s.sav", 81}, {"save001s.sav.old", 71}, {"save001.bmp.new", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_Data.Host() / "Corvel");
        m_Data.Write(kSave + "save001.bmp", "old picture");
        for (const File& file : c.files) {
            if (file.marker == 0) {
                m_Data.Write(kSave + file.name, "new picture");
            } else {
                PutRecord(file.name, file.marker);
            }
        }
        EXPECT_TRUE(ReadsWhole({"new picture"}));
    }
}

// A committed save whose primary cannot be moved in place (a folder took its name) is read from its new
// files, and a new save does not write over them.
TEST_F(DataSlotTest, ACommittedSaveThatCannotBeMovedInIsReadFromItsNewFilesAndKept) {
    WriteSlot1("old");
    PutRecord("save001.sav.new", 80);
    m_Data.Write(kSave + "save001.bmp.new", "new picture");
    PutRecord("save001s.sav.new", 81);
    std::filesystem::remove(Host("save001.sav"));
    std::filesystem::create_directories(Host("save001.sav"));

    LogCapture log;
    CGameData primary, second;
    std::string thumbnail;
    EXPECT_EQ(ReadSlot(GetSlotFiles(1), &primary, &second, &thumbnail), SlotKind::kUsed);
    EXPECT_EQ(primary.GetLocalSenarioData(7), 80);
    EXPECT_EQ(second.GetLocalSenarioData(7), 81);
    EXPECT_EQ(thumbnail, GetSlotFiles(1).thumbnail + ".new");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("save001s.sav.new"), std::string::npos) << log.Lines()[0];

    const auto before = Snapshot(m_Data);
    EXPECT_FALSE(WriteSlot(GetSlotFiles(1), primary, second, [](const std::string&) { return false; }));
    EXPECT_EQ(Snapshot(m_Data), before);
}

TEST(DataSlotComment, ALongCommentIsCutOnACharacterBoundaryAndGainsAnEllipsis) {
    const std::string a = "\x82\xa0"; // one double-byte character
    const std::string dots = "\x81\x63";
    struct Case {
        std::string text;
        std::string cut;
    };
    const Case cases[] = {
        {std::string(26, 'x'), std::string(26, 'x')},
        {std::string(27, 'x'), std::string(24, 'x') + dots},
        {std::string(13, 'x') + a + a + a + a + a + a + a, std::string(13, 'x') + a + a + a + a + a + dots},
        {std::string(14, 'x') + a + a + a + a + a + a + a, std::string(14, 'x') + a + a + a + a + a + dots},
        {std::string(23, 'x') + a + "yy", std::string(23, 'x') + dots},
        {a + a + a + a + a + a + a + a + a + a + a + a + a + a,
         a + a + a + a + a + a + a + a + a + a + a + a + dots},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutComment(c.text), c.cut) << c.text.size();
    }
}

TEST(DataSlotDate, TheDateShowsTensOnlyFromTenAndTheMinutesAlwaysInTwoDigits) {
    struct Case {
        int32_t values[5];
        DateCells cells;
    };
    const Case cases[] = {
        {{2026, 12, 15, 23, 59}, {2, 0, 2, 6, 1, 2, 1, 5, 2, 3, 5, 9}},
        {{2026, 1, 9, 0, 5}, {2, 0, 2, 6, -1, 1, -1, 9, -1, 0, 0, 5}},
        {{-2147483647 - 1, -5, 10, -12, -7}, {3, 6, 4, 8, -1, 5, 1, 0, 1, 2, 0, 7}},
    };
    for (const Case& c : cases) {
        CGameData record;
        for (int i = 0; i < 5; ++i) {
            record.SetLocalSystemData(i, c.values[i]);
        }
        EXPECT_EQ(GetDateCells(record), c.cells) << c.values[0];
    }
}

} // namespace
} // namespace CorvelTest
