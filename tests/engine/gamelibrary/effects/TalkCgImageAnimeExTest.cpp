// The strip animation on the headless device: cutting the strip, the switching and cross-fade clocks, the
// cross-fade drawn and read back, the properties reaching every frame, the thumbnail and the refresh.
#include "engine/gamelibrary/effects/TalkCgImageAnimeEx.h"
#include "platform/gpu/Device.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using POINT = ITalkCgImageTaskBase::POINT;
using SIZE = ITalkCgImageTaskBase::SIZE;

using CorvelTest::kYellow;
constexpr uint32_t kClear = 0x00000000u;
const uint32_t kColumns[4] = {kRed, kGreen, kBlue, kYellow};

// width x height in four equal columns: red, green, blue, yellow.
std::vector<uint32_t> Strip(int width, int height) {
    std::vector<uint32_t> texels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texels.push_back(kColumns[x * 4 / width]);
        }
    }
    return texels;
}

int Channel(uint32_t pixel, int shift) {
    return static_cast<int>(pixel >> shift & 0xFF);
}

// The colour at the alpha over black.
bool IsFaded(uint32_t pixel, uint32_t colour, int alpha) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(Channel(pixel, shift) - Channel(colour, shift) * alpha / 255) > 2) {
            return false;
        }
    }
    return true;
}

class TalkCgImageAnimeExTest : public LayerDeviceTest {
protected:
    // Updates until the frame is current (at most a cycle of the switching clock).
    static void UpdateTo(CTalkCgImageAnimeEx* layer, int32_t frame) {
        for (int i = 0; i < 8 && layer->GetCurrentFrame() != frame; ++i) {
            layer->Update();
        }
        ASSERT_EQ(layer->GetCurrentFrame(), frame);
    }

    // The four-colour strip "strip.bmp" of 40 x 8 cut into the frames, shown at (16, 8).
    CTalkCgImageAnimeEx* Loaded(int32_t frames, bool crossFade, int windowType = 0, bool effects = true) {
        CTalkCgImageAnimeEx* layer = OpenWith<CTalkCgImageAnimeEx>(windowType, effects);
        WriteBmp("strip", 40, 8, Strip(40, 8));
        EXPECT_TRUE(layer->Load("strip.bmp", frames, crossFade));
        layer->SetPos(16, 8);
        layer->ShowNow();
        return layer;
    }
};

TEST_F(TalkCgImageAnimeExTest, CutsTheStripIntoEqualFramesAndCountsZeroOrFewerAsOne) {
    struct Case {
        int32_t frames;
        int32_t count;
        int32_t width;
    };
    for (const Case& c : {Case{4, 4, 10}, Case{0, 1, 40}, Case{-3, 1, 40}, Case{3, 3, 13}}) {
        CTalkCgImageAnimeEx* layer = Loaded(c.frames, false);
        EXPECT_EQ(layer->GetFrameCount(), c.count) << c.frames;
        SIZE size;
        EXPECT_EQ(layer->GetSize(&size).cx, c.width) << c.frames;
        EXPECT_EQ(size.cy, 8);
        m_Layer.reset();
        m_Manager.reset();
    }
    // Each frame holds its own rectangle of the strip.
    CTalkCgImageAnimeEx* layer = Loaded(4, false);
    layer->SetInterval(1);
    for (int frame = 0; frame < 4; ++frame) {
        UpdateTo(layer, frame);
        Frame();
        EXPECT_EQ(At(16, 8), kColumns[frame]) << frame;
        EXPECT_EQ(At(25, 15), kColumns[frame]) << frame;
        EXPECT_EQ(At(26, 8), kBlack) << frame;
    }
}

TEST_F(TalkCgImageAnimeExTest, RefusesAMissingStripAndOneNarrowerThanItsFrames) {
    CTalkCgImageAnimeEx* layer = OpenWith<CTalkCgImageAnimeEx>(0);
    EXPECT_FALSE(layer->Load("none.bmp", 2, false));
    WriteBmp("thin", 3, 8, Strip(3, 8));
    EXPECT_FALSE(layer->Load("thin.bmp", 4, false));
    EXPECT_FALSE(layer->IsLoaded());
    SIZE size;
    EXPECT_EQ(layer->GetSize(&size).cx, 0);
}

TEST_F(TalkCgImageAnimeExTest, SwitchesEveryIntervalFromTheUpdateAfterIt) {
    CTalkCgImageAnimeEx* layer = Loaded(4, false);
    layer->SetInterval(3);
    std::vector<int32_t> shown;
    for (int update = 1; update <= 14; ++update) {
        layer->Update();
        shown.push_back(layer->GetCurrentFrame());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0}));

    // An interval of 0 or below counts as 1: a change on every update from the second.
    layer = Loaded(4, false);
    layer->SetInterval(-5);
    shown.clear();
    for (int update = 1; update <= 5; ++update) {
        layer->Update();
        shown.push_back(layer->GetCurrentFrame());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3, 0}));
}

TEST_F(TalkCgImageAnimeExTest, CrossFadesFromTheFirstUpdateThenEveryInterval) {
    CTalkCgImageAnimeEx* layer = Loaded(4, true);
    layer->SetInterval(10);
    std::vector<int32_t> frames, fades;
    for (int update = 1; update <= 21; ++update) {
        layer->Update();
        frames.push_back(layer->GetCurrentFrame());
        fades.push_back(layer->GetCrossFadeValue());
    }
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[9], 1);
    EXPECT_EQ(frames[10], 2);
    EXPECT_EQ(frames[20], 3);
    EXPECT_EQ(std::vector<int32_t>(fades.begin(), fades.begin() + 11),
              (std::vector<int32_t>{0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 0}));
}

// Frame 0: red on the left half, clear on the right; frame 1: clear on the left, green on the right.
class TalkCgImageCrossFadeDrawTest : public TalkCgImageAnimeExTest {
protected:
    CTalkCgImageAnimeEx* Halves(int windowType) {
        CTalkCgImageAnimeEx* layer = OpenWith<CTalkCgImageAnimeEx>(windowType);
        std::vector<uint32_t> texels;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool left = x % 16 < 8;
                texels.push_back(x < 16 ? (left ? kRed : kClear) : (left ? kClear : kGreen));
            }
        }
        WriteBmp("halves", 32, 8, texels);
        EXPECT_TRUE(layer->Load("halves.bmp", 2, true));
        layer->SetInterval(10);
        layer->SetPos(16, 8);
        layer->ShowNow();
        return layer;
    }
};

TEST_F(TalkCgImageCrossFadeDrawTest, DrawsTheNewFrameOverTheOldAtTheCountersOpacity) {
    CTalkCgImageAnimeEx* layer = Halves(0);
    layer->Update(); // frame 1 over frame 0, opacity 0
    Frame(kBlue);
    EXPECT_EQ(At(17, 9), kRed);
    EXPECT_EQ(At(28, 9), kBlue);
    EXPECT_EQ(At(15, 9), kBlue);
    for (int i = 0; i < 5; ++i) {
        layer->Update(); // opacity 127
    }
    ASSERT_EQ(layer->GetCrossFadeValue(), 127);
    Frame(kBlue);
    // Left: the new frame there is what lay under it (blue) over the old red; right: green over blue.
    const uint32_t left = At(17, 9), right = At(28, 9);
    EXPECT_NEAR(Channel(left, 16), 128, 2);
    EXPECT_NEAR(Channel(left, 0), 127, 2);
    EXPECT_NEAR(Channel(right, 8), 127, 2);
    EXPECT_NEAR(Channel(right, 0), 128, 2);
    EXPECT_EQ(At(32, 9), kBlue);
    // The render target is the back buffer again: a colour layer drawn after lands on screen.
    EXPECT_EQ(Device()->GetViewport().Width, static_cast<uint32_t>(kWidth));
}

TEST_F(TalkCgImageCrossFadeDrawTest, ShakesAndScalesTheCornerByTheWindow) {
    CTalkCgImageAnimeEx* layer = Halves(2);
    layer->SetShakeOffset(16, 0);
    layer->Update();
    Frame(kBlue);
    // (16 + 16) x 0.625 = 20; the frame is drawn at 0.625 of its size inside its texture.
    EXPECT_EQ(At(20, 5), kRed);
    EXPECT_EQ(At(19, 5), kBlue);
    EXPECT_EQ(At(24, 5), kRed);
    EXPECT_EQ(At(26, 5), kBlue);
}

TEST_F(TalkCgImageAnimeExTest, ShowsOnlyTheFirstFrameWithTheScreenEffectsOff) {
    for (bool crossFade : {false, true}) {
        CTalkCgImageAnimeEx* layer = Loaded(4, crossFade, 0, false);
        layer->SetInterval(1);
        for (int update = 0; update < 3; ++update) {
            layer->Update();
            Frame();
            EXPECT_EQ(At(16, 8), kRed) << crossFade;
            EXPECT_EQ(At(26, 8), kBlack) << crossFade;
        }
        m_Layer.reset();
        m_Manager.reset();
    }
}

TEST_F(TalkCgImageAnimeExTest, PropertiesAndShowAndHideReachEveryFrame) {
    CTalkCgImageAnimeEx* layer = Loaded(4, false);
    layer->SetInterval(1);
    layer->LoadMotion("pos_x 60 0 0\nbright 128 0 0\n");
    layer->StartMotion(false);
    layer->ResetMotion();
    for (int frame = 0; frame < 4; ++frame) {
        UpdateTo(layer, frame);
        Frame();
        EXPECT_TRUE(IsBlank()) << frame;
    }
    POINT pos;
    EXPECT_EQ(layer->GetPos(&pos).x, 60);
    EXPECT_EQ(layer->GetAlpha(), 128);
    layer->ShowNow();
    for (int frame = 0; frame < 4; ++frame) {
        UpdateTo(layer, frame);
        Frame();
        EXPECT_EQ(At(16, 8), kBlack) << frame;
        EXPECT_TRUE(IsFaded(At(60, 8), kColumns[frame], 128)) << frame << " " << std::hex << At(60, 8);
    }
}

TEST_F(TalkCgImageAnimeExTest, ThumbnailDrawsTheMiniaturesFirstCellInTheFramesPlaceUnscaled) {
    CTalkCgImageAnimeEx* layer = Loaded(4, false, 2);
    // A 2 x 2 cell per frame: each frame of 10 x 8 is drawn from a cell enlarged 5 x 4 times.
    WriteBmp("obj/small/strip", 8, 2, Strip(8, 2));
    layer->SetPos(20, 10);
    SmallFrame();
    EXPECT_EQ(At(20, 10), kRed);
    EXPECT_EQ(At(26, 15), kRed);
    EXPECT_EQ(At(30, 10), kBlack);
    EXPECT_EQ(At(20, 18), kBlack);
}

TEST_F(TalkCgImageAnimeExTest, RefreshCutsTheStripAgainAfterADeviceReset) {
    CTalkCgImageAnimeEx* layer = Loaded(4, false);
    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    layer->Refresh();
    layer->SetInterval(1);
    for (int frame = 0; frame < 4; ++frame) {
        UpdateTo(layer, frame);
        Frame();
        EXPECT_EQ(At(20, 12), kColumns[frame]) << frame;
    }
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
