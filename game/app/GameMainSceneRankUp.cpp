// The rank-up judgement: the clue flags the talk scripts set raise each heroine's level for the story
// level's truth.
#include "engine/base/auxiliary/DebugPrint.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"

using QuonGameSDK4th::Base::Auxiliary::DebugTrace;

namespace {

constexpr int kTruthCount = 5;
constexpr int kHeroineCount = 3;
constexpr int kClueCount = 3;
// Level of heroine h for truth t: scenario integer kLevelBase + 5 h + t.
constexpr int kLevelBase = 2005;
constexpr int32_t kAllRevealedLevel = 3;

// Scenario integers of the clue flags, by truth and heroine, tested in order.
constexpr int kClueFlags[kTruthCount][kHeroineCount][kClueCount] = {
    {{3001, 3010, 3022}, {3500, 3511, 3520}, {4002, 4012, 4020}},
    {{3100, 3111, 3122}, {3602, 3611, 3622}, {4102, 4110, 4121}},
    {{3201, 3211, 3220}, {3700, 3712, 3722}, {4202, 4210, 4222}},
    {{3302, 3312, 3321}, {3801, 3810, 3822}, {4301, 4311, 4320}},
    {{3401, 3411, 3420}, {3900, 3912, 3922}, {4402, 4411, 4422}},
};

constexpr const char* kTruthTraces[kTruthCount] = {"真相１", "真相２", "真相３", "真相４", "真相５"};

} // namespace

void CGameMainScene::JudgeRankUp() {
    DebugTrace("ランクアップ判定");
    const int32_t truth = _Get(kStoryLevel);
    if (truth < 0 || truth >= kTruthCount) {
        return;
    }
    DebugTrace("%s", kTruthTraces[truth]);
    bool allRevealed = true;
    for (int heroine = 0; heroine < kHeroineCount; ++heroine) {
        const int levelIndex = kLevelBase + heroine * kTruthCount + truth;
        const int counterIndex = kRankCounter + heroine;
        for (int k = 1; k <= kClueCount; ++k) {
            const int32_t level = _Get(levelIndex);
            if (_Get(kClueFlags[truth][heroine][k - 1]) > 0 && level < k) {
                _Set(levelIndex, level + 1);
                _Set(counterIndex, static_cast<int32_t>(int64_t{_Get(counterIndex)} + 1));
            }
        }
        allRevealed = allRevealed && _Get(levelIndex) >= kAllRevealedLevel;
    }
    if (allRevealed && _Get(kTruthRevealed + truth) < 1) {
        _Set(kTruthRevealed + truth, 1);
    }
}
