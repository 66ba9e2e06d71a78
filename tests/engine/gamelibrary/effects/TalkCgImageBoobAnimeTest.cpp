// The body animation: the name rewriting, the control file, the frame clock on the manual clock, and the
// picture drawn around the rectangle with the frame inside it on the headless device.
#include "engine/gamelibrary/effects/TalkCgImageBoobAnime.h"
#include "engine/gamelibrary/effects/BoobAnimeNames.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

// The rewriting counts bytes from the start of the file name, with A at 0. The folder becomes "0"
// plus bytes 7 to 12 (HIJKLM). The file becomes "t", byte 5 (F), "0", bytes 7 to 13 (HIJKLMN),
// "000" in place of bytes 14 to 16, then the rest from R on. The key is that file name behind a
// "#".
TEST(BoobAnimeNamesTest, RewritesTheNameAtItsBytePositions) {
    struct Case {
        std::string name;
        bool made;
        std::string base;
        std::string key;
    };
    // The shortest name accepted has 21 bytes after the folder and the refused one below it has
    // 20. A refusal leaves both outputs empty. The expected strings are split after \x83 because a
    // hex escape would otherwise take in the following 0 as another digit.
    const std::vector<Case> cases = {
        {"sys_2\\ABCDEFGHIJKLMNOPQRSTUVW.bmp", true, "sys_2\\0HIJKLM\\tF0HIJKLMN000RSTUVW.bmp",
         "#tF0HIJKLMN000RSTUVW.bmp"},
        // The shortest name taken; the rewriting splits a double-byte character at its byte positions.
        {"sys_2\\abcde\x83\x41ghijklmnopq.bm", true,
         "sys_2\\0ghijkl\\t\x83"
         "0ghijklm000q.bm",
         "#t\x83"
         "0ghijklm000q.bm"},
        {"sys_2\\abcdefghijklmnopqr.b", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string base, key;
        EXPECT_EQ(MakeBoobAnimeNames(c.name, &base, &key), c.made) << c.name;
        EXPECT_EQ(base, c.base) << c.name;
        EXPECT_EQ(key, c.key) << c.name;
    }
    // The frame number goes into the three zeros of the base name, padded to three digits, so 7
    // gives 007 and 999 is the highest number that fits.
    EXPECT_EQ(BoobAnimeFrameName("sys_2\\0HIJKLM\\tF0HIJKLMN000RSTUVW.bmp", 7),
              "sys_2\\0HIJKLM\\tF0HIJKLMN007RSTUVW.bmp");
    EXPECT_EQ(BoobAnimeFrameName("sys_2\\0HIJKLM\\tF0HIJKLMN000RSTUVW.bmp", 999),
              "sys_2\\0HIJKLM\\tF0HIJKLMN999RSTUVW.bmp");
}

constexpr const char* kPicture = "sys_2\\ABCDEFGHIJKLMNOPQRSTUVW.bmp";
// Must stay the key that MakeBoobAnimeNames derives from kPicture; otherwise no control line
// written with it matches and the layer stays still.
constexpr const char* kKey = "#tF0HIJKLMN000RSTUVW.bmp";

// Animated() places the 16 x 16 picture at (20, 10), so it covers (20, 10) to (35, 25) on screen,
// and the 8 x 8 frame rectangle at offset (4, 4) covers (24, 14) to (31, 21). The pixel checks of
// the tests rest on these numbers.
class TalkCgImageBoobAnimeTest : public LayerDeviceTest {
protected:
    // A 16 x 16 blue picture whose rectangle (4, 4) to (12, 12) is red, and the numbered green frames.
    void WritePictures(int frames) {
        std::vector<uint32_t> texels;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                texels.push_back(x >= 4 && x < 12 && y >= 4 && y < 12 ? kRed : kBlue);
            }
        }
        WriteBmp("sys_2/ABCDEFGHIJKLMNOPQRSTUVW", 16, 16, texels);
        // Each frame is green with a clear top-left texel.
        std::vector<uint32_t> frame(64, kGreen);
        // On screen this texel lands at (24, 14), where the drawing test looks for the background.
        frame[0] = 0;
        for (int n = 0; n < frames; ++n) {
            char name[64];
            // The folder and file name repeat by hand what the layer derives from kPicture, so a
            // change to kPicture has to be carried over here.
            std::snprintf(name, sizeof(name), "sys_2/0HIJKLM/tF0HIJKLMN%03dRSTUVW", n);
            WriteBmp(name, 8, 8, frame);
        }
    }
    void WriteControl(const std::string& text) { m_Folder.Write("sys_2/anime_control.txt", text); }

    // The files must exist before Load, which reads them. The control line holds the key, the
    // frame count, the rate per second, the rectangle's size (8 8) and its offset in the picture
    // (4 4). The "#other" line in front makes the layer search past a foreign key.
    CTalkCgImageBoobAnime* Animated(int frames = 5, const std::string& rate = "24") {
        CTalkCgImageBoobAnime* layer = OpenWith<CTalkCgImageBoobAnime>(0);
        WritePictures(frames);
        WriteControl(std::string("#other 1 10 8 8 0 0\n") + kKey + " " + std::to_string(frames) + " " + rate +
                     " 8 8 4 4\n#end\n");
        EXPECT_TRUE(layer->Load(kPicture, true));
        layer->SetPos(20, 10);
        layer->ShowNow();
        return layer;
    }

    CorvelTest::ManualClock m_Clock{5000};
};

TEST_F(TalkCgImageBoobAnimeTest, ReadsTheControlLineOfTheKeyUpToTheEnd) {
    CTalkCgImageBoobAnime* layer = Animated();
    EXPECT_TRUE(layer->IsAnimating());
    EXPECT_TRUE(layer->IsStartDelay());
    // 1000 ms divided by 24 frames is 41.67, cut to 41 whole milliseconds.
    EXPECT_EQ(layer->GetFrameTime(), 41);
    EXPECT_EQ(layer->GetType(), 17);

    struct Case {
        std::string control;
        bool animating;
    };
    // A key behind "#end" is not found, and a rate must lie in 1 to 1000: at 1001 a frame would
    // last 0 whole milliseconds. The count may reach 1000, which uses up the numbers 000 to 999.
    // The last case animates with just five frame files on disk, so loading does not require all
    // the frames.
    const std::vector<Case> cases = {
        {std::string("#end\n") + kKey + " 5 24 8 8 4 4\n", false},
        {"#other 5 24 8 8 4 4\n", false},
        {std::string(kKey) + " 5 0 8 8 4 4\n", false},
        {std::string(kKey) + " 5 -3 8 8 4 4\n", false},
        {std::string(kKey) + " 5 1001 8 8 4 4\n", false},
        {std::string(kKey) + " 1001 24 8 8 4 4\n", false},
        {std::string(kKey) + " 1000 1000 8 8 4 4\n", true},
    };
    // The same layer is loaded again each time, so a refused control line also has to end the
    // animation left by the load before it.
    for (const Case& c : cases) {
        WriteControl(c.control);
        EXPECT_TRUE(layer->Load(kPicture, true)) << c.control;
        EXPECT_EQ(layer->IsAnimating(), c.animating) << c.control;
        EXPECT_TRUE(layer->IsLoaded());
    }
    // Without the switch the control file is not read; without it and animating, the load fails.
    std::filesystem::remove(m_Folder.Host() / "sys_2/anime_control.txt");
    EXPECT_TRUE(layer->Load(kPicture, false));
    // The failing load also drops the picture that the previous call had loaded.
    EXPECT_FALSE(layer->Load(kPicture, true));
    EXPECT_FALSE(layer->IsLoaded());
    EXPECT_FALSE(layer->Load("sys_2\\none.bmp", false));
}

TEST_F(TalkCgImageBoobAnimeTest, AMissingFirstFrameOrAShortNameLeavesTheStillPicture) {
    CTalkCgImageBoobAnime* layer = OpenWith<CTalkCgImageBoobAnime>(0);
    // Zero frames writes the picture alone, so the control line below is valid but frame 000 is
    // absent.
    WritePictures(0);
    WriteControl(std::string(kKey) + " 5 24 8 8 4 4\n");
    EXPECT_TRUE(layer->Load(kPicture, true));
    EXPECT_FALSE(layer->IsAnimating());
    WriteBmp("sys_2/short", 4, 4, std::vector<uint32_t>(16, kBlue));
    // Nine bytes after the folder are too few to rewrite, so there is no key to look up, yet the
    // still picture loads.
    EXPECT_TRUE(layer->Load("sys_2\\short.bmp", true));
    EXPECT_FALSE(layer->IsAnimating());
}

TEST_F(TalkCgImageBoobAnimeTest, PacesTheFramesByTheClockAndDropsLateOnes) {
    CTalkCgImageBoobAnime* layer = Animated(5);
    CorvelTest::LogCapture log;
    // The start delay ends once more than 500 ms have passed: at exactly 500 it still holds, and
    // at 501 frame 0 begins.
    m_Clock.Advance(500);
    layer->Update();
    EXPECT_TRUE(layer->IsStartDelay());
    m_Clock.Advance(1);
    layer->Update();
    EXPECT_FALSE(layer->IsStartDelay());
    EXPECT_EQ(layer->GetFrameNumber(), 0);
    // Frame 0 lasts until a full 41 ms have gone by, so 40 changes nothing and the next
    // millisecond moves on to frame 1. A step of one frame logs nothing.
    m_Clock.Advance(40);
    layer->Update();
    EXPECT_EQ(layer->GetFrameNumber(), 0);
    m_Clock.Advance(1);
    layer->Update();
    EXPECT_EQ(layer->GetFrameNumber(), 1);
    EXPECT_TRUE(log.Lines().empty());
    // 100 ms hold two whole steps of 41, so the number goes from 1 to 3 and the log reports the
    // step of two.
    m_Clock.Advance(100);
    layer->Update();
    EXPECT_EQ(layer->GetFrameNumber(), 3);
    EXPECT_TRUE(log.Contains("コマ落ち：2コマ"));
    m_Clock.Advance(41);
    layer->Update();
    EXPECT_EQ(layer->GetFrameNumber(), 4);
    EXPECT_TRUE(layer->IsAnimating());
    // Frame 4 is the last of five. The step past it ends the animation and sets the number back to
    // 0; it does not loop.
    m_Clock.Advance(41);
    layer->Update();
    EXPECT_FALSE(layer->IsAnimating());
    EXPECT_EQ(layer->GetFrameNumber(), 0);
    // The whole picture again.
    Frame();
    EXPECT_EQ(At(28, 18), kRed);
}

TEST_F(TalkCgImageBoobAnimeTest, DrawsThePictureAroundTheRectangleAndTheFrameInside) {
    CTalkCgImageBoobAnime* layer = Animated();
    // During the start delay the still picture shows.
    Frame();
    EXPECT_EQ(At(28, 18), kRed);
    m_Clock.Advance(501);
    layer->Update();
    Frame();
    // The two outer corners, then one point above, right of, below and left of the rectangle, so
    // that every strip around the frame is covered.
    EXPECT_EQ(At(20, 10), kBlue);
    EXPECT_EQ(At(35, 25), kBlue);
    EXPECT_EQ(At(27, 12), kBlue);
    EXPECT_EQ(At(33, 18), kBlue);
    EXPECT_EQ(At(27, 23), kBlue);
    EXPECT_EQ(At(23, 18), kBlue);
    EXPECT_EQ(At(25, 15), kGreen);
    EXPECT_EQ(At(31, 21), kGreen);
    // The picture's own pixels inside the rectangle are never drawn: the frame's clear texel shows through.
    EXPECT_EQ(At(24, 14), kBlack);

    // A later frame that cannot be loaded keeps the previous one.
    std::filesystem::remove(m_Folder.Host() / "sys_2/0HIJKLM/tF0HIJKLMN001RSTUVW.bmp");
    m_Clock.Advance(41);
    layer->Update();
    // The number advances although the picture could not be loaded, which shows that the check
    // below really runs on the missing frame.
    ASSERT_EQ(layer->GetFrameNumber(), 1);
    Frame();
    EXPECT_EQ(At(25, 15), kGreen);
}

TEST_F(TalkCgImageBoobAnimeTest, BlurWaveAndThumbnailDrawTheWholePictureWithoutTheFrame) {
    CTalkCgImageBoobAnime* layer = Animated();
    m_Clock.Advance(501);
    layer->Update();
    // Scans the frame's place on screen for a strong green channel. The picture is pure red and
    // blue, so green above half strength can come from the frame alone, even where blur has mixed
    // neighbouring pixels.
    const auto noFrame = [this] {
        for (int y = 14; y < 22; ++y) {
            for (int x = 24; x < 32; ++x) {
                if ((At(x, y) & 0x0000FF00u) > 0x00008000u) {
                    return false;
                }
            }
        }
        return true;
    };
    layer->SetBlur(64);
    Frame();
    EXPECT_TRUE(noFrame());
    // An empty screen would also pass noFrame, so something must have been drawn.
    EXPECT_FALSE(IsBlank());
    // Blur is switched off again so that the wave is tested by itself.
    layer->SetBlur(0);
    layer->SetWave(true);
    layer->SetWaveParam3(1);
    Frame();
    EXPECT_TRUE(noFrame());
    EXPECT_EQ(At(28, 18), kRed);
    layer->SetWave(false);

    // At its own 8 x 8 size the thumbnail would end at (27, 17). White at (28, 18) and (34, 24)
    // shows that it is stretched over the picture's 16 x 16 area, with no frame on top.
    WriteBmp("sys_2/obj/small/ABCDEFGHIJKLMNOPQRSTUVW", 8, 8, std::vector<uint32_t>(64, kWhite));
    SmallFrame();
    EXPECT_EQ(At(21, 11), kWhite);
    EXPECT_EQ(At(28, 18), kWhite);
    EXPECT_EQ(At(34, 24), kWhite);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
