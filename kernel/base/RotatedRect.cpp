/*
 * Computes with rectangles stored as two opposite corners and an angle. Turned rectangles are
 * mostly handled by turning corners and points back to angle 0, comparing plain Y and X values
 * there and turning the result forward again. Coordinates are written Y first, then X. A rectangle
 * whose two corners are null stands for an empty one, so bounds start from it and grow through
 * ExtendRectByCoord and UnionRectF. RectIntersect and RectInRect need equal angles; otherwise they
 * report an error and answer false.
 */
#include "kernel/base/RotatedRect.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/Messages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

TMapCoordF RotateAbout(const TMapCoordF& p, const TMapCoordF& c, double angle)
{
    TTransformation t;
    t.Rotation(c, angle);
    return t.T(p);
}

// The frame of a rectangle: the unit square about the origin scaled to its
// sizes, turned by its angle and moved to its centre.
TTransformation RectFrame(const TMapRectF& r)
{
    TTransformation t;
    t.Zoom(TMapCoordF(), RectSizeY(r), RectSizeX(r));
    t.Rotation(TMapCoordF(), r.Angle);
    t.Move(RectCentre(r));
    return t;
}

bool SameAngle(const TMapRectF& r1, const TMapRectF& r2, const char* message)
{
    if (AngleIsNull(NormalizeAngle(double(r1.Angle) - double(r2.Angle))))
        return true;
    MessageError(QString::fromUtf8(message));
    return false;
}

bool AxisParallelIntersect(const TMapRectF& r1, const TMapRectF& r2)
{
    return r2.P2.X >= r1.P1.X && r2.P1.X <= r1.P2.X && r2.P2.Y >= r1.P1.Y && r2.P1.Y <= r1.P2.Y;
}

double Round3(double v)
{
    return std::nearbyint(v * 1000) / 1000;
}

} // namespace

TMapRectF MakeRectF(const TMapCoordF& p, float angle)
{
    return {p, p, angle};
}

// The midpoint of the diagonal, which is the centre at any angle, so no turning is needed.
TMapCoordF RectCentre(const TMapRectF& r)
{
    return {(r.P1.Y + r.P2.Y) / 2, (r.P1.X + r.P2.X) / 2};
}

TMapCoordF RectCentre(const TAbscissa& r)
{
    return {(r.P1.Y + r.P2.Y) / 2, (r.P1.X + r.P2.X) / 2};
}

// The angle is not looked at: CoordsRect and LinesRect start from a null rectangle that already
// carries the angle wanted for the result.
bool RectFIsNull(const TMapRectF& r)
{
    return r.P1.IsNull() && r.P2.IsNull();
}

bool RectFNotNull(const TMapRectF& r)
{
    return !RectFIsNull(r);
}

bool RectIIsNull(const TMapRectI& r)
{
    return r.P1.IsNull() && r.P2.IsNull();
}

// Turns both corners about c, so a c other than the rectangle's own centre also moves the
// rectangle.
TMapRectF RotateRect(const TMapRectF& r, const TMapCoordF& c, double newAngle)
{
    const double turn = newAngle - r.Angle;
    if (AngleIsNull(turn))
        return r;
    return {RotateAbout(r.P1, c, turn), RotateAbout(r.P2, c, turn), static_cast<float>(newAngle)};
}

TMapRectF RotateRectToAngle(const TMapRectF& r, double newAngle)
{
    return RotateRect(r, RectCentre(r), newAngle);
}

// The corners' difference gives a side only at angle 0. A 2 by 2 square turned by 45 degrees has
// its diagonal along an axis, so its raw differences would be 0 and about 2.83.
double RectSizeY(const TMapRectF& r)
{
    const TMapRectF q = RotateRect(r, RectCentre(r), 0);
    return std::fabs(q.P2.Y - q.P1.Y);
}

double RectSizeX(const TMapRectF& r)
{
    const TMapRectF q = RotateRect(r, RectCentre(r), 0);
    return std::fabs(q.P2.X - q.P1.X);
}

std::array<TMapCoordF, 4> MapRectToCoords(const TMapRectF& r)
{
    const TTransformation t = RectFrame(r);
    // The corners go round the border, so neighbours in the array share a side.
    return {t.T(-0.5, -0.5), t.T(0.5, -0.5), t.T(0.5, 0.5), t.T(-0.5, 0.5)};
}

// Grows the rectangle within its own axes and keeps its angle. A null point adds nothing, and a
// null rectangle becomes the point itself. Relies on P1 holding the smaller values in the
// rectangle's frame.
TMapRectF ExtendRectByCoord(const TMapRectF& r, const TMapCoordF& p)
{
    if (p.IsNull())
        return r;
    if (RectFIsNull(r))
        return {p, p, r.Angle};
    if (AngleIsNull(r.Angle))
        return {{std::min(r.P1.Y, p.Y), std::min(r.P1.X, p.X)}, {std::max(r.P2.Y, p.Y), std::max(r.P2.X, p.X)},
                r.Angle};
    TTransformation t;
    t.Rotation(RectCentre(r), -r.Angle);
    // Both directions come from the one centre taken before growing; the centre of the grown
    // rectangle would turn the corners back to the wrong place.
    TTransformation back = t;
    back.Inversion();
    const TMapCoordF tp = t.T(p), t1 = t.T(r.P1), t2 = t.T(r.P2);
    return {back.T(std::min(tp.Y, t1.Y), std::min(tp.X, t1.X)), back.T(std::max(tp.Y, t2.Y), std::max(tp.X, t2.X)),
            r.Angle};
}

// The result keeps the angle of r1. Adding the four corners of r2, not just P1 and P2, encloses it
// even when its angle differs.
TMapRectF UnionRectF(const TMapRectF& r1, const TMapRectF& r2)
{
    if (RectFIsNull(r2))
        return r1;
    TMapRectF r = r1;
    for (const TMapCoordF& p : MapRectToCoords(r2))
        r = ExtendRectByCoord(r, p);
    return r;
}

TMapRectI UnionRectI(const TMapRectI& r1, const TMapRectI& r2)
{
    if (RectIIsNull(r1))
        return r2;
    // Compared as the signed millimetres CoordIToF reads them: a corner
    // below zero is the smaller one.
    const auto lo = [](uint32_t a, uint32_t b) { return int32_t(a) <= int32_t(b) ? a : b; };
    // A stored 4294967295 reads as -1, so against 5 it is the lower value, where an unsigned
    // comparison would make it the higher.
    const auto hi = [](uint32_t a, uint32_t b) { return int32_t(a) >= int32_t(b) ? a : b; };
    return {{lo(r1.P1.Y, r2.P1.Y), lo(r1.P1.X, r2.P1.X)}, {hi(r1.P2.Y, r2.P2.Y), hi(r1.P2.X, r2.P2.X)}};
}

TMapRectF CoordsRect(const TDynCoordFArray& line, float angle)
{
    TMapRectF r = MakeRectF(TMapCoordF(), angle);
    if (!AngleIsNull(angle)) {
        for (const TMapCoordF& p : line)
            r = ExtendRectByCoord(r, p);
        return r;
    }
    // Unturned, as nearly every rectangle asked for while drawing: the least
    // and the greatest of the points that are not null, as extending the
    // rectangle point by point gives them.
    bool any = false;
    for (const TMapCoordF& p : line) {
        if (p.IsNull())
            continue;
        if (!any) {
            r.P1 = r.P2 = p;
            any = true;
            continue;
        }
        r.P1 = {std::min(r.P1.Y, p.Y), std::min(r.P1.X, p.X)};
        r.P2 = {std::max(r.P2.Y, p.Y), std::max(r.P2.X, p.X)};
    }
    return r;
}

// A line without points yields a null rectangle, which UnionRectF skips, so it does not pull the
// bounds towards zero.
TMapRectF LinesRect(const TLines& lines, float angle)
{
    TMapRectF r = MakeRectF(TMapCoordF(), angle);
    for (const TDynCoordFArray& l : lines)
        r = UnionRectF(r, CoordsRect(l, angle));
    return r;
}

bool CoordInRect(const TMapCoordF& p, const TMapRectF& r)
{
    TMapCoordF q = p, a = r.P1, b = r.P2;
    if (!AngleIsNull(r.Angle)) {
        // Turning the corners about p leaves p where it is, so q needs no turning.
        a = RotateAbout(a, p, -r.Angle);
        b = RotateAbout(b, p, -r.Angle);
    }
    // The margin makes points on the border count as inside despite rounding: with a.X = 10, a q.X
    // of 9.99995 still passes.
    constexpr double m = 0.0001;
    return a.X - m < q.X && q.X < b.X + m && a.Y - m < q.Y && q.Y < b.Y + m;
}

bool RectIntersect(const TMapRectF& r1, const TMapRectF& r2)
{
    if (!SameAngle(r1, r2, "RectIntersect: nelze testovat pro různě natočené meze"))
        return false;
    if (AngleIsNull(r1.Angle))
        return AxisParallelIntersect(r1, r2);
    // Both are turned about the same point, the centre of r2, which keeps their position relative
    // to each other. Turning each about its own centre would shift them apart or together.
    return AxisParallelIntersect(RotateRect(r1, RectCentre(r2), 0), RotateRectToAngle(r2, 0));
}

// Works only at angle 0. Rectangles that merely touch do intersect, and give a result of zero
// width or height; separate ones give the default rectangle.
TMapRectF GetRectIntersection(const TMapRectF& r1, const TMapRectF& r2)
{
    if (!AngleIsNull(r1.Angle)) {
        MessageError(QStringLiteral("GetRectIntersection: not AngleIsNull(Rect1.Angle)"));
        return {};
    }
    if (!AngleIsNull(r2.Angle)) {
        MessageError(QStringLiteral("GetRectIntersection: not AngleIsNull(Rect2.Angle)"));
        return {};
    }
    if (!RectIntersect(r1, r2))
        return {};
    return {{std::max(r1.P1.Y, r2.P1.Y), std::max(r1.P1.X, r2.P1.X)},
            {std::min(r1.P2.Y, r2.P2.Y), std::min(r1.P2.X, r2.P2.X)},
            0};
}

bool RectInRect(const TMapRectF& r1, const TMapRectF& r2)
{
    if (!SameAngle(r1, r2, "RectInRect: nelze testovat pro různě natočené meze"))
        return false;
    TMapRectF a = r1, b = r2;
    if (!AngleIsNull(r1.Angle)) {
        a = RotateRect(r1, RectCentre(r2), 0);
        b = RotateRectToAngle(r2, 0);
    }
    // With both at angle 0, two opposite corners inside mean the whole rectangle is inside, within
    // the margin of CoordInRect.
    return CoordInRect(a.P1, b) && CoordInRect(a.P2, b);
}

// Moves each side outwards by the given amount, so the sizes grow by twice dY and dX: at angle 0,
// Y from 0 to 10 with dY = 2 becomes -2 to 12. Negative amounts shrink.
TMapRectF InflateRectF(const TMapRectF& r, double dY, double dX)
{
    const double c = std::cos(r.Angle), s = std::sin(r.Angle);
    // Rot(Angle) of (dX, dY), as an offset (Y, X).
    const TMapCoordF d(dX * s + dY * c, dX * c - dY * s);
    return {r.P1 - d, r.P2 + d, r.Angle};
}

TMapCoordF RectBorderPoint(const TMapRectF& r, const TMapCoordF& p)
{
    const TMapCoordF c = RectCentre(r);
    const TMapCoordF a = RotateAbout(r.P1, c, -r.Angle), b = RotateAbout(r.P2, c, -r.Angle);
    const TMapCoordF q = RotateAbout(p, c, -r.Angle);
    const double dY = q.Y - c.Y, dX = q.X - c.X;
    // Past this test at least one offset is not zero, so t below gets a finite value.
    if (dY == 0 && dX == 0)
        return c;
    // The ray leaves the box at the nearer of its two pairs of sides.
    double t = std::numeric_limits<double>::infinity();
    if (dY != 0)
        t = std::min(t, std::fabs(b.Y - a.Y) / 2 / std::fabs(dY));
    if (dX != 0)
        t = std::min(t, std::fabs(b.X - a.X) / 2 / std::fabs(dX));
    // With half sizes 5 in Y and 10 in X and an offset of (10, 10), t is the smaller of 0.5 and 1,
    // giving (5, 5). For p inside, t exceeds 1 and the point moves out to the border.
    return RotateAbout(TMapCoordF(c.Y + dY * t, c.X + dX * t), c, r.Angle);
}

TMapRectF ScaleRectF(const TMapRectF& r, double k)
{
    // Written as a negation so that a NaN factor is turned away along with zero and negative ones.
    if (!(k > 0))
        return {};
    const TMapCoordF c = RectCentre(r);
    const double d = k * CoordDistance(c, r.P1);
    return {CoordFromAbscissa(c, r.P1, d, 0), CoordFromAbscissa(c, r.P1, -d, 0), r.Angle};
}

// At angle 0, swapping coordinates between P1 and P2 gives the other two corners. A square of side
// 2 turned by 45 degrees gets bounds of side about 2.83.
TMapRectF GetRectBounds(const TMapRectF& r)
{
    if (AngleIsNull(r.Angle))
        return r;
    const TMapCoordF c = RectCentre(r);
    const TMapCoordF p1 = RotateAbout(r.P1, c, -r.Angle), p2 = RotateAbout(r.P2, c, -r.Angle);
    const TMapCoordF corners[4] = {p1, p2, TMapCoordF(p1.Y, p2.X), TMapCoordF(p2.Y, p1.X)};
    TMapRectF b;
    for (int i = 0; i < 4; ++i) {
        const TMapCoordF q = RotateAbout(corners[i], c, r.Angle);
        // The first corner starts the bounds, so a corner at zero counts like the others, unlike
        // in ExtendRectByCoord.
        if (i == 0) {
            b.P1 = b.P2 = q;
            continue;
        }
        b.P1 = {std::min(b.P1.Y, q.Y), std::min(b.P1.X, q.X)};
        b.P2 = {std::max(b.P2.Y, q.Y), std::max(b.P2.X, q.X)};
    }
    b.Angle = 0;
    return b;
}

// Carries the unit square through the rectangle's frame and then tran. The new angle is the
// direction of one transformed side, so it follows whatever turning tran contains.
TMapRectF TransformRect(const TMapRectF& r, const TTransformation& tran)
{
    TTransformation t = RectFrame(r);
    t.Product(tran);
    const TMapCoordF p1 = t.T(-0.5, -0.5);
    return {p1, t.T(0.5, 0.5), DirectionAngle(p1, t.T(-0.5, 0.5), true)};
}

// Points inside keep their place; points outside move towards the centre until they meet the
// border.
TMapCoordF ClipCoordToRect(const TMapRectF& r, const TMapCoordF& p)
{
    TTransformation t;
    t.Move(-RectCentre(r));
    t.Rotation(TMapCoordF(), -r.Angle);
    TMapCoordF q = t.T(p);
    // The centre is now the origin, so a is at most 0 and b at least 0. A coordinate beyond a
    // limit is therefore never 0, and the divisions below are defined.
    const TMapCoordF a = t.T(r.P1), b = t.T(r.P2);
    // Scaling keeps the direction from the centre.
    if (a.Y > q.Y)
        q = q.Scale(a.Y / q.Y);
    if (a.X > q.X)
        q = q.Scale(a.X / q.X);
    // Each factor lies between 0 and 1, so a later scaling keeps the limits already met. With b =
    // (5, 10), the point (10, 40) becomes (5, 20) and then (2.5, 10).
    if (b.Y < q.Y)
        q = q.Scale(b.Y / q.Y);
    if (b.X < q.X)
        q = q.Scale(b.X / q.X);
    t.Inversion();
    return t.T(q);
}

TMapRectF RoundRectCoords(const TMapRectF& r)
{
    return {{Round3(r.P1.Y), Round3(r.P1.X)}, {Round3(r.P2.Y), Round3(r.P2.X)}, r.Angle};
}

TAbscissa RoundRectCoords(const TAbscissa& r)
{
    return {{Round3(r.P1.Y), Round3(r.P1.X)}, {Round3(r.P2.Y), Round3(r.P2.X)}};
}
