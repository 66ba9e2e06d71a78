// The hour's passing: its start, its frame by state, its ending and its draw.
#include "game/story/ElapsedTimeScene.h"

#include "engine/base/input/VirtualKey.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/ScreenDraw.h"

using Platform::Gpu::Matrix;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

// Both the number of cells in the level strip and the bound Draw checks before picking one.
constexpr int kLevels = 5;
constexpr int kDigitCount = 10;
constexpr int kPauseFrames = 300;
constexpr int kPointFilter = 1;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Where the story goes when the hours run out, and after the first level's fifteenth hour.
constexpr int32_t kOutOfTimeChapter = 900;
constexpr int32_t kLevelZeroChapter = 50;
// Compared with the count after it has gone down, so the branch is taken when 15 becomes 14.
constexpr int32_t kLevelZeroHours = 14;
constexpr int32_t kToTitle = 3;
constexpr int32_t kToInterrogation = 6;
constexpr int32_t kSubStepChapter = 3;
constexpr int32_t kSubStepNext = 2;

// Wide, so a count a damaged save brings wraps instead of overflowing.
int32_t Added(int32_t value, int32_t delta) {
    // A delta of -1 converts to 0xFFFFFFFF, and adding that modulo 2^32 subtracts one.
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}

} // namespace

CApp& CElapsedTimeScene::_App() {
    return *GetOwner()->GetOwner();
}

// The tests run from high to low, so each needs only its lower bound: 7 gives p000_002, while 2, 0
// and negative counts all fall through to the last picture.
const char* CElapsedTimeScene::RasterPicture(int32_t hoursLeft) {
    if (hoursLeft >= 10) {
        return "obj\\p000_000.bmp";
    }
    if (hoursLeft >= 8) {
        return "obj\\p000_001.bmp";
    }
    if (hoursLeft >= 6) {
        return "obj\\p000_002.bmp";
    }
    if (hoursLeft >= 3) {
        return "obj\\p000_003.bmp";
    }
    return "obj\\p000_004.bmp";
}

void CElapsedTimeScene::Init() {
    m_Bulb.SetOwner(&m_BulbOwner);
    m_Bulb.Load();
    LoadScreenPicture(&m_Band, "obj\\k000_000.bmp");

    // Nothing is written back yet. These two values serve only the display, and _Finish reads the
    // count afresh when it takes the hour off. The rippling picture goes by the old count, so it
    // stays the same while 10 rolls to 9.
    m_OldValue = _App().GetGameData().GetLocalSenarioData(kHoursLeft);
    m_NewValue = Added(m_OldValue, -1);
    m_Raster.Init(RasterPicture(m_OldValue));

    LoadScreenPicture(&m_ClockFace, "obj\\p003_000.bmp");
    LoadScreenPicture(&m_Caption, "obj\\q000_000.bmp");
    LoadScreenPicture(&m_LevelPicture, "obj\\q001_000.bmp");
    // The grid is laid over the picture, so the picture is loaded first; the digits below follow
    // the same order.
    SetCellGrid(m_LevelCells, m_LevelPicture, kLevels, 1);
    LoadScreenPicture(&m_DigitPicture, "obj\\q002_001.bmp");
    SetCellGrid(m_DigitCells, m_DigitPicture, kDigitCount, 1);

    m_SceneState = kStart;
    m_Done = false;
    // Lets the next finish write to the game data again, once for each Init.
    m_Written = false;
    _ResetRoll();
}

void CElapsedTimeScene::Update() {
    if (GetOwner()->IsTransition()) {
        return;
    }
    m_Bulb.Update();
    m_Raster.Update();
    QuonGameSDK4th::Base::Input::CVirtualKey& keys = _App().GetVirtualKey();
    if (keys.IsPush(QuonGameSDK4th::Base::Input::GK_OK) || keys.IsPush(QuonGameSDK4th::Base::Input::GK_NO) ||
        m_Done) {
        _Finish();
        return;
    }
    switch (m_SceneState) {
    case kStart:
        // Hundredths of a degree: the first swing overshoots to 100 degrees in 8 steps, and
        // _StepRoll then brings it to 85, 92 and finally 90. Roll state 1 marks this swing as
        // under way; it first advances in the next update.
        m_RollCounter.Set(0, 10000, 8);
        m_RollState = 1;
        m_Sound.Play(false, 0.0);
        m_SceneState = kRolling;
        break;
    case kRolling:
        // The flag is looked at before the roll moves on, so the pause starts an update after the rest.
        if (m_RollFinished) {
            m_WaitCounter.Set(0, 1, kPauseFrames);
            m_SceneState = kPausing;
        }
        // Once the roll has settled this call changes nothing, so it does no harm in the update
        // that starts the pause.
        _StepRoll();
        break;
    case kPausing:
        if (m_WaitCounter.IsEnd()) {
            m_SceneState = kDone;
            // Only marks the end; _Finish runs in the next update, through the same branch as a
            // key press.
            m_Done = true;
        }
        m_WaitCounter.Next();
        break;
    default:
        break;
    }
}

void CElapsedTimeScene::_Finish() {
    // At 9000 the old digits stand at 90 degrees, edge-on, and the new ones at 0, facing the
    // viewer, so a skip in mid-roll shows the new count at rest.
    m_RollCounter.Set(9000, 9000, 0);
    m_RollState = kRollSettled;
    // A skip leaves the scene finished too, like the end of the pause.
    m_SceneState = kDone;
    m_Done = true;
    // Once written, a finish that finds the story without a transition only runs its step again: the hour
    // must not pass twice.
    if (!m_Written) {
        m_Written = true;
        CGameData& data = _App().GetGameData();
        const int32_t left = Added(data.GetLocalSenarioData(kHoursLeft), -1);
        data.SetLocalSenarioData(kHoursLeft, left);
        data.SetLocalSenarioData(kHour, Added(data.GetLocalSenarioData(kHour), 1));
        // Running out of time is tested first and wins at any level: 1 becomes 0 and leads to
        // chapter 900. At level 0, 15 becoming 14 leads to chapter 50. Any other count leaves the
        // chapter and SEN_PLAYVIEW alone and sets only SubStep.
        if (left <= 0) {
            data.SetChapter(kOutOfTimeChapter);
            data.SetLocalSenarioData(CGameMainScene::kSubStep, kSubStepChapter);
            data.SetLocalSenarioData(CGameMainScene::kSenPlayView, kToTitle);
        } else if (data.GetLocalSenarioData(kLevel) == 0 && left == kLevelZeroHours) {
            data.SetChapter(kLevelZeroChapter);
            data.SetLocalSenarioData(CGameMainScene::kSubStep, kSubStepChapter);
            data.SetLocalSenarioData(CGameMainScene::kSenPlayView, kToInterrogation);
        } else {
            data.SetLocalSenarioData(CGameMainScene::kSubStep, kSubStepNext);
        }
    }
    // Comes after the writes, so the story's step runs with the new SubStep and chapter in place.
    GetOwner()->UpdateStep();
}

void CElapsedTimeScene::Draw() {
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    const float s = static_cast<float>(m_BulbOwner.GetWindowWidth()) / 1280.0f;
    const Matrix screen = ScreenScaling(s);
    m_Bulb.Draw();
    m_Raster.Draw(screen);
    DrawPictureAt(m_ClockFace, screen, 859.0f, 689.0f, kWhite);
    DrawPictureAt(m_Caption, screen, 314.0f, 200.0f, kWhite);
    const int32_t level = _App().GetGameData().GetLocalSenarioData(kLevel);
    // A level outside 0 to 4 has no cell in the strip, so no level is drawn for it.
    if (level >= 0 && level < kLevels) {
        DrawGridCellAt(m_LevelCells, screen, 250.0f, 185.0f, level, kWhite);
    }
    // Takes its angles from the roll counter at each draw, so the jump to 9000 in _Finish shows
    // without a further roll step.
    _DrawRoll(s);
    DrawPictureAt(m_Band, screen, 0.0f, 720.0f, kWhite);
    // The linear filter is for this scene's scaled and turned pictures; point filtering is set
    // again for whatever is drawn next.
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kPointFilter, kPointFilter);
}
