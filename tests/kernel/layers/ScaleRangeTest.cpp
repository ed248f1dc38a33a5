// The layers' scale tests: both bounds belong to the range, an upper bound of
// 0 leaves the top open, and the two tests are each other's opposite for
// every scale that is a number; a scale that is not one is inside no range
// and beyond no bound.
#include "kernel/layers/ScaleRange.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace scalerangetest {

namespace {

struct ScaleCase
{
    const char* Name;
    TMapScaleRange Range;
    double Scale;
    bool Inside;
    bool Beyond;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.Name;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class ScaleRangeTest : public testing::TestWithParam<ScaleCase>
{
};

TEST_P(ScaleRangeTest, InsideAndBeyond)
{
    const ScaleCase& c = GetParam();
    EXPECT_EQ(layerscale::InScaleRange(c.Range, c.Scale), c.Inside);
    EXPECT_EQ(layerscale::OutOfScaleRange(c.Range, c.Scale), c.Beyond);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleRangeTest,
    testing::Values(ScaleCase{"BelowMin", {500, 5000}, 499, false, true},
                    ScaleCase{"AtMin", {500, 5000}, 500, true, false},
                    ScaleCase{"Between", {500, 5000}, 1000, true, false},
                    ScaleCase{"AtMax", {500, 5000}, 5000, true, false},
                    ScaleCase{"AboveMax", {500, 5000}, 5001, false, true},
                    ScaleCase{"OpenTop", {500, 0}, 1e9, true, false},
                    ScaleCase{"OpenTopBelowMin", {500, 0}, 100, false, true},
                    ScaleCase{"EmptyRangeAllScales", {0, 0}, 1, true, false},
                    ScaleCase{"NotANumber", {500, 5000}, NaN, false, false}),
    [](const testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace scalerangetest
