// Existence, removal, renaming and copying of files by Windows path, and the disk steps' hook.
#include "platform/fs/FileOperations.h"

#include "platform/fs/DiskSteps.h"
#include "platform/fs/HostFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform::Fs {
namespace {

TEST(FileOperations, ExistenceTellsFilesFromFolders) {
    CorvelTest::TempFolder folder;
    folder.Write("Sub/File.txt", "x");
    bool isDirectory = true;
    EXPECT_TRUE(PathExists(folder.Windows("sub\\file.TXT"), &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_TRUE(PathExists(folder.Windows("SUB"), &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_FALSE(PathExists(folder.Windows("sub\\none"), nullptr));
}

TEST(FileOperations, DeletesFilesOnly) {
    CorvelTest::TempFolder folder;
    folder.Write("Sub/Log.txt", "x");
    EXPECT_FALSE(DeleteFile(folder.Windows("sub")));
    EXPECT_TRUE(DeleteFile(folder.Windows("sub\\log.txt")));
    EXPECT_FALSE(PathExists(folder.Windows("sub\\log.txt"), nullptr));
    EXPECT_FALSE(DeleteFile(folder.Windows("sub\\log.txt")));
}

TEST(FileOperations, MoveReplacesOnlyWhenAsked) {
    CorvelTest::TempFolder folder;
    folder.Write("new.tmp", "new");
    folder.Write("Save.sav", "old");
    EXPECT_FALSE(MoveFile(folder.Windows("new.tmp"), folder.Windows("save.sav"), 0));
    EXPECT_EQ(folder.Read("Save.sav"), "old");

    // The target is found in any case, so the old file is the one replaced.
    ASSERT_TRUE(MoveFile(folder.Windows("new.tmp"), folder.Windows("SAVE.SAV"),
                         kMoveReplaceExisting | kMoveWriteThrough));
    EXPECT_EQ(folder.Read("Save.sav"), "new");
    EXPECT_FALSE(PathExists(folder.Windows("new.tmp"), nullptr));

    ASSERT_TRUE(MoveFile(folder.Windows("save.sav"), folder.Windows("Renamed.sav"), 0));
    EXPECT_TRUE(PathExists(folder.Windows("renamed.SAV"), nullptr));
    EXPECT_FALSE(MoveFile(folder.Windows("missing"), folder.Windows("x"), kMoveReplaceExisting));
}

TEST(FileOperations, CopyReplacesTheTargetOnlyWhenTheCopyIsWhole) {
    CorvelTest::TempFolder folder;
    const std::string big(200000, 'b');
    folder.Write("From/Cfg.sav", big);
    folder.Write("To/CFG.SAV", "old");
    ASSERT_TRUE(CopyFile(folder.Windows("from\\cfg.sav"), folder.Windows("to\\cfg.sav")));
    EXPECT_EQ(folder.Read("To/CFG.SAV"), big); // the file found in any case is the one replaced
    EXPECT_EQ(folder.Read("From/Cfg.sav"), big);

    ASSERT_TRUE(CopyFile(folder.Windows("from\\cfg.sav"), folder.Windows("to\\new.sav")));
    EXPECT_EQ(folder.Read("To/new.sav"), big);

    // A missing or unreadable source, or a target that cannot be written, leaves the target as it was.
    folder.Write("To/keep.sav", "keep");
    EXPECT_FALSE(CopyFile(folder.Windows("from\\missing.sav"), folder.Windows("to\\keep.sav")));
    EXPECT_FALSE(CopyFile(folder.Windows("from"), folder.Windows("to\\keep.sav")));
    EXPECT_FALSE(CopyFile(folder.Windows("from\\cfg.sav"), folder.Windows("none\\keep.sav")));
    EXPECT_FALSE(CopyFile(folder.Windows("from\\cfg.sav"), folder.Windows("to")));
    EXPECT_EQ(folder.Read("To/keep.sav"), "keep");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Host() / "To"),
                            std::filesystem::directory_iterator()),
              3); // no temporary file is left behind
}

// Every step that changes the disk asks the hook first, and a step it refuses changes nothing.
TEST(FileOperations, ARefusedDiskStepFailsAndChangesNothing) {
    CorvelTest::TempFolder folder;
    folder.Write("a.sav", "a");
    folder.Write("b.sav", "b");
    static std::vector<DiskStep> asked;
    asked.clear();
    SetDiskStepHook([](DiskStep step) {
        asked.push_back(step);
        return false;
    });
    CHostFile file;
    std::string created;
    EXPECT_FALSE(file.CreateUnique(folder.Windows("c.sav.tmp"), &created));
    ASSERT_TRUE(file.Open(folder.Windows("a.sav"), OpenMode::kReadWriteAlways));
    uint32_t done = 0;
    EXPECT_FALSE(file.Write("x", 1, &done));
    EXPECT_FALSE(file.Flush());
    EXPECT_FALSE(MoveFile(folder.Windows("a.sav"), folder.Windows("b.sav"), kMoveReplaceExisting));
    EXPECT_FALSE(DeleteFile(folder.Windows("b.sav")));
    EXPECT_FALSE(FlushFolderOf(folder.Windows("a.sav")));
    EXPECT_FALSE(CopyFile(folder.Windows("a.sav"), folder.Windows("b.sav")));
    SetDiskStepHook(nullptr);
    EXPECT_EQ(asked,
              (std::vector<DiskStep>{DiskStep::kCreate, DiskStep::kWrite, DiskStep::kFlush, DiskStep::kRename,
                                     DiskStep::kDelete, DiskStep::kFlush, DiskStep::kCreate}));
    EXPECT_EQ(folder.Read("a.sav"), "a");
    EXPECT_EQ(folder.Read("b.sav"), "b");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Host()),
                            std::filesystem::directory_iterator()),
              2);
}

} // namespace
} // namespace Platform::Fs
