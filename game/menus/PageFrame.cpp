// The galleries' paged frame: tabs, pages, cells and their cascades.
#include "game/menus/PageFrame.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "game/app/App.h"
#include "game/app/MenuBarParts.h"

#include <cmath>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;

namespace {

constexpr int kOffScreen = -9999;
constexpr int kSlideFrames = 15;
constexpr int kSlideDistance = 100;
// Full swing of a page slide's move counter; _DrawCell turns 100 into a zoom of 1.3 and -100 into
// 0.7.
constexpr int kZoomPercent = 100;
constexpr int kLeavingPhase = 0;
constexpr int kArrivingPhase = 10;

int TabX(int i) {
    return 147 + 150 * i;
}
constexpr int kTabY = 547;
int PageX(int i) {
    return 698 + 50 * i;
}
constexpr int kPageY = 68;
// Cells fill four columns row by row, in layout units before scaling: cell 5 is in column 1 of row
// 1, at x 90 + 224 = 314 and y 139 + 198 = 337.
int CellX(int i) {
    return 90 + 224 * (i % 4);
}
int CellY(int i) {
    return 139 + 198 * (i / 4);
}

int Scaled(int v, float s) {
    return static_cast<int>(static_cast<float>(v) * s);
}

void Multiply(Matrix* out, const Matrix& a, const Matrix& b) {
    QuonGameSDK4th::Base::Math::MatrixMultiply(out, &a, &b);
}

} // namespace

// The host must already be able to name its last page, because the closing _PlaceAll asks for it.
// On a first call every cell still counts as having no entry and lies off screen until SelectTab
// or SetPage fills the page.
void CPageFrame::Init(CApp* app, IPageFrameHost* host) {
    m_App = app;
    m_Host = host;
    LoadMenuBarPicture(&m_TabPicture, "obj\\f001_000.bmp");
    LoadMenuBarPicture(&m_PagePicture, "obj\\e003_001.bmp");
    LoadMenuBarPicture(&m_CellPicture, "obj\\f000_000.bmp");
    for (int i = 0; i < kTabCount; ++i) {
        CreateMenuBarButton(&m_Tabs[i], &m_TabPicture, kTabCount, i);
        m_TabManager.AddButton(&m_Tabs[i]);
    }
    for (int i = 0; i < kPageCount; ++i) {
        CreateMenuBarButton(&m_Pages[i], &m_PagePicture, kPageCount, i);
        m_PageManager.AddButton(&m_Pages[i]);
    }
    for (int i = 0; i < kCellCount; ++i) {
        CreateMenuBarButton(&m_Cells[i], &m_CellPicture, 1, 0);
        m_Cells[i].SetAutoPushUp(true);
        m_CellManager.AddButton(&m_Cells[i]);
    }
    for (CButtonManager* manager : {&m_TabManager, &m_PageManager, &m_CellManager}) {
        manager->SetOwner(app);
        manager->ShowNow();
    }
    for (Cascade& cascade : m_Cascades) {
        cascade.direction = -1;
        cascade.phase = -1;
        for (int i = 0; i < kCellCount; ++i) {
            cascade.move[i].Set(0, 0, 0);
            cascade.alpha[i].Set(0, 0, 0);
            cascade.states[i] = kIdle;
        }
    }
    m_Target = 0;
    m_Category = 0;
    m_Page = 0;
    _PlaceAll();
}

void CPageFrame::Refresh() {
    m_TabManager.Refresh();
    m_PageManager.Refresh();
    m_CellManager.Refresh();
}

void CPageFrame::OnSuspend() {
    m_TabManager.OnSuspend();
    m_PageManager.OnSuspend();
    m_CellManager.OnSuspend();
}

void CPageFrame::OnResume() {
    m_TabManager.OnResume();
    m_PageManager.OnResume();
    m_CellManager.OnResume();
}

float CPageFrame::_Scale() {
    return MenuBarScale(*m_App);
}

// Switches at once, without a slide: the chosen tab goes down, the others come up and the page
// returns to 0. UpdateSlide calls it midway, once the old cells have faded out.
void CPageFrame::SelectTab(int category) {
    m_Category = category;
    for (int i = 0; i < kTabCount; ++i) {
        if (i == category) {
            m_Tabs[i].PushDown();
        } else {
            m_Tabs[i].PushUp();
        }
    }
    SetPage(0);
}

// Cell c shows entry page * 8 + c, so cell 3 of page 2 asks the host for entry 19. A locked cell
// is disabled but keeps its place; one without an entry also goes off screen, which is why
// _PlaceAll has to run after the kinds are filled in.
void CPageFrame::SetPage(int page) {
    m_Page = page;
    _PressPages(page);
    for (int cell = 0; cell < kCellCount; ++cell) {
        m_Kinds[cell] = m_Host->FillCell(cell, m_Category, page * kCellCount + cell);
        if (m_Kinds[cell] == IPageFrameHost::kUnlocked) {
            m_Cells[cell].PushUp();
        } else {
            m_Cells[cell].Disable();
        }
    }
    _PlaceAll();
}

void CPageFrame::_PressPages(int current) {
    const int last = m_Host->GetLastPage(m_Category);
    for (int i = 0; i < kPageCount; ++i) {
        // Tested before the current page, so a button past the last page is disabled even if it is
        // the one asked for.
        if (i > last) {
            m_Pages[i].Disable();
        } else if (i == current) {
            m_Pages[i].PushDown();
        } else {
            m_Pages[i].PushUp();
        }
    }
}

void CPageFrame::_PlaceAll() {
    const float s = _Scale();
    const int last = m_Host->GetLastPage(m_Category);
    for (int i = 0; i < kTabCount; ++i) {
        PlaceMenuBarButton(&m_Tabs[i], Scaled(TabX(i), s), Scaled(kTabY, s), s);
    }
    for (int i = 0; i < kPageCount; ++i) {
        if (i <= last) {
            PlaceMenuBarButton(&m_Pages[i], Scaled(PageX(i), s), Scaled(kPageY, s), s);
        } else {
            PlaceMenuBarButton(&m_Pages[i], kOffScreen, kOffScreen, s);
        }
    }
    for (int i = 0; i < kCellCount; ++i) {
        if (m_Kinds[i] != IPageFrameHost::kNoEntry) {
            PlaceMenuBarButton(&m_Cells[i], Scaled(CellX(i), s), Scaled(CellY(i), s), s);
        } else {
            PlaceMenuBarButton(&m_Cells[i], kOffScreen, kOffScreen, s);
        }
    }
}

// The direction, not the phase, tells whether a cascade runs: -1 means at rest.
CPageFrame::Slide CPageFrame::GetSlide() const {
    if (m_Cascades[0].direction != -1) {
        return kTabSlide;
    }
    return m_Cascades[1].direction != -1 ? kPageSlide : kNoSlide;
}

void CPageFrame::UpdateInput(bool clicked, int x, int y) {
    m_TabManager.UpdateInput(clicked, x, y);
    m_PageManager.UpdateInput(clicked, x, y);
    m_CellManager.UpdateInput(clicked, x, y);
    m_TabManager.Update();
    m_PageManager.Update();
    m_CellManager.Update();
}

int CPageFrame::TakeActions() {
    const float s = _Scale();
    for (int i = 0; i < kTabCount; ++i) {
        if (MenuBarButtonSounds(*m_App, m_Tabs[i])) {
            const int distance = Scaled(kSlideDistance, s);
            // A lower category sends the cells right, any other left. The distance is scaled here
            // because _DrawCell applies it after the screen matrix, in window pixels.
            _StartSlide(m_Cascades[0], i, 0, i < m_Category ? distance : -distance);
            m_Host->OnTabSlideStart();
        }
    }
    for (int i = 0; i < kPageCount; ++i) {
        if (MenuBarButtonSounds(*m_App, m_Pages[i])) {
            _StartSlide(m_Cascades[1], i, 0, i < m_Page ? -kZoomPercent : kZoomPercent);
        }
    }
    // The loop runs to the end so that each cell's button gets its sound handling; if several
    // report a push, the highest cell is returned.
    int pushed = -1;
    for (int i = 0; i < kCellCount; ++i) {
        if (MenuBarButtonSounds(*m_App, m_Cells[i])) {
            pushed = i;
        }
    }
    return pushed;
}

// Category and page keep their old values until the cells have gone; m_Target holds the choice
// until then. A target below the current one gives direction 0 and cell 7 leads, otherwise cell 0
// does.
void CPageFrame::_StartSlide(Cascade& cascade, int target, int moveFrom, int moveTo) {
    const int current = &cascade == &m_Cascades[0] ? m_Category : m_Page;
    cascade.direction = target < current ? 0 : 1;
    for (int i = 0; i < kCellCount; ++i) {
        cascade.move[i].Set(moveFrom, moveTo, kSlideFrames);
        cascade.alpha[i].Set(255, 0, kSlideFrames);
        cascade.states[i] = kIdle;
    }
    cascade.states[cascade.direction == 0 ? kCellCount - 1 : 0] = kLeaving;
    cascade.phase = kLeavingPhase;
    m_Target = target;
}

// The cells leave one after another, the contents are exchanged while all are gone, then the new
// ones arrive in the same order with alpha rising from 0 to 255. With no slide running, a call
// changes nothing.
void CPageFrame::UpdateSlide() {
    const bool tab = GetSlide() == kTabSlide;
    Cascade& cascade = m_Cascades[tab ? 0 : 1];
    const bool down = cascade.direction == 0;
    const int first = down ? kCellCount - 1 : 0;
    const int last = down ? 0 : kCellCount - 1;
    if (cascade.phase == kLeavingPhase) {
        // The last cell in cascade order finishes last, so its state speaks for all eight. A tab
        // slide also waits here for the host's panel; cells already gone are not stepped
        // meanwhile.
        if (cascade.states[last] == kGone && (!tab || m_Host->IsPanelGone())) {
            int from = 0;
            if (tab) {
                SelectTab(m_Target);
                const int distance = Scaled(kSlideDistance, _Scale());
                // New cells come from the side opposite to where the old ones went: from category
                // 3 to 1 at scale 1, the old cells move to +100 and the new ones start at -100.
                // The page zoom is mirrored in the same way.
                from = down ? -distance : distance;
            } else {
                SetPage(m_Target);
                from = down ? kZoomPercent : -kZoomPercent;
            }
            for (int i = 0; i < kCellCount; ++i) {
                cascade.move[i].Set(from, 0, kSlideFrames);
                cascade.alpha[i].Set(0, 255, kSlideFrames);
            }
            cascade.phase = kArrivingPhase;
            if (tab) {
                m_Host->OnTabSlideArrive(m_Target);
            }
            // Only the leading cell is started. The others stay kGone, which _StepCascade reads as
            // waiting in this phase, and the leader takes its first step below in this same frame.
            cascade.states[first] = kArriving;
        }
    } else if (cascade.states[last] == kArrived && (!tab || m_Host->IsPanelSettled())) {
        for (int i = 0; i < kCellCount; ++i) {
            cascade.move[i].Set(0, 0, 0);
            cascade.alpha[i].Set(0, 0, 0);
            cascade.states[i] = kIdle;
        }
        cascade.phase = -1;
        // This ends the slide for GetSlide, and DrawCells returns to drawing through the manager.
        cascade.direction = -1;
        m_Target = 0;
        return;
    }
    _StepCascade(cascade);
}

// Cells are visited in cascade order, so a cell started by its neighbour steps in the same frame: each cell
// runs two steps behind the one before it.
void CPageFrame::_StepCascade(Cascade& cascade) {
    const bool leaving = cascade.phase == kLeavingPhase;
    const int moving = leaving ? kLeaving : kArriving;
    const int waiting = leaving ? kIdle : kGone;
    const int step = cascade.direction == 0 ? -1 : 1;
    for (int n = 0; n < kCellCount; ++n) {
        const int i = step > 0 ? n : kCellCount - 1 - n;
        if (cascade.states[i] != moving) {
            continue;
        }
        if (cascade.move[i].IsEnd() && cascade.alpha[i].IsEnd()) {
            // Relies on the enum order: kLeaving + 1 is kGone and kArriving + 1 is kArrived.
            cascade.states[i] = moving + 1;
        }
        const int next = i + step;
        // Tested before Next, so the neighbour starts once this cell has two steps behind it;
        // across eight cells the last trails the first by 14 steps. The state check keeps a
        // neighbour from being started again.
        if (cascade.move[i].GetStep() >= 2 && next >= 0 && next < kCellCount &&
            cascade.states[next] == waiting) {
            cascade.states[next] = moving;
        }
        cascade.move[i].Next();
        cascade.alpha[i].Next();
    }
}

void CPageFrame::DrawButtons(const Matrix& screen) {
    m_TabManager.DrawWithMatrix(screen, 0xFFFFFFFFu);
    m_TabManager.DrawHints(screen);
    m_PageManager.DrawWithMatrix(screen, 0xFFFFFFFFu);
    m_PageManager.DrawHints(screen);
}

void CPageFrame::DrawCells(const Matrix& screen) {
    const Slide slide = GetSlide();
    if (slide == kNoSlide) {
        m_CellManager.DrawWithMatrix(screen, 0xFFFFFFFFu);
        m_CellManager.DrawHints(screen);
        for (int cell = 0; cell < kCellCount; ++cell) {
            _DrawCell(cell, screen, 0xFFFFFFFFu);
        }
        return;
    }
    // The manager is bypassed during a slide, since it takes one matrix and one colour for all its
    // buttons while each cell now has its own.
    Cascade& cascade = m_Cascades[slide == kTabSlide ? 0 : 1];
    for (int cell = 0; cell < kCellCount; ++cell) {
        const uint32_t alpha = static_cast<uint32_t>(cascade.alpha[cell].GetValue()) & 0xFF;
        _DrawCell(cell, screen, alpha << 24 | 0xFFFFFFu);
    }
}

// Every part of a sliding cell moves with it: shifted by its offset in window pixels, or zoomed about the
// frame's centre.
void CPageFrame::_DrawCell(int cell, const Matrix& screen, uint32_t color) {
    const Slide slide = GetSlide();
    Cascade& cascade = m_Cascades[slide == kTabSlide ? 0 : 1];
    Matrix local;
    G3D::MatrixIdentity(&local);
    Matrix shift;
    G3D::MatrixIdentity(&shift);
    if (slide == kPageSlide) {
        const float zoom = 1.0f + static_cast<float>(cascade.move[cell].GetValue()) * 0.3f / 100.0f;
        int w = 0;
        int h = 0;
        m_Cells[cell].GetSize(&w, &h);
        // The zoom works in the cell's own coordinates about the middle of its size, so it has to
        // come before the move to the corner.
        G3D::MatrixScalingCentre(&local, zoom, zoom, 1.0f, w, h);
    } else if (slide == kTabSlide) {
        G3D::MatrixTranslation(&shift, static_cast<float>(cascade.move[cell].GetValue()), 0.0f, 0.0f);
    }
    Matrix scaled;
    Multiply(&scaled, screen, shift);
    // At rest DrawCells has already drawn the buttons through the manager, so only the contents
    // remain.
    if (slide != kNoSlide) {
        Matrix button;
        Multiply(&button, local, scaled);
        m_Cells[cell].DrawWithMatrix(color, button);
    }
    Matrix corner;
    // Unscaled here, unlike in _PlaceAll, because the screen matrix is applied after it. The full
    // order is zoom, corner, screen, shift, which keeps the contents inside their moving frame.
    G3D::MatrixTranslation(&corner, static_cast<float>(CellX(cell)), static_cast<float>(CellY(cell)), 0.0f);
    Matrix placed;
    Multiply(&placed, corner, scaled);
    Matrix frame;
    Multiply(&frame, local, placed);
    m_Host->DrawCellContent(cell, frame, color);
}
