/*
 * Creates and edits an arc or an ellipse by pointer: one shared base does the work, and the two
 * kinds add the object they create, their texts and the area label. HitTest turns a position into
 * a mode that gives the cursor, the hint and the effect of a press: set the next construction
 * point, centre or semi-axis, or begin a drag. Each drag step changes a fresh duplicate of FObj
 * and keeps it in FMove; the release puts it in FObj's place and records it with Memory. HitTest
 * and the axis drag use the handle positions left by the last painting, so they depend on
 * PaintHandles having run.
 */
#include "kernel/modes/EditArcMode.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/EllipticArc.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/OmMeasureDistance.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjEllipse.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
// The least distance between pointer and centre at which a radius drag takes effect. At the centre
// itself the scale factor would be a division by zero.
constexpr double Epsilon = 0.0001;

// The marker sizes by the dispatcher's sensitivity.
constexpr TPointSize VertexSizes[] = {ps3, ps3, ps3, ps5, ps7};
// Used for the first point of the outline. From the third sensitivity on it is larger than the
// marker in VertexSizes, so the start of the line can be told from its other points.
constexpr TPointSize FirstVertexSizes[] = {ps3, ps3, ps5, ps7, ps11};
constexpr TPointSize PointSizes[] = {ps3, ps5, ps7, ps9, ps13};
// The label heights in points by the size display (none, small, medium, large).
constexpr double LabelPoints[] = {0, 7, 10, 14};

// The number is compared with GetKind of a pasted object, and the closing flag turns on the area
// label in PaintLabels. The texts are read as UTF-8 and serve both as hints and as captions of the
// recorded steps.
const TArcShapeKind ArcKind{9,
                            "posunout střed oblouku",
                            "počáteční úhel oblouku",
                            "koncový úhel oblouku",
                            "posunout oblouk",
                            "natočit osy oblouku",
                            false};
const TArcShapeKind EllipseKind{5,
                                "posunout střed elipsy",
                                "počáteční úhel elipsy",
                                "koncový úhel elipsy",
                                "posunout elipsu",
                                "natočit osy elipsy",
                                true};

// Falls back to isNormal without a map or dispatcher. The result indexes the marker tables above,
// so a new sensitivity value needs a new entry in each of them.
TSensitivity Sensitivity()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->Sensitivity() : isNormal;
}

QString Metres(int Decimals, double Value)
{
    return FloatToStrGrouped(Decimals, false, Value) + QStringLiteral(" m");
}

// The key of one coordinate in the object's application data: point 0 and axis Y give "B0.Y".
// Reading, writing and the clean-up in Accept all build their keys here.
QString PointName(int I, char Axis)
{
    return QStringLiteral("B%1.%2").arg(I).arg(QLatin1Char(Axis));
}

// The circle through three points; points without one leave the shape
// without a centre, so that it is not complete.
void CircleThrough(IObjArcShape& Shape, const TMapCoordF& P0, const TMapCoordF& P1, const TMapCoordF& P2)
{
    Shape.SetOrigin(TMapCoordF());
    Shape.Circle3Points(P0, P1, P2);
}

// Shape and Obj have to be two interfaces of the same object. A centre alone is not enough: while
// one semi-axis is still 0, the aids and handles are not painted and IsActiveRect says no.
bool Complete(const IObjArcShape& Shape, IGrfObject& Obj)
{
    return Obj.GetOrigin().NotNull() && Shape.GetAxisB() > 0 && Shape.GetAxisA() > 0;
}

// The angle of a label along the way from P to Q, turned so that it reads
// from below or from the right in the view.
float LabelAngle(const TMapCoordF& P, const TMapCoordF& Q, double ViewRotation)
{
    const double theta = DirectionAngle(P, Q, true);
    // Both ways along a line give the same text angle. With no view rotation, theta = Pi/2 gives
    // Pi/2 + 3Pi/2 = 2Pi, and the opposite way, 3Pi/2, gives 3Pi/2 + Pi/2 = 2Pi as well.
    return float(theta + (NormalizeAngle(theta + ViewRotation) < Pi ? 3 * Pi / 2 : Pi / 2));
}

// A label on its background box.
void DrawLabel(IMapCanvas& MC, const TMapCoordF& At, float Angle, const QString& Text)
{
    // The box has to be filled first, or it would cover the text. Both calls take the same place,
    // angle and alignment, which keeps the box under its text.
    MC.FillPolygon(MC.StringBoundPolygon(At, Angle, 1, 0, Text));
    MC.DrawString(At, Angle, 1, 0, Text);
}

} // namespace

TOMEditArcShape::TOMEditArcShape(TOperatingModeType ModeType, TDBAction Action, const TArcShapeKind& Kind)
    : TOMEdit(ModeType, Action), FKind(Kind)
{
}

// Gives null both without a working object and with one that is no arc shape, so a caller needs a
// single test before it uses the shape or FObj.
std::shared_ptr<IObjArcShape> TOMEditArcShape::ShapeObject() const
{
    return std::dynamic_pointer_cast<IObjArcShape>(FObj);
}

// ---- the construction points ------------------------------------------------------------

TMapCoordF TOMEditArcShape::ReadPoint(int I) const
{
    if (!FObj)
        return {};
    // Text that cannot be read as a finite number counts as 0, so bad application data cannot
    // bring NaN or infinity into the circle. The decimal separator used here has to match the text
    // that WritePoint stores.
    const auto read = [&](char Axis) {
        double value = 0;
        if (!TryTextToFloat(FObj->GetAppData(PointName(I, Axis)), value, FormatSettings().DecimalSeparator) ||
            !std::isfinite(value))
            value = 0;
        return value;
    };
    return TMapCoordF(read('Y'), read('X'));
}

void TOMEditArcShape::WritePoint(int I, const TMapCoordF& P)
{
    if (!FObj)
        return;
    FObj->SetAppData(PointName(I, 'Y'), FloatToStr(P.Y));
    FObj->SetAppData(PointName(I, 'X'), FloatToStr(P.X));
}

void TOMEditArcShape::ResetPoints()
{
    for (int i = 0; i < 3; ++i)
        WritePoint(i, TMapCoordF());
}

// Gives 0 to 3, where 3 means that all points are set. The points are expected without gaps: with
// points 0 and 2 set but not 1 the result is 1, and AddPoint fills that one next.
int TOMEditArcShape::FirstUnsetPoint() const
{
    int i = 0;
    while (i < 3 && ReadPoint(i).NotNull())
        ++i;
    return i;
}

void TOMEditArcShape::AddPoint(const TMapCoordF& P)
{
    const int i = FirstUnsetPoint();
    if (i > 2)
        return;
    WritePoint(i, P);
    // Points one and two are merely stored; the third one yields the circle. All three are read
    // back from their texts, so the circle rests on the same values that a later drag of a point
    // will use.
    if (i == 2)
        if (const auto shape = ShapeObject())
            CircleThrough(*shape, ReadPoint(0), ReadPoint(1), ReadPoint(2));
}

// Needs a centre. With the centre at Y = 100, X = 200 and a click at Y = 130, X = 240, locked axes
// get AxisB = 50, the distance, while unlocked ones get AxisB = 30 and AxisA = 40. An unlocked
// click level with the centre leaves one semi-axis at 0; HitTest then goes on asking for it, and
// the next click sets both anew.
void TOMEditArcShape::SetAxesFrom(const TMapCoordF& P)
{
    const auto shape = ShapeObject();
    if (!shape)
        return;
    const TMapCoordF o = FObj->GetOrigin();
    if (shape->GetLockAxes())
        shape->SetAxisB(CoordDistance(P, o));
    else {
        // The click is a corner of the frame along the map's axes, whatever
        // the rotation.
        shape->SetAxisB(std::fabs(P.Y - o.Y));
        shape->SetAxisA(std::fabs(P.X - o.X));
    }
}

void TOMEditArcShape::LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TOMEdit::LoadFromMemory(Cfg, Section);
    // Undo and redo start the construction points anew.
    ResetPoints();
}

// ---- the properties -------------------------------------------------------------------------

void TOMEditArcShape::SetThreePoints(bool Value)
{
    // Switches how clicks are read and what is painted. The object and its construction points
    // stay as they are, so nothing is recorded with Memory.
    FThreePoints = Value;
    RedrawModesAndControls();
}

// The common end of a property change. It has to follow the setter, since Memory records the state
// of the object at the time of the call.
void TOMEditArcShape::Changed(const QString& Caption)
{
    Memory(Caption);
    RedrawModesAndControls();
}

// Calls a getter of the shape through a member pointer. Without a shape the result is T(), that is
// 0 or false, so the properties can be read at any time.
template <class T>
T TOMEditArcShape::Read(T (IObjArcShape::*Getter)() const) const
{
    const auto shape = ShapeObject();
    return shape ? (shape.get()->*Getter)() : T();
}

// T is deduced from the setter and from the value alike, so both must have exactly the same type:
// an int literal for a double setter does not compile. Without a shape nothing is recorded or
// redrawn.
template <class T>
void TOMEditArcShape::Write(void (IObjArcShape::*Setter)(T), T Value, const QString& Caption)
{
    const auto shape = ShapeObject();
    if (!shape)
        return;
    (shape.get()->*Setter)(Value);
    Changed(Caption);
}

bool TOMEditArcShape::GetLockAxes() const
{
    return Read(&IObjArcShape::GetLockAxes);
}

void TOMEditArcShape::SetLockAxes(bool Value)
{
    if (!ShapeObject())
        return;
    ShapeObject()->SetLockAxes(Value);
    // The points are emptied after the switch but before Changed, so that the recorded state holds
    // the new lock together with empty points. This step in between is why Write is not used here.
    ResetPoints();
    Changed(Value ? QStringLiteral("kružnice") : QStringLiteral("elipsa"));
}

double TOMEditArcShape::GetAxisB() const
{
    return Read(&IObjArcShape::GetAxisB);
}

void TOMEditArcShape::SetAxisB(double Value)
{
    Write(&IObjArcShape::SetAxisB, Value, QStringLiteral("velikost hlavní poloosy"));
}

double TOMEditArcShape::GetAxisA() const
{
    return Read(&IObjArcShape::GetAxisA);
}

void TOMEditArcShape::SetAxisA(double Value)
{
    Write(&IObjArcShape::SetAxisA, Value, QStringLiteral("velikost vedlejší poloosy"));
}

double TOMEditArcShape::GetRotation() const
{
    return Read(&IObjArcShape::GetRotation);
}

void TOMEditArcShape::SetRotation(double Value)
{
    Write(&IObjArcShape::SetRotation, Value, QStringLiteral("natočení na ") + AngleText(Value));
}

double TOMEditArcShape::GetStartAngle() const
{
    return Read(&IObjArcShape::GetStartAngle);
}

void TOMEditArcShape::SetStartAngle(double Value)
{
    Write(&IObjArcShape::SetStartAngle, Value, QStringLiteral("počáteční úhel na ") + AngleText(Value));
}

double TOMEditArcShape::GetEndAngle() const
{
    return Read(&IObjArcShape::GetEndAngle);
}

void TOMEditArcShape::SetEndAngle(double Value)
{
    Write(&IObjArcShape::SetEndAngle, Value, QStringLiteral("koncový úhel na ") + AngleText(Value));
}

int32_t TOMEditArcShape::GetDensity() const
{
    return Read(&IObjArcShape::GetDensity);
}

void TOMEditArcShape::SetDensity(int32_t Value)
{
    Write(&IObjArcShape::SetDensity, Value, QStringLiteral("hustota na ") + QString::number(Value));
}

double TOMEditArcShape::LineLength()
{
    return FObj ? FObj->LineLength() : 0;
}

double TOMEditArcShape::Focus() const
{
    return Read(&IObjArcShape::GetFocus);
}

// ---- the hit test -------------------------------------------------------------------------------

TOMEditArcShape::THit TOMEditArcShape::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    // The order of the tests decides where targets overlap: centre, angle handles, axis handles,
    // outline, inside, and rotation for the rest. The hint is cleared first, so a position that
    // hits nothing leaves no old text behind.
    FHint.clear();
    THit hit;
    const auto shape = ShapeObject();
    if (!shape)
        return hit;
    const auto set = [&](TEEMovingMode Mode, const QString& Hint, int Handle = -1) {
        hit = {Mode, Hint, Handle};
        FHint = Hint;
        return hit;
    };
    const double t = Tolerance(MapWin);
    const auto near = [&](const TMapCoordF& Q) { return CoordDistance(Q, RP) < t; };
    // In this mode the first missing point decides and the place of the pointer does not matter.
    // Once all three are set, just the points can be gripped; elsewhere the result stays without a
    // mode and a press does nothing. Where points coincide, the one with the lower number wins.
    if (FThreePoints) {
        const TMapCoordF p[] = {ReadPoint(0), ReadPoint(1), ReadPoint(2)};
        if (p[0].IsNull())
            return set(mmCreate, QStringLiteral("zadat první bod"));
        if (p[1].IsNull())
            return set(mmCreate, QStringLiteral("zadat druhý bod"));
        if (p[2].IsNull())
            return set(mmCreate, QStringLiteral("zadat třetí bod"));
        if (near(p[0]))
            return set(mmP1, QStringLiteral("posun prvního bodu"));
        if (near(p[1]))
            return set(mmp2, QStringLiteral("posun druhého bodu"));
        if (near(p[2]))
            return set(mmP3, QStringLiteral("posun třetího bodu"));
        return hit;
    }
    const TMapCoordF o = FObj->GetOrigin();
    if (o.IsNull())
        return set(mmCreate, QStringLiteral("zadat střed elipsy"));
    // Creation goes in stages: centre, AxisB, AxisA. One call of SetAxesFrom can fill both
    // semi-axes, in which case the last stage is skipped.
    if (shape->GetAxisB() <= 0)
        return set(mmCreate, QStringLiteral("zadat hlavní poloosu"));
    if (shape->GetAxisA() <= 0)
        return set(mmCreate, QStringLiteral("zadat vedlejší poloosu"));
    if (near(o))
        return set(mmOrigin, QString::fromUtf8(FKind.OriginHint));
    // SA, EA and A get their values in PaintHandles. Before the first painting they hold no
    // positions of this shape and must not be tested.
    if (FHandlesPainted) {
        // The whole line from the centre to the handle's end can be gripped, not just its end.
        // Near the centre both lines lie within the tolerance, which is why the centre is tested
        // before them.
        if (DistanceToAbscissa(RP, o, SA) < t)
            return set(mmStartAngle, QString::fromUtf8(FKind.StartAngleHint));
        if (DistanceToAbscissa(RP, o, EA) < t)
            return set(mmEndAngle, QString::fromUtf8(FKind.EndAngleHint));
        for (int i = 0; i < 8; ++i)
            if (near(A[size_t(i)]))
                return set(mmAxis, QStringLiteral("nastavení poloos"), i);
    }
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    TDynCoordFArray outline = pr ? shape->Coords(*pr) : shape->Coords();
    if (!outline.isEmpty() && DistanceToLine(RP, outline) < t)
        return set(mmRadius, QStringLiteral("nastavení poloměru"));
    // The centre turns an open arc into a sector: for an arc from 0 to Pi/2 the quarter between
    // the two radii counts as inside, not just the part beyond the chord. It must be added after
    // the outline test, or the line to the centre would count as outline too.
    outline.append(o);
    if (CoordInArea(RP, outline))
        return set(mmMove, QString::fromUtf8(FKind.MoveHint));
    // Whatever is left turns the shape, so with a complete shape and outside the three-point mode
    // each press starts some drag.
    return set(mmRotation, QString::fromUtf8(FKind.RotationHint));
}

int16_t TOMEditArcShape::HitCursor(const THit& Hit)
{
    const auto cursor = [](const char* Name) { return MapCursor(QString::fromLatin1(Name)); };
    switch (Hit.Mode) {
    case mmNone:
        break;
    case mmCreate:
        return cursor("CUR_CROSS");
    case mmOrigin:
    case mmP1:
    case mmp2:
    case mmP3:
        return cursor("CUR_CROSSSELECT");
    case mmMove:
        return cursor("CUR_CROSSMOVE");
    case mmRadius:
        return cursor("CUR_CROSSLR");
    case mmRotation:
        return cursor("CUR_CROSSROT");
    case mmStartAngle:
    case mmEndAngle:
        return cursor("CUR_TRANWE");
    case mmAxis: {
        // Opposite handles share a cursor; it does not follow the rotation.
        static const char* const names[] = {"CUR_TRANNS", "CUR_TRANNESW", "CUR_TRANWE", "CUR_TRANNWSE"};
        // Handles are numbered around the frame, so opposite ones differ by 4: corners 1 and 5
        // both give entry 1. A negative handle means that none was hit.
        return Hit.Handle < 0 ? TCursor(0) : cursor(names[Hit.Handle % 4]);
    }
    }
    return 0;
}

// ---- the pointer ----------------------------------------------------------------------------------

void TOMEditArcShape::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    // While a drag runs there is no hit test, so the mode chosen at the press holds until the
    // release, whatever the pointer passes over.
    if (FMovingMode != mmNone) {
        M2 = RP;
        DragTo(MapWin);
        return;
    }
    SetWindowsCursor(HitCursor(HitTest(MapWin, RP)), true);
}

// M1 is the place from which a drag counts: the old place of a gripped point, or the pressed place
// for a move or rotation, so that the shape does not jump at the first step. Radius and angle
// drags use just M2 and leave M1 empty. FMove is emptied, so a press released without a step
// changes nothing.
void TOMEditArcShape::StartDrag(const THit& Hit, const TMapCoordF& P)
{
    FMovingMode = Hit.Mode;
    FDragHint = Hit.Hint;
    FMove.reset();
    switch (Hit.Mode) {
    case mmOrigin:
        M1 = FObj->GetOrigin();
        break;
    case mmAxis:
        MAI = Hit.Handle;
        M1 = A[size_t(MAI)];
        break;
    case mmP1:
    case mmp2:
    case mmP3:
        // Relies on mmP1, mmp2 and mmP3 following each other in the enumeration: mmP3 - mmP1 = 2
        // is the third point. PointingDeviceUp counts in the same way.
        M1 = ReadPoint(int(Hit.Mode) - int(mmP1));
        break;
    case mmMove:
    case mmRotation:
        M1 = P;
        break;
    default:
        M1 = TMapCoordF();
        break;
    }
    M2 = M1;
}

void TOMEditArcShape::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    const auto shape = ShapeObject();
    // A second press during a drag is ignored; otherwise StartDrag would drop the copy made so far
    // and change the mode midway.
    if (!shape || !MapWin || FMovingMode != mmNone)
        return;
    TShiftState state;
    if (Shift)
        state.Keys = Qt::ShiftModifier;
    // The application may refuse the press before anything has changed. It is asked again, with
    // action 1, before a drag is committed at the release.
    if (const IGrfAppInterfacePtr app = App())
        if (!app->AcceptPointingDevice(TDBAction(0), FObj, MapWin->GetWinID(), RP, state))
            return;
    const THit hit = HitTest(MapWin, RP);
    switch (hit.Mode) {
    case mmNone:
        return;
    case mmCreate:
        // These cases follow the stages of HitTest. The caption recorded below comes from the hit
        // made before the change, so it names the step just done and not the next one.
        if (FThreePoints)
            AddPoint(RP);
        else if (FObj->GetOrigin().IsNull())
            shape->SetOrigin(RP);
        else
            SetAxesFrom(RP);
        Beep(btInsertPoint);
        Memory(hit.Hint);
        RedrawModesAndControls();
        return;
    default:
        StartDrag(hit, RP);
        return;
    }
}

void TOMEditArcShape::DragTo(const std::shared_ptr<IMapWindow>& MapWin)
{
    const auto shape = ShapeObject();
    if (!shape)
        return;
    const double t = Tolerance(MapWin);
    const bool trim = TrimOn();
    // Every step starts again from the working object as it was at the press.
    const TArcDescription d = shape->GetArcDescription();
    // The copy and moved are one object seen through two interfaces, so what is set through the
    // copy reaches FMove. FObj itself stays unchanged until the release. A step that returns early
    // leaves FMove as the last complete step made it, and a release then commits that one.
    const IGrfObjectPtr moved = FObj->DuplicateGrf();
    const auto copy = std::dynamic_pointer_cast<IObjArcShape>(moved);
    if (!copy)
        return;
    switch (FMovingMode) {
    case mmOrigin:
        copy->SetOrigin(M2);
        break;
    case mmMove:
        copy->SetOrigin(d.Origin + (M2 - M1));
        break;
    case mmRadius: {
        const double dist = CoordDistance(d.Origin, M2);
        if (dist <= Epsilon)
            return;
        // The pointer in the shape's own frame: u along AxisA, v along AxisB.
        const double dy = M2.Y - d.Origin.Y, dx = M2.X - d.Origin.X;
        const double c = std::cos(d.Rotation), s = std::sin(d.Rotation);
        // With no rotation, AxisB = 10, AxisA = 20 and the pointer at dx = 40, dy = 0, u is 40 and
        // v is 0. Then den = 400 and k = 200 / 400 = 0.5, and dividing by k gives AxisB = 20 and
        // AxisA = 40: the ellipse passes through the pointer with its proportions kept.
        const double u = dx * c + dy * s, v = dy * c - dx * s;
        const double den = std::sqrt(d.AxisB * d.AxisB * u * u + d.AxisA * d.AxisA * v * v);
        // The factor that would bring the pointer onto the present ellipse;
        // without one (a degenerate shape) the step does nothing.
        if (!(den > 0) || !std::isfinite(den))
            return;
        double k = d.AxisA * d.AxisB / den;
        if (!std::isfinite(k))
            return;
        // For a circle this means that the pointer is nearer to the present outline than the
        // tolerance. With radius 10, distance 10.5 and tolerance 1, k is about 0.952; 1 / 10.5 =
        // 0.095 exceeds 0.048, so the old size is kept.
        if (trim && t / dist > std::fabs(k - 1))
            k = 1;
        // A semi-axis of 0 can still give a positive den, but it makes k 0, and the divisions
        // below would fail.
        if (k == 0)
            return;
        const double b = d.AxisB / k, a = d.AxisA / k;
        if (!std::isfinite(b) || !std::isfinite(a))
            return;
        copy->SetAxisB(b);
        if (!d.LockAxes)
            copy->SetAxisA(a);
        break;
    }
    case mmAxis: {
        // Handles 0 and 4 are the ends of AxisA, so its new size is the distance of the pointer
        // from the line through handles 2 and 6; for AxisB it is the other way round. Painting
        // during the drag renews A, but these lines run through the centre along the axes and keep
        // their place while the sizes change.
        if (MAI == 0 || MAI == 4)
            copy->SetAxisA(DistanceToLineAbs(M2, A[2], A[6]));
        else if (MAI == 2 || MAI == 6)
            copy->SetAxisB(DistanceToLineAbs(M2, A[0], A[4]));
        else {
            // A corner sets both sizes. With locked axes AxisB alone is taken, so that the second
            // distance cannot replace the first one.
            copy->SetAxisB(DistanceToLineAbs(M2, A[0], A[4]));
            if (!copy->GetLockAxes())
                copy->SetAxisA(DistanceToLineAbs(M2, A[2], A[6]));
        }
        if (trim) {
            // Each semi-axis returns to its old size on its own: with the old size 10, a new one
            // of 10.3 and a tolerance of 0.5 it becomes 10 again, while the other may still
            // change.
            if (std::fabs(d.AxisB - copy->GetAxisB()) < t)
                copy->SetAxisB(d.AxisB);
            if (std::fabs(d.AxisA - copy->GetAxisA()) < t)
                copy->SetAxisA(d.AxisA);
        }
        break;
    }
    case mmRotation:
        copy->SetRotation(TrimAngle(M1, d.Origin, t, M2, d.Rotation));
        break;
    case mmStartAngle:
    case mmEndAngle: {
        const double old = FMovingMode == mmStartAngle ? d.StartAngle : d.EndAngle;
        double angle = EllipseAngleOfPoint(d.Origin, M2, d.AxisB, d.AxisA, d.Rotation);
        if (trim) {
            // The angle under which the tolerance is seen at the pointer's
            // distance.
            const double dist = CoordDistance(d.Origin, M2);
            // A tolerance of 1 seen at distance 10 gives about 0.1 rad, or 5.7 degrees, so the
            // catch narrows as the pointer moves away. On the centre itself tau is 0. The old
            // angle is tried first, then the quarter turns.
            const double tau = dist > 0 ? std::atan2(t, dist) : 0;
            if (tau > std::fabs(old - angle))
                angle = old;
            angle = SnapAngle(angle, Pi / 2, tau);
        }
        if (FMovingMode == mmStartAngle)
            copy->SetStartAngle(angle);
        else
            copy->SetEndAngle(angle);
        break;
    }
    case mmP1:
        // The pointer stands in for the dragged point, while the other two come from the stored
        // texts. The stored point itself is not rewritten until the release.
        CircleThrough(*copy, M2, ReadPoint(1), ReadPoint(2));
        break;
    case mmp2:
        CircleThrough(*copy, ReadPoint(0), M2, ReadPoint(2));
        break;
    case mmP3:
        CircleThrough(*copy, ReadPoint(0), ReadPoint(1), M2);
        break;
    case mmNone:
    case mmCreate:
        return;
    }
    FMove = moved;
    // Only the active window shows the drag, with the copy in place.
    const IGrfObjectPtr kept = FObj;
    FObj = moved;
    RedrawActiveWindowModes();
    // The swap matters just for painting done inside the redraw call. FObj has to be back
    // afterwards, because the next step duplicates it and the release shows it to the application
    // as the unchanged object.
    FObj = kept;
    const QString shift = FormatCoordM(M2 - M1, QStringLiteral("dY=%s, dX=%s"));
    switch (FMovingMode) {
    case mmOrigin:
        StatusMessage(QStringLiteral("posunout střed o ") + shift);
        break;
    case mmMove:
        StatusMessage(QStringLiteral("posunout o ") + shift);
        break;
    case mmRadius:
    case mmAxis:
        if (copy->GetLockAxes())
            StatusMessage(QStringLiteral("poloměr na ") + Metres(3, copy->GetAxisB()));
        else
            StatusMessage(QStringLiteral("poloosy na ") + Metres(3, copy->GetAxisB()) + QStringLiteral(", ") +
                          Metres(3, copy->GetAxisA()));
        break;
    case mmRotation:
        StatusMessage(QStringLiteral("natočit na ") + AngleText(copy->GetRotation()));
        break;
    case mmStartAngle:
        StatusMessage(QStringLiteral("počáteční úhel ") + AngleText(copy->GetStartAngle()));
        break;
    case mmEndAngle:
        StatusMessage(QStringLiteral("koncový úhel ") + AngleText(copy->GetEndAngle()));
        break;
    default:
        break;
    }
}

void TOMEditArcShape::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    const TEEMovingMode moving = FMovingMode;
    FMovingMode = mmNone;
    // The copy of a drag never outlives its release, whatever the
    // application answers: a later release must not commit it.
    const IGrfObjectPtr moved = std::move(FMove);
    FMove = nullptr;
    // Empty when no step of the drag succeeded, for instance after a press and release without a
    // move. Then the application is not asked and nothing is recorded.
    if (!moved || !MapWin)
        return;
    TShiftState state;
    if (Shift)
        state.Keys = Qt::ShiftModifier;
    if (const IGrfAppInterfacePtr app = App())
        if (!app->AcceptPointingDevice(TDBAction(1), FObj, MapWin->GetWinID(), RP, state))
            return;
    FObj = moved;
    // FObj is already the new object here, so the texts go into that one, and they must be written
    // before Memory records it. After a drag of a construction point the three points still belong
    // to the circle; after another drag they no longer would, so they are emptied.
    if (moving == mmP1 || moving == mmp2 || moving == mmP3)
        WritePoint(int(moving) - int(mmP1), RP);
    else
        ResetPoints();
    Memory(FDragHint);
    RedrawModesAndControls();
    ReloadAttributes();
}

void TOMEditArcShape::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                             const TSnapInfo& SnapInfo)
{
    const auto shape = ShapeObject();
    if (!shape || !MapWin)
        return;
    if (const IGrfAppInterfacePtr app = App())
        if (!app->AcceptSnap(FObj, MapWin->GetWinID(), RP, SnapInfo))
            return;
    // A snap during a drag acts as a last move to the snapped place followed by the release. The
    // move has to come first, since it makes the copy that the release commits.
    if (FMovingMode != mmNone) {
        PointingDeviceMove(MapWin, RP, false);
        PointingDeviceUp(MapWin, RP, false);
        return;
    }
    if (FThreePoints) {
        // While a point is missing, the snapped place becomes the next one. With all three set it
        // becomes the centre, and the points are emptied because the moved circle no longer passes
        // through them.
        if (FirstUnsetPoint() < 3)
            AddPoint(RP);
        else {
            shape->SetOrigin(RP);
            ResetPoints();
        }
    } else {
        if (FObj->GetOrigin().IsNull())
            shape->SetOrigin(RP);
        else if (shape->GetAxisB() <= 0)
            SetAxesFrom(RP);
        else
            shape->SetOrigin(RP);
        ResetPoints();
    }
    Memory(TOmMeasureDistance::SnapTypeCaption(SnapType));
    RedrawModesAndControls();
}

// ---- painting -----------------------------------------------------------------------------------------

void TOMEditArcShape::PaintAids(IMapCanvas& MC, const IMapProjection& Pr)
{
    const auto shape = ShapeObject();
    const TSensitivity s = Sensitivity();
    MC.DrawPoint(shape->F1(), ActiveColor(0xFF000000), ptStar, TPointSize(2), 0, 0);
    MC.DrawPoint(shape->F2(), ActiveColor(0xFF000000), ptStar, TPointSize(2), 0, 0);
    AssignCaplessPen(*MC.Pen(), dsSolid, TMapSize{0.6, muPoint}, 0xFFD3D3D3, dcFlat);
    const TDynCoordFArray line = shape->Coords(Pr);
    if (!line.isEmpty()) {
        MC.DrawLine(line);
        MC.DrawPoints(line, ActiveColor(0xFFFF0000), ptFullRect, VertexSizes[s], 0, 0);
        // Drawn after the markers of the whole line, so that the larger one lies on top of the
        // ordinary one at the same place.
        MC.DrawPoint(line.first(), ActiveColor(0xFFFF0000), ptFullRect, FirstVertexSizes[s], 0, 0);
    }
    // The axes, a tenth longer than the semi-axes.
    const TMapCoordF o = FObj->GetOrigin();
    const double a = 1.1 * shape->GetAxisA(), b = 1.1 * shape->GetAxisB();
    MC.DrawLine(o, CoordFromAbscissa(o, shape->Point(0), a, 0));
    MC.DrawLine(o, CoordFromAbscissa(o, shape->Point(Pi / 2), b, 0));
    MC.DrawLine(o, CoordFromAbscissa(o, shape->Point(Pi), a, 0));
    MC.DrawLine(o, CoordFromAbscissa(o, shape->Point(3 * Pi / 2), b, 0));
}

void TOMEditArcShape::PaintHandles(IMapCanvas& MC, const IMapProjection& Pr)
{
    const auto shape = ShapeObject();
    const TMapCoordF o = FObj->GetOrigin();
    PaintVertex(MC, o, true);
    // The ends of the semi-axes and the corners of the turned frame.
    A[0] = shape->Point(0);
    A[2] = shape->Point(Pi / 2);
    A[4] = shape->Point(Pi);
    A[6] = shape->Point(3 * Pi / 2);
    // Each axis end contains the centre, so the sum of two ends has it once too often. With the
    // centre at X = 100, Y = 200, A[0] at 140, 200 and A[2] at 100, 230, the corner is at 140,
    // 230.
    A[1] = A[0] + A[2] - o;
    A[3] = A[4] + A[2] - o;
    A[5] = A[4] + A[6] - o;
    A[7] = A[0] + A[6] - o;
    for (const TMapCoordF& h : A)
        PaintVertex(MC, h, true);
    // The angle handles end 100 pixels beyond the outline at any zoom: with a pixel of 0.5 m they
    // stand out by 50 m. This leaves room to grip them clear of the outline.
    const double beyond = 100 * Pr.OnePixelSize();
    const auto handle = [&](double Angle) {
        const TMapCoordF p = shape->Point(Angle);
        return CoordFromAbscissa(o, p, CoordDistance(o, p) + beyond, 0);
    };
    SA = handle(shape->GetStartAngle());
    EA = handle(shape->GetEndAngle());
    FHandlesPainted = true;
    AssignCaplessPen(*MC.Pen(), dsSolid, TMapSize{0.6, muPoint}, ActiveColor(0xFF808080), dcFlat);
    MC.DrawLine(o, SA);
    MC.DrawLine(o, EA);
}

void TOMEditArcShape::PaintLabels(IMapCanvas& MC, const IMapProjection& Pr)
{
    const auto shape = ShapeObject();
    const double px = Pr.OnePixelSize();
    // The pixel size divides the distances below. Written this way the test also turns away NaN.
    if (!(px > 0))
        return;
    const double rho = Pr.Rotation();
    TMapFontStyles bold;
    bold.Include(fsBold);
    MC.Brush()->AssignSolid(MC.BkColor());
    // FShowSize indexes the table of heights; WindowPaint leaves out ssNone beforehand. The font
    // has to be set before the axis labels ask for the width of their text.
    MC.Font()->Assign(QStringLiteral("Tahoma"), TMapSize{LabelPoints[FShowSize], muPoint}, bold,
                      TJustification{jhCenter, jvCenter}, 0xFF000000);
    const TMapCoordF o = FObj->GetOrigin();
    const double length = FObj->LineLength();
    if (length > 0) {
        const double s = shape->GetStartAngle(), e = shape->GetEndAngle();
        // The middle of the arc, also when it passes through zero. From 350 to 10 degrees the sum
        // is 350 + 10 + 360 = 720, its half is 360, and normalised that is 0; without the added
        // turn the label would land opposite, at 180.
        const double m = NormalizeAngle(s < e ? (s + e) / 2 : (s + e + 2 * Pi) / 2);
        // The second point lies a little further along the outline, so the way from p to q gives
        // the direction of the line at the label.
        const TMapCoordF p = shape->Point(m), q = shape->Point(m + 0.0001);
        if (CoordDistance(o, p) / px > 20)
            DrawLabel(MC, p, LabelAngle(p, q, rho), Metres(1, length));
    }
    const auto axis = [&](double Angle, double Value) {
        const TMapCoordF p = shape->Point(Angle);
        const QString text = Metres(1, Value);
        // The label is left out when the semi-axis on the screen is not at least 10 pixels longer
        // than the text.
        if (CoordDistance(p, o) / px > MC.StringWidth(text) + 10)
            DrawLabel(MC, InterpolateCoord(p, o, 0.5), LabelAngle(p, o, rho), text);
    };
    axis(Pi / 2, shape->GetAxisB());
    // With locked axes the one value at AxisB serves as the radius, and a second label would
    // repeat it.
    if (!shape->GetLockAxes())
        axis(0, shape->GetAxisA());
    // The angle -rho cancels the view rotation, so the area reads level. This label changes the
    // alignment of the shared font and therefore comes after the others.
    if (FKind.AreaLabel && CoordDistance(o, shape->Point(0)) / px > 30) {
        MC.Font()->SetJustify(TJustification{jhCenter, jvBottom});
        DrawLabel(MC, o, float(-rho), FloatToStrGrouped(1, false, FObj->AreaSize()) + QStringLiteral(" m²"));
    }
}

void TOMEditArcShape::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    const auto shape = ShapeObject();
    const IMapProjectionPtr pr = MC.Projection();
    // The shape test comes first: a shape that is not null proves that FObj is not null either, so
    // it can be dereferenced in the same expression.
    const bool complete = shape && pr && Complete(*shape, *FObj);
    if (complete)
        PaintAids(MC, *pr);
    // The order sets the layers: the aids lie below what the base class paints, while handles,
    // construction points and labels lie above it. The handles are left out in three-point mode,
    // where HitTest does not look for them.
    TOMEdit::WindowPaint(MapWin, MC);
    if (!shape || !pr)
        return;
    if (!FThreePoints && complete)
        PaintHandles(MC, *pr);
    if (FThreePoints)
        for (int i = 0; i < 3; ++i) {
            const TMapCoordF p = ReadPoint(i);
            if (p.NotNull())
                MC.DrawPoint(p, ActiveColor(0xFF0000FF), ptStar, PointSizes[Sensitivity()], 0, 0);
        }
    if (FShowSize != ssNone)
        PaintLabels(MC, *pr);
}

// ---- queries, acceptance, clipboard ---------------------------------------------------------------------------

bool TOMEditArcShape::IsActiveRect()
{
    const auto shape = ShapeObject();
    return shape && Complete(*shape, *FObj);
}

TMapRectF TOMEditArcShape::ActiveRect(float Angle)
{
    return FObj ? FObj->Rect(Angle) : TMapRectF();
}

TMapCoordF TOMEditArcShape::ActiveCoord()
{
    return FObj ? FObj->GetOrigin() : TMapCoordF();
}

// A centre is enough, so a shape with semi-axes still missing can be cleared too.
bool TOMEditArcShape::CanDeleteSelect()
{
    return FObj && FObj->GetOrigin().NotNull();
}

bool TOMEditArcShape::CanAccept()
{
    // FAllowEmpty lifts just the demand for a complete shape. The object must still draw
    // something: an arc its line, an ellipse its outline or its filling. An object that is neither
    // is refused.
    if (!FObj || !EditModeOnTop() || !(FAllowEmpty || IsActiveRect()))
        return false;
    // An object without anything drawn would be invisible.
    if (const auto arc = std::dynamic_pointer_cast<IObjArc>(FObj))
        return arc->GetLineMode() != dmNone;
    if (const auto ellipse = std::dynamic_pointer_cast<IObjEllipse>(FObj))
        return ellipse->GetOutlineMode() != dmNone || ellipse->GetFillingMode() != dmNone;
    return false;
}

void TOMEditArcShape::Accept()
{
    // The construction points serve the editing alone, so their texts are emptied before the base
    // class accepts the object. ResetPoints would leave numbers there.
    if (FObj)
        for (int i = 0; i < 3; ++i) {
            FObj->SetAppData(PointName(i, 'Y'), QString());
            FObj->SetAppData(PointName(i, 'X'), QString());
        }
    TOMEdit::Accept();
}

// Sets the working object back to an empty circle with a full turn from 0 to 2 Pi, rather than
// putting a new object in its place. The drawing modes and the density are not touched here.
void TOMEditArcShape::Clear()
{
    const auto shape = ShapeObject();
    if (!shape)
        return;
    shape->SetOrigin(TMapCoordF());
    shape->SetRotation(0);
    shape->SetAxisB(0);
    shape->SetAxisA(0);
    shape->SetLockAxes(true);
    shape->SetStartAngle(0);
    shape->SetEndAngle(2 * Pi);
    ResetPoints();
    Memory(QStringLiteral("vymazat celou elipsu"));
    Beep(btDeletePoint);
    RedrawModesAndControls();
    ReloadAttributes();
}

void TOMEditArcShape::PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    const auto shape = ShapeObject();
    if (!shape || !ClipBoard || ClipBoard->GetCount() == 0)
        return;
    const auto first = std::dynamic_pointer_cast<IGrfObject>(ClipBoard->GetObject(0));
    if (!first)
        return;
    const auto source = std::dynamic_pointer_cast<IObjArcShape>(first);
    // The first object of the clipboard alone counts. One of the same kind gives its whole shape;
    // another graphic object, such as an arc pasted into an ellipse, gives just its centre, and
    // the present sizes and angles stay.
    if (source && first->GetKind() == FKind.Kind) {
        // The angles come last, so that the lock cannot turn them.
        shape->SetOrigin(first->GetOrigin());
        shape->SetRotation(source->GetRotation());
        shape->SetLockAxes(source->GetLockAxes());
        shape->SetAxisB(source->GetAxisB());
        shape->SetAxisA(source->GetAxisA());
        shape->SetStartAngle(source->GetStartAngle());
        shape->SetEndAngle(source->GetEndAngle());
        ReloadAttributes();
    } else
        shape->SetOrigin(first->GetOrigin());
    Memory(QStringLiteral("vložit"));
    Beep(btInsertPoint);
    RedrawModesAndControls();
}

// ---- the two kinds ---------------------------------------------------------------------------------------------------

TOMEditArc::TOMEditArc(TOperatingModeType ModeType, TDBAction Action) : TOMEditArcShape(ModeType, Action, ArcKind) {}

void TOMEditArc::DoOnCreate()
{
    // The object is made before the base part runs, so that the latter finds FObj filled.
    // TOMEditEllipse keeps the same order.
    FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<tObjArc>());
    TOMEdit::DoOnCreate();
}

TOMEditEllipse::TOMEditEllipse(TOperatingModeType ModeType, TDBAction Action)
    : TOMEditArcShape(ModeType, Action, EllipseKind)
{
}

void TOMEditEllipse::DoOnCreate()
{
    FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<tObjEllipse>());
    TOMEdit::DoOnCreate();
}

double TOMEditEllipse::AreaSize()
{
    return FObj ? FObj->AreaSize() : 0;
}

void RegisterEditArcModeClasses()
{
    // The text is the name under which the class is registered. It does not follow a renaming of
    // the class by itself.
    RegisterEditModeClass<TOMEditArc>(QStringLiteral("TOMEditArc"));
    RegisterEditModeClass<TOMEditEllipse>(QStringLiteral("TOMEditEllipse"));
}
