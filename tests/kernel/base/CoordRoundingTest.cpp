// Which crossing point of a circle and a straight line each side gives, and
// the rounding of point lists to whole thousandths.
#include "kernel/base/Geometry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace coordroundingtest {

namespace {

// Coordinates are written (Y, X).
TMapCoordF C(double y, double x)
{
    return {y, x};
}

struct TSideCase
{
    const char* Name;
    TMapCoordF Centre;
    TAbscissa Line;
    bool Side;
    TMapCoordF Expected;
};

void PrintTo(const TSideCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// A circle of radius 5 and the line Y = 13, which it crosses at X = 6 and
// X = 14 (centre at X = 10, 3 away from the line). Side True is the crossing
// further along the line's direction, whichever side of it the centre lies.
const TSideCase SideCases[] = {
    {"AlongXCentreBelowTrue", C(10, 10), {C(13, 1), C(13, 20)}, true, C(13, 14)},
    {"AlongXCentreBelowFalse", C(10, 10), {C(13, 1), C(13, 20)}, false, C(13, 6)},
    {"AgainstXCentreBelowTrue", C(10, 10), {C(13, 20), C(13, 1)}, true, C(13, 6)},
    {"AgainstXCentreBelowFalse", C(10, 10), {C(13, 20), C(13, 1)}, false, C(13, 14)},
    {"AlongXCentreAboveTrue", C(16, 10), {C(13, 1), C(13, 20)}, true, C(13, 14)},
    {"AlongXCentreAboveFalse", C(16, 10), {C(13, 1), C(13, 20)}, false, C(13, 6)},
    {"AgainstXCentreAboveTrue", C(16, 10), {C(13, 20), C(13, 1)}, true, C(13, 6)},
    // A line along Y: X = 13, crossed at Y = 6 and Y = 14.
    {"AlongYTrue", C(10, 10), {C(1, 13), C(20, 13)}, true, C(14, 13)},
    {"AlongYFalse", C(10, 10), {C(1, 13), C(20, 13)}, false, C(6, 13)},
    {"AgainstYTrue", C(10, 10), {C(20, 13), C(1, 13)}, true, C(6, 13)},
    // A touching line gives its one point for both sides.
    {"TouchingTrue", C(10, 10), {C(15, 1), C(15, 20)}, true, C(15, 10)},
    {"TouchingFalse", C(10, 10), {C(15, 1), C(15, 20)}, false, C(15, 10)},
    // Nothing: the circle does not reach the line, or the line's end points
    // are closer than a tenth of a millimetre.
    {"TooFar", C(10, 10), {C(16, 1), C(16, 20)}, true, TMapCoordF()},
    {"EndsTooClose", C(10, 10), {C(13, 10), C(13, 10.00005)}, true, TMapCoordF()},
    {"CentreNotPositive", C(10, -1), {C(13, 1), C(13, 20)}, true, TMapCoordF()},
};

class CircleLine : public ::testing::TestWithParam<TSideCase>
{
};

TEST_P(CircleLine, GivesTheCrossingOfItsSide)
{
    const TSideCase& c = GetParam();
    const TMapCoordF p = LineCircleIntersection(c.Centre, c.Line, c.Side, 5);
    EXPECT_NEAR(p.Y, c.Expected.Y, 1e-9);
    EXPECT_NEAR(p.X, c.Expected.X, 1e-9);
    EXPECT_EQ(p.IsNull(), c.Expected.IsNull());
}

INSTANTIATE_TEST_SUITE_P(Cases, CircleLine, ::testing::ValuesIn(SideCases),
                         [](const ::testing::TestParamInfo<TSideCase>& I) { return std::string(I.param.Name); });

TEST(CoordRounding, RoundsEveryPointToThousandthsHalvesToEven)
{
    // Sixteenths hold exact halves of a thousandth: 1.0625 is 1062.5 thousandths.
    const TDynCoordFArray in{C(1.23449, 1.0625), C(1.1875, -1.0625), C(-1.1875, -0.0625),
                             C(-745123.4567, -1043210.9994), C(3000000.0004, 0)};
    const TDynCoordFArray out = RoundCoordsToThousandths(in);
    ASSERT_EQ(out.size(), in.size());
    const TMapCoordF expected[] = {C(1.234, 1.062), C(1.188, -1.062), C(-1.188, -0.062),
                                   C(-745123.457, -1043210.999), C(3000000.0, 0)};
    for (qsizetype i = 0; i < out.size(); ++i) {
        EXPECT_DOUBLE_EQ(out[i].Y, expected[i].Y) << i;
        EXPECT_DOUBLE_EQ(out[i].X, expected[i].X) << i;
    }
    // The input stays as it was.
    EXPECT_DOUBLE_EQ(in[0].Y, 1.23449);
    EXPECT_TRUE(RoundCoordsToThousandths({}).isEmpty());
}

} // namespace

} // namespace coordroundingtest
