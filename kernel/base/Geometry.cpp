/*
 * Computes distances, projections, intersections and angles in the plane, keeping no state between
 * calls. Lengths mostly come from CoordDistance, which turns anything under the tolerance into 0,
 * and later routines use that 0 to detect coinciding points before they divide.
 * SignedDistanceToLine gives the offset across a line and StationOnAbscissa the position along it;
 * the segment routines combine the two. The line and segment intersections instead share
 * LineFrame, which expresses one line's points relative to the other line. Coordinates built with
 * braces list Y first and X second, whereas Rotate takes X first.
 */
#include "kernel/base/Geometry.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapUnits.h"

#include <algorithm>
#include <cmath>
#include <numbers>


namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

bool Finite(const TMapCoordF& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// (dX, dY) turned by theta, returned as a coordinate offset.
TMapCoordF Rotate(double dX, double dY, double theta)
{
    const double c = std::cos(theta), s = std::sin(theta);
    // A quarter turn takes dX 1, dY 0 to dX 0, dY 1, so positive theta turns from +X towards +Y.
    return {dX * s + dY * c, dX * c - dY * s};
}

} // namespace

double CoordDistance(const TMapCoordF& a, const TMapCoordF& b)
{
    const double d = std::hypot(b.X - a.X, b.Y - a.Y);
    // NaN fails the comparison and passes through, so a caller that needs a finite length must
    // test for it, as CirclesIntersection does.
    return d < GeomTolerance ? 0.0 : d;
}

TMapCoordF MoveCoord(const TMapCoordF& p, double dY, double dX)
{
    return {p.Y + dY, p.X + dX};
}

TMapCoordF InterpolateCoord(const TMapCoordF& a, const TMapCoordF& b, double t)
{
    return {a.Y + t * (b.Y - a.Y), a.X + t * (b.X - a.X)};
}

TMapCoordF InterpolateCoordSingle(const TMapCoordF& a, const TMapCoordF& b, double t)
{
    // Narrowing t to float shifts the result slightly: 0.1 becomes about 0.1000000015, which is
    // 0.0000015 m over a 1000 m span.
    return a + ScaleCoord(b - a, static_cast<float>(t));
}

TMapCoordF ScaleCoord(const TMapCoordF& v, float k)
{
    return {v.Y * k, v.X * k};
}

TMapCoordF UnitVector(const TMapCoordF& a, const TMapCoordF& b)
{
    const double d = CoordDistance(a, b);
    // Comparing with exactly 0 is enough, because CoordDistance has already snapped lengths under
    // the tolerance to 0.
    if (d == 0)
        return {};
    return {(b.Y - a.Y) / d, (b.X - a.X) / d};
}

TMapCoordF CoordFromAbscissa(const TMapCoordF& a, const TMapCoordF& b, double along, double side)
{
    const TMapCoordF u = UnitVector(a, b);
    // For A at the origin and B along +X, along 3 and side 2 give X 3, Y -2. Positive side is thus
    // the side where SignedDistanceToLine is positive. Coinciding A and B make u null, and the
    // result is A.
    return {a.Y + along * u.Y - side * u.X, a.X + along * u.X + side * u.Y};
}

TMapCoordF PolarCoord(const TMapCoordF& p, float angle, double distance)
{
    return p + Rotate(distance, 0, angle);
}

void SwapCoords(TMapCoordF& a, TMapCoordF& b)
{
    std::swap(a, b);
}

TAbscissa MakeAbscissa(const TMapCoordF& a, const TMapCoordF& b)
{
    return {a, b};
}

TMapCoordF RoundCoord(const TMapCoordF& p)
{
    return {std::nearbyint(p.Y * 1000) / 1000, std::nearbyint(p.X * 1000) / 1000};
}

TDynCoordFArray RoundCoordsToThousandths(const TDynCoordFArray& coords)
{
    TDynCoordFArray r;
    r.reserve(coords.size());
    for (const TMapCoordF& p : coords)
        r.append(RoundCoord(p));
    return r;
}

// The 32-bit components hold millimetres in two's complement, so that
// coordinates west or south of the origin (negative S-JTSK or WGS values, a
// window's offsets) come back as they went in. Values from 0 to 2 147 483.647 m
// keep the bits they always had: stored rectangles and piles read the same.
TMapCoordF CoordIToF(const TMapCoordI& p)
{
    return {int32_t(p.Y) / 1000.0, int32_t(p.X) / 1000.0};
}

namespace {
// Millimetres in 32 bits: the low 32 bits of the rounded value, the same
// bits the record fields have always been written with; what cannot be a
// number of millimetres at all (NaN, infinity) becomes 0.
uint32_t ToMillimetres(double v)
{
    int64_t r = 0;
    Thousandths(v, r);
    // The cast keeps the value modulo 2^32: -0.001 m is -1, stored as 4294967295, which CoordIToF
    // reads back through int32_t as -0.001.
    return static_cast<uint32_t>(r);
}
} // namespace

TMapCoordI CoordFToI(const TMapCoordF& p)
{
    return {ToMillimetres(p.Y), ToMillimetres(p.X)};
}

double SignedDistanceToLine(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b)
{
    const double l = CoordDistance(a, b);
    // Without a direction there is no side, so the result is the plain, non-negative distance to
    // A.
    if (l < GeomTolerance)
        return CoordDistance(p, a);
    return ((b.Y - a.Y) * (p.X - a.X) - (b.X - a.X) * (p.Y - a.Y)) / l;
}

double DistanceToLineAbs(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b)
{
    return std::fabs(SignedDistanceToLine(p, a, b));
}

double StationOnAbscissa(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b)
{
    const double l = CoordDistance(a, b);
    if (l < GeomTolerance)
        return 0;
    // The dot product with the unit direction, in metres from A. It is not clamped: negative lies
    // before A, and more than the length lies beyond B.
    return ((b.X - a.X) * (p.X - a.X) + (b.Y - a.Y) * (p.Y - a.Y)) / l;
}

double DistanceToAbscissa(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b)
{
    const double s = StationOnAbscissa(p, a, b);
    // The perpendicular counts only when its foot falls strictly between the ends. With A at X 0,
    // B at X 10 and a point at X 12, Y 3, the station is 12, so the answer is the distance to B,
    // about 3.606.
    if (s > 0 && s < CoordDistance(a, b))
        return DistanceToLineAbs(p, a, b);
    return std::min(CoordDistance(p, a), CoordDistance(p, b));
}

TMapCoordF NearestCoordOnAbscissa(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b)
{
    const double s = StationOnAbscissa(p, a, b);
    if (s < 0)
        return a;
    if (s > CoordDistance(a, b))
        return b;
    // Coinciding ends also arrive here, with station 0 and length 0, and CoordFromAbscissa then
    // returns A.
    return CoordFromAbscissa(a, b, s, 0);
}

TMapCoordF ProjectCoordOnLine(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b)
{
    const double dX = b.X - a.X, dY = b.Y - a.Y;
    if (std::fabs(dX) + std::fabs(dY) == 0)
        return a;
    if (std::fabs(dX) <= GeomTolerance)
        return {p.Y, a.X};
    if (std::fabs(dY) <= GeomTolerance)
        return {a.Y, p.X};
    // Both differences now exceed the tolerance, so neither slope is zero and the divisions by k
    // and m below are defined.
    const double k = dY / dX;
    // Two forms keep the slope used at most 1 in magnitude.
    if (std::fabs(k) < 1) {
        const double q = a.Y - a.X * k;
        // Intersects Y = q + k * X with the perpendicular through P. For a line from the origin
        // through X 2, Y 1 and P at X 0, Y 5: k is 0.5, q is 0, x is 0.5 * 5 / 1.25 = 2 and Y is
        // 1.
        const double x = k * ((p.Y + p.X / k) - q) / (k * k + 1);
        return {q + k * x, x};
    }
    const double m = dX / dY;
    const double r = a.X - a.Y * m;
    const double y = m * ((p.Y / m + p.X) - r) / (m * m + 1);
    return {y, r + m * y};
}

double XAtY(const TMapCoordF& a, const TMapCoordF& b, double y)
{
    // A y outside the two points extrapolates along the same straight line.
    return a.X + (b.X - a.X) / (b.Y - a.Y) * (y - a.Y);
}

namespace {

// Offset g of a point from the line A->B (measured along X, or across for a
// horizontal line) and its parameter f along A->B; false for A = B.
struct LineFrame
{
    TMapCoordF A;
    double dY = 0, dX = 0;
    bool horizontal = false;

    bool Init(const TMapCoordF& a, const TMapCoordF& b)
    {
        A = a;
        dY = b.Y - a.Y;
        dX = b.X - a.X;
        horizontal = dY == 0;
        // On false the other methods must not be used: f would divide by zero.
        return !(dY == 0 && dX == 0);
    }
    double g(const TMapCoordF& e) const
    {
        if (horizontal)
            return -(e.Y - A.Y);
        // This is not the perpendicular distance but a constant multiple of it for a given line,
        // so its sign still tells the side and ratios of two offsets stay correct.
        return (e.X - A.X) - dX * (e.Y - A.Y) / dY;
    }
    double f(const TMapCoordF& e) const
    {
        if (horizontal)
            return (e.X - A.X) / dX;
        return (e.Y - A.Y) / dY;
    }
    TMapCoordF At(double t) const { return {A.Y + dY * t, A.X + dX * t}; }
};

} // namespace

TMapCoordF StraightLinesIntersection(const TAbscissa& l1, const TAbscissa& l2)
{
    LineFrame fr;
    if (!fr.Init(l1.P1, l1.P2))
        return {};
    const double gC = fr.g(l2.P1), gD = fr.g(l2.P2);
    const double fC = fr.f(l2.P1), fD = fr.f(l2.P2);
    // The parallel limit grows with the offset: gC of 1000000 needs a difference above 0.01, while
    // small offsets use 1e-8.
    const double l = std::max(std::fabs(gC / 1e8), 1e-8);
    // Written as a negation so that NaN also counts as no intersection. Identical lines end here
    // too, both offsets being 0.
    if (!(std::fabs(gC - gD) > l))
        return {};
    // f and g both change linearly along the second line, so this is f where g reaches 0. With gC
    // -5, gD 5, fC 0.2 and fD 0.6, h is 0.4.
    const double h = fC - gC * (fD - fC) / (gD - gC);
    const TMapCoordF r = fr.At(h);
    return Finite(r) ? r : TMapCoordF();
}

namespace {

// A computation met a value that is not a finite number.
KARBO_DECLARE_EXCEPTION(EInvalidOp, Exception)

int AbscissaeIntersectionCore(const TAbscissa& s1, const TAbscissa& s2, TMapCoordF& p, TMapCoordF& q)
{
    const TMapCoordF &a = s1.P1, &b = s1.P2, &c = s2.P1, &d = s2.P2;
    LineFrame fr;
    if (!fr.Init(a, b))
        return 0;
    const double gC = fr.g(c), gD = fr.g(d);
    const double sC = fr.f(c), sD = fr.f(d);
    if (!std::isfinite(gC) || !std::isfinite(gD) || !std::isfinite(sC) || !std::isfinite(sD))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    if (std::fabs(gC - gD) < 0.001) {
        if (std::fabs(gC) > 0.001)
            return 0;
        // Both parameters at or below 0, or both at or above 1, mean no shared stretch; collinear
        // segments that merely touch end to end therefore give 0.
        if (!(sC > 0 || sD > 0) || !(sC < 1 || sD < 1))
            return 0;
        // The overlap is clipped to the first segment: sC 0.5 and sD 1.5 give the stretch from 0.5
        // to 1. In both branches P comes before Q along the first segment.
        if (sD > sC) {
            p = fr.At(std::max(sC, 0.0));
            q = fr.At(std::min(sD, 1.0));
            return 2;
        }
        p = fr.At(std::max(sD, 0.0));
        q = fr.At(std::min(sC, 1.0));
        return 3;
    }
    // Both ends strictly on one side cannot cross. A zero product goes on, so an end lying on the
    // other segment can still count.
    if (gC * gD > 0)
        return 0;
    const double t = sC - gC * (sD - sC) / (gD - gC);
    if (t < 0 || t > 1)
        return 0;
    p = fr.At(t);
    // Segments joined at a common end point, like neighbours in a polyline, do not count as
    // crossing. P keeps that point although the result is 0.
    if ((p == a || p == b) && (p == c || p == d))
        return 0;
    return 1;
}
} // namespace

int AbscissaeIntersection(const TAbscissa& s1, const TAbscissa& s2, TMapCoordF& p, TMapCoordF& q)
{
    // Cleared before the segments are read, so P and Q must not refer to points of s1 or s2.
    p = TMapCoordF();
    q = TMapCoordF();
    try {
        return AbscissaeIntersectionCore(s1, s2, p, q);
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("R_Geom.AbscissaeIntersection: %s"), {QString::fromUtf8(e.what())});
        p = TMapCoordF();
        q = TMapCoordF();
        return 0;
    }
}

TMapCoordF CirclesIntersection(const TMapCoordF& a, const TMapCoordF& b, bool side, double ra, double rb)
{
    const double d = CoordDistance(a, b);
    if (!(ra > 0) || !(rb > 0) || !(d > 0) || !std::isfinite(ra) || !std::isfinite(rb) || !std::isfinite(d))
        return {};
    // Separate circles, one inside the other, and circles that only touch all give null.
    if (ra + rb <= d || ra >= rb + d || rb >= ra + d)
        return {};
    // Law of cosines for the angle at A between the direction to B and the crossing. Radii 3 and 4
    // at distance 5 give 0.6; with B along +X, side true yields X 1.8, Y -2.4.
    const double q = (ra * ra + d * d - rb * rb) / (2 * ra * d);
    const double alpha = q >= 1 ? 0 : q <= -1 ? Pi : std::acos(q);
    const double w = side ? alpha : -alpha;
    return a + Rotate(ra * (b.X - a.X) / d, ra * (b.Y - a.Y) / d, -w);
}

namespace {

// The length of the line through A and B when a circle about C with radius
// R may meet it; 0 when the input gives no crossing to trust.
double CircleLineLength(const TMapCoordF& c, const TMapCoordF& a, const TMapCoordF& b, double r)
{
    // Coordinates of the national grid are positive: a null one means no point.
    if (!(c.X > 0 && c.Y > 0 && r > 0 && a.X > 0 && a.Y > 0 && b.X > 0 && b.Y > 0))
        return 0;
    const double l = std::hypot(b.X - a.X, b.Y - a.Y);
    // End points closer than the tolerance give no direction to trust.
    if (!(l >= GeomTolerance) || !std::isfinite(l) || !std::isfinite(r) || !Finite(c))
        return 0;
    return l;
}

} // namespace

TMapCoordF LineCircleIntersection(const TMapCoordF& c, const TAbscissa& s, bool side, double r)
{
    const TMapCoordF &a = s.P1, &b = s.P2;
    const double l = CircleLineLength(c, a, b, r);
    if (l == 0)
        return {};
    const double sd = SignedDistanceToLine(c, a, b);
    if (r < std::fabs(sd))
        return {};
    const double alpha = std::acos(std::fabs(sd) / r);
    // The normal below points from C towards the line, so its direction depends on the sign of sd.
    // Comparing side with that sign makes side true mean the crossing further along P1 to P2 in
    // either case.
    const double turn = side != (sd > 0) ? -alpha : alpha;
    double nX = r * (b.Y - a.Y) / l, nY = -r * (b.X - a.X) / l;
    if (sd > 0) {
        nX = -nX;
        nY = -nY;
    }
    return c + Rotate(nX, nY, -turn);
}

TMapCoordF CircleLineIntersection(const TMapCoordF& c, const TAbscissa& l, bool side, double r)
{
    const TMapCoordF &a = l.P1, &b = l.P2;
    const double length = CircleLineLength(c, a, b, r);
    if (length == 0)
        return {};
    const double s = SignedDistanceToLine(c, a, b);
    if (!(r >= std::fabs(s)))
        return {};
    // From the foot of the perpendicular from C, half the chord either way
    // along the line's own direction.
    const double uX = (b.X - a.X) / length, uY = (b.Y - a.Y) / length;
    const double along = (c.X - a.X) * uX + (c.Y - a.Y) * uY;
    // The clamp keeps rounding from handing sqrt a negative number when the line just touches the
    // circle.
    const double half = std::sqrt(std::max(0.0, r * r - s * s));
    const double t = side ? along + half : along - half;
    TMapCoordF p;
    p.X = a.X + t * uX;
    p.Y = a.Y + t * uY;
    return p;
}

double NormalizeAngle(double angle)
{
    double a = angle;
    if (!std::isfinite(a))
        return 0;
    if (a >= TwoPi) {
        const double k = std::trunc(a / TwoPi);
        a = a - 2 * k * Pi;
    } else if (a < 0) {
        // One turn more than the whole turns contained: -Pi / 2 has k = 1 and becomes 3 * Pi / 2.
        const double k = std::trunc(-a / TwoPi) + 1;
        a = a + 2 * k * Pi;
    }
    if (a < 1e-8)
        a = 0;
    // The bound is 2 * Pi less 1e-8, so an angle just short of a full turn gives 0. An input of
    // exactly -2 * Pi ends here as well, since the branch above adds two turns.
    if (a > 6.283185297179586477)
        a = 0;
    return a;
}

bool AngleIsNull(double angle)
{
    // Nearly every rectangle of a map is unturned: asked for each object drawn.
    if (angle == 0)
        return true;
    const double q = angle / TwoPi;
    // Whole turns count as null too; the tolerance is 0.0001 of a turn, or 0.036 degrees.
    return std::fabs(q - std::nearbyint(q)) < 0.0001;
}

double SnapAngle(double angle, double step, double tolerance)
{
    double a = NormalizeAngle(angle);
    if (step == 0)
        return a;
    const double n = std::nearbyint(a / step);
    if (std::fabs(n * step - a) < tolerance)
        a = n * step;
    // Snapping can reach a full turn: 6.28 with step Pi / 4 and tolerance 0.01 rounds to 8 steps,
    // which must come back as 0.
    if (std::fabs(a - TwoPi) < 0.0001)
        return 0;
    return a;
}

float AngleOf3Points(const TMapCoordF& a, const TMapCoordF& v, const TMapCoordF& b, bool side)
{
    const double c = CoordDistance(a, b), bb = CoordDistance(v, b), aa = CoordDistance(v, a);
    if (c == 0 || bb == 0 || aa == 0 || !std::isfinite(c) || !std::isfinite(bb) || !std::isfinite(aa))
        return 0;
    const double q = (bb * bb + aa * aa - c * c) / (2 * aa * bb);
    double alpha;
    if (q >= 1)
        alpha = 0;
    else if (q <= -1)
        alpha = static_cast<float>(Pi);
    else
        alpha = std::acos(q);
    const double s = SignedDistanceToLine(b, a, v);
    // The cosine gives only 0 to Pi; the side of B relative to the line A to V picks that angle or
    // its complement to a full turn. For B exactly on the line s is 0, so side false gives alpha
    // and side true the complement.
    return static_cast<float>((s > 0) == side ? alpha : TwoPi - alpha);
}

float DirectionAngle(const TMapCoordF& p, const TMapCoordF& q, bool side)
{
    // The helper point 1000 m along +X serves as the zero direction. With side true, Q straight
    // along +Y gives Pi / 2; with side false, 3 * Pi / 2.
    return AngleOf3Points(MoveCoord(p, 0, 1000), p, q, side);
}

float AbscissaAngle(const TAbscissa& s, bool side)
{
    return DirectionAngle(s.P1, s.P2, side);
}

double FullArcTan2(double y, double x)
{
    // Avoids dividing by zero; the origin itself answers Pi / 2.
    if (x == 0)
        return y >= 0 ? Pi / 2 : 3 * Pi / 2;
    double t = std::atan(y / x);
    // atan covers only half a turn, so the signs restore the quadrant: y -1, x -1 gives 5 * Pi /
    // 4, and y -1, x 1 gives 7 * Pi / 4.
    if (x < 0)
        t += Pi;
    else if (y < 0)
        t += TwoPi;
    return t;
}

double RadToAngleFormat(TMapAngleFormat format, double angle)
{
    switch (format) {
    case afDeg:
        return angle * 57.295779513082320877;
    case afRad:
        return angle;
    case afGrad:
        return angle * 63.661977236758134305;
    }
    return 0;
}

double AngleFormatToRad(TMapAngleFormat format, double value)
{
    switch (format) {
    case afDeg:
        return value * 0.017453292519943295769;
    case afRad:
        return value;
    case afGrad:
        return value * 0.015707963267948966192;
    }
    return 0;
}
