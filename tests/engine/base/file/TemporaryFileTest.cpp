// Files written anew through a temporary: cut off at any step they stay old or whole anew, and the leftovers
// go, but never a temporary still being filled.
#include "engine/base/file/TemporaryFile.h"

#include "engine/base/file/NormalFile.h"
#include "tests/support/DiskStepFault.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::File {
namespace {

std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool WriteText(const std::string& path, const std::string& text) {
    CFileWin32 file;
    return file.Open(path, true) && file.WriteAll(text.data(), static_cast<uint32_t>(text.size()));
}

TEST(TemporaryFile, AWriteCutOffAtAnyStepLeavesTheOldOrTheWholeNewFileAndItsLeftoversGo) {
    CorvelTest::TempFolder folder;
    const std::string path = folder.Windows("cfg.sav");
    const std::string fresh(100000, 'n');
    int n = 1, leftovers = 0;
    for (;; ++n) {
        SCOPED_TRACE(n);
        folder.Write("cfg.sav", "old");
        const auto outcome = CorvelTest::RunWithStepFault(CorvelTest::StepFault::kKill, n, [&] {
            return WriteThroughTemporary(
                path, [&](const std::string& temporary) { return WriteText(temporary, fresh); });
        });
        ASSERT_NE(outcome, CorvelTest::StepOutcome::kLost);
        if (outcome == CorvelTest::StepOutcome::kNotReached) {
            break;
        }
        const std::string now = folder.Read("cfg.sav");
        EXPECT_TRUE(now == "old" || now == fresh) << now.size();
        leftovers += Names(folder.Host()).size() > 1 ? 1 : 0;
        RemoveLeftovers(path);
        EXPECT_EQ(Names(folder.Host()), std::set<std::string>{"cfg.sav"});
    }
    EXPECT_GE(n, 5); // made, written, put on the disk, renamed, the folder put on the disk
    EXPECT_GT(leftovers, 0);
}

TEST(TemporaryFile, LeftoversAreTheNameAndSixCharactersButNeverATemporaryBeingFilled) {
    CorvelTest::TempFolder folder;
    const std::string path = folder.Windows("read.sav");
    for (const char* name : {"read.sav.tmpAb12Cd", "READ.SAV.tmpxyz789", "read.sav.tmpAb12C",
                             "read.sav.tmpAb12Cde", "cfg.sav.tmpAb12Cd", "read.sav.new"}) {
        folder.Write(name, "left");
    }
    std::filesystem::create_directory(folder.Host() / "read.sav.tmpFOLDER");
    bool kept = false;
    ASSERT_TRUE(WriteThroughTemporary(path, [&](const std::string& temporary) {
        RemoveLeftovers(path); // another reader, while this write fills its temporary
        kept = std::filesystem::exists(Platform::Fs::ToHostPath(temporary));
        return WriteText(temporary, "new");
    }));
    EXPECT_TRUE(kept);
    EXPECT_EQ(folder.Read("read.sav"), "new");
    EXPECT_EQ(Names(folder.Host()),
              (std::set<std::string>{"cfg.sav.tmpAb12Cd", "read.sav", "read.sav.new", "read.sav.tmpAb12C",
                                     "read.sav.tmpAb12Cde", "read.sav.tmpFOLDER"}));
}

TEST(TemporaryFile, TheLeftoversOfSeveralPathsOfOneFolderGoTogether) {
    CorvelTest::TempFolder folder;
    for (const char* name : {"a.sav", "a.sav.tmpAb12Cd", "B.SAV.tmpxyz789", "a.sav.tmpAb12C",
                             "c.sav.tmpAb12Cd", "b.sav.new.tmpAb12Cd"}) {
        folder.Write(name, "left");
    }
    std::filesystem::create_directory(folder.Host() / "b.sav.tmpFOLDER");
    RemoveLeftovers(std::vector<std::string>{folder.Windows("a.sav"), folder.Windows("b.sav")});
    EXPECT_EQ(Names(folder.Host()), (std::set<std::string>{"a.sav", "a.sav.tmpAb12C", "b.sav.new.tmpAb12Cd",
                                                           "b.sav.tmpFOLDER", "c.sav.tmpAb12Cd"}));
}

TEST(TemporaryFile, AFailedWriteLeavesTheFileAndNoTemporary) {
    CorvelTest::TempFolder folder;
    folder.Write("cfg.sav", "old");
    const std::string path = folder.Windows("cfg.sav");
    EXPECT_FALSE(WriteThroughTemporary(path, [](const std::string&) { return false; }));
    EXPECT_FALSE(
        WriteThroughTemporary(folder.Windows("missing\\cfg.sav"), [](const std::string&) { return true; }));
    // The steps: made, written (a failed write is tried again), put on the disk, renamed, and the folder put
    // on the disk, which fails with the file new already.
    const struct {
        CorvelTest::StepOutcome outcome;
        const char* content;
    } steps[] = {{CorvelTest::StepOutcome::kFalse, "old"}, {CorvelTest::StepOutcome::kTrue, "new"},
                 {CorvelTest::StepOutcome::kFalse, "old"}, {CorvelTest::StepOutcome::kFalse, "old"},
                 {CorvelTest::StepOutcome::kFalse, "new"}, {CorvelTest::StepOutcome::kNotReached, "new"}};
    int n = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(n);
        folder.Write("cfg.sav", "old");
        const auto outcome = CorvelTest::RunWithStepFault(CorvelTest::StepFault::kFail, n++, [&] {
            return WriteThroughTemporary(
                path, [&](const std::string& temporary) { return WriteText(temporary, "new"); });
        });
        EXPECT_EQ(outcome, step.outcome);
        EXPECT_EQ(folder.Read("cfg.sav"), step.content);
        EXPECT_EQ(Names(folder.Host()), std::set<std::string>{"cfg.sav"});
    }
}

} // namespace
} // namespace QuonGameSDK4th::Base::File
