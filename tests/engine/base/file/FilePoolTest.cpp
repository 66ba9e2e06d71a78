// The background loader of preloaded files.
#include "engine/base/file/FilePool.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace QuonGameSDK4th::Base::File {
namespace {

// Waits (without a deadline of its own; ctest's time-out ends a hang) until the loader has processed name.
void WaitUntilLoaded(CFilePool& pool, const std::string& name) {
    while (!pool.IsLoaded(name)) {
        std::this_thread::yield();
    }
}

TEST(FilePool, QueuesEachNameOnceByItsExactBytes) {
    CorvelTest::TempFolder folder;
    folder.Write("a.txt", "a");
    CFilePool pool;
    EXPECT_FALSE(pool.Preload(""));
    EXPECT_TRUE(pool.Preload(folder.Windows("a.txt")));
    EXPECT_TRUE(pool.Preload(folder.Windows("a.txt")));
    EXPECT_TRUE(pool.Preload(folder.Windows("A.TXT")));
    EXPECT_EQ(pool.GetEntryCount(), 2u);
    WaitUntilLoaded(pool, folder.Windows("A.TXT"));
    EXPECT_TRUE(pool.IsLoaded(folder.Windows("a.txt")));
}

TEST(FilePool, MissingFilesAreProcessedSilentlyAndEverythingIsReleased) {
    CorvelTest::TempFolder folder;
    folder.Write("b.txt", "b");
    CorvelTest::LogCapture log;
    CFilePool pool;
    const std::string names[] = {folder.Windows("missing.txt"), folder.Windows("b.txt"),
                                 folder.Windows("c.txt")};
    for (const std::string& name : names) {
        pool.Preload(name);
    }
    for (const std::string& name : names) {
        WaitUntilLoaded(pool, name);
    }
    EXPECT_TRUE(log.Lines().empty());

    pool.Preload(folder.Windows("d.txt"));
    pool.ReleasePreloaded(); // loaded or not
    EXPECT_EQ(pool.GetEntryCount(), 0u);
    EXPECT_FALSE(pool.IsLoaded(folder.Windows("b.txt")));
    EXPECT_TRUE(pool.Preload(folder.Windows("b.txt"))); // queued again once released
    WaitUntilLoaded(pool, folder.Windows("b.txt"));
}

} // namespace
} // namespace QuonGameSDK4th::Base::File
