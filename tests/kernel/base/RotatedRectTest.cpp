/*
 * Checks rectangles given by two corners and an angle, where the corners are stored in map
 * coordinates and the sizes are measured along the rectangle's own, possibly turned, axes. Short
 * helpers build points and rectangles with Y before X, and the expected values follow from small
 * round figures. The tests go from basic properties over growing, overlap and scaling to
 * transformation and border points. Operations that cannot handle differing angles refuse with a
 * message, which one test captures by installing its own presenter.
 */
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rotatedrecttest {

namespace {
constexpr double Pi = std::numbers::pi;

TMapCoordF C(double y, double x)
{
    return {y, x};
}

// Stores the corners as given: a nonzero angle labels the rectangle but does not turn the points.
// RotateRectToAngle is used where a properly turned rectangle is needed.
TMapRectF R(double y1, double x1, double y2, double x2, float angle = 0)
{
    return {C(y1, x1), C(y2, x2), angle};
}

// The default tolerance suits unturned rectangles; turned ones are checked with 1e-5.
void ExpectCoord(const TMapCoordF& p, double y, double x, double tol = 1e-9)
{
    EXPECT_NEAR(p.Y, y, tol);
    EXPECT_NEAR(p.X, x, tol);
}
} // namespace

TEST(RotatedRect, NullCentreAndSizes)
{
    EXPECT_TRUE(RectFIsNull(TMapRectF()));
    // Corner values below 0.0001 count as zero, whereas 0.0001 itself on the next line already
    // makes the rectangle non-null.
    EXPECT_TRUE(RectFIsNull(R(0.00005, 0, 0, -0.00009, 1.0f)));   // the angle is not looked at
    EXPECT_TRUE(RectFNotNull(R(0, 0, 0, 0.0001)));
    EXPECT_TRUE(RectIIsNull(TMapRectI()));
    EXPECT_FALSE(RectIIsNull({TMapCoordI(), TMapCoordI(0, 1)}));
    ExpectCoord(RectCentre(R(0, 0, 2, 4)), 1, 2);
    ExpectCoord(RectCentre(TAbscissa{C(2, 2), C(4, 6)}), 3, 4);
    // Both corners fall on the point, giving a rectangle of no size that still carries its angle.
    const TMapRectF m = MakeRectF(C(5, 6), 0.5f);
    EXPECT_TRUE(m.P1 == C(5, 6) && m.P2 == C(5, 6));
    EXPECT_FLOAT_EQ(m.Angle, 0.5f);
    EXPECT_DOUBLE_EQ(RectSizeY(R(0, 0, 2, 4)), 2);
    EXPECT_DOUBLE_EQ(RectSizeX(R(0, 0, 2, 4)), 4);
}

TEST(RotatedRect, CornersAndTurning)
{
    // The corners run around the rectangle from P1, along Y first: (0, 0), (2, 0), (2, 4), (0, 4).
    const auto c = MapRectToCoords(R(0, 0, 2, 4));
    ExpectCoord(c[0], 0, 0);
    ExpectCoord(c[1], 2, 0);
    ExpectCoord(c[2], 2, 4);
    ExpectCoord(c[3], 0, 4);
    // Turned by a quarter about its centre, the rectangle keeps its own sizes.
    const TMapRectF t = RotateRectToAngle(R(0, 0, 2, 4), Pi / 2);
    EXPECT_NEAR(t.Angle, Pi / 2, 1e-6);
    EXPECT_NEAR(RectSizeX(t), 4, 1e-5);
    EXPECT_NEAR(RectSizeY(t), 2, 1e-5);
    const auto tc = MapRectToCoords(t);
    // The centre is (1, 2) and the corner's own offset (-1, -2). A quarter turn brings the own X
    // axis onto map Y, so the offset becomes (-2, 1) and the corner (-1, 3).
    ExpectCoord(tc[0], -1, 3, 1e-5);   // own (-X, -Y) corner, turned
    // A turn by a whole number of turns changes nothing.
    const TMapRectF same = RotateRect(R(0, 0, 2, 4), C(9, 9), 2 * Pi);
    // The corner is unmoved although the turning centre (9, 9) lies outside, and the angle comes
    // back as 0 instead of a full turn.
    ExpectCoord(same.P1, 0, 0);
    EXPECT_EQ(same.Angle, 0);
}

TEST(RotatedRect, ExtendAndUnion)
{
    const TMapCoordF p(3, 4);
    // A rectangle still at the null coordinate takes the point as its whole extent; otherwise the
    // origin would wrongly be included. The angle is kept.
    const TMapRectF e = ExtendRectByCoord(MakeRectF(TMapCoordF(), 0.5f), p);
    EXPECT_TRUE(e.P1 == p && e.P2 == p);
    EXPECT_FLOAT_EQ(e.Angle, 0.5f);
    const TMapRectF r = R(1, 1, 5, 5);
    // A null coordinate means no point and leaves the rectangle unchanged.
    const TMapRectF keep = ExtendRectByCoord(r, TMapCoordF());
    EXPECT_TRUE(keep.P1 == r.P1 && keep.P2 == r.P2);
    // Each axis grows on its own: Y reaches up to 7, while X starts at 0.5.
    const TMapRectF grown = ExtendRectByCoord(r, C(7, 0.5));
    ExpectCoord(grown.P1, 1, 0.5);
    ExpectCoord(grown.P2, 7, 5);
    // A turned rectangle grows in its own frame and keeps its angle.
    const TMapRectF turned = RotateRectToAngle(R(0, 0, 2, 2), Pi / 4);
    const TMapRectF tg = ExtendRectByCoord(turned, C(10, 10));
    EXPECT_FLOAT_EQ(tg.Angle, turned.Angle);
    EXPECT_TRUE(CoordInRect(C(10, 10), tg));
    EXPECT_TRUE(CoordInRect(C(1, 1), tg));

    const TMapRectF u = UnionRectF(R(0, 0, 1, 1), R(2, 3, 4, 5));
    ExpectCoord(u.P1, 0, 0);
    ExpectCoord(u.P2, 4, 5);
    // A null rectangle adds nothing to a union, so the origin is not drawn in.
    const TMapRectF un = UnionRectF(R(1, 1, 2, 2), TMapRectF());
    ExpectCoord(un.P2, 2, 2);
    // The smaller and larger values are picked per axis, so P1 = (2, 1) mixes Y from the second
    // rectangle with X from the first.
    const TMapRectI ui = UnionRectI({TMapCoordI(5, 1), TMapCoordI(6, 9)}, {TMapCoordI(2, 3), TMapCoordI(8, 4)});
    EXPECT_EQ(ui.P1, TMapCoordI(2, 1));
    EXPECT_EQ(ui.P2, TMapCoordI(8, 9));
    EXPECT_EQ(UnionRectI(TMapRectI(), {TMapCoordI(2, 3), TMapCoordI(8, 4)}).P1, TMapCoordI(2, 3));
    // Corners west or south of the origin are the smaller ones.
    const TMapRectI neg = {CoordFToI(C(-5, -7)), CoordFToI(C(-1, -2))};
    const TMapRectI pos = {CoordFToI(C(1, 2)), CoordFToI(C(3, 4))};
    // Both orders are tried, since the result must not depend on which rectangle holds the
    // negative corner.
    for (const TMapRectI& u2 : {UnionRectI(neg, pos), UnionRectI(pos, neg)}) {
        ExpectCoord(CoordIToF(u2.P1), -5, -7);
        ExpectCoord(CoordIToF(u2.P2), 3, 4);
    }

    const TMapRectF cr = CoordsRect({C(1, 1), C(10, 10)}, 0);
    ExpectCoord(cr.P1, 1, 1);
    ExpectCoord(cr.P2, 10, 10);
    const TMapRectF skip = CoordsRect({C(0, 0), C(10, 10)}, 0);   // the null coordinate is no point
    ExpectCoord(skip.P1, 10, 10);
    // The empty line is skipped, and the extent of the others spans Y 1 to 5 and X 1 to 7.
    const TMapRectF lr = LinesRect({{C(1, 1)}, {}, {C(5, 7), C(3, 2)}}, 0);
    ExpectCoord(lr.P1, 1, 1);
    ExpectCoord(lr.P2, 5, 7);
}

TEST(RotatedRect, ContainmentAndOverlap)
{
    const TMapRectF r = R(0, 0, 10, 10);
    // The border has a tolerance of 0.0001: 0.00005 outside still counts as in, a hair over 0.0001
    // does not.
    EXPECT_TRUE(CoordInRect(C(5, 10.00005), r));
    EXPECT_FALSE(CoordInRect(C(5, 10.0001 + 1e-9), r));
    EXPECT_TRUE(RectIntersect(r, R(10, 10, 20, 20)));   // touching
    EXPECT_FALSE(RectIntersect(r, R(10.1, 10, 20, 20)));
    // Angles are compared as directions, so 0 and a full turn agree.
    EXPECT_TRUE(RectIntersect(R(0, 0, 1, 1, 0), R(0, 0, 1, 1, float(2 * Pi))));
    EXPECT_FALSE(RectIntersect(R(0, 0, 1, 1, 0), R(0, 0, 1, 1, 0.5f)));   // turned differently: refused
    // Rectangles that share just an edge give a rectangle of zero width, not a null one.
    const TMapRectF edge = GetRectIntersection(r, R(0, 10, 5, 20));
    ExpectCoord(edge.P1, 0, 10);
    ExpectCoord(edge.P2, 5, 10);
    EXPECT_TRUE(RectFIsNull(GetRectIntersection(r, R(20, 20, 30, 30))));
    // A turned rectangle in either position gives a null result.
    EXPECT_TRUE(RectFIsNull(GetRectIntersection(R(0, 0, 1, 1, 0.5f), r)));
    EXPECT_TRUE(RectFIsNull(GetRectIntersection(r, R(0, 0, 1, 1, 0.5f))));
    EXPECT_TRUE(RectInRect(R(1, 1, 9, 9), r));
    EXPECT_FALSE(RectInRect(R(1, 1, 11, 9), r));
    EXPECT_FALSE(RectInRect(R(1, 1, 9, 9, 0.3f), r));
    const TMapRectF t1 = RotateRectToAngle(R(0, 0, 10, 10), 0.3), t2 = RotateRectToAngle(R(4, 4, 6, 6), 0.3);
    EXPECT_TRUE(RectInRect(t2, t1));
    // Equal nonzero angles are accepted here, while GetRectIntersection takes unturned rectangles
    // only.
    EXPECT_TRUE(RectIntersect(t2, t1));
}

TEST(RotatedRect, InflateScaleBoundsAndRounding)
{
    // The amounts are added on each side, so the sizes grow by twice as much: Y from 2 to 4 and X
    // from 4 to 8.
    const TMapRectF i = InflateRectF(R(0, 0, 2, 4), 1, 2);
    ExpectCoord(i.P1, -1, -2);
    ExpectCoord(i.P2, 3, 6);
    // A zero factor gives the null rectangle, not a point at the centre (1, 2).
    EXPECT_TRUE(RectFIsNull(ScaleRectF(R(0, 0, 2, 4), 0)));
    const TMapRectF s1 = ScaleRectF(R(0, 0, 2, 4), 1);
    ExpectCoord(s1.P1, 0, 0);
    ExpectCoord(s1.P2, 2, 4);
    // Scaling keeps the centre (1, 2): the half sizes 1 and 2 become 2 and 4, giving (-1, -2) to
    // (3, 6).
    const TMapRectF s2 = ScaleRectF(R(0, 0, 2, 4), 2);
    ExpectCoord(s2.P1, -1, -2);
    ExpectCoord(s2.P2, 3, 6);
    const TMapRectF sq = RotateRectToAngle(R(9, 9, 11, 11), Pi / 4);
    const TMapRectF b = GetRectBounds(sq);
    EXPECT_EQ(b.Angle, 0);
    // A square of side 2 turned by 45 degrees spans its diagonal, 2 * sqrt(2), on both axes.
    EXPECT_NEAR(b.P2.X - b.P1.X, 2 * std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(b.P2.Y - b.P1.Y, 2 * std::sqrt(2.0), 1e-5);
    // Corners are rounded to three decimals, 1.23449 to 1.234 and 3.0006 to 3.001; the angle
    // passes unrounded.
    const TMapRectF rr = RoundRectCoords(R(1.23449, 2.0004, 3.0006, 4, 0.7f));
    ExpectCoord(rr.P1, 1.234, 2.0);
    ExpectCoord(rr.P2, 3.001, 4);
    EXPECT_FLOAT_EQ(rr.Angle, 0.7f);
    const TAbscissa ra = RoundRectCoords(TAbscissa{C(1.0004, 0), C(0, 1.0006)});
    ExpectCoord(ra.P1, 1, 0);
    ExpectCoord(ra.P2, 0, 1.001);
}

TEST(RotatedRect, TransformAndClip)
{
    TTransformation t;
    t.Rotation(TMapCoordF(), Pi / 2);
    // The rotation goes into the angle and the own sizes stay 2 and 4, instead of being swapped as
    // in an unturned bounding box.
    const TMapRectF tr = TransformRect(R(0, 0, 2, 4), t);
    EXPECT_NEAR(tr.Angle, Pi / 2, 1e-6);
    EXPECT_NEAR(RectSizeX(tr), 4, 1e-5);
    EXPECT_NEAR(RectSizeY(tr), 2, 1e-5);
    TTransformation m;
    m.Move(10, 20);
    const TMapRectF mr = TransformRect(R(0, 0, 2, 4), m);
    ExpectCoord(mr.P1, 10, 20);
    ExpectCoord(mr.P2, 12, 24);

    const TMapRectF r = R(0, 0, 10, 10);
    ExpectCoord(ClipCoordToRect(r, C(5, 7)), 5, 7);
    ExpectCoord(ClipCoordToRect(r, C(5, 25)), 5, 10);   // straight out to the right
    ExpectCoord(ClipCoordToRect(r, C(25, 25)), 10, 10);
    ExpectCoord(ClipCoordToRect(r, C(-15, 5)), 0, 5);
}


TEST(RotatedRect, MismatchedAnglesAreReportedToTheUser)
{
    // Declared before the scope because the lambda holds it by reference, so it outlives the
    // presenter that fills it.
    QStringList shown;
    TMessagePresenterScope scope([&shown](TAniDialogType, TMsgAlign, const QString&, const QString& msg, int, bool,
                                          bool, bool&) {
        shown.append(msg);
        return true;
    });
    EXPECT_FALSE(RectIntersect(R(0, 0, 1, 1, 0), R(0, 0, 1, 1, 0.5f)));
    EXPECT_FALSE(RectInRect(R(0, 0, 1, 1, 0.5f), R(0, 0, 1, 1, 0)));
    // Both angles are equal here, yet the call is refused: this function objects to any turned
    // rectangle, and its message names the first one.
    EXPECT_TRUE(RectFIsNull(GetRectIntersection(R(0, 0, 1, 1, 0.5f), R(0, 0, 1, 1, 0.5f))));
    // Stops the test unless each refused call reported exactly once, which also keeps the indexing
    // below in range.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("RectIntersect: nelze testovat pro různě natočené meze")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("RectInRect: nelze testovat pro různě natočené meze")));
    EXPECT_TRUE(shown[2].contains(QStringLiteral("GetRectIntersection: not AngleIsNull(Rect1.Angle)")));
}

TEST(RotatedRect, BorderPointTowardsAPoint)
{
    // The result lies on the ray from the centre through the given point, where it meets the
    // border. For (7, 30) the offset (2, 20) is halved to reach the X side, giving (6, 20).
    const TMapRectF r = R(0, 0, 10, 20);   // centre (5, 10), half sizes 5 and 10
    ExpectCoord(RectBorderPoint(r, C(5, 40)), 5, 20);     // straight along X
    ExpectCoord(RectBorderPoint(r, C(-15, 10)), 0, 10);   // straight along Y, backwards
    ExpectCoord(RectBorderPoint(r, C(15, 30)), 10, 20);   // through the corner
    ExpectCoord(RectBorderPoint(r, C(7, 30)), 6, 20);     // the X sides come first
    // The centre gives no direction, so it is returned as it is.
    ExpectCoord(RectBorderPoint(r, C(5, 10)), 5, 10);     // the centre itself
    // The offset (1, 2) is stretched five times to (5, 10) and reaches the corner (10, 20).
    ExpectCoord(RectBorderPoint(r, C(6, 12)), 10, 20);    // a point inside gives the border beyond it

    // The same rectangle turned by 90 degrees about its centre: its own X axis
    // now runs along the map's Y axis.
    const TMapCoordF c = C(5, 10);
    const TMapRectF t = TransformRect(R(0, 0, 10, 20), [&] {
        TTransformation tr;
        tr.Rotation(c, Pi / 2);
        return tr;
    }());
    // The border check below relies on this angle, so the test stops here if the turn failed.
    ASSERT_NEAR(t.Angle, Pi / 2, 1e-6);
    const TMapCoordF b = RectBorderPoint(t, C(5 + 100, 10));
    // The ray along map Y follows the rectangle's own X axis, so the border is 10 away, the half
    // size in X, and not 5.
    EXPECT_NEAR(CoordDistance(b, c), 10, 1e-4);
    EXPECT_NEAR(b.X, 10, 1e-4);
}

} // namespace rotatedrecttest
