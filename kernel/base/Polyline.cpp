/*
 * Edits, measures, cuts, joins, thins and compares polylines held as plain arrays of points.
 * AddCoord, InsertCoord, DeleteCoord, AddLine and DeleteLine change the array passed to them; the
 * other functions leave their input alone and return a result. Stations are lengths summed from
 * the first point, and SegmentAt turns them into a segment for PolylinePointAt and
 * PolylineAngleAt. JoinCoords makes the joints of ChainLines and JoinLines, and Thin is the common
 * loop of ReduceLine and ReduceArea.
 */
#include "kernel/base/Polyline.h"

#include "kernel/base/Geometry.h"

#include <algorithm>
#include <cmath>

void AddCoord(TDynCoordFArray& line, const TMapCoordF& p)
{
    line.append(p);
}

void InsertCoord(TDynCoordFArray& line, qsizetype index, const TMapCoordF& p)
{
    // An index below 0 inserts at the front and one past the end appends: for three points, -1
    // acts as 0 and 9 as 3.
    line.insert(std::clamp<qsizetype>(index, 0, line.size()), p);
}

void DeleteCoord(TDynCoordFArray& line, qsizetype index)
{
    if (index >= 0 && index < line.size())
        line.remove(index);
}

TDynCoordFArray CoordFToArray(const TMapCoordF& p)
{
    return {p};
}

TDynCoordIArray CoordIToArray(const TMapCoordI& p)
{
    return {p};
}

TDynCoordFArray AbscissaToArray(const TMapCoordF& a, const TMapCoordF& b)
{
    return {a, b};
}

TDynCoordFArray CoordsToCoordArray(const TDynCoordFArray& points, bool close)
{
    TDynCoordFArray r = points;
    // A single point with close set comes back twice; CloseCoords, in contrast, adds nothing to
    // one point or to a closed ring.
    if (close && !r.isEmpty())
        r.append(r.first());
    return r;
}

TDynCoordFArray CoordsToCoordArray(std::initializer_list<TMapCoordF> points, bool close)
{
    return CoordsToCoordArray(TDynCoordFArray(points), close);
}

TDynCoordFArray DoublesToCoordArray(std::initializer_list<double> values, bool close)
{
    TDynCoordFArray r;
    const double* v = values.begin();
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        r.append(TMapCoordF(v[i], v[i + 1]));
    return CoordsToCoordArray(r, close);
}

TDynCoordFArray ReverseCoords(const TDynCoordFArray& line)
{
    TDynCoordFArray r(line.rbegin(), line.rend());
    return r;
}

TDynCoordFArray JoinCoords(const TDynCoordFArray& a, const TDynCoordFArray& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    TDynCoordFArray r;
    r.reserve(a.size() + b.size());
    r.append(a);
    // One point at most is dropped at the joint: {A, B} and {B, C} give {A, B, C}. A gap between
    // the arrays is bridged by the segment that results.
    r.append(a.last() == b.first() ? b.mid(1) : b);
    return r;
}

TDynCoordFArray RemoveDuplicateCoords(const TDynCoordFArray& line)
{
    TDynCoordFArray r;
    r.reserve(line.size());
    // Each point is compared with the last one kept, not with its predecessor in the input: along
    // one axis at 0, 0.00008 and 0.00016 the second goes and the third stays, being more than
    // 0.0001 from the first.
    for (const TMapCoordF& p : line)
        if (r.isEmpty() || !(p == r.last()))
            r.append(p);
    return r;
}

TDynCoordFArray RemoveDuplicateCoordsRing(const TDynCoordFArray& line)
{
    TDynCoordFArray r = RemoveDuplicateCoords(line);
    if (r.size() >= 2 && r.last() == r.first())
        r.removeLast();
    return r;
}

TDynCoordFArray CloseCoords(const TDynCoordFArray& line)
{
    TDynCoordFArray r = line;
    if (r.size() >= 2 && r.last() != r.first())
        r.append(r.first());
    return r;
}

TLines CloseLines(const TLines& lines)
{
    TLines r;
    r.reserve(lines.size());
    for (const TDynCoordFArray& l : lines)
        r.append(CloseCoords(l));
    return r;
}

TDynCoordFArray RoundCoords(const TDynCoordFArray& line)
{
    TDynCoordFArray r;
    r.reserve(line.size());
    for (const TMapCoordF& p : line)
        r.append(CoordIToF(CoordFToI(p)));
    return r;
}

TLines ConcatLines(const TLines& a, const TLines& b)
{
    TLines r = a;
    r.append(b);
    return r;
}

void AddLine(TLines& lines, const TDynCoordFArray& line)
{
    lines.append(line);
}

void DeleteLine(TLines& lines, qsizetype index)
{
    lines.remove(index);
}

TDynCoordFArray TransformCoords(const TDynCoordFArray& line, const TTransformation& tran)
{
    TDynCoordFArray r;
    r.reserve(line.size());
    for (const TMapCoordF& p : line)
        r.append(tran.T(p));
    return r;
}

TDynCoordFArray TransformCoordsI(const TDynCoordIArray& line, const TTransformation& tran)
{
    TDynCoordFArray r;
    r.reserve(line.size());
    for (const TMapCoordI& p : line)
        r.append(tran.T(CoordIToF(p)));
    return r;
}

TLines TransformLines(const TLines& lines, const TTransformation& tran)
{
    TLines r;
    r.reserve(lines.size());
    for (const TDynCoordFArray& l : lines)
        r.append(TransformCoords(l, tran));
    return r;
}

TLines TransformLinesI(const TLinesI& lines, const TTransformation& tran)
{
    TLines r;
    r.reserve(lines.size());
    for (const TDynCoordIArray& l : lines)
        r.append(TransformCoordsI(l, tran));
    return r;
}

double PolylineLength(const TDynCoordFArray& line)
{
    double s = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        s += CoordDistance(line[i - 1], line[i]);
    return s;
}

double LinesLength(const TLines& lines)
{
    double s = 0;
    for (const TDynCoordFArray& l : lines)
        s += PolylineLength(l);
    return s;
}

namespace {
// The segment that holds a station: the first whose end lies strictly beyond
// it, or the last one. Returns its index and the station of its start.
qsizetype SegmentAt(const TDynCoordFArray& line, double station, double& start)
{
    start = 0;
    // The loop stops before the last segment, which is thus the answer for stations at or past the
    // end; callers ensure the two points this needs. With segments of 10 and 10, station 10 falls
    // in the second, with start 10.
    const qsizetype last = line.size() - 2;
    for (qsizetype i = 0; i < last; ++i) {
        const double l = CoordDistance(line[i], line[i + 1]);
        if (start + l > station)
            return i;
        start += l;
    }
    return last;
}
} // namespace

TMapCoordF PolylinePointAt(const TDynCoordFArray& line, double station, double offset)
{
    if (line.size() < 2)
        return {};
    double s;
    const qsizetype i = SegmentAt(line, station, s);
    return CoordFromAbscissa(line[i], line[i + 1], station - s, offset);
}

float PolylineAngleAt(const TDynCoordFArray& line, double station)
{
    if (line.size() < 2)
        return 0;
    double s;
    const qsizetype i = SegmentAt(line, station, s);
    // At an inner vertex this is the direction of the segment that begins there, since SegmentAt
    // moves on when the station equals a segment's end.
    return DirectionAngle(line[i], line[i + 1], true);
}

double StationOnLine(const TMapCoordF& p, const TDynCoordFArray& line)
{
    double best = 1e300, result = 0, s = 0;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const TMapCoordF &a = line[i], &b = line[i + 1];
        const double l = CoordDistance(a, b);
        const double d = DistanceToAbscissa(p, a, b);
        if (d < best) {
            best = d;
            const double st = StationOnAbscissa(p, a, b);
            // The station on the segment is held within 0 to l before s is added: 4 along the
            // second of two segments of 10 gives 14. Of equally near segments the earlier wins,
            // and a line without segments gives 0.
            result = st < 0 ? s : st >= l ? s + l : s + st;
        }
        s += l;
    }
    return result;
}

TMapCoordF NearestCoordOnLine(const TDynCoordFArray& line, const TMapCoordF& p)
{
    if (line.isEmpty())
        return {};
    if (line.size() == 1)
        return line.first();
    double best = 1e32;
    TMapCoordF r;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const TMapCoordF n = NearestCoordOnAbscissa(p, line[i], line[i + 1]);
        const double d = CoordDistance(n, p);
        if (d < best) {
            best = d;
            r = n;
        }
    }
    return r;
}

TMapCoordF NearestCoordOnLines(const TLines& lines, const TMapCoordF& p)
{
    double best = 1e32;
    TMapCoordF r;
    for (const TDynCoordFArray& l : lines) {
        // An empty array has no point to offer; its null answer must not compete.
        if (l.isEmpty())
            continue;
        const TMapCoordF n = NearestCoordOnLine(l, p);
        const double d = CoordDistance(n, p);
        if (d < best) {
            best = d;
            r = n;
        }
    }
    return r;
}

double DistanceToLine(const TMapCoordF& p, const TDynCoordFArray& line)
{
    // Fewer than two points leave 1e300, so such a line never wins the minimum in DistanceToLines;
    // NearestCoordOnLine does answer for a single point.
    double best = 1e300;
    for (qsizetype i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, DistanceToAbscissa(p, line[i], line[i + 1]));
    return best;
}

double DistanceToLines(const TMapCoordF& p, const TLines& lines)
{
    double best = 1e300;
    for (const TDynCoordFArray& l : lines)
        best = std::min(best, DistanceToLine(p, l));
    return best;
}

TDynCoordFArray CutPolyline(const TDynCoordFArray& line, double from, double to)
{
    TDynCoordFArray r;
    if (line.size() < 2 || !(to > from))
        return r;
    // Both bounds are reduced by each segment's length and so stay relative to the segment at
    // hand. On segments of 10 and 10, the range 4 to 14 first gives the point at 4, then with -6
    // and 4 the vertex and the point 4 beyond it.
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const TMapCoordF &a = line[i], &b = line[i + 1];
        const double l = CoordDistance(a, b);
        if (from <= 0)
            r.append(a);
        else if (from < l)
            r.append(CoordFromAbscissa(a, b, from, 0));
        if (l > to) {
            r.append(CoordFromAbscissa(a, b, to, 0));
            return r;
        }
        from -= l;
        to -= l;
    }
    // Reached when the range runs to the end of the line or beyond; a range that begins there
    // leaves this one point.
    r.append(line.last());
    return r;
}

TDynCoordFArray PolylineSection(const TDynCoordFArray& line, double from, double to)
{
    TDynCoordFArray r;
    if (!(to > from))
        return r;
    double s = 0;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const TMapCoordF &a = line[i], &b = line[i + 1];
        const double l = CoordDistance(a, b);
        // Each segment touched gives both ends of its share, so inner vertices arrive twice and
        // are merged at the end: 4 to 14 on segments of 10 and 10 collects 4, 10, 10, 14. A range
        // past the end collects nothing, where CutPolyline gives the last point.
        if (from <= s + l && to > s) {
            r.append(CoordFromAbscissa(a, b, std::max(from, s) - s, 0));
            r.append(CoordFromAbscissa(a, b, std::min(to, s + l) - s, 0));
        }
        s += l;
    }
    return RemoveDuplicateCoords(r);
}

TDynCoordFArray ChainLines(const TLines& lines)
{
    TLines work;
    for (const TDynCoordFArray& l : lines)
        if (!l.isEmpty())
            work.append(l);
    if (work.isEmpty())
        return {};
    TDynCoordFArray r = work.takeFirst();
    // The chain keeps the first line's direction and grows only at its end, each time by the line
    // with the nearest end. If it ends at 0 and the nearest line runs from 9 to 2, that line is
    // reversed and added as 2 to 9. Equal distances keep the earlier line, and its first point
    // before its last.
    while (!work.isEmpty()) {
        double best = 0;
        qsizetype bestLine = -1;
        bool bestIsLast = false;
        for (qsizetype i = 0; i < work.size(); ++i) {
            const TDynCoordFArray& l = work[i];
            const double df = CoordDistance(l.first(), r.last());
            if (bestLine < 0 || df < best) {
                best = df;
                bestLine = i;
                bestIsLast = false;
            }
            // A one-point array has index 0 as its last point too.
            const double dl = CoordDistance(l.last(), r.last());
            if (l.size() > 1 && dl < best) {
                best = dl;
                bestLine = i;
                bestIsLast = true;
            }
        }
        TDynCoordFArray next = work.takeAt(bestLine);
        r = JoinCoords(r, bestIsLast ? ReverseCoords(next) : next);
    }
    return r;
}

TLines JoinLines(const TLines& lines)
{
    TLines work;
    for (const TDynCoordFArray& l : lines)
        if (!l.isEmpty())
            work.append(l);
    bool joined = true;
    // A merged line has new ends that may meet a line already passed, so passes repeat until one
    // joins nothing.
    while (joined) {
        joined = false;
        for (qsizetype j = work.size() - 2; j >= 0; --j) {
            for (qsizetype k = work.size() - 1; k > j; --k) {
                TDynCoordFArray& a = work[j];
                const TDynCoordFArray& b = work[k];
                // The four cases turn a and b so that the common point ends the first and begins
                // the second, and JoinCoords keeps it once. Either line may end up reversed.
                if (a.first() == b.first())
                    a = JoinCoords(ReverseCoords(a), b);
                else if (a.first() == b.last())
                    a = JoinCoords(ReverseCoords(a), ReverseCoords(b));
                else if (a.last() == b.first())
                    a = JoinCoords(a, b);
                else if (a.last() == b.last())
                    a = JoinCoords(a, ReverseCoords(b));
                else
                    continue;
                // b refers into work, so it is removed after the join; k lies above j, so j still
                // names the merged line.
                work.remove(k);
                joined = true;
                break;
            }
        }
    }
    return work;
}

namespace {
// Deletes, one at a time, the point of least measure below the tolerance
// until none is left; fewer than two points leave nothing.
template <typename Measure>
TDynCoordFArray Thin(TDynCoordFArray w, double tolerance, qsizetype first, qsizetype stopBefore, Measure measure)
{
    // The measures are taken anew after each removal, because losing a point changes the
    // neighbours of those beside it. Every round removes a point or returns, so the loop ends.
    for (;;) {
        const qsizetype n = w.size();
        if (n < 2)
            return {};
        qsizetype best = -1;
        double bestE = 0;
        for (qsizetype i = first; i < n - stopBefore; ++i) {
            const double e = measure(w, i);
            if (e < tolerance && (best < 0 || e < bestE)) {
                best = i;
                bestE = e;
            }
        }
        if (best < 0)
            return w;
        w.remove(best);
    }
}
} // namespace

TDynCoordFArray ReduceLine(const TDynCoordFArray& line, double tolerance)
{
    // Inner points only, measured by half their deviation from the chord.
    return Thin(RemoveDuplicateCoords(line), tolerance, 1, 1, [](const TDynCoordFArray& w, qsizetype i) {
        // The halving doubles the deviation allowed: at tolerance 0.01 a point 0.015 off measures
        // 0.0075 and goes, one 0.03 off measures 0.015 and stays.
        return DistanceToLineAbs(w[i], w[i - 1], w[i + 1]) / 2;
    });
}

TDynCoordFArray ReduceArea(const TDynCoordFArray& contour, double tolerance)
{
    // Every point with cyclic neighbours, measured by its corner triangle.
    return Thin(RemoveDuplicateCoordsRing(contour), tolerance, 0, 0, [](const TDynCoordFArray& w, qsizetype i) {
        const qsizetype n = w.size();
        const TMapCoordF& prev = w[(i + n - 1) % n];
        const TMapCoordF& next = w[(i + 1) % n];
        // The tolerance is an area here: neighbours 10 apart and a height of 0.001 give 0.005,
        // which goes at 0.01. No point is exempt, so the ring may start at another vertex
        // afterwards.
        return CoordDistance(prev, next) * DistanceToLineAbs(w[i], prev, next) / 2;
    });
}

bool SameCoords(const TDynCoordFArray& a, const TDynCoordFArray& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool SameLines(const TLines& a, const TLines& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!SameCoords(a[i], b[i]))
            return false;
    return true;
}

namespace {
// Values up to 0.0001 apart rank as equal: 5 and 5.00005 give 0, 5 and 5.001 give -1.
int CompareWithin(double a, double b)
{
    if (std::fabs(a - b) <= 0.0001)
        return 0;
    return a < b ? -1 : 1;
}
} // namespace

int CompareCoords(const TMapCoordF& a, const TMapCoordF& b)
{
    // Y decides, and X is consulted only when the Y values rank as equal.
    const int r = CompareWithin(a.Y, b.Y);
    return r != 0 ? r : CompareWithin(a.X, b.X);
}

int CompareCoordArrays(const TDynCoordFArray& a, const TDynCoordFArray& b)
{
    // The number of points ranks before their position, so two points far out come before three
    // near the origin.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (const int r = CompareCoords(a[i], b[i]))
            return r;
    return 0;
}

int CompareLines(const TLines& a, const TLines& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (const int r = CompareCoordArrays(a[i], b[i]))
            return r;
    return 0;
}
