/*
 * Points come from the ellipse's parametric equation; arcs sample it at even parameter steps, and
 * sectors append the centre to that polyline. An affine map is applied by carrying the arc's two
 * end points along, transforming the ellipse's quadratic form, reading the new axes from it and
 * then recovering the end parameters from the moved points.
 */
#include "kernel/base/EllipticArc.h"

#include "kernel/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr int MinSegments = 36;
constexpr int DefaultSegments = 120;
constexpr int MaxSegments = 360;

int Bounded(double n)
{
    // The negated test also sends NaN to the minimum; both limits precede the cast, which is
    // undefined outside int range.
    if (!(n >= MinSegments))
        return MinSegments;
    if (n > MaxSegments)
        return MaxSegments;
    return int(n);
}
} // namespace

TMapCoordF EllipseCoord(const TMapCoordF& c, double ry, double rx, double sinRot, double cosRot, double t)
{
    const double ct = std::cos(t), st = std::sin(t);
    return {c.Y + sinRot * rx * ct + cosRot * ry * st, c.X + cosRot * rx * ct - sinRot * ry * st};
}

TMapCoordF EllipsePoint(const TMapCoordF& c, double ry, double rx, double rot, double t)
{
    return EllipseCoord(c, ry, rx, std::sin(rot), std::cos(rot), t);
}

// Turning back by rot and then scaling by the reciprocal axes maps the ellipse to a unit circle,
// where direction equals parameter. With rx 2, ry 1 and parameter 45 degrees, the plain direction
// would be about 26.6. Both axes must be nonzero.
double EllipseAngleOfPoint(const TMapCoordF& c, const TMapCoordF& p, double ry, double rx, double rot)
{
    TTransformation t;
    t.Rotation(c, -rot);
    t.Zoom(c, 1 / ry, 1 / rx);
    return DirectionAngle(c, t.T(p), true);
}

int ArcSegmentCount(double ry, double rx, double step)
{
    if (step <= 0.0001)
        return DefaultSegments;
    return Bounded(std::nearbyint(2 * Pi * std::max(ry, rx) / step));
}

int ArcSegmentCountByRadius(double ry, double rx, double step)
{
    if (step <= 0.0001)
        return DefaultSegments;
    // A larger axis of 50 steps gives 40 segments, one of 200 steps gives 80.
    return Bounded(std::nearbyint((std::max(ry, rx) / step - 50) / 150 * 40 + 40));
}

void ArcToCoords(const TMapCoordF& c, int count, TDynCoordFArray& coords, double ry, double rx, double rot,
                 double start, double end, double step)
{
    double s = NormalizeAngle(start), e = NormalizeAngle(end);
    if (std::fabs(s) < 0.0001 && std::fabs(e) < 0.0001) {
        s = 0;
        e = 2 * Pi;
    }
    // Keeps the parameter growing across zero: 270 to 90 degrees becomes 270 to 450.
    if (s >= e)
        e += 2 * Pi;
    if (count == 0)
        count = ArcSegmentCountByRadius(ry, rx, step);
    count = std::clamp(count, 6, 3600);
    // count describes a full turn, so half a turn at 120 takes 60 points; the minimum of two keeps
    // the divisor n - 1 above zero.
    const int n = std::max(2, int(std::nearbyint(count * (e - s) / (2 * Pi))));
    const double sr = std::sin(rot), cr = std::cos(rot);
    coords.resize(n);
    for (int i = 0; i < n; ++i)
        coords[i] = EllipseCoord(c, ry, rx, sr, cr, s + (e - s) * i / (n - 1));
}

void EllipseSectorToCoords(const TMapCoordF& c, int count, TDynCoordFArray& coords, double ry, double rx,
                           double rot, double start, double end, double step)
{
    ArcToCoords(c, count, coords, ry, rx, rot, start, end, step);
    if (coords.size() >= 3 && coords.first() != coords.last())
        coords.append(c);
}

void TransformEllipse(TMapCoordF& c, double& ry, double& rx, double& rot, double& start, double& end,
                      const TTransformation& t)
{
    if (rx == 0 || ry == 0) {
        c = t.T(c);
        return;
    }
    start = NormalizeAngle(start);
    end = NormalizeAngle(end);
    const bool full = std::fabs(start) < 0.0001 && std::fabs(end) < 0.0001;
    // Taken before the axes are swapped, since start and end are parameters of the original axes.
    TMapCoordF ps = EllipsePoint(c, ry, rx, rot, start), pe = EllipsePoint(c, ry, rx, rot, end);
    if (rx < ry) {
        std::swap(rx, ry);
        rot += Pi / 2;
    }
    // The ellipse as the quadratic form (P - C)' M (P - C) = 1, axes X, Y.
    const double f = std::sqrt(rx * rx - ry * ry), s = std::sin(rot);
    double m[2][2];
    m[0][0] = ((s * f / ry) * (s * f / ry) + 1) / (rx * rx);
    m[1][1] = (1 - (s * f / rx) * (s * f / rx)) / (ry * ry);
    m[0][1] = m[1][0] = -std::sin(2 * rot) * (f / (rx * ry)) * (f / (rx * ry)) / 2;
    TTransformation inv = t;
    inv.Inversion();
    double mt[2][2] = {{0, 0}, {0, 0}};
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 2; ++col)
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    mt[r][col] += inv.K[i][r] * m[i][j] * inv.K[j][col];
    c = t.T(c);
    ps = t.T(ps);
    pe = t.T(pe);
    const double d = mt[0][0] - mt[1][1], sum = mt[0][0] + mt[1][1];
    const double o = std::sqrt(4 * mt[0][1] * mt[0][1] + d * d);
    // Half of sum - o is the smaller eigenvalue, hence the longer axis: unrotated rx 2, ry 1 under
    // the identity gives ry 2, rx 1.
    ry = std::sqrt(2 / (sum - o));
    rx = std::sqrt(2 / (sum + o));
    if (std::fabs(rx - ry) <= 0.0001)
        rot = 0;
    else
        rot = NormalizeAngle(FullArcTan2(-2 * mt[0][1], -d) / 2 - Pi / 2);
    start = NormalizeAngle(EllipseAngleOfPoint(c, ps, ry, rx, rot));
    end = NormalizeAngle(EllipseAngleOfPoint(c, pe, ry, rx, rot));
    // A map that mirrors the plane turns the arc round.
    if (SignedDistanceToLine(t.T(1, 0), t.T(0, 0), t.T(0, 1)) > 0)
        std::swap(start, end);
    // Both angles now describe the same moved point, so the zeros that mark a full ellipse are
    // restored.
    if (full) {
        start = 0;
        end = 0;
    }
}
