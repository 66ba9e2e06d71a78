// The rank-up scene's start: the story's values, the answer panels of the level's question file, the
// pictures, the start decision and the music; and its two endings.
#include "game/story/RankUpScene.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/ScreenDraw.h"
#include "game/app/SoundLevels.h"
#include "game/story/QuestionFile.h"

using QuonGameSDK4th::Base::Auxiliary::DebugTrace;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

constexpr const char* kMusic = "bgm\\bgm02.ogg";
constexpr int kMusicFadeMs = 2000;
// Local scenario values.
constexpr int kHourValue = 2001;
constexpr int kRemainingValue = 2002;
constexpr int kHeardSelectorValue = 2030;
constexpr int kHeroineValue = 2080;
constexpr int kRankValue = 2081;
constexpr int kChosenPanelValue = 2082;
constexpr int kAppearanceMarkerValue = 2110;
constexpr int32_t kSubStepChapter = 3;
constexpr int32_t kSubStepElapsedTime = 6;
constexpr int32_t kSenPlayViewAfterTruth = 5;
// Indexed by heroine, so IsQuestionHeroine must be checked first.
constexpr int32_t kAppearanceChapters[kQuestionHeroines] = {910, 920, 930};
constexpr int32_t kTruthChapterBase = 4500;
constexpr int32_t kTruthChapterStep = 100;

// Takes 64 bits so that an index summed from a saved number can be tested before it is narrowed to
// int.
bool IsScenarioIndex(int64_t index) {
    return index >= 0 && index < CGameData::kLocalSenarioDataCount;
}

} // namespace

CApp& CRankUpScene::_App() {
    return *GetOwner()->GetOwner();
}

int32_t CRankUpScene::_Value(int index) {
    return _App().GetGameData().GetLocalSenarioData(index);
}

void CRankUpScene::_SetValue(int index, int32_t value) {
    _App().GetGameData().SetLocalSenarioData(index, value);
}

// The scenario values are read first because the question file, the answer panels and the decision
// depend on them. _Decide comes after the answer panels are filled and after the devil and the
// tree have their owner, as it may show either at once.
void CRankUpScene::Init() {
    CApp& app = _App();
    m_Heroine = _Value(kHeroineValue);
    m_Level = _Value(CGameMainScene::kStoryLevel);
    m_Day = _Value(CGameMainScene::kDay);
    m_Hour = _Value(kHourValue);
    m_Remaining = _Value(kRemainingValue);
    // Day d shows the case of the interrogation at level d - 1.
    const QuestionCase questionCase = QuestionCaseOf(static_cast<int32_t>(int64_t{m_Day} - 1));
    m_CaseNumber = questionCase.number;
    m_CaseFigure = questionCase.figure;

    LoadQuestionFile(m_Questions, m_Level);
    for (int r = 0; r < kRanks; ++r) {
        m_AnswerPanels[r] = QuestionAnswerPanel(m_Questions, m_Heroine, m_Level, r);
    }
    // The heroine is a stored number, so it is checked before being added to the counter's index;
    // outside the range the stage is 0.
    m_StoredStage = IsQuestionHeroine(m_Heroine) ? _Value(CGameMainScene::kRankCounter + m_Heroine) : 0;

    _LoadPictures();
    // Owned before anything can reach it, shown or not.
    m_Devil.SetOwner(&app);
    m_Tree.SetOwner(&app);
    // Must precede _Decide, which may open the tree; a reset afterwards would undo that.
    m_Tree.Reset();
    _Decide();

    m_Music.Load(kMusic);
    m_Music.SetVolumeLevel(BgmLevel(app.GetConfigData()));
    m_Music.Play(true, 0.0);
    m_RankReached = false;
}

void CRankUpScene::_LoadPictures() {
    LoadScreenPicture(&m_Background, "obj\\l000_000.bmp");
    m_Raster.Init("obj\\l000_001.bmp");
    LoadScreenPicture(&m_PanelBack, "obj\\l000_002.bmp");
    LoadScreenPicture(&m_LowerBand, "obj\\k000_000.bmp");
    LoadScreenPicture(&m_PanelFront, "obj\\l000_003.bmp");
    LoadScreenPicture(&m_Label1, "obj\\o000_002.bmp");
    LoadScreenPicture(&m_LevelBanner, "obj\\l005_000.bmp");
    LoadScreenPicture(&m_LevelWords1, "obj\\l005_001.bmp");
    LoadScreenPicture(&m_LevelWords2, "obj\\l005_002.bmp");
    LoadScreenPicture(&m_Label2, "obj\\o000_001.bmp");
    LoadScreenPicture(&m_Label3, "obj\\l001_000.bmp");
    LoadScreenPicture(&m_Label4, "obj\\l002_000.bmp");
    LoadScreenPicture(&m_LevelNumber, "obj\\l001_001.bmp");
    LoadScreenPicture(&m_Digits1, "obj\\o000_000.bmp");
    LoadScreenPicture(&m_Digits2, "obj\\l002_001.bmp");
    // The grids are set from pictures already loaded above, with one column per level here and one
    // per digit below.
    SetCellGrid(m_LevelWords1Grid, m_LevelWords1, kQuestionLevels, 1);
    SetCellGrid(m_LevelWords2Grid, m_LevelWords2, kQuestionLevels, 1);
    SetCellGrid(m_LevelNumberGrid, m_LevelNumber, kQuestionLevels, 1);
    SetCellGrid(m_Digits1Grid, m_Digits1, 10, 1);
    SetCellGrid(m_Digits2Grid, m_Digits2, 10, 1);
}

// Compares the panel chosen in the interrogation with the answer for the stored rank. If the
// answer for rank 1 is panel 2, a stored rank 1 and panel 2 lead to kJudge; another panel opens
// the tree directly. A nonzero marker overrides both outcomes.
void CRankUpScene::_Decide() {
    const int32_t marker = _Value(kAppearanceMarkerValue);
    const int32_t rank = _Value(kRankValue);
    const int32_t chosen = _Value(kChosenPanelValue);
    // The range test protects the array access that follows it.
    if (rank >= 0 && rank < kRanks && m_AnswerPanels[rank] == chosen) {
        // With a marker set the tree replaces this state below, so the devil is not brought up.
        if (marker == 0) {
            m_Devil.Show(m_Heroine);
        }
        m_State = kJudge;
    } else {
        m_Tree.OpenNow(m_Heroine, m_Level);
        m_State = kTreeShownAtInit;
    }
    // Back from the appearance chapter: the tree at once, and the marker spent.
    if (marker != 0) {
        m_State = kTreeShownAtInit;
        // Cleared so that the next visit is decided by the answer alone.
        _SetValue(kAppearanceMarkerValue, 0);
        m_Tree.OpenNow(m_Heroine, m_Level);
    }
}

// Leaves for the heroine's own chapter. The heard flag and the judgement are not touched here;
// they belong to _EndNormally.
void CRankUpScene::_EndWithAppearance() {
    _SetValue(CGameMainScene::kSubStep, kSubStepChapter);
    if (IsQuestionHeroine(m_Heroine)) {
        _App().GetGameData().SetChapter(kAppearanceChapters[m_Heroine]);
        // One more than the heroine, so that heroine 0 stores 1 and is not mistaken for the 0 that
        // means no marker.
        _SetValue(kAppearanceMarkerValue, m_Heroine + 1);
    }
    m_Music.FadeOut(kMusicFadeMs);
    m_State = kAppeared;
    m_Devil.FadeOut();
    // Called last, once the sub-step, chapter and marker it hands over are written.
    GetOwner()->UpdateStep();
}

void CRankUpScene::_EndNormally() {
    // This value holds an index, not a flag: if it is 3713, value 3713 is set to 1. It comes from
    // the game data, so it is checked before use as an index.
    const int32_t heard = _Value(kHeardSelectorValue);
    if (IsScenarioIndex(heard)) {
        _SetValue(heard, 1);
    }
    // Follows the heard flag, so the judgement already sees this question as heard, and precedes
    // the reading of the truth value below.
    GetOwner()->JudgeRankUp();
    // The level comes from a save: one outside the table has no truth.
    const int64_t truthIndex = int64_t{CGameMainScene::kTruthRevealed} + m_Level;
    if (IsScenarioIndex(truthIndex) && _Value(static_cast<int>(truthIndex)) == 1) {
        // Level 2 leads to chapter 4500 + 200 = 4700. Without a revealed truth no chapter is set
        // and the elapsed-time step follows.
        _App().GetGameData().SetChapter(kTruthChapterBase + kTruthChapterStep * m_Level);
        _SetValue(CGameMainScene::kSubStep, kSubStepChapter);
        _SetValue(CGameMainScene::kSenPlayView, kSenPlayViewAfterTruth);
    } else {
        _SetValue(CGameMainScene::kSubStep, kSubStepElapsedTime);
    }
    m_Music.FadeOut(kMusicFadeMs);
    GetOwner()->UpdateStep();
}
