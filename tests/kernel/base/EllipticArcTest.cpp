/*
 * Checks the elliptic-arc functions in both directions, from parameter to point and from point
 * back to parameter, and then what is built on them: segment counts, polylines, sectors and
 * mapping by a transformation. Coordinates and radii are passed Y first, then X, and angles are in
 * radians, with the parameter growing from the X axis towards Y. Equal start and end angles stand
 * for a full turn throughout. TransformEllipse overwrites the centre, radii, rotation and angles
 * it is given, so expected points are computed from constants or collected before the call.
 */
#include "kernel/base/EllipticArc.h"

#include "kernel/base/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ellipticarctest {

namespace {
constexpr double Pi = std::numbers::pi;

// Takes y before x, like the TMapCoordF constructor; swapped arguments would compile and compare
// the wrong components.
void ExpectCoord(const TMapCoordF& p, double y, double x, double tol = 1e-9)
{
    EXPECT_NEAR(p.Y, y, tol);
    EXPECT_NEAR(p.X, x, tol);
}

// Every point of the polyline lies on the ellipse.
void ExpectOnEllipse(const TDynCoordFArray& pts, const TMapCoordF& c, double ry, double rx, double rot)
{
    for (const TMapCoordF& p : pts) {
        const double dx = p.X - c.X, dy = p.Y - c.Y;
        // Turns the offset back by rot, so u lies along the rx axis and w along the ry axis. With
        // rx = 2, rot = Pi/2 and an offset of 2 in Y, u = 2 and w = 0, which satisfies the
        // equation below.
        const double u = dx * std::cos(rot) + dy * std::sin(rot), w = -dx * std::sin(rot) + dy * std::cos(rot);
        // The tolerance applies to the unitless ellipse equation, not to a distance, and both
        // radii must be non-zero.
        EXPECT_NEAR(u * u / (rx * rx) + w * w / (ry * ry), 1, 1e-6);
    }
}
} // namespace

TEST(EllipticArc, PointsOfTheEllipse)
{
    const TMapCoordF c(100, 200);
    ExpectCoord(EllipsePoint(c, 1, 2, 0, 0), 100, 202);
    ExpectCoord(EllipsePoint(c, 1, 2, 0, Pi / 2), 101, 200);
    // A quarter-turn rotation carries the rx axis onto Y, so parameter 0 now adds 2 to Y instead
    // of X.
    ExpectCoord(EllipsePoint(c, 1, 2, Pi / 2, 0), 102, 200);
    // EllipseCoord takes the sine and cosine of the rotation (0.3) in place of the angle and must
    // agree with EllipsePoint at parameter 1.1.
    ExpectCoord(EllipseCoord(c, 1, 2, std::sin(0.3), std::cos(0.3), 1.1), EllipsePoint(c, 1, 2, 0.3, 1.1).Y,
                EllipsePoint(c, 1, 2, 0.3, 1.1).X);
}

TEST(EllipticArc, ParameterOfAPoint)
{
    const TMapCoordF c(10, 10);
    // These values fall into all four quadrants, so a wrong quadrant choice in the inverse would
    // show.
    for (double t : {0.3, 1.7, 3.0, 4.4, 5.9}) {
        const TMapCoordF p = EllipsePoint(c, 3, 5, 0.7, t);
        EXPECT_NEAR(EllipseAngleOfPoint(c, p, 3, 5, 0.7), t, 1e-6);
        // Any point on the same ray has the same parameter.
        const TMapCoordF far = c + (p - c).Scale(3);
        EXPECT_NEAR(EllipseAngleOfPoint(c, far, 3, 5, 0.7), t, 1e-6);
    }
    // Parameter 0 comes back as a full turn, not as 0. Code that compares parameters has to allow
    // for this.
    EXPECT_NEAR(EllipseAngleOfPoint(c, EllipsePoint(c, 3, 5, 0, 0), 3, 5, 0), 2 * Pi, 1e-6);
}

TEST(EllipticArc, SegmentCounts)
{
    // The circumference for radius 10 is 62.8, which at step 1 gives 63 segments. A zero step
    // falls back to 120, and the results are held between 36 and 360.
    EXPECT_EQ(ArcSegmentCount(10, 5, 1), 63);
    EXPECT_EQ(ArcSegmentCount(10, 5, 0), 120);
    EXPECT_EQ(ArcSegmentCount(0.1, 0.1, 1), 36);
    EXPECT_EQ(ArcSegmentCount(1000, 5, 1), 360);
    struct Case { double radiusInSteps; int count; };
    // Between 50 and 200 steps a fourfold radius just doubles the count, from 40 to 80. Small and
    // large radii end at the same limits, 36 and 360.
    for (const Case& k : {Case{50, 40}, Case{200, 80}, Case{10, 36}, Case{1300, 360}})
        EXPECT_EQ(ArcSegmentCountByRadius(k.radiusInSteps, 1, 1), k.count) << k.radiusInSteps;
    // A step this close to zero is treated like zero and gives the default 120.
    EXPECT_EQ(ArcSegmentCountByRadius(5, 5, 0.00005), 120);
}

TEST(EllipticArc, ArcToCoords)
{
    const TMapCoordF c(0, 0);
    TDynCoordFArray pts;
    ArcToCoords(c, 12, pts, 1, 1, 0, 0, 0, 0);
    // The requested 12 counts points, including the closing one, which must repeat the first
    // exactly.
    ASSERT_EQ(pts.size(), 12);
    EXPECT_TRUE(pts.first() == pts.last());
    // The start lies after the end, so the arc passes through parameter 0 and covers half a turn:
    // half of 12 gives 6 points. The array is refilled, not appended to.
    ArcToCoords(c, 12, pts, 1, 1, 0, 3 * Pi / 2, Pi / 2, 0);
    ASSERT_EQ(pts.size(), 6);
    ExpectCoord(pts.first(), -1, 0);
    ExpectCoord(pts.last(), 1, 0);
    // A count of 0 selects 120 points, while a count of 1 is raised to 6 below.
    ArcToCoords(c, 0, pts, 2, 3, 0.4, 0, 0, 0);
    EXPECT_EQ(pts.size(), 120);
    ExpectOnEllipse(pts, c, 2, 3, 0.4);
    ArcToCoords(c, 1, pts, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(pts.size(), 6);
    // However short the arc, both of its ends must be present.
    ArcToCoords(c, 12, pts, 1, 1, 0, 0.1, 0.11, 0);
    EXPECT_EQ(pts.size(), 2);
    // Equal non-zero angles make a full turn starting there.
    ArcToCoords(c, 12, pts, 1, 1, 0, 1, 1, 0);
    EXPECT_EQ(pts.size(), 12);
    EXPECT_TRUE(pts.first() == pts.last());
}

TEST(EllipticArc, Sectors)
{
    const TMapCoordF c(50, 50);
    TDynCoordFArray pts;
    EllipseSectorToCoords(c, 40, pts, 2, 2, 0, 0, Pi / 2, 0);
    // A quarter of 40 gives 10 arc points, and the centre is added as the last one. A full turn
    // gets no centre, so its 40 points stay on the ellipse.
    ASSERT_EQ(pts.size(), 11);
    EXPECT_TRUE(pts.last() == c);
    EllipseSectorToCoords(c, 40, pts, 2, 2, 0, 0, 0, 0);
    EXPECT_EQ(pts.size(), 40);
    EXPECT_FALSE(pts.last() == c);
}

TEST(EllipticArc, TransformCircleByRotation)
{
    TMapCoordF c(10, 0);
    double ry = 5, rx = 5, rot = 0, start = 0.2, end = 1.0;
    TTransformation t;
    t.Rotation(TMapCoordF(), Pi / 3);
    TransformEllipse(c, ry, rx, rot, start, end, t);
    EXPECT_NEAR(ry, 5, 1e-9);
    EXPECT_NEAR(rx, 5, 1e-9);
    // A circle has no axis direction to turn, so the rotation stays exactly 0 and the turn of Pi/3
    // goes into the start and end angles.
    EXPECT_EQ(rot, 0);
    const TMapCoordF moved = t.T(TMapCoordF(10, 0));
    ExpectCoord(c, moved.Y, moved.X);
    EXPECT_NEAR(start, 0.2 + Pi / 3, 1e-6);
    EXPECT_NEAR(end, 1.0 + Pi / 3, 1e-6);
}

TEST(EllipticArc, TransformUnderIdentityPutsTheLargerAxisIntoRY)
{
    TMapCoordF c(0, 0);
    double ry = 2, rx = 1, rot = 0, s = 0, e = 0;
    TransformEllipse(c, ry, rx, rot, s, e, TTransformation());
    EXPECT_NEAR(ry, 2, 1e-9);
    EXPECT_NEAR(rx, 1, 1e-9);
    // Normalized first, because a rotation just below a full turn is equally correct here.
    EXPECT_NEAR(NormalizeAngle(rot), 0, 1e-9);
    // Equal zero angles mark a whole ellipse. They must stay exactly equal, or it would turn into
    // a tiny arc.
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 0);

    // The radii trade places, so the rotation becomes 3 * Pi / 2 and both parameters grow by Pi /
    // 2 to keep the same points.
    ry = 1, rx = 2, rot = 0, s = 0.3, e = 1;
    TransformEllipse(c, ry, rx, rot, s, e, TTransformation());
    EXPECT_NEAR(ry, 2, 1e-9);
    EXPECT_NEAR(rx, 1, 1e-9);
    EXPECT_NEAR(rot, 3 * Pi / 2, 1e-9);
    EXPECT_NEAR(s, 0.3 + Pi / 2, 1e-6);
    EXPECT_NEAR(e, 1 + Pi / 2, 1e-6);
    // The same points of the plane.
    ExpectCoord(EllipsePoint(c, ry, rx, rot, s), EllipsePoint(c, 1, 2, 0, 0.3).Y, EllipsePoint(c, 1, 2, 0, 0.3).X,
                1e-6);
}

TEST(EllipticArc, TransformUnderAMirrorAndAGeneralMap)
{
    TMapCoordF c(0, 0);
    double ry = 1, rx = 1, rot = 0, s = 0.2, e = 1.2;
    TTransformation mirror;
    mirror.Zoom(TMapCoordF(), -1, 1);
    // A mirror reverses the direction of travel, so the images of both ends are needed to see that
    // start and end have been exchanged.
    const TMapCoordF ps = mirror.T(EllipsePoint(c, 1, 1, 0, 0.2)), pe = mirror.T(EllipsePoint(c, 1, 1, 0, 1.2));
    TransformEllipse(c, ry, rx, rot, s, e, mirror);
    // The arc still runs with growing parameter: from the image of the old end
    // to the image of the old start.
    ExpectCoord(EllipsePoint(c, ry, rx, rot, s), pe.Y, pe.X, 1e-6);
    ExpectCoord(EllipsePoint(c, ry, rx, rot, e), ps.Y, ps.X, 1e-6);

    // A general affine map keeps the ellipse an ellipse through the mapped points.
    TTransformation g;
    g.Make(TMapCoordF(1000, 2000), 1.5, 0.7, 0.3, 0.9);
    TMapCoordF gc(5, 5);
    double gry = 3, grx = 4, grot = 0.5, gs = 0, ge = 0;
    TDynCoordFArray before;
    // Sampled before the transformation, since the call below replaces the centre, radii and
    // rotation.
    ArcToCoords(gc, 24, before, gry, grx, grot, 0, 0, 0);
    TransformEllipse(gc, gry, grx, grot, gs, ge, g);
    EXPECT_GE(gry, grx);
    TDynCoordFArray mapped;
    for (const TMapCoordF& p : before)
        mapped.append(g.T(p));
    ExpectOnEllipse(mapped, gc, gry, grx, grot);
    EXPECT_EQ(gs, 0);
    EXPECT_EQ(ge, 0);

    TMapCoordF zc(1, 1);
    // With a zero radius the ellipse is degenerate: the centre still moves by (5, 5), but radius,
    // rotation and angles keep their values.
    double zry = 3, zrx = 0, zrot = 0.4, zs = 0.1, ze = 0.2;
    TTransformation m;
    m.Move(5, 5);
    TransformEllipse(zc, zry, zrx, zrot, zs, ze, m);
    ExpectCoord(zc, 6, 6);
    EXPECT_EQ(zry, 3);
    EXPECT_EQ(zrot, 0.4);
    EXPECT_EQ(zs, 0.1);
}

} // namespace ellipticarctest
