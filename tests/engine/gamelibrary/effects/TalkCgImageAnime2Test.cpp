// The animation text layer: the file's refusals and lines, the animation clock, its looping and one-shot
// ends, and the cell drawn per window class on the headless device.
#include "engine/gamelibrary/effects/TalkCgImageAnime2.h"
#include "platform/gpu/Caps.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using SIZE = ITalkCgImageTaskBase::SIZE;

// 16 x 8 in two cells of 8 x 8: red, green.
std::vector<uint32_t> TwoCells() {
    std::vector<uint32_t> texels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            texels.push_back(x < 8 ? kRed : kGreen);
        }
    }
    return texels;
}

// Loaded puts the header and one #init line in front of the given lines, so picture 0 in a test's
// #frame lines is the sheet of TwoCells, with column 0 red and column 1 green. Of the seven #frame
// fields, the first two are picture and column and the last four are x, y, alpha and duration.
class TalkCgImageAnime2Test : public LayerDeviceTest {
protected:
    // The cell sheet "cells.bmp" and an animation file of the given lines after the header.
    CTalkCgImageAnime2* Loaded(const std::string& lines, int32_t timeStep = 1000, bool loop = true,
                               int windowType = 0) {
        CTalkCgImageAnime2* layer = OpenWith<CTalkCgImageAnime2>(windowType);
        WriteBmp("cells", 16, 8, TwoCells());
        m_Folder.Write("anime.txt", "#anime_text\n#init cells.bmp 2 1\n" + lines);
        EXPECT_TRUE(layer->Load("anime.txt", timeStep, loop));
        return layer;
    }

    // The frame index after each of n updates.
    static std::vector<int32_t> Play(CTalkCgImageAnime2* layer, int n) {
        std::vector<int32_t> frames;
        for (int i = 0; i < n; ++i) {
            layer->Update();
            frames.push_back(layer->GetCurrentFrame());
        }
        return frames;
    }
};

TEST_F(TalkCgImageAnime2Test, RefusesMissingFilesWrongHeadersAndScreenEffectsOff) {
    CTalkCgImageAnime2* layer = OpenWith<CTalkCgImageAnime2>(0);
    EXPECT_FALSE(layer->Load("none.txt", 1000, true));
    // The #frame line is well formed, so the refusal must come from the header: "#anime" is only
    // the beginning of the required "#anime_text".
    m_Folder.Write("wrong.txt", "#anime\n#frame 0 0 0 0 0 255 1\n");
    EXPECT_FALSE(layer->Load("wrong.txt", 1000, true));
    m_Folder.Write("good.txt", "#anime_text\n#frame 0 0 0 0 0 255 1\n");
    EXPECT_TRUE(layer->Load("good.txt", 1000, true));

    // The file is the one that has just loaded, so the effects flag is the sole difference.
    layer = OpenWith<CTalkCgImageAnime2>(0, false);
    EXPECT_FALSE(layer->Load("good.txt", 1000, true));
}

TEST_F(TalkCgImageAnime2Test, RefusesPicturesOfThreeMebibytesOnASmallDevice) {
    // 1024 x 768 x 4 bytes is exactly 3 MiB.
    const auto attempt = [this](uint32_t memory) {
        Platform::Gpu::Profile profile = Platform::Gpu::DefaultProfile();
        profile.textureMemory = memory;
        // The profile is set before OpenWith, so that the layer is opened under this memory size.
        Platform::Gpu::SetProfile(profile);
        CTalkCgImageAnime2* layer = OpenWith<CTalkCgImageAnime2>(0);
        const bool loaded = layer->Load("big.txt", 1000, true);
        // Layer and manager are both dropped so that the next attempt starts afresh with its own
        // profile.
        m_Layer.reset();
        m_Manager.reset();
        return loaded;
    };
    WriteBmp("big", 1024, 768, std::vector<uint32_t>(1024 * 768, kRed));
    m_Folder.Write("big.txt", "#anime_text\n#init big.bmp 1 1\n#frame 0 0 0 0 0 255 1\n");
    // The limit is inclusive: a device of exactly 0x2800000 bytes (40 MiB) refuses the picture,
    // and one byte more accepts it.
    EXPECT_FALSE(attempt(0x2800000));
    EXPECT_TRUE(attempt(0x2800001));
    // One row less is 1024 x 767 x 4 = 3141632 bytes, 4096 short of 3 MiB, which even the small
    // device takes.
    WriteBmp("big", 1024, 767, std::vector<uint32_t>(1024 * 767, kRed));
    EXPECT_TRUE(attempt(0x2800000));
}

TEST_F(TalkCgImageAnime2Test, ReadsInitAndFrameLinesWithEmptyFieldsAndMissingPictures) {
    CTalkCgImageAnime2* layer =
        Loaded("#init none.bmp\n#frame 1 1 0 4 -2 200 7\n#frame\n// note\n#other 9\n");
    const auto& pictures = layer->GetPictures();
    // A picture that can't be read still takes its place in the list, so the picture numbers in
    // #frame lines keep following the order of the #init lines.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_TRUE(pictures[0].texture->IsCreated());
    EXPECT_EQ(pictures[0].cols, 2);
    EXPECT_FALSE(pictures[1].texture->IsCreated());
    EXPECT_EQ(pictures[1].cols, 0);
    const auto& frames = layer->GetFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].picture, 1);
    EXPECT_EQ(frames[0].col, 1);
    EXPECT_EQ(frames[0].x, 4);
    EXPECT_EQ(frames[0].y, -2);
    EXPECT_EQ(frames[0].alpha, 200);
    EXPECT_EQ(frames[0].duration, 7);
    // A #frame line without fields still makes a frame, with zeros for what is absent; the note
    // and the unknown directive add none.
    EXPECT_EQ(frames[1].picture, 0);
    EXPECT_EQ(frames[1].duration, 0);
    SIZE size;
    // This is the width of the whole first sheet, not of a cell (8), although the current frame
    // names the missing picture 1.
    EXPECT_EQ(layer->GetSize(&size).cx, 16);
    // The missing picture draws nothing.
    Frame();
    EXPECT_TRUE(IsBlank());
}

TEST_F(TalkCgImageAnime2Test, ChangesFramesAsTheTimeStepsPassTheirDurations) {
    const std::string lines = "#frame 0 0 0 0 0 255 10\n#frame 0 1 0 0 0 255 20\n#frame 0 0 0 0 0 255 10\n";
    CTalkCgImageAnime2* layer = Loaded(lines);
    // With a step of 1000 an update counts one unit, and the durations end at 10, 30 and 40 units.
    // frames[i] is the state after update i + 1.
    const std::vector<int32_t> frames = Play(layer, 41);
    EXPECT_EQ(frames[8], 0);
    EXPECT_EQ(frames[9], 1); // update 10
    EXPECT_EQ(frames[28], 1);
    EXPECT_EQ(frames[29], 2); // update 30
    EXPECT_EQ(frames[39], 0); // update 40: back to the first with the loop flag
    EXPECT_TRUE(layer->IsLoaded());

    // Half a unit per update; a step above a frame's duration passes several frames in one update.
    layer = Loaded(lines, 500);
    // 20 updates of half a unit make 10 units, exactly the first duration, so frame 1 has just
    // begun.
    EXPECT_EQ(Play(layer, 20).back(), 1);
    layer = Loaded(lines, 35000);
    // 35 units in one update pass the ends at 10 and 30 but not the one at 40.
    EXPECT_EQ(Play(layer, 1).back(), 2);
}

TEST_F(TalkCgImageAnime2Test, AOneShotAnimationEmptiesItselfAfterItsLastFrame) {
    CTalkCgImageAnime2* layer = Loaded("#frame 0 0 0 0 0 255 10\n#frame 0 1 0 0 0 255 20\n", 1000, false);
    // The durations add up to 30, so after 29 updates the green last frame is still shown and the
    // next update ends the animation.
    Play(layer, 29);
    EXPECT_TRUE(layer->IsPlaying());
    Frame();
    EXPECT_EQ(At(1, 1), kGreen);
    layer->Update();
    EXPECT_FALSE(layer->IsPlaying());
    EXPECT_FALSE(layer->IsLoaded());
    EXPECT_TRUE(layer->GetPictures().empty());
    Frame();
    EXPECT_TRUE(IsBlank());
    // Nothing is expected of this call but that an emptied layer can still be updated.
    layer->Update();
}

TEST_F(TalkCgImageAnime2Test, ALoopWithoutDurationsAdvancesOnePassPerUpdate) {
    CTalkCgImageAnime2* layer =
        Loaded("#frame 0 0 0 0 0 255 0\n#frame 0 1 0 0 0 255 -3\n#frame 0 0 0 0 0 255 3\n"
               "#frame 0 1 0 0 0 255 -3\n");
    // One pass takes 0 - 3 + 3 - 3 = -3 units, so going round could never use up the elapsed time.
    // The test ends only because Update stops by itself after a pass, back at frame 0.
    EXPECT_EQ(Play(layer, 3), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(TalkCgImageAnime2Test, AFileWithoutFramesLoadsButPlaysAndDrawsNothing) {
    CTalkCgImageAnime2* layer = Loaded("");
    // Load has returned true here, as Loaded checks, so IsLoaded must not be taken as the result
    // of Load.
    EXPECT_FALSE(layer->IsLoaded());
    Play(layer, 3);
    Frame();
    EXPECT_TRUE(IsBlank());
}

struct WidthClass {
    int type;
    int cellSize;
};

class TalkCgImageAnime2DrawTest : public TalkCgImageAnime2Test,
                                  public ::testing::WithParamInterface<WidthClass> {};

TEST_P(TalkCgImageAnime2DrawTest, DrawsTheCellAtTheUnscaledPositionAtTheScaledSize) {
    CTalkCgImageAnime2* layer = Loaded("#frame 0 1 0 4 2 255 10\n", 1000, true, GetParam().type);
    layer->SetPos(16, 8);
    Frame();
    const int size = GetParam().cellSize;
    // The corner is (16 + 4, 8 + 2) in each window class; only the 8-pixel cell shrinks. At a size
    // of 6 the last lit column is 25 and column 26 is black.
    EXPECT_EQ(At(20, 10), kGreen);
    EXPECT_EQ(At(20 + size - 1, 10 + size - 1), kGreen);
    EXPECT_EQ(At(19, 10), kBlack);
    EXPECT_EQ(At(20 + size, 10), kBlack);
    EXPECT_EQ(At(20, 10 + size), kBlack);
}

INSTANTIATE_TEST_SUITE_P(WidthClasses, TalkCgImageAnime2DrawTest,
                         ::testing::Values(WidthClass{0, 8}, WidthClass{11, 6}, WidthClass{12, 5}));

TEST_F(TalkCgImageAnime2Test, DrawsTheFramesAlphaAndKeepsTheLayersOwn) {
    CTalkCgImageAnime2* layer = Loaded("#frame 0 0 0 0 0 128 10\n#frame 5 0 0 0 0 255 10\n");
    layer->SetAlpha(300);
    EXPECT_EQ(layer->GetAlpha(), 255);
    // The layer's own alpha of 0 would hide the picture if it took part; the red of 128 below
    // comes from the frame line alone.
    layer->SetAlpha(0);
    Frame();
    EXPECT_NEAR(static_cast<int>(At(2, 2) >> 16 & 0xFF), 128, 2);
    // The second frame names a picture outside the list.
    Play(layer, 10);
    ASSERT_EQ(layer->GetCurrentFrame(), 1);
    Frame();
    EXPECT_TRUE(IsBlank());
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
