/*
 * Slides a screen's buttons in from a common origin and back out while fading them, and lets them
 * take input only when fully shown. AddButton fills a list of records that the other operations
 * walk. Show and Hide set the counters in each record, and Update advances them until all have
 * ended, which completes the change of state. Drawing the buttons only reads the counters, so a
 * slide stands still unless Update is called. The records hold bare pointers, so the buttons and
 * hints must outlive them.
 */
#include "game/app/ButtonManager.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "game/app/App.h"
#include "game/app/ButtonRecords.h"

namespace {

using Platform::Gpu::Matrix;

constexpr int kHintConfig = 10;
constexpr int kSlideFrames = 20;
constexpr int kSlideSpan = 200;

// The offset is relative to the button's own place, so 0 draws it where it belongs.
Matrix SlideMatrix(ButtonRecord& record) {
    Matrix t;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixTranslation(
        &t, static_cast<float>(record.offsetX.GetValue()) / 100.0f,
        static_cast<float>(record.offsetY.GetValue()) / 100.0f, 0.0f);
    return t;
}

Matrix Identity() {
    Matrix m;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixIdentity(&m);
    return m;
}

} // namespace

bool IsButtonHintOn(CApp* owner) {
    return owner != nullptr && owner->GetConfigData().GetConfigData(kHintConfig) != 0;
}

// The button must not be null, as it is used without a test; the hint may be. The order of adding
// gives the index that PushDown, Disable and the like expect.
void CButtonManager::AddButton(IButton* button, CMotionTextureBase* hint) {
    ButtonRecord& record = m_Records.emplace_back();
    record.button = button;
    record.hint = hint;
}

void CButtonManager::Show() {
    if (m_State == kSlidingIn || m_State == kShown) {
        return;
    }
    _StartSlide(true);
}

void CButtonManager::Hide() {
    if (m_State == kSlidingOut || m_State == kHidden) {
        return;
    }
    _StartSlide(false);
}

// Positions are read here once, so a button moved during a slide keeps its old offsets. The
// counters start from the full end values, not from where an unfinished slide in the other
// direction stands.
void CButtonManager::_StartSlide(bool in) {
    for (ButtonRecord& record : m_Records) {
        int px = 0;
        int py = 0;
        record.button->GetPos(&px, &py);
        // With the origin at 0 and a button at 300, this is -30000, which SlideMatrix turns into
        // -300 pixels, placing the button on the origin.
        const int32_t awayX = (m_SlideOriginX - px) * 100;
        const int32_t awayY = (m_SlideOriginY - py) * 100;
        // Negative steps: the slide slows down as it arrives.
        record.slideTimer.Set(0, kSlideSpan, -kSlideFrames);
        record.offsetX.Set(in ? awayX : 0, in ? 0 : awayX, kSlideSpan);
        record.offsetY.Set(in ? awayY : 0, in ? 0 : awayY, kSlideSpan);
        record.fade.Set(in ? 0 : 255, in ? 255 : 0, kSlideFrames);
    }
    m_State = in ? kSlidingIn : kSlidingOut;
}

void CButtonManager::UpdateInput(bool clicked, int x, int y) {
    FeedButtonRecords(
        m_Records, [this](const ButtonRecord&) { return m_State == kShown; }, clicked, x, y);
}

void CButtonManager::Update() {
    UpdateButtonHovers(m_Records);
    if (!_IsSliding()) {
        return;
    }
    // A slide ends only when every record's timer and fade have ended. With no records this stays
    // true, so the state still moves on at the next Update.
    bool allDone = true;
    for (ButtonRecord& record : m_Records) {
        record.slideTimer.Next();
        record.fade.Next();
        // The eased timer value, 0 to 200, serves as the step of the linear offsets, so they
        // follow its slowing pace; calling Next on them would move them evenly.
        const int32_t step = record.slideTimer.GetValue();
        record.offsetX.SetStep(step);
        record.offsetY.SetStep(step);
        if (!record.slideTimer.IsEnd() || !record.fade.IsEnd()) {
            allDone = false;
        }
    }
    if (allDone) {
        m_State = m_State == kSlidingIn ? kShown : kHidden;
    }
}

void CButtonManager::Draw() {
    _DrawButtons();
    DrawButtonHints(m_Records, GetOwner(), nullptr);
}

void CButtonManager::_DrawButtons() {
    if (_IsSliding()) {
        for (ButtonRecord& record : m_Records) {
            // The fade scales the record's own alpha: a fade of 128 on an alpha of 200 gives 25600
            // / 255 = 100.
            const uint32_t alpha = static_cast<uint32_t>(record.fade.GetValue() * record.alpha / 255);
            record.button->DrawWithMatrix((alpha << 24) | 0xFFFFFFu, SlideMatrix(record));
        }
    } else if (m_State == kShown) {
        for (ButtonRecord& record : m_Records) {
            record.button->DrawWithMatrix((static_cast<uint32_t>(record.alpha) << 24) | 0xFFFFFFu,
                                          Identity());
        }
    }
}

void CButtonManager::DrawWithMatrix(const Matrix& m, uint32_t color) {
    if (_IsSliding()) {
        for (ButtonRecord& record : m_Records) {
            const Matrix slide = SlideMatrix(record);
            Matrix placed;
            // The caller's matrix is the left factor; swapping the two would change the result as
            // soon as it scales or rotates.
            QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &m, &slide);
            record.button->DrawWithMatrix(color, placed);
        }
    } else if (m_State == kShown) {
        for (ButtonRecord& record : m_Records) {
            record.button->DrawWithMatrix(color, m);
        }
    }
}

void CButtonManager::DrawHints(const Matrix& m) {
    DrawButtonHints(m_Records, GetOwner(), &m);
}

void CButtonManager::Refresh() {
    RefreshButtonRecords(m_Records);
}

void CButtonManager::Clear() {
    m_Records.clear();
    m_State = kHidden;
    m_SlideOriginX = 0;
    m_SlideOriginY = 0;
}
