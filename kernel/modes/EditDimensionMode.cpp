/*
 * Lets the user place, drag, snap and restyle the single dimension held in FObj. HitTest turns a
 * pointer position into a mode and a hint; a press then either sets a missing point at once or
 * stores the mode in FMovingMode for a drag. During a drag DragTo alters the duplicate FMove, and
 * PointingDeviceUp puts that duplicate in the place of FObj. The hint left in FHint becomes the
 * caption of the undo step, so it must survive from the press to the release. AC names the point
 * that snaps without a drag and ActiveCoord refer to.
 */
#include "kernel/modes/EditDimensionMode.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/OmMeasureDistance.h"
#include "kernel/objects/MapObjects.h"

#include <cmath>

namespace {


// The markers of the points: filled red squares whose size follows the
// sensitivity, in every state of the mode.
constexpr uint32_t MarkerColor = 0xFFFF0000;
// The construction lines: thin, solid, grey.
constexpr uint32_t ConstructionColor = 0xFF808080;

TPointSize MarkerSize()
{
    // Without a map or its OMD the sensitivity counts as isNormal, which falls to the default
    // branch and gives ps3.
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    switch (omd ? omd->Sensitivity() : isNormal) {
    case isImprecise:
        return ps5;
    case isMostImprecisse:
        return ps7;
    default:
        return ps3;
    }
}

} // namespace

TOMEditDimension::TOMEditDimension(TOperatingModeType ModeType, TDBAction Action) : TOMEdit(ModeType, Action) {}

void TOMEditDimension::DoOnCreate()
{
    // FObj is filled before the base step runs, so that step already finds a dimension object in
    // the mode.
    FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<TObjDimension>());
    TOMEdit::DoOnCreate();
}

// The cast is repeated on each call because a finished drag replaces FObj by another object. The
// result is null when FObj is empty or holds no dimension, so callers test it before use.
IObjDimensionPtr TOMEditDimension::DimensionObject() const
{
    return std::dynamic_pointer_cast<IObjDimension>(FObj);
}

// ---- the properties ---------------------------------------------------------------------

void TOMEditDimension::Changed(const QString& Caption)
{
    // Callers alter the object first and call this last, so that one undo step and one redraw
    // follow a finished change.
    Memory(Caption);
    RedrawModesAndControls();
}

// The getters answer without a dimension too: 0 here, then false, an empty text and dpCenterUp.
float TOMEditDimension::GetLeaderDistance() const
{
    const auto d = DimensionObject();
    return d ? d->GetLeaderDistance() : 0;
}

bool TOMEditDimension::GetSkew() const
{
    const auto d = DimensionObject();
    return d && d->GetSkew();
}

QString TOMEditDimension::GetText() const
{
    const auto d = DimensionObject();
    return d ? d->GetText() : QString();
}

TDimensionPlacement TOMEditDimension::GetTextPlacement() const
{
    const auto d = DimensionObject();
    return d ? d->GetTextPlacement() : dpCenterUp;
}

void TOMEditDimension::SetLeaderDistance(float Value)
{
    if (const auto d = DimensionObject()) {
        d->SetLeaderDistance(Value);
        Changed(QStringLiteral("zadat odstup"));
    }
}

void TOMEditDimension::SetSkew(bool Value)
{
    if (const auto d = DimensionObject()) {
        // Switching to oblique leaves point C alone. As long as C is unset, HitTest answers
        // mmCreate and the next accepted press places it.
        d->SetSkew(Value);
        if (!Value)
            d->SetPointC(TMapCoordF());
        Changed(Value ? QStringLiteral("šikmá kóta") : QStringLiteral("normální kóta"));
    }
}

void TOMEditDimension::SetText(const QString& Value)
{
    if (const auto d = DimensionObject()) {
        d->SetText(Value);
        Changed(QStringLiteral("text kóty"));
    }
}

void TOMEditDimension::SetTextPlacement(TDimensionPlacement Value)
{
    if (const auto d = DimensionObject()) {
        d->SetTextPlacement(Value);
        Changed(QStringLiteral("umístění textu kóty"));
    }
}

bool TOMEditDimension::Solution() const
{
    const auto d = DimensionObject();
    return d && d->Solution();
}

void TOMEditDimension::SwapPoints()
{
    if (const auto d = DimensionObject()) {
        d->SwapPoints();
        Changed(QStringLiteral("záměna bodů"));
    }
}

// ---- the pointer -----------------------------------------------------------------------------

TEDHit TOMEditDimension::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    // The order of the tests decides which target wins. Missing points come first, so nothing can
    // be grabbed until the dimension has the points it needs; after that A and B go before the
    // lines, which run close to them.
    const auto d = DimensionObject();
    TEDHit hit;
    // Each result also overwrites FHint, even for a mere hover, and mmNone empties it. Calling
    // this in the middle of a drag would lose the caption meant for the release.
    const auto set = [&](TEDMovingMode Mode, const QString& Hint) {
        hit = {Mode, Hint};
        FHint = Hint;
        return hit;
    };
    if (!d || Unset(d->GetPointA()))
        return set(TEDMovingMode::mmCreate, QStringLiteral("umístění prvního bodu"));
    if (Unset(d->GetPointB()))
        return set(TEDMovingMode::mmCreate, QStringLiteral("umístění druhého bodu"));
    if (d->GetSkew() && Unset(d->GetPointC()))
        return set(TEDMovingMode::mmCreate, QStringLiteral("umístění bodu pro směr kóty"));
    const double tol = Tolerance(MapWin);
    if (CoordDistance(d->GetPointA(), RP) < tol)
        return set(TEDMovingMode::mmA, QStringLiteral("posun prvního bodu"));
    if (CoordDistance(d->GetPointB(), RP) < tol)
        return set(TEDMovingMode::mmB, QStringLiteral("posun druhého bodu"));
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    const TDimensionPoints dp = d->DimToPoints(FCfg, pr.get());
    // Leader.C is the dimension line itself. Its ends count only when the object reports a
    // solution, although the points are computed before that is asked.
    if (d->Solution() && DistanceToAbscissa(RP, dp.Leader.C.P1, dp.Leader.C.P2) < tol)
        return set(TEDMovingMode::mmDistance, QStringLiteral("změna odsunutí kóty"));
    // The whole stretch from A to C grabs the direction point, not just the surroundings of C. A
    // press close to A has already been taken as mmA above.
    if (d->GetSkew() && DistanceToAbscissa(RP, d->GetPointA(), d->GetPointC()) < tol)
        return set(TEDMovingMode::mmC, QStringLiteral("posun bodu pro směr kóty"));
    return set(TEDMovingMode::mmNone, QString());
}

TCursor TOMEditDimension::HitCursor(const TEDHit& Hit)
{
    switch (Hit.Mode) {
    case TEDMovingMode::mmCreate:
        return MapCursor(QStringLiteral("CUR_CROSS"));
    case TEDMovingMode::mmA:
    case TEDMovingMode::mmB:
    case TEDMovingMode::mmC:
        return MapCursor(QStringLiteral("CUR_CROSSMOVE"));
    case TEDMovingMode::mmDistance:
        return MapCursor(QStringLiteral("CUR_TRANNS"));
    case TEDMovingMode::mmNone:
        break;
    }
    return crDefault;
}

void TOMEditDimension::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                          bool Shift)
{
    (void)Shift;
    // With no drag under way the move only refreshes the cursor and the hint. During a drag
    // HitTest is skipped, so FHint keeps the text of the press until PointingDeviceUp records it.
    if (FMovingMode == TEDMovingMode::mmNone) {
        SetWindowsCursor(HitCursor(HitTest(MapWin, RP)), true);
        return;
    }
    M2 = RP;
    DragTo(MapWin);
}

void TOMEditDimension::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                          bool Shift)
{
    const auto d = DimensionObject();
    // A press that arrives while a drag is running is ignored, so the drag keeps its mode and its
    // hint.
    if (!d || !MapWin || FMovingMode != TEDMovingMode::mmNone)
        return;
    const IGrfAppInterfacePtr app = App();
    // The application, if there is one, can refuse the press before anything changes. Action 0
    // stands for the press here, and PointingDeviceUp passes 1 for the release.
    if (app && !app->AcceptPointingDevice(TDBAction(0), FObj, MapWin->GetWinID(), RP, ShiftState(Shift)))
        return;
    const TEDHit hit = HitTest(MapWin, RP);
    // Used for the four drag modes and not for mmCreate. Placing a point is therefore complete
    // with the press, and the release after it finds no copy in FMove and changes nothing.
    const auto start = [&](const TMapCoordF& At) {
        FMovingMode = hit.Mode;
        M1 = At;
        M2 = At;
    };
    switch (hit.Mode) {
    case TEDMovingMode::mmCreate:
        // The points are filled in the order in which HitTest asks for them. C is reached just for
        // an oblique dimension, because for a straight one HitTest no longer gives mmCreate once A
        // and B are set.
        if (Unset(d->GetPointA())) {
            d->SetPointA(RP);
            AC = acA;
        } else if (Unset(d->GetPointB())) {
            d->SetPointB(RP);
            AC = acB;
        } else if (Unset(d->GetPointC())) {
            d->SetPointC(RP);
            AC = acC;
        }
        Beep(btInsertPoint);
        Memory(FHint);
        RedrawModesAndControls();
        return;
    case TEDMovingMode::mmA:
        AC = acA;
        // No copy is made yet. A press and release without a move between them leaves FMove null,
        // so neither the object nor the undo history changes.
        start(d->GetPointA());
        return;
    case TEDMovingMode::mmB:
        AC = acB;
        start(d->GetPointB());
        return;
    case TEDMovingMode::mmC:
        AC = acC;
        start(RP);
        return;
    // AC stays as it was, since the dimension line is not one of the three points.
    case TEDMovingMode::mmDistance:
        start(RP);
        return;
    case TEDMovingMode::mmNone:
        return;
    }
}

double TOMEditDimension::OffsetThrough(const IObjDimension& D, const TMapCoordF& P)
{
    const TMapCoordF a = D.GetPointA();
    // A straight dimension is measured from the line through A and B, and the sign tells on which
    // side of it P lies.
    if (!D.GetSkew())
        return SignedDistanceToLine(P, a, D.GetPointB());
    // Oblique: measured across the direction from A towards C, on the side
    // of the measured end (the foot of B on that direction).
    const TMapCoordF s = ProjectCoordOnLine(D.GetPointB(), a, D.GetPointC());
    // When B lies square to the direction from A, its foot falls on A and the line a to s has no
    // direction. The plain distance from A is used then, which is never negative. With A (0, 0), C
    // (10, 0) and B (6, 8) the foot is (6, 0), and P (3, 2) gives an offset of size 2; with B (0,
    // 8) the foot is A itself.
    if (CoordDistance(a, s) < GeomTolerance)
        return CoordDistance(P, a);
    return SignedDistanceToLine(P, a, s);
}

void TOMEditDimension::DragTo(const std::shared_ptr<IMapWindow>& MapWin)
{
    const auto d = DimensionObject();
    if (!d)
        return;
    // Each move starts from a new duplicate of the untouched FObj, so moves do not add up and an
    // abandoned drag leaves the object as it was.
    FMove = std::dynamic_pointer_cast<IObjDimension>(FObj->Duplicate());
    if (!FMove)
        return;
    switch (FMovingMode) {
    case TEDMovingMode::mmA:
        FMove->SetPointA(M2);
        break;
    case TEDMovingMode::mmB:
        FMove->SetPointB(M2);
        break;
    case TEDMovingMode::mmC:
        FMove->SetPointC(M2);
        break;
    case TEDMovingMode::mmDistance: {
        // The offset is measured on the original object. With trimming on, an old offset of 12.0
        // and a tolerance of 0.5, a pull to 12.4 keeps 12.0 while a pull to 12.6 is taken over.
        const double offset = OffsetThrough(*d, M2);
        // Small pulls keep the offset.
        const bool keep = TrimOn() && std::fabs(offset - d->GetLeaderDistance()) < Tolerance(MapWin);
        FMove->SetLeaderDistance(keep ? d->GetLeaderDistance() : float(offset));
        break;
    }
    // FMovingMode holds one of the four modes above whenever PointingDeviceMove calls this, as
    // mmCreate is never stored there.
    default:
        return;
    }
    PaintStandIn(std::dynamic_pointer_cast<IGrfObject>(FMove), false);
    if (FMovingMode == TEDMovingMode::mmDistance)
        StatusMessage(QStringLiteral("vzdálenost nna ") +
                   FloatToStrGrouped(3, false, double(FMove->GetLeaderDistance())) + QStringLiteral(" m"));
}

void TOMEditDimension::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    // The drag ends before any test below, so a missing window or a refusal by the application
    // drops the copy and FObj keeps its old state.
    FMovingMode = TEDMovingMode::mmNone;
    // The copy of this drag is used now or never: a later release must not
    // find it.
    const IObjDimensionPtr moved = std::move(FMove);
    FMove = nullptr;
    if (!MapWin)
        return;
    const IGrfAppInterfacePtr app = App();
    if (app && !app->AcceptPointingDevice(TDBAction(1), FObj, MapWin->GetWinID(), RP, ShiftState(Shift)))
        return;
    // Null when the pointer did not move between press and release, or when the press only placed
    // a point.
    if (!moved)
        return;
    // From here on the mode works on another object; a pointer obtained from DimensionObject
    // earlier still refers to the old one.
    FObj = std::dynamic_pointer_cast<IGrfObject>(moved);
    Memory(FHint);
    RedrawModesAndControls();
}

void TOMEditDimension::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                              const TSnapInfo& SnapInfo)
{
    const auto d = DimensionObject();
    const IGrfAppInterfacePtr app = App();
    if (!d || !MapWin || (app && !app->AcceptSnap(FObj, MapWin->GetWinID(), RP, SnapInfo)))
        return;
    // A snap during a drag finishes it at the snapped position, as if the pointer had moved there
    // and been released. The undo caption is then the hint of the press, not the name of the snap
    // type.
    if (FMovingMode != TEDMovingMode::mmNone) {
        PointingDeviceMove(MapWin, RP, false);
        PointingDeviceUp(MapWin, RP, false);
        return;
    }
    // Missing measured points are filled first, then AC decides. After two presses that placed A
    // and B, AC is acB, so a snap moves B.
    if (Unset(d->GetPointA()))
        d->SetPointA(RP);
    else if (Unset(d->GetPointB()))
        d->SetPointB(RP);
    else if (AC == acA)
        d->SetPointA(RP);
    else if (AC == acB)
        d->SetPointB(RP);
    else
        d->SetPointC(RP);
    Memory(TOmMeasureDistance::SnapTypeCaption(SnapType));
    RedrawModesAndControls();
}

// ---- painting and queries ----------------------------------------------------------------------

void TOMEditDimension::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    const auto d = DimensionObject();
    if (!d)
        return;
    // The construction lines need a solved dimension and are drawn before the base paints, so what
    // the base draws lies over them.
    if (d->Solution()) {
        const IMapProjectionPtr pr = MC.Projection();
        const TDimensionPoints dp = d->DimToPoints(FCfg, pr.get());
        TMCPenData pen;
        pen.DashStyle = dsSolid;
        pen.Width = TMapSize{0.3, muPoint};
        pen.Color = ConstructionColor;
        pen.StartCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
        pen.EndCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
        pen.StartCapShift = lcsCenter;
        pen.EndCapShift = lcsCenter;
        MC.Pen()->SetData(pen);
        for (const TAbscissa& l : {dp.Leader.A, dp.Leader.B, dp.Leader.C})
            MC.DrawLine(l.P1, l.P2);
        // Each arrow head is two strokes that meet in P2.
        for (const TDimensionArrow& a : {dp.Arrow.A, dp.Arrow.B}) {
            MC.DrawLine(a.P1, a.P2);
            MC.DrawLine(a.P2, a.P3);
        }
        if (!Unset(d->GetPointA()) && !Unset(d->GetPointC())) {
            MC.DrawLine(d->GetPointA(), d->GetPointC());
            MC.DrawPoint(d->GetPointC(), MarkerColor, ptFullRect, MarkerSize(), 0, 0);
        }
    }
    TOMEdit::WindowPaint(MapWin, MC);
    // These markers come last, on top of everything, and do not wait for a solution: the first
    // point is visible while the second is still to be placed.
    for (const TMapCoordF& p : {d->GetPointA(), d->GetPointB()})
        if (!Unset(p))
            MC.DrawPoint(p, MarkerColor, ptFullRect, MarkerSize(), 0, 0);
}

TMapRectF TOMEditDimension::ActiveRect(float Angle)
{
    return FObj ? FObj->Rect(Angle) : TMapRectF();
}

TMapCoordF TOMEditDimension::ActiveCoord()
{
    const auto d = DimensionObject();
    if (!d)
        return {};
    switch (AC) {
    case acA:
        return d->GetPointA();
    case acB:
        return d->GetPointB();
    case acC:
        break;
    }
    // Reached for acC. A point that is not placed yet is returned with its unset coordinate.
    return d->GetPointC();
}

bool TOMEditDimension::CanAccept()
{
    // FAllowEmpty lets an unfinished dimension pass, but the mode has to be on top in either case.
    return EditModeOnTop() && (FAllowEmpty || Solution());
}

// ---- clipboard and clearing -------------------------------------------------------------------


void TOMEditDimension::Clear()
{
    const auto d = DimensionObject();
    if (!d)
        return;
    // The object stays and takes the values of a fresh description. The object's own setters are
    // used instead of those of the mode, which would each record an undo step; this way one Memory
    // covers the whole clearing.
    const TDimensionDescription fresh;
    d->SetPointA(fresh.PointA);
    d->SetPointB(fresh.PointB);
    d->SetPointC(fresh.PointC);
    d->SetLeaderDistance(fresh.LeaderDistance);
    d->SetSkew(fresh.Skew);
    d->SetText(fresh.Text);
    d->SetTextPlacement(fresh.TextPlacement);
    Memory(QStringLiteral("smazat celou kótu"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
}
