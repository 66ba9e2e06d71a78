// The test picture reads back through the engine's image reader with its alpha plane.
#include "tools/testpicture/TestPicture.h"
#include "tools/testpicture/DataDemo.h"
#include "tools/testpicture/EffectDemo.h"
#include "tools/testpicture/MenuScreensDemo.h"
#include "tools/testpicture/TalkDemo.h"

#include "engine/base/graphics2d/ImageFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace Tools::TestPicture {
namespace {

// Checks the picture writers by running each into a temporary folder and loading the bitmaps back
// through the engine's CImageFile, so writer and reader are tested together. Sizes are compared
// with the constants from the tool's headers, and chosen texels with expected colours or with the
// arrays the Make functions return. Those arrays run from the top row down, while the loaded bits
// run from the bottom row up with four bytes a texel, blue first. An index into one must therefore
// be flipped before it is used on the other. ASSERT guards whatever later lines dereference or
// index.
TEST(TestPicture, EngineReadsItWithItsAlpha) {
    CorvelTest::TempFolder folder;
    ASSERT_TRUE(WritePicture((folder.Host() / "testpicture").string(), 80, 60));
    QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
    ASSERT_TRUE(image.Load(folder.Windows("testpicture.bmp")));
    EXPECT_EQ(image.GetSize().cx, 80);
    EXPECT_EQ(image.GetSize().cy, 60);
    EXPECT_EQ(image.GetBitCount(), 32);
    ASSERT_NE(image.GetAlphaBits(), nullptr);
    const std::vector<uint32_t> texels = MakeTexels(80, 60);
    EXPECT_EQ(image.GetAlphaBits()[30 * 80 + 40], 255); // the disc
    EXPECT_EQ(image.GetAlphaBits()[0], 96);             // the surround
    const uint8_t* bottomLeft = image.GetBits();        // rows are stored bottom up
    EXPECT_EQ(bottomLeft[2], (texels[59 * 80] >> 16) & 0xFF);
}

// Checks two things apart: the sizes of four written sheets, and the shapes in the digit strip
// taken straight from MakeDigitStripTexels without going through a file.
TEST(TestPicture, DataDemoGetsTheSaveScreensPicturesAndDigitsThatDifferCellByCell) {
    CorvelTest::TempFolder folder;
    ASSERT_TRUE(WriteDataDemo(folder.Host().string()));
    struct Sheet {
        const char* name;
        int width;
        int height;
    };
    // The button sheet is one button wide and five high, while the digit strip lays its cells side
    // by side in one row.
    for (const Sheet& sheet : {Sheet{"obj\\e004_000.bmp", kSlotButtonWidth, 5 * kSlotButtonHeight},
                               Sheet{"obj\\e004_001.bmp", kDigitCells * kDigitCellWidth, kDigitCellHeight},
                               Sheet{"obj\\e003_001.bmp", 400, 200}, Sheet{"obj\\e001_000.bmp", 1440, 48}}) {
        QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
        ASSERT_TRUE(image.Load(folder.Windows(sheet.name))) << sheet.name;
        EXPECT_EQ(image.GetSize().cx, sheet.width) << sheet.name;
        EXPECT_EQ(image.GetSize().cy, sheet.height) << sheet.name;
    }
    const std::vector<uint32_t> strip = MakeDigitStripTexels();
    const int width = kDigitCells * kDigitCellWidth;
    // One flat list of drawn or empty flags for each cell, row by row, so two cells can be
    // compared with a single vector comparison.
    std::vector<std::vector<bool>> cells(kDigitCells);
    for (int cell = 0; cell < kDigitCells; ++cell) {
        for (int y = 0; y < kDigitCellHeight; ++y) {
            for (int x = 0; x < kDigitCellWidth; ++x) {
                // A cell is a window into the full strip: y * width finds the strip's row, and
                // cell * kDigitCellWidth the cell's left edge. Texels with any bit set count as
                // drawn.
                cells[cell].push_back(strip[static_cast<size_t>(y * width + cell * kDigitCellWidth + x)] !=
                                      0);
            }
        }
    }
    for (int a = 0; a < kDigitCells; ++a) {
        // Needed beside the pairwise check, because a single blank cell would still differ from
        // the others and pass unnoticed.
        EXPECT_NE(std::count(cells[a].begin(), cells[a].end(), true), 0) << a;
        // Starting at a + 1 compares each pair once and keeps a cell from being compared with
        // itself.
        for (int b = a + 1; b < kDigitCells; ++b) {
            EXPECT_NE(cells[a], cells[b]) << a << " " << b;
        }
    }
}

TEST(TestPicture, SecondPictureDiffersEverywhereAndIsOpaque) {
    const std::vector<uint32_t> first = MakeTexels(800, 600);
    const std::vector<uint32_t> second = MakeSecondTexels(800, 600);
    // The loop indexes both arrays with the same i, so unequal sizes have to stop the test here.
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < second.size(); ++i) {
        ASSERT_EQ(second[i] >> 24, 255u) << i;
        // Opaque over the first picture's own colour, so no blend can make them alike.
        ASSERT_NE(second[i] & 0xFFFFFF, first[i] & 0xFFFFFF) << i;
    }
    // Row 300, column 400 of an 800 wide picture is index 240400. The constant is ARGB: alpha
    // 0xFF, red 0xDC, green 0x20, blue 0x98.
    EXPECT_EQ(second[300 * 800 + 400], 0xFFDC2098u); // the middle of the window is magenta
}

// One call to WriteDemoPictures has to produce all of these. The button sheet and the window are
// also checked for colour, the others for width or mere existence.
TEST(TestPicture, DemoFolderGetsTheButtonSheetTheSparksAndTheLayerPicture) {
    CorvelTest::TempFolder folder;
    ASSERT_TRUE(WriteDemoPictures(folder.Host().string()));
    QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile sheet;
    ASSERT_TRUE(sheet.Load(folder.Windows("testbutton.bmp")));
    ASSERT_EQ(sheet.GetSize().cx, kButtonWidth);
    ASSERT_EQ(sheet.GetSize().cy, kButtonHeight * 5);
    // The middle of each state's cell has its colour; rows are stored bottom up.
    const uint8_t* bits = sheet.GetBits();
    for (int state = 0; state < 5; ++state) {
        // The row is counted from the sheet's top, half a button into the state's cell, so that a
        // border or a neighbouring state is not what gets sampled.
        const int y = state * kButtonHeight + kButtonHeight / 2;
        // Flips the row for the bottom-up bits. If buttons were 10 high, the sheet would have 50
        // rows, and state 0 with y = 5 would be read from stored row 44.
        const uint8_t* texel = bits + ((kButtonHeight * 5 - 1 - y) * kButtonWidth + kButtonWidth / 2) * 4;
        // Rebuilds 0xRRGGBB from the stored order blue, green, red. The fourth byte is left out,
        // which is why the expected colour is masked to 24 bits.
        const uint32_t rgb = static_cast<uint32_t>(texel[2]) << 16 | texel[1] << 8 | texel[0];
        EXPECT_EQ(rgb, kButtonColors[state] & 0xFFFFFF) << state;
    }
    for (const char* spark : {"zanobj/zan006-000.bmp", "zanobj/zan006-001.bmp"}) {
        QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
        ASSERT_TRUE(image.Load(folder.Windows(spark))) << spark;
        EXPECT_EQ(image.GetSize().cx, 64);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Host() / "testpicture2.bmp"));
    QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile window;
    ASSERT_TRUE(window.Load(folder.Windows("testwindow.bmp")));
    EXPECT_EQ(window.GetSize().cx, kWindowWidth);
    // The row is not flipped here: for an even height the stored middle row is only one row off
    // the middle counted from the top, still well inside the window.
    const uint8_t* middle = window.GetBits() + ((kWindowHeight / 2) * kWindowWidth + kWindowWidth / 2) * 4;
    EXPECT_EQ(static_cast<uint32_t>(middle[2]) << 16 | middle[1] << 8 | middle[0], kWindowColor & 0xFFFFFF);
    // The same file name occurs twice, and the one under obj/small must be a quarter as wide.
    for (auto [name, width] :
         {std::pair{"testlayer.bmp", kLayerWidth}, {"obj/small/testlayer.bmp", kLayerWidth / 4}}) {
        QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
        ASSERT_TRUE(image.Load(folder.Windows(name))) << name;
        EXPECT_EQ(image.GetSize().cx, width) << name;
    }
}

// Sizes come from the files, but the alpha checks use MakeRainTexels and MakeGrainTexels directly,
// so those indices count rows from the top.
TEST(TestPicture, DemoFolderGetsTheWeatherAndParticlePictures) {
    CorvelTest::TempFolder folder;
    ASSERT_TRUE(WriteDemoPictures(folder.Host().string()));
    struct Expected {
        const char* name;
        int width, height;
    };
    for (const Expected& e :
         {Expected{"sys/noise2_small.bmp", 640, 360}, Expected{"testscroll.bmp", 512, 256},
          Expected{"parts/0_000_000.bmp", 64, 64}, Expected{"parts/0_000_002.bmp", 64, 64},
          Expected{"sys/rain.bmp", kRainWidth, kRainHeight},
          Expected{"testparticle4.bmp", kParticleSize, kParticleSize}}) {
        QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
        ASSERT_TRUE(image.Load(folder.Windows(e.name))) << e.name;
        EXPECT_EQ(image.GetSize().cx, e.width) << e.name;
        EXPECT_EQ(image.GetSize().cy, e.height) << e.name;
    }
    // The streak: clear at its tail, opaque at its head in the middle rows, half at the edge rows.
    const std::vector<uint32_t> rain = MakeRainTexels();
    // Index 2 * kRainWidth is the left end of row 2, the tail.
    EXPECT_EQ(rain[2 * kRainWidth] >> 24, 0u);
    // One texel before row 3 begins is the right end of row 2, the head.
    EXPECT_EQ(rain[3 * kRainWidth - 1] >> 24, 255u);
    // The right end of row 0, an edge row, where 255 halved and rounded down gives 127.
    EXPECT_EQ(rain[kRainWidth - 1] >> 24, 127u);
    // A grain is opaque in its middle and clear in its corners.
    const std::vector<uint32_t> grain = MakeGrainTexels(1);
    // Row 32, column 32. The bound is a minimum and not an exact value, so the grain's falloff can
    // change a little without breaking the test.
    EXPECT_GT(grain[32 * kGrainSize + 32] >> 24, 200u);
    EXPECT_EQ(grain[0] >> 24, 0u);
}

TEST(TestPicture, EffectDemoGetsTheSlashPicturesAndTheAura) {
    CorvelTest::TempFolder folder;
    ASSERT_TRUE(WriteEffectDemo(folder.Host().string()));
    struct Expected {
        const char* name;
        int width, height;
    };
    for (const Expected& e :
         {Expected{"zan/zan000-000.bmp", 800, 600}, Expected{"zan/zan004-001.bmp", 800, 600},
          Expected{"zanobj/zan005-002.bmp", 240, 240}, Expected{"zanobj/zan001-003.bmp", 800, 600},
          Expected{"testaura.bmp", kAuraWidth, kAuraHeight},
          Expected{"testaura_ol.bmp", kAuraWidth, kAuraHeight}}) {
        QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
        ASSERT_TRUE(image.Load(folder.Windows(e.name))) << e.name;
        EXPECT_EQ(image.GetSize().cx, e.width) << e.name;
        EXPECT_EQ(image.GetSize().cy, e.height) << e.name;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Host() / "testaura.txt"));
    // A stroke is opaque white on its line and clear away from it.
    const std::vector<uint32_t> stroke = MakeStrokeTexels(20, 20, 0, 0, 20, 20, 4, 0xFFE03030);
    // Row 10, column 10 lies on the diagonal. The whole value is compared, so the red passed in
    // must not show on the line itself.
    EXPECT_EQ(stroke[10 * 20 + 10], 0xFFFFFFFFu);
    // Column 0 of the last row is about 13 texels from the diagonal, far beyond a stroke of width
    // 4.
    EXPECT_EQ(stroke[19 * 20 + 0] >> 24, 0u);
}

TEST(TestPicture, TheTalkSamplePicturesAreScreenSizedButTheCharacter) {
    CorvelTest::TempFolder folder;
    ASSERT_TRUE(WriteTalkDemo(folder.Host().string()));
    for (const char* name : {"bg\\talkdemo_bg.bmp", "chara\\talkdemo_chara.bmp", "cg\\talkdemo_cg_a.bmp",
                             "cg\\talkdemo_cg_b.bmp", "rule\\talkdemo_wipe.bmp"}) {
        QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
        ASSERT_TRUE(image.Load(folder.Windows(name))) << name;
        // Picks the expected size from the file name, so a new picture with "chara" anywhere in
        // its path would be held to the character's size.
        const bool chara = std::string(name).find("chara") != std::string::npos;
        EXPECT_EQ(image.GetSize().cx, chara ? kCharaWidth : kTalkScreenWidth) << name;
        EXPECT_EQ(image.GetSize().cy, chara ? kCharaHeight : kTalkScreenHeight) << name;
    }
    // The character stands on a clear ground: head and body opaque, the corners and beside the body clear.
    const std::vector<uint32_t> chara = MakeCharaTexels();
    // The comparison covers all 32 bits, so it checks opacity together with the colour.
    EXPECT_EQ(chara[kCharaHeadY * kCharaWidth + kCharaHeadX], kCharaHeadColor);
    EXPECT_EQ(chara[(kCharaHeight - 1) * kCharaWidth + kCharaWidth / 2], kCharaBodyColor);
    EXPECT_EQ(chara[0] >> 24, 0u);
    // The left end of the bottom row, level with the body texel checked above it.
    EXPECT_EQ(chara[(kCharaHeight - 1) * kCharaWidth] >> 24, 0u);
    // The rule rises from the left edge to the right in colour and alpha alike.
    const std::vector<uint32_t> rule = MakeWipeRuleTexels(256, 2);
    EXPECT_EQ(rule[0], 0u);
    EXPECT_EQ(rule[256 + 255], 0xFFFFFFFFu);
    // At width 256 each of the four channels equals the column: 0 at column 0, 0x80 at column 128
    // and 0xFF at column 255. The last was read from row 1, so both rows take part.
    EXPECT_EQ(rule[128], 0x80808080u);
}

// Relies on the sheets' shading scheme: each row adds 40 to red and each column adds 8 to blue, so
// the last cell has a colour that can be computed from the sheet's entry.
TEST(TestPicture, MenuScreenSheetsReadBackWithTheirLastCellInItsPlace) {
    CorvelTest::TempFolder folder;
    ASSERT_TRUE(WriteMenuScreensDemo(folder.Host().string()));
    for (const MenuSheet& sheet : kMenuSheets) {
        QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
        std::string name = sheet.stem;
        // The stems are written with forward slashes, while the path for the engine is built here
        // with backslashes.
        std::replace(name.begin(), name.end(), '/', '\\');
        ASSERT_TRUE(image.Load(folder.Windows(name + ".bmp"))) << sheet.stem;
        const int width = sheet.cols * sheet.cellWidth;
        const int height = sheet.rows * sheet.cellHeight;
        EXPECT_EQ(image.GetSize().cx, width) << sheet.stem;
        EXPECT_EQ(image.GetSize().cy, height) << sheet.stem;
        // No cell's shade carries into the next channel.
        EXPECT_LE((sheet.color >> 16 & 0xFF) + static_cast<uint32_t>(sheet.rows - 1) * 40, 0xFFu)
            << sheet.stem;
        // With 4 columns the last one adds 24 to blue. A sum above 0xFF would spill into green and
        // make the expected colour below meaningless.
        EXPECT_LE((sheet.color & 0xFF) + static_cast<uint32_t>(sheet.cols - 1) * 8, 0xFFu) << sheet.stem;
        // The last cell's bottom-right texel is the first one stored (rows bottom up), blue first.
        const uint8_t* texel = image.GetBits() + (width - 1) * 4;
        // The multiplication comes before the shift, so with 3 rows 80 is added to the red byte.
        // Green takes no shade and is not compared.
        const uint32_t expected = sheet.color + (static_cast<uint32_t>(sheet.rows - 1) * 40 << 16) +
                                  static_cast<uint32_t>(sheet.cols - 1) * 8;
        EXPECT_EQ(texel[0], expected & 0xFF) << sheet.stem;
        EXPECT_EQ(texel[2], (expected >> 16) & 0xFF) << sheet.stem;
    }
}

} // namespace
} // namespace Tools::TestPicture
