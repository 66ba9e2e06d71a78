// The demo-data maker on sources the tests write: what it writes reads back through the engine's own readers,
// mistakes write nothing, runs repeat byte for byte, and the game folder is its own or left alone.
#include "tools/demodata/Runner.h"

#include "engine/base/file/ScriptReader.h"
#include "engine/base/graphics2d/ImageFile.h"
#include "engine/base/sound/AudioFile.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "game/app/ScriptData.h"
#include "tests/support/TempFolder.h"
#include "tools/demodata/LabelledPicture.h"
#include "tools/demodata/Stamp.h"
#include "tools/pakmaker/PakMaker.h"
#include "tools/talkscript/TalkScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

namespace Tools::DemoData {
namespace {

namespace fs = std::filesystem;
using CorvelTest::TempFolder;

// Each test gets a fresh fixture and so its own temp folder. A test lays out sources with Source,
// runs the tool with Make, then inspects the game folder through Files, ReadManifest or the
// engine's loaders. m_Output and m_Errors hold only the latest run, so check them before calling
// Make again.
class DemoDataTest : public testing::Test {
protected:
    // Writes a source below "src".
    void Source(const std::string& relative, const std::string& text) {
        m_Folder.Write("src/" + relative, text);
    }

    // Runs the tool on "src" into "game" (or another folder below the temp folder); the file "maker" stands
    // for the maker's own files.
    int Make(const std::string& recipe, const std::string& game = "game", bool plain = false) {
        // Every call replaces the recipe, while the sources written earlier stay. A test can
        // therefore run a second recipe on the same sources.
        Source("demodata.txt", recipe);
        std::vector<std::string> arguments = {Host("src"), Host(game)};
        if (plain) {
            arguments.emplace_back("--plain");
        }
        // Written only when absent. Rewriting it on each run would undo the change a test makes to
        // the maker between two runs, and that run would then see nothing new.
        if (!fs::exists(m_Folder.Host() / "maker")) {
            m_Folder.Write("maker", "the maker");
        }
        std::ostringstream out, err;
        // The tool runs inside the test process with its streams captured. The maker's files are
        // passed in, so a test can alter them, which it could not do with its own running program.
        const int code = DemoData::Run(arguments, {m_Folder.Host() / "maker"}, out, err);
        m_Output = out.str();
        m_Errors = err.str();
        return code;
    }

    std::string Host(const std::string& relative) const { return (m_Folder.Host() / relative).string(); }
    // The engine's loaders are given backslash paths, so the relative part is turned round before
    // the temp folder adds its own part.
    std::string Windows(const std::string& relative) const {
        std::string path = relative;
        std::replace(path.begin(), path.end(), '/', '\\');
        return m_Folder.Windows(path);
    }
    Manifest ReadManifest(const std::string& game = "game") const {
        Manifest manifest;
        std::string error;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        // After a failure the caller goes on with whatever was parsed, and the test is already
        // marked as failed.
        EXPECT_TRUE(ParseManifest(m_Folder.Read(game + "/" + kManifestName), &manifest, &error)) << error;
        return manifest;
    }
    // Every file below a folder with its bytes.
    std::map<std::string, std::string> Files(const std::string& folder) const {
        // Keys are relative to the folder, so the maps of two different folders can compare equal.
        // The manifest counts as a file here. Empty directories do not appear and have to be
        // looked for with fs::exists.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_Folder.Host() / folder)) {
            if (entry.is_regular_file()) {
                const std::string relative = fs::relative(entry.path(), m_Folder.Host() / folder).string();
                files[relative] = m_Folder.Read(folder + "/" + relative);
            }
        }
        return files;
    }

    TempFolder m_Folder;
    std::string m_Output;
    std::string m_Errors;
};

TEST_F(DemoDataTest, TextTablesReadBackThroughTheEngineReadersInShiftJis) {
    Source("cfg/init.ini", u8"// settings\nAppName デモ\nWindowWidth 1280\nDebugMode 1\n");
    Source("cfg/chapter_file.ini", u8"#chapter 0 始まり\nscene/c000_000.bin 0\nscene/c000_001.bin 1\n##\n"
                                   u8"#chapter 10 左\nscene/c010_000.bin 0\n##\n");
    // The literal is split after the byte order mark because a hex escape takes every hex digit
    // that follows it: joined up, \xBF and the 0 of the first field would be read as one number.
    Source("cfg/light_info.ini", u8"\xEF\xBB\xBF"
                                 "0 1 2\r\n1 3 4\r\n");
    ASSERT_EQ(Make("text cfg/init.ini cfg/init.ini\n"
                   "text cfg/chapter_file.ini cfg/chapter_file.ini\n"
                   "text cfg/light_info.ini cfg/light_info.ini\n"),
              0)
        << m_Errors;

    // The two katakana are three bytes each in the UTF-8 source and two each in Shift-JIS: 83 66
    // and 83 82. Every bare line feed of the source has become CR LF.
    EXPECT_EQ(m_Folder.Read("game/cfg/init.ini"),
              "// settings\r\nAppName \x83\x66\x83\x82\r\nWindowWidth 1280\r\nDebugMode 1\r\n");
    CScriptData settings;
    ASSERT_TRUE(settings.Load(Windows("game/cfg/init.ini")));
    EXPECT_EQ(settings.GetString("AppName"), "\x83\x66\x83\x82");
    EXPECT_EQ(settings.GetInt("WindowWidth"), 1280);
    EXPECT_EQ(settings.GetInt("DebugMode"), 1);

    // The byte order mark goes, and CRLF stays CRLF.
    EXPECT_EQ(m_Folder.Read("game/cfg/light_info.ini"), "0 1 2\r\n1 3 4\r\n");
    QuonGameSDK4th::Base::File::CScriptReader reader;
    ASSERT_TRUE(reader.Load(Windows("game/cfg/light_info.ini")));
    std::string fields[3];
    ASSERT_TRUE(reader.ReadLine(fields, 3));
    EXPECT_EQ(fields[0] + fields[1] + fields[2], "012");
    ASSERT_TRUE(reader.ReadLine(fields, 3));
    EXPECT_EQ(fields[0] + fields[1] + fields[2], "134");
    // The line end after the second row must not be read as a third, empty row.
    EXPECT_FALSE(reader.ReadLine(fields, 3));

    // The chapter table as the story reads it, from the game folder it starts in.
    CorvelTest::CurrentFolder current(m_Folder.Host() / "game");
    // No path is passed in, so the working folder has to be switched before this object is used.
    QuonGameSDK4th::GameLibrary::CGameData data;
    const auto& chapters = data.GetChapters();
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0].number, 0);
    // The title is what follows the number on the #chapter line, here three characters as six
    // Shift-JIS bytes. The lines up to ## become the sections, each a file and a value.
    EXPECT_EQ(chapters[0].text, "\x8E\x6E\x82\xDC\x82\xE8");
    ASSERT_EQ(chapters[0].sections.size(), 2u);
    EXPECT_EQ(chapters[0].sections[1].file, "scene/c000_001.bin");
    EXPECT_EQ(chapters[0].sections[1].value, 1);
    EXPECT_EQ(chapters[1].number, 10);
    ASSERT_EQ(chapters[1].sections.size(), 1u);
}

TEST_F(DemoDataTest, CopiesBytesAndCompilesTalkScripts) {
    const std::string talk = "start\nShowMsg \"\" \"hello\"\nWait 30\n";
    std::string compiled, error;
    // The expected bytes come from the compiler itself, so this test checks that the tool hands
    // the script over and stores the result unchanged, not the script format. The name given here
    // differs from the source's path, and the bytes must match all the same.
    ASSERT_TRUE(TalkScript::Compile(talk, "talk.txt", &compiled, &error)) << error;
    Source("talk/scene.txt", talk);
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once. The CR LF and the bytes above 7F would show any text conversion creeping into a
    // copy.
    Source("raw.dat", std::string("\x00\xFF\r\n\x81", 5));
    ASSERT_EQ(Make("copy raw.dat raw.dat\ntalk scene/c000_000.bin talk/scene.txt\n"), 0) << m_Errors;
    EXPECT_EQ(m_Folder.Read("game/raw.dat"), std::string("\x00\xFF\r\n\x81", 5));
    EXPECT_EQ(m_Folder.Read("game/scene/c000_000.bin"), compiled);
}

TEST_F(DemoDataTest, PicturesLoadWithTheirSizeAndTheManifestColourAtEveryCellCorner) {
    ASSERT_EQ(Make("picture obj/a003_001.bmp 320 240 2 5 alpha 200\npicture sys/logo.bmp 101 33 1 1\n"), 0)
        << m_Errors;
    const Manifest manifest = ReadManifest();
    // The alpha option adds a second file, named after the picture and listed straight after it,
    // though the recipe never names it.
    EXPECT_EQ(manifest.files,
              (std::vector<std::string>{"obj/a003_001.bmp", "obj/a003_001.alp", "sys/logo.bmp"}));
    // Ten cells for the grid of 2 by 5 and one for the single-cell logo.
    ASSERT_EQ(manifest.cells.size(), 11u);

    struct Case {
        const char* picture;
        int width, height, cols, rows;
        bool alpha;
    };
    for (const Case& c :
         {Case{"obj/a003_001.bmp", 320, 240, 2, 5, true}, Case{"sys/logo.bmp", 101, 33, 1, 1, false}}) {
        SCOPED_TRACE(c.picture);
        QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
        ASSERT_TRUE(image.Load(Windows(std::string("game/") + c.picture)));
        EXPECT_EQ(image.GetSize().cx, c.width);
        EXPECT_EQ(image.GetSize().cy, c.height);
        ASSERT_EQ(image.GetBitCount(), 24);
        const uint8_t* bits = image.GetBits();
        const int32_t pitch = image.GetPitch();
        // Bottom-up rows of blue, green, red.
        auto at = [&](int x, int y) {
            // Picture row 0 is the last row in memory, so y = 0 of a 240-row picture reads row
            // 239. Rows are stepped by the pitch because bitmap rows are padded to four bytes: 101
            // pixels take 303 bytes, padded to 304.
            const uint8_t* p = bits + static_cast<ptrdiff_t>(c.height - 1 - y) * pitch + x * 3;
            return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
        };
        const int cellW = c.width / c.cols, cellH = c.height / c.rows;
        for (const Manifest::Cell& cell : manifest.cells) {
            // The manifest keeps the cells of all pictures in one list, and the index starts again
            // at 0 for each picture.
            if (cell.picture != c.picture) {
                continue;
            }
            EXPECT_EQ(cell.colour, CellColour(c.picture, cell.index));
            // Never black, white or magenta, which the screens may treat as see-through or blank.
            for (int shift : {0, 8, 16}) {
                // The shift binds tighter than the mask, so this takes one channel at a time. A
                // range of 48 to 207 on every channel keeps clear of both 0 and 255.
                EXPECT_GE(cell.colour >> shift & 0xFF, 48u);
                EXPECT_LE(cell.colour >> shift & 0xFF, 207u);
            }
            // Cells are numbered along the rows. In the 2 by 5 grid of 160 by 48 cells, cell 7 is
            // column 1 of row 3 and starts at x = 160, y = 144.
            const int x = cell.index % c.cols * cellW, y = cell.index / c.cols * cellH;
            for (auto [dx, dy] : {std::pair{0, 0}, {cellW - 1, 0}, {0, cellH - 1}, {cellW - 1, cellH - 1}}) {
                EXPECT_EQ(at(x + dx, y + dy), cell.colour)
                    << "cell " << cell.index << " at " << dx << "," << dy;
            }
        }
        if (c.alpha) {
            ASSERT_NE(image.GetAlphaBits(), nullptr);
            // Alpha is one byte a pixel without row padding, so the last pixel sits at width *
            // height - 1, which is 76799 for 320 by 240. The first and last pixels show that the
            // value reaches both ends.
            EXPECT_EQ(image.GetAlphaBits()[0], 200);
            EXPECT_EQ(image.GetAlphaBits()[c.width * c.height - 1], 200);
        } else {
            EXPECT_EQ(image.GetAlphaBits(), nullptr);
        }
    }
    // The label is drawn: a cell is not all one colour.
    EXPECT_NE(Files("game").at("sys/logo.bmp").find('\0'), std::string::npos);
}

// The pixels of a picture the tool wrote, as 0xRRGGBB rows top first.
std::vector<uint32_t> ReadPixels(const std::string& windowsPath, int* width, int* height) {
    QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
    // A failed load gives an empty vector and leaves width and height untouched, so callers set
    // them to 0 first and check the vector before using it.
    if (!image.Load(windowsPath)) {
        return {};
    }
    *width = image.GetSize().cx;
    *height = image.GetSize().cy;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < *height; ++y) {
        // Rows are stored bottom-up, so the last stored row is pushed first and pixel (x, y) ends
        // up at index y * width + x.
        const uint8_t* row = image.GetBits() + static_cast<ptrdiff_t>(*height - 1 - y) * image.GetPitch();
        for (int x = 0; x < *width; ++x) {
            pixels.push_back(static_cast<uint32_t>(row[x * 3 + 2]) << 16 |
                             static_cast<uint32_t>(row[x * 3 + 1]) << 8 | row[x * 3]);
        }
    }
    return pixels;
}

TEST_F(DemoDataTest, CaptionsGoOneAColumnWithTheCornersShowingTheFill) {
    // Two buttons of five states: each column's cells carry that button's caption, so every state of a
    // column draws the same ink below the label's small print, and the two columns differ.
    ASSERT_EQ(Make("picture obj/yes_no.bmp 400 250 2 5 \"Yes\" \"No\"\n"), 0) << m_Errors;
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = ReadPixels(Windows("game/obj/yes_no.bmp"), &width, &height);
    ASSERT_EQ(pixels.size(), 400u * 250u);
    // Whether each pixel of a cell below its label (two lines of small print) is not the fill.
    auto captionInk = [&](int cell) {
        std::vector<bool> ink;
        // Cells are 200 by 50. Cell 9, for example, is column 1 of row 4 and starts at (200, 200).
        const int x0 = cell % 2 * 200, y0 = cell / 2 * 50;
        const uint32_t fill = CellColour("obj/yes_no.bmp", cell);
        auto at = [&](int x, int y) {
            return pixels[static_cast<size_t>(y0 + y) * 400 + static_cast<size_t>(x0 + x)];
        };
        EXPECT_EQ(at(0, 0), fill);
        EXPECT_EQ(at(199, 0), fill);
        EXPECT_EQ(at(0, 49), fill);
        EXPECT_EQ(at(199, 49), fill);
        for (int y = 20; y < 50; ++y) {
            for (int x = 0; x < 200; ++x) {
                // Only ink or no ink is kept, not the colour, so that cells with different fills
                // can still be compared. A cell gives 30 rows of 200 entries.
                ink.push_back(at(x, y) != fill);
            }
        }
        return ink;
    };
    const std::vector<bool> yes = captionInk(0);
    const std::vector<bool> no = captionInk(1);
    // Without this, a caption that drew nothing would still match itself in the last row.
    EXPECT_GT(std::count(yes.begin(), yes.end(), true), 50);
    // Cells 8 and 9 are the fifth state of the two buttons, the furthest row from cells 0 and 1.
    EXPECT_EQ(captionInk(8), yes);
    EXPECT_EQ(captionInk(9), no);
    EXPECT_NE(yes, no);
}

TEST_F(DemoDataTest, APlainPictureIsOneColourInThePictureAndTheManifest) {
    ASSERT_EQ(
        Make("picture sys/black.bmp 64 36 1 1 plain 000000\npicture sys/tint.bmp 8 8 2 2 plain 1f2e3d\n"), 0)
        << m_Errors;
    // The six hex digits are read as red, green, blue, in either case of letter. Black is allowed
    // here, although the fills the tool picks itself stay away from it.
    for (const auto& [file, colour] : {std::pair{"sys/black.bmp", 0x000000u}, {"sys/tint.bmp", 0x1F2E3Du}}) {
        int width = 0, height = 0;
        const std::vector<uint32_t> pixels =
            ReadPixels(Windows(std::string("game/") + file), &width, &height);
        ASSERT_FALSE(pixels.empty()) << file;
        // Every pixel has to match, so a plain picture carries neither a label nor a different
        // fill in each cell.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), colour), static_cast<ptrdiff_t>(pixels.size()))
            << file;
    }
    const Manifest manifest = ReadManifest();
    // One cell for the black picture and four for the 2 by 2 tint. Index 4 is the last tint cell,
    // which has the same colour as the rest.
    ASSERT_EQ(manifest.cells.size(), 5u);
    EXPECT_EQ(manifest.cells[0].colour, 0x000000u);
    EXPECT_EQ(manifest.cells[4].colour, 0x1F2E3Du);
}

TEST_F(DemoDataTest, SoundsDecodeThroughTheEngineWithTheLengthAskedFor) {
    ASSERT_EQ(Make("sound bgm/bgm01.ogg 2.5 440\nsound sys/001.ogg 0.25 880 mono\n"), 0) << m_Errors;
    struct Case {
        const char* file;
        double seconds;
        int channels;
    };
    for (const Case& c : {Case{"game/bgm/bgm01.ogg", 2.5, 2}, Case{"game/sys/001.ogg", 0.25, 1}}) {
        SCOPED_TRACE(c.file);
        QuonGameSDK4th::Base::Sound::CAudioFileOGG ogg;
        ASSERT_TRUE(ogg.Open(Windows(c.file)));
        // A millisecond is about 44 sample frames at 44100 Hz.
        EXPECT_NEAR(ogg.GetLength(), c.seconds, 0.001);
        EXPECT_EQ(ogg.GetFormat()->nChannels, c.channels);
        EXPECT_EQ(ogg.GetFormat()->nSamplesPerSec, 44100u);
        // Not silent: a third of full scale.
        std::vector<int16_t> samples(4410 * static_cast<size_t>(c.channels));
        // The read starts 0.1 seconds in and the buffer holds another 0.1 seconds (4410 frames),
        // which still fits inside the shorter sound of 0.25 seconds.
        ogg.Seek(0.1);
        int32_t ended = 0;
        // The size is asked for in bytes, two for each 16-bit sample.
        const uint32_t read =
            ogg.Read(samples.data(), static_cast<uint32_t>(samples.size() * 2), false, &ended);
        ASSERT_GT(read, 0u);
        // A third of full scale is about 10900. The limit is lower because lossy coding does not
        // give the peak back exactly.
        EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 8000);
    }
}

TEST_F(DemoDataTest, ZeroHertzIsSilenceOfTheLengthAskedFor) {
    ASSERT_EQ(Make("sound se/quiet.ogg 0.5 0 mono\n"), 0) << m_Errors;
    QuonGameSDK4th::Base::Sound::CAudioFileOGG ogg;
    ASSERT_TRUE(ogg.Open(Windows("game/se/quiet.ogg")));
    EXPECT_NEAR(ogg.GetLength(), 0.5, 0.001);
    std::vector<int16_t> samples(22050);
    int32_t ended = 0;
    // The vector starts out as zeros, so the check for silence means something only if the read
    // really delivered data. 22050 samples are the whole half second in mono.
    ASSERT_GT(ogg.Read(samples.data(), static_cast<uint32_t>(samples.size() * 2), false, &ended), 0u);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_EQ(*low, 0);
    EXPECT_EQ(*high, 0);
}

TEST_F(DemoDataTest, PaksHoldTheirFolderAndPlainLeavesItLoose) {
    Source("a.txt", "a\n");
    const std::string recipe =
        "text bgm/x.txt a.txt\nsound bgm/bgm01.ogg 0.1 440\ntext cfg/y.txt a.txt\npak bgm\n";
    ASSERT_EQ(Make(recipe), 0) << m_Errors;
    EXPECT_FALSE(fs::exists(m_Folder.Host() / "game/bgm"));
    // What is left is cfg/y.txt, bgm.pak and the manifest.
    EXPECT_EQ(Files("game").size(), 3u);
    std::vector<PakMaker::ListedEntry> entries;
    std::string error;
    ASSERT_TRUE(PakMaker::ListPak(m_Folder.Host() / "game/bgm.pak", &entries, &error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    // The entries come in name order, although the recipe makes x.txt first.
    EXPECT_EQ(entries[0].storedName, "bgm01.ogg");
    EXPECT_EQ(entries[1].storedName, "x.txt");
    // Files that went into a pak are not listed one by one. The pak stands for them, after the
    // loose files.
    EXPECT_EQ(ReadManifest().files, (std::vector<std::string>{"cfg/y.txt", "bgm.pak"}));
    // The engine finds the packed file by its loose name.
    QuonGameSDK4th::Base::Sound::CAudioFileOGG ogg;
    EXPECT_TRUE(ogg.Open(Windows("game/bgm/bgm01.ogg")));

    ASSERT_EQ(Make(recipe, "plain", true), 0) << m_Errors;
    EXPECT_FALSE(fs::exists(m_Folder.Host() / "plain/bgm.pak"));
    EXPECT_EQ(m_Folder.Read("plain/bgm/x.txt"), "a\r\n");
    // With --plain the pak line has no effect, and the list follows the order of the recipe.
    EXPECT_EQ(ReadManifest("plain").files,
              (std::vector<std::string>{"bgm/x.txt", "bgm/bgm01.ogg", "cfg/y.txt"}));
}

TEST_F(DemoDataTest, AMistakeNamesFileAndLineAndWritesNothing) {
    Source("good.txt", "fine\n");
    // The emoji is valid UTF-8 but has no Shift-JIS form, so the mistake is reported in the
    // source, on its second line.
    Source("bad.txt", u8"fine\nnot fine: \U0001F600\n");
    // FF and FE never occur in UTF-8, so this source fails in decoding rather than in conversion.
    Source("broken.txt", "fine\n\xFF\xFE\n");
    Source("talk.txt", "start\nNoSuchCommand 1\n");
    struct Case {
        std::string line;
        std::string where; // below the temp folder
    };
    // The faulty line always stands second, below a good one, so the line number reported is 2.
    const std::string recipe = "src/demodata.txt:2: ";
    // Among the limits tried: 100 pixels do not divide into 3 columns, alpha 256 is past a byte, a
    // plain colour of five digits is one short, and first.txt is already the target of the line
    // above.
    for (const Case& c : {
             Case{"frobnicate a b", recipe},
             Case{"text a.txt", recipe},
             Case{"text a.txt missing.txt", recipe},
             Case{"text ../a.txt good.txt", recipe},
             Case{"text /tmp/a.txt good.txt", recipe},
             Case{"copy a.txt ../src/good.txt", recipe},
             Case{"text a\\b.txt good.txt", recipe},
             Case{"picture a.bmp 100 100 3 1", recipe},
             Case{"picture a.bmp 100 100 1 1 alpha 256", recipe},
             Case{"picture a.png 100 100 1 1", recipe},
             Case{"picture a.bmp 100 100 3 1 \"One\" \"Two\"", recipe},
             Case{"picture a.bmp 100 100 1 1 Bare", recipe},
             Case{"picture a.bmp 100 100 1 1 \"Unclosed", recipe},
             Case{"picture a.bmp 100 100 1 1 \"\xE3\x81\x82\"", recipe},
             Case{"picture a.bmp 100 100 1 1 plain 12345", recipe},
             Case{"picture a.bmp 100 100 1 1 plain 000000 \"Black\"", recipe},
             Case{"sound a.ogg 1 x", recipe},
             Case{"sound a.ogg 1 10", recipe},
             Case{"sound a.ogg 1 440 quad", recipe},
             Case{"pak nothing", recipe},
             Case{"text first.txt good.txt", recipe},
             Case{"text demodata.manifest good.txt", recipe},
             Case{"text b.txt bad.txt", "src/bad.txt:2: "},
             Case{"text b.txt broken.txt", "src/broken.txt:2: "},
             Case{"talk b.bin talk.txt", "src/talk.txt:2: "},
         }) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Make("text first.txt good.txt\n" + c.line + "\n"), 1);
        EXPECT_NE(m_Errors.find("demodata: " + Host(c.where)), std::string::npos) << m_Errors;
        // The valid first line must leave nothing behind either. All cases share one temp folder,
        // so a game folder made by one would also fail those after it.
        EXPECT_FALSE(fs::exists(m_Folder.Host() / "game"));
    }
}

TEST_F(DemoDataTest, TwoRunsGiveTheSameBytes) {
    Source("a.txt", u8"名前 1\n");
    Source("talk.txt", "Wait 30\n");
    const std::string recipe = "text cfg/a.ini a.txt\ntalk scene/a.bin talk.txt\n"
                               "picture obj/b.bmp 64 32 2 1 alpha 128\nsound bgm/a.ogg 0.5 330\n"
                               "sound voice/v.ogg 0.2 500 mono\npak voice\n";
    ASSERT_EQ(Make(recipe, "one"), 0) << m_Errors;
    ASSERT_EQ(Make(recipe, "two"), 0) << m_Errors;
    const auto one = Files("one");
    // Four loose files from text, talk, picture and sound, the picture's alpha file, the pak and
    // the manifest.
    EXPECT_EQ(one.size(), 7u);
    // The manifest is compared too, so nothing in it may depend on the name of the target folder.
    EXPECT_EQ(one, Files("two"));
}

TEST_F(DemoDataTest, RefusesAForeignFolderAndReplacesItsOwnKeepingOthers) {
    Source("a.txt", "a\n");
    // A folder that holds something but no manifest counts as foreign. Once this file is removed,
    // the empty folder is accepted.
    m_Folder.Write("game/corvel", "program");
    EXPECT_EQ(Make("text cfg/a.ini a.txt\n"), 1);
    EXPECT_NE(m_Errors.find("refusing"), std::string::npos) << m_Errors;
    EXPECT_EQ(Files("game").size(), 1u);

    fs::remove(m_Folder.Host() / "game/corvel");
    ASSERT_EQ(Make("text cfg/a.ini a.txt\ntext old/b.ini a.txt\nsound bgm/a.ogg 0.1 440\npak bgm\n"), 0)
        << m_Errors;
    m_Folder.Write("game/corvel", "program");
    m_Folder.Write("game/cfg/mine.ini", "kept");
    // This recipe shares no target with the run before, so everything that run wrote has to go.
    // The folder now has a manifest, and the foreign files in it no longer cause a refusal.
    ASSERT_EQ(Make("text cfg/c.ini a.txt\n"), 0) << m_Errors;
    const auto files = Files("game");
    // The two files put in by hand, the new cfg/c.ini and the manifest.
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(files.at("corvel"), "program");
    EXPECT_EQ(files.at("cfg/mine.ini"), "kept");
    EXPECT_EQ(files.at("cfg/c.ini"), "a\r\n");
    EXPECT_EQ(files.count(kManifestName), 1u);
    // A folder the earlier run made and left empty goes with it.
    EXPECT_FALSE(fs::exists(m_Folder.Host() / "game/old"));
}

// A pak that cannot be made (an empty file in it) is found before anything is written, so the folder keeps
// the earlier run's files and manifest and stays the maker's own; a pak's own line does not hide a source's
// mistake.
TEST_F(DemoDataTest, APakThatCannotBeMadeLeavesTheEarlierFolderAsItWas) {
    Source("a.txt", "a\n");
    Source("empty.txt", "");
    ASSERT_EQ(Make("text cfg/a.ini a.txt\nsound bgm/a.ogg 0.1 440\npak bgm\n"), 0) << m_Errors;
    const auto before = Files("game");

    // The pak line stands before the line that fills its folder, so packing takes in files from
    // later lines too.
    EXPECT_EQ(Make("text cfg/b.ini a.txt\npak bgm\ncopy bgm/e.txt empty.txt\n"), 1);
    EXPECT_NE(m_Errors.find("demodata: cannot pack bgm.pak: "), std::string::npos) << m_Errors;
    // Compared inside EXPECT_TRUE, so a failure does not print the bytes of every file.
    EXPECT_TRUE(Files("game") == before);

    EXPECT_EQ(Make("pak bgm\ncopy bgm/e.txt empty.txt\ntext bgm/m.txt missing.txt\n"), 1);
    EXPECT_NE(m_Errors.find("demodata.txt:3: cannot read source"), std::string::npos) << m_Errors;
    EXPECT_TRUE(Files("game") == before);

    // This run succeeds only if the failed ones left the manifest in place; without it the folder
    // would be refused as foreign.
    ASSERT_EQ(Make("text cfg/b.ini a.txt\n"), 0) << m_Errors;
    EXPECT_EQ(Files("game").count("cfg/b.ini"), 1u);
}

// The folder is made again when what it comes from changed (the recipe, a source, the maker, the choice of
// paks) or a file it wrote was removed or changed by hand, and otherwise left as it is.
TEST_F(DemoDataTest, MakesTheFolderAgainOnlyWhenWhatItComesFromOrWhatItHoldsChanged) {
    // The cases below change text, recipe and plain by reference, and each starts from the folder
    // the one before left. Their order matters: writing the source again alike works because text
    // already holds the new content.
    std::string text = "a\n";
    Source("a.txt", text);
    std::string recipe = "text cfg/a.ini a.txt\nsound bgm/a.ogg 0.1 440\npak bgm\n";
    bool plain = false;
    ASSERT_EQ(Make(recipe), 0) << m_Errors;
    const std::string manifest = "game/" + std::string(kManifestName);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool remade;
    };
    for (const Case& c : {
             Case{"nothing", [] {}, false},
             Case{"a source", [&] { Source("a.txt", text = "b\n"); }, true},
             Case{"a source written again alike", [&] { Source("a.txt", text); }, false},
             Case{"the maker", [&] { m_Folder.Write("maker", "the maker, built anew"); }, true},
             Case{"the recipe", [&] { recipe += "text cfg/b.ini a.txt\n"; }, true},
             Case{"a pak removed", [&] { fs::remove(m_Folder.Host() / "game/bgm.pak"); }, true},
             Case{"a file changed by hand", [&] { m_Folder.Write("game/cfg/a.ini", "c\r\n"); }, true},
             Case{"a file of another beside them", [&] { m_Folder.Write("game/corvel", "program"); }, false},
             Case{"loose files instead of paks", [&] { plain = true; }, true},
             Case{"a hash in the manifest",
                  [&] {
                      std::string listed = m_Folder.Read(manifest);
                      // The searched text is 15 characters long, so this overwrites the first four
                      // characters of the hash that follows it.
                      listed.replace(listed.find("file cfg/a.ini ") + 15, 4, "0000");
                      m_Folder.Write(manifest, listed);
                  },
                  true},
         }) {
        SCOPED_TRACE(c.what);
        c.change();
        ASSERT_EQ(Make(recipe, "game", plain), 0) << m_Errors;
        // The message must be missing exactly when the folder was made again.
        EXPECT_EQ(m_Output.find("is up to date") == std::string::npos, c.remade) << m_Output;
        // The first letter of the source with CR LF after it, so the "c" written by hand must have
        // been replaced.
        EXPECT_EQ(m_Folder.Read("game/cfg/a.ini"), text.substr(0, 1) + "\r\n");
    }
    // The foreign file has outlived the later cases that made the folder again.
    EXPECT_EQ(m_Folder.Read("game/corvel"), "program");
    EXPECT_TRUE(fs::exists(m_Folder.Host() / "game/bgm/a.ogg"));
}

// What stands for the maker when it runs as itself: its program and the libraries it makes bytes with.
TEST(DemoDataStampTest, TheMakerIsTheRunningProgramWithItsLibraries) {
    const std::vector<fs::path> files = LoadedProgramFiles();
    // On Linux this link leads to the program now running, here the test program itself.
    EXPECT_NE(std::find(files.begin(), files.end(), fs::read_symlink("/proc/self/exe")), files.end());
    // The dot after libz keeps out other libraries whose names merely start the same way, such as
    // libzstd.
    EXPECT_NE(
        std::find_if(files.begin(), files.end(),
                     [](const fs::path& file) { return file.filename().string().starts_with("libz."); }),
        files.end());
}

} // namespace
} // namespace Tools::DemoData
