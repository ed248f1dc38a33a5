// The area edit mode on the real dispatcher: the hit test over closed rings
// with a hole, the drops that merge rings, split a ring or merge vertices,
// the chord cut and the slit join, widening, union and difference, the split
// set, the clipboard and acceptance with the crossing question.
#include "EditAreaWorld.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ScriptedMessages.h"

#include <cmath>
#include <ostream>

namespace editareamodetest {

using namespace editareaworld;

namespace {

// ---- the hit test ----------------------------------------------------------------------

struct THitCase
{
    // Becomes the last part of the test's name and the text printed on failure, so within a table
    // it must be unique and hold just ASCII letters, digits or underscores.
    const char* Name;
    TEditAreaMode Sub;
    // Puts ring index 1, the hole, into the split set before the hit test, so that the same click
    // offers to take it out again.
    bool HoleInSplit;
    TMapCoordF At;
    TAM Expected;
    int Element; // -1: none recorded
    // Counted from 0, like Element, while the hints count from 1: index 4 reads "bod č. 5". For a
    // segment it is the index of its start vertex, so the closing edge of a ring of five has index
    // 4. A hit on a ring's inside gives -1.
    int Index;
    const char* Hint;
    const char* Cursor; // empty: the default cursor
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// THitCase. Without it a failure would print the raw bytes of the row.
void PrintTo(const THitCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The outline has five vertices and closes along X = 2000, the hole begins at (1015, 2030). Many
// points lie one unit beside their target, so the rows rely on the catch radius: (1020, 1999)
// still takes the closing edge at X = 2000.
const THitCase HitCases[] = {
    // The closing edge runs from the fifth vertex back to the first.
    {"BasicClosing", eamBasic, false, {1020, 1999}, TAreaMode::mmInsert, 0, 4, "v prvku č. 1 vložit bod za bod č. 5",
     "CUR_CROSSINSERT"},
    {"BasicVertex", eamBasic, false, {1000, 2001}, TAreaMode::mmSelect, 0, 0, "v prvku č. 1 vybrat bod č. 1",
     "CUR_CROSSSELECT"},
    {"BasicHoleClosing", eamBasic, false, {1020, 2031}, TAreaMode::mmSelectLine, 1, 3,
     "vybrat prvek č. 2 pro editaci", "CUR_CROSSSELECT"},
    {"BasicNothing", eamBasic, false, {1030, 2065}, TAreaMode::mmCreate, -1, -1, "v prvku č. 1 přidat nový bod č. 6",
     "CUR_CROSS"},
    {"CutClosing", eamCut, false, {1020, 1999}, TAreaMode::mmCutLine, 0, 4, "rozříznout prvek č. 1 v úsečce 5-1",
     "CUR_CUTUP"},
    // Every vertex of the current ring starts a cut, the last one too.
    {"CutLastVertex", eamCut, false, {1040, 2001}, TAreaMode::mmCutPoint, 0, 4, "rozříznout prvek č. 1 v bodě č. 5",
     "CUR_CUTUP"},
    {"CutHoleVertex", eamCut, false, {1015, 2031}, TAreaMode::mmCutSelect, 1, 0, "vybrat prvek č. 2 pro rozříznutí",
     "CUR_CUTSELECT"},
    {"CutNothing", eamCut, false, {1030, 2065}, TAreaMode::mmCutNone, -1, -1, "vybrat prvek pro rozříznutí",
     "CUR_CUTDOWN"},
    {"WidenVertex", eamEquidistant, false, {1000, 2079}, TAreaMode::mmEquidistant, 0, 1,
     "rozšířit / zůžit prvek č. 1 equidistantně", "CUR_CROSSLR"},
    {"WidenSegment", eamEquidistant, false, {999, 2040}, TAreaMode::mmEquidistant, 0, 0,
     "rozšířit / zůžit prvek č. 1 ekvidistantně", "CUR_CROSSLR"},
    {"WidenHole", eamEquidistant, false, {1020, 2049}, TAreaMode::mmEquidistantSelect, 1, 1,
     "vybrat prvek č. 2 pro rozšíření / zůžení", "CUR_CROSSSELECT"},
    {"WidenNothing", eamEquidistant, false, {1030, 2065}, TAreaMode::mmNone, -1, -1, "", ""},
    // A click inside the hole takes the hole, the smallest ring around it.
    {"SplitInHole", eamSplit, false, {1020, 2040}, TAreaMode::mmSplitSelect, 1, -1, "oddělit prvek č. 2",
     "CUR_SELECT"},
    {"SplitInHoleSet", eamSplit, true, {1020, 2040}, TAreaMode::mmSplitSelect, 1, -1, "neoddělovat prvek č. 2",
     "CUR_SELECT"},
    {"SplitInOuter", eamSplit, false, {1030, 2065}, TAreaMode::mmSplitSelect, 0, -1, "oddělit prvek č. 1",
     "CUR_SELECT"},
    // A vertex gives nothing here; the segment through it does.
    {"SplitVertex", eamSplit, false, {1000, 2000}, TAreaMode::mmSplitSelect, 0, 0, "oddělit prvek č. 1",
     "CUR_SELECT"},
    {"SplitOutside", eamSplit, false, {1080, 2040}, TAreaMode::mmSplitNone, -1, -1, "vybrat prvky pro rozdělení",
     ""},
    {"SplitClear", eamSplit, true, {1080, 2040}, TAreaMode::mmSplitClear, -1, -1,
     "vyprázdnit výběr prvků pro rozdělění", ""},
};

// AreaMode already brings in the googletest base class, so the parameter comes through
// WithParamInterface. TestWithParam would bring in that base a second time.
class AreaHit : public AreaMode, public ::testing::WithParamInterface<THitCase>
{
};

// Nothing is pressed here. The mode is set up, asked once what lies under the point, and the hint
// and cursor are compared with that answer.
TEST_P(AreaHit, GivesTheMovingModeTheRingTheHintAndTheCursor)
{
    const THitCase& c = GetParam();
    auto mode = AreaWith(RingWithHole());
    ASSERT_TRUE(mode);
    // Set for every row, so the basic, cutting and widening answers are also those of a mode in
    // which splitting is allowed.
    mode->SetAllowSplit(true);
    // The split set is kept in the object's application data as text with ring indices from 0, so
    // writing "1" there stands in for a click on the hole.
    if (c.HoleInSplit)
        mode->GetGrfObject()->SetAppData(QStringLiteral("Split"), QStringLiteral("1"));
    mode->SetMode(c.Sub);
    // Hint() takes no position and reports on the latest hit test, so this call has to come before
    // it.
    const TAreaMode::TEAHit hit = mode->HitTest(Win(), c.At);
    EXPECT_EQ(hit.Mode, c.Expected);
    EXPECT_EQ(hit.Element, c.Element);
    // Where no ring is hit the index carries no meaning and is left unchecked.
    if (c.Element >= 0) {
        EXPECT_EQ(hit.Index, c.Index);
    }
    EXPECT_EQ(mode->Hint(), cz(c.Hint));
    const int16_t cursor = *c.Cursor ? MapCursor(QString::fromLatin1(c.Cursor)) : int16_t(crDefault);
    // The cursor depends on the kind of hit alone. It is looked up from the expected mode, not the
    // returned one, so a wrong mode does not show up as a cursor failure as well.
    EXPECT_EQ(TAreaMode::HitCursor(c.Expected), cursor);
}

// The lambda turns the row's name into the last part of the test's name, as in
// Cases/AreaHit.GivesTheMovingModeTheRingTheHintAndTheCursor/BasicClosing, so one row can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, AreaHit, ::testing::ValuesIn(HitCases),
                         [](const ::testing::TestParamInfo<THitCase>& I) { return std::string(I.param.Name); });

// ---- drops ----------------------------------------------------------------------------------------

struct TDropCase
{
    const char* Name;
    TLines Rings;
    TMapCoordF From;
    TMapCoordF To;
    // The dragged vertex is selected first and dragged with shift held.
    bool Shift;
    TLines Expected;
    const char* Caption; // empty: refused, no undo entry
    // Empty means that no warning at all may appear, since the whole list of warnings is compared.
    const char* Warning;
    // The ring that is current after the drop. It is compared just for rows with a caption.
    int Current;
};

void PrintTo(const TDropCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// Ring A's vertex (1020, 2020) lands on ring B's (1030, 2020) while its
// neighbour (1000, 2020) already lies on B's first vertex.
const TLines TwoSharing = {Square(1000, 2000, 20),
                           TDynCoordFArray{{1000, 2020}, {1000, 2040}, {1020, 2040}, {1030, 2020}}};
// After the drop both rings hold the edge (1000, 2020)-(1030, 2020), which is the closing edge of
// B. That edge goes and its two ends stay once each: 4 + 4 − 2 = 6 vertices.
const TLines Merged = {TDynCoordFArray{{1000, 2040}, {1020, 2040}, {1030, 2020}, {1020, 2000}, {1000, 2000}, {1000, 2020}}};
// An outer ring that runs in to a hole along X = 2030 and back out: the last
// vertex lands on (1030, 2000) and doubles the edge in opposite directions.
const TLines Slitted = {TDynCoordFArray{{1000, 2000}, {1000, 2060}, {1060, 2060}, {1060, 2000}, {1030, 2000},
                                        {1030, 2020}, {1040, 2020}, {1040, 2040}, {1020, 2040}, {1020, 2020},
                                        {1030, 2020}, {1030, 1996}}};
// The slit (1030, 2000)-(1030, 2020) is walked up from vertex 5 to 6 and down from 11 to 12.
// Taking it out removes one copy of each end, so the 12 vertices become 5 for the outline and 5
// for the hole.
const TLines OuterAndHole = {
    TDynCoordFArray{{1000, 2000}, {1000, 2060}, {1060, 2060}, {1060, 2000}, {1030, 2000}},
    TDynCoordFArray{{1030, 2020}, {1040, 2020}, {1040, 2040}, {1020, 2040}, {1020, 2020}}};
// Both passes along X = 2030 run the same way.
const TLines Twisted = {TDynCoordFArray{{1000, 2000}, {1000, 2060}, {1060, 2060}, {1060, 2000}, {1030, 2000},
                                        {1030, 2020}, {1040, 2040}, {1030, 1996}, {1030, 2020}}};
// The expected rings of a refused split: the vertex stays where it was dropped, although no undo
// entry is made. It is called while DropCases is being initialised, so Twisted has to be defined
// above that table.
TLines TwistedDropped()
{
    TLines r = Twisted;
    // Index 7 is the dragged vertex (1030, 1996). With it on (1030, 2000) the ring goes from there
    // to (1030, 2020) twice, both times upwards, so there is no slit to take out.
    r[0][7] = TMapCoordF(1030, 2000);
    return r;
}
const TLines Pentagon = {
    TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1030, 2050}, {1050, 2020}, {1030, 1996}}};

// A dragged vertex may also merge with its neighbour over the closing edge. In JoinLastOnFirst the
// fifth vertex lands on the first and four vertices are left, with (1000, 2000) now at the end of
// the ring. The ring constants are defined above because objects at namespace scope are
// initialised in the order they stand.
const TDropCase DropCases[] = {
    {"MergeRings", TwoSharing, {1020, 2020}, {1030, 2020}, false, Merged, "spojit plochu", "", 0},
    {"SplitHole", Slitted, {1030, 1996}, {1030, 2000}, false, OuterAndHole, "rozdělit otvor", "", 0},
    {"Twisted", Twisted, {1030, 1996}, {1030, 2000}, false, TwistedDropped(), "",
     "Nelze rozdělit překroucený element!", 0},
    {"TwistedShift", Twisted, {1030, 1996}, {1030, 2000}, true, TwistedDropped(), "",
     "Nelze rozdělit překroucený element!", 0},
    {"JoinNeighbour", {Square(1000, 2000, 20)}, {1000, 2020}, {1020, 2020}, false,
     {TDynCoordFArray{{1000, 2000}, {1020, 2020}, {1020, 2000}}}, "sloučit body", "", 0},
    {"JoinLastOnFirst", Pentagon, {1030, 1996}, {1000, 2000}, false,
     {TDynCoordFArray{{1000, 2040}, {1030, 2050}, {1050, 2020}, {1000, 2000}}}, "sloučit body", "", 0},
};

class AreaDrop : public AreaMode, public ::testing::WithParamInterface<TDropCase>
{
};

TEST_P(AreaDrop, ChangesTheRingsAsTheDropSays)
{
    const TDropCase& c = GetParam();
    auto mode = AreaWith(c.Rings);
    ASSERT_TRUE(mode);
    // Without this click the shifted drag would start with no vertex selected. The count proves
    // that the press caught the vertex and not a segment.
    if (c.Shift) {
        Click(mode, c.From);
        ASSERT_EQ(mode->SelectedPointsCount(), 1);
    }
    // Read after the selecting click, so that an entry made by that click does not count against
    // the drag.
    const int memory = mode->MemoryIndex();
    Drag(mode, c.From, c.To, c.Shift);
    EXPECT_EQ(mode->Elements(), c.Expected);
    EXPECT_EQ(Warnings(), *c.Warning ? QStringList{cz(c.Warning)} : QStringList());
    // A drop both moves a vertex and changes the rings, yet it must add exactly one entry, named
    // after the change of the rings.
    if (*c.Caption) {
        EXPECT_EQ(mode->MemoryIndex(), memory + 1);
        EXPECT_EQ(mode->UndoCaption(), cz(c.Caption));
        EXPECT_EQ(mode->ElementIndex(), c.Current);
    } else
        EXPECT_EQ(mode->MemoryIndex(), memory);
    // The drag must leave nothing behind, after a refusal as well: no running move, no deselection
    // still waiting and no marked vertex, which {-1, -1} stands for.
    EXPECT_EQ(mode->MovingMode(), TAreaMode::mmNone);
    EXPECT_FALSE(mode->DeselectPending());
    EXPECT_EQ(mode->Marked(), (TELSelectItem{-1, -1}));
    // The next press acts again.
    EXPECT_NE(mode->HitTest(Win(), c.To).Mode, TAreaMode::mmNone);
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaDrop, ::testing::ValuesIn(DropCases),
                         [](const ::testing::TestParamInfo<TDropCase>& I) { return std::string(I.param.Name); });

TEST_F(AreaMode, AMergeIsUndoneAndRedone)
{
    auto mode = AreaWith(TwoSharing);
    ASSERT_TRUE(mode);
    Drag(mode, TMapCoordF(1020, 2020), TMapCoordF(1030, 2020));
    ASSERT_EQ(mode->Elements(), Merged);
    // One step takes back both the merge and the move of the vertex, because TwoSharing still has
    // the vertex at (1020, 2020).
    mode->Undo();
    EXPECT_EQ(mode->Elements(), TwoSharing);
    mode->Redo();
    EXPECT_EQ(mode->Elements(), Merged);
}

// ---- the cut ----------------------------------------------------------------------------------------

// A rectangle with the midpoints of its long sides as vertices 2 and 5.
const TDynCoordFArray Rectangle = {{1000, 2000}, {1000, 2030}, {1000, 2060}, {1040, 2060}, {1040, 2030}, {1040, 2000}};

struct TCutCase
{
    const char* Name;
    TMapCoordF From;
    TMapCoordF To;
    // A single ring means that no chord was cut. The check of the selection depends on that.
    TLines Expected;
    int Entries; // undo entries made
    // The caption of the newest entry. It is compared just when Entries is above 0.
    const char* Caption;
};

void PrintTo(const TCutCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// Rectangle with (1000, 2015) inserted between its first two vertices, as a press on that segment
// leaves it.
const TDynCoordFArray WithInserted = {{1000, 2000}, {1000, 2015}, {1000, 2030}, {1000, 2060},
                                      {1040, 2060}, {1040, 2030}, {1040, 2000}};

// A chord between two vertices puts both its ends into both rings. In Chord the ends are vertices
// 2 and 5, so the six vertices split into 1, 2, 5, 6 and 2, 3, 4, 5. A release on a neighbouring
// vertex, on the start or on no edge at all cuts nothing.
const TCutCase CutCases[] = {
    {"Chord",
     {1000, 2030},
     {1040, 2030},
     {TDynCoordFArray{{1000, 2000}, {1000, 2030}, {1040, 2030}, {1040, 2000}},
      TDynCoordFArray{{1000, 2030}, {1000, 2060}, {1040, 2060}, {1040, 2030}}},
     1,
     "rozříznout prvek č. 1 v bodě č. 2"},
    // The chord ends on a segment: its foot becomes a vertex of both rings.
    {"ChordToSegment",
     {1000, 2030},
     {1041, 2045},
     {TDynCoordFArray{{1000, 2000}, {1000, 2030}, {1040, 2045}, {1040, 2030}, {1040, 2000}},
      TDynCoordFArray{{1000, 2030}, {1000, 2060}, {1040, 2060}, {1040, 2045}}},
     1,
     "rozříznout prvek č. 1 v bodě č. 2"},
    {"OnNeighbour", {1000, 2030}, {1000, 2060}, {Rectangle}, 0, ""},
    {"OnStart", {1000, 2030}, {1000, 2031}, {Rectangle}, 0, ""},
    {"Nowhere", {1000, 2030}, {1020, 2030}, {Rectangle}, 0, ""},
    // A press on a segment inserts a vertex that stays with its own entry.
    {"SegmentAbandoned", {1000, 2015}, {1020, 2030}, {WithInserted}, 1, "vložit v prvku č. 1 bod za bod č. 1"},
    {"SegmentThenChord",
     {1000, 2015},
     {1040, 2030},
     {TDynCoordFArray{{1000, 2000}, {1000, 2015}, {1040, 2030}, {1040, 2000}},
      TDynCoordFArray{{1000, 2015}, {1000, 2030}, {1000, 2060}, {1040, 2060}, {1040, 2030}}},
     2,
     "rozříznout prvek č. 1 v úsečce 1-2"},
};

class AreaCut : public AreaMode, public ::testing::WithParamInterface<TCutCase>
{
};

TEST_P(AreaCut, CutsTheCurrentRingByAChordOrChangesNothing)
{
    const TCutCase& c = GetParam();
    auto mode = AreaWith({Rectangle});
    ASSERT_TRUE(mode);
    // Every vertex is selected beforehand so that the last check has something to lose: a cut that
    // forgot to clear the selection would leave a count above 0.
    mode->SelectAll();
    mode->SetMode(eamCut);
    const int memory = mode->MemoryIndex();
    Drag(mode, c.From, c.To);
    EXPECT_EQ(mode->Elements(), c.Expected);
    // A press on a segment counts for itself. SegmentThenChord makes one entry for the inserted
    // vertex and one for the cut, while SegmentAbandoned keeps just the first.
    EXPECT_EQ(mode->MemoryIndex(), memory + c.Entries);
    if (c.Entries > 0) {
        EXPECT_EQ(mode->UndoCaption(), cz(c.Caption));
    }
    EXPECT_EQ(mode->MovingMode(), TAreaMode::mmNone);
    EXPECT_EQ(mode->Marked(), (TELSelectItem{-1, -1}));
    if (c.Expected.size() > 1) {
        // The vertex indices changed: an old selection would be wrong.
        EXPECT_EQ(mode->SelectedPointsCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaCut, ::testing::ValuesIn(CutCases),
                         [](const ::testing::TestParamInfo<TCutCase>& I) { return std::string(I.param.Name); });

// The drag starts on the current ring and ends on another one. Instead of dividing a ring, it ties
// the two together by an edge walked in both directions, so the ring count falls from 2 to 1.
TEST_F(AreaMode, ACutReleasedOnAnotherRingJoinsTheCurrentRingIntoItBySlit)
{
    const TLines rings = {Square(1000, 2000, 60), Square(1020, 2020, 20)};
    auto mode = AreaWith(rings);
    ASSERT_TRUE(mode);
    mode->SetMode(eamCut);
    // The hole becomes current by a click on its edge.
    Click(mode, TMapCoordF(1021, 2030));
    // A press on a vertex of a ring that is not current would merely select that ring for cutting,
    // so the drag below needs the hole to be current.
    ASSERT_EQ(mode->ElementIndex(), 1);
    Drag(mode, TMapCoordF(1020, 2020), TMapCoordF(1000, 2000));
    ASSERT_EQ(mode->ElementCount(), 1);
    const TDynCoordFArray ring = mode->Elements().first();
    // Four vertices of the outline, four of the hole, and one more copy of each end of the slit: 4
    // + 4 + 2 = 10.
    EXPECT_EQ(ring.size(), 10);
    EXPECT_EQ(ring.count(TMapCoordF(1000, 2000)), 2);
    EXPECT_EQ(ring.count(TMapCoordF(1020, 2020)), 2);
    // The hole runs against the outline: the ring encloses the outline less
    // the hole, 60 × 60 − 20 × 20.
    EXPECT_NEAR(std::fabs(AreaSignedSize(CloseCoords(ring))), 3200, 1e-6);
    EXPECT_EQ(mode->UndoCaption(), cz("rozříznout prvek č. 2 v bodě č. 1"));
    // A single step must bring back both rings in their old order, vertex for vertex.
    mode->Undo();
    EXPECT_EQ(mode->Elements(), rings);
}

// The release at (1001, 2020) lies one unit beside the outline's edge. Its foot (1000, 2020) is
// put into the outline and serves as the slit's end there.
TEST_F(AreaMode, ACutOnASegmentOfAnotherRingJoinsThroughANewVertex)
{
    const TLines rings = {Square(1000, 2000, 60), Square(1020, 2020, 20)};
    auto mode = AreaWith(rings);
    ASSERT_TRUE(mode);
    mode->SetMode(eamCut);
    Click(mode, TMapCoordF(1021, 2030));
    Drag(mode, TMapCoordF(1020, 2020), TMapCoordF(1001, 2020));
    ASSERT_EQ(mode->ElementCount(), 1);
    const TDynCoordFArray ring = mode->Elements().first();
    // The outline now has five vertices with the inserted one, the hole has four, and the slit's
    // two ends appear twice: 5 + 4 + 2 = 11. The slit has no width, so the area is the same 3200
    // as with a slit between two vertices.
    EXPECT_EQ(ring.size(), 11);
    EXPECT_EQ(ring.count(TMapCoordF(1000, 2020)), 2);
    EXPECT_NEAR(std::fabs(AreaSignedSize(CloseCoords(ring))), 3200, 1e-6);
}

// ---- the split set after a cut ------------------------------------------------------------

struct TSplitCase
{
    const char* Name;
    TDynCoordFArray Hole;
    // Ring indices after the cut. The halves are rings 0 and 2 and the hole keeps index 1. In
    // HoleLeft the hole belongs to half 0, so the group named is ring 2 alone.
    TIntegerDynArray Expected;
};

void PrintTo(const TSplitCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The halves are 1200 m² each, the hole 80 m²; its nearest vertices are the
// chord's, shared by both halves, so only containment places it.
const TSplitCase SplitCases[] = {
    {"HoleLeft", {{1015, 2020}, {1015, 2028}, {1025, 2028}, {1025, 2020}}, {2}},
    {"HoleRight", {{1015, 2032}, {1015, 2040}, {1025, 2040}, {1025, 2032}}, {0}},
};

class AreaSplitSet : public AreaMode, public ::testing::WithParamInterface<TSplitCase>
{
};

TEST_P(AreaSplitSet, TheHoleGoesWithItsRingAndTheSmallerGroupIsNamed)
{
    const TSplitCase& c = GetParam();
    auto mode = AreaWith({Rectangle, c.Hole});
    ASSERT_TRUE(mode);
    // Allowed before the drag because the cut itself fills the split set. Nothing else in this
    // test writes to it.
    mode->SetAllowSplit(true);
    mode->SetMode(eamCut);
    Drag(mode, TMapCoordF(1000, 2030), TMapCoordF(1040, 2030));
    ASSERT_EQ(mode->ElementCount(), 3);
    EXPECT_EQ(mode->SplitSet(), c.Expected);
    // With splitting allowed, an empty set or one that names every ring cannot be accepted. The
    // set filled by the cut can be, without a further click.
    EXPECT_TRUE(mode->CanAccept());
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaSplitSet, ::testing::ValuesIn(SplitCases),
                         [](const ::testing::TestParamInfo<TSplitCase>& I) { return std::string(I.param.Name); });

// ---- widening ------------------------------------------------------------------------------------

TEST_F(AreaMode, WideningReplacesTheRingByItsParallelContourAtTheDraggedDistance)
{
    const TDynCoordFArray square = Square(1000, 2000, 20);
    auto mode = AreaWith({square});
    ASSERT_TRUE(mode);
    mode->SetMode(eamEquidistant);
    mode->PointingDeviceDown(Win(), TMapCoordF(1000, 2010), false);
    ASSERT_EQ(mode->MovingMode(), TAreaMode::mmEquidistant);
    // The press was on the edge at 1000, so going to 993 pulls that edge 7 m outwards.
    mode->PointingDeviceMove(Win(), TMapCoordF(993, 2010), false);
    // The sign is left open and just the size is checked. The signed value is still what
    // OffsetArea and the text need below.
    const double d = mode->ShiftDistance();
    ASSERT_NEAR(std::fabs(d), 7, 1e-6);
    // Formatted with the map's own coordinate settings, so the expected text follows the
    // configuration instead of a fixed number of decimals.
    const QString distance = FormatDistance(Map->GetCfg()->GetCoordFormat(), d);
    EXPECT_EQ(mode->Hint(), cz("rozšířit / zůžit prvek č. 1 o ") + distance);
    // Dragging changes nothing yet.
    EXPECT_EQ(mode->Elements(), TLines{square});
    mode->PointingDeviceUp(Win(), TMapCoordF(993, 2010), false);
    TDynCoordFArray expected = OffsetArea(square, d, TAreaMode::EquidistantCornerLimit);
    // The mode keeps its rings open, without repeating the first vertex at the end. A closed
    // contour has to lose that last vertex before the two can be compared.
    if (expected.size() > 1 && expected.first() == expected.last())
        expected.removeLast();
    EXPECT_EQ(mode->Elements(), TLines{expected});
    // Moved 7 m out on every side: 34 × 34.
    EXPECT_NEAR(mode->AreaSize(), 34.0 * 34.0, 1e-3);
    EXPECT_EQ(mode->UndoCaption(), cz("rozšířit / zůžit prvek č. 1 o ") + distance);
}

TEST_F(AreaMode, APressAndReleaseWithoutAMoveAfterAWideningLeavesTheRingAsItIs)
{
    auto mode = AreaWith({Square(1000, 2000, 20)});
    ASSERT_TRUE(mode);
    mode->SetMode(eamEquidistant);
    mode->PointingDeviceDown(Win(), TMapCoordF(1000, 2010), false);
    mode->PointingDeviceMove(Win(), TMapCoordF(993, 2010), false);
    mode->PointingDeviceUp(Win(), TMapCoordF(993, 2010), false);
    ASSERT_NEAR(mode->AreaSize(), 34.0 * 34.0, 1e-3);
    const TLines widened = mode->Elements();
    // The second shift starts from nothing, not from the first one's 7 m.
    mode->PointingDeviceDown(Win(), TMapCoordF(993, 2010), false);
    // The press has to catch the widened edge, which now lies at 993. Otherwise the release would
    // prove nothing.
    ASSERT_EQ(mode->MovingMode(), TAreaMode::mmEquidistant);
    mode->PointingDeviceUp(Win(), TMapCoordF(993, 2010), false);
    // Had the first distance been kept, this release would have widened the ring once more, to 48
    // × 48.
    EXPECT_EQ(mode->Elements(), widened);
    EXPECT_NEAR(mode->AreaSize(), 34.0 * 34.0, 1e-3);
}

// ---- union and difference ----------------------------------------------------------------

TEST_F(AreaMode, UnionOfTwoOverlappingSquaresLeavesOneRing)
{
    auto mode = AreaWith({Square(1000, 2000, 20), Square(1010, 2010, 20)});
    ASSERT_TRUE(mode);
    Click(mode, TMapCoordF(1030, 2030)); // a vertex of the second square
    ASSERT_EQ(mode->ElementIndex(), 1);
    mode->Union();
    EXPECT_EQ(mode->ElementCount(), 1);
    // 400 + 400 − the 10 × 10 overlap.
    EXPECT_NEAR(mode->AreaSize(), 700, 1e-6);
    // The current ring was number 1 and that index no longer exists, so the current index has to
    // move to the ring that is left.
    EXPECT_EQ(mode->ElementIndex(), 0);
    // The click had selected a vertex of the second square. The union builds a new ring, so the
    // old selection must go.
    EXPECT_EQ(mode->SelectedPointsCount(), 0);
    EXPECT_EQ(mode->UndoCaption(), cz("sloučit vybraný prvek"));
}

TEST_F(AreaMode, DifferenceOfAnInnerSquareLeavesAHole)
{
    auto mode = AreaWith({Square(1000, 2000, 20), Square(1005, 2005, 10)});
    ASSERT_TRUE(mode);
    Click(mode, TMapCoordF(1005, 2005));
    ASSERT_EQ(mode->ElementIndex(), 1);
    mode->Difference();
    EXPECT_EQ(mode->ElementCount(), 2);
    // The ring cut out stays in the object as a hole and is subtracted from the size: 400 − 100.
    EXPECT_NEAR(mode->AreaSize(), 300, 1e-6);
    EXPECT_EQ(mode->UndoCaption(), cz("vyříznout vybraný prvek"));
    // Before the difference the inner square already counted as a hole, because it lies inside the
    // other ring. The undone state therefore has the same size and the same number of rings.
    mode->Undo();
    EXPECT_NEAR(mode->AreaSize(), 300, 1e-6);
    EXPECT_EQ(mode->ElementCount(), 2);
}

TEST_F(AreaMode, UnionAndDifferenceWithoutACurrentRingDoNothing)
{
    auto mode = AreaWith({});
    ASSERT_TRUE(mode);
    const int memory = mode->MemoryIndex();
    mode->Union();
    mode->Difference();
    // An operation with no ring to work on must not leave an empty undo entry behind.
    EXPECT_EQ(mode->MemoryIndex(), memory);
    EXPECT_EQ(mode->ElementCount(), 0);
}

// ---- drawing ---------------------------------------------------------------------------------------

TEST_F(AreaMode, ClicksAddVerticesToTheCurrentRingAndADoubleClickRemovesNothingElse)
{
    auto mode = AreaWith({});
    ASSERT_TRUE(mode);
    const TDynCoordFArray points = {{1000, 2000}, {1000, 2030}, {1030, 2030}};
    // The first click has no ring to add to and starts one. The later ones hit nothing nearby and
    // append to it.
    for (const TMapCoordF& p : points)
        Click(mode, p);
    EXPECT_EQ(mode->Elements(), TLines{points});
    EXPECT_EQ(mode->UndoCaption(), cz("v prvku č. 1 přidat nový bod č. 3"));
    EXPECT_NEAR(mode->SelectAreaSize(), 450, 1e-6);
    // The length includes the closing edge from (1030, 2030) back to (1000, 2000), which is √(30²
    // + 30²) = √1800.
    EXPECT_NEAR(mode->SelectAreaLength(), 60 + std::sqrt(1800.0), 1e-6);
    // A double click on a vertex: the first click's entry gives way to the
    // deletion of the selected vertex.
    Click(mode, TMapCoordF(1000, 2030));
    // Read after the first click of the pair. The index stays the same although a deletion
    // follows, because that deletion takes the place of the click's entry.
    const int memory = mode->MemoryIndex();
    mode->PointingDeviceDblClick(Win(), TMapCoordF(1000, 2030), false);
    EXPECT_EQ(mode->MemoryIndex(), memory);
    EXPECT_EQ(mode->UndoCaption(), cz("vymazat vybrané body"));
    // A ring of two vertices may exist while drawing goes on. It is dropped at acceptance, not
    // here.
    EXPECT_EQ(mode->Elements(), TLines{TDynCoordFArray({points[0], points[2]})});
}

// ---- the clipboard ---------------------------------------------------------------------------

TEST_F(AreaMode, CopiedRunsGoOnOverTheClosingEdgeAndAWholeRingIsAnArea)
{
    auto mode = AreaWith({Pentagon.first(), Square(1040, 2000, 10)});
    ASSERT_TRUE(mode);
    // Ring 1: vertices 5 and 1 (a run over the closing edge) and 3 alone.
    Click(mode, TMapCoordF(1030, 1996));
    // The last argument holds shift, which adds to the selection. The three vertices here and the
    // four of the second ring make the 7 checked below.
    Click(mode, TMapCoordF(1000, 2000), true);
    Click(mode, TMapCoordF(1030, 2050), true);
    // Ring 2 whole.
    for (const TMapCoordF& p : Square(1040, 2000, 10))
        Click(mode, p, true);
    ASSERT_EQ(mode->SelectedPointsCount(), 7);
    auto clip = std::make_shared<TMapObjects>();
    mode->CopySelect(clip);
    // Neighbouring selected vertices become one line, a lone vertex a point and a wholly selected
    // ring an area, in the order of the rings.
    ASSERT_EQ(clip->GetCount(), 3);
    const auto run = std::dynamic_pointer_cast<IObjLine>(clip->GetObject(0));
    ASSERT_TRUE(run);
    // The run starts at vertex 5 and goes on to vertex 1. Taken by index alone, the two would not
    // be neighbours and would come out as separate points.
    EXPECT_EQ(run->GetElements(), TLines{TDynCoordFArray({{1030, 1996}, {1000, 2000}})});
    const auto point = std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(1));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetKind(), 1);
    EXPECT_EQ(point->GetOrigin(), TMapCoordF(1030, 2050));
    const auto area = std::dynamic_pointer_cast<IObjArea>(clip->GetObject(2));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetElements(), TLines{Square(1040, 2000, 10)});

    // Pasted back: a ring per line element, per point and per area ring.
    const int rings = mode->ElementCount();
    mode->PasteSelect(clip);
    EXPECT_EQ(mode->ElementCount(), rings + 3);
    EXPECT_EQ(mode->Elements().last(), Square(1040, 2000, 10));
    // The last pasted ring becomes current. With 2 rings before and 3 pasted, that is index 4.
    EXPECT_EQ(mode->ElementIndex(), rings + 2);
    // Just the pasted vertices are selected. Had the earlier 7 been kept, the count would be 14.
    EXPECT_EQ(mode->SelectedPointsCount(), 2 + 1 + 4);
    EXPECT_EQ(mode->UndoCaption(), cz("vložit"));
}

// ---- acceptance ----------------------------------------------------------------------------------

TEST_F(AreaMode, AcceptDropsRingsOfTwoVerticesAndWantsOneRingUnlessAllowed)
{
    auto mode = AreaWith({Square(1000, 2000, 10), TDynCoordFArray{{1050, 2000}, {1050, 2010}},
                          Square(1030, 2030, 10)});
    ASSERT_TRUE(mode);
    mode->Accept();
    EXPECT_FALSE(mode->GetOk());
    EXPECT_EQ(Warnings(), QStringList{cz("Objekt smí obsahovat pouze jeden prvek!")});
    // The ring of two vertices is gone although the acceptance was refused. The two squares left
    // are still one too many.
    EXPECT_EQ(mode->ElementCount(), 2);
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
    mode->SetAllowMoreElements(true);
    mode->Accept();
    EXPECT_TRUE(mode->GetOk());
}

TEST_F(AreaMode, RingsThatOnlyTouchAreAcceptedWithoutAQuestion)
{
    TScriptedMessages messages;
    // The squares share the edge from (1000, 2010) to (1010, 2010). Edges that merely lie on one
    // another do not count as a crossing.
    auto mode = AreaWith({Square(1000, 2000, 10), Square(1000, 2010, 10)});
    ASSERT_TRUE(mode);
    // Needed here because two rings would otherwise be refused for their number.
    mode->SetAllowMoreElements(true);
    mode->Accept();
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_TRUE(mode->GetOk());
}

TEST_F(AreaMode, ACrossingAsksAndNoKeepsTheModeAndARememberedYesAsksNoMore)
{
    // A remembered answer outlives the mode that asked. It is cleared here so that an earlier test
    // cannot suppress the question, and again at the end so that this one cannot do so for others.
    ResetOptionalMsgs();
    TScriptedMessages messages;
    // A bow tie: the edge from (1000, 2000) to (1020, 2020) crosses the one from (1020, 2000) to
    // (1000, 2020) at (1010, 2010).
    const TLines crossing = {TDynCoordFArray{{1000, 2000}, {1020, 2020}, {1020, 2000}, {1000, 2020}}};
    auto mode = AreaWith(crossing);
    ASSERT_TRUE(mode);
    messages.Script = {'N'};
    mode->Accept();
    EXPECT_EQ(messages.Texts, QStringList{cz("Objekt obsahuje křížení. Přesto uložit?")});
    EXPECT_FALSE(mode->GetOk());
    // A No must leave the mode running with the rings unchanged, so that the user can correct the
    // crossing.
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
    EXPECT_EQ(mode->Elements(), crossing);
    // Yes with the box ticked: saved, and the answer is remembered.
    messages.Script = {'Y'};
    mode->Accept();
    EXPECT_TRUE(mode->GetOk());
    // A new mode on the same rings shows that the answer is not kept in the mode itself.
    auto again = AreaWith(crossing);
    ASSERT_TRUE(again);
    messages.Texts.clear();
    // No is prepared on purpose: if the question still came up, the mode would not be accepted and
    // the last check would fail too.
    messages.Script = {'N'};
    again->Accept();
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_TRUE(again->GetOk());
    ResetOptionalMsgs();
}

struct TCanCase
{
    const char* Name;
    TLines Rings;
    bool AllowSplit;
    // The split set as text: ring indices from 0, separated by semicolons. Empty means that no
    // ring is chosen.
    const char* Split;
    bool AllowEmpty;
    // Switches off both the outline and the filling, which leaves an area that could not be seen
    // on the map.
    bool Undrawn;
    bool Expected;
};

void PrintTo(const TCanCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const TLines ThreeRings = {Square(1000, 2000, 10), Square(1020, 2000, 10), Square(1040, 2000, 10)};
const TLines ShortRings = {TDynCoordFArray{{1000, 2000}, {1000, 2010}}};

// With splitting allowed, at least one ring has to be chosen and at least one left over, so both
// "" and "0;1;2" fail for three rings. A ring of two vertices does not count as an area, so
// ShortOnly passes just when an empty result is allowed.
const TCanCase CanCases[] = {
    {"Plain", ThreeRings, false, "", false, false, true},
    {"SplitSome", ThreeRings, true, "1", false, false, true},
    {"SplitNone", ThreeRings, true, "", false, false, false},
    {"SplitAll", ThreeRings, true, "0;1;2", false, false, false},
    {"Undrawn", ThreeRings, false, "", false, true, false},
    {"ShortOnly", ShortRings, false, "", false, false, false},
    {"ShortAllowEmpty", ShortRings, false, "", true, false, true},
};

class AreaCanAccept : public AreaMode, public ::testing::WithParamInterface<TCanCase>
{
};

TEST_P(AreaCanAccept, FollowsTheSplitSetTheDisplayAndAllowEmpty)
{
    const TCanCase& c = GetParam();
    auto mode = AreaWith(c.Rings);
    ASSERT_TRUE(mode);
    mode->SetAllowSplit(c.AllowSplit);
    mode->SetAllowEmpty(c.AllowEmpty);
    mode->GetGrfObject()->SetAppData(QStringLiteral("Split"), QString::fromLatin1(c.Split));
    if (c.Undrawn) {
        // The display settings are reached through another interface of the same object, so
        // changing them here changes what the mode looks at.
        const auto display = std::dynamic_pointer_cast<IObjAreaDisplay>(mode->GetGrfObject());
        ASSERT_TRUE(display);
        display->SetOutlineMode(dmNone);
        display->SetFillingMode(dmNone);
    }
    EXPECT_EQ(mode->CanAccept(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaCanAccept, ::testing::ValuesIn(CanCases),
                         [](const ::testing::TestParamInfo<TCanCase>& I) { return std::string(I.param.Name); });

// ---- the area drawn for another part ------------------------------------------------------------

TEST_F(AreaMode, ACallerDrawsAnAreaThroughTheSelectAreaKind)
{
    // Another kind of mode than the plain edit, started here without an object: the caller hands
    // one over and gets the result through a callback.
    auto mode = StartArea(omSelectArea, dbaCreate);
    ASSERT_TRUE(mode);
    const auto previous = NewMapObject<tObjArea>();
    previous->ElementAdd(Square(1000, 2000, 10));
    mode->SetGrfObject(previous);
    mode->SetAllowEmpty(true);
    // Without this the result would be refused, since the caller's ring and the drawn one make
    // two.
    mode->SetAllowMoreElements(true);
    IGrfObjectPtr received;
    bool ok = false;
    // The lambda writes to ok and received by reference, so both have to outlive the mode's last
    // call of it. They are read after the mode has been deactivated.
    mode->SetCallBack([&](TDBAction, bool Ok, const IGrfObjectPtr& Obj) {
        ok = Ok;
        received = Obj;
    });
    // Starts an empty ring and makes it current. Without it the clicks would append their vertices
    // to the caller's ring.
    mode->CreateNewElement();
    for (const TMapCoordF& p : Square(1030, 2030, 10))
        Click(mode, p);
    mode->Accept();
    Omd->ModeDeactivate(omSelectArea);
    ASSERT_TRUE(ok);
    const auto area = std::dynamic_pointer_cast<IObjArea>(received);
    ASSERT_TRUE(area);
    // The caller's ring comes first and the drawn one after it, both without a repeated closing
    // vertex.
    EXPECT_EQ(area->GetElements(), (TLines{Square(1000, 2000, 10), Square(1030, 2030, 10)}));
    // The caller's own object was not touched.
    EXPECT_EQ(previous->GetElementCount(), 1);
}

} // namespace

} // namespace editareamodetest
