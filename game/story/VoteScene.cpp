// The vote screen's start, its frame by step, its buttons and the result it hands to the story.
#include "game/story/VoteScene.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/input/VirtualKey.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/ScreenDraw.h"

#include <cstdio>
#include <string>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using QuonGameSDK4th::Base::Auxiliary::ErrorPrint;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

constexpr int kStateRows = 5;
constexpr int kSkipX = 1139;
constexpr int kSkipY = 25;
constexpr int kSwitchX = 1124;
constexpr int kSwitchY = 648;
// The application's system sounds.
constexpr int kPushSound = 0;
constexpr int kReleaseSound = 1;
constexpr int kPointerSound = 2;
// Configuration entries of the levels.
constexpr int kMasterVolume = 20;
constexpr int kMasterOn = 36;
constexpr int kMusicOn = 31;
constexpr int kMusicVolume = 21;
constexpr int kEffectsOn = 32;
constexpr int kEffectsVolume = 22;
constexpr int kVoiceOn = 34;
constexpr int kVoiceVolume = 24;
// Indexed by heroine. The entries are not in numeric order, so a switch cannot be computed as 100
// plus the heroine.
constexpr int kVoiceSwitches[CVoteScene::kHeroines] = {101, 100, 102};
constexpr int kEndFadeFrames = 60;
constexpr int kMusicEndFade = 2000;
// The chapter when the forecast missed.
constexpr int32_t kMissedChapter = 4010;
constexpr int32_t kVoteFourChapter = 4300;
constexpr int32_t kNextDay = 2;
constexpr int32_t kToTitle = 3;
constexpr int32_t kChapterSubStep = 3;

// Fills one number into a key: "VoteComment%02d" with 4 gives "VoteComment04". A key past 63
// characters would be cut.
std::string Keyed(const char* format, int32_t n) {
    char key[64];
    std::snprintf(key, sizeof key, format, n);
    return key;
}

} // namespace

// The application is two owners up, through the story scene. Both must be set before Init, Update
// or any level is asked for, as neither is checked.
CApp& CVoteScene::_App() {
    return *GetOwner()->GetOwner();
}

float CVoteScene::_Scale() {
    return static_cast<float>(_App().GetConfigData().GetScreenWidth()) / 1280.0f;
}

int32_t CVoteScene::_Scenario(int index) {
    return _App().GetGameData().GetLocalSenarioData(index);
}

void CVoteScene::_SetScenario(int index, int32_t value) {
    _App().GetGameData().SetLocalSenarioData(index, value);
}

// Two percentages and two on/off factors multiplied together, with 500 as full level. Master 100
// and music 50 with both switches at 1 give 250; either switch at 0 silences the music.
int32_t CVoteScene::_MusicLevel() {
    const auto& config = _App().GetConfigData();
    float v = static_cast<float>(config.GetConfigData(kMasterVolume));
    v /= 100.0f;
    v *= static_cast<float>(config.GetConfigData(kMasterOn));
    v *= static_cast<float>(config.GetConfigData(kMusicOn));
    v *= static_cast<float>(config.GetConfigData(kMusicVolume));
    v /= 100.0f;
    return static_cast<int32_t>(v * 500.0f);
}

// The same product with the effects entries; the caller's scale is the level at full volume.
int32_t CVoteScene::_EffectsLevel(float scale) {
    const auto& config = _App().GetConfigData();
    float v = static_cast<float>(config.GetConfigData(kMasterVolume));
    v /= 100.0f;
    v *= static_cast<float>(config.GetConfigData(kMasterOn));
    v *= static_cast<float>(config.GetConfigData(kEffectsOn));
    v *= static_cast<float>(config.GetConfigData(kEffectsVolume));
    v /= 100.0f;
    return static_cast<int32_t>(v * scale);
}

// Full level is 1000, and the heroine's own switch multiplies the result, so a 0 there mutes her
// and leaves the others audible.
int32_t CVoteScene::_VoiceLevel(VoteHeroine heroine) {
    const auto& config = _App().GetConfigData();
    float v = static_cast<float>(config.GetConfigData(kMasterVolume));
    v /= 100.0f;
    v *= static_cast<float>(config.GetConfigData(kMasterOn));
    v *= static_cast<float>(config.GetConfigData(kVoiceOn));
    v *= static_cast<float>(config.GetConfigData(kVoiceVolume));
    v /= 100.0f;
    return static_cast<int32_t>(v * 1000.0f) *
           config.GetConfigData(kVoiceSwitches[static_cast<int32_t>(heroine)]);
}

// Loads everything the vote needs and leaves the music silent until the opening is over. The order
// matters in the second half: the vote number forms the keys _LoadBase reads, and the comment
// file's name comes out of the base file, so the comments load last of the three.
void CVoteScene::Init() {
    CApp& app = _App();
    m_Bulb.SetOwner(&m_BulbOwner);
    m_Bulb.Load();
    LoadScreenPicture(&m_Band, "obj\\k000_000.bmp");
    m_Music.Load(kMusic);
    m_Music.SetVolumeLevel(_MusicLevel());
    app.GetConfigData().SetSoundHeard(kMusic);

    LoadScreenPicture(&m_Background, "obj\\l000_003.bmp");
    LoadScreenPicture(&m_Header, "obj\\o000_002.bmp");
    LoadScreenPicture(&m_Label, "obj\\o000_001.bmp");
    LoadScreenPicture(&m_Digits, "obj\\o000_000.bmp");
    SetCellGrid(m_DigitCells, m_Digits, 10, 1);
    LoadScreenPicture(&m_Separator, "obj\\o003_000.bmp");
    LoadScreenPicture(&m_Title, "obj\\o006_000.bmp");
    SetCellGrid(m_TitleCells, m_Title, 5, 1);
    LoadScreenPicture(&m_BottomPlate, "obj\\o005_000.bmp");
    LoadScreenPicture(&m_SwitchPlate, "obj\\o002_000.bmp");
    LoadScreenPicture(&m_ClockPlate, "obj\\o007_000.bmp");
    LoadScreenPicture(&m_ClockDigits, "obj\\o005_001.bmp");
    SetCellGrid(m_ClockDigitCells, m_ClockDigits, 10, 1);
    LoadScreenPicture(&m_ClockColon, "obj\\o007_001.bmp");
    LoadScreenPicture(&m_ClockDot, "obj\\o007_003.bmp");
    LoadScreenPicture(&m_TilePicture, "obj\\o009_002.bmp");
    SetCellGrid(m_TileCells, m_TilePicture, 4, 1);

    m_Step = kFirst;
    m_VoteNumber = _Scenario(kVoteNumber);
    _LoadBase();
    _CreateButtons();

    m_Comments.SetOwner(&app);
    m_Comments.Load(m_Base.GetString(Keyed("VoteComment%02d", m_VoteNumber)));
    m_System.SetOwner(&app);
    _LoadHeroinePictures();
}

void CVoteScene::_LoadBase() {
    // Without the file the vote still runs, for no time with heroine 0 elected, so the story goes on; the log
    // shows the broken data set.
    if (!m_Base.Load(kBaseFile)) {
        ErrorPrint("vote: \"%s\" cannot be read; the vote takes no time and elects heroine 0", kBaseFile);
    }
    m_AllTime = m_Base.GetInt(Keyed("AllTime%02d", m_VoteNumber));
    m_Elected = m_Base.GetInt(Keyed("ElectedNum%02d", m_VoteNumber));
    m_EndFlag = false;
    // Vote 4 alone accepts a second winner, read from "ElectedNum04_2"; the other votes get -1.
    m_Elected2 = m_VoteNumber == 4 ? m_Base.GetInt(Keyed("ElectedNum%02d_2", 4)) : -1;
}

void CVoteScene::_CreateButtons() {
    CApp& app = _App();
    const float r = _Scale();
    // Scales a 1280-wide position and the button's size to the window, so the clickable area
    // matches the scaled picture. Results are truncated: x 1139 in a 1920-wide window is 1708.5
    // and becomes 1708. The button must have been created already, as its size is read here.
    const auto place = [r](QuonGameSDK4th::GameBase::CButton& button, int x, int y) {
        const int px = static_cast<int>(static_cast<float>(x) * r);
        const int py = static_cast<int>(static_cast<float>(y) * r);
        int w = 0;
        int h = 0;
        button.SetPos(px, py);
        button.GetSize(&w, &h);
        button.SetRect(px, py, px + static_cast<int>(static_cast<float>(w) * r),
                       py + static_cast<int>(static_cast<float>(h) * r));
    };
    LoadScreenPicture(&m_SkipPicture, "obj\\o001_000.bmp");
    // One column and five rows, followed by the column and row of each state's cell, from 0, 0 to
    // 0, 4.
    m_SkipButton.Create(&m_SkipPicture, 1, kStateRows, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4);
    place(m_SkipButton, kSkipX, kSkipY);
    m_SkipButton.SetAutoPushUp(false);
    m_SkipButton.SetEnableIntersect(true);
    m_SkipButton.SetEnablePushIntersect(false);
    m_SkipManager.SetOwner(&app);
    m_SkipManager.AddButton(&m_SkipButton);
    m_SkipManager.ShowNow();

    LoadScreenPicture(&m_SwitchPicture, "obj\\o200_000.bmp");
    m_CommentSwitch.Create(&m_SwitchPicture, 1, kStateRows, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4);
    place(m_CommentSwitch, kSwitchX, kSwitchY);
    m_CommentSwitch.SetAutoPushUp(false);
    m_CommentSwitch.SetEnableIntersect(true);
    m_CommentSwitch.SetEnablePushIntersect(true);
    m_SwitchManager.SetOwner(&app);
    m_SwitchManager.AddButton(&m_CommentSwitch);
    m_SwitchManager.ShowNow();
    // Down means the comments are hidden. The choice is kept in the scenario data, so the button
    // opens in the state last stored there.
    if (_Scenario(kCommentsHidden) != 0) {
        m_CommentSwitch.PushDown();
    } else {
        m_CommentSwitch.PushUp();
    }
}

// Runs one frame: bulb and comments by step, then the current step, then the buttons. The
// comparisons with kIntro and kRunning depend on the order of the step values. The OK key is read
// once and the same answer goes to the step and to the buttons.
void CVoteScene::Update() {
    // m_Ended keeps _Finish from running twice, and nothing advances while the story is in a
    // transition.
    if (m_Ended || GetOwner()->IsTransition()) {
        return;
    }
    if (m_Step <= kIntro) {
        m_Bulb.Update();
    }
    if (m_Step >= kRunning) {
        m_Comments.Update();
    }
    // The flag is raised further down, by the last step or the skip button, so the vote finishes
    // one update later, before any step or input is handled.
    if (m_EndFlag) {
        _Finish();
        return;
    }
    const bool ok = _App().GetVirtualKey().IsPush(QuonGameSDK4th::Base::Input::GK_OK);
    switch (m_Step) {
    case kFirst:
        m_Step = kIntro;
        break;
    case kIntro:
        _UpdateIntro(ok);
        break;
    case kRules:
        _UpdateRulesPanel(ok);
        break;
    case kOpening:
        m_System.Update();
        // Music, comments and the running step start together here; until then the comments are
        // neither active nor updated.
        if (m_System.IsStarted()) {
            m_Music.Play(true, 0.0);
            m_Comments.m_Active = true;
            m_Step = kRunning;
        }
        break;
    case kRunning:
        m_System.Update();
        // The vote system leaves requests as flags. Clearing each after passing it on makes it act
        // once; left set, a select request would reshuffle the block every frame. The comments
        // were updated above, so a new block shows from the next frame.
        if (m_System.m_SelectRequest) {
            m_Comments.SelectBlock(m_System.m_SelectId);
            m_System.m_SelectRequest = false;
        }
        if (m_System.m_StopRequest) {
            m_Comments.m_Stop = m_System.m_StopValue;
            m_System.m_StopRequest = false;
        }
        // Tested after the requests, so those raised in the system's final update still reach the
        // comments.
        if (m_System.IsFinished()) {
            _StartResult();
            m_Step = kResult;
        }
        break;
    case kResult:
        _UpdateResult(ok);
        break;
    case kLast:
        m_EndFlag = true;
        break;
    default:
        break;
    }
    // Reached from every step, so skipping works during the intro and the rules as well as the
    // vote itself.
    _UpdateInput(ok);
}

// Each manager takes the pointer once a frame, the switch first, so its entering moment and its click are
// seen once.
void CVoteScene::_UpdateInput(bool ok) {
    CApp& app = _App();
    int x = 0;
    int y = 0;
    app.GetMouse().GetPos(&x, &y);
    // The button is set from the stored value before the pointer is handled, so it follows that
    // value even if something else changed it.
    if (_Scenario(kCommentsHidden) != 0) {
        m_CommentSwitch.PushDown();
    } else {
        m_CommentSwitch.PushUp();
    }
    m_SwitchManager.UpdateInput(ok, x, y);
    m_SwitchManager.Update();
    m_SkipManager.UpdateInput(ok, x, y);
    m_SkipManager.Update();
    if (m_SkipButton.IsIntersectFirst()) {
        app.GetSystemSound(kPointerSound)->Play(false, 0.0);
    }
    if (m_SkipButton.IsPushDown()) {
        app.GetSystemSound(kPushSound)->Play(false, 0.0);
        // Only raises the flag: the remaining input of this frame is still handled, and the next
        // Update does the finishing.
        m_EndFlag = true;
    }
    if (m_CommentSwitch.IsIntersectFirst()) {
        app.GetSystemSound(kPointerSound)->Play(false, 0.0);
    }
    if (m_CommentSwitch.IsPushDown()) {
        app.GetSystemSound(kPushSound)->Play(false, 0.0);
        _SetScenario(kCommentsHidden, 1);
    }
    if (m_CommentSwitch.IsPushUp()) {
        app.GetSystemSound(kReleaseSound)->Play(false, 0.0);
        _SetScenario(kCommentsHidden, 0);
    }
}

// Compares the stored forecast with the elected heroine and tells the story where to go on. A
// match moves to the vote's own chapter and the next day; a miss keeps the defaults, chapter 4010
// and the title.
void CVoteScene::_Finish() {
    CGameMainScene* story = GetOwner();
    CGameData& data = _App().GetGameData();
    m_Music.FadeOut(kMusicEndFade);
    story->SetTalkFadeLength(kEndFadeFrames);
    const int32_t forecast = _Scenario(kForecast);
    int32_t chapter = kMissedChapter;
    int32_t playView = kToTitle;
    if (forecast == m_Elected) {
        // Vote 1 gives (1 + 39) * 100 = 4000 and vote 4 gives 4300, the same chapter its second
        // winner leads to.
        chapter = (m_VoteNumber + 39) * 100;
        playView = kNextDay;
    } else if (m_VoteNumber == 4 && forecast == m_Elected2) {
        chapter = kVoteFourChapter;
        playView = kNextDay;
    }
    data.SetChapter(chapter);
    _SetScenario(CGameMainScene::kSenPlayView, playView);
    _SetScenario(CGameMainScene::kSubStep, kChapterSubStep);
    // Set before the story is stepped, as are the chapter and scenario values, so all of them are
    // in place when UpdateStep runs.
    m_Ended = true;
    story->UpdateStep();
}
