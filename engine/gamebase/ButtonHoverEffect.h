// The bounce in scale of a hovered button picture: it grows, settles, rests, and shrinks back on leaving.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamebase/DivideTexture.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>

namespace QuonGameSDK4th::GameBase {

// The owner writes the fields and starts the hover itself: state 1, phase 0, row 3 for a pushed button else
// 1, and the scale counter set from 1000 to 1240 over 10 steps. Scales are in thousandths: hovered, the
// picture grows to 1.24, settles to 1.08 and rests at 1.18; leaving, it shrinks to 0.98, returns to 1.0 and
// goes idle.
struct ButtonHoverEffect {
    enum State : int32_t { kIdle = 0, kHovered = 1, kLeaving = 2 };

    ButtonHoverEffect() { Reset(); }

    // Idle, the scale resting at 1000.
    void Reset();
    // Once a frame: the next stretch of the course when the last one has ended, then one step.
    void Update();
    // The cell scaled about its centre, under the matrix, at the position; nothing while idle.
    void Draw(Platform::Gpu::Matrix matrix);
    // Only while hovered: row 0 for kind 0, row 2 for kinds 1 and 2, others keeping the row.
    void Leave(int kind);

    CDivideTexture m_Grid;
    int32_t m_Column = 0;
    int32_t m_Row = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    Base::Math::CQuadraticCounter m_Scale;
    int32_t m_State = kIdle;
    int32_t m_Phase = -1;
};

} // namespace QuonGameSDK4th::GameBase
