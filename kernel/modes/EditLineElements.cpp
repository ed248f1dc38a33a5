/*
 * Finds vertices and segments near a pointer, keeps a list of selected vertices, and edits, splits
 * and intersects elements held as plain coordinate lists. The functions keep no state of their
 * own: elements, selection, current element index and split set come in as arguments, and those a
 * function changes are passed by reference. Selection and split set name their targets by index,
 * so a removal has to renumber them in the same call, as DeleteElementPoint and
 * RemoveShortElements do. Hit testing, naming and the crossing search share SegmentCount and
 * SegmentEnd, which settle how a ring closes. Most functions check an index before using it, since
 * it may name nothing.
 */
#include "kernel/modes/EditLineElements.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/Polyline.h"
#include "kernel/objects/GrfObject.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

const QString NumberPrefix = QStringLiteral("č. ");

bool ElementExists(const TLines& Elements, int E)
{
    return E >= 0 && E < Elements.size();
}

// Lengths below GeomTolerance count as exactly 0, so a pointer practically on the vertex gives
// ConstrainElementPoint a ray of no length instead of a tiny one.
double Distance(const TMapCoordF& A, const TMapCoordF& B)
{
    const double d = CoordDistance(A, B);
    return d < GeomTolerance ? 0 : d;
}

// Strictly within T, compared squared: the scans run over every vertex.
bool Within(const TMapCoordF& A, const TMapCoordF& P, double T)
{
    const double dy = A.Y - P.Y, dx = A.X - P.X;
    return dy * dy + dx * dx < T * T;
}

// The last vertex of E within T of P, from the last to the first; -1 none.
int NearVertexBackwards(const TDynCoordFArray& E, const TMapCoordF& P, double T)
{
    for (int k = int(E.size()) - 1; k >= 0; --k)
        if (Within(E[k], P, T))
            return k;
    return -1;
}

// The first segment of E within T of P; -1 none.
int NearSegment(const TDynCoordFArray& E, bool Closed, const TMapCoordF& P, double T)
{
    const int n = int(E.size());
    const int count = SegmentCount(n, Closed);
    // An element of one vertex has a SegmentCount of 0 and can therefore be hit by its vertex
    // only, never by a segment.
    for (int k = 0; k < count; ++k)
        if (DistanceToAbscissa(P, E[k], E[SegmentEnd(k, n)]) < T)
            return k;
    return -1;
}

} // namespace

QString ElementName(int Index)
{
    return NumberPrefix + QString::number(Index + 1);
}

QString PointName(int Index)
{
    return NumberPrefix + QString::number(Index + 1);
}

QString EdgeName(int Index, int Count, bool Closed)
{
    // In a ring of four vertices index 2 gives "3-4" and index 3, the closing segment, gives
    // "4-1"; on an open line the number simply goes on.
    const int next = Closed && Index == Count - 1 ? 1 : Index + 2;
    return QString::number(Index + 1) + QLatin1Char('-') + QString::number(next);
}

int SegmentCount(int Count, bool Closed)
{
    if (Count < 2)
        return 0;
    // A closed element of two vertices has two segments, there and back over the same stretch.
    return Closed ? Count : Count - 1;
}

int SegmentEnd(int Index, int Count)
{
    // Wraps without knowing whether the element is closed. Callers stay below SegmentCount, whose
    // last index on an open line is Count - 2, so the wrap is reached only in rings.
    return Index + 1 < Count ? Index + 1 : 0;
}

TElementHit ElementHitScan(const TLines& Elements, bool Closed, int Current, const TMapCoordF& P, double T,
                           const std::function<bool(int Element, int Vertex)>& Gives, bool CurrentSegmentsFirst)
{
    const bool current = ElementExists(Elements, Current);
    const int n = int(Elements.size());
    // Offers Gives a single vertex per element, the one with the highest index within T. When that
    // one is refused, other vertices of the same element within T are not tried.
    const auto vertexIn = [&](int E, TElementHit& Hit) {
        const int k = NearVertexBackwards(Elements[E], P, T);
        if (k < 0 || !Gives(E, k))
            return false;
        Hit = {TElementHitKind::Vertex, E, k};
        return true;
    };
    TElementHit hit;
    if (current && vertexIn(Current, hit))
        return hit;
    // The current element comes again in the order of all, but it gives
    // what it gave a moment ago: nothing.
    for (int e = 0; e < n; ++e)
        if (e != Current && vertexIn(e, hit))
            return hit;
    if (CurrentSegmentsFirst && current) {
        const int k = NearSegment(Elements[Current], Closed, P, T);
        if (k >= 0)
            return {TElementHitKind::CurrentSegment, Current, k};
    }
    // Segments are reached only after every element's vertices failed, so a vertex within T that
    // Gives accepts wins even over a segment lying closer to the pointer.
    for (int e = 0; e < n; ++e) {
        if (CurrentSegmentsFirst && e == Current)
            continue;
        const int k = NearSegment(Elements[e], Closed, P, T);
        if (k >= 0) {
            const bool own = e == Current && !CurrentSegmentsFirst;
            return {own ? TElementHitKind::CurrentSegment : TElementHitKind::Segment, e, k};
        }
    }
    return hit;
}

TMapCoordF ConstrainElementPoint(const TLines& Elements, int Current, const TMapCoordF& P, float Angle,
                                 double Radius)
{
    if (!ElementExists(Elements, Current) || Elements[Current].isEmpty())
        return P;
    const TDynCoordFArray& e = Elements[Current];
    const TMapCoordF L = e.last();
    TMapCoordF result = P;
    if (Angle > 0) {
        // The reference direction runs from L to the vertex before it. A lone vertex has no such
        // neighbour, so a point one unit further in Y stands in for it.
        const TMapCoordF R = e.size() > 1 ? e[e.size() - 2] : TMapCoordF(L.Y + 1, L.X);
        // Rounds the measured turn to the nearest multiple of Angle: with Angle 45 and a turn of
        // 100, 100 / 45 = 2.2 becomes 2 and the turn 90. Angle must be in the unit AngleOf3Points
        // returns.
        const double turn = std::nearbyint(double(AngleOf3Points(P, L, R, true)) / Angle) * Angle;
        const double direction = double(DirectionAngle(L, R, true)) - turn;
        result = PolarCoord(L, float(direction), Distance(P, L));
    }
    // Comes after the angle step and measures from L towards its result, so the snapped direction
    // stays and only the distance is replaced.
    if (Radius > 0)
        result = CoordFromAbscissa(L, result, Radius, 0);
    return result;
}

TElementHit SnapTargetScan(const TLines& Elements, int First, const TMapCoordF& P, double T,
                           const FELSelect& Select)
{
    // Selected vertices are passed over because they move with the drag and would otherwise be
    // their own snap target. Unlike the vertex scan in ElementHitScan, this goes on to the next
    // vertex of the same element after passing one over.
    const auto scan = [&](int E, TElementHit& Hit) {
        const TDynCoordFArray& e = Elements[E];
        for (int k = 0; k < e.size(); ++k)
            if (Within(e[k], P, T) && !PointSelected(Select, E, k)) {
                Hit = {TElementHitKind::Vertex, E, k};
                return true;
            }
        return false;
    };
    TElementHit hit;
    if (ElementExists(Elements, First) && scan(First, hit))
        return hit;
    // First is scanned a second time here, which changes nothing, as it has just given no hit.
    for (int e = 0; e < Elements.size(); ++e)
        if (scan(e, hit))
            return hit;
    return hit;
}

// ---- the selection ----------------------------------------------------------------

void SelectPoint(FELSelect& Select, int E, int P)
{
    // Appends without looking for an existing entry, so callers keep the entries unique:
    // InvertSelection tests first, SelectAllPoints clears first.
    Select.push_back({E, P});
}

void UnselectPoint(FELSelect& Select, int E, int P)
{
    // Removal does not keep the order of selection: taking B out of A, B, C, D leaves A, D, C, so
    // C and no longer D counts as the last selected vertex.
    const auto it = std::find(Select.begin(), Select.end(), TELSelectItem{E, P});
    if (it == Select.end())
        return;
    *it = Select.back();
    Select.pop_back();
}

bool PointSelected(const FELSelect& Select, int E, int P)
{
    return std::find(Select.begin(), Select.end(), TELSelectItem{E, P}) != Select.end();
}

void SelectPointLast(FELSelect& Select, int E, int P)
{
    // With B chosen, A, B, C, D becomes A, D, C, B. An empty selection never reaches the swap,
    // since the search then returns the end.
    const auto it = std::find(Select.begin(), Select.end(), TELSelectItem{E, P});
    if (it != Select.end())
        std::iter_swap(it, Select.end() - 1);
}

namespace {

// Tells whether a selection entry still names a vertex; functions that read or move coordinates
// skip entries that fail this instead of indexing out of range.
bool PointExists(const TLines& Elements, const TELSelectItem& S)
{
    return ElementExists(Elements, S.Obj) && S.Point >= 0 && S.Point < Elements[S.Obj].size();
}

} // namespace

void SelectAllPoints(FELSelect& Select, const TLines& Elements)
{
    Select.clear();
    for (int e = 0; e < Elements.size(); ++e)
        for (int k = 0; k < Elements[e].size(); ++k)
            SelectPoint(Select, e, k);
}

void InvertSelection(FELSelect& Select, const TLines& Elements)
{
    // The loop runs over the elements and not over Select, so the reordering done by UnselectPoint
    // cannot make it miss a vertex. Entries that name no existing vertex are never visited and
    // stay. Each test searches the whole selection, so the cost grows with vertices times selected
    // vertices.
    for (int e = 0; e < Elements.size(); ++e)
        for (int k = 0; k < Elements[e].size(); ++k)
            if (PointSelected(Select, e, k))
                UnselectPoint(Select, e, k);
            else
                SelectPoint(Select, e, k);
}

void MoveSelectedPoints(TLines& Elements, const FELSelect& Select, double DY, double DX)
{
    // Each entry moves its vertex once, so a repeated entry would shift that vertex twice.
    for (const TELSelectItem& s : Select)
        if (PointExists(Elements, s)) {
            TMapCoordF& p = Elements[s.Obj][s.Point];
            p = TMapCoordF(p.Y + DY, p.X + DX);
        }
}

TDynCoordFArray SelectedCoords(const TLines& Elements, const FELSelect& Select)
{
    TDynCoordFArray coords;
    for (const TELSelectItem& s : Select)
        if (PointExists(Elements, s))
            coords.append(Elements[s.Obj][s.Point]);
    return coords;
}

TMapCoordF ActiveElementCoord(const TLines& Elements, const FELSelect& Select, int Current)
{
    // A selection takes precedence even when its last entry names no vertex: the result is then a
    // default coordinate, not the end of the current element.
    if (!Select.empty())
        return PointExists(Elements, Select.back()) ? Elements[Select.back().Obj][Select.back().Point] : TMapCoordF();
    if (!ElementExists(Elements, Current) || Elements[Current].isEmpty())
        return {};
    return Elements[Current].last();
}

void DeleteSelectedPoints(TLines& Elements, FELSelect& Select)
{
    while (!Select.empty()) {
        const TELSelectItem s = Select.back();
        DeleteElementPoint(Elements, Select, s.Obj, s.Point);
        // A stale entry must not keep the loop going.
        UnselectPoint(Select, s.Obj, s.Point);
    }
}

void DeleteElementPoint(TLines& Elements, FELSelect& Select, int E, int P)
{
    if (!ElementExists(Elements, E) || P < 0 || P >= Elements[E].size())
        return;
    Elements[E].removeAt(P);
    // Must precede the renumbering. With vertices 2 and 3 selected and 2 deleted, (E, 2) goes
    // first and (E, 3) then becomes (E, 2); the other way round there would be two equal entries
    // and the wrong one could go. The element itself stays, even when left without vertices.
    UnselectPoint(Select, E, P);
    for (TELSelectItem& s : Select)
        if (s.Obj == E && s.Point > P)
            --s.Point;
}

void RemoveShortElements(TLines& Elements, FELSelect& Select, int& ElementIndex, int MinCount,
                         TIntegerDynArray& Split)
{
    // The entries carry element numbers that the removals below make invalid.
    Select.clear();
    // Going backwards, a removal shifts only elements already examined, so none is skipped.
    for (int e = int(Elements.size()) - 1; e >= 0; --e) {
        // An element of exactly MinCount vertices is removed too: MinCount 1 leaves only those
        // with two or more.
        if (Elements[e].size() > MinCount)
            continue;
        Elements.removeAt(e);
        // Removing element 2 turns a set of 0, 2, 3 into 0, 2: the old 2 drops out and the old 3
        // takes its number.
        TIntegerDynArray renumbered;
        for (int32_t s : Split)
            if (s < e)
                renumbered << s;
            else if (s > e)
                renumbered << s - 1;
        Split = renumbered;
        // When the current element itself is removed the index stays, so it then names the
        // following element or lies one past the end; StepToNextElement copes with the latter.
        if (e < ElementIndex)
            --ElementIndex;
    }
}

TIntegerDynArray ReadSplitSet(const IGrfObject& Obj)
{
    TIntegerDynArray split;
    StrToArrayInteger(Obj.GetAppData(SplitAppData), split, QStringLiteral(";"));
    return split;
}

void WriteSplitSet(IGrfObject& Obj, const TIntegerDynArray& Split)
{
    // The separator has to match the one ReadSplitSet parses with.
    Obj.SetAppData(SplitAppData, ArrayToStrInteger(Split, QStringLiteral(";")));
}

TIntegerDynArray UpdatedSplitSet(const TLines& Elements, int Cut, int NewElement,
                                 const std::function<double(int I, int J)>& PairDistance,
                                 const std::function<double(int I)>& Measure,
                                 const std::function<bool(int I, int J)>& Replaces)
{
    const int n = int(Elements.size());
    if (n < 2 || Cut == NewElement || !ElementExists(Elements, Cut) || !ElementExists(Elements, NewElement))
        return {};
    // placed marks elements already assigned to a half; in tells which half, true for the side of
    // NewElement. Only the two halves of the cut start out placed.
    std::vector<bool> placed(size_t(n), false), in(size_t(n), false);
    placed[size_t(Cut)] = placed[size_t(NewElement)] = true;
    in[size_t(NewElement)] = true;
    for (;;) {
        double best = 1e38;
        int bi = -1, bj = -1;
        // Each round looks for the nearest pair with exactly one placed element. Both orders of a
        // pair are tried because PairDistance need not be symmetric, as LineEndsDistance shows.
        for (int i = 0; i < n; ++i) {
            if (Elements[i].isEmpty())
                continue;
            for (int j = 0; j < n; ++j) {
                if (i == j || placed[size_t(i)] == placed[size_t(j)])
                    continue;
                if (Replaces && Replaces(i, j)) {
                    // With best at 0 no later distance can be strictly smaller, so only another
                    // pair accepted by Replaces can still take over in this round.
                    best = 0;
                    bi = i, bj = j;
                    continue;
                }
                const double d = PairDistance(i, j);
                if (d < best) {
                    best = d;
                    bi = i, bj = j;
                }
            }
        }
        // Ends when everything is placed or no remaining pair is nearer than 1e38. Elements left
        // unplaced keep in at false and so count with the side of Cut.
        if (bi < 0)
            break;
        // Exactly one of the pair is already placed; the other joins its half and can attract
        // further elements in the next round.
        const int fresh = placed[size_t(bi)] ? bj : bi;
        const int partner = fresh == bi ? bj : bi;
        placed[size_t(fresh)] = true;
        in[size_t(fresh)] = in[size_t(partner)];
    }
    double inside = 0, outside = 0;
    for (int e = 0; e < n; ++e)
        (in[size_t(e)] ? inside : outside) += Measure(e);
    // Measures of 30 inside and 70 outside keep NewElement's side as the set; 70 and 30 make it
    // the other side. On a tie NewElement's side stays.
    const bool complement = outside < inside;
    TIntegerDynArray split;
    for (int e = 0; e < n; ++e)
        if (in[size_t(e)] != complement)
            split << e;
    return split;
}

double LineEndsDistance(const TLines& Elements, int I, int J)
{
    const TDynCoordFArray& i = Elements[I];
    const TDynCoordFArray& j = Elements[J];
    // This value lies above the 1e38 that UpdatedSplitSet starts from, so such a pair is never
    // chosen there.
    if (i.isEmpty() || j.size() < 2)
        return 1e300;
    return std::min(DistanceToLine(i.first(), j), DistanceToLine(i.last(), j));
}

namespace {

// One segment with its bounding box. From is also the segment's index within the element, while To
// wraps to 0 for the closing segment of a ring.
struct TSegmentBox
{
    int Element = 0;
    int From = 0;
    int To = 0;
    double Y0 = 0, X0 = 0, Y1 = 0, X1 = 0;
};

// Boxes closer than this meet: the sweep rounds to millimetres.
constexpr double BoxSlack = 0.002;

bool BoxesMeet(const TSegmentBox& A, const TSegmentBox& B)
{
    return A.Y0 <= B.Y1 + BoxSlack && B.Y0 <= A.Y1 + BoxSlack && A.X0 <= B.X1 + BoxSlack && B.X0 <= A.X1 + BoxSlack;
}

// Segments of one element sharing a vertex are never compared by the sweep.
bool Neighbours(const TSegmentBox& A, const TSegmentBox& B)
{
    // Compares vertex indices, not positions, so an element that returns to an earlier position is
    // still examined. In a ring of four, segments 3-0 and 0-1 are neighbours through vertex 0.
    return A.Element == B.Element && (A.From == B.From || A.From == B.To || A.To == B.From || A.To == B.To);
}

} // namespace

TCrosses ElementCrossings(const TLines& Elements, bool Closed)
{
    std::vector<TSegmentBox> boxes;
    double y0 = 1e300, x0 = 1e300, y1 = -1e300, x1 = -1e300;
    for (int e = 0; e < Elements.size(); ++e) {
        const TDynCoordFArray& line = Elements[e];
        const int n = int(line.size());
        for (int k = 0; k < SegmentCount(n, Closed); ++k) {
            const TMapCoordF& a = line[k];
            const TMapCoordF& b = line[SegmentEnd(k, n)];
            TSegmentBox box{e, k, SegmentEnd(k, n), std::min(a.Y, b.Y), std::min(a.X, b.X), std::max(a.Y, b.Y),
                            std::max(a.X, b.X)};
            y0 = std::min(y0, box.Y0), x0 = std::min(x0, box.X0);
            y1 = std::max(y1, box.Y1), x1 = std::max(x1, box.X1);
            boxes.push_back(box);
        }
    }
    if (boxes.size() < 2)
        return {};
    // A grid of about one cell per segment; a segment whose box spans many
    // cells is compared with every box instead.
    const double side = std::max(y1 - y0, x1 - x0);
    // The square root gives the cells per side: 100 segments make 10 by 10 cells.
    const int cells = std::max(1, int(std::sqrt(double(boxes.size()))));
    // When all vertices coincide the extent is 0; a cell size of 1 then avoids dividing by zero in
    // index.
    const double cell = side > 0 ? side / cells : 1;
    constexpr int MaxCells = 64;
    std::vector<bool> candidate(boxes.size(), false);
    std::vector<size_t> wide;
    std::unordered_map<qint64, std::vector<size_t>> grid;
    const auto index = [&](double V, double Origin) {
        // The far edge of the extent falls on index cells itself, so each axis has cells + 1
        // indices, which is also the row stride of the grid key. The clamp catches boxes that the
        // slack pushes past the edges.
        return std::clamp(int(std::floor((V - Origin) / cell)), 0, cells);
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TSegmentBox& b = boxes[i];
        const int r0 = index(b.Y0 - BoxSlack, y0), r1 = index(b.Y1 + BoxSlack, y0);
        const int c0 = index(b.X0 - BoxSlack, x0), c1 = index(b.X1 + BoxSlack, x0);
        // A box covering 8 by 8 cells still goes into the grid; 9 by 8 is 72 and goes to the wide
        // list, which bounds the entries per segment.
        if ((r1 - r0 + 1) * (c1 - c0 + 1) > MaxCells) {
            wide.push_back(i);
            continue;
        }
        // The box is entered in every cell it covers, widened by the slack, so two boxes that
        // BoxesMeet accepts share at least one cell. Pairs sharing several cells are compared
        // again, which only sets the same marks.
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                grid[qint64(r) * (cells + 1) + c].push_back(i);
    }
    const auto compare = [&](size_t I, size_t J) {
        if (I != J && !Neighbours(boxes[I], boxes[J]) && BoxesMeet(boxes[I], boxes[J]))
            candidate[I] = candidate[J] = true;
    };
    for (const auto& [key, members] : grid)
        for (size_t a = 0; a < members.size(); ++a)
            for (size_t b = a + 1; b < members.size(); ++b)
                compare(members[a], members[b]);
    // Wide boxes are absent from the grid, so they are compared here with all boxes, other wide
    // ones included.
    for (size_t w : wide)
        for (size_t j = 0; j < boxes.size(); ++j)
            compare(w, j);
    // Runs of candidate segments as open contours; a ring with a candidate
    // goes whole, closed.
    TLines runs, rings;
    // Relies on boxes having been filled by element and then by segment index, so the segments of
    // an element, and the candidates of a run, lie next to each other.
    for (size_t i = 0; i < boxes.size();) {
        if (!candidate[i]) {
            ++i;
            continue;
        }
        const int e = boxes[i].Element;
        if (Closed) {
            rings.append(Elements[e]);
            while (i < boxes.size() && boxes[i].Element == e)
                ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < boxes.size() && candidate[j + 1] && boxes[j + 1].Element == e)
            ++j;
        // A run has one vertex more than it has segments: segments 2 to 4 give 4 - 2 + 2 = 4
        // vertices, 2 to 5.
        runs.append(Elements[e].mid(boxes[i].From, boxes[j].From - boxes[i].From + 2));
        i = j + 1;
    }
    TSweepLine sweep;
    // One call fills either runs or rings, depending on Closed, so one of the two lists is empty.
    sweep.AddContour(runs, false);
    sweep.AddContour(rings, true);
    sweep.MakeSweep();
    return sweep.Crossing();
}

QList<TDynCoordFArray> SelectedRuns(const TDynCoordFArray& Element, const FELSelect& Select, int E)
{
    QList<TDynCoordFArray> runs;
    TDynCoordFArray run;
    for (int k = 0; k < Element.size(); ++k) {
        // The runs follow vertex order whatever the order of selection: with 0, 1, 3 and 4
        // selected the result is 0-1 and 3-4. A lone selected vertex makes a run of one.
        if (PointSelected(Select, E, k)) {
            run.append(Element[k]);
            continue;
        }
        if (!run.isEmpty())
            runs.append(run);
        run.clear();
    }
    // A run reaching the last vertex has no unselected vertex after it to end it, so it is added
    // here.
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

void StepToNextElement(const TLines& Elements, const FELSelect& Select, int& ElementIndex)
{
    const bool exists = ElementIndex >= 0 && ElementIndex < Elements.size();
    // An element without vertices counts as fully selected and is stepped over.
    bool all = exists;
    if (all)
        for (int k = 0; k < Elements[ElementIndex].size() && all; ++k)
            all = PointSelected(Select, ElementIndex, k);
    // Moves by one element at most; the one arrived at is not tested and may be fully selected as
    // well.
    if (!exists || all) {
        ++ElementIndex;
        if (ElementIndex >= Elements.size())
            ElementIndex = 0;
    }
}

void SelectElementPoints(FELSelect& Select, const TLines& Elements, int E)
{
    // Adds to the existing selection; vertices of E must not be selected beforehand, since
    // SelectPoint does not look for repeats.
    if (E >= 0 && E < Elements.size())
        for (int k = 0; k < Elements[E].size(); ++k)
            SelectPoint(Select, E, k);
}
