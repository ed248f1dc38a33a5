// The element work that the line and area edit modes share, on open
// polylines and on closed rings: names, the hit scan with its closing
// segment, the snap scan, the selection, deleting vertices and short
// elements with the split set following, and the split set after a cut.
#include "kernel/modes/EditLineElements.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/Polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <set>
#include <tuple>

namespace editlineelementstest {

namespace {

// The expected texts hold accented letters as UTF-8 bytes. Read as Latin-1, a letter such as "č"
// would become two characters and the comparisons would fail.
QString cz(const char* Text)
{
    return QString::fromUtf8(Text);
}

struct TEdgeCase
{
    // Index and End count vertices from 0, Expected counts them from 1: a segment is known by the
    // index of its first vertex, so index 2 reads "3-4" and ends at vertex 3.
    const char* Name;
    int Index, Count;
    bool Closed;
    const char* Expected;
    int End;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TEdgeCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The last case is the one that wraps: in a ring of 5 vertices segment 4 starts at the last
// vertex, and 4 + 1 comes round to vertex 0, hence "5-1" and end 0.
const TEdgeCase EdgeCases[] = {
    {"OpenFirst", 0, 4, false, "1-2", 1},
    {"OpenLast", 2, 4, false, "3-4", 3},
    {"RingInner", 2, 5, true, "3-4", 3},
    {"RingClosing", 4, 5, true, "5-1", 0},
};

class ElementEdge : public ::testing::TestWithParam<TEdgeCase>
{
};

TEST_P(ElementEdge, NamesTheSegmentAndItsEndVertex)
{
    const TEdgeCase& c = GetParam();
    EXPECT_EQ(EdgeName(c.Index, c.Count, c.Closed), QString::fromLatin1(c.Expected));
    // SegmentEnd gets no closed flag; it wraps by the count alone. An open line stays right
    // because its last segment, 2 of 4 vertices, ends at 3 and so does not reach the wrap.
    EXPECT_EQ(SegmentEnd(c.Index, c.Count), c.End);
}

// The generator turns the Name field into the test's suffix, so a name may hold only letters,
// digits and underscores and must not occur twice in the table.
INSTANTIATE_TEST_SUITE_P(Cases, ElementEdge, ::testing::ValuesIn(EdgeCases),
                         [](const ::testing::TestParamInfo<TEdgeCase>& I) { return std::string(I.param.Name); });

TEST(ElementNames, CountFromOne)
{
    EXPECT_EQ(ElementName(0), cz("č. 1"));
    EXPECT_EQ(PointName(11), cz("č. 12"));
    // A ring has as many segments as vertices, 4 for 4, but a single vertex closes onto nothing
    // and gives 0, not 1.
    EXPECT_EQ(SegmentCount(1, true), 0);
    EXPECT_EQ(SegmentCount(4, false), 3);
    EXPECT_EQ(SegmentCount(4, true), 4);
}

// A square ring 0..10 and a segment beside it.
TLines Square()
{
    return {TDynCoordFArray{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, TDynCoordFArray{{20, 0}, {20, 10}}};
}

// The pointer (5, 0.5) lies half a metre from the line between (10, 0) and (0, 0), which exists
// only when the ring closes. The nearest vertices are about 5 away, beyond the tolerance of 1, so
// no vertex can hide the segment.
TEST(ElementHitScan, TheClosingSegmentCountsInARingOnly)
{
    const auto all = [](int, int) { return true; };
    const TMapCoordF onClosing(5, 0.5);
    const TElementHit ring = ElementHitScan(Square(), true, 0, onClosing, 1, all, true);
    EXPECT_EQ(ring.Kind, TElementHitKind::CurrentSegment);
    // The closing segment carries the index of the last vertex, where it starts.
    EXPECT_EQ(ring.Index, 3);
    const TElementHit open = ElementHitScan(Square(), false, 0, onClosing, 1, all, true);
    EXPECT_EQ(open.Kind, TElementHitKind::None);
    // Without the current element's precedence its segments still say so.
    const TElementHit plain = ElementHitScan(Square(), true, 0, onClosing, 1, all, false);
    EXPECT_EQ(plain.Kind, TElementHitKind::CurrentSegment);
    // The point lies 0.5 beside element 1. The index is left unchecked: as a ring of two vertices
    // the element has its closing segment on top of its first one, so both are equally near.
    const TElementHit other = ElementHitScan(Square(), true, 0, TMapCoordF(20.5, 5), 1, all, false);
    EXPECT_EQ(other.Kind, TElementHitKind::Segment);
    EXPECT_EQ(other.Element, 1);
}

TEST(ElementHitScan, AVertexTheModeRefusesEndsItsElementOnly)
{
    // Two vertices of two elements at the pointer; the first element's are refused.
    const TLines lines = {TDynCoordFArray{{0, 0}, {0, 10}}, TDynCoordFArray{{0.5, 0}, {5, 5}}};
    QList<QPair<int, int>> offered;
    // The predicate notes what the scan offers it before it answers, so the order of the questions
    // can be checked as well as the result.
    const auto refuseFirst = [&](int E, int P) {
        offered << qMakePair(E, P);
        return E == 1;
    };
    // Vertex 0 of element 0 is 0.2 away and refused. The segment of that element is just as near,
    // yet it is not returned: the scan goes on to element 1, whose vertex at 0.3 is accepted.
    const TElementHit hit = ElementHitScan(lines, false, 0, TMapCoordF(0.2, 0), 1, refuseFirst, true);
    EXPECT_EQ(hit.Kind, TElementHitKind::Vertex);
    EXPECT_EQ(hit.Element, 1);
    EXPECT_EQ(hit.Index, 0);
    // The current element first, then every other element.
    EXPECT_EQ(offered, (QList<QPair<int, int>>{{0, 0}, {1, 0}}));
}

TEST(SnapTargetScan, SkipsSelectedVerticesAndSearchesTheFirstElementFirst)
{
    const TLines lines = {TDynCoordFArray{{0, 0}, {0, 10}}, TDynCoordFArray{{0.5, 0}, {0.4, 0}}};
    FELSelect select{{0, 0}};
    // With (0, 0) selected, element 1 is next. Its vertex 0 at distance 0.5 is returned although
    // vertex 1 is nearer at 0.4: the first vertex within the tolerance wins, not the nearest.
    const TElementHit a = SnapTargetScan(lines, 0, TMapCoordF(0, 0), 1, select);
    EXPECT_EQ(a.Element, 1);
    EXPECT_EQ(a.Index, 0);
    // The scan now starts at element 1, so its vertex at 0.5 beats the vertex of element 0 that
    // lies exactly on the pointer.
    const TElementHit b = SnapTargetScan(lines, 1, TMapCoordF(0, 0), 1, {});
    EXPECT_EQ(b.Element, 1);
    EXPECT_EQ(b.Index, 0);
    EXPECT_EQ(SnapTargetScan(lines, 0, TMapCoordF(50, 50), 1, {}).Kind, TElementHitKind::None);
}

// The order of the entries matters to the callers, because the last one is the vertex that a snap
// puts on the snapped point. Removing (0, 2) from 01, 02, 10, 13 moves 13 into the gap and gives
// 01, 13, 10; making (0, 1) the last one then swaps it with 10.
TEST(ElementSelection, UnselectingMovesTheLastEntryAndSelectLastSwaps)
{
    FELSelect s;
    SelectPoint(s, 0, 1);
    SelectPoint(s, 0, 2);
    SelectPoint(s, 1, 0);
    SelectPoint(s, 1, 3);
    UnselectPoint(s, 0, 2);
    EXPECT_EQ(s, FELSelect({{0, 1}, {1, 3}, {1, 0}}));
    SelectPointLast(s, 0, 1);
    EXPECT_EQ(s, FELSelect({{1, 0}, {1, 3}, {0, 1}}));
    EXPECT_TRUE(PointSelected(s, 1, 3));
    EXPECT_FALSE(PointSelected(s, 0, 2));
    // Unselecting a vertex that is not selected leaves the list as it is.
    UnselectPoint(s, 7, 7);
    EXPECT_EQ(s.size(), 3u);
}

TEST(DeleteElementPoint, KeepsTheSelectedIndicesOfTheElementValid)
{
    TLines lines = Square();
    FELSelect s{{0, 3}, {0, 1}, {1, 1}, {0, 2}};
    // Two things happen to the selection. The deleted vertex leaves it, its place being taken by
    // the last entry: 03, 02, 11. Then the indices above 1 in element 0 go down by one: 02, 01,
    // 11. The entry of element 1 keeps its index.
    DeleteElementPoint(lines, s, 0, 1);
    EXPECT_EQ(lines[0], TDynCoordFArray({{0, 0}, {10, 10}, {10, 0}}));
    EXPECT_EQ(s, FELSelect({{0, 2}, {0, 1}, {1, 1}}));
    // Out of range: nothing.
    DeleteElementPoint(lines, s, 0, 9);
    DeleteElementPoint(lines, s, 5, 0);
    EXPECT_EQ(lines[0].size(), 3);
}

struct TShortCase
{
    const char* Name;
    // The limit is inclusive: an element with exactly this many vertices goes too. With 2, the
    // element of two vertices is removed and only the one of three stays.
    int MinCount;
    int Current;
    TIntegerDynArray Split;
    QList<int> Kept; // the vertex counts left
    // The current index drops by the number of removed elements before it. In "Rings" elements 0,
    // 1, 2 and 4 go, so 4 becomes 1, one past the single element left: the index may name no
    // element afterwards.
    int CurrentAfter;
    TIntegerDynArray SplitAfter;
};

void PrintTo(const TShortCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const TShortCase ShortCases[] = {
    {"Empty", 0, 3, {1, 3}, {1, 2, 3}, 2, {2}},
    {"OneVertex", 1, 3, {0, 3, 4}, {2, 3}, 1, {1}},
    {"CurrentRemoved", 1, 0, {}, {2, 3}, 0, {}},
    {"Rings", 2, 4, {0, 3, 4}, {3}, 1, {0}},
};

class ShortElements : public ::testing::TestWithParam<TShortCase>
{
};

TEST_P(ShortElements, GoAndTheSplitSetAndTheCurrentElementFollow)
{
    const TShortCase& c = GetParam();
    // Counts 1, 0, 2, 3, 0 of elements 0..4.
    TLines lines = {TDynCoordFArray{{0, 0}}, TDynCoordFArray{}, TDynCoordFArray{{1, 1}, {2, 2}},
                    TDynCoordFArray{{3, 3}, {4, 4}, {5, 5}}, TDynCoordFArray{}};
    // One vertex of element 2 is selected. The selection ends empty even in the cases that keep
    // this element.
    FELSelect select{{2, 1}};
    int current = c.Current;
    TIntegerDynArray split = c.Split;
    // The split set is renumbered in the same way as the current index and loses the removed
    // elements: in "Empty" elements 1 and 4 go, so {1, 3} becomes {2}.
    RemoveShortElements(lines, select, current, c.MinCount, split);
    QList<int> counts;
    for (const TDynCoordFArray& e : lines)
        counts << int(e.size());
    EXPECT_EQ(counts, c.Kept);
    EXPECT_EQ(current, c.CurrentAfter);
    EXPECT_EQ(split, c.SplitAfter);
    EXPECT_TRUE(select.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortElements, ::testing::ValuesIn(ShortCases),
                         [](const ::testing::TestParamInfo<TShortCase>& I) { return std::string(I.param.Name); });

TEST(UpdatedSplitSet, EachElementFollowsItsNearestNeighbourAndTheShorterGroupWins)
{
    // A cut of element 0 made element 3; element 1 lies by element 0's
    // far end, element 2 by element 3.
    const TLines lines = {TDynCoordFArray{{0, 0}, {0, 100}}, TDynCoordFArray{{2, -1}, {2, -30}},
                          TDynCoordFArray{{1, 131}, {1, 140}}, TDynCoordFArray{{0, 100}, {0, 130}}};
    const auto distance = [&](int I, int J) { return LineEndsDistance(lines, I, J); };
    const auto length = [&](int I) { return PolylineLength(lines[I]); };
    // 3 and 2: 39 m against 0 and 1: 129 m.
    EXPECT_EQ(UpdatedSplitSet(lines, 0, 3, distance, length), TIntegerDynArray({2, 3}));
    // The longer group is never the set.
    const TLines swapped = {lines[3], lines[1], lines[2], lines[0]};
    const auto distance2 = [&](int I, int J) { return LineEndsDistance(swapped, I, J); };
    const auto length2 = [&](int I) { return PolylineLength(swapped[I]); };
    // The roles are exchanged: the short group now holds the first of the two cut elements, so the
    // choice depends on the lengths and not on the order of the arguments.
    EXPECT_EQ(UpdatedSplitSet(swapped, 0, 3, distance2, length2), TIntegerDynArray({0, 2}));
    // A cut needs two different elements; with the same one given twice there is nothing to
    // divide.
    EXPECT_TRUE(UpdatedSplitSet(lines, 1, 1, distance, length).isEmpty());
    EXPECT_TRUE(UpdatedSplitSet({lines[0]}, 0, 0, distance, length).isEmpty());
}

TEST(UpdatedSplitSet, AReplacingPairWinsOverANearerOne)
{
    // Element 2 is nearest to element 0 by distance, but the rule of the
    // caller ties it to element 1 (as an area ties a hole to its ring).
    const TLines lines = {TDynCoordFArray{{0, 0}, {0, 10}}, TDynCoordFArray{{50, 0}, {50, 10}},
                          TDynCoordFArray{{1, 0}, {1, 10}}};
    const auto distance = [&](int I, int J) { return LineEndsDistance(lines, I, J); };
    const auto length = [&](int I) { return PolylineLength(lines[I]); };
    // By distance element 2 joins element 0, 1 m away, which makes 20 m against the 10 m of
    // element 1.
    EXPECT_EQ(UpdatedSplitSet(lines, 0, 1, distance, length), TIntegerDynArray({1}));
    // The rule is asked with the free element first and the cut element second. Tying 2 to 1 turns
    // the lengths round, 10 m against 20 m, and the set becomes {0}.
    const auto tie = [](int I, int J) { return I == 2 && J == 1; };
    EXPECT_EQ(UpdatedSplitSet(lines, 0, 1, distance, length, tie), TIntegerDynArray({0}));
}

TEST(LineEndsDistance, TakesTheNearerEndAndNeedsASegment)
{
    const TLines lines = {TDynCoordFArray{{0, 0}, {0, 10}}, TDynCoordFArray{{3, 12}, {30, 12}}, TDynCoordFArray{{1, 1}}};
    // The nearest pair of ends is (0, 10) and (3, 12), 3 and 2 apart. The second call shows that
    // the order of the elements does not matter.
    EXPECT_DOUBLE_EQ(LineEndsDistance(lines, 0, 1), std::hypot(3, 2));
    EXPECT_DOUBLE_EQ(LineEndsDistance(lines, 1, 0), std::hypot(3, 2));
    // An element of one vertex has no segment. The huge distance keeps it from being taken as the
    // nearest neighbour while another one has a real distance.
    EXPECT_EQ(LineEndsDistance(lines, 0, 2), 1e300);
}

TEST(ConstrainElementPoint, TurnsFromThePreviousSegmentByWholeSteps)
{
    // The last segment runs along +X; a right-angle step.
    const TLines lines = {TDynCoordFArray{{0, 0}, {0, 10}}};
    const float step = float(std::numbers::pi / 2);
    // The offset (1, 10) from the last vertex deviates by less than half a step, so the turn is 0.
    // A radius of 0 keeps the pointer's own distance, about 10.05, giving (0, 20.05).
    const TMapCoordF ahead = ConstrainElementPoint(lines, 0, TMapCoordF(1, 20), step, 0);
    EXPECT_NEAR(ahead.Y, 0, 1e-4);
    EXPECT_NEAR(ahead.X, 10 + std::hypot(1, 10), 1e-4);
    // The offset (7, 1) is nearest to a quarter turn, and the radius 3 replaces the pointer's
    // distance: 3 along +Y from (0, 10).
    const TMapCoordF side = ConstrainElementPoint(lines, 0, TMapCoordF(7, 11), step, 3);
    EXPECT_NEAR(side.Y, 3, 1e-4);
    EXPECT_NEAR(side.X, 10, 1e-4);
    // Element 1 does not exist, so there is nothing to measure from and the pointer comes back
    // unchanged, even with a radius given. The next line gets the same result with neither step
    // nor radius.
    EXPECT_EQ(ConstrainElementPoint(lines, 1, TMapCoordF(7, 11), step, 3), TMapCoordF(7, 11));
    EXPECT_EQ(ConstrainElementPoint(lines, 0, TMapCoordF(7, 11), 0, 0), TMapCoordF(7, 11));
}

// What the sweep over all elements marks: kinds and points, each once.
std::set<std::tuple<int, double, double>> Marks(const TCrosses& Crosses)
{
    // A set makes the comparison independent of the order and of repeated marks. The coordinates
    // compare exactly, so both computations must give the same point to the last bit.
    std::set<std::tuple<int, double, double>> marks;
    for (const TCross& c : Crosses)
        marks.insert({int(c.CrossType), c.Point.Y, c.Point.X});
    return marks;
}

struct TCrossCase
{
    const char* Name;
    bool Closed;
    // A fixed seed repeats the same random walk on each run with the same library, so a failure
    // can be reproduced.
    unsigned Seed;
};

void PrintTo(const TCrossCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const TCrossCase CrossCases[] = {
    {"OpenA", false, 7},
    {"OpenB", false, 11},
    {"RingsA", true, 7},
    {"RingsB", true, 23},
};

class ElementCrossing : public ::testing::TestWithParam<TCrossCase>
{
};

// One sweep over the whole line is the reference for ElementCrossings; whatever that function
// leaves out to save work, its marks must stay the same.
TEST_P(ElementCrossing, MarksWhatTheSweepOverEverythingMarks)
{
    const TCrossCase& c = GetParam();
    std::mt19937 random(c.Seed);
    std::uniform_real_distribution<double> step(-3, 3);
    TLines lines;
    for (int e = 0; e < 6; ++e) {
        TDynCoordFArray line;
        // The elements start 100 apart in Y and drift by half a metre per step, odd ones up and
        // even ones down. Over 200 steps that is about 100, so elements 1 and 2, and likewise 3
        // and 4, run into each other, while steps of up to 3 make loops within an element.
        TMapCoordF p(100 * e, 0);
        for (int k = 0; k < 200; ++k) {
            line.append(p);
            p = TMapCoordF(p.Y + step(random) + (e % 2 ? 0.5 : -0.5), p.X + 1 + step(random));
        }
        lines.append(line);
    }
    // Some loops back over themselves, an element starting on another's
    // vertex (a touch), and far from everything a lone straight element.
    lines[1].append(lines[1][50]);
    lines.append(TDynCoordFArray{lines[2][120], {lines[2][120].Y + 40, lines[2][120].X + 7}});
    lines.append(TDynCoordFArray{{5000, 5000}, {5001, 5100}});
    TSweepLine sweep;
    sweep.AddContour(lines, c.Closed);
    sweep.MakeSweep();
    const auto all = Marks(sweep.Crossing());
    // Without this the test could pass by comparing two empty sets.
    ASSERT_GT(all.size(), 3u);
    EXPECT_EQ(Marks(ElementCrossings(lines, c.Closed)), all);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementCrossing, ::testing::ValuesIn(CrossCases),
                         [](const ::testing::TestParamInfo<TCrossCase>& I) { return std::string(I.param.Name); });

TEST(ElementCrossings, NoSegmentsNoCrossings)
{
    EXPECT_TRUE(ElementCrossings({}, false).isEmpty());
    EXPECT_TRUE(ElementCrossings({TDynCoordFArray{{0, 0}, {1, 1}}}, false).isEmpty());
    // Two parallel segments 5 apart: there are segments to compare, but none of them meet.
    EXPECT_TRUE(ElementCrossings({TDynCoordFArray{{0, 0}, {0, 10}}, TDynCoordFArray{{5, 0}, {5, 10}}}, false).isEmpty());
}

} // namespace

} // namespace editlineelementstest
