// The relationship trees' data: the tree file of each heroine with the shape of its five levels, and the
// progress the running game keeps in its local scenario values.
#pragma once

#include "game/app/ScriptData.h"
#include "game/story/TreeLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace QuonGameSDK4th::GameLibrary {
class CGameData;
} // namespace QuonGameSDK4th::GameLibrary

inline constexpr int kTreeHeroineCount = 3;
inline constexpr int kTreeLevelCount = 5;
inline constexpr int kTreeRankCount = 3;
inline constexpr int kTreeNodeSlots = 4;
inline constexpr int kTreeRouteCount = 2;

// Scenario values shared with the story's scripts.
inline constexpr int kTreeDayValue = 2003;
inline constexpr int kTreeChosenNodeIndexValue = 2030;
inline constexpr int kTreeHeroineValue = 2080;
inline constexpr int kTreeJudgedRankValue = 2081;
inline constexpr int kTreeChosenNodeValue = 2082;

inline bool IsTreeHeroine(int h) {
    return h >= 0 && h < kTreeHeroineCount;
}
inline bool IsTreeLevel(int level) {
    return level >= 0 && level < kTreeLevelCount;
}
// A rank's node count as far as the four slots hold it.
inline int TreeSlotCount(int num) {
    return num < 0 ? 0 : (num > kTreeNodeSlots ? kTreeNodeSlots : num);
}
inline bool IsTreeObtained(int32_t value) {
    return value >= 1;
}

// "cfg\kelune_tree.ini", "cfg\tovala_tree.ini", "cfg\pesri_tree.ini"; empty for any other heroine.
std::string TreeFileName(int h);

// The shape of one level as its tree file gives it; every field 0 or empty when absent.
struct TreeLevelShape {
    std::array<int32_t, kTreeRankCount> num{};
    std::array<int32_t, kTreeRankCount> ans{};
    std::array<std::string, kTreeRouteCount> routeFile;
    std::array<int32_t, kTreeRouteCount> routeColumn{};
};
TreeLevelShape ReadTreeLevel(const CScriptData& file, int level);
// Heroine h's tree file read into `file`, then the level's shape; a heroine outside 0 to 2 reads no file and
// the shape comes from the file read before.
TreeLevelShape LoadTreeLevel(CScriptData& file, int h, int level);
// The first rank node count of the shape that the four slots cannot hold (below 0 or above 4).
std::optional<int32_t> UnbuildableRankCount(const TreeLevelShape& shape);
// Route n (0 or 1) placed by its column, leading down to the second or the third rank.
TreePoint TreeRoutePos(int n, int32_t column);

// The progress values; outside heroines 0 to 2 and levels (or days) 0 to 4 they read 0 and are not written.
int32_t ReadRanksPassed(const QuonGameSDK4th::GameLibrary::CGameData& data, int h, int level);
int32_t ReadNodeValue(const QuonGameSDK4th::GameLibrary::CGameData& data, int h, int level, int r, int k);
int32_t ReadClosedMark(const QuonGameSDK4th::GameLibrary::CGameData& data, int h, int level, int r, int k);
void WriteClosedMark(QuonGameSDK4th::GameLibrary::CGameData& data, int h, int level, int r, int k);
// The node value's index (for value 2030) and the talk chapter of a node.
int NodeValueIndex(int h, int level, int r, int k);
int NodeCode(int h, int level, int r, int k);

// The ranks (1 to 3) that story conditions keep locked on a day, for one heroine; days outside 0 to 4 lock
// none. The rank-up tree takes the first row that matches (0: none); the diagram locks every rank whose row
// matches while that rank is the next to be passed.
int RankUpTreeLockedRank(const QuonGameSDK4th::GameLibrary::CGameData& data, int day, int h);
std::array<bool, kTreeRankCount> DiagramLockedRanks(const QuonGameSDK4th::GameLibrary::CGameData& data,
                                                    int day, int h, int ranksPassed);
