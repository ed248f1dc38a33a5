// The crossing of a circle and a straight line, against points worked out
// by hand: the chord's half from the Pythagorean theorem about the foot of
// the perpendicular, taken along the line's own direction.
#include "kernel/base/Geometry.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace circlelineintersectiontest {

struct TCase
{
    const char* Name;
    TMapCoordF Centre;
    TAbscissa Line;
    bool Side;
    double Radius;
    // The null coordinate: no crossing expected.
    TMapCoordF Expected;
};

void PrintTo(const TCase& Case, std::ostream* Os) { *Os << Case.Name; }

class CircleLineCrossing : public ::testing::TestWithParam<TCase>
{
};

TEST_P(CircleLineCrossing, GivesTheCrossingOrNone)
{
    const TCase& c = GetParam();
    const TMapCoordF p = CircleLineIntersection(c.Centre, c.Line, c.Side, c.Radius);
    if (c.Expected.IsNull()) {
        EXPECT_TRUE(p.IsNull()) << p.Y << ", " << p.X;
        return;
    }
    EXPECT_NEAR(p.Y, c.Expected.Y, 1e-9);
    EXPECT_NEAR(p.X, c.Expected.X, 1e-9);
}

// Centre (Y 100, X 100), radius 5; the line Y = 103 meets it at X = 96 and 104.
const TAbscissa AlongX{{103, 50}, {103, 150}};
const TAbscissa AgainstX{{103, 150}, {103, 50}};
// Direction (dY 30, dX 40) / 50 through (Y 10, X 10); the centre lies on it.
const TAbscissa Slanted{{10, 10}, {40, 50}};
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, CircleLineCrossing,
    ::testing::Values(
        TCase{"SideTrueFurtherAlongTheLine", {100, 100}, AlongX, true, 5, {103, 104}},
        TCase{"SideFalseTheOtherPoint", {100, 100}, AlongX, false, 5, {103, 96}},
        TCase{"ReversedLineSwapsTheSides", {100, 100}, AgainstX, true, 5, {103, 96}},
        TCase{"ReversedLineSideFalse", {100, 100}, AgainstX, false, 5, {103, 104}},
        TCase{"LineOnTheOtherSideOfTheCentre", {106, 100}, AlongX, true, 5, {103, 104}},
        TCase{"SlantedLineThroughTheCentre", {25, 30}, Slanted, true, 10, {31, 38}},
        TCase{"SlantedLineThroughTheCentreSideFalse", {25, 30}, Slanted, false, 10, {19, 22}},
        TCase{"TouchingLineSideTrue", {98, 100}, AlongX, true, 5, {103, 100}},
        TCase{"TouchingLineSideFalse", {98, 100}, AlongX, false, 5, {103, 100}},
        TCase{"CircleMissesTheLine", {100, 100}, AlongX, true, 2.999, {}},
        TCase{"ZeroRadius", {103, 100}, AlongX, true, 0, {}},
        TCase{"NegativeRadius", {100, 100}, AlongX, true, -5, {}},
        TCase{"RadiusNotANumber", {100, 100}, AlongX, true, NaN, {}},
        TCase{"CentreWithAZeroCoordinate", {100, 0}, AlongX, true, 500, {}},
        TCase{"LinePointWithANegativeCoordinate", {100, 100}, {{103, -50}, {103, 150}}, true, 5, {}},
        TCase{"LinePointsCloserThanTheTolerance", {100, 100}, {{103, 100}, {103, 100.00005}}, true, 5, {}}),
    [](const ::testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

} // namespace circlelineintersectiontest
