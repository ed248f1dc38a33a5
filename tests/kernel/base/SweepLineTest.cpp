/*
 * Checks TSweepLine and the area functions against figures small enough to work out by hand, then
 * against generated polygons whose areas must add up. A sweep has a fixed order of calls:
 * AddContour collects contours, MakeSweep cuts them into slabs of sorted edges, and the queries
 * for area, centre, containment and crossings depend on those slabs. InsertCrosses then puts
 * crossing points back into the contours as vertices. The later tests hand whole contour sets to
 * functions such as IntersectAreas and mostly compare areas and lengths, so they seldom depend on
 * where a result ring starts.
 */
#include "kernel/base/AreaOps.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/SweepLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace sweeplinetest {

namespace {

// Y comes first: C(1, 3) lies at height 1 and 3 to the right.
TMapCoordF C(double y, double x)
{
    return {y, x};
}

// A square given by its lower-left corner and side, counter-clockwise.
TDynCoordFArray Square(double y, double x, double side)
{
    return {C(y, x), C(y, x + side), C(y + side, x + side), C(y + side, x)};
}

// The closed flag holds for the whole set, so a test mixing open lines with rings has to call
// AddContour itself, once for each kind.
TSweepLine Swept(const TLines& areas, bool closed = true)
{
    TSweepLine s;
    s.AddContour(areas, closed);
    s.MakeSweep();
    return s;
}

// A combination may leave no contours at all; that counts as zero area here.
double TotalArea(const TLines& contours)
{
    return contours.isEmpty() ? 0 : GetAreasSize(contours);
}

} // namespace

TEST(SweepLine, AreaOfSquaresInEitherOrientationAndWithHoles)
{
    EXPECT_DOUBLE_EQ(Swept({Square(0, 0, 1)}).AreaSize(), 1);
    EXPECT_DOUBLE_EQ(Swept({ReverseCoords(Square(0, 0, 1))}).AreaSize(), 1);
    // Both squares run counter-clockwise, so the hole comes from nesting and not from orientation:
    // 100 - 4 = 96.
    EXPECT_DOUBLE_EQ(Swept({Square(0, 0, 10), Square(4, 4, 2)}).AreaSize(), 96);
    // A triangle: half its bounding box.
    EXPECT_DOUBLE_EQ(Swept({{C(0, 0), C(0, 10), C(6, 3)}}).AreaSize(), 30);
}

TEST(SweepLine, GravityCentre)
{
    // The corner is at Y 10, X 20 and the side is 4, so the centre is 10 + 2 and 20 + 2.
    const TMapCoordF c = Swept({Square(10, 20, 4)}).GravityCentre();
    EXPECT_NEAR(c.Y, 12, 1e-9);
    EXPECT_NEAR(c.X, 22, 1e-9);
    // A square with an off-centre hole moves its centre away from the hole.
    const TMapCoordF h = Swept({Square(0, 0, 10), Square(1, 1, 2)}).GravityCentre();
    // The hole has area 4 and centre (2, 2), which gives (100 * 5 - 4 * 2) / 96 = 5.125 on both
    // axes.
    EXPECT_GT(h.Y, 5);
    EXPECT_GT(h.X, 5);
    // Three points on one line enclose no area to divide by, and the answer is the null point.
    EXPECT_TRUE(Swept({{C(5, 5), C(5, 6), C(5, 7)}}).GravityCentre().IsNull());
}

TEST(SweepLine, OpenLinesGiveAnOddNumberOfEdges)
{
    TSweepLine s;
    // This line rises from Y 0 to Y 10 at X 0, while the square spans Y 2 to 4. Below and above
    // the square a slab holds one edge, beside it three, so the edges cannot be paired into left
    // and right borders. The sweep accepts this; the area queries raise.
    s.AddContour({{C(0, 0), C(10, 0)}}, false);
    s.AddContour({Square(2, 2, 2)}, true);
    s.MakeSweep();
    try {
        s.AreaSize();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TSweepLine: Lichý počet hran při výpočtu výměry plochy"));
    }
    EXPECT_THROW(s.GravityCentre(), Exception);
}

struct InAreaCase
{
    // Printed when a case fails, as all cases share one loop.
    const char* name;
    TMapCoordF p;
    bool inside;
};

TEST(SweepLine, PointInAreaOnEdgesCornersAndHoles)
{
    const TSweepLine sq = Swept({Square(0, 0, 10), Square(4, 4, 2)});
    // Borders belong to the area, including the border of the hole, so a point on the hole's edge
    // is inside while its middle is not. A NaN coordinate gives false instead of an error.
    const InAreaCase cases[] = {
        {"inside", C(2, 2), true},          {"in the hole", C(5, 5), false},
        {"hole's border", C(4, 5), true},   {"left side", C(5, 0), true},
        {"bottom side", C(0, 5), true},     {"top side", C(10, 5), true},
        {"bottom corner", C(0, 0), true},   {"bottom right corner", C(0, 10), true},
        {"above", C(10.5, 5), false},       {"below", C(-1, 5), false},
        {"right", C(5, 11), false},         {"NaN", C(std::nan(""), 5), false},
    };
    for (const InAreaCase& c : cases)
        EXPECT_EQ(sq.PointInArea(c.p), c.inside) << c.name;
    // The top vertex of a triangle without a horizontal top edge.
    const TSweepLine tri = Swept({{C(0, 0), C(0, 10), C(6, 5)}});
    // A lone apex counts as outside, although a point on the square's horizontal top side above
    // counts as inside.
    EXPECT_FALSE(tri.PointInArea(C(6, 5)));
    // At Y 3 the slanted sides stand at X 2.5 and X 7.5, so X 5 lies between them.
    EXPECT_TRUE(tri.PointInArea(C(3, 5)));
}

TEST(SweepLine, QueriesBeforeTheSweepSeeNothing)
{
    TSweepLine s;
    s.AddContour({Square(0, 0, 10)}, true);
    // Without MakeSweep there are no slabs to search, so the queries give false, zero or an empty
    // list and do not throw.
    EXPECT_FALSE(s.PointInArea(C(5, 5)));
    EXPECT_EQ(s.AreaSize(), 0);
    EXPECT_TRUE(s.Crossing().isEmpty());
    TSweepLine empty;
    empty.MakeSweep();
    EXPECT_TRUE(empty.SlabData().isEmpty());
    EXPECT_EQ(empty.AreaSize(), 0);
}

TEST(SweepLine, AddContourKeepsEmptySlotsAndRoundsToMillimetres)
{
    TSweepLine s;
    // Two points cannot close a ring. Their slot stays as an empty contour instead of being
    // dropped, so the indexes of later contours still match the order of adding.
    s.AddContour({{C(0, 0), C(1, 1)}, {C(0, 0), C(1, 1.00049), C(2, 0)}}, true);
    s.AddContour({{C(5, 5), C(6, 6)}}, false);
    const TLines c = s.Contour();
    ASSERT_EQ(c.size(), 3);
    EXPECT_TRUE(c[0].isEmpty());
    EXPECT_DOUBLE_EQ(c[1][1].X, 1.0);
    // The same number of points is enough for an open line.
    EXPECT_EQ(c[2].size(), 2);
}

TEST(SweepLine, SlabsHoldEdgesSorted)
{
    const TSweepLine s = Swept({Square(0, 0, 2), Square(1, 1, 2)});
    const tSLData& slabs = s.SlabData();
    // The squares span Y 0 to 2 and Y 1 to 3, so the distinct heights 0, 1, 2 and 3 each start a
    // slab, the topmost included.
    ASSERT_EQ(slabs.size(), 4);
    for (int i = 0; i < slabs.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(slabs[i - 1].Y, slabs[i].Y);
        }
        // Equal X is allowed, since edges may meet in a point, whereas the slab heights must
        // strictly rise.
        for (int k = 1; k < slabs[i].Edges.size(); ++k)
            EXPECT_LE(slabs[i].Edges[k - 1].X, slabs[i].Edges[k].X);
    }
    // A horizontal edge carries the largest finite slope.
    bool horizontal = false;
    // The bottom side of the first square lies at Y 0, so it must be found in the lowest slab.
    for (const TEdge& e : slabs[0].Edges)
        horizontal |= e.T == std::numeric_limits<double>::max();
    EXPECT_TRUE(horizontal);
}

TEST(SweepLine, CrossingsOfTwoOverlappingSquares)
{
    TSweepLine s = Swept({Square(0, 0, 2), Square(1, 1, 2)});
    const TCrosses crosses = s.Crossing();
    int cross = 0;
    for (const TCross& c : crosses) {
        // Touches may stand in the same list and are not counted here.
        if (c.CrossType != ctCross)
            continue;
        ++cross;
        EXPECT_TRUE(c.Point == C(1, 2) || c.Point == C(2, 1));
    }
    EXPECT_EQ(cross, 4);   // two points, one entry per edge
    // The entry per edge matters here: each of the two edges meeting at a crossing needs its own
    // new vertex, in its own contour.
    s.InsertCrosses(crosses);
    const TLines c = s.Contour();
    // Each contour holds the two crossing points between the vertices of the
    // edges they lie on, in order along the contour.
    EXPECT_TRUE(SameCoords(c[0], {C(0, 0), C(0, 2), C(1, 2), C(2, 2), C(2, 1), C(2, 0)}));
    EXPECT_TRUE(SameCoords(c[1], {C(1, 1), C(1, 2), C(1, 3), C(3, 3), C(3, 1), C(2, 1)}));
}

TEST(SweepLine, TouchesAreReportedPerEdgeAndSlab)
{
    // Two squares sharing only a corner.
    const TCrosses crosses = Swept({Square(0, 0, 1), Square(1, 1, 1)}).Crossing();
    // The loop below would pass without checking anything if the list were empty.
    ASSERT_FALSE(crosses.isEmpty());
    for (const TCross& c : crosses) {
        EXPECT_EQ(c.CrossType, ctTouch);
        EXPECT_TRUE(c.Point == C(1, 1));
    }
    // The exact count depends on how many slabs meet at the point, but the entries come in pairs,
    // one for each edge.
    EXPECT_EQ(crosses.size() % 2, 0);
    // Edges of one contour that share a vertex are never reported.
    EXPECT_TRUE(Swept({Square(0, 0, 1)}).Crossing().isEmpty());
}

TEST(SweepLine, SelfTouchingRing)
{
    // A figure eight whose two unit squares touch at (Y 1, X 1): vertices 2 and 6.
    const TDynCoordFArray eight = {C(0, 0), C(0, 1), C(1, 1), C(1, 2), C(2, 2), C(2, 1), C(1, 1), C(1, 0)};
    // The two visits to (1, 1) are separate vertices of one contour, so edges that are not
    // neighbours meet there and a touch is reported.
    TSweepLine s = Swept({eight});
    bool touch = false;
    for (const TCross& c : s.Crossing())
        touch |= c.CrossType == ctTouch && c.Point == C(1, 1);
    EXPECT_TRUE(touch);
    EXPECT_NEAR(GetAreaSize(eight), 2, 1e-9);
    EXPECT_TRUE(CoordInArea(C(0.5, 0.5), eight));
    EXPECT_TRUE(CoordInArea(C(1.5, 1.5), eight));
    // This point is within the ring's bounding box but in neither of the two squares.
    EXPECT_FALSE(CoordInArea(C(1.5, 0.5), eight));
}

TEST(SweepLine, RangeCheckedVertexAccess)
{
    TSweepLine s = Swept({Square(0, 0, 1)});
    TCross bogus;
    bogus.CrossType = ctCross;
    bogus.Point = C(0.5, 0.5);
    // The sweep holds one contour of four vertices, so 7 is out of range and must raise before
    // anything is inserted.
    bogus.Edge.ElmId = 7;
    EXPECT_THROW(s.InsertCrosses({bogus}), ERangeError);
}

// ---- combining areas and lines ----

TEST(AreaOps, TwoSquaresOverlappingAtACorner)
{
    const TLines a = {Square(0, 0, 2)}, b = {Square(1, 1, 2)};
    // The overlap is the unit square from (1, 1) to (2, 2), so the union is 4 + 4 - 1 = 7 and each
    // difference is 4 - 1 = 3.
    const TLines inter = IntersectAreas(a, b, iaoIntersection);
    ASSERT_EQ(inter.size(), 1);
    EXPECT_NEAR(GetAreaSize(inter[0]), 1, 1e-9);
    EXPECT_TRUE(CoordInArea(C(1.5, 1.5), inter[0]));
    const TLines uni = IntersectAreas(a, b, iaoUnion);
    ASSERT_EQ(uni.size(), 1);
    EXPECT_NEAR(GetAreaSize(uni[0]), 7, 1e-9);
    for (TIntersectAreaOperator op : {iaoDifferenceA, iaoDifferenceB}) {
        const TLines d = IntersectAreas(a, b, op);
        ASSERT_EQ(d.size(), 1);
        EXPECT_EQ(d[0].size(), 6);   // an L shape
        EXPECT_NEAR(GetAreaSize(d[0]), 3, 1e-9);
    }
    // DifferenceA keeps what lies in a alone, DifferenceB what lies in b alone.
    EXPECT_TRUE(CoordInAreas(C(0.5, 0.5), IntersectAreas(a, b, iaoDifferenceA)));
    EXPECT_TRUE(CoordInAreas(C(2.5, 2.5), IntersectAreas(a, b, iaoDifferenceB)));
}

TEST(AreaOps, SquaresSharingOneSide)
{
    const TLines a = {Square(0, 0, 1)}, b = {Square(0, 1, 1)};
    const TLines uni = IntersectAreas(a, b, iaoUnion);
    // The shared side must vanish, leaving one ring and not two adjoining ones.
    ASSERT_EQ(uni.size(), 1);
    EXPECT_NEAR(GetAreaSize(uni[0]), 2, 1e-9);
    EXPECT_FALSE(CoordInArea(C(0.5, 2.5), uni[0]));
    // The common side has no area, so no flat ring may be returned for it.
    EXPECT_TRUE(IntersectAreas(a, b, iaoIntersection).isEmpty());
    // Squares touching at a vertex only keep both parts.
    EXPECT_NEAR(TotalArea(IntersectAreas({Square(0, 0, 1)}, {Square(1, 1, 1)}, iaoUnion)), 2, 1e-9);
}

TEST(AreaOps, UShapeWithEmptySecondArea)
{
    // A 3 by 3 square less a notch 1 wide and 2 high: 9 - 2 = 7. The union with nothing must keep
    // all eight corners.
    const TDynCoordFArray u = {C(0, 0), C(0, 3), C(3, 3), C(3, 2), C(1, 2), C(1, 1), C(3, 1), C(3, 0)};
    const TLines r = IntersectAreas({u}, {}, iaoUnion);
    ASSERT_EQ(r.size(), 1);
    EXPECT_NEAR(GetAreaSize(r[0]), 7, 1e-9);
    EXPECT_EQ(r[0].size(), 8);
}

TEST(AreaOps, HolesSurviveTheCombination)
{
    const TLines a = {Square(0, 0, 10), Square(4, 4, 2)};   // a frame
    // This square reaches from X 8 to X 12, so half of its 16 lies within the frame and it stays
    // clear of the hole.
    const TLines b = {Square(2, 8, 4)};
    EXPECT_NEAR(TotalArea(IntersectAreas(a, b, iaoUnion)), 96 + 16 - 8, 1e-9);
    EXPECT_NEAR(TotalArea(IntersectAreas(a, b, iaoIntersection)), 8, 1e-9);
    const TLines d = IntersectAreas(a, b, iaoDifferenceA);
    EXPECT_NEAR(TotalArea(d), 88, 1e-9);
    EXPECT_FALSE(CoordInAreas(C(5, 5), d));
}

TEST(AreaOps, LinesInsideAndOutsideAnArea)
{
    const TLines area = {Square(0, 0, 10)};
    // Of the 20 units, 10 lie inside and 5 stick out on either side, which makes two outer pieces.
    const TLines line = {{C(5, -5), C(5, 15)}};
    const TLines in = IntersectLinesWithAreas(line, area, iloIntersection);
    ASSERT_EQ(in.size(), 1);
    EXPECT_NEAR(PolylineLength(in[0]), 10, 1e-9);
    const TLines out = IntersectLinesWithAreas(line, area, iloDifference);
    ASSERT_EQ(out.size(), 2);
    EXPECT_NEAR(LinesLength(out), 10, 1e-9);
    // A line along a side lies in both results.
    const TLines side = {{C(-5, 0), C(15, 0)}};
    EXPECT_NEAR(LinesLength(IntersectLinesWithAreas(side, area, iloIntersection)), 10, 1e-9);
    EXPECT_NEAR(LinesLength(IntersectLinesWithAreas(side, area, iloDifference)), 20, 1e-9);
}

TEST(AreaOps, CrossingsOfTwoLineSets)
{
    TCrosses c = GetLinesCrossings({{C(0, 0), C(10, 10)}}, {{C(0, 10), C(10, 0)}});
    ASSERT_EQ(c.size(), 2);
    for (const TCross& x : c) {
        EXPECT_EQ(x.CrossType, ctCross);
        EXPECT_TRUE(x.Point == C(5, 5));
    }
    // Each set has a single line, so differing ids show that lines are told apart across both
    // sets.
    EXPECT_NE(c[0].Edge.ElmId, c[1].Edge.ElmId);
    // Lines that merely meet at their end points give a touch, not a cross.
    c = GetLinesCrossings({{C(0, 0), C(5, 5)}}, {{C(5, 5), C(10, 0)}});
    ASSERT_EQ(c.size(), 2);
    for (const TCross& x : c) {
        EXPECT_EQ(x.CrossType, ctTouch);
        EXPECT_TRUE(x.Point == C(5, 5));
    }
    EXPECT_TRUE(GetLinesCrossings({{C(0, 0), C(5, 5)}}, {}).isEmpty());
}

TEST(AreaOps, SignedSizeAndAreaSize)
{
    const TDynCoordFArray ccw = {C(0, 0), C(0, 1), C(1, 1), C(1, 0)};
    EXPECT_DOUBLE_EQ(AreaSignedSize(ccw), 1);
    // Reversing the ring flips the sign, while GetAreaSize ignores direction.
    EXPECT_DOUBLE_EQ(AreaSignedSize(ReverseCoords(ccw)), -1);
    EXPECT_DOUBLE_EQ(GetAreaSize(ccw), 1);
    EXPECT_DOUBLE_EQ(GetAreaSize(ReverseCoords(ccw)), 1);
    EXPECT_EQ(AreaSignedSize({}), 0);
    EXPECT_EQ(GetAreaSize({}), 0);
    EXPECT_EQ(GetAreaSize({C(1, 1)}), 0);
}

TEST(AreaOps, InnerPoint)
{
    TMapCoordF p;
    const TLines area = {{C(100, 100), C(100, 140), C(120, 140), C(120, 100)}};
    FindAreaInnerPoint(area, 20, p);
    EXPECT_TRUE(CoordInAreas(p, area));
    // The tolerances ask for a point near the middle of the 20 by 40 rectangle, not for an exact
    // one.
    EXPECT_NEAR(p.Y, 110, 1.01);
    EXPECT_NEAR(p.X, 120, 2.01);
    // p still holds the point found above, so a null result shows that it was overwritten.
    FindAreaInnerPoint(area, -1, p);
    EXPECT_TRUE(p.IsNull());
    FindAreaInnerPoint(area, 0, p);
    EXPECT_TRUE(p.IsNull());
    // A ring: the point lies in the band, not in the hole.
    const TLines ring = {Square(0, 0, 30), Square(5, 5, 20)};
    // The middle of the outer square, (15, 15), falls in the hole, so returning the centre would
    // fail.
    FindAreaInnerPoint(ring, 50, p);
    EXPECT_TRUE(CoordInAreas(p, ring));
}

TEST(AreaOps, DegenerateInputNeverCrashes)
{
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const TLines bad = {{C(0, 0), C(nan, 1), C(2, inf), C(3, 3)}};
    EXPECT_NO_THROW(IntersectAreas(bad, {Square(0, 0, 2)}, iaoUnion));
    EXPECT_NO_THROW(IntersectLinesWithAreas(bad, {Square(0, 0, 2)}, iloIntersection));
    EXPECT_NO_THROW(CoordInAreas(C(1, 1), bad));
    EXPECT_TRUE(IntersectAreas({}, {}, iaoUnion).isEmpty());
    // One or two points enclose nothing, so such contours add nothing to a union.
    EXPECT_TRUE(IntersectAreas({{C(1, 1)}}, {{C(2, 2), C(3, 3)}}, iaoUnion).isEmpty());
    EXPECT_TRUE(IntersectLinesWithAreas({{C(1, 1)}}, {}, iloDifference).isEmpty());
}

// ---- generated polygons: the area sums must hold ----

namespace {

// A star-shaped polygon around a centre: simple for any radii.
TDynCoordFArray Star(std::mt19937& rng, double cy, double cx, double rMin, double rMax, int n, bool grid)
{
    std::uniform_real_distribution<double> radius(rMin, rMax);
    TDynCoordFArray r;
    for (int i = 0; i < n; ++i) {
        // The angle rises steadily through one full turn, so the sides follow each other around
        // the centre.
        const double a = 2 * M_PI * i / n;
        const double d = radius(rng);
        double y = cy + d * std::sin(a), x = cx + d * std::cos(a);
        if (grid) {   // coarse grid: shared edges, collinear runs and touching vertices
            y = std::round(y);
            x = std::round(x);
        }
        r.append(RoundCoord(C(y, x)));   // the engine works in millimetres
    }
    // Rounding can drop neighbouring vertices onto the same point, above all on the coarse grid.
    return RemoveDuplicateCoordsRing(r);
}

} // namespace

// The parameter seeds the generator and also picks the vertex count and the grid.
class GeneratedPolygons : public ::testing::TestWithParam<int>
{
};

TEST_P(GeneratedPolygons, AreaSumsHold)
{
    std::mt19937 rng(GetParam());
    std::uniform_real_distribution<double> shift(-30, 30);
    const bool grid = GetParam() % 3 == 0;
    // Gives 5 to 44 vertices. Seed 3, for instance, asks for 8 in the first star and 11 in the
    // second, both on the grid.
    const int n = 5 + GetParam() % 40;
    const TLines a = {Star(rng, 1000, 1000, 20, 60, n, grid)};
    const TLines b = {Star(rng, 1000 + shift(rng), 1000 + shift(rng), 20, 60, n + 3, grid)};
    const double sa = GetAreasSize(a), sb = GetAreasSize(b);
    // Two ways of measuring a single ring must agree first; otherwise the sums below would say
    // little about the combinations.
    EXPECT_NEAR(sa, std::fabs(AreaSignedSize(a[0])), 1e-6);
    const double si = TotalArea(IntersectAreas(a, b, iaoIntersection));
    const double su = TotalArea(IntersectAreas(a, b, iaoUnion));
    const double da = TotalArea(IntersectAreas(a, b, iaoDifferenceA));
    const double db = TotalArea(IntersectAreas(a, b, iaoDifferenceB));
    // Crossing points are rounded to millimetres: a little area may move.
    const double tol = 0.05;
    // The overlap is counted in both sa and sb, so it is taken off once.
    EXPECT_NEAR(su, sa + sb - si, tol);
    EXPECT_NEAR(da, sa - si, tol);
    EXPECT_NEAR(db, sb - si, tol);
    EXPECT_NEAR(su, si + da + db, tol);
    EXPECT_GE(si, 0);
    EXPECT_LE(si, std::min(sa, sb) + tol);
}

// Range leaves out its end: seeds 1 to 60, of which 20 use the grid.
INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedPolygons, ::testing::Range(1, 61));

} // namespace sweeplinetest
