/*
 * Reads a tree level's shape from its file and maps heroine, level, rank and node onto the indices
 * of the local scenario values. The progress accessors check their arguments first, so a bad one
 * reads 0 or writes nothing instead of touching another node's value. The two lock functions share
 * one table of conditions but combine them differently.
 */
#include "game/story/TreeData.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/gamelibrary/talk/GameData.h"

#include <algorithm>

using QuonGameSDK4th::Base::Auxiliary::FormatString;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

constexpr int kRanksPassedBase = 2005;
constexpr int kNodeValueBase = 3000;
constexpr int kClosedMarkBase = 2500;

bool InTree(int h, int level, int r, int k) {
    return IsTreeHeroine(h) && IsTreeLevel(level) && r >= 0 && r < kTreeRankCount && k >= 0 &&
           k < kTreeNodeSlots;
}

// Heroine 2, level 4, rank 2, node 3 gives 2500 + 200 + 80 + 8 + 3 = 2791, the highest mark, still
// below the node values at 3000. The result is only unique for arguments that pass InTree.
int ClosedMarkIndex(int h, int level, int r, int k) {
    return kClosedMarkBase + 100 * h + 20 * level + 4 * r + k;
}

// One rank held locked while a scenario value is still 0. The row of day 3, heroine 1, rank 2 names a
// second value: the rank-up tree locks while both are 0, the diagram while either is.
struct LockRow {
    int day;
    int h;
    // Counted from 1, unlike the rank index r used elsewhere.
    int rank;
    int value;
    int second;
};

// The values are node values as NodeValueIndex numbers them: 3520 is heroine 1, level 0, rank
// index 2, node 0. A second value of 0 means the row has only one condition.
constexpr LockRow kLockRows[] = {
    {0, 0, 3, 3520, 0}, {0, 1, 3, 4020, 0}, {0, 2, 2, 3500, 0},    {1, 0, 1, 3611, 0}, {1, 0, 2, 4121, 0},
    {1, 1, 3, 3122, 0}, {2, 0, 2, 3700, 0}, {2, 0, 3, 4222, 0},    {2, 1, 2, 4210, 0}, {2, 1, 3, 4222, 0},
    {2, 2, 2, 3211, 0}, {3, 0, 3, 4311, 0}, {3, 1, 2, 3321, 4311}, {3, 1, 3, 4320, 0}, {3, 2, 2, 3312, 0},
    {4, 0, 3, 4402, 0}, {4, 1, 1, 3401, 0}, {4, 2, 2, 3411, 0},
};

bool Unset(const CGameData& data, int index) {
    return data.GetLocalSenarioData(index) == 0;
}

} // namespace

std::string TreeFileName(int h) {
    switch (h) {
    case 0:
        return "cfg\\kelune_tree.ini";
    case 1:
        return "cfg\\tovala_tree.ini";
    case 2:
        return "cfg\\pesri_tree.ini";
    default:
        return {};
    }
}

TreeLevelShape ReadTreeLevel(const CScriptData& file, int level) {
    TreeLevelShape shape;
    // Wide, so a level a damaged save brings wraps into a key no file holds instead of overflowing.
    const int l = static_cast<int>(int64_t{level} + 1);
    for (int r = 0; r < kTreeRankCount; ++r) {
        // Levels and ranks count from 1 in the file, so level 0, rank 0 reads Level01Rank01Num.
        shape.num[r] = file.GetInt(FormatString("Level%02dRank%02dNum", l, r + 1));
        shape.ans[r] = file.GetInt(FormatString("Level%02dRank%02dAns", l, r + 1));
    }
    for (int n = 0; n < kTreeRouteCount; ++n) {
        shape.routeFile[n] = file.GetString(FormatString("Level%02dRedLineFile%d", l, n + 1));
        shape.routeColumn[n] = file.GetInt(FormatString("Level%02dRedLinePos%d", l, n + 1));
    }
    return shape;
}

TreeLevelShape LoadTreeLevel(CScriptData& file, int h, int level) {
    if (IsTreeHeroine(h)) {
        file.Load(TreeFileName(h));
    }
    return ReadTreeLevel(file, level);
}

std::optional<int32_t> UnbuildableRankCount(const TreeLevelShape& shape) {
    for (int32_t num : shape.num) {
        if (num < 0 || num > kTreeNodeSlots) {
            return num;
        }
    }
    return std::nullopt;
}

TreePoint TreeRoutePos(int n, int32_t column) {
    // A damaged file's column is held far off the screen, where the position and its scaling cannot overflow.
    constexpr int32_t kFarColumn = 100000;
    // Column 1 lies at x = 274 + 353 = 627. At the clamp the product is 27,400,000, well inside an
    // int.
    return {274 * std::clamp(column, -kFarColumn, kFarColumn) + 353, n == 0 ? 181 : 317};
}

int32_t ReadRanksPassed(const CGameData& data, int h, int level) {
    if (!IsTreeHeroine(h) || !IsTreeLevel(level)) {
        return 0;
    }
    // Five values a heroine: heroine 2, level 4 reads 2005 + 10 + 4 = 2019.
    return data.GetLocalSenarioData(kRanksPassedBase + 5 * h + level);
}

int32_t ReadNodeValue(const CGameData& data, int h, int level, int r, int k) {
    return InTree(h, level, r, k) ? data.GetLocalSenarioData(NodeValueIndex(h, level, r, k)) : 0;
}

int32_t ReadClosedMark(const CGameData& data, int h, int level, int r, int k) {
    return InTree(h, level, r, k) ? data.GetLocalSenarioData(ClosedMarkIndex(h, level, r, k)) : 0;
}

void WriteClosedMark(CGameData& data, int h, int level, int r, int k) {
    if (InTree(h, level, r, k)) {
        data.SetLocalSenarioData(ClosedMarkIndex(h, level, r, k), 1);
    }
}

// Heroine 1, level 2, rank 0, node 3 gives 3000 + 500 + 200 + 0 + 3 = 3703. The arguments are not
// checked here.
int NodeValueIndex(int h, int level, int r, int k) {
    return kNodeValueBase + 500 * h + 100 * level + 10 * r + k;
}

// The same node, heroine 1, level 2, rank 0, node 3, has the code 1000 + 1000 + 200 + 0 + 3 =
// 2203.
int NodeCode(int h, int level, int r, int k) {
    return 1000 + 1000 * h + 100 * level + 10 * r + k;
}

int RankUpTreeLockedRank(const CGameData& data, int day, int h) {
    for (const LockRow& row : kLockRows) {
        if (row.day != day || row.h != h) {
            continue;
        }
        // With a second value both must still be 0, so setting either one opens the rank.
        if (Unset(data, row.value) && (row.second == 0 || Unset(data, row.second))) {
            return row.rank;
        }
    }
    return 0;
}

std::array<bool, kTreeRankCount> DiagramLockedRanks(const CGameData& data, int day, int h, int ranksPassed) {
    std::array<bool, kTreeRankCount> locked{};
    for (const LockRow& row : kLockRows) {
        // A row for rank 3 counts only while exactly 2 ranks are passed; before that the rank is
        // not reported as locked, although its condition is unmet.
        if (row.day != day || row.h != h || ranksPassed != row.rank - 1) {
            continue;
        }
        // Here one unset value is enough, so a row with two values opens only when both are set.
        if (Unset(data, row.value) || (row.second != 0 && Unset(data, row.second))) {
            locked[row.rank - 1] = true;
        }
    }
    return locked;
}
