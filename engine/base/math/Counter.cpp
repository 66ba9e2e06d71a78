// Counters with linear, quadratic, logarithmic and sine easing.
#include "engine/base/math/Counter.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace QuonGameSDK4th::Base::Math {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// |value|, the lowest value taken as the highest, which has no opposite in 32 bits.
int32_t Magnitude(int32_t value) {
    return value == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                        : std::abs(value);
}

// |steps|, 1 for 0, and whether steps was negative.
int32_t NormaliseSteps(int32_t steps, bool* reverse) {
    *reverse = steps < 0;
    const int32_t magnitude = Magnitude(steps);
    return magnitude == 0 ? 1 : magnitude;
}

} // namespace

void CCounterBase::Set(int32_t start, int32_t end, int32_t steps) {
    m_Start = start;
    m_End = end;
    m_Steps = steps == 0 ? 1 : steps;
    SetStep(0);
}

int32_t CCounterBase::SetStep(int32_t step) {
    m_Step = Magnitude(step);
    _Update();
    return m_Value;
}

int32_t CCounterBase::Next() {
    if (IsEnd()) {
        return 1;
    }
    ++m_Step;
    _Update();
    return m_Value;
}

int32_t CCounterBase::Prev() {
    if (IsStart()) {
        return 1;
    }
    --m_Step;
    _Update();
    return m_Value;
}

void CCounterBase::_Update() {
    if (m_Step < 0) {
        m_Step = 0;
    } else if (m_Step > m_Steps) {
        m_Step = m_Steps;
    }
    if (m_Step == 0) {
        m_Value = m_Start;
    } else if (m_Step == m_Steps) {
        m_Value = m_End;
    } else {
        m_Value = Compute(m_Step);
    }
}

void CLinearCounter::Set(int32_t start, int32_t end, int32_t steps) {
    CCounterBase::Set(start, end, Magnitude(steps));
}

int32_t CLinearCounter::Compute(int32_t step) {
    if (m_Steps <= 0) {
        return m_Start;
    }
    // The span and its product with the step may pass 32 bits (tables give any numbers); the value lies
    // between the ends.
    return static_cast<int32_t>(m_Start + (int64_t{m_End} - m_Start) * step / m_Steps);
}

void CCurveCounter::Set(int32_t start, int32_t end, int32_t steps) {
    const int32_t count = NormaliseSteps(steps, &m_Reverse);
    const double span = _Span(count);
    m_Coefficient =
        m_Reverse ? (static_cast<double>(start) - end) / span : (static_cast<double>(end) - start) / span;
    m_Base = m_Reverse ? end : start;
    CCounterBase::Set(start, end, count);
}

int32_t CCurveCounter::Compute(int32_t step) {
    const int32_t t = m_Reverse ? m_Steps - step : step;
    return static_cast<int32_t>(_Curve(t) * m_Coefficient + m_Base);
}

double CLogCounter::_Span(int32_t steps) const {
    return std::log(static_cast<double>(steps) + 1.0);
}

double CLogCounter::_Curve(int32_t t) const {
    return std::log(static_cast<double>(t) + 1.0);
}

void CSinCounter::Set(int32_t start, int32_t end, int32_t steps) {
    const int32_t count = NormaliseSteps(steps, &m_Reverse);
    CCounterBase::Set(start, end, count);
}

int32_t CSinCounter::Compute(int32_t step) {
    const int32_t t = m_Reverse ? m_Steps - step : step;
    const double angle = static_cast<double>(int64_t{t} * 90 / m_Steps) * kRadiansPerDegree;
    if (m_Reverse) {
        return static_cast<int32_t>(std::sin(angle) * (static_cast<double>(m_Start) - m_End) + m_End);
    }
    return static_cast<int32_t>(std::sin(angle) * (static_cast<double>(m_End) - m_Start) + m_Start);
}

} // namespace QuonGameSDK4th::Base::Math
