// The layer viewer run headless on the demo pictures: its shot shows the layers where the talk engine puts
// them, and its command line refuses what it cannot show.
#include "tools/layerview/LayerViewOptions.h"
#include "tools/testmovie/TestMovie.h"
#include "tools/testpicture/AnimeDemo.h"
#include "tools/testpicture/EffectDemo.h"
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

    // Runs the viewer in the demo folder for the frames before its shot; its exit status.
    int Run(const std::string& arguments, int frames = 3) {
        const std::string command = "cd '" + m_Folder.Host().string() +
                                    "' && '" LAYERVIEW_PROGRAM "' --headless --shot shot.bmp " +
                                    std::to_string(frames) + " " + arguments;
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The shot's pixel as 0xRRGGBB (rows are stored bottom up).
    uint32_t Pixel(int x, int y) {
        const uint8_t* texel =
            m_Shot.GetBits() + ((m_Shot.GetSize().cy - 1 - y) * m_Shot.GetSize().cx + x) * 4;
        return static_cast<uint32_t>(texel[2]) << 16 | texel[1] << 8 | texel[0];
    }

    // Whether any pixel of the rectangle has the colour.
    bool Shows(uint32_t rgb, int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (Pixel(x, y) == rgb) {
                    return true;
                }
            }
        }
        return false;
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

TEST_F(LayerViewTest, ShotShowsTextInEachFaceAndCommentLinesStreamingFromTheRight) {
    // Red lines in the four faces at x 100, the third moved 300 to the right by its script over 30 frames;
    // white comment lines entering from x 1290 on rows 40 apart.
    m_Folder.Write("move.txt", "relative_pos_x 300 0 30\n");
    ASSERT_EQ(
        Run("text 1 0 32 FFFF0000 100 100 'ゴシック体' text 2 1 32 FFFF0000 100 200 'Pゴシック体' "
            "text 3 2 32 FFFF0000 100 300 '明朝体' --motion move.txt text 4 3 32 FFFF0000 100 400 'P明朝体' "
            "--comment 'コメント一' --comment 'コメント二' --comment 'コメント三'",
            60),
        0);
    LoadShot();
    ASSERT_EQ(m_Shot.GetSize().cx, 1280);
    for (int y : {100, 200, 400}) {
        EXPECT_TRUE(Shows(0xFF0000, 100, y, 400, y + 40)) << y;
    }
    EXPECT_FALSE(Shows(0xFF0000, 0, 300, 400, 340));
    EXPECT_TRUE(Shows(0xFF0000, 400, 300, 700, 340));
    // Three lines have started, 20 frames apart, on three different rows.
    int rows = 0;
    for (int row = 0; row < 12; ++row) {
        rows += Shows(0xFFFFFF, 900, row * 40, 1280, row * 40 + 40) ? 1 : 0;
    }
    EXPECT_EQ(rows, 3);
    EXPECT_FALSE(Shows(0xFFFFFF, 0, 0, 900, 720));
}

// The channel difference of two 0xRRGGBB colours is at most the tolerance.
bool IsNear(uint32_t a, uint32_t b, int tolerance = 3) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

// a over b at alpha (0..255), channel by channel.
uint32_t Mix(uint32_t a, uint32_t b, int alpha) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const int ca = static_cast<int>(a >> shift & 0xFF), cb = static_cast<int>(b >> shift & 0xFF);
        out |= static_cast<uint32_t>(cb + (ca - cb) * alpha / 255) << shift;
    }
    return out;
}

TEST_F(LayerViewTest, ShowsTheAnimationKindsFromTheDemoFiles) {
    // 45 updates: the strip switching every update shows frame 0 again; the strip cross-fading every 7
    // updates has frame 3 coming in over frame 2 for 2 of 7; the animation text is on its half-opaque last
    // cell; the eye pauses after its first blink, on its open cell; the body animation runs its frames.
    ASSERT_EQ(Run("--shot shot.bmp 45 strip 1 teststrip.bmp 4 1 100 100 fade 2 teststrip.bmp 4 7 400 100 "
                  "animtext 3 testanime.txt 1000 700 100 eye 4 testeye.txt 100 400 body 5 "
                  "'sys_2\\bodydemo_a01_b000_pose.bmp' 700 400"),
              0);
    LoadShot();
    using namespace TestPicture;
    EXPECT_EQ(Pixel(180, 160), Rgb(kAnimeColors[0]));
    EXPECT_EQ(Pixel(99, 160), 0x000000u);
    EXPECT_TRUE(IsNear(Pixel(480, 160), Mix(Rgb(kAnimeColors[3]), Rgb(kAnimeColors[2]), 255 * 2 / 7)))
        << std::hex << Pixel(480, 160);
    EXPECT_TRUE(IsNear(Pixel(850, 130), Mix(Rgb(kAnimeColors[3]), 0, 128))) << std::hex << Pixel(850, 130);
    EXPECT_EQ(Pixel(750, 130), 0x000000u);
    EXPECT_EQ(Pixel(110, 410), Rgb(kFaceColor));
    EXPECT_EQ(Pixel(200, 465), 0x202020u);
    EXPECT_EQ(Pixel(710, 410), Rgb(kBodyColor));
    const uint32_t frame = Pixel(700 + kBodyRectX + kBodyRect / 2, 400 + kBodyRectY + kBodyRect / 2);
    EXPECT_NE(frame, Rgb(kBodyColor));
    EXPECT_TRUE(frame == Rgb(kAnimeColors[0]) || frame == Rgb(kAnimeColors[1]) ||
                frame == Rgb(kAnimeColors[2]) || frame == Rgb(kAnimeColors[3]))
        << std::hex << frame;
}

TEST_F(LayerViewTest, FailsOnAPictureThatDoesNotLoad) {
    EXPECT_EQ(Run("picture 0 missing.bmp 0 0"), 1);
}

// Every effect kind lights part of the 800-wide window.
class LayerViewEffectTest : public LayerViewTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LayerViewEffectTest, ShowsTheKind) {
    ASSERT_EQ(Run(std::string("--window-type 2 ") + GetParam()), 0);
    LoadShot();
    int lit = 0;
    for (int y = 0; y < 450; y += 3) {
        for (int x = 0; x < 800; x += 3) {
            lit += Pixel(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LayerViewEffectTest,
    ::testing::Values("noise 0", "noiseex 0 testscroll.bmp", "scrollx 0 testscroll.bmp 2500",
                      "scrolly 0 testscroll.bmp -1500", "sand 0 64 0 100", "rain 0 300 16 200",
                      "rainex 0 300 200 640 360",
                      // The bursts slowed so that they outlast the 1000 updates of
                      // their making.
                      "particle 0 0 50 500 0 0 3000 400 225", "particle 0 1 50 500 0 0 3000 400 225",
                      "particle 0 2 1000 500 0 0 1000 400 225", "particle 0 3 1000 500 0 0 1000 400 225",
                      "particle 0 4 1000 500 64 0 1000 0 0", "particle 0 5 1000 500 64 0 1000 0 0"));

TEST_F(LayerViewTest, EffectKindsDrawNothingWithEffectsOffAndFailWithoutTheirPictureOrKind) {
    ASSERT_EQ(Run("--window-type 2 --no-effects sand 0 64 0 100"), 0);
    LoadShot();
    EXPECT_EQ(Pixel(400, 225), 0u);
    EXPECT_EQ(Run("noiseex 0 missing.bmp"), 1);
    EXPECT_EQ(Run("particle 0 6 1000 500 0 0 1000 400 225"), 1);
}

TEST_F(LayerViewTest, ShowsTheSlashKindsTheAuraAndTheMovieFromTheDemoFiles) {
    ASSERT_TRUE(TestPicture::WriteEffectDemo(m_Folder.Host().string()));
    ASSERT_TRUE(
        TestMovie::WriteMovie((m_Folder.Host() / "testmovie.wmv").string(), TestMovie::GameMovieSpec()));
    // The slash kinds show a cut or a flash through their first frames (the viewer may update more often
    // than it draws, so kind 3, which goes dark between its cuts, only has to run).
    ASSERT_EQ(Run("--window-type 2 zangeki 0 3 0 0", 4), 0);
    for (const char* slash : {"zangeki 0 0 0 0", "zangeki 0 1 0 4", "zangeki 0 2 1 0", "zangeki 0 4 0 8"}) {
        ASSERT_EQ(Run(std::string("--window-type 2 ") + slash, 4), 0) << slash;
        LoadShot();
        int lit = 0;
        for (int y = 0; y < 450; y += 2) {
            for (int x = 0; x < 800; x += 2) {
                lit += Pixel(x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 20) << slash;
    }
    EXPECT_EQ(Run("zangeki 0 5 0 0"), 1);
    // The figure at its place, and flames beside it, left of its widest point.
    ASSERT_EQ(Run("aura 0 testaura.bmp 0", 10), 0);
    LoadShot();
    EXPECT_EQ(Pixel(TestPicture::kAuraWidth / 2, 200), Rgb(TestPicture::kAuraColor));
    int flames = 0;
    for (int y = 240; y < 298; ++y) {
        for (int x = 2; x < 40; ++x) {
            flames += Pixel(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(flames, 20);
    // The 320-wide movie fills the 1280-wide window: its white stripe on the left, a frame colour beside it.
    ASSERT_EQ(Run("movie 0 testmovie.wmv 1", 30), 0);
    LoadShot();
    EXPECT_EQ(Pixel(20, 300), 0xFFFFFFu);
    EXPECT_NE(Pixel(640, 300), 0u);
    EXPECT_EQ(Run("movie 0 missing.wmv 0"), 1);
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

    Options text;
    ASSERT_TRUE(ParseArguments(
        {"text", "2", "3", "32", "FFFF0000", "7", "8", "文字", "--comment", "一", "--comment", "二"}, &text,
        &error))
        << error;
    ASSERT_EQ(text.layers.size(), 1u);
    EXPECT_EQ(text.layers[0].face, 3);
    EXPECT_EQ(text.layers[0].height, 32);
    EXPECT_EQ(text.layers[0].y, 8);
    EXPECT_EQ(text.layers[0].text, "文字");
    EXPECT_EQ(text.comments, (std::vector<std::string>{"一", "二"}));

    Options effects;
    ASSERT_TRUE(ParseArguments({"rainex", "9", "300", "200", "640", "360", "scrolly", "2", "s.bmp", "-5"},
                               &effects, &error))
        << error;
    ASSERT_EQ(effects.layers.size(), 2u);
    EXPECT_EQ(effects.layers[0].values, (std::vector<int>{300, 200, 640, 360}));
    EXPECT_EQ(effects.layers[1].fileName, "s.bmp");
    EXPECT_EQ(effects.layers[1].values, std::vector<int>{-5});

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--window-type", "3", "color", "0", "1", "1", "FF000000", "0", "0"},
          {"color", "0", "1", "1", "red", "0", "0"},
          {"picture", "0", "a.bmp", "0"},
          {"strip", "0", "a.bmp", "4", "1", "0"},
          {"animtext", "0", "a.txt", "0", "0"},
          {"sand", "0", "64", "0"},
          {"scrollx", "0", "a.bmp", "fast"},
          {"--motion", "m.txt"},
          {"text", "0", "1", "32", "FFFFFFFF", "0", "0"},
          {"--comment"},
          {}}) {
        Options refused;
        EXPECT_FALSE(ParseArguments(bad, &refused, &error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace Tools::LayerView
