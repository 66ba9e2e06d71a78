// The picture gallery: its frame, its cells' pictures and digits, and the hand-over to the viewer.
#include "game/menus/CgViewScene.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/MenuBarParts.h"
#include "game/app/ScreenDraw.h"
#include "game/menus/CgViewSeen.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::GameLibrary::CConfigData;

namespace {

constexpr int kTitleReturnEntry = 40;
constexpr int kThisScreen = 2;
constexpr int kCallFrames = 30;
constexpr int kFilterPoint = 1;
// Glyph columns in the digit strip: 0 to 9 are the digits themselves, so the slash and the
// placeholder can be passed wherever a digit is expected.
constexpr int kSlash = 10;
constexpr int kPlaceholder = 12;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

void Load(G3D::CTextureMulti* picture, const std::string& path) {
    picture->LoadFile(path, QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8, G3D::kPoolManaged,
                      false);
}

// The place goes into the matrix and not into the draw call's offsets, so x and y are measured in
// the space of m and scale with it.
void DrawAt(G3D::CTextureMulti& picture, const Matrix& m, float x, float y, uint32_t color) {
    const Matrix placed = MatrixAt(m, x, y);
    picture.DrawMatrix(&placed, 0.0f, 0.0f, color);
}

} // namespace

// Any other value stays as it is, so a marker already turned into 3 or 4 is not shifted again by a
// second call.
void ConvertTitleReturnMarker(CApp& app) {
    CConfigData& config = app.GetConfigData();
    const int32_t marker = config.GetConfigData(kTitleReturnEntry);
    if (marker == 1 || marker == 2) {
        config.SetConfigData(kTitleReturnEntry, marker + 2);
    }
}

// The digit strip is one row of 13 columns; _DrawDigit picks a column by number.
CCgViewScene::CCgViewScene() {
    m_Digits.m_Cols = 13;
    m_Digits.m_Rows = 1;
}

CCgViewScene::~CCgViewScene() = default;

void CCgViewScene::Init() {
    CApp& app = *GetOwner();
    m_Parts.InitMenuBar(app, kThisScreen);

    m_Parts.InitPictures(app);
    Load(&m_DigitPicture, "obj\\e004_001.bmp");
    m_Digits.m_pTexture = &m_DigitPicture;
    m_Panel.SetOwner(&app);
    m_Panel.Init();

    // A request left from an earlier visit would make the first update jump to that entry's page.
    app.m_CgViewRequest = false;
    m_LastCell = 0;
    m_Frame.Init(&app, this);
    m_Frame.SelectTab(0);
    // -1 means that no cell waits to be released.
    app.GetConfigData().SetConfigData(kOpenCellEntry, -1);
}

int CCgViewScene::GetEntryCount(int category) {
    return GetOwner()->GetConfigData().GetCgViewEntryCount(category);
}

// Refills one cell of the shown page with entry n of the category. Everything the cell held is
// reset first, because cells are reused from page to page and an early return must not leave old
// counts or an old thumbnail behind. An n past the category's end gives kNoEntry.
IPageFrameHost::CellKind CCgViewScene::FillCell(int cell, int category, int n) {
    CConfigData& config = GetOwner()->GetConfigData();
    m_Unlocked[cell] = false;
    m_SeenCount[cell] = 0;
    m_PictureCount[cell] = 0;
    m_Thumbnails[cell].Release();
    const CConfigData::CgViewEntry* entry =
        n < config.GetCgViewEntryCount(category) ? config.GetCgViewEntry(category, n) : nullptr;
    if (entry == nullptr) {
        m_Kinds[cell] = kNoEntry;
        return kNoEntry;
    }
    m_PictureCount[cell] = static_cast<int32_t>(entry->pictures.size());
    for (const CConfigData::CgViewPicture& picture : entry->pictures) {
        if (IsCgPictureSeen(config, picture)) {
            ++m_SeenCount[cell];
        }
    }
    // One seen picture is enough to unlock the whole entry: 3 seen of 12 gives a seen count of 3
    // and an unlocked cell. A locked cell gets no thumbnail loaded.
    m_Unlocked[cell] = m_SeenCount[cell] >= 1;
    if (m_Unlocked[cell]) {
        Load(&m_Thumbnails[cell], entry->texts[0]);
    }
    m_Kinds[cell] = m_Unlocked[cell] ? kUnlocked : kLocked;
    return m_Kinds[cell];
}

void CCgViewScene::Update() {
    UpdateWith(ReadMenuBarInput(*GetOwner()));
}

// The order decides who may act in a frame. The panel moves on every frame, a running slide takes
// the rest of the frame for itself, and a scene change stops everything after the return from the
// viewer has been handled.
void CCgViewScene::UpdateWith(const MenuBarInput& input) {
    CApp& app = *GetOwner();
    m_Panel.Update();
    if (m_Frame.GetSlide() != CPageFrame::kNoSlide) {
        m_Frame.UpdateSlide();
        return;
    }
    // Comes before the transition check, so the right page is already in place while the change
    // back to this screen is still running.
    _ReturnFromViewer();
    if (app.IsTransition()) {
        return;
    }
    m_Parts.m_MenuBar.UpdateWith(input);
    m_Parts.m_ConfirmationWindow->UpdateInput(input.ok, input.x, input.y);
    m_Parts.m_ConfirmationWindow->Update();
    // While the confirmation window is open or moving, the frame gets no push and a pointer far
    // outside the screen, so no cell or button reacts beneath it. The transition is asked for
    // again because the updates above come after the first check.
    if (m_Parts.m_ConfirmationWindow->GetState() != CConfirmationWindow::kClosed ||
        m_Parts.m_ConfirmationWindow->IsAnimating() || app.IsTransition()) {
        m_Frame.UpdateInput(false, -9999, -9999);
    } else {
        m_Frame.UpdateInput(input.ok, input.x, input.y);
    }
    m_Parts.m_Background.Update();
    // Cancel counts only with the confirmation window closed and still. The return below keeps a
    // cell chosen in the same frame from opening the viewer on top of the scene change.
    if (input.no && m_Parts.m_ConfirmationWindow->GetState() == CConfirmationWindow::kClosed &&
        !m_Parts.m_ConfirmationWindow->IsAnimating() && !app.IsTransition()) {
        app.PlaySystemSE2();
        app.ReturnScene();
        ConvertTitleReturnMarker(app);
        return;
    }
    const int cell = m_Frame.TakeActions();
    if (cell >= 0) {
        m_LastCell = cell;
        app.m_CgViewRequest = true;
        app.m_CgViewRequestPage = m_Frame.GetCategory();
        // Entries are numbered through the whole category: cell 3 on page 2 is twice the cell
        // count plus 3. _ReturnFromViewer divides by the cell count to get the page back.
        app.m_CgViewRequestIndex = m_Frame.GetPage() * CPageFrame::kCellCount + cell;
        app.CallScene(kViewerScene, kCallFrames);
        // Cell 3 is stored as 103. _ReleaseReturnedCell ignores values from 100 up, so the cell's
        // button stays down until the entry holds a plain cell number.
        app.GetConfigData().SetConfigData(kOpenCellEntry, cell + kViewerOpen);
    }
}

// The viewer may have walked on to another entry: its page is shown at once, without a slide. Only a
// category with a tab and a page with a button can be shown.
void CCgViewScene::_ReturnFromViewer() {
    CApp& app = *GetOwner();
    if (!app.m_CgViewRequest) {
        return;
    }
    const int category = app.m_CgViewRequestPage;
    const int entry = app.m_CgViewRequestIndex;
    // The request still names the entry that was opened, so the page is right and at most the
    // cell's button has to be released.
    if (category == m_Frame.GetCategory() &&
        entry == m_Frame.GetPage() * CPageFrame::kCellCount + m_LastCell) {
        _ReleaseReturnedCell();
        return;
    }
    // Cleared before the range check, so a request that cannot be shown is dropped instead of
    // being tried again on the next frame.
    app.m_CgViewRequest = false;
    if (category < 0 || category >= CPageFrame::kTabCount || entry < 0 ||
        entry / CPageFrame::kCellCount >= CPageFrame::kPageCount) {
        return;
    }
    m_Frame.SelectTab(category);
    // No slide runs here to drive the panel through its callbacks, so its picture is set directly.
    m_Panel.ShowNow(category);
    m_Frame.SetPage(entry / CPageFrame::kCellCount);
}

void CCgViewScene::_ReleaseReturnedCell() {
    CConfigData& config = GetOwner()->GetConfigData();
    const int32_t cell = config.GetConfigData(kOpenCellEntry);
    if (cell >= 0 && cell < kViewerOpen) {
        m_Frame.GetCell(cell).PushUp();
        // Resetting the entry makes the release happen once, although this can be called on many
        // frames.
        config.SetConfigData(kOpenCellEntry, -1);
    }
}

// Draws from back to front in layout coordinates scaled by s. The confirmation window comes last
// so that it covers the rest, and the point filter is set again once the scaled pictures are done.
void CCgViewScene::Draw() {
    const float s = MenuBarScale(*GetOwner());
    Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    m_Parts.m_Background.Draw();
    DrawAt(m_Parts.m_UpperFrame, screen, 0.0f, 0.0f, kWhite);
    m_Parts.m_Header.DrawMatrix(&screen, 0.0f, 0.0f, kWhite, 2, 0);
    m_Panel.Draw();
    DrawAt(m_Parts.m_LowerFrame, screen, 0.0f, 628.0f, kWhite);
    m_Frame.DrawButtons(screen);
    m_Frame.DrawCells(screen);
    DrawAt(m_Parts.m_Band, screen, 0.0f, 720.0f, kWhite);
    m_Parts.m_MenuBar.Draw();
    m_Parts.m_ConfirmationWindow->Draw();
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kFilterPoint, kFilterPoint);
}

// Under the frame matrix, places are from the cell frame's corner.
void CCgViewScene::DrawCellContent(int cell, const Matrix& frame, uint32_t color) {
    DrawAt(m_Thumbnails[cell], frame, 5.0f, 6.0f, color);
    if (m_Kinds[cell] == kNoEntry) {
        return;
    }
    // The number counts from 1 across pages and shows its last two digits: 37 is drawn as 3 and 7,
    // and 100 would appear as 00.
    const int number = m_Frame.GetPage() * CPageFrame::kCellCount + cell + 1;
    _DrawDigit(frame, number / 10 % 10, 40, 120, color);
    _DrawDigit(frame, number % 10, 51, 120, color);
    const bool open = m_Kinds[cell] == kUnlocked;
    const int places[5] = {143, 154, 165, 176, 187};
    // Seen count, slash and picture count, 11 units apart: 3 seen of 12 reads 0, 3, slash, 1, 2. A
    // locked cell shows placeholders around the slash, so its counts are not given away.
    const int cells[5] = {open ? m_SeenCount[cell] / 10 % 10 : kPlaceholder,
                          open ? m_SeenCount[cell] % 10 : kPlaceholder, kSlash,
                          open ? m_PictureCount[cell] / 10 % 10 : kPlaceholder,
                          open ? m_PictureCount[cell] % 10 : kPlaceholder};
    for (int i = 0; i < 5; ++i) {
        _DrawDigit(frame, cells[i], places[i], 151, color);
    }
}

void CCgViewScene::_DrawDigit(const Matrix& frame, int digit, int x, int y, uint32_t color) {
    const Matrix placed = MatrixAt(frame, static_cast<float>(x), static_cast<float>(y));
    m_Digits.DrawMatrix(&placed, 0.0f, 0.0f, color, digit, 0);
}
