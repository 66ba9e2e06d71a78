// The help pictures of a screen's controls on the headless device: sharing, the motion kinds, showing and
// hiding, and pictures given back.
#include "engine/gameframe/HelpPictureTable.h"

#include "engine/gamebase/FadeMotionTexture.h"
#include "engine/gamebase/ZoomMotionTexture.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using CorvelTest::kBlack;
using CorvelTest::kBlue;
using CorvelTest::kRed;

// Each test builds its own table on m_Pool and reads the result either from the motions' state or
// from the pixels of a 64x48 target.
class HelpPictureTableTest : public Base::Graphics::Graphics3D::D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(64, 48);
        m_Red = WriteBmp("red", 4, 4, std::vector<uint32_t>(16, kRed));
        m_Blue = WriteBmp("blue", 4, 4, std::vector<uint32_t>(16, kBlue));
    }

    // Runs the motions until every started one has ended.
    static void Settle(CHelpPictureTable& table) {
        // The bound is inclusive, so this makes kMotionTime + 1 updates, one more than the motion
        // time Set gives each picture.
        for (int frame = 0; frame <= CHelpPictureTable::kMotionTime; ++frame) {
            table.Update();
        }
    }

    // The target is cleared to black first, so kBlack means that no picture covered the pixel. It
    // is read back only after the scene has ended.
    uint32_t DrawnAt(CHelpPictureTable& table, int x, int y) {
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        table.Draw();
        Device()->EndScene();
        return TargetPixel(x, y);
    }

    // The tables are locals of the tests and hold a pointer to this pool, so it outlives them.
    GameBase::CTexturePool m_Pool;
    std::string m_Red;
    std::string m_Blue;
};

TEST_F(HelpPictureTableTest, KindsZeroToFiveMakeTheirMotionAndOthersNone) {
    // A null type marks a kind that must make no motion; -1 and 6 lie just outside the valid range
    // on either side.
    const struct {
        int kind;
        const std::type_info* type;
    } table[] = {
        {0, &typeid(GameBase::CNullMotionTexture)},
        {1, &typeid(GameBase::CFadeMotionTexture)},
        {2, &typeid(GameBase::CZoomFade10MotionTexture)},
        {3, &typeid(GameBase::CZoomFade9MotionTexture)},
        {4, &typeid(GameBase::CZoomFade12MotionTexture)},
        {5, &typeid(GameBase::CZoomFade11MotionTexture)},
        {-1, nullptr},
        {6, nullptr},
    };
    // A new table for each row keeps the rows apart. The count of 0 expected for kind -1 also
    // needs the table of kind 5 to have given its picture back when it was destroyed.
    for (const auto& row : table) {
        CHelpPictureTable help(&m_Pool);
        help.Set(4, m_Red, 10, 20, row.kind);
        GameBase::CMotionTextureBase* motion = help.GetMotion(4);
        if (row.type == nullptr) {
            EXPECT_EQ(motion, nullptr) << row.kind;
            EXPECT_EQ(m_Pool.GetEntryCount(), 0) << "a kind without a motion keeps no picture " << row.kind;
            continue;
        }
        ASSERT_NE(motion, nullptr) << row.kind;
        // typeid on the dereferenced pointer compares the exact dynamic type, so a class derived
        // from the expected one would not pass.
        EXPECT_EQ(typeid(*motion), *row.type) << row.kind;
        GameBase::CMotionTextureBase::POINT pos;
        motion->GetPos(&pos);
        EXPECT_EQ(pos.x, 10);
        EXPECT_EQ(pos.y, 20);
        EXPECT_EQ(motion->GetAlpha(), 255);
        EXPECT_EQ(motion->GetMotionTime(), CHelpPictureTable::kMotionTime);
        // Set only prepares the picture; it stays hidden until Show.
        EXPECT_FALSE(motion->IsVisible());
    }
}

TEST_F(HelpPictureTableTest, TheSamePictureAtTheSamePlaceIsShared) {
    CHelpPictureTable help(&m_Pool);
    help.Set(3, m_Red, 10, 20, 1);
    help.Set(7, m_Red, 10, 20, 4);  // the kind of a sharing slot does not count
    help.Set(8, m_Red, 11, 20, 1);  // elsewhere: a motion of its own
    help.Set(9, m_Blue, 10, 20, 1); // another picture: its own
    // Kind 9 would make no motion by itself, yet the slot still shares because the picture and
    // place match slot 3.
    help.Set(105, m_Red, 10, 20, 9);
    // GetShare names the slot whose motion is used, or -1 for a slot that doesn't share.
    EXPECT_EQ(help.GetShare(7), 3);
    EXPECT_EQ(help.GetShare(105), 3);
    EXPECT_EQ(help.GetShare(8), -1);
    EXPECT_EQ(help.GetShare(9), -1);
    EXPECT_EQ(help.GetMotion(7), help.GetMotion(3));
    EXPECT_NE(help.GetMotion(8), help.GetMotion(3));
    // One picture for both places of red, from the pool without the colour key.
    EXPECT_EQ(m_Pool.GetEntryCount(), 2);
    // The three references are slot 3, slot 8 and this Load itself; the sharing slots 7 and 105
    // add none.
    EXPECT_EQ(m_Pool.GetReferenceCount(m_Pool.Load(m_Red, false)), 3);
}

TEST_F(HelpPictureTableTest, ShowingOneHidesTheOthersAndHidingOneTurnsRound) {
    CHelpPictureTable help(&m_Pool);
    help.Set(0, m_Red, 0, 0, 1);
    help.Set(1, m_Blue, 8, 8, 1);
    // Same picture and place as slot 0, so "red" below stands for both slots.
    help.Set(2, m_Red, 0, 0, 1);
    GameBase::CMotionTextureBase* red = help.GetMotion(0);
    GameBase::CMotionTextureBase* blue = help.GetMotion(1);

    help.Show(2);
    EXPECT_TRUE(red->IsShowing());
    Settle(help);
    help.Show(1);
    EXPECT_TRUE(red->IsHiding());
    EXPECT_TRUE(blue->IsShowing());
    // One update leaves red's hide part way, so the next calls meet a motion still running.
    help.Update();
    help.Show(0, false);
    EXPECT_TRUE(red->IsHiding()) << "left to end its hide when asked";
    help.Show(0);
    EXPECT_TRUE(red->IsShowing()) << "the hiding picture comes back";
    EXPECT_TRUE(blue->IsHiding());
    Settle(help);
    // Red covers 0 to 3 on both axes and blue 8 to 11, so each pixel tests one picture alone.
    EXPECT_EQ(DrawnAt(help, 1, 1), kRed);
    EXPECT_EQ(DrawnAt(help, 9, 9), kBlack);

    help.HideAll();
    EXPECT_TRUE(red->IsHiding());
    Settle(help);
    EXPECT_FALSE(red->IsVisible());
    EXPECT_FALSE(blue->IsVisible());
    EXPECT_EQ(DrawnAt(help, 1, 1), kBlack);
}

TEST_F(HelpPictureTableTest, ASlotSetAgainGivesItsPictureBackAndItsSharersFollow) {
    CHelpPictureTable help(&m_Pool);
    help.Set(0, m_Red, 0, 0, 0);
    help.Set(1, m_Red, 0, 0, 0);
    // The failed load leaves slot 0 empty after its red picture was given back, and slot 1 held no
    // reference that could keep it in the pool.
    help.Set(0, "missing.bmp", 0, 0, 0);
    EXPECT_EQ(help.GetMotion(0), nullptr);
    EXPECT_EQ(help.GetMotion(1), nullptr) << "the shared slot has nothing left to show";
    EXPECT_EQ(m_Pool.GetEntryCount(), 0);
    help.Show(1);
    EXPECT_EQ(DrawnAt(help, 1, 1), kBlack);

    help.Set(0, m_Blue, 0, 0, 0);
    // Slot 1 was set with red but now shows blue, because sharing follows the slot and not the
    // motion it once had.
    help.Show(1);
    Settle(help);
    EXPECT_EQ(DrawnAt(help, 1, 1), kBlue);

    // Indices outside 0 to kSlotCount - 1 are ignored. Had either call kept a picture, the pool
    // would not be empty after Release.
    help.Set(-1, m_Red, 0, 0, 0);
    help.Set(CHelpPictureTable::kSlotCount, m_Red, 0, 0, 0);
    EXPECT_EQ(help.GetMotion(CHelpPictureTable::kSlotCount), nullptr);
    help.Release();
    EXPECT_EQ(m_Pool.GetEntryCount(), 0);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
