// The replay gallery: its list, its cells, the replay's snapshots and scene call, and the menu music.
#include "game/menus/PlayViewScene.h"

#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/MenuBarParts.h"
#include "game/app/SoundLevels.h"
#include "game/menus/CgViewScene.h"

#include <cerrno>
#include <cstring>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::Base::Auxiliary::CollapseBackslashes;
using QuonGameSDK4th::Base::Auxiliary::ErrorPrint;
using QuonGameSDK4th::Base::Auxiliary::FormatString;
using QuonGameSDK4th::GameLibrary::CConfigData;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

// Runs the gallery one frame at a time and turns a chosen cell into a replay. Input passes through
// the menu bar and the confirmation window before it reaches the page frame, which calls back into
// the scene to fill cells, draw them and steer the panel during a tab change. A chosen cell leads
// to two snapshots on disk, then the global entries that tell the story scene what to play, then
// the scene call. The open cell lives in a configuration entry shared with the story scene: -1 for
// none, the cell plus 100 while the replay is open, the bare cell once it has returned.
constexpr int kThisScreen = 3;
constexpr int kCallFrames = 30;
constexpr int kFilterPoint = 1;
constexpr int kHeaderCell = 3;
constexpr int kMusicFadeMs = 500;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

void Load(G3D::CTextureMulti* picture, const std::string& path) {
    picture->LoadFile(path, QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8, G3D::kPoolManaged,
                      false);
}

// (x, y) in layout units under the matrix.
Matrix At(const Matrix& m, float x, float y) {
    Matrix shift, out;
    G3D::MatrixTranslation(&shift, x, y, 0.0f);
    // The shift is the left factor, so it applies before m and is scaled by it: under a scale of
    // 1.5, (0, 628) lands at (0, 942).
    QuonGameSDK4th::Base::Math::MatrixMultiply(&out, &shift, &m);
    return out;
}

void DrawAt(G3D::CTextureMulti& picture, const Matrix& m, float x, float y) {
    const Matrix placed = At(m, x, y);
    picture.DrawMatrix(&placed, 0.0f, 0.0f, kWhite);
}

std::string SaveFolder() {
    return CollapseBackslashes(QuonGameSDK4th::Base::AppFrame::GetUserDataDirectory() + "\\save");
}

} // namespace

CPlayViewScene::CPlayViewScene() {
    // The digit strip has thirteen columns; the numbers drawn here use columns 0 to 9.
    m_Digits.m_Cols = 13;
    m_Digits.m_Rows = 1;
}

CPlayViewScene::~CPlayViewScene() {
    CApp* app = GetOwner();
    // Without an owner there is no application to clean up, so neither the talk manager nor the
    // global entry is touched.
    if (app == nullptr) {
        return;
    }
    app->DeletePlayViewTalkManager();
    app->GetConfigData().SetGlobalData(kReplayRunning, 0);
}

std::string CPlayViewScene::RunningSnapshotFile() {
    return FormatString("%s\\play_view.sav", SaveFolder().c_str());
}

std::string CPlayViewScene::SelectionSnapshotFile() {
    return FormatString("%s\\play_view2.sav", SaveFolder().c_str());
}

void CPlayViewScene::Init() {
    CApp& app = *GetOwner();
    // Sampled once on entry; _RestartMusic relies on it later, when a replay may already have
    // stopped the music.
    m_MusicWasPlaying = app.GetBgm().IsPlay();
    m_Parts.InitMenuBar(app, kThisScreen);
    app.CreatePlayViewTalkManager();
    m_List.Load(CPlayViewList::FileName(app.GetConfigData().GetGlobalData(CConfigData::kPackFlagsIndex)));

    m_Parts.InitPictures(app);
    Load(&m_DigitPicture, "obj\\e004_001.bmp");
    m_Digits.m_pTexture = &m_DigitPicture;
    m_Panel.SetOwner(&app);
    m_Panel.Init();

    // The list, the digits and the panel are set up before the frame, because the frame reaches
    // them through the host callbacks once a tab is selected.
    m_Frame.Init(&app, this);
    m_Frame.SelectTab(0);
    // Clears a cell number left from an earlier visit, which the first update would otherwise take
    // for a returned replay.
    app.GetConfigData().SetConfigData(kOpenCellEntry, -1);
}

int CPlayViewScene::GetLastPage(int category) {
    const int count = m_List.GetEntryCount(category);
    // Pages count from 0: kCellCount entries give last page 0, one more gives 1. The empty case is
    // separate because integer division truncates toward zero, so (0 - 1) / kCellCount would give
    // 0 rather than -1 when a page has several cells.
    return count > 0 ? (count - 1) / CPageFrame::kCellCount : -1;
}

IPageFrameHost::CellKind CPlayViewScene::FillCell(int cell, int category, int n) {
    // Released first, so a cell that turns out empty or locked does not keep the picture of the
    // page before.
    m_Thumbnails[cell].Release();
    const PlayViewEntry* entry = m_List.GetEntry(category, n);
    if (entry == nullptr) {
        // The kind is stored as well as returned, since DrawCellContent and IsUnlocked read it
        // later. It is judged when the cell is filled, so a script finished afterwards shows at
        // the next fill.
        m_Kinds[cell] = kNoEntry;
    } else if (CPlayViewList::IsUnlocked(*entry, GetOwner()->GetConfigData().GetReadChecker())) {
        Load(&m_Thumbnails[cell], entry->thumbnail);
        m_Kinds[cell] = kUnlocked;
    } else {
        m_Kinds[cell] = kLocked;
    }
    return m_Kinds[cell];
}

void CPlayViewScene::Update() {
    UpdateWith(ReadMenuBarInput(*GetOwner()));
}

void CPlayViewScene::UpdateWith(const MenuBarInput& input) {
    CApp& app = *GetOwner();
    // Runs ahead of the early returns below, so a returned cell comes up even while the transition
    // back is still playing.
    _ReleaseReturnedCell();
    // The panel has to keep moving during a slide, because IsPanelGone and IsPanelSettled report
    // its fade to the frame.
    m_Panel.Update();
    // While a slide runs it has the frame to itself: no input is handled, so neither a replay nor
    // a return can start halfway through a tab change.
    if (m_Frame.GetSlide() != CPageFrame::kNoSlide) {
        m_Frame.UpdateSlide();
        return;
    }
    if (app.IsTransition()) {
        return;
    }
    m_Parts.m_MenuBar.UpdateWith(input);
    m_Parts.m_ConfirmationWindow->UpdateInput(input.ok, input.x, input.y);
    m_Parts.m_ConfirmationWindow->Update();
    // Worked out after the menu bar and the window have updated, so a window opened or a
    // transition begun in this very frame already keeps the click from the cells.
    const bool still = m_Parts.m_ConfirmationWindow->GetState() == CConfirmationWindow::kClosed &&
                       !m_Parts.m_ConfirmationWindow->IsAnimating() && !app.IsTransition();
    if (still) {
        m_Frame.UpdateInput(input.ok, input.x, input.y);
    } else {
        // The frame still updates, but with no click and a pointer far off screen, so nothing lies
        // under it.
        m_Frame.UpdateInput(false, -9999, -9999);
    }
    m_Parts.m_Background.Update();
    // Leaving ends the frame here, before the music could be restarted or a cell's action taken.
    if (input.no && still) {
        app.PlaySystemSE2();
        app.ReturnScene();
        ConvertTitleReturnMarker(app);
        return;
    }
    _RestartMusic();
    // A negative result means that no cell was chosen in this frame.
    const int cell = m_Frame.TakeActions();
    if (cell >= 0) {
        _StartReplay(cell);
    }
}

// A replay has returned once the story scene took the 100 off.
void CPlayViewScene::_ReleaseReturnedCell() {
    CConfigData& config = GetOwner()->GetConfigData();
    const int32_t cell = config.GetConfigData(kOpenCellEntry);
    // Cell 2 is stored as 102 while its replay is open and is left alone here. Once the story
    // scene has made it 2, the cell is pushed up and the entry goes back to -1.
    if (cell == -1 || cell >= kReplayOpen) {
        return;
    }
    // The entry comes from configuration data, so its range is checked before it is used as a cell
    // index; a value outside is just reset.
    if (cell >= 0 && cell < CPageFrame::kCellCount) {
        m_Frame.GetCell(cell).PushUp();
    }
    config.SetConfigData(kOpenCellEntry, -1);
}

// A replay may have stopped the menu music; it comes back only if it played when the gallery opened.
void CPlayViewScene::_RestartMusic() {
    CApp& app = *GetOwner();
    QuonGameSDK4th::Base::Sound::CSoundEx& bgm = app.GetBgm();
    // Called on each ordinary frame, so the test for music already playing is what keeps it from
    // being loaded again and again.
    if (!m_MusicWasPlaying || bgm.IsPlay()) {
        return;
    }
    bgm.Load(app.m_GameMainCount < 1 ? "bgm\\bgm01.ogg" : "bgm\\bgm02.ogg");
    bgm.SetVolumeLevel(BgmLevel(app.GetConfigData()));
    bgm.FadeIn(0, kMusicFadeMs, 0.0);
}

void CPlayViewScene::_StartReplay(int cell) {
    CApp& app = *GetOwner();
    // The snapshots come first: if either cannot be written, no entry has been changed and no
    // scene called, and the player hears the refusal sound.
    if (!_WriteSnapshots()) {
        app.PlaySystemSE2();
        return;
    }
    CConfigData& config = app.GetConfigData();
    const PlayViewEntry* entry =
        m_List.GetEntry(m_Frame.GetCategory(), m_Frame.GetPage() * CPageFrame::kCellCount + cell);
    config.SetGlobalData(kReplayRunning, 1);
    // A cell without an entry falls back to step 0.
    config.SetGlobalData(kReplayStep, entry != nullptr ? entry->step : 0);
    app.CallScene(kReplayScene, kCallFrames);
    // The added 100 keeps _ReleaseReturnedCell from letting the cell up before the replay is over.
    config.SetConfigData(kOpenCellEntry, cell + kReplayOpen);
}

// The end of the replay reads both files back into the application's game data, so a replay that could not
// keep them would lose the running game.
bool CPlayViewScene::_WriteSnapshots() {
    CApp& app = *GetOwner();
    // The running game itself takes the talk state, as before a save: it stays current even when the
    // replay's end cannot read the snapshot back.
    if (QuonGameSDK4th::GameLibrary::CTalkManager* talk = app.GetTalkManager()) {
        app.GetGameData().GetTalkManagerData() = talk->CaptureData();
    }
    // Copied after the talk state was captured, so the snapshot includes it.
    m_Staging = app.GetGameData();
    if (!_WriteSnapshot(m_Staging, RunningSnapshotFile())) {
        return false;
    }
    // The same staging copy serves for the second file, which is tried only once the first is
    // written.
    m_Staging = app.GetSelectionGameData();
    return _WriteSnapshot(m_Staging, SelectionSnapshotFile());
}

bool CPlayViewScene::_WriteSnapshot(CGameData& data, const std::string& file) {
    // Successful calls need not reset errno, so it is cleared first; a value found after a failure
    // then stems from this save, and 0 is reported as an incomplete write.
    errno = 0;
    if (data.Save(file, true)) {
        return true;
    }
    // Kept at once, because the calls made for the message may overwrite errno.
    const int error = errno;
    ErrorPrint("CPlayViewScene: %s was not written (%s); the replay does not start", file.c_str(),
               error != 0 ? std::strerror(error) : "incomplete write");
    return false;
}

void CPlayViewScene::Draw() {
    const float s = MenuBarScale(*GetOwner());
    Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    // The layout is drawn scaled, so linear filtering is used for the whole screen, and point
    // filtering is set again at the end for whatever draws next.
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    m_Parts.m_Background.Draw();
    DrawAt(m_Parts.m_UpperFrame, screen, 0.0f, 0.0f);
    m_Parts.m_Header.DrawMatrix(&screen, 0.0f, 0.0f, kWhite, kHeaderCell, 0);
    // Drawn between the header and the lower frame, so the lower frame covers the panel where they
    // overlap.
    m_Panel.Draw();
    DrawAt(m_Parts.m_LowerFrame, screen, 0.0f, 628.0f);
    m_Frame.DrawButtons(screen);
    m_Frame.DrawCells(screen);
    DrawAt(m_Parts.m_Band, screen, 0.0f, 720.0f);
    m_Parts.m_MenuBar.Draw();
    m_Parts.m_ConfirmationWindow->Draw();
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kFilterPoint, kFilterPoint);
}

// Under the frame matrix, places are from the cell frame's corner: the thumbnail and the entry number.
void CPlayViewScene::DrawCellContent(int cell, const Matrix& frame, uint32_t color) {
    const Matrix thumbnail = At(frame, 5.0f, 6.0f);
    m_Thumbnails[cell].DrawMatrix(&thumbnail, 0.0f, 0.0f, color);
    // A locked cell has no thumbnail but still shows its number; a cell past the end of the list
    // shows none.
    if (m_Kinds[cell] == kNoEntry) {
        return;
    }
    // Numbers count from 1 across the pages of a category.
    const int number = m_Frame.GetPage() * CPageFrame::kCellCount + cell + 1;
    const Matrix tens = At(frame, 40.0f, 120.0f);
    // Two digits are drawn: 5 shows as 05, 12 takes columns 1 and 2, and from 100 on the hundreds
    // are dropped.
    m_Digits.DrawMatrix(&tens, 0.0f, 0.0f, color, number / 10 % 10, 0);
    const Matrix units = At(frame, 51.0f, 120.0f);
    m_Digits.DrawMatrix(&units, 0.0f, 0.0f, color, number % 10, 0);
}
