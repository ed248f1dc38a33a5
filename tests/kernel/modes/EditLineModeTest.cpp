// The line edit mode on the real dispatcher: the hit test with its
// precedence, the position rules of new vertices, the pointer gestures of
// every sub-mode, the operations of the tool bars with their undo captions,
// the split set, acceptance and the street-network correspondence.
#include "EditLineWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArea.h"

#include <cmath>
#include <numbers>
#include <ostream>

namespace editlinemodetest {

using namespace editlineworld;

namespace {

// ---- the hit test ----------------------------------------------------------------------

struct THitCase
{
    // Element and Index count from 0 while the hints count from 1, so element 0 and index 1 belong
    // to a hint naming element 1 and point 2. For a segment Index is its first vertex.
    const char* Name;
    TEditLineMode Sub;
    int Current; // 2: a new element made; 3: everything cleared
    // Puts the second element into the split set before the hit test; the same press then offers
    // to take it out instead of adding it.
    bool SecondInSplit;
    TMapCoordF At;
    TMM Expected;
    int Element; // -1: none recorded
    int Index;
    const char* Hint;
    const char* Cursor; // empty: the default cursor
};

void PrintTo(const THitCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The rows follow the precedence of the test: the current element before the others and, within an
// element, a vertex before a segment. What a hit means depends on the sub-mode, so the same ground
// gives a new vertex in one and nothing to cut in another.
const THitCase HitCases[] = {
    {"BasicVertex", elmBasic, 0, false, {1000, 2038}, TLineMode::mmSelect, 0, 1, "v prvku č. 1 vybrat bod č. 2",
     "CUR_CROSSSELECT"},
    // Two vertices of one element within reach: the higher index wins.
    {"BasicHigherIndex", elmBasic, 0, false, {1000, 2042}, TLineMode::mmSelect, 0, 2,
     "v prvku č. 1 vybrat bod č. 3", "CUR_CROSSSELECT"},
    // Vertices of two elements within reach: the current element wins.
    {"BasicCurrentFirst", elmBasic, 1, false, {1003, 2040}, TLineMode::mmSelect, 1, 1,
     "v prvku č. 2 vybrat bod č. 2", "CUR_CROSSSELECT"},
    {"BasicFirstElement", elmBasic, 0, false, {1003, 2040}, TLineMode::mmSelect, 0, 1,
     "v prvku č. 1 vybrat bod č. 2", "CUR_CROSSSELECT"},
    {"BasicOtherVertex", elmBasic, 0, false, {1006, 2001}, TLineMode::mmSelect, 1, 0,
     "v prvku č. 2 vybrat bod č. 1", "CUR_CROSSSELECT"},
    {"BasicSegment", elmBasic, 0, false, {999, 2020}, TLineMode::mmInsert, 0, 0,
     "v prvku č. 1 vložit bod za bod č. 1", "CUR_CROSSINSERT"},
    {"BasicOtherSegment", elmBasic, 0, false, {1007, 2020}, TLineMode::mmSelectLine, 1, 0,
     "vybrat prvek č. 2 pro editaci", "CUR_CROSSSELECT"},
    {"BasicNothing", elmBasic, 0, false, {1030, 2020}, TLineMode::mmCreate, -1, -1,
     "v prvku č. 1 přidat nový bod č. 5", "CUR_CROSS"},
    {"BasicNewElement", elmBasic, 2, false, {1030, 2020}, TLineMode::mmCreate, -1, -1,
     "v prvku č. 3 přidat nový bod č. 1", "CUR_CROSS"},
    // Cleared: the current element does not exist.
    {"BasicNoElement", elmBasic, 3, false, {1000, 2040}, TLineMode::mmCreate, -1, -1, "v prvku č. 1 přidat první bod",
     "CUR_CROSS"},
    {"CutInner", elmCut, 0, false, {1000, 2039}, TLineMode::mmCutPoint, 0, 1, "rozříznout prvek č. 1 v bodě č. 2",
     "CUR_CUTUP"},
    {"CutEnd", elmCut, 0, false, {1000, 2079}, TLineMode::mmCutNone, 0, 3, "", "CUR_CUTDOWN"},
    {"CutSegment", elmCut, 0, false, {999, 2020}, TLineMode::mmCutLine, 0, 0, "rozříznout prvek č. 1 v úsečce 1-2",
     "CUR_CUTUP"},
    {"CutOther", elmCut, 0, false, {1006, 2041}, TLineMode::mmCutSelect, 1, 1, "vybrat prvek č. 2 pro rozříznutí",
     "CUR_CUTSELECT"},
    {"CutNothing", elmCut, 0, false, {1030, 2020}, TLineMode::mmCutNone, -1, -1, "vybrat prvek pro rozříznutí",
     "CUR_CUTDOWN"},
    {"EraseVertex", elmErase, 0, false, {1000, 2000}, TLineMode::mmErasePoint, 0, 0, "v prvku č. 1 vymazat bod č. 1",
     "CUR_ERASEUP"},
    {"EraseSegment", elmErase, 0, false, {1001, 2060}, TLineMode::mmEraseLine, 0, 2,
     "v prvku č. 1 vymazat úsečku 3-4", "CUR_ERASEUP"},
    {"EraseOther", elmErase, 0, false, {1007, 2060}, TLineMode::mmEraseSelect, 1, 1, "vybrat prvek č. 2 pro mazání",
     "CUR_ERASESELECT"},
    {"EraseNothing", elmErase, 0, false, {1030, 2020}, TLineMode::mmEraseNone, -1, -1, "vybrat prvek pro mazání",
     "CUR_ERASEDOWN"},
    {"PaintEnd", elmPaint, 0, false, {1006, 2079}, TLineMode::mmPaintSelect, 1, 2, "pokračovat v malování prvku č. 2",
     "CUR_PAINTSELECT"},
    // An inner vertex gives nothing; its element's segment does.
    {"PaintInner", elmPaint, 0, false, {1006, 2040}, TLineMode::mmPaintSelectLine, 1, 0, "namalovat od prvku č. 2",
     "CUR_PAINTLINE"},
    {"PaintCurrentSegment", elmPaint, 0, false, {999, 2020}, TLineMode::mmNone, 0, 0, "", ""},
    {"PaintNothing", elmPaint, 0, false, {1030, 2020}, TLineMode::mmPaint, -1, -1, "tažením namalovat nový prvek",
     "CUR_PAINT"},
    {"ShiftVertex", elmEquidistant, 0, false, {1000, 2001}, TLineMode::mmEquidistant, 0, 0,
     "posunout prvek č. 1 equidistantně", "CUR_CROSSLR"},
    // The last vertex gives nothing; the segment before it does.
    {"ShiftLast", elmEquidistant, 0, false, {1000, 2080}, TLineMode::mmEquidistant, 0, 2,
     "posunout prvek č. 1 equidistantně", "CUR_CROSSLR"},
    {"ShiftOther", elmEquidistant, 0, false, {1007, 2020}, TLineMode::mmEquidistantSelect, 1, 0,
     "vybrat prvek č. 2 pro posunutí", "CUR_CROSSSELECT"},
    {"ShiftNothing", elmEquidistant, 0, false, {1030, 2020}, TLineMode::mmNone, -1, -1, "", ""},
    {"SplitCurrentSegment", elmSplit, 0, false, {999, 2020}, TLineMode::mmNone, 0, 0, "", ""},
    {"SplitVertex", elmSplit, 0, false, {1000, 2040}, TLineMode::mmNone, 0, 0, "", ""},
    {"SplitOther", elmSplit, 0, false, {1007, 2020}, TLineMode::mmSplitSelect, 1, 0, "oddělit prvek č. 2",
     "CUR_SELECT"},
    {"SplitOtherIn", elmSplit, 0, true, {1007, 2020}, TLineMode::mmSplitSelect, 1, 0, "neoddělovat prvek č. 2",
     "CUR_SELECT"},
    {"SplitNothing", elmSplit, 0, false, {1030, 2020}, TLineMode::mmSplitNone, -1, -1, "vybrat prvky pro rozdělení",
     ""},
    {"SplitClear", elmSplit, 0, true, {1030, 2020}, TLineMode::mmSplitClear, -1, -1,
     "vyprázdnit výběr prvků pro rozdělění", ""},
};

// LineMode is already a GoogleTest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class LineHit : public LineMode, public ::testing::WithParamInterface<THitCase>
{
};

TEST_P(LineHit, GivesTheMovingModeTheElementTheHintAndTheCursor)
{
    const THitCase& c = GetParam();
    auto mode = LineWith(TwoElements());
    ASSERT_TRUE(mode);
    // Splitting is allowed in all cases so that the rows of the split sub-mode can act; the other
    // rows must not be affected by it.
    mode->SetAllowSplit(true);
    // The split set is read from the object's own data, as indices from 0: "1" is the second
    // element.
    if (c.SecondInSplit)
        mode->GetGrfObject()->SetAppData(QStringLiteral("Split"), QStringLiteral("1"));
    // The current element is chosen by clicking it (or a new one made).
    if (c.Current == 1)
        Click(mode, TMapCoordF(1007, 2020));
    else if (c.Current == 2)
        mode->CreateNewElement();
    else if (c.Current == 3)
        mode->Clear();
    // Guards the set-up. After Clear the index is 0 although there is no element left, which is
    // the state of "BasicNoElement".
    ASSERT_EQ(mode->ElementIndex(), c.Current == 3 ? 0 : c.Current);
    mode->SetMode(c.Sub);
    // Nothing is selected here, so Shift must not change the hit, the element or the hint.
    for (bool shift : {false, true}) {
        const TLineMode::TELHit hit = mode->HitTest(Win(), c.At, shift);
        EXPECT_EQ(hit.Mode, c.Expected) << shift;
        if (c.Element >= 0) {
            EXPECT_EQ(hit.Element, c.Element);
            EXPECT_EQ(hit.Index, c.Index);
        } else
            EXPECT_EQ(hit.Element, -1);
        // The hint describes the latest hit test, so it has to be read after HitTest and before
        // the next one.
        EXPECT_EQ(mode->Hint(), cz(c.Hint));
    }
    // An empty name in the table stands for the default cursor. The cursor depends on the moving
    // mode alone, not on the element that was hit.
    const int16_t cursor = *c.Cursor ? MapCursor(QString::fromLatin1(c.Cursor)) : int16_t(crDefault);
    EXPECT_EQ(TLineMode::HitCursor(c.Expected), cursor);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineHit, ::testing::ValuesIn(HitCases),
                         [](const ::testing::TestParamInfo<THitCase>& I) { return std::string(I.param.Name); });

TEST_F(LineMode, ASelectedVertexMovesAndSeveralSelectedMoveTogether)
{
    auto mode = LineWith(TwoElements());
    ASSERT_TRUE(mode);
    Click(mode, TMapCoordF(1000, 2038));
    ASSERT_EQ(mode->Selection(), FELSelect({{0, 1}}));
    // The same place that gave a selection before the click now gives a move, because its vertex
    // is selected.
    EXPECT_EQ(mode->HitTest(Win(), TMapCoordF(1000, 2038), false).Mode, TLineMode::mmMove);
    EXPECT_EQ(mode->Hint(), cz("v prvku č. 1 posunout bod č. 2"));
    mode->SelectAll();
    // The pointer is over a vertex of the second element while the first is the current one. It is
    // selected too, so the press would move all 7 vertices and the hint gives their number instead
    // of a single vertex.
    EXPECT_EQ(mode->HitTest(Win(), TMapCoordF(1006, 2080), false).Mode, TLineMode::mmMove);
    EXPECT_EQ(mode->Hint(), cz("posunout vybrané body (7)"));
    EXPECT_EQ(TLineMode::HitCursor(TLineMode::mmMove), MapCursor(QStringLiteral("CUR_CROSSMOVE")));
}

// ---- the position of a new vertex ----------------------------------------------------------

TEST_F(LineMode, TheAngleStepPutsANewVertexOnARayAtThePointersDistance)
{
    const TMapCoordF L(1000, 2000);
    // The element has a single vertex and so no previous segment to turn from; the rays are
    // counted from the axes.
    auto mode = LineWith({TDynCoordFArray{L}});
    ASSERT_TRUE(mode);
    mode->SetCreateAngle(float(std::numbers::pi / 4));
    const double step = 45;
    // The points are spread over several directions. The fourth is close to the border between two
    // rays: its offset (22, -9) lies at about -22.2°, just under half a step, so it goes to the
    // ray at 0° and not to -45°.
    for (const TMapCoordF& p : {TMapCoordF(1013, 2004), TMapCoordF(990, 2012), TMapCoordF(991, 1987),
                                TMapCoordF(1022, 1991), TMapCoordF(1003, 2030)}) {
        // No fixed length is set, so the vertex is turned about L and keeps the pointer's
        // distance.
        const TMapCoordF r = mode->ConstrainPoint(p);
        EXPECT_NEAR(CoordDistance(r, L), CoordDistance(p, L), 1e-4);
        // Degrees from +Y, counted either way: a whole multiple of 45.
        const double ray = std::atan2(r.X - L.X, r.Y - L.Y) * 180 / std::numbers::pi;
        // std::remainder gives the signed distance to the nearest multiple, so a ray slightly
        // below a multiple passes as well as one slightly above it.
        EXPECT_NEAR(std::remainder(ray, step), 0, 1e-3) << ray;
        // The nearest such ray to the pointer.
        const double pointer = std::atan2(p.X - L.X, p.Y - L.Y) * 180 / std::numbers::pi;
        // Taking the difference modulo 360 keeps directions near 180° and -180° close together.
        // Half a step is the most a pointer may be turned; more would mean that a nearer ray was
        // passed over.
        EXPECT_LE(std::fabs(std::remainder(ray - pointer, 360)), step / 2 + 1e-6) << ray << " " << pointer;
    }
}

TEST_F(LineMode, TheFixedLengthPutsANewVertexExactlyThatFarAndAClickRoundsToMillimetres)
{
    const TMapCoordF L(1000, 2000);
    auto mode = LineWith({TDynCoordFArray{L}});
    ASSERT_TRUE(mode);
    // A length of 10 replaces the pointer's distance of about 25 m and leaves the direction alone,
    // as no angle step is set.
    mode->SetCreateRadius(10);
    const TMapCoordF p(1013.4567891, 2021.1234567);
    // ConstrainPoint itself does not round: the distance is exact to 1e-9. Rounding comes only
    // when the click stores the vertex.
    const TMapCoordF r = mode->ConstrainPoint(p);
    EXPECT_NEAR(CoordDistance(r, L), 10, 1e-9);
    // Along the pointer's direction.
    EXPECT_NEAR(SignedDistanceToLine(r, L, p), 0, 1e-9);
    Click(mode, p);
    const TDynCoordFArray e = Line(mode)->GetElement(0);
    ASSERT_EQ(e.size(), 2);
    // Rounding to millimetres moves a coordinate by at most half a millimetre, hence the
    // tolerance; the lines below check that whole millimetres were stored.
    EXPECT_NEAR(e[1].Y, r.Y, 0.0005);
    EXPECT_NEAR(e[1].X, r.X, 0.0005);
    EXPECT_NEAR(e[1].Y * 1000, std::round(e[1].Y * 1000), 1e-6);
    EXPECT_NEAR(e[1].X * 1000, std::round(e[1].X * 1000), 1e-6);
    EXPECT_EQ(mode->UndoCaption(), cz("v prvku č. 1 přidat nový bod č. 2"));
    // Without an element the pointer itself is the position.
    mode->CreateNewElement();
    // The fixed length is still set, but a new element has no vertex to measure it from.
    EXPECT_EQ(mode->ConstrainPoint(p), p);
}

// ---- gestures -----------------------------------------------------------------------------------

TEST_F(LineMode, AClickOnEmptyGroundAddsAVertexAndWithASelectionOnlyClearsIt)
{
    auto mode = StartLine();
    ASSERT_TRUE(mode);
    // The first coordinate rounds down to 1000 and the second up to 2000.001.
    Click(mode, TMapCoordF(1000.0004, 2000.0006));
    Click(mode, TMapCoordF(1010, 2010));
    EXPECT_EQ(Line(mode)->GetElements(), TLines({{{1000, 2000.001}, {1010, 2010}}}));
    // Two clicks made two undo steps, one for each vertex added.
    EXPECT_EQ(mode->MemoryIndex(), 2);
    EXPECT_EQ(mode->UndoCaption(), cz("v prvku č. 1 přidat nový bod č. 2"));
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>({btInsertPoint, btInsertPoint}));
    // A click on an existing vertex selects it and adds nothing.
    Click(mode, TMapCoordF(1010, 2010));
    ASSERT_EQ(mode->SelectedPointsCount(), 1);
    const int memory = mode->MemoryIndex();
    // The press on empty ground is used up by clearing the selection: no vertex is added and no
    // undo step recorded. A second click would be needed to add one.
    Click(mode, TMapCoordF(1030, 2030));
    EXPECT_EQ(mode->SelectedPointsCount(), 0);
    EXPECT_EQ(Line(mode)->GetTotalCoordCount(), 2);
    EXPECT_EQ(mode->MemoryIndex(), memory);
}

TEST_F(LineMode, ARubberBandAfterTheClickTimeSelectsAndWithShiftToggles)
{
    auto mode = LineWith(TwoElements());
    ASSERT_TRUE(mode);
    // Within the click time a drag is still a click: a vertex is added.
    Drag(mode, TMapCoordF(1020, 2030), TMapCoordF(990, 2050), false, 100);
    EXPECT_EQ(Line(mode)->GetCoordCount(0), 5);
    // Takes the fifth vertex back so that the band below works on the original four.
    mode->Undo();
    Drag(mode, TMapCoordF(1020, 2030), TMapCoordF(990, 2050), false, 101);
    EXPECT_EQ(Line(mode)->GetCoordCount(0), 4);
    EXPECT_EQ(mode->Selection(), FELSelect({{0, 1}, {0, 2}, {1, 1}}));
    // Selecting is not a change of the line and leaves the undo memory at its start.
    EXPECT_EQ(mode->MemoryIndex(), 0);
    // With Shift the band toggles: the first selected vertex's place is
    // taken by the last one.
    Drag(mode, TMapCoordF(1030, 2090), TMapCoordF(998, 2043), true, 500);
    EXPECT_EQ(mode->Selection(), FELSelect({{0, 1}, {1, 1}, {0, 3}, {1, 2}}));
}

struct TDragCase
{
    const char* Name;
    TMapCoordF From;
    TMapCoordF To;
    // The whole line after the release, so a case also shows what happens to the element that was
    // not dragged.
    TLines Expected;
    // The caption names the vertex by its number before the drop, even if the drop joins elements
    // or removes the vertex.
    const char* Caption;
};

void PrintTo(const TDragCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// Element 1: A(1000,2000) B(1000,2040) C(1000,2080); element 2:
// D(1040,2100) E(1040,2140).
const TDragCase DragCases[] = {
    {"Move", {1000, 2040}, {1012.3456, 2041.0004},
     {{{1000, 2000}, {1012.346, 2041}, {1000, 2080}}, {{1040, 2100}, {1040, 2140}}}, "v prvku č. 1 posunout bod č. 2"},
    {"Snap", {1000, 2040}, {1038, 2101},
     {{{1000, 2000}, {1040, 2100}, {1000, 2080}}, {{1040, 2100}, {1040, 2140}}}, "v prvku č. 1 posunout bod č. 2"},
    // The last vertex of element 1 dropped on the first of element 2.
    {"ConnectEnds", {1000, 2080}, {1041, 2101},
     {{{1000, 2000}, {1000, 2040}, {1040, 2100}, {1040, 2140}}}, "v prvku č. 1 posunout bod č. 3"},
    // The first vertex of element 1 dropped on the last of element 2.
    {"ConnectStartToEnd", {1000, 2000}, {1039, 2139},
     {{{1000, 2080}, {1000, 2040}, {1040, 2140}, {1040, 2100}}}, "v prvku č. 1 posunout bod č. 1"},
    {"JoinNeighbour", {1000, 2040}, {1001, 2078},
     {{{1000, 2000}, {1000, 2080}}, {{1040, 2100}, {1040, 2140}}}, "v prvku č. 1 posunout bod č. 2"},
    {"InsertOnSegment", {1001, 2020}, {1010, 2020},
     {{{1000, 2000}, {1010, 2020}, {1000, 2040}, {1000, 2080}}, {{1040, 2100}, {1040, 2140}}},
     "v prvku č. 1 vložit bod za bod č. 1"},
};

// The targets decide the outcome. An inner vertex dropped on another element only takes over its
// position. An end dropped on an end makes one element with the shared vertex stored once,
// reversing elements where the order needs it. A vertex dropped on its neighbour merges with it.
// Without a target the position is rounded, 1012.3456 to 1012.346.
class LineDrag : public LineMode, public ::testing::WithParamInterface<TDragCase>
{
};

TEST_P(LineDrag, ChangesTheLineOnReleaseOnlyAndRecordsOneStep)
{
    const TDragCase& c = GetParam();
    const TLines start = {TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1000, 2080}},
                          TDynCoordFArray{{1040, 2100}, {1040, 2140}}};
    auto mode = LineWith(start);
    ASSERT_TRUE(mode);
    // Press, move and release are sent one by one so that the line can be looked at in the middle
    // of the gesture.
    mode->PointingDeviceDown(Win(), c.From, false);
    mode->PointingDeviceMove(Win(), c.To, false);
    // The working line is untouched while dragging (an insertion excepted).
    if (std::string(c.Name) != "InsertOnSegment") {
        EXPECT_EQ(Line(mode)->GetElements(), start);
    }
    mode->PointingDeviceUp(Win(), c.To, false);
    EXPECT_EQ(Line(mode)->GetElements(), c.Expected);
    // Joining two elements changes more than one vertex but is still a single step, so one undo
    // brings back both elements.
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(mode->UndoCaption(), cz(c.Caption));
    EXPECT_EQ(mode->MovingMode(), TLineMode::mmNone);
    // The release must leave neither a moving mode nor a marked target, or the next gesture would
    // start from old state.
    EXPECT_EQ(mode->Marked(), TELSelectItem({-1, -1}));
    // Undo and redo must give the complete lines again, including the order of the vertices in a
    // reversed element.
    mode->Undo();
    EXPECT_EQ(Line(mode)->GetElements(), start);
    mode->Redo();
    EXPECT_EQ(Line(mode)->GetElements(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineDrag, ::testing::ValuesIn(DragCases),
                         [](const ::testing::TestParamInfo<TDragCase>& I) { return std::string(I.param.Name); });

TEST_F(LineMode, TheSnapTestNamesTheTargetWhileDragging)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1000, 2080}},
                          TDynCoordFArray{{1040, 2100}, {1040, 2140}}});
    ASSERT_TRUE(mode);
    // The last vertex of element 1 is grabbed. What the snap test answers below depends on this
    // vertex being an end.
    mode->PointingDeviceDown(Win(), TMapCoordF(1000, 2080), false);
    ASSERT_EQ(mode->MovingMode(), TLineMode::mmMove);
    mode->PointingDeviceMove(Win(), TMapCoordF(1041, 2101), false);
    // The move has already marked the target, counted from 0: the first vertex of the second
    // element.
    EXPECT_EQ(mode->Marked(), TELSelectItem({1, 0}));
    EXPECT_EQ(mode->SnapTarget(Win(), TMapCoordF(1041, 2101)), TLineMode::mmConnect);
    // Either end of the other element can be connected, here its last vertex.
    EXPECT_EQ(mode->SnapTarget(Win(), TMapCoordF(1040, 2139)), TLineMode::mmConnect);
    // The direct neighbour in the same element means merging the two vertices.
    EXPECT_EQ(mode->SnapTarget(Win(), TMapCoordF(1000, 2041)), TLineMode::mmJoin);
    // The first vertex of the same element is no neighbour of the dragged one, so only its
    // position is taken over.
    EXPECT_EQ(mode->SnapTarget(Win(), TMapCoordF(1000, 2001)), TLineMode::mmSnap);
    // With nothing in reach the test also removes the mark that the calls before it had set.
    EXPECT_EQ(mode->SnapTarget(Win(), TMapCoordF(1020, 2060)), TLineMode::mmNone);
    EXPECT_EQ(mode->Marked(), TELSelectItem({-1, -1}));
    mode->PointingDeviceUp(Win(), TMapCoordF(1020, 2060), false);
}

TEST_F(LineMode, AShiftedPressOnASelectedVertexUnselectsItOnRelease)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1000, 2080}}});
    ASSERT_TRUE(mode);
    mode->SelectAll();
    // Shift on a selected vertex does not unselect it at the press, as the press may start a move
    // of the whole selection. All three vertices move by 5 m, and only the release takes the
    // pressed one out of the selection.
    Drag(mode, TMapCoordF(1000, 2040), TMapCoordF(1005, 2040), true);
    EXPECT_EQ(Line(mode)->GetElements(), TLines({{{1005, 2000}, {1005, 2040}, {1005, 2080}}}));
    EXPECT_EQ(mode->Selection(), FELSelect({{0, 0}, {0, 2}}));
    // The caption counts the vertices that moved, 3, and not the 2 that are left selected.
    EXPECT_EQ(mode->UndoCaption(), cz("posunout vybrané body (3)"));
}

struct TCutCase
{
    const char* Name;
    TEditLineMode Sub;
    // The place of the press. It need not lie on the line: (1002, 2050) cuts the segment at its
    // nearest point (1000, 2050).
    TMapCoordF At;
    TLines Expected;
    const char* Caption;
    TBeepType Beep;
};

void PrintTo(const TCutCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// A cut stores its point twice, as the end of one element and the start of the next, so the line
// keeps its shape. Erasing a vertex joins its neighbours directly, while erasing a segment opens a
// gap. Erasing the last segment leaves (1020, 2080) alone, and that remainder is dropped.
const TCutCase CutCases[] = {
    {"CutAtVertex", elmCut, {1000, 2040},
     {{{1000, 2000}, {1000, 2040}}, {{1000, 2040}, {1000, 2080}, {1020, 2080}}},
     "rozříznout prvek č. 1 v bodě č. 2", btInsertPoint},
    {"CutOnSegment", elmCut, {1002, 2050},
     {{{1000, 2000}, {1000, 2040}, {1000, 2050}}, {{1000, 2050}, {1000, 2080}, {1020, 2080}}},
     "rozříznout prvek č. 1 v úsečce 2-3", btInsertPoint},
    {"EraseVertex", elmErase, {1000, 2080}, {{{1000, 2000}, {1000, 2040}, {1020, 2080}}},
     "v prvku č. 1 vymazat bod č. 3", btDeletePoint},
    {"EraseSegment", elmErase, {1001, 2060}, {{{1000, 2000}, {1000, 2040}}, {{1000, 2080}, {1020, 2080}}},
     "v prvku č. 1 vymazat úsečku 2-3", btDeletePoint},
    // The cut-off end of one vertex disappears.
    {"EraseEndSegment", elmErase, {1010, 2081}, {{{1000, 2000}, {1000, 2040}, {1000, 2080}}},
     "v prvku č. 1 vymazat úsečku 3-4", btDeletePoint},
};

class LineCut : public LineMode, public ::testing::WithParamInterface<TCutCase>
{
};

TEST_P(LineCut, ActsAtThePressWithOneStep)
{
    const TCutCase& c = GetParam();
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1000, 2080}, {1020, 2080}}});
    ASSERT_TRUE(mode);
    mode->SetMode(c.Sub);
    mode->PointingDeviceDown(Win(), c.At, false);
    // The check stands before the release: in these sub-modes the press itself does the work.
    EXPECT_EQ(Line(mode)->GetElements(), c.Expected);
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(mode->UndoCaption(), cz(c.Caption));
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{c.Beep});
    // No gesture is left open, so the release that follows has nothing to finish and adds no
    // second step.
    EXPECT_EQ(mode->MovingMode(), TLineMode::mmNone);
    mode->PointingDeviceUp(Win(), c.At, false);
    EXPECT_EQ(mode->MemoryIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineCut, ::testing::ValuesIn(CutCases),
                         [](const ::testing::TestParamInfo<TCutCase>& I) { return std::string(I.param.Name); });

TEST_F(LineMode, ErasingTheOnlySegmentOfATwoVertexElementRemovesIt)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}}, TDynCoordFArray{{1040, 2000}, {1040, 2040}}});
    ASSERT_TRUE(mode);
    mode->SetMode(elmErase);
    // The first press on an element that is not the current one only makes it current. It erases
    // nothing and records nothing.
    mode->PointingDeviceDown(Win(), TMapCoordF(1041, 2020), false);
    EXPECT_EQ(mode->ElementIndex(), 1);
    EXPECT_EQ(mode->MemoryIndex(), 0);
    mode->PointingDeviceUp(Win(), TMapCoordF(1041, 2020), false);
    // The same press now hits the current element and erases its segment. Both vertices that
    // remain are single, so the element goes altogether.
    mode->PointingDeviceDown(Win(), TMapCoordF(1041, 2020), false);
    EXPECT_EQ(Line(mode)->GetElements(), TLines({{{1000, 2000}, {1000, 2040}}}));
    EXPECT_EQ(mode->UndoCaption(), cz("v prvku č. 2 vymazat úsečku 1-2"));
}

TEST_F(LineMode, PaintingSamplesBeyondTenPixelsAndEndsExactlyOnAnEndVertex)
{
    auto mode = LineWith({TDynCoordFArray{{1040, 2000}, {1040, 2040}}});
    ASSERT_TRUE(mode);
    mode->SetMode(elmPaint);
    mode->PointingDeviceDown(Win(), TMapCoordF(990, 1990), false);
    ASSERT_EQ(mode->MovingMode(), TLineMode::mmPaint);
    // One pixel is one metre: 10 m is not more than ten pixels.
    for (const TMapCoordF& p : {TMapCoordF(1000, 1990), TMapCoordF(1000.5, 1990), TMapCoordF(1010, 1991),
                                TMapCoordF(1020, 1991), TMapCoordF(1031, 1992), TMapCoordF(1037, 1997)})
        mode->PointingDeviceMove(Win(), p, false);
    // The release is about 2.8 m from the vertex (1040, 2000), so the painted line ends exactly
    // there. The elements are not joined: the vertex now belongs to both.
    mode->PointingDeviceUp(Win(), TMapCoordF(1038, 1998), false);
    const TLines lines = Line(mode)->GetElements();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], TDynCoordFArray({{990, 1990}, {1000.5, 1990}, {1020, 1991}, {1031, 1992}, {1040, 2000}}));
    // The painted element becomes the current one.
    EXPECT_EQ(mode->ElementIndex(), 1);
    EXPECT_EQ(mode->UndoCaption(), cz("tažením namalovat nový prvek"));
    // Continuing from the first vertex of an element puts the painted
    // vertices in front of it.
    mode->PointingDeviceDown(Win(), TMapCoordF(1040, 2040), false);
    mode->PointingDeviceMove(Win(), TMapCoordF(1060, 2040), false);
    // The release itself adds the final vertex at (1080, 2040).
    mode->PointingDeviceUp(Win(), TMapCoordF(1080, 2040), false);
    EXPECT_EQ(Line(mode)->GetElement(0), TDynCoordFArray({{1040, 2000}, {1040, 2040}, {1060, 2040}, {1080, 2040}}));
    EXPECT_EQ(mode->UndoCaption(), cz("pokračovat v malování prvku č. 1"));
    // A press on the current element's segment does nothing.
    mode->PointingDeviceDown(Win(), TMapCoordF(1041, 2020), false);
    EXPECT_EQ(mode->MovingMode(), TLineMode::mmNone);
}

TEST_F(LineMode, TheSidewaysShiftHasADeadZoneRoundsToTheLengthAndAStillClickShiftsNothing)
{
    const TDynCoordFArray e{{1000, 2000}, {1000, 2040}, {1020, 2060}};
    auto mode = LineWith({e});
    ASSERT_TRUE(mode);
    mode->SetMode(elmEquidistant);
    // Within half the sensitivity's pixels (2.5 m): nothing.
    mode->PointingDeviceDown(Win(), TMapCoordF(1000, 2010), false);
    // The pointer has moved 2 m, which is still inside the dead zone, so a small tremble of the
    // hand does not shift the line.
    mode->PointingDeviceMove(Win(), TMapCoordF(1002, 2010), false);
    EXPECT_EQ(mode->ShiftDistance(), 0);
    mode->PointingDeviceMove(Win(), TMapCoordF(1007.3, 2010), false);
    const double d = mode->ShiftDistance();
    // The pressed segment runs along Y = 1000, so the shift is the pointer's distance from it,
    // 7.3. Its sign tells the side, which is why only the absolute value is compared.
    EXPECT_NEAR(std::fabs(d), 7.3, 1e-9);
    mode->PointingDeviceUp(Win(), TMapCoordF(1007.3, 2010), false);
    const TDynCoordFArray shifted = Line(mode)->GetElement(0);
    // The whole element is shifted, corner included, by the same routine and corner limit as a
    // direct call of OffsetLine.
    EXPECT_EQ(shifted, OffsetLine(e, d, TLineMode::EquidistantCornerLimit));
    // The shifted line passes the pointer.
    EXPECT_NEAR(shifted[0].Y, 1007.3, 1e-6);
    // The caption shows the distance in the coordinate format of the configuration; the fallback
    // covers a map without one.
    const TCoordFormat format = Map->GetCfg() ? Map->GetCfg()->GetCoordFormat() : cfJTSKmm;
    EXPECT_EQ(mode->UndoCaption(), cz("posunout prvek č. 1 o ") + FormatDistance(format, d));
    // A press and release without a move shifts by nothing.
    mode->PointingDeviceDown(Win(), TMapCoordF(1007.3, 2010), false);
    mode->PointingDeviceUp(Win(), TMapCoordF(1007.3, 2010), false);
    // The element must be exactly the same, not merely close to it.
    EXPECT_EQ(Line(mode)->GetElement(0), shifted);
    // With a fixed length the distance is a whole multiple of it.
    mode->SetCreateRadius(5);
    mode->PointingDeviceDown(Win(), TMapCoordF(1007.3, 2010), false);
    mode->PointingDeviceMove(Win(), TMapCoordF(1015, 2010), false);
    // The pointer is 7.7 m from the pressed segment. Divided by 5 that is 1.54, which rounds to 2
    // steps and so to 10 m.
    EXPECT_EQ(std::fabs(mode->ShiftDistance()), 10);
    mode->PointingDeviceMove(Win(), TMapCoordF(1019, 2010), false);
    // 11.7 m is 2.34 steps and rounds to 2 again, so the distance stays at 10 m.
    EXPECT_EQ(std::fabs(mode->ShiftDistance()), 10);
    mode->PointingDeviceUp(Win(), TMapCoordF(1019, 2010), false);
}

TEST_F(LineMode, SplitPressesToggleAndClearTheSplitSet)
{
    auto mode = LineWith(TwoElements());
    ASSERT_TRUE(mode);
    mode->SetAllowSplit(true);
    mode->SetMode(elmSplit);
    Click(mode, TMapCoordF(1007, 2020));
    // The set holds indices from 0, the caption counts from 1.
    EXPECT_EQ(mode->SplitSet(), TIntegerDynArray{1});
    EXPECT_EQ(mode->UndoCaption(), cz("oddělit prvek č. 2"));
    // With splitting allowed, acceptance here follows the set: possible while it holds an element,
    // refused again once it is empty.
    EXPECT_TRUE(mode->CanAccept());
    Click(mode, TMapCoordF(1007, 2020));
    EXPECT_TRUE(mode->SplitSet().isEmpty());
    EXPECT_EQ(mode->UndoCaption(), cz("neoddělovat prvek č. 2"));
    EXPECT_FALSE(mode->CanAccept());
    Click(mode, TMapCoordF(1007, 2020));
    // A press on empty ground empties the whole set and records that as a step of its own.
    Click(mode, TMapCoordF(1030, 2020));
    EXPECT_TRUE(mode->SplitSet().isEmpty());
    EXPECT_EQ(mode->UndoCaption(), cz("vyprázdnit výběr prvků pro rozdělění"));
    // A press on the current element's segment changes nothing.
    const int memory = mode->MemoryIndex();
    Click(mode, TMapCoordF(999, 2020));
    EXPECT_EQ(mode->MemoryIndex(), memory);
    EXPECT_TRUE(mode->SplitSet().isEmpty());
}

TEST_F(LineMode, ACutPutsTheShorterGroupIntoTheSplitSet)
{
    // Element 2 lies near the far end of element 1.
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2030}, {1000, 2040}},
                          TDynCoordFArray{{1003, 2042}, {1003, 2060}}});
    ASSERT_TRUE(mode);
    mode->SetAllowSplit(true);
    mode->SetMode(elmCut);
    // The cut keeps the first part at index 0 and appends the rest as index 2. The end of that
    // rest at (1000, 2040) is about 3.6 m from the start of the second element, which draws the
    // two into one group.
    mode->PointingDeviceDown(Win(), TMapCoordF(1000, 2030), false);
    // Element 3 (2030..2040) took element 2 along: 28 m against 30 m.
    ASSERT_EQ(Line(mode)->GetElementCount(), 3);
    EXPECT_EQ(mode->SplitSet(), TIntegerDynArray({1, 2}));
    EXPECT_TRUE(mode->CanAccept());
    // Removing elements renumbers the set.
    mode->SetMode(elmErase);
    // The first click makes the element current, the second erases its only segment and with it
    // the element.
    Click(mode, TMapCoordF(1003, 2051));
    Click(mode, TMapCoordF(1003, 2051));
    EXPECT_EQ(Line(mode)->GetElementCount(), 2);
    // Index 1 has left the set with its element, and the former 2 has become 1.
    EXPECT_EQ(mode->SplitSet(), TIntegerDynArray{1});
}

TEST_F(LineMode, ADoubleClickOnAVertexDeletesItWithOneUndoEntry)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1000, 2080}}});
    ASSERT_TRUE(mode);
    // Gives the memory one earlier step, which must still be there after the double click.
    Click(mode, TMapCoordF(1010, 2010));
    ASSERT_EQ(mode->MemoryIndex(), 1);
    // A double click begins with an ordinary click. Here that click selects the vertex, and the
    // double click then deletes what is selected.
    Click(mode, TMapCoordF(1000, 2040));
    mode->PointingDeviceDblClick(Win(), TMapCoordF(1000, 2040), false);
    mode->PointingDeviceUp(Win(), TMapCoordF(1000, 2040), false);
    EXPECT_EQ(Line(mode)->GetElement(0), TDynCoordFArray({{1000, 2000}, {1000, 2080}, {1010, 2010}}));
    // The selecting click adds nothing to the memory, so the deletion is step 2 and directly
    // follows the added vertex.
    EXPECT_EQ(mode->MemoryIndex(), 2);
    EXPECT_EQ(mode->UndoCaption(), cz("vymazat vybrané body"));
    mode->Undo();
    // After the undo the caption belongs to the earlier step, which proves that the deletion did
    // not replace it.
    EXPECT_EQ(mode->UndoCaption(), cz("v prvku č. 1 přidat nový bod č. 4"));
}

TEST_F(LineMode, ADoubleClickAfterAClickThatRecordedNothingKeepsEveryEntry)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}}});
    ASSERT_TRUE(mode);
    Click(mode, TMapCoordF(1030, 2030));
    ASSERT_EQ(mode->MemoryIndex(), 1);
    // Selects the three vertices, which the double click is going to delete.
    mode->SelectAll();
    // A click with Shift on empty ground records nothing and keeps the
    // selection; the double click must not drop the step recorded before.
    Click(mode, TMapCoordF(1060, 2060), true);
    ASSERT_EQ(mode->MemoryIndex(), 1);
    mode->PointingDeviceDblClick(Win(), TMapCoordF(1060, 2060), true);
    EXPECT_EQ(mode->MemoryIndex(), 2);
    // The three deleted vertices were the whole line, and an element without vertices does not
    // stay.
    EXPECT_EQ(Line(mode)->GetElementCount(), 0);
    mode->Undo();
    // One undo goes back by the deletion only: the three vertices are there again and the step
    // that added the third is intact.
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(Line(mode)->GetTotalCoordCount(), 3);
    EXPECT_EQ(mode->UndoCaption(), cz("v prvku č. 1 přidat nový bod č. 3"));
}

TEST_F(LineMode, ARefusedReleaseEndsTheGestureWithoutItsChange)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}}});
    ASSERT_TRUE(mode);
    // The pointer service now turns the release down, as if the end of the gesture were not
    // wanted.
    Pointer->RefuseRelease = true;
    Drag(mode, TMapCoordF(1000, 2040), TMapCoordF(1010, 2040));
    // A refusal still has to end the gesture; otherwise the mode would go on dragging after the
    // button was let go.
    EXPECT_EQ(mode->MovingMode(), TLineMode::mmNone);
    EXPECT_EQ(Line(mode)->GetElement(0), TDynCoordFArray({{1000, 2000}, {1000, 2040}}));
    Pointer->RefuseRelease = false;
    // The same drag works afterwards, so the refused one left nothing behind that blocks or
    // falsifies the next.
    Drag(mode, TMapCoordF(1000, 2040), TMapCoordF(1010, 2040));
    EXPECT_EQ(Line(mode)->GetElement(0), TDynCoordFArray({{1000, 2000}, {1010, 2040}}));
}

TEST_F(LineMode, SnappingAddsAVertexMovesTheSelectionOrEndsADrag)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}}});
    ASSERT_TRUE(mode);
    const TSnapInfo info;
    // With no selection and no drag in progress a snap adds a vertex. The coordinates are those of
    // the snapped point.
    mode->SnapTo(Win(), TMapCoordF(1010.25, 2050.5), stClick, info);
    EXPECT_EQ(Line(mode)->GetElement(0), TDynCoordFArray({{1000, 2000}, {1000, 2040}, {1010.25, 2050.5}}));
    EXPECT_EQ(mode->UndoCaption(), cz("v prvku č. 1 přichytit nový bod č. 3"));
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btSnap});
    // The same point again changes nothing.
    mode->SnapTo(Win(), TMapCoordF(1010.25, 2050.5), stClick, info);
    // The point equals the last vertex; adding it would make a segment of zero length, so no step
    // is recorded.
    EXPECT_EQ(mode->MemoryIndex(), 1);
    // With a selection the last selected vertex lands on the point.
    Click(mode, TMapCoordF(1000, 2000), true);
    Click(mode, TMapCoordF(1000, 2040), true);
    // The last selected vertex (1000, 2040) goes to the point, an offset of (2, 3). The other
    // selected vertex moves by the same offset to (1002, 2003), and the third stays.
    mode->SnapTo(Win(), TMapCoordF(1002, 2043), stClick, info);
    EXPECT_EQ(Line(mode)->GetElement(0), TDynCoordFArray({{1002, 2003}, {1002, 2043}, {1010.25, 2050.5}}));
    EXPECT_EQ(mode->UndoCaption(), cz("přichytit vybrané body (2)"));
    // During a drag the snapped point ends it.
    mode->UnselectAll();
    mode->PointingDeviceDown(Win(), TMapCoordF(1010.25, 2050.5), false);
    ASSERT_EQ(mode->MovingMode(), TLineMode::mmMove);
    // The snap plays the part of the release: the vertex gets the snapped position and the drag is
    // over without PointingDeviceUp.
    mode->SnapTo(Win(), TMapCoordF(1030.125, 2060.25), stClick, info);
    EXPECT_EQ(mode->MovingMode(), TLineMode::mmNone);
    EXPECT_EQ(Line(mode)->GetElement(0).last(), TMapCoordF(1030.125, 2060.25));
}

// ---- the operations of the tool bars ------------------------------------------------------------

struct TOpCase
{
    const char* Name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing; one case
    // may run several operations in a row.
    void (*Run)(TLineMode&);
    TLines Expected;
    const char* Caption; // empty: no undo entry
};

void PrintTo(const TOpCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The start: element 1 (current) A B C, element 2 D E.
const TOpCase OpCases[] = {
    {"DeleteLastPoint", [](TLineMode& M) { M.DeleteLastPoint(); },
     {{{1000, 2000}, {1000, 2040}}, {{1000, 2080}, {1040, 2080}}}, "vymazat poslední bod"},
    {"SpinPoints", [](TLineMode& M) { M.SpinPoints(); },
     {{{1000, 2060}, {1000, 2040}, {1000, 2000}}, {{1000, 2080}, {1040, 2080}}}, "převrácení orientace čáry"},
    {"CombineElements", [](TLineMode& M) { M.CombineElements(); },
     {{{1000, 2000}, {1000, 2040}, {1000, 2060}, {1000, 2080}, {1040, 2080}}}, "spojení prvků čáry"},
    {"Clear", [](TLineMode& M) { M.Clear(); }, {}, "vymazat celou čáru"},
    {"DeleteSelect",
     [](TLineMode& M) {
         // With nothing selected yet, this selects the vertices of the current element and does
         // not move on to the next.
         M.SelectNextElement();
         // Deleting the three selected vertices empties the element, so it disappears and the
         // other one becomes the first.
         M.DeleteSelect();
     },
     {{{1000, 2080}, {1040, 2080}}}, "vymazat vybrané body"},
    {"Reduce", [](TLineMode& M) { M.Reduce(false, 0.5); },
     {{{1000, 2000}, {1000, 2060}}, {{1000, 2080}, {1040, 2080}}}, "redukce vrcholů"},
    {"CreateNewElement", [](TLineMode& M) { M.CreateNewElement(); },
     {{{1000, 2000}, {1000, 2040}, {1000, 2060}}, {{1000, 2080}, {1040, 2080}}, {}}, ""},
    {"GoToFirstPoint", [](TLineMode& M) { M.GoToFirstPoint(); },
     {{{1000, 2000}, {1000, 2040}, {1000, 2060}}, {{1000, 2080}, {1040, 2080}}}, ""},
    {"FollowContour", [](TLineMode& M) { M.SetFollowContour({{1, 2}, {3, 4}}); },
     {{{1, 2}, {3, 4}}, {{1000, 2080}, {1040, 2080}}}, "následovat linii"},
};

// Some rows need their numbers. Reduce drops (1000, 2040) because it lies exactly between its
// neighbours, within the tolerance of 0.5. CombineElements bridges the gap from 2060 to 2080 with
// a segment. FollowContour replaces the vertices of the current element only.
class LineOp : public LineMode, public ::testing::WithParamInterface<TOpCase>
{
};

TEST_P(LineOp, ChangesTheLineWithItsCaption)
{
    const TOpCase& c = GetParam();
    const TLines start = {TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1000, 2060}},
                          TDynCoordFArray{{1000, 2080}, {1040, 2080}}};
    auto mode = LineWith(start);
    ASSERT_TRUE(mode);
    c.Run(*mode);
    EXPECT_EQ(Line(mode)->GetElements(), c.Expected);
    // Operations without a caption must leave the memory at its start. CreateNewElement belongs to
    // them although it adds an empty element: only its first vertex will be worth a step.
    if (*c.Caption) {
        EXPECT_EQ(mode->MemoryIndex(), 1);
        EXPECT_EQ(mode->UndoCaption(), cz(c.Caption));
        mode->Undo();
        // A single undo has to restore both elements, even after Clear or CombineElements.
        EXPECT_EQ(Line(mode)->GetElements(), start);
    } else
        EXPECT_EQ(mode->MemoryIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineOp, ::testing::ValuesIn(OpCases),
                         [](const ::testing::TestParamInfo<TOpCase>& I) { return std::string(I.param.Name); });

TEST_F(LineMode, GoingToTheFirstAndLastPointCentresTheViewOnly)
{
    auto mode = LineWith({TDynCoordFArray{{1001, 2002}, {1000, 2040}}, TDynCoordFArray{{1050, 2080}, {1060, 2090}}});
    ASSERT_TRUE(mode);
    const IMapProjectionPtr pr = Win()->GetProjection();
    // The scale is remembered because the view may only be moved and not zoomed.
    const double scale = pr->Scale();
    mode->GoToFirstPoint();
    EXPECT_EQ(pr->Center(), TMapCoordF(1001, 2002));
    mode->GoToLastPoint();
    // The last point is the end of the second element, not of the first, where the view was just
    // before.
    EXPECT_EQ(pr->Center(), TMapCoordF(1060, 2090));
    EXPECT_EQ(pr->Scale(), scale);
    // Moving the view does not change the line, so there is nothing to undo.
    EXPECT_FALSE(mode->CanUndo());
}

TEST_F(LineMode, SelectNextElementMovesOnAndWraps)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}}, TDynCoordFArray{{1010, 2000}, {1010, 2040}},
                          TDynCoordFArray{{1020, 2000}}});
    ASSERT_TRUE(mode);
    // The first call stays at element 0, because nothing is selected yet, and selects its
    // vertices. Only the calls after it move on.
    mode->SelectNextElement();
    EXPECT_EQ(mode->ElementIndex(), 0);
    EXPECT_EQ(mode->Selection(), FELSelect({{0, 0}, {0, 1}}));
    mode->SelectNextElement();
    EXPECT_EQ(mode->ElementIndex(), 1);
    EXPECT_EQ(mode->Selection(), FELSelect({{1, 0}, {1, 1}}));
    mode->SelectNextElement();
    EXPECT_EQ(mode->ElementIndex(), 2);
    // From the last element, which has a single vertex, the selection wraps to the first one.
    mode->SelectNextElement();
    EXPECT_EQ(mode->ElementIndex(), 0);
    EXPECT_EQ(mode->SelectedPointsCount(), 2);
    EXPECT_FALSE(mode->CanUndo());
}

TEST_F(LineMode, CopySelectGivesPointsAndLinesByRunsWithoutAttributes)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2010}, {1000, 2020}, {1000, 2030}, {1000, 2040}},
                          TDynCoordFArray{{1010, 2000}, {1010, 2010}}});
    ASSERT_TRUE(mode);
    // A value on the edited object that must not be found on the copies below.
    mode->GetGrfObject()->SetStore1(77);
    // The clicks leave out the vertices at 2010 and 2040 of the first element, which breaks its
    // selection into a single vertex and a run of two.
    for (const TMapCoordF& p : {TMapCoordF(1000, 2000), TMapCoordF(1000, 2020), TMapCoordF(1000, 2030),
                                TMapCoordF(1010, 2000), TMapCoordF(1010, 2010)})
        Click(mode, p, true);
    ASSERT_EQ(mode->Selection(), FELSelect({{0, 0}, {0, 2}, {0, 3}, {1, 0}, {1, 1}}));
    const int memory = mode->MemoryIndex();
    auto clip = std::make_shared<TMapObjects>();
    mode->CopySelect(clip);
    // Consecutive selected vertices make one object: vertex 0 alone, vertices 2 and 3, and both
    // vertices of the second element. A run does not go across elements.
    ASSERT_EQ(clip->GetCount(), 3);
    const auto kind = [&](int I) { return std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(I))->GetKind(); };
    // A run of one vertex becomes a point object, kind 1; longer runs become lines, kind 2.
    EXPECT_EQ(kind(0), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(0))->GetOrigin(), TMapCoordF(1000, 2000));
    EXPECT_EQ(kind(1), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(clip->GetObject(1))->GetElements(),
              TLines({{{1000, 2020}, {1000, 2030}}}));
    EXPECT_EQ(kind(2), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(clip->GetObject(2))->GetElements(),
              TLines({{{1010, 2000}, {1010, 2010}}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(i))->GetStore1(), 0);
    // Copying only reads the line, so no step is recorded.
    EXPECT_EQ(mode->MemoryIndex(), memory);
    // Cutting deletes them.
    mode->CutSelect(std::make_shared<TMapObjects>());
    // Of the first element the unselected vertices remain and are now joined directly. The second
    // was selected completely and is gone.
    EXPECT_EQ(Line(mode)->GetElements(), TLines({{{1000, 2010}, {1000, 2040}}}));
}

TEST_F(LineMode, PasteSelectTakesEachKindAndClosesRings)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}}});
    ASSERT_TRUE(mode);
    auto clip = std::make_shared<TMapObjects>();
    auto point = NewMapObject<TObjPoint>();
    point->SetOrigin(TMapCoordF(1005, 2005));
    clip->Add(point);
    auto line = NewMapObject<TObjLine>();
    line->ElementAdd({{1, 1}, {2, 2}});
    line->ElementAdd({{3, 3}, {4, 4}});
    clip->Add(line);
    auto area = NewMapObject<tObjArea>();
    area->ElementAdd({{10, 10}, {10, 20}, {20, 20}});
    clip->Add(area);
    mode->PasteSelect(clip);
    // A point gives an element of one vertex and a line gives its elements one by one. A ring is
    // stored without its closing vertex, so the first one is repeated at the end to keep the shape
    // as an open line.
    EXPECT_EQ(Line(mode)->GetElements(),
              TLines({{{1000, 2000}, {1000, 2040}}, {{1005, 2005}}, {{1, 1}, {2, 2}}, {{3, 3}, {4, 4}},
                      {{10, 10}, {10, 20}, {20, 20}, {10, 10}}}));
    EXPECT_EQ(mode->ElementIndex(), 4);
    // The pasted vertices are selected, 1 + 2 + 2 + 4 = 9 with the repeated one, so they can be
    // moved together at once. The two vertices that were there before are not among them.
    EXPECT_EQ(mode->SelectedPointsCount(), 9);
    EXPECT_EQ(mode->UndoCaption(), cz("vložení ze schránky"));
    // One sound for the whole paste, not one for each object.
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btInsertPoint});
}

TEST_F(LineMode, TheMeasuresAndCountsReadTheCurrentElement)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2030}, {1040, 2060}}, TDynCoordFArray{{0, 0}, {0, 5}}});
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->ElementCount(), 2);
    EXPECT_EQ(mode->AllPointsCount(), 5);
    EXPECT_EQ(mode->SelectElementPointsCount(), 3);
    // The last segment goes 40 by 30 m and is 50 long. The current element adds the 30 m before
    // it, and the whole line also the 5 m of the second element.
    EXPECT_DOUBLE_EQ(mode->LastLineLength(), 50);
    EXPECT_DOUBLE_EQ(mode->SelectLineLength(), 80);
    EXPECT_DOUBLE_EQ(mode->LineLength(), 85);
    // The active coordinate is the last vertex of the current element.
    EXPECT_EQ(mode->ActiveCoord(), TMapCoordF(1040, 2060));
    mode->CreateNewElement();
    // A new element is empty, and the measures must cope with that: they give zero, a null
    // coordinate and an empty contour.
    EXPECT_EQ(mode->SelectElementPointsCount(), 0);
    EXPECT_EQ(mode->LastLineLength(), 0);
    EXPECT_TRUE(mode->ActiveCoord().IsNull());
    EXPECT_TRUE(mode->GetFollowContour().isEmpty());
}

TEST_F(LineMode, UndoAndRedoBringBackTheSubModeAndTheCurrentElement)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}}, TDynCoordFArray{{1010, 2000}, {1010, 2040}}});
    ASSERT_TRUE(mode);
    mode->SetMode(elmErase);
    // The first click in the erase sub-mode only chooses the second element; the next one erases
    // its vertex and records the only step.
    Click(mode, TMapCoordF(1011, 2020));
    ASSERT_EQ(mode->ElementIndex(), 1);
    Click(mode, TMapCoordF(1010, 2040));
    mode->SetMode(elmBasic);
    mode->CreateNewElement();
    // The undo returns to the stored start. The new empty element and the changes of sub-mode were
    // not steps of their own, so one call goes back past all of them.
    mode->Undo();
    EXPECT_EQ(mode->GetMode(), elmBasic);
    EXPECT_EQ(mode->ElementIndex(), 0);
    mode->Redo();
    // The redo brings the state stored with the step, including the sub-mode and the element in
    // which it was made.
    EXPECT_EQ(mode->GetMode(), elmErase);
    EXPECT_EQ(mode->ElementIndex(), 1);
}

// ---- acceptance ----------------------------------------------------------------------------------

TEST_F(LineMode, AcceptDropsElementsOfOneVertexAndWantsOneElementUnlessAllowed)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}}, TDynCoordFArray{{1010, 2000}},
                          TDynCoordFArray{{1020, 2000}, {1020, 2040}}});
    ASSERT_TRUE(mode);
    // CanAccept does not look at the number of elements here; the refusal comes only when
    // accepting.
    ASSERT_TRUE(mode->CanAccept());
    mode->Accept();
    EXPECT_FALSE(mode->GetOk());
    EXPECT_EQ(Warnings(), QStringList{cz("Objekt smí obsahovat pouze jeden prvek!")});
    // The element of one vertex has been dropped even though the acceptance was refused: the
    // cleaning comes before the count is checked, and two elements are still too many.
    EXPECT_EQ(Line(mode)->GetElementCount(), 2);
    // After a refusal the mode keeps running, so the user can correct the line and accept again.
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
    mode->SetAllowMoreElements(true);
    mode->Accept();
    EXPECT_TRUE(mode->GetOk());
}

TEST_F(LineMode, WithoutASegmentAcceptingDependsOnAllowEmpty)
{
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}}, TDynCoordFArray{{1010, 2000}}});
    ASSERT_TRUE(mode);
    // Two elements, but neither has a segment, so there is no line to accept.
    EXPECT_FALSE(mode->CanAccept());
    mode->SetAllowEmpty(true);
    EXPECT_TRUE(mode->CanAccept());
    mode->Accept();
    // Both single vertices are dropped on acceptance, and what is accepted is a line without
    // elements.
    EXPECT_EQ(Line(mode)->GetElementCount(), 0);
    EXPECT_TRUE(mode->GetOk());
}

// ---- the street network ---------------------------------------------------------------------------

class TLapStn : public TStnLayer
{
public:
    // The sections that the layer says exist. It is separate from Objects so that a section can be
    // known and still have no object.
    QList<TStreetLap> Known;
    QMap<int32_t, IGrfObjectPtr> Objects; // by Crossing1
    bool StreetLapExists(const TStreetLap& Lap) override { return Known.contains(Lap); }
    bool StreetLapObj(const TStreetLap& Lap, IGrfObjectPtr& Obj) override
    {
        // value() gives a null pointer for a missing key, so Obj is cleared on failure and the
        // result follows from it. Only the first crossing is looked up, which is enough for the
        // one section used here.
        Obj = Objects.value(Lap.Crossing1);
        return Obj != nullptr;
    }
};

struct TStnCase
{
    const char* Name;
    bool Layer;
    // The two crossing numbers of the section, kept in the stores of the edited object. Both zero
    // means that it is not linked to the network.
    int32_t Store1, Store2;
    bool Known;
    bool HasObject;
    const char* Message; // empty: the section's elements replace the line's
};

void PrintTo(const TStnCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The cases follow the order of the checks: first the link, then the section, then its object. An
// unlinked object therefore gets the same message with or without the layer.
const TStnCase StnCases[] = {
    {"NotLinked", true, 0, 0, false, false, "Objekt není propojen na uliční síť."},
    {"NotLinkedNoLayer", false, 0, 0, false, false, "Objekt není propojen na uliční síť."},
    {"UnknownSection", true, 12, 34, false, false, "Úsek uliční sítě neexistuje.<BR>Číslo úseku: 12 - 34"},
    // Without the layer no section is known.
    {"NoLayer", false, 12, 34, false, false, "Úsek uliční sítě neexistuje.<BR>Číslo úseku: 12 - 34"},
    {"NoSectionObject", true, 12, 34, true, false, "Objekt úseku nenalezen."},
    {"TheSectionsElements", true, 12, 34, true, true, ""},
};

class LineStn : public LineMode, public ::testing::WithParamInterface<TStnCase>
{
};

TEST_P(LineStn, ReplacesTheElementsByTheSectionsOrSaysWhyNot)
{
    const TStnCase& c = GetParam();
    auto stn = std::make_shared<TLapStn>();
    if (c.Known)
        stn->Known << TStreetLap{12, 34};
    const TLines section = {TDynCoordFArray{{1, 2}, {3, 4}}, TDynCoordFArray{{5, 6}, {7, 8}, {9, 10}}};
    if (c.HasObject) {
        auto obj = NewMapObject<TObjLine>();
        obj->SetElements(section);
        stn->Objects.insert(12, obj);
    }
    // Without a layer set the section counts as unknown, so the message is the same as for a layer
    // that does not know it.
    if (c.Layer)
        Mgr->SetLayer(ltStn, stn);
    auto mode = LineWith({TDynCoordFArray{{1000, 2000}, {1000, 2040}}});
    ASSERT_TRUE(mode);
    mode->GetGrfObject()->SetStore1(c.Store1);
    mode->GetGrfObject()->SetStore2(c.Store2);
    // Starts the undo memory again after the links were set, so that any step found later comes
    // from UpdateByStn.
    mode->StartMemory();
    // The bytes of the whole object are kept: a refused update must change nothing in it, not only
    // leave the elements alone.
    const QByteArray before = Bytes(mode->GetGrfObject());
    // Forgets the messages shown up to now, so that only those of the update are compared.
    Shown.clear();
    mode->UpdateByStn();
    if (*c.Message) {
        // The refusals are shown as information; exactly one message is expected.
        EXPECT_EQ(ShownOf(dtINF), QStringList{cz(c.Message)});
        EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
        EXPECT_FALSE(mode->CanUndo());
    } else {
        EXPECT_TRUE(Shown.isEmpty());
        // The elements are replaced completely: the line had one, the section has two.
        EXPECT_EQ(Line(mode)->GetElements(), section);
        EXPECT_EQ(mode->UndoCaption(), cz("korespondence objektu a uliční sítě"));
    }
    // Takes the test's layer out of the manager again, so that it is not found there once this
    // case is over.
    if (c.Layer)
        Mgr->SetLayer(ltStn, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineStn, ::testing::ValuesIn(StnCases),
                         [](const ::testing::TestParamInfo<TStnCase>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace editlinemodetest
