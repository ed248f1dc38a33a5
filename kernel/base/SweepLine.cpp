/*
 * Answers questions about lines and areas (crossings, point in area, size, centre of gravity,
 * intersections) by cutting the plane into slabs at the distinct Y values of the vertices.
 * AddContour collects the contours, MakeSweep builds Slabs from them, and the queries only read
 * both. Edges name their vertices by contour and index, so MakeSweep must run again whenever
 * contours are added or InsertCrosses has put vertices in. Within a slab the edges are sorted
 * along its lower line, which lets the queries tell inside from outside by counting edges.
 */
#include "kernel/base/SweepLine.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/HeapSort.h"
#include "kernel/base/Polyline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Stands in for the infinite slope of an edge with equal Y at both ends and sorts it behind the
// other edges that share its X.
constexpr double HorizontalSlope = DBL_MAX;
const char* const OddEdges = "TSweepLine: Lichý počet hran při výpočtu výměry plochy";

// The run time's CompareValue with the default tolerance.
int CompareValue(double a, double b)
{
    // The tolerance follows the smaller magnitude but is at least 1e-12: near 1000000 it is
    // 0.000001, so 1000000 and 1000000.0000005 count as equal.
    const double eps = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
    if (std::fabs(a - b) <= eps)
        return 0;
    return a < b ? -1 : 1;
}

// The heap sort stays within bounds whatever the comparison, which the
// tolerant comparisons above need, since they are not transitive.
template <typename T, typename Less>
void HeapSortList(QList<T>& list, Less less)
{
    T* d = list.data();
    HeapSort(
        int(list.size()), [d](int i, int j) { std::swap(d[i], d[j]); },
        [d, &less](int i, int j) { return less(d[i], d[j]) ? -1 : less(d[j], d[i]) ? 1 : 0; });
}

bool EdgeLess(const TEdge& a, const TEdge& b)
{
    if (const int c = CompareValue(a.X, b.X))
        return c < 0;
    if (const int c = CompareValue(a.T, b.T))
        return c < 0;
    // On a full tie the higher contour number comes first. LineIntersect relies on this: its area
    // contours have the higher numbers and must be met before a line that runs along them.
    return a.ElmId > b.ElmId;
}

// Collects segments into polylines: a segment is appended to the first piece
// that ends in its start point, or starts a piece of its own. The ends of the
// pieces are kept in a grid of cells a tenth of a millimetre wide, so that the
// pieces that may end in a point are found without walking them all.
class TPieceCollector
{
public:
    void Add(const TMapCoordF& a, const TMapCoordF& b)
    {
        // The neighbouring cells are searched too, so that an end lying just across a cell border
        // is still compared. The lowest piece number wins, which makes the result independent of
        // the order in which the cells are visited.
        int found = -1;
        const auto [cy, cx] = Cell(a);
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dx = -1; dx <= 1; ++dx) {
                const auto it = FEnds.find(Key(cy + dy, cx + dx));
                if (it == FEnds.end())
                    continue;
                for (int piece : it->second)
                    if ((found < 0 || piece < found) && FPieces[piece].last() == a)
                        found = piece;
            }
        if (found < 0) {
            FPieces.append({a, b});
            Index(FPieces.size() - 1, b);
            return;
        }
        // The old end must leave the grid before the append changes last(), since its cell is
        // computed from that point.
        Unindex(found, FPieces[found].last());
        FPieces[found].append(b);
        Index(found, b);
    }
    const TLines& Pieces() const { return FPieces; }

private:
    static std::pair<int64_t, int64_t> Cell(const TMapCoordF& p)
    {
        const auto c = [](double v) {
            // Rounding down, not towards zero, keeps the cells equally wide around 0: 0.00005
            // falls in cell 0 and -0.00005 in cell -1.
            const double r = std::floor(v * 10000);
            // A number that is NaN or too large for int64_t goes to cell 0, because converting it
            // would be undefined.
            return std::fabs(r) < 9e18 ? static_cast<int64_t>(r) : int64_t(0);
        };
        return {c(p.Y), c(p.X)};
    }
    // Two cells may get the same key. That costs only additional comparisons, since Add compares
    // the points themselves.
    static uint64_t Key(int64_t y, int64_t x) { return uint64_t(y) * 0x9E3779B97F4A7C15ull ^ uint64_t(x); }
    void Index(int piece, const TMapCoordF& p)
    {
        const auto [y, x] = Cell(p);
        FEnds[Key(y, x)].push_back(piece);
    }
    void Unindex(int piece, const TMapCoordF& p)
    {
        const auto [y, x] = Cell(p);
        auto& v = FEnds[Key(y, x)];
        v.erase(std::remove(v.begin(), v.end(), piece), v.end());
    }

    TLines FPieces;
    std::unordered_map<uint64_t, std::vector<int>> FEnds{1024};
};

// Joins the pieces where they meet and drops what is too short to be a line
// (minPoints 2) or an area contour (minPoints 3).
TLines FinishPieces(const TLines& pieces, qsizetype minPoints)
{
    TLines r = JoinLines(pieces);
    // Runs backwards so that deleting a line does not shift those still to be visited.
    for (qsizetype i = r.size() - 1; i >= 0; --i) {
        r[i] = minPoints >= 3 ? RemoveDuplicateCoordsRing(r[i]) : RemoveDuplicateCoords(r[i]);
        if (r[i].size() < minPoints)
            DeleteLine(r, i);
    }
    return r;
}

// Whether a place inside A (a) and/or inside B (b) belongs to the result.
constexpr bool AreaOperatorTable[4][2][2] = {
    {{false, false}, {false, true}},   // iaoIntersection
    {{false, true}, {true, true}},     // iaoUnion
    {{false, false}, {true, false}},   // iaoDifferenceA
    {{false, true}, {false, false}},   // iaoDifferenceB
};

} // namespace

ISweepLinePtr NewSweepLine()
{
    return std::make_shared<TSweepLine>();
}

const TMapCoordF& TSweepLine::Vertex(int elm, int index) const
{
    // An edge kept from before a change of the contours may hold indices that no longer exist; it
    // raises here instead of reading outside the lists.
    if (elm < 0 || elm >= Contours.size() || index < 0 || index >= Contours[elm].size())
        throw ERangeError(QStringLiteral("Range check error"));
    return Contours[elm][index];
}

void TSweepLine::AddContour(const TLines& lines, bool closed)
{
    for (const TDynCoordFArray& line : lines) {
        TDynCoordFArray copy;
        // A closed contour of two points or fewer has no edges; its slot stays
        // empty and still counts for the indices of later contours.
        if (!closed || line.size() > 2) {
            copy.reserve(line.size());
            // FindCrossings rounds its points in the same way, so a crossing that falls on a
            // vertex can be recognised by comparing the two.
            for (const TMapCoordF& p : line)
                copy.append(RoundCoord(p));
        }
        Contours.append(copy);
        // Appended for empty slots too: ClosedFlags and Contours share their index.
        ClosedFlags.append(closed);
    }
}

// Finds the last slab whose Y is not above y by halving, which needs Slabs in ascending order.
// With slabs at 0, 10 and 20, y = 10 and y = 15 give 1, y = 20 gives 2, and y = 25 gives -1.
int TSweepLine::FindSlab(double y) const
{
    // NaN needs its own test, because it compares false with both bounds.
    if (Slabs.isEmpty() || y < Slabs.first().Y || y > Slabs.last().Y || std::isnan(y))
        return -1;
    int lo = 0, hi = Slabs.size() - 1;
    while (lo + 1 < hi) {
        const int mid = (lo + hi) / 2;
        if (Slabs[mid].Y == y)
            return mid;
        if (y >= Slabs[mid].Y)
            lo = mid;
        else
            hi = mid;
    }
    return y >= Slabs[hi].Y ? hi : lo;
}

// Rebuilds the slabs in three passes: the distinct Y values become slabs, each edge gets its range
// of slabs, and the edges are then entered with their X on each slab line and sorted.
void TSweepLine::MakeSweep()
{
    Slabs.clear();
    QList<double> ys;
    for (const TDynCoordFArray& c : Contours)
        for (const TMapCoordF& p : c)
            if (std::isfinite(p.Y) && std::isfinite(p.X))
                ys.append(p.Y);
    HeapSortList(ys, [](double a, double b) { return CompareValue(a, b) < 0; });
    Slabs.reserve(ys.size());
    // Only a strictly greater Y opens a slab, so vertices of equal Y share one and the list
    // ascends as FindSlab needs.
    for (double y : ys)
        if (Slabs.isEmpty() || y > Slabs.last().Y)
            Slabs.append(tActSegment{y, {}});
    if (Slabs.isEmpty())
        return;

    // Every edge with the slabs it stands in; counted first, so that each
    // slab's list is allocated once.
    struct Placed
    {
        TEdge edge;
        int first, last;
    };
    std::vector<Placed> placed;
    std::vector<int> counts(Slabs.size(), 0);
    for (int j = 0; j < Contours.size(); ++j) {
        const TDynCoordFArray& c = Contours[j];
        const int n = c.size();
        // A closed contour of 4 points has 4 edges, the last from point 3 back to 0; an open one
        // has 3. An empty open contour gives -1 and the loop does not run.
        const int edges = ClosedFlags[j] ? n : n - 1;
        for (int k = 0; k < edges; ++k) {
            TEdge e;
            e.ElmId = j;
            e.CoordAId = k;
            e.CoordBId = (k + 1) % n;
            // Marks the edge that returns to point 0, the only one whose indices are not
            // neighbours; InsertCrosses needs this to find its start.
            e.Closed = ClosedFlags[j] && k == n - 1;
            // From here on A is the end with the smaller Y, so an edge runs from A's slab up to
            // B's.
            if (c[e.CoordBId].Y < c[e.CoordAId].Y)
                std::swap(e.CoordAId, e.CoordBId);
            const TMapCoordF &a = c[e.CoordAId], &b = c[e.CoordBId];
            // Points that are no numbers have no place in any slab.
            if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y))
                continue;
            int first, last;
            if (a.Y != b.Y) {
                // T is the change of X per unit of Y: from X 2, Y 0 to X 6, Y 8 it is 0.5. The
                // range includes the slab where the edge ends, so queries concerned with the space
                // above the slab line must skip edges whose B.Y is not above it.
                e.T = (b.X - a.X) / (b.Y - a.Y);
                first = FindSlab(a.Y);
                last = FindSlab(b.Y);
            } else if (a.X != b.X) {
                // With equal Y the ends are ordered by X instead, and the edge stands in a single
                // slab with the X of its left end.
                if (b.X < a.X)
                    std::swap(e.CoordAId, e.CoordBId);
                e.X = c[e.CoordAId].X;
                e.T = HorizontalSlope;
                first = last = FindSlab(a.Y);
            } else {
                continue;   // no length
            }
            if (first < 0)
                continue;
            for (int i = first; i <= last; ++i)
                ++counts[i];
            placed.push_back({e, first, last});
        }
    }
    for (int i = 0; i < Slabs.size(); ++i)
        Slabs[i].Edges.reserve(counts[i]);
    for (Placed& pl : placed) {
        TEdge& e = pl.edge;
        if (e.T == HorizontalSlope) {
            Slabs[pl.first].Edges.append(e);
            continue;
        }
        const TMapCoordF &a = A(e), &b = B(e);
        for (int i = pl.first; i <= pl.last; ++i) {
            // X is taken anew on each slab line: the edge from X 2, Y 0 to X 6, Y 8 stands at 2 in
            // the slab at Y 0 and at 4 in a slab at Y 4.
            e.X = XAtY(a, b, Slabs[i].Y);
            Slabs[i].Edges.append(e);
        }
    }
    // For edges that leave a common point upwards, the order by slope is their order from left to
    // right just above the slab line.
    for (tActSegment& s : Slabs)
        HeapSortList(s.Edges, EdgeLess);
}

// Tests the accepted pairs of edges slab by slab and records a meeting once for each of the two
// edges, so that InsertCrosses can split both. A shared end point is a touch and is recorded in
// every slab where the pair stands together; other meetings are recorded only in the slab that
// holds the point.
template <typename Accept>
TCrosses TSweepLine::FindCrossings(Accept accept) const
{
    TCrosses result;
    result.reserve(100);
    const auto record = [&result](TCrossType type, const TMapCoordF& p, const TEdge& e) {
        result.append(TCross{type, RoundCoord(p), e});
    };
    for (int i = 0; i < Slabs.size(); ++i) {
        const TEdges& edges = Slabs[i].Edges;
        const double y0 = Slabs[i].Y;
        const bool lastSlab = i == Slabs.size() - 1;
        const auto inSlab = [&](const TMapCoordF& p) {
            // The upper bound is exclusive, so a crossing exactly on a slab line belongs to the
            // slab above it and is not recorded twice. The last slab has no upper bound.
            return y0 <= p.Y && (lastSlab || p.Y < Slabs[i + 1].Y);
        };
        for (int k = 0; k < edges.size(); ++k) {
            for (int m = k + 1; m < edges.size(); ++m) {
                const TEdge &ek = edges[k], &em = edges[m];
                if (!accept(ek, em))
                    continue;
                const TMapCoordF &a1 = A(ek), &b1 = B(ek), &a2 = A(em), &b2 = B(em);
                // Common end points are settled before the intersection is computed, so that they
                // come out as touches with the vertex itself.
                if (a1 == a2 || a1 == b2) {
                    record(ctTouch, a1, ek);
                    record(ctTouch, a1, em);
                } else if (b1 == a2 || b1 == b2) {
                    record(ctTouch, b1, ek);
                    record(ctTouch, b1, em);
                } else {
                    TMapCoordF p, q;
                    switch (AbscissaeIntersection({a1, b1}, {a2, b2}, p, q)) {
                    case 1:
                        if (inSlab(p)) {
                            record(ctCross, p, ek);
                            record(ctCross, p, em);
                        }
                        break;
                    case 2:
                    case 3:
                        // Each point is tested on its own, since the two may lie in different
                        // slabs.
                        for (const TMapCoordF& x : {p, q})
                            if (inSlab(x)) {
                                record(ctCross, x, ek);
                                record(ctCross, x, em);
                            }
                        break;
                    default:
                        break;
                    }
                }
            }
        }
    }
    return result;
}

TCrosses TSweepLine::Crossing() const
{
    return FindCrossings([](const TEdge& a, const TEdge& b) {
        // Edges of one contour are paired only when they have no vertex index in common; otherwise
        // every vertex would be reported as a touch of its two edges.
        if (a.ElmId != b.ElmId)
            return true;
        return a.CoordAId != b.CoordAId && a.CoordAId != b.CoordBId && a.CoordBId != b.CoordAId &&
               a.CoordBId != b.CoordBId;
    });
}

TCrosses TSweepLine::LinesCrossing(int lineIndex) const
{
    return FindCrossings([lineIndex](const TEdge& a, const TEdge& b) {
        // Accepts a pair only when one edge is of a contour below lineIndex and the other is not,
        // so contours of the first group must be added before the second.
        return (a.ElmId < lineIndex) != (b.ElmId < lineIndex);
    });
}

bool TSweepLine::PointInArea(const TMapCoordF& p) const
{
    const int i = FindSlab(p.Y);
    if (i < 0 || !std::isfinite(p.X))
        return false;
    // Each edge to the left of p flips the state. For a square from X 0 to 10, a point at X 4 has
    // one edge to its left and is inside; one at X 12 has two and is outside.
    bool inside = false;
    for (const TEdge& e : Slabs[i].Edges) {
        const TMapCoordF &a = A(e), &b = B(e);
        if (a.Y == b.Y) {
            if (p.Y == a.Y && a.X <= p.X && p.X <= b.X)
                return true;
            continue;
        }
        // An edge that ends on the slab line does not reach into the slab. Counting it beside the
        // edge that continues from its vertex would flip the state twice.
        if (b.Y <= Slabs[i].Y)
            continue;
        const double x = XAtY(a, b, p.Y);
        if (x == p.X)
            return true;
        if (x < p.X)
            inside = !inside;
    }
    return inside;
}

// Turns crossings into vertices of their contours. The indices in crosses are those from before
// the call, so a list fits only the contours it was computed from, and the slabs must be rebuilt
// before the next query.
void TSweepLine::InsertCrosses(const TCrosses& crosses)
{
    const auto start = [](const TEdge& e) {
        // The start is the end met first along the contour, whichever end is A. Edge 1-2 starts at
        // 1; the closing edge of a 4-point contour joins 3 and 0 and starts at 3, so its new
        // vertices go behind the last point.
        return e.Closed ? std::max(e.CoordAId, e.CoordBId) : std::min(e.CoordAId, e.CoordBId);
    };
    struct Item
    {
        TCross cross;
        int start;
        double distance;
    };
    QList<Item> items;
    items.reserve(crosses.size());
    for (const TCross& c : crosses) {
        const int s = start(c.Edge);
        // Distances are taken before any insertion, while the indices still name the original
        // vertices.
        items.append({c, s, CoordDistance(Vertex(c.Edge.ElmId, s), c.Point)});
    }
    HeapSortList(items, [](const Item& a, const Item& b) {
        if (a.cross.CrossType != b.cross.CrossType)
            return a.cross.CrossType < b.cross.CrossType;
        if (a.cross.Edge.ElmId != b.cross.Edge.ElmId)
            return a.cross.Edge.ElmId < b.cross.Edge.ElmId;
        if (a.start != b.start)
            return a.start < b.start;
        return CompareValue(a.distance, b.distance) < 0;
    });
    // Backwards, so that every later insertion position stays valid and the
    // points of one edge come out in the order of their distance from its start.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const TCross& c = items[i].cross;
        // A touch is a vertex of both edges already and needs no insertion.
        if (c.CrossType != ctCross)
            continue;
        if (c.Point == Vertex(c.Edge.ElmId, c.Edge.CoordAId) || c.Point == Vertex(c.Edge.ElmId, c.Edge.CoordBId))
            continue;
        // For crossings 3 and 7 away from start 1, the farther is inserted at 2 first and the
        // nearer then at 2 as well, which leaves them in the order 3, 7.
        InsertCoord(Contours[c.Edge.ElmId], items[i].start + 1, c.Point);
    }
}

// Visits, band by band between adjacent slab lines, the edges that span the band, each with the
// area between it and X = 0. Left edges count negative and right edges positive, so the sum is the
// area between them. The order found on the lower line must hold through the band, so edges must
// not cross inside it.
template <typename Visit>
void TSweepLine::WalkBands(Visit visit) const
{
    for (int i = 0; i + 1 < Slabs.size(); ++i) {
        const double y0 = Slabs[i].Y, y1 = Slabs[i + 1].Y;
        int count = 0;
        for (const TEdge& e : Slabs[i].Edges) {
            const TMapCoordF &a = A(e), &b = B(e);
            if (b.Y <= y0)
                continue;
            const double x0 = XAtY(a, b, y0), x1 = XAtY(a, b, y1);
            // For a rectangle of X 2 to 5 and Y 0 to 4 the left edge gives -8 and the right edge
            // 20, together 12.
            const double h = (x0 + x1) * (y1 - y0) / 2;
            visit(i, x0, x1, count % 2 == 0 ? -h : h);
            ++count;
        }
        // Closed contours cross a band an even number of times; an odd count means a border is
        // open, and no area can be given.
        if (count % 2 != 0)
            RaiseErrorMsg(QString::fromUtf8(OddEdges));
    }
}

// Left and right edges alternate whatever contour they belong to, so a contour lying inside
// another is subtracted as a hole.
double TSweepLine::AreaSize() const
{
    double sum = 0;
    WalkBands([&sum](int, double, double, double h) { sum += h; });
    return sum;
}

TMapCoordF TSweepLine::GravityCentre() const
{
    double sy = 0, sx = 0, s = 0;
    WalkBands([&](int i, double x0, double x1, double h) {
        sy += (Slabs[i].Y + Slabs[i + 1].Y) / 2 * h;
        // A quarter of x0 + x1 is half the strip's mean X, as the strip begins at X = 0. In the
        // rectangle of X 2 to 5, -8 * 1 + 20 * 2.5 = 42, and 42 / 12 = 3.5.
        sx += (x0 + x1) / 4 * h;
        s += h;
    });
    // Also keeps the division below from a zero area; the result is then a default coordinate.
    if (std::fabs(s) <= 0.0001)
        return {};
    return {sy / s, sx / s};
}

// Contours below lineIndex are the lines, the others the area. A line edge is taken or left as a
// whole, by the side on which it starts, so the lines must already have vertices where they cross
// the area's border.
TLines TSweepLine::LineIntersect(int lineIndex, TIntersectLineOperator op) const
{
    TPieceCollector pieces;
    for (const tActSegment& slab : Slabs) {
        bool inside = false, passed = false;
        double lastX = 0, lastT = 0;
        for (const TEdge& e : slab.Edges) {
            const TMapCoordF &a = A(e), &b = B(e);
            if (e.ElmId >= lineIndex) {
                // Only area edges that continue above the slab line change the side.
                if (b.Y > slab.Y) {
                    inside = !inside;
                    passed = true;
                    lastX = e.X;
                    lastT = e.T;
                }
                continue;
            }
            // An edge stands in every slab it passes; handling it only where it starts adds it
            // once.
            if (a.Y != slab.Y)
                continue;
            // A line along the area's border: the area edge sorts first.
            const bool onBorder = passed && e.X == lastX && e.T == lastT;
            // The border edge has already flipped inside, so the side alone would depend on which
            // border it is. A line on the border is therefore taken by either operator.
            const bool take = op == iloIntersection ? (inside || onBorder) : (!inside || onBorder);
            if (take)
                pieces.Add(a, b);
        }
    }
    return FinishPieces(pieces.Pieces(), 2);
}

// Contours below elementIndex form area A, the others area B. Passing along each slab line, it
// tracks whether the places just above and just below are in A and in B, and collects the edges
// and the stretches of slab line where membership in the result changes. Contours must be split at
// their crossings beforehand.
TLines TSweepLine::AreaIntersect(int elementIndex, TIntersectAreaOperator op) const
{
    // The operator is the row index, so the order of the enumeration and of the table must agree.
    const auto r = [op](bool a, bool b) { return AreaOperatorTable[op][a][b]; };
    TPieceCollector pieces;
    for (const tActSegment& slab : Slabs) {
        if (slab.Edges.isEmpty())
            continue;
        bool aboveA = false, aboveB = false, belowA = false, belowB = false, previous = false;
        // Starting at the first edge means that no stretch is tested before it.
        double runningX = slab.Edges.first().X;
        for (const TEdge& e : slab.Edges) {
            const TMapCoordF &a = A(e), &b = B(e);
            if (e.X > runningX) {
                // The result's border runs along the slab line here.
                if (r(aboveA, aboveB) != r(belowA, belowB))
                    pieces.Add({slab.Y, runningX}, {slab.Y, e.X});
                runningX = e.X;
            }
            const bool ofA = e.ElmId < elementIndex;
            // Horizontal edges satisfy neither this test nor the next; their share of the border
            // comes from the stretches above.
            if (b.Y > slab.Y)
                (ofA ? aboveA : aboveB) ^= true;
            if (a.Y < slab.Y)
                (ofA ? belowA : belowB) ^= true;
            // An edge belongs to the border where passing it changes the result. In a union, the
            // common edge of two adjoining areas changes nothing and disappears.
            if (a.Y == slab.Y && r(aboveA, aboveB) != previous)
                pieces.Add(a, b);
            // Updated for every edge, also those begun in a lower slab, so that the next
            // comparison sees only the effect of its own edge.
            previous = r(aboveA, aboveB);
        }
    }
    return FinishPieces(pieces.Pieces(), 3);
}

// Lists the vertices as contour/index, an empty line, and then each slab with its edges in sorted
// order, for inspecting the result of MakeSweep.
void TSweepLine::Info(QStringList& list) const
{
    for (int i = 0; i < Contours.size(); ++i)
        for (int j = 0; j < Contours[i].size(); ++j)
            list.append(QString::number(i) + QLatin1Char('/') + QString::number(j) + QLatin1Char(' ') +
                        FormatCoord(Contours[i][j], cfJTSKmm, QStringLiteral("[%s, %s]")));
    list.append(QString());
    for (int i = 0; i < Slabs.size(); ++i) {
        const double y = Slabs[i].Y;
        list.append(QString::number(i) + QStringLiteral(": Y=") + FloatToStrGrouped(3, false, y));
        double previousX = 0;
        for (const TEdge& e : Slabs[i].Edges) {
            const TMapCoordF &a = A(e), &b = B(e);
            // An "x" marks an edge whose X differs from that of the edge before it; edges without
            // it share a position.
            const QString mark = e.X != previousX ? QStringLiteral("x") : QStringLiteral("  ");
            previousX = e.X;
            // Later tests overwrite earlier ones: a horizontal edge also starts and ends at y, so
            // its own state has to be set last.
            QString state = QStringLiteral("probíhá");
            if (a.Y == y)
                state = QStringLiteral("začíná");
            if (b.Y == y)
                state = QStringLiteral("končí");
            if (a.Y == b.Y)
                state = QStringLiteral("kolmá");
            QString line = QStringLiteral("  ") + mark + QLatin1Char(' ') + state + QStringLiteral("  ") +
                           QString::number(e.ElmId) + QLatin1Char('/') + QString::number(e.CoordAId) +
                           QLatin1Char('-') + QString::number(e.CoordBId) + QStringLiteral(" X=") +
                           FloatToStrGrouped(3, false, e.X) + QStringLiteral(" T=") + FloatToStr(e.T);
            // MakeSweep enters an edge from the slab of A to that of B, so neither note appears as
            // long as y lies between A.Y and B.Y.
            if (a.Y > y)
                line += QStringLiteral("  Chybná A.Y souřadnice!");
            if (b.Y < y)
                line += QStringLiteral("  Chybná B.Y souřadnice!");
            list.append(line);
        }
    }
}
