// The layers' scale tests: both bounds belong to the range, an upper bound of
// 0 leaves the top open, and the two tests are each other's opposite for
// every scale that is a number; a scale that is not one is inside no range
// and beyond no bound.
#include "kernel/layers/ScaleRange.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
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

// What a drawing layer asks before it draws: its configuration's switch of
// the window and scale range over the projection's scale.
struct FakeCfg
{
    bool Draw;
    TMapScaleRange Range;
    mutable int Asked = -1;
    bool GetDraw(int WinID) const
    {
        Asked = WinID;
        return Draw;
    }
    TMapScaleRange GetScaleRange() const { return Range; }
};

struct FakeProjection
{
    double ScaleValue;
    double Scale() const { return ScaleValue; }
};

struct DrawnCase
{
    const char* Name;
    bool HasCfg;
    bool HasProjection;
    bool Draw;
    TMapScaleRange Range;
    double Scale;
    bool Drawn;
};

void PrintTo(const DrawnCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DrawnScaleTest : public testing::TestWithParam<DrawnCase>
{
};

TEST_P(DrawnScaleTest, ScaleOnlyWhereTheWindowDrawsInRange)
{
    const DrawnCase& c = GetParam();
    const auto cfg = c.HasCfg ? std::make_shared<FakeCfg>(FakeCfg{c.Draw, c.Range}) : nullptr;
    const auto projection = c.HasProjection ? std::make_shared<FakeProjection>(FakeProjection{c.Scale}) : nullptr;
    const std::optional<double> drawn = layerscale::DrawnScale(cfg, projection, 2);
    ASSERT_EQ(drawn.has_value(), c.Drawn);
    if (drawn) {
        EXPECT_EQ(*drawn, c.Scale);
    }
    if (cfg && projection) {
        EXPECT_EQ(cfg->Asked, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawnScaleTest,
    testing::Values(DrawnCase{"InRange", true, true, true, {500, 5000}, 1000, true},
                    DrawnCase{"NoConfiguration", false, true, true, {500, 5000}, 1000, false},
                    DrawnCase{"NoProjection", true, false, true, {500, 5000}, 1000, false},
                    DrawnCase{"WindowOff", true, true, false, {500, 5000}, 1000, false},
                    DrawnCase{"BelowRange", true, true, true, {500, 5000}, 100, false},
                    DrawnCase{"AboveRange", true, true, true, {500, 5000}, 9000, false},
                    DrawnCase{"OpenTop", true, true, true, {500, 0}, 1e9, true}),
    [](const testing::TestParamInfo<DrawnCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace scalerangetest
