/*
 * Derives new geometry from polylines and contours: parallels and bands, clipped and merged
 * shapes, places for symbols, labels and station marks, and sampled curves. Offsets thin their
 * input first and then build the corners with OffsetVertex. Rectangle clipping goes through the
 * half-planes of EachHalfPlane, each pass working on the result of the one before. The placing
 * functions hand position and angle to a callback instead of returning them.
 */
#include "kernel/base/PolylineBuild.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/Polyline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr float BandMinAngle = 0.2617994f;                       // 15 degrees
constexpr double StraightTolerance = 0.26179938779914943656;   // 15 degrees

// The parallel corner at V between the shifted legs P-V and V-N: one miter
// point, or two points where the turn is sharper than MinAngle.
void OffsetVertex(TDynCoordFArray& out, const TMapCoordF& p, const TMapCoordF& v, const TMapCoordF& n, double d,
                  float minAngle)
{
    // Both legs are shifted by d to the same side; b and e look back along their leg, so their
    // sign is turned. a-b is the shifted P-V, c-e the shifted V-N.
    const TMapCoordF a = CoordFromAbscissa(p, v, 0, d), b = CoordFromAbscissa(v, p, 0, -d);
    const TMapCoordF c = CoordFromAbscissa(v, n, 0, d), e = CoordFromAbscissa(n, v, 0, -d);
    const double theta = NormalizeAngle(AngleOf3Points(p, v, n, true));
    // The miter point lies d / sin(theta / 2) from V: 1.4 d at 90 degrees but 11.5 d at 10
    // degrees. Past the limit, b and c cut the corner off instead.
    if (minAngle < theta && theta < 2 * Pi - minAngle) {
        const TMapCoordF x = StraightLinesIntersection({a, b}, {c, e});
        // Parallel shifted legs leave the slot to the next point.
        if (x.NotNull())
            out.append(x);
    } else {
        out.append(b);
        out.append(c);
    }
}

// One half-plane pass of the line clipping: each line of two points or
// more gives the runs of it on the inner side, a crossing point ending a run
// that leaves and beginning one that enters.
template <typename Inside, typename Cross>
void ClipPass(const TFlatLines& in, TFlatLines& out, Inside inside, Cross cross)
{
    out.Clear();
    const auto close = [&out]() {
        if (out.Points.size() > (out.Ends.empty() ? 0 : out.Ends.back()))
            out.Ends.push_back(out.Points.size());
    };
    for (size_t l = 0; l < in.Count(); ++l) {
        const size_t begin = in.Begin(l), n = in.Ends[l] - begin;
        if (n <= 1)
            continue;
        const TMapCoordF* part = in.Points.data() + begin;
        close();
        // Each segment gives its start point when that is inside; its end is left to the next
        // segment, and the line's last point follows after the loop. For X >= 0, a line with X of
        // -5, 5, -5 gives one run with 0, 5, 0.
        for (size_t i = 0; i + 1 < n; ++i) {
            const TMapCoordF &a = part[i], &b = part[i + 1];
            const bool ia = inside(a), ib = inside(b);
            if (ia) {
                out.Points.push_back(a);
                if (!ib)
                    out.Points.push_back(cross(a, b));
            } else if (ib) {
                close();
                out.Points.push_back(cross(a, b));
            }
        }
        if (inside(part[n - 1]))
            out.Points.push_back(part[n - 1]);
    }
    close();
}

// One half-plane pass of the polygon clipping (Sutherland-Hodgman).
template <typename Inside, typename Cross>
TDynCoordFArray AreaPass(const TDynCoordFArray& c, Inside inside, Cross cross)
{
    if (c.size() <= 1)
        return c;
    TDynCoordFArray out;
    out.reserve(c.size() * 2);
    // The edge from the last point back to the first is clipped too. Parts of a concave contour
    // that the border separates stay in one ring, linked by edges along the border.
    for (qsizetype i = 0; i < c.size(); ++i) {
        const TMapCoordF &a = c[i], &b = c[(i + 1) % c.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia)
            out.append(a);
        if (ia != ib)
            out.append(cross(a, b));
    }
    return out;
}

TMapCoordF CrossX(const TMapCoordF& a, const TMapCoordF& b, double c)
{
    // The ends lie on different sides of the border, so the divisor is not 0. X is set rather than
    // computed, which puts the point exactly on the border: from Y 0, X 0 to Y 10, X 20 the border
    // X = 5 gives Y 2.5.
    return {a.Y + (b.Y - a.Y) * (c - a.X) / (b.X - a.X), c};
}

TMapCoordF CrossY(const TMapCoordF& a, const TMapCoordF& b, double c)
{
    return {c, a.X + (b.X - a.X) * (c - a.Y) / (b.Y - a.Y)};
}

// The four half-planes of a rectangle in clipping order, each as its test of
// the inner side and its crossing point of a segment.
template <typename Visit>
void EachHalfPlane(const TMapRectF& r, Visit visit)
{
    // P1 has to hold the lower and P2 the upper bounds, or no point passes all tests; points on
    // the border count as inner. ClipFlatLinesToRect relies on an even number of visits to end in
    // the right array.
    visit([&](const TMapCoordF& p) { return p.X >= r.P1.X; },
          [&](const TMapCoordF& a, const TMapCoordF& b) { return CrossX(a, b, r.P1.X); });
    visit([&](const TMapCoordF& p) { return p.Y >= r.P1.Y; },
          [&](const TMapCoordF& a, const TMapCoordF& b) { return CrossY(a, b, r.P1.Y); });
    visit([&](const TMapCoordF& p) { return p.X <= r.P2.X; },
          [&](const TMapCoordF& a, const TMapCoordF& b) { return CrossX(a, b, r.P2.X); });
    visit([&](const TMapCoordF& p) { return p.Y <= r.P2.Y; },
          [&](const TMapCoordF& a, const TMapCoordF& b) { return CrossY(a, b, r.P2.Y); });
}

template <typename Pass, typename T>
T ClipToRect(const T& in, const TMapRectF& r, Pass pass)
{
    T w = in;
    EachHalfPlane(r, [&](auto inside, auto cross) { w = pass(w, inside, cross); });
    return w;
}

TDynCoordFArray Rotated(const TDynCoordFArray& a, qsizetype start)
{
    TDynCoordFArray r = a.mid(start);
    r.append(a.mid(0, start));
    return r;
}

// Expects a[ia] and b[ib] to be the shared vertex V and the points before them the shared
// neighbour P. V x y P and V s t P give V x y P t s V: the edge P-V is gone, and V stands at both
// ends until the ReduceArea in MergeAreas drops the repeat.
TDynCoordFArray JoinRings(const TDynCoordFArray& a, const TDynCoordFArray& b, qsizetype ia, qsizetype ib)
{
    return JoinCoords(Rotated(a, ia), ReverseCoords(Rotated(b, ib)));
}

// Finds two contours that share a vertex with a shared neighbour and joins them.
bool MergeOnce(TLines& w)
{
    for (qsizetype i = 0; i < w.size(); ++i) {
        for (qsizetype p = i + 1; p < w.size(); ++p) {
            const TDynCoordFArray &ci = w[i], &cp = w[p];
            const qsizetype ni = ci.size(), np = cp.size();
            for (qsizetype j = 0; j < ni; ++j) {
                for (qsizetype k = 0; k < np; ++k) {
                    if (ci[j] != cp[k])
                        continue;
                    const TMapCoordF &pj = ci[(j + ni - 1) % ni], &nj = ci[(j + 1) % ni];
                    const TMapCoordF &pk = cp[(k + np - 1) % np], &nk = cp[(k + 1) % np];
                    TDynCoordFArray merged;
                    // Reversing a ring swaps previous and next and moves index k to np - k - 1,
                    // for example 1 to 2 among four points. Each case thus reaches the arrangement
                    // JoinRings expects.
                    if (pj == pk)
                        merged = JoinRings(ci, cp, j, k);
                    else if (pj == nk)
                        merged = JoinRings(ci, ReverseCoords(cp), j, np - k - 1);
                    else if (nj == pk)
                        merged = JoinRings(ReverseCoords(ci), cp, ni - j - 1, k);
                    else if (nj == nk)
                        merged = JoinRings(ReverseCoords(ci), ReverseCoords(cp), ni - j - 1, np - k - 1);
                    else
                        continue;
                    // ci and cp refer into w, so merged is complete before w changes. The removal
                    // shifts later contours, hence the return after a single merge.
                    w[i] = merged;
                    w.remove(p);
                    return true;
                }
            }
        }
    }
    return false;
}

TLines DropSmall(const TLines& contours, qsizetype minPoints)
{
    TLines r;
    for (const TDynCoordFArray& c : contours)
        if (c.size() >= minPoints)
            r.append(c);
    return r;
}

// Number of parts for a spacing; what is no sensible spacing gives one part.
double Parts(double length, double spacing)
{
    // A spacing of 0 gives infinity or NaN and a negative one a negative count; these become 0,
    // from which the callers still make one part or sample.
    const double n = length / spacing;
    return std::isfinite(n) && n >= 0 ? n : 0;
}

} // namespace

TDynCoordFArray OffsetLine(const TDynCoordFArray& line, double distance, float minAngle)
{
    // Thinning also removes repeated points, whose legs would have no direction. A distance near 0
    // therefore returns the thinned line, not the original one.
    const TDynCoordFArray w = ReduceLine(line, 0.01);
    if (w.size() < 2)
        return {};
    if (std::fabs(distance) < 0.0001)
        return w;
    // A closed line has no free ends, so OffsetArea builds its corners cyclically and the closing
    // point is added again.
    if (w.first() == w.last())
        return CloseCoords(OffsetArea(line, distance, minAngle));
    const qsizetype n = w.size();
    TDynCoordFArray r;
    r.reserve(2 * n + 4);
    r.append(CoordFromAbscissa(w[0], w[1], 0, distance));
    for (qsizetype f = 1; f + 1 < n; ++f)
        OffsetVertex(r, w[f - 1], w[f], w[f + 1], distance, minAngle);
    r.append(CoordFromAbscissa(w[n - 1], w[n - 2], 0, -distance));
    return r;
}

TDynCoordFArray OffsetArea(const TDynCoordFArray& contour, double distance, float minAngle)
{
    const TDynCoordFArray w = ReduceArea(contour, 0.01);
    if (w.size() < 2)
        return {};
    if (std::fabs(distance) < 0.0001)
        return w;
    const qsizetype n = w.size();
    TDynCoordFArray r;
    r.reserve(2 * n);
    for (qsizetype e = 0; e < n; ++e)
        OffsetVertex(r, w[(e + n - 1) % n], w[e], w[(e + 1) % n], distance, minAngle);
    return r;
}

TDynCoordFArray OffsetBand(const TDynCoordFArray& line, double distance1, double distance2)
{
    if (line.size() < 2)
        return {};
    // Goes out along one parallel and back along the other: a straight line of length 10 with
    // distances 2 and -2 gives the four corners of a 10 by 4 rectangle, without a closing point.
    return JoinCoords(OffsetLine(line, distance1, BandMinAngle), ReverseCoords(OffsetLine(line, distance2, BandMinAngle)));
}

TLines ClipLineToRect(const TDynCoordFArray& line, const TMapRectF& rect)
{
    return ClipLinesToRect(TLines{line}, rect);
}

// Scratch must be another object than Lines, as each pass clears its target before it reads the
// source; its old contents are lost.
void ClipFlatLinesToRect(TFlatLines& Lines, const TMapRectF& r, TFlatLines& Scratch)
{
    // Four passes, from one array to the other and back: the result ends
    // in Lines.
    TFlatLines* from = &Lines;
    TFlatLines* to = &Scratch;
    EachHalfPlane(r, [&](auto inside, auto cross) {
        ClipPass(*from, *to, inside, cross);
        std::swap(from, to);
    });
}

TLines ClipLinesToRect(const TLines& lines, const TMapRectF& rect)
{
    TFlatLines flat, scratch;
    for (const TDynCoordFArray& line : lines)
        flat.Append(line.constData(), size_t(line.size()));
    ClipFlatLinesToRect(flat, rect, scratch);
    TLines r;
    r.reserve(qsizetype(flat.Count()));
    for (size_t l = 0; l < flat.Count(); ++l)
        r.append(TDynCoordFArray(flat.Points.begin() + qsizetype(flat.Begin(l)), flat.Points.begin() + qsizetype(flat.Ends[l])));
    return r;
}

TDynCoordFArray ClipAreaToRect(const TDynCoordFArray& contour, const TMapRectF& rect)
{
    return ClipToRect(contour, rect, [](const TDynCoordFArray& in, auto inside, auto cross) {
        return AreaPass(in, inside, cross);
    });
}

TLines ClipAreasToRect(const TLines& contours, const TMapRectF& rect)
{
    TLines r;
    for (const TDynCoordFArray& c : contours) {
        const TDynCoordFArray clipped = ClipAreaToRect(c, rect);
        if (clipped.size() > 2)
            r.append(clipped);
    }
    return r;
}

TLines ClipLinesByLine(const TLines& lines, const TMapCoordF& a, const TMapCoordF& b)
{
    constexpr double keep = 0.000001;
    TLines out;
    // Continues the last run when the piece starts at its end, which also links a new input line
    // that begins there; a null crossing drops the piece.
    const auto add = [&out](const TMapCoordF& f, const TMapCoordF& g) {
        if (f.IsNull() || g.IsNull())
            return;
        if (!out.isEmpty() && !out.last().isEmpty() && f == out.last().last())
            out.last().append(g);
        else
            out.append({f, g});
    };
    for (const TDynCoordFArray& line : lines) {
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            const TMapCoordF &p = line[i], &q = line[i + 1];
            const double sp = SignedDistanceToLine(p, a, b), sq = SignedDistanceToLine(q, a, b);
            // The side with negative distance is kept. Distances of -3 and 2 keep p up to the
            // crossing, 2 and -3 the crossing up to q; the small margin keeps segments that lie on
            // the line in spite of rounding.
            if (sp < keep)
                add(p, sq < keep ? q : StraightLinesIntersection({p, q}, {a, b}));
            else if (sq <= 0)
                add(StraightLinesIntersection({p, q}, {a, b}), q);
        }
    }
    return out;
}

TLines ClipAreasByLine(const TLines& contours, const TMapCoordF& a, const TMapCoordF& b)
{
    TLines out;
    for (const TDynCoordFArray& c : contours) {
        TDynCoordFArray r;
        r.reserve(2 * c.size() + 2);
        for (qsizetype i = 0; i < c.size(); ++i) {
            const TMapCoordF &v = c[i], &w = c[(i + 1) % c.size()];
            const double sv = SignedDistanceToLine(v, a, b), sw = SignedDistanceToLine(w, a, b);
            if (sv <= 0)
                r.append(v);
            // A point exactly on the line was added above; its distance 0 makes the product 0, so
            // no crossing repeats it.
            if (sv * sw < 0) {
                const TMapCoordF x = StraightLinesIntersection({v, w}, {a, b});
                if (x.NotNull())
                    r.append(x);
            }
        }
        out.append(r);
    }
    return DropSmall(out, 3);
}

TLines MergeAreas(const TLines& contours)
{
    TLines w;
    for (const TDynCoordFArray& c : contours) {
        const TDynCoordFArray r = RemoveDuplicateCoordsRing(c);
        if (r.size() > 2)
            w.append(r);
    }
    while (MergeOnce(w)) {
    }
    TLines out;
    for (const TDynCoordFArray& c : w) {
        // Zero-area spikes are left where contours shared more than one edge.
        const TDynCoordFArray r = ReduceArea(c, 0.0001);
        if (r.size() > 2)
            out.append(r);
    }
    return out;
}

double LinesOverlapLength(const TLines& a, const TLines& b)
{
    double sum = 0;
    for (const TDynCoordFArray& la : a)
        for (qsizetype i = 0; i + 1 < la.size(); ++i)
            for (const TDynCoordFArray& lb : b)
                for (qsizetype k = 0; k + 1 < lb.size(); ++k) {
                    TMapCoordF p, q;
                    // Results 2 and 3 contribute the distance from p to q. Segment pairs are
                    // summed one by one, so a stretch that two lines of b cover counts twice.
                    const int r = AbscissaeIntersection({la[i], la[i + 1]}, {lb[k], lb[k + 1]}, p, q);
                    if (r == 2 || r == 3)
                        sum += CoordDistance(p, q);
                }
    return sum;
}

void DistributeAlongLine(const TDynCoordFArray& line, const TPlacementCallback& callback, double spacing)
{
    const double l = PolylineLength(line);
    // Rounding takes the nearest whole count: length 9 at spacing 4 gives 2 parts with places at
    // 2.25 and 6.75. The cap keeps the conversion to int in range, and a line without length still
    // gets one place.
    const int n = std::max(1, int(std::min(std::nearbyint(Parts(l, spacing)), 1e9)));
    for (int k = 0; k < n; ++k) {
        const double d = (k + 0.5) * l / n;
        callback(PolylinePointAt(line, d, 0), float(PolylineAngleAt(line, d) - Pi));
    }
}

void DistributeAlongLines(const TLines& lines, int mode, const TPlacementCallback& callback, double spacing)
{
    if (mode != 1 && mode != 2)
        return;
    for (const TDynCoordFArray& line : lines) {
        const double l = PolylineLength(line);
        // Truncating and adding one keeps the parts within the spacing: length 9 at spacing 4
        // gives 3 places, at 1.5, 4.5 and 7.5.
        const int n = int(std::min(std::trunc(Parts(l, spacing)), 1e9)) + 1;
        for (int k = 0; k < n; ++k) {
            const double d = (k + 0.5) * l / n;
            const double angle = PolylineAngleAt(line, d);
            callback(PolylinePointAt(line, d, 0), float(mode == 1 ? angle + Pi : angle));
        }
    }
}

void LabelPlacesAlongLines(const TLines& lines, const TMeasuredPlacementCallback& callback, double spacing)
{
    for (const TDynCoordFArray& line : lines) {
        const double l = PolylineLength(line);
        const int n = int(std::min(std::trunc(Parts(l, spacing)), 1e9)) + 1;
        for (int k = 0; k < n; ++k) {
            const TDynCoordFArray part = n == 1 ? line : CutPolyline(line, k * l / n, (k + 1) * l / n);
            const double total = PolylineLength(part);
            double b = 0, r = 0, bestProduct = 0, bestPosition = 0, bestLength = 0;
            bool found = false;
            for (qsizetype i = 0; i + 1 < part.size(); ++i) {
                r += CoordDistance(part[i], part[i + 1]);
                const bool last = i + 2 >= part.size();
                // A bend of at most 15 degrees continues the run. Only neighbouring segments are
                // compared, so a gentle arc of many small bends is one run.
                if (!last && std::fabs(AngleOf3Points(part[i], part[i + 1], part[i + 2], true) - Pi) <= StraightTolerance)
                    continue;
                // A run across the middle of the part weighs 1.2 times. Runs of 10, 9 and 3 have
                // their middle at 11, inside the second, whose 10.8 beats 10: the label goes to
                // 14.5 with length 9.
                const double w = b < total / 2 && total / 2 < b + r ? 1.2 : 1;
                if (r * w > bestProduct) {
                    bestProduct = r * w;
                    bestPosition = b + r / 2;
                    bestLength = r;
                    found = true;
                }
                b += r;
                r = 0;
            }
            // A part without length has nowhere to put a label.
            if (found)
                callback(PolylinePointAt(part, bestPosition, 0), bestLength,
                         float(PolylineAngleAt(part, bestPosition) + Pi / 2));
        }
    }
}

void StationMarksAlongLine(const TDynCoordFArray& line, const TStationing& stationing,
                           const TMeasuredPlacementCallback& callback, double step)
{
    const double s1 = stationing.Stat1, s2 = stationing.Stat2;
    if (!(step > 0) || !std::isfinite(s1) || !std::isfinite(s2) || s1 == s2)
        return;
    const TDynCoordFArray w = stationing.Swap ? ReverseCoords(line) : line;
    const double l = PolylineLength(w);
    // Marks stand at whole multiples of step: stations 12 to 47 at step 10 give 20, 30 and 40. On
    // a line of length 70, station 20 lies at (20 - 12) / 35 * 70 = 16.
    const double first = std::trunc(s1 / step) + 1, last = std::trunc(s2 / step);
    for (double k = first; k <= last; ++k) {
        const double d = (k * step - s1) / (s2 - s1) * l;
        callback(PolylinePointAt(w, d, 0), k * step, float(PolylineAngleAt(w, d) + Pi));
    }
}

TMapCoordF BezierCoord(const TMapCoordF& p0, const TMapCoordF& p1, const TMapCoordF& p2, const TMapCoordF& p3,
                       double t)
{
    const auto axis = [t](double a0, double a1, double a2, double a3) {
        const double c = 3 * (a1 - a0), b = 3 * (a2 - a1) - c, a = a3 - a0 - c - b;
        return ((a * t + b) * t + c) * t + a0;
    };
    return {axis(p0.Y, p1.Y, p2.Y, p3.Y), axis(p0.X, p1.X, p2.X, p3.X)};
}

TDynCoordFArray BSplineToCoords(const TDynCoordFArray& line, double step)
{
    if (line.isEmpty() || step == 0)
        return {};
    const qsizetype n = line.size();
    TDynCoordFArray r;
    r.reserve(20);
    r.append(line.first());
    if (n >= 4) {
        // The curve runs from the second point to the last but one; the outer points set its end
        // directions and are joined by straight legs. Fewer than four points give just the first
        // and the last.
        for (qsizetype j = 1; j <= n - 3; ++j) {
            const TMapCoordF &a = line[j], &b = line[j + 1];
            const double l = CoordDistance(a, b);
            // A span without length has no direction to sample along.
            if (l == 0)
                continue;
            const double f = 0.33 * l;
            const TMapCoordF c1 = j == 1 ? CoordFromAbscissa(line[1], line[0], -f, 0)
                                         : a + UnitVector(line[j - 1], line[j + 1]).Scale(f);
            const TMapCoordF c2 = j == n - 3 ? CoordFromAbscissa(line[n - 2], line[n - 1], -f, 0)
                                             : b - UnitVector(line[j], line[j + 2]).Scale(f);
            const double samples = std::trunc(Parts(l, step));
            // Samples start at the span's first point and need not reach its end: l 10 and step 4
            // give t of 0, 0.4 and 0.8. The end comes from the next span or the append after the
            // loop.
            for (double c = 0; c <= samples; ++c)
                r.append(BezierCoord(a, c1, c2, b, c * step / l));
        }
        r.append(line[n - 2]);
    }
    r.append(line.last());
    return r;
}

TDynCoordFArray CurveToCoords(const TDynCoordFArray& line, double step)
{
    const qsizetype n = line.size();
    // Fewer than three points cannot be a curve element.
    if (n < 3 || step == 0)
        return {};
    TDynCoordFArray r;
    r.reserve(20);
    r.append(line[2]);
    const auto u = [&line](qsizetype i) { return UnitVector(line[i], line[i + 1]); };
    const auto tangent = [&](qsizetype a) {
        // Each direction is weighted by the change of direction on the other side, so a straight
        // run keeps its own: w2 = 0 leaves just u(a - 1). Where neither side bends, the mean
        // avoids dividing by 0.
        const double w1 = CoordDistance(u(a + 1), u(a)), w2 = CoordDistance(u(a - 1), u(a - 2));
        if (w1 + w2 <= 0.0001)
            return (u(a - 1) + u(a)).Scale(0.5);
        return (u(a - 1).Scale(w1) + u(a).Scale(w2)).Scale(1 / (w1 + w2));
    };
    // The tangents read two points to either side, so the curve spans line[2] to line[n - 3] and
    // needs six points; three to five give line[2] alone.
    for (qsizetype i = 2; i <= n - 4; ++i) {
        const TMapCoordF &p = line[i], &q = line[i + 1];
        const double l = CoordDistance(p, q);
        if (l < 0.0001)
            continue;
        const TMapCoordF t0 = tangent(i), t1 = tangent(i + 1);
        const TMapCoordF delta = (q - p).Scale(1 / l);
        const TMapCoordF c2 = (delta.Scale(3) - t0.Scale(2) - t1).Scale(1 / l);
        const TMapCoordF c3 = (t0 + t1 - delta.Scale(2)).Scale(1 / (l * l));
        const double m = std::trunc(Parts(l, step));
        // Starts at 1 because the previous span or the first append supplied p, and ends on q at s
        // = l. With l 10 and step 4 the samples lie at 3.33, 6.67 and 10.
        for (double k = 1; k <= m + 1; ++k) {
            const double s = l * k / (m + 1);
            r.append(p + t0.Scale(s) + c2.Scale(s * s) + c3.Scale(s * s * s));
        }
    }
    return r;
}
