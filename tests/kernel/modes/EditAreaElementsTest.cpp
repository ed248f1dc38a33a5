// The selection work on element values that the area mode uses: selecting
// and inverting every vertex, moving and deleting the selected ones, their
// coordinates, and the coordinate drawing goes on from.
#include "kernel/modes/EditLineElements.h"

#include <gtest/gtest.h>

#include <ostream>

namespace editareaelementstest {

namespace {

const TLines Two = {TDynCoordFArray{{0, 0}, {0, 10}, {10, 10}}, TDynCoordFArray{{20, 0}, {20, 10}}};

TEST(AreaElements, SelectingAllThenInvertingLeavesNothing)
{
    FELSelect select = {{1, 1}};
    SelectAllPoints(select, Two);
    EXPECT_EQ(select, FELSelect({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}));
    InvertSelection(select, Two);
    EXPECT_TRUE(select.empty());
    InvertSelection(select, Two);
    EXPECT_EQ(select.size(), 5u);
}

struct TSelCase
{
    const char* Name;
    FELSelect Select;
    int Current;
    TDynCoordFArray Coords;
    TMapCoordF Active;
    TLines Deleted;
};

void PrintTo(const TSelCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const TSelCase SelCases[] = {
    {"None", {}, 1, {}, {20, 10}, Two},
    {"NoneNoElement", {}, 5, {}, {}, Two},
    {"LastWins", {{0, 2}, {1, 0}}, 0, {{10, 10}, {20, 0}}, {20, 0},
     {TDynCoordFArray{{0, 0}, {0, 10}}, TDynCoordFArray{{20, 10}}}},
    // An entry naming no vertex is left out and deletes nothing.
    {"Stale", {{0, 1}, {3, 0}}, 0, {{0, 10}}, {}, {TDynCoordFArray{{0, 0}, {10, 10}}, Two[1]}},
    {"SameElement", {{0, 0}, {0, 1}}, 0, {{0, 0}, {0, 10}}, {0, 10}, {TDynCoordFArray{{10, 10}}, Two[1]}},
};

class AreaSelection : public ::testing::TestWithParam<TSelCase>
{
};

TEST_P(AreaSelection, GivesCoordsTheActiveCoordAndDeletes)
{
    const TSelCase& c = GetParam();
    EXPECT_EQ(SelectedCoords(Two, c.Select), c.Coords);
    EXPECT_EQ(ActiveElementCoord(Two, c.Select, c.Current), c.Active);
    TLines moved = Two;
    MoveSelectedPoints(moved, c.Select, 1, -2);
    TDynCoordFArray expected;
    for (const TMapCoordF& p : c.Coords)
        expected.append(TMapCoordF(p.Y + 1, p.X - 2));
    EXPECT_EQ(SelectedCoords(moved, c.Select), expected);
    TLines deleted = Two;
    FELSelect select = c.Select;
    DeleteSelectedPoints(deleted, select);
    EXPECT_TRUE(select.empty());
    EXPECT_EQ(deleted, c.Deleted);
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaSelection, ::testing::ValuesIn(SelCases),
                         [](const ::testing::TestParamInfo<TSelCase>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace editareaelementstest
