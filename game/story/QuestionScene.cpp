// The interrogation's loading, heroine selection, lock table, answer voices and window change.
#include "game/story/QuestionScene.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/ScreenDraw.h"
#include "game/app/SoundLevels.h"
#include "game/app/TemporaryData.h"
#include "game/story/QuestionFile.h"

#include <string>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using QuonGameSDK4th::Base::Auxiliary::FormatString;

namespace {

// Sets up the interrogation from the game's local scenario values and handles the changes of
// heroine. Init registers for window changes, then _Load builds pictures and buttons, reads level
// and day, chooses a first heroine and hands her to _SelectHeroine, which loads her questions and
// voices. Rank and lock state are looked up through m_Heroine, m_Level and m_Rank, so these must
// be set in that order before the methods that read them. A window change saves a snapshot and
// drops the panels.
constexpr int kStateRows = 5;
constexpr const char* kMusic = "bgm\\bgm02.ogg";
constexpr const char* kClosingSound = "se\\se_662b.ogg";
// Local scenario values.
constexpr int kDayValue = 2000;
constexpr int kHourValue = 2001;
constexpr int kRemainingValue = 2002;
constexpr int kLevelValue = 2003;
// One rank per heroine and level, at base + 5 * heroine + level: heroine 2 at level 4 is 2005 + 10
// + 4 = 2019.
constexpr int kRankBase = 2005;
constexpr int kSelectorValue = 2030;
constexpr int kStartedValue = 2060;
constexpr int kLastHeroineValue = 2080;
constexpr int kTreeOpenValue = 2085;
constexpr int kTreePlaceValue = 2086;
constexpr int kStoryBranchValue = 2120;
// Added to the heroine's index, this gives the configuration entry that multiplies her voice
// level.
constexpr int kVoiceSwitchBase = 100;

struct LockRow {
    int32_t level;
    int32_t heroine;
    int32_t rank;
    // Locked while any of these heard flags is 0; 0 ends the list.
    int32_t flags[2];
};
// The flags use the numbering of _LoadQuestion, 3000 + 500 * heroine + 100 * level + 10 * rank +
// panel. In the first row 3520 is heroine 1, level 0, rank 2, panel 0: until that question is
// heard, heroine 0 stays locked at rank 2 of level 0. A row with two flags needs both heard.
constexpr LockRow kLockTable[] = {
    {0, 0, 2, {3520, 0}}, {0, 1, 2, {4020, 0}}, {0, 2, 1, {3500, 0}},    {1, 0, 0, {3611, 0}},
    {1, 0, 1, {4121, 0}}, {1, 1, 2, {3122, 0}}, {2, 0, 1, {3700, 0}},    {2, 0, 2, {4222, 0}},
    {2, 1, 1, {4210, 0}}, {2, 1, 2, {4222, 0}}, {2, 2, 1, {3211, 0}},    {3, 0, 2, {4311, 0}},
    {3, 1, 1, {3321, 4311}}, {3, 1, 2, {4320, 0}}, {3, 2, 1, {3312, 0}}, {4, 0, 2, {4402, 0}},
    {4, 1, 0, {3401, 0}}, {4, 2, 1, {3411, 0}},
};

// Level down, heroine across.
constexpr const char* kAnswerVoices[CQuestionScene::kLevels][CQuestionScene::kHeroines] = {
    {"voice\\kln5_0051.ogg", "voice\\tvl5_0050.ogg", "voice\\psr5_0044.ogg"},
    {"voice\\kln5_0052.ogg", "voice\\tvl5_0051.ogg", "voice\\psr5_0045.ogg"},
    {"voice\\kln5_0053.ogg", "voice\\tvl5_0052.ogg", "voice\\psr5_0046.ogg"},
    {"voice\\kln5_0054.ogg", "voice\\tvl5_0053.ogg", "voice\\psr5_0047.ogg"},
    {"voice\\kln5_0055.ogg", "voice\\tvl5_0054.ogg", "voice\\psr5_0048.ogg"},
};

// The heroines tried in turn, by the last heroine; any other value takes heroine 0's order.
constexpr int32_t kCandidates[CQuestionScene::kHeroines][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};

struct Place {
    float x;
    float y;
};
constexpr Place kTreeButtonPlace{12, 581};

// Released while pushed, never hit while pushed, the hit rectangle the cell at the scale.
void PlaceButton(QuonGameSDK4th::GameBase::CButton& button, float x, float y, float s) {
    button.SetAutoPushUp(false);
    button.SetEnableIntersect(true);
    button.SetEnablePushIntersect(false);
    const int left = static_cast<int>(x * s);
    const int top = static_cast<int>(y * s);
    int w = 0;
    int h = 0;
    // The size comes from the button itself, so Create has to run before this helper.
    button.GetSize(&w, &h);
    button.SetPos(left, top);
    button.SetRect(left, top, left + static_cast<int>(static_cast<float>(w) * s),
                   top + static_cast<int>(static_cast<float>(h) * s));
}

} // namespace

// The scene may be destroyed without Init having run, so it leaves the listener list only if it
// joined it. Panels and confirmation window may already be gone after a window change; clearing
// them again changes nothing.
CQuestionScene::~CQuestionScene() {
    _ClearPanels();
    m_Confirmation.reset();
    if (m_Listening) {
        CChangeWindowManager::GetInstance()->RemoveListener(this);
    }
}

// Goes through the owner's owner, so the scene must be attached before Init or any method that
// needs the scale or a scenario value.
CApp& CQuestionScene::_App() {
    return *GetOwner()->GetOwner();
}

// Taken from the width alone: a screen 1920 wide gives 1.5.
float CQuestionScene::_Scale() {
    return static_cast<float>(_App().GetConfigData().GetScreenWidth()) / 1280.0f;
}

int32_t CQuestionScene::_Value(int index) {
    return _App().GetGameData().GetLocalSenarioData(index);
}

void CQuestionScene::_SetValue(int index, int32_t value) {
    _App().GetGameData().SetLocalSenarioData(index, value);
}

void CQuestionScene::Init() {
    CChangeWindowManager::GetInstance()->AddListener(this);
    m_Listening = true;
    _Load();
    CApp& app = _App();
    app.GetBgm().Load(kMusic);
    app.GetBgm().SetVolumeLevel(BgmLevel(app.GetConfigData()));
    app.GetBgm().Play(true, 0.0);
    app.GetConfigData().SetSoundHeard(kMusic);
    m_EndingPhase = kNoEnding;
}

void CQuestionScene::Refresh() {
    m_TreeManager.Refresh();
    m_MenuBar.Refresh();
}

void CQuestionScene::_Load() {
    CApp& app = _App();
    const float s = _Scale();
    // Created before the menu bar is set up, because the bar is handed a plain pointer to it.
    m_Confirmation = std::make_unique<CConfirmationWindow>(&app);
    _SetValue(kSelectorValue, 0);
    _SetValue(kStoryBranchValue, 0);
    _LoadPictures();
    _CreateButtons(s);

    m_MenuBar.SetOwner(&app);
    m_MenuBar.Init();
    m_MenuBar.SetConfirmationWindow(m_Confirmation.get());
    m_Tree.SetOwner(&app);
    m_Tree.Reset();

    m_Level = _Value(kLevelValue);
    m_Day = _Value(kDayValue);
    m_Hour = _Value(kHourValue);
    m_Remaining = _Value(kRemainingValue);
    // Day n stands for level n - 1 here: day 3 and heroine 1 read 2005 + 5 + 2 = 2012. A day
    // outside 1 to 5 would index past the heroine's own five ranks, so it disables nobody.
    if (m_Day >= 1 && m_Day <= 5) {
        for (int h = 0; h < kHeroines; ++h) {
            if (_Value(kRankBase + 5 * h + m_Day - 1) > 2) {
                m_HeroineButtons[h].Disable();
            }
        }
    }
    // Needs m_Level, since both the rank and the lock test depend on it.
    _ChooseFirstHeroine();
    // For an unknown level the two header figures keep their earlier values, 0 in a new scene.
    if (IsQuestionLevel(m_Level)) {
        const QuestionCase questionCase = QuestionCaseOf(m_Level);
        m_CaseNumber = questionCase.number;
        m_CaseFigure = questionCase.figure;
    }

    m_MindVoice.SetOwner(&app);
    m_Devil.SetOwner(&app);
    m_Devil.SetSinglePicture(true);
    m_Devil.SetPicture(m_Heroine);
    m_Devil.SetShown(true);
    m_Devil.SetFading(false);
    // Comes after the buttons exist and the mind voice has its owner, as it uses both.
    _SelectHeroine(m_Heroine);

    m_Fade.Set(255, 255, 0);
    _SetValue(kStartedValue, 0);
    // A tree recorded as open is opened again at the stored heroine and place.
    if (_Value(kTreeOpenValue) == 1) {
        m_Tree.OpenNow(_Value(kLastHeroineValue), _Value(kTreePlaceValue));
    }
    m_EndingStarted = false;
}

void CQuestionScene::_LoadPictures() {
    for (int n = 0; n < 3; ++n) {
        static constexpr const char* kNames[] = {"obj\\l000_000.bmp", "obj\\l000_002.bmp",
                                                 "obj\\l000_003.bmp"};
        LoadScreenPicture(&m_Backgrounds[n], kNames[n]);
    }
    m_Raster.Init("obj\\l000_001.bmp");
    LoadScreenPicture(&m_Band, "obj\\k000_000.bmp");
    LoadScreenPicture(&m_Headers[0], "obj\\o000_002.bmp");
    LoadScreenPicture(&m_Headers[1], "obj\\o000_001.bmp");
    LoadScreenPicture(&m_Digits, "obj\\o000_000.bmp");
    SetCellGrid(m_DigitGrid, m_Digits, 10, 1);
    LoadScreenPicture(&m_HoursFrame, "obj\\l001_000.bmp");
    LoadScreenPicture(&m_LevelCells, "obj\\l001_001.bmp");
    SetCellGrid(m_LevelGrid, m_LevelCells, 5, 1);
    LoadScreenPicture(&m_CaseFrame, "obj\\l002_000.bmp");
    LoadScreenPicture(&m_CaseDigits, "obj\\l002_001.bmp");
    SetCellGrid(m_CaseGrid, m_CaseDigits, 10, 1);
    LoadScreenPicture(&m_StatusFrame, "obj\\l002_002.bmp");
    LoadScreenPicture(&m_ChartPictures[0], "obj\\l003_000.bmp");
    LoadScreenPicture(&m_ChartPictures[1], "obj\\l003_001.bmp");
    LoadScreenPicture(&m_ChartCells, "obj\\l003_002.bmp");
    SetCellGrid(m_ChartGrid, m_ChartCells, 5, 1);
    LoadScreenPicture(&m_AnswerMarker, "obj\\l003_003.bmp");
    LoadScreenPicture(&m_HeardMark, "obj\\l003_006.bmp");
    LoadScreenPicture(&m_TreeBar, "obj\\l004_001.bmp");
    LoadScreenPicture(&m_Footers[0], "obj\\l005_000.bmp");
    LoadScreenPicture(&m_Footers[1], "obj\\l005_001.bmp");
    LoadScreenPicture(&m_Footers[2], "obj\\l005_002.bmp");
    // The first footer is not divided, so each grid index is one below its picture's.
    SetCellGrid(m_FooterGrids[0], m_Footers[1], 5, 1);
    SetCellGrid(m_FooterGrids[1], m_Footers[2], 5, 1);
}

void CQuestionScene::_CreateButtons(float s) {
    CApp& app = _App();
    LoadScreenPicture(&m_HeroineImage, "obj\\l002_003.bmp");
    for (int i = 0; i < kHeroines; ++i) {
        QuonGameSDK4th::GameBase::CButton& button = m_HeroineButtons[i];
        // All heroines share one picture: column i is the heroine, rows 0 to 4 are the button's
        // states.
        button.Create(&m_HeroineImage, 3, kStateRows, i, 0, i, 1, i, 2, i, 3, i, 4);
        PlaceButton(button, static_cast<float>(752 + 118 * i), 50.0f, s);
        m_HeroineManager.AddButton(&button);
    }
    LoadScreenPicture(&m_TreeImage, "obj\\l004_000.bmp");
    m_TreeButton.Create(&m_TreeImage, 1, kStateRows, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4);
    PlaceButton(m_TreeButton, kTreeButtonPlace.x, kTreeButtonPlace.y, s);
    m_TreeManager.AddButton(&m_TreeButton);
    for (CButtonManager* manager : {&m_HeroineManager, &m_TreeManager}) {
        manager->SetOwner(&app);
        manager->ShowNow();
    }
}

// Tries the last heroine first and takes the first one who is neither finished nor locked. The
// third candidate is taken untested, so there is always a choice. With last = 1 and heroine 1
// finished, heroine 0 is tested next, and heroine 2 follows if she fails too.
void CQuestionScene::_ChooseFirstHeroine() {
    const int32_t last = _Value(kLastHeroineValue);
    const int32_t* order = kCandidates[last >= 0 && last < kHeroines ? last : 0];
    for (int n = 0; n < 2; ++n) {
        m_Heroine = order[n];
        // Repeated for each candidate because _IsLocked compares the table with m_Rank, which must
        // be this candidate's rank.
        _LoadRank();
        if (m_Rank < kFinishedRank && !_IsLocked(order[n])) {
            return;
        }
    }
    m_Heroine = order[2];
    _LoadRank();
}

// The order matters: _LoadQuestion reads the rank through m_Heroine, and the mind voice then needs
// that new rank. It is passed h + 1 because its lines number heroines from 1.
void CQuestionScene::_SelectHeroine(int32_t h) {
    m_Heroine = h;
    _LoadQuestion(h);
    m_MindVoice.Load(h + 1, m_Level, m_Rank, 0);
    _PushHeroineButtons();
}

// Makes the buttons act as a group with one pushed. They do not rise by themselves, as PlaceButton
// turned that off, so the others are raised here. A disabled button is left alone, even the
// current heroine's.
void CQuestionScene::_PushHeroineButtons() {
    for (int i = 0; i < kHeroines; ++i) {
        QuonGameSDK4th::GameBase::CButton& button = m_HeroineButtons[i];
        if (button.IsDisable()) {
            continue;
        }
        if (i == m_Heroine) {
            button.PushDown();
        } else {
            button.PushUp();
        }
    }
}

void CQuestionScene::_LoadRank() {
    m_Rank = _Value(kRankBase + 5 * m_Heroine + m_Level);
}

// m_Rank must be the rank of heroine x when this is called. One unheard flag is enough to lock.
// The table has no rank above 2, so a finished heroine is never locked.
bool CQuestionScene::_IsLocked(int32_t x) {
    for (const LockRow& row : kLockTable) {
        if (row.level != m_Level || row.heroine != x || row.rank != m_Rank) {
            continue;
        }
        for (const int32_t flag : row.flags) {
            if (flag != 0 && _Value(flag) == 0) {
                return true;
            }
        }
    }
    return false;
}

void CQuestionScene::_PlayAnswerVoice(int32_t h) {
    // Set before the early return, so the ending phase begins even when a tree node was chosen and
    // no voice plays.
    m_EndingPhase = 0;
    if (m_Tree.IsNodeChosen()) {
        return;
    }
    const auto& config = _App().GetConfigData();
    // A level or heroine from a damaged save has no voice.
    if (m_Level >= 0 && m_Level < kLevels && h >= 0 && h < kHeroines) {
        m_Voice.Load(kAnswerVoices[m_Level][h]);
        // The heroine's entry is a factor: 0 brings her voice to level 0, 1 leaves the general
        // voice level as it is.
        m_Voice.SetVolumeLevel(config.GetConfigData(kVoiceSwitchBase + h) * VoiceLevel(config));
        m_Voice.Play(false, 0.0);
    }
    m_Effect.Play(false, 0.0);
    // Loaded and set to its level here but not started.
    m_Closing.Load(kClosingSound);
    m_Closing.SetVolumeLevel(SoundEffectLevel(config));
}

void CQuestionScene::OnBeforeChange() {
    // The snapshot is written first, while the scene is still whole. The menu bar then loses its
    // pointer before the window it points to is destroyed.
    SaveTemporaryData(_App(), GetOwner());
    m_MenuBar.SetConfirmationWindow(nullptr);
    m_Confirmation.reset();
    _ClearPanels();
}

void CQuestionScene::OnAfterChange() {
    LoadTemporaryData(_App(), GetOwner());
}
