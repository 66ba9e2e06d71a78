// The story conditions that follow a correct rank-up judgement: an event picture, or the failure picture.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {
class CGameData;
} // namespace QuonGameSDK4th::GameLibrary

struct RankUpEvent {
    // The cell of the event strip, and whether a second event may follow it.
    int32_t cell = 0;
    bool chain = false;
};

// The first event of the day whose heroine, judged rank (from 0) and condition match; false for none.
bool FindRankUpEvent(const QuonGameSDK4th::GameLibrary::CGameData& data, int day, int h, int r,
                     RankUpEvent* event);
// Whether any failure of the day matches.
bool IsRankUpFailure(const QuonGameSDK4th::GameLibrary::CGameData& data, int day, int h, int r);
