/*
 * Exercises the polyline functions on small hand-computed lines, from editing and joining through
 * measuring and cutting to thinning and comparing. Points are built with C, whose first value is Y
 * and second X, and resulting lines are mostly compared through ExpectLine, while counts, lengths
 * and angles use the plain assertions. Much of the weight lies on degenerate input: empty lines,
 * single points, repeated points and stations outside the line. The tests share no state, so each
 * can run alone.
 */
#include "kernel/base/Polyline.h"

#include "kernel/base/Geometry.h"

#include "LineAsserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace polylinetest {

using basetest::C;
using basetest::ExpectLine;

namespace {
constexpr double Pi = std::numbers::pi;
} // namespace

TEST(Polyline, BuildingAndEditing)
{
    TDynCoordFArray l;
    AddCoord(l, C(1, 1));
    AddCoord(l, C(3, 3));
    InsertCoord(l, 1, C(2, 2));
    // The index equals the current size 3, so the insertion appends; indexes outside the line
    // passed to DeleteCoord below are ignored.
    InsertCoord(l, 3, C(4, 4));
    ExpectLine(l, {C(1, 1), C(2, 2), C(3, 3), C(4, 4)});
    DeleteCoord(l, 7);
    DeleteCoord(l, -1);
    EXPECT_EQ(l.size(), 4);
    DeleteCoord(l, 0);
    ExpectLine(l, {C(2, 2), C(3, 3), C(4, 4)});
    // The closing flag appends the first point even though the line already ends in it, unlike
    // CloseCoords, which leaves a closed ring alone.
    ExpectLine(CoordsToCoordArray({C(1, 1), C(2, 2), C(1, 1)}, true), {C(1, 1), C(2, 2), C(1, 1), C(1, 1)});
    ExpectLine(DoublesToCoordArray({1, 2, 3, 4}, true), {C(1, 2), C(3, 4), C(1, 2)});
    // Values are taken in pairs, so the unpaired 3 is dropped.
    ExpectLine(DoublesToCoordArray({1, 2, 3}, false), {C(1, 2)});
    EXPECT_TRUE(CoordsToCoordArray(TDynCoordFArray(), true).isEmpty());
    ExpectLine(ReverseCoords({C(1, 1), C(2, 2)}), {C(2, 2), C(1, 1)});
    ExpectLine(CoordFToArray(C(5, 6)), {C(5, 6)});
    EXPECT_EQ(CoordIToArray(TMapCoordI(1, 2)).size(), 1);
    ExpectLine(AbscissaToArray(C(1, 2), C(3, 4)), {C(1, 2), C(3, 4)});
}

TEST(Polyline, JoinRemoveAndClose)
{
    const TMapCoordF a = C(0, 0), b = C(0, 1), c = C(1, 1), d = C(1, 0);
    ExpectLine(JoinCoords({a, b}, {b, c}), {a, b, c});
    ExpectLine(JoinCoords({a, b}, {c, d}), {a, b, c, d});
    ExpectLine(JoinCoords({}, {c, d}), {c, d});
    ExpectLine(JoinCoords({a, b}, {}), {a, b});
    // Only neighbours are compared: the point 0.00005 away merges into a, while the final a stays
    // because b lies between.
    ExpectLine(RemoveDuplicateCoords({a, C(0.00005, 0), b, b, a}), {a, b, a});
    // The ring variant also compares the last point with the first and drops the closing a.
    ExpectLine(RemoveDuplicateCoordsRing({a, b, c, a}), {a, b, c});
    ExpectLine(RemoveDuplicateCoordsRing({a, a}), {a});
    ExpectLine(CloseCoords({a, b, c}), {a, b, c, a});
    ExpectLine(CloseCoords({a, b, c, a}), {a, b, c, a});
    // A lone point is not doubled, and the empty line below stays empty.
    ExpectLine(CloseCoords({a}), {a});
    const TLines closed = CloseLines({{a, b, c}, {}});
    EXPECT_EQ(closed[0].size(), 4);
    EXPECT_TRUE(closed[1].isEmpty());
    ExpectLine(RoundCoords({C(1.00049, 2.0004)}), {C(1.0, 2.0)});
    TLines ls = ConcatLines({{a}}, {{b}, {c}});
    ASSERT_EQ(ls.size(), 3);
    AddLine(ls, {d});
    DeleteLine(ls, 0);
    // Four lines after adding d, three after deleting the first: b, c and d remain, in that order.
    ASSERT_EQ(ls.size(), 3);
    EXPECT_TRUE(ls[0][0] == b);
    EXPECT_TRUE(ls[2][0] == d);
}

TEST(Polyline, Transform)
{
    TTransformation t;
    t.Move(10, 20);
    ExpectLine(TransformCoords({C(1, 1), C(2, 2)}, t), {C(11, 21), C(12, 22)});
    // Integer coordinates count thousandths: 1000 becomes 1, plus the shift of 10 gives 11, and
    // 2000 gives 2 + 20 = 22.
    ExpectLine(TransformCoordsI({TMapCoordI(1000, 2000)}, t), {C(11, 22)});
    EXPECT_EQ(TransformLines({{C(1, 1)}, {}}, t).size(), 2);
    ExpectLine(TransformLinesI({{TMapCoordI(0, 500)}}, t)[0], {C(10, 20.5)});
}

TEST(Polyline, LengthsAndStations)
{
    const TDynCoordFArray l = {C(0, 0), C(0, 10)};
    EXPECT_DOUBLE_EQ(PolylineLength({C(0, 0), C(0, 10), C(5, 10)}), 15);
    EXPECT_DOUBLE_EQ(LinesLength({{C(0, 0), C(0, 10)}, {C(0, 0)}, {C(0, 0), C(3, 4)}}), 15);
    ExpectLine({PolylinePointAt(l, 15, 0)}, {C(0, 15)});
    // A positive offset on a line running towards +X moves the point towards -Y.
    ExpectLine({PolylinePointAt(l, 10, 1)}, {C(-1, 10)});
    ExpectLine({PolylinePointAt(l, -2, 0)}, {C(0, -2)});
    EXPECT_TRUE(PolylinePointAt({C(5, 5)}, 1, 0).IsNull());
    // A station at a vertex falls into the following segment.
    const TDynCoordFArray bend = {C(0, 0), C(0, 10), C(10, 10)};
    EXPECT_NEAR(PolylineAngleAt(bend, 10), Pi / 2, 1e-6);
    // Just before the vertex the first segment still counts. It runs along +X, and that direction
    // is reported as a full turn, not as 0.
    EXPECT_NEAR(PolylineAngleAt(bend, 9.99), 2 * Pi, 1e-6);
    EXPECT_EQ(PolylineAngleAt({C(1, 1)}, 0), 0);
    ExpectLine({PolylinePointAt(bend, 14, 0)}, {C(4, 10)});
    // The nearest point is (3, 10) on the second segment, so the station is 10 + 3 = 13. Points
    // beyond either end give 0 or the full length 20.
    EXPECT_DOUBLE_EQ(StationOnLine(C(3, 12), bend), 13);
    EXPECT_DOUBLE_EQ(StationOnLine(C(-3, -5), bend), 0);
    EXPECT_DOUBLE_EQ(StationOnLine(C(30, 12), bend), 20);
    EXPECT_EQ(StationOnLine(C(3, 12), {C(0, 0)}), 0);
}

TEST(Polyline, NearestAndDistance)
{
    const TDynCoordFArray bend = {C(0, 0), C(0, 10), C(10, 10)};
    ExpectLine({NearestCoordOnLine(bend, C(5, 12))}, {C(5, 10)});
    ExpectLine({NearestCoordOnLine({C(3, 3)}, C(5, 12))}, {C(3, 3)});
    EXPECT_TRUE(NearestCoordOnLine({}, C(5, 12)).IsNull());
    ExpectLine({NearestCoordOnLines({{}, {C(100, 100), C(100, 200)}, bend}, C(5, 12))}, {C(5, 10)});
    // The empty line yields no candidate, so the lone far point wins however distant it is.
    ExpectLine({NearestCoordOnLines({{}, {C(1000, 1000)}}, C(5, 12))}, {C(1000, 1000)});
    EXPECT_DOUBLE_EQ(DistanceToLine(C(5, 12), bend), 2);
    // A single point has no segment to measure, so the distance stays at 1e300 even for the same
    // point, although NearestCoordOnLine does return such a point.
    EXPECT_EQ(DistanceToLine(C(5, 12), {C(5, 12)}), 1e300);
    EXPECT_DOUBLE_EQ(DistanceToLines(C(5, 12), {{C(0, 0)}, bend}), 2);
    EXPECT_EQ(DistanceToLines(C(5, 12), {}), 1e300);
}

TEST(Polyline, CutAndSection)
{
    const TDynCoordFArray l = {C(0, 0), C(0, 10), C(0, 20)};
    ExpectLine(CutPolyline(l, 5, 15), {C(0, 5), C(0, 10), C(0, 15)});
    EXPECT_TRUE(CutPolyline(l, 5, 5).isEmpty());
    EXPECT_TRUE(CutPolyline(l, 15, 5).isEmpty());
    EXPECT_TRUE(CutPolyline({C(0, 0)}, 0, 5).isEmpty());
    // Both stations lie past the length of 20 and collapse into the end point, which appears once.
    ExpectLine(CutPolyline(l, 25, 30), {C(0, 20)});
    ExpectLine(CutPolyline(l, 0, 30), l);
    ExpectLine(PolylineSection(l, 5, 15), {C(0, 5), C(0, 10), C(0, 15)});
    // The start -5 is moved to 0 instead of extending the line backwards as PolylinePointAt does.
    ExpectLine(PolylineSection(l, -5, 12), {C(0, 0), C(0, 10), C(0, 12)});
    EXPECT_TRUE(PolylineSection(l, 15, 15).isEmpty());
}

TEST(Polyline, ChainAndJoin)
{
    const TMapCoordF a = C(0, 0), b = C(0, 10), c = C(10, 10), d = C(10, 0);
    // The second piece touches at its last point: it is reversed.
    ExpectLine(ChainLines({{a, b}, {c, b}}), {a, b, c});
    // The nearest end wins, pieces that do not touch are joined with a gap.
    ExpectLine(ChainLines({{a, b}, {C(50, 50), C(60, 60)}, {C(0, 11), c}}), {a, b, C(0, 11), c, C(50, 50), C(60, 60)});
    EXPECT_TRUE(ChainLines({{}, {}}).isEmpty());
    // Single points count as pieces here, and the empty piece is skipped.
    ExpectLine(ChainLines({{}, {a}, {b}}), {a, b});

    // The third piece bridges the other two: reversed to b, c it continues the first, and then c,
    // d fits on. The empty line vanishes.
    const TLines joined = JoinLines({{a, b}, {c, d}, {c, b}, {}});
    ASSERT_EQ(joined.size(), 1);
    ExpectLine(joined[0], {a, b, c, d});
    const TLines apart = JoinLines({{a, b}, {c, d}});
    // Without a shared end the lines stay separate, whereas ChainLines would connect them across
    // the gap.
    EXPECT_EQ(apart.size(), 2);
    // Ends meeting first to first.
    const TLines ff = JoinLines({{b, a}, {b, c}});
    ASSERT_EQ(ff.size(), 1);
    ExpectLine(ff[0], {a, b, c});
}

TEST(Polyline, Thinning)
{
    TDynCoordFArray straight;
    for (int i = 0; i <= 10; ++i)
        straight.append(C(0, i));
    ExpectLine(ReduceLine(straight, 0.001), {C(0, 0), C(0, 10)});
    // A bump of 1 m deviates by 1 (measure 0.5): kept under 0.5, dropped above.
    const TDynCoordFArray bump = {C(0, 0), C(1, 5), C(0, 10)};
    // A measure equal to the tolerance keeps the point; it has to be below the tolerance to be
    // dropped.
    EXPECT_EQ(ReduceLine(bump, 0.5).size(), 3);
    EXPECT_EQ(ReduceLine(bump, 0.51).size(), 2);
    // End points survive a tolerance far above the line's length, but two coinciding points leave
    // nothing.
    ExpectLine(ReduceLine({C(0, 0), C(0, 1)}, 100), {C(0, 0), C(0, 1)});
    EXPECT_TRUE(ReduceLine({C(3, 3), C(3, 3)}, 1).isEmpty());
    EXPECT_TRUE(ReduceLine({}, 1).isEmpty());

    // A square with a point in the middle of a side: the side point has no area.
    const TDynCoordFArray sq = {C(0, 0), C(0, 5), C(0, 10), C(10, 10), C(10, 0), C(0, 0)};
    // The result is an open ring: the repeated first point is gone along with the side point.
    ExpectLine(ReduceArea(sq, 0.0001), {C(0, 0), C(0, 10), C(10, 10), C(10, 0)});
    // Corner triangles of the square have area 50: a larger tolerance eats it.
    EXPECT_TRUE(ReduceArea(sq, 51).isEmpty());
    EXPECT_TRUE(ReduceArea({}, 1).isEmpty());
}

TEST(Polyline, Comparison)
{
    EXPECT_EQ(CompareCoords(C(1.0, 2.0), C(1.00005, 1.0)), 1);
    EXPECT_EQ(CompareCoords(C(1.0, 2.0), C(1.0001, 3.0)), -1);
    // Y decides first, so 1.0 against 0.5 gives 1 although X would say the opposite.
    EXPECT_EQ(CompareCoords(C(1.0, 2.0), C(0.5, 3.0)), 1);
    EXPECT_EQ(CompareCoords(C(1.0, 2.0), C(1.00005, 2.00005)), 0);
    // The number of points is compared before their values, so one point ranks below two even with
    // larger coordinates.
    EXPECT_EQ(CompareCoordArrays({C(9, 9)}, {C(0, 0), C(0, 0)}), -1);
    EXPECT_EQ(CompareCoordArrays({C(0, 0), C(1, 1)}, {C(0, 0), C(1, 0)}), 1);
    EXPECT_EQ(CompareLines({{C(0, 0)}}, {{C(0, 0)}}), 0);
    EXPECT_EQ(CompareLines({{C(0, 0)}}, {{C(0, 0)}, {}}), -1);
    EXPECT_TRUE(SameCoords({C(1, 1)}, {C(1.00005, 1)}));
    EXPECT_FALSE(SameCoords({C(1, 1)}, {C(1, 1), C(1, 1)}));
    EXPECT_TRUE(SameLines({{C(1, 1)}, {}}, {{C(1, 1)}, {}}));
    EXPECT_FALSE(SameLines({{C(1, 1)}}, {{C(1, 2)}}));
}

} // namespace polylinetest
