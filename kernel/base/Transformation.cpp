/*
 * Composes, solves, inverts and takes apart affine maps held as a 2x2 matrix K and a shift B.
 * Zoom, Skew and Rotation each build a small map that leaves their origin in place and append it
 * through Product. Angle, Skewed and the zoom getters go the other way and recover the parts in
 * the reverse of the order in which Make applied them. Coordinate pairs are passed Y first, while
 * index 0 of K and B belongs to X.
 */
#include "kernel/base/Transformation.h"

#include "kernel/base/Geometry.h"

#include <cmath>
#include <numbers>

void TTransformation::Null()
{
    *this = TTransformation();
}

bool TTransformation::IsNull() const
{
    // The comparison is exact, so a map turned by an angle and back may fail this test through
    // rounding.
    return Same(TTransformation());
}

bool TTransformation::Same(const TTransformation& t) const
{
    return K[0][0] == t.K[0][0] && K[0][1] == t.K[0][1] && K[1][0] == t.K[1][0] && K[1][1] == t.K[1][1] &&
           B[0] == t.B[0] && B[1] == t.B[1];
}

void TTransformation::Make(const TMapCoordF& origin, double zoomY, double zoomX, double skewK, double angle)
{
    Null();
    // The move comes first: it brings the zero point to origin, and the three steps that follow
    // keep origin fixed.
    Move(origin);
    Zoom(origin, zoomY, zoomX);
    Skew(origin, skewK);
    Rotation(origin, angle);
}

void TTransformation::Match(const TMapCoordF& a1, const TMapCoordF& a2, const TMapCoordF& a3,
                            const TMapCoordF& b1, const TMapCoordF& b2, const TMapCoordF& b3)
{
    // Differences from the first point drop the shift, leaving K * u = e and K * v = f. The values
    // m1 to m4 are the inverse of the matrix with columns u and v, and B is then chosen so that a1
    // lands on b1.
    const TMapCoordF u = a2 - a1, v = a3 - a1;
    const double d = v.X * u.Y - u.X * v.Y;
    // Repeated points give d = 0 as collinear ones do; an infinite or NaN coordinate also leaves
    // the map as it was.
    if (d == 0 || !std::isfinite(d))
        return;
    const double m1 = -v.Y / d, m2 = v.X / d, m3 = u.Y / d, m4 = -u.X / d;
    const TMapCoordF e = b2 - b1, f = b3 - b1;
    K[0][0] = m1 * e.X + m3 * f.X;
    K[0][1] = m2 * e.X + m4 * f.X;
    K[1][0] = m1 * e.Y + m3 * f.Y;
    K[1][1] = m2 * e.Y + m4 * f.Y;
    B[0] = b1.X - (K[0][0] * a1.X + K[0][1] * a1.Y);
    B[1] = b1.Y - (K[1][0] * a1.X + K[1][1] * a1.Y);
}

void TTransformation::Product(const TTransformation& t)
{
    // The result is built apart because each element needs the old K and B, and t may be this very
    // object.
    TTransformation r;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j)
            r.K[i][j] = t.K[i][0] * K[0][j] + t.K[i][1] * K[1][j];
        r.B[i] = t.K[i][0] * B[0] + t.K[i][1] * B[1] + t.B[i];
    }
    *this = r;
}

void TTransformation::Inversion()
{
    const double d = K[0][0] * K[1][1] - K[0][1] * K[1][0];
    if (d != 0) {
        const double k00 = K[1][1] / d, k01 = -K[0][1] / d, k10 = -K[1][0] / d, k11 = K[0][0] / d;
        K[0][0] = k00;
        K[0][1] = k01;
        K[1][0] = k10;
        K[1][1] = k11;
    }
    // The inverse shift is the old one sent through the new K and negated. With K = 2 and B = 6 on
    // one axis the inverse has 0.5 and -3, so 1 goes to 8 and back to 1.
    const double b0 = B[0], b1 = B[1];
    B[0] = -(K[0][0] * b0 + K[0][1] * b1);
    B[1] = -(K[1][0] * b0 + K[1][1] * b1);
}

void TTransformation::Zoom(const TMapCoordF& origin, double zoomY, double zoomX)
{
    TTransformation z;
    z.K[0][0] = zoomX;
    z.K[1][1] = zoomY;
    // This shift keeps origin in place: with zoomX 2 and origin.X 10 it is -10, so 10 stays 10 and
    // 13 becomes 16.
    z.B[0] = origin.X - zoomX * origin.X;
    z.B[1] = origin.Y - zoomY * origin.Y;
    Product(z);
}

void TTransformation::Skew(const TMapCoordF& origin, double skewK)
{
    TTransformation s;
    s.K[1][0] = skewK;
    // Y grows by skewK times the distance in X from origin; X itself does not change.
    s.B[1] = -skewK * origin.X;
    Product(s);
}

void TTransformation::Rotation(const TMapCoordF& origin, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    TTransformation r;
    r.K[0][0] = c;
    r.K[0][1] = -s;
    r.K[1][0] = s;
    r.K[1][1] = c;
    r.B[0] = origin.X - (c * origin.X - s * origin.Y);
    r.B[1] = origin.Y - (s * origin.X + c * origin.Y);
    Product(r);
}

void TTransformation::Move(double moveY, double moveX)
{
    B[0] += moveX;
    B[1] += moveY;
}

void TTransformation::Move(const TMapCoordF& move)
{
    Move(move.Y, move.X);
}

TMapCoordF TTransformation::T(const TMapCoordF& p) const
{
    return T(p.Y, p.X);
}

TMapCoordF TTransformation::T(double y, double x) const
{
    return {TY(y, x), TX(y, x)};
}

double TTransformation::TY(const TMapCoordF& p) const
{
    return TY(p.Y, p.X);
}

double TTransformation::TY(double y, double x) const
{
    return K[1][0] * x + K[1][1] * y + B[1];
}

double TTransformation::TX(const TMapCoordF& p) const
{
    return TX(p.Y, p.X);
}

double TTransformation::TX(double y, double x) const
{
    return K[0][0] * x + K[0][1] * y + B[0];
}

double TTransformation::Angle() const
{
    const TMapCoordF unitY(1, 0);
    // The Y axis is measured because the skew in Make does not tilt it, so its direction shows the
    // rotation alone. Subtracting the image of zero removes the shift.
    const TMapCoordF v = T(1, 0) - T(0, 0);
    // An image of the unit Y vector that is that vector itself is no turn at
    // all, which this measure calls a full one.
    if (CoordDistance(unitY, v) == 0)
        return 2 * std::numbers::pi;
    return AngleOf3Points(unitY, TMapCoordF(), v, true);
}

double TTransformation::Skewed() const
{
    // With the rotation undone, the unit X vector maps to (zoomX, skew * zoomX). For zoomX 2 and
    // skew 0.5 that is X 2, Y 1, and the quotient gives 0.5. An X part near zero would make the
    // quotient meaningless, so it counts as no skew.
    TTransformation c = *this;
    c.Rotation(TMapCoordF(), -Angle());
    const TMapCoordF u = c.T(0, 1) - c.T(0, 0);
    if (std::fabs(u.X) <= 0.0001)
        return 0;
    return u.Y / u.X;
}

namespace {
// The record with its rotation and skew taken off: what is left is the zoom.
TTransformation Reduced(const TTransformation& t)
{
    // Both parts are measured on the untouched map, then the rotation is removed before the skew
    // because Make applied it last.
    const double angle = t.Angle(), skew = t.Skewed();
    TTransformation c = t;
    c.Rotation(TMapCoordF(), -angle);
    c.Skew(TMapCoordF(), -skew);
    return c;
}
} // namespace

double TTransformation::ZoomX() const
{
    return Reduced(*this).K[0][0];
}

double TTransformation::ZoomY() const
{
    return Reduced(*this).K[1][1];
}

double TTransformation::ZoomXY() const
{
    const TTransformation c = Reduced(*this);
    // Geometric mean of both zooms, without sign: 2 and 8 give 4, and so do -2 and 8.
    return std::sqrt(std::fabs(c.K[0][0] * c.K[1][1]));
}

TMatrix TTransformation::Matrix() const
{
    TMatrix m;
    m.m11 = static_cast<float>(K[0][0]);
    m.m12 = static_cast<float>(K[0][1]);
    m.m13 = 0;
    m.m21 = static_cast<float>(K[1][0]);
    m.m22 = static_cast<float>(K[1][1]);
    m.m23 = 0;
    m.m31 = static_cast<float>(B[1]);
    m.m32 = static_cast<float>(B[0]);
    m.m33 = 1;
    return m;
}

QString DgnFontName(tDgnFont font)
{
    switch (font) {
    case dfSTANDARD:
        return QStringLiteral("STANDARD");
    case dfWORKING:
        return QStringLiteral("WORKING");
    case dfFANCY:
        return QStringLiteral("FANCY");
    case dfENGINEERING:
        return QStringLiteral("ENGINEERING");
    }
    return QString();
}
