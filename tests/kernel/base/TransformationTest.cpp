/*
 * Checks a planar affine map kept as a 2x2 matrix K and an offset B. Coordinates are given with Y
 * first and X second, while index 0 of K and B belongs to X. The elementary calls add to what the
 * record already holds and act in the order they are called, which the composition test proves
 * with numbers. The remaining tests build a map, then invert it, fit it to point pairs or take it
 * apart again, and compare with the known ingredients.
 */
#include "kernel/base/Transformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace transformationtest {

namespace {
constexpr double Pi = std::numbers::pi;

void ExpectNear(const TMapCoordF& p, const TMapCoordF& q, double tol = 1e-9)
{
    EXPECT_NEAR(p.Y, q.Y, tol);
    EXPECT_NEAR(p.X, q.X, tol);
}

void ExpectIdentity(const TTransformation& t, double tol)
{
    EXPECT_NEAR(t.K[0][0], 1, tol);
    EXPECT_NEAR(t.K[0][1], 0, tol);
    EXPECT_NEAR(t.K[1][0], 0, tol);
    EXPECT_NEAR(t.K[1][1], 1, tol);
    EXPECT_NEAR(t.B[0], 0, tol);
    EXPECT_NEAR(t.B[1], 0, tol);
}
} // namespace

TEST(Transformation, IdentityHasNoTolerance)
{
    TTransformation t;
    t.Move(5, 5);
    t.Null();
    EXPECT_TRUE(t.IsNull());
    // A shift of 1e-12 already counts as a change, so rounding noise is enough to make IsNull
    // false.
    t.Move(0, 1e-12);
    EXPECT_FALSE(t.IsNull());
    EXPECT_FALSE(t.Same(TTransformation()));
}

TEST(Transformation, ElementaryMaps)
{
    const TMapCoordF o(100, 200);
    TTransformation r;
    r.Rotation(o, Pi / 2);
    // The centre stays put and a unit step along X turns into a unit step along Y.
    ExpectNear(r.T(o + TMapCoordF(0, 1)), o + TMapCoordF(1, 0));

    TTransformation m;
    // The factors are for Y first, then X: the point (0, 1) gets X = 20 + 3 * 1 = 23, and (1, 0)
    // gets Y = 10 + 2 * 1 = 12.
    m.Make(TMapCoordF(10, 20), 2, 3, 0, 0);
    ExpectNear(m.T(TMapCoordF(0, 0)), TMapCoordF(10, 20));
    ExpectNear(m.T(TMapCoordF(0, 1)), TMapCoordF(10, 23));
    ExpectNear(m.T(TMapCoordF(1, 0)), TMapCoordF(12, 20));
    EXPECT_DOUBLE_EQ(m.TY(1, 0), 12);
    EXPECT_DOUBLE_EQ(m.TX(TMapCoordF(0, 1)), 23);

    TTransformation s;
    s.Skew(TMapCoordF(0, 5), 0.5);
    // The point lies 2 beyond the centre in X, so Y grows by 2 * 0.5 = 1 and X stays 7.
    ExpectNear(s.T(TMapCoordF(1, 7)), TMapCoordF(2, 7));
}

TEST(Transformation, CompositionOrderMatters)
{
    const TMapCoordF o(3, 4), p(1, 1);
    TTransformation zm, mz;
    // Zooming first takes p to (-1, -2) and the move then gives (9, -2). Moving first gives (11,
    // 1), which the zoom takes to (19, -2).
    zm.Zoom(o, 2, 2);
    zm.Move(10, 0);
    mz.Move(10, 0);
    mz.Zoom(o, 2, 2);
    EXPECT_FALSE(zm.Same(mz));
    ExpectNear(zm.T(p), TMapCoordF(2 * (1 - 3) + 3 + 10, 2 * (1 - 4) + 4));
    ExpectNear(mz.T(p), TMapCoordF(2 * (11 - 3) + 3, 2 * (1 - 4) + 4));

    // Product applies its argument after the record.
    TTransformation a, b;
    a.Rotation(TMapCoordF(), Pi / 2);
    b.Move(0, 5);
    TTransformation ab = a;
    ab.Product(b);
    ExpectNear(ab.T(TMapCoordF(0, 1)), b.T(a.T(TMapCoordF(0, 1))));
    // The rotation takes (0, 1) to (1, 0), then the move adds 5 to X.
    ExpectNear(ab.T(TMapCoordF(0, 1)), TMapCoordF(1, 5));
}

TEST(Transformation, InversionUndoesTheMap)
{
    TTransformation t;
    t.Make(TMapCoordF(1000, 2000), 2, 2, 0.5, 1);
    TTransformation inv = t;
    inv.Inversion();
    TTransformation both = t;
    both.Product(inv);
    ExpectIdentity(both, 1e-9);
    ExpectNear(inv.T(t.T(TMapCoordF(7, -3))), TMapCoordF(7, -3), 1e-9);

    // A singular matrix keeps its K; only B is replaced.
    TTransformation sing;
    sing.Zoom(TMapCoordF(), 0, 1);
    sing.Move(3, 4);
    sing.Inversion();
    // With a Y factor of 0 there is no inverse. The new offset is the old one run through K and
    // negated: X gives -(1 * 4) = -4 and Y gives -(0 * 3) = 0.
    EXPECT_EQ(sing.K[0][0], 1);
    EXPECT_EQ(sing.K[1][1], 0);
    EXPECT_EQ(sing.B[0], -4);
    EXPECT_EQ(sing.B[1], 0);
}

TEST(Transformation, MatchFromThreePairs)
{
    const TMapCoordF a1(0, 0), a2(0, 1), a3(1, 0);
    const TMapCoordF b1(100, 50), b2(103, 52), b3(99, 57);
    TTransformation t;
    // Three pairs fix the six unknowns exactly. Here a1 is the origin, so b1 is the offset, and b2
    // - b1 = (3, 2) and b3 - b1 = (-1, 7) are the images of the unit steps.
    t.Match(a1, a2, a3, b1, b2, b3);
    ExpectNear(t.T(a1), b1);
    ExpectNear(t.T(a2), b2);
    ExpectNear(t.T(a3), b3);

    // General points, fitted onto the images of a known map.
    TTransformation known;
    known.Make(TMapCoordF(500, 700), 1.5, 0.7, 0.2, 2.1);
    const TMapCoordF p1(10, 3), p2(-4, 8), p3(6, -9);
    TTransformation fit;
    fit.Match(p1, p2, p3, known.T(p1), known.T(p2), known.T(p3));
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j)
            EXPECT_NEAR(fit.K[i][j], known.K[i][j], 1e-9);
        EXPECT_NEAR(fit.B[i], known.B[i], 1e-7);
    }

    // Collinear points leave the record as it was.
    TTransformation keep;
    keep.Move(1, 2);
    const TTransformation before = keep;
    keep.Match(TMapCoordF(0, 0), TMapCoordF(1, 1), TMapCoordF(2, 2), b1, b2, b3);
    EXPECT_TRUE(keep.Same(before));
    // Two equal points lie on one line with any third, so they are refused like the row above.
    keep.Match(TMapCoordF(5, 5), TMapCoordF(5, 5), TMapCoordF(2, 2), b1, b2, b3);
    EXPECT_TRUE(keep.Same(before));
}

TEST(Transformation, DecompositionIntoAngleSkewAndZoom)
{
    // The identity reports a full turn, not zero.
    EXPECT_DOUBLE_EQ(TTransformation().Angle(), 2 * Pi);
    TTransformation r;
    r.Rotation(TMapCoordF(7, 8), 0.5);
    EXPECT_DOUBLE_EQ(r.Angle(), double(0.5f));
    TTransformation s;
    s.Skew(TMapCoordF(1, 1), 0.25);
    EXPECT_NEAR(s.Skewed(), 0.25, 1e-9);

    struct Case { double zy, zx, skew, angle; };
    // The angle 5.5 lies beyond Pi and must come back unfolded, together with a negative skew.
    // ZoomXY is the geometric mean of both factors, about 2.449 for 2 and 3.
    for (const Case& c : {Case{2, 3, 0.4, 1.2}, Case{0.5, 4, -0.3, 5.5}, Case{1, 1, 0, 3}}) {
        TTransformation t;
        t.Make(TMapCoordF(1000, -50), c.zy, c.zx, c.skew, c.angle);
        EXPECT_NEAR(t.Angle(), c.angle, 1e-6);
        EXPECT_NEAR(t.Skewed(), c.skew, 1e-5);
        EXPECT_NEAR(t.ZoomX(), c.zx, 1e-5);
        EXPECT_NEAR(t.ZoomY(), c.zy, 1e-5);
        EXPECT_NEAR(t.ZoomXY(), std::sqrt(c.zx * c.zy), 1e-5);
    }
}

TEST(Transformation, MatrixLayout)
{
    TTransformation t;
    t.K[0][0] = 1;
    t.K[0][1] = 2;
    t.K[1][0] = 3;
    t.K[1][1] = 4;
    t.B[0] = 5;
    t.B[1] = 6;
    const TMatrix m = t.Matrix();
    EXPECT_EQ(m.m11, 1);
    EXPECT_EQ(m.m12, 2);
    EXPECT_EQ(m.m21, 3);
    EXPECT_EQ(m.m22, 4);
    // The matrix entries keep their places, but the offsets swap: m31 takes B[1] and m32 takes
    // B[0].
    EXPECT_EQ(m.m31, 6);
    EXPECT_EQ(m.m32, 5);
    EXPECT_EQ(m.m13, 0);
    EXPECT_EQ(m.m33, 1);
}

TEST(Transformation, DrawingExchangeRecords)
{
    EXPECT_TRUE(tDgnPoint2d().IsNull());
    EXPECT_FALSE((tDgnPoint2d{0, 1}).IsNull());
    EXPECT_EQ(DgnFontName(dfSTANDARD), QStringLiteral("STANDARD"));
    EXPECT_EQ(DgnFontName(dfENGINEERING), QStringLiteral("ENGINEERING"));
}

} // namespace transformationtest
