// The rank-up tree's button manager with recording buttons: the pop's frames on the shared scale, popping
// again, showing all during a pop, the queries past the end and the draws.
#include "game/app/RankUpButtonManager.h"

#include "tests/game/app/FakeButtons.h"

#include <gtest/gtest.h>

#include <vector>

namespace CorvelTest {
namespace {

// The scale after each update of a pop from 0.5, worked in single precision: seven steps up, the clamp, five
// steps down (the last just under 1.0) and the settle.
std::vector<float> PopScales() {
    std::vector<float> scales;
    float s = 0.5f;
    for (int n = 0; n < 7; ++n) {
        s += 0.1f;
        scales.push_back(s);
    }
    scales.push_back(1.2f);
    s = 1.2f;
    for (int n = 0; n < 5; ++n) {
        s -= 0.05f;
        scales.push_back(s);
    }
    scales.push_back(1.0f);
    return scales;
}

TEST(RankUpButtonManagerTest, APopGrowsPastFullSizeIsClampedSettlesAndThenShowsTheButton) {
    FakeButton first(0, 0, 40, 20);
    FakeButton second(100, 0, 40, 20);
    CRankUpButtonManager manager;
    manager.AddButton(&first);
    manager.AddButton(&second);
    EXPECT_FALSE(manager.IsButtonVisible(1));

    manager.ShowButton(1);
    EXPECT_EQ(manager.GetPopScale(), 0.5f);
    const std::vector<float> scales = PopScales();
    ASSERT_EQ(scales.size(), 14u);
    EXPECT_LT(scales[12], 1.0f);
    for (size_t frame = 0; frame < scales.size(); ++frame) {
        EXPECT_TRUE(manager.IsButtonShowing(1)) << frame;
        manager.Update();
        EXPECT_EQ(manager.GetPopScale(), scales[frame]) << frame;
    }
    EXPECT_FALSE(manager.IsButtonShowing(1));
    EXPECT_TRUE(manager.IsButtonVisible(1));
    EXPECT_FALSE(manager.IsButtonVisible(0));
    manager.Update();
    EXPECT_EQ(manager.GetPopScale(), 1.0f);

    // Popping a shown button starts again from half its size.
    manager.ShowButton(1);
    EXPECT_TRUE(manager.IsButtonShowing(1));
    EXPECT_EQ(manager.GetPopScale(), 0.5f);
}

// The scale is shared: two records popping at once move it twice a frame, and the first one's phase change
// ends the frame.
TEST(RankUpButtonManagerTest, TwoPopsAdvanceTheSharedScaleTwiceAndAPhaseChangeEndsTheFrame) {
    FakeButton first(0, 0, 40, 20);
    FakeButton second(100, 0, 40, 20);
    CRankUpButtonManager manager;
    manager.AddButton(&first);
    manager.AddButton(&second);
    manager.ShowButton(0);
    manager.ShowButton(1);
    float expected = 0.5f;
    for (int frame = 0; frame < 3; ++frame) {
        manager.Update();
        expected += 0.1f;
        expected += 0.1f;
        EXPECT_EQ(manager.GetPopScale(), expected) << frame;
    }
    // The first record takes it to 1.2, the second clamps it there and ends the frame.
    manager.Update();
    EXPECT_EQ(manager.GetPopScale(), 1.2f);
    manager.Update();
    expected = 1.2f;
    expected -= 0.05f;
    expected -= 0.05f;
    EXPECT_EQ(manager.GetPopScale(), expected);
}

TEST(RankUpButtonManagerTest, ShowAllDuringAPopKeepsTheScaleAndDrawsThePoppingButtonFullSize) {
    FakeButton first(0, 0, 40, 20);
    FakeButton second(100, 0, 40, 20);
    CRankUpButtonManager manager;
    manager.AddButton(&first);
    manager.AddButton(&second);
    manager.ShowButton(0);
    manager.Update();
    const float scale = manager.GetPopScale();
    manager.ShowAll();
    EXPECT_EQ(manager.GetState(), 2);
    EXPECT_EQ(manager.GetPopScale(), scale);
    EXPECT_FALSE(manager.IsButtonShowing(0));
    EXPECT_TRUE(manager.IsButtonVisible(0));
    EXPECT_TRUE(manager.IsButtonVisible(1));
    const Matrix m = Translation(7.0f, 9.0f);
    manager.DrawWithMatrix(m, 0x80FFFFFFu);
    ASSERT_EQ(first.m_Draws.size(), 1u);
    EXPECT_EQ(first.m_Draws[0].first, 0x80FFFFFFu);
    ExpectMatrix(first.m_Draws[0].second, m);
    manager.Update();
    EXPECT_EQ(manager.GetPopScale(), scale);
}

TEST(RankUpButtonManagerTest, IndexesPastTheEndAreNeitherVisibleNorShowingAndCannotPop) {
    FakeButton only(0, 0, 40, 20);
    CRankUpButtonManager manager;
    manager.AddButton(&only);
    for (int i : {-1, 1, 5}) {
        manager.ShowButton(i);
        EXPECT_FALSE(manager.IsButtonVisible(i)) << i;
        EXPECT_FALSE(manager.IsButtonShowing(i)) << i;
    }
    EXPECT_EQ(manager.GetPopScale(), 0.0f);
    EXPECT_FALSE(manager.IsButtonVisible(0));
}

TEST(RankUpButtonManagerTest, APoppingButtonIsScaledAboutItsCellsCentreBeforeTheCallersMatrix) {
    FakeButton hidden(0, 0, 40, 20);
    FakeButton popping(100, 50, 40, 20);
    CRankUpButtonManager manager;
    manager.AddButton(&hidden);
    manager.AddButton(&popping);
    manager.ShowButton(1);
    manager.DrawWithMatrix(Translation(7.0f, 9.0f), 0xFF102030u);
    EXPECT_TRUE(hidden.m_Draws.empty());
    ASSERT_EQ(popping.m_Draws.size(), 1u);
    EXPECT_EQ(popping.m_Draws[0].first, 0xFF102030u);
    // Half size about (20, 10): x' = x / 2 + 10, y' = y / 2 + 5, then moved by (7, 9).
    Matrix expected = Identity();
    expected.m[0][0] = 0.5f;
    expected.m[1][1] = 0.5f;
    expected.m[3][0] = 17.0f;
    expected.m[3][1] = 14.0f;
    ExpectMatrix(popping.m_Draws[0].second, expected);

    popping.m_Draws.clear();
    manager.Draw();
    EXPECT_TRUE(hidden.m_Draws.empty());
    ASSERT_EQ(popping.m_Draws.size(), 1u);
    EXPECT_EQ(popping.m_Draws[0].first, 0xFFFFFFFFu);
    ExpectMatrix(popping.m_Draws[0].second, Identity());
}

TEST(RankUpButtonManagerTest, RefreshRebuildsEveryButton) {
    FakeButton one(0, 0, 40, 20);
    FakeButton two(100, 0, 40, 20);
    CRankUpButtonManager manager;
    manager.AddButton(&one);
    manager.AddButton(&two);
    manager.Refresh();
    EXPECT_EQ(one.m_Recreates, 1);
    EXPECT_EQ(two.m_Recreates, 1);
}

} // namespace
} // namespace CorvelTest
