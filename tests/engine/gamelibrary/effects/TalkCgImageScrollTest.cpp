// The scroll layers: the wrapping offset at every kind of speed, the four copies read back (the window's
// scale on x only), rotation, shake, blend modes and alpha, suspend and resume.
#include "engine/gamelibrary/effects/TalkCgImageScrollY.h"
#include "tests/engine/gamebase/CoordinateTexels.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using GameBase::Coordinates;
using GameBase::Texel;

int Wrap(int value, int size) {
    return (value % size + size) % size;
}

class TalkCgImageScrollTest : public LayerDeviceTest {
protected:
    // A 16 x 8 picture of texels that tell where they lie, loaded at the speed.
    template <typename Layer>
    Layer* Loaded(int windowType, float speed, bool screenEffects = true) {
        m_Layer.reset();
        m_Manager.reset();
        Layer* layer = OpenWith<Layer>(windowType, screenEffects);
        WriteBmp("scroll", 16, 8, Coordinates(16, 8));
        EXPECT_TRUE(layer->Load("scroll.bmp", speed));
        return layer;
    }
    // Every pixel of the band the copies cover shows the texel the offsets put there.
    void ExpectCopies(int dx, int dy, int right, int bottom, int top = 0) {
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < right; ++x) {
                ASSERT_EQ(At(x, y), Texel(Wrap(x - dx, 16), Wrap(y - dy, 8))) << x << "," << y;
            }
        }
    }
};

TEST_F(TalkCgImageScrollTest, WrapsTheOffsetByOnePictureSizePerUpdate) {
    struct Case {
        bool alongY;
        float speed;
        int start;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        {false, 5.0f, 0, {5, 10, 15, 4, 9}},
        {false, 16.0f, 0, {0, 0}},
        {false, -5.0f, 0, {11, 6, 1, 12}},
        {false, 0.0f, 0, {16, 16, 16}},
        {false, 0.5f, 0, {0, 1, 1}},
        // Beyond the edge: back by one size a frame; on the other side only the speed moves it.
        {false, 1.0f, 40, {25, 10, 11}},
        {false, 1.0f, -3, {-2, -1, 0, 1}},
        {false, -1.0f, -40, {-25, -10, 5}},
        {true, 3.0f, 0, {3, 6, 1, 4}},
        {true, -3.0f, 2, {7, 4, 1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.alongY ? "y " : "x ") << c.speed << " from " << c.start);
        CTalkCgImageScrollX* layer =
            c.alongY ? Loaded<CTalkCgImageScrollY>(0, c.speed) : Loaded<CTalkCgImageScrollX>(0, c.speed);
        layer->SetPos(c.alongY ? 7 : c.start, c.alongY ? c.start : 7);
        for (int expected : c.offsets) {
            layer->Update();
            Base::Graphics::Graphics2D::POINT pos;
            layer->GetPos(&pos);
            EXPECT_EQ(c.alongY ? pos.y : pos.x, expected);
            EXPECT_EQ(c.alongY ? pos.x : pos.y, 7);
        }
    }
}

TEST_F(TalkCgImageScrollTest, DrawsFourCopiesFromOneSizeBeforeToTwoAfter) {
    // 1280 wide, texel for texel: copies at -27, -11, 5 and 21 cover up to x 37.
    CTalkCgImageScrollX* x = Loaded<CTalkCgImageScrollX>(0, 1.0f);
    x->SetPos(5, 2);
    Frame();
    ExpectCopies(5, 2, 37, 10, 2);
    EXPECT_EQ(At(37, 4), kBlack);
    EXPECT_EQ(At(4, 10), kBlack);
    EXPECT_EQ(At(4, 1), kBlack);
    EXPECT_EQ(x->GetType(), 9);
    Base::Graphics::Graphics2D::SIZE size;
    EXPECT_EQ(x->GetSize(&size).cx, 16);

    // 800 wide: x draws at 0.625 with copies 10 pixels apart, its offset scaled too.
    x = Loaded<CTalkCgImageScrollX>(12, 1.0f);
    x->SetPos(8, 0);
    Frame();
    EXPECT_NE(At(24, 2), kBlack);
    EXPECT_EQ(At(26, 2), kBlack);
    EXPECT_NE(At(2, 4), kBlack);
    EXPECT_EQ(At(2, 6), kBlack);

    // y never scales: 800 wide still texel for texel, copies 8 rows apart down to row 19.
    CTalkCgImageScrollX* y = Loaded<CTalkCgImageScrollY>(12, 1.0f);
    y->SetPos(0, 3);
    Frame();
    ExpectCopies(0, 3, 16, 19);
    EXPECT_EQ(At(4, 19), kBlack);
    EXPECT_EQ(At(16, 4), kBlack);
    EXPECT_EQ(y->GetType(), 10);
}

TEST_F(TalkCgImageScrollTest, TurnsAboutTheCentreAndShakesOnlyWithScreenEffects) {
    // A half turn about (40, 30) maps the band x -32..32, y 0..8 onto x 48..112, y 52..60.
    CTalkCgImageScrollX* layer = Loaded<CTalkCgImageScrollX>(0, 1.0f);
    layer->SetRotate(256, 40, 30);
    Frame();
    EXPECT_EQ(At(50, 55), Texel(13, 4));
    EXPECT_EQ(At(48, 52), Texel(15, 7));
    EXPECT_EQ(At(47, 55), kBlack);
    EXPECT_EQ(At(60, 51), kBlack);
    int32_t angle = 0;
    Base::Graphics::Graphics2D::POINT centre;
    layer->GetRotate(&angle, &centre);
    EXPECT_EQ(angle, 256);
    EXPECT_EQ(centre.x, 40);

    for (bool effects : {true, false}) {
        SCOPED_TRACE(effects);
        layer = Loaded<CTalkCgImageScrollX>(0, 1.0f, effects);
        layer->SetShakeOffset(3, 2);
        Frame();
        if (effects) {
            ExpectCopies(3, 2, 35, 10, 2);
            EXPECT_EQ(At(4, 1), kBlack);
        } else {
            ExpectCopies(0, 0, 32, 8);
            EXPECT_EQ(At(4, 8), kBlack);
        }
        Base::Graphics::Graphics2D::POINT shake;
        EXPECT_EQ(layer->GetShakeOffset(&shake).x, 3);
    }
}

TEST_F(TalkCgImageScrollTest, BlendsByModeAndAlphaAndSetsThePointFilterAfter) {
    struct Case {
        int mode;
        int alpha;
        uint32_t red, blue;
    };
    // Grey 0x80 over blue: normal, half alpha, additive and subtractive (by the square of the texel), an
    // unknown mode.
    const Case cases[] = {
        {0, 255, 0x80, 0x80}, {0, 128, 0x40, 0xBF}, {1, 255, 0x40, 0xFF},
        {2, 255, 0x00, 0xBF}, {3, 255, 0, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " alpha " << c.alpha);
        m_Layer.reset();
        m_Manager.reset();
        CTalkCgImageScrollX* layer = OpenWith<CTalkCgImageScrollX>(0);
        WriteBmp("grey", 16, 8, std::vector<uint32_t>(16 * 8, 0xFF808080u));
        ASSERT_TRUE(layer->Load("grey.bmp", 1.0f));
        layer->SetBlendMode(c.mode);
        layer->SetAlpha(c.alpha);
        EXPECT_EQ(layer->GetBlendMode(), c.mode);
        EXPECT_EQ(layer->GetAlpha(), c.alpha);
        Frame(kBlue);
        EXPECT_NEAR(static_cast<int>(At(4, 4) >> 16 & 0xFF), static_cast<int>(c.red), 2);
        EXPECT_NEAR(static_cast<int>(At(4, 4) & 0xFF), static_cast<int>(c.blue), 2);
        EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, 1u);
        EXPECT_EQ(Device()->GetStateCache().stages[0].magFilter, 1u);
    }
}

TEST_F(TalkCgImageScrollTest, SuspendedDrawsNothingAndResumedDrawsAgain) {
    CTalkCgImageScrollX* layer = Loaded<CTalkCgImageScrollX>(0, 1.0f);
    layer->OnSuspend();
    Frame();
    EXPECT_TRUE(IsBlank());
    layer->OnResume();
    Frame();
    EXPECT_EQ(At(0, 0), Texel(0, 0));
}

TEST_F(TalkCgImageScrollTest, AMissingPictureFailsTheLoadAndDrawsNothing) {
    CTalkCgImageScrollX* layer = OpenWith<CTalkCgImageScrollY>(0);
    layer->SetAlpha(7);
    EXPECT_FALSE(layer->Load("missing.bmp", 2.0f));
    EXPECT_EQ(layer->GetAlpha(), 255);
    layer->Update();
    Frame();
    EXPECT_TRUE(IsBlank());
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
