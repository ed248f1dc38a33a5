// The drags of the text edit mode checked against transformations built
// here from the frame alone: resizing by a corner, about the origin with
// Shift, stretching and skewing by the edges, moving, turning with and
// without the trim, and the drags of the lower edge's ends; the status line
// during a drag; releases the application refuses; clicks without a drag;
// a text that draws no width; snapping.
#include "EditTextWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"

#include <cmath>
#include <stdexcept>
#include <functional>
#include <numbers>
#include <ostream>

namespace edittextdragtest {

using namespace edittextworld;
using M = TETMovingMode;

namespace {

// Coordinates throughout are built and read as (Y, X), so a pair such as (6, -8) means 6 along Y
// and -8 along X.
constexpr double Pi = std::numbers::pi;

// Gives A + K * V, so K scales the step and not the point: from (10, 20) with V = (2, 4) and K =
// 0.25 the result is (10.5, 21).
TMapCoordF Plus(const TMapCoordF& A, const TMapCoordF& V, double K = 1)
{
    return TMapCoordF(A.Y + K * V.Y, A.X + K * V.X);
}

TMapCoordF Minus(const TMapCoordF& A, const TMapCoordF& B)
{
    return TMapCoordF(A.Y - B.Y, A.X - B.X);
}

// V turned a quarter, at length L.
TMapCoordF Across(const TMapCoordF& V, double L)
{
    // V must have a length, since n divides both parts. V = (3, 4) with L = 10 gives n = 5 and the
    // result (-8, 6), which is square to V and 10 long.
    const double n = std::hypot(V.Y, V.X);
    return TMapCoordF(-V.X * L / n, V.Y * L / n);
}

// The map that keeps Fixed, takes From onto To and keeps angles.
TTransformation Similar(const TMapCoordF& Fixed, const TMapCoordF& From, const TMapCoordF& To)
{
    // Three point pairs fix an affine map. The third pair is each arm turned a quarter at its own
    // length, so the scale across equals the scale along. With arms (0, 10) and (0, 15) the third
    // offset goes from (-10, 0) to (-15, 0), which is 1.5 both ways.
    const TMapCoordF a = Minus(From, Fixed), b = Minus(To, Fixed);
    TTransformation t;
    t.Match(Fixed, From, Plus(Fixed, Across(a, std::hypot(a.Y, a.X))), Fixed, To,
            Plus(Fixed, Across(b, std::hypot(b.Y, b.X))));
    return t;
}

// The map that keeps Fixed, takes From onto To and keeps lengths across
// the line Fixed-From.
TTransformation Lengthen(const TMapCoordF& Fixed, const TMapCoordF& From, const TMapCoordF& To)
{
    TTransformation t;
    // Here the third point lies at length 1 on both sides, whatever the arms measure, so the scale
    // across stays 1. With arms (0, 10) and (0, 20) the offset (-1, 0) maps to itself while the
    // length along the line doubles.
    t.Match(Fixed, From, Plus(Fixed, Across(Minus(From, Fixed), 1)), Fixed, To,
            Plus(Fixed, Across(Minus(To, Fixed), 1)));
    return t;
}

TTransformation Turn(const TMapCoordF& About, double Angle)
{
    TTransformation t;
    t.Rotation(About, Angle);
    return t;
}

double AngleGap(double A, double B)
{
    // Angles that differ by whole turns count as equal, and the gap is taken the short way round.
    // For 6.2 and 0.1 the difference is 6.1, and 2 * Pi - 6.1 gives about 0.18.
    const double d = std::fmod(std::fabs(A - B), 2 * Pi);
    return std::min(d, 2 * Pi - d);
}

// The frame (V0..V3) and the origin of the text before the drag.
struct TBefore
{
    // The corners run upper end, upper start, lower start, lower end, and a fifth point closes the
    // ring. F[2]-F[3] is therefore the lower edge, and F[0] lies diagonally opposite F[2].
    TDynCoordFArray F;
    TMapCoordF O;
};

// Picks the wording of the status line that the test composes for a case. With stNone the move
// must add no status line.
enum TStatus { stNone, stMove, stOrigin, stHeight, stHeightProportion, stProportion, stSkew, stTurn };

// The points and the transformation are functions of TBefore because the frame is known only once
// a text has been placed. Expected must be worked out from the frame and never from the mode's own
// result, or the comparison would prove nothing.
struct TDragCase
{
    const char* Name;
    TEditTextMode Construction;
    bool Shift;
    bool Trim;
    std::function<TMapCoordF(const TBefore&)> From;
    std::function<TMapCoordF(const TBefore&)> To;
    std::function<TTransformation(const TBefore&)> Expected;
    // The drag the press alone must choose, checked before the pointer moves.
    M Mode;
    TStatus Status;
};

// GoogleTest finds this overload by argument lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const TDragCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// Two degrees short of a right angle, so the same pointer path tells the settings apart: without
// the trim the text ends at 88 degrees, with it at 90.
const double Turn88 = 88 * Pi / 180;

// The pointer outside the frame beyond its end.
TMapCoordF Beyond(const TBefore& B)
{
    // The point lies 2.5 times as far from the origin as the middle of the end edge, clear of the
    // frame, so a press there starts a turn.
    return Toward(B.O, Mid(B.F[3], B.F[0]), 2.5);
}

// Without Shift a corner or an edge is dragged against the opposite corner or edge, which stays
// put. With Shift a corner scales about the origin and an edge skews. The To points are chosen as
// simple multiples of frame lengths, so the factor in Expected can be read off the pointer path.
const TDragCase DragCases[] = {
    {"CornerKeepsProportion", etmBasic, false, true, [](const TBefore& B) { return B.F[0]; },
     [](const TBefore& B) { return Toward(B.F[2], B.F[0], 1.5); },
     [](const TBefore& B) {
         // The pointer goes to 1.5 times the diagonal from F[2], so both directions grow by 1.5
         // about that corner. The proportion does not change, which is why the status names the
         // height alone.
         TTransformation t;
         t.Zoom(B.F[2], 1.5, 1.5);
         return t;
     },
     M::mmDiamond, stHeight},
    {"ShiftCornerAboutOrigin", etmBasic, true, true, [](const TBefore& B) { return B.F[1]; },
     [](const TBefore& B) { return Toward(B.O, B.F[1], 2); },
     [](const TBefore& B) {
         // Corners share mmSkew with the edges under Shift, yet the result for a corner is an even
         // zoom, here by 2 with the origin as the fixed point.
         TTransformation t;
         t.Zoom(B.O, 2, 2);
         return t;
     },
     M::mmSkew, stHeight},
    {"UpperEdgeHeight", etmBasic, false, true, [](const TBefore& B) { return Mid(B.F[0], B.F[1]); },
     [](const TBefore& B) { return Toward(Mid(B.F[2], B.F[3]), Mid(B.F[0], B.F[1]), 2); },
     [](const TBefore& B) {
         // The lower edge is mapped to itself and the upper end corner goes to twice its distance.
         // The height doubles while the width stays, so the proportion halves, and the status has
         // to report both values.
         TTransformation t;
         t.Match(B.F[2], B.F[3], B.F[0], B.F[2], B.F[3], Toward(B.F[3], B.F[0], 2));
         return t;
     },
     M::mmDiamond, stHeightProportion},
    {"EndEdgeWidth", etmBasic, false, true, [](const TBefore& B) { return Mid(B.F[3], B.F[0]); },
     [](const TBefore& B) { return Toward(Mid(B.F[1], B.F[2]), Mid(B.F[3], B.F[0]), 1.5); },
     [](const TBefore& B) {
         // The start edge stays and the upper end corner moves along the upper edge to 1.5 times
         // the width. The height is untouched, so the whole change lands in the proportion.
         TTransformation t;
         t.Match(B.F[1], B.F[2], B.F[0], B.F[1], B.F[2], Toward(B.F[1], B.F[0], 1.5));
         return t;
     },
     M::mmDiamond, stProportion},
    {"LowerEdgeSkews", etmBasic, true, true, [](const TBefore& B) { return Mid(B.F[2], B.F[3]); },
     [](const TBefore& B) { return Plus(Mid(B.F[2], B.F[3]), Minus(B.F[3], B.F[2]), 0.25); },
     [](const TBefore& B) {
         // F[0] and F[1] stay while F[3] slides along its own edge by a quarter of the edge's
         // length. The two edges remain parallel at the same distance, so this is a pure skew.
         TTransformation t;
         t.Match(B.F[0], B.F[1], B.F[3], B.F[0], B.F[1], Plus(B.F[3], Minus(B.F[3], B.F[2]), 0.25));
         return t;
     },
     M::mmSkew, stSkew},
    {"Move", etmBasic, false, true, [](const TBefore& B) { return Toward(B.O, B.F[0], 0.55); },
     [](const TBefore& B) { return Plus(Toward(B.O, B.F[0], 0.55), TMapCoordF(6, -8)); },
     [](const TBefore&) {
         TTransformation t;
         t.Move(6, -8);
         return t;
     },
     M::mmMove, stMove},
    {"Origin", etmBasic, false, true, [](const TBefore& B) { return B.O; },
     [](const TBefore& B) { return Plus(B.O, TMapCoordF(-3, 4)); },
     [](const TBefore&) {
         // Dragging the origin carries the whole text along, just as a move does. What differs is
         // the mode and the wording of the status line.
         TTransformation t;
         t.Move(-3, 4);
         return t;
     },
     M::mmOrigin, stOrigin},
    {"TurnFree", etmBasic, false, false, Beyond,
     [](const TBefore& B) { return Turn(B.O, Turn88).T(Beyond(B)); },
     [](const TBefore& B) { return Turn(B.O, Turn88); }, M::mmRotation, stTurn},
    {"TurnTrimmed", etmBasic, false, true, Beyond,
     [](const TBefore& B) { return Turn(B.O, Turn88).T(Beyond(B)); },
     [](const TBefore& B) { return Turn(B.O, Pi / 2); }, M::mmRotation, stTurn},
    {"AlterEnd", etmAlter, false, true, [](const TBefore& B) { return B.F[3]; },
     [](const TBefore& B) { return Plus(B.F[2], Turn(TMapCoordF(), 0.35).T(Minus(B.F[3], B.F[2])), 1.3); },
     [](const TBefore& B) {
         // The lower edge turns by 0.35 rad about its start and grows to 1.3 times its length.
         // Similar scales the height by the same 1.3, so the proportion stays.
         return Similar(B.F[2], B.F[3], Plus(B.F[2], Turn(TMapCoordF(), 0.35).T(Minus(B.F[3], B.F[2])), 1.3));
     },
     M::mmAlter2, stNone},
    {"AlterStart", etmAlter, false, true, [](const TBefore& B) { return B.F[2]; },
     [](const TBefore& B) { return Plus(B.F[3], Turn(TMapCoordF(), -0.25).T(Minus(B.F[2], B.F[3])), 0.8); },
     [](const TBefore& B) {
         // The mirrored drag: the end F[3] is the fixed point, and the edge turns the other way
         // and shrinks to 0.8.
         return Similar(B.F[3], B.F[2], Plus(B.F[3], Turn(TMapCoordF(), -0.25).T(Minus(B.F[2], B.F[3])), 0.8));
     },
     M::mmAlter1, stNone},
    {"ShiftAlterEnd", etmAlter, true, true, [](const TBefore& B) { return B.F[3]; },
     [](const TBefore& B) { return Plus(B.F[2], Turn(TMapCoordF(), 0.5).T(Minus(B.F[3], B.F[2])), 1.6); },
     [](const TBefore& B) {
         // With Shift the lower edge still follows the pointer, but the height is kept, so the
         // proportion takes up the whole factor of 1.6.
         return Lengthen(B.F[2], B.F[3], Plus(B.F[2], Turn(TMapCoordF(), 0.5).T(Minus(B.F[3], B.F[2])), 1.6));
     },
     M::mmShiftAlter2, stNone},
    {"ShiftAlterStart", etmAlter, true, true, [](const TBefore& B) { return B.F[2]; },
     [](const TBefore& B) { return Plus(B.F[3], Turn(TMapCoordF(), 2.0).T(Minus(B.F[2], B.F[3])), 0.7); },
     [](const TBefore& B) {
         // 2.0 rad is more than a quarter turn, so this case also covers a lower edge that ends up
         // pointing partly backwards.
         return Lengthen(B.F[3], B.F[2], Plus(B.F[3], Turn(TMapCoordF(), 2.0).T(Minus(B.F[2], B.F[3])), 0.7));
     },
     M::mmShiftAlter1, stNone},
};

class TextDrag : public TextWorld, public ::testing::WithParamInterface<TDragCase>
{
};

// The same placed text goes two ways: a duplicate gets the expected transformation, the original
// goes through press, move and release. The values of both are then compared, and undo has to
// restore the original bytes.
TEST_P(TextDrag, EndsAsTheTransformationBuiltFromTheFrame)
{
    const TDragCase& c = GetParam();
    SetOptions(c.Trim);
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    mode->SetMode(c.Construction);
    const auto t = Text(mode);
    // The frame and the origin are copied here, because the drag changes both and the expected
    // points must come from the state before it.
    const TBefore before{mode->Frame(), t->GetOrigin()};
    ASSERT_EQ(before.F.size(), 5);
    const QByteArray placed = Bytes(mode->GetGrfObject());
    const int steps = mode->MemoryIndex();
    // What the text should become, by the independent transformation.
    const auto expected = std::dynamic_pointer_cast<IObjTextEx>(mode->GetGrfObject()->DuplicateGrf());
    // The transformation is applied to a duplicate, so the text held by the mode is still
    // untouched when the press comes.
    expected->Transformation(c.Expected(before));

    const TMapCoordF from = c.From(before), to = c.To(before);
    mode->PointingDeviceDown(Win(), from, c.Shift);
    ASSERT_EQ(mode->MovingMode(), c.Mode);
    // The hint is read while the button is down, as it is compared with the undo caption after the
    // release.
    const QString hint = mode->Hint();
    // Counted after the press, so that a line found beyond this number comes from the move.
    const int shown = Status().size();
    mode->PointingDeviceMove(Win(), to, c.Shift);
    // The drag shows a duplicate; the text itself waits for the release.
    EXPECT_EQ(Bytes(mode->GetGrfObject()), placed);
    EXPECT_EQ(mode->MemoryIndex(), steps);
    QString status;
    const QString h = FloatToStrDot(3, expected->GetHeight().Size) + QStringLiteral(" m");
    // The shift is the pointer's path from press to the current point; in the move case that is dY
    // 6 and dX -8.
    const QString shift = FormatCoordM(Minus(to, from), QStringLiteral("dY=%s, dX=%s"));
    switch (c.Status) {
    case stNone: break;
    case stMove: status = cz("posunout o ") + shift; break;
    case stOrigin: status = cz("posunout střed o ") + shift; break;
    case stHeight: status = cz("výška na ") + h; break;
    case stHeightProportion:
        status = cz("výška na ") + h + cz(", proporce na ") + PercentToStr(expected->GetProportion());
        break;
    case stProportion: status = cz("proporce na ") + PercentToStr(expected->GetProportion()); break;
    case stSkew: status = cz("zkosení na ") + PercentToStr(expected->GetSkew()); break;
    case stTurn:
        // The status gives the resulting rotation and not the pointer's angle, so in the trimmed
        // case it has to show the right angle although the pointer stands at 88 degrees.
        status = cz("natočit na ") + FormatAngle(UserCfg->GetAngleFormat(), 1, true, expected->GetRotation());
        break;
    }
    if (c.Status == stNone) {
        EXPECT_EQ(Status().size(), shown);
    } else {
        ASSERT_GT(Status().size(), shown);
        EXPECT_EQ(Status().last(), status);
    }
    mode->PointingDeviceUp(Win(), to, c.Shift);
    EXPECT_EQ(mode->MovingMode(), M::mmNone);
    // The whole drag is one step, recorded at the release; the move before it added none.
    EXPECT_EQ(mode->MemoryIndex(), steps + 1);
    EXPECT_EQ(mode->UndoCaption(), hint);
    // t was fetched before the press, so these checks also require that the release changes that
    // same object. Values are compared with a tolerance because the mode and the expected copy
    // reach them by different arithmetic.
    EXPECT_NEAR(t->GetOrigin().Y, expected->GetOrigin().Y, 1e-3);
    EXPECT_NEAR(t->GetOrigin().X, expected->GetOrigin().X, 1e-3);
    EXPECT_NEAR(t->GetHeight().Size, expected->GetHeight().Size, 1e-3);
    EXPECT_NEAR(t->GetProportion(), expected->GetProportion(), 1e-4);
    EXPECT_NEAR(t->GetSkew(), expected->GetSkew(), 1e-4);
    EXPECT_LT(AngleGap(t->GetRotation(), expected->GetRotation()), 1e-4);
    EXPECT_EQ(mode->ActiveCoord(), t->GetOrigin());
    // The drag changed something, and undo brings the text back.
    EXPECT_NE(Bytes(mode->GetGrfObject()), placed);
    mode->Undo();
    EXPECT_EQ(Bytes(mode->GetGrfObject()), placed);
}

// The case name becomes part of the test name, so names in the table have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextDrag, ::testing::ValuesIn(DragCases),
                         [](const ::testing::TestParamInfo<TDragCase>& I) { return std::string(I.param.Name); });

// What the drags say of the result, checked on the two that differ most:
// a height drag changes height and proportion, a Shift drag of the start
// keeps the height.
TEST_F(TextWorld, HeightAndLengthDragsChangeWhatTheySay)
{
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    const auto t = Text(mode);
    TDynCoordFArray f = mode->Frame();
    // The pointer goes to 1.5 times the height while the width stays. The text starts with
    // proportion 1, so it ends at 1 / 1.5, about 0.667.
    Drag(mode, Mid(f[0], f[1]), Toward(Mid(f[2], f[3]), Mid(f[0], f[1]), 1.5));
    EXPECT_NEAR(t->GetHeight().Size, 1.5 * TextHeight, 1e-3);
    EXPECT_NEAR(t->GetProportion(), 1 / 1.5, 1e-4);
    Paint(*mode);
    mode->SetMode(etmAlter);
    // The first drag has moved the corners, so the frame is read again after painting; the old
    // points would miss the handles.
    f = mode->Frame();
    const double height = t->GetHeight().Size, proportion = t->GetProportion();
    // Shift at the start doubles the length and keeps the height, so the proportion goes from
    // about 0.667 to 1.333.
    Drag(mode, f[2], Toward(f[3], f[2], 2), true);
    EXPECT_NEAR(t->GetHeight().Size, height, 1e-3);
    EXPECT_NEAR(t->GetProportion(), 2 * proportion, 1e-4);
    Paint(*mode);
    f = mode->Frame();
    // Without Shift the lower edge shrinks to half and the height follows. The proportion
    // therefore stays at the 1.333 left by the drag before.
    Drag(mode, f[3], Toward(f[2], f[3], 0.5), false);
    EXPECT_NEAR(t->GetHeight().Size, height / 2, 1e-3);
    EXPECT_NEAR(t->GetProportion(), 2 * proportion, 1e-4);
}

// A refused release leaves the text as it was and records nothing, and its
// drag is gone: a later release applies nothing.
TEST_F(TextWorld, ARefusedReleaseLeavesNoTransformationBehind)
{
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    const TDynCoordFArray f = mode->Frame();
    const QByteArray placed = Bytes(mode->GetGrfObject());
    const int steps = mode->MemoryIndex();
    Pointer->RefuseRelease = true;
    // Drag includes the release, which is the event being refused here.
    Drag(mode, f[0], Toward(f[2], f[0], 1.5));
    EXPECT_EQ(Bytes(mode->GetGrfObject()), placed);
    EXPECT_EQ(mode->MemoryIndex(), steps);
    EXPECT_EQ(mode->MovingMode(), M::mmNone);
    Pointer->RefuseRelease = false;
    // This release has no press before it. Had the refused drag kept its transformation, the text
    // would now grow by 1.5.
    mode->PointingDeviceUp(Win(), Toward(f[2], f[0], 1.5), false);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), placed);
    // Even a release with nothing to apply records a step, as a plain click does.
    EXPECT_EQ(mode->MemoryIndex(), steps + 1);
}

struct TClickCase
{
    const char* Name;
    TEditTextMode Construction;
    // The undo caption of the recorded step; it is empty where the press grips nothing.
    const char* Caption;
};

void PrintTo(const TClickCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

class TextClick : public TextWorld, public ::testing::WithParamInterface<TClickCase>
{
};

// A press and a release at the same place change nothing but still record
// a step under the hint.
TEST_P(TextClick, RecordsAStepUnderTheHint)
{
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    mode->SetMode(GetParam().Construction);
    const QByteArray placed = Bytes(mode->GetGrfObject());
    const int steps = mode->MemoryIndex();
    // A little over half way from the origin to a corner, so neither the origin nor a handle is
    // gripped.
    const TMapCoordF at = Toward(Text(mode)->GetOrigin(), mode->Frame()[0], 0.55);
    mode->PointingDeviceDown(Win(), at, false);
    mode->PointingDeviceUp(Win(), at, false);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), placed);
    EXPECT_EQ(mode->MemoryIndex(), steps + 1);
    EXPECT_EQ(mode->UndoCaption(), cz(GetParam().Caption));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextClick,
                         ::testing::Values(TClickCase{"Inside", etmBasic, "posunout text"},
                                           TClickCase{"AlterNothing", etmAlter, ""}),
                         [](const ::testing::TestParamInfo<TClickCase>& I) { return std::string(I.param.Name); });

struct TFlatCase
{
    const char* Name;
    TEditTextMode Construction;
    bool Shift;
    int Handle; // grabbed at this handle of the frame
};

void PrintTo(const TFlatCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

class FlatText : public TextWorld, public ::testing::WithParamInterface<TFlatCase>
{
};

// A text that draws no width (proportion 0) has a frame without a lower
// edge: no drag by its handles changes it, and no value goes wrong.
TEST_P(FlatText, NoDragChangesIt)
{
    const TFlatCase& c = GetParam();
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    mode->SetProportion(0);
    mode->SetMode(c.Construction);
    Paint(*mode);
    const TDynCoordFArray f = mode->Frame();
    ASSERT_EQ(f.size(), 5);
    // Makes sure the case is the intended one: the ends of the lower edge coincide, so they give a
    // drag no direction and no length to scale from.
    ASSERT_LT(CoordDistance(f[2], f[3]), 1e-4);
    const QByteArray flat = Bytes(mode->GetGrfObject());
    const TMapCoordF from = FrameHandle(f, c.Handle);
    mode->PointingDeviceDown(Win(), from, c.Shift);
    // Handles 4, 5 and 6 share one spot on such a frame, so the test does not say which drag
    // starts, just that one does. Otherwise the unchanged text below would prove nothing.
    EXPECT_NE(mode->MovingMode(), M::mmNone);
    mode->PointingDeviceMove(Win(), Plus(from, TMapCoordF(7, 9)), c.Shift);
    mode->PointingDeviceUp(Win(), Plus(from, TMapCoordF(7, 9)), c.Shift);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), flat);
    const auto t = Text(mode);
    EXPECT_TRUE(std::isfinite(t->GetOrigin().Y) && std::isfinite(t->GetOrigin().X));
    EXPECT_TRUE(std::isfinite(t->GetHeight().Size));
    EXPECT_TRUE(std::isfinite(t->GetRotation()));
}

INSTANTIATE_TEST_SUITE_P(Cases, FlatText,
                         ::testing::Values(TFlatCase{"End", etmAlter, false, 6}, TFlatCase{"EndShift", etmAlter, true, 6},
                                           TFlatCase{"Corner", etmBasic, false, 6},
                                           TFlatCase{"EdgeHeight", etmBasic, false, 5}),
                         [](const ::testing::TestParamInfo<TFlatCase>& I) { return std::string(I.param.Name); });

// A text that draws no width still moves and turns whole: its height and
// its zero proportion stay.
TEST_F(TextWorld, AFlatTextMovesAndTurnsWhole)
{
    // The trim is off so that the turn of 0.5 rad below is taken as it is.
    SetOptions(false);
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    mode->SetProportion(0);
    Paint(*mode);
    const auto t = Text(mode);
    const TMapCoordF origin = t->GetOrigin();
    Drag(mode, origin, Plus(origin, TMapCoordF(5, -5)));
    EXPECT_NEAR(t->GetOrigin().Y, origin.Y + 5, 1e-4);
    EXPECT_NEAR(t->GetOrigin().X, origin.X - 5, 1e-4);
    // Compared exactly: a move must leave rotation and proportion alone, not merely close to zero.
    EXPECT_EQ(t->GetRotation(), 0.f);
    EXPECT_NEAR(t->GetHeight().Size, TextHeight, 1e-6);
    EXPECT_EQ(t->GetProportion(), 0.f);
    Paint(*mode);
    const TMapCoordF at = t->GetOrigin();
    // The origin has moved, so the point is taken from its new place. 30 along X lies off the flat
    // frame, and the press there turns the text.
    const TMapCoordF out = Plus(at, TMapCoordF(0, 30));
    Drag(mode, out, Turn(at, 0.5).T(out));
    EXPECT_LT(AngleGap(t->GetRotation(), 0.5), 1e-4);
    EXPECT_NEAR(t->GetHeight().Size, TextHeight, 1e-4);
    EXPECT_EQ(t->GetProportion(), 0.f);
}

// During a drag every window repaints once with a moved duplicate in the
// text's place; the text comes back afterwards, also when painting fails.
TEST_F(TextWorld, ADragRepaintsWithAStandInThatAlwaysGoesAgain)
{
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    const IGrfObjectPtr working = mode->GetGrfObject();
    const TMapCoordF origin = Text(mode)->GetOrigin();
    QList<TMapCoordF> seen;
    // The repaint asks the mode for its object, as a window would, so it records the origin of
    // whatever stands in for the text at that moment.
    OnRedrawAll() = [&] { seen << mode->GetGrfObject()->GetOrigin(); };
    mode->PointingDeviceDown(Win(), origin, false);
    mode->PointingDeviceMove(Win(), Plus(origin, TMapCoordF(4, 2)), false);
    // One move causes one repaint, and the press before it caused none.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_NEAR(seen[0].Y, origin.Y + 4, 1e-4);
    EXPECT_NEAR(seen[0].X, origin.X + 2, 1e-4);
    // The same object has to be back, not an equal copy, since others may hold a pointer to it.
    EXPECT_EQ(mode->GetGrfObject(), working);
    EXPECT_EQ(Text(mode)->GetOrigin(), origin);
    OnRedrawAll() = [] { throw std::runtime_error("painting failed"); };
    // The exception must reach the caller, and the checks below show that the text was put back on
    // the way out.
    EXPECT_THROW(mode->PointingDeviceMove(Win(), Plus(origin, TMapCoordF(6, 1)), false), std::runtime_error);
    EXPECT_EQ(mode->GetGrfObject(), working);
    EXPECT_EQ(Text(mode)->GetOrigin(), origin);
    OnRedrawAll() = nullptr;
    mode->PointingDeviceUp(Win(), Plus(origin, TMapCoordF(6, 1)), false);
    // The failed repaint did not end the drag. The shift counts from the press, so the result is 6
    // along Y and not 4 + 6.
    EXPECT_NEAR(Text(mode)->GetOrigin().Y, origin.Y + 6, 1e-4);
}

TEST_F(TextWorld, ASnapWithoutADragMovesTheOrigin)
{
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    const int steps = mode->MemoryIndex();
    const TMapCoordF at(1031.5, 2009.25);
    // With no drag under way a snapped point acts as a new place for the origin, and it records
    // one step at once.
    mode->SnapTo(Win(), at, stClick, TSnapInfo());
    EXPECT_NEAR(Text(mode)->GetOrigin().Y, at.Y, 1e-3);
    EXPECT_NEAR(Text(mode)->GetOrigin().X, at.X, 1e-3);
    EXPECT_EQ(mode->MemoryIndex(), steps + 1);
    EXPECT_EQ(mode->MovingMode(), M::mmNone);
}

} // namespace

} // namespace edittextdragtest
