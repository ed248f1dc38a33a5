// The dimension edit mode on the real dispatcher: placing the points by
// presses, what the pointer grips, dragging the points and the dimension
// line (offsets worked out by hand, the trim of small pulls), the oblique
// switch, snapping, clearing, the clipboard, acceptance, refused releases
// and the painting of the construction.
#include "EditTextWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Geometry.h"
#include "kernel/objects/MapObjects.h"

#include <cmath>
#include <stdexcept>
#include <ostream>

namespace editdimensionmodetest {

using namespace edittextworld;
using M = TEDMovingMode;

namespace {

// A dimension measured along Y, its line 10 m off.
const TMapCoordF A(1000, 2000), B(1040, 2000);

// Fixture of the plain tests and base of the parameterised ones below. Its two helpers bring a
// running mode to a known state and read back where the dimension is drawn, so that the tests
// never work out the drawn line themselves.
class DimensionMode : public TextWorld
{
public:
    // A complete dimension A-B with the given offset.
    std::shared_ptr<TOMEditDimension> Complete(float Offset = 10)
    {
        // The points and the offset are set on the working object itself, not through presses or
        // the mode's setters, so a test starts with the geometry in place and none of the captions
        // that placing would record. The tests compare step counts with the index read after this
        // call.
        auto mode = StartDimension();
        // The ASSERT macros return void and cannot stand in a function with a result, so a mode
        // that did not start is handed on as null and each caller asserts it.
        if (!mode)
            return nullptr;
        Dim(mode)->SetPointA(A);
        Dim(mode)->SetPointB(B);
        Dim(mode)->SetLeaderDistance(Offset);
        return mode;
    }
    TDimensionPoints Drawn(const std::shared_ptr<TOMEditDimension>& Mode)
    {
        // Worked out anew from the object's present state in the active window's projection. A
        // line taken before a drag therefore stays the old one, and the result has to be fetched
        // again to see the new one. Leader.C is the dimension line the tests grip.
        return Dim(Mode)->DimToPoints(Mode->GetDrawCfg(), Win()->GetProjection().get());
    }
};

// A fresh mode already holds a dimension object, but with no points placed it has no solution yet.
TEST_F(DimensionMode, TheDispatcherMakesTheDimensionModeByItsClassName)
{
    auto mode = StartDimension();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetModeType(), omEditDimension);
    ASSERT_TRUE(Dim(mode));
    EXPECT_EQ(mode->GetGrfObject()->GetKind(), 6);
    EXPECT_FALSE(mode->Solution());
    EXPECT_FALSE(mode->IsActiveRect());
}

// Which point a press places follows from what is still missing: A first, then B, and C only once
// the oblique measure is on. Each press here falls on a state with exactly one next point to
// place.
TEST_F(DimensionMode, PressesPlaceTheFirstTheSecondAndTheDirectionPoint)
{
    auto mode = StartDimension();
    ASSERT_TRUE(mode);
    const TMapCoordF c(1000, 2030);
    mode->PointingDeviceDown(Win(), A, false);
    mode->PointingDeviceUp(Win(), A, false);
    EXPECT_EQ(Dim(mode)->GetPointA(), A);
    EXPECT_EQ(mode->UndoCaption(), cz("umístění prvního bodu"));
    EXPECT_EQ(mode->ActivePoint(), acA);
    mode->PointingDeviceDown(Win(), B, false);
    mode->PointingDeviceUp(Win(), B, false);
    EXPECT_EQ(Dim(mode)->GetPointB(), B);
    EXPECT_EQ(mode->UndoCaption(), cz("umístění druhého bodu"));
    EXPECT_EQ(mode->ActivePoint(), acB);
    EXPECT_EQ(mode->ActiveCoord(), B);
    EXPECT_TRUE(mode->Solution());
    // No drag started: the releases recorded nothing of their own.
    EXPECT_EQ(mode->MemoryIndex(), 2);
    // With A and B set the normal dimension is complete. Turning it oblique makes C the missing
    // point, so the next press places it instead of gripping something.
    mode->SetSkew(true);
    EXPECT_EQ(mode->UndoCaption(), cz("šikmá kóta"));
    mode->PointingDeviceDown(Win(), c, false);
    mode->PointingDeviceUp(Win(), c, false);
    EXPECT_EQ(Dim(mode)->GetPointC(), c);
    EXPECT_EQ(mode->UndoCaption(), cz("umístění bodu pro směr kóty"));
    EXPECT_EQ(mode->ActiveCoord(), c);
    EXPECT_EQ(Sound->Beeps, (QList<TBeepType>{btInsertPoint, btInsertPoint, btInsertPoint}));
    // Switching the oblique measure off forgets the direction point, so
    // switching it on again asks for a new one.
    mode->SetSkew(false);
    EXPECT_EQ(mode->UndoCaption(), cz("normální kóta"));
    EXPECT_TRUE(Dim(mode)->GetPointC().IsNull());
    mode->SetSkew(true);
    // The pointer is where C was before, yet the hit is a creation: the old point is neither kept
    // for later nor gripped.
    const TEDHit hit = mode->HitTest(Win(), c);
    EXPECT_EQ(hit.Mode, M::mmCreate);
    EXPECT_EQ(hit.Hint, cz("umístění bodu pro směr kóty"));
}

// Where the pointer is, against the dimension.
enum TPlace { plA, plB, plLineMiddle, plBeyondLine, plFarBeyondLine, plNearAAndLine, plDirection, plFar };

struct THitCase
{
    const char* Name;
    int Unset; // 0: complete; 1, 2, 3: A, B, C unset
    bool Skew;
    float Offset;
    TPlace Place;
    M Expected;
    const char* Hint;
    const char* Cursor; // empty: the default cursor
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails.
// Without it the bytes of the structure would be printed, addresses of the strings among them.
void PrintTo(const THitCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The pairs that differ in one thing mark the borders: 3 m past the end of the line still grips it
// and 8 m does not, with a reach of 5 m. The same place towards C grips the direction point only
// when the dimension is oblique.
const THitCase HitCases[] = {
    {"NoFirst", 1, false, 10, plA, M::mmCreate, "umístění prvního bodu", "CUR_CROSS"},
    {"NoSecond", 2, false, 10, plA, M::mmCreate, "umístění druhého bodu", "CUR_CROSS"},
    {"NoDirection", 3, true, 10, plA, M::mmCreate, "umístění bodu pro směr kóty", "CUR_CROSS"},
    {"First", 0, false, 10, plA, M::mmA, "posun prvního bodu", "CUR_CROSSMOVE"},
    {"Second", 0, false, 10, plB, M::mmB, "posun druhého bodu", "CUR_CROSSMOVE"},
    {"Line", 0, false, 10, plLineMiddle, M::mmDistance, "změna odsunutí kóty", "CUR_TRANNS"},
    {"BeyondLineEnd", 0, false, 10, plBeyondLine, M::mmDistance, "změna odsunutí kóty", "CUR_TRANNS"},
    {"FarBeyondLineEnd", 0, false, 10, plFarBeyondLine, M::mmNone, "", ""},
    {"PointBeforeLine", 0, false, 2, plNearAAndLine, M::mmA, "posun prvního bodu", "CUR_CROSSMOVE"},
    {"Direction", 0, true, 10, plDirection, M::mmC, "posun bodu pro směr kóty", "CUR_CROSSMOVE"},
    {"DirectionNotOblique", 0, false, 10, plDirection, M::mmNone, "", ""},
    {"Far", 0, false, 10, plFar, M::mmNone, "", ""},
};

// A class of its own, because GoogleTest does not let TEST_F and TEST_P share one suite name. The
// order of the bases does not matter to the tests.
class DimensionHit : public DimensionMode, public ::testing::WithParamInterface<THitCase>
{
};

TEST_P(DimensionHit, GivesTheDragTheHintAndTheCursor)
{
    const THitCase& c = GetParam();
    auto mode = Complete(c.Offset);
    ASSERT_TRUE(mode);
    const auto d = Dim(mode);
    // The direction point lies across the measure from A, at (1000, 1960).
    if (c.Skew) {
        // Only the oblique cases get a direction point, so DirectionNotOblique probes the same
        // place with nothing there to grip.
        d->SetSkew(true);
        d->SetPointC(TMapCoordF(1000, 1960));
    }
    // Taking a point away comes after the complete dimension is built. A default constructed
    // coordinate is the null one, which the mode takes as not yet placed.
    if (c.Unset == 1)
        d->SetPointA(TMapCoordF());
    if (c.Unset == 2)
        d->SetPointB(TMapCoordF());
    if (c.Unset == 3)
        d->SetPointC(TMapCoordF());
    const TDimensionPoints dp = Drawn(mode);
    const TAbscissa line = dp.Leader.C;
    TMapCoordF at;
    switch (c.Place) {
    case plA: at = A; break;
    case plB: at = B; break;
    case plLineMiddle: at = Mid(line.P1, line.P2); break;
    case plBeyondLine: at = Toward(line.P1, line.P2, 1 + 3 / CoordDistance(line.P1, line.P2)); break;
    case plFarBeyondLine: at = Toward(line.P1, line.P2, 1 + 8 / CoordDistance(line.P1, line.P2)); break;
    // With the offset of 2 m this is half way between A and the line, about 1 m from both, so
    // either could be gripped. The expected result is A, which fixes the order of precedence.
    case plNearAAndLine: at = Toward(A, NearestCoordOnAbscissa(A, line.P1, line.P2), 0.5); break;
    // 15 m from C and 25 m from A, so neither point itself is within reach: the direction point
    // can be taken anywhere along its line from A.
    case plDirection: at = TMapCoordF(1000, 1975); break;
    case plFar: at = TMapCoordF(1080, 2080); break;
    }
    if (c.Place == plNearAAndLine) {
        // Makes sure the line really competes with A here. If the place were out of the line's
        // reach, the case would pass without showing any precedence.
        ASSERT_LT(DistanceToAbscissa(at, line.P1, line.P2), Reach());
    }
    const TEDHit hit = mode->HitTest(Win(), at);
    EXPECT_EQ(hit.Mode, c.Expected);
    EXPECT_EQ(hit.Hint, QString::fromUtf8(c.Hint));
    // The hit test also leaves its hint in the mode, an empty one included, so a hint from an
    // earlier position does not linger.
    EXPECT_EQ(mode->Hint(), QString::fromUtf8(c.Hint));
    const TCursor cursor = *c.Cursor ? MapCursor(QString::fromUtf8(c.Cursor)) : TCursor(crDefault);
    if (*c.Cursor) {
        // A name that did not resolve would give the default cursor, and the comparison below
        // could then pass without the right cursor being known.
        ASSERT_NE(cursor, crDefault);
    }
    EXPECT_EQ(TOMEditDimension::HitCursor(hit), cursor);
}

// The name of the case becomes part of the test's name, so names in one table must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DimensionHit, ::testing::ValuesIn(HitCases),
                         [](const ::testing::TestParamInfo<THitCase>& I) { return std::string(I.param.Name); });

// ---- drags --------------------------------------------------------------------------------

TEST_F(DimensionMode, DraggingTheLineAcrossThePointsTurnsTheOffsetsSign)
{
    // The trim is off, so the offset after the release is exactly what the pull gives.
    SetOptions(false);
    auto mode = Complete(10);
    ASSERT_TRUE(mode);
    const TAbscissa line = Drawn(mode).Leader.C;
    // A-B runs along Y at X = 2000 and a positive offset lies towards +X, so the line is at X =
    // 2010 and its middle at (1020, 2010). Twice the way to the middle of A-B ends at (1020,
    // 1990), which is the offset -10.
    const TMapCoordF from = Mid(line.P1, line.P2);
    // The same distance on the other side of A-B.
    const TMapCoordF to = Toward(from, Mid(A, B), 2);
    // The whole stored form is compared, so a change of any stored field during the move would
    // show, not only one of the offset.
    const QByteArray before = Bytes(mode->GetGrfObject());
    mode->PointingDeviceDown(Win(), from, false);
    ASSERT_EQ(mode->MovingMode(), M::mmDistance);
    mode->PointingDeviceMove(Win(), to, false);
    // Only the copy changed while the pointer moves.
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    const float offset = -10.f;
    ASSERT_FALSE(Status().isEmpty());
    EXPECT_EQ(Status().last(), cz("vzdálenost nna ") + FloatToStrGrouped(3, false, offset) + QStringLiteral(" m"));
    mode->PointingDeviceUp(Win(), to, false);
    EXPECT_NEAR(mode->GetLeaderDistance(), offset, 1e-4);
    EXPECT_EQ(mode->UndoCaption(), cz("změna odsunutí kóty"));
    // The dimension line now runs through the place of the release.
    const TAbscissa moved = Drawn(mode).Leader.C;
    // Measured to the infinite line through both ends, since the release need not lie between
    // them.
    EXPECT_LT(DistanceToLineAbs(to, moved.P1, moved.P2), 1e-3);
}

struct TTrimCase
{
    const char* Name;
    bool Trim;
    double Pull; // metres across, towards B's side
    float Expected;
};

void PrintTo(const TTrimCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// Each case repeats the same pull across the line and differs only in the trim option and the
// length.
class DimensionTrim : public DimensionMode, public ::testing::WithParamInterface<TTrimCase>
{
};

// With the trim, a pull smaller than the pointer's reach (5 m) keeps the
// offset.
TEST_P(DimensionTrim, KeepsTheOffsetOnlyForSmallPulls)
{
    const TTrimCase& c = GetParam();
    SetOptions(c.Trim);
    auto mode = Complete(10);
    ASSERT_TRUE(mode);
    const TAbscissa line = Drawn(mode).Leader.C;
    const TMapCoordF from = Mid(line.P1, line.P2);
    // The line is 10 m from A-B, so Pull / 10 is the share of that way: a pull of 6 gives 0.6 and
    // leaves the offset 10 - 6 = 4. A pull of 3 without the trim leaves 7; with it the offset
    // stays 10.
    const TMapCoordF to = Toward(from, Mid(A, B), c.Pull / 10);
    Drag(mode, from, to);
    EXPECT_NEAR(mode->GetLeaderDistance(), c.Expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, DimensionTrim,
                         ::testing::Values(TTrimCase{"SmallTrimmed", true, 3, 10}, TTrimCase{"SmallFree", false, 3, 7},
                                           TTrimCase{"LargeTrimmed", true, 6, 4}),
                         [](const ::testing::TestParamInfo<TTrimCase>& I) { return std::string(I.param.Name); });

struct TOffsetCase
{
    const char* Name;
    bool Skew;
    TMapCoordF PointB;
    // Null for the normal measure, which does not use it.
    TMapCoordF PointC;
    double Expected; // worked out by hand
};

void PrintTo(const TOffsetCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// Checks from which line the offset is taken and with which sign, for both kinds of measure.
class DimensionOffset : public DimensionMode, public ::testing::WithParamInterface<TOffsetCase>
{
};

// The line is dragged from its middle to (1012, 2005), A at (1000, 2000).
// Oblique towards C along +X with B at (1030, 2010): the foot of B is
// (1000, 2010), so the offset is measured from the line X through A:
// ((0)(5) - (10)(12)) / 10 = -12, wherever C lies on that line. Normal:
// from the line A-B, (30*5 - 10*12) / sqrt(1000).
TEST_P(DimensionOffset, IsMeasuredFromTheRightLine)
{
    const TOffsetCase& c = GetParam();
    SetOptions(false);
    auto mode = Complete(0);
    ASSERT_TRUE(mode);
    const auto d = Dim(mode);
    d->SetPointB(c.PointB);
    d->SetSkew(c.Skew);
    d->SetPointC(c.PointC);
    // At offset 0 the oblique line would run from A to (1000, 2010) with its middle just 5 m from
    // A, where the press could take the point instead. At 30 the middle is well away from A. The
    // normal line is longer, its middle almost 16 m from A, so 0 is enough there.
    d->SetLeaderDistance(c.Skew ? 30 : 0);
    const TAbscissa line = Drawn(mode).Leader.C;
    // The middle and the direction mean nothing on a line without length. The oblique cases give
    // 10 m, from A to the foot of B, and the normal one about 31.6 m.
    ASSERT_GT(CoordDistance(line.P1, line.P2), 1);
    Drag(mode, Mid(line.P1, line.P2), TMapCoordF(1012, 2005));
    EXPECT_NEAR(mode->GetLeaderDistance(), c.Expected, 1e-4);
}

// The two oblique cases put C on opposite sides of A and expect the same sign, because the
// direction is taken from A to the foot of B and not from A to C. The normal case comes to 30 /
// 31.62, about 0.949.
INSTANTIATE_TEST_SUITE_P(
    Cases, DimensionOffset,
    ::testing::Values(TOffsetCase{"Oblique", true, TMapCoordF(1030, 2010), TMapCoordF(1000, 2020), -12},
                      TOffsetCase{"ObliqueBackwards", true, TMapCoordF(1030, 2010), TMapCoordF(1000, 1990), -12},
                      TOffsetCase{"Normal", false, TMapCoordF(1030, 2010), TMapCoordF(), 30 / std::sqrt(1000.0)}),
    [](const ::testing::TestParamInfo<TOffsetCase>& I) { return std::string(I.param.Name); });

// The active point follows the last grip and not the last change, which is what a later snap
// relies on.
TEST_F(DimensionMode, DraggingAPointMovesItAndMakesItTheActiveOne)
{
    auto mode = Complete(10);
    ASSERT_TRUE(mode);
    const TMapCoordF to(1050, 2015);
    Drag(mode, B, to);
    EXPECT_EQ(Dim(mode)->GetPointB(), to);
    EXPECT_EQ(mode->ActivePoint(), acB);
    EXPECT_EQ(mode->UndoCaption(), cz("posun druhého bodu"));
    // A press and release on A without a move changes and records nothing
    // but makes A the active point.
    const int steps = mode->MemoryIndex();
    mode->PointingDeviceDown(Win(), A, false);
    mode->PointingDeviceUp(Win(), A, false);
    EXPECT_EQ(mode->MemoryIndex(), steps);
    EXPECT_EQ(mode->ActivePoint(), acA);
}

// A refused release applies nothing, and a later release finds nothing of
// that drag.
TEST_F(DimensionMode, ARefusedReleaseAppliesNothingNowOrLater)
{
    auto mode = Complete(10);
    ASSERT_TRUE(mode);
    const QByteArray before = Bytes(mode->GetGrfObject());
    const int steps = mode->MemoryIndex();
    // The drag goes through its press and move as usual, and only the release is turned down by
    // the application.
    Pointer->RefuseRelease = true;
    Drag(mode, A, TMapCoordF(990, 1990));
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(mode->MemoryIndex(), steps);
    Pointer->RefuseRelease = false;
    // A release with no press before it, at the very place of the refused one: any leftover of
    // that drag would be applied now.
    mode->PointingDeviceUp(Win(), TMapCoordF(990, 1990), false);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(mode->MemoryIndex(), steps);
}

// During a drag only the active window repaints, with the changed copy in
// the dimension's place; the dimension comes back also when painting fails.
TEST_F(DimensionMode, ADragRepaintsTheActiveWindowWithTheCopy)
{
    auto mode = Complete(10);
    ASSERT_TRUE(mode);
    // Kept as a pointer so that the comparisons below check the identity of the object, not just
    // equal content: after each repaint the mode must hold this same object again.
    const IGrfObjectPtr working = mode->GetGrfObject();
    QList<TMapCoordF> seen;
    int all = 0;
    // Read from inside the repaint, the only moment at which the copy stands in for the working
    // object.
    OnRedrawActive() = [&] { seen << Dim(mode)->GetPointA(); };
    OnRedrawAll() = [&] { ++all; };
    mode->PointingDeviceDown(Win(), A, false);
    mode->PointingDeviceMove(Win(), TMapCoordF(1002, 1997), false);
    EXPECT_EQ(seen, QList<TMapCoordF>{TMapCoordF(1002, 1997)});
    EXPECT_EQ(all, 0);
    EXPECT_EQ(mode->GetGrfObject(), working);
    EXPECT_EQ(Dim(mode)->GetPointA(), A);
    // The exception has to reach the caller of the move, and the working object must be back in
    // place by then.
    OnRedrawActive() = [] { throw std::runtime_error("painting failed"); };
    EXPECT_THROW(mode->PointingDeviceMove(Win(), TMapCoordF(1003, 1996), false), std::runtime_error);
    EXPECT_EQ(mode->GetGrfObject(), working);
    EXPECT_EQ(Dim(mode)->GetPointA(), A);
    // Cleared before the release, because one hook would throw again and the other refers to a
    // local variable of this test.
    OnRedrawActive() = nullptr;
    OnRedrawAll() = nullptr;
    // The failed painting did not end the drag, so the release still applies the last position.
    mode->PointingDeviceUp(Win(), TMapCoordF(1003, 1996), false);
    EXPECT_EQ(Dim(mode)->GetPointA(), TMapCoordF(1003, 1996));
}

// ---- snapping --------------------------------------------------------------------------------

TEST_F(DimensionMode, ASnapWithoutADragPlacesOrMovesTheActivePoint)
{
    auto mode = StartDimension();
    ASSERT_TRUE(mode);
    // With no point set, a snap fills the first missing one just as a press would. The caption
    // names the way the point was given, not the point.
    mode->SnapTo(Win(), A, stClick, TSnapInfo());
    EXPECT_EQ(Dim(mode)->GetPointA(), A);
    EXPECT_EQ(mode->UndoCaption(), cz("kliknutím"));
    mode->SnapTo(Win(), B, stPrecissionInput, TSnapInfo());
    EXPECT_EQ(Dim(mode)->GetPointB(), B);
    EXPECT_EQ(mode->UndoCaption(), cz("přesné zadání"));
    // B was grabbed last: the next snap moves it.
    Drag(mode, B, TMapCoordF(1045, 2003));
    const TMapCoordF snapped(1047, 2001);
    // Both points are set now, so there is nothing left to place and the snap moves the active
    // point.
    mode->SnapTo(Win(), snapped, stClick, TSnapInfo());
    EXPECT_EQ(Dim(mode)->GetPointB(), snapped);
    EXPECT_EQ(Dim(mode)->GetPointA(), A);
    // Grabbing A makes A the one a snap moves.
    mode->PointingDeviceDown(Win(), A, false);
    mode->PointingDeviceUp(Win(), A, false);
    const TMapCoordF other(995, 2004);
    mode->SnapTo(Win(), other, stClick, TSnapInfo());
    EXPECT_EQ(Dim(mode)->GetPointA(), other);
    EXPECT_EQ(Dim(mode)->GetPointB(), snapped);
}

// The snapped place differs from the last move, so the result shows which of the two is applied.
// The step keeps the drag's caption instead of the one for a click.
TEST_F(DimensionMode, ASnapDuringADragEndsItThere)
{
    auto mode = Complete(10);
    ASSERT_TRUE(mode);
    mode->PointingDeviceDown(Win(), A, false);
    mode->PointingDeviceMove(Win(), TMapCoordF(1003, 2003), false);
    const TMapCoordF snapped(1004, 1998);
    mode->SnapTo(Win(), snapped, stClick, TSnapInfo());
    EXPECT_EQ(mode->MovingMode(), M::mmNone);
    EXPECT_EQ(Dim(mode)->GetPointA(), snapped);
    EXPECT_EQ(mode->UndoCaption(), cz("posun prvního bodu"));
}

// ---- setters, clearing, the clipboard and acceptance -------------------------------------------

TEST_F(DimensionMode, TheSettersRecordTheirCaptions)
{
    auto mode = Complete(10);
    ASSERT_TRUE(mode);
    mode->SetLeaderDistance(-4.5f);
    EXPECT_FLOAT_EQ(mode->GetLeaderDistance(), -4.5f);
    EXPECT_EQ(mode->UndoCaption(), cz("zadat odstup"));
    mode->SetText(QStringLiteral("L = # $"));
    EXPECT_EQ(mode->GetText(), QStringLiteral("L = # $"));
    EXPECT_EQ(mode->UndoCaption(), cz("text kóty"));
    mode->SetTextPlacement(dpRightDown);
    EXPECT_EQ(mode->GetTextPlacement(), dpRightDown);
    EXPECT_EQ(mode->UndoCaption(), cz("umístění textu kóty"));
    mode->SwapPoints();
    EXPECT_EQ(Dim(mode)->GetPointA(), B);
    EXPECT_EQ(Dim(mode)->GetPointB(), A);
    EXPECT_EQ(mode->UndoCaption(), cz("záměna bodů"));
    // The swap is one step: a single undo puts both points back.
    mode->Undo();
    EXPECT_EQ(Dim(mode)->GetPointA(), A);
}

TEST_F(DimensionMode, ClearResetsTheDescriptionAndKeepsTheDisplay)
{
    auto mode = Complete(10);
    ASSERT_TRUE(mode);
    // The same pointer is read after the clearing, so the object must be reset in place; a
    // replaced one would still show the old values here.
    const auto d = Dim(mode);
    d->SetSkew(true);
    d->SetPointC(TMapCoordF(1000, 2030));
    d->SetText(QStringLiteral("x"));
    d->SetTextPlacement(dpLeftDown);
    d->SetUnits(duCM);
    d->SetDecimalPlaces(4);
    mode->Clear();
    EXPECT_TRUE(d->GetPointA().IsNull());
    EXPECT_TRUE(d->GetPointB().IsNull());
    EXPECT_TRUE(d->GetPointC().IsNull());
    EXPECT_EQ(d->GetLeaderDistance(), 0.f);
    EXPECT_FALSE(d->GetSkew());
    EXPECT_EQ(d->GetText(), QStringLiteral("# $"));
    EXPECT_EQ(d->GetTextPlacement(), dpCenterUp);
    EXPECT_EQ(d->GetUnits(), duCM);
    EXPECT_EQ(d->GetDecimalPlaces(), 4);
    EXPECT_EQ(mode->UndoCaption(), cz("smazat celou kótu"));
    EXPECT_EQ(Sound->Beeps.last(), btDeletePoint);
}

// Cutting does not depend on the deletion being offered. It needs a complete dimension, so it is
// no longer possible once the first cut has cleared it.
TEST_F(DimensionMode, CutClearsThoughDeletingIsNotOfferedAndPasteDoesNothing)
{
    auto mode = Complete(10);
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->CanDeleteSelect());
    EXPECT_FALSE(mode->CanPasteSelect());
    EXPECT_TRUE(mode->CanCutSelect());
    EXPECT_TRUE(mode->CanCopySelect());
    const QByteArray before = Bytes(mode->GetGrfObject());
    auto clip = std::make_shared<TMapObjects>();
    mode->CutSelect(clip);
    ASSERT_EQ(clip->GetCount(), 1);
    // The cut object still has the old content while the working one is already cleared, so the
    // clipboard cannot share the mode's object.
    EXPECT_EQ(Bytes(std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(0))), before);
    EXPECT_FALSE(mode->Solution());
    EXPECT_FALSE(mode->CanCutSelect());
    EXPECT_EQ(mode->UndoCaption(), cz("smazat celou kótu"));
    const QByteArray cleared = Bytes(mode->GetGrfObject());
    const int steps = mode->MemoryIndex();
    // The clipboard holds a dimension at this point, so it is not for want of content that nothing
    // happens, and no step is recorded either.
    mode->PasteSelect(clip);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), cleared);
    EXPECT_EQ(mode->MemoryIndex(), steps);
}

// Acceptance needs both measured points; an empty dimension stays
// unacceptable even where empty objects are allowed, as nothing of it is
// placed.
TEST_F(DimensionMode, AcceptanceNeedsBothPointsUnlessEmptyIsAllowed)
{
    auto mode = StartDimension();
    ASSERT_TRUE(mode);
    Dim(mode)->SetPointA(A);
    EXPECT_FALSE(mode->CanAccept());
    mode->SetAllowEmpty(true);
    // With only A placed, the permission for empty objects alone decides. Taking it back refuses
    // the same dimension again.
    EXPECT_TRUE(mode->CanAccept());
    mode->SetAllowEmpty(false);
    EXPECT_FALSE(mode->CanAccept());
    Dim(mode)->SetPointB(B);
    EXPECT_TRUE(mode->CanAccept());
    mode->SetAllowEmpty(false);
    EXPECT_TRUE(mode->CanAccept());
    // Equal points measure nothing.
    Dim(mode)->SetPointB(A);
    EXPECT_FALSE(mode->CanAccept());
}

// ---- painting ------------------------------------------------------------------------------

QRgb At(const QImage& Image, const IMapProjectionPtr& Pr, const TMapCoordF& P)
{
    return Image.pixel(Pr->TransformR2W(P));
}

// Counts the opaque pure red pixels in a square of 21 by 21 around P. Blended edge pixels do not
// match and are left out, places outside the image are skipped, and another marker within 10
// pixels would be counted too.
int RedAround(const QImage& Image, const QPoint& P)
{
    int n = 0;
    for (int y = P.y() - 10; y <= P.y() + 10; ++y)
        for (int x = P.x() - 10; x <= P.x() + 10; ++x)
            n += Image.valid(x, y) && Image.pixel(x, y) == 0xFFFF0000u;
    return n;
}

TEST_F(DimensionMode, TheConstructionIsGreyAndTheMarkersRedWhetherActiveOrNot)
{
    auto mode = Complete(10);
    ASSERT_TRUE(mode);
    Dim(mode)->SetSkew(true);
    const TMapCoordF c(1000, 2060);
    Dim(mode)->SetPointC(c);
    const IMapProjectionPtr pr = Win()->GetProjection();
    QImage images[2];
    for (int i = 0; i < 2; ++i) {
        // The second pass paints the same state after the mode lost its active role, and the two
        // images are compared at the end.
        if (i == 1)
            mode->SignalDeactivate(false);
        images[i] = Paint(*mode);
        const QImage& image = images[i];
        // The line from A to the direction point: a thin, even grey never
        // darker than its pen.
        const QPoint mid = pr->TransformR2W(Toward(A, c, 0.5));
        // Starts from white and takes the darkest of the 3 by 3 pixels around the middle, as
        // rounding may put the line a pixel aside. If no line were drawn it would stay white, and
        // the check against 0xFF below would fail.
        QRgb line = 0xFFFFFFFFu;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qRed(image.pixel(mid.x() + dx, mid.y() + dy)) < qRed(line))
                    line = image.pixel(mid.x() + dx, mid.y() + dy);
        // Equal channels mean a neutral grey, so comparing the red channel alone was enough in the
        // search above.
        EXPECT_EQ(qRed(line), qGreen(line));
        EXPECT_EQ(qGreen(line), qBlue(line));
        EXPECT_LT(qRed(line), 0xFF);
        EXPECT_GE(qRed(line), 0x80);
        for (const TMapCoordF& p : {A, B, c})
            EXPECT_EQ(At(image, pr, p), 0xFFFF0000u);
        // The normal sensitivity gives markers of three pixels a side.
        EXPECT_EQ(RedAround(image, pr->TransformR2W(B)), 9);
    }
    EXPECT_EQ(images[0], images[1]);
}

struct TMarkerCase
{
    const char* Name;
    TSensitivity Sensitivity;
    // The marker is a filled square, so the expected count is the side squared: 9, 25 and 49
    // pixels, all well inside the area that is searched.
    int Side;
};

void PrintTo(const TMarkerCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

class DimensionMarker : public DimensionMode, public ::testing::WithParamInterface<TMarkerCase>
{
};

TEST_P(DimensionMarker, GrowsWithAnImpreciseSensitivity)
{
    SetOptions(true, GetParam().Sensitivity);
    auto mode = Complete(10);
    ASSERT_TRUE(mode);
    const QImage image = Paint(*mode);
    const int side = GetParam().Side;
    EXPECT_EQ(RedAround(image, Win()->GetProjection()->TransformR2W(A)), side * side);
}

INSTANTIATE_TEST_SUITE_P(Cases, DimensionMarker,
                         ::testing::Values(TMarkerCase{"MostPrecise", isMostPrecise, 3},
                                           TMarkerCase{"Imprecise", isImprecise, 5},
                                           TMarkerCase{"MostImprecise", isMostImprecisse, 7}),
                         [](const ::testing::TestParamInfo<TMarkerCase>& I) { return std::string(I.param.Name); });

TEST_F(DimensionMode, AnUnsolvedDimensionShowsOnlyItsMarker)
{
    auto mode = StartDimension();
    ASSERT_TRUE(mode);
    Dim(mode)->SetPointA(A);
    const QImage image = Paint(*mode);
    // Counts every pixel that is not white. As this equals the 9 red ones around A, nothing else
    // was painted anywhere in the image.
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            coloured += image.pixel(x, y) != 0xFFFFFFFFu;
    EXPECT_EQ(RedAround(image, Win()->GetProjection()->TransformR2W(A)), 9);
    EXPECT_EQ(coloured, 9);
}

} // namespace

} // namespace editdimensionmodetest
