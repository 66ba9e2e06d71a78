// The shared counter hooks of the motion kinds.
#include "engine/gamebase/CounterMotionTexture.h"

#include <algorithm>

namespace QuonGameSDK4th::GameBase {

// Drives up to three counters together as the progress of a show or hide. The ranges are copied
// once at construction, and a count above three is cut to three. The hooks then load them with the
// current motion time, and the update hooks step the counters until all have arrived.
CCounterMotionTexture::CCounterMotionTexture(std::initializer_list<CounterRange> ranges)
    : CCounterMotionTexture(ranges.begin(), static_cast<int>(ranges.size())) {}

CCounterMotionTexture::CCounterMotionTexture(const CounterRange* ranges, int count)
    : m_Count(std::min(count, static_cast<int>(m_Ranges.size()))) {
    std::copy_n(ranges, m_Count, m_Ranges.begin());
}

void CCounterMotionTexture::OnShowNow() {
    for (int i = 0; i < m_Count; ++i) {
        m_Counters[i].Set(m_Ranges[i].start, m_Ranges[i].end, m_MotionTime);
        // The counter's own step count, so a motion time of 0 lands on the end too.
        m_Counters[i].SetStep(m_Counters[i].GetSteps());
    }
}

void CCounterMotionTexture::OnHideNow() {
    for (int i = 0; i < m_Count; ++i) {
        // Set puts it at step 0.
        m_Counters[i].Set(m_Ranges[i].start, m_Ranges[i].end, m_MotionTime);
    }
}

bool CCounterMotionTexture::UpdateShowing() {
    bool ended = true;
    for (int i = 0; i < m_Count; ++i) {
        m_Counters[i].Next();
        // Every counter is stepped even after another is still found running; with no counters the
        // motion ends at once.
        ended = m_Counters[i].IsEnd() && ended;
    }
    return ended;
}

bool CCounterMotionTexture::UpdateHiding() {
    bool ended = true;
    for (int i = 0; i < m_Count; ++i) {
        m_Counters[i].Prev();
        ended = m_Counters[i].IsStart() && ended;
    }
    return ended;
}

void CCounterMotionTexture::_Begin() {
    for (int i = 0; i < m_Count; ++i) {
        // Read before Set, which returns the counter to step 0. A show turned round at step 6 thus
        // hides from step 6.
        const int32_t step = m_Counters[i].GetStep();
        m_Counters[i].Set(m_Ranges[i].start, m_Ranges[i].end, m_MotionTime);
        m_Counters[i].SetStep(step);
    }
}

} // namespace QuonGameSDK4th::GameBase
