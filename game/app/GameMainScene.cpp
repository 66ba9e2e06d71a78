// The story scene: construction, Init by mode, the frame, the sub-scene changes, the resumes and the end of a
// replayed chapter.
#include "game/app/GameMainScene.h"

#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "game/app/App.h"

#include <cstdint>

using namespace QuonGameSDK4th;
using GameLibrary::CConfigData;
using GameLibrary::CGameData;
using GameLibrary::CTalkManager;

namespace {

// Runs the story by giving the screen to one sub-scene at a time and choosing the next when none
// is left. The constructor ties the factories to the nested control, and Init then counts the
// scene and prepares the game data and talk managers by mode. Each frame Update runs the control;
// once that is empty and no transition is under way, the step machine reads its position from the
// application's first game data and requests a sub-scene. Because the position lives in that data,
// code that clears, loads or copies it has to run before code that sets a step.
constexpr uint32_t kBlack = 0xFF000000;
// Global integers and configuration entries of the settings.
constexpr int kResumeFlagBase = 100;
constexpr int kPlayViewRunning = 201;
constexpr int kPlayViewStep = 202;
constexpr int kStopAfterLeaving = 14;
constexpr int kPlayViewSelection = 41;
constexpr int kPlayViewSelectionOffset = 100;
// System integer of the second game data cleared by the resume at the last choice.
constexpr int kSelectionMark = 90;

// A null manager is passed over, so callers hand in whatever the application returns without
// testing it first.
void SkipAndAutoOff(CTalkManager* talk) {
    if (talk != nullptr) {
        talk->SetSkipMode(false);
        talk->SetAutoMode(false);
    }
}

void ClearComments(CTalkManager* talk) {
    if (talk != nullptr) {
        talk->GetCommentManager()->ClearComments();
    }
}

void ResetTalk(CTalkManager* talk) {
    if (talk != nullptr) {
        // The modes are switched off after the reset, so both end up off whatever state the reset
        // leaves them in.
        talk->Reset();
        SkipAndAutoOff(talk);
    }
}

// Released buttons, rebuilt, and no show or hide waiting, as a fresh manager has it.
void ResetMessageWindow(CTalkManager& talk) {
    GameLibrary::CTalkMessageManager& messages = *talk.GetMessageManager();
    for (int slot = 0; slot < GameLibrary::CTalkMsgWinTask::kButtonCount; ++slot) {
        messages.GetWinTask().GetButton(slot)->PushUp();
    }
    messages.Refresh();
    // Cleared after the rebuild, so a show or hide requested earlier does not act on the window
    // set visible below.
    messages.m_WindowRequest = GameLibrary::CTalkMessageManager::kWindowNone;
    messages.m_TextRequest = GameLibrary::CTalkMessageManager::kTextNone;
    talk.m_WindowVisible = true;
}

// The screen that saved the state hid the window before it was called; the story goes on with it shown.
void RestoreTalk(CTalkManager* talk, const CGameData& data) {
    if (talk != nullptr) {
        talk->RestoreData(data.GetTalkManagerData());
        // CopyTalkState stored the count in its own scenario integer, so it is put back separately
        // from the manager's data.
        talk->GetCommandControl()->m_ClickCount = data.GetLocalSenarioData(CGameMainScene::kClickCount);
        talk->m_WindowVisible = true;
    }
}

} // namespace

// Init tests the modes in a fixed order: playView wins over restoreSelection, and that over
// restore. The other two flags count there just for a new game, where extra wins over skipTitle.
CGameMainScene::CGameMainScene(bool playView, bool restore, bool restoreSelection, bool skipTitle, bool extra)
    : m_PlayView(playView), m_Restore(restore), m_RestoreSelection(restoreSelection), m_SkipTitle(skipTitle),
      m_Extra(extra) {
    // Both factories are members declared before the control, so they are still alive while the
    // control is being destroyed.
    m_SceneTaskControl.m_pFactory = &m_Factory;
    m_SceneTaskControl.GetTaskControl().SetTrans3DFactory(&m_TransFactory);
}

CGameMainScene::~CGameMainScene() {
    CApp* app = GetOwner();
    if (app == nullptr) {
        return;
    }
    // Without Init no counter went up, so none may go down. m_PlayView never changes after
    // construction in this code and picks the same counter that was raised.
    if (m_Counted) {
        if (m_PlayView) {
            --app->m_PlayViewGameMainCount;
            app->GetConfigData().SetGlobalData(kPlayViewRunning, 0);
        } else {
            --app->m_GameMainCount;
        }
    }
    // A play view does not register itself, and another scene may have registered since, so the
    // pointer is cleared just when it still names this scene.
    if (app->GetGameMainScene() == this) {
        app->SetGameMainScene(nullptr);
    }
}

void CGameMainScene::Init() {
    CApp* app = GetOwner();
    if (!m_PlayView) {
        app->SetGameMainScene(this);
        ++app->m_GameMainCount;
    }
    m_Counted = true;
    if (m_PlayView) {
        _InitPlayView();
    } else if (m_RestoreSelection) {
        ResumeSavedSelection();
        // Comes after the resume, because the restored talk state could otherwise bring skip or
        // auto mode back.
        SkipAndAutoOff(app->GetTalkManager());
    } else if (m_Restore) {
        _InitRestore();
    } else {
        _InitNewGame();
    }
}

// Starts a replay on emptied game data. Both talk managers are reset, although the replay talks
// through the play view's own; RestoreAfterPlayView later refills the main one from file.
void CGameMainScene::_InitPlayView() {
    CApp* app = GetOwner();
    ResetTalk(app->GetTalkManager());
    if (CTalkManager* playView = app->GetPlayViewTalkManager()) {
        ResetTalk(playView);
        ResetMessageWindow(*playView);
        ClearComments(playView);
    }
    app->GetGameData().Clear();
    app->GetSelectionGameData().Clear();
    // Read from the settings because the game data has just been cleared. A stored 5003, for
    // example, is a replay step: its chapter plays and the machine then goes to the leaving step.
    _Set(kMainStep, app->GetConfigData().GetGlobalData(kPlayViewStep));
    _Set(kSubStep, 0);
    app->GetGameData().SetLocalSystemData(kChapterStarted, 1);
    ++app->m_PlayViewGameMainCount;
}

void CGameMainScene::_InitRestore() {
    CTalkManager* talk = GetOwner()->GetTalkManager();
    ClearComments(talk);
    ResumeSavedPosition();
    SkipAndAutoOff(talk);
    // Section and main step are read before SetChapter and written back after it, so selecting the
    // chapter cannot move the story away from its saved place.
    const int32_t section = _Get(kSection);
    const int32_t mainStep = _Get(kMainStep);
    GetOwner()->GetGameData().SetChapter(_Get(kChapter));
    _Set(kSection, section);
    _Set(kMainStep, mainStep);
}

// A new game, with or without the title skipped, and the extra story.
void CGameMainScene::_InitNewGame() {
    CApp* app = GetOwner();
    app->GetGameData().Clear();
    app->GetSelectionGameData().Clear();
    ResetTalk(app->GetTalkManager());
    if (m_Extra) {
        // Step 700 plays a chapter of the same number; when its talk ends, step 701 counts the
        // ending and leaves for the title.
        _Set(kMainStep, 700);
        return;
    }
    _Set(kDay, 0);
    // Step 1 is a day step and begins with the elapsed-day scene. Otherwise the main step stays as
    // Clear left it; from step 0 the machine plays chapter 0 first and moves to step 1 at its end.
    if (m_SkipTitle) {
        _Set(kMainStep, 1);
        _Set(kChapter, 1);
    } else {
        _Set(kChapter, 0);
    }
}

void CGameMainScene::Update() {
    m_SceneTaskControl.Update();
    // Tested after the control's update, so a sub-scene that leaves the control empty in this
    // frame can be followed in the same frame.
    if (m_SceneTaskControl.GetTaskControl().IsEmpty() && !IsTransition()) {
        UpdateStep();
    }
}

void CGameMainScene::Draw() {
    GetOwner()->GetDrawFrame().Clear(kBlack);
    m_SceneTaskControl.Draw();
}

void CGameMainScene::SetSubStep(int32_t value) {
    _Set(kSubStep, value);
}

// Records the kind before jumping. The resumes call _JumpSubScene directly instead, since the kind
// they use comes from the record itself.
void CGameMainScene::ChangeSubScene(int kind, int type, int frames) {
    GetOwner()->GetGameData().SetLocalSystemData(kSubSceneKind, kind);
    _JumpSubScene(kind, type, frames);
}

void CGameMainScene::PlaySectionScript(const std::string& script, int type, int frames) {
    CApp* app = GetOwner();
    int kind = CGameMainSceneFactory::kTalkScene;
    CTalkManager* talk = app->GetTalkManager();
    if (m_PlayView) {
        kind = CGameMainSceneFactory::kPlayViewTalkScene;
        talk = app->GetPlayViewTalkManager();
    }
    // The talk scene ends at once on a script that did not load, and the story goes on past the section.
    if (talk && !talk->PlayScript(script) && !script.empty()) {
        Base::Auxiliary::ErrorPrint(
            "CGameMainScene::PlaySectionScript() %sを読み込めないため、このセクションを飛ばします",
            script.c_str());
    }
    ChangeSubScene(kind, type, frames);
}

void CGameMainScene::StartSectionTalk(int frames) {
    const CGameData& data = GetOwner()->GetGameData();
    if (data.IsChapterEnd()) {
        return;
    }
    // Later sections follow with type 0 and no frames, so the sections of one chapter run on
    // without a fade between them.
    if (_Get(kSection) == 0) {
        PlaySectionScript(data.GetSectionFile(), 1, frames);
    } else {
        PlaySectionScript(data.GetSectionFile(), 0, 0);
    }
}

bool CGameMainScene::IsTransition() {
    return m_SceneTaskControl.IsTransition() || GetOwner()->IsTransition();
}

void CGameMainScene::CopyTalkState() {
    CTalkManager* talk = GetOwner()->GetTalkManager();
    if (talk == nullptr) {
        return;
    }
    CGameData& data = GetOwner()->GetGameData();
    data.GetTalkManagerData() = talk->CaptureData();
    // A negative click count is stored as 0.
    const int clicks = talk->GetCommandControl()->m_ClickCount;
    data.SetLocalSenarioData(kClickCount, clicks < 0 ? 0 : clicks);
}

// The talk state goes back before the jump, so the sub-scene is requested with it in place. For a
// saved kind of 0 no sub-scene is built, and the step machine goes on from the saved steps.
void CGameMainScene::ResumeSavedPosition() {
    CGameData& data = GetOwner()->GetGameData();
    _SetResumeFlag(data.GetLocalSystemData(kResumeFlag));
    RestoreTalk(GetOwner()->GetTalkManager(), data);
    _JumpSubScene(data.GetLocalSystemData(kSubSceneKind), 0, 0);
}

void CGameMainScene::ResumeSavedSelection() {
    CGameData& data = GetOwner()->GetGameData();
    CGameData& selection = GetOwner()->GetSelectionGameData();
    data = selection;
    _SetResumeFlag(data.GetLocalSystemData(kResumeFlag));
    if (CTalkManager* talk = GetOwner()->GetTalkManager()) {
        talk->RestoreData(selection.GetTalkManagerData());
    }
    _JumpSubScene(selection.GetLocalSystemData(kSubSceneKind), 0, 0);
    // The second copy replaces whatever the talk restore or the jump may have written to the first
    // game data.
    data = selection;
    // These two lines change the second game data alone; placed after the last copy, they do not
    // reach the first.
    selection.SetSaved(false);
    selection.SetLocalSystemData(kSelectionMark, 0);
}

void CGameMainScene::LeavePlayView() {
    // The story's data is put back before the calling scene takes over again.
    RestoreAfterPlayView();
    GetOwner()->ReturnScene();
}

void CGameMainScene::RestoreAfterPlayView() {
    CApp* app = GetOwner();
    CConfigData& config = app->GetConfigData();
    config.SetConfigData(kStopAfterLeaving, 1);
    // A data directory ending in a backslash would put two in front of "save"; the helper
    // collapses them.
    const std::string folder =
        Base::Auxiliary::CollapseBackslashes(Base::AppFrame::GetUserDataDirectory() + "\\save");
    CGameData& data = app->GetGameData();
    data.Load(Base::Auxiliary::FormatString("%s\\play_view.sav", folder.c_str()));
    app->GetSelectionGameData().Load(Base::Auxiliary::FormatString("%s\\play_view2.sav", folder.c_str()));
    RestoreTalk(app->GetTalkManager(), data);
    // Kept across SetChapter for the same reason as in _InitRestore.
    const int32_t section = _Get(kSection);
    data.SetChapter(_Get(kChapter));
    _Set(kSection, section);
    if (CTalkManager* playView = app->GetPlayViewTalkManager()) {
        playView->Reset();
    }
    // Takes the offset off, so 103 becomes 3. Each call subtracts again, so this must run once per
    // replay.
    config.SetConfigData(kPlayViewSelection,
                         config.GetConfigData(kPlayViewSelection) - kPlayViewSelectionOffset);
}

void CGameMainScene::_SetResumeFlag(int32_t n) {
    // Added in 64 bits, so an extreme n cannot overflow before the range test. An n of 5 sets
    // global integer 105, and an n of -101 is the first below the block.
    const int64_t index = int64_t{kResumeFlagBase} + n;
    if (index < 0 || index >= CConfigData::kGlobalDataCount) {
        Base::Auxiliary::ErrorPrint("CGameMainScene: resume flag %d lies outside the global integers", n);
        return;
    }
    GetOwner()->GetConfigData().SetGlobalData(static_cast<int>(index), 1);
}

void CGameMainScene::_JumpSubScene(int kind, int type, int frames) {
    m_SceneTaskControl.JumpScene(kind);
    m_SceneTaskControl.SetTransition(type, frames);
}

int32_t CGameMainScene::_Get(int index) {
    return GetOwner()->GetGameData().GetLocalSenarioData(index);
}

void CGameMainScene::_Set(int index, int32_t value) {
    GetOwner()->GetGameData().SetLocalSenarioData(index, value);
}
