/*
 * Edits one text object held in FObj, through property setters or by dragging its frame in a map
 * window. A press takes its drag mode from HitTest, the moves recompute FTran with
 * DragTransformation and show it on a duplicate, and the release applies it and records the step.
 * WindowPaint leaves the text's frame in FLine for HitTest and ActiveRect, while a running drag
 * asks FrameIn for a fresh one. In the etmAlter construction the two ends of the text's lower edge
 * are dragged instead of the frame handles. The registration at the end also covers the dimension
 * mode.
 */
#include "kernel/modes/EditTextMode.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/modes/EditDimensionMode.h"
#include "kernel/modes/EditFrameHandles.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjText.h"

#include <cmath>

namespace {


// A factor as a percentage with up to three decimals: 1.5 gives "150%".
QString Percentage(float Value)
{
    return FloatToStrGrouped(3, false, double(Value) * 100) + QLatin1Char('%');
}

// The four drags of a text end, with and without Shift. They share the geometry at the end of
// DragTransformation, and all of them can shift the origin.
bool AlterDrag(TETMovingMode Mode)
{
    return Mode == TETMovingMode::mmAlter1 || Mode == TETMovingMode::mmAlter2 || Mode == TETMovingMode::mmShiftAlter1 || Mode == TETMovingMode::mmShiftAlter2;
}

// A frame of the text: its four corners closed by the first.
bool TextFrame(const TDynCoordFArray& F)
{
    return F.size() == 5 && FrameHasCorners(F);
}

} // namespace

TOMEditText::TOMEditText(TOperatingModeType ModeType, TDBAction Action) : TOMEdit(ModeType, Action) {}

// The text object is created before the base class runs, so base code already finds FObj set.
void TOMEditText::DoOnCreate()
{
    FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<TObjText>());
    FTran = TTransformation();
    TOMEdit::DoOnCreate();
}

// Null when there is no object or when it is not a text. Callers check it before use, except
// DragTransformation, which relies on its caller.
std::shared_ptr<IObjTextEx> TOMEditText::TextObject() const
{
    return std::dynamic_pointer_cast<IObjTextEx>(FObj);
}

void TOMEditText::SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteByte(Section, QStringLiteral("Mode"), uint8_t(FMode));
}

void TOMEditText::LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Any stored number except etmAlter, and a missing entry, is read as etmBasic, so FMode cannot
    // leave the two known constructions.
    FMode = Cfg->ReadByte(Section, QStringLiteral("Mode"), 0) == uint8_t(etmAlter) ? etmAlter : etmBasic;
}

// ---- the properties ---------------------------------------------------------------------

void TOMEditText::SetMode(TEditTextMode Value)
{
    // The construction is a setting of the mode and not of the text, so switching it redraws
    // without recording an undo step.
    FMode = Value;
    RedrawModesAndControls();
}

// Common end of the setters: the step is recorded once the text has its new value, and then the
// windows and controls are refreshed. It is called only when a text exists, so a setter without
// one leaves no empty step.
void TOMEditText::Changed(const QString& Caption)
{
    Memory(Caption);
    RedrawModesAndControls();
}

// The numeric getters answer 0 without a text, which for the proportion is not a real factor.
float TOMEditText::GetRotation() const
{
    const auto t = TextObject();
    return t ? t->GetRotation() : 0;
}

void TOMEditText::SetRotation(float Value)
{
    if (const auto t = TextObject()) {
        t->SetRotation(Value);
        Changed(QStringLiteral("natočit na ") + AngleText(Value));
    }
}

QString TOMEditText::GetText() const
{
    const auto t = TextObject();
    return t ? t->GetText() : QString();
}

void TOMEditText::SetText(const QString& Value)
{
    if (const auto t = TextObject()) {
        t->SetText(Value);
        Changed(QStringLiteral("zadat text"));
    }
}

float TOMEditText::GetProportion() const
{
    const auto t = TextObject();
    return t ? t->GetProportion() : 0;
}

// The proportion is a plain factor, so 1.2 is stored as it is and appears as 120 percent in the
// caption.
void TOMEditText::SetProportion(float Value)
{
    if (const auto t = TextObject()) {
        t->SetProportion(Value);
        Changed(QStringLiteral("protažení o ") + Percentage(Value));
    }
}

float TOMEditText::GetSkew() const
{
    const auto t = TextObject();
    return t ? t->GetSkew() : 0;
}

void TOMEditText::SetSkew(float Value)
{
    if (const auto t = TextObject()) {
        t->SetSkew(Value);
        Changed(QStringLiteral("zkosení o ") + Percentage(Value));
    }
}

// ---- the pointer -----------------------------------------------------------------------------

bool TOMEditText::HandlesOffered() const
{
    // A text with a style under the current theme, or one whose attributes are locked, offers no
    // handles. It can still be moved and rotated, because HitTest asks this only for the handles
    // and the ends.
    return FAllowEditAttributes && FObj && FObj->GetStyle(FCfg.StyleTheme).isEmpty();
}

// Tells what a press at RP would start. A text without an origin can only be placed, and an empty
// one reacts to nothing. After that the order decides: origin, handles, inside, outside, so the
// origin wins where a small text crowds them together.
TETHit TOMEditText::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    const auto t = TextObject();
    TETHit hit;
    // Each outcome passes through here, so FHint always matches the last hit test. The release
    // later uses it as the undo caption.
    const auto set = [&](TETMovingMode Mode, const QString& Hint, int Handle = -1) {
        hit = {Mode, Hint, Handle};
        FHint = Hint;
        return hit;
    };
    if (!t || Unset(t->GetOrigin()))
        return set(TETMovingMode::mmCreate, QStringLiteral("umístit výchozí bod textu"));
    if (t->GetText().isEmpty())
        return set(TETMovingMode::mmNone, QStringLiteral("zadejte text"));
    const double tol = Tolerance(MapWin);
    const bool offered = HandlesOffered();
    if (FMode == etmAlter) {
        // The ends are read from FLine by index, so the frame must have its five points before
        // either is tested.
        if (!offered || !TextFrame(FLine))
            return set(TETMovingMode::mmNone, QString());
        // The end is tested after the start and wins when both are in reach.
        if (CoordDistance(FLine[3], RP) < tol)
            return set(Shift ? TETMovingMode::mmShiftAlter2 : TETMovingMode::mmAlter2, QStringLiteral("posun konce textu"));
        // Corners 2 and 3 of the frame are the start and the end of the lower edge. Shift selects
        // the variant that changes the length and keeps the height.
        if (CoordDistance(FLine[2], RP) < tol)
            return set(Shift ? TETMovingMode::mmShiftAlter1 : TETMovingMode::mmAlter1, QStringLiteral("posun počátku textu"));
        return set(TETMovingMode::mmNone, QString());
    }
    if (CoordDistance(t->GetOrigin(), RP) < tol)
        return set(TETMovingMode::mmOrigin, QStringLiteral("posunout střed textu"));
    // Without handles the result is -1, and a press near a corner falls through to moving or
    // rotating.
    const int handle = offered ? FrameHandleAt(FLine, RP, tol) : -1;
    if (handle >= 0) {
        // A corner resizes the text, and with Shift it does so around the center. That variant
        // travels as mmSkew, so code that handles mmSkew has to look at the handle number to tell
        // resizing from real skewing.
        if (FrameCornerHandle(handle))
            return Shift ? set(TETMovingMode::mmSkew, QStringLiteral("změnit velikost textu (zachovat střed)"), handle)
                         : set(TETMovingMode::mmDiamond, QStringLiteral("změnit velikost textu"), handle);
        if (Shift)
            return set(TETMovingMode::mmSkew, QStringLiteral("zkosit text"), handle);
        return set(TETMovingMode::mmDiamond,
                   FrameHeightHandle(handle) ? QStringLiteral("natáhnout text do výšky")
                                             : QStringLiteral("natáhnout text do šířky"),
                   handle);
    }
    // Without a usable frame there is no inside, and a press away from the origin rotates.
    if (FLine.size() >= 3 && CoordInArea(RP, FLine))
        return set(TETMovingMode::mmMove, QStringLiteral("posunout text"));
    return set(TETMovingMode::mmRotation, QStringLiteral("natočit text"));
}

// Both resizing and skewing leave the choice to FrameHandleCursor, which may answer 0 to keep the
// present cursor.
TCursor TOMEditText::HitCursor(const TETHit& Hit)
{
    switch (Hit.Mode) {
    case TETMovingMode::mmCreate:
        return MapCursor(QStringLiteral("CUR_CROSS"));
    case TETMovingMode::mmOrigin:
    case TETMovingMode::mmAlter1:
    case TETMovingMode::mmAlter2:
    case TETMovingMode::mmShiftAlter1:
    case TETMovingMode::mmShiftAlter2:
        return MapCursor(QStringLiteral("CUR_CROSSSELECT"));
    case TETMovingMode::mmMove:
        return MapCursor(QStringLiteral("CUR_CROSSMOVE"));
    case TETMovingMode::mmRotation:
        return MapCursor(QStringLiteral("CUR_CROSSROT"));
    case TETMovingMode::mmDiamond:
    case TETMovingMode::mmSkew:
        return FrameHandleCursor(Hit.Handle, Hit.Mode == TETMovingMode::mmSkew);
    case TETMovingMode::mmNone:
        break;
    }
    return crDefault;
}

// Between drags a move refreshes the hint and the cursor. During one, no hit test is made, so the
// mode and the hint chosen at the press last until the release.
void TOMEditText::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (FMovingMode == TETMovingMode::mmNone) {
        const TETHit hit = HitTest(MapWin, RP, Shift);
        const TCursor cursor = HitCursor(hit);
        // Handle 8 leaves the cursor as it was.
        if (cursor != 0 || hit.Mode == TETMovingMode::mmNone)
            SetWindowsCursor(cursor, true);
        return;
    }
    M2 = RP;
    DragTo(MapWin);
}

// A second press during a drag is ignored, so the first one keeps its start point. The application
// is asked before the hit test and can refuse the press without any change to the text.
void TOMEditText::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    const auto t = TextObject();
    if (!t || !MapWin || FMovingMode != TETMovingMode::mmNone)
        return;
    const IGrfAppInterfacePtr app = App();
    if (app && !app->AcceptPointingDevice(TDBAction(0), FObj, MapWin->GetWinID(), RP, ShiftState(Shift)))
        return;
    const TETHit hit = HitTest(MapWin, RP, Shift);
    // Sets the mode and both points together. M2 equals M1 at first, so the drag starts with no
    // displacement.
    const auto start = [&](const TMapCoordF& At) {
        FMovingMode = hit.Mode;
        M1 = At;
        M2 = At;
    };
    switch (hit.Mode) {
    // Placing is finished with the press: the origin is set and the step recorded here, while
    // FMovingMode stays mmNone.
    case TETMovingMode::mmCreate:
        t->SetOrigin(RP);
        Beep(btInsertPoint);
        Memory(FHint);
        RedrawModesAndControls();
        return;
    case TETMovingMode::mmOrigin:
        // Starts from the origin and not the pointer, so a press a little beside it still brings
        // the origin exactly to the pointer.
        start(t->GetOrigin());
        return;
    case TETMovingMode::mmDiamond:
    case TETMovingMode::mmSkew:
        // Kept for the whole drag, since both the geometry and the status line depend on which
        // handle is pulled.
        FMovingIndex = hit.Handle;
        start(RP);
        return;
    case TETMovingMode::mmMove:
    case TETMovingMode::mmRotation:
        // Starting from the pointer keeps its distance to the text: a press at Y 10 and a pointer
        // at Y 14 move the text by 4, wherever its origin is.
        start(RP);
        return;
    case TETMovingMode::mmAlter1:
    case TETMovingMode::mmShiftAlter1:
        start(FLine[0]);
        return;
    case TETMovingMode::mmAlter2:
    case TETMovingMode::mmShiftAlter2:
        start(FLine[1]);
        return;
    case TETMovingMode::mmNone:
        return;
    }
}

// The frame in this window's projection, computed anew and not taken from FLine. It is empty
// without a text, window or projection, so callers test it with TextFrame before they use its
// corners.
TDynCoordFArray TOMEditText::FrameIn(const std::shared_ptr<IMapWindow>& MapWin) const
{
    const auto t = TextObject();
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    return t && pr ? t->GetBoundPolygon(*pr, FCfg) : TDynCoordFArray();
}

// Turns the drag from M1 to M2 into a transformation of the unchanged text. F must be a complete
// frame and the text must exist; DragTo checks both. As it starts from the identity each time,
// repeated moves do not add up.
TTransformation TOMEditText::DragTransformation(const TDynCoordFArray& F, double Tol) const
{
    const auto t = TextObject();
    TTransformation tran;
    const TMapCoordF origin = t->GetOrigin();
    const double rotation = t->GetRotation();
    const TMapCoordF &v2 = F[2], &v3 = F[3];
    switch (FMovingMode) {
    case TETMovingMode::mmOrigin:
    case TETMovingMode::mmMove:
        tran.Move(TMapCoordF(M2.Y - M1.Y, M2.X - M1.X));
        return tran;
    case TETMovingMode::mmDiamond: {
        // The proportion and its inverse are passed as the two sizes, so 2 gives 2 and 0.5. A zero
        // proportion gives 0 for both instead of dividing by it.
        const double p = t->GetProportion();
        return ScaleByHandle(FMovingIndex, false, p, p != 0 ? 1 / p : 0, FrameCorners(F), M1, M2, Tol);
    }
    case TETMovingMode::mmSkew:
        return SkewByHandle(FMovingIndex, FrameCorners(F), origin, M1, M2, Tol);
    case TETMovingMode::mmRotation:
        // TrimAngle yields the angle to reach, and the present rotation is taken off to get the
        // turn: from 20 to 50 turns by 30.
        tran.Rotation(origin, TrimAngle(M1, origin, Tol, M2, rotation) - rotation);
        return tran;
    default:
        break;
    }
    // A mode that is not a drag of a text end gets the identity.
    if (!AlterDrag(FMovingMode))
        return tran;
    // A text that draws no width has no lower edge to drag by: the step
    // changes nothing rather than divide by zero.
    const double edge = CoordDistance(v2, v3);
    if (edge < GeomTolerance)
        return tran;
    // The fixed end of the lower edge and the dragged one.
    const bool start = FMovingMode == TETMovingMode::mmAlter1 || FMovingMode == TETMovingMode::mmShiftAlter1;
    const TMapCoordF& fixed = start ? v3 : v2;
    const TMapCoordF& dragged = start ? v2 : v3;
    // The pointer's distance from the fixed end against the present length: with an edge of 10 and
    // the pointer 15 away, r is 1.5.
    const double r = CoordDistance(M2, fixed) / edge;
    if (FMovingMode == TETMovingMode::mmAlter1 || FMovingMode == TETMovingMode::mmAlter2) {
        // Without Shift the whole text grows by r in both directions and turns towards the
        // pointer. Both steps are centered on the fixed end, so that end does not move.
        tran.Zoom(fixed, r, r);
        tran.Rotation(fixed, AngleOf3Points(dragged, fixed, M2, true));
        return tran;
    }
    // The text turned to run along Y is stretched in its length only, then
    // turned towards the pointer: the height stays.
    const TMapCoordF q(fixed.Y + 1, fixed.X);
    tran.Rotation(fixed, AngleOf3Points(dragged, fixed, q, true));
    // The first factor works along Y, which is why the text had to be turned there first. With r
    // 1.5, a length of 10 becomes 15 while a height of 2 stays 2.
    tran.Zoom(fixed, r, 1);
    // Measured from q, where the edge lies after the first turn, and not from the dragged end's
    // old place.
    tran.Rotation(fixed, AngleOf3Points(q, fixed, M2, true));
    return tran;
}

// Previews the drag: the transformation goes onto a duplicate and the status line is read from
// that, so the text itself stays unchanged until the release. Without a complete frame the step is
// skipped.
void TOMEditText::DragTo(const std::shared_ptr<IMapWindow>& MapWin)
{
    const auto t = TextObject();
    if (!t)
        return;
    const TDynCoordFArray frame = FrameIn(MapWin);
    if (!TextFrame(frame))
        return;
    FTran = DragTransformation(frame, Tolerance(MapWin));
    const IGrfObjectPtr shown = FObj->DuplicateGrf();
    shown->Transformation(FTran);
    PaintStandIn(shown, true);
    const auto s = std::dynamic_pointer_cast<IObjTextEx>(shown);
    const QString height = TMapCfgStorage::MapSizeToStr(s->GetHeight());
    const QString proportion = PercentToStr(s->GetProportion());
    const TMapCoordF shift(M2.Y - M1.Y, M2.X - M1.X);
    QString status;
    switch (FMovingMode) {
    case TETMovingMode::mmOrigin:
        status = QStringLiteral("posunout střed o ") + FormatCoordM(shift, QStringLiteral("dY=%s, dX=%s"));
        break;
    case TETMovingMode::mmMove:
        status = QStringLiteral("posunout o ") + FormatCoordM(shift, QStringLiteral("dY=%s, dX=%s"));
        break;
    case TETMovingMode::mmDiamond:
        // A height handle changes the height and with it the proportion, so both are shown. A
        // corner shows the height alone and the remaining handles the proportion alone.
        if (FrameHeightHandle(FMovingIndex))
            status = QStringLiteral("výška na ") + height + QStringLiteral(", proporce na ") + proportion;
        else if (FrameCornerHandle(FMovingIndex))
            status = QStringLiteral("výška na ") + height;
        else
            status = QStringLiteral("proporce na ") + proportion;
        break;
    case TETMovingMode::mmSkew:
        // On a corner this mode is the resizing around the center, so the height is reported and
        // not the skew.
        status = FrameCornerHandle(FMovingIndex) ? QStringLiteral("výška na ") + height
                                                 : QStringLiteral("zkosení na ") + PercentToStr(s->GetSkew());
        break;
    case TETMovingMode::mmRotation:
        status = QStringLiteral("natočit na ") + AngleText(s->GetRotation());
        break;
    default:
        break;
    }
    if (!status.isEmpty())
        StatusMessage(status);
    // These drags can move the origin, so the active coordinate is taken from the duplicate.
    if (FMovingMode == TETMovingMode::mmDiamond || FMovingMode == TETMovingMode::mmSkew || AlterDrag(FMovingMode))
        FActiveCoord = s->GetOrigin();
}

// Ends the drag with what the last move computed; RP is passed only to the application's check.
// The final position must therefore have come through PointingDeviceMove before.
void TOMEditText::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    FMovingMode = TETMovingMode::mmNone;
    // Whatever comes of this release, its drag is over: a transformation
    // left behind would reach a later release.
    const TTransformation tran = FTran;
    FTran = TTransformation();
    const auto t = TextObject();
    if (!t || !MapWin)
        return;
    const IGrfAppInterfacePtr app = App();
    if (app && !app->AcceptPointingDevice(TDBAction(1), FObj, MapWin->GetWinID(), RP, ShiftState(Shift)))
        return;
    // The identity is left out: a text that draws no width cannot take
    // even that through its frame without losing its rotation and height.
    if (!tran.IsNull() && TextFrame(FrameIn(MapWin)))
        FObj->Transformation(tran);
    // Read after the transformation, so the active coordinate is the new origin.
    FActiveCoord = t->GetOrigin();
    Memory(FHint);
    RedrawModesAndControls();
    // A drag may have changed height, proportion, skew or rotation, so the shown attributes are
    // fetched again.
    ReloadAttributes();
}

void TOMEditText::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                         const TSnapInfo& SnapInfo)
{
    (void)SnapType;
    const auto t = TextObject();
    const IGrfAppInterfacePtr app = App();
    if (!t || !MapWin || (app && !app->AcceptSnap(FObj, MapWin->GetWinID(), RP, SnapInfo)))
        return;
    // Without a running drag the snap acts as one that moves the origin, in both constructions. A
    // running drag keeps its mode and is completed at the snapped position.
    if (FMovingMode == TETMovingMode::mmNone) {
        FMovingMode = TETMovingMode::mmOrigin;
        M1 = t->GetOrigin();
        M2 = M1;
    }
    // The move computes the transformation for RP and the release then applies it, so their order
    // cannot be swapped.
    PointingDeviceMove(MapWin, RP, false);
    PointingDeviceUp(MapWin, RP, false);
}

// ---- painting and queries ----------------------------------------------------------------------

void TOMEditText::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    const auto t = TextObject();
    const IMapProjectionPtr pr = MC.Projection();
    // FLine is left as it was here. HitTest answers both an unset origin and an empty text before
    // it looks at the frame, so the old one is not hit.
    if (!t || Unset(t->GetOrigin()) || t->GetText().isEmpty())
        return;
    FActiveCoord = t->GetOrigin();
    TOMEdit::WindowPaint(MapWin, MC);
    // Taken from the canvas projection, so the stored frame agrees with what is being drawn.
    // Without a projection it is emptied, and painting ends before the polygon and the handles.
    FLine = pr ? t->GetBoundPolygon(*pr, FCfg) : TDynCoordFArray();
    TMCPenData pen;
    pen.DashStyle = dsDash;
    pen.Width = TMapSize{0.6, muPoint};
    pen.Color = ActiveColor(0xFF2F4F4F);
    pen.StartCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
    pen.EndCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
    pen.StartCapShift = lcsCenter;
    pen.EndCapShift = lcsCenter;
    MC.Pen()->SetData(pen);
    if (FLine.isEmpty())
        return;
    MC.DrawPolygon(FLine);
    // Handles that cannot be used are still painted, but PaintVertex is told so.
    const bool offered = HandlesOffered();
    if (FMode == etmBasic) {
        for (const TMapCoordF& h : FrameHandles(FLine))
            PaintVertex(MC, h, offered);
    } else if (TextFrame(FLine)) {
        // The two ends HitTest accepts in this construction. The check for five points protects
        // the indexes.
        PaintVertex(MC, FLine[2], offered);
        PaintVertex(MC, FLine[3], offered);
    }
}

bool TOMEditText::IsActiveRect()
{
    const auto t = TextObject();
    return t && !Unset(t->GetOrigin());
}

TMapRectF TOMEditText::ActiveRect(float Angle)
{
    // The frame alone is measured; the origin adds nothing here, unlike in the point mode.
    return CoordsRect(FLine, Angle);
}

// FAllowEmpty excuses a missing origin but not a missing text: an empty string is refused in
// either case.
bool TOMEditText::CanAccept()
{
    const auto t = TextObject();
    return TOMEdit::CanAccept() && t && (FAllowEmpty || !Unset(t->GetOrigin())) && !t->GetText().isEmpty();
}

// ---- clipboard and clearing -------------------------------------------------------------------


void TOMEditText::PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    const auto t = TextObject();
    // The first object on the clipboard is the only one used; an empty clipboard changes nothing
    // and records no step.
    if (!t || !ClipBoard || ClipBoard->GetCount() == 0)
        return;
    const auto first = std::dynamic_pointer_cast<IGrfObject>(ClipBoard->GetObject(0));
    if (!first)
        return;
    const auto text = std::dynamic_pointer_cast<IObjTextEx>(first);
    // Another text gives its place, rotation and height, but its wording is not taken over. Any
    // other object gives only its origin, so no attributes need reloading.
    if (text && first->GetKind() == 4) {
        t->SetOrigin(text->GetOrigin());
        t->SetRotation(text->GetRotation());
        t->SetHeight(text->GetHeight());
        ReloadAttributes();
    } else
        t->SetOrigin(first->GetOrigin());
    Memory(QStringLiteral("vložit"));
    Beep(btInsertPoint);
    RedrawModesAndControls();
}

// Needs only FObj, as ClearDescription is called on the general object. The step is recorded after
// the clearing, and the attributes are reloaded last to show the emptied state.
void TOMEditText::Clear()
{
    if (!FObj)
        return;
    FObj->ClearDescription();
    Memory(QStringLiteral("vymazat text"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
    ReloadAttributes();
}

// ---- registration -------------------------------------------------------------------------------

void RegisterEditTextModeClasses()
{
    // Both names are the keys under which the classes are registered, so they must stay the same
    // as the names used to look them up.
    RegisterEditModeClass<TOMEditText>(QStringLiteral("TOMEditText"));
    RegisterEditModeClass<TOMEditDimension>(QStringLiteral("TOMEditDimension"));
}
