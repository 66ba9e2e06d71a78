// The hover bounce.
#include "engine/gamebase/ButtonHoverEffect.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"

namespace QuonGameSDK4th::GameBase {

namespace G3D = Base::Graphics::Graphics3D;

namespace {

// Steps a button picture's scale through short stretches and draws its cell at that scale. m_State
// selects the hover or the leave course, and m_Phase counts the stretches started after the first.
// Update chains on the next stretch when one ends, Leave switches courses, and Draw only reads the
// result.
constexpr int32_t kRest = 1000;

} // namespace

void ButtonHoverEffect::Reset() {
    m_State = kIdle;
    m_Phase = -1;
    m_Scale.Set(kRest, kRest, 1);
    m_Scale.SetStep(1);
}

void ButtonHoverEffect::Update() {
    if (m_State != kHovered && m_State != kLeaving) {
        return;
    }
    if (m_Scale.IsEnd()) {
        if (m_State == kHovered) {
            if (m_Phase == 0) {
                // Starting from the current value joins the stretches without a jump: 1240, 1080,
                // 1180. At phase 2 no branch matches, so the scale rests.
                m_Scale.Set(m_Scale.GetValue(), 1080, 8);
                ++m_Phase;
            } else if (m_Phase == 1) {
                m_Scale.Set(m_Scale.GetValue(), 1180, 8);
                ++m_Phase;
            }
        } else if (m_Phase == 0) {
            m_Scale.Set(m_Scale.GetValue(), kRest, 8);
            ++m_Phase;
        } else if (m_Phase == 1) {
            Reset();
            return;
        }
    }
    m_Scale.Next();
}

void ButtonHoverEffect::Draw(Platform::Gpu::Matrix matrix) {
    if (m_State == kIdle) {
        return;
    }
    const float s = static_cast<float>(m_Scale.GetValue()) / 1000.0f;
    int w = 0, h = 0;
    m_Grid.GetCellSize(&w, &h);
    Platform::Gpu::Matrix scaling, position, scaled, placed;
    G3D::MatrixScalingCentre(&scaling, s, s, 1.0f, w, h);
    G3D::MatrixTranslation(&position, static_cast<float>(m_X), static_cast<float>(m_Y), 0.0f);
    // Scaling comes first, then the caller's matrix, then the position, so neither of them scales
    // m_X and m_Y.
    Base::Math::MatrixMultiply(&scaled, &scaling, &matrix);
    Base::Math::MatrixMultiply(&placed, &scaled, &position);
    m_Grid.DrawMatrix(&placed, 0.0f, 0.0f, 0xFFFFFFFF, m_Column, m_Row);
}

void ButtonHoverEffect::Leave(int kind) {
    if (m_State != kHovered) {
        return;
    }
    m_State = kLeaving;
    m_Phase = 0;
    if (kind == 0) {
        m_Row = 0;
    } else if (kind == 1 || kind == 2) {
        m_Row = 2;
    }
    // A hover cut short at 1100 shrinks from 1100.
    m_Scale.Set(m_Scale.GetValue(), 980, 10);
}

} // namespace QuonGameSDK4th::GameBase
