// Counters and their easings.
#include "engine/base/math/Counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace QuonGameSDK4th::Base::Math {
namespace {

std::vector<int32_t> Walk(ICounter& counter, int32_t start, int32_t end, int32_t steps) {
    counter.Set(start, end, steps);
    std::vector<int32_t> values = {counter.GetValue()};
    while (!counter.IsEnd()) {
        values.push_back(counter.Next());
    }
    return values;
}

TEST(Counter, EasingsGiveTheirValuesStepByStep) {
    CLinearCounter linear;
    CQuadraticCounter quadratic;
    CLogCounter log;
    CSinCounter sine;
    using Values = std::vector<int32_t>;
    EXPECT_EQ(Walk(linear, 0, 255, 0), (Values{0, 255}));
    EXPECT_EQ(Walk(linear, 0, 100, 3), (Values{0, 33, 66, 100}));
    EXPECT_EQ(Walk(linear, 0, 100, -4), (Values{0, 25, 50, 75, 100}));
    EXPECT_EQ(Walk(quadratic, 0, 100, 4), (Values{0, 6, 25, 56, 100}));
    EXPECT_EQ(Walk(quadratic, 0, 100, -4), (Values{0, 43, 75, 93, 100}));
    EXPECT_EQ(Walk(log, 0, 1000, 3), (Values{0, 500, 792, 1000}));
    EXPECT_EQ(Walk(sine, 0, 1000, 2), (Values{0, 707, 1000}));
    EXPECT_EQ(Walk(sine, 0, 1000, -2), (Values{0, 292, 1000}));
}

TEST(Counter, StepsAreClampedAndEndsAreSticky) {
    CLinearCounter counter;
    counter.Set(10, 20, 10);
    EXPECT_EQ(counter.SetStep(-2), 12);
    EXPECT_EQ(counter.GetStep(), 2);
    EXPECT_EQ(counter.SetStep(99), 20);
    EXPECT_EQ(counter.GetStep(), 10);
    EXPECT_EQ(counter.Next(), 1); // unchanged at the end
    EXPECT_EQ(counter.GetValue(), 20);
    counter.SetStep(0);
    EXPECT_EQ(counter.Prev(), 1);
    EXPECT_TRUE(counter.IsStart());
    EXPECT_EQ(counter.GetSteps(), 10);
    EXPECT_EQ(counter.GetStart(), 10);
    EXPECT_EQ(counter.GetEnd(), 20);
}

TEST(Counter, ExtremeEndsAndStepsGiveValuesBetweenTheEnds) {
    constexpr int32_t kLow = -2147483647 - 1;
    constexpr int32_t kHigh = 2147483647;
    CLinearCounter linear;
    linear.Set(kLow, kHigh, 2);
    EXPECT_EQ(linear.SetStep(1), -1);
    EXPECT_EQ(linear.SetStep(kLow), kHigh) << "the lowest step counts as the highest, past the end";
    linear.Set(0, 10, kLow);
    EXPECT_EQ(linear.GetSteps(), kHigh);
    CQuadraticCounter quadratic;
    quadratic.Set(0, 1000, 100000);
    EXPECT_EQ(quadratic.SetStep(50000), 250);
    quadratic.Set(kHigh, kLow, 4);
    EXPECT_EQ(quadratic.SetStep(2), kHigh - 1073741824);
    CSinCounter sine;
    sine.Set(0, 1000, kHigh);
    EXPECT_EQ(sine.SetStep(kHigh / 2), 694);
    sine.Set(kLow, kHigh, kHigh);
    EXPECT_EQ(sine.SetStep(kHigh / 2), 836051334) << "sin 44 degrees of the whole span above the low end";
}

TEST(Counter, NewCounterIsAllZero) {
    CLogCounter counter;
    EXPECT_EQ(counter.GetValue(), 0);
    EXPECT_EQ(counter.GetSteps(), 0);
    EXPECT_TRUE(counter.IsStart());
}

} // namespace
} // namespace QuonGameSDK4th::Base::Math
