// The step machine: day steps, the ending branch, replayed chapters and the exit from a replay, each picking
// the next sub-scene from MainStep, SubStep and what the talk scripts left in "SEN_TALK" and "SEN_PLAYVIEW".
#include "engine/base/auxiliary/DebugPrint.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/SceneFactory.h"

using namespace QuonGameSDK4th;
using Base::Auxiliary::DebugTrace;
using Base::Auxiliary::ErrorPrint;
using GameLibrary::CGameData;

namespace {

using Factory = CGameMainSceneFactory;

// Global integer of the settings: a chapter talk started from a day or chapter step has ended.
constexpr int kChapterTalkEnded = 2;
// An application scene number for CallScene, not a sub-scene kind; kind 8 in the factory is
// another scene.
constexpr int kSaveScene = 8;
// System integers and strings of the choice scene.
constexpr int kChoiceButtons = 100;
constexpr int kChoiceCaption = 101;
constexpr int kChoiceCount = 130;
// Preset to the number of buttons before the choice scene is requested, one past the last of the
// values 0, 1 and so on, so the following step can tell an untouched result from a pressed button.
constexpr int kChoiceResult = 131;
constexpr int kCaptionColumns = 132;
constexpr int kCaptionRows = 133;
constexpr int kChoiceFirst = 140;
constexpr int kChoiceSecond = 141;
constexpr int kChoiceThird = 142;
constexpr int kChoiceLayout = 150;

constexpr const char* kCaptionPicture = "obj\\t000_000.bmp";
constexpr const char* kTwoButtons = "obj\\a003_001.bmp";
constexpr const char* kEndingButtons = "obj\\t001_000.bmp";

// Apart from the first, these are story levels times 100: _TalkEnd turns level 2 into step 200.
// Level 5 gives 500, which is no longer a day but the first ending chapter.
bool IsDayStep(int32_t step) {
    return step == 1 || step == 100 || step == 200 || step == 300 || step == 400;
}

// Each of these plays a chapter numbered like the step, and its talk end adds 1 to reach the step
// that follows: 500 leads to the choice in 501, 600 to the staff roll in 601.
bool IsEndingChapterStep(int32_t step) {
    switch (step) {
    case 500:
    case 503:
    case 600:
    case 602:
    case 610:
    case 612:
    case 620:
    case 622:
    case 630:
    case 632:
    case 700:
        return true;
    default:
        return false;
    }
}

// The ranges include both ends. These steps start a chapter as the ending steps do, but their talk
// end goes to kLeaveReplayStep instead of the next number.
bool IsReplayStep(int32_t step) {
    return (step >= 5000 && step <= 5029) || (step >= 6000 && step <= 6029) ||
           (step >= 7000 && step <= 7029) || step == 8000 || (step >= 9000 && step <= 9009);
}

} // namespace

void CGameMainScene::UpdateStep() {
    DebugTrace("MainStep:%02d", _Get(kMainStep));
    DebugTrace("SubStep:%03d", _Get(kSubStep));
    DebugTrace("Chapter:%04d", _Get(kChapter));
    // Steps that need no screen follow one another within one frame. A step that returns kContinue
    // must have changed the main step or sub step, or this loop would never end.
    while (_MainStep() == Next::kContinue) {
    }
}

// Steps that play talk share _SubStep, and the switch handles the single actions between them. A
// number without a case, kHaltStep among them, stops without a change, so the story stays where it
// is.
CGameMainScene::Next CGameMainScene::_MainStep() {
    CApp* app = GetOwner();
    CGameData& data = app->GetGameData();
    const int32_t step = _Get(kMainStep);
    if (step == 0) {
        return _SubStep(true, false);
    }
    if (IsDayStep(step)) {
        return _SubStep(false, false);
    }
    if (IsEndingChapterStep(step)) {
        return _SubStep(true, false);
    }
    if (IsReplayStep(step)) {
        return _SubStep(true, true);
    }
    switch (step) {
    case 501:
        data.SetLocalSystemString(kChoiceCaption, kCaptionPicture);
        data.SetLocalSystemData(kCaptionColumns, 4);
        data.SetLocalSystemData(kCaptionRows, 2);
        data.SetLocalSystemString(kChoiceButtons, kTwoButtons);
        data.SetLocalSystemData(kChoiceCount, 2);
        data.SetLocalSystemData(kChoiceResult, 2);
        data.SetLocalSystemData(kChoiceFirst, 0);
        data.SetLocalSystemData(kChoiceSecond, 1);
        data.SetLocalSystemData(kChoiceLayout, 0);
        ChangeSubScene(Factory::kSelectScene, 0, 0);
        // The machine runs again after the choice scene has gone, and then reads its answer in
        // step 502.
        _Set(kMainStep, 502);
        return Next::kStop;
    case 502:
        switch (data.GetLocalSystemData(kChoiceResult)) {
        case 0:
            // The save screen keeps the story suspended underneath.
            app->CallScene(kSaveScene, 30);
            _Set(kMainStep, 503);
            // The loop goes straight on into step 503, so the next chapter is prepared in the same
            // frame in which the save screen is called.
            return Next::kContinue;
        case 1:
            _Set(kMainStep, 503);
            return Next::kContinue;
        // The preset 2 lands here: the machine stops and tests the result again on its next run.
        default:
            return Next::kStop;
        }
    case 504:
        data.SetLocalSystemString(kChoiceCaption, kCaptionPicture);
        data.SetLocalSystemData(kCaptionColumns, 4);
        data.SetLocalSystemData(kCaptionRows, 3);
        data.SetLocalSystemString(kChoiceButtons, kEndingButtons);
        data.SetLocalSystemData(kChoiceCount, 3);
        data.SetLocalSystemData(kChoiceResult, 3);
        data.SetLocalSystemData(kChoiceFirst, 0);
        data.SetLocalSystemData(kChoiceSecond, 1);
        data.SetLocalSystemData(kChoiceThird, 2);
        data.SetLocalSystemData(kChoiceLayout, 1);
        ChangeSubScene(Factory::kSelectScene, 0, 0);
        _Set(kMainStep, 505);
        return Next::kStop;
    case 505: {
        const int32_t route = data.GetLocalSystemData(kChoiceResult);
        // Result 3, the value preset in step 504, is accepted too. Route 2 leads to step 620 and
        // route 3 to step 630.
        if (route < 0 || route > 3) {
            return Next::kStop;
        }
        _Set(kMainStep, 600 + route * 10);
        _Set(kEndingRoute, route);
        return Next::kContinue;
    }
    case 601:
    case 611:
    case 621:
    case 631:
        ChangeSubScene(Factory::kStaffRollScene, 1, 60);
        // 601 goes on to 602, the chapter after the staff roll, and likewise for the other three
        // routes.
        _Set(kMainStep, step + 1);
        return Next::kStop;
    case 603:
    case 613:
    case 623:
    case 633:
        // The main step stays as it is; the application's transition keeps Update from running
        // this step again meanwhile.
        app->JumpScene(CSceneFactory::kJumpToTitleScene, 1, 60);
        return Next::kStop;
    case 701:
        app->JumpScene(CSceneFactory::kJumpToTitleScene, 1, 30);
        data.SetLocalSystemData(kExtraEnds, data.GetLocalSystemData(kExtraEnds) + 1);
        return Next::kStop;
    case kLeaveReplayStep:
        LeavePlayView();
        return Next::kStop;
    default:
        return Next::kStop;
    }
}

// A chapter start runs through sub steps 0, 3 and 4, a day through 0 and 1. The cases that open
// the day, question, rank-up, time, forecast and vote scenes leave the sub step alone, so it has
// to be moved on through the game data or SetSubStep before the machine runs again, or the same
// scene is requested once more.
CGameMainScene::Next CGameMainScene::_SubStep(bool chapterStart, bool leaveReplay) {
    CApp* app = GetOwner();
    CGameData& data = app->GetGameData();
    switch (_Get(kSubStep)) {
    case 0:
        if (chapterStart) {
            // SEN_TALK 1 makes the talk end advance the main step; the 0 set for a day lets
            // SEN_PLAYVIEW choose the next sub step instead, unless a script changes it.
            _Set(kSenTalk, 1);
            data.SetChapter(_Get(kMainStep));
            _Set(kSubStep, 3);
        } else {
            _Set(kSenTalk, 0);
            _Set(kSubStep, 1);
        }
        return Next::kContinue;
    case 1:
        DebugTrace("日数経過");
        ChangeSubScene(Factory::kElapsedDayScene, 1, 30);
        return Next::kStop;
    case 2:
        DebugTrace("尋問内容選択");
        ChangeSubScene(Factory::kQuestionScene, 1, 30);
        return Next::kStop;
    case 3:
        // Section 0 makes StartSectionTalk use the fade for the chapter's opening.
        _Set(kSection, 0);
        data.SetChapter(_Get(kChapter));
        data.SetLocalSystemData(kChapterStarted, 1);
        if (GameLibrary::CTalkManager* talk = app->GetTalkManager()) {
            talk->SetSkipMode(false);
            talk->SetAutoMode(false);
            talk->GetCommentManager()->ClearComments();
        }
        _Set(kSubStep, 4);
        return Next::kContinue;
    case 4:
        // Reached again after each section's talk scene. At the chapter's end the call does
        // nothing, which is why the flag is tested again below to go on to _TalkEnd.
        StartSectionTalk(m_TalkFadeLength);
        if (!data.IsChapterEnd()) {
            return Next::kStop;
        }
        return _TalkEnd(leaveReplay);
    case 5:
        ChangeSubScene(Factory::kRankUpScene, 1, 30);
        return Next::kStop;
    case 6:
        DebugTrace("時間経過");
        ChangeSubScene(Factory::kElapsedTimeScene, 1, 30);
        return Next::kStop;
    case 8:
        DebugTrace("予想画面");
        ChangeSubScene(Factory::kForecastScene, 1, 30);
        return Next::kStop;
    case 9:
        DebugTrace("投票画面");
        ChangeSubScene(Factory::kVoteScene, 1, 30);
        return Next::kStop;
    case 10:
        data.SetLocalSystemData(kCaptionRows, _Get(kTruthRevealed) >= 1 ? 1 : 0);
        data.SetLocalSystemString(kChoiceCaption, kCaptionPicture);
        data.SetLocalSystemData(kCaptionColumns, 4);
        data.SetLocalSystemString(kChoiceButtons, kTwoButtons);
        data.SetLocalSystemData(kChoiceCount, 2);
        data.SetLocalSystemData(kChoiceResult, 2);
        data.SetLocalSystemData(kChoiceFirst, 0);
        data.SetLocalSystemData(kChoiceSecond, 1);
        // Moved on before the scene is requested, so the next run reads the answer instead of
        // asking again.
        _Set(kSubStep, 11);
        ChangeSubScene(Factory::kSelectScene, 0, 0);
        return Next::kStop;
    case 11:
        switch (data.GetLocalSystemData(kChoiceResult)) {
        case 0:
            return _EndingAnswer(4510, 10);
        case 1:
            return _EndingAnswer(4520, 20);
        // The preset 2 means no answer yet, so the machine waits here.
        default:
            return Next::kStop;
        }
    default:
        // A step no sub-scene leads to: the story halts.
        _Set(kMainStep, kHaltStep);
        return Next::kStop;
    }
}

// With the first truth revealed, SEN_PLAYVIEW changes from 6 to 5 and the true-ending mark is set;
// unless a script alters them, the talk end then leads to the forecast. Otherwise the 6 stays and
// the talk end leads to the questions. Sub step 3 starts the chosen chapter from its first
// section.
CGameMainScene::Next CGameMainScene::_EndingAnswer(int32_t chapterIfTruth, int32_t chapterOtherwise) {
    CGameData& data = GetOwner()->GetGameData();
    if (_Get(kTruthRevealed) >= 1) {
        data.SetChapter(chapterIfTruth);
        _Set(kTrueEnding, 1);
        _Set(kSenPlayView, 5);
    } else {
        data.SetChapter(chapterOtherwise);
    }
    _Set(kSubStep, 3);
    return Next::kContinue;
}

// The chapter's last section has ended.
CGameMainScene::Next CGameMainScene::_TalkEnd(bool leaveReplay) {
    CApp* app = GetOwner();
    const int32_t senTalk = _Get(kSenTalk);
    DebugTrace("SEN_TALK:%02d", senTalk);
    // The chapter was a step of its own. The sub step returns to 0 so the next main step begins
    // afresh: 503 goes on to 504, while a replay goes to 9999 and leaves.
    if (senTalk != 0) {
        _Set(kSubStep, 0);
        app->GetConfigData().SetGlobalData(kChapterTalkEnded, 1);
        _Set(kSenTalk, 0);
        _Set(kMainStep, leaveReplay ? kLeaveReplayStep : _Get(kMainStep) + 1);
        return Next::kContinue;
    }
    const int32_t playView = _Get(kSenPlayView);
    DebugTrace("SEN_PLAYVIEW:%02d", playView);
    switch (playView) {
    case 0:
        _Set(kSubStep, 5);
        return Next::kContinue;
    case 1:
        // The forecast comes next if its flag is set, otherwise the questions. SEN_PLAYVIEW is
        // used up here so that it does not decide the next talk end as well.
        _Set(kSubStep, _Get(kForecastAfterTalk) != 0 ? 8 : 2);
        _Set(kSenPlayView, 0);
        return Next::kContinue;
    case 2:
        _Set(kSubStep, 0);
        // A new story level begins with the default fade again, whatever SetTalkFadeLength had
        // set.
        m_TalkFadeLength = 30;
        {
            // Wide, so a level a damaged save brings wraps instead of overflowing.
            const int64_t level = int64_t{_Get(kStoryLevel)} + 1;
            _Set(kStoryLevel, static_cast<int32_t>(level));
            // Level 1 becomes 2 and gives step 200; level 4 becomes 5 and gives step 500, where
            // the ending begins.
            _Set(kMainStep, static_cast<int32_t>(level * 100));
        }
        return Next::kContinue;
    case 3:
        _Set(kSubStep, 0);
        app->JumpScene(CSceneFactory::kJumpToTitleScene, 1, 30);
        return Next::kStop;
    case 4:
        if (_Get(kDay) == 1) {
            _Set(kSubStep, 10);
            // Set ahead for the talk that follows the choice: its end then takes case 6 and goes
            // to the questions, unless _EndingAnswer replaces the value with 5.
            _Set(kSenPlayView, 6);
        } else {
            _Set(kSubStep, 2);
            _Set(kSenPlayView, 0);
        }
        return Next::kContinue;
    case 5:
        _Set(kTreeOpen, 0);
        // The true-ending mark keeps day 1 from asking the same choice again after _EndingAnswer
        // has sent the story through its chapter; the forecast follows instead.
        if (_Get(kDay) == 1 && _Get(kTrueEnding) != 1) {
            _Set(kSubStep, 10);
            _Set(kSenPlayView, 6);
        } else {
            _Set(kSubStep, 8);
            _Set(kSenPlayView, 0);
        }
        return Next::kContinue;
    case 6:
        _Set(kSubStep, 2);
        _Set(kSenPlayView, 0);
        return Next::kContinue;
    default:
        // Nothing would change before the same dispatch came round again: the machine waits instead of
        // spinning.
        ErrorPrint("CGameMainScene: \"SEN_PLAYVIEW\" %d has no step; the story waits", playView);
        return Next::kStop;
    }
}
