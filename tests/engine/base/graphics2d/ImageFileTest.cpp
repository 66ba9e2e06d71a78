// BMP files with alpha side files: reading, refusing damaged files, drawing, loading surfaces, writing.
#include "engine/base/graphics2d/ImageFile.h"
#include "engine/base/graphics2d/DIB.h"
#include "engine/base/graphics2d/ImageFileBMP.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/ProxySurface.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <sys/resource.h>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using CorvelTest::BmpHeader;
using CorvelTest::MakeBmp;
using CorvelTest::MakePalette;

// 3 x 2, 24-bit, bottom row first: the bottom row is red, green, blue; the top row black, white, grey.
std::string ThreeByTwo24() {
    const std::string bottom = std::string("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00", 9) + std::string(3, '\0');
    const std::string top = std::string("\x00\x00\x00\xFF\xFF\xFF\x80\x80\x80", 9) + std::string(3, '\0');
    return MakeBmp({.width = 3, .height = 2}, bottom + top);
}

std::string Bytes(const uint8_t* bits, size_t size) {
    return std::string(reinterpret_cast<const char*>(bits), size);
}

class ImageFileTest : public ::testing::Test {
protected:
    CorvelTest::TempFolder m_Folder;
};

TEST_F(ImageFileTest, TwentyFourBitRowsAreHeldAsStored) {
    m_Folder.Write("pic.bmp", ThreeByTwo24());
    CImageFile image;
    ASSERT_TRUE(image.Load(m_Folder.Windows("pic.bmp")));
    EXPECT_TRUE(image.IsLoaded());
    EXPECT_EQ(image.GetBitCount(), 24);
    EXPECT_EQ(image.GetSize().cx, 3);
    EXPECT_EQ(image.GetSize().cy, 2);
    EXPECT_EQ(image.GetPitch(), 12);
    EXPECT_EQ(image.GetAlphaBits(), nullptr);
    EXPECT_EQ(image.GetAlphaPitch(), 0);
    EXPECT_EQ(image.GetName(), m_Folder.Windows("pic.bmp"));
    EXPECT_EQ(Bytes(image.GetBits(), 24), ThreeByTwo24().substr(54));
    image.Close();
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.GetBits(), nullptr);
    EXPECT_EQ(image.GetName(), "");
}

// A file of up to 4 MiB is read in one piece, a larger one headers first: the pixels are the file's bytes
// after the usual header, after a longer one, with bytes after them, and in files past 4 MiB, and they start
// on the heap's alignment.
TEST_F(ImageFileTest, PixelsAreTheFileBytesWhateverTheFileSize) {
    struct Case {
        const char* what;
        BmpHeader header;
        size_t trailing;
    };
    const Case cases[] = {
        {"usual header", {.width = 160, .height = 90}, 0},
        {"longer header", {.infoSize = 124, .width = 7, .height = 5, .bitCount = 32}, 0},
        {"bytes after the pixels", {.width = 5, .height = 3}, 4096},
        {"past 4 MiB", {.width = 1200, .height = 1200}, 0},
        {"longer header past 4 MiB", {.infoSize = 108, .width = 1100, .height = 1000, .bitCount = 32}, 9},
    };
    for (const Case& c : cases) {
        const size_t pitch = static_cast<size_t>(CImageFileBMP::CalcPitch(c.header.bitCount, c.header.width));
        std::string pixels(pitch * static_cast<size_t>(c.header.height), '\0');
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<char>(i * 131 + i / 977);
        }
        m_Folder.Write("whole.bmp", MakeBmp(c.header, pixels + std::string(c.trailing, '\x5A')));
        CImageFile image;
        ASSERT_TRUE(image.Load(m_Folder.Windows("whole.bmp"))) << c.what;
        EXPECT_TRUE(Bytes(image.GetBits(), pixels.size()) == pixels) << c.what;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetBits()) % 16, 0u) << c.what;
    }
}

TEST_F(ImageFileTest, EightBitPixelsBecomeTheirPaletteColours) {
    // Source rows of 4 bytes (3 indices and padding), after a header of either size.
    const std::string indices = std::string("\x00\x01\xFF\x00\x10\x20\x30\x00", 8);
    for (uint32_t infoSize : {40u, 108u}) {
        m_Folder.Write("eight.bmp", MakeBmp({.infoSize = infoSize, .width = 3, .height = 2, .bitCount = 8},
                                            MakePalette() + indices));
        CImageFileBMP image;
        ASSERT_TRUE(image.Load(m_Folder.Windows("eight.bmp"))) << infoSize;
        EXPECT_EQ(image.GetBitCount(), 24);
        EXPECT_EQ(image.GetPitch(), 12);
        const uint8_t* bits = image.GetBits();
        const uint8_t expected[][3] = {{0x00, 0xFF, 0x00}, {0x01, 0xFE, 0x00}, {0xFF, 0x00, 0x7F},
                                       {0x10, 0xEF, 0x08}, {0x20, 0xDF, 0x10}, {0x30, 0xCF, 0x18}};
        for (int i = 0; i < 6; ++i) {
            const uint8_t* pixel = bits + (i / 3) * 12 + (i % 3) * 3;
            EXPECT_EQ(pixel[0], expected[i][0]) << infoSize << " pixel " << i;
            EXPECT_EQ(pixel[1], expected[i][1]) << infoSize << " pixel " << i;
            EXPECT_EQ(pixel[2], expected[i][2]) << infoSize << " pixel " << i;
        }
    }
}

TEST_F(ImageFileTest, ThirtyTwoBitPixelsFollowTheFortyByteHeaderEvenWithMasks) {
    const std::string masks = std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\x00", 12);
    m_Folder.Write("masks.bmp", MakeBmp({.width = 1, .height = 3, .bitCount = 32, .compression = 3}, masks));
    CImageFile image;
    ASSERT_TRUE(image.Load(m_Folder.Windows("masks.bmp")));
    EXPECT_EQ(image.GetBitCount(), 32);
    EXPECT_EQ(image.GetPitch(), 4);
    EXPECT_EQ(Bytes(image.GetBits(), 12), masks);
}

TEST_F(ImageFileTest, TopDownFilesAreTurnedBottomUp) {
    const std::string top = std::string("\x01\x02\x03\x00", 4);
    const std::string bottom = std::string("\x04\x05\x06\x00", 4);
    m_Folder.Write("down.bmp", MakeBmp({.width = 1, .height = -2}, top + bottom));
    CImageFile image;
    ASSERT_TRUE(image.Load(m_Folder.Windows("down.bmp")));
    EXPECT_EQ(image.GetSize().cy, 2);
    EXPECT_EQ(Bytes(image.GetBits(), 8), bottom + top);
}

TEST_F(ImageFileTest, ReaderIsChosenByTheExtensionInAnyCase) {
    m_Folder.Write("PIC.BMP", ThreeByTwo24());
    m_Folder.Write("pic.png", ThreeByTwo24());
    CImageFile image;
    EXPECT_TRUE(image.Load(m_Folder.Windows("PIC.BMP")));
    EXPECT_FALSE(image.Load(m_Folder.Windows("pic.png")));
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.GetSize().cx, 0);
    EXPECT_FALSE(image.Load(m_Folder.Windows("missing.bmp")));
}

TEST_F(ImageFileTest, SideFileGivesThePlaneOnlyWhenWhole) {
    m_Folder.Write("cg/bg01.bmp", ThreeByTwo24());
    m_Folder.Write("cg/bg01.alp", "ABCDEF");
    m_Folder.Write("cg/bg02.bmp", ThreeByTwo24());
    m_Folder.Write("cg/bg02.alp", "ABCDE");
    CImageFile image;
    ASSERT_TRUE(image.Load(m_Folder.Windows("cg\\bg01.bmp")));
    ASSERT_NE(image.GetAlphaBits(), nullptr);
    EXPECT_EQ(Bytes(image.GetAlphaBits(), 6), "ABCDEF");
    EXPECT_EQ(image.GetAlphaPitch(), 3);
    ASSERT_TRUE(image.Load(m_Folder.Windows("cg/bg02.bmp")));
    EXPECT_EQ(image.GetAlphaBits(), nullptr);
    EXPECT_EQ(image.GetAlphaPitch(), 0);
}

TEST_F(ImageFileTest, DamagedFilesAreRefused) {
    const std::string pixels(24, '\x11');
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"not BM", MakeBmp({.type = 0x4D41, .width = 3, .height = 2}, pixels)},
        {"width 0", MakeBmp({.width = 0, .height = 2}, pixels)},
        {"negative width", MakeBmp({.width = -3, .height = 2}, pixels)},
        {"height 0", MakeBmp({.width = 3, .height = 0}, pixels)},
        {"16 bits", MakeBmp({.width = 3, .height = 2, .bitCount = 16}, pixels)},
        {"1 bit", MakeBmp({.width = 3, .height = 2, .bitCount = 1}, pixels)},
        {"short info header", MakeBmp({.infoSize = 12, .width = 3, .height = 2}, pixels)},
        {"too wide", MakeBmp({.width = 40000, .height = 1}, pixels)},
        {"too many pixels", MakeBmp({.width = 32768, .height = 32768}, pixels)},
        {"height too negative", MakeBmp({.width = 1, .height = INT32_MIN}, pixels)},
        {"pixels cut short", MakeBmp({.width = 3, .height = 2}, pixels.substr(0, 23))},
        {"palette cut short",
         MakeBmp({.width = 3, .height = 2, .bitCount = 8}, MakePalette().substr(0, 1000))},
        {"indices cut short", MakeBmp({.width = 3, .height = 2, .bitCount = 8}, MakePalette() + "abcdefg")},
        {"headers cut short", ThreeByTwo24().substr(0, 50)},
        {"info header past the end", ThreeByTwo24().replace(14, 4, "\xF0\xFF\xFF\x7F")},
    };
    for (const Case& c : cases) {
        m_Folder.Write("bad.bmp", c.bytes);
        CImageFile image;
        EXPECT_FALSE(image.Load(m_Folder.Windows("bad.bmp"))) << c.what;
        EXPECT_FALSE(image.IsLoaded()) << c.what;
        EXPECT_EQ(image.GetBits(), nullptr) << c.what;
        EXPECT_EQ(image.GetName(), "") << c.what;
    }
}

TEST_F(ImageFileTest, DrawCopiesThePictureIntoADeviceContext) {
    m_Folder.Write("pic.bmp", ThreeByTwo24());
    CImageFile image;
    ASSERT_TRUE(image.Load(m_Folder.Windows("pic.bmp")));
    CDIBSection target;
    ASSERT_TRUE(target.Create(3, 2, false, false, FORMAT_X8R8G8B8, true));
    ASSERT_TRUE(target.Fill(0));
    ASSERT_TRUE(image.Draw(target.GetDC(), 0, 0, 0, 0, 0, 0));
    target.ReleaseDC();
    EXPECT_EQ(target.GetPixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(target.GetPixel(0, 1), 0xFFFF0000u);
    EXPECT_EQ(target.GetPixel(2, 1), 0xFF0000FFu);

    // The lower right pixel alone, at the context's origin.
    ASSERT_TRUE(target.Fill(0));
    ASSERT_TRUE(image.Draw(target.GetDC(), 0, 0, 2, 1, 1, 1));
    target.ReleaseDC();
    EXPECT_EQ(target.GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(target.GetPixel(1, 0), 0xFF000000u);

    EXPECT_FALSE(image.Draw(nullptr, 0, 0, 0, 0, 0, 0));
}

TEST_F(ImageFileTest, SurfacesLoadTopDownWithTheirPlaneAndReloadOnRestore) {
    m_Folder.Write("cg/bg01.bmp", ThreeByTwo24());
    m_Folder.Write("cg/bg01.alp", std::string("\x00\x40\x80\xC0\xFF\x01", 6));
    const std::string path = m_Folder.Windows("cg\\bg01.bmp");
    CDIB surface;
    ASSERT_TRUE(surface.Load(path, true, FORMAT_A8R8G8B8, false));
    EXPECT_TRUE(surface.IsColorKeyEnabled());
    EXPECT_EQ(surface.GetPixel(1, 0), 0x40FFFFFFu);
    EXPECT_EQ(surface.GetPixel(0, 1), 0xC0FF0000u);
    EXPECT_EQ(surface.GetPixel(2, 1), 0x010000FFu);

    surface.SetPixel(1, 0, 0);
    ASSERT_TRUE(surface.Restore());
    EXPECT_EQ(surface.GetPixel(1, 0), 0x40FFFFFFu);
    EXPECT_TRUE(surface.IsColorKeyEnabled());

    EXPECT_FALSE(surface.Load(m_Folder.Windows("missing.bmp"), false, FORMAT_R5G6B5, false));
    EXPECT_FALSE(surface.IsCreated());

    CSurface proxy;
    ASSERT_TRUE(proxy.Load(path, false, FORMAT_R5G6B5, true));
    EXPECT_EQ(proxy.GetSurface()->GetSurfaceType(), SURFACE_TYPE_DIB_SECTION);
    EXPECT_EQ(proxy.GetPixel(2, 1), 0x010000F8u);
    EXPECT_EQ(proxy.GetFormat(), FORMAT_R5G6B5);
}

TEST_F(ImageFileTest, SavedSurfaceIsATwentyFourBitBottomUpFile) {
    CDIB surface;
    ASSERT_TRUE(surface.Create(5, 2, true, false, FORMAT_R5G6B5, false));
    ASSERT_TRUE(surface.Fill(0xFF0000FF));
    ASSERT_TRUE(surface.FillRect(0xFFFF0000, RECT{0, 0, 5, 1}));
    ASSERT_TRUE(SaveSurfaceToBMP(&surface, m_Folder.Windows("thumb.bmp")));

    const std::string file = m_Folder.Read("thumb.bmp");
    ASSERT_EQ(file.size(), 86u);
    const std::string header = MakeBmp({.width = 5, .height = 2}, "").substr(0, 54);
    std::string expectedHeader = header;
    expectedHeader[34] = 32; // image size: 16 bytes a row, 2 rows
    expectedHeader[2] = 86;
    EXPECT_EQ(file.substr(0, 54), expectedHeader);
    const std::string blueRow = std::string("\xF8\x00\x00", 3) + std::string("\xF8\x00\x00", 3) +
                                std::string("\xF8\x00\x00", 3) + std::string("\xF8\x00\x00", 3) +
                                std::string("\xF8\x00\x00", 3) + std::string(1, '\0');
    const std::string redRow = std::string("\x00\x00\xF8", 3) + std::string("\x00\x00\xF8", 3) +
                               std::string("\x00\x00\xF8", 3) + std::string("\x00\x00\xF8", 3) +
                               std::string("\x00\x00\xF8", 3) + std::string(1, '\0');
    EXPECT_EQ(file.substr(54), blueRow + redRow);

    CDIB empty;
    EXPECT_FALSE(SaveSurfaceToBMP(&empty, m_Folder.Windows("empty.bmp")));
    EXPECT_FALSE(SaveSurfaceToBMP(&surface, m_Folder.Windows("no\\such\\folder\\thumb.bmp")));
}

// Files of this process cannot grow past a size while it lives; a write beyond it fails instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_Old{};
    void (*m_OldHandler)(int) = nullptr;
};

TEST_F(ImageFileTest, SaveReportsEveryFailedWrite) {
    CDIB surface;
    ASSERT_TRUE(surface.Create(2, 2, false, false, FORMAT_X8R8G8B8, false));
    {
        FileSizeLimit limit(54);
        EXPECT_FALSE(SaveSurfaceToBMP(&surface, m_Folder.Windows("pixels.bmp")));
    }
    {
        FileSizeLimit limit(20);
        EXPECT_FALSE(SaveSurfaceToBMP(&surface, m_Folder.Windows("headers.bmp")));
    }
    EXPECT_TRUE(SaveSurfaceToBMP(&surface, m_Folder.Windows("whole.bmp")));
}

} // namespace
