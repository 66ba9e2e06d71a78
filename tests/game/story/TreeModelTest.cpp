// The relationship trees' model: the tree file's keys per level, the progress values with their bounds, the
// layout functions and the rank-lock table under both readings.
#include "engine/gamelibrary/talk/GameData.h"
#include "game/story/TreeData.h"
#include "game/story/TreeLayout.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameLibrary::CGameData;

// Pins the tree helpers to exact numbers: keys of a script file become the shape of one level,
// node counts choose screen positions, and progress sits in one flat array of game data addressed
// by heroine, level, rank and node. Callers count these from 0, while the file's keys count levels
// and ranks from 1 in two digits, so level 0 reads "Level01". Out-of-range input yields 0, an
// empty string or an off-screen point instead of an error. The tests share no data.
TEST(TreeModelTest, TheTreeFileGivesEachLevelItsShapeAndMissingKeysReadAsZero) {
    TempFolder folder;
    // Level 1 leaves out Rank02Ans and the second red line, and level 5 has no valid Num key, so
    // gaps between present keys are tested as well as a wholly absent file.
    folder.Write("tree.ini",
                 "Level01Rank01Num 2\r\nLevel01Rank01Ans 1\r\n"
                 "Level01Rank02Num 3\r\nLevel01Rank03Num 4\r\nLevel01Rank03Ans 3\r\n"
                 "Level01RedLineFile1 obj\\line_a.bmp\r\nLevel01RedLinePos1 2\r\n"
                 "Level05Rank02Ans 2\r\nLevel05RedLineFile2 obj\\line_b.bmp\r\nLevel05RedLinePos2 1\r\n"
                 "Level5Rank01Num 3\r\n");
    CScriptData file;
    ASSERT_TRUE(file.Load(folder.Windows("tree.ini")));

    const TreeLevelShape first = ReadTreeLevel(file, 0);
    EXPECT_EQ(first.num, (std::array<int32_t, 3>{2, 3, 4}));
    EXPECT_EQ(first.ans, (std::array<int32_t, 3>{1, 0, 3}));
    EXPECT_EQ(first.routeFile[0], "obj\\line_a.bmp");
    EXPECT_EQ(first.routeFile[1], "");
    EXPECT_EQ(first.routeColumn, (std::array<int32_t, 2>{2, 0}));

    // Two digits: "Level5..." is no key of level 4.
    const TreeLevelShape last = ReadTreeLevel(file, 4);
    EXPECT_EQ(last.num, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(last.ans, (std::array<int32_t, 3>{0, 2, 0}));
    EXPECT_EQ(last.routeFile[1], "obj\\line_b.bmp");
    EXPECT_EQ(last.routeColumn[1], 1);
    // A route's x is 274 * column + 353, so column 2 gives 901. The second route lies 136 lower
    // than the first, at 317.
    EXPECT_EQ(TreeRoutePos(0, 2), (TreePoint{901, 181}));
    EXPECT_EQ(TreeRoutePos(1, 1), (TreePoint{627, 317}));
    // A damaged column lies far off the screen without overflowing.
    EXPECT_EQ(TreeRoutePos(0, INT32_MAX), TreeRoutePos(0, 100000));
    // The column is held within 100000 either way before it is multiplied, which keeps the product
    // inside 32 bits: the lowest x is -27399647.
    EXPECT_EQ(TreeRoutePos(1, INT32_MIN).x, 274 * -100000 + 353);

    // A missing file: every value 0 or empty.
    EXPECT_FALSE(file.Load(folder.Windows("missing.ini")));
    // The same object held level 1's values a moment ago, so zeros here also show that a failed
    // load leaves no old keys behind.
    const TreeLevelShape none = ReadTreeLevel(file, 0);
    EXPECT_EQ(none.num, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(none.routeFile[0], "");
}

TEST(TreeModelTest, EachHeroineHasItsFileAndNoOtherIndexHasOne) {
    EXPECT_EQ(TreeFileName(0), "cfg\\kelune_tree.ini");
    EXPECT_EQ(TreeFileName(1), "cfg\\tovala_tree.ini");
    EXPECT_EQ(TreeFileName(2), "cfg\\pesri_tree.ini");
    EXPECT_EQ(TreeFileName(3), "");
    EXPECT_EQ(TreeFileName(-1), "");
}

TEST(TreeModelTest, ProgressValuesAreReadAndWrittenOnlyInsideTheTrees) {
    CGameData data;
    // The ranks passed take one slot per heroine and level, at 2005 + 5 * heroine + level. Heroine
    // 2 at level 4 uses 2019, the last slot of that block.
    data.SetLocalSenarioData(2005 + 5 * 2 + 4, 3);
    // A node's value is at 3000 + 500 * heroine + 100 * level + 10 * rank + node, here 3713. The
    // decimal steps leave gaps, as a rank has four nodes but ten slots.
    data.SetLocalSenarioData(3000 + 500 * 1 + 100 * 2 + 10 * 1 + 3, 1);
    // Closed marks are packed tighter: 2500 + 100 * heroine + 20 * level + 4 * rank + node. These
    // arguments give 2791, the highest valid slot.
    data.SetLocalSenarioData(2500 + 100 * 2 + 20 * 4 + 4 * 2 + 3, 1);
    EXPECT_EQ(ReadRanksPassed(data, 2, 4), 3);
    EXPECT_EQ(ReadNodeValue(data, 1, 2, 1, 3), 1);
    EXPECT_EQ(ReadClosedMark(data, 2, 4, 2, 3), 1);
    EXPECT_EQ(NodeValueIndex(0, 1, 1, 2), 3112);
    // The code of a node is its value's index less 2000: 3112 becomes 1112.
    EXPECT_EQ(NodeCode(0, 1, 1, 2), 1112);

    // Heroine 3 level 0 would be heroine 0 level 15 and beyond: nothing is read or written there.
    data.SetLocalSenarioData(2005 + 15, 2);
    data.SetLocalSenarioData(3000 + 1500, 1);
    // Each pair breaks one bound by one step. Without a check, level 5 of heroine 0 would land on
    // level 0 of heroine 1, since the ranks-passed and closed-mark blocks follow one another
    // without a gap.
    for (const auto& [h, level] : {std::pair{3, 0}, std::pair{-1, 0}, std::pair{0, 5}, std::pair{0, -1}}) {
        SCOPED_TRACE(testing::Message() << "heroine " << h << " level " << level);
        EXPECT_EQ(ReadRanksPassed(data, h, level), 0);
        EXPECT_EQ(ReadNodeValue(data, h, level, 0, 0), 0);
        CGameData before;
        before = data;
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 4; ++k) {
                WriteClosedMark(data, h, level, r, k);
            }
        }
        // The whole array is compared, because a write with a bad index could land in any other
        // block, not just near the closed marks.
        for (int i = 0; i < CGameData::kLocalSenarioDataCount; ++i) {
            ASSERT_EQ(data.GetLocalSenarioData(i), before.GetLocalSenarioData(i)) << i;
        }
    }
    // Node and rank have bounds of their own: four nodes and three ranks, so node 4 and rank 3
    // read as 0.
    EXPECT_EQ(ReadNodeValue(data, 0, 0, 0, 4), 0);
    EXPECT_EQ(ReadNodeValue(data, 0, 0, 3, 0), 0);
    WriteClosedMark(data, 0, 1, 2, 1);
    EXPECT_EQ(data.GetLocalSenarioData(2500 + 20 + 8 + 1), 1);
}

TEST(TreeModelTest, LayoutFunctionsPlaceEachPartByItsRanksNodeCount) {
    // The arguments are node, rank, then node count, with the obtained value last where there is
    // one; TreeBranchPos takes node count and rank. Nodes stand 274 apart, centred on x 508: two
    // at 371 and 645, three from 234, four from 97. Ranks are 135 apart, or 136 for the marks. An
    // obtained node goes to 9999 in the rank-up tree, whatever its count, but shifts by (218, 23)
    // in the diagram. Counts other than 2 to 4 give -9999.
    struct Case {
        const char* name;
        TreePoint got;
        TreePoint want;
    };
    const Case cases[] = {
        {"node Num 2", TreeNodePos(1, 0, 2, 0), {645, 126}},
        {"node Num 3", TreeNodePos(1, 1, 3, 0), {508, 261}},
        {"node Num 4", TreeNodePos(3, 2, 4, 0), {919, 396}},
        {"node obtained", TreeNodePos(0, 0, 3, 1), {9999, 9999}},
        {"node obtained Num 0", TreeNodePos(0, 0, 0, 5), {9999, 9999}},
        {"node Num 0", TreeNodePos(0, 0, 0, 0), {-9999, -9999}},
        {"node Num 1", TreeNodePos(0, 0, 1, 0), {-9999, -9999}},
        {"node Num 5", TreeNodePos(0, 0, 5, 0), {-9999, -9999}},
        {"diagram obtained Num 2", DiagramNodePos(1, 0, 2, 1), {863, 149}},
        {"diagram obtained Num 3", DiagramNodePos(0, 1, 3, 2), {452, 284}},
        {"diagram obtained Num 4", DiagramNodePos(2, 2, 4, 1), {863, 419}},
        {"diagram not obtained", DiagramNodePos(1, 1, 3, 0), {508, 261}},
        {"diagram obtained Num 5", DiagramNodePos(0, 0, 5, 1), {-9999, -9999}},
        {"stem Num 2", TreeStemPos(1, 0, 2), {775, 203}},
        {"stem Num 3", TreeStemPos(0, 1, 3), {364, 338}},
        {"stem Num 4", TreeStemPos(2, 1, 4), {765, 338}},
        {"stem Num 6", TreeStemPos(0, 0, 6), {-9999, -9999}},
        {"diagram stem Num 4", DiagramStemPos(2, 1, 4), {775, 338}},
        {"diagram stem Num 3", DiagramStemPos(1, 0, 3), {638, 203}},
        {"mark Num 3", TreeMarkPos(1, 1, 3), {565, 249}},
        {"mark Num 2", TreeMarkPos(0, 2, 2), {428, 385}},
        {"mark Num 4", TreeMarkPos(3, 0, 4), {976, 113}},
        {"mark Num 0", TreeMarkPos(0, 0, 0), {-9999, -9999}},
        {"fork Num 2", TreeBranchPos(2, 0), {495, 239}},
        {"fork Num 3", TreeBranchPos(3, 1), {353, 374}},
        {"fork Num 4", TreeBranchPos(4, 0), {213, 239}},
        {"fork Num 7", TreeBranchPos(7, 0), {-9999, -9999}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.name << ": (" << c.got.x << ", " << c.got.y << ")";
    }
    // Only the counts 2, 3 and 4 have a fork picture, matching the counts that have a fork
    // position.
    EXPECT_EQ(TreeBranchFile(2), "obj\\m010_001.bmp");
    EXPECT_EQ(TreeBranchFile(3), "obj\\m010_002.bmp");
    EXPECT_EQ(TreeBranchFile(4), "obj\\m010_003.bmp");
    EXPECT_EQ(TreeBranchFile(1), "");
    EXPECT_EQ(TreeBranchFile(5), "");
}

TEST(TreeModelTest, TheLockTableUnderBothReadings) {
    struct Case {
        int day;
        int h;
        std::vector<int> unset;
        int ranksPassed;
        // The locked rank counted from 1, with 0 for no lock.
        int rankUp;
        // Flags by rank counted from 0. A flag is set only for the rank that comes next after
        // ranksPassed: with 3520 unset, rank 3 shows as locked when two ranks are passed but not
        // when one is.
        std::array<bool, 3> diagram;
    };
    // Every value named by a row is set unless listed.
    const std::vector<int> allValues = {3520, 4020, 3500, 3611, 4121, 3122, 3700, 4222, 4210,
                                        3211, 4311, 3321, 4320, 3312, 4402, 3401, 3411};
    const Case cases[] = {
        {0, 0, {3520}, 2, 3, {false, false, true}},
        {0, 0, {3520}, 1, 3, {false, false, false}},
        {0, 2, {3500}, 1, 2, {false, true, false}},
        {0, 1, {}, 2, 0, {false, false, false}},
        // Day 1, heroine 0: the first row that matches for the rank-up tree.
        {1, 0, {3611, 4121}, 0, 1, {true, false, false}},
        {1, 0, {3611, 4121}, 1, 1, {false, true, false}},
        {1, 0, {4121}, 1, 2, {false, true, false}},
        {2, 1, {4210, 4222}, 1, 2, {false, true, false}},
        {2, 1, {4210, 4222}, 2, 2, {false, false, true}},
        // The row with two values: both for the rank-up tree, either for the diagram.
        {3, 1, {3321}, 1, 0, {false, true, false}},
        {3, 1, {3321, 4311}, 1, 2, {false, true, false}},
        {3, 1, {4311}, 1, 0, {false, true, false}},
        {3, 1, {4320}, 2, 3, {false, false, true}},
        {4, 1, {3401}, 0, 1, {true, false, false}},
        {4, 2, {3411}, 1, 2, {false, true, false}},
        // Days outside 0 to 4 lock nothing.
        {5, 0, allValues, 0, 0, {false, false, false}},
        {-1, 0, allValues, 2, 0, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "day " << c.day << " heroine " << c.h << " passed " << c.ranksPassed);
        CGameData data;
        // All values are set first and the row's own cleared after, so a lock can come only from
        // the values the row lists. The data is new for each row, so nothing carries over.
        for (int value : allValues) {
            data.SetLocalSenarioData(value, 1);
        }
        for (int value : c.unset) {
            data.SetLocalSenarioData(value, 0);
        }
        EXPECT_EQ(RankUpTreeLockedRank(data, c.day, c.h), c.rankUp);
        EXPECT_EQ(DiagramLockedRanks(data, c.day, c.h, c.ranksPassed), c.diagram);
    }
}

} // namespace
} // namespace CorvelTest
