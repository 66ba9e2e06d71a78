// The colour layer: its rectangle in window pixels at every window type, created or not.
#include "engine/gamelibrary/effects/TalkCgImageColor.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameLibrary {
namespace {

class TalkCgImageColorTest : public LayerDeviceTest, public ::testing::WithParamInterface<int> {};

// A 40 x 20 rectangle at (10, 5) fills columns 10 to 49 and rows 5 to 24. The checks take both
// corners and the first pixel beyond each side, with the same numbers for every window type, so no
// scaling may be applied.
TEST_P(TalkCgImageColorTest, FillsItsRectangleInWindowPixelsWhateverItsCreatedFlag) {
    CTalkCgImageColor* layer = OpenWith<CTalkCgImageColor>(GetParam());
    ASSERT_TRUE(layer->Create(40, 20, kGreen));
    layer->SetPos(10, 5);
    layer->SetPosZ(3);
    for (bool created : {true, false}) {
        if (!created) {
            // Release clears the created flag but keeps the rectangle, colour and position, so the
            // second pass must draw the same pixels.
            layer->Release();
        }
        EXPECT_EQ(layer->IsCreated(), created);
        Frame();
        EXPECT_EQ(At(10, 5), kGreen);
        EXPECT_EQ(At(49, 24), kGreen);
        EXPECT_EQ(At(9, 10), kBlack);
        EXPECT_EQ(At(50, 10), kBlack);
        EXPECT_EQ(At(20, 4), kBlack);
        EXPECT_EQ(At(20, 25), kBlack);
    }
    Base::Graphics::Graphics2D::SIZE size;
    EXPECT_EQ(layer->GetSize(&size).cx, 40);
    EXPECT_EQ(size.cy, 20);
    EXPECT_EQ(layer->GetPosZ(), 3);
    EXPECT_EQ(layer->GetType(), 3);
    EXPECT_TRUE(layer->DrawSmall());

    // Created again: back at the corner, blended by the colour's alpha.
    ASSERT_TRUE(layer->Create(8, 8, 0x80FF0000u));
    EXPECT_EQ(layer->GetPosZ(), 0);
    Frame(kBlue);
    EXPECT_NEAR(At(0, 0) >> 16 & 0xFF, 0x80u, 1u);
    EXPECT_NEAR(At(0, 0) & 0xFF, 0x7Fu, 1u);
    EXPECT_EQ(At(8, 8), kBlue);
}

INSTANTIATE_TEST_SUITE_P(WindowTypes, TalkCgImageColorTest, ::testing::Values(0, 1, 2, 10, 11, 12));

// The setters for alpha and scale leave no trace, and the layer needs no device for these calls.
TEST(TalkCgImageColorNeutralTest, AnswersTheOtherPropertiesWithTheNeutralForm) {
    CTalkCgImageColor layer;
    layer.SetAlpha(7);
    layer.SetScale(2.0f, 2.0f, 1, 1);
    EXPECT_EQ(layer.GetAlpha(), 0);
    // The odd starting values show that GetScale leaves its outputs untouched, so a caller has to
    // initialise them. GetShakeOffset differs in that it answers zero.
    float sx = 9.0f, sy = 9.0f;
    Base::Math::Point centre{5, 5};
    layer.GetScale(&sx, &sy, &centre);
    EXPECT_EQ(sx, 9.0f);
    EXPECT_EQ(centre.x, 5);
    Base::Math::Point shake{1, 1};
    EXPECT_EQ(layer.GetShakeOffset(&shake).x, 0);
    EXPECT_FALSE(layer.IsWave());
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
