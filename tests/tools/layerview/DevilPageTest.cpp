// The layer viewer's devil page run headless on the sample game: the heroine's picture at her stage, and a
// break started by a key flashing white and leaving her a stage on.
#include "tools/layerview/LayerViewOptions.h"

#include "engine/base/graphics2d/ImageFile.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/demodata/DemoGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace Tools::LayerView {
namespace {

class DevilPageTest : public ::testing::Test {
protected:
    // The runs only read the sample game: their settings go to a folder of their own.
    static std::filesystem::path Game() { return CorvelTest::DemoGame(); }

    // Runs the viewer in the game folder for the frames before its shot; its exit status, its output kept.
    int Run(const std::string& arguments, int frames) {
        const std::string command =
            "cd '" + Game().string() + "' && XDG_DATA_HOME='" + m_Data.Host().string() +
            "' SDL_AUDIODRIVER=dummy '" LAYERVIEW_PROGRAM "' --headless --window-type 2 --shot '" +
            (m_Data.Host() / "shot.bmp").string() + "' " + std::to_string(frames) + " " + arguments + " > '" +
            (m_Data.Host() / "out.txt").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const { return m_Data.Read("out.txt"); }

    void LoadShot() { ASSERT_TRUE(m_Shot.Load(m_Data.Windows("shot.bmp"))); }
    // The shot's pixel as 0xRRGGBB (rows are stored bottom up).
    uint32_t Pixel(int x, int y) {
        const uint8_t* texel =
            m_Shot.GetBits() + ((m_Shot.GetSize().cy - 1 - y) * m_Shot.GetSize().cx + x) * 4;
        return static_cast<uint32_t>(texel[2]) << 16 | texel[1] << 8 | texel[0];
    }

    // A strip cell's fill as the maker's manifest gives it; 0 when it is not listed.
    static uint32_t CellFill(int strip, int cell) {
        std::ifstream manifest(Game() / "demodata.manifest");
        const std::string picture = "obj/l006_00" + std::to_string(strip) + ".bmp";
        std::string line;
        while (std::getline(manifest, line)) {
            std::istringstream fields(line);
            std::string kind, name, hex;
            int index = -1;
            fields >> kind >> name >> index >> hex;
            if (kind == "cell" && name == picture && index == cell) {
                return static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
            }
        }
        return 0;
    }

    static bool IsNear(uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 2) {
                return false;
            }
        }
        return true;
    }

    // The 160 x 240 cell at the origin, at the 800-wide window's scale (100 x 150), and nothing right of it.
    void ExpectCell(uint32_t fill) {
        ASSERT_NE(fill, 0u);
        LoadShot();
        ASSERT_EQ(m_Shot.GetSize().cx, 800);
        EXPECT_TRUE(IsNear(Pixel(0, 0), fill)) << std::hex << Pixel(0, 0) << " " << fill;
        EXPECT_TRUE(IsNear(Pixel(98, 148), fill)) << std::hex << Pixel(98, 148) << " " << fill;
        EXPECT_EQ(Pixel(400, 300), 0u);
    }

    CorvelTest::TempFolder m_Data;
    QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile m_Shot;
};

TEST_F(DevilPageTest, ShowsTheHeroinesPictureAtHerStage) {
    // The back strip (2h) lies over the front one before a break.
    ASSERT_EQ(Run("devil 0 14", 3), 0);
    ExpectCell(CellFill(0, 14));
    EXPECT_NE(Output().find("Kelune at stage 14"), std::string::npos) << Output();
    ASSERT_EQ(Run("devil 2 5", 3), 0);
    ExpectCell(CellFill(4, 5));
    // Key 2 shows Tovala at the stage her game data holds.
    ASSERT_EQ(Run("devil 0 14 --press 2 2", 3), 0);
    ExpectCell(CellFill(2, 0));
}

TEST_F(DevilPageTest, TheBreakKeyFlashesAndAdvancesTheStage) {
    // Pressed before frame 2: set-up in frame 2, the check in frame 3, the shake counting its frames from
    // frame 4; its twelfth (frame 15) flashes white over the whole window, the frames beside it do not.
    for (int frame : {14, 15, 16}) {
        ASSERT_EQ(Run("devil 0 14 --press 2 space", frame), 0);
        LoadShot();
        EXPECT_EQ(Pixel(799, 449), frame == 15 ? 0xFFFFFFu : 0u) << frame;
        EXPECT_EQ(Pixel(0, 0) == 0xFFFFFFu, frame == 15) << frame;
    }

    // The whole break, its fragments fallen: the next stage's cell, the front strip now over the back one,
    // and a second break from there.
    ASSERT_EQ(Run("devil 0 14 --press 2 space", 150), 0);
    ExpectCell(CellFill(1, 15));
    EXPECT_NE(Output().find("Kelune broken to stage 15"), std::string::npos) << Output();
    ASSERT_EQ(Run("devil 0 14 --press 2 space --press 150 space", 300), 0);
    EXPECT_NE(Output().find("Kelune broken to stage 16"), std::string::npos) << Output();
    ExpectCell(CellFill(1, 15));
}

TEST_F(DevilPageTest, FailsWithoutTheSampleGame) {
    CorvelTest::TempFolder empty;
    const std::string command =
        "cd '" + empty.Host().string() + "' && XDG_DATA_HOME='" + m_Data.Host().string() +
        "' SDL_AUDIODRIVER=dummy '" LAYERVIEW_PROGRAM "' --headless devil 0 0 > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(DevilPageOptionsTest, ParsesThePageAndItsKeys) {
    Options options;
    std::string error;
    ASSERT_TRUE(
        ParseArguments({"devil", "2", "16", "--press", "3", "space", "--press", "9", "b"}, &options, &error))
        << error;
    EXPECT_EQ(options.devilHeroine, 2);
    EXPECT_EQ(options.devilStage, 16);
    ASSERT_EQ(options.presses.size(), 2u);
    EXPECT_EQ(options.presses[0].frame, 3);
    EXPECT_EQ(options.presses[0].code, 0x20);
    EXPECT_EQ(options.presses[1].code, 'B');
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"devil", "3", "0"},
          {"devil", "0", "17"},
          {"devil", "0"},
          {"devil", "0", "0", "--press", "0", "space"},
          {"devil", "0", "0", "--press", "1", "enter"},
          {"devil", "0", "0", "picture", "0", "a.bmp", "0", "0"},
          {"picture", "0", "a.bmp", "0", "0", "--press", "1", "space"}}) {
        Options refused;
        EXPECT_FALSE(ParseArguments(bad, &refused, &error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace Tools::LayerView
