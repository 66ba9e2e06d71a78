// The vote's comments on the headless device with a fixed seed and no owner (r = 1): blocks read from the
// file, each line once in a shuffled order, block switches, the timer frozen while finished or stopped,
// lanes and slots running out, the start heights, the clip of the drawn frame and a stop that lets the
// lines on screen finish.
#include "game/story/VoteCommentManager.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/Random.h"
#include "platform/system/Clock.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using QuonGameSDK4th::Base::Graphics::Graphics3D::D3DTest;
using QuonGameSDK4th::Base::Math::CRandom;

constexpr uint32_t kSeed = 1031;
using CorvelTest::kBlack;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class VoteCommentManagerTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(kWidth, kHeight);
        Platform::System::SetClockSeedOverride(kSeed);
    }
    void TearDown() override {
        Platform::System::SetClockSeedOverride(std::nullopt);
        D3DTest::TearDown();
    }
    void Load(const std::string& text) {
        m_Folder.Write("comment.txt", text);
        m_Comments.Load(m_Folder.Windows("comment.txt"));
    }
    // One frame as the scene runs it: update, then draw; the widths of the lines that appeared are kept.
    void Frame() {
        std::vector<bool> before;
        for (int n = 0; n < CVoteCommentManager::kSlots; ++n) {
            before.push_back(m_Comments.GetSlot(n).comment.IsCreated());
        }
        m_Comments.Update();
        for (int n = 0; n < CVoteCommentManager::kSlots; ++n) {
            auto& comment = m_Comments.GetSlot(n).comment;
            if (!before[n] && comment.IsCreated()) {
                int w = 0, h = 0;
                comment.GetTexture().GetSize(&w, &h);
                m_Shown.push_back(w);
            }
        }
        Platform::Gpu::Matrix identity;
        QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixIdentity(&identity);
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        m_Comments.Draw(&identity);
        Device()->EndScene();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    int OnScreen() {
        int count = 0;
        for (int n = 0; n < CVoteCommentManager::kSlots; ++n) {
            count += m_Comments.GetSlot(n).comment.IsCreated() ? 1 : 0;
        }
        return count;
    }
    // Lines of 1, 2, ... n letters, so that a wider line is a later one.
    static std::string Lines(int n) {
        std::string text;
        for (int i = 1; i <= n; ++i) {
            text += std::string(static_cast<size_t>(i), 'W') + "\n";
        }
        return text;
    }
    // The line indices of the widths shown, by rank.
    std::vector<int> ShownIndices() const {
        std::vector<int> sorted = m_Shown;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> indices;
        for (const int w : m_Shown) {
            indices.push_back(
                static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), w) - sorted.begin()));
        }
        return indices;
    }

    CVoteCommentManager m_Comments;
    std::vector<int> m_Shown;
};

TEST_F(VoteCommentManagerTest, LoadReadsTheBlocksAndEachLineOfBlockZeroIsShownOnceInShuffledOrder) {
    Load("// viewers\nstray\n#p 0 3 3\n" + Lines(5) + "##\nlost\n#p 5 10 4\nx\n##\n#p 5 1 2\nyy\n");
    const auto& blocks = m_Comments.GetBlocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].lines.size(), 5u);
    EXPECT_EQ(blocks[0].lines[2].index, 2);
    EXPECT_EQ(blocks[0].lines[2].text, "WWW");
    EXPECT_EQ(blocks[1].id, 5);
    EXPECT_EQ(blocks[1].minimum, 10);
    EXPECT_EQ(blocks[1].maximum, 4);
    EXPECT_EQ(blocks[2].lines[0].text, "yy");

    CRandom reference;
    reference.SetSeed(kSeed);
    std::vector<int32_t> order(5);
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < 5; ++i) {
        std::swap(order[i], order[reference.GenRand() % 5]);
    }
    EXPECT_EQ(m_Comments.GetOrder(), order);
    EXPECT_EQ(m_Comments.GetTimer().GetSteps(), 3);

    Frames(10);
    EXPECT_TRUE(m_Shown.empty());
    m_Comments.m_Active = true;
    Frames(3);
    EXPECT_TRUE(m_Shown.empty());
    Frame();
    EXPECT_EQ(m_Shown.size(), 1u);
    Frames(30);
    EXPECT_TRUE(m_Comments.IsFinished());
    EXPECT_EQ(ShownIndices(), std::vector<int>(order.begin(), order.end()));
}

TEST_F(VoteCommentManagerTest, BlockNumbersBeyond32BitsReadAsTheNearestEndOfTheRange) {
    Load("#p 0 1 1\nW\n##\n#p 4294967297 99999999999999999999 -4294967297\nx\n##\n");
    const auto& blocks = m_Comments.GetBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].id, 2147483647);
    EXPECT_EQ(blocks[1].minimum, 2147483647);
    EXPECT_EQ(blocks[1].maximum, -2147483647 - 1);
}

TEST_F(VoteCommentManagerTest, ASelectedBlockStartsAnewTheFirstOfAnIdIsUsedAndAnUnknownIdShowsNothing) {
    Load("#p 0 2 2\n" + Lines(3) + "##\n#p 5 4 1\nx\n##\n#p 5 1 1\nyy\nyyy\n##\n#p 6 1 1\n##\n");
    m_Comments.m_Active = true;
    Frames(20);
    ASSERT_TRUE(m_Comments.IsFinished());
    ASSERT_EQ(m_Shown.size(), 3u);

    const int step = m_Comments.GetTimer().GetStep();
    m_Comments.SelectBlock(0);
    EXPECT_FALSE(m_Comments.IsFinished());
    EXPECT_EQ(m_Comments.GetPosition(), 0);
    EXPECT_EQ(m_Comments.GetTimer().GetStep(), step);
    Frames(20);
    EXPECT_EQ(m_Shown.size(), 6u);

    m_Comments.SelectBlock(42);
    Frames(20);
    EXPECT_EQ(m_Shown.size(), 6u);
    EXPECT_FALSE(m_Comments.IsFinished());

    // Of the two blocks 5 the first is used: one line.
    m_Shown.clear();
    m_Comments.SelectBlock(5);
    Frames(20);
    ASSERT_EQ(m_Shown.size(), 1u);
    EXPECT_TRUE(m_Comments.IsFinished());

    // A block without lines finishes when the timer ends, with nothing shown.
    m_Comments.SelectBlock(6);
    EXPECT_FALSE(m_Comments.IsFinished());
    Frames(5);
    EXPECT_TRUE(m_Comments.IsFinished());
    EXPECT_EQ(m_Shown.size(), 1u);
}

TEST_F(VoteCommentManagerTest, TheTimerStandsWhileStoppedOrFinishedAndALineOnScreenFinishesAfterAStop) {
    Load("#p 0 30 30\nW\nWW\n##\n");
    m_Comments.m_Active = true;
    Frames(10);
    m_Comments.m_Stop = true;
    Frames(10);
    EXPECT_EQ(m_Comments.GetTimer().GetStep(), 10);
    m_Comments.m_Stop = false;
    Frames(21);
    ASSERT_EQ(m_Shown.size(), 1u);
    m_Comments.m_Stop = true;
    auto& slot = m_Comments.GetSlot(0);
    const int scroll = slot.comment.GetScroll();
    // The lane is let go at the first update after the line's right edge was drawn at 1100 or left of it.
    for (int n = 0; n < 100; ++n) {
        const int right = slot.comment.GetRight();
        Frame();
        EXPECT_EQ(slot.lane == -1, right <= 1100) << n;
    }
    EXPECT_EQ(slot.lane, -1);
    EXPECT_GT(slot.comment.GetScroll(), scroll);
    Frames(280);
    EXPECT_EQ(OnScreen(), 0);
    EXPECT_EQ(m_Shown.size(), 1u);
}

TEST_F(VoteCommentManagerTest, LinesAreSkippedNotDelayedWhileEveryLaneOrSlotIsTaken) {
    Load("#p 0 1 1\n" + Lines(40) + "##\n");
    m_Comments.m_Active = true;
    int frames = 0;
    while (!m_Comments.IsFinished() && frames < 100) {
        Frame();
        ++frames;
    }
    // One line a frame; the lanes stay taken for some 50 frames, so the last ten are dropped at once.
    EXPECT_LE(frames, 45);
    EXPECT_EQ(m_Shown.size(), 30u);
    // Every line has fully entered, none has crossed yet.
    Frames(200);
    for (int lane = 0; lane < CVoteCommentManager::kLanes; ++lane) {
        EXPECT_FALSE(m_Comments.IsLaneTaken(lane)) << lane;
    }
    ASSERT_EQ(OnScreen(), 30);
    m_Comments.SelectBlock(0);
    Frames(10);
    EXPECT_EQ(m_Shown.size(), 30u);
    EXPECT_EQ(m_Comments.GetPosition(), 10);
    for (int lane = 0; lane < CVoteCommentManager::kLanes; ++lane) {
        EXPECT_FALSE(m_Comments.IsLaneTaken(lane)) << lane;
    }
}

TEST_F(VoteCommentManagerTest, StartHeightsFollowThePickTableIncludingItsOddFourthEntry) {
    const int32_t rows[3][6] = {
        {100, 132, 164, 296, 228, 260}, {292, 324, 356, 388, 420, 452}, {484, 516, 548, 580, 612, -1}};
    bool oddSeen = false;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        CRandom reference;
        reference.SetSeed(seed);
        const uint32_t a = reference.GenRand();
        const uint32_t b = reference.GenRand();
        const int row = static_cast<int>(a % 3);
        const int32_t expected = rows[row][b % (row == 2 ? 5 : 6)];
        Platform::System::SetClockSeedOverride(seed);
        int32_t x = 0, y = 0;
        CVoteCommentManager::PickStartPosition(&x, &y);
        EXPECT_EQ(x, 1280);
        EXPECT_EQ(y, expected) << seed;
        oddSeen = oddSeen || (row == 0 && b % 6 == 3);
    }
    EXPECT_TRUE(oddSeen);
}

TEST_F(VoteCommentManagerTest, TheDrawnFrameKeepsLinesInsideTheCommentArea) {
    Load("#p 0 1 1\nWWWWWWWWWWWW\n##\n");
    m_Comments.m_Active = true;
    Frames(20);
    ASSERT_EQ(m_Shown.size(), 1u);
    auto& comment = m_Comments.GetSlot(0).comment;
    ASSERT_LT(comment.GetDrawnX(), 1250);
    ASSERT_GT(comment.GetRight(), 1250);
    const std::vector<uint32_t> target = ReadTarget();
    bool inside = false;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (target[static_cast<size_t>(y * kWidth + x)] == kBlack) {
                continue;
            }
            EXPECT_LT(x, 1250) << y;
            inside = true;
        }
    }
    EXPECT_TRUE(inside);
}

} // namespace
