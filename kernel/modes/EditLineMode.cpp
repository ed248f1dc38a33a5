/*
 * Lets the user build and change the elements of one line object with the pointer in six
 * sub-modes. A press is classified by HitTest, which fills an element index, a vertex index and a
 * hint; PointingDeviceDown then either changes the elements at once (cut, erase) or starts a
 * gesture recorded in FMovingMode, which PointingDeviceMove previews and PointingDeviceUp applies.
 * MEI and MPI hold the grabbed element and vertex, SEI and SPI the snap target, and both pairs are
 * plain indices into the element list, so they have to be reset or corrected when that list
 * changes. Editing works on a copy from Elements(), which reaches the object only when it is
 * handed back.
 */
#include "kernel/modes/EditLineMode.h"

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
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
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

using TELMovingMode = TOMEditLine::TELMovingMode;

const QString InElement = QStringLiteral("v prvku ");

// The top byte is kept apart from the colour: WindowPaint replaces it to get the pale band under a
// line, so LineColor 0xFF0000FF becomes 0x200000FF there.
constexpr uint32_t LineColor = 0xFF0000FF;
constexpr uint32_t SplitColor = 0xFFFF0000;
constexpr uint32_t VertexColor = 0xFFFFFFFF;

// The vertices of Line that fall on another pixel than the vertex before:
// the same opaque mark drawn again on its own pixel changes nothing.
TDynCoordFArray DistinctPixels(const TDynCoordFArray& Line, const IMapProjection& Pr)
{
    // Only the directly preceding vertex is compared. Pixels (5,5), (5,5), (6,5), (5,5) keep the
    // first, third and fourth vertex, so a line returning to an earlier pixel is marked there
    // again.
    TDynCoordFArray kept;
    QPoint last;
    for (qsizetype k = 0; k < Line.size(); ++k) {
        const QPoint at = Pr.TransformR2W(Line[k]);
        // The first vertex needs its own test, because last starts as (0,0) and a line beginning
        // on that pixel would otherwise lose its first mark.
        if (k == 0 || at != last)
            kept.append(Line[k]);
        last = at;
    }
    return kept;
}

// The line mode among the element modes.
TElementModeKind LineKind()
{
    TElementModeKind kind;
    // The highest sub-mode number; a value added to TEditLineMode after elmSplit has to be entered
    // here too.
    kind.LastSubMode = elmSplit;
    // Basic, cut and erase show their cursors; the others keep theirs.
    kind.SubModeCursors = {"CUR_CROSS", "CUR_CUTDOWN", "CUR_ERASEDOWN"};
    kind.Closed = false;
    kind.MinVertices = 2;
    kind.ClickMs = TOMEditLine::ClickMs;
    kind.ClearCaption = QStringLiteral("vymazat celou čáru");
    kind.SpinCaption = QStringLiteral("převrácení orientace čáry");
    kind.PasteCaption = QStringLiteral("vložení ze schránky");
    return kind;
}

// SetMode and GetMode cast between TEditLineMode and the plain sub-mode number, so the order of
// the enumerators is part of the contract with the base class.
static_assert(elmBasic == 0, "the element modes' basic sub-mode is number 0");

} // namespace

TOMEditLine::TOMEditLine(TOperatingModeType ModeType, TDBAction Action)
    : TOMEditElements(ModeType, Action, LineKind())
{
}

void TOMEditLine::DoOnCreate()
{
    // The working object is in place before the base class runs its own creation step.
    FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<TObjLine>());
    TOMEditElements::DoOnCreate();
}

// Null when there is no object or when it is not a line. Callers test the result, and HasOwnObject
// uses it as its answer.
std::shared_ptr<IObjLine> TOMEditLine::Line() const
{
    return std::dynamic_pointer_cast<IObjLine>(FObj);
}

TLines TOMEditLine::Elements() const
{
    return ElementsOfKind<IObjLine>();
}

bool TOMEditLine::SetElementsOf(const std::shared_ptr<IGrfObject>& Obj, const TLines& Value) const
{
    return SetElementsOfKind<IObjLine>(Obj, Value);
}

// Does nothing while splitting is not allowed. Otherwise the new split set is worked out from the
// distances between element ends and from the element lengths, both measured on Lines; Lines must
// therefore already hold the two parts of the cut, with NewElement as the index of the second.
void TOMEditLine::UpdateSplitSet(const TLines& Lines, int E, int NewElement)
{
    if (!FAllowSplit)
        return;
    WriteSplit(UpdatedSplitSet(
        Lines, E, NewElement, [&Lines](int I, int J) { return LineEndsDistance(Lines, I, J); },
        [&Lines](int I) { return PolylineLength(Lines[I]); }));
}

// ---- the properties -----------------------------------------------------------------

double TOMEditLine::LastLineLength() const
{
    const TLines lines = Elements();
    if (!Exists(lines, FElementIndex) || lines[FElementIndex].size() < 2)
        return 0;
    const TDynCoordFArray& e = lines[FElementIndex];
    return CoordDistance(e[e.size() - 2], e.last());
}

// FElementIndex may point at no element, for instance when the line is empty, so it is checked
// against the element count before the object is asked.
double TOMEditLine::SelectLineLength() const
{
    const auto line = Line();
    return line && FElementIndex >= 0 && FElementIndex < line->GetElementCount() ? line->ElementLength(FElementIndex)
                                                                                  : 0;
}

double TOMEditLine::LineLength() const
{
    const auto line = Line();
    return line ? line->LineLength() : 0;
}

// ---- the operations of the tool bars ---------------------------------------------------

void TOMEditLine::GoToPoint(bool First)
{
    const TLines lines = Elements();
    // More than one vertex also means that at least one element exists, so first() and last()
    // below are not called on an empty list.
    if (AllPointsCount() <= 1)
        return;
    TMapCoordF p;
    if (First) {
        if (lines.first().isEmpty())
            return;
        p = lines.first().first();
    } else {
        if (lines.last().isEmpty())
            return;
        p = lines.last().last();
    }
    const IMapWindowPtr window = ActiveWindow();
    const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
    if (!pr)
        return;
    // Only the position changes; resolution, scale and rotation are passed back as they were read.
    pr->SetProjection(pr->ClientDpi(), p, pr->Scale(), pr->Rotation());
    window->RedrawMap();
    if (First)
        window->Memory(QStringLiteral("přesun na první bod"), 433, wzIgnore);
    else
        window->Memory(QStringLiteral("přesun na poslední bod"), 434, wzIgnore);
}

void TOMEditLine::GoToFirstPoint()
{
    GoToPoint(true);
}

void TOMEditLine::GoToLastPoint()
{
    GoToPoint(false);
}

void TOMEditLine::CombineElements()
{
    // The current element and the selection are dropped before the object is rebuilt, since their
    // indices refer to the elements as they were before combining. The same holds for Reduce.
    FElementIndex = 0;
    FSelect.clear();
    if (const auto line = Line())
        line->ElementsCombine();
    Changed(QStringLiteral("spojení prvků čáry"));
}

void TOMEditLine::CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    if (!ClipBoard)
        return;
    const TLines lines = Elements();
    for (int e = 0; e < lines.size(); ++e) {
        const TDynCoordFArray& element = lines[e];
        // Each element is handled on its own, so a run of selected vertices does not reach across
        // two elements. In the CopyRun call below, a single vertex taken from an element of five
        // passes true, while the sole vertex of a one-vertex element passes false.
        QList<TDynCoordFArray> runs = SelectedRuns(element, FSelect, e);
        // A lone vertex stays a line of one vertex when it is the whole
        // element.
        for (const TDynCoordFArray& r : runs)
            CopyRun(*ClipBoard, r, r.size() == 1 && !(runs.size() == 1 && element.size() == 1));
    }
    Beep(btDeletePoint);
}

void TOMEditLine::Reduce(bool ElementsConstruct, double MaxSize)
{
    FElementIndex = 0;
    FSelect.clear();
    if (const auto line = Line())
        line->Reduce(ElementsConstruct, MaxSize);
    Changed(QStringLiteral("redukce vrcholů"));
}

void TOMEditLine::UpdateByStn()
{
    if (!FObj)
        return;
    // The two stored numbers of the object form the key of the street section. If the section is
    // not found, the key also decides the message: a non-null key is reported with its two
    // numbers, a null one as an object not linked at all.
    const TStreetLap lap{FObj->GetStore1(), FObj->GetStore2()};
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    if (stn && stn->StreetLapExists(lap)) {
        IGrfObjectPtr obj;
        stn->StreetLapObj(lap, obj);
        const auto section = std::dynamic_pointer_cast<IObjLine>(obj);
        // The type is checked before anything is replaced, so a section whose object is missing or
        // is not a line leaves the edited line untouched.
        if (!section) {
            MessageInfo(QStringLiteral("Objekt úseku nenalezen."));
            return;
        }
        SetElements(section->GetElements());
        // The selected vertex indices belonged to the replaced elements.
        FSelect.clear();
        Changed(QStringLiteral("korespondence objektu a uliční sítě"));
    } else if (lap.NotNull())
        MessageInfo(QStringLiteral("Úsek uliční sítě neexistuje.<BR>Číslo úseku: ") +
                    QString::number(lap.Crossing1) + QStringLiteral(" - ") + QString::number(lap.Crossing2));
    else
        MessageInfo(QStringLiteral("Objekt není propojen na uliční síť."));
}

// ---- the dispatcher's operations -------------------------------------------------------

void TOMEditLine::Accept()
{
    TLines lines = Elements();
    // Short elements are dealt with before the count, so that leftovers of drawing do not count as
    // additional elements. If more than one element still remains and only one is allowed, the
    // base Accept is not called and the user gets a warning instead.
    RemoveShort(lines, 1);
    if (FAllowMoreElements || lines.size() <= 1)
        TOMEdit::Accept();
    else
        MessageWarning(QStringLiteral("Objekt smí obsahovat pouze jeden prvek!"));
}

// ---- the hit test ----------------------------------------------------------------------

TOMEditLine::TELHit TOMEditLine::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    FHint.clear();
    const TLines lines = Elements();
    const int cur = FElementIndex;
    TELHit hit;
    // Called by the scan for a vertex near the pointer. Returning true accepts the vertex, with
    // hit.Mode and the hint already set here; returning false declines it, so that it does not
    // count as a vertex hit.
    const auto vertex = [&](int E, int P) {
        const int n = int(lines[E].size());
        const QString en = ElementName(E);
        switch (GetMode()) {
        case elmBasic:
            hit.Mode = VertexHint(E, P) ? mmMove : mmSelect;
            return true;
        case elmCut:
            if (E != cur) {
                hit.Mode = mmCutSelect;
                // Cutting works on the current element only; a vertex of another element offers to
                // select that element first.
                FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozříznutí");
            } else if (P > 0 && P < n - 1) {
                // Only inner vertices can be cut. In an element of four vertices these are 1 and
                // 2; a cut at 0 or 3 would leave a part with a single vertex.
                hit.Mode = mmCutPoint;
                FHint = QStringLiteral("rozříznout prvek ") + en + QStringLiteral(" v bodě ") + PointName(P);
            } else
                hit.Mode = mmCutNone;
            return true;
        case elmErase:
            if (E == cur) {
                hit.Mode = mmErasePoint;
                FHint = InElement + en + QStringLiteral(" vymazat bod ") + PointName(P);
            } else {
                hit.Mode = mmEraseSelect;
                FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro mazání");
            }
            return true;
        case elmPaint:
            // Painting can continue an element only from its two ends, which is why PaintedCopy
            // needs to tell just index 0 from the rest.
            if (P != 0 && P != n - 1)
                return false;
            hit.Mode = mmPaintSelect;
            FHint = QStringLiteral("pokračovat v malování prvku ") + en;
            return true;
        case elmEquidistant:
            // The shift is measured from the segment that starts at the hit vertex, and none
            // starts at the last one.
            if (P == n - 1)
                return false;
            if (E == cur) {
                hit.Mode = mmEquidistant;
                FHint = QStringLiteral("posunout prvek ") + en + QStringLiteral(" equidistantně");
            } else {
                hit.Mode = mmEquidistantSelect;
                FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro posunutí");
            }
            return true;
        case elmSplit:
            break;
        }
        return false;
    };
    const TElementHit found = ElementHitScan(lines, false, cur, RP, Tolerance(MapWin), vertex, true);
    hit.Element = found.Element;
    hit.Index = found.Index;
    const QString en = ElementName(found.Element);
    switch (found.Kind) {
    case TElementHitKind::Vertex:
        // Mode and hint were already set by the callback; only the indices had to be copied from
        // the scan.
        return hit;
    case TElementHitKind::CurrentSegment: {
        const QString edge = EdgeName(found.Index, int(lines[found.Element].size()), false);
        switch (GetMode()) {
        case elmBasic:
            hit.Mode = mmInsert;
            FHint = InElement + en + QStringLiteral(" vložit bod za bod ") + PointName(found.Index);
            break;
        case elmCut:
            hit.Mode = mmCutLine;
            FHint = QStringLiteral("rozříznout prvek ") + en + QStringLiteral(" v úsečce ") + edge;
            break;
        case elmErase:
            hit.Mode = mmEraseLine;
            FHint = InElement + en + QStringLiteral(" vymazat úsečku ") + edge;
            break;
        case elmEquidistant:
            hit.Mode = mmEquidistant;
            FHint = QStringLiteral("posunout prvek ") + en + QStringLiteral(" equidistantně");
            break;
        case elmPaint:
        case elmSplit:
            hit.Mode = mmNone;
            break;
        }
        return hit;
    }
    case TElementHitKind::Segment:
        switch (GetMode()) {
        case elmBasic:
            hit.Mode = mmSelectLine;
            FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro editaci");
            break;
        case elmCut:
            hit.Mode = mmCutSelect;
            FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro rozříznutí");
            break;
        case elmErase:
            hit.Mode = mmEraseSelect;
            FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro mazání");
            break;
        case elmPaint:
            hit.Mode = mmPaintSelectLine;
            FHint = QStringLiteral("namalovat od prvku ") + en;
            break;
        case elmEquidistant:
            hit.Mode = mmEquidistantSelect;
            FHint = QStringLiteral("vybrat prvek ") + en + QStringLiteral(" pro posunutí");
            break;
        case elmSplit:
            hit.Mode = mmSplitSelect;
            SplitHint(found.Element);
            break;
        }
        return hit;
    case TElementHitKind::None:
        break;
    }
    // Nothing is near the pointer, so the answer depends on the sub-mode alone, and the element
    // and vertex indices of hit must not be used with these modes.
    switch (GetMode()) {
    case elmBasic:
        hit.Mode = mmCreate;
        CreateHint(lines);
        break;
    case elmCut:
        hit.Mode = mmCutNone;
        FHint = QStringLiteral("vybrat prvek pro rozříznutí");
        break;
    case elmErase:
        hit.Mode = mmEraseNone;
        FHint = QStringLiteral("vybrat prvek pro mazání");
        break;
    case elmPaint:
        hit.Mode = mmPaint;
        FHint = QStringLiteral("tažením namalovat nový prvek");
        break;
    case elmEquidistant:
        hit.Mode = mmNone;
        break;
    case elmSplit:
        hit.Mode = SplitClearHint() ? mmSplitClear : mmSplitNone;
        break;
    }
    return hit;
}

// Decides what releasing the grabbed vertex MEI, MPI at P would do. Two end vertices of different
// elements connect the elements; a direct neighbour in the same element merges the two vertices;
// another target is a plain snap. With vertex 2 grabbed, target 3 of the same element gives mmJoin
// and target 5 gives mmSnap.
TOMEditLine::TELMovingMode TOMEditLine::SnapTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P)
{
    // Cleared first, so that a scan without a result leaves no target from an earlier pointer
    // position.
    SEI = -1;
    SPI = -1;
    const TLines lines = Elements();
    const TElementHit found = SnapTargetScan(lines, FElementIndex, P, Tolerance(MapWin), FSelect);
    if (found.Kind == TElementHitKind::None)
        return mmNone;
    SEI = found.Element;
    SPI = found.Index;
    const auto end = [&lines](int E, int K) { return Exists(lines, E) && (K == 0 || K == lines[E].size() - 1); };
    if (SEI != MEI && end(MEI, MPI) && end(SEI, SPI))
        return mmConnect;
    if (SEI == MEI && std::abs(SPI - MPI) == 1)
        return mmJoin;
    return mmSnap;
}

// ---- marks and shown copies ----------------------------------------------------------------

TLines TOMEditLine::PaintedCopy(const TDynCoordFArray& Painted) const
{
    TLines lines = Elements();
    if (MEI < 0 || MPI < 0 || !Exists(lines, MEI))
        lines.append(Painted);
    else if (MPI == 0)
        lines[MEI] = JoinCoords(ReverseCoords(Painted), lines[MEI]);
    else
        lines[MEI] = JoinCoords(lines[MEI], Painted);
    return lines;
}

// Preview and result of the sideways shift by EDist; only the current element is offset.
TLines TOMEditLine::ShiftedCopy() const
{
    TLines lines = Elements();
    if (Exists(lines, FElementIndex))
        lines[FElementIndex] = OffsetLine(lines[FElementIndex], EDist, EquidistantCornerLimit);
    return lines;
}

TOMEditLine::THit TOMEditLine::PressHit(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    return HitTest(MapWin, RP, false);
}

// ---- the pointer ------------------------------------------------------------------------------

void TOMEditLine::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    // The base class may decline or fully handle the press here, in which case no hit test is
    // made.
    if (!BeginPress(MapWin, RP, Shift))
        return;
    const THit hit = HitTest(MapWin, RP, Shift);
    const int E = hit.Element, P = hit.Index;
    TLines lines = Elements();
    // Gestures shared by the element modes are handled there; the switch below holds only what is
    // particular to lines.
    if (PressAlike(MapWin, RP, Shift, hit, lines))
        return;
    switch (hit.Mode) {
    case mmCutPoint:
    case mmCutLine: {
        // A copy, because lines[E] is shortened and lines grows while the original vertices are
        // still being read.
        const TDynCoordFArray e = lines[E];
        if (hit.Mode == mmCutPoint) {
            // The cut vertex goes into both parts so that they still touch. Cutting vertices 0 to
            // 4 at P = 2 keeps 0, 1, 2 in element E and puts 2, 3, 4 into a new last element.
            lines.append(e.mid(P));
            lines[E] = lines[E].mid(0, P + 1);
        } else {
            // The press is projected onto the segment, and the resulting point ends the first part
            // and starts the second. With four vertices and P = 1 the parts are 0, 1, C and C, 2,
            // 3.
            const TMapCoordF C = ProjectCoordOnLine(RP, e[P], e[P + 1]);
            TDynCoordFArray rest{C};
            rest.append(e.mid(P + 1));
            lines.append(rest);
            TDynCoordFArray kept = lines[E].mid(0, P + 1);
            kept.append(C);
            lines[E] = kept;
        }
        SetElements(lines);
        // Has to follow the append: the new part is identified as the last element.
        UpdateSplitSet(lines, E, int(lines.size()) - 1);
        Beep(btInsertPoint);
        Memory(FHint);
        SetWindowsCursor(Cursor("CUR_CUTDOWN"), true);
        FSelect.clear();
        // The snap target is an index pair from before the cut and may now name another vertex.
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    }
    case mmErasePoint:
    case mmEraseLine:
        if (hit.Mode == mmErasePoint)
            lines[E].removeAt(P);
        else {
            // Removing segment P leaves the vertices up to P and those from P + 1 on. A side with
            // a single vertex is emptied, as it has no segment left: with four vertices, erasing
            // segment 0 leaves only 1, 2, 3, while erasing segment 1 leaves 0, 1 and 2, 3.
            TDynCoordFArray rest = lines[E].mid(P + 1);
            if (rest.size() == 1)
                rest.clear();
            TDynCoordFArray kept = lines[E].mid(0, P + 1);
            if (kept.size() == 1)
                kept.clear();
            lines[E] = kept;
            lines.append(rest);
        }
        FSelect.clear();
        Beep(btDeletePoint);
        RemoveShort(lines, 0);
        Memory(FHint);
        SetWindowsCursor(Cursor("CUR_ERASEDOWN"), true);
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    case mmPaint:
        FMovingMode = mmPaint;
        M1 = M2 = RP;
        FPaintLine = {RP};
        // No start element: PaintedCopy then appends the stroke as a new element, and the release
        // makes it the current one.
        MEI = MPI = -1;
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    case mmPaintSelect:
        FMovingMode = mmPaint;
        // The stroke starts exactly on the end vertex, not at the pointer, and MEI and MPI record
        // which end it extends.
        M1 = M2 = lines[E][P];
        FElementIndex = E;
        FPaintLine = {M1};
        MEI = E;
        MPI = P;
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    case mmPaintSelectLine:
        FMovingMode = mmPaint;
        // The stroke starts on the hit segment but becomes an element of its own; the touched
        // element gets no additional vertex, hence the cleared MEI and MPI.
        M1 = M2 = NearestCoordOnAbscissa(RP, lines[E][P], lines[E][P + 1]);
        FPaintLine = {M1};
        MEI = MPI = -1;
        SEI = SPI = -1;
        RedrawModesAndControls();
        break;
    case mmEquidistant:
        BeginShift(E, P);
        break;
    default:
        break;
    }
}

void TOMEditLine::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin)
        return;
    // Records that the pointer moved since the press; the release tests for a snap target only
    // then, so a plain click on a vertex does not join anything.
    MM = true;
    const IMapProjectionPtr pr = MapWin->GetProjection();
    const double pixel = pr ? pr->OnePixelSize() : 0;
    switch (FMovingMode) {
    case mmNone:
        Hover(MapWin, RP, HitTest(MapWin, RP, Shift));
        break;
    case mmMove:
        // Drawing in XOR twice restores the picture: the first call removes the mark at its old
        // place, the second draws it after SnapTarget and DragVertex have updated the state.
        XorMark(MapWin);
        DragVertex(RP, SnapTarget(MapWin, RP));
        XorMark(MapWin);
        break;
    case mmSelect:
        DragBand(MapWin, RP);
        break;
    case mmPaint: {
        M2 = RP;
        double d = CoordDistance(M1, M2);
        // Without a projection pixel is 0 and so is the step below; setting tiny distances to 0
        // keeps a resting pointer from adding vertices even then.
        if (d < GeomTolerance)
            d = 0;
        // M1 is the last sampled vertex, so slow movements add up until the step is exceeded. With
        // a pixel of 0.5 units a vertex is added once the pointer is more than 5 units away.
        if (d > PaintStepPixels * pixel) {
            FPaintLine.append(M2);
            M1 = M2;
            ShowCopy(PaintedCopy(FPaintLine));
        }
        break;
    }
    case mmEquidistant: {
        const TLines lines = Elements();
        // Both ends of the pressed segment must still exist, as the distance is taken to the line
        // through MPI and MPI + 1.
        if (!Exists(lines, MEI) || MPI < 0 || MPI + 1 >= lines[MEI].size())
            break;
        // The distance is signed, so the side of the segment on which the pointer lies gives the
        // direction of the shift.
        SetShift(SignedDistanceToLine(RP, lines[MEI][MPI], lines[MEI][MPI + 1]), pixel);
        FHint = QStringLiteral("posunout prvek ") + ElementName(MEI) + QStringLiteral(" o ") +
                FormatDistance(CoordFormat(), EDist);
        ShowCopy(ShiftedCopy());
        break;
    }
    default:
        break;
    }
}

void TOMEditLine::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin)
        return;
    if (!PointerAccepted(TDBAction(1), MapWin, RP, Shift)) {
        // A refused release ends the gesture without its change, so that
        // the next press is not ignored.
        FMovingMode = mmNone;
        MDel = false;
        FPaintLine.clear();
        SEI = SPI = -1;
        return;
    }
    switch (FMovingMode) {
    case mmMove: {
        // Stored first, because SnapTarget and the Elements() call below read the working object
        // and have to see the moved vertex.
        SetElements(MovedCopy());
        if (MM) {
            const TELMovingMode snap = SnapTarget(MapWin, RP);
            TLines lines = Elements();
            if (snap == mmConnect) {
                // The dragged vertex is removed and the target vertex takes its place as the
                // joint. The reversals make the grabbed end the tail of MEI and the target the
                // head of SEI. Dragging vertex 0 of A0 A1 A2 onto the last vertex of B0 B1 B2
                // gives A2 A1 joined with B2 B1 B0.
                DeleteElementPoint(lines, FSelect, MEI, MPI);
                Beep(btDeletePoint);
                if (MPI == 0)
                    lines[MEI] = ReverseCoords(lines[MEI]);
                if (SPI > 0)
                    lines[SEI] = ReverseCoords(lines[SEI]);
                lines[MEI] = JoinCoords(lines[MEI], lines[SEI]);
                // Emptied rather than removed, so that MEI stays valid until the short elements
                // are dealt with.
                lines[SEI].clear();
                RemoveShort(lines, 0);
            } else if (snap == mmJoin) {
                // Here the neighbour goes and the dragged vertex stays. If the neighbour came
                // before it, the dragged vertex moves down one place: MPI = 3 with SPI = 2 becomes
                // 2.
                DeleteElementPoint(lines, FSelect, SEI, SPI);
                if (SPI < MPI)
                    --MPI;
                Beep(btDeletePoint);
                SetElements(lines);
            }
        }
        // Reads MDel and clears it in one step, so that the request does not carry over to the
        // next drag.
        EndVertexDrag(std::exchange(MDel, false));
        break;
    }
    case mmSelect:
        EndBand(MapWin, Shift);
        break;
    case mmPaint: {
        // HitTest is needed for the target of the release but overwrites FHint; the hint is put
        // back so that the undo step keeps its name.
        const QString hint = FHint;
        const TELHit hit = HitTest(MapWin, RP, false);
        FHint = hint;
        const TLines lines = Elements();
        // The last sample may lie up to a whole step behind the pointer, so the stroke is finished
        // with the release point, or with the exact vertex or segment point it was released on.
        TDynCoordFArray painted = FPaintLine;
        if (hit.Mode == mmPaint)
            painted.append(RP);
        else if (hit.Mode == mmPaintSelect)
            painted.append(lines[hit.Element][hit.Index]);
        else if (hit.Mode == mmPaintSelectLine)
            painted.append(
                NearestCoordOnAbscissa(RP, lines[hit.Element][hit.Index], lines[hit.Element][hit.Index + 1]));
        // The same condition by which PaintedCopy decides to append. As lines was read before the
        // append, its size is the index of the new element.
        const bool added = MEI < 0 || MPI < 0 || !Exists(lines, MEI);
        SetElements(PaintedCopy(painted));
        if (added)
            FElementIndex = int(lines.size());
        FPaintLine.clear();
        Memory(FHint);
        FMovingMode = mmNone;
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

void TOMEditLine::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    Cur = TMapCoordF();
    TOMEdit::WindowPaint(MapWin, MC);
    const TLines lines = Elements();
    if (lines.isEmpty())
        return;
    const TSensitivity s = Sensitivity();
    const IMapProjectionPtr pr = MC.Projection();
    const TIntegerDynArray split = FAllowSplit ? SplitSet() : TIntegerDynArray();
    const auto pen = [&MC](uint32_t Color, const TMapSize& Width) {
        MC.Pen()->SetDashStyle(dsSolid);
        MC.Pen()->SetWidth(Width);
        MC.Pen()->SetColor(Color);
    };
    // The wide pale bands are drawn in a loop of their own, before the crosses and the lines, so
    // that no band covers the thin line or vertices of a neighbouring element.
    if (FAllowSplit)
        for (int e = 0; e < lines.size(); ++e) {
            const uint32_t color = split.contains(e) ? SplitColor : LineColor;
            pen(ActiveColor((color & 0x00FFFFFFu) | 0x20000000u), TMapSize{3.0, muDynamic});
            MC.DrawLine(lines[e]);
        }
    PaintCrosses(MC, lines);
    for (int e = 0; e < lines.size(); ++e) {
        const bool current = e == FElementIndex;
        const uint32_t color = FAllowSplit && split.contains(e) ? SplitColor : LineColor;
        // The current element is drawn thicker only if there is another one to tell it from.
        pen(ActiveColor(color), TMapSize{current && lines.size() > 1 ? 1.8 : 0.6, muPoint});
        MC.DrawLine(lines[e]);
        // Dense lines would repeat the same mark many times; without a projection the pixels are
        // unknown and every vertex is drawn.
        MC.DrawPoints(pr ? DistinctPixels(lines[e], *pr) : lines[e], ActiveColor(VertexColor), ptFullRect,
                      SmallSizes[s], 0, 0);
        // The larger mark on the first vertex shows the orientation of the current element.
        if (current && !lines[e].isEmpty())
            MC.DrawPoint(lines[e].first(), ActiveColor(VertexColor), ptFullRect, FirstSizes[s], 0, 0);
    }
    PaintSelection(MC, lines);
    if (FShowSize != ssNone)
        PaintSizes(MC, lines);
}

void TOMEditLine::PaintSizes(IMapCanvas& MC, const TLines& Lines)
{
    PaintSegmentSizes(MC, Lines, false, FShowSize);
}

void RegisterEditLineModeClass()
{
    RegisterEditModeClass<TOMEditLine>(QStringLiteral("TOMEditLine"));
}
