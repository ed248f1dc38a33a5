// The transformation mode through the real dispatcher: what Assign does with
// objects out of view, the hit tests, cursors and snapping of both ways of
// working, the drags and the transformation they leave, the decomposition,
// the typed values, the three-point match, the undo memory, acceptance and
// the end callback.
#include "GrfTranWorld.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/SnapTypes.h"
#include "kernel/controls/Resources.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace grftranmodetest {

using namespace grftranworld;

// Angles in these tests are in radians, with the mode's captions showing degrees: SetRotation(Pi /
// 2) below is recorded as "otočit o 90 °".
constexpr double Pi = std::numbers::pi;

// ---- Assign ---------------------------------------------------------------------------

struct TAssignCase
{
    // Used both as the printed value of a failing case and as the suffix of the generated test
    // name, so it has to be unique within the suite and made of letters and digits.
    const char* Name;
    // The objects' offset from the window's centre along Y.
    double Offset;
    // Replies scripted for the message box, 'Y' or 'N'. Cases that expect no question leave the
    // queue empty.
    std::deque<char> Answers;
    // Whether the question about moving the objects to the centre of the view must have appeared,
    // and whether the objects end up moved. They are separate because 20000 m moves without
    // asking, and a question answered 'N' moves nothing.
    bool Asked;
    bool Moved;
};

void PrintTo(const TAssignCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class GrfTranAssign : public GrfTranWorld, public testing::WithParamInterface<TAssignCase>
{
};

// Places one object at a given distance from the window's centre and reads what Assign decided:
// leave it, ask, or move it at once. The decision shows in the messages, in the starting
// transformation and in what the mode then allows.
TEST_P(GrfTranAssign, ObjectsOutOfViewComeIntoItFarOnesUnasked)
{
    const TAssignCase& c = GetParam();
    Msgs().Script = c.Answers;
    const TMapCoordF at(Centre.Y + c.Offset, Centre.X);
    const auto mode = Start(Squares({at}));
    ASSERT_TRUE(mode);
    const bool asked = Msgs().Texts.contains(cz("Posunout objekty na střed mapového výřezu?"));
    EXPECT_EQ(asked, c.Asked) << Msgs().Texts.join(QLatin1Char('|')).toStdString();
    TTransformation expected;
    // The expected move cancels the offset: an object at Centre.Y + 5000 answered with 'Y' is
    // moved by (-5000, 0), back to the centre. Without a move the expected transformation stays
    // the identity.
    if (c.Moved)
        expected.Move(-c.Offset, 0);
    // Tran and NullTran must agree right after the start. NullTran is the state that Clear goes
    // back to, so Assign's own move belongs to the baseline and clearing does not send the objects
    // out of view again.
    EXPECT_TRUE(Same(mode->Tran(), expected)) << Text(mode->Tran());
    EXPECT_TRUE(Same(mode->NullTran(), expected));
    // The origin is the first object's, where the objects now are.
    EXPECT_NEAR(mode->GetOrigin().Y, expected.T(at).Y, 1e-9);
    EXPECT_NEAR(mode->GetOrigin().X, expected.T(at).X, 1e-9);
    // The memory starts with one entry, the initial state, so a count of 1 means nothing to undo.
    // Elsewhere in these tests the number of recorded steps is the count less one.
    EXPECT_EQ(mode->MemoryCount(), 1);
    EXPECT_FALSE(mode->CanUndo());
    // A move made by Assign already counts as a change to accept.
    EXPECT_EQ(mode->CanAccept(), c.Moved);
    // After a move made by Assign, CanAccept is true while CanClear is still false: the objects
    // differ from their stored position, but not from the baseline NullTran.
    EXPECT_FALSE(mode->CanClear());
}

// The offsets bracket two limits. Between 50 and 200 the object stops overlapping the view and the
// question starts to appear; between 5000 and 20000 the question gives way to a move without
// asking.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrfTranAssign,
    testing::Values(TAssignCase{"FarAwayMovedUnasked", 20000, {}, false, true},
                    TAssignCase{"NearAskedAndMoved", 5000, {'Y'}, true, true},
                    TAssignCase{"NearAskedAndLeft", 5000, {'N'}, true, false},
                    TAssignCase{"OverlappingStays", 50, {}, false, false},
                    TAssignCase{"JustOutsideAsked", 200, {'N'}, true, false}),
    [](const testing::TestParamInfo<TAssignCase>& I) { return std::string(I.param.Name); });

// Uses the 20000 m offset that is moved unasked when a window is active, so the null
// transformation here comes from the absent window and not from the distance.
TEST_F(GrfTranAssign, WithoutAnActiveWindowNothingIsBroughtIntoView)
{
    Gui->Windows->HasActive = false;
    const auto mode = Start(Squares({TMapCoordF(Centre.Y + 20000, Centre.X)}));
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->Tran().IsNull());
}

TEST_F(GrfTranAssign, AboveTheDrawingLimitTheOriginStartsAtTheFramesCentre)
{
    // Set before the start, with three objects against a limit of two. Below the limit the origin
    // would be the first object's, (1010, 2010); above it the centre of the frame is taken: (1005
    // + 1035) / 2 = 1020 and (2005 + 2025) / 2 = 2015.
    Cfg->SetMaxDrawEditedCount(2);
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->AboveDrawLimit());
    EXPECT_NEAR(mode->GetOrigin().Y, 1020, 1e-9);
    EXPECT_NEAR(mode->GetOrigin().X, 2015, 1e-9);
    // Nothing snaps to the objects: not even to the frame's corner.
    EXPECT_TRUE(mode->SnapToObjects(Win(), TMapCoordF(1006, 2006), false).IsNull());
}

// ---- hit tests and cursors -------------------------------------------------------------

struct THitCase
{
    const char* Name;
    // The way of working: gtMove drags the frame and its handles, gtMatch places pairs of points.
    // The same place on the map gives different hits in the two.
    TGrfTranMode Way;
    TMapCoordF At;
    // Shift turns the handles from stretching to skewing or scaling and makes the rotation origin
    // available for dragging.
    bool Shift;
    // In match mode: whether s1 is placed first.
    bool Placed;
    TMDMovingMode Mode;
    // For frame handles, a number from 0 to 7 going round the frame: even for corners, odd for
    // edge middles, so (1005, 2005) is 0, (1020, 2005) is 1, (1035, 2005) is 2 and (1005, 2015) is
    // 7. In match mode it is the point's place in the sequence, 1 for s1 and 2 for r1. It is -1
    // where neither applies.
    int Index;
    const char* Hint;
    // Resource name of the cursor; null stands for the default cursor, expected where the pointer
    // can start nothing.
    const char* Cursor;
};

void PrintTo(const THitCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class GrfTranHit : public GrfTranWorld, public testing::WithParamInterface<THitCase>
{
};

// The frame runs from (1005, 2005) to (1035, 2025), the origin is at
// (1010, 2010), the tolerance is 5 m.
TEST_P(GrfTranHit, PointerOverThePlaceGivesTheDragHintAndCursor)
{
    const THitCase& c = GetParam();
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    if (c.Way == gtMatch) {
        mode->SetMode(gtMatch);
        // s1 placed on the objects: the next point is r1, anywhere.
        if (c.Placed)
            Click(mode, TMapCoordF(1020, 2010));
    }
    // The hit test is asked directly first, then the same position goes through a pointer move
    // with no button pressed. Both must give the same hint, which ties what the user is shown to
    // what a press at that place would begin.
    const TOmGrfTran::THit hit = mode->HitTest(Win(), c.At, c.Shift);
    EXPECT_EQ(hit.Mode, c.Mode);
    EXPECT_EQ(hit.Index, c.Index);
    EXPECT_EQ(hit.Hint, cz(c.Hint));
    mode->PointingDeviceMove(Win(), c.At, c.Shift);
    EXPECT_EQ(mode->Hint(), cz(c.Hint));
    EXPECT_EQ(Cursors->Cursor, c.Cursor ? MapCursor(QString::fromLatin1(c.Cursor)) : crDefault);
}

// Handles win over the inside of the frame: (1034, 2015) lies inside, yet 1 m from an edge middle,
// so it stretches. The tolerance also reaches outward: (1037, 2023) is outside the frame but about
// 2.8 m from corner (1035, 2025). Among the moves, the cursor tells whether the grabbed point
// would snap: CUR_CROSSSELECT near a candidate, CUR_CROSSMOVE at (1010, 2010), which is about 7 m
// from the nearest corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrfTranHit,
    testing::Values(
        THitCase{"Corner0", gtMove, TMapCoordF(1005, 2005), false, false, TMDMovingMode::mmDiamond, 0, "natáhnout",
                 "CUR_TRANNESW"},
        THitCase{"CornerOutsideWithinTolerance", gtMove, TMapCoordF(1037, 2023), false, false, TMDMovingMode::mmDiamond, 4,
                 "natáhnout", "CUR_TRANNESW"},
        THitCase{"EdgeMiddle0", gtMove, TMapCoordF(1020, 2006), false, false, TMDMovingMode::mmDiamond, 1, "natáhnout",
                 "CUR_TRANNS"},
        THitCase{"EdgeMiddle1", gtMove, TMapCoordF(1034, 2015), false, false, TMDMovingMode::mmDiamond, 3, "natáhnout",
                 "CUR_TRANWE"},
        THitCase{"Corner1Skews", gtMove, TMapCoordF(1035, 2005), true, false, TMDMovingMode::mmAlter, 2, "zkosit",
                 "CUR_TRANNWSE"},
        THitCase{"EdgeMiddle0Skews", gtMove, TMapCoordF(1020, 2005), true, false, TMDMovingMode::mmAlter, 1, "zkosit",
                 "CUR_SLOPEWE"},
        THitCase{"EdgeMiddle3Skews", gtMove, TMapCoordF(1005, 2015), true, false, TMDMovingMode::mmAlter, 7, "zkosit",
                 "CUR_SLOPENS"},
        THitCase{"OriginWithShift", gtMove, TMapCoordF(1011, 2010), true, false, TMDMovingMode::mmOrigin, -1,
                 "posunout střed rotace", "CUR_CROSSSELECT"},
        THitCase{"OriginWithoutShiftMoves", gtMove, TMapCoordF(1010, 2010), false, false, TMDMovingMode::mmMove, -1,
                 "posunout", "CUR_CROSSMOVE"},
        THitCase{"InsideNearAVertexSnaps", gtMove, TMapCoordF(1024, 2016), false, false, TMDMovingMode::mmMove, -1,
                 "posunout", "CUR_CROSSSELECT"},
        THitCase{"OutsideRotates", gtMove, TMapCoordF(1070, 2070), false, false, TMDMovingMode::mmRotate, -1, "otočit",
                 "CUR_CROSSROT"},
        THitCase{"MatchFirstPointInside", gtMatch, TMapCoordF(1020, 2010), false, false, TMDMovingMode::mmMatchCreate, 1,
                 "první bod na obrázku", "CUR_CROSS"},
        THitCase{"MatchFirstPointOutsideRefused", gtMatch, TMapCoordF(1070, 2070), false, false, TMDMovingMode::mmNone,
                 -1, "", nullptr},
        THitCase{"MatchMapPointAnywhere", gtMatch, TMapCoordF(1070, 2070), false, true, TMDMovingMode::mmMatchCreate, 2,
                 "první bod na napě", "CUR_CROSS"},
        THitCase{"MatchPlacedPointMoves", gtMatch, TMapCoordF(1021, 2011), false, true, TMDMovingMode::mmMatchMove, 1,
                 "posunout první bod na obrázku", "CUR_CROSSMOVE"}),
    [](const testing::TestParamInfo<THitCase>& I) { return std::string(I.param.Name); });

// ---- snapping ---------------------------------------------------------------------------

struct TSnapCase
{
    const char* Name;
    TMapCoordF At;
    // The null point means that no candidate lies within the tolerance.
    TMapCoordF Snapped;
};

void PrintTo(const TSnapCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class GrfTranSnap : public GrfTranWorld, public testing::WithParamInterface<TSnapCase>
{
};

// Checks both forms of the answer when nothing is near. With false as the last argument the caller
// gets a null point and can tell that nothing snapped; with true it gets its own point back and
// can use the result without a check.
TEST_P(GrfTranSnap, NearestCandidateWithinToleranceEarlierWinsATie)
{
    const TSnapCase& c = GetParam();
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    const TMapCoordF got = mode->SnapToObjects(Win(), c.At, false);
    EXPECT_NEAR(got.Y, c.Snapped.Y, 1e-9);
    EXPECT_NEAR(got.X, c.Snapped.X, 1e-9);
    const TMapCoordF init = mode->SnapToObjects(Win(), c.At, true);
    const TMapCoordF want = c.Snapped.IsNull() ? c.At : c.Snapped;
    EXPECT_NEAR(init.Y, want.Y, 1e-9);
    EXPECT_NEAR(init.X, want.X, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfTranSnap,
    testing::Values(TSnapCase{"FrameCorner", TMapCoordF(1034, 2024), TMapCoordF(1035, 2025)},
                    TSnapCase{"EdgeMiddle", TMapCoordF(1020, 2007), TMapCoordF(1020, 2005)},
                    TSnapCase{"CentreBeforeAnEquallyNearVertex", TMapCoordF(1017.5, 2015), TMapCoordF(1020, 2015)},
                    TSnapCase{"ContourVertex", TMapCoordF(1014, 2016), TMapCoordF(1015, 2015)},
                    TSnapCase{"NothingNear", TMapCoordF(1070, 2070), TMapCoordF()}),
    [](const testing::TestParamInfo<TSnapCase>& I) { return std::string(I.param.Name); });

// Snapping has to use the objects as they are shown, not as they are stored. The last check asks
// near the corner's old place, where the moved frame, now starting at (1035, 2045), has nothing
// within reach.
TEST_F(GrfTranSnap, CandidatesFollowTheTransformation)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetOrigin(TMapCoordF(1040, 2050));
    // Everything moved by (30, 40): the corner (1005, 2005) is now at
    // (1035, 2045).
    const TMapCoordF got = mode->SnapToObjects(Win(), TMapCoordF(1036, 2044), false);
    EXPECT_NEAR(got.Y, 1035, 1e-9);
    EXPECT_NEAR(got.X, 2045, 1e-9);
    EXPECT_TRUE(mode->SnapToObjects(Win(), TMapCoordF(1006, 2006), false).IsNull());
}

// ---- drags ------------------------------------------------------------------------------

struct TDragCase
{
    const char* Name;
    // The setting that pulls a stretch close to natural size to exactly 1. The same 1 m drag
    // appears in the cases with it off and on.
    bool Trim;
    TMapCoordF From;
    TMapCoordF To;
    bool Shift;
    // A function, because a transformation is built by calling methods on it and cannot be written
    // as a plain initialiser inside the case list. It is called in the test body.
    std::function<TTransformation()> Expected;
    const char* Caption;
    // The expected lock after the drag. It comes out true where the width and height factors are
    // equal and false where the drag made them differ.
    bool LockAspect;
};

void PrintTo(const TDragCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class GrfTranDrag : public GrfTranWorld, public testing::WithParamInterface<TDragCase>
{
};

// Makes one complete drag and compares the resulting transformation with one composed
// independently. The memory count of 2 is the initial state plus one step, so the intermediate
// pointer moves must not be recorded.
TEST_P(GrfTranDrag, ReleaseAddsTheDragToTheTransformationAsOneStep)
{
    const TDragCase& c = GetParam();
    Trimmed->Trim = c.Trim;
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    Drag(mode, c.From, c.To, c.Shift);
    const TTransformation want = c.Expected();
    // A turn is read back at single precision.
    EXPECT_TRUE(Same(mode->Tran(), want, 1e-3)) << Text(mode->Tran()) << " / " << Text(want);
    EXPECT_EQ(mode->UndoCaption(), cz(c.Caption));
    EXPECT_EQ(mode->MemoryCount(), 2);
    EXPECT_EQ(mode->GetLockAspect(), c.LockAspect);
    EXPECT_EQ(mode->MovingMode(), TMDMovingMode::mmNone);
    // The objects themselves are never touched.
    EXPECT_EQ(Ended.Calls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfTranDrag,
    testing::Values(
        TDragCase{"Move", false, TMapCoordF(1012, 2010), TMapCoordF(1022, 2030), false,
                  [] {
                      // The start (1012, 2010) is more than 5 m from the frame's corners, edge
                      // middles and centre, so the whole difference between the two points, (10,
                      // 20), becomes the move.
                      TTransformation t;
                      t.Move(10, 20);
                      return t;
                  },
                  "posunout", true},
        TDragCase{"StretchEdgeAlongY", false, TMapCoordF(1035, 2015), TMapCoordF(1065, 2015), false,
                  [] {
                      TTransformation t;
                      // The middle of the opposite edge stays fixed. The width measured from it
                      // grows from 1035 - 1005 = 30 to 1065 - 1005 = 60, a factor of 2 along Y,
                      // with X unchanged.
                      t.Zoom(TMapCoordF(1005, 2015), 2, 1);
                      return t;
                  },
                  "natáhnout", false},
        TDragCase{"StretchEdgeAlongX", false, TMapCoordF(1020, 2005), TMapCoordF(1020, 1995), false,
                  [] {
                      TTransformation t;
                      // Dragging the edge from 2005 to 1995 while 2025 stays fixed takes the
                      // height from 20 to 30, a factor of 1.5.
                      t.Zoom(TMapCoordF(1020, 2025), 1, 1.5);
                      return t;
                  },
                  "natáhnout", false},
        TDragCase{"StretchNearNaturalSizeUntrimmed", false, TMapCoordF(1035, 2015), TMapCoordF(1036, 2015), false,
                  [] {
                      TTransformation t;
                      // A drag of 1 m makes the width 31 instead of 30. Untrimmed, that factor of
                      // about 1.033 is kept and the aspect lock is lost; the next case repeats the
                      // drag trimmed and gets the identity with the lock kept.
                      t.Zoom(TMapCoordF(1005, 2015), 31.0 / 30, 1);
                      return t;
                  },
                  "natáhnout", false},
        TDragCase{"StretchNearNaturalSizeTrimmed", true, TMapCoordF(1035, 2015), TMapCoordF(1036, 2015), false,
                  [] { return TTransformation(); }, "natáhnout", true},
        TDragCase{"StretchCornerKeepsProportions", false, TMapCoordF(1035, 2025), TMapCoordF(1065, 2035), false,
                  [] {
                      TTransformation t;
                      // The pointer alone would ask for 60 / 30 = 2 along Y but 30 / 20 = 1.5
                      // along X. A corner keeps the proportions, so 2 is used for both, about the
                      // opposite corner.
                      t.Zoom(TMapCoordF(1005, 2005), 2, 2);
                      return t;
                  },
                  "natáhnout", true},
        TDragCase{"SkewByEdge", false, TMapCoordF(1020, 2005), TMapCoordF(1026, 2005), true,
                  [] {
                      TTransformation t;
                      // The edge slides 6 m along Y at a distance of 20 m from the fixed opposite
                      // edge, hence 6 / 20 = 0.3. The sign is negative because the dragged edge
                      // lies on the side of the lower X.
                      t.Skew(TMapCoordF(1020, 2025), -0.3);
                      return t;
                  },
                  "zkosit", true},
        TDragCase{"ScaleByCornerAboutTheOrigin", false, TMapCoordF(1035, 2025), TMapCoordF(1060, 2040), true,
                  [] {
                      TTransformation t;
                      // With Shift a corner scales about the rotation origin instead of the
                      // opposite corner. Its offset from (1010, 2010) goes from (25, 15) to (50,
                      // 30), which is exactly twice.
                      t.Zoom(TMapCoordF(1010, 2010), 2, 2);
                      return t;
                  },
                  "zkosit", true},
        TDragCase{"RotateAboutTheOrigin", false, TMapCoordF(1070, 2010), TMapCoordF(1010 + 60 * std::cos(Pi / 6),
                                                                                   2010 - 60 * std::sin(Pi / 6)),
                  false,
                  [] {
                      TTransformation t;
                      // Both ends of the drag lie 60 m from the origin, so just the angle changes.
                      // A positive angle carries a point on the +Y side towards lower X, which is
                      // why the target subtracts the sine.
                      t.Rotation(TMapCoordF(1010, 2010), Pi / 6);
                      return t;
                  },
                  "otočit", true}),
    [](const testing::TestParamInfo<TDragCase>& I) { return std::string(I.param.Name); });

// Moving the origin with Shift is a step of its own in the memory although it leaves the
// transformation null. Undo and redo therefore have to restore the origin's step and the turn's
// step separately, each under its own caption.
TEST_F(GrfTranDrag, RotationAboutAMovedOriginTurnsAboutTheNewOne)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    // The origin dragged onto the frame's centre, where it snaps.
    Drag(mode, TMapCoordF(1010, 2010), TMapCoordF(1019, 2014), true);
    EXPECT_NEAR(mode->GetOrigin().Y, 1020, 1e-9);
    EXPECT_NEAR(mode->GetOrigin().X, 2015, 1e-9);
    EXPECT_TRUE(mode->Tran().IsNull());
    EXPECT_EQ(mode->UndoCaption(), cz("posunout střed rotace"));
    const TMapCoordF o(1020, 2015), a(1080, 2015);
    TTransformation turn;
    turn.Rotation(o, Pi / 2);
    // The target is computed with the expected turn itself: (1080, 2015) is 60 m from the new
    // origin and goes to (1020, 1955). The start lies outside the frame, so the drag rotates.
    Drag(mode, a, turn.T(a));
    EXPECT_TRUE(Same(mode->Tran(), turn, 1e-3)) << Text(mode->Tran());
    EXPECT_NEAR(mode->GetRotation(), Pi / 2, 1e-6);
    EXPECT_EQ(mode->UndoCaption(), cz("otočit"));
    mode->Undo();
    EXPECT_EQ(mode->UndoCaption(), cz("posunout střed rotace"));
    EXPECT_EQ(mode->RedoCaption(), cz("otočit"));
    EXPECT_TRUE(mode->Tran().IsNull());
    mode->Redo();
    EXPECT_TRUE(Same(mode->Tran(), turn, 1e-3));
}

TEST_F(GrfTranDrag, DuringTheDragOnlyTheShownTransformationChanges)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    // Press, move and release are sent one by one so that the state can be read in the middle of
    // the drag. Until the release Tran and the memory must stay as they were, otherwise an
    // unfinished drag could be accepted or undone.
    mode->PointingDeviceDown(Win(), TMapCoordF(1020, 2010), false);
    mode->PointingDeviceMove(Win(), TMapCoordF(1040, 2010), false);
    EXPECT_EQ(mode->MovingMode(), TMDMovingMode::mmMove);
    EXPECT_TRUE(mode->Tran().IsNull());
    EXPECT_EQ(mode->MemoryCount(), 1);
    mode->PointingDeviceUp(Win(), TMapCoordF(1040, 2010), false);
    TTransformation move;
    move.Move(20, 0);
    EXPECT_TRUE(Same(mode->Tran(), move));
}

TEST_F(GrfTranDrag, LockAspectFollowsTheFactorsAfterEachDrag)
{
    Trimmed->Trim = true;
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    // The width goes from 30 to 60, so the factors are 2 and 1 and the lock drops. The second drag
    // leaves the edge at 1036, a width of 31; trimming makes the factor exactly 1, and with equal
    // factors the lock returns by itself.
    Drag(mode, TMapCoordF(1035, 2015), TMapCoordF(1065, 2015));
    EXPECT_FALSE(mode->GetLockAspect());
    EXPECT_NEAR(mode->GetZoomY(), 2, 1e-9);
    // Back to the natural width, where the trimmed stretch snaps.
    Drag(mode, TMapCoordF(1065, 2015), TMapCoordF(1036, 2015));
    EXPECT_NEAR(mode->GetZoomY(), 1, 1e-9);
    EXPECT_TRUE(mode->GetLockAspect());
}

// ---- decomposition ------------------------------------------------------------------------

struct TPartsCase
{
    const char* Name;
    // Angle of the objects' own frame against the map axes. Zoom and skew are meant along the
    // frame's axes, so the decomposition needs this angle to separate them from the rotation.
    double FrameAngle;
    double Rotation;
    double Skew;
    double ZoomY;
    double ZoomX;
};

void PrintTo(const TPartsCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class GrfTranDecompose : public testing::TestWithParam<TPartsCase>
{
};

// Composes a transformation from known parts and expects the same parts back. The order is part of
// the contract: turn the frame onto the axes, zoom, skew, then turn by the rotation plus the frame
// angle. With Pi / 6 and no other part, the two turns cancel to the identity.
TEST_P(GrfTranDecompose, PartsComeBackFromTheComposedTransformation)
{
    const TPartsCase& c = GetParam();
    // Built in the frame's own axes about some point, then moved away.
    const TMapCoordF p(-740123.5, -1045678.25);
    TTransformation t;
    t.Rotation(p, -c.FrameAngle);
    t.Zoom(p, c.ZoomY, c.ZoomX);
    t.Skew(p, c.Skew);
    t.Rotation(p, c.Rotation + c.FrameAngle);
    // The translation must not show up in the parts, which have no field for it.
    t.Move(123.25, -456.5);
    const TOmGrfTran::TParts parts = TOmGrfTran::Decompose(t, c.FrameAngle);
    EXPECT_NEAR(parts.Rotation, c.Rotation, 1e-9);
    EXPECT_NEAR(parts.Skew, c.Skew, 1e-9);
    EXPECT_NEAR(parts.ZoomY, c.ZoomY, 1e-9);
    EXPECT_NEAR(parts.ZoomX, c.ZoomX, 1e-9);
}

// The rotation of 4 radians is more than half a turn and must come back as 4, not as the
// equivalent negative angle of about -2.28. The combined cases use unequal zooms with a skew,
// where a wrong order of the parts would show.
INSTANTIATE_TEST_SUITE_P(Cases, GrfTranDecompose,
                         testing::Values(TPartsCase{"Identity", 0, 0, 0, 1, 1},
                                         TPartsCase{"IdentityInTurnedFrame", Pi / 6, 0, 0, 1, 1},
                                         TPartsCase{"Rotation", 0, 0.7, 0, 1, 1},
                                         TPartsCase{"RotationInTurnedFrame", Pi / 6, 0.7, 0, 1, 1},
                                         TPartsCase{"Skew", 0, 0, 0.25, 1, 1},
                                         TPartsCase{"SkewInTurnedFrame", Pi / 6, 0, 0.25, 1, 1},
                                         TPartsCase{"Zooms", 0, 0, 0, 2, 0.5},
                                         TPartsCase{"ZoomsInTurnedFrame", Pi / 6, 0, 0, 2, 0.5},
                                         TPartsCase{"AllAtOnce", 0, 4, -0.4, 1.5, 3},
                                         TPartsCase{"AllAtOnceInTurnedFrame", Pi / 6, 4, -0.4, 1.5, 3}),
                         [](const testing::TestParamInfo<TPartsCase>& I) { return std::string(I.param.Name); });

// ---- typed values ---------------------------------------------------------------------

struct TWriteCase
{
    const char* Name;
    // Whether the aspect lock is on before the write. When on, writing one of the two sizes scales
    // the other by the same factor.
    bool Lock;
    std::function<void(TOmGrfTran&)> Write;
    double ZoomY;
    double ZoomX;
    double Rotation;
    double Skew;
    // Caption of the step the write must record; null when it must record none and leave the
    // transformation untouched.
    const char* Caption;
};

void PrintTo(const TWriteCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class GrfTranWrite : public GrfTranWorld, public testing::WithParamInterface<TWriteCase>
{
};

TEST_P(GrfTranWrite, WriterChangesItsPartAboutTheOriginAsOneStep)
{
    const TWriteCase& c = GetParam();
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    // Setting the lock while both factors are 1 must not add a step, which the next line confirms,
    // so the count checked after the write belongs to the writer alone.
    mode->SetLockAspect(c.Lock);
    ASSERT_EQ(mode->MemoryCount(), 1);
    // Read before the write because it is the fixed point: applying the new transformation to it
    // has to give the same coordinates again.
    const TMapCoordF origin = mode->GetOrigin();
    c.Write(*mode);
    EXPECT_NEAR(mode->GetZoomY(), c.ZoomY, 1e-9);
    EXPECT_NEAR(mode->GetZoomX(), c.ZoomX, 1e-9);
    EXPECT_NEAR(mode->GetRotation(), c.Rotation, 1e-9);
    EXPECT_NEAR(mode->GetSkew(), c.Skew, 1e-9);
    // Every writer but the origin's keeps the origin where it is.
    EXPECT_NEAR(mode->Tran().T(origin).Y, origin.Y, 1e-9);
    EXPECT_NEAR(mode->Tran().T(origin).X, origin.X, 1e-9);
    if (c.Caption) {
        EXPECT_EQ(mode->MemoryCount(), 2);
        EXPECT_EQ(mode->UndoCaption(), cz(c.Caption));
    } else {
        EXPECT_EQ(mode->MemoryCount(), 1);
        EXPECT_TRUE(mode->Tran().IsNull());
    }
}

// Sizes in metres are turned into factors of the 30 by 20 m frame: a width of 45 gives 45 / 30 =
// 1.5, and a height of 10 gives 10 / 20 = 0.5, which the lock passes on to the width. The captions
// name the value as typed, in percent, metres or degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrfTranWrite,
    testing::Values(
        TWriteCase{"ZoomYLockedDoublesBoth", true, [](TOmGrfTran& M) { M.SetZoomY(2); }, 2, 2, 0, 0,
                   "natáhnout do šířky na 200 %"},
        TWriteCase{"ZoomYUnlockedOnlyWidth", false, [](TOmGrfTran& M) { M.SetZoomY(2); }, 2, 1, 0, 0,
                   "natáhnout do šířky na 200 %"},
        TWriteCase{"ZoomXUnlocked", false, [](TOmGrfTran& M) { M.SetZoomX(1.5); }, 1, 1.5, 0, 0,
                   "natáhnout do výšky na 150 %"},
        TWriteCase{"WidthUnlocked", false, [](TOmGrfTran& M) { M.SetWidth(45); }, 1.5, 1, 0, 0,
                   "natáhnout do šířky na 45 m"},
        TWriteCase{"HeightLocked", true, [](TOmGrfTran& M) { M.SetHeight(10); }, 0.5, 0.5, 0, 0,
                   "natáhnout do výšky na 10 m"},
        TWriteCase{"Skew", false, [](TOmGrfTran& M) { M.SetSkew(0.25); }, 1, 1, 0, 0.25, "zešikmit o 25 %"},
        TWriteCase{"Rotation", false, [](TOmGrfTran& M) { M.SetRotation(Pi / 2); }, 1, 1, Pi / 2, 0,
                   "otočit o 90 °"},
        TWriteCase{"LockAspectOnEqualFactorsOnlyStored", false, [](TOmGrfTran& M) { M.SetLockAspect(true); }, 1, 1,
                   0, 0, nullptr}),
    [](const testing::TestParamInfo<TWriteCase>& I) { return std::string(I.param.Name); });

TEST_F(GrfTranWrite, ZeroFactorIsIgnoredWithoutAStep)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetLockAspect(false);
    // Writing 0 is accepted as a step and flattens the width. From then on no factor can restore
    // it, since a width of 0 multiplied by anything stays 0, so the next two writes leave both the
    // memory and the transformation alone.
    mode->SetZoomY(0);
    ASSERT_EQ(mode->MemoryCount(), 2);
    const TTransformation flat = mode->Tran();
    // Now the width is 0: neither a zoom nor a width can stretch it back.
    mode->SetZoomY(1);
    mode->SetWidth(30);
    EXPECT_EQ(mode->MemoryCount(), 2);
    EXPECT_TRUE(Same(mode->Tran(), flat));
}

// Typing an origin moves the objects by the difference, (1110, 2060) - (1010, 2010) = (100, 50),
// instead of just shifting the centre of rotation as the Shift drag does. The active coordinate is
// kept apart and stays at its starting point.
TEST_F(GrfTranWrite, OriginMovesTheObjectsAndKeepsTheActiveCoordinate)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetOrigin(TMapCoordF(1110, 2060));
    TTransformation move;
    move.Move(100, 50);
    EXPECT_TRUE(Same(mode->Tran(), move));
    EXPECT_EQ(mode->GetOrigin(), TMapCoordF(1110, 2060));
    EXPECT_EQ(mode->ActiveCoord(), TMapCoordF(1010, 2010));
    EXPECT_TRUE(mode->UndoCaption().startsWith(cz("posunout na souřadnici [")));
}

// Turning the lock on with factors 2 and 0.5 has to make them equal, so unlike the case with equal
// factors it changes the transformation and records a step. The width's factor is the one that
// survives.
TEST_F(GrfTranWrite, LockAspectWithUnequalFactorsGivesTheHeightTheWidthsFactor)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetLockAspect(false);
    mode->SetZoomY(2);
    mode->SetZoomX(0.5);
    mode->SetLockAspect(true);
    EXPECT_NEAR(mode->GetZoomY(), 2, 1e-9);
    EXPECT_NEAR(mode->GetZoomX(), 2, 1e-9);
    EXPECT_TRUE(mode->GetLockAspect());
    EXPECT_EQ(mode->UndoCaption(), cz("Zachovat poměr stran"));
}

TEST_F(GrfTranWrite, WritersActInTheObjectsTurnedAxes)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetRotation(Pi / 2);
    // Unlocked so that just the width changes; with the lock the height would double as well and
    // the second edge would measure 40 instead of 20.
    mode->SetLockAspect(false);
    mode->SetZoomY(2);
    // The width still doubles along the turned Y axis: the frame's first
    // edge, from corner 0 to corner 1, is twice its length (60 m).
    const auto f = mode->FramePolygon();
    EXPECT_NEAR(CoordDistance(f[0], f[1]), 60, 1e-9);
    EXPECT_NEAR(CoordDistance(f[1], f[2]), 20, 1e-9);
    EXPECT_NEAR(mode->GetRotation(), Pi / 2, 1e-9);
    EXPECT_NEAR(mode->GetWidth(), 60, 1e-9);
    EXPECT_NEAR(mode->GetHeight(), 20, 1e-9);
}

// Two equal mirrors cancel in the transformation but not in the memory: the count of 4 is the
// initial state, the rotation and both mirrors. The small turn of 0.3 makes sure the mirrors also
// cancel on objects that are not parallel to the axes.
TEST_F(GrfTranWrite, MirrorTwiceGivesTheTransformationBackWithTwoSteps)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetRotation(0.3);
    const TTransformation before = mode->Tran();
    mode->MirrorHorz();
    EXPECT_FALSE(Same(mode->Tran(), before, 1e-6));
    EXPECT_EQ(mode->UndoCaption(), cz("převrátit podle vodorovné osy"));
    mode->MirrorHorz();
    EXPECT_TRUE(Same(mode->Tran(), before, 1e-6)) << Text(mode->Tran());
    EXPECT_EQ(mode->MemoryCount(), 4);
    mode->MirrorVert();
    EXPECT_EQ(mode->UndoCaption(), cz("převrátit podle svislé osy"));
    // Both mirrors turn about the origin, which stays where it was.
    EXPECT_NEAR(mode->GetOrigin().Y, 1010, 1e-9);
    EXPECT_NEAR(mode->GetOrigin().X, 2010, 1e-9);
    // Two horizontal mirrors cancel and one vertical remains, so the figure is reversed once and
    // keeps its size. The product is compared, which holds whichever of the two factors carries
    // the minus sign.
    EXPECT_NEAR(mode->GetZoomY() * mode->GetZoomX(), -1, 1e-9);
}

// ---- three-point match ----------------------------------------------------------------------

TEST_F(GrfTranWrite, MatchOfThreePairsIsAppliedAsOneStep)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetMode(gtMatch);
    // The points are given in pairs, first on the objects (s), then on the map (r). The s points
    // form a right angle with sides of 20 m along Y and 12 m along X, the divisors used by the
    // independent calculation below.
    const TMapCoordF s[3] = {TMapCoordF(1010, 2010), TMapCoordF(1030, 2010), TMapCoordF(1010, 2022)};
    const TMapCoordF r[3] = {TMapCoordF(1050, 2050), TMapCoordF(1050, 2090), TMapCoordF(1026, 2050)};
    // An s point outside the frame is refused.
    Click(mode, TMapCoordF(1100, 2100));
    EXPECT_TRUE(mode->MatchPoints()[s1].IsNull());
    for (int k = 0; k < 3; ++k) {
        Click(mode, s[k]);
        Click(mode, r[k]);
    }
    EXPECT_EQ(mode->MatchPoints()[r3], r[2]);
    EXPECT_EQ(mode->UndoCaption(), cz("třetí bod na napě"));
    // The initial state plus six placed points. The click outside the frame was refused and must
    // not have added a step.
    EXPECT_EQ(mode->MemoryCount(), 7);
    // Independently: s1 + a·(s2 − s1) + b·(s3 − s1) goes to r1 + a·(r2 − r1) + b·(r3 − r1).
    const auto affine = [&](const TMapCoordF& P) {
        const double a = (P.Y - s[0].Y) / 20, b = (P.X - s[0].X) / 12;
        return TMapCoordF(r[0].Y + a * (r[1].Y - r[0].Y) + b * (r[2].Y - r[0].Y),
                          r[0].X + a * (r[1].X - r[0].X) + b * (r[2].X - r[0].X));
    };
    // Inside the preview frame: the centre of the source frame, mapped.
    const TMapCoordF inside = affine(TMapCoordF(1020, 2015));
    EXPECT_EQ(mode->HitTest(Win(), inside, false).Mode, TMDMovingMode::mmMatchAccept);
    Click(mode, inside);
    // Two opposite corners of the frame and one point well outside it: the match must hold as a
    // transformation of the whole plane, not just at the points that were clicked.
    for (const TMapCoordF& p : {TMapCoordF(1005, 2005), TMapCoordF(1035, 2025), TMapCoordF(1000, 2100)}) {
        EXPECT_NEAR(mode->Tran().T(p).Y, affine(p).Y, 1e-6);
        EXPECT_NEAR(mode->Tran().T(p).X, affine(p).X, 1e-6);
    }
    EXPECT_EQ(mode->UndoCaption(), cz("sesouhlasit"));
    EXPECT_EQ(mode->GetMode(), gtMove);
    EXPECT_TRUE(mode->MatchPoints()[s1].IsNull());
    EXPECT_TRUE(mode->MatchPoints()[r3].IsNull());
    // Accepting switches back to gtMove and clears the points, so the undo has to bring back the
    // way of working and all placed points, not just the transformation.
    mode->Undo();
    EXPECT_EQ(mode->GetMode(), gtMatch);
    EXPECT_EQ(mode->MatchPoints()[r3], r[2]);
}

TEST_F(GrfTranWrite, CollinearObjectPointsLeaveTheIdentityButAreRecorded)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetMode(gtMatch);
    // The three object points share X = 2010 and span no area, so they determine no
    // transformation. The mode must fall back to the identity; accepting is still recorded, giving
    // the initial state, six points and the match: 8.
    const TMapCoordF s[3] = {TMapCoordF(1010, 2010), TMapCoordF(1020, 2010), TMapCoordF(1030, 2010)};
    const TMapCoordF r[3] = {TMapCoordF(1050, 2050), TMapCoordF(1050, 2090), TMapCoordF(1026, 2050)};
    for (int k = 0; k < 3; ++k) {
        Click(mode, s[k]);
        Click(mode, r[k]);
    }
    // The preview is the frame itself.
    Click(mode, TMapCoordF(1020, 2018));
    EXPECT_TRUE(mode->Tran().IsNull());
    EXPECT_EQ(mode->UndoCaption(), cz("sesouhlasit"));
    EXPECT_EQ(mode->MemoryCount(), 8);
    EXPECT_TRUE(mode->MatchPoints()[s1].IsNull());
    EXPECT_EQ(mode->GetMode(), gtMove);
}

TEST_F(GrfTranWrite, SwitchingTheWayOfWorkingClearsThePointsWithoutAStep)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetMode(gtMatch);
    Click(mode, TMapCoordF(1020, 2010));
    ASSERT_FALSE(mode->MatchPoints()[s1].IsNull());
    // Matching has no active coordinate: the null point.
    EXPECT_TRUE(mode->ActiveCoord().IsNull());
    // Taken after the click, so the step of the placed point is already counted and just the
    // effect of switching is compared.
    const int steps = mode->MemoryCount();
    mode->SetMode(gtMove);
    EXPECT_TRUE(mode->MatchPoints()[s1].IsNull());
    EXPECT_EQ(mode->MemoryCount(), steps);
    EXPECT_EQ(mode->ActiveCoord(), TMapCoordF(1010, 2010));
}

// ---- snapped input ---------------------------------------------------------------------------

TEST_F(GrfTranWrite, SnappedPointMovesTheActiveCoordinateOntoIt)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    // A snapped point acts on the active coordinate: from (1010, 2010) to (1100, 2200) is a move
    // by (90, 190), recorded as one step. Here the active coordinate follows to the new place,
    // while SetOrigin leaves it where it was.
    mode->SnapTo(Win(), TMapCoordF(1100, 2200), stPrecissionInput, TSnapInfo());
    TTransformation move;
    move.Move(90, 190);
    EXPECT_TRUE(Same(mode->Tran(), move));
    EXPECT_EQ(mode->ActiveCoord(), TMapCoordF(1100, 2200));
    EXPECT_EQ(mode->MemoryCount(), 2);
    EXPECT_TRUE(mode->CanSnap().Contains(stGpsInput));
    EXPECT_FALSE(mode->CanSnap().Contains(stGrid));
}

// ---- clear, undo, acceptance and the end ---------------------------------------------------------

TEST_F(GrfTranWrite, ClearRightAfterAssignStillRecordsItsStep)
{
    // Far enough to be moved by Assign without a question, so NullTran is a real move. A Clear
    // that went back to the identity instead of NullTran would be caught here.
    const auto mode = Start(Squares({TMapCoordF(Centre.Y + 20000, Centre.X)}));
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->CanClear());
    // CanClear reports whether there is something to clear, but Clear does not depend on it:
    // called anyway, it records a step with an unchanged transformation. The final count of 4 is
    // the start, this clear, the rotation and the second clear.
    mode->Clear();
    EXPECT_EQ(mode->UndoCaption(), cz("odstranit všechny transformace"));
    EXPECT_TRUE(Same(mode->Tran(), mode->NullTran()));
    mode->SetRotation(1);
    EXPECT_TRUE(mode->CanClear());
    mode->Clear();
    EXPECT_TRUE(Same(mode->Tran(), mode->NullTran()));
    EXPECT_EQ(mode->MemoryCount(), 4);
}

TEST_F(GrfTranWrite, AcceptAsksTheApplicationForEachTransformedCopyAndEndsOnce)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetAllowAcceptObject(true);
    EXPECT_FALSE(mode->CanAccept());
    mode->SetOrigin(TMapCoordF(1011, 2010));
    EXPECT_TRUE(mode->CanAccept());
    App->Calls.clear();
    Omd->Accept();
    // The whole list is compared, so the objects must be asked about in their order, once each,
    // and the mode by itself must not open or close an action of the application.
    EXPECT_EQ(App->Calls, QStringList({QStringLiteral("changes %1 1").arg(int(dbaTran)),
                                       QStringLiteral("changes %1 2").arg(int(dbaTran)),
                                       QStringLiteral("changes %1 3").arg(int(dbaTran))}));
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_EQ(Ended.Calls, 1);
    EXPECT_TRUE(Ended.Ok);
    EXPECT_EQ(Ended.Action, dbaTran);
    // The callback must receive the same transformation the mode holds, here the move by 1 m along
    // Y.
    EXPECT_TRUE(Same(Ended.Tran, mode->Tran()));
}

// A duplicate is a result even when nothing was moved, so CanAccept is true from the start, unlike
// for a plain transformation. The callback then gets a null transformation with Ok set, and the
// application is asked with dbaDuplicate.
TEST_F(GrfTranWrite, DuplicateIsAcceptedWithoutAnyChange)
{
    const auto mode = StartThree(tmDuplicate);
    ASSERT_TRUE(mode);
    mode->SetAllowAcceptObject(true);
    EXPECT_TRUE(mode->CanAccept());
    App->Calls.clear();
    Omd->Accept();
    EXPECT_EQ(App->Calls.count(QStringLiteral("changes %1 1").arg(int(dbaDuplicate))), 1);
    EXPECT_EQ(Ended.Calls, 1);
    EXPECT_TRUE(Ended.Ok);
    EXPECT_TRUE(Ended.Tran.IsNull());
}

// The application refuses the second object.
class TRefusingApp : public TRecordingApp
{
public:
    bool AcceptChanges(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        // The call is recorded before the decision and in the format the tests count, so a refused
        // object shows up in the list as well.
        Calls << QStringLiteral("changes %1 %2").arg(int(Action)).arg(GrfObj.GetIdt().Number);
        if (GrfObj.GetIdt().Number != 2)
            return true;
        LogText = cz("Objekt 2 nelze posunout.");
        return false;
    }
};

TEST_F(GrfTranWrite, RefusalStopsAtTheFirstWithItsWarningAndTheModeGoesOn)
{
    auto refusing = std::make_shared<TRefusingApp>();
    // Put in place before the mode starts, so that the objects are judged by the refusing
    // application when the mode is accepted.
    Layer->SetApp(refusing);
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetAllowAcceptObject(true);
    mode->SetRotation(1);
    Omd->Accept();
    // Object 2 was asked about and refused, so object 3 must not be asked about at all. A refusal
    // also leaves the mode running and does not call the end callback, so the user can correct the
    // transformation and accept again.
    EXPECT_EQ(refusing->Calls.count(QStringLiteral("changes %1 3").arg(int(dbaTran))), 0);
    EXPECT_EQ(refusing->Calls.count(QStringLiteral("changes %1 2").arg(int(dbaTran))), 1);
    EXPECT_TRUE(Msgs().Texts.contains(cz("Objekt 2 nelze posunout.")));
    EXPECT_FALSE(mode->Ok());
    EXPECT_EQ(Omd->ActiveMode(), omGrfTran);
    EXPECT_EQ(Ended.Calls, 0);
    // Ending it now asks; "no" keeps it running, "yes" ends it unaccepted.
    Msgs().Script = {'N'};
    EXPECT_FALSE(Omd->ModeDeactivate(omGrfTran));
    EXPECT_TRUE(Msgs().Texts.contains(cz("Přerušit akci \"Transformace\" ?")));
    Msgs().Script = {'Y'};
    EXPECT_TRUE(Omd->ModeDeactivate(omGrfTran));
    EXPECT_EQ(Ended.Calls, 1);
    EXPECT_FALSE(Ended.Ok);
    // Gives the layer back the application that the fixture set up.
    Layer->SetApp(App);
}

TEST_F(GrfTranWrite, UntouchedModeEndsWithoutAQuestionAndAModeAboveOnlySuspendsIt)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->Active());
    // Another mode started on top takes over without ending this one: the callback stays silent,
    // and when the upper mode is closed this one becomes active again.
    Omd->ModeActivate(omZoom, dbaNone);
    EXPECT_FALSE(mode->Active());
    EXPECT_EQ(Ended.Calls, 0);
    ASSERT_TRUE(Omd->ModeDeactivate(omZoom));
    EXPECT_TRUE(mode->Active());
    // The number of messages before the end; if it is unchanged afterwards, no question was asked.
    // Ending without a change still calls the callback once, with Ok false, so the caller learns
    // of it.
    const int shown = int(Msgs().Texts.size());
    EXPECT_TRUE(Omd->ModeDeactivate(omGrfTran));
    EXPECT_EQ(int(Msgs().Texts.size()), shown);
    EXPECT_EQ(Ended.Calls, 1);
    EXPECT_FALSE(Ended.Ok);
}

} // namespace grftranmodetest
