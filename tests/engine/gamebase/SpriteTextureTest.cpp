// The sprite task on the headless device, read back: placement, offsets, alpha, and its textures freed while
// it is suspended.
#include "engine/gamebase/SpriteTexture.h"

#include "engine/gamebase/TaskControl.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameBase {
namespace {

using Base::Graphics::Graphics3D::D3DTest;

using CorvelTest::kBlack;
// Draws a one-colour picture of 100 by 50 through the sprite onto a black target of 128 by 96,
// then reads pixels on both sides of the expected edges. Frame clears, draws and reads the target
// back into m_Target, and At looks a pixel up there, so At needs a Frame before it and shows the
// latest one.
constexpr uint32_t kPicture = 0xFF2080C0;

class SpriteTextureTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(128, 96);
        m_File = WriteBmp("sprite", 100, 50, std::vector<uint32_t>(100 * 50, kPicture));
    }
    // Takes any task, so a sprite can be drawn directly or through its list. The result refers to
    // m_Target, which the next Frame overwrites.
    const std::vector<uint32_t>& Frame(ITask& task) {
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        task.Draw();
        Device()->EndScene();
        m_Target = ReadTarget();
        return m_Target;
    }
    // Rows lie one after another, 128 pixels each, the width given to Open: (10, 20) is element 20
    // * 128 + 10 = 2570.
    uint32_t At(int x, int y) const { return m_Target[static_cast<size_t>(y * 128 + x)]; }

    std::string m_File;
    std::vector<uint32_t> m_Target;
};

TEST_F(SpriteTextureTest, DrawsThePictureAtItsPositionMovedByTheOffsets) {
    CSpriteTexture sprite;
    ASSERT_TRUE(sprite.Load(m_File));
    EXPECT_EQ(sprite.m_Alpha, 255);
    sprite.SetPos(10, 20);
    // Right and bottom lie just past the picture: 10 + 100 = 110 and 20 + 50 = 70, so the last
    // painted pixel is (109, 69).
    EXPECT_EQ(sprite.m_DstRect.right, 110);
    EXPECT_EQ(sprite.m_DstRect.bottom, 70);
    EXPECT_EQ(sprite.m_SrcRect.right, 100);
    EXPECT_EQ(sprite.m_SrcRect.bottom, 50);
    Frame(sprite);
    EXPECT_EQ(At(10, 20), kPicture);
    EXPECT_EQ(At(109, 69), kPicture);
    EXPECT_EQ(At(9, 20), kBlack);
    EXPECT_EQ(At(110, 20), kBlack);
    EXPECT_EQ(At(10, 70), kBlack);

    sprite.m_OffsetX = 3;
    sprite.m_OffsetY = -2;
    Frame(sprite);
    EXPECT_EQ(At(12, 18), kBlack);
    EXPECT_EQ(At(13, 18), kPicture);
    // The last pixel with the offsets: 10 + 3 + 99 = 112 and 20 - 2 + 49 = 67.
    EXPECT_EQ(At(112, 67), kPicture);
    EXPECT_EQ(At(13, 68), kBlack);
}

TEST_F(SpriteTextureTest, AlphaIsClampedAndBlends) {
    CSpriteTexture sprite;
    ASSERT_TRUE(sprite.Load(m_File));
    sprite.SetAlpha(300);
    EXPECT_EQ(sprite.m_Alpha, 255);
    sprite.SetAlpha(-5);
    EXPECT_EQ(sprite.m_Alpha, 0);
    Frame(sprite);
    EXPECT_EQ(At(5, 5), kBlack);
    sprite.SetAlpha(128);
    Frame(sprite);
    const uint32_t blue = At(5, 5) & 0xFF;
    // Over black only the picture's share remains: 192 * 128 / 255 gives 96, with 1 allowed for
    // rounding in the blend.
    EXPECT_NEAR(static_cast<int>(blue), 0xC0 * 128 / 255, 1);
}

TEST_F(SpriteTextureTest, AFailedLoadLeavesTheSpriteEmpty) {
    CSpriteTexture sprite;
    ASSERT_TRUE(sprite.Load(m_File));
    sprite.m_OffsetX = 4;
    // Loading over a loaded sprite: the failure drops the old picture, its rectangle and alpha,
    // while the offsets stay.
    EXPECT_FALSE(sprite.Load(m_Folder.Windows("missing.bmp")));
    EXPECT_FALSE(sprite.m_Image.IsCreated());
    EXPECT_EQ(sprite.m_Alpha, 0);
    EXPECT_EQ(sprite.m_DstRect.right, 0);
    EXPECT_EQ(sprite.m_OffsetX, 4);
    Frame(sprite);
    EXPECT_EQ(At(5, 5), kBlack);
}

TEST_F(SpriteTextureTest, ASuspendedSpriteHoldsNoTexturesUntilResumed) {
    auto* sprite = new CSpriteTexture;
    ASSERT_TRUE(sprite->Load(m_File));
    sprite->SetPos(10, 20);
    CTaskControl list;
    ASSERT_TRUE(list.AddTask(sprite, 1, true));
    list.SuspendTask(sprite);
    EXPECT_FALSE(sprite->m_Image.IsCreated());
    // Drawn directly and not through the list, to show that the sprite itself paints nothing
    // without its textures.
    Frame(*sprite);
    EXPECT_EQ(At(10, 20), kBlack);
    list.ResumeTask(sprite);
    EXPECT_TRUE(sprite->m_Image.IsCreated());
    Frame(list);
    EXPECT_EQ(At(10, 20), kPicture);
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
