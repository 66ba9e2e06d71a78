// The layer viewer run headless on the demo pictures: its shot shows the layers where the talk engine puts
// them, and its command line refuses what it cannot show.
#include "tools/layerview/LayerViewOptions.h"
#include "tools/testpicture/TestPicture.h"

#include "engine/base/graphics2d/ImageFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Tools::LayerView {
namespace {

class LayerViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TestPicture::WriteDemoPictures(m_Folder.Host().string())); }

    // Runs the viewer in the demo folder; its exit status.
    int Run(const std::string& arguments) {
        const std::string command = "cd '" + m_Folder.Host().string() +
                                    "' && '" LAYERVIEW_PROGRAM "' --headless --shot shot.bmp 3 " + arguments;
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The shot's pixel as 0xRRGGBB (rows are stored bottom up).
    uint32_t Pixel(int x, int y) {
        const uint8_t* texel =
            m_Shot.GetBits() + ((m_Shot.GetSize().cy - 1 - y) * m_Shot.GetSize().cx + x) * 4;
        return static_cast<uint32_t>(texel[2]) << 16 | texel[1] << 8 | texel[0];
    }

    void LoadShot() { ASSERT_TRUE(m_Shot.Load(m_Folder.Windows("shot.bmp"))); }

    CorvelTest::TempFolder m_Folder;
    QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile m_Shot;
};

constexpr uint32_t Rgb(uint32_t argb) {
    return argb & 0xFFFFFF;
}

TEST_F(LayerViewTest, ShotShowsAPictureOverAColourLayerAtTheWindowsScale) {
    // 800 x 450: the picture at (160, 90) lands at (100, 56.25), 200 x 112.5 large, over a colour layer
    // filled in window pixels.
    ASSERT_EQ(Run("--window-type 2 picture 5 testlayer.bmp 160 90 color 1 400 300 FF204060 20 10"), 0);
    LoadShot();
    ASSERT_EQ(m_Shot.GetSize().cx, 800);
    ASSERT_EQ(m_Shot.GetSize().cy, 450);
    EXPECT_EQ(Pixel(5, 5), 0x000000u);
    EXPECT_EQ(Pixel(20, 10), 0x204060u);
    EXPECT_EQ(Pixel(419, 309), 0x204060u);
    EXPECT_EQ(Pixel(420, 309), 0x000000u);
    EXPECT_EQ(Pixel(150, 84), Rgb(TestPicture::kLayerColors[0]));
    EXPECT_EQ(Pixel(250, 84), Rgb(TestPicture::kLayerColors[1]));
    EXPECT_EQ(Pixel(150, 140), Rgb(TestPicture::kLayerColors[2]));
    EXPECT_EQ(Pixel(250, 140), Rgb(TestPicture::kLayerColors[3]));
    EXPECT_EQ(Pixel(99, 100), 0x204060u);
    EXPECT_EQ(Pixel(300, 100), 0x204060u);
}

TEST_F(LayerViewTest, PlaysTheLayersMotionScript) {
    // Frame 0 of the script shows in the first frame, its end (x 480, 300 in the window) from the second.
    m_Folder.Write("move.txt", "relative_pos_x 320 0 1\n");
    ASSERT_EQ(Run("--window-type 2 picture 0 testlayer.bmp 160 90 --motion move.txt"), 0);
    LoadShot();
    EXPECT_EQ(Pixel(299, 84), 0x000000u);
    EXPECT_EQ(Pixel(350, 84), Rgb(TestPicture::kLayerColors[0]));
    EXPECT_EQ(Pixel(450, 140), Rgb(TestPicture::kLayerColors[3]));
}

TEST_F(LayerViewTest, FailsOnAPictureThatDoesNotLoad) {
    EXPECT_EQ(Run("picture 0 missing.bmp 0 0"), 1);
}

TEST(LayerViewOptionsTest, ParsesLayersAndRefusesWhatItCannotShow) {
    Options options;
    std::string error;
    ASSERT_TRUE(ParseArguments(
        {"--window-type", "11", "color", "3",      "10", "20", "80FF0000", "1",     "2",     "picture", "4",
         "a.bmp",         "5",  "6",     "--show", "1",  "30", "--motion", "m.txt", "--loop"},
        &options, &error))
        << error;
    ASSERT_EQ(options.layers.size(), 2u);
    EXPECT_EQ(options.windowType, 11);
    EXPECT_EQ(options.layers[0].color, 0x80FF0000u);
    EXPECT_EQ(options.layers[0].height, 20);
    EXPECT_EQ(options.layers[1].showKind, 1);
    EXPECT_EQ(options.layers[1].motionFile, "m.txt");
    EXPECT_TRUE(options.layers[1].motionLoop);

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--window-type", "3", "color", "0", "1", "1", "FF000000", "0", "0"},
          {"color", "0", "1", "1", "red", "0", "0"},
          {"picture", "0", "a.bmp", "0"},
          {"--motion", "m.txt"},
          {}}) {
        Options refused;
        EXPECT_FALSE(ParseArguments(bad, &refused, &error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace Tools::LayerView
