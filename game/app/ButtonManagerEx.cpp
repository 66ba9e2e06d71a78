/*
 * Steps a list of button records through hidden, flipping and shown, and lets that state decide
 * what is drawn and what takes the pointer. AddButton appends a hidden record, ShowButton starts
 * its flip, and Update advances the flip and then marks the record shown. An index is the order of
 * the AddButton calls since the last Clear. The list holds bare pointers, so a button must outlive
 * its record.
 */
#include "game/app/ButtonManagerEx.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "game/app/ButtonRecords.h"

#include <numbers>

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// With an empty list no index is valid, so callers need no check of their own.
bool IsValidIndex(int i, size_t count) {
    return i >= 0 && static_cast<size_t>(i) < count;
}

} // namespace

void CButtonManagerEx::AddButton(IButton* button) {
    m_Records.emplace_back().button = button;
}

void CButtonManagerEx::ShowButton(int i) {
    if (!IsValidIndex(i, m_Records.size())) {
        return;
    }
    // The flip counter is set when the record is built and is not rewound here. Calling this on a
    // shown record therefore only holds back its input until the next Update finds the flip ended.
    m_Records[i].state = kFlipping;
    m_Records[i].fade.Set(255, 255, 0);
}

bool CButtonManagerEx::IsButtonShowing(int i) {
    return IsValidIndex(i, m_Records.size()) && m_Records[i].state == kFlipping;
}

void CButtonManagerEx::UpdateInput(bool clicked, int x, int y) {
    FeedButtonRecords(
        m_Records, [](const ButtonRecordEx& record) { return record.state == kShown; }, clicked, x, y);
}

void CButtonManagerEx::Update() {
    UpdateButtonHovers(m_Records);
    for (ButtonRecordEx& record : m_Records) {
        if (record.state != kFlipping) {
            continue;
        }
        // Shown only the update after the flip ended, so input starts a frame later.
        if (record.flip.IsEnd()) {
            record.state = kShown;
        } else {
            record.flip.Next();
        }
    }
}

void CButtonManagerEx::Draw() {
    Matrix identity;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixIdentity(&identity);
    for (ButtonRecordEx& record : m_Records) {
        if (record.state != kHidden) {
            record.button->DrawWithMatrix(kOpaqueWhite, identity);
        }
    }
    DrawButtonHints(m_Records, GetOwner(), nullptr);
}

void CButtonManagerEx::DrawWithMatrix(const Matrix& m) {
    for (ButtonRecordEx& record : m_Records) {
        if (record.state == kShown) {
            record.button->DrawWithMatrix(kOpaqueWhite, m);
        } else if (record.state == kFlipping) {
            // The counter is a percentage of a quarter turn: 100 gives 90 degrees, 50 gives 45 and
            // 0 lies flat.
            const float degrees = static_cast<float>(record.flip.GetValue()) * 90.0f / 100.0f;
            int width = 0;
            int height = 0;
            record.button->GetSize(&width, &height);
            Matrix turn;
            QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixRotationCentre(
                &turn, 0.0f, degrees * std::numbers::pi_v<float> / 180.0f, 0.0f, width, height);
            Matrix placed;
            QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &turn, &m);
            record.button->DrawWithMatrix(kOpaqueWhite, placed);
        }
    }
}

void CButtonManagerEx::DrawHints(const Matrix& m) {
    DrawButtonHints(m_Records, GetOwner(), &m);
}

void CButtonManagerEx::Refresh() {
    RefreshButtonRecords(m_Records);
}

void CButtonManagerEx::Clear() {
    m_Records.clear();
}
