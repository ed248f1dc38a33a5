// The arc and ellipse edit modes on the real dispatcher: registration by
// class name, creation by clicks in both constructions, the construction
// points kept with the object, the tool bar's setters with their undo
// captions, snapping, the clipboard, clearing and acceptance.
#include "EditArcWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Format.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/objects/MapObjects.h"

#include <functional>

namespace editarcmodetest {

using namespace editarcworld;

namespace {

// Builds the angle part of an expected caption with the configured angle format, so the comparison
// holds whichever unit the configuration has. Without a configuration it falls back to afDeg.
QString AngleText(double Value)
{
    return FormatAngle(Map->GetCfg() ? Map->GetCfg()->GetAngleFormat() : afDeg, 1, true, Value);
}

// Runs each test once for the arc and once for the ellipse. Its tests are spread over the whole
// file, grouped by subject, so a change here reaches the clipboard, clearing and acceptance tests
// too.
class ArcKinds : public ArcMode, public ::testing::WithParamInterface<TKindCase>
{
};

TEST_P(ArcKinds, TheDispatcherMakesTheModeWithAnEmptyObjectOfItsKind)
{
    const TKindCase& k = GetParam();
    // Start may give back null, so each test asserts on the mode before using it; otherwise the
    // first call would crash the whole test program.
    auto mode = Start(k);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetModeType(), k.Mode);
    EXPECT_EQ(mode->GetGrfObject()->GetKind(), k.Kind);
    // Kind 9 is the arc and kind 5 the ellipse. The cast to the kind's own interface is part of
    // the check, since the two modes have separate mode enumerations.
    if (k.Kind == 9) {
        const auto arc = std::dynamic_pointer_cast<IOMEditArc>(mode);
        ASSERT_TRUE(arc);
        EXPECT_EQ(arc->GetMode(), ecmBasic);
        EXPECT_TRUE(std::dynamic_pointer_cast<IObjArc>(mode->GetGrfObject()));
    } else {
        const auto ellipse = std::dynamic_pointer_cast<IOMEditEllipse>(mode);
        ASSERT_TRUE(ellipse);
        EXPECT_EQ(ellipse->GetMode(), eemBasic);
        EXPECT_TRUE(std::dynamic_pointer_cast<IObjEllipse>(mode->GetGrfObject()));
    }
    // A new object has every measure at zero and the axes locked, so creation starts as a circle
    // unless the lock is taken off first.
    const TArcDescription d = Obj(mode)->GetArcDescription();
    EXPECT_TRUE(d.Origin.IsNull());
    EXPECT_EQ(d.AxisB, 0);
    EXPECT_EQ(d.AxisA, 0);
    EXPECT_EQ(d.Rotation, 0);
    EXPECT_EQ(d.StartAngle, 0);
    EXPECT_EQ(d.EndAngle, 0);
    EXPECT_TRUE(d.LockAxes);
    EXPECT_EQ(d.Density, 0);
    EXPECT_FALSE(mode->IsActiveRect());
    // With nothing placed there is nothing to delete, yet pasting must already be possible because
    // it can supply the whole shape.
    EXPECT_FALSE(mode->CanDeleteSelect());
    EXPECT_TRUE(mode->CanPasteSelect());
    EXPECT_FALSE(mode->CanUndo());
}

// The mode switch is no change of the object: no undo step.
TEST_P(ArcKinds, SwitchingTheConstructionRecordsNothing)
{
    auto mode = Start(GetParam());
    ASSERT_TRUE(mode);
    // SetMode belongs to the interfaces of the two kinds and takes different enumerations, so the
    // test has to find out which kind it holds. ThreePoints() below is common to both.
    if (const auto arc = std::dynamic_pointer_cast<IOMEditArc>(mode)) {
        arc->SetMode(ecm3Points);
        EXPECT_EQ(arc->GetMode(), ecm3Points);
    } else {
        const auto ellipse = std::dynamic_pointer_cast<IOMEditEllipse>(mode);
        ASSERT_TRUE(ellipse);
        ellipse->SetMode(eem3Points);
        EXPECT_EQ(ellipse->GetMode(), eem3Points);
    }
    EXPECT_TRUE(mode->ThreePoints());
    EXPECT_EQ(mode->MemoryIndex(), 0);
}

// The interface's measures are the object's: an ellipse has no length.
TEST_P(ArcKinds, TheMeasuresAreTheObjects)
{
    auto mode = Shaped(GetParam());
    ASSERT_TRUE(mode);
    const IGrfObjectPtr obj = mode->GetGrfObject();
    EXPECT_DOUBLE_EQ(mode->LineLength(), obj->LineLength());
    // The distance of a focus from the centre for semi-axes 50 and 30: sqrt(2500 - 900) = 40.
    // Shaped gives these two values, so they are unequal and the lock is not hiding a swapped
    // axis.
    EXPECT_DOUBLE_EQ(mode->Focus(), std::sqrt(50.0 * 50 - 30 * 30));
    // Zero length is the right answer for the ellipse, so its area is checked to be positive as
    // well; that proves the shape is there and the zero does not come from an empty object.
    if (GetParam().Kind == 5) {
        EXPECT_EQ(mode->LineLength(), 0);
        const auto ellipse = std::dynamic_pointer_cast<IOMEditEllipse>(mode);
        ASSERT_TRUE(ellipse);
        EXPECT_GT(ellipse->AreaSize(), 0);
        EXPECT_DOUBLE_EQ(ellipse->AreaSize(), obj->AreaSize());
    } else {
        EXPECT_GT(mode->LineLength(), 0);
    }
}

// The dispatcher's active rectangle and point are the object's.
TEST_P(ArcKinds, TheActiveRectangleIsTheObjects)
{
    auto mode = Shaped(GetParam());
    ASSERT_TRUE(mode);
    // The angle is passed through to the object and comes back in the rectangle. The same float is
    // compared, so exact equality is fine.
    const TMapRectF r = mode->ActiveRect(0.3f);
    const TMapRectF o = mode->GetGrfObject()->Rect(0.3f);
    EXPECT_EQ(r.P1, o.P1);
    EXPECT_EQ(r.P2, o.P2);
    EXPECT_EQ(r.Angle, 0.3f);
    EXPECT_EQ(mode->ActiveCoord(), O);
    EXPECT_TRUE(mode->IsActiveRect());
}

// GoogleTest expands the parameters when the program starts, not at this line, so the ArcKinds
// tests defined further down are covered by this one instantiation as well. A second one would run
// them twice.
INSTANTIATE_TEST_SUITE_P(Kinds, ArcKinds, ::testing::Values(ArcCase, EllipseCase),
                         [](const ::testing::TestParamInfo<TKindCase>& I) { return std::string(I.param.Name); });

// ---- creation in the basic construction ---------------------------------------------------------

struct TCreateCase
{
    const char* Name;
    TKindCase Kind;
    bool Lock;
    double Rotation;
    // Coordinates are written Y first, then X. Y gives AxisB and X gives AxisA, so {-12, 20} with
    // free axes means AxisB 12 and AxisA 20.
    TMapCoordF Second; // offset from the centre
    bool Third;        // the second click left AxisA 0: a third click follows
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct. It has to stay in the namespace of its type to be found.
void PrintTo(const TCreateCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// Negative offsets check that the axes are taken as absolute values. The last two cases have an X
// offset of 0, which leaves AxisA at 0 and forces the third click.
const TCreateCase CreateCases[] = {
    {"ArcLockedRadius", ArcCase, true, 0, {9, 12}, false},
    {"EllipseLockedRadius", EllipseCase, true, 0, {-16, 12}, false},
    {"ArcFreeCorner", ArcCase, false, 0, {-12, 20}, false},
    {"EllipseFreeCornerRotated", EllipseCase, false, 0.7, {14, -22}, false},
    {"ArcFreeOnTheCentresX", ArcCase, false, 0, {15, 0}, true},
    {"EllipseFreeOnTheCentresXRotated", EllipseCase, false, 1.1, {-15, 0}, true},
};

class ArcCreate : public ArcMode, public ::testing::WithParamInterface<TCreateCase>
{
};

TEST_P(ArcCreate, EachClickIsOneStepCaptionedWithItsHint)
{
    const TCreateCase& c = GetParam();
    auto mode = Start(c.Kind);
    ASSERT_TRUE(mode);
    const auto shape = Obj(mode);
    // Lock and rotation are set on the object itself, not through the mode, whose setters would
    // each record a step. StartMemory follows, so the steps counted below are the clicks alone.
    shape->SetLockAxes(c.Lock);
    shape->SetRotation(c.Rotation);
    mode->StartMemory();
    // The hint shown before the click is the same text that the click then records as its undo
    // caption. The pair is checked for every click.
    EXPECT_EQ(mode->HitTest(Win(), O).Hint, cz("zadat střed elipsy"));
    Click(mode, O);
    EXPECT_EQ(mode->GetGrfObject()->GetOrigin(), O);
    EXPECT_EQ(shape->GetAxisB(), 0);
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(mode->UndoCaption(), cz("zadat střed elipsy"));
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btInsertPoint});
    // A centre alone is not yet a shape: the active rectangle needs both semi-axes too.
    EXPECT_FALSE(mode->IsActiveRect());

    const TMapCoordF second = O + c.Second;
    EXPECT_EQ(mode->HitTest(Win(), second).Hint, cz("zadat hlavní poloosu"));
    Click(mode, second);
    EXPECT_EQ(mode->MemoryIndex(), 2);
    EXPECT_EQ(mode->UndoCaption(), cz("zadat hlavní poloosu"));
    // The press and release of the click are both over, so no move may be left running that would
    // follow the pointer afterwards.
    EXPECT_EQ(mode->MovingMode(), TOMEditArcShape::mmNone);
    if (c.Lock) {
        // With the lock on the click gives a radius, its distance from the centre: {9, 12} makes
        // both semi-axes 15 and {-16, 12} makes both 20.
        const double r = std::hypot(c.Second.Y, c.Second.X);
        EXPECT_NEAR(shape->GetAxisB(), r, 1e-9);
        EXPECT_NEAR(shape->GetAxisA(), r, 1e-9);
    } else {
        // The click is a corner of the frame along the map's axes, also on
        // a turned object.
        EXPECT_NEAR(shape->GetAxisB(), std::fabs(c.Second.Y), 1e-9);
        EXPECT_NEAR(shape->GetAxisA(), std::fabs(c.Second.X), 1e-9);
        EXPECT_NEAR(shape->GetRotation(), c.Rotation, 1e-9);
    }
    // The shape is complete after two clicks unless the second one left AxisA at 0.
    EXPECT_EQ(mode->IsActiveRect(), !c.Third);
    if (c.Third) {
        // The third click is again a corner of the frame and sets both semi-axes, not only the
        // missing one. After {15, 0} AxisB is 15; this click at offset (8, -25) makes it 8, with
        // AxisA 25.
        const TMapCoordF third(O.Y + 8, O.X - 25);
        const THit hit = mode->HitTest(Win(), third);
        EXPECT_EQ(hit.Mode, TOMEditArcShape::mmCreate);
        EXPECT_EQ(hit.Hint, cz("zadat vedlejší poloosu"));
        Click(mode, third);
        EXPECT_EQ(mode->MemoryIndex(), 3);
        EXPECT_EQ(mode->UndoCaption(), cz("zadat vedlejší poloosu"));
        EXPECT_NEAR(shape->GetAxisB(), 8, 1e-9);
        EXPECT_NEAR(shape->GetAxisA(), 25, 1e-9);
        EXPECT_TRUE(mode->IsActiveRect());
    }
    // One beep for each click, with none added by the hit tests in between.
    EXPECT_EQ(Sound->Beeps.size(), c.Third ? 3 : 2);
    // No release changed anything: a click has no drag.
    EXPECT_EQ(Pointer->Releases, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcCreate, ::testing::ValuesIn(CreateCases),
                         [](const ::testing::TestParamInfo<TCreateCase>& I) { return std::string(I.param.Name); });

TEST_F(ArcMode, AClickTheApplicationRefusesChangesNothing)
{
    auto mode = Start(ArcCase);
    ASSERT_TRUE(mode);
    // A refused press must be stopped before anything is touched: the centre stays null, no undo
    // step is recorded and no sound is played.
    Pointer->RefusePress = true;
    Click(mode, O);
    EXPECT_TRUE(mode->GetGrfObject()->GetOrigin().IsNull());
    EXPECT_EQ(mode->MemoryIndex(), 0);
    EXPECT_TRUE(Sound->Beeps.isEmpty());
}

// ---- the three-point construction ----------------------------------------------------------------

class ArcThree : public ArcMode, public ::testing::WithParamInterface<TKindCase>
{
public:
    // Returns null when the mode could not be made, and the caller asserts on it. The ASSERT
    // macros of GoogleTest return without a value, so they cannot be used in this function.
    std::shared_ptr<TOMEditArcShape> ThreePointMode()
    {
        auto mode = Start(GetParam());
        if (!mode)
            return nullptr;
        UseThreePoints(mode);
        return mode;
    }
};

TEST_P(ArcThree, TheThirdClickMakesTheCircleThroughThePoints)
{
    auto mode = ThreePointMode();
    ASSERT_TRUE(mode);
    // Three points that are not on one line, given with fractions so that a rounding of the stored
    // texts would show.
    const TMapCoordF p[] = {{1000.5, 2010.25}, {1030, 2000}, {1025.75, 2042}};
    const char* hints[] = {"zadat první bod", "zadat druhý bod", "zadat třetí bod"};
    for (int i = 0; i < 3; ++i) {
        const THit hit = mode->HitTest(Win(), p[i]);
        EXPECT_EQ(hit.Mode, TOMEditArcShape::mmCreate);
        EXPECT_EQ(hit.Hint, cz(hints[i]));
        Click(mode, p[i]);
        EXPECT_EQ(mode->MemoryIndex(), i + 1);
        EXPECT_EQ(mode->UndoCaption(), cz(hints[i]));
        EXPECT_EQ(mode->ReadPoint(i), p[i]);
        // The first two points define no shape, so the object only becomes active with the third.
        EXPECT_EQ(mode->IsActiveRect(), i == 2);
    }
    const TMapCoordF centre = Circumcentre(p[0], p[1], p[2]);
    const auto shape = Obj(mode);
    EXPECT_NEAR(mode->GetGrfObject()->GetOrigin().Y, centre.Y, 1e-6);
    EXPECT_NEAR(mode->GetGrfObject()->GetOrigin().X, centre.X, 1e-6);
    // The circle is stored as an ellipse with locked axes, so AxisB is its radius and must equal
    // the distance from the centre to each of the three points.
    EXPECT_TRUE(shape->GetLockAxes());
    for (const TMapCoordF& q : p)
        EXPECT_NEAR(shape->GetAxisB(), CoordDistance(centre, q), 1e-6);
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>({btInsertPoint, btInsertPoint, btInsertPoint}));
    // The points stay to be moved; a press away from them does nothing.
    EXPECT_EQ(mode->HitTest(Win(), p[1]).Mode, TOMEditArcShape::mmp2);
    // All three points are given, so a press on empty ground neither adds a fourth nor starts the
    // construction again: the step count stays at 3.
    Click(mode, TMapCoordF(1060, 2060));
    EXPECT_EQ(mode->MemoryIndex(), 3);
    EXPECT_EQ(mode->MovingMode(), TOMEditArcShape::mmNone);
}

// Points on one line have no circle: the shape has no centre, so it is not
// complete, AllowEmpty decides whether it may be accepted, and the points
// stay movable.
TEST_P(ArcThree, PointsOnOneLineGiveNoCentre)
{
    auto mode = ThreePointMode();
    ASSERT_TRUE(mode);
    // From the first point the others lie at (10, 10) and (30, 30). The cross product 10 * 30 - 10
    // * 30 is 0, the case in which a circle's centre would need a division by zero.
    const TMapCoordF p[] = {{1000, 2000}, {1010, 2010}, {1030, 2030}};
    for (const TMapCoordF& q : p)
        Click(mode, q);
    EXPECT_TRUE(mode->GetGrfObject()->GetOrigin().IsNull());
    EXPECT_FALSE(mode->IsActiveRect());
    EXPECT_FALSE(mode->CanAccept());
    mode->SetAllowEmpty(true);
    EXPECT_TRUE(mode->CanAccept());
    // Counts up from mmP1, so the modes of the three points must keep consecutive values in the
    // enumeration, in the order of the points.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mode->HitTest(Win(), p[i]).Mode, TMove(int(TOMEditArcShape::mmP1) + i));
    // Moving the last point off the line makes the circle.
    const TMapCoordF off(1030, 2010);
    // The points (1000, 2000), (1010, 2010) and (1030, 2010) have their centre at (1020, 1990), at
    // a distance of sqrt(500), about 22.36, from each. The drag is thus enough to turn the
    // centreless object into a complete one.
    Drag(mode, p[2], off);
    // Dragging a point has a caption of its own, different from the hint under which the point was
    // first placed.
    EXPECT_EQ(mode->UndoCaption(), cz("posun třetího bodu"));
    EXPECT_EQ(mode->ReadPoint(2), off);
    const TMapCoordF centre = Circumcentre(p[0], p[1], off);
    EXPECT_NEAR(mode->GetGrfObject()->GetOrigin().Y, centre.Y, 1e-6);
    EXPECT_NEAR(mode->GetGrfObject()->GetOrigin().X, centre.X, 1e-6);
    EXPECT_TRUE(mode->IsActiveRect());
}

// Each point is kept as two texts in the general form with the decimal
// comma; a text that is no number reads as 0.
TEST_P(ArcThree, ThePointsTravelAsTextsWithTheObject)
{
    auto mode = ThreePointMode();
    ASSERT_TRUE(mode);
    // Eighths and halves are exact in binary, so the expected texts carry no rounding. The
    // negative X takes the sign through the text form as well.
    const TMapCoordF p(1000.125, -2010.5);
    Click(mode, p);
    // PointData gives six texts, Y and X of each of the three points in turn, so the first point
    // is at indexes 0 and 1.
    const QStringList data = PointData(mode);
    EXPECT_EQ(data[0], FloatToStr(p.Y));
    EXPECT_EQ(data[1], FloatToStr(p.X));
    EXPECT_TRUE(data[0].contains(QLatin1Char(',')));
    EXPECT_FALSE(data[0].contains(QLatin1Char('.')));
    // The points not given yet are not there.
    EXPECT_EQ(data.mid(2), QStringList(4, QString()));
    EXPECT_TRUE(mode->ReadPoint(1).IsNull());
    // Reset points are stored as the null coordinate.
    mode->Undo();
    // A point that was reset is kept as the text of 0, while one never given has no text at all.
    // Both read as the null coordinate, but code that looks at the texts directly has to expect
    // both forms.
    EXPECT_EQ(PointData(mode), QStringList(6, FloatToStr(0)));
    EXPECT_TRUE(mode->ReadPoint(0).IsNull());
    // Two ways for a text to be no usable number: letters, and a value beyond the range of a
    // double, which ends near 1.8e308. Neither may come through as an infinity or stop the
    // reading.
    mode->GetGrfObject()->SetAppData(QStringLiteral("B1.Y"), QStringLiteral("abc"));
    mode->GetGrfObject()->SetAppData(QStringLiteral("B1.X"), QStringLiteral("1e400"));
    EXPECT_EQ(mode->ReadPoint(1).Y, 0);
    EXPECT_EQ(mode->ReadPoint(1).X, 0);
    mode->GetGrfObject()->SetAppData(QStringLiteral("B2.Y"), QStringLiteral("-1020,75"));
    EXPECT_EQ(mode->ReadPoint(2).Y, -1020.75);
}

// Undo and redo start the construction anew.
TEST_P(ArcThree, UndoAndRedoResetThePoints)
{
    auto mode = ThreePointMode();
    ASSERT_TRUE(mode);
    Click(mode, TMapCoordF(1000, 2000));
    Click(mode, TMapCoordF(1010, 2030));
    // Makes sure there is a second point to lose; without it the null points after the undo would
    // prove nothing.
    ASSERT_TRUE(mode->ReadPoint(1).NotNull());
    mode->Undo();
    // The step count goes back by one only, yet all three points are gone, the first included. The
    // redo does not bring them back either, so the next hint asks for the first point again.
    EXPECT_EQ(mode->MemoryIndex(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(mode->ReadPoint(i).IsNull()) << i;
    mode->Redo();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(mode->ReadPoint(i).IsNull()) << i;
    EXPECT_EQ(mode->HitTest(Win(), O).Hint, cz("zadat první bod"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArcThree, ::testing::Values(ArcCase, EllipseCase),
                         [](const ::testing::TestParamInfo<TKindCase>& I) { return std::string(I.param.Name); });

// ---- the tool bar's setters ------------------------------------------------------------------------

struct TSetterCase
{
    const char* Name;
    // The value is set through the mode's interface but read from the object, so a case fails if
    // the mode only remembers the value for itself.
    std::function<void(IOMEditArcShape&)> Set;
    std::function<double(const IObjArcShape&)> Read;
    // One type for all the setters: flags are read as 0 or 1 and the density as a whole number in
    // a double.
    double Expected;
    // The caption; the angle setters add the angle text of Expected.
    const char* Caption;
    bool AngleCaption;
    // Changing the lock invalidates the construction points; the other setters leave them alone.
    bool ResetsPoints;
};

void PrintTo(const TSetterCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The numbers are exact in binary and the angles lie within one turn, below about 6.28, so they
// can be compared with EXPECT_EQ after the object has normalized them. LockOn has to record a step
// although a new object is locked already.
const TSetterCase SetterCases[] = {
    {"LockOn", [](IOMEditArcShape& M) { M.SetLockAxes(true); },
     [](const IObjArcShape& S) { return double(S.GetLockAxes()); }, 1, "kružnice", false, true},
    {"LockOff", [](IOMEditArcShape& M) { M.SetLockAxes(false); },
     [](const IObjArcShape& S) { return double(S.GetLockAxes()); }, 0, "elipsa", false, true},
    {"AxisB", [](IOMEditArcShape& M) { M.SetAxisB(41.5); }, [](const IObjArcShape& S) { return S.GetAxisB(); }, 41.5,
     "velikost hlavní poloosy", false, false},
    {"AxisA", [](IOMEditArcShape& M) { M.SetAxisA(17.25); }, [](const IObjArcShape& S) { return S.GetAxisA(); }, 17.25,
     "velikost vedlejší poloosy", false, false},
    {"Rotation", [](IOMEditArcShape& M) { M.SetRotation(0.5); }, [](const IObjArcShape& S) { return S.GetRotation(); },
     0.5, "natočení na ", true, false},
    {"StartAngle", [](IOMEditArcShape& M) { M.SetStartAngle(2.25); },
     [](const IObjArcShape& S) { return S.GetStartAngle(); }, 2.25, "počáteční úhel na ", true, false},
    {"EndAngle", [](IOMEditArcShape& M) { M.SetEndAngle(4.5); }, [](const IObjArcShape& S) { return S.GetEndAngle(); },
     4.5, "koncový úhel na ", true, false},
    {"Density", [](IOMEditArcShape& M) { M.SetDensity(36); },
     [](const IObjArcShape& S) { return double(S.GetDensity()); }, 36, "hustota na 36", false, false},
};

class ArcSetter : public ArcMode, public ::testing::WithParamInterface<std::tuple<TKindCase, TSetterCase>>
{
};

TEST_P(ArcSetter, RecordsOneStepWithItsCaption)
{
    const auto& [k, c] = GetParam();
    auto mode = Start(k);
    ASSERT_TRUE(mode);
    UseThreePoints(mode);
    // One construction point is placed first, so that there is something for the lock setters to
    // reset and for the others to keep.
    const TMapCoordF p(1005, 2007);
    Click(mode, p);
    // The click has recorded steps of its own, so the setter's single step is counted from here.
    const int steps = mode->MemoryIndex();
    c.Set(*mode);
    EXPECT_EQ(c.Read(*Obj(mode)), c.Expected);
    EXPECT_EQ(mode->MemoryIndex(), steps + 1);
    // For the angles the caption ends with the formatted value, so Rotation expects the text for
    // 0.5 after its prefix. The density's caption has its number, 36, written in the table, so the
    // two must be changed together.
    const QString caption = cz(c.Caption) + (c.AngleCaption ? AngleText(c.Expected) : QString());
    EXPECT_EQ(mode->UndoCaption(), caption);
    if (c.ResetsPoints) {
        EXPECT_TRUE(mode->ReadPoint(0).IsNull());
    } else {
        EXPECT_EQ(mode->ReadPoint(0), p);
    }
    mode->Undo();
    EXPECT_EQ(mode->MemoryIndex(), steps);
    // The undone step keeps its caption and offers it for the redo.
    EXPECT_EQ(mode->RedoCaption(), caption);
}

// Every setter is run on both kinds: 2 kinds by 8 setters make 16 tests.
INSTANTIATE_TEST_SUITE_P(Cases, ArcSetter,
                         ::testing::Combine(::testing::Values(ArcCase, EllipseCase), ::testing::ValuesIn(SetterCases)),
                         [](const ::testing::TestParamInfo<std::tuple<TKindCase, TSetterCase>>& I) {
                             // GoogleTest demands unique test names, so the kind's name has to be
                             // part of it; the setter's alone would occur twice.
                             return std::string(std::get<0>(I.param).Name) + std::get<1>(I.param).Name;
                         });

// Locking with both semi-axes set makes a circle; with the lock on either
// setter sets both.
TEST_F(ArcMode, TheLockMakesACircle)
{
    auto mode = Shaped(EllipseCase);
    ASSERT_TRUE(mode);
    // The ellipse starts with unequal semi-axes. Only their equality is checked here, not which of
    // the two values wins.
    mode->SetLockAxes(true);
    const auto shape = Obj(mode);
    EXPECT_EQ(shape->GetAxisA(), shape->GetAxisB());
    // With the lock on, setting the minor semi-axis writes the major one as well, and the mode's
    // own getter must report the new value too.
    mode->SetAxisA(12);
    EXPECT_EQ(shape->GetAxisB(), 12);
    EXPECT_EQ(mode->GetAxisB(), 12);
    EXPECT_TRUE(mode->GetLockAxes());
}

// ---- snapping ---------------------------------------------------------------------------------------------

enum TSnapState {
    // How far the construction has come when the snap arrives; this, with the kind of
    // construction, decides what the snapped point becomes.
    ssEmpty,    // nothing placed
    ssCentre,   // only the centre
    ssComplete, // the whole shape
    ssTwo,      // two construction points
    ssThree     // three construction points
};

struct TSnapCase
{
    const char* Name;
    TKindCase Kind;
    bool ThreePoints;
    TSnapState State;
    TSnapType Type;
    const char* Caption; // the snap type's
};

void PrintTo(const TSnapCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The empty, partial and complete stages of both constructions. The two snap types alternate
// because the caption comes from the type and not from what the snap changed.
const TSnapCase SnapCases[] = {
    {"ArcEmptyPlacesTheCentre", ArcCase, false, ssEmpty, stClick, "kliknutím"},
    {"EllipseCentreGivesTheAxes", EllipseCase, false, ssCentre, stPrecissionInput, "přesné zadání"},
    {"ArcCompleteMovesTheCentre", ArcCase, false, ssComplete, stClick, "kliknutím"},
    {"EllipseFirstPoint", EllipseCase, true, ssEmpty, stPrecissionInput, "přesné zadání"},
    {"ArcThirdPointMakesTheCircle", ArcCase, true, ssTwo, stClick, "kliknutím"},
    {"EllipseAllPointsMovesTheCentre", EllipseCase, true, ssThree, stClick, "kliknutím"},
};

class ArcSnap : public ArcMode, public ::testing::WithParamInterface<TSnapCase>
{
};

TEST_P(ArcSnap, ChangesAsTheConstructionSaysAndRecordsTheSnapsCaption)
{
    const TSnapCase& c = GetParam();
    auto mode = Start(c.Kind);
    ASSERT_TRUE(mode);
    const auto shape = Obj(mode);
    // The centre and the complete shape are written straight into the object, without clicks, so
    // they do not depend on the creation code.
    if (c.State == ssCentre)
        shape->SetOrigin(O);
    if (c.State == ssComplete)
        shape->SetArcDescription(Shape());
    const TMapCoordF p[] = {{1000, 2000}, {1030, 2010}, {1010, 2040}};
    if (c.ThreePoints) {
        UseThreePoints(mode);
        // The number of points clicked beforehand: 2 or 3, and 0 for the case that snaps the first
        // point.
        const int n = c.State == ssTwo ? 2 : c.State == ssThree ? 3 : 0;
        for (int i = 0; i < n; ++i)
            Click(mode, p[i]);
    } else if (c.State != ssEmpty) {
        // Construction points left from before are dropped by the snap.
        mode->GetGrfObject()->SetAppData(QStringLiteral("B0.Y"), FloatToStr(1001.0));
        mode->GetGrfObject()->SetAppData(QStringLiteral("B0.X"), FloatToStr(2001.0));
    }
    // Starts the step count again after the preparation; otherwise the clicks on the construction
    // points would be counted with the snap's one step.
    mode->StartMemory();
    const TArcDescription before = shape->GetArcDescription();
    // For the third point the snap goes exactly to p[2], so the expected circle can be worked out
    // from the same array. The other cases use a place that is none of the points.
    const TMapCoordF at = c.State == ssTwo ? p[2] : TMapCoordF(1031, 2004);
    mode->SnapTo(Win(), at, c.Type, TSnapInfo());
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(mode->UndoCaption(), cz(c.Caption));
    const TArcDescription after = shape->GetArcDescription();
    // The first point is only remembered; the object gets no centre until there are three.
    if (c.ThreePoints && c.State == ssEmpty) {
        EXPECT_EQ(mode->ReadPoint(0), at);
        EXPECT_TRUE(after.Origin.IsNull());
    } else if (c.State == ssTwo) {
        EXPECT_EQ(mode->ReadPoint(2), at);
        // Measured from p[0], the centre lies at about (10.45, 18.64), which gives a radius of
        // about 21.37.
        const TMapCoordF centre = Circumcentre(p[0], p[1], p[2]);
        EXPECT_NEAR(after.Origin.Y, centre.Y, 1e-6);
        EXPECT_NEAR(after.Origin.X, centre.X, 1e-6);
        EXPECT_NEAR(after.AxisB, CoordDistance(centre, p[0]), 1e-6);
    } else if (c.State == ssCentre) {
        // As a creation click with the lock on: the radius.
        EXPECT_EQ(after.Origin, O);
        EXPECT_NEAR(after.AxisB, CoordDistance(O, at), 1e-9);
        EXPECT_NEAR(after.AxisA, CoordDistance(O, at), 1e-9);
    } else {
        // The centre goes to the snapped point; the shape stays.
        EXPECT_EQ(after.Origin, at);
        EXPECT_EQ(after.AxisB, before.AxisB);
        EXPECT_EQ(after.AxisA, before.AxisA);
        EXPECT_EQ(after.StartAngle, before.StartAngle);
    }
    // Every snap of the basic construction and the one with three points set
    // start the points anew.
    if (!c.ThreePoints || c.State == ssThree) {
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(mode->ReadPoint(i).IsNull()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcSnap, ::testing::ValuesIn(SnapCases),
                         [](const ::testing::TestParamInfo<TSnapCase>& I) { return std::string(I.param.Name); });

TEST_F(ArcMode, ASnapTheApplicationRefusesChangesNothing)
{
    auto mode = Shaped(EllipseCase);
    ASSERT_TRUE(mode);
    // The whole object is compared in its serialized form, so a change of any stored value would
    // be noticed, not only one of the centre.
    const QByteArray before = Bytes(mode->GetGrfObject());
    Pointer->RefuseSnap = true;
    mode->SnapTo(Win(), TMapCoordF(1031, 2004), stClick, TSnapInfo());
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(mode->MemoryIndex(), 0);
}

// A snap while a drag runs ends the drag at the snapped point, recorded
// under the drag's hint.
TEST_F(ArcMode, ASnapDuringADragEndsItThere)
{
    auto mode = Shaped(ArcCase);
    ASSERT_TRUE(mode);
    // A press on the centre without a release leaves the move running, which is the state the snap
    // has to end.
    mode->PointingDeviceDown(Win(), O, false);
    ASSERT_EQ(mode->MovingMode(), TOMEditArcShape::mmOrigin);
    const TMapCoordF at(1026, 2011);
    mode->SnapTo(Win(), at, stClick, TSnapInfo());
    EXPECT_EQ(mode->MovingMode(), TOMEditArcShape::mmNone);
    EXPECT_EQ(mode->GetGrfObject()->GetOrigin(), at);
    // Drag and snap together make one step, not two, and the snap type's own caption is not used.
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(mode->UndoCaption(), cz("posunout střed oblouku"));
}

// ---- clipboard and clearing ---------------------------------------------------------------------------------

struct TPasteCase
{
    const char* Name;
    TKindCase Into;
    uint8_t Source; // 9 arc, 5 ellipse, 1 point
};

void PrintTo(const TPasteCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// Covers the own kind, the other kind and an object that has no axes at all, the point.
const TPasteCase PasteCases[] = {
    {"ArcIntoArc", ArcCase, 9},
    {"EllipseIntoArc", ArcCase, 5},
    {"PointIntoArc", ArcCase, 1},
    {"EllipseIntoEllipse", EllipseCase, 5},
    {"ArcIntoEllipse", EllipseCase, 9},
};

class ArcPaste : public ArcMode, public ::testing::WithParamInterface<TPasteCase>
{
};

TEST_P(ArcPaste, TakesTheShapeOfItsOwnKindAndOnlyTheCentreOfOthers)
{
    const TPasteCase& c = GetParam();
    auto mode = Shaped(c.Into);
    ASSERT_TRUE(mode);
    const auto shape = Obj(mode);
    // Differs from the source's 90, so a density copied by mistake would show.
    shape->SetDensity(24);
    const IGrfObjectPtr obj = mode->GetGrfObject();
    // Sets a display property that the kind has, the arc's line colour or the ellipse's filling,
    // and returns it as text so that one variable serves both. The source objects get other
    // values, 12 against 3 and dmNone against dmStandard, so a copied display would be seen.
    const QByteArray display = [&] {
        if (const auto arc = std::dynamic_pointer_cast<IObjArc>(obj)) {
            arc->SetLineColor(3);
            return QByteArray::number(arc->GetLineColor());
        }
        const auto ellipse = std::dynamic_pointer_cast<IObjEllipse>(obj);
        ellipse->SetFillingMode(dmStandard);
        return QByteArray::number(int(ellipse->GetFillingMode()));
    }();
    // The shape to be pasted. Both angles are within one turn and so are not altered when the
    // object normalizes them.
    TArcDescription source;
    source.Origin = TMapCoordF(1040, 2050);
    source.Rotation = 0.4;
    source.LockAxes = false;
    source.AxisB = 11;
    source.AxisA = 7;
    source.StartAngle = 0.25;
    source.EndAngle = 5.5;
    source.Density = 90;
    IGrfObjectPtr first;
    if (c.Source == 9) {
        auto arc = NewMapObject<tObjArc>();
        arc->SetArcDescription(source);
        arc->SetLineColor(12);
        first = arc;
    } else if (c.Source == 5) {
        auto ellipse = NewMapObject<tObjEllipse>();
        ellipse->SetArcDescription(source);
        ellipse->SetFillingMode(dmNone);
        first = ellipse;
    } else {
        // A point can offer nothing but its origin, the same part that is taken from an object of
        // the other kind.
        auto point = NewMapObject<TObjPoint>();
        point->SetOrigin(source.Origin);
        first = point;
    }
    auto clip = std::make_shared<TMapObjects>();
    clip->Add(first);
    // Taken after the density was set and before the paste, so it serves as the base of the
    // comparison for objects of another kind.
    const TArcDescription before = shape->GetArcDescription();
    const int reloads = Reloads();
    mode->PasteSelect(clip);
    const TArcDescription after = shape->GetArcDescription();
    EXPECT_EQ(mode->UndoCaption(), cz("vložit"));
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(Sound->Beeps.last(), btInsertPoint);
    EXPECT_EQ(after.Origin, source.Origin);
    // From its own kind the whole shape is taken over, and the reload count rises by one. Moving
    // only the centre must not cause a reload.
    if (c.Source == c.Into.Kind) {
        EXPECT_DOUBLE_EQ(after.Rotation, source.Rotation);
        EXPECT_EQ(after.LockAxes, source.LockAxes);
        EXPECT_DOUBLE_EQ(after.AxisB, source.AxisB);
        EXPECT_DOUBLE_EQ(after.AxisA, source.AxisA);
        EXPECT_DOUBLE_EQ(after.StartAngle, source.StartAngle);
        EXPECT_DOUBLE_EQ(after.EndAngle, source.EndAngle);
        EXPECT_EQ(Reloads(), reloads + 1);
    } else {
        // The old description with only the centre replaced; comparing it as a whole shows that no
        // axis, angle or lock came along.
        TArcDescription moved = before;
        moved.Origin = after.Origin;
        EXPECT_EQ(after, moved);
        EXPECT_EQ(Reloads(), reloads);
    }
    // Never the density nor the display.
    EXPECT_EQ(after.Density, 24);
    if (const auto arc = std::dynamic_pointer_cast<IObjArc>(obj)) {
        EXPECT_EQ(QByteArray::number(arc->GetLineColor()), display);
    } else {
        EXPECT_EQ(QByteArray::number(int(std::dynamic_pointer_cast<IObjEllipse>(obj)->GetFillingMode())), display);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcPaste, ::testing::ValuesIn(PasteCases),
                         [](const ::testing::TestParamInfo<TPasteCase>& I) { return std::string(I.param.Name); });

// Nothing to paste means no step and no sound, so an empty undo step cannot arise.
TEST_P(ArcKinds, AnEmptyClipboardPastesNothing)
{
    auto mode = Shaped(GetParam());
    ASSERT_TRUE(mode);
    const QByteArray before = Bytes(mode->GetGrfObject());
    mode->PasteSelect(std::make_shared<TMapObjects>());
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(mode->MemoryIndex(), 0);
    EXPECT_TRUE(Sound->Beeps.isEmpty());
}

TEST_P(ArcKinds, CopyAndCutPutADuplicateOnTheClipboard)
{
    auto mode = Shaped(GetParam());
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->CanCopySelect());
    EXPECT_TRUE(mode->CanCutSelect());
    EXPECT_TRUE(mode->CanDeleteSelect());
    const QByteArray before = Bytes(mode->GetGrfObject());
    auto clip = std::make_shared<TMapObjects>();
    mode->CopySelect(clip);
    ASSERT_EQ(clip->GetCount(), 1);
    // A different pointer with the same bytes: the clipboard holds a real copy, so later edits of
    // the shape cannot reach it.
    EXPECT_NE(clip->GetObject(0), mode->GetGrfObject());
    EXPECT_EQ(Bytes(std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(0))), before);
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btDeletePoint});
    // Copying changes nothing in the object and therefore records no step, although it does play a
    // sound.
    EXPECT_EQ(mode->MemoryIndex(), 0);
    // The cut adds its duplicate to the clipboard without emptying it first, hence two objects.
    // The object being edited is then cleared under the same caption that Clear uses, for the arc
    // as well.
    mode->CutSelect(clip);
    EXPECT_EQ(clip->GetCount(), 2);
    EXPECT_EQ(mode->UndoCaption(), cz("vymazat celou elipsu"));
    EXPECT_FALSE(mode->IsActiveRect());
}

TEST_P(ArcKinds, ClearEmptiesTheShapeAndLocksTheAxes)
{
    auto mode = Shaped(GetParam());
    ASSERT_TRUE(mode);
    // A rotation and a construction point are put in first, so that the clearing has something to
    // reset beyond the shape itself.
    Obj(mode)->SetRotation(0.3);
    mode->GetGrfObject()->SetAppData(QStringLiteral("B0.Y"), FloatToStr(1001.0));
    mode->GetGrfObject()->SetAppData(QStringLiteral("B0.X"), FloatToStr(2001.0));
    const int reloads = Reloads();
    mode->Clear();
    const TArcDescription d = Obj(mode)->GetArcDescription();
    EXPECT_TRUE(d.Origin.IsNull());
    EXPECT_EQ(d.Rotation, 0);
    EXPECT_EQ(d.AxisB, 0);
    EXPECT_EQ(d.AxisA, 0);
    EXPECT_TRUE(d.LockAxes);
    EXPECT_EQ(d.StartAngle, 0);
    // The object keeps angles within one turn: a whole turn is 0.
    EXPECT_EQ(d.EndAngle, NormalizeAngle(2 * Pi));
    EXPECT_TRUE(mode->ReadPoint(0).IsNull());
    EXPECT_EQ(mode->UndoCaption(), cz("vymazat celou elipsu"));
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btDeletePoint});
    EXPECT_EQ(Reloads(), reloads + 1);
    // DeleteSelect records its own step even when the shape is already empty.
    mode->DeleteSelect();
    EXPECT_EQ(mode->MemoryIndex(), 2);
}

// ---- acceptance ------------------------------------------------------------------------------------------------

struct TAcceptCase
{
    const char* Name;
    TKindCase Kind;
    bool Complete;
    // Excuses a shape that is not complete, but not one that could not be seen.
    bool AllowEmpty;
    tDisplayMode Line;    // the arc's line, the ellipse's outline
    tDisplayMode Filling; // the ellipse's filling
    bool Expected;
};

void PrintTo(const TAcceptCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The arc is seen by its line alone, the ellipse by its outline or its filling, so
// EllipseFillingOnly passes where ArcWithoutLine fails. The arc rows leave the filling at dmNone
// because the arc has none to set.
const TAcceptCase AcceptCases[] = {
    {"ArcComplete", ArcCase, true, false, dmStandard, dmNone, true},
    {"ArcIncomplete", ArcCase, false, false, dmStandard, dmNone, false},
    {"ArcIncompleteAllowed", ArcCase, false, true, dmStandard, dmNone, true},
    {"ArcWithoutLine", ArcCase, true, false, dmNone, dmNone, false},
    {"ArcWithoutLineAllowed", ArcCase, false, true, dmNone, dmNone, false},
    {"EllipseComplete", EllipseCase, true, false, dmStandard, dmNone, true},
    {"EllipseFillingOnly", EllipseCase, true, false, dmNone, dmStandard, true},
    {"EllipseCustomFillingOnly", EllipseCase, true, false, dmNone, dmCustom, true},
    {"EllipseNeither", EllipseCase, true, false, dmNone, dmNone, false},
    {"EllipseNeitherAllowed", EllipseCase, false, true, dmNone, dmNone, false},
    {"EllipseIncompleteAllowed", EllipseCase, false, true, dmStandard, dmNone, true},
};

class ArcAccept : public ArcMode, public ::testing::WithParamInterface<TAcceptCase>
{
};

TEST_P(ArcAccept, NeedsAShapeThatIsSeen)
{
    const TAcceptCase& c = GetParam();
    auto mode = Shaped(c.Kind);
    ASSERT_TRUE(mode);
    // One semi-axis of 0 is enough to make the shape incomplete; the centre stays. The assertion
    // below confirms that before the acceptance is judged.
    if (!c.Complete)
        Obj(mode)->SetAxisA(0);
    ASSERT_EQ(mode->IsActiveRect(), c.Complete);
    mode->SetAllowEmpty(c.AllowEmpty);
    if (const auto arc = std::dynamic_pointer_cast<IObjArc>(mode->GetGrfObject()))
        arc->SetLineMode(c.Line);
    else {
        const auto ellipse = std::dynamic_pointer_cast<IObjEllipse>(mode->GetGrfObject());
        ASSERT_TRUE(ellipse);
        ellipse->SetOutlineMode(c.Line);
        ellipse->SetFillingMode(c.Filling);
    }
    EXPECT_EQ(mode->CanAccept(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcAccept, ::testing::ValuesIn(AcceptCases),
                         [](const ::testing::TestParamInfo<TAcceptCase>& I) { return std::string(I.param.Name); });

TEST_P(ArcKinds, AcceptRemovesTheConstructionPointsOnly)
{
    auto mode = Shaped(GetParam());
    ASSERT_TRUE(mode);
    // Data under another key, to show that the acceptance removes the construction points by their
    // keys and does not wipe everything.
    mode->GetGrfObject()->SetAppData(QStringLiteral("Other"), QStringLiteral("3"));
    // The snap resets the construction points, which writes them as texts of 0. That gives Accept
    // something to remove, and the next assertion makes sure of it.
    mode->SnapTo(Win(), TMapCoordF(1021, 2021), stClick, TSnapInfo());
    ASSERT_FALSE(PointData(mode).join(QString()).isEmpty());
    ASSERT_TRUE(mode->CanAccept());
    mode->Accept();
    EXPECT_TRUE(mode->GetOk());
    // The texts are gone, not merely set to 0, so an accepted object carries no trace of the
    // construction. The count of 1 below confirms that the keys themselves were removed.
    EXPECT_EQ(PointData(mode), QStringList(6, QString()));
    EXPECT_EQ(mode->GetGrfObject()->GetAppData(QStringLiteral("Other")), QStringLiteral("3"));
    EXPECT_EQ(mode->GetGrfObject()->GetAppDataCount(), 1);
}

} // namespace

} // namespace editarcmodetest
