/*
 * Checks plane geometry: distances, projections, intersections, angles and the conversion between
 * metres and whole millimetres. Expected values are small hand-computable figures, and several
 * tests verify a result through a second function or a geometric property. Unusable input such as
 * NaN, coincident points or parallel lines must give a null point or zero rather than an
 * exception. Most tests stand alone; the last one redirects the global log file and must put it
 * back.
 */
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/Polyline.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <limits>
#include <numbers>

namespace geometrytest {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Coordinates in these tests are written (Y, X).
TMapCoordF C(double y, double x)
{
    // Y comes first, so C(0, 10) lies on the X axis.
    return {y, x};
}

// A macro rather than a function, so that a failure is reported at the calling line. It evaluates
// p twice, so the argument should have no side effects.
#define EXPECT_COORD(p, y, x)            \
    do {                                 \
        EXPECT_NEAR((p).Y, (y), 1e-9);   \
        EXPECT_NEAR((p).X, (x), 1e-9);   \
    } while (0)

} // namespace

TEST(Geometry, DistanceBelowTheToleranceIsZero)
{
    // Differences under 0.0001 collapse to exactly 0, while the limit itself on the next line
    // still counts as a distance.
    EXPECT_EQ(CoordDistance(C(0, 0), C(0, 0.00009)), 0.0);
    EXPECT_NEAR(CoordDistance(C(0, 0), C(0, 0.0001)), 0.0001, 1e-15);
    EXPECT_DOUBLE_EQ(CoordDistance(C(1, 1), C(4, 5)), 5.0);
    // No overflow of the squares.
    EXPECT_DOUBLE_EQ(CoordDistance(C(0, 0), C(3e200, 4e200)), 5e200);
}

TEST(Geometry, PointsAndVectors)
{
    EXPECT_COORD(MoveCoord(C(1, 2), 10, 20), 11, 22);
    EXPECT_COORD(InterpolateCoord(C(0, 0), C(10, 20), 0.25), 2.5, 5);
    // The fraction passes through single precision. The difference between 0.1f and 0.1 shifts
    // these results by more than the 1e-9 tolerance, so the expected values go through float as
    // well.
    EXPECT_COORD(InterpolateCoordSingle(C(0, 0), C(10, 20), 0.1), 10 * double(0.1f), 20 * double(0.1f));
    EXPECT_COORD(UnitVector(C(0, 0), C(3, 4)), 0.6, 0.8);
    // The points are 0.00001 apart, below the distance tolerance, so there is no direction and the
    // result is null.
    EXPECT_TRUE(UnitVector(C(5, 5), C(5, 5.00001)).IsNull());
    // Along the segment, then sideways along the normal (u.Y, -u.X).
    const TMapCoordF p = CoordFromAbscissa(C(0, 0), C(0, 10), 4, 2);
    // The segment runs along +X, so a positive offset of 2 leads to Y = -2. SignedDistanceToLine
    // must use the same sign convention and return +2.
    EXPECT_COORD(p, -2, 4);
    EXPECT_NEAR(SignedDistanceToLine(p, C(0, 0), C(0, 10)), 2, 1e-12);
    const TMapCoordF polar = PolarCoord(C(1, 1), float(Pi / 2), 2);   // the angle is single precision
    // Rounding the angle to float moves the point by about 1e-7, too much for EXPECT_COORD.
    EXPECT_NEAR(polar.Y, 3, 1e-6);
    EXPECT_NEAR(polar.X, 1, 1e-6);
    TMapCoordF a = C(1, 2), b = C(3, 4);
    SwapCoords(a, b);
    EXPECT_COORD(a, 3, 4);
    // After the swap b holds (1, 2), which becomes the second end.
    EXPECT_COORD(MakeAbscissa(a, b).P2, 1, 2);
}

TEST(Geometry, RoundingToMillimetres)
{
    EXPECT_COORD(RoundCoord(C(1.23449, 1.0005)), 1.234, 1.0);    // ties to even
    EXPECT_COORD(RoundCoord(C(1.0015, -2.0006)), 1.002, -2.001);
    const TMapCoordI i = CoordFToI(C(1100000.1234, 700000.5678));
    EXPECT_EQ(i.Y, 1100000123u);
    EXPECT_EQ(i.X, 700000568u);
    EXPECT_COORD(CoordIToF(i), 1100000.123, 700000.568);
    // NaN and infinity have no millimetre value, so they become the null coordinate.
    EXPECT_TRUE(CoordFToI(C(NaN, Inf)).IsNull());
}

// A coordinate in metres, the millimetres it is kept as (two's complement
// bits) and what it reads back as.
struct MillimetreCase
{
    const char* name;
    double metres;
    // Held unsigned, so negative coordinates appear as large numbers: -1 mm is 0xFFFFFFFF.
    uint32_t bits;
    double back;
};

void PrintTo(const MillimetreCase& c, std::ostream* os) { *os << c.name; }

class MillimetreTable : public ::testing::TestWithParam<MillimetreCase>
{
};

TEST_P(MillimetreTable, KeepsTheBitsAndReadsBack)
{
    const MillimetreCase& c = GetParam();
    // Y and X are converted alike; the other component must not be disturbed.
    const TMapCoordI asY = CoordFToI(C(c.metres, 5.0));
    const TMapCoordI asX = CoordFToI(C(5.0, c.metres));
    // The constant 5.0 m must come out as 5000 whatever stands in the other component.
    EXPECT_EQ(asY, TMapCoordI(c.bits, 5000u));
    EXPECT_EQ(asX, TMapCoordI(5000u, c.bits));
    // Compared within a few units in the last place, because dividing back to metres need not hit
    // the decimal literal exactly.
    EXPECT_DOUBLE_EQ(CoordIToF(asY).Y, c.back);
    EXPECT_DOUBLE_EQ(CoordIToF(asX).X, c.back);
    EXPECT_DOUBLE_EQ(CoordIToF(asY).X, 5.0);
    // Once rounded, a coordinate is a fixed point of the conversion.
    EXPECT_EQ(CoordFToI(CoordIToF(asY)), asY);
    EXPECT_EQ(CoordFToI(CoordIToF(asX)), asX);
}

// The values 1.0625 and -0.5625 are exact in binary, so they give true ties: 1062.5 goes to the
// even 1062 and -562.5 to -562. The last two cases are the ends of the signed 32-bit range, about
// 2147 km either way. The names contain spaces and therefore serve for printing only; the tests
// are numbered.
INSTANTIATE_TEST_SUITE_P(
    Cases, MillimetreTable,
    ::testing::Values(MillimetreCase{"zero", 0.0, 0u, 0.0},
                      MillimetreCase{"one millimetre", 0.001, 1u, 0.001},
                      MillimetreCase{"minus one millimetre", -0.001, 0xFFFFFFFFu, -0.001},
                      MillimetreCase{"sjtsk x", 1100000.1234, 1100000123u, 1100000.123},
                      MillimetreCase{"negative sjtsk y", -745123.4567, uint32_t(-745123457), -745123.457},
                      MillimetreCase{"fraction below half", -12.3454, uint32_t(-12345), -12.345},
                      MillimetreCase{"half to even down", 1.0625, 1062u, 1.062},
                      MillimetreCase{"negative half to even", -0.5625, uint32_t(-562), -0.562},
                      MillimetreCase{"largest", 2147483.647, 0x7FFFFFFFu, 2147483.647},
                      MillimetreCase{"most negative", -2147483.648, 0x80000000u, -2147483.648}));

TEST(Geometry, RoundingCoordinatesKeepsTheirSign)
{
    // Negative input must stay negative here, although the millimetre form keeps its bits
    // unsigned. The -0.0004 is less than half a millimetre and rounds to zero.
    const TDynCoordFArray r = RoundCoords({C(-1100000.1234, -700000.5678), C(-0.0004, 3.0)});
    ASSERT_EQ(r.size(), 2);
    EXPECT_COORD(r[0], -1100000.123, -700000.568);
    EXPECT_COORD(r[1], 0.0, 3.0);
}

TEST(Geometry, DistancesToLinesAndSegments)
{
    const TMapCoordF a = C(0, 0), b = C(0, 10);
    // Seen along a line running in +X, points with larger Y are at a negative distance and points
    // with smaller Y at a positive one.
    EXPECT_DOUBLE_EQ(SignedDistanceToLine(C(3, 5), a, b), -3);
    EXPECT_DOUBLE_EQ(SignedDistanceToLine(C(-3, 5), a, b), 3);
    EXPECT_DOUBLE_EQ(DistanceToLineAbs(C(3, 5), a, b), 3);
    // A degenerate line measures the distance to its point, never negative.
    EXPECT_DOUBLE_EQ(SignedDistanceToLine(C(-3, -4), a, a), 5);
    EXPECT_DOUBLE_EQ(StationOnAbscissa(C(3, 5), a, b), 5);
    // The station is measured from the first point and becomes negative before it; it is not
    // clamped to the segment.
    EXPECT_DOUBLE_EQ(StationOnAbscissa(C(3, -5), a, b), -5);
    // A line without length has no direction, so the station is defined as 0.
    EXPECT_EQ(StationOnAbscissa(C(3, 5), a, a), 0);
    EXPECT_DOUBLE_EQ(DistanceToAbscissa(C(3, 5), a, b), 3);
    // The point lies 3 beyond the end and 4 to the side, so the nearest place is the end point, at
    // distance 5. The next line is the same before the start.
    EXPECT_DOUBLE_EQ(DistanceToAbscissa(C(4, 13), a, b), 5);
    EXPECT_DOUBLE_EQ(DistanceToAbscissa(C(4, -3), a, b), 5);
    EXPECT_COORD(NearestCoordOnAbscissa(C(4, -3), a, b), 0, 0);
    EXPECT_COORD(NearestCoordOnAbscissa(C(4, 13), a, b), 0, 10);
    EXPECT_COORD(NearestCoordOnAbscissa(C(4, 3), a, b), 0, 3);
    // Y = 5 is halfway from 0 to 10, so X is halfway from 0 to 20.
    EXPECT_DOUBLE_EQ(XAtY(C(0, 0), C(10, 20), 5), 10);
}

TEST(Geometry, ProjectionTakesTheFormWithTheSmallerSlope)
{
    // When both line points coincide, the projection is that point itself.
    EXPECT_COORD(ProjectCoordOnLine(C(3, 3), C(1, 1), C(1, 1)), 1, 1);
    EXPECT_COORD(ProjectCoordOnLine(C(3, 7), C(0, 2), C(10, 2)), 3, 2);   // parallel to Y
    EXPECT_COORD(ProjectCoordOnLine(C(3, 7), C(1, 0), C(1, 10)), 1, 7);   // parallel to X
    // Slope 0.5 (first form) and slope 2 (second form): the foot is the
    // point of the line whose connection to P is perpendicular to it.
    struct Case { TMapCoordF a, b, p; };
    for (const Case& c : {Case{C(0, 0), C(1, 2), C(5, -1)}, Case{C(0, 0), C(2, 1), C(-1, 5)},
                          Case{C(3, 1), C(9, 4), C(0, 7)}}) {
        // For the first case the foot is Y = 0.6, X = 1.2. It is checked by two properties, lying
        // on the line and being perpendicular, so no result has to be written down.
        const TMapCoordF f = ProjectCoordOnLine(c.p, c.a, c.b);
        EXPECT_NEAR(DistanceToLineAbs(f, c.a, c.b), 0, 1e-9);
        // The dot product of the connection P to foot with the line direction. For the first case
        // it is 2.2 * 2 + (-4.4) * 1 = 0.
        const double dot = (f.X - c.p.X) * (c.b.X - c.a.X) + (f.Y - c.p.Y) * (c.b.Y - c.a.Y);
        EXPECT_NEAR(dot, 0, 1e-9);
    }
}

TEST(Geometry, StraightLinesIntersection)
{
    EXPECT_COORD(StraightLinesIntersection({C(0, 0), C(10, 10)}, {C(0, 10), C(10, 0)}), 5, 5);
    // Horizontal first line (dY = 0) and lines that only meet when extended.
    EXPECT_COORD(StraightLinesIntersection({C(2, 0), C(2, 1)}, {C(5, 7), C(6, 7)}), 2, 7);
    // Parallel and degenerate lines give null.
    EXPECT_TRUE(StraightLinesIntersection({C(0, 0), C(1, 1)}, {C(0, 1), C(1, 2)}).IsNull());
    // Both pairs lie on one and the same line; with endless common points there is no single
    // answer, so this is null too.
    EXPECT_TRUE(StraightLinesIntersection({C(0, 0), C(1, 1)}, {C(2, 2), C(3, 3)}).IsNull());
    EXPECT_TRUE(StraightLinesIntersection({C(1, 1), C(1, 1)}, {C(0, 1), C(1, 2)}).IsNull());
    EXPECT_TRUE(StraightLinesIntersection({C(NaN, 0), C(1, 1)}, {C(0, 1), C(1, 0)}).IsNull());
}

// One pair of segments with the expected return code and output points. The names are for
// printing, as they contain spaces.
struct SegCase
{
    const char* name;
    TAbscissa s1, s2;
    // In the table 0 means no proper crossing, 1 a crossing in one point, 2 a common stretch with
    // both segments running the same way, and 3 one with them running opposite ways.
    int result;
    // For a common stretch these are its two ends; otherwise q stays zero. In the polyline joint p
    // is filled in although the result is 0.
    TMapCoordF p, q;
};

void PrintTo(const SegCase& c, std::ostream* os) { *os << c.name; }

class AbscissaeTable : public ::testing::TestWithParam<SegCase>
{
};

TEST_P(AbscissaeTable, MeetsAsExpected)
{
    const SegCase& c = GetParam();
    // Start from values that no case expects, so outputs left untouched fail the test, also when
    // the result is 0.
    TMapCoordF p(9, 9), q(9, 9);
    EXPECT_EQ(AbscissaeIntersection(c.s1, c.s2, p, q), c.result) << c.name;
    EXPECT_COORD(p, c.p.Y, c.p.X);
    EXPECT_COORD(q, c.q.Y, c.q.X);
}

// Two segments that merely share an end point, like neighbours in a polyline, return 0 but still
// report the point. An end lying inside the other segment counts as a crossing: (0,0)-(10,10)
// meets (20,0)-(0,20) at (10,10) and gives 1. Collinear segments touching at their ends give 0 and
// no point. A zero-length segment is treated differently by position: as the first it gives 0, as
// the second, lying on the first, it gives 3 with p equal to q.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbscissaeTable,
    ::testing::Values(
        SegCase{"cross in the middles", {C(0, 0), C(10, 10)}, {C(0, 10), C(10, 0)}, 1, C(5, 5), C(0, 0)},
        SegCase{"joint of a polyline", {C(0, 0), C(0, 10)}, {C(0, 10), C(5, 15)}, 0, C(0, 10), C(0, 0)},
        SegCase{"ends on the middle", {C(0, 0), C(0, 10)}, {C(0, 5), C(5, 5)}, 1, C(0, 5), C(0, 0)},
        SegCase{"apart", {C(0, 0), C(0, 10)}, {C(1, 5), C(5, 5)}, 0, C(0, 0), C(0, 0)},
        SegCase{"beyond the end", {C(0, 0), C(10, 10)}, {C(30, 0), C(0, 30)}, 0, C(0, 0), C(0, 0)},
        SegCase{"collinear same way", {C(0, 0), C(0, 10)}, {C(0, 5), C(0, 20)}, 2, C(0, 5), C(0, 10)},
        SegCase{"collinear opposite", {C(0, 0), C(0, 10)}, {C(0, 20), C(0, 5)}, 3, C(0, 5), C(0, 10)},
        SegCase{"collinear inside", {C(0, 0), C(0, 10)}, {C(0, 2), C(0, 3)}, 2, C(0, 2), C(0, 3)},
        SegCase{"collinear disjoint", {C(0, 0), C(0, 10)}, {C(0, 12), C(0, 20)}, 0, C(0, 0), C(0, 0)},
        SegCase{"collinear touching ends", {C(0, 0), C(0, 10)}, {C(0, 10), C(0, 20)}, 0, C(0, 0), C(0, 0)},
        SegCase{"parallel apart", {C(0, 0), C(0, 10)}, {C(1, 0), C(1, 10)}, 0, C(0, 0), C(0, 0)},
        SegCase{"vertical collinear", {C(0, 0), C(10, 0)}, {C(5, 0), C(20, 0)}, 2, C(5, 0), C(10, 0)},
        SegCase{"zero-length first", {C(1, 1), C(1, 1)}, {C(0, 0), C(2, 2)}, 0, C(0, 0), C(0, 0)},
        SegCase{"zero-length second on the first", {C(0, 0), C(0, 10)}, {C(0, 4), C(0, 4)}, 3, C(0, 4),
                C(0, 4)},
        SegCase{"crossing at an end of one only", {C(0, 0), C(10, 10)}, {C(20, 0), C(0, 20)}, 1, C(10, 10),
                C(0, 0)},
        SegCase{"NaN input", {C(0, 0), C(0, 10)}, {C(NaN, 4), C(1, 4)}, 0, C(0, 0), C(0, 0)},
        SegCase{"infinite input", {C(0, 0), C(Inf, 10)}, {C(0, 4), C(1, 4)}, 0, C(0, 0), C(0, 0)}));

TEST(Geometry, CirclesIntersection)
{
    // Circles of radius 5 about (0,0) and (0,8) meet at X = 4, Y = +-3.
    const TMapCoordF p = CirclesIntersection(C(0, 0), C(0, 8), true, 5, 5);
    const TMapCoordF q = CirclesIntersection(C(0, 0), C(0, 8), false, 5, 5);
    EXPECT_COORD(p, -3, 4);
    EXPECT_COORD(q, 3, 4);
    // A single touching point counts as no intersection, so callers get null here just as for
    // circles that are apart.
    EXPECT_TRUE(CirclesIntersection(C(0, 0), C(0, 10), true, 5, 5).IsNull());   // touching
    EXPECT_TRUE(CirclesIntersection(C(0, 0), C(0, 20), true, 5, 5).IsNull());   // apart
    EXPECT_TRUE(CirclesIntersection(C(0, 0), C(0, 1), true, 5, 2).IsNull());    // one inside the other
    EXPECT_TRUE(CirclesIntersection(C(0, 0), C(0, 0), true, 5, 5).IsNull());    // same centre
    EXPECT_TRUE(CirclesIntersection(C(0, 0), C(0, 8), true, 0, 5).IsNull());
    EXPECT_TRUE(CirclesIntersection(C(0, 0), C(0, 8), true, NaN, 5).IsNull());
    EXPECT_TRUE(CirclesIntersection(C(0, 0), C(0, 8), true, Inf, 5).IsNull());
}

TEST(Geometry, LineCircleIntersection)
{
    // Circle of radius 5 about (Y 10, X 10); line Y = 13 crosses it at X = 6 and 14.
    const TAbscissa line{C(13, 1), C(13, 20)};
    const TMapCoordF p = LineCircleIntersection(C(10, 10), line, true, 5);
    const TMapCoordF q = LineCircleIntersection(C(10, 10), line, false, 5);
    EXPECT_NEAR(p.Y, 13, 1e-9);
    EXPECT_NEAR(q.Y, 13, 1e-9);
    // The line passes 3 from the centre, so the crossings lie sqrt(25 - 9) = 4 on either side of X
    // = 10. Difference and sum pin down the pair without fixing which flag gives which point.
    EXPECT_NEAR(std::fabs(p.X - q.X), 8, 1e-9);
    EXPECT_NEAR(p.X + q.X, 20, 1e-9);
    // The distance of 3 exceeds the radius of 2.
    EXPECT_TRUE(LineCircleIntersection(C(10, 10), line, true, 2).IsNull());         // too far
    EXPECT_TRUE(LineCircleIntersection(C(0, 10), line, true, 5).IsNull());          // no centre given
    EXPECT_TRUE(LineCircleIntersection(C(10, 10), {C(13, 1), C(13, 1)}, true, 5).IsNull());
    EXPECT_TRUE(LineCircleIntersection(C(10, 10), line, true, NaN).IsNull());
}

TEST(Geometry, NormalizeAngle)
{
    EXPECT_NEAR(NormalizeAngle(-Pi / 2), 3 * Pi / 2, 1e-12);
    // Compared exactly: results next to a full turn or next to zero are snapped to 0, so callers
    // can test the normalized angle against 0 directly.
    EXPECT_EQ(NormalizeAngle(4 * Pi), 0);
    EXPECT_EQ(NormalizeAngle(2 * Pi - 5e-9), 0);
    EXPECT_EQ(NormalizeAngle(5e-9), 0);
    EXPECT_NEAR(NormalizeAngle(7 * Pi), Pi, 1e-12);
    EXPECT_NEAR(NormalizeAngle(-7 * Pi), Pi, 1e-12);
    // Non-finite angles become 0 instead of spreading NaN into later calculations.
    EXPECT_EQ(NormalizeAngle(NaN), 0);
    EXPECT_EQ(NormalizeAngle(Inf), 0);
}

TEST(Geometry, AngleIsNullAndSnap)
{
    // Whole turns are removed first, and the rest may differ from zero by a small tolerance:
    // 0.0006 passes, 0.001 does not.
    EXPECT_TRUE(AngleIsNull(6 * Pi + 0.0006));
    EXPECT_FALSE(AngleIsNull(0.001));
    EXPECT_TRUE(AngleIsNull(-2 * Pi));
    const double step = Pi / 4;
    // Being 0.01 from the multiple Pi / 4 is within the tolerance of 0.02, so the angle snaps. At
    // 0.03 it is returned unchanged.
    EXPECT_NEAR(SnapAngle(Pi / 4 + 0.01, step, 0.02), Pi / 4, 1e-12);
    EXPECT_NEAR(SnapAngle(Pi / 4 + 0.03, step, 0.02), Pi / 4 + 0.03, 1e-12);
    // The nearest multiple is the full turn, which has to come back as 0. The small negative angle
    // below ends there too.
    EXPECT_EQ(SnapAngle(2 * Pi - 0.01, step, 0.02), 0);
    EXPECT_EQ(SnapAngle(-0.01, step, 0.02), 0);
}

struct DirCase
{
    TMapCoordF q;
    double angle;
};

TEST(Geometry, DirectionAngleInEveryQuadrant)
{
    // Angles grow from +X towards +Y. The +X direction itself gives a full turn, not 0.
    const DirCase cases[] = {
        {C(1, 0), Pi / 2},        {C(0, -1), Pi},           {C(0, 1), 2 * Pi},        {C(-1, 0), 3 * Pi / 2},
        {C(1, 1), Pi / 4},        {C(1, -1), 3 * Pi / 4},   {C(-1, -1), 5 * Pi / 4},  {C(-1, 1), 7 * Pi / 4},
        {C(3, 4), std::atan2(3.0, 4.0)},
    };
    for (const DirCase& c : cases) {
        EXPECT_NEAR(DirectionAngle(C(0, 0), c.q, true), c.angle, 1e-6) << c.q.Y << "," << c.q.X;
        // The other side measures the opposite way round.
        const double other = DirectionAngle(C(0, 0), c.q, false);
        // The two angles add up to some whole number of turns: for (1, 0) Pi / 2 and 3 * Pi / 2
        // make one turn. Taking the remainder accepts any such sum and also tolerates values just
        // below it.
        EXPECT_NEAR(std::remainder(other + c.angle, 2 * Pi), 0, 1e-5) << c.q.Y << "," << c.q.X;
        // Both sides are normalized because a full turn and 0 mean the same direction.
        EXPECT_NEAR(NormalizeAngle(FullArcTan2(c.q.Y, c.q.X)), NormalizeAngle(c.angle), 1e-6);
    }
    EXPECT_NEAR(AbscissaAngle({C(5, 5), C(6, 5)}, true), Pi / 2, 1e-6);
    // Coincident points have no direction and give 0, a value distinct from the full turn returned
    // for +X.
    EXPECT_EQ(DirectionAngle(C(0, 0), C(0, 0), true), 0);
}

TEST(Geometry, AngleOf3Points)
{
    // The angle is measured at the second point, from the first to the third. The flag chooses the
    // way round, so the two results add up to a full turn.
    EXPECT_NEAR(AngleOf3Points(C(0, 1), C(0, 0), C(1, 0), true), Pi / 2, 1e-6);
    EXPECT_NEAR(AngleOf3Points(C(0, 1), C(0, 0), C(1, 0), false), 3 * Pi / 2, 1e-6);
    // A straight angle, compared in single precision.
    EXPECT_FLOAT_EQ(AngleOf3Points(C(0, 1), C(0, 0), C(0, -1), true), 3.1415927f);
    // The vertex coincides with the first point, so one arm has no direction and the result is 0.
    EXPECT_EQ(AngleOf3Points(C(0, 1), C(0, 1), C(0, -1), true), 0);
    EXPECT_EQ(AngleOf3Points(C(NaN, 1), C(0, 0), C(0, -1), true), 0);
}

TEST(Geometry, FullArcTan2)
{
    EXPECT_DOUBLE_EQ(FullArcTan2(-1, 0), 3 * Pi / 2);
    // Differs from std::atan2, which gives 0 for two zeros. The negative results of atan2 are
    // likewise replaced by angles up to a full turn, such as 7 * Pi / 4 for (-1, 1).
    EXPECT_DOUBLE_EQ(FullArcTan2(0, 0), Pi / 2);
    EXPECT_DOUBLE_EQ(FullArcTan2(-1, 1), 7 * Pi / 4);
    EXPECT_DOUBLE_EQ(FullArcTan2(0, -1), Pi);
}

TEST(Geometry, AngleFormats)
{
    EXPECT_DOUBLE_EQ(RadToAngleFormat(afDeg, Pi), 180);
    EXPECT_DOUBLE_EQ(RadToAngleFormat(afGrad, Pi), 200);
    EXPECT_DOUBLE_EQ(RadToAngleFormat(afRad, 1.5), 1.5);
    // A value outside the known formats gives 0 rather than an exception, in this direction and in
    // the reverse one.
    EXPECT_EQ(RadToAngleFormat(TMapAngleFormat(7), 1.5), 0);
    EXPECT_DOUBLE_EQ(AngleFormatToRad(afDeg, 180), Pi);
    EXPECT_DOUBLE_EQ(AngleFormatToRad(afGrad, 100), Pi / 2);
    EXPECT_EQ(AngleFormatToRad(TMapAngleFormat(-1), 1), 0);
}



TEST(Geometry, ArithmeticFaultsOfSegmentIntersectionAreLogged)
{
    karbo::test::TempDir dir;
    const QString log = dir.file(QStringLiteral("geo.log"));
    // The log file name is shared by the whole process, so it is remembered and put back.
    const QString before = LogFileName();
    SetLogFileName(log);
    TMapCoordF p, q;
    // The NaN leads to a log entry, while the caller just sees the ordinary result 0.
    EXPECT_EQ(AbscissaeIntersection({C(0, 0), C(0, 10)}, {C(NaN, 4), C(1, 4)}, p, q), 0);
    // Restored ahead of the ASSERT below, which leaves the test at once on failure; later tests
    // would otherwise go on logging into the temporary directory.
    SetLogFileName(before);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("ERR")));
    // The entry names the routine as well as the fault, so a change to either text breaks this
    // check.
    EXPECT_TRUE(text.contains(QStringLiteral("R_Geom.AbscissaeIntersection: Invalid floating point operation")));
}

} // namespace geometrytest
