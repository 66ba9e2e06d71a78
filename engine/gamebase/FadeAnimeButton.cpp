// The cross-fading button.
#include "engine/gamebase/FadeAnimeButton.h"

namespace QuonGameSDK4th::GameBase {

namespace {

// Cross-fades two frames of a button sheet, picking the row from the button's state and the column
// from a shared animation position. UpdateAutoPushUp advances one counter at a time, m_FadeIn in
// phase 0 and m_FadeOut in phase 1, then rewinds both and gives the frames their next columns.
// DrawWithMatrix only reads the counters, so the speed depends on updates and not on draws.
constexpr int32_t kFadeSteps = 8;

uint32_t WhiteWithAlpha(int32_t alpha) {
    // The alpha must lie in 0 to 255: 128 gives 0x80FFFFFF.
    return static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
}

} // namespace

bool CFadeAnimeButton::Create(ITexture* image, int cols, int rows, int kind) {
    if (!_CreateGrid(image, cols, rows)) {
        return false;
    }
    for (int32_t state = 0; state < kButtonStateCount; ++state) {
        m_CellsA[state] = {0, state};
        m_CellsB[state] = {1, state};
    }
    if (kind >= 0 && kind <= 2) {
        m_NextColumnA = kind;
    }
    m_ColumnCount = m_Grid.m_Cols;
    m_FadeIn.Set(0, 255, kFadeSteps);
    m_FadeOut.Set(255, 0, kFadeSteps);
    SetPos(0, 0);
    return true;
}

void CFadeAnimeButton::UpdateAutoPushUp() {
    if (!IsCreate() || m_Disable) {
        return;
    }
    CButtonBase::UpdateAutoPushUp();
    if (m_FadePhase == 0) {
        if (m_FadeIn.IsEnd()) {
            m_FadePhase = 1;
        } else {
            m_FadeIn.Next();
        }
        return;
    }
    if (!m_FadeOut.IsEnd()) {
        m_FadeOut.Next();
        return;
    }
    m_FadeIn.SetStep(0);
    m_FadeOut.SetStep(0);
    for (int32_t state = 0; state < kButtonStateCount; ++state) {
        m_CellsA[state].col = m_NextColumnA;
        m_CellsB[state].col = m_NextColumnB;
    }
    // m_ColumnCount is 0 until Create has run, so this modulo relies on the IsCreate check above.
    m_NextColumnA = (m_NextColumnA + 1) % m_ColumnCount;
    m_NextColumnB = (m_NextColumnB + 1) % m_ColumnCount;
    m_FadePhase = 0;
}

void CFadeAnimeButton::DrawWithMatrix(uint32_t, Matrix matrix) {
    if (!IsCreate()) {
        return;
    }
    const ButtonState state = _GetState();
    // Frame A goes first and stays at 255 while B fades in over it.
    _DrawCell(m_CellsA[state], WhiteWithAlpha(m_FadeOut.GetValue()), matrix);
    _DrawCell(m_CellsB[state], WhiteWithAlpha(m_FadeIn.GetValue()), matrix);
}

void CFadeAnimeButton::Recreate() {
    if (!IsCreate()) {
        return;
    }
    // Taken before Create, which moves the button to (0, 0).
    const Snapshot snapshot = _TakeSnapshot();
    Create(m_CreateImage, m_CreateCols, m_CreateRows, 0);
    _PutBack(snapshot);
}

bool CFadeAnimeButton::_HitTestAlpha(int x, int y) {
    return _IsOpaqueAt(m_CellsA[_GetState()], (static_cast<double>(x) - m_X) * m_Ratio,
                       (static_cast<double>(y) - m_Y) * m_Ratio);
}

} // namespace QuonGameSDK4th::GameBase
