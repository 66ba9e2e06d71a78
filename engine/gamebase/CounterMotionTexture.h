// The hook scheme every counter-driven motion kind shares: the counters carry the motion's progress, a show
// runs them up and a hide runs them back down.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamebase/MotionTexture.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace QuonGameSDK4th::GameBase {

// Every counter takes the motion time as its number of steps. A begin hook keeps each counter's step, so a
// motion turned round continues from where it was; a motion time changed in between changes the value at the
// kept step and clamps a step beyond it. The hide is drawn as the show, with the counters running backwards.
// The counters stay empty (all 0) until the first Show, Hide, ShowNow or HideNow.
class CCounterMotionTexture : public CMotionTextureBase {
public:
    struct CounterRange {
        int32_t start = 0;
        int32_t end = 0;
    };

    void OnBeginShow() override { _Begin(); }
    void OnBeginHide() override { _Begin(); }
    // Every counter at its end, and at its start.
    void OnShowNow() override;
    void OnHideNow() override;
    // One step up (down) on every counter; true when all have reached the end (the start).
    bool UpdateShowing() override;
    bool UpdateHiding() override;
    void DrawHiding(const Matrix* matrix) override { DrawShowing(matrix); }

protected:
    // Counters A, B and C, in that order: one to three ranges.
    explicit CCounterMotionTexture(std::initializer_list<CounterRange> ranges);
    CCounterMotionTexture(const CounterRange* ranges, int count);

    // The value of counter 0 (A), 1 (B) or 2 (C).
    int32_t _Value(int counter) { return m_Counters[counter].GetValue(); }
    // The alpha scaled by the counter's value out of 256.
    int _Faded(int counter) { return _Value(counter) * m_Alpha / 256; }

private:
    void _Begin();

    std::array<Base::Math::CLinearCounter, 3> m_Counters;
    std::array<CounterRange, 3> m_Ranges;
    int m_Count = 0;
};

} // namespace QuonGameSDK4th::GameBase
