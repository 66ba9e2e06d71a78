// The data lookup through single-file and directory paks, and paks that are damaged.
#include "engine/base/file/File.h"

#include "engine/base/file/PackFormat.h"
#include "engine/base/file/PakBuilder.h"
#include "engine/base/file/ZipArchiveFile.h"
#include "engine/base/file/ZipSingleFile.h"
#include "platform/fs/NameLookup.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuonGameSDK4th::Base::File {
namespace {

// The whole contents through the data lookup; nothing when the file does not open.
std::optional<std::string> ReadWhole(const std::string& path) {
    CFile file;
    if (file.Load(path) != 1) {
        return std::nullopt;
    }
    std::string bytes(file.GetSize(), '\0');
    EXPECT_EQ(file.Read(bytes.data(), 1, static_cast<uint32_t>(bytes.size())), bytes.size());
    return bytes;
}

std::string DirectoryPak(const std::vector<PakSourceFile>& files) {
    std::string pak;
    EXPECT_TRUE(BuildDirectoryPak(files, &pak));
    return pak;
}

std::string SingleFilePak(const std::string& name, const std::string& data) {
    std::string pak;
    EXPECT_TRUE(BuildSingleFilePak({name, data}, &pak));
    return pak;
}

TEST(Pak, SingleFilePakNamesCarryTheExtensionAsSignedDecimals) {
    EXPECT_EQ(SingleFilePakName("C:\\g\\a.bmp"), "C:\\g\\a98109112.pak");
    EXPECT_EQ(SingleFilePakName("C:\\g\\A.BMP"), "C:\\g\\A667780.pak");
    EXPECT_EQ(SingleFilePakName("C:\\g\\readme"), "C:\\g\\readme.pak");
    EXPECT_EQ(SingleFilePakName("C:\\g\\b.\x82\xA0"), "C:\\g\\b-126-96.pak");
}

TEST(Pak, TheDiskWinsThenTheSingleFilePakThenTheDirectoryPak) {
    CorvelTest::TempFolder folder;
    folder.Write("game/cg.pak", DirectoryPak({{"a.bmp", "dir a"}, {"b.bmp", "dir b"}, {"c.bmp", "dir c"}}));
    folder.Write("game/cg/a98109112.pak", SingleFilePak("a.bmp", "single a"));
    folder.Write("game/cg/b98109112.pak", SingleFilePak("b.bmp", "single b"));
    folder.Write("game/cg/a.bmp", "disk a");
    // A single-file pak that holds another file is passed over.
    folder.Write("game/cg/c98109112.pak", SingleFilePak("x.bmp", "single x"));

    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\a.bmp")), "disk a");
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\b.bmp")), "single b");
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\c.bmp")), "dir c");
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\d.bmp")), std::nullopt);
}

TEST(Pak, AFolderOrAFileInAnotherCaseOnDiskKeepsThePaksUnread) {
    CorvelTest::TempFolder folder;
    folder.Write("game/cg.pak", DirectoryPak({{"a.bmp", "dir a"}, {"b.bmp", "dir b"}, {"c.bmp", "dir c"}}));
    folder.Write("game/cg/B.BMP", "disk b");
    folder.Write("game/cg/c.bmp/x", "");
    folder.Write("game/cg/a98109112.pak/x", "");
    // A folder named as the single-file pak is no pak; the directory pak serves.
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\a.bmp")), "dir a");
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\b.bmp")), "disk b");
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\c.bmp")), std::nullopt);
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\*.bmp")), std::nullopt);
    {
        // Within a snapshot scope the folder's listing settles misses; what it holds still opens.
        Platform::Fs::CFolderSnapshotScope scope;
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\a.bmp")), "dir a");
            EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\b.bmp")), "disk b");
            EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\c.bmp")), std::nullopt);
        }
    }
}

TEST(Pak, EntriesMatchInAnyCaseAndWithEitherSeparator) {
    CorvelTest::TempFolder folder;
    folder.Write("Game/CG.pak", DirectoryPak({{"Chara/A.BMP", "a"}, {"chara\\Sub\\b.bmp", "b"}}));
    folder.Write("Game/CG/One.TXT", "");
    folder.Write("Game/CG/one116120116.pak", SingleFilePak("ONE.txt", "packed one"));
    for (const char* request :
         {"game\\cg\\chara\\a.bmp", "GAME/CG/CHARA/A.BMP", "game\\cg\\chara\\\\a.bmp"}) {
        EXPECT_EQ(ReadWhole(folder.Windows(request)), "a") << request;
    }
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\CHARA\\sub/B.bmp")), "b");
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\one.txt")), ""); // on disk, though empty
}

TEST(Pak, TheDeepestPakIsTheOnlyOneSearched) {
    CorvelTest::TempFolder folder;
    folder.Write("game.pak", DirectoryPak({{"cg\\x.bmp", "outer x"}, {"cg\\chara\\y.bmp", "outer y"}}));
    folder.Write("game/cg.pak", DirectoryPak({{"other.bmp", "inner"}}));
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\x.bmp")), std::nullopt);
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\chara\\y.bmp")), std::nullopt);
    EXPECT_EQ(ReadWhole(folder.Windows("game\\sound\\z.ogg")), std::nullopt);

    std::string pak, entry;
    ASSERT_TRUE(FindDirectoryPak(folder.Windows("game\\cg\\chara\\y.bmp"), &pak, &entry));
    EXPECT_EQ(pak, folder.Windows("game\\cg.pak"));
    EXPECT_EQ(entry, "chara\\y.bmp");
    ASSERT_TRUE(FindDirectoryPak(folder.Windows("game\\sound\\z.ogg"), &pak, &entry));
    EXPECT_EQ(entry, "sound\\z.ogg");
}

TEST(Pak, AWalkScopeWalksUpFromEachFolderOnce) {
    CorvelTest::TempFolder folder;
    folder.Write("game/cg.pak", DirectoryPak({{"a.bmp", "a"}, {"sub\\b.bmp", "b"}, {"sub\\c.bmp", "c"}}));
    {
        CDirectoryPakWalkScope scope;
        EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\a.bmp")), "a");
        EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\sub\\b.bmp")), "b");
        // A pak made meanwhile is not looked for again from a folder already walked.
        folder.Write("game/cg/sub.pak", DirectoryPak({{"c.bmp", "inner c"}}));
        EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\sub\\c.bmp")), "c");
    }
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\sub\\c.bmp")), "inner c");
}

TEST(Pak, APakHoldingNoFilesFindsNothing) {
    CorvelTest::TempFolder folder;
    folder.Write("game/cg.pak", DirectoryPak({}));
    EXPECT_EQ(ReadWhole(folder.Windows("game\\cg\\a.bmp")), std::nullopt);
}

TEST(Pak, EntriesReadFromMemoryAndRefuseWriting) {
    CorvelTest::TempFolder folder;
    folder.Write("game/cg.pak", DirectoryPak({{"a.bin", "0123456789"}}));
    CFile file;
    ASSERT_EQ(file.Load(folder.Windows("game\\cg\\a.bin")), 1);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 4, 3), 2u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_TRUE(file.Seek(0, 2));
    EXPECT_EQ(file.Read(buffer, 1, 1), 0u);
    EXPECT_TRUE(file.Seek(5, 2));
    EXPECT_EQ(file.Read(buffer, 1, 1), 0u);
    EXPECT_FALSE(file.Seek(-11, 2));
    EXPECT_TRUE(file.Seek(-3, 1));
    EXPECT_EQ(file.GetPosition(), 12u);
    EXPECT_TRUE(file.Seek(-4, 2));
    EXPECT_EQ(file.Read(buffer, 2, 2), 2u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_FALSE(file.Seek(0, 3));

    CorvelTest::LogCapture log;
    EXPECT_EQ(file.Write("x", 1, 1), 0u);
    EXPECT_TRUE(log.Contains("CCompressFileBase::Write() 圧縮ファイル書き出しには対応していません。"));
}

// Loading must fail or give exactly the packed bytes, whatever was done to the pak.
void ExpectIntactOrNotFound(const CorvelTest::TempFolder& folder, const std::string& hostPak,
                            const std::string& bytes, const std::string& request, const std::string& data) {
    folder.Write(hostPak, bytes);
    const std::optional<std::string> read = ReadWhole(folder.Windows(request));
    if (read.has_value()) {
        EXPECT_EQ(*read, data) << bytes.size();
    }
}

TEST(Pak, EveryTruncationAndBitFlipOfAPakIsHarmless) {
    CorvelTest::TempFolder folder;
    const std::string data = "the entry's contents";
    const std::string directory = DirectoryPak({{"first.txt", "1"}, {"sub\\entry.txt", data}});
    const std::string single = SingleFilePak("entry.txt", data);
    const std::pair<std::string, std::string> paks[] = {{"game/cg.pak", directory},
                                                        {"game/cg/entry116120116.pak", single}};
    for (const auto& [hostPak, bytes] : paks) {
        const std::string request =
            hostPak == "game/cg.pak" ? "game\\cg\\sub\\entry.txt" : "game\\cg\\entry.txt";
        for (size_t length = 0; length < bytes.size(); ++length) {
            ExpectIntactOrNotFound(folder, hostPak, bytes.substr(0, length), request, data);
        }
        for (size_t i = 0; i < bytes.size(); ++i) {
            for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
                std::string damaged = bytes;
                damaged[i] = static_cast<char>(damaged[i] ^ flip);
                ExpectIntactOrNotFound(folder, hostPak, damaged, request, data);
            }
        }
        std::filesystem::remove(folder.Host() / hostPak);
    }
}

TEST(Pak, DamagedDirectoriesAreNotFollowedOutOfBounds) {
    CorvelTest::TempFolder folder;
    const std::string good = DirectoryPak({{"a.txt", "aaa"}});
    auto withNumber = [&](size_t offset, uint32_t value) {
        std::string bytes = good;
        WriteLittleEndian32(reinterpret_cast<unsigned char*>(bytes.data()) + offset, value);
        return bytes;
    };
    const uint32_t key = PakNameKey("a.txt");
    const size_t entry = kPakHeaderSize;
    struct Case {
        const char* what;
        std::string bytes;
        const char* request;
    };
    const Case cases[] = {
        {"directory size past the end", withNumber(kPakMagicSize, 0xFFFFFFF0u), "a.txt"},
        {"directory without its terminator", withNumber(kPakMagicSize, 4 + 6 + 8), "b.txt"},
        {"name length past the directory", withNumber(entry, 0x7FFFFFFFu), "a.txt"},
        {"name length over the layout's limit", withNumber(entry, 300), "a.txt"},
        {"offset past the end", withNumber(entry + 4 + 6, 0xFFFFFF00u ^ key), "a.txt"},
        {"size past the end", withNumber(entry + 4 + 6 + 4, 0x10000u ^ key), "a.txt"},
        {"offset + size overflowing", withNumber(entry + 4 + 6 + 4, 0xFFFFFFF0u ^ key), "a.txt"},
    };
    for (const Case& c : cases) {
        folder.Write("game/cg.pak", c.bytes);
        EXPECT_EQ(ReadWhole(folder.Windows(std::string("game\\cg\\") + c.request)), std::nullopt) << c.what;
    }
}

} // namespace
} // namespace QuonGameSDK4th::Base::File
