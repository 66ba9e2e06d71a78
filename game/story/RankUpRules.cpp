/*
 * Decides from two fixed tables, keyed by day, heroine and rank, which event follows a judgement
 * and whether it counts as a failure. Both lookups walk their table in order, and a row whose
 * condition does not hold passes the search on to later rows with the same key. The conditions are
 * local scenario values, which are read but not changed.
 */
#include "game/story/RankUpRules.h"

#include "engine/gamelibrary/talk/GameData.h"

using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

// A value of 0 names no condition: the event always shows.
struct EventRow {
    int day;
    int h;
    int r;
    int value;
    int32_t cell;
    bool chain;
};

// Order matters where a key repeats: for day 2, heroine 2, rank 2, value 3211 is tried before 3712
// and wins if both are set.
constexpr EventRow kEventRows[] = {
    {0, 1, 2, 3010, 0, false}, {0, 1, 0, 4002, 2, false}, {0, 2, 2, 3511, 1, false},
    {1, 0, 2, 3611, 1, false}, {1, 1, 1, 0, 0, false},    {1, 2, 2, 3100, 0, false},
    {2, 0, 1, 4202, 2, false}, {2, 1, 0, 3201, 0, false}, {2, 2, 2, 3211, 0, true},
    {2, 2, 1, 3700, 1, false}, {2, 2, 2, 3712, 1, false}, {3, 0, 1, 4301, 2, false},
    {3, 0, 2, 3801, 1, false}, {3, 2, 1, 3312, 0, false}, {3, 2, 2, 3810, 1, false},
    {4, 0, 0, 0, 1, false},    {4, 0, 1, 4402, 2, false}, {4, 2, 0, 3411, 0, false},
};

// Fails while the value, or the second one when named, is still 0.
struct FailureRow {
    int day;
    int h;
    int r;
    int value;
    int second;
};

constexpr FailureRow kFailureRows[] = {
    {0, 0, 1, 3520, 0}, {0, 2, 0, 3500, 0},    {0, 1, 1, 4020, 0}, {1, 0, 0, 3611, 4121}, {1, 1, 1, 3122, 0},
    {2, 0, 0, 3700, 0}, {2, 0, 1, 4222, 0},    {2, 1, 0, 4210, 0}, {2, 1, 1, 4222, 0},    {2, 2, 0, 3211, 0},
    {3, 0, 1, 4311, 0}, {3, 1, 0, 3321, 4311}, {3, 1, 1, 4320, 0}, {3, 2, 0, 3312, 0},    {4, 0, 1, 4402, 0},
    {4, 1, 0, 3401, 0}, {4, 2, 0, 3411, 0},
};

} // namespace

bool FindRankUpEvent(const CGameData& data, int day, int h, int r, RankUpEvent* event) {
    for (const EventRow& row : kEventRows) {
        if (row.day != day || row.h != h || row.r != r) {
            continue;
        }
        if (row.value == 0 || data.GetLocalSenarioData(row.value) > 0) {
            *event = {row.cell, row.chain};
            return true;
        }
    }
    // The caller's event is left untouched when nothing matches.
    return false;
}

bool IsRankUpFailure(const CGameData& data, int day, int h, int r) {
    for (const FailureRow& row : kFailureRows) {
        if (row.day != day || row.h != h || row.r != r) {
            continue;
        }
        // Day 1, heroine 0, rank 0 fails unless 3611 and 4121 are both nonzero.
        if (data.GetLocalSenarioData(row.value) == 0 ||
            (row.second != 0 && data.GetLocalSenarioData(row.second) == 0)) {
            return true;
        }
    }
    return false;
}
