#include "game/app/RankUpButtonManager.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "game/app/ButtonRecords.h"

namespace {

bool IsValidIndex(int i, size_t count) {
    return i >= 0 && static_cast<size_t>(i) < count;
}

} // namespace

void CRankUpButtonManager::AddButton(IButton* button) {
    m_Records.emplace_back().button = button;
}

void CRankUpButtonManager::ShowAll() {
    m_State = kShown;
    for (RankUpButtonRecord& record : m_Records) {
        record.state = kShown;
    }
}

void CRankUpButtonManager::ShowButton(int i) {
    if (!IsValidIndex(i, m_Records.size())) {
        return;
    }
    m_PopPhase = 0;
    m_PopScale = 0.5f;
    m_Records[i].state = kPopping;
    m_Records[i].fade.Set(255, 255, 0);
}

bool CRankUpButtonManager::IsButtonVisible(int i) {
    return IsValidIndex(i, m_Records.size()) && m_Records[i].state != kHidden;
}

bool CRankUpButtonManager::IsButtonShowing(int i) {
    return IsValidIndex(i, m_Records.size()) && m_Records[i].state == kPopping;
}

void CRankUpButtonManager::Update() {
    UpdateButtonHovers(m_Records);
    // Single precision in this order: from 0.5 seven frames up, clamped at 1.2, then down to 1.0 or just
    // below it before settling. A phase change ends the frame's pop.
    for (RankUpButtonRecord& record : m_Records) {
        if (record.state != kPopping) {
            continue;
        }
        if (m_PopPhase == 0) {
            if (m_PopScale >= 1.2f) {
                m_PopScale = 1.2f;
                m_PopPhase = 1;
                return;
            }
            m_PopScale += 0.1f;
        } else if (m_PopPhase == 1) {
            if (m_PopScale <= 1.0f) {
                m_PopScale = 1.0f;
                m_PopPhase = 2;
                record.state = kShown;
                return;
            }
            m_PopScale -= 0.05f;
        } else {
            m_PopScale = 0.0f;
            m_PopPhase = 0;
        }
    }
}

void CRankUpButtonManager::Draw() {
    Matrix identity;
    QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixIdentity(&identity);
    for (RankUpButtonRecord& record : m_Records) {
        if (record.state != kHidden) {
            record.button->DrawWithMatrix(static_cast<uint32_t>(record.alpha) << 24 | 0xFFFFFFu, identity);
        }
    }
    DrawButtonHints(m_Records, GetOwner(), nullptr);
}

void CRankUpButtonManager::DrawWithMatrix(const Matrix& m, uint32_t color) {
    for (RankUpButtonRecord& record : m_Records) {
        if (record.state == kShown) {
            record.button->DrawWithMatrix(color, m);
        } else if (record.state == kPopping) {
            int width = 0;
            int height = 0;
            record.button->GetSize(&width, &height);
            Matrix pop;
            QuonGameSDK4th::Base::Graphics::Graphics3D::MatrixScalingCentre(&pop, m_PopScale, m_PopScale,
                                                                            1.0f, width, height);
            Matrix placed;
            QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &pop, &m);
            record.button->DrawWithMatrix(color, placed);
        }
    }
}

void CRankUpButtonManager::DrawHints(const Matrix& m) {
    DrawButtonHints(m_Records, GetOwner(), &m);
}

void CRankUpButtonManager::Refresh() {
    RefreshButtonRecords(m_Records);
}
