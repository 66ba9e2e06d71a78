// Stage 0's filters set on the calling thread's device, and nothing done without one.
#include "engine/gamebase/TextureFilter.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using Base::Graphics::Graphics3D::D3DTest;

class TextureFilterTest : public D3DTest {};

TEST_F(TextureFilterTest, SetsStageZeroOfTheWindowsDevice) {
    Open();
    const auto& stages = Device()->GetStateCache().stages;
    SetCurrentTextureFilter(1, 2);
    EXPECT_EQ(stages[0].minFilter, 1u);
    EXPECT_EQ(stages[0].magFilter, 2u);
    SetCurrentTextureFilter(2, 1);
    EXPECT_EQ(stages[0].minFilter, 2u);
    EXPECT_EQ(stages[0].magFilter, 1u);
    SetCurrentTextureFilter(1, 1);
    SetLinearTextureFilter();
    EXPECT_EQ(stages[0].minFilter, 2u);
    EXPECT_EQ(stages[0].magFilter, 2u);
    EXPECT_EQ(stages[1].minFilter, 1u); // other stages keep theirs
}

TEST_F(TextureFilterTest, DoesNothingWithoutADevice) {
    SetLinearTextureFilter();
    SetCurrentTextureFilter(1, 1);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
