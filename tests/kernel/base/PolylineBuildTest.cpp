/*
 * Checks the geometry that builds new lines and areas from given ones: offsets, bands, clipping,
 * merging, marks along a line and curves. The inputs are small figures whose results can be worked
 * out by hand. Points are written C(Y, X), so C(0, 10) lies on the X axis. The functions that
 * place marks hand them to a callback, which the tests collect in lists; the others return
 * coordinates, or an empty result when the input is too short.
 */
#include "kernel/base/PolylineBuild.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Polyline.h"

#include "LineAsserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace polylinebuildtest {

using basetest::C;
using basetest::ExpectLine;

namespace {
constexpr double Pi = std::numbers::pi;
// Fifteen degrees in radians, pi / 12.
constexpr float MinAngle = 0.2617994f;

// Takes Y before X, like C: first one corner, then the opposite one.
TMapRectF Box(double y1, double x1, double y2, double x2)
{
    return {C(y1, x1), C(y2, x2), 0};
}

} // namespace

TEST(PolylineBuild, OffsetLineMitersRightAngles)
{
    // The first segment moves to Y = -1 and the second, running along +Y, to X = 11; the corner
    // lies where the two moved lines meet, at C(-1, 11).
    const TDynCoordFArray l = {C(0, 0), C(0, 10), C(10, 10)};
    // Positive distance: to the side of the normal (u.Y, -u.X), i.e. -Y for a line along +X.
    ExpectLine(OffsetLine(l, 1, MinAngle), {C(-1, 0), C(-1, 11), C(10, 11)});
    ExpectLine(OffsetLine(l, 0.00005, MinAngle), l);
    EXPECT_TRUE(OffsetLine({C(1, 1)}, 1, MinAngle).isEmpty());
    // A straight run thinned away keeps the offset short.
    ExpectLine(OffsetLine({C(0, 0), C(0, 5), C(0, 10)}, 2, MinAngle), {C(-2, 0), C(-2, 10)});
}

TEST(PolylineBuild, OffsetLineSplitsSharpSpikes)
{
    // The line turns back by far more than 15 degrees less than a full turn.
    const TDynCoordFArray spike = {C(0, 0), C(0, 10), C(1, 0)};
    // The two sides meet at about 6 degrees, so a single mitered corner would lie some 20 units
    // beyond the tip, near X = 30. Two points in its place make four in all and keep X below 12.
    const TDynCoordFArray r = OffsetLine(spike, 1, MinAngle);
    EXPECT_EQ(r.size(), 4);
    for (const TMapCoordF& p : r)
        EXPECT_LT(std::fabs(p.X), 12);
}

TEST(PolylineBuild, OffsetOfClosedLinesAndAreas)
{
    const TDynCoordFArray sq = {C(0, 0), C(0, 10), C(10, 10), C(10, 0)};
    const TDynCoordFArray area = OffsetArea(sq, 1, MinAngle);
    ASSERT_EQ(area.size(), 4);
    const double grown = GetAreaSize(area);
    // Either side is accepted, as the test does not fix which way a positive distance moves an
    // area: 12 x 12 = 144 outwards, 8 x 8 = 64 inwards.
    EXPECT_TRUE(std::fabs(grown - 144) < 1e-6 || std::fabs(grown - 64) < 1e-6) << grown;
    const TDynCoordFArray closed = OffsetLine(CloseCoords(sq), 1, MinAngle);
    EXPECT_EQ(closed.size(), 5);
    // The corner at the seam has to be joined like the other three; ends moved on their own would
    // not coincide.
    EXPECT_TRUE(closed.first() == closed.last());
    EXPECT_TRUE(OffsetArea({C(1, 1)}, 1, MinAngle).isEmpty());
}

TEST(PolylineBuild, Band)
{
    // One side is taken along the line and the other back, which gives a ring in drawing order:
    // length 10 times width 2 is the area 20.
    const TDynCoordFArray band = OffsetBand({C(0, 0), C(0, 10)}, 1, -1);
    ExpectLine(band, {C(-1, 0), C(-1, 10), C(1, 10), C(1, 0)});
    EXPECT_NEAR(GetAreaSize(band), 20, 1e-9);
    EXPECT_TRUE(OffsetBand({C(0, 0)}, 1, -1).isEmpty());
}

TEST(PolylineBuild, ClipLinesToRect)
{
    const TMapRectF r = Box(0, 0, 10, 10);
    // Leaves and re-enters: two parts.
    const TLines two = ClipLineToRect({C(5, -5), C(5, 5), C(15, 5), C(5, 8), C(5, 20)}, r);
    ASSERT_EQ(two.size(), 2);
    ExpectLine(two[0], {C(5, 0), C(5, 5), C(10, 5)});
    EXPECT_NEAR(two[1].first().Y, 10, 1e-9);
    ExpectLine({two[1].last()}, {C(5, 10)});
    EXPECT_TRUE(ClipLineToRect({C(20, 20), C(30, 30)}, r).isEmpty());
    ExpectLine(ClipLineToRect({C(1, 1), C(2, 2)}, r)[0], {C(1, 1), C(2, 2)});
    // Points on the border are inside.
    EXPECT_EQ(ClipLineToRect({C(0, 0), C(0, 10)}, r).size(), 1);
    EXPECT_TRUE(ClipLinesToRect({{C(5, 5)}, {}}, r).isEmpty());
}

TEST(PolylineBuild, ClipAreasToRect)
{
    const TMapRectF r = Box(0, 0, 10, 10);
    const TDynCoordFArray inside = {C(1, 1), C(1, 5), C(5, 5)};
    ExpectLine(ClipAreaToRect(inside, r), inside);
    EXPECT_TRUE(ClipAreaToRect({C(20, 20), C(20, 25), C(25, 25)}, r).isEmpty());
    const TDynCoordFArray big = {C(-5, -5), C(-5, 15), C(15, 15), C(15, -5)};
    EXPECT_NEAR(GetAreaSize(ClipAreaToRect(big, r)), 100, 1e-9);
    // Y from 5 to 8 and X from 5 to 15; the cut at X = 10 leaves 3 x 5 = 15.
    const TDynCoordFArray half = {C(5, 5), C(5, 15), C(8, 15), C(8, 5)};
    EXPECT_NEAR(GetAreaSize(ClipAreaToRect(half, r)), 15, 1e-9);
    const TLines kept = ClipAreasToRect({inside, {C(20, 20), C(20, 25), C(25, 25)}}, r);
    EXPECT_EQ(kept.size(), 1);
}

TEST(PolylineBuild, ClipByStraightLine)
{
    // The line X = 5 running towards +Y: the signed distance is X - 5, so the
    // kept side is X <= 5.
    const TMapCoordF a = C(0, 5), b = C(10, 5);
    const TLines cut = ClipLinesByLine({{C(1, 0), C(1, 10)}}, a, b);
    ASSERT_EQ(cut.size(), 1);
    ExpectLine(cut[0], {C(1, 0), C(1, 5)});
    // A clipped piece keeps the direction of its source line.
    const TLines back = ClipLinesByLine({{C(1, 10), C(1, 0)}}, a, b);
    ASSERT_EQ(back.size(), 1);
    ExpectLine(back[0], {C(1, 5), C(1, 0)});
    EXPECT_TRUE(ClipLinesByLine({{C(1, 6), C(1, 9)}}, a, b).isEmpty());
    const TLines zig = ClipLinesByLine({{C(0, 4), C(1, 3), C(2, 4)}}, a, b);
    ASSERT_EQ(zig.size(), 1);
    EXPECT_EQ(zig[0].size(), 3);
    // In, out and in again: two pieces.
    EXPECT_EQ(ClipLinesByLine({{C(0, 4), C(1, 6), C(2, 4)}}, a, b).size(), 2);

    // The square loses its half beyond X = 5, leaving 50 of 100; the triangle lies wholly beyond
    // and gives no area.
    const TLines areas =
        ClipAreasByLine({{C(0, 0), C(0, 10), C(10, 10), C(10, 0)}, {C(0, 6), C(0, 7), C(1, 7)}}, a, b);
    ASSERT_EQ(areas.size(), 1);
    EXPECT_NEAR(GetAreaSize(areas[0]), 50, 1e-9);
}

TEST(PolylineBuild, MergeAreas)
{
    const TDynCoordFArray a = {C(0, 0), C(0, 1), C(1, 1), C(1, 0)};
    const TDynCoordFArray b = {C(0, 1), C(0, 2), C(1, 2), C(1, 1)};
    const TLines m = MergeAreas({a, b});
    ASSERT_EQ(m.size(), 1);
    // The ends of the shared edge now lie in the middle of straight sides and are dropped, so four
    // corners remain out of six.
    EXPECT_EQ(m[0].size(), 4);
    EXPECT_NEAR(GetAreaSize(m[0]), 2, 1e-9);
    // Touching at one corner only: both stay.
    const TLines t = MergeAreas({a, {C(1, 1), C(1, 2), C(2, 2), C(2, 1)}});
    EXPECT_EQ(t.size(), 2);
    // Three in a row, one of them given the other way round.
    const TDynCoordFArray c = ReverseCoords({C(0, 2), C(0, 3), C(1, 3), C(1, 2)});
    // a and c do not touch; only b, last in the list, joins them. One pass over neighbours in the
    // list would leave more than one area.
    const TLines row = MergeAreas({a, c, b});
    ASSERT_EQ(row.size(), 1);
    EXPECT_NEAR(GetAreaSize(row[0]), 3, 1e-9);
    EXPECT_TRUE(MergeAreas({{C(0, 0), C(1, 1)}}).isEmpty());
}

TEST(PolylineBuild, OverlapLength)
{
    EXPECT_DOUBLE_EQ(LinesOverlapLength({{C(0, 0), C(0, 10)}}, {{C(0, 5), C(0, 20)}}), 5);
    // Direction does not matter and the parts add up: 5 to 10 on the first segment, 10 to 15 on
    // the second.
    EXPECT_DOUBLE_EQ(LinesOverlapLength({{C(0, 0), C(0, 10), C(0, 20)}}, {{C(0, 15), C(0, 5)}}), 10);
    EXPECT_EQ(LinesOverlapLength({{C(0, 0), C(0, 10)}}, {{C(1, 0), C(1, 10)}}), 0);
}

TEST(PolylineBuild, DistributingMarks)
{
    QList<TMapCoordF> at;
    QList<float> angles;
    // Both lists grow together, but some steps below clear only at; clear angles too before
    // reading it again.
    const auto cb = [&](const TMapCoordF& p, float a) {
        at.append(p);
        angles.append(a);
    };
    DistributeAlongLine({C(0, 0), C(0, 10)}, cb, 4);   // round(2.5) = 2 parts
    ASSERT_EQ(at.size(), 2);
    // Each mark sits in the middle of its part: two parts of 5 give 2.5 and 7.5.
    EXPECT_NEAR(at[0].X, 2.5, 1e-9);
    EXPECT_NEAR(at[1].X, 7.5, 1e-9);
    // The angle is the line's direction plus half a turn: 0 + pi along +X here, pi / 2 + pi along
    // +Y further down.
    EXPECT_NEAR(angles[0], Pi, 1e-6);
    at.clear();
    DistributeAlongLine({C(0, 0), C(0, 2)}, cb, 10);   // shorter than half the spacing: one mark
    ASSERT_EQ(at.size(), 1);
    EXPECT_NEAR(at[0].X, 1, 1e-9);
    at.clear();
    // The second argument is not the number of marks: 0 places none, while 2 gives three below.
    DistributeAlongLines({{C(0, 0), C(0, 10)}}, 0, cb, 4);
    EXPECT_TRUE(at.isEmpty());
    DistributeAlongLines({{C(0, 0), C(0, 10)}}, 2, cb, 4);   // trunc(2.5) + 1 = 3
    EXPECT_EQ(at.size(), 3);
    angles.clear();
    DistributeAlongLines({{C(0, 0), C(10, 0)}}, 1, cb, 100);
    ASSERT_EQ(angles.size(), 1);
    EXPECT_NEAR(angles[0], Pi / 2 + Pi, 1e-6);
    at.clear();
    // A spacing of 0 still gives one mark and must not end in a division by zero.
    DistributeAlongLine({C(0, 0), C(0, 10)}, cb, 0);
    EXPECT_EQ(at.size(), 1);
}

TEST(PolylineBuild, LabelPlaces)
{
    QList<TMapCoordF> at;
    QList<double> lengths;
    const auto cb = [&](const TMapCoordF& p, double v, float) {
        at.append(p);
        lengths.append(v);
    };
    // A long straight run and a short one after a sharp turn: the label sits
    // in the middle of the long run.
    LabelPlacesAlongLines({{C(0, 0), C(0, 30), C(5, 30)}}, cb, 100);
    ASSERT_EQ(at.size(), 1);
    EXPECT_NEAR(at[0].X, 15, 1e-9);
    // The value handed over is the length of the straight run that carries the label, not of the
    // whole line, which is 35.
    EXPECT_NEAR(lengths[0], 30, 1e-9);
    at.clear();
    // 100 / 40 = 2.5 makes three parts here, whereas DistributeAlongLine makes two of the same
    // 2.5.
    LabelPlacesAlongLines({{C(0, 0), C(0, 100)}}, cb, 40);   // three parts
    EXPECT_EQ(at.size(), 3);
}

TEST(PolylineBuild, StationMarks)
{
    QList<TMapCoordF> at;
    QList<double> values;
    const auto cb = [&](const TMapCoordF& p, double v, float) {
        at.append(p);
        values.append(v);
    };
    TStationing st;
    st.Stat1 = 0;
    st.Stat2 = 250;
    // Stations 0 to 250 are spread over a length of 50, so 100 falls at 100 / 250 * 50 = 20 and
    // 200 at 40. The start, station 0, gets no mark.
    StationMarksAlongLine({C(0, 0), C(0, 50)}, st, cb, 100);
    ASSERT_EQ(at.size(), 2);
    EXPECT_NEAR(at[0].X, 20, 1e-9);
    EXPECT_NEAR(at[1].X, 40, 1e-9);
    EXPECT_EQ(values[0], 100);
    EXPECT_EQ(values[1], 200);
    at.clear();
    // Swapped, the stations count from the far end: 100 lies at 50 - 20 = 30, and 200 would lie at
    // 10.
    st.Swap = true;
    StationMarksAlongLine({C(0, 0), C(0, 50)}, st, cb, 100);
    ASSERT_EQ(at.size(), 2);
    EXPECT_NEAR(at[0].X, 30, 1e-9);
    at.clear();
    // An interval of 0 gives no marks.
    StationMarksAlongLine({C(0, 0), C(0, 50)}, st, cb, 0);
    EXPECT_TRUE(at.isEmpty());
}

TEST(PolylineBuild, Curves)
{
    const TMapCoordF p0 = C(0, 0), p1 = C(10, 0), p2 = C(10, 10), p3 = C(0, 10);
    ExpectLine({BezierCoord(p0, p1, p2, p3, 0)}, {p0});
    ExpectLine({BezierCoord(p0, p1, p2, p3, 1)}, {p3});
    // The weights at 0.5 are 1, 3, 3 and 1 eighths: Y = (30 + 30) / 8 = 7.5 and X = (30 + 10) / 8
    // = 5.
    ExpectLine({BezierCoord(p0, p1, p2, p3, 0.5)}, {C(7.5, 5)});

    // Three control points give just the straight line between the ends; the middle one has no
    // effect.
    ExpectLine(BSplineToCoords({C(0, 0), C(5, 5), C(0, 10)}, 1), {C(0, 0), C(0, 10)});
    EXPECT_TRUE(BSplineToCoords({}, 1).isEmpty());
    EXPECT_TRUE(BSplineToCoords({C(0, 0), C(1, 1)}, 0).isEmpty());
    const TDynCoordFArray ctl = {C(0, 0), C(0, 10), C(5, 20), C(0, 30), C(0, 40)};
    const TDynCoordFArray s = BSplineToCoords(ctl, 1);
    EXPECT_GT(s.size(), 20);
    // The curve starts and ends exactly on the outer control points, so it can be joined to other
    // lines there.
    EXPECT_TRUE(s.first() == ctl.first());
    EXPECT_TRUE(s.last() == ctl.last());
    // Repeated control points do not break the curve.
    for (const TMapCoordF& p : BSplineToCoords({C(0, 0), C(0, 10), C(0, 10), C(5, 20), C(0, 30)}, 1))
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));

    // The interpolating curve passes through the inner points.
    const TDynCoordFArray pts = {C(0, 0), C(1, 10), C(0, 20), C(2, 30), C(0, 40), C(1, 50), C(0, 60)};
    const TDynCoordFArray c = CurveToCoords(pts, 1);
    ASSERT_FALSE(c.isEmpty());
    // Of the seven points the curve runs only from the third to the fifth; the two at either end
    // lie outside the result.
    EXPECT_TRUE(c.first() == pts[2]);
    bool through = false;
    for (const TMapCoordF& p : c)
        through |= p == pts[3];
    EXPECT_TRUE(through);
    EXPECT_TRUE(c.last() == pts[4]);
    EXPECT_TRUE(CurveToCoords({C(0, 0), C(1, 1)}, 1).isEmpty());
    EXPECT_TRUE(CurveToCoords(pts, 0).isEmpty());
}

} // namespace polylinebuildtest
