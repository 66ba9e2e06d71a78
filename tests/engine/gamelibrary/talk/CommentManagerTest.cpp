// The comment overlay with real comment textures on the headless device: the comment file, inline lines,
// a streamed block under a fixed seed, rows, reservations and slots, the hide switch and the draw scale,
// release, reset and restore. Streamed lines are told apart by their texture widths.
#include "engine/gamelibrary/talk/CommentManager.h"

#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "platform/system/Clock.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/gamelibrary/talk/TalkFolders.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

namespace G3D = Base::Graphics::Graphics3D;

using CorvelTest::kBlack;

// The cast is needed to reach GetTexture from a const line. Tests use the width to recognise a
// line, so lines to be told apart need texts of different length.
int Width(const CCommentTexture& line) {
    int width = 0, height = 0;
    const_cast<CCommentTexture&>(line).GetTexture().GetSize(&width, &height);
    return width;
}

// Tests call Update once per frame themselves, so their frame counts are counts of updates.
class CommentManagerTest : public G3D::D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(800, 450);
        // A fixed seed repeats the same shuffles and waits on each run.
        Platform::System::SetClockSeedOverride(20261215u);
    }
    void TearDown() override {
        // Without this, later tests in the same process would keep the fixed seed.
        Platform::System::SetClockSeedOverride(std::nullopt);
        D3DTest::TearDown();
    }

    // A streamed line appears in a slot that held none at the last look: its width, or 0.
    std::vector<int> NewSlots() {
        // Compares the slots with m_Held and then overwrites it, so it has to run after each
        // Update: a line that came and went between two calls is missed. Widths come in slot
        // order, not in order of appearance.
        std::vector<int> appeared;
        for (int n = 0; n < CCommentManager::kSlotCount; ++n) {
            const bool created = const_cast<CCommentTexture&>(m_Comments.GetSlot(n)).IsCreated();
            if (created && !m_Held[static_cast<size_t>(n)]) {
                appeared.push_back(Width(m_Comments.GetSlot(n)));
            }
            m_Held[static_cast<size_t>(n)] = created;
        }
        return appeared;
    }
    int CountSlots(bool reservedOnly) {
        // A reserved slot has a lane of 0 or more; otherwise the test is whether it has a texture.
        int count = 0;
        for (int n = 0; n < CCommentManager::kSlotCount; ++n) {
            const CCommentTexture& slot = m_Comments.GetSlot(n);
            count += reservedOnly ? slot.GetLane() >= 0 : const_cast<CCommentTexture&>(slot).IsCreated();
        }
        return count;
    }
    // Draws one frame on black and returns the topmost row with another colour, or UINT32_MAX when
    // nothing shows. The target is 800 wide, so pixel 200000 lies in row 250.
    uint32_t DrawnTop() {
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        m_Comments.Draw();
        Device()->EndScene();
        const std::vector<uint32_t> target = ReadTarget();
        for (size_t i = 0; i < target.size(); ++i) {
            if (target[i] != kBlack) {
                return static_cast<uint32_t>(i / 800);
            }
        }
        return UINT32_MAX;
    }

    // The order matters: CConfigData reads its tables from the folders while it is constructed,
    // and m_Comments takes the addresses of m_Config and m_GameData, so it is destroyed before
    // them.
    CorvelTest::TalkFolders m_Folders;
    CConfigData m_Config;
    CGameData m_GameData;
    CCommentManager m_Comments{nullptr, &m_Config, &m_GameData};
    std::vector<bool> m_Held = std::vector<bool>(CCommentManager::kSlotCount, false);
};

TEST_F(CommentManagerTest, ReadsBlocksSizesAndColoursAndIgnoresLinesOutsideBlocks) {
    // Commas, spaces and tabs all separate fields, so "b small" is the text b and a size. The //
    // remark on the #p line is dropped.
    m_Folders.WriteGame("c.txt", "outside,big,red,red\n"
                                 "#p,3,60,120 // three\n"
                                 "一行目,big,red2,blue2\n"
                                 "b small, nosuch, nosuch\n"
                                 "c\tmedium\tblack\twhite2\n"
                                 "d,huge,,\n"
                                 "##\n"
                                 "between,big,red,red\n"
                                 "#p,5,,\n"
                                 "e,big,purple2,pink2\n");
    ASSERT_TRUE(m_Comments.LoadCommentFile("c.txt"));
    const auto& blocks = m_Comments.GetCommentDataList();
    ASSERT_EQ(blocks.size(), 2u);
    const CommentBlock& three = blocks.front();
    EXPECT_EQ(three.m_Number, 3);
    EXPECT_EQ(three.m_MinWait, 60);
    EXPECT_EQ(three.m_MaxWait, 120);
    ASSERT_EQ(three.m_Lines.size(), 4u);
    struct Expected {
        std::string text;
        int size;
        uint32_t color, color2;
    };
    // big, medium and small are 48, 40 and 32. An unknown size falls back to 40, an unknown or
    // empty colour to white for the first and black for the second.
    const Expected expected[] = {{"一行目", 48, 0xFFCC0033u, 0xFF3399FFu},
                                 {"b", 32, 0xFFFFFFFFu, 0xFF000000u},
                                 {"c", 40, 0xFF000000u, 0xFFCCCC99u},
                                 {"d", 40, 0xFFFFFFFFu, 0xFF000000u}};
    for (int i = 0; i < 4; ++i) {
        const CommentLine& line = three.m_Lines[static_cast<size_t>(i)];
        EXPECT_EQ(line.m_Index, i);
        EXPECT_EQ(line.m_Text, expected[i].text);
        EXPECT_EQ(line.m_Param, 0);
        EXPECT_EQ(line.m_Size, expected[i].size);
        EXPECT_EQ(line.m_Color, expected[i].color);
        EXPECT_EQ(line.m_Color2, expected[i].color2);
    }
    // Empty waits read as 0, and the end of the file closes a block without ##.
    const CommentBlock& five = blocks.back();
    EXPECT_EQ(five.m_Number, 5);
    EXPECT_EQ(five.m_MinWait, 0);
    EXPECT_EQ(five.m_MaxWait, 0);
    ASSERT_EQ(five.m_Lines.size(), 1u);
    EXPECT_EQ(five.m_Lines[0].m_Color, 0xFF663300u);
    EXPECT_EQ(five.m_Lines[0].m_Color2, 0xFFFF33CCu);
    // Loading alone switches the manager on; no block has been started.
    EXPECT_TRUE(m_Comments.CaptureData().m_On);
    EXPECT_EQ(m_Comments.CaptureData().m_FileName, "c.txt");
}

TEST_F(CommentManagerTest, EmptyNameChangesNothingAndMissingFileLoadsNoBlock) {
    m_Folders.WriteGame("c.txt", "#p,1,5,5\na\n");
    ASSERT_TRUE(m_Comments.LoadCommentFile("c.txt"));
    EXPECT_FALSE(m_Comments.LoadCommentFile(""));
    EXPECT_EQ(m_Comments.GetCommentDataList().size(), 1u);
    EXPECT_EQ(m_Comments.CaptureData().m_FileName, "c.txt");

    // A file that is not there still counts as loaded: its empty list replaces the old blocks.
    // Block 1 came from the former file, so starting it must find nothing.
    EXPECT_TRUE(m_Comments.LoadCommentFile("missing.txt"));
    EXPECT_TRUE(m_Comments.GetCommentDataList().empty());
    EXPECT_TRUE(m_Comments.IsRunning());
    m_Comments.StartComment(1);
    for (int frame = 0; frame < 30; ++frame) {
        m_Comments.Update();
    }
    EXPECT_EQ(CountSlots(false), 0);
}

// Each line once in a shuffled order, the waits inside their range (or fixed when the range is empty), then
// the stream stops.
TEST_F(CommentManagerTest, StreamsABlockOnceEachWithWaitsInRange) {
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{60, 120}, Case{25, 25}}) {
        SCOPED_TRACE(c.min);
        // Block 1 stands in front so that block 3 has to be found by number, not by place.
        m_Folders.WriteGame("c.txt", "#p,1,1,1\nx\n##\n#p,3," + std::to_string(c.min) + "," +
                                         std::to_string(c.max) + "\nw\nww\nwww\nwwww\nwwwww\n");
        ASSERT_TRUE(m_Comments.LoadCommentFile("c.txt"));
        // With m_Held cleared, a line left over from the case before would pass for a new one and
        // spoil the count of five.
        m_Held.assign(m_Held.size(), false);
        m_Comments.StartComment(3);
        std::vector<int> widths, frames;
        // The last line comes at frame 1 + 4 * 119 = 477 at the latest; the remaining frames show
        // that nothing follows it.
        for (int frame = 0; frame < 1200; ++frame) {
            m_Comments.Update();
            for (int width : NewSlots()) {
                widths.push_back(width);
                frames.push_back(frame);
            }
        }
        ASSERT_EQ(widths.size(), 5u);
        EXPECT_EQ(std::set<int>(widths.begin(), widths.end()).size(), 5u);
        // The first line takes no wait from the range; it comes with the second update.
        EXPECT_EQ(frames[0], 1);
        for (size_t i = 1; i < frames.size(); ++i) {
            const int wait = frames[i] - frames[i - 1];
            EXPECT_GE(wait, c.min);
            // The upper end is left out unless the range is empty: 60,120 gives 60 to 119, and
            // 25,25 gives 25.
            EXPECT_LE(wait, c.max == c.min ? c.min : c.max - 1);
        }
        EXPECT_TRUE(m_Comments.IsStreamFinished());
        EXPECT_EQ(m_Comments.CaptureData().m_Block, 3);
    }
}

// A block with no lines, closed or at the end of the file, and an unknown number show nothing.
TEST_F(CommentManagerTest, BlockWithoutLinesIsFinishedAtOnce) {
    m_Folders.WriteGame("c.txt", "#p,7,1,1\n##\n#p,8,1,1\n");
    ASSERT_TRUE(m_Comments.LoadCommentFile("c.txt"));
    for (int block : {7, 8, 9}) {
        m_Comments.StartComment(block);
        // Asked before any update: a block without lines is finished once started, but the unknown
        // number 9 does not count as finished.
        EXPECT_EQ(m_Comments.IsStreamFinished(), block != 9);
        for (int frame = 0; frame < 20; ++frame) {
            m_Comments.Update();
        }
        EXPECT_EQ(CountSlots(false), 0);
    }
}

// Lines one or two frames apart: never more than 14 reserved rows nor 30 slots, lines skipped meanwhile.
TEST_F(CommentManagerTest, RowReservationsAndSlotsRunOut) {
    std::string file = "#p,1,1,1\n";
    for (int i = 0; i < 200; ++i) {
        file += std::string(static_cast<size_t>(1 + i % 7), 'w') + "\n";
    }
    m_Folders.WriteGame("c.txt", file);
    ASSERT_TRUE(m_Comments.LoadCommentFile("c.txt"));
    m_Comments.StartComment(1);
    int most = 0, mostReserved = 0, shown = 0;
    for (int frame = 0; frame < 400; ++frame) {
        m_Comments.Update();
        shown += static_cast<int>(NewSlots().size());
        most = std::max(most, CountSlots(false));
        mostReserved = std::max(mostReserved, CountSlots(true));
    }
    // Equality shows that both limits are reached, not just kept.
    EXPECT_EQ(mostReserved, CCommentManager::kReservationCount);
    EXPECT_EQ(most, CCommentManager::kSlotCount);
    // A line whose turn comes while no place is free is dropped, not put off, so the stream ends
    // with fewer than 200 shown.
    EXPECT_LT(shown, 200);
    EXPECT_TRUE(m_Comments.IsStreamFinished());
}

TEST_F(CommentManagerTest, InlineLinesTakeTheirFieldsOrDefaults) {
    m_Comments.AddInlineComments("《ab》\n《ab》\nab,5,80,255,0,0,0,0,255,48\n");
    const auto& lines = m_Comments.GetInlineComments();
    ASSERT_EQ(lines.size(), 3u);
    const auto first = lines.begin();
    const auto second = std::next(first);
    const auto third = std::next(second);
    EXPECT_EQ(Width(**first), Width(**second)); // the marks are gone
    // Marks left in the text would also break this: two extra full-width characters at 40 outweigh
    // the step from 40 to 48.
    EXPECT_LT(Width(**first), Width(**third));  // size 48 against 40
    EXPECT_EQ((*third)->GetStartY(), 80);
    std::vector<int> started(3, -1);
    for (int frame = 0; frame < 150; ++frame) {
        int n = 0;
        for (const auto& line : lines) {
            // Looked at before the update, so frame is the number of updates already done.
            if (!line->IsWaiting() && started[static_cast<size_t>(n)] < 0) {
                started[static_cast<size_t>(n)] = frame;
            }
            ++n;
        }
        m_Comments.Update();
    }
    // A line held for d updates scrolls from update d + 1: defaults 0..19 and 100..139, then the given 5.
    EXPECT_LE(started[0], 20);
    EXPECT_GE(started[1], 101);
    EXPECT_LE(started[1], 140);
    EXPECT_EQ(started[2], 6);
    for (const auto& line : lines) {
        EXPECT_EQ(line->GetStartX(), CCommentManager::kStartX);
        EXPECT_GE(line->GetStartY(), 0);
        EXPECT_EQ(line->GetStartY() % CCommentManager::kRowHeight, 0);
    }
}

// Rows picked at the start are the free ones first: 12 lines fill the 12 rows, 18 the 18 of the 4:3 layout.
TEST_F(CommentManagerTest, PicksFreeRowsAmongTwelveOrEighteen) {
    for (int rows : {12, 18}) {
        // Setting 52 chooses the layout: 1 has 18 rows, 0 has 12.
        m_Config.SetConfigData(52, rows == 18 ? 1 : 0);
        // Frees the rows taken in the round before.
        m_Comments.ClearComments();
        std::string text;
        for (int i = 0; i < rows; ++i) {
            text += "w,0\n";
        }
        m_Comments.AddInlineComments(text);
        m_Comments.Update();
        std::set<int> used;
        for (const auto& line : m_Comments.GetInlineComments()) {
            used.insert(line->GetStartY());
        }
        // As many rows as lines means that none was given twice; the last starts 11 or 17 row
        // heights down.
        ASSERT_EQ(used.size(), static_cast<size_t>(rows));
        EXPECT_EQ(*used.begin(), 0);
        EXPECT_EQ(*used.rbegin(), (rows - 1) * CCommentManager::kRowHeight);
    }
}

// Finished inline lines leave the list; with all of them finished the counts start again.
TEST_F(CommentManagerTest, InlineLinesLeaveWhenFinished) {
    // The delay of 200 makes the second line outlast the first, so the list passes through one.
    m_Comments.AddInlineComments("w,0,0\nw,200,40\n");
    int frame = 0;
    // The frame limits turn a line that stays into a failed check instead of an endless loop.
    while (m_Comments.GetInlineComments().size() == 2u && frame < 1000) {
        m_Comments.Update();
        ++frame;
    }
    EXPECT_EQ(m_Comments.GetInlineComments().size(), 1u);
    while (!m_Comments.GetInlineComments().empty() && frame < 2000) {
        m_Comments.Update();
        ++frame;
    }
    EXPECT_TRUE(m_Comments.GetInlineComments().empty());
    m_Comments.AddInlineComments("w,0,0\n");
    m_Comments.Update();
    EXPECT_EQ(m_Comments.GetInlineComments().size(), 1u);
}

// Drawn at window width / 1280; the hide switch stops the drawing but not the movement.
TEST_F(CommentManagerTest, DrawsScaledUnlessHidden) {
    m_Config.SetConfigData(50, 2); // 800 wide
    // Gives the width of 800, from which the draw scale 800 / 1280 = 0.625 follows.
    m_Config.ApplyWindowType();
    m_Comments.AddInlineComments("ww,0,400\n");
    for (int frame = 0; frame < 200; ++frame) {
        m_Comments.Update();
    }
    const uint32_t top = DrawnTop();
    // Start row 400 scaled by 0.625 is 250; the band allows a little for where the letters begin.
    EXPECT_GE(top, 248u);
    EXPECT_LE(top, 262u);
    const int scroll = (*m_Comments.GetInlineComments().begin())->GetScroll();
    m_GameData.SetLocalSenarioData(CCommentManager::kHideSwitch, 1);
    m_Comments.Update();
    EXPECT_EQ(DrawnTop(), UINT32_MAX);
    EXPECT_GT((*m_Comments.GetInlineComments().begin())->GetScroll(), scroll);
}

TEST_F(CommentManagerTest, ReleaseResetAndRestore) {
    // Waits of 2 or 3 put the last line at frame 7 at the latest, within the 20 updates. The
    // inline line waits for 300 updates and so stays in the list until Release.
    m_Folders.WriteGame("c.txt", "#p,3,2,4\nw\nww\nwww\n");
    ASSERT_TRUE(m_Comments.LoadCommentFile("c.txt"));
    m_Comments.StartComment(3);
    m_Comments.AddInlineComments("w,300\n");
    for (int frame = 0; frame < 20; ++frame) {
        m_Comments.Update();
    }
    ASSERT_TRUE(m_Comments.IsStreamFinished());
    const CommentManagerData saved = m_Comments.CaptureData();
    EXPECT_EQ(saved.m_FileName, "c.txt");
    EXPECT_EQ(saved.m_Block, 3);
    EXPECT_TRUE(saved.m_On);
    // The captured data names the file and block but holds no lines, so a restore reads the file
    // again.
    EXPECT_TRUE(saved.m_CommentDataList.empty());

    // Reset keeps the inline lines; the restore starts the block again from its first line.
    m_Comments.Reset();
    EXPECT_FALSE(m_Comments.IsRunning());
    EXPECT_EQ(CountSlots(false), 0);
    EXPECT_EQ(m_Comments.GetInlineComments().size(), 1u);
    EXPECT_TRUE(m_Comments.CaptureData().m_FileName.empty());
    // Load comes first because StartComment looks for its block among the loaded ones.
    ASSERT_TRUE(m_Comments.LoadCommentFile(saved.m_FileName));
    m_Comments.StartComment(saved.m_Block);
    EXPECT_FALSE(m_Comments.IsStreamFinished());
    m_Held.assign(m_Held.size(), false);
    int shown = 0;
    for (int frame = 0; frame < 20; ++frame) {
        m_Comments.Update();
        shown += static_cast<int>(NewSlots().size());
    }
    EXPECT_EQ(shown, 3);

    m_Comments.Release();
    EXPECT_FALSE(m_Comments.IsRunning());
    // Without a current block the manager answers -1, while the captured data gives 0.
    EXPECT_EQ(m_Comments.GetCurrentBlock(), -1);
    EXPECT_TRUE(m_Comments.GetCommentDataList().empty());
    EXPECT_TRUE(m_Comments.GetInlineComments().empty());
    EXPECT_EQ(CountSlots(false), 0);
    const CommentManagerData cleared = m_Comments.CaptureData();
    EXPECT_TRUE(cleared.m_FileName.empty());
    EXPECT_EQ(cleared.m_Block, 0);
    EXPECT_FALSE(cleared.m_On);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
