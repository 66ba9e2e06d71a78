// The file facade over disk files.
#include "engine/base/file/File.h"

#include "engine/base/file/NormalFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::Base::File {
namespace {

TEST(File, ClosedFilesReadWriteAndMeasureNothing) {
    CFile file;
    char byte = 0;
    EXPECT_EQ(file.Load(""), 0);
    EXPECT_EQ(file.Read(&byte, 1, 1), 0u);
    EXPECT_EQ(file.Write(&byte, 1, 1), 0u);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_FALSE(file.Seek(0, 0));
    EXPECT_FALSE(file.IsOpen());
    file.Rewind();

    CNormalFile normal;
    EXPECT_EQ(normal.GetSize(), 0xFFFFFFFFu);
    EXPECT_EQ(normal.GetPosition(), 0u);
    EXPECT_FALSE(normal.Seek(0, 0));
}

TEST(File, ShortReadsReturnTheWholeItemsAndPlaceEveryByte) {
    CorvelTest::TempFolder folder;
    const std::string thirty = "0123456789abcdefghijklmnopqrst";
    folder.Write("Data/Thirty.bin", thirty);
    CFile file;
    ASSERT_EQ(file.Load(folder.Windows("data\\thirty.BIN")), 1);
    EXPECT_EQ(file.GetSize(), 30u);

    char buffer[40] = {};
    EXPECT_EQ(file.Read(buffer, 4, 10), 7u);
    EXPECT_EQ(std::string(buffer, 30), thirty);
    EXPECT_EQ(file.GetPosition(), 30u);
    EXPECT_EQ(file.Read(buffer, 1, 1), 0u);
    EXPECT_EQ(file.Read(buffer, 0, 5), 0u);
    EXPECT_EQ(file.Read(buffer, 5, 0), 0u);

    // 2 x 0x80000001 does not fit 32 bits; its wrapped value must not stand for the request.
    file.Rewind();
    EXPECT_EQ(file.Read(buffer, 2, 0x80000001u), 15u);
    EXPECT_EQ(std::string(buffer, 30), thirty);

    EXPECT_TRUE(file.Seek(40, 0)); // past the end is allowed; reading there gives nothing
    EXPECT_EQ(file.Read(buffer, 1, 4), 0u);
    EXPECT_FALSE(file.Seek(-50, 1));
    EXPECT_FALSE(file.Seek(0, 3));
    EXPECT_TRUE(file.Seek(-3, 2));
    EXPECT_EQ(file.Read(buffer, 3, 1), 1u);
    EXPECT_EQ(std::string(buffer, 3), "rst");
}

TEST(File, CreateTruncatesOrAppends) {
    CorvelTest::TempFolder folder;
    CFile file;
    ASSERT_TRUE(file.Create(folder.Windows("log.txt"), true));
    EXPECT_EQ(file.Write("old", 1, 3), 3u);
    ASSERT_TRUE(file.Create(folder.Windows("LOG.TXT"), false));
    EXPECT_EQ(file.Write("+new", 4, 1), 1u);
    file.Close();
    EXPECT_EQ(folder.Read("log.txt"), "old+new");

    ASSERT_TRUE(file.Create(folder.Windows("log.txt"), true));
    file.Close();
    EXPECT_EQ(folder.Read("log.txt"), "");
}

TEST(File, AFailedCreateIsLoggedWithThePathAsGiven) {
    CorvelTest::TempFolder folder;
    CorvelTest::LogCapture log;
    CFile file;
    const std::string path = folder.Windows("missing\\x.txt");
    EXPECT_FALSE(file.Create(path, true));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(log.Contains("error：ファイルの作成に失敗しました。<" + path + "> [CFileImpl::Create()]"));
}

TEST(File, RelativePathsResolveAgainstTheCurrentFolder) {
    CorvelTest::TempFolder folder;
    folder.Write("cfg/init.ini", "AppName x");
    const CorvelTest::CurrentFolder inside(folder.Host());
    CFile file;
    EXPECT_EQ(file.Load("CFG\\Init.ini"), 1);
    EXPECT_EQ(file.GetSize(), 9u);
    EXPECT_EQ(file.Load("cfg"), 0); // a folder is present on disk but opens as no file
}

} // namespace
} // namespace QuonGameSDK4th::Base::File
