/*
 * Edits one point symbol held in FObj, through property setters or by dragging in a map window. A
 * press asks HitTest what it would start, a move recomputes FTran from M1 to M2 and shows it on a
 * duplicate, and the release applies FTran to the object and records the step. The frame in FLine
 * is refreshed by WindowPaint and read back by HitTest, so hits on the frame refer to what was
 * last painted. HitTest also leaves its hint in FHint, which becomes the caption of the step
 * recorded by the pointer.
 */
#include "kernel/modes/EditPointMode.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/modes/EditFrameHandles.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjPoint.h"

#include <cmath>

namespace {

// Zoom factors closer than this count as equal, a zoom this near zero makes the point
// unacceptable, and a shorter distance to the auxiliary point counts as none. Zooms of 1.00005 and
// 1 therefore still pass as locked.
constexpr double Epsilon = 0.0001;

// Zooms and skew are stored as fractions, so a factor of 1.5 reads as 150 percent in the undo
// captions.
QString Percent(float Value)
{
    return FloatToStrGrouped(1, false, double(Value) * 100) + QLatin1Char('%');
}

} // namespace

TOMEditPoint::TOMEditPoint(TOperatingModeType ModeType, TDBAction Action) : TOMEdit(ModeType, Action) {}

// The new point is in FObj before the base class runs, so base code already finds an object. FTran
// starts as the identity, which is what a release applies when no move came before it.
void TOMEditPoint::DoOnCreate()
{
    FAllowSizing = true;
    FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<TObjPoint>());
    FTran = TTransformation();
    TOMEdit::DoOnCreate();
}

// Null both when there is no object and when the object is not a point. The callers test for it,
// so a mode without a usable point ignores input instead of failing.
std::shared_ptr<IObjPoint> TOMEditPoint::PointObject() const
{
    return std::dynamic_pointer_cast<IObjPoint>(FObj);
}

// The aspect lock is not stored with the point but read off its zooms: 1.2 and 1.2 switch it on,
// 1.2 and 1.5 switch it off. Without this, editing one zoom of an unevenly stretched point could
// overwrite the other.
void TOMEditPoint::SetGrfObject(const std::shared_ptr<IGrfObject>& Value)
{
    TOMEdit::SetGrfObject(Value);
    if (const auto p = PointObject())
        FLockAspect = std::fabs(p->GetYZoom() - p->GetXZoom()) < Epsilon;
}

// The construction is stored by its enum number, so renumbering TEditPointMode would change the
// meaning of settings already saved.
void TOMEditPoint::SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteByte(Section, QStringLiteral("Mode"), uint8_t(FMode));
    Cfg->WriteBoolean(Section, QStringLiteral("LockAspect"), FLockAspect);
}

// A stored number other than epmAlter, as well as a missing entry, ends in epmBasic, so FMode
// never takes a value outside the two constructions. A missing lock entry means locked.
void TOMEditPoint::LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    const uint8_t mode = Cfg->ReadByte(Section, QStringLiteral("Mode"), 0);
    FMode = mode == uint8_t(epmAlter) ? epmAlter : epmBasic;
    FLockAspect = Cfg->ReadBoolean(Section, QStringLiteral("LockAspect"), true);
}

// ---- the properties -------------------------------------------------------------------

void TOMEditPoint::SetMode(TEditPointMode Value)
{
    // Setting the current construction again costs no redraw. The construction belongs to the mode
    // and not to the point, so no undo step is recorded.
    if (Value == FMode)
        return;
    FMode = Value;
    RedrawModesAndControls();
}

// Without a point the getters answer 0, which for the zooms is not a usable factor: CanAccept
// refuses it.
float TOMEditPoint::GetRotation() const
{
    const auto p = PointObject();
    return p ? p->GetRotation() : 0;
}

// Turns the symbol and swings the auxiliary point around the origin with it, keeping its distance.
// The distance has to be measured before SetAlter replaces the point.
void TOMEditPoint::SetRotation(float Value)
{
    const auto p = PointObject();
    if (!p)
        return;
    double d = CoordDistance(p->GetOrigin(), p->GetAlter());
    if (d < Epsilon)
        d = 0;
    p->SetRotation(Value);
    // The negative distance puts the auxiliary point behind the origin, against the new direction.
    // With a distance of 5, the line from the auxiliary point to the origin is 5 long and runs
    // along Value.
    p->SetAlter(PolarCoord(p->GetOrigin(), Value, -d));
    Memory(QStringLiteral("natočit na ") + AngleText(Value));
    RedrawModesAndControls();
}

float TOMEditPoint::GetXZoom() const
{
    const auto p = PointObject();
    return p ? p->GetXZoom() : 0;
}

// X zoom acts on the height and Y zoom on the width, the same pairing DragTo uses for scaling.
// While the lock is on, a value of 1.2 is written to both zooms, and the caption names the one
// that was set.
void TOMEditPoint::SetXZoom(float Value)
{
    const auto p = PointObject();
    if (!p)
        return;
    p->SetXZoom(Value);
    if (FLockAspect)
        p->SetYZoom(Value);
    Memory(QStringLiteral("zvětšit do výšky o ") + Percent(Value));
    RedrawModesAndControls();
}

float TOMEditPoint::GetYZoom() const
{
    const auto p = PointObject();
    return p ? p->GetYZoom() : 0;
}

void TOMEditPoint::SetYZoom(float Value)
{
    const auto p = PointObject();
    if (!p)
        return;
    p->SetYZoom(Value);
    if (FLockAspect)
        p->SetXZoom(Value);
    Memory(QStringLiteral("zvětšit do šířky o ") + Percent(Value));
    RedrawModesAndControls();
}

float TOMEditPoint::GetSkew() const
{
    const auto p = PointObject();
    return p ? p->GetSkew() : 0;
}

void TOMEditPoint::SetSkew(float Value)
{
    const auto p = PointObject();
    if (!p)
        return;
    p->SetSkew(Value);
    Memory(QStringLiteral("zkosení o ") + Percent(Value));
    RedrawModesAndControls();
}

// Switching the lock on makes the zooms equal by copying Y to X: X 2 and Y 1.5 become 1.5 and 1.5.
// Zooms that already agree within Epsilon stay untouched and record no step; switching the lock
// off changes only the flag.
void TOMEditPoint::SetLockAspect(bool Value)
{
    FLockAspect = Value;
    const auto p = PointObject();
    if (Value && p && std::fabs(p->GetYZoom() - p->GetXZoom()) > Epsilon) {
        p->SetXZoom(p->GetYZoom());
        Memory(QStringLiteral("zámek rozměrů stran"));
    }
    RedrawModesAndControls();
}

void TOMEditPoint::UpdateByStn()
{
    const auto p = PointObject();
    if (!p)
        return;
    // The number of the linked crossing is kept in Store2, and 0 stands for no link. That is why
    // the two failures below get different messages.
    const int32_t crossing = FObj->GetStore2();
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    if (stn && stn->CrossingExists(crossing)) {
        IGrfObjectPtr obj;
        stn->CrossingObj(crossing, obj);
        // The crossing can exist in the network and still yield no object. The point keeps its
        // place then, because the origin is written only after this test.
        if (!obj) {
            MessageInfo(QStringLiteral("Objekt křižovatky nenalezen."));
            return;
        }
        p->SetOrigin(obj->GetOrigin());
        Memory(QStringLiteral("korespondence objektu a uliční sítě"));
        RedrawModesAndControls();
    } else if (crossing != 0)
        MessageInfo(QStringLiteral("Křižovatka uliční sítě neexistuje.<BR>Číslo křižovatky: ") +
                    QString::number(crossing));
    else
        MessageInfo(QStringLiteral("Objekt není propojen na uliční síť."));
}

// ---- the pointer ------------------------------------------------------------------------

TMapCoordF TOMEditPoint::DefaultAlter(const IMapProjection* Projection) const
{
    const auto p = PointObject();
    if (!p)
        return {};
    // Holds the active window's projection for the rest of the method, since Projection is only a
    // raw pointer into it.
    IMapProjectionPtr active;
    if (!Projection) {
        const IMapWindowPtr window = ActiveWindow();
        active = window ? window->GetProjection() : nullptr;
        Projection = active.get();
    }
    // Without a projection the distance is 0 and the auxiliary point falls onto the origin.
    const double d = Projection ? Projection->MapSize(100, muPoint) : 0;
    return PolarCoord(p->GetOrigin(), p->GetRotation(), -d);
}

// Decides by order: a point without an origin can only be placed, then the origin, the corners,
// the side middles, the inside and at last the outside are tried. The first match wins, so on a
// tiny symbol the origin stays reachable even where handles overlap it.
TEPHit TOMEditPoint::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    FHint.clear();
    TEPHit hit;
    const auto p = PointObject();
    // The hint is kept in FHint besides being returned. A move during a drag does no hit test, so
    // the hint found at the press is still there when the release uses it as the undo caption.
    const auto set = [&](TEPMovingMode Mode, const QString& Hint, int Handle = -1) {
        hit = {Mode, Hint, Handle};
        FHint = Hint;
        return hit;
    };
    if (!p || Unset(p->GetOrigin()))
        return set(mmCreate, QStringLiteral("umístění středu"));
    // No frame means the symbol has nothing to grab, so the user is asked to choose a definition.
    if (FLine.isEmpty())
        return set(mmNone, QStringLiteral("vyberte definici"));
    const double t = Tolerance(MapWin);
    const auto hits = [&](const TMapCoordF& Q) { return CoordDistance(Q, RP) < t; };
    // In this construction just the two points react. The origin is tested first and wins where
    // both lie within the tolerance of the pointer.
    if (FMode == epmAlter) {
        if (hits(p->GetOrigin()))
            return set(mmAlterOrigin, QStringLiteral("posun středu"));
        if (hits(p->GetAlter()))
            return set(mmAlterRotation, QStringLiteral("posun středu rotace"));
        return set(mmNone, QString());
    }
    if (hits(p->GetOrigin()))
        return set(mmOrigin, QStringLiteral("posunout střed"));
    const int n = int(FLine.size());
    if (n >= 4 && FAllowSizing) {
        // Corner k has the handle number 2k and the middle of the side after it 2k + 1, so corner
        // 1 is handle 2 and the next middle is 3. In a closed frame of five points the last corner
        // repeats the first, but k = 0 matches earlier, so the number 8 is not returned for it.
        for (int k = 0; k < n; ++k)
            if (hits(FLine[k]))
                return Shift ? set(mmSkew, QStringLiteral("zešikmit"), 2 * k)
                             : set(mmDiamond, QStringLiteral("natáhnout"), 2 * k);
        for (int k = 0; k + 1 < n; ++k) {
            const TMapCoordF mid((FLine[k].Y + FLine[k + 1].Y) / 2, (FLine[k].X + FLine[k + 1].X) / 2);
            if (hits(mid))
                return Shift ? set(mmSkew, QStringLiteral("zkosit"), 2 * k + 1)
                             : set(mmDiamond, QStringLiteral("natáhnout"), 2 * k + 1);
        }
    }
    // The outside of the frame rotates, so this test has to come before the fallback below;
    // otherwise a press inside would rotate as well.
    if (n >= 4 && CoordInArea(RP, FLine))
        return set(mmMove, QStringLiteral("posunout"));
    return set(mmRotation, QStringLiteral("natočit"));
}

int16_t TOMEditPoint::HitCursor(const TEPHit& Hit)
{
    switch (Hit.Mode) {
    case mmCreate:
        return MapCursor(QStringLiteral("CUR_CROSS"));
    case mmOrigin:
    case mmAlterOrigin:
    case mmAlterRotation:
        return MapCursor(QStringLiteral("CUR_CROSSSELECT"));
    case mmMove:
        return MapCursor(QStringLiteral("CUR_CROSSMOVE"));
    case mmRotation:
        return MapCursor(QStringLiteral("CUR_CROSSROT"));
    case mmDiamond:
    case mmSkew:
        // The same handle gets a different cursor for skewing than for stretching, so the mode is
        // passed along with the number.
        return FrameHandleCursor(Hit.Handle, Hit.Mode == mmSkew);
    case mmNone:
        break;
    }
    return crDefault;
}

// With no drag running, a move only updates the hint and the cursor. During a drag it stores the
// pointer in M2 and repeats the whole preview from M1.
void TOMEditPoint::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (FMovingMode == mmNone) {
        const TEPHit hit = HitTest(MapWin, RP, Shift);
        const TCursor cursor = HitCursor(hit);
        // A cursor of 0 means leave it as it is. Hitting nothing is let through regardless, so
        // that the default cursor returns after leaving a handle.
        if (cursor != 0 || hit.Mode == mmNone)
            SetWindowsCursor(cursor, true);
        return;
    }
    if (FMovingMode == mmCreate)
        return;
    M2 = RP;
    DragTo(MapWin);
}

// M2 starts equal to M1, so a drag begins with no displacement.
void TOMEditPoint::StartDrag(TEPMovingMode Mode, const TMapCoordF& At)
{
    FMovingMode = Mode;
    M1 = At;
    M2 = At;
}

// A press during a running drag is ignored, which keeps M1 and the mode of that drag intact. The
// application may refuse the press before anything is hit tested or changed.
void TOMEditPoint::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    const auto p = PointObject();
    const IGrfAppInterfacePtr app = App();
    if (!p || !MapWin || FMovingMode != mmNone)
        return;
    if (app && !app->AcceptPointingDevice(TDBAction(0), FObj, MapWin->GetWinID(), RP, ShiftState(Shift)))
        return;
    const TEPHit hit = HitTest(MapWin, RP, Shift);
    switch (hit.Mode) {
    case mmCreate:
        // The basic construction places the point at once: the auxiliary point goes behind it
        // along X, the step is recorded here and no drag begins.
        if (FMode == epmBasic) {
            const IMapProjectionPtr pr = MapWin->GetProjection();
            const double d = pr ? pr->MapSize(100, muPoint) : 0;
            p->SetOrigin(RP);
            p->SetAlter(TMapCoordF(RP.Y, RP.X - d));
            Beep(btInsertPoint);
            Memory(FHint);
        } else {
            // Both points start at the press, and the drag that follows pulls the origin away from
            // the auxiliary point. The direction between them gives the rotation, and the step is
            // recorded at the release.
            p->SetOrigin(RP);
            p->SetAlter(RP);
            StartDrag(mmAlterOrigin, RP);
        }
        RedrawModesAndControls();
        return;
    case mmOrigin:
    case mmAlterOrigin:
        // Measuring from the origin itself and not from the pointer brings the origin exactly
        // under the pointer, even when the press was slightly off.
        StartDrag(hit.Mode, p->GetOrigin());
        return;
    case mmAlterRotation:
        StartDrag(hit.Mode, p->GetAlter());
        return;
    case mmDiamond:
    case mmSkew:
        // The handle is remembered because the moves do no hit test, and ScaleByHandle and
        // SkewByHandle need to know which one is pulled.
        FMovingIndex = hit.Handle;
        StartDrag(hit.Mode, RP);
        return;
    case mmMove:
    case mmRotation:
        StartDrag(hit.Mode, RP);
        return;
    case mmNone:
        return;
    }
}

// Computes the transformation for the current pointer, shows it on a duplicate and writes the
// status line. Without a projection nothing is recomputed.
void TOMEditPoint::DragTo(const std::shared_ptr<IMapWindow>& MapWin)
{
    const auto p = PointObject();
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!p || !pr)
        return;
    const double t = Tolerance(MapWin);
    const TDynCoordFArray border = p->Border(*pr);
    // FTran is rebuilt from the identity at each step, because M1 stays at the start of the drag.
    // Adding to the previous one would count the earlier moves again.
    FTran = TTransformation();
    const TMapCoordF origin = p->GetOrigin();
    const float rotation = p->GetRotation();
    switch (FMovingMode) {
    case mmOrigin:
    case mmMove:
        // With the origin at Y 100, X 200, a press at 101, 201 and the pointer now at 110, 205,
        // dragging the origin moves by 10 and 5, while dragging the inside moves by 9 and 4 and
        // keeps the pointer's offset.
        FTran.Move(TMapCoordF(M2.Y - M1.Y, M2.X - M1.X));
        break;
    case mmDiamond:
        // The corners are read by index, so a border with fewer than four points leaves FTran the
        // identity.
        if (border.size() >= 4)
            FTran = ScaleByHandle(FMovingIndex, false, p->GetZoomWidth() * p->GetYZoom(),
                                  p->GetZoomHeight() * p->GetXZoom(), {border[0], border[1], border[2], border[3]},
                                  M1, M2, t);
        break;
    case mmSkew:
        if (border.size() >= 4)
            FTran = SkewByHandle(FMovingIndex, {border[0], border[1], border[2], border[3]}, origin, M1, M2, t);
        break;
    case mmRotation:
        // TrimAngle yields the angle to reach, while the transformation wants the turn: from 30 to
        // 45 is a rotation by 15.
        FTran.Rotation(origin, TrimAngle(M1, origin, t, M2, rotation) - rotation);
        break;
    case mmAlterOrigin:
        // The direction runs from the auxiliary point to the pointer. The turn about the old
        // origin comes first because it leaves that origin in place, and the move then carries it
        // to M2; in the opposite order the turn would swing the moved origin away from the
        // pointer.
        FTran.Rotation(origin, DirectionAngle(p->GetAlter(), M2, true) - rotation);
        FTran.Move(TMapCoordF(M2.Y - origin.Y, M2.X - origin.X));
        break;
    case mmAlterRotation:
        // M1 is the place of the auxiliary point at the press, so this is the turn it has made
        // around the origin.
        FTran.Rotation(origin, AngleOf3Points(M1, origin, M2, true));
        break;
    case mmNone:
    case mmCreate:
        return;
    }
    // The auxiliary point follows the pointer when it is the one dragged, and stays put while the
    // origin is dragged, as the direction is measured from it. For the other drags it is set to
    // the default place behind the origin.
    if (FMovingMode == mmAlterRotation)
        p->SetAlter(M2);
    else if (FMovingMode != mmAlterOrigin)
        p->SetAlter(DefaultAlter(nullptr));
    // Only a duplicate shows the drag; the release changes the object.
    const IGrfObjectPtr shown = FObj->DuplicateGrf();
    shown->Transformation(FTran);
    PaintStandIn(shown, false);
    const auto s = std::dynamic_pointer_cast<IObjPoint>(shown);
    QString status;
    switch (FMovingMode) {
    case mmOrigin:
        status = QStringLiteral("posunout střed o ") +
                 FormatCoordM(TMapCoordF(M2.Y - M1.Y, M2.X - M1.X), QStringLiteral("dY=%s, dX=%s"));
        break;
    case mmMove:
        status = QStringLiteral("posunout o ") +
                 FormatCoordM(TMapCoordF(M2.Y - M1.Y, M2.X - M1.X), QStringLiteral("dY=%s, dX=%s"));
        break;
    case mmDiamond:
        // The values come from the duplicate, which already carries the transformation; the point
        // itself still has the old ones.
        status = QStringLiteral("šířka na ") + PercentToStr(s->GetYZoom()) + QStringLiteral(" výška na ") +
                 PercentToStr(s->GetXZoom());
        break;
    case mmSkew:
        status = QStringLiteral("zkosení na ") + PercentToStr(s->GetSkew());
        break;
    case mmRotation:
        status = QStringLiteral("natočit na ") + AngleText(s->GetRotation());
        break;
    default:
        break;
    }
    if (!status.isEmpty())
        StatusMessage(status);
    if (FMovingMode == mmDiamond || FMovingMode == mmSkew)
        FActiveCoord = p->GetOrigin();
}

// Applies what the last move computed; RP goes only to the application's check, so a caller has to
// send a move to the final position first. The mode is cleared before anything can return, so the
// drag ends in any case.
void TOMEditPoint::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    FMovingMode = mmNone;
    const auto p = PointObject();
    if (!p || !MapWin)
        return;
    const IGrfAppInterfacePtr app = App();
    if (app && !app->AcceptPointingDevice(TDBAction(1), FObj, MapWin->GetWinID(), RP, ShiftState(Shift))) {
        // A refused release ends the drag: its transformation must never
        // reach a later release.
        FTran = TTransformation();
        return;
    }
    FObj->Transformation(FTran);
    FTran = TTransformation();
    // Pulling a side can leave the zooms at 1 and 1.5. The lock must follow, or the next zoom
    // typed in would overwrite both.
    FLockAspect = std::fabs(p->GetYZoom() - p->GetXZoom()) < Epsilon;
    FActiveCoord = p->GetOrigin();
    Memory(FHint);
    RedrawModesAndControls();
}

void TOMEditPoint::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                          const TSnapInfo& SnapInfo)
{
    (void)SnapType;
    const auto p = PointObject();
    const IGrfAppInterfacePtr app = App();
    if (!p || !MapWin || (app && !app->AcceptSnap(FObj, MapWin->GetWinID(), RP, SnapInfo)))
        return;
    // With no drag running, a snap makes up one that starts at the origin, so the origin lands on
    // the snapped position. A running drag is finished there instead.
    if (FMovingMode == mmNone) {
        if (FMode == epmBasic)
            StartDrag(mmOrigin, p->GetOrigin());
        else if (!Unset(p->GetOrigin()))
            StartDrag(mmAlterOrigin, p->GetOrigin());
        else {
            // The first snap of this construction only sets both points and leaves the drag open.
            // A later move or snap then pulls the origin away and gives the direction.
            p->SetOrigin(RP);
            p->SetAlter(RP);
            StartDrag(mmAlterOrigin, RP);
            if (const IMapProjectionPtr pr = MapWin->GetProjection())
                FLine = p->Border(*pr);
            return;
        }
    }
    // The move has to come first, because the release applies FTran without looking at RP.
    PointingDeviceMove(MapWin, RP, false);
    PointingDeviceUp(MapWin, RP, false);
}

// ---- painting and queries -------------------------------------------------------------------

void TOMEditPoint::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    const auto p = PointObject();
    if (p && FActiveCoord.IsNull())
        FActiveCoord = p->GetOrigin();
    FCfg.Obj.ShowUnknownPointDef = true;
    TOMEdit::WindowPaint(MapWin, MC);
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!p || !pr)
        return;
    // Refreshed at each paint, since the frame depends on the projection. HitTest and ActiveRect
    // work with this copy.
    FLine = p->Border(*pr);
    TMCPenData pen;
    pen.DashStyle = dsDash;
    pen.Width = TMapSize{0.6, muPoint};
    pen.Color = ActiveColor(0xFF2F4F4F);
    pen.StartCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
    pen.EndCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
    pen.StartCapShift = lcsCenter;
    pen.EndCapShift = lcsCenter;
    MC.Pen()->SetData(pen);
    if (!FLine.isEmpty())
        MC.DrawPolygon(FLine);
    if (Unset(p->GetAlter()))
        p->SetAlter(DefaultAlter(nullptr));
    if (FMode == epmBasic) {
        // Stopping one short of the end skips the point that closes the frame: five points give
        // four corners and four middles, the same places HitTest looks at.
        for (int k = 0; k + 1 < int(FLine.size()); ++k) {
            PaintVertex(MC, FLine[k], FAllowSizing);
            PaintVertex(MC, TMapCoordF((FLine[k].Y + FLine[k + 1].Y) / 2, (FLine[k].X + FLine[k + 1].X) / 2),
                        FAllowSizing);
        }
    } else if (!Unset(p->GetOrigin())) {
        // Only the dash style and color change; width and caps are kept from the frame's pen.
        pen.DashStyle = dsSolid;
        pen.Color = ActiveColor(0xFFFFFFFF);
        MC.Pen()->SetData(pen);
        MC.DrawLine(p->GetOrigin(), p->GetAlter());
        PaintVertex(MC, p->GetOrigin(), true);
        PaintVertex(MC, p->GetAlter(), true);
    }
}

bool TOMEditPoint::IsActiveRect()
{
    const auto p = PointObject();
    return p && !Unset(p->GetOrigin());
}

TMapRectF TOMEditPoint::ActiveRect(float Angle)
{
    const auto p = PointObject();
    // The origin and the auxiliary point can lie outside the frame, so the rectangle is stretched
    // to include both.
    TMapRectF r = CoordsRect(FLine, Angle);
    if (p) {
        r = ExtendRectByCoord(r, p->GetOrigin());
        r = ExtendRectByCoord(r, p->GetAlter());
    }
    return r;
}

// The zooms are judged by their size, so a mirrored point with -1 is accepted while a zoom of 0 is
// not. A missing origin passes only when FAllowEmpty is set.
bool TOMEditPoint::CanAccept()
{
    const auto p = PointObject();
    return TOMEdit::CanAccept() && p && (FAllowEmpty || !Unset(p->GetOrigin())) &&
           std::fabs(p->GetXZoom()) > Epsilon && std::fabs(p->GetYZoom()) > Epsilon;
}

// The two entries are emptied before the base class takes over, so the accepted object no longer
// carries coordinates under these names.
void TOMEditPoint::Accept()
{
    if (FObj) {
        FObj->SetAppData(QStringLiteral("Alter.Y"), QString());
        FObj->SetAppData(QStringLiteral("Alter.X"), QString());
    }
    TOMEdit::Accept();
}

// ---- clipboard and clearing -------------------------------------------------------------------

void TOMEditPoint::PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    const auto p = PointObject();
    const IGrfObjectPtr first = FirstOnClipBoard(ClipBoard);
    if (!p || !first)
        return;
    const auto point = std::dynamic_pointer_cast<IObjPoint>(first);
    // Another point hands over its place, rotation and zooms, and the attributes are reloaded to
    // match. Any other object gives only its origin.
    if (point && first->GetKind() == 1) {
        p->SetOrigin(point->GetOrigin());
        p->SetRotation(point->GetRotation());
        p->SetXZoom(point->GetXZoom());
        p->SetYZoom(point->GetYZoom());
        ReloadAttributes();
    } else
        p->SetOrigin(first->GetOrigin());
    Memory(QStringLiteral("vložit"));
    Beep(btInsertPoint);
    RedrawModesAndControls();
}

// Back to a point that is not placed yet, so the next press places it anew. The zooms return to 1
// and not 0, as CanAccept refuses a zero zoom.
void TOMEditPoint::Clear()
{
    const auto p = PointObject();
    if (!p)
        return;
    p->SetOrigin(TMapCoordF());
    p->SetRotation(0);
    p->SetXZoom(1);
    p->SetYZoom(1);
    p->SetSkew(0);
    p->SetAlter(TMapCoordF());
    FActiveCoord = TMapCoordF();
    Memory(QStringLiteral("vymazat celý bod"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
    ReloadAttributes();
}

void RegisterEditPointModeClass()
{
    RegisterEditModeClass<TOMEditPoint>(QStringLiteral("TOMEditPoint"));
}
