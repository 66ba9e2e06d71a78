// Counters that move a value from a start to an end over a number of steps, with four easings.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Math {

class ICounter {
public:
    virtual void Set(int32_t start, int32_t end, int32_t steps) = 0;
    virtual int32_t GetValue() = 0;
    // Next and Prev give the new value, or 1 when they change nothing (at the end or the start).
    virtual int32_t Next() = 0;
    virtual int32_t Prev() = 0;
    // Takes |step|, clamped to 0..steps; gives the new value.
    virtual int32_t SetStep(int32_t step) = 0;
    virtual int32_t GetStep() = 0;
    virtual bool IsStart() = 0;
    virtual bool IsEnd() = 0;
    virtual int32_t GetStart() = 0;
    virtual int32_t GetEnd() = 0;
    virtual int32_t GetSteps() = 0;
    virtual ~ICounter() = default;
};

// Step 0 gives the start and the last step the end exactly, whatever the easing in between.
class CCounterBase : public ICounter {
public:
    // Steps 0 count as 1.
    void Set(int32_t start, int32_t end, int32_t steps) override;
    int32_t GetValue() override { return m_Value; }
    int32_t Next() override;
    int32_t Prev() override;
    int32_t SetStep(int32_t step) override;
    int32_t GetStep() override { return m_Step; }
    bool IsStart() override { return m_Step == 0; }
    bool IsEnd() override { return m_Step == m_Steps; }
    int32_t GetStart() override { return m_Start; }
    int32_t GetEnd() override { return m_End; }
    int32_t GetSteps() override { return m_Steps; }
    virtual int32_t Compute(int32_t step) { return step; }

protected:
    int32_t m_Start = 0;
    int32_t m_End = 0;
    int32_t m_Step = 0;
    int32_t m_Steps = 0;
    int32_t m_Value = 0;

private:
    void _Update();
};

// The sign of steps is ignored.
class CLinearCounter : public CCounterBase {
public:
    void Set(int32_t start, int32_t end, int32_t steps) override;
    int32_t Compute(int32_t step) override;
};

// A curve from base to the far end, scaled by a coefficient; negative steps reverse it (it then runs from the
// end back to the start over the remaining steps).
class CCurveCounter : public CCounterBase {
public:
    void Set(int32_t start, int32_t end, int32_t steps) override;
    int32_t Compute(int32_t step) override;

protected:
    // The curve's value at the last step, and at step t.
    virtual double _Span(int32_t steps) const = 0;
    virtual double _Curve(int32_t t) const = 0;

private:
    double m_Coefficient = 0.0;
    int32_t m_Base = 0;
    bool m_Reverse = false;
};

// Accelerates towards the end; reversed it starts fast and slows down.
class CQuadraticCounter : public CCurveCounter {
protected:
    double _Span(int32_t steps) const override { return static_cast<double>(steps) * steps; }
    double _Curve(int32_t t) const override { return static_cast<double>(t) * t; }
};

// Starts fast and slows down; reversed it accelerates.
class CLogCounter : public CCurveCounter {
protected:
    double _Span(int32_t steps) const override;
    double _Curve(int32_t t) const override;
};

// A quarter sine wave; negative steps reverse the easing.
class CSinCounter : public CCounterBase {
public:
    void Set(int32_t start, int32_t end, int32_t steps) override;
    int32_t Compute(int32_t step) override;

private:
    bool m_Reverse = false;
};

} // namespace QuonGameSDK4th::Base::Math
