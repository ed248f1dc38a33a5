// The arc and ellipse edit modes under the pointer: what a press grips and
// the cursor it shows, in both constructions, and every drag with the
// dispatcher's snapping on and off, its status line and its undo step.
#include "EditArcWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/Resources.h"

namespace editarcdragtest {

using namespace editarcworld;

namespace {

using TM = TOMEditArcShape;

// Where the pointer is, against the shape of ArcMode::Shape.
enum TPlace {
    plOrigin,
    plStartLine, // on the start angle's line beyond the curve
    plEndLine,
    plHandle,  // on frame handle Handle
    plOutline, // on the curve away from every handle
    plInside,
    plOutside,
    plPoint, // beside construction point Handle
    plAway   // far from the construction points
};

// The state of the object before the hit test.
enum TState {
    stEmpty,      // nothing placed
    stCentre,     // the centre only
    stNoAxisA,    // the centre and AxisB only, the axes free
    stShaped,     // the shape, painted
    stUnpainted,  // the shape, never painted: no handles yet
    stPoints0,    // three-point construction, no point
    stPoints1,    // one point
    stPoints2,    // two points
    stPoints3     // three points
};

struct THitCase
{
    const char* Name;
    TState State;
    TPlace Place;
    int Handle;
    TM::TEEMovingMode Expected;
    const char* ArcHint;
    const char* EllipseHint; // null: the arc's
    const char* Cursor;      // empty: the default cursor
};

void PrintTo(const THitCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const THitCase HitCases[] = {
    {"Empty", stEmpty, plOrigin, 0, TM::mmCreate, "zadat střed elipsy", nullptr, "CUR_CROSS"},
    {"CentreOnly", stCentre, plOutside, 0, TM::mmCreate, "zadat hlavní poloosu", nullptr, "CUR_CROSS"},
    {"NoAxisA", stNoAxisA, plOrigin, 0, TM::mmCreate, "zadat vedlejší poloosu", nullptr, "CUR_CROSS"},
    {"Origin", stShaped, plOrigin, 0, TM::mmOrigin, "posunout střed oblouku", "posunout střed elipsy",
     "CUR_CROSSSELECT"},
    {"StartLine", stShaped, plStartLine, 0, TM::mmStartAngle, "počáteční úhel oblouku", "počáteční úhel elipsy",
     "CUR_TRANWE"},
    {"EndLine", stShaped, plEndLine, 0, TM::mmEndAngle, "koncový úhel oblouku", "koncový úhel elipsy", "CUR_TRANWE"},
    {"Handle0", stShaped, plHandle, 0, TM::mmAxis, "nastavení poloos", nullptr, "CUR_TRANNS"},
    {"Handle1", stShaped, plHandle, 1, TM::mmAxis, "nastavení poloos", nullptr, "CUR_TRANNESW"},
    {"Handle2", stShaped, plHandle, 2, TM::mmAxis, "nastavení poloos", nullptr, "CUR_TRANWE"},
    {"Handle3", stShaped, plHandle, 3, TM::mmAxis, "nastavení poloos", nullptr, "CUR_TRANNWSE"},
    {"Handle4", stShaped, plHandle, 4, TM::mmAxis, "nastavení poloos", nullptr, "CUR_TRANNS"},
    {"Handle5", stShaped, plHandle, 5, TM::mmAxis, "nastavení poloos", nullptr, "CUR_TRANNESW"},
    {"Handle6", stShaped, plHandle, 6, TM::mmAxis, "nastavení poloos", nullptr, "CUR_TRANWE"},
    {"Handle7", stShaped, plHandle, 7, TM::mmAxis, "nastavení poloos", nullptr, "CUR_TRANNWSE"},
    {"Outline", stShaped, plOutline, 0, TM::mmRadius, "nastavení poloměru", nullptr, "CUR_CROSSLR"},
    {"Inside", stShaped, plInside, 0, TM::mmMove, "posunout oblouk", "posunout elipsu", "CUR_CROSSMOVE"},
    {"Outside", stShaped, plOutside, 0, TM::mmRotation, "natočit osy oblouku", "natočit osy elipsy",
     "CUR_CROSSROT"},
    // Before the first paint there are no handles: the end of AxisB is
    // only a point of the curve, the angle lines are not there.
    {"HandleBeforePaint", stUnpainted, plHandle, 2, TM::mmRadius, "nastavení poloměru", nullptr, "CUR_CROSSLR"},
    {"StartLineBeforePaint", stUnpainted, plStartLine, 0, TM::mmRotation, "natočit osy oblouku",
     "natočit osy elipsy", "CUR_CROSSROT"},
    {"NoPoint", stPoints0, plAway, 0, TM::mmCreate, "zadat první bod", nullptr, "CUR_CROSS"},
    {"OnePoint", stPoints1, plPoint, 0, TM::mmCreate, "zadat druhý bod", nullptr, "CUR_CROSS"},
    {"TwoPoints", stPoints2, plPoint, 1, TM::mmCreate, "zadat třetí bod", nullptr, "CUR_CROSS"},
    {"FirstPoint", stPoints3, plPoint, 0, TM::mmP1, "posun prvního bodu", nullptr, "CUR_CROSSSELECT"},
    {"SecondPoint", stPoints3, plPoint, 1, TM::mmp2, "posun druhého bodu", nullptr, "CUR_CROSSSELECT"},
    {"ThirdPoint", stPoints3, plPoint, 2, TM::mmP3, "posun třetího bodu", nullptr, "CUR_CROSSSELECT"},
    {"AwayFromThePoints", stPoints3, plAway, 0, TM::mmNone, "", nullptr, ""},
};

// The three construction points of the tests.
const TMapCoordF Points[] = {{1000, 2000}, {1030, 2010}, {1010, 2040}};

class ArcPointer : public ArcMode
{
public:
    // The frame handle H of shape D: the ends of the semi-axes at even
    // indexes, the corners of the frame between them.
    static TMapCoordF FrameHandle(const TArcDescription& D, int H)
    {
        const auto end = [&](int I) { return PointOf(D, (I % 8) * Pi / 4); };
        if (H % 2 == 0)
            return end(H);
        return end(H - 1) + end(H + 1) - D.Origin;
    }
    // A point of the line of angle T, half the way from the curve to the
    // handle's end 100 pixels beyond it.
    TMapCoordF OnAngleLine(const TArcDescription& D, double T) const
    {
        const TMapCoordF p = PointOf(D, T);
        const double r = CoordDistance(D.Origin, p);
        return Along(D.Origin, p, (r + 50 * PixelSize()) / r);
    }
    TMapCoordF PlaceOf(TPlace Place, int Handle, const TArcDescription& D) const
    {
        switch (Place) {
        case plOrigin: return D.Origin;
        case plStartLine: return OnAngleLine(D, D.StartAngle);
        case plEndLine: return OnAngleLine(D, D.EndAngle);
        case plHandle: return FrameHandle(D, Handle);
        case plOutline: return PointOf(D, 2.4);
        case plInside: return Along(D.Origin, PointOf(D, 2.0), 0.5);
        case plOutside: return TMapCoordF(D.Origin.Y - 80, D.Origin.X);
        case plPoint: return Points[Handle] + TMapCoordF(1, -1);
        case plAway: return TMapCoordF(1060, 2060);
        }
        return {};
    }
};

class ArcHit : public ArcPointer, public ::testing::WithParamInterface<std::tuple<TKindCase, THitCase>>
{
};

TEST_P(ArcHit, GivesTheDragTheHintAndTheCursor)
{
    const auto& [k, c] = GetParam();
    ASSERT_GT(PixelSize(), 0);
    // The places of the table are apart by more than the tolerance.
    ASSERT_LT(Tolerance(), 8);
    std::shared_ptr<TOMEditArcShape> mode;
    switch (c.State) {
    case stShaped: mode = Shaped(k); break;
    case stUnpainted:
        mode = Start(k);
        ASSERT_TRUE(mode);
        Obj(mode)->SetArcDescription(Shape());
        break;
    default: mode = Start(k); break;
    }
    ASSERT_TRUE(mode);
    if (c.State == stCentre)
        Obj(mode)->SetOrigin(O);
    if (c.State == stNoAxisA) {
        Obj(mode)->SetOrigin(O);
        Obj(mode)->SetLockAxes(false);
        Obj(mode)->SetAxisB(15);
    }
    if (c.State >= stPoints0) {
        UseThreePoints(mode);
        for (int i = 0; i < int(c.State) - int(stPoints0); ++i)
            Click(mode, Points[i]);
    }
    const TMapCoordF at = PlaceOf(c.Place, c.Handle, Shape());
    const THit hit = mode->HitTest(Win(), at);
    const QString hint = cz(k.Kind == 5 && c.EllipseHint ? c.EllipseHint : c.ArcHint);
    EXPECT_EQ(hit.Mode, c.Expected);
    EXPECT_EQ(hit.Hint, hint);
    EXPECT_EQ(mode->Hint(), hint);
    if (c.Expected == TM::mmAxis) {
        EXPECT_EQ(hit.Handle, c.Handle);
    }
    const TCursor cursor = *c.Cursor ? MapCursor(QString::fromUtf8(c.Cursor)) : TCursor(0);
    EXPECT_EQ(TOMEditArcShape::HitCursor(hit), cursor);
    // The frame handles of the paint are where the shape puts them.
    if (c.State == stShaped) {
        for (int h = 0; h < 8; ++h)
            EXPECT_EQ(mode->FrameHandles()[size_t(h)], FrameHandle(Shape(), h)) << h;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcHit,
                         ::testing::Combine(::testing::Values(ArcCase, EllipseCase), ::testing::ValuesIn(HitCases)),
                         [](const ::testing::TestParamInfo<std::tuple<TKindCase, THitCase>>& I) {
                             return std::string(std::get<0>(I.param).Name) + std::get<1>(I.param).Name;
                         });

// ---- drags --------------------------------------------------------------------------------------------------

// Where the drag goes from its start.
enum TToward {
    twShift, // by (7, -9)
    twScale, // along the ray from the centre, Value times as far
    twAxis,  // to where the handle's semi-axes are Value (a corner: AxisA 5/3 of it)
    twTurn,  // turned about the centre by Value
    twAngle  // onto the curve at parameter Value
};

// What the drag gives.
enum TExpect {
    exMoved,  // the value the pointer asks for
    exKept,   // the value before: the change is within the tolerance
    exSnapped // the nearest quarter turn
};

struct TDragCase
{
    const char* Name;
    bool Trim;
    bool Lock;
    TPlace Place;
    int Handle;
    TToward Toward;
    double Value;
    TExpect Expect;
    TM::TEEMovingMode Mode;
};

void PrintTo(const TDragCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const double Quarter = Pi / 2;

const TDragCase DragCases[] = {
    {"Origin", true, false, plOrigin, 0, twShift, 0, exMoved, TM::mmOrigin},
    {"Move", true, false, plInside, 0, twShift, 0, exMoved, TM::mmMove},
    {"MoveLocked", false, true, plInside, 0, twShift, 0, exMoved, TM::mmMove},
    {"RadiusGrow", true, false, plOutline, 0, twScale, 1.5, exMoved, TM::mmRadius},
    {"RadiusShrinkFree", false, false, plOutline, 0, twScale, 0.6, exMoved, TM::mmRadius},
    {"RadiusSmallTrim", true, false, plOutline, 0, twScale, 1.02, exKept, TM::mmRadius},
    {"RadiusSmallFree", false, false, plOutline, 0, twScale, 1.02, exMoved, TM::mmRadius},
    {"RadiusLocked", true, true, plOutline, 0, twScale, 1.5, exMoved, TM::mmRadius},
    {"Axis0", true, false, plHandle, 0, twAxis, 62, exMoved, TM::mmAxis},
    {"Axis4Free", false, false, plHandle, 4, twAxis, 41, exMoved, TM::mmAxis},
    {"Axis2", true, false, plHandle, 2, twAxis, 36, exMoved, TM::mmAxis},
    {"Axis6", true, false, plHandle, 6, twAxis, 22, exMoved, TM::mmAxis},
    {"Axis2SmallTrim", true, false, plHandle, 2, twAxis, 32, exKept, TM::mmAxis},
    {"Axis2SmallFree", false, false, plHandle, 2, twAxis, 32, exMoved, TM::mmAxis},
    {"Axis0Locked", true, true, plHandle, 0, twAxis, 44, exMoved, TM::mmAxis},
    {"Corner1", true, false, plHandle, 1, twAxis, 40, exMoved, TM::mmAxis},
    {"Corner7Free", false, false, plHandle, 7, twAxis, 18, exMoved, TM::mmAxis},
    {"Corner5Locked", true, true, plHandle, 5, twAxis, 24, exMoved, TM::mmAxis},
    {"Rotation", true, false, plOutside, 0, twTurn, 0.5, exMoved, TM::mmRotation},
    {"RotationBack", true, false, plOutside, 0, twTurn, -0.7, exMoved, TM::mmRotation},
    {"RotationSnapTrim", true, false, plOutside, 0, twTurn, Quarter - 0.03, exSnapped, TM::mmRotation},
    {"RotationSnapFree", false, false, plOutside, 0, twTurn, Quarter - 0.03, exMoved, TM::mmRotation},
    {"RotationSmallTrim", true, false, plOutside, 0, twTurn, 0.04, exKept, TM::mmRotation},
    {"RotationSmallFree", false, false, plOutside, 0, twTurn, 0.04, exMoved, TM::mmRotation},
    {"StartAngle", true, false, plStartLine, 0, twAngle, 0.9, exMoved, TM::mmStartAngle},
    {"StartAngleSmallTrim", true, false, plStartLine, 0, twAngle, 1.25, exKept, TM::mmStartAngle},
    {"StartAngleSmallFree", false, false, plStartLine, 0, twAngle, 1.25, exMoved, TM::mmStartAngle},
    {"StartAngleSnapTrim", true, false, plStartLine, 0, twAngle, Quarter - 0.05, exSnapped, TM::mmStartAngle},
    {"StartAngleSnapFree", false, false, plStartLine, 0, twAngle, Quarter - 0.05, exMoved, TM::mmStartAngle},
    {"EndAngle", true, false, plEndLine, 0, twAngle, 4.4, exMoved, TM::mmEndAngle},
    {"EndAngleSnapTrim", true, false, plEndLine, 0, twAngle, Pi + 0.06, exSnapped, TM::mmEndAngle},
    {"EndAngleSnapFree", false, false, plEndLine, 0, twAngle, Pi + 0.06, exMoved, TM::mmEndAngle},
};

class ArcDrag : public ArcPointer, public ::testing::WithParamInterface<std::tuple<TKindCase, TDragCase>>
{
};

// The status line during the drag tells what the release gives; the
// release records the step under the hint of the grip.
TEST_P(ArcDrag, ShowsTheChangeOnTheStatusLineAndRecordsItAtTheRelease)
{
    const auto& [k, c] = GetParam();
    SetTrim(c.Trim);
    const TArcDescription d = Shape(c.Lock);
    auto mode = Shaped(k, d);
    ASSERT_TRUE(mode);
    const auto shape = Obj(mode);
    // Construction points left from before: a drag of the basic
    // construction drops them.
    mode->GetGrfObject()->SetAppData(QStringLiteral("B0.Y"), FloatToStr(1001.0));
    mode->GetGrfObject()->SetAppData(QStringLiteral("B0.X"), FloatToStr(2001.0));
    const TMapCoordF from = PlaceOf(c.Place, c.Handle, d);
    TMapCoordF to;
    // The side of the centre the handle is on.
    const double sign = c.Handle == 0 || c.Handle == 2 ? 1 : -1;
    switch (c.Toward) {
    case twShift: to = from + TMapCoordF(7, -9); break;
    case twScale: to = Along(d.Origin, from, c.Value); break;
    case twAxis:
        if (c.Handle == 0 || c.Handle == 4)
            to = TMapCoordF(from.Y + 3, d.Origin.X + sign * c.Value);
        else if (c.Handle == 2 || c.Handle == 6)
            to = TMapCoordF(d.Origin.Y + sign * c.Value, from.X + 3);
        else {
            const double sy = c.Handle == 1 || c.Handle == 3 ? 1 : -1;
            const double sx = c.Handle == 1 || c.Handle == 7 ? 1 : -1;
            to = TMapCoordF(d.Origin.Y + sy * c.Value, d.Origin.X + sx * c.Value * 5 / 3);
        }
        break;
    case twTurn: to = Turned(d.Origin, from, c.Value); break;
    case twAngle: to = PointOf(d, c.Value); break;
    }
    const QByteArray before = Bytes(mode->GetGrfObject());
    mode->PointingDeviceDown(Win(), from, false);
    ASSERT_EQ(mode->MovingMode(), c.Mode);
    const QString hint = mode->Hint();
    mode->PointingDeviceMove(Win(), to, false);
    // Only a duplicate shows the drag.
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    ASSERT_FALSE(Status().isEmpty());
    const QString status = Status().last();
    mode->PointingDeviceUp(Win(), to, false);
    EXPECT_EQ(mode->MovingMode(), TM::mmNone);
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(mode->UndoCaption(), hint);
    EXPECT_FALSE(hint.isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(mode->ReadPoint(i).IsNull()) << i;
    // The release put the dragged copy in place of the working object.
    const TArcDescription e = Obj(mode)->GetArcDescription();
    EXPECT_NE(Obj(mode), shape);
    const QString shift = FormatCoordM(TMapCoordF(7, -9), QStringLiteral("dY=%s, dX=%s"));
    const auto angleText = [](double V) {
        return FormatAngle(Map->GetCfg() ? Map->GetCfg()->GetAngleFormat() : afDeg, 1, true, V);
    };
    const auto nearestQuarter = [](double V) { return NormalizeAngle(std::nearbyint(V / Quarter) * Quarter); };
    const auto axesText = [&]() -> QString {
        if (e.LockAxes)
            return cz("poloměr na ") + FloatToStrGrouped(3, false, e.AxisB) + cz(" m");
        return cz("poloosy na ") + FloatToStrGrouped(3, false, e.AxisB) + cz(" m, ") +
               FloatToStrGrouped(3, false, e.AxisA) + cz(" m");
    };
    switch (c.Mode) {
    case TM::mmOrigin:
    case TM::mmMove:
        EXPECT_EQ(status, cz(c.Mode == TM::mmOrigin ? "posunout střed o " : "posunout o ") + shift);
        EXPECT_NEAR(e.Origin.Y, d.Origin.Y + 7, 1e-9);
        EXPECT_NEAR(e.Origin.X, d.Origin.X - 9, 1e-9);
        EXPECT_EQ(e.AxisB, d.AxisB);
        EXPECT_EQ(e.AxisA, d.AxisA);
        break;
    case TM::mmRadius: {
        const double f = c.Expect == exKept ? 1 : c.Value;
        EXPECT_NEAR(e.AxisB, d.AxisB * f, 1e-9);
        EXPECT_NEAR(e.AxisA, d.AxisA * f, 1e-9);
        EXPECT_EQ(status, axesText());
        EXPECT_EQ(e.Origin, d.Origin);
        break;
    }
    case TM::mmAxis: {
        double b = d.AxisB, a = d.AxisA;
        if (c.Expect == exMoved && (c.Handle == 0 || c.Handle == 4)) {
            a = c.Value;
            b = c.Lock ? c.Value : b;
        } else if (c.Expect == exMoved && (c.Handle == 2 || c.Handle == 6)) {
            b = c.Value;
            a = c.Lock ? c.Value : a;
        } else if (c.Expect == exMoved) {
            // A corner: AxisB from the pointer's distance to the X axis,
            // AxisA from its distance to the Y axis unless locked.
            b = c.Value;
            a = c.Lock ? c.Value : c.Value * 5 / 3;
        }
        EXPECT_NEAR(e.AxisB, b, 1e-9);
        EXPECT_NEAR(e.AxisA, a, 1e-9);
        EXPECT_EQ(status, axesText());
        break;
    }
    case TM::mmRotation: {
        const double r = c.Expect == exKept      ? d.Rotation
                         : c.Expect == exSnapped ? nearestQuarter(c.Value)
                                                 : NormalizeAngle(c.Value);
        EXPECT_NEAR(e.Rotation, r, 1e-6);
        EXPECT_EQ(status, cz("natočit na ") + angleText(e.Rotation));
        break;
    }
    case TM::mmStartAngle:
    case TM::mmEndAngle: {
        const bool start = c.Mode == TM::mmStartAngle;
        const double old = start ? d.StartAngle : d.EndAngle;
        const double t = c.Expect == exKept ? old : c.Expect == exSnapped ? nearestQuarter(c.Value) : c.Value;
        EXPECT_NEAR(start ? e.StartAngle : e.EndAngle, t, 1e-6);
        EXPECT_EQ(start ? e.EndAngle : e.StartAngle, start ? d.EndAngle : d.StartAngle);
        EXPECT_EQ(status, cz(start ? "počáteční úhel " : "koncový úhel ") +
                              angleText(start ? e.StartAngle : e.EndAngle));
        break;
    }
    default:
        ADD_FAILURE() << "no such drag";
    }
    // Undo takes the whole drag back.
    mode->Undo();
    EXPECT_EQ(Obj(mode)->GetArcDescription(), d);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcDrag,
                         ::testing::Combine(::testing::Values(ArcCase, EllipseCase), ::testing::ValuesIn(DragCases)),
                         [](const ::testing::TestParamInfo<std::tuple<TKindCase, TDragCase>>& I) {
                             return std::string(std::get<0>(I.param).Name) + std::get<1>(I.param).Name;
                         });

// A drag turns the shape the way the pointer goes: the point under the
// press ends under the release.
TEST_F(ArcPointer, TheRotationFollowsThePointer)
{
    SetTrim(false);
    auto mode = Shaped(EllipseCase);
    ASSERT_TRUE(mode);
    const TMapCoordF end = PointOf(Shape(), 0);
    const TMapCoordF from = Along(O, end, 1.6), to = Turned(O, from, 0.8);
    Drag(mode, from, to);
    const TArcDescription e = Obj(mode)->GetArcDescription();
    const TMapCoordF turned = PointOf(e, 0);
    EXPECT_NEAR(turned.Y, Along(O, to, 1 / 1.6).Y, 1e-6);
    EXPECT_NEAR(turned.X, Along(O, to, 1 / 1.6).X, 1e-6);
}

// The map windows as far as the mode sets their cursor.
class TCursorWindows : public TRecordingWindows
{
public:
    QList<std::pair<int16_t, bool>> Cursors;
    void SetCursor(int16_t Cursor, bool Immediately) override { Cursors << std::pair{Cursor, Immediately}; }
};

// Moving the pointer without a drag shows the cursor of what a press
// would grip in every map window at once; during a drag it stays.
TEST_F(ArcPointer, AMoveSetsTheCursorOfTheGripUnlessADragRuns)
{
    auto windows = std::make_shared<TCursorWindows>();
    windows->Active = Gui->Windows->Active;
    Kinded->Windows = windows;
    auto mode = Shaped(EllipseCase);
    ASSERT_TRUE(mode);
    const TArcDescription d = Shape();
    for (const TPlace place : {plOrigin, plHandle, plOutline, plInside, plOutside}) {
        const TMapCoordF at = PlaceOf(place, 1, d);
        windows->Cursors.clear();
        mode->PointingDeviceMove(Win(), at, false);
        const THit hit = mode->HitTest(Win(), at);
        ASSERT_EQ(windows->Cursors.size(), 1) << place;
        EXPECT_EQ(windows->Cursors.first().first, TOMEditArcShape::HitCursor(hit)) << place;
        EXPECT_NE(windows->Cursors.first().first, 0) << place;
        EXPECT_TRUE(windows->Cursors.first().second) << place;
    }
    mode->PointingDeviceDown(Win(), O, false);
    windows->Cursors.clear();
    mode->PointingDeviceMove(Win(), PlaceOf(plOutside, 0, d), false);
    EXPECT_TRUE(windows->Cursors.isEmpty());
    EXPECT_EQ(mode->MovingMode(), TM::mmOrigin);
}

TEST_F(ArcPointer, APressAndReleaseWithoutMovementRecordsNothing)
{
    for (const TPlace place : {plOrigin, plOutline, plOutside, plHandle}) {
        auto mode = Shaped(ArcCase);
        ASSERT_TRUE(mode);
        const QByteArray before = Bytes(mode->GetGrfObject());
        Click(mode, PlaceOf(place, 3, Shape()));
        EXPECT_EQ(mode->MemoryIndex(), 0) << place;
        EXPECT_EQ(Bytes(mode->GetGrfObject()), before) << place;
        EXPECT_EQ(mode->MovingMode(), TM::mmNone) << place;
        Omd->ModeDeactivate(omEditArc);
    }
    // The application was never asked about a release without a drag.
    EXPECT_EQ(Pointer->Releases, 0);
}

// Within a tenth of a millimetre of the centre the scale is undefined: the
// step changes nothing and says nothing.
TEST_F(ArcPointer, ARadiusDragOntoTheCentreChangesNothing)
{
    auto mode = Shaped(EllipseCase);
    ASSERT_TRUE(mode);
    const QByteArray before = Bytes(mode->GetGrfObject());
    const int statuses = int(Status().size());
    Drag(mode, PointOf(Shape(), 2.4), O + TMapCoordF(0.00005, 0));
    EXPECT_EQ(int(Status().size()), statuses);
    EXPECT_EQ(mode->MemoryIndex(), 0);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
}

// A shape whose semi-axes are both 0 has no scale to bring to the pointer:
// the radius drag does nothing, without a status text.
TEST_F(ArcPointer, ARadiusDragOfAFlatShapeChangesNothing)
{
    auto mode = Shaped(ArcCase);
    ASSERT_TRUE(mode);
    // The handles were painted for the whole shape; the outline is gripped
    // before the semi-axes go.
    mode->PointingDeviceDown(Win(), PointOf(Shape(), 2.4), false);
    ASSERT_EQ(mode->MovingMode(), TM::mmRadius);
    TArcDescription flat = Shape();
    flat.AxisA = flat.AxisB = 0;
    Obj(mode)->SetArcDescription(flat);
    const QByteArray before = Bytes(mode->GetGrfObject());
    const int statuses = int(Status().size());
    mode->PointingDeviceMove(Win(), TMapCoordF(1040, 2040), false);
    mode->PointingDeviceUp(Win(), TMapCoordF(1040, 2040), false);
    EXPECT_EQ(int(Status().size()), statuses);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(mode->MemoryIndex(), 0);
}

// A release the application refuses changes nothing and records nothing,
// and its drag is gone: the next release after a press without movement
// commits nothing.
TEST_F(ArcPointer, ARefusedReleaseLeavesNoDragBehind)
{
    auto mode = Shaped(EllipseCase);
    ASSERT_TRUE(mode);
    const QByteArray before = Bytes(mode->GetGrfObject());
    Pointer->RefuseRelease = true;
    Drag(mode, O, TMapCoordF(1030, 2035));
    EXPECT_EQ(Pointer->Releases, 1);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(mode->MemoryIndex(), 0);
    EXPECT_EQ(mode->MovingMode(), TM::mmNone);
    Pointer->RefuseRelease = false;
    Click(mode, O);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(mode->MemoryIndex(), 0);
}

// Dragging a construction point rebuilds the circle through the moved
// point and keeps the point where it was released.
TEST_F(ArcPointer, DraggingAConstructionPointRebuildsTheCircle)
{
    for (int moved = 0; moved < 3; ++moved) {
        auto mode = Start(moved % 2 ? EllipseCase : ArcCase);
        ASSERT_TRUE(mode);
        UseThreePoints(mode);
        for (const TMapCoordF& p : Points)
            Click(mode, p);
        const TMapCoordF to = Points[moved] + TMapCoordF(-6, 4);
        Drag(mode, Points[moved], to);
        const char* captions[] = {"posun prvního bodu", "posun druhého bodu", "posun třetího bodu"};
        EXPECT_EQ(mode->UndoCaption(), cz(captions[moved]));
        TMapCoordF p[] = {Points[0], Points[1], Points[2]};
        p[moved] = to;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(mode->ReadPoint(i), p[i]) << moved << i;
        const TMapCoordF centre = Circumcentre(p[0], p[1], p[2]);
        EXPECT_NEAR(mode->GetGrfObject()->GetOrigin().Y, centre.Y, 1e-6);
        EXPECT_NEAR(mode->GetGrfObject()->GetOrigin().X, centre.X, 1e-6);
        EXPECT_NEAR(Obj(mode)->GetAxisB(), CoordDistance(centre, to), 1e-6);
        // Undo goes back to the circle of the three clicks, starting the
        // construction anew.
        mode->Undo();
        const TMapCoordF first = Circumcentre(Points[0], Points[1], Points[2]);
        EXPECT_NEAR(mode->GetGrfObject()->GetOrigin().Y, first.Y, 1e-6);
        EXPECT_TRUE(mode->ReadPoint(0).IsNull());
        // Nothing left to ask about when the mode ends.
        mode->StartMemory();
        ASSERT_TRUE(Omd->ModeDeactivate(mode->GetModeType()));
    }
}

} // namespace

} // namespace editarcdragtest
