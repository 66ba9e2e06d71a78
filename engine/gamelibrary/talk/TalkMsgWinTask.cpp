/*
 * Runs the message window of a talk scene together with its button plate. The loading calls fill
 * the images and the button slots; UpdateButtons then feeds the pointer to the slots that may
 * answer. Show, Hide and their plate counterparts set counters, which Update steps one frame per
 * call until the motion lands in the shown or hidden state. Alpha and offsets follow the counters
 * and are what Draw and DrawPlate read. The plate depends on the window: hiding the window hides
 * the plate too, and the pointer can open the plate only while the window is fully shown.
 */
#include "engine/gamelibrary/talk/TalkMsgWinTask.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/gamebase/HoverMotion.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/talk/TalkImage.h"
#include "engine/gamelibrary/talk/TalkLayout.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

using Base::Auxiliary::ErrorPrint;
using Base::Graphics::Graphics2D::RECT;
using GameBase::CMotionTextureBase;

// Pointer coordinate given to buttons that must not react; it lies far outside the screen.
constexpr int kOff = -9999;

// Left and top edges belong to the rectangle, right and bottom do not, so two rectangles that
// share an edge never both contain a point.
bool Inside(const RECT& r, int x, int y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

bool ValidSlot(int slot) {
    return slot >= 0 && slot < CTalkMsgWinTask::kButtonCount;
}

} // namespace

CTalkMsgWinTask::CTalkMsgWinTask(CTalkMessageManager* owner, CConfigData* config)
    : ITalkMsgWinTaskBase(owner), m_pConfig(config) {}

CTalkMsgWinTask::~CTalkMsgWinTask() {
    for (int slot = 0; slot < kButtonCount; ++slot) {
        // The hover motion and its image go first, and the button lets go of its picture before
        // that picture returns to the pool.
        _ReleaseHover(slot);
        m_Button[slot].Release();
        m_TexturePool.Release(m_pButtonImage[slot]);
    }
}

// Call this while nothing moves. The step methods read the kinds on each frame, so a change in
// mid-motion would make them step counters that the motion never set.
void CTalkMsgWinTask::SetShowType(int windowKind, int plateKind) {
    m_WinShowType = windowKind;
    m_PlateShowType = plateKind;
}

void CTalkMsgWinTask::LoadWindowImage(const std::string& file, int x, int y) {
    m_WinFileName = file;
    LoadTalkImage(m_WinImage, file);
    m_WinX = x;
    m_WinY = y;
}

void CTalkMsgWinTask::LoadPlateImage(bool enable, const std::string& file, int x, int y, int hiddenX,
                                     int hiddenY) {
    // The flag also decides the slide distance in _PlateSize and the input area in _PlateRect, so
    // it is kept even when no image is loaded.
    m_PlateEnable = enable;
    if (enable) {
        LoadTalkImage(m_PlateImage, file);
    } else {
        m_PlateImage.Release();
    }
    m_PlateX = x;
    m_PlateY = y;
    m_PlateHiddenX = hiddenX;
    m_PlateHiddenY = hiddenY;
}

void CTalkMsgWinTask::LoadSquareImage(const std::string& file, int x, int y) {
    m_SquareFileName = file;
    LoadTalkImage(m_SquareImage, file);
    m_SquareX = x;
    m_SquareY = y;
}

void CTalkMsgWinTask::SetPhaseWindow(const std::string& file, int x, int y) {
    m_PhaseWinFileName = file;
    LoadTalkImage(m_PhaseWinImage, file);
    m_PhaseWinX = x;
    m_PhaseWinY = y;
}

GameBase::CButton* CTalkMsgWinTask::GetButton(int slot) {
    return ValidSlot(slot) ? &m_Button[slot] : nullptr;
}

CMotionTextureBase* CTalkMsgWinTask::GetHoverMotion(int slot) {
    return ValidSlot(slot) ? m_pHoverMotion[slot].get() : nullptr;
}

void CTalkMsgWinTask::_ReleaseHover(int slot) {
    // The motion is destroyed before the image it was built from goes back to the pool.
    m_pHoverMotion[slot].reset();
    m_TexturePool.Release(m_pHoverImage[slot]);
    m_pHoverImage[slot] = nullptr;
    m_HoverName[slot].clear();
}

void CTalkMsgWinTask::CreateButton(int slot, const std::string& file, const std::string& hoverFile,
                                   int hoverKind, int x, int y, int cols, int rows, int col0, int row0,
                                   int col1, int row1, int col2, int row2, int col3, int row3, int col4,
                                   int row4, int hoverX, int hoverY, int hoverCols, int hoverRows,
                                   int hoverCol, int hoverRow) {
    if (!ValidSlot(slot)) {
        ErrorPrint("CTalkMsgWinTask::CreateButton() スロット番号%dが範囲外です", slot);
        return;
    }
    GameBase::CButton& button = m_Button[slot];
    // A slot may be created again, so the old button is released before the picture it used is
    // returned and replaced.
    button.Release();
    m_TexturePool.Release(m_pButtonImage[slot]);
    m_pButtonImage[slot] = file.empty() ? nullptr : m_TexturePool.Load(file, true);
    if (button.Create(m_pButtonImage[slot], cols, rows, col0, row0, col1, row1, col2, row2, col3, row3, col4,
                      row4)) {
        button.SetPos(x, y);
        int width = 0, height = 0;
        button.GetSize(&width, &height);
        // Only the size is scaled here because x and y arrive scaled already: at scale 0.625 a
        // button 200 wide at x 100 gets a rectangle from 100 to 225.
        const float scale = GetTalkLayoutScale(*m_pConfig);
        // The picture is drawn scaled, so the hit rectangle is too.
        button.SetRect(x, y, x + ScaleTalkValue(width, scale), y + ScaleTalkValue(height, scale));
    }

    // Any old motion copied its cell from the old hover image, which goes back to the pool here.
    _ReleaseHover(slot);
    m_pHoverImage[slot] = hoverFile.empty() ? nullptr : m_TexturePool.Load(hoverFile, false);
    // The button itself is already finished at this point, so a slot without a hover picture still
    // works and simply has no motion.
    if (m_pHoverImage[slot] == nullptr) {
        return;
    }
    m_HoverName[slot] = hoverFile;
    m_pHoverMotion[slot] = GameBase::CreateHoverMotion(hoverKind);
    if (CMotionTextureBase* motion = m_pHoverMotion[slot].get(); motion != nullptr) {
        motion->SetDivideTexture(m_pHoverImage[slot], hoverCols, hoverRows, hoverCol, hoverRow);
        motion->SetPos(hoverX, hoverY);
        motion->SetAlpha(255);
        motion->SetMotionTime(kMotionFrames);
        // A new motion starts hidden; _UpdateHover shows it when the pointer reaches the button.
        motion->HideNow();
    }
}

void CTalkMsgWinTask::EnableButtonIntersect(int slot) {
    if (ValidSlot(slot)) {
        m_Button[slot].SetEnableIntersect(true);
    }
}

// Gives the distance the plate slides with show kind 2: the height of its image, or a fixed 30
// without a plate.
int CTalkMsgWinTask::_PlateSize() {
    if (!m_PlateEnable) {
        return 30;
    }
    int width = 0, height = 0;
    m_PlateImage.GetSize(&width, &height);
    return height;
}

RECT CTalkMsgWinTask::_PlateRect() {
    if (!m_PlateEnable) {
        return {m_PlateX, m_PlateY, m_pConfig->GetScreenWidth(), m_pConfig->GetScreenHeight()};
    }
    int width = 0, height = 0;
    m_PlateImage.GetSize(&width, &height);
    return {m_PlateX, m_PlateY, m_PlateX + width, m_PlateY + height};
}

void CTalkMsgWinTask::_UpdatePlateHover(int x, int y) {
    // With kind 3 the hidden plate stays on screen at another place, so the area follows its
    // offset. With the plate at x 1000 and hidden at 1200, the offset is 200 and the area starts
    // at 1200.
    const bool moves = m_PlateShowType == 3;
    const RECT area{m_PlateX + (moves ? m_PlateOffsetX : 0), m_PlateY + (moves ? m_PlateOffsetY : 0),
                    m_pConfig->GetScreenWidth() - ScaleTalkValue(100.0, GetTalkLayoutScale(*m_pConfig)),
                    m_pConfig->GetScreenHeight()};
    if (!_IsWindowStill()) {
        return;
    }
    const bool inside = Inside(area, x, y);
    // The plate opens from the hidden state and closes from the shown one. While it moves neither
    // branch applies, so a pointer crossing the edge cannot turn the motion around halfway.
    if (m_PlateState == 0 && inside) {
        ShowPlate();
    } else if (_IsPlateStill() && !inside) {
        HidePlate();
    }
}

void CTalkMsgWinTask::_UpdateHover(int slot) {
    // Only a button that has just been reached changes the motions: its own is shown and those of
    // the other slots are hidden. Motions already going the right way are left alone, so they do
    // not start over.
    if (!m_Button[slot].IsIntersectFirst()) {
        return;
    }
    for (int other = 0; other < kButtonCount; ++other) {
        CMotionTextureBase* motion = m_pHoverMotion[other].get();
        if (motion == nullptr) {
            continue;
        }
        if (other == slot) {
            if (!motion->IsVisible() || motion->IsHiding()) {
                motion->Show();
            }
        } else if (motion->IsVisible() && !motion->IsHiding()) {
            motion->Hide();
        }
    }
}

bool CTalkMsgWinTask::UpdateButtons(int x, int y, bool click) {
    // This comes first because it can start a plate motion, and the stillness flags read below
    // must already reflect that.
    _UpdatePlateHover(x, y);
    const RECT plate = _PlateRect();
    const bool windowStill = _IsWindowStill();
    const bool plateStill = _IsPlateStill();
    // The plate rectangle is taken at the resting place without offsets, which is correct here
    // because a shown plate has both offsets at 0.
    const bool pointerOnPlate = plateStill && Inside(plate, x, y);

    bool taken = false;
    for (int slot = 0; slot < kButtonCount; ++slot) {
        GameBase::CButton& button = m_Button[slot];
        // The first slot to take the pointer shuts out those after it, so where buttons overlap
        // the lower slot number wins.
        bool live = windowStill && !taken;
        if (slot < kBankSize) {
            live = live && plateStill && m_ShowBank == 0;
        } else if (slot < 2 * kBankSize) {
            // Buttons in the window do not answer where the shown plate covers them.
            live = live && !pointerOnPlate;
        } else {
            live = live && plateStill && m_ShowBank == 1;
        }
        if (live) {
            button.UpdateInput(x, y, click);
            // A button that is already pushed takes the pointer only with auto push-up or push
            // intersection on; otherwise later slots at the same place may still answer.
            if (button.IsCreate() && Inside(button.GetRect(), x, y) && !button.IsDisable() &&
                (button.IsAutoPushUp() || button.IsEnablePushIntersect() || !button.IsPush())) {
                taken = true;
            }
        } else {
            // Buttons that may not answer are still updated, with the pointer far away, so that
            // contact from an earlier call does not linger.
            button.UpdateInput(kOff, kOff, false);
        }
        _UpdateHover(slot);
    }
    if (!taken) {
        for (auto& motion : m_pHoverMotion) {
            if (motion != nullptr) {
                motion->Hide();
            }
        }
    }

    // The second pass only works out the return value. It counts disabled buttons too, so a click
    // on a greyed control is still reported as landing on the window.
    const int liveBank = m_ShowBank == 1 ? 2 * kBankSize : 0;
    for (int slot = 0; slot < kButtonCount; ++slot) {
        GameBase::CButton& button = m_Button[slot];
        if (button.IsIntersect()) {
            return true;
        }
        if (!button.IsCreate() || !windowStill || !Inside(button.GetRect(), x, y)) {
            continue;
        }
        const bool inner = slot >= kBankSize && slot < 2 * kBankSize;
        const bool livePlate = plateStill && slot >= liveBank && slot < liveBank + kBankSize;
        if (inner || livePlate) {
            return true;
        }
    }
    return pointerOnPlate;
}

void CTalkMsgWinTask::ShowNow() {
    // The offsets and alpha are set outright, so a motion cut short leaves nothing of its last
    // step behind.
    m_WinOffsetX = m_WinOffsetY = 0;
    m_WinAlpha = 255;
    m_WinState = 2;
}

void CTalkMsgWinTask::HideNow() {
    m_WinOffsetX = m_WinOffsetY = 0;
    m_WinAlpha = 0;
    m_WinState = 0;
    HidePlateNow();
}

void CTalkMsgWinTask::Show() {
    // Showing starts from the fully hidden state, even in mid-motion, which gives the fades an
    // alpha of 0 to start from. It also hides the plate.
    HideNow();
    int width = 0, height = 0;
    m_WinImage.GetSize(&width, &height);
    switch (m_WinShowType) {
    case 1:
        m_WinFade.Set(m_WinAlpha, 255, kMotionFrames);
        break;
    case 2:
        // The window starts lower by its own image height and rises to its place: an image 200
        // high moves from offset 200 to 0.
        m_WinSlide.Set(height, 0, -kMotionFrames);
        m_WinSlideAlpha.Set(m_WinAlpha, 255, kMotionFrames);
        break;
    default:
        ShowNow();
        return;
    }
    m_WinState = 1;
}

void CTalkMsgWinTask::Hide() {
    int width = 0, height = 0;
    m_WinImage.GetSize(&width, &height);
    switch (m_WinShowType) {
    case 1:
        m_WinFade.Set(m_WinAlpha, 0, kMotionFrames);
        break;
    case 2:
        // Hiding starts from the present offset and alpha, so a window caught halfway through
        // showing leaves from where it is without a jump.
        m_WinSlide.Set(m_WinOffsetY, height, kMotionFrames);
        m_WinSlideAlpha.Set(m_WinAlpha, 0, kMotionFrames);
        break;
    default:
        // HideNow hides the plate as well, so returning before the HidePlate call below loses
        // nothing.
        HideNow();
        return;
    }
    m_WinState = 3;
    HidePlate();
}

void CTalkMsgWinTask::_StepWindow() {
    if (!IsMoving()) {
        return;
    }
    const bool showing = m_WinState == 1;
    if (m_WinShowType == 1) {
        m_WinFade.Next();
        m_WinAlpha = m_WinFade.GetValue();
        if (m_WinFade.IsEnd()) {
            // Landing goes through ShowNow or HideNow so that the state, alpha and offsets end at
            // their exact resting values.
            showing ? ShowNow() : HideNow();
        }
        return;
    }
    // The slide lands one frame after its last step.
    if (m_WinSlide.IsEnd() && m_WinSlideAlpha.IsEnd()) {
        showing ? ShowNow() : HideNow();
        return;
    }
    m_WinSlide.Next();
    m_WinSlideAlpha.Next();
    m_WinOffsetY = m_WinSlide.GetValue();
    m_WinAlpha = m_WinSlideAlpha.GetValue();
}

void CTalkMsgWinTask::ShowPlateNow() {
    m_PlateOffsetX = m_PlateOffsetY = 0;
    m_PlateAlpha = 255;
    m_PlateState = 2;
}

void CTalkMsgWinTask::HidePlateNow() {
    if (m_PlateShowType == 3) {
        // Stays visible at its hidden place.
        m_PlateOffsetX = m_PlateHiddenX - m_PlateX;
        m_PlateOffsetY = m_PlateHiddenY - m_PlateY;
        m_PlateAlpha = 255;
    } else {
        m_PlateOffsetX = m_PlateOffsetY = 0;
        m_PlateAlpha = 0;
    }
    m_PlateState = 0;
}

void CTalkMsgWinTask::ShowPlate() {
    // Like the window, the plate always starts showing from its hidden place and alpha, whatever
    // it was doing before.
    HidePlateNow();
    switch (m_PlateShowType) {
    case 1:
        m_PlateFade.Set(m_PlateAlpha, 255, kMotionFrames);
        break;
    case 2:
        m_PlateSlide.Set(_PlateSize(), 0, -kMotionFrames);
        m_PlateSlideAlpha.Set(m_PlateAlpha, 255, kMotionFrames);
        break;
    case 3:
        // The counters hold distances from the resting place, not screen positions: resting at x
        // 1000 and hidden at 1200 gives a run from 200 to 0.
        m_PlateMoveX.Set(m_PlateHiddenX - m_PlateX, 0, -kMotionFrames);
        m_PlateMoveY.Set(m_PlateHiddenY - m_PlateY, 0, -kMotionFrames);
        // This kind does not fade, so the alpha counter stays at 255 for the length of the move.
        m_PlateMoveAlpha.Set(255, 255, kMotionFrames);
        break;
    default:
        ShowPlateNow();
        return;
    }
    m_PlateState = 1;
}

void CTalkMsgWinTask::HidePlate() {
    switch (m_PlateShowType) {
    case 1:
        m_PlateFade.Set(m_PlateAlpha, 0, kMotionFrames);
        break;
    case 2:
        m_PlateSlide.Set(m_PlateOffsetY, _PlateSize(), kMotionFrames);
        m_PlateSlideAlpha.Set(m_PlateAlpha, 0, kMotionFrames);
        break;
    case 3:
        // The move starts at the current offset, so a plate still on its way in turns back from
        // where it is.
        m_PlateMoveX.Set(m_PlateOffsetX, m_PlateHiddenX - m_PlateX, -kMotionFrames);
        m_PlateMoveY.Set(m_PlateOffsetY, m_PlateHiddenY - m_PlateY, -kMotionFrames);
        m_PlateMoveAlpha.Set(255, 255, kMotionFrames);
        break;
    default:
        HidePlateNow();
        return;
    }
    m_PlateState = 3;
}

void CTalkMsgWinTask::_StepPlate() {
    if (!IsPlateMoving()) {
        return;
    }
    bool ended = false;
    switch (m_PlateShowType) {
    case 1:
        m_PlateFade.Next();
        m_PlateAlpha = m_PlateFade.GetValue();
        ended = m_PlateFade.IsEnd();
        break;
    case 2:
        m_PlateSlide.Next();
        m_PlateSlideAlpha.Next();
        m_PlateOffsetY = m_PlateSlide.GetValue();
        m_PlateAlpha = m_PlateSlideAlpha.GetValue();
        ended = m_PlateSlide.IsEnd() && m_PlateSlideAlpha.IsEnd();
        break;
    // Only kind 3 gets here, since kinds outside 1 to 3 show and hide at once and start no motion.
    default:
        m_PlateMoveX.Next();
        m_PlateMoveY.Next();
        m_PlateMoveAlpha.Next();
        m_PlateOffsetX = m_PlateMoveX.GetValue();
        m_PlateOffsetY = m_PlateMoveY.GetValue();
        m_PlateAlpha = m_PlateMoveAlpha.GetValue();
        ended = m_PlateMoveX.IsEnd() && m_PlateMoveY.IsEnd() && m_PlateMoveAlpha.IsEnd();
        break;
    }
    if (ended) {
        // State 1 was a showing and ends shown; state 3 ends hidden, which for kind 3 means
        // resting at the hidden place.
        m_PlateState == 1 ? ShowPlateNow() : HidePlateNow();
    }
}

void CTalkMsgWinTask::Update() {
    for (auto& motion : m_pHoverMotion) {
        if (motion != nullptr) {
            motion->Update();
        }
    }
    // The window steps before the plate. When its hiding ends, HideNow also puts the plate in the
    // hidden state, and the plate step then has nothing left to do.
    _StepWindow();
    _StepPlate();
    for (GameBase::CButton& button : m_Button) {
        button.UpdateAutoPushUp();
    }
}

void CTalkMsgWinTask::_DrawButtons(int first, const Platform::Gpu::Matrix& matrix, uint32_t color) {
    for (int slot = first; slot < first + kBankSize; ++slot) {
        if (m_Button[slot].IsCreate()) {
            m_Button[slot].DrawWithMatrix(color, matrix);
        }
    }
}

void CTalkMsgWinTask::Draw() {
    if (m_WinState == 0) {
        return;
    }
    SetLinearTextureFilter();
    const float scale = GetTalkLayoutScale(*m_pConfig);
    // Configuration value 6 is a percentage of the window's alpha: 80 with alpha 255 gives 204.
    // The 64-bit product cannot overflow for any 32-bit setting.
    const uint32_t windowColor = TalkAlphaColor(int64_t{m_pConfig->GetConfigData(6)} * m_WinAlpha / 100);
    DrawTalkImage(m_WinImage, static_cast<float>(m_WinX + m_WinOffsetX),
                  static_cast<float>(m_WinY + m_WinOffsetY), scale, windowColor);
    DrawTalkImage(m_PhaseWinImage, static_cast<float>(m_PhaseWinX + m_WinOffsetX),
                  static_cast<float>(m_PhaseWinY + m_WinOffsetY), scale, windowColor);
    // The buttons take the window's alpha without that percentage, so they stay fully visible on a
    // faint window.
    _DrawButtons(kBankSize,
                 TalkScaleMatrix(scale, static_cast<float>(m_WinOffsetX), static_cast<float>(m_WinOffsetY)),
                 TalkAlphaColor(m_WinAlpha));
}

void CTalkMsgWinTask::DrawPlate() {
    const float scale = GetTalkLayoutScale(*m_pConfig);
    // A hidden plate of kind 3 is still drawn, because it rests in view at its hidden place.
    if (m_PlateState != 0 || m_PlateShowType == 3) {
        // Both alphas are multiplied, so the plate fades along with the window: plate 255 and
        // window 128 give 128, and a hidden window makes the plate fully transparent.
        const uint32_t color = TalkAlphaColor(m_PlateAlpha * m_WinAlpha / 255);
        const float dx = static_cast<float>(m_PlateOffsetX + m_WinOffsetX);
        const float dy = static_cast<float>(m_PlateOffsetY);
        DrawTalkImage(m_PlateImage, static_cast<float>(m_PlateX) + dx, static_cast<float>(m_PlateY) + dy,
                      scale, color);
        // The system bank answers the pointer while it is the bank shown, so it is drawn in the first bank's
        // place then.
        _DrawButtons(m_ShowBank == 1 ? 2 * kBankSize : 0, TalkScaleMatrix(scale, dx, dy), color);
    }
    if (m_pConfig->GetConfigData(10) != 0) {
        // The hover motions get the scale alone, so they do not travel with the window or the
        // plate.
        const auto matrix = TalkScaleMatrix(scale);
        for (auto& motion : m_pHoverMotion) {
            if (motion != nullptr) {
                motion->DrawWithMatrix(&matrix);
            }
        }
    }
}

// Draws whatever state the window is in, at full colour.
void CTalkMsgWinTask::DrawSquare() {
    SetLinearTextureFilter();
    DrawTalkImage(m_SquareImage, static_cast<float>(m_SquareX), static_cast<float>(m_SquareY),
                  GetTalkLayoutScale(*m_pConfig), 0xFFFFFFFFu);
}

void CTalkMsgWinTask::Refresh() {
    for (GameBase::CButton& button : m_Button) {
        button.Recreate();
    }
    for (auto& motion : m_pHoverMotion) {
        if (motion != nullptr) {
            motion->Refresh();
        }
    }
}

void CTalkMsgWinTask::OnSuspend() {
    m_WinImage.Invalidate();
    m_PhaseWinImage.Invalidate();
    m_PlateImage.Invalidate();
    // The pool holds the button and hover pictures, so they are dropped together here rather than
    // slot by slot.
    m_TexturePool.ReleaseAllTexture();
    for (auto& motion : m_pHoverMotion) {
        if (motion != nullptr) {
            motion->OnSuspend();
        }
    }
}

void CTalkMsgWinTask::OnResume() {
    m_WinImage.Revalidate();
    m_PhaseWinImage.Revalidate();
    m_PlateImage.Revalidate();
    // The pictures are loaded again before the motions resume, since the motions draw from them.
    m_TexturePool.ReloadAllTexture();
    for (auto& motion : m_pHoverMotion) {
        if (motion != nullptr) {
            motion->OnResume();
        }
    }
}

} // namespace QuonGameSDK4th::GameLibrary
