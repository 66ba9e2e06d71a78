// The interrogation's drawing: the screen's layers, header and footer, the rank chart and the wobbling
// panels.
#include "game/story/QuestionScene.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"
#include "game/app/ScreenDraw.h"
#include "game/story/StoryHeaderDraw.h"

#include <cmath>
#include <numbers>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;

namespace {

// Alpha sits in the top byte, red, green and blue below it; white is passed wherever a picture is
// not to be dimmed or faded.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kEliminated = 0xFF505050u;
constexpr int kPointFilter = 1;
// A row of the panel grids, chosen in _DrawPanel. The equal number below is a column of the chart
// grid, so the two may change separately.
constexpr int kDisabledRow = 4;
constexpr int kPointedCell = 4;
constexpr int kEliminatedBase = 2500;
// The panels' sway either side, in degrees.
constexpr float kWobbleDegrees = 10.0f;

float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

void DrawCell(QuonGameSDK4th::GameBase::CDivideTexture& grid, const Matrix& screen, float x, float y, int col,
              uint32_t color = kWhite) {
    DrawGridCellAt(grid, screen, x, y, col, color);
}

// The cell turned about its own centre, then scaled, its top-left at (x, y) pixels.
void DrawTurned(QuonGameSDK4th::GameBase::CDivideTexture& grid, int col, int row, float degrees, float s,
                float x, float y, uint32_t color) {
    // The turn's centre is measured in unscaled cell pixels because the scaling comes after it.
    // The callers' x and y must already be scaled, since the scaling matrix does not touch them.
    int w = 0;
    int h = 0;
    grid.GetCellSize(&w, &h);
    Matrix turn, scale, m;
    G3D::MatrixRotationCentre(&turn, 0.0f, 0.0f, Radians(degrees), w, h);
    G3D::MatrixScaling(&scale, s, s, 1.0f);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&m, &turn, &scale);
    grid.DrawMatrix(&m, x, y, color, col, row);
}

} // namespace

// Paints back to front, so the order of the calls decides what covers what. The tree comes late,
// over header and heroine buttons, and while it is open the devil, the panels and the footer are
// skipped. The menu bar and the confirmation stay above everything else.
void CQuestionScene::Draw() {
    const float s = _Scale();
    const Matrix screen = ScreenScaling(s);
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    // What the ripple covers of the background is left out.
    const Matrix rippleAt = MatrixAt(screen, -110.0f, 0.0f);
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT covered;
    // The same matrix serves the question of cover and the ripple's own drawing below. If they
    // differed, the area left out of the background would no longer lie under the ripple.
    if (m_Raster.OpaqueCover(rippleAt, &covered)) {
        DrawPictureAround(m_Backgrounds[0], screen, 0.0f, 0.0f, kWhite, covered);
    } else {
        DrawPictureAt(m_Backgrounds[0], screen, 0.0f, 0.0f, kWhite);
    }
    m_Raster.Draw(rippleAt);
    DrawPictureAt(m_Backgrounds[1], screen, 0.0f, 0.0f, kWhite);
    if (!m_Tree.IsOpen()) {
        m_Devil.Draw();
    }
    m_MindVoice.DrawBack();
    _DrawChart();
    if (!m_Tree.IsOpen()) {
        // During a heroine change the panels take the devil picture's alpha, so both fade
        // together; -1 asks for plain white.
        _DrawPanels(m_Switching ? m_Devil.GetAlphaCounter().GetValue() : -1);
    }
    m_MindVoice.DrawFront();
    DrawPictureAt(m_Backgrounds[2], screen, 0.0f, 0.0f, kWhite);
    _DrawHeader(screen);
    m_HeroineManager.DrawWithMatrix(screen, kWhite);
    m_HeroineManager.DrawHints(screen);
    if (!m_Tree.IsOpen()) {
        _DrawFooter(screen);
    }
    m_TreeManager.DrawWithMatrix(screen, kWhite);
    m_TreeManager.DrawHints(screen);
    DrawPictureAt(m_TreeBar, screen, 0.0f, 667.0f, kWhite);
    m_Tree.Draw(screen);
    DrawPictureAt(m_Band, screen, 0.0f, 720.0f, kWhite);
    m_MenuBar.DrawWithMatrix(screen);
    // The pointer can be null, as Update explains, so drawing has to test it too.
    if (m_Confirmation != nullptr) {
        m_Confirmation->Draw();
    }
    // Puts the point filter in force for whatever is drawn next, ending the linear filtering set
    // at the top.
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kPointFilter, kPointFilter);
}

void CQuestionScene::_DrawHeader(const Matrix& screen) {
    DrawPictureAt(m_Headers[0], screen, 244.0f, 45.0f, kWhite);
    DrawPictureAt(m_Headers[1], screen, 46.0f, 35.0f, kWhite);
    DrawStoryClock(m_DigitGrid, screen, m_Day, m_Hour);
    DrawPictureAt(m_HoursFrame, screen, 256.0f, 21.0f, kWhite);
    DrawHoursLeft(m_DigitGrid, screen, m_Remaining);
    // The level is used directly as a column of the grid, as in the footer.
    DrawCell(m_LevelGrid, screen, 465.0f, 7.0f, m_Level);
    DrawPictureAt(m_CaseFrame, screen, 257.0f, 53.0f, kWhite);
    DrawCaseNumber(m_CaseGrid, screen, m_CaseNumber, m_CaseFigure);
    DrawPictureAt(m_StatusFrame, screen, 1002.0f, 19.0f, kWhite);
}

void CQuestionScene::_DrawFooter(const Matrix& screen) {
    DrawPictureAt(m_Footers[0], screen, 0.0f, 592.0f, kWhite);
    DrawCell(m_FooterGrids[0], screen, 669.0f, 625.0f, m_Level);
    DrawCell(m_FooterGrids[1], screen, 899.0f, 607.0f, m_Level);
    if (m_Locked) {
        // The notices read the counter that _StartSwitch runs from 255 down to 0, so they fade out
        // when a heroine change begins.
        const uint32_t color = WhiteWithAlpha(m_Fade.GetValue());
        DrawPictureAt(m_LockNotices[0], screen, 0.0f, 297.0f, color);
        DrawPictureAt(m_LockNotices[1], screen, 328.0f, 326.0f, color);
    }
}

// Rows open up with the rank: rank 0 shows row 0, rank 1 rows 0 and 1, rank 2 rows 0 to 2.
void CQuestionScene::_DrawChart() {
    const Matrix screen = ScreenScaling(_Scale());
    DrawPictureAt(m_ChartPictures[0], screen, 1073.0f, 0.0f, kWhite);
    DrawPictureAt(m_ChartPictures[1], screen, 1116.0f, 76.0f, kWhite);
    for (int r = 0; r < 2; ++r) {
        // Marks the answer of rows already passed. At rank 1 row 0 gets its marker and stamp; at
        // rank 2 rows 0 and 1 do.
        if (m_Rank >= r + 1) {
            const ChartRow& row = m_ChartRows[r];
            DrawPictureAt(m_AnswerMarker, screen, static_cast<float>(row.answer.x),
                          static_cast<float>(row.answer.y), kWhite);
            DrawPictureAt(m_RowStamps[r], screen, static_cast<float>(row.stamp.x),
                          static_cast<float>(row.stamp.y), kWhite);
        }
    }
    for (int r = 0; r < m_ChartRowCount; ++r) {
        if (r > 0 && m_Rank < r) {
            continue;
        }
        const ChartRow& row = m_ChartRows[r];
        for (int k = 0; k < row.cellCount; ++k) {
            // Pointed flags are indexed by panel, and panel k stands for cell k of the current
            // rank's row. Cells in other rows keep their row number as column even when a flag is
            // set.
            const int cell = r == m_Rank && m_PointedFlags[k] != 0 ? kPointedCell : r;
            // Each heroine has a block of 100 values, each level 20 and each row 4. Heroine 1,
            // level 2, row 1, cell 3 gives 2500 + 100 + 40 + 4 + 3 = 2647. A fifth cell in a row
            // would run into the next row's values.
            const bool eliminated = _Value(kEliminatedBase + 100 * m_Heroine + 20 * m_Level + 4 * r + k) >= 1;
            DrawCell(m_ChartGrid, screen, static_cast<float>(row.cells[k].x),
                     static_cast<float>(row.cells[k].y), cell, eliminated ? kEliminated : kWhite);
            if (m_Heard[r][k] >= 1) {
                DrawPictureAt(m_HeardMark, screen, static_cast<float>(row.marks[k].x),
                              static_cast<float>(row.marks[k].y), kWhite);
            }
        }
    }
}

void CQuestionScene::_DrawPanels(int32_t alpha) {
    const uint32_t color = alpha == -1 ? kWhite : WhiteWithAlpha(alpha);
    // A pushed panel takes precedence over a pointed one.
    const int top = m_PushedPanel >= 0 ? m_PushedPanel : m_PointedPanel;
    // Runs from the last panel to the first, so lower numbers overlap higher ones; the top panel
    // is held back and painted last.
    for (int k = m_PanelCount - 1; k >= 0; --k) {
        if (k != top) {
            _DrawPanel(k, 0, color);
        }
    }
    // With nothing pushed or pointed top is negative and the loop has already drawn all panels. A
    // number past the count is likewise dropped here.
    if (top >= 0 && top < m_PanelCount) {
        _DrawPanel(top, m_PushedPanel >= 0 ? 2 : 1, color);
    }
}

void CQuestionScene::_DrawPanel(int k, int row, uint32_t color) {
    const float s = _Scale();
    const PanelMotion& motion = m_Motion[k];
    int w = 0;
    int h = 0;
    if (m_PanelPictures[k].IsCreated()) {
        m_PanelPictures[k].GetSize(&w, &h);
    }
    // Width alone selects the grid set. A picture that was not created leaves w at 0 and is
    // compared like any other width.
    const int kind = w == kWidePanelWidth ? 0 : 1;
    const bool disabled = m_PanelButtons[k].IsDisable();
    // Disabled wins over the row asked for, so even a pushed or pointed panel shows the disabled
    // look.
    const int state = disabled ? kDisabledRow : row;
    // The phase is in degrees: 30 leans the panel by 5 degrees, 90 by the full 10, 270 by -10.
    const float degrees = kWobbleDegrees * std::sin(Radians(motion.phase));
    const float x = motion.x * s;
    const float y = motion.y * s;
    // Frame and picture get the same angle, scale and position, so they sway as one piece.
    DrawTurned(m_FrameGrids[kind], motion.column, state, degrees, s, x, y, color);
    QuonGameSDK4th::GameBase::CDivideTexture& picture =
        disabled && m_Locked ? m_LockGrids[kind] : m_PanelCells[k];
    DrawTurned(picture, 0, state, degrees, s, x, y, color);
}
