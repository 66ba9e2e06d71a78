// The pak maker: what it packs, the engine reads; what it lists and extracts is what was packed.
#include "tools/pakmaker/PakMaker.h"

#include "engine/base/file/Archive.h"
#include "engine/base/file/File.h"
#include "engine/base/file/PakBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace Tools::PakMaker {
namespace {

namespace fs = std::filesystem;
using QuonGameSDK4th::Base::File::CFile;

std::string ReadThroughEngine(const std::string& windowsPath) {
    CFile file;
    if (file.Load(windowsPath) != 1) {
        return "<not found>";
    }
    std::string bytes(file.GetSize(), '\0');
    file.Read(bytes.data(), 1, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

int RunTool(const std::vector<std::string>& arguments, std::string* out = nullptr) {
    std::ostringstream output, errors;
    const int code = Run(arguments, output, errors);
    if (out != nullptr) {
        *out = output.str();
    }
    return code;
}

TEST(PakMaker, PacksAFolderTheEngineReadsListsAndExtracts) {
    CorvelTest::TempFolder folder;
    folder.Write("src/cg/Chara/A.bmp", "picture");
    folder.Write(u8"src/cg/表.txt", "table");
    folder.Write("src/cg/z.txt", std::string(5000, 'z'));
    ASSERT_EQ(RunTool({"pack", (folder.Host() / "src/cg/").string()}), 0);
    ASSERT_TRUE(fs::exists(folder.Host() / "src/cg.pak"));
    fs::rename(folder.Host() / "src/cg", folder.Host() / "loose");

    EXPECT_EQ(ReadThroughEngine(folder.Windows("src\\cg\\chara\\a.bmp")), "picture");
    EXPECT_EQ(ReadThroughEngine(folder.Windows("src\\cg\\\x95\x5C.txt")), "table");
    EXPECT_EQ(ReadThroughEngine(folder.Windows("src\\cg\\z.txt")), std::string(5000, 'z'));

    std::string listing;
    ASSERT_EQ(RunTool({"list", (folder.Host() / "src/cg.pak").string()}, &listing), 0);
    EXPECT_NE(listing.find("Chara\\A.bmp\t"), std::string::npos) << listing;
    EXPECT_NE(listing.find(u8"表.txt\t"), std::string::npos) << listing;

    ASSERT_EQ(RunTool({"extract", (folder.Host() / "src/cg.pak").string(), (folder.Host() / "out").string()}),
              0);
    for (const char* name : {"Chara/A.bmp", u8"表.txt", "z.txt"}) {
        EXPECT_EQ(folder.Read(std::string("out/") + name), folder.Read(std::string("loose/") + name)) << name;
    }
}

TEST(PakMaker, PacksOneFileUnderTheNameTheEngineLooksFor) {
    CorvelTest::TempFolder folder;
    folder.Write("game/Title.bmp", "title");
    ASSERT_EQ(RunTool({"pack-file", (folder.Host() / "game/Title.bmp").string()}), 0);
    EXPECT_TRUE(fs::exists(folder.Host() / "game/Title98109112.pak"));
    fs::remove(folder.Host() / "game/Title.bmp");
    EXPECT_EQ(ReadThroughEngine(folder.Windows("game\\title.bmp")), "title");
    EXPECT_EQ(ReadThroughEngine(folder.Windows("game\\Title.BMP")),
              "<not found>"); // the digits keep the case
}

TEST(PakMaker, MakesPayloadsThatLoadAsSaves) {
    CorvelTest::TempFolder folder;
    folder.Write("stream.bin", std::string("\x05\x00\x00\x00", 4));
    ASSERT_EQ(
        RunTool({"payload", (folder.Host() / "stream.bin").string(), (folder.Host() / "a.sav").string()}), 0);
    QuonGameSDK4th::Base::File::CArchive archive(false);
    ASSERT_TRUE(archive.Load(folder.Windows("a.sav")));
    int value = 0;
    archive.Serialize(value);
    EXPECT_EQ(value, 5);
}

TEST(PakMaker, RefusesWhatItCannotPackAndNamesThatLeaveTheFolder) {
    CorvelTest::TempFolder folder;
    folder.Write("empty/none.txt", "");
    EXPECT_EQ(RunTool({"pack", (folder.Host() / "empty").string()}), 1);
    EXPECT_EQ(RunTool({"pack-file", (folder.Host() / "missing.txt").string()}), 1);
    EXPECT_EQ(RunTool({"list", (folder.Host() / "empty/none.txt").string()}), 1);
    EXPECT_EQ(RunTool({"unknown", "x"}), 2);
    EXPECT_EQ(RunTool({"pack"}), 2);

    for (const char* name : {"..\\evil.txt", "a\\..\\..\\evil.txt", "\\evil.txt", "C:evil.txt"}) {
        std::string pak;
        ASSERT_TRUE(QuonGameSDK4th::Base::File::BuildDirectoryPak({{name, "x"}}, &pak));
        folder.Write("evil.pak", pak);
        EXPECT_EQ(
            RunTool({"extract", (folder.Host() / "evil.pak").string(), (folder.Host() / "out/in").string()}),
            1)
            << name;
    }
    EXPECT_FALSE(fs::exists(folder.Host() / "out/evil.txt"));
    EXPECT_FALSE(fs::exists(folder.Host() / "evil.txt"));
}

} // namespace
} // namespace Tools::PakMaker
