// The story's forecast screen.
#include "game/story/ForecastScene.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/CancelScreen.h"
#include "game/app/GameMainScene.h"
#include "game/app/MenuBarParts.h"
#include "game/app/ScreenDraw.h"
#include "game/story/StoryHeaderDraw.h"
#include "game/app/SoundLevels.h"
#include "game/app/TemporaryData.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

// Runs the screen where one of three answers is picked for the current day, with an inner voice
// that follows the pointer and a tree that can be opened over it. _Load reads day, counter and
// hour from the local scenario data and builds pictures, buttons, voice and tree. Update gives
// input to the confirmation window first, then to the buttons and the tree unless the menu bar or
// a question withholds it, and finally acts on what was pressed. A pick goes into the scenario
// data and m_Decision, and a later Update advances the story from there.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Fed to the button managers and the tree in place of the real pointer, so that nothing lies under
// it while input is withheld.
constexpr int kOutside = -9999;
constexpr int kPointFilter = 1;
constexpr int kStateRows = 5;
constexpr int kHoverSound = 2;
constexpr int kMusicFadeMs = 2000;
constexpr const char* kMusic = "bgm\\bgm02.ogg";
// Local scenario values.
constexpr int kSubStep = 105;
constexpr int kDayCounter = 2000;
constexpr int kHour = 2001;
constexpr int kCurrentDay = 2003;
constexpr int kTreeHeroine = 2080;
constexpr int kTreeOpen = 2085;
constexpr int kTreeLevel = 2086;
constexpr int kStoryBranch = 2120;
constexpr int32_t kAnsweredSubStep = 9;
// The value each answer button stores.
constexpr int32_t kAnswerValues[CForecastScene::kAnswerCount] = {1, 0, 2};
// The answer buttons' hit rectangle lies this far inside the cell.
constexpr int kAnswerInset = 70;

// A position in the 1280-wide layout. The buttons multiply it by _Scale themselves; drawn cells
// get the same factor through the screen matrix.
struct Place {
    float x;
    float y;
};
constexpr Place kAnswerPlaces[] = {{441, 81}, {56, 223}, {806, 261}};
constexpr Place kLabelPlaces[] = {{521, 88}, {134, 238}, {891, 268}};
constexpr Place kDayPlaces[] = {{464, 282}, {54, 436}, {845, 468}};
constexpr Place kSmallPlaces[] = {{244, 45}, {1036, 19}, {46, 35}};
constexpr Place kTreeButtonPlace{12, 581};

// Asked again every frame after the pick: a fade already running goes on rather than jumping to silence.
void FadeOutMusic(QuonGameSDK4th::Base::Sound::CSoundEx& music) {
    if (!music.IsVolumeFading()) {
        music.FadeOut(kMusicFadeMs);
    }
}

} // namespace

// Withdraws from the window manager only if Init registered the scene; otherwise the manager would
// be left with a pointer to a destroyed object.
CForecastScene::~CForecastScene() {
    if (m_Listening) {
        CChangeWindowManager::GetInstance()->RemoveListener(this);
    }
    m_Confirmation.reset();
}

CApp& CForecastScene::_App() {
    return *GetOwner()->GetOwner();
}

// The factor comes from the width alone: a width of 1920 gives 1.5, a width of 640 gives 0.5.
float CForecastScene::_Scale() {
    return static_cast<float>(_App().GetConfigData().GetScreenWidth()) / 1280.0f;
}

void CForecastScene::Init() {
    CChangeWindowManager::GetInstance()->AddListener(this);
    m_Listening = true;
    _Load();
}

void CForecastScene::_Load() {
    CApp& app = _App();
    CGameData& data = app.GetGameData();
    // Made before the menu bar is set up, because the bar is handed a plain pointer to it while
    // this scene keeps ownership.
    m_Confirmation = std::make_unique<CConfirmationWindow>(&app);
    data.SetLocalSenarioData(kStoryBranch, 0);

    for (int n = 0; n < 3; ++n) {
        LoadScreenPicture(&m_Layers[n],
                          QuonGameSDK4th::Base::Auxiliary::FormatString("obj\\n000_%03d.bmp", n));
        LoadScreenPicture(&m_PointedLayers[n],
                          QuonGameSDK4th::Base::Auxiliary::FormatString("obj\\n001_%03d.bmp", n));
    }
    LoadScreenPicture(&m_Band, "obj\\k000_000.bmp");
    LoadScreenPicture(&m_Frame, "obj\\l000_003.bmp");
    LoadScreenPicture(&m_Smalls[0], "obj\\o000_002.bmp");
    LoadScreenPicture(&m_Smalls[1], "obj\\n002_000.bmp");
    LoadScreenPicture(&m_Smalls[2], "obj\\o000_001.bmp");
    LoadScreenPicture(&m_Digits, "obj\\o000_000.bmp");
    SetCellGrid(m_DigitGrid, m_Digits, 10, 1);
    LoadScreenPicture(&m_LowerArea, "obj\\n003_000.bmp");
    LoadScreenPicture(&m_LowerDay, "obj\\l005_001.bmp");
    // Five cells in one row. Draw uses m_Day directly as the cell number, so the day sheets cover
    // days 0 to 4.
    SetCellGrid(m_LowerDayGrid, m_LowerDay, 5, 1);
    LoadScreenPicture(&m_LowerDayCaption, "obj\\n003_001.bmp");
    SetCellGrid(m_LowerDayCaptionGrid, m_LowerDayCaption, 5, 1);
    LoadScreenPicture(&m_AnswerLabels, "obj\\n004_003.bmp");
    SetCellGrid(m_AnswerLabelGrid, m_AnswerLabels, kAnswerCount, 1);
    const char* const dayPictures[] = {"obj\\n005_000.bmp", "obj\\n006_000.bmp", "obj\\n007_000.bmp"};
    for (int e = 0; e < kAnswerCount; ++e) {
        LoadScreenPicture(&m_DayPictures[e], dayPictures[e]);
        SetCellGrid(m_DayGrids[e], m_DayPictures[e], 5, 1);
    }
    LoadScreenPicture(&m_LowerFrame, "obj\\l004_001.bmp");
    _CreateButtons(_Scale());

    m_MenuBar.SetOwner(&app);
    m_MenuBar.Init();
    m_MenuBar.SetConfirmationWindow(m_Confirmation.get());
    m_Tree.SetOwner(&app);
    m_Tree.Reset();

    // These three are copies: a later change to the scenario values does not reach this scene
    // until it is loaded again.
    m_Day = data.GetLocalSenarioData(kCurrentDay);
    m_DayCounter = data.GetLocalSenarioData(kDayCounter);
    m_Hour = data.GetLocalSenarioData(kHour);
    // Key 0 means that no answer is pointed at. It has to match the key given to Load two lines
    // below, or _HandOverKey would load the voice again on the first frame.
    m_VoiceKey = 0;
    m_MindVoice.SetOwner(&app);
    m_MindVoice.Load(0, m_Day, 0, 1);
    m_PointedFlags.fill(false);
    m_AnyPointed = false;
    m_Pointed = 0;

    app.GetBgm().Load(kMusic);
    app.GetBgm().SetVolumeLevel(BgmLevel(app.GetConfigData()));
    app.GetBgm().Play(true, 0.0);

    data.SetLocalSenarioData(kStartedValue, 1);
    // If the scenario data marks the tree as open, it comes up at once with the stored heroine and
    // level, without the tree button being pressed.
    if (data.GetLocalSenarioData(kTreeOpen) == 1) {
        m_Tree.OpenNow(data.GetLocalSenarioData(kTreeHeroine), data.GetLocalSenarioData(kTreeLevel));
    }
    // -1 means that nothing is picked yet and 0 that an answer was; which answer it was is kept
    // only in the scenario data.
    m_Decision = -1;
}

void CForecastScene::_CreateButtons(float s) {
    CApp& app = _App();
    // The cast drops the fraction: at scale 1.5 the first answer's x of 441 becomes 661.5 and then
    // 661.
    const auto scaled = [s](float v) { return static_cast<int>(v * s); };
    for (int e = 0; e < kAnswerCount; ++e) {
        LoadScreenPicture(&m_AnswerImages[e],
                          QuonGameSDK4th::Base::Auxiliary::FormatString("obj\\n004_%03d.bmp", e));
        QuonGameSDK4th::GameBase::CFadeAnimeButton& button = m_AnswerButtons[e];
        button.Create(&m_AnswerImages[e], 3, kStateRows, e);
        button.SetIntersectModeAlpha(true);
        button.m_Ratio = 1.0f / s;
        const int x = scaled(kAnswerPlaces[e].x);
        const int y = scaled(kAnswerPlaces[e].y);
        int w = 0;
        int h = 0;
        button.GetSize(&w, &h);
        button.SetPos(x, y);
        // The hit rectangle is drawn in on all four sides. At scale 1 the first answer stands at
        // 441, 81 and its rectangle starts at 511, 151.
        button.SetRect(x + kAnswerInset, y + kAnswerInset, x + scaled(static_cast<float>(w)) - kAnswerInset,
                       y + scaled(static_cast<float>(h)) - kAnswerInset);
        m_AnswerManager.AddButton(&button);
    }
    LoadScreenPicture(&m_TreeImage, "obj\\l004_000.bmp");
    m_TreeButton.Create(&m_TreeImage, 1, kStateRows, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4);
    // The button stays down while the tree is open; Update lifts it with PushUp when the tree
    // closes.
    m_TreeButton.SetAutoPushUp(false);
    m_TreeButton.SetEnableIntersect(true);
    m_TreeButton.SetEnablePushIntersect(false);
    const int x = scaled(kTreeButtonPlace.x);
    const int y = scaled(kTreeButtonPlace.y);
    int w = 0;
    int h = 0;
    m_TreeButton.GetSize(&w, &h);
    m_TreeButton.SetPos(x, y);
    m_TreeButton.SetRect(x, y, x + scaled(static_cast<float>(w)), y + scaled(static_cast<float>(h)));
    m_TreeManager.AddButton(&m_TreeButton);
    for (CButtonManager* manager : {&m_AnswerManager, &m_TreeManager}) {
        manager->SetOwner(&app);
        manager->ShowNow();
    }
}

void CForecastScene::Update() {
    // Comes before every early return, so the voice goes on during a transition and after a pick.
    m_MindVoice.Update();
    CGameMainScene* story = GetOwner();
    CApp& app = _App();
    if (story->IsTransition()) {
        return;
    }
    // A node chosen in the tree leaves the screen without an answer being stored. It is tested
    // before m_Decision and before any input is read.
    if (m_Tree.IsNodeChosen()) {
        FadeOutMusic(app.GetBgm());
        story->UpdateStep();
        return;
    }
    // Reached the frame after _PointAndPick stored the answer, so the story advances only once the
    // scenario values are in place.
    if (m_Decision == 0) {
        story->UpdateStep();
        return;
    }
    // After a window change has begun the question is gone; the story replaces this scene.
    if (m_Confirmation == nullptr) {
        return;
    }
    const auto [ok, no, x, y] = ReadMenuBarInput(app);
    m_Confirmation->UpdateInput(ok, x, y);
    m_Confirmation->Update();

    // Closed alone is not enough: while the window still animates, the click that answered it must
    // not reach what lies beneath.
    const bool questionIdle =
        m_Confirmation->GetState() == CConfirmationWindow::kClosed && !m_Confirmation->IsAnimating();
    const bool withheld = m_MenuBar.IsPointerOverBar() || m_MenuBar.IsMoving() || !questionIdle;
    // The outside position is passed on rather than the call being skipped, so that a button under
    // the pointer notices that the pointer has gone.
    if (withheld) {
        m_TreeManager.UpdateInput(false, kOutside, kOutside);
        m_Tree.UpdateInput(false, kOutside, kOutside);
        m_AnswerManager.UpdateInput(false, kOutside, kOutside);
    } else {
        m_TreeManager.UpdateInput(ok, x, y);
        m_Tree.UpdateInput(ok, x, y);
        // An open tree takes the pointer from the answers, while the tree button's manager keeps
        // getting it.
        if (m_Tree.IsOpen()) {
            m_AnswerManager.UpdateInput(false, kOutside, kOutside);
        } else {
            m_AnswerManager.UpdateInput(ok, x, y);
        }
    }
    if (questionIdle) {
        m_MenuBar.Update();
    }
    // Updated even when input is withheld, so the buttons and the tree keep running behind a
    // question or the menu bar.
    m_AnswerManager.Update();
    m_TreeManager.Update();
    m_Tree.Update();

    if (m_MenuBar.AnswerQuestion(*m_Confirmation, no)) {
        return;
    }
    // The cancel input has two meanings: with the tree closed it calls the cancel screen here,
    // with the tree open it closes the tree further down.
    if (!story->IsTransition() && questionIdle && no && !m_Tree.IsOpen()) {
        CallCancelScreen(app);
    }
    // A pick ends the frame here, so m_AnyPointed and the loaded voice stay as the previous frame
    // left them.
    if (_PointAndPick()) {
        return;
    }
    if (m_TreeButton.IsIntersectFirst()) {
        app.GetSystemSound(kHoverSound)->Play(false, 0.0);
    }
    if (m_TreeButton.IsPushDown()) {
        app.PlaySystemSE1();
        m_Tree.Open(0, m_Day);
    }
    // Cancel closes the tree only when it is idle; pressed while the tree is busy, it does
    // nothing.
    if (no && m_Tree.IsOpen() && m_Tree.GetBusy() == CTreeDiagram::kIdle) {
        app.PlaySystemSE2();
        m_TreeButton.PushUp();
        // Covers a tree that was closed by some way other than the branch above; without this the
        // button would stay down.
        m_Tree.Close();
    } else if (!m_Tree.IsOpen() && m_TreeButton.IsPush()) {
        m_TreeButton.PushUp();
    }
    m_AnyPointed = m_PointedFlags[0] || m_PointedFlags[1] || m_PointedFlags[2];
    _HandOverKey();
}

// Rebuilds the pointing state from nothing on each call, then looks for a press. Buttons are taken
// in index order and the first one pressed wins, leaving the later ones unread.
bool CForecastScene::_PointAndPick() {
    CApp& app = _App();
    m_PointedFlags.fill(false);
    m_Pointed = 0;
    for (int e = 0; e < kAnswerCount; ++e) {
        QuonGameSDK4th::GameBase::CFadeAnimeButton& button = m_AnswerButtons[e];
        if (button.IsIntersectFirst()) {
            app.GetSystemSound(kHoverSound)->Play(false, 0.0);
        }
        if (button.IsIntersect()) {
            m_PointedFlags[e] = true;
            // One above the button's index, since 0 stands for none. If two buttons report the
            // pointer, the later one gives the key, though both flags are set.
            m_Pointed = e + 1;
        }
        if (button.IsPushDown()) {
            FadeOutMusic(app.GetBgm());
            app.PlaySystemSE1();
            m_Decision = 0;
            CGameData& data = app.GetGameData();
            // The stored value is not the button's index: button 0 stores 1, button 1 stores 0 and
            // button 2 stores 2.
            data.SetLocalSenarioData(kAnswerValue, kAnswerValues[e]);
            data.SetLocalSenarioData(kSubStep, kAnsweredSubStep);
            return true;
        }
    }
    return false;
}

// Loads a voice only when the key changes. Moving from no answer to the second one turns key 0
// into 2 and loads once; resting there loads nothing more.
void CForecastScene::_HandOverKey() {
    if (m_Pointed == m_VoiceKey) {
        return;
    }
    m_VoiceKey = m_Pointed;
    m_MindVoice.Load(m_Pointed, m_Day, 0, 1);
}

// Paints from back to front, so the order of calls decides what covers what: the voice's back part
// lies under the answers and its front part over them, and the confirmation window comes last.
void CForecastScene::Draw() {
    const float s = _Scale();
    const Matrix screen = ScreenScaling(s);
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    // Pointing at any answer swaps the whole set of three background layers, not just one of them.
    for (CTextureMulti& layer : m_AnyPointed ? m_PointedLayers : m_Layers) {
        DrawPictureAt(layer, screen, 0.0f, 0.0f, kWhite);
    }
    m_MindVoice.DrawBack();
    m_AnswerManager.DrawWithMatrix(screen, kWhite);
    m_AnswerManager.DrawHints(screen);
    for (int e = 0; e < kAnswerCount; ++e) {
        DrawGridCellAt(m_AnswerLabelGrid, screen, kLabelPlaces[e].x, kLabelPlaces[e].y, e, kWhite);
    }
    for (int e = 0; e < kAnswerCount; ++e) {
        DrawGridCellAt(m_DayGrids[e], screen, kDayPlaces[e].x, kDayPlaces[e].y, m_Day, kWhite);
    }
    m_MindVoice.DrawFront();

    DrawPictureAt(m_Frame, screen, 0.0f, 0.0f, kWhite);
    for (int n = 0; n < 3; ++n) {
        DrawPictureAt(m_Smalls[n], screen, kSmallPlaces[n].x, kSmallPlaces[n].y, kWhite);
    }
    _DrawDigits(screen);
    // The lower area and its day cells are left out while the tree is open.
    if (!m_Tree.IsOpen()) {
        DrawPictureAt(m_LowerArea, screen, 0.0f, 592.0f, kWhite);
        DrawGridCellAt(m_LowerDayGrid, screen, 669.0f, 625.0f, m_Day, kWhite);
        DrawGridCellAt(m_LowerDayCaptionGrid, screen, 899.0f, 607.0f, m_Day, kWhite);
    }
    m_TreeManager.DrawWithMatrix(screen, kWhite);
    m_TreeManager.DrawHints(screen);
    DrawPictureAt(m_LowerFrame, screen, 0.0f, 667.0f, kWhite);
    m_Tree.Draw(screen);
    DrawPictureAt(m_Band, screen, 0.0f, 720.0f, kWhite);
    m_MenuBar.DrawWithMatrix(screen);
    if (m_Confirmation != nullptr) {
        m_Confirmation->Draw();
    }
    // Undoes the linear filter set at the top, so that later drawing starts with point filtering.
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kPointFilter, kPointFilter);
}

void CForecastScene::_DrawDigits(const Matrix& screen) {
    DrawStoryClock(m_DigitGrid, screen, m_DayCounter, m_Hour);
}

// The game is saved while the scene is still whole. The menu bar then loses its pointer before the
// window is destroyed, and the null m_Confirmation makes Update stop early from here on.
void CForecastScene::OnBeforeChange() {
    SaveTemporaryData(_App(), GetOwner());
    m_MenuBar.SetConfirmationWindow(nullptr);
    m_Confirmation.reset();
}

void CForecastScene::OnAfterChange() {
    LoadTemporaryData(_App(), GetOwner());
}
