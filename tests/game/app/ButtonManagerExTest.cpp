/*
 * Drives the button manager whose records turn into view one by one, using fake buttons that log
 * the input and the draws they receive. A record goes from hidden through a flip, started by
 * ShowButton and advanced by Update, to shown, when it begins to take the pointer. The tests run a
 * frame as input, update and draw, and compare the logged matrices with ones computed here. They
 * also cover overlapping rectangles, indices out of range and clearing.
 */
#include "game/app/ButtonManagerEx.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "tests/game/app/FakeButtons.h"

#include <gtest/gtest.h>

#include <numbers>

namespace CorvelTest {
namespace {

// The turn of a flipping cell at that flip value, about the centre of a w x h cell.
Matrix Turn(int flip, int w, int h) {
    Matrix r;
    // Flip 100 is 90 degrees, edge-on, and 0 is flat. After one frame the value is 95, which gives
    // 85.5 degrees.
    const float degrees = static_cast<float>(flip) * 90.0f / 100.0f;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixRotationCentre(
        &r, 0.0f, degrees * std::numbers::pi_v<float> / 180.0f, 0.0f, w, h);
    return r;
}

TEST(ButtonManagerExTest, ARecordFlipsFlatOverTwentyFramesOnceAndTakesInputTheFrameAfter) {
    FakeButton button(10, 10, 40, 20);
    CButtonManagerEx manager;
    manager.AddButton(&button);
    const Matrix m = Translation(3.0f, 4.0f);

    manager.DrawWithMatrix(m);
    manager.Draw();
    EXPECT_TRUE(button.m_Draws.empty());

    manager.ShowButton(0);
    EXPECT_TRUE(manager.IsButtonShowing(0));
    // Edge-on at first, turned about the cell's centre before the caller's matrix.
    manager.DrawWithMatrix(m);
    Matrix expected;
    const Matrix edgeOn = Turn(100, 40, 20);
    // The turn is the left factor, so it applies first, about the cell's own centre. Swapped, the
    // caller's translation would shift the axis of the turn.
    QuonGameSDK4th::Base::Math::MatrixMultiply(&expected, &edgeOn, &m);
    EXPECT_EQ(button.m_Draws.back().first, 0xFFFFFFFFu);
    ExpectMatrix(button.m_Draws.back().second, expected);

    // The value drops by 5 a frame: 95 after the first update, 0 after the twentieth. Input comes
    // before the update, as in a real frame.
    for (int frame = 1; frame <= 20; ++frame) {
        manager.UpdateInput(true, 20, 15);
        EXPECT_EQ(button.m_Inputs.back(), std::make_tuple(-9999, -9999, false)) << frame;
        manager.Update();
        manager.DrawWithMatrix(m);
        const Matrix turn = Turn(100 - 5 * frame, 40, 20);
        QuonGameSDK4th::Base::Math::MatrixMultiply(&expected, &turn, &m);
        ExpectMatrix(button.m_Draws.back().second, expected);
    }
    // Flat now, but shown only after the next update.
    EXPECT_TRUE(manager.IsButtonShowing(0));
    manager.UpdateInput(true, 20, 15);
    EXPECT_EQ(button.m_Inputs.back(), std::make_tuple(-9999, -9999, false));
    manager.Update();
    EXPECT_FALSE(manager.IsButtonShowing(0));
    manager.UpdateInput(true, 20, 15);
    EXPECT_EQ(button.m_Inputs.back(), std::make_tuple(20, 15, true));
    manager.DrawWithMatrix(m);
    ExpectMatrix(button.m_Draws.back().second, m);

    // Once in its life: showing it again flips nothing.
    manager.ShowButton(0);
    manager.Update();
    manager.DrawWithMatrix(m);
    ExpectMatrix(button.m_Draws.back().second, m);
    EXPECT_FALSE(manager.IsButtonShowing(0));
}

// The rectangles overlap from 50 to 100 on both axes, so (60, 60) lies in both and (120, 120) in
// the second alone.
TEST(ButtonManagerExTest, AnUnflippedRecordStillCoversLaterOnesAndIndicesPastTheEndAreIgnored) {
    FakeButton first(0, 0, 100, 100);
    FakeButton second(50, 50, 100, 100);
    CButtonManagerEx manager;
    manager.AddButton(&first);
    manager.AddButton(&second);
    manager.ShowButton(1);
    // With two records, index 2 is the first one past the end.
    manager.ShowButton(2);
    manager.ShowButton(-1);
    EXPECT_FALSE(manager.IsButtonShowing(2));
    EXPECT_FALSE(manager.IsButtonShowing(0));
    // Twenty updates flip the record flat and the twenty-first makes it take input.
    for (int i = 0; i < 21; ++i) {
        manager.Update();
    }
    manager.UpdateInput(true, 60, 60);
    EXPECT_EQ(second.m_Inputs.back(), std::make_tuple(-9999, -9999, false));
    manager.UpdateInput(true, 120, 120);
    EXPECT_EQ(second.m_Inputs.back(), std::make_tuple(120, 120, true));

    // The task draw puts flipping and shown buttons flat at their places.
    manager.ShowButton(0);
    first.m_Draws.clear();
    second.m_Draws.clear();
    manager.Draw();
    ASSERT_EQ(first.m_Draws.size(), 1u);
    ASSERT_EQ(second.m_Draws.size(), 1u);
    EXPECT_EQ(first.m_Draws[0].first, 0xFFFFFFFFu);
    ExpectMatrix(first.m_Draws[0].second, Identity());

    manager.Clear();
    manager.UpdateInput(true, 60, 60);
    // The two inputs came before Clear; the one after it no longer reaches the button.
    EXPECT_EQ(first.m_Inputs.size(), 2u);
}

} // namespace
} // namespace CorvelTest
