// The equidistant-line mode: the copies built for each position with and
// without a width, what the new object takes from its source, when bands
// are allowed, the drags of the distance and width handles, the setters
// with their undo steps, clearing, ending with and without the question,
// accepting with the application's refusal, the configuration read back
// with values out of range, and the painting rendered offscreen.
#include "EquidistantWorld.h"
#include "support/ImageWindowCanvas.h"

#include "kernel/display/PaintMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/LineDisplay.h"

#include <QImage>
#include <gtest/gtest.h>
#include <ostream>

namespace equidistantlinetest {

using namespace equidistantworld;

// ---- the copies ------------------------------------------------------------------------------

// One expected element: a line at the signed distance D1 (D1 = D2), or a
// band between D1 and D2; Reversed when it runs against the source.
struct TElm
{
    // The sign gives the side of the source: positive distances lie to its left, negative ones to
    // its right. A band names its outer edge first when it lies beside the source, so {3, 2} is
    // the band reaching from 2 to 3 on the left.
    double D1;
    double D2;
    // Compared for lines only. A band is a closed outline, so the test does not look at the
    // direction it runs in.
    bool Reversed = false;
};

// One row of the BuildCopies table: the inputs of the call, then the elements expected in the
// order they are built, then the number of handle lines expected in each of the two output lists.
struct TBuildCase
{
    const char* Name;
    TEquidistantPosition Position;
    double Distance;
    double Width;
    int Copies;
    QList<TElm> Expected;
    // Moving counts the lines by which the distance can be dragged, and Widening those by which
    // the width can. A position on both sides has one handle line per side, whatever the number of
    // copies.
    int Moving;
    int Widening;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// TBuildCase. With it a failing case is reported by its name instead of by a dump of the bytes of
// the struct.
void PrintTo(const TBuildCase& C, std::ostream* os) { *os << C.Name; }

class BuildCopies : public EquidistantWorld, public ::testing::WithParamInterface<TBuildCase>
{
};

// Calls BuildCopies directly, without a running mode, so a failure here points at the geometry and
// not at the dragging, the memory or the dispatcher.
TEST_P(BuildCopies, GivesTheElementsAndHandlesOfTheTable)
{
    const TBuildCase& c = GetParam();
    TLines moving, widening;
    const auto source = Source();
    const IGrfObjectPtr dest = TOmEquidistantLine::BuildCopies(source, TOmEquidistantLine::SourceLines(source),
                                                               c.Position, c.Distance, c.Width, c.Copies, moving,
                                                               widening);
    ASSERT_TRUE(dest);
    // A width of exactly 0 gives a line object (kind 2), and the nonzero widths of the table give
    // an area object (kind 3). This also holds for LinesCentre, where an object comes back
    // although it has no elements.
    EXPECT_EQ(dest->GetKind(), c.Width == 0 ? 2 : 3);
    const TLines elements = Elements(dest);
    // The count must stop the test when it is wrong, because the loop below uses the element's
    // index to look up its row in Expected.
    ASSERT_EQ(elements.size(), c.Expected.size());
    for (int e = 0; e < elements.size(); ++e) {
        const TElm& x = c.Expected[e];
        // Every vertex lies on one of the element's parallels, measured from
        // the source afresh.
        bool seen1 = false, seen2 = false;
        for (const TMapCoordF& p : elements[e]) {
            const double d = Signed(p);
            const bool on1 = std::fabs(d - x.D1) < 1e-3, on2 = std::fabs(d - x.D2) < 1e-3;
            EXPECT_TRUE(on1 || on2) << "element " << e << " vertex at " << d;
            seen1 |= on1;
            seen2 |= on2;
        }
        // Both parallels must have been met. Without this a band collapsed onto one of its edges
        // would pass, since each of its vertices would still lie on an expected distance. For a
        // line D1 equals D2 and the two flags rise together.
        EXPECT_TRUE(seen1 && seen2) << "element " << e;
        if (x.D1 == x.D2) {
            const TDynCoordFArray& l = elements[e];
            ASSERT_GE(l.size(), 2);
            // The source runs toward growing X, so an element whose first vertex has the greater X
            // runs against it. In the rows for both sides the right-hand lines are expected this
            // way round and the left-hand ones along the source.
            EXPECT_EQ(l.first().X > l.last().X, x.Reversed) << "element " << e;
        }
    }
    EXPECT_EQ(moving.size(), c.Moving);
    EXPECT_EQ(widening.size(), c.Widening);
}

// Lines stand at whole multiples of the distance: 5, 10, 15. Bands also add the width at each
// step, so with distance 2 and width 1 copy n reaches from 3n - 1 to 3n, and the third covers 8 to
// 9. At the centre the distance and the number of copies have no effect: without a width nothing
// is built, though one moving handle remains, and with width 1 a single band spans -0.5 to 0.5.
// For both sides the left and right elements alternate copy by copy. The names become parts of
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, BuildCopies,
    ::testing::Values(
        TBuildCase{"LinesCentre", epCenter, 5, 0, 3, {}, 1, 0},
        TBuildCase{"LinesLeft", epLeft, 5, 0, 3, {{5, 5}, {10, 10}, {15, 15}}, 1, 0},
        TBuildCase{"LinesRight", epRight, 5, 0, 2, {{-5, -5}, {-10, -10}}, 1, 0},
        TBuildCase{"LinesBothRightReversed",
                   epLeftAndRight,
                   4,
                   0,
                   2,
                   {{4, 4}, {-4, -4, true}, {8, 8}, {-8, -8, true}},
                   2,
                   0},
        TBuildCase{"BandCentreIgnoresCopies", epCenter, 2, 1, 3, {{0.5, -0.5}}, 0, 2},
        TBuildCase{"BandsLeft", epLeft, 2, 1, 3, {{3, 2}, {6, 5}, {9, 8}}, 1, 1},
        TBuildCase{"BandsRight", epRight, 2, 1, 3, {{-3, -2}, {-6, -5}, {-9, -8}}, 1, 1},
        TBuildCase{"BandsBothLeftThenRight", epLeftAndRight, 2, 1, 2, {{3, 2}, {-3, -2}, {6, 5}, {-6, -5}}, 2, 2}),
    [](const ::testing::TestParamInfo<TBuildCase>& Info) { return std::string(Info.param.Name); });

TEST_F(EquidistantWorld, TheCopyTakesTheSourcesIdentityAttributesAndDataAndADrawnLine)
{
    auto source = Source();
    source->SetLevel(2);
    source->SetSpecif(3);
    source->SetNumber(41);
    source->SetAppData(cz("StreetNumber"), cz("17"));
    TLineDisplay display = source->GetDisplay();
    // The source is given an undrawn line mode but a width of its own. The copy has to keep the
    // width and yet become visible, so the two settings are checked apart from each other.
    display.LineMode = dmNone;
    display.LineWidth = TMapSize{2.5, muPoint};
    source->SetDisplay(display);
    // Both kinds of result are built from the same source, since the line and the area are
    // different object types and each has to receive the level, the specification, the number and
    // the application data.
    for (const double width : {0.0, 1.0}) {
        TLines moving, widening;
        const IGrfObjectPtr dest = TOmEquidistantLine::BuildCopies(source, TOmEquidistantLine::SourceLines(source),
                                                                   epLeft, 3, width, 1, moving, widening);
        ASSERT_TRUE(dest);
        EXPECT_EQ(dest->GetLayerType(), ltGrf);
        EXPECT_EQ(dest->GetLevel(), 2);
        EXPECT_EQ(dest->GetSpecif(), 3);
        EXPECT_EQ(dest->GetNumber(), 41);
        EXPECT_EQ(dest->GetAppData(cz("StreetNumber")), cz("17"));
        if (width == 0) {
            const auto line = std::dynamic_pointer_cast<IObjLineDisplay>(dest);
            ASSERT_TRUE(line);
            // The mode is not copied: a source with dmNone gives a copy in dmStandard, otherwise
            // the new line would be stored but not seen.
            EXPECT_EQ(line->GetLineMode(), dmStandard);
            EXPECT_DOUBLE_EQ(line->GetLineWidth().Size, 2.5);
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<IObjArea>(dest));
        }
    }
}

TEST_F(EquidistantWorld, AnEllipseOrArcSourceCopiesOnlyItsFirstContourLine)
{
    auto two = NewMapObject<TTwoContours>();
    // The first contour is the line A to B that Signed measures from, and the second lies
    // elsewhere. A copy made from the second one would therefore miss the expected distance of 5
    // below.
    two->Contours = {{A, B}, {TMapCoordF(1060, 1960), TMapCoordF(1060, 2080)}};
    EXPECT_EQ(TOmEquidistantLine::SourceLines(two).size(), 1);
    TLines moving, widening;
    const IGrfObjectPtr dest = TOmEquidistantLine::BuildCopies(two, TOmEquidistantLine::SourceLines(two), epLeft,
                                                               5, 0, 1, moving, widening);
    ASSERT_EQ(Elements(dest).size(), 1);
    // The list needs a name of its own: first() returns a reference into it, and a temporary list
    // in the head of the loop could be gone before the first vertex is read.
    const auto destElements = Elements(dest);
    for (const TMapCoordF& p : destElements.first())
        EXPECT_NEAR(Signed(p), 5, 1e-3);
    // A line with two elements keeps both.
    const auto line = MakeLine({{A, B}, {TMapCoordF(1060, 1960), TMapCoordF(1060, 2080)}});
    EXPECT_EQ(TOmEquidistantLine::SourceLines(line).size(), 2);
}

// ---- bands allowed -------------------------------------------------------------------------------

TEST_F(EquidistantWorld, BandsFollowTheLevelAndTheLineEditMode)
{
    // Level 1 allows areas.
    auto mode = Start(Source(1));
    // Start gives a null pointer when the mode did not come up, so the tests stop here before
    // using it.
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->BandsAllowed());
    mode->SetWidth(2);
    EXPECT_EQ(mode->GetWidth(), 2);
    EXPECT_EQ(mode->DestObject()->GetKind(), 3);
    // Level 2 holds only points and lines: the stored width is forced off.
    mode->SetSourceObject(Source(2));
    // The width of 2 set above is dropped by the change of source alone, with no setter called.
    // The setter is then tried as well, so the level's rule is checked on both ways by which a
    // width could get in.
    EXPECT_FALSE(mode->BandsAllowed());
    EXPECT_EQ(mode->GetWidth(), 0);
    mode->SetWidth(2);
    EXPECT_EQ(mode->GetWidth(), 0);
    EXPECT_EQ(mode->DestObject()->GetKind(), 2);
    // A level the application does not know does not stop bands.
    mode->SetSourceObject(Source(9));
    EXPECT_TRUE(mode->BandsAllowed());
    // The mode has to end before the line edit mode is started, so that the next Start puts a new
    // one above it.
    ASSERT_TRUE(Omd->ModeDeactivate(omEquidistantLine));

    // Over the line edit mode, never bands.
    Omd->ModeActivate(omEditLine, dbaCreate);
    ASSERT_EQ(Omd->ActiveMode(), omEditLine);
    mode = Start(Source(1));
    ASSERT_TRUE(mode);
    // The source is again on level 1, which allowed bands at the start of this test. The refusal
    // can therefore only come from the mode underneath.
    EXPECT_FALSE(mode->BandsAllowed());
    mode->SetWidth(3);
    EXPECT_EQ(mode->GetWidth(), 0);
}

// ---- drags -------------------------------------------------------------------------------------------

struct TDragCase
{
    // A row gives the state before the drag, the press and release as signed distances from the
    // source, what the press must catch, and the state after it. Expected distances are not
    // negative, because the side is carried by the position.
    const char* Name;
    TEquidistantPosition Position;
    double Distance;
    double Width;
    // Signed distances from the source of the press and of the release.
    double From;
    double To;
    TEquidistantAction Grabbed;
    TEquidistantPosition ExpectedPosition;
    double ExpectedDistance;
    double ExpectedWidth;
};

void PrintTo(const TDragCase& C, std::ostream* os) { *os << C.Name; }

class Drags : public EquidistantWorld, public ::testing::WithParamInterface<TDragCase>
{
};

TEST_P(Drags, SetTheValuesOfTheTable)
{
    const TDragCase& c = GetParam();
    auto mode = Start(Source());
    ASSERT_TRUE(mode);
    mode->SetPosition(c.Position);
    mode->SetDistance(c.Distance);
    mode->SetWidth(c.Width);
    // Taken after the three setters, which may have added steps of their own, so that the
    // difference at the end belongs to the drag alone.
    const int steps = mode->MemoryIndex();
    // Asked before the press, so that a wrong result of the drag can be told from a press that
    // caught the wrong handle or none.
    EXPECT_EQ(mode->HitTest(Win(), Beside(c.From)), c.Grabbed);
    Drag(mode, Beside(c.From), Beside(c.To));
    EXPECT_EQ(mode->GetPosition(), c.ExpectedPosition);
    EXPECT_NEAR(mode->GetDistance(), c.ExpectedDistance, 1e-6);
    EXPECT_NEAR(mode->GetWidth(), c.ExpectedWidth, 1e-6);
    EXPECT_EQ(mode->DragAction(), eaNone);
    // A whole drag is one undo step, however many moves it had, and its caption names the value
    // that was dragged.
    ASSERT_EQ(mode->MemoryIndex(), steps + 1);
    EXPECT_EQ(mode->UndoCaption(), c.Grabbed == eaMoving ? cz("změnit odstup") : cz("změnit šířku"));
}

// Moving takes the release as the new distance and its sign as the side: from 5 to -3 turns left
// with 5 into right with 3, and 0.2 is near enough to the source to become the centre with 0. With
// both sides the position stays and only the size counts, so -7 gives 7. A width beside the source
// is what lies beyond the distance: 4.5 - 2 = 2.5, and a release at 1 gives 0, not -1. At the
// centre it is twice the signed release, so 5 gives 10 and -3 gives -6.
INSTANTIATE_TEST_SUITE_P(
    Table, Drags,
    ::testing::Values(
        TDragCase{"CentreToTheLeft", epCenter, 0, 0, 0, 8, eaMoving, epLeft, 8, 0},
        TDragCase{"CentreToTheRight", epCenter, 0, 0, 0, -6, eaMoving, epRight, 6, 0},
        TDragCase{"LeftFurther", epLeft, 5, 0, 5, 9, eaMoving, epLeft, 9, 0},
        TDragCase{"LeftAcrossTheSourceBecomesRight", epLeft, 5, 0, 5, -3, eaMoving, epRight, 3, 0},
        TDragCase{"RightAcrossTheSourceBecomesLeft", epRight, 4, 0, -4, 2, eaMoving, epLeft, 2, 0},
        TDragCase{"BackToTheSourceIsTheCentre", epLeft, 5, 0, 5, 0.2, eaMoving, epCenter, 0, 0},
        TDragCase{"BothSidesFromTheRightHandle", epLeftAndRight, 4, 0, -4, -7, eaMoving, epLeftAndRight, 7, 0},
        TDragCase{"WidthCentreTwiceTheDrag", epCenter, 0, 4, 2, 5, eaWidening, epCenter, 0, 10},
        TDragCase{"WidthCentreNotLimited", epCenter, 0, 4, 2, -3, eaWidening, epCenter, 0, -6},
        TDragCase{"WidthLeft", epLeft, 2, 1, 3, 4.5, eaWidening, epLeft, 2, 2.5},
        TDragCase{"WidthLeftNeverBelowZero", epLeft, 2, 1, 3, 1, eaWidening, epLeft, 2, 0},
        TDragCase{"WidthRight", epRight, 2, 1, -3, -6, eaWidening, epRight, 2, 4},
        TDragCase{"WidthRightNeverBelowZero", epRight, 2, 1, -3, 0, eaWidening, epRight, 2, 0},
        TDragCase{"WidthBothAway", epLeftAndRight, 2, 1, -3, -5, eaWidening, epLeftAndRight, 2, 3},
        TDragCase{"WidthBothSignFlipIsZero", epLeftAndRight, 2, 1, 3, -1, eaWidening, epLeftAndRight, 2, 0}),
    [](const ::testing::TestParamInfo<TDragCase>& Info) { return std::string(Info.param.Name); });

TEST_F(EquidistantWorld, NothingIsGrabbedAwayFromTheHandlesOrWithoutASource)
{
    // A mode can be started with no source. It then has no result object and no handles, and it
    // becomes usable once SetSourceObject is called.
    auto mode = Start(nullptr);
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->DestObject());
    EXPECT_EQ(mode->HitTest(Win(), Beside(0)), eaNone);
    mode->SetSourceObject(Source());
    mode->SetPosition(epLeft);
    mode->SetDistance(20);
    // The copy stands at 20, so a point at 10 is equally far from it and from the source and must
    // catch neither.
    EXPECT_EQ(mode->HitTest(Win(), Beside(10)), eaNone);
    const int steps = mode->MemoryIndex();
    Drag(mode, Beside(10), Beside(14));
    EXPECT_EQ(mode->GetDistance(), 20);
    // A drag that caught nothing must not leave an empty undo step behind.
    EXPECT_EQ(mode->MemoryIndex(), steps);
    // The pointer over a handle shows what it would change.
    mode->PointingDeviceMove(Win(), Beside(20), false);
    EXPECT_EQ(mode->Hint(), cz("změnit odstup"));
    mode->PointingDeviceMove(Win(), Beside(10), false);
    // Moving off the handle has to empty the hint again, or it would go on promising a change that
    // a press would not make.
    EXPECT_EQ(mode->Hint(), QString());
}

// ---- setters, memory, ending ----------------------------------------------------------------------

TEST_F(EquidistantWorld, SettersAreUndoStepsAndUndoingEverythingReturnsToTheStart)
{
    // Five steps are made here, each known by its caption: position, distance, copies, width and
    // clearing. The test then walks back to the start and part of the way forward again.
    auto mode = Start(Source());
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->CanUndo());
    EXPECT_FALSE(mode->CanClear());
    mode->SetPosition(epLeft);
    EXPECT_EQ(mode->UndoCaption(), cz("změnit pozici"));
    // The centre with a distance has nothing to clear yet.
    mode->SetDistance(5);
    EXPECT_EQ(mode->UndoCaption(), cz("změnit odstup"));
    EXPECT_TRUE(mode->CanClear());
    mode->SetNumberOfCopies(2);
    EXPECT_EQ(mode->UndoCaption(), cz("změnit počet kopií"));
    mode->SetWidth(1);
    EXPECT_EQ(mode->UndoCaption(), cz("změnit šířku"));
    EXPECT_EQ(Elements(mode->DestObject()).size(), 2);
    mode->Clear();
    // Clearing is itself a step that can be undone. It puts all values back in one go but keeps
    // the result object, which merely has no elements left.
    EXPECT_EQ(mode->UndoCaption(), cz("vymazat posuny"));
    EXPECT_EQ(mode->GetPosition(), epCenter);
    EXPECT_EQ(mode->GetNumberOfCopies(), 1);
    EXPECT_FALSE(mode->CanClear());
    EXPECT_TRUE(Elements(mode->DestObject()).isEmpty());

    mode->Undo();
    EXPECT_EQ(mode->GetWidth(), 1);
    EXPECT_EQ(mode->RedoCaption(), cz("vymazat posuny"));
    while (mode->CanUndo())
        mode->Undo();
    EXPECT_EQ(mode->GetPosition(), epCenter);
    EXPECT_EQ(mode->GetDistance(), 0);
    EXPECT_EQ(mode->GetWidth(), 0);
    EXPECT_EQ(mode->GetNumberOfCopies(), 1);
    EXPECT_EQ(mode->UndoCaption(), QString());
    // The two steps made again are the position and the distance. The copies are still 1 and the
    // width 0, so the result is a single line at 5 and not the two bands seen before clearing.
    mode->Redo();
    mode->Redo();
    EXPECT_EQ(mode->GetPosition(), epLeft);
    EXPECT_EQ(mode->GetDistance(), 5);
    EXPECT_EQ(Elements(mode->DestObject()).size(), 1);
    // A new step drops what could be redone.
    mode->SetDistance(7);
    // A change made after undoing starts a new branch: the steps for copies, width and clearing
    // can no longer be reached.
    EXPECT_FALSE(mode->CanRedo());
    EXPECT_EQ(mode->RedoCaption(), QString());
}

TEST_F(EquidistantWorld, TheFirstMemoryEntryIsTheLoadedStateWithTheSource)
{
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    const QString section = QStringLiteral("OperatingModes\\TOmEquidistantLine");
    cfg->WriteInteger(section, QStringLiteral("Position"), int(epRight));
    cfg->WriteFloat(section, QStringLiteral("Distance"), 3.5);
    cfg->WriteFloat(section, QStringLiteral("Width"), 0);
    cfg->WriteInteger(section, QStringLiteral("NumberOfCopies"), 4);
    // Built directly instead of through the dispatcher, so that the configuration is certain to be
    // loaded before the source is set. That order makes the loaded values the state to which
    // undoing returns.
    TOmEquidistantLine mode(omEquidistantLine, dbaEquidistant);
    mode.LoadConfiguration(cfg, section);
    mode.SetSourceObject(Source());
    EXPECT_EQ(Elements(mode.DestObject()).size(), 4);
    mode.SetPosition(epLeft);
    mode.Undo();
    // Undoing the only step must lead back to the stored right side, distance 3.5 and four copies,
    // and not to the centre with which an unconfigured mode begins. The elements are rebuilt as
    // well, not just the values.
    EXPECT_EQ(mode.GetPosition(), epRight);
    EXPECT_EQ(mode.GetDistance(), 3.5);
    EXPECT_EQ(mode.GetNumberOfCopies(), 4);
    EXPECT_EQ(Elements(mode.DestObject()).size(), 4);

    // Saved and read back.
    const IMapCfgStoragePtr other = TMapCfgStorage::Create();
    // Saved after the undo, so it is the restored values that are written. The second mode reads
    // them without having a source.
    mode.SaveConfiguration(other, section);
    TOmEquidistantLine again(omEquidistantLine, dbaEquidistant);
    again.LoadConfiguration(other, section);
    EXPECT_EQ(again.GetPosition(), epRight);
    EXPECT_EQ(again.GetDistance(), 3.5);
    EXPECT_EQ(again.GetNumberOfCopies(), 4);
}

struct TCfgCase
{
    const char* Name;
    // Kept as a plain integer, because the rows also hold numbers that are no value of the
    // enumeration.
    int Position;
    int Copies;
    TEquidistantPosition ExpectedPosition;
    int ExpectedCopies;
};

void PrintTo(const TCfgCase& C, std::ostream* os) { *os << C.Name; }

class StoredValues : public ::testing::TestWithParam<TCfgCase>
{
};

// Each value is judged by itself: a position of 4 falls back to the centre while the 2 copies
// stored beside it are kept, and 11 copies fall back to 1 while the right side is kept.
TEST_P(StoredValues, OutOfRangeReadAsTheDefault)
{
    const TCfgCase& c = GetParam();
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    cfg->WriteInteger(QStringLiteral("S"), QStringLiteral("Position"), c.Position);
    cfg->WriteInteger(QStringLiteral("S"), QStringLiteral("NumberOfCopies"), c.Copies);
    TOmEquidistantLine mode(omEquidistantLine, dbaEquidistant);
    mode.LoadConfiguration(cfg, QStringLiteral("S"));
    EXPECT_EQ(mode.GetPosition(), c.ExpectedPosition);
    EXPECT_EQ(mode.GetNumberOfCopies(), c.ExpectedCopies);
}

// Positions are accepted from 0 to 3 and copies from 1 to 10. A value outside is replaced by the
// default and not moved to the nearest limit, so 11 copies become 1 and not 10.
INSTANTIATE_TEST_SUITE_P(Table, StoredValues,
                         ::testing::Values(TCfgCase{"InRange", 3, 10, epLeftAndRight, 10},
                                           TCfgCase{"PositionTooBig", 4, 2, epCenter, 2},
                                           TCfgCase{"PositionNegative", -1, 2, epCenter, 2},
                                           TCfgCase{"NoCopies", 1, 0, epLeft, 1},
                                           TCfgCase{"TooManyCopies", 2, 11, epRight, 1},
                                           TCfgCase{"CopiesByteWrap", 2, 257, epRight, 1}),
                         [](const ::testing::TestParamInfo<TCfgCase>& Info) { return std::string(Info.param.Name); });

TEST_F(EquidistantWorld, EndingUnchangedAsksNothingChangedAsksAndTheCallBackRunsEveryTime)
{
    auto mode = Start(Source());
    ASSERT_TRUE(mode);
    // Nothing was changed, so no question appears, but the call-back still runs. Its Ok is false
    // because Accept was not called.
    EXPECT_TRUE(Omd->ModeDeactivate(omEquidistantLine));
    EXPECT_TRUE(Msgs().Texts.isEmpty());
    ASSERT_EQ(Ended.size(), 1);
    EXPECT_FALSE(Ended[0].Ok);
    EXPECT_EQ(Ended[0].Action, dbaEquidistant);

    mode = Start(Source());
    mode->SetPosition(epLeft);
    mode->SetDistance(4);
    // Answering no keeps the mode active and the call-back silent, so the count of endings stays
    // at 1. The changes are still there for the second attempt, which is answered with yes.
    Msgs().Script = {'N'};
    EXPECT_FALSE(Omd->ModeDeactivate(omEquidistantLine));
    EXPECT_EQ(Msgs().Texts, QStringList{TOmEquidistantLine::Question});
    EXPECT_EQ(Omd->ActiveMode(), omEquidistantLine);
    EXPECT_EQ(Ended.size(), 1);
    Msgs().Script = {'Y'};
    EXPECT_TRUE(Omd->ModeDeactivate(omEquidistantLine));
    ASSERT_EQ(Ended.size(), 2);
    // Yes only agrees to ending. The result counts as not accepted, yet the object with its one
    // copy is still handed to the call-back, which has to look at Ok to tell the two apart.
    EXPECT_FALSE(Ended[1].Ok);
    ASSERT_TRUE(Ended[1].Obj);
    EXPECT_EQ(Elements(Ended[1].Obj).size(), 1);
}

TEST_F(EquidistantWorld, AcceptedEndsWithTheObjectAndWithoutAQuestion)
{
    auto mode = Start(Source(), true);
    ASSERT_TRUE(mode);
    mode->SetPosition(epRight);
    mode->SetDistance(3);
    // Accept only marks the result as accepted and leaves the mode running. The deactivation below
    // ends it, and because of that mark it asks nothing although values were changed.
    mode->Accept();
    EXPECT_TRUE(mode->Ok());
    EXPECT_TRUE(App->Calls.contains(QStringLiteral("changes %1 7").arg(int(dbaCreate))));
    EXPECT_TRUE(Omd->ModeDeactivate(omEquidistantLine));
    EXPECT_TRUE(Msgs().Texts.isEmpty());
    ASSERT_EQ(Ended.size(), 1);
    EXPECT_TRUE(Ended[0].Ok);
    // Named for the same reason as in the contour test: the reference from first() must not
    // outlive its list. A distance of 3 on the right side is measured as -3.
    const auto endedElements = Elements(Ended[0].Obj);
    for (const TMapCoordF& p : endedElements.first())
        EXPECT_NEAR(Signed(p), -3, 1e-3);
}

// An application that refuses every change.
class TRefusingApp : public TRecordingApp
{
public:
    bool AcceptChanges(TDBAction, IGrfObject&, QString& LogText) override
    {
        // The angle brackets are there to show that the text reaches the message unchanged and is
        // not taken for markup.
        LogText = cz("Objekt se nevejde do <mapy>");
        return false;
    }
};

TEST_F(EquidistantWorld, ARefusedAcceptShowsTheApplicationsTextAndKeepsTheModeOpen)
{
    auto refusing = std::make_shared<TRefusingApp>();
    // The new application starts without the fixture's registrations, so the section and level 1
    // are set up again before the layer is given this application and the mode is started.
    refusing->RegisterLevelSections({{cz("ZAKL"), cz("Základní"), QString()}});
    refusing->RegisterLevel(App->GetLevel(1));
    Layer->SetApp(refusing);
    auto mode = Start(Source(), true);
    ASSERT_TRUE(mode);
    mode->SetPosition(epLeft);
    mode->SetDistance(3);
    mode->Accept();
    EXPECT_FALSE(mode->Ok());
    EXPECT_EQ(Msgs().Texts, QStringList{cz("Objekt se nevejde do <mapy>")});
    // Without the application's say the result is taken as it is.
    mode->SetAllowAcceptObject(false);
    // The same application would refuse again, so success here means that it was not asked.
    mode->Accept();
    EXPECT_TRUE(mode->Ok());
}

// ---- painting ---------------------------------------------------------------------------------------

// Records the outlines and marks the mode paints, with their colours.
class TMarksCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    using TImageWindowCanvas::DrawLine;
    // Each override notes the call and then passes it on to the base, so one painting can be
    // checked both by its calls and by its pixels.
    void DrawLine(const TDynCoordFArray& Line) override
    {
        Lines << qMakePair(Pen()->Color(), Line);
        TImageWindowCanvas::DrawLine(Line);
    }
    void DrawPolygon(const TDynCoordFArray& Line) override
    {
        Polygons << qMakePair(Pen()->Color(), Line);
        TImageWindowCanvas::DrawPolygon(Line);
    }
    void DrawPoint(const TMapCoordF& Pos, uint32_t Color, TPointType PointType, TPointSize PointSize, int DX,
                   int DY) override
    {
        // The pixel offsets DX and DY are passed on to the base but not kept, so the marks are
        // compared by their map position alone.
        Points << TMark{Pos, Color, PointType, PointSize};
        TImageWindowCanvas::DrawPoint(Pos, Color, PointType, PointSize, DX, DY);
    }
    struct TMark
    {
        TMapCoordF Pos;
        uint32_t Color;
        TPointType Type;
        TPointSize Size;
    };
    QList<QPair<uint32_t, TDynCoordFArray>> Lines, Polygons;
    QList<TMark> Points;
};

class EquidistantPaint : public EquidistantWorld
{
public:
    void SetUp() override
    {
        EquidistantWorld::SetUp();
        // The paint manager belongs to the shared Map. It is put aside here and given back in
        // TearDown before the base fixture is taken down, so that other tests do not meet this
        // one's manager.
        FSavedPaint = Map->GetPaint();
        Map->SetPaint(TPaintMgr::Create(nullptr));
    }
    void TearDown() override
    {
        Map->SetPaint(FSavedPaint);
        EquidistantWorld::TearDown();
    }
    QImage Paint(const std::shared_ptr<TOmEquidistantLine>& Mode)
    {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        TMarksCanvas canvas(&image);
        // The canvas takes over the window's projection, so that Pixel, which uses the same
        // projection, finds the place where a map point was painted.
        canvas.Projection()->SetProjection(*Win()->GetProjection());
        canvas.SetBkColor(0xFFFFFFFF);
        Mode->WindowPaint(Win(), canvas);
        // The canvas ends with this method, so its records are copied into the fixture. They
        // replace those of the painting before, and Count and Marks always speak of the latest
        // one.
        Lines = canvas.Lines;
        Polygons = canvas.Polygons;
        Points = canvas.Points;
        return image;
    }
    // The pixel of a map point in the window's view.
    QPoint Pixel(const TMapCoordF& P) const
    {
        return Win()->GetProjection()->TransformR2W(P);
    }

    // The outlines and marks of the last painting.
    QList<QPair<uint32_t, TDynCoordFArray>> Lines, Polygons;
    QList<TMarksCanvas::TMark> Points;
    int Count(const QList<QPair<uint32_t, TDynCoordFArray>>& List, uint32_t Color, const TDynCoordFArray& Coords)
    {
        int n = 0;
        for (const auto& [c, l] : List)
            n += c == Color && l == Coords;
        // The comparison gives 0 or 1 and is added up. The coordinates must be equal throughout,
        // in the same order, so an outline painted in reverse would not count.
        return n;
    }
    int Marks(uint32_t Color, TPointSize Size, const TMapCoordF& At)
    {
        int n = 0;
        for (const TMarksCanvas::TMark& m : Points)
            n += m.Color == Color && m.Size == Size && m.Type == ptFullRect && m.Pos == At;
        return n;
    }

private:
    IPaintMgrPtr FSavedPaint;
};

TEST_F(EquidistantPaint, TheCopiesShowWithBlueOutlinesAndRedVertexMarksWhetherOnTopOrNot)
{
    auto mode = Start(Source());
    ASSERT_TRUE(mode);
    mode->SetPosition(epLeft);
    mode->SetDistance(30);
    mode->SetNumberOfCopies(2);
    const QImage onTop = Paint(mode);
    const TLines elements = Elements(mode->DestObject());
    ASSERT_EQ(elements.size(), 2);
    for (const TDynCoordFArray& e : elements) {
        // Exactly one call each: a missing outline and one painted twice both fail.
        EXPECT_EQ(Count(Lines, TOmEquidistantLine::OutlineColor, e), 1);
        for (const TMapCoordF& p : e)
            EXPECT_EQ(Marks(TOmEquidistantLine::VertexColor, TPointSize(1), p), 1);
        // The first vertex carries a second, larger mark on top of the small one every vertex has,
        // which shows where the element begins.
        EXPECT_EQ(Marks(TOmEquidistantLine::VertexColor, TPointSize(2), e.first()), 1);
    }
    EXPECT_TRUE(Polygons.isEmpty());
    // Marks at the copies, nothing on the source itself.
    EXPECT_NE(onTop.pixelColor(Pixel(elements[0].first())), QColor(Qt::white));
    EXPECT_NE(onTop.pixelColor(Pixel(elements[1].first())), QColor(Qt::white));
    // This point lies on the source itself. It stays white because the mode paints its copies
    // only.
    EXPECT_EQ(onTop.pixelColor(Pixel(Beside(0, 2020))), QColor(Qt::white));
    const QColor mark = onTop.pixelColor(Pixel(elements[0].first()));
    // Red has to stand out clearly over blue at the first vertex, where outline and mark meet, so
    // the mark must be painted after the outline and not under it.
    EXPECT_GT(mark.red(), mark.blue() + 100) << mark.name().toStdString();
    // Another mode above it changes nothing of its picture.
    Omd->ModeActivate(omZoom, dbaNone);
    ASSERT_EQ(Omd->ActiveMode(), omZoom);
    // The whole image is compared, pixel by pixel, with the one painted while the mode was on top.
    EXPECT_EQ(Paint(mode), onTop);
}

TEST_F(EquidistantPaint, ABandIsPaintedAsAClosedOutline)
{
    auto mode = Start(Source());
    ASSERT_TRUE(mode);
    mode->SetPosition(epLeft);
    mode->SetDistance(20);
    mode->SetWidth(20);
    const QImage image = Paint(mode);
    const TLines elements = Elements(mode->DestObject());
    ASSERT_EQ(elements.size(), 1);
    // The band from 20 to 40 must arrive as one polygon. The check of Lines after it makes sure
    // that the same outline is not drawn as an open line too.
    EXPECT_EQ(Count(Polygons, TOmEquidistantLine::OutlineColor, elements[0]), 1);
    EXPECT_EQ(Count(Lines, TOmEquidistantLine::OutlineColor, elements[0]), 0);
    EXPECT_NE(image.pixelColor(Pixel(elements[0].first())), QColor(Qt::white));
}

TEST_F(EquidistantPaint, NothingIsPaintedWithoutASource)
{
    auto mode = Start(nullptr);
    ASSERT_TRUE(mode);
    // Size and format are those used in Paint, since the comparison of two images takes both into
    // account.
    QImage white(200, 200, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    EXPECT_EQ(Paint(mode), white);
}

} // namespace equidistantlinetest
