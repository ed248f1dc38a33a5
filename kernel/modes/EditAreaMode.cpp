/*
 * Turns pointer gestures over an area object into ring edits and paints the rings with their
 * marks. HitTest decides what a press would start, PointingDeviceDown records the gesture in
 * FMovingMode, PointingDeviceMove previews it, and PointingDeviceUp tests the target afresh and
 * applies the change. The grabbed vertex is held in MEI and MPI, the target in SEI and SPI, and
 * the ends of a cut line in M1 and M2. MergeRings, SplitRing, CutByChord and JoinBySlit read these
 * members, so SnapTarget or CutTarget must have run on the same rings just before them.
 */
#include "kernel/modes/EditAreaMode.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/modes/EditModeSupport.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArcShape.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QRect>

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// The helpers both element edit modes draw and label with.
using namespace EditModeSupport;

using TEAMovingMode = TOMEditArea::TEAMovingMode;

const QString InElement = QStringLiteral("v prvku ");

constexpr uint32_t RingColor = 0xFF0000FF;
constexpr uint32_t SplitColor = 0xFFFF0000;
constexpr uint32_t FillColor = 0x20808080;
constexpr uint32_t VertexColor = 0xFFFFFFFF;
constexpr uint32_t LabelColor = 0xFF000000;
constexpr uint32_t XorColor = 0xFF000000;
// The grid of the search for a ring's label point.
constexpr int LabelGrid = 20;

// Index K of a ring of N vertices taken round the ring.
int Wrap(int K, int N)
{
    // The remainder keeps the sign of K in C++, hence the added N: Wrap(-1, 5) gives -1, then 4,
    // and Wrap(5, 5) gives 0. An empty ring yields 0, which is not a valid index into it.
    return N > 0 ? ((K % N) + N) % N : 0;
}

// Vertices From .. To of Ring, both included.
TDynCoordFArray Span(const TDynCoordFArray& Ring, int From, int To)
{
    // Callers pass reversed bounds on purpose, such as 0 .. SPI - 1 with SPI at 0, and expect an
    // empty piece. Without the test a negative length would make mid() return everything up to the
    // end.
    return To < From ? TDynCoordFArray() : Ring.mid(From, To - From + 1);
}

// Empty rings are dropped, so an index into the result need not match the same index in Rings.
TLines Closed(const TLines& Rings)
{
    TLines closed;
    for (const TDynCoordFArray& r : Rings)
        if (!r.isEmpty())
            closed.append(CloseCoords(r));
    return closed;
}

// A ring as the mode keeps it: the closing edge is not stored.
TDynCoordFArray Opened(TDynCoordFArray Ring)
{
    // A lone vertex equals itself as first and last, so the size test keeps it from being removed.
    // A closed square of 5 coordinates comes back with 4.
    if (Ring.size() > 1 && SameCoord(Ring.first(), Ring.last()))
        Ring.removeLast();
    return Ring;
}

// The area mode among the element modes.
TElementModeKind AreaKind()
{
    TElementModeKind kind;
    kind.LastSubMode = eamSplit;
    // Basic and cut show their cursors; the others keep theirs.
    kind.SubModeCursors = {"CUR_CROSS", "CUR_CUTDOWN"};
    kind.Closed = true;
    kind.MinVertices = 3;
    kind.ClickMs = TOMEditArea::ClickMs;
    kind.ClearCaption = QStringLiteral("vymazat celou plochu");
    kind.SpinCaption = QStringLiteral("převrátit orientaci elementu");
    kind.PasteCaption = QStringLiteral("vložit");
    return kind;
}

static_assert(eamBasic == 0, "the element modes' basic sub-mode is number 0");

} // namespace

TOMEditArea::TOMEditArea(TOperatingModeType ModeType, TDBAction Action)
    : TOMEditElements(ModeType, Action, AreaKind())
{
}

void TOMEditArea::DoOnCreate()
{
    // The area object is stored before the base class's step runs, so Area() and Elements()
    // already have an object to work on during that step.
    FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<tObjArea>());
    TOMEditElements::DoOnCreate();
}

std::shared_ptr<IObjArea> TOMEditArea::Area() const
{
    // Null when FObj is empty or is no area; callers test the result before using it.
    return std::dynamic_pointer_cast<IObjArea>(FObj);
}

TLines TOMEditArea::Elements() const
{
    return ElementsOfKind<IObjArea>();
}

bool TOMEditArea::SetElementsOf(const std::shared_ptr<IGrfObject>& Obj, const TLines& Value) const
{
    return SetElementsOfKind<IObjArea>(Obj, Value);
}

// Works out which rings belong to the split-off part after a cut, by handing three measures of the
// rings to UpdatedSplitSet: distance, size and containment. Without FAllowSplit there is no split
// set to keep and nothing happens.
void TOMEditArea::UpdateSplitSet(const TLines& Rings, int E, int NewElement)
{
    if (!FAllowSplit)
        return;
    // A ring whose first vertex lies inside another one is a hole of it and
    // goes with it, whatever lies nearer.
    const auto inside = [&Rings](int I, int J) {
        return !Rings[I].isEmpty() && !Rings[J].isEmpty() && CoordInArea(Rings[I].first(), CloseCoords(Rings[J]));
    };
    // Measured from vertex to vertex, not to the edges: two rings whose long edges touch between
    // their vertices still count as apart. An empty ring leaves the start value of 1e38, farther
    // than any real ring.
    const auto distance = [&Rings](int I, int J) {
        double best = 1e38;
        for (const TMapCoordF& a : Rings[I])
            for (const TMapCoordF& b : Rings[J])
                best = std::min(best, CoordDistance(a, b));
        // Distances below 0.0001 become exactly 0, so rings sharing a vertex compare as equally
        // near despite rounding.
        return best < 0.0001 ? 0.0 : best;
    };
    // Fewer than 3 vertices enclose nothing, so such rings count as size 0 and are not measured.
    const auto size = [&Rings](int I) { return Rings[I].size() < 3 ? 0.0 : GetAreaSize(CloseCoords(Rings[I])); };
    WriteSplit(UpdatedSplitSet(Rings, E, NewElement, distance, size, inside));
}

// ---- the properties -----------------------------------------------------------------

double TOMEditArea::SelectAreaSize() const
{
    // FElementIndex can point past the rings, for instance while the area has none, so it is
    // checked against the count and the answer is then 0.
    const auto area = Area();
    return area && FElementIndex >= 0 && FElementIndex < area->GetElementCount() ? area->ElementSize(FElementIndex)
                                                                                  : 0;
}

double TOMEditArea::SelectAreaLength() const
{
    const auto area = Area();
    return area && FElementIndex >= 0 && FElementIndex < area->GetElementCount()
               ? area->ElementLength(FElementIndex)
               : 0;
}

double TOMEditArea::AreaLength() const
{
    const auto area = Area();
    return area ? area->AreaLength() : 0;
}

double TOMEditArea::AreaSize() const
{
    const auto area = Area();
    return area ? area->AreaSize() : 0;
}

// ---- the operations of the tool bars ---------------------------------------------------

void TOMEditArea::CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    if (!ClipBoard)
        return;
    const TLines rings = Elements();
    for (int e = 0; e < rings.size(); ++e) {
        const TDynCoordFArray& ring = rings[e];
        // Each ring is copied by itself: fully selected it becomes an area object, otherwise its
        // runs of selected vertices are copied piece by piece.
        QList<TDynCoordFArray> runs = SelectedRuns(ring, FSelect, e);
        // A run through the last vertex goes on over the closing edge.
        if (runs.size() > 1 && PointSelected(FSelect, e, int(ring.size()) - 1) && PointSelected(FSelect, e, 0)) {
            // The last run goes in front to keep the order round the ring. With 0, 1, 4 and 5
            // selected of 6 vertices, the runs 0-1 and 4-5 become the one run 4, 5, 0, 1.
            runs.first() = JoinCoords(runs.last(), runs.first());
            runs.removeLast();
        }
        // One run as long as the ring means every vertex is selected, so the ring keeps its closed
        // form. The test follows the joining above, which can also leave a single run.
        if (runs.size() == 1 && runs.first().size() == ring.size()) {
            auto area = NewMapObject<tObjArea>();
            area->ElementAdd(ring);
            ClipBoard->Add(area);
            continue;
        }
        for (const TDynCoordFArray& r : runs)
            CopyRun(*ClipBoard, r, r.size() == 1);
    }
    Beep(btDeletePoint);
}

void TOMEditArea::Reduce(bool ElementsConstruct, double MaxSize)
{
    // Vertex and ring indices do not survive the reduction, so the selection and the current
    // element are reset before it.
    FElementIndex = 0;
    FSelect.clear();
    if (const auto area = Area())
        area->Reduce(ElementsConstruct, MaxSize);
    Changed(QStringLiteral("redukce vrcholů"));
}

// Takes the current ring out of the list and combines the remaining rings, as first operand, with
// it as second. The order matters for iaoDifferenceA, where the two operands play different parts.
// When the current ring is the only one, the first operand is an empty list.
void TOMEditArea::Combine(TIntersectAreaOperator Op, const QString& Caption)
{
    TLines rings = Elements();
    if (!Exists(rings, FElementIndex))
        return;
    const TDynCoordFArray taken = rings.takeAt(FElementIndex);
    TLines result;
    // IntersectAreas is given closed rings; its results are opened again before they are stored,
    // or each would carry its first vertex twice.
    for (const TDynCoordFArray& r : IntersectAreas(Closed(rings), Closed({taken}), Op))
        result.append(Opened(r));
    SetElements(result);
    FSelect.clear();
    // The operation may return other rings in another number, so the old index means nothing and
    // the first ring becomes current.
    FElementIndex = 0;
    Changed(Caption);
}

void TOMEditArea::Union()
{
    Combine(iaoUnion, QStringLiteral("sloučit vybraný prvek"));
}

void TOMEditArea::Difference()
{
    Combine(iaoDifferenceA, QStringLiteral("vyříznout vybraný prvek"));
}

// ---- the dispatcher's operations -------------------------------------------------------

bool TOMEditArea::CanAccept()
{
    // An area drawn neither by its outline nor by its filling would be
    // invisible.
    const auto display = std::dynamic_pointer_cast<IObjAreaDisplay>(FObj);
    // The display test is passed over when FAllowSplit is set or the object does not offer
    // IObjAreaDisplay; the base class then decides alone.
    if (!FAllowSplit && display && display->GetOutlineMode() == dmNone && display->GetFillingMode() == dmNone)
        return false;
    return TOMEditElements::CanAccept();
}

void TOMEditArea::Accept()
{
    // Short rings are dropped before the checks, so an unfinished ring neither breaks the
    // one-element limit nor adds crossings.
    TLines rings = Elements();
    RemoveShort(rings, 2);
    if (!FAllowMoreElements && rings.size() > 1) {
        MessageWarningFmt(QStringLiteral("Objekt smí obsahovat pouze jeden prvek!"), {});
        return;
    }
    // Only contacts of type ctCross count; the other types that ElementCrossings reports do not
    // raise the question.
    int crossings = 0;
    for (const TCross& c : ElementCrossings(rings, true))
        if (c.CrossType == ctCross)
            ++crossings;
    // Answering no leaves before TOMEdit::Accept, so the user is back in the editing with the
    // rings still there.
    if (crossings > 0 && !ShowOptionalQuestion(CrossingQuestionId, CrossingQuestion, true)) {
        RedrawModesAndControls();
        return;
    }
    TOMEdit::Accept();
}

// ---- the tests at the pointer ------------------------------------------------------------------

TOMEditArea::TEAHit TOMEditArea::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    FHint.clear();
    const TLines rings = Elements();
    const int cur = FElementIndex;
    TEAHit hit;
    // ElementHitScan calls this for a vertex near the pointer. Returning true accepts the vertex
    // with hit.Mode already set; the split sub-mode returns false, since there whole rings are
    // chosen and not vertices.
    const auto vertex = [&](int E, int P) {
        const QString en = ElementName(E);
        switch (GetMode()) {
        case eamBasic:
            hit.Mode = VertexHint(E, P) ? mmMove : mmSelect;
            return true;
        case eamCut:
            if (E == cur) {
                hit.Mode = mmCutPoint;
                FHint = QStringLiteral("rozříznout prvek ") + en + QStringLiteral(" v bodě ") + PointName(P);
            } else {
                hit.Mode = mmCutSelect;
                FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozříznutí");
            }
            return true;
        case eamEquidistant:
            if (E == cur) {
                hit.Mode = mmEquidistant;
                FHint = QStringLiteral("rozšířit / zůžit prvek ") + en + QStringLiteral(" equidistantně");
            } else {
                hit.Mode = mmEquidistantSelect;
                FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozšíření / zůžení");
            }
            return true;
        case eamSplit:
            break;
        }
        return false;
    };
    const TElementHit found = ElementHitScan(rings, true, cur, RP, Tolerance(MapWin), vertex, false);
    hit.Element = found.Element;
    hit.Index = found.Index;
    const QString en = ElementName(found.Element);
    switch (found.Kind) {
    case TElementHitKind::Vertex:
        return hit;
    case TElementHitKind::CurrentSegment:
    case TElementHitKind::Segment: {
        // A segment of the current ring is worked on directly, while one of another ring first
        // makes that ring current. In the basic sub-mode this is the choice between mmInsert and
        // mmSelectLine.
        const bool own = found.Kind == TElementHitKind::CurrentSegment;
        switch (GetMode()) {
        case eamBasic:
            hit.Mode = own ? mmInsert : mmSelectLine;
            FHint = own ? QString(InElement + en + QStringLiteral(" vložit bod za bod ") + PointName(found.Index))
                        : QString(QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro editaci"));
            break;
        case eamCut:
            hit.Mode = own ? mmCutLine : mmCutSelect;
            FHint = own ? QString(QStringLiteral("rozříznout prvek ") + en + QStringLiteral(" v úsečce ") +
                                  EdgeName(found.Index, int(rings[found.Element].size()), true))
                        : QString(QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozříznutí"));
            break;
        case eamEquidistant:
            hit.Mode = own ? mmEquidistant : mmEquidistantSelect;
            FHint = own ? QString(QStringLiteral("rozšířit / zůžit prvek ") + en + QStringLiteral(" ekvidistantně"))
                        : QString(QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozšíření / zůžení"));
            break;
        case eamSplit:
            hit.Mode = mmSplitSelect;
            SplitHint(found.Element);
            break;
        }
        return hit;
    }
    case TElementHitKind::None:
        break;
    }
    if (GetMode() == eamSplit) {
        // The smallest ring around the pointer: a click in a hole takes the
        // hole, not the ring around it.
        const auto area = Area();
        int best = -1;
        double bestSize = 0;
        for (int e = 0; area && e < rings.size(); ++e) {
            if (rings[e].size() < 3 || !CoordInArea(RP, CloseCoords(rings[e])))
                continue;
            const double size = area->ElementSize(e);
            // Strictly smaller, so of two rings of equal size the earlier one stays. With a ring
            // of 100 and a hole of 10 around the pointer, the hole wins.
            if (best < 0 || size < bestSize) {
                best = e;
                bestSize = size;
            }
        }
        if (best >= 0) {
            hit = {mmSplitSelect, best, -1};
            SplitHint(best);
            return hit;
        }
    }
    // Reached when the pointer is near no vertex or segment and, in the split sub-mode, inside no
    // ring.
    switch (GetMode()) {
    case eamBasic:
        hit.Mode = mmCreate;
        CreateHint(rings);
        break;
    case eamCut:
        hit.Mode = mmCutNone;
        FHint = QStringLiteral("vybrat prvek pro rozříznutí");
        break;
    case eamEquidistant:
        hit.Mode = mmNone;
        break;
    case eamSplit:
        hit.Mode = SplitClearHint() ? mmSplitClear : mmSplitNone;
        break;
    }
    return hit;
}

// Finds the vertex under the drop and grades it: mmSnap for a plain vertex, mmConnect or
// mmDisconnect when a neighbour of each vertex coincides too, mmJoin when the two are neighbours
// in one ring. SEI, SPI, TN and DN are -1 unless set, and TN and DN are set only for a coinciding
// pair.
TOMEditArea::TEAMovingMode TOMEditArea::SnapTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P,
                                                   int& TN, int& DN)
{
    SEI = SPI = TN = DN = -1;
    const TLines rings = Elements();
    const TElementHit found = SnapTargetScan(rings, MEI, P, Tolerance(MapWin), FSelect);
    if (found.Kind == TElementHitKind::None)
        return mmNone;
    SEI = found.Element;
    SPI = found.Index;
    TEAMovingMode result = mmSnap;
    if (Exists(rings, MEI) && MPI >= 0 && MPI < rings[MEI].size()) {
        const TDynCoordFArray& d = rings[MEI];
        const TDynCoordFArray& t = rings[SEI];
        const int dn = int(d.size()), tn = int(t.size());
        // A later equal pair replaces an earlier one.
        for (const int dv : {Wrap(MPI - 1, dn), Wrap(MPI + 1, dn)})
            for (const int tv : {Wrap(SPI - 1, tn), Wrap(SPI + 1, tn)})
                if (SameCoord(d[dv], t[tv])) {
                    // With the grabbed vertex on the target, equal neighbours mean that the two
                    // share a whole edge. Between two rings that edge can be dissolved; within one
                    // ring it can part the ring in two.
                    DN = dv;
                    TN = tv;
                    result = SEI == MEI ? mmDisconnect : mmConnect;
                }
        // Neighbours differ by 1, or by the size less 1 over the closing edge: of 6 vertices, 0
        // and 5 have a gap of 5. Being tested last, mmJoin overrides an edge found above.
        const int gap = std::abs(MPI - SPI);
        if (SEI == MEI && (gap == 1 || gap + 1 == dn))
            result = mmJoin;
    }
    return result;
}

// Looks for the end of a cut, first in the ring being cut and then in the others in list order.
// SEI and SPI stay -1 when there is no target. For a segment target the caller works out M2
// itself.
TOMEditArea::TEAMovingMode TOMEditArea::CutTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P)
{
    SEI = SPI = -1;
    const TLines rings = Elements();
    if (!Exists(rings, MEI))
        return mmCutNone;
    const double T = Tolerance(MapWin);
    const auto near = [&P, T](const TMapCoordF& A) { return CoordDistance(A, P) < T; };
    const auto examine = [&](int E) -> TEAMovingMode {
        const TDynCoordFArray& r = rings[E];
        const int n = int(r.size());
        for (int k = 0; k < n; ++k) {
            if (!near(r[k]))
                continue;
            // The grabbed vertex and its two neighbours are no targets, as a chord to them would
            // cut off fewer than 3 vertices. With 6 vertices and MPI at 0 this rules out 0, 1 and
            // 5. The ring's segments are then not tried either.
            if (E == MEI && (std::abs(k - MPI) < 2 || std::abs(k - MPI) >= n - 1))
                return mmNone;
            SEI = E;
            SPI = k;
            return E == MEI ? mmCutPoint : mmCutJoinPoint;
        }
        // Vertices were tried first, so near the end of a segment the existing vertex is used and
        // no new one is put beside it.
        for (int k = 0; k < SegmentCount(n, true); ++k) {
            if (DistanceToAbscissa(P, r[k], r[SegmentEnd(k, n)]) >= T)
                continue;
            // Leaves out the two segments that meet at the grabbed vertex: the one starting there,
            // the one ending there and, for vertex 0, the closing segment n - 1.
            if (E == MEI && (k == MPI || k + 1 == MPI || (MPI == 0 && k == n - 1)))
                continue;
            SEI = E;
            SPI = k;
            return E == MEI ? mmCutLine : mmCutJoinLine;
        }
        return mmNone;
    };
    TEAMovingMode result = examine(MEI);
    for (int e = 0; result == mmNone && e < rings.size(); ++e)
        if (e != MEI)
            result = examine(e);
    return result == mmNone ? mmCutNone : result;
}

// ---- the ring operations of a release ----------------------------------------------------------

void TOMEditArea::MergeRings(TLines& Rings, int TN, int DN)
{
    const int R = SEI, D = MEI;
    // Makes TN the vertex after SPI round the target ring; the second condition covers SPI at 0
    // with TN at the last index. MPI and DN are swapped along, so that MPI still lies on SPI and
    // DN on TN.
    if (TN == SPI - 1 || TN > SPI + 1) {
        std::swap(SPI, TN);
        std::swap(MPI, DN);
    }
    // Starts the ring at TN and ends it at SPI: with 4 vertices, SPI 1 and TN 2, the order becomes
    // 2, 3, 0, 1. If SPI is last and TN is 0, it already has that form.
    if (SPI < TN)
        Rings[R] = JoinCoords(Span(Rings[R], TN, int(Rings[R].size()) - 1), Span(Rings[R], 0, SPI));
    const int dn = int(Rings[D].size());
    // The dragged ring has to run the shared edge the other way. When DN follows MPI the ring is
    // reversed, and index i becomes dn - 1 - i.
    if (DN == MPI + 1 || DN < MPI - 1) {
        Rings[D] = ReverseCoords(Rings[D]);
        MPI = dn - 1 - MPI;
        DN = dn - 1 - DN;
    }
    if (DN < MPI)
        Rings[D] = JoinCoords(Span(Rings[D], MPI, dn - 1), Span(Rings[D], 0, DN));
    // R now runs TN .. SPI and D runs MPI .. DN. Dropping the first vertex of each keeps both
    // shared corners exactly once, SPI from R and DN from D.
    Rings[R] = JoinCoords(Rings[R].mid(1), Rings[D].mid(1));
    Rings[D].clear();
    FElementIndex = R;
    FSelect.clear();
    SEI = SPI = -1;
    RemoveShort(Rings, 0);
    Beep(btInsertPoint);
    FHint = QStringLiteral("spojit plochu");
}

// Parts a ring that passes the same edge twice in opposite directions, and drops the doubled
// vertices. With 10 vertices, SPI 2, TN 3, DN 7 and MPI 8, the new ring gets 3 .. 6 and the old
// one keeps 0, 1, 8, 9. On false, Rings is unchanged.
bool TOMEditArea::SplitRing(TLines& Rings, int TN, int DN)
{
    const int R = MEI;
    const int n = int(Rings[R].size());
    const auto follows = [n](int A, int B) { return B == Wrap(A + 1, n); };
    // Equal answers mean that both passes run the same way round, so cutting at the edge would not
    // give two proper rings.
    if (follows(SPI, TN) == follows(MPI, DN)) {
        MessageWarningFmt(QStringLiteral("Nelze rozdělit překroucený element!"), {});
        return false;
    }
    // Puts the pass with the lowest index into SPI and TN. If one of the passes is the closing
    // edge, it contains vertex 0 and so ends up here, which the two cases below rely on.
    if (std::min(MPI, DN) < std::min(SPI, TN)) {
        std::swap(SPI, MPI);
        std::swap(TN, DN);
    }
    Rings.append(TDynCoordFArray());
    const int N = int(Rings.size()) - 1;
    // Orders the pair so that SPI is below TN, with MPI and DN following to keep equal coordinates
    // paired. In this case the new ring becomes the current element.
    if (TN < SPI) {
        std::swap(SPI, TN);
        std::swap(MPI, DN);
        FElementIndex = N;
    }
    const TDynCoordFArray r = Rings[R];
    // SPI + 1 == TN is an ordinary edge: the new ring is the stretch between the passes, and the
    // old ring closes over the gap.
    if (SPI + 1 == TN) {
        Rings[N] = Span(r, TN, DN - 1);
        Rings[R] = Span(r, 0, SPI - 1) + Span(r, MPI, n - 1);
    } else {
        // Here the first pass is the closing edge, with SPI at 0 and TN at n - 1. MPI repeats
        // vertex 0 and DN repeats the last one, so both are left out.
        Rings[N] = Span(r, 0, MPI - 1);
        Rings[R] = Span(r, DN + 1, n - 1);
    }
    FSelect.clear();
    SEI = SPI = -1;
    RemoveShort(Rings, 0);
    Beep(btInsertPoint);
    FHint = QStringLiteral("rozdělit otvor");
    return true;
}

// Cuts ring MEI along the line from MPI to SPI and appends the second part to the end of the list.
// For mmCutLine the caller must have put M2 on segment SPI first.
void TOMEditArea::CutByChord(TLines& Rings, TEAMovingMode Target)
{
    TDynCoordFArray& r = Rings[MEI];
    if (Target == mmCutLine) {
        r.insert(SPI + 1, M2);
        // The inserted vertex moves the later indices up by one, so MPI goes along if it lies
        // behind it; SPI then names the new vertex.
        if (SPI < MPI)
            ++MPI;
        ++SPI;
    }
    // Both parts keep both ends of the chord. With 6 vertices, MPI 1 and SPI 4, the cut-off part
    // is 1, 2, 3, 4 and the rest is 0, 1, 4, 5.
    const int f = std::max(MPI, SPI), g = std::min(MPI, SPI);
    const TDynCoordFArray part = Span(r, g, f);
    r = JoinCoords(Span(r, 0, g), Span(r, f, int(r.size()) - 1));
    // The append may move the list's storage, and r refers into it, so r must not be used from
    // here on.
    Rings.append(part);
    // The vertex indices of the cut ring changed: an old selection would
    // name other vertices.
    FSelect.clear();
    SetElements(Rings);
    UpdateSplitSet(Rings, MEI, int(Rings.size()) - 1);
}

// Makes one ring of two by walking from the target ring to the grabbed one, round it and back
// along the same line. For mmCutJoinLine the caller must have set M2 on segment SPI.
void TOMEditArea::JoinBySlit(TLines& Rings, TEAMovingMode Target)
{
    TDynCoordFArray& q = Rings[SEI];
    if (Target == mmCutJoinLine) {
        q.insert(SPI + 1, M2);
        ++SPI;
    }
    // A copy, because a and the spans below are still read from it while the target ring is
    // rebuilt.
    const TDynCoordFArray p = Rings[MEI];
    const int pn = int(p.size()), qn = int(q.size());
    const TMapCoordF& a = p[MPI];
    const TMapCoordF& b = q[SPI];
    // At each end of the slit the angles to the previous and the next neighbour are compared.
    // Whether the two comparisons agree decides in which direction the grabbed ring is walked.
    const float a1 = AngleOf3Points(a, b, q[Wrap(SPI - 1, qn)], true);
    const float a2 = AngleOf3Points(a, b, q[Wrap(SPI + 1, qn)], true);
    const float a3 = AngleOf3Points(b, a, p[Wrap(MPI - 1, pn)], true);
    const float a4 = AngleOf3Points(b, a, p[Wrap(MPI + 1, pn)], true);
    TDynCoordFArray around;
    if ((a1 < a2) != (a3 < a4))
        around = ReverseCoords(Span(p, 0, MPI)) + ReverseCoords(Span(p, MPI, pn - 1));
    else
        around = Span(p, MPI, pn - 1) + Span(p, 0, MPI);
    // Vertex SPI stands before and after the inserted ring, which makes the way back. Target
    // vertices 0 .. 3 with SPI 2 and a triangle with MPI 1 give q0 q1 q2 p1 p2 p0 p1 q2 q3 when
    // walked forwards.
    q = JoinCoords(JoinCoords(Span(q, 0, SPI), around), Span(q, SPI, qn - 1));
    Rings[MEI].clear();
    RemoveShort(Rings, 0);
}

// ---- marks and shown copies ----------------------------------------------------------------

void TOMEditArea::XorCutLine(const std::shared_ptr<IMapWindow>& MapWin)
{
    // Drawing the same line twice in XOR erases it, so calls come in pairs with M1 and M2
    // unchanged between them. A line of no length is skipped in both calls of a pair.
    if (SameCoord(M1, M2))
        return;
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->SetWidth(1);
        xc->DrawLine(M1, M2);
    }
}

// A changed copy for the preview: only the current ring is offset, by EDist, and the working
// object keeps its rings.
TLines TOMEditArea::ShiftedCopy() const
{
    TLines rings = Elements();
    if (Exists(rings, FElementIndex))
        rings[FElementIndex] = Opened(OffsetArea(rings[FElementIndex], EDist, EquidistantCornerLimit));
    return rings;
}

TOMEditArea::THit TOMEditArea::PressHit(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    return HitTest(MapWin, RP);
}

// ---- the pointer ------------------------------------------------------------------------------

void TOMEditArea::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!BeginPress(MapWin, RP, Shift))
        return;
    const THit hit = HitTest(MapWin, RP);
    const int E = hit.Element, P = hit.Index;
    TLines rings = Elements();
    // PressAlike takes the gestures it knows how to start; only cutting and shifting are left for
    // the switch below.
    if (PressAlike(MapWin, RP, Shift, hit, rings))
        return;
    switch (hit.Mode) {
    case mmCutPoint:
        GrabVertex(rings, E, P);
        // Set after GrabVertex, so that the drag which follows is led as a cut and not as a move
        // of the vertex.
        FMovingMode = mmCutPoint;
        RedrawModesAndControls();
        break;
    case mmCutLine: {
        // HitTest's wording of the cut is kept over the insertion and put back, because the
        // release names its step with FHint.
        const QString hint = FHint;
        InsertOnSegment(rings, E, P, RP);
        Memory(QStringLiteral("vložit v prvku ") + ElementName(E) + QStringLiteral(" bod za bod ") + PointName(P));
        FHint = hint;
        // The inserted vertex is now the grabbed one, so from here the gesture is the same as a
        // cut begun at a vertex. The insertion has its own Memory entry, apart from the cut.
        FMovingMode = mmCutPoint;
        RedrawModesAndControls();
        break;
    }
    case mmEquidistant:
        BeginShift(E, P);
        break;
    default:
        break;
    }
}

void TOMEditArea::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    if (!MapWin)
        return;
    // Tells the release that the pointer has moved; without it a plain click on a vertex is never
    // tested for merging or splitting.
    MM = true;
    const IMapProjectionPtr pr = MapWin->GetProjection();
    const double pixel = pr ? pr->OnePixelSize() : 0;
    switch (FMovingMode) {
    case mmNone:
        Hover(MapWin, RP, HitTest(MapWin, RP));
        break;
    case mmMove: {
        // The old mark is erased while SEI and SPI still name it; SnapTarget then changes them and
        // the second call draws the new mark.
        XorMark(MapWin);
        int tn = -1, dn = -1;
        DragVertex(RP, SnapTarget(MapWin, RP, tn, dn));
        XorMark(MapWin);
        break;
    }
    case mmSelect:
        DragBand(MapWin, RP);
        break;
    case mmCutPoint: {
        XorMark(MapWin);
        XorCutLine(MapWin);
        const TEAMovingMode target = CutTarget(MapWin, RP);
        const TLines rings = Elements();
        switch (target) {
        case mmCutLine:
        case mmCutJoinLine: {
            SetWindowsCursor(Cursor("CUR_CUTUP"), true);
            const TDynCoordFArray& r = rings[SEI];
            M2 = ProjectCoordOnLine(RP, r[SPI], r[SegmentEnd(SPI, int(r.size()))]);
            // A point on a segment is not an existing vertex, so no target vertex is left to be
            // marked. The release calls CutTarget again and gets the indices back.
            SEI = SPI = -1;
            break;
        }
        case mmCutPoint:
        case mmCutJoinPoint:
            SetWindowsCursor(Cursor("CUR_CUTUP"), true);
            M2 = rings[SEI][SPI];
            break;
        default:
            SetWindowsCursor(Cursor("CUR_CUTDOWN"), true);
            M2 = RoundCoord(RP);
            break;
        }
        XorCutLine(MapWin);
        XorMark(MapWin);
        break;
    }
    case mmEquidistant: {
        const TLines rings = Elements();
        if (!Exists(rings, MEI) || rings[MEI].size() < 2)
            break;
        const TDynCoordFArray& r = rings[MEI];
        const int n = int(r.size());
        // The shift is the pointer's signed distance from the edge MPI to MPI + 1, so crossing
        // that edge changes between widening and narrowing. Wrap lets the closing edge serve as
        // well.
        SetShift(SignedDistanceToLine(RP, r[Wrap(MPI, n)], r[Wrap(MPI + 1, n)]), pixel);
        FHint = QStringLiteral("rozšířit / zůžit prvek ") + ElementName(MEI) + QStringLiteral(" o ") +
                FormatDistance(CoordFormat(), EDist);
        ShowCopy(ShiftedCopy());
        break;
    }
    default:
        break;
    }
}

void TOMEditArea::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin)
        return;
    // A shift-press's pending unselection lives only until this release,
    // whatever the release does.
    const bool unselect = std::exchange(MDel, false);
    if (!PointerAccepted(TDBAction(1), MapWin, RP, Shift)) {
        FMovingMode = mmNone;
        SEI = SPI = -1;
        return;
    }
    switch (FMovingMode) {
    case mmMove: {
        // The moved vertex is stored first, because SnapTarget and the ring operations below read
        // the rings from Elements().
        SetElements(MovedCopy());
        if (MM) {
            int tn = -1, dn = -1;
            const TEAMovingMode snap = SnapTarget(MapWin, RP, tn, dn);
            TLines rings = Elements();
            if (snap == mmConnect)
                MergeRings(rings, tn, dn);
            else if (snap == mmDisconnect && !SplitRing(rings, tn, dn)) {
                FMovingMode = mmNone;
                SEI = SPI = -1;
                RedrawModesAndControls();
                return;
            } else if (snap == mmJoin) {
                // The target neighbour is deleted and the dragged vertex stays in its place, so
                // the ring loses one vertex.
                DeleteElementPoint(rings, FSelect, SEI, SPI);
                SetElements(rings);
                Beep(btDeletePoint);
                FHint = QStringLiteral("sloučit body");
            }
        }
        EndVertexDrag(unselect);
        break;
    }
    case mmSelect:
        EndBand(MapWin, Shift);
        break;
    case mmCutPoint: {
        const TEAMovingMode target = CutTarget(MapWin, RP);
        TLines rings = Elements();
        if (target == mmCutLine || target == mmCutJoinLine) {
            const TDynCoordFArray& r = rings[SEI];
            // Worked out again from the release position, since the last move may have been
            // elsewhere. CutByChord and JoinBySlit insert this very point.
            M2 = ProjectCoordOnLine(RP, r[SPI], r[SegmentEnd(SPI, int(r.size()))]);
        }
        if (target == mmCutPoint || target == mmCutLine) {
            CutByChord(rings, target);
            Memory(FHint);
        } else if (target == mmCutJoinPoint || target == mmCutJoinLine) {
            JoinBySlit(rings, target);
            Memory(FHint);
        }
        // Also reached for mmCutNone: released over nothing, the cut changes no ring and just
        // ends.
        FMovingMode = mmNone;
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    }
    case mmEquidistant:
        EndShift();
        break;
    default:
        FMovingMode = mmNone;
        break;
    }
}

// ---- painting -------------------------------------------------------------------------------------

void TOMEditArea::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    Cur = TMapCoordF();
    TOMEdit::WindowPaint(MapWin, MC);
    const TLines rings = Elements();
    if (rings.isEmpty())
        return;
    const TSensitivity s = Sensitivity();
    const TIntegerDynArray split = FAllowSplit ? SplitSet() : TIntegerDynArray();
    // All rings of one colour as one shape, so that inner rings stay holes.
    const auto fill = [&MC](const TLines& Shape, uint32_t Color) {
        if (Shape.isEmpty())
            return;
        MC.Brush()->AssignSolid(Color);
        MC.FillPolygons(Shape);
    };
    if (FAllowSplit) {
        TLines in, out;
        for (int e = 0; e < rings.size(); ++e)
            (split.contains(e) ? in : out).append(rings[e]);
        // The active colour keeps its lower three bytes and gets 0x20 as its top byte, the same
        // top byte as FillColor.
        fill(in, (ActiveColor(SplitColor) & 0x00FFFFFFu) | 0x20000000u);
        fill(out, (ActiveColor(RingColor) & 0x00FFFFFFu) | 0x20000000u);
    } else
        fill(rings, FillColor);
    PaintCrosses(MC, rings);
    for (int e = 0; e < rings.size(); ++e) {
        const TDynCoordFArray& r = rings[e];
        const uint32_t color = FAllowSplit && split.contains(e) ? SplitColor : RingColor;
        MC.Pen()->SetDashStyle(dsSolid);
        // The current ring is drawn thicker only when there are others to tell it from.
        MC.Pen()->SetWidth(TMapSize{e == FElementIndex && rings.size() > 1 ? 1.8 : 0.6, muPoint});
        MC.Pen()->SetColor(ActiveColor(color));
        MC.DrawLine(r);
        // The closing edge is drawn dashed and on its own, as it is not part of the stored
        // vertices; below 3 vertices it would only repeat the one edge.
        MC.Pen()->SetDashStyle(dsDash);
        if (r.size() >= 3)
            MC.DrawLine(r.last(), r.first());
    }
    // A second pass over the rings, so that no ring's line is drawn over the vertices of another.
    for (const TDynCoordFArray& r : rings) {
        MC.DrawPoints(r, ActiveColor(VertexColor), ptFullRect, SmallSizes[s], 0, 0);
        if (!r.isEmpty())
            MC.DrawPoint(r.first(), ActiveColor(VertexColor), ptFullRect, FirstSizes[s], 0, 0);
    }
    PaintSelection(MC, rings);
    if (FShowSize != ssNone)
        PaintSizes(MC, rings);
}

void TOMEditArea::PaintSizes(IMapCanvas& MC, const TLines& Rings)
{
    if (!PaintSegmentSizes(MC, Rings, true, FShowSize))
        return;
    const IMapProjectionPtr pr = MC.Projection();
    const auto area = Area();
    AssignLabelFont(MC, FShowSize);
    for (int e = 0; area && e < Rings.size(); ++e) {
        if (Rings[e].size() < 3)
            continue;
        TMapCoordF at;
        // Only this one ring is given to the search, so holes lying in it are not avoided by the
        // label.
        FindAreaInnerPoint({CloseCoords(Rings[e])}, LabelGrid, at);
        const QString text = FloatToStrGrouped(1, false, area->ElementSize(e)) + QStringLiteral(" m²");
        PaintLabel(MC, at, -pr->Rotation(), text, LabelColor);
    }
}

void RegisterEditAreaModeClass()
{
    RegisterEditModeClass<TOMEditArea>(QStringLiteral("TOMEditArea"));
}
