// The group edit mode's drawing order and structure: the selection moved to
// the top or the bottom, one member one position up or down, merged into a
// sub-group and sub-groups dissolved, each one undo step.
#include "EditGroupWorld.h"

namespace editgrouporder {

using namespace editgroupworld;

enum TOrderOp { opFront, opBottom, opUp, opDown, opGroup };

struct TOrderCase
{
    const char* Name;
    TOrderOp Op;
    // Positions count from 0 at the bottom of the drawing order, while the member numbers in Order
    // count from 1: {1, 3} selects members 2 and 4.
    std::vector<int> Select;
    // The member numbers afterwards, the selection and the undo caption.
    const char* Order;
    // The positions where the moved members end up, ascending. Moving {1, 3} to the front of 1 2 3
    // 4 5 leaves 1 3 5 below and puts 2 and 4 at positions 3 and 4.
    std::vector<int> After;
    const char* Caption;
};

void PrintTo(const TOrderCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class GroupOrder : public GroupMode, public ::testing::WithParamInterface<TOrderCase>
{
};

TEST_P(GroupOrder, MovesTheSelectionAndRecordsOneStep)
{
    const TOrderCase& c = GetParam();
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->SetSelection(c.Select);
    switch (c.Op) {
    case opFront:
        EXPECT_TRUE(mode->CanBringToTop());
        mode->BringToFront();
        break;
    case opBottom:
        // Moved members keep their drawing order, not the order of selection: {3, 1} gives 2 4 1 3
        // 5, with 2 still below 4.
        EXPECT_TRUE(mode->CanBringToBottom());
        mode->BringToBottom();
        break;
    case opUp:
        EXPECT_TRUE(mode->CanBringToUp());
        mode->BringToUp();
        break;
    case opDown:
        EXPECT_TRUE(mode->CanBringToDown());
        mode->BringToDown();
        break;
    case opGroup:
        // The sub-group takes the place of its lowest member and holds the members in drawing
        // order. Selecting {4, 1, 2} gives 1 0(2 3 5) 4, with the new group numbered 0 at position
        // 1.
        mode->DoGroup();
        break;
    }
    EXPECT_EQ(Order(mode->GroupObject()), QString::fromUtf8(c.Order));
    EXPECT_EQ(mode->Selection(), c.After);
    EXPECT_EQ(mode->UndoCaption(), QString::fromUtf8(c.Caption));
    // An index of 1 after the operation means that exactly one step was recorded, however many
    // members moved.
    EXPECT_EQ(mode->MemoryIndex(), 1);
    mode->Undo();
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2 3 4 5"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupOrder,
    ::testing::Values(
        TOrderCase{"FrontOfOneAndThree", opFront, {1, 3}, "1 3 5 2 4", {3, 4}, "přesunout nahoru"},
        TOrderCase{"FrontOfTheFirst", opFront, {0}, "2 3 4 5 1", {4}, "přesunout nahoru"},
        TOrderCase{"BottomOfThreeAndOne", opBottom, {3, 1}, "2 4 1 3 5", {0, 1}, "přesunout dolu"},
        TOrderCase{"BottomOfTheLast", opBottom, {4}, "5 1 2 3 4", {0}, "přesunout dolu"},
        TOrderCase{"OneUp", opUp, {1}, "1 3 2 4 5", {2}, "přesunout o jeden nahoru"},
        TOrderCase{"OneDown", opDown, {3}, "1 2 4 3 5", {2}, "přesunout o jeden dolu"},
        TOrderCase{"GroupOfFourOneTwo", opGroup, {4, 1, 2}, "1 0(2 3 5) 4", {1}, "sloučit do skupiny"},
        TOrderCase{"GroupOfAll", opGroup, {0, 1, 2, 3, 4}, "0(1 2 3 4 5)", {0}, "sloučit do skupiny"}),
    [](const ::testing::TestParamInfo<TOrderCase>& Info) { return std::string(Info.param.Name); });

struct TCanCase
{
    const char* Name;
    std::vector<int> Select;
    // Up and Down need exactly one selected member with room to move. Top and Bottom also take
    // several, as long as they do not already fill that end.
    bool Top, Up, Down, Bottom;
};

void PrintTo(const TCanCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class GroupCan : public GroupMode, public ::testing::WithParamInterface<TCanCase>
{
};

TEST_P(GroupCan, OffersOnlyMovesThatChangeSomething)
{
    const TCanCase& c = GetParam();
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->SetSelection(c.Select);
    // TopTwo selects {3, 4}, which already lie on top, so only Bottom is offered. BottomTwo is
    // given as {1, 0}, so the order of selection must not matter.
    EXPECT_EQ(mode->CanBringToTop(), c.Top);
    EXPECT_EQ(mode->CanBringToUp(), c.Up);
    EXPECT_EQ(mode->CanBringToDown(), c.Down);
    EXPECT_EQ(mode->CanBringToBottom(), c.Bottom);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupCan,
                         ::testing::Values(TCanCase{"Nothing", {}, false, false, false, false},
                                           TCanCase{"Lowest", {0}, true, true, false, false},
                                           TCanCase{"Topmost", {4}, false, false, true, true},
                                           TCanCase{"Middle", {2}, true, true, true, true},
                                           TCanCase{"TopTwo", {3, 4}, false, false, false, true},
                                           TCanCase{"BottomTwo", {1, 0}, true, false, false, false}),
                         [](const ::testing::TestParamInfo<TCanCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GroupMode, StrayMovesOneStepChangeNothing)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({4});
    // Called without asking CanBringToUp first: the topmost member has nowhere to go, and the call
    // itself must cope with that.
    mode->BringToUp();
    mode->SetSelection({0});
    mode->BringToDown();
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2 3 4 5"));
    // A move that changes nothing must not leave an empty step for the user to undo.
    EXPECT_FALSE(mode->CanUndo());
}

TEST_F(GroupMode, UngroupPutsTheMembersInPlaceAndSelectsThem)
{
    auto group = Group(100, {Line(1, 1020, 2000, 2040), Line(2, 1020, 2010, 2030),
                             Group(7, {Line(3, 1000, 2000, 2010), Line(4, 1002, 2000, 2010),
                                       Line(5, 1004, 2000, 2010)}),
                             Line(6, 1080, 2000, 2040)});
    auto mode = StartGroup(group);
    ASSERT_TRUE(mode);
    mode->SetSelection({2, 0});
    // One sub-group in the selection is enough, even with the plain line at position 0 selected as
    // well.
    EXPECT_TRUE(mode->CanUngroup());
    mode->Ungroup();
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2 3 4 5 6"));
    // The non-group member selected before dropped out.
    EXPECT_EQ(mode->Selection(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("rozdělit skupiny"));
    // The selection now holds plain lines only, so there is nothing left to dissolve.
    EXPECT_FALSE(mode->CanUngroup());
    mode->Undo();
    // The undo brings back the sub-group as it was, with its number 7 and its three members
    // inside.
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2 7(3 4 5) 6"));
}

TEST_F(GroupMode, GroupedAndUngroupedAgainKeepsTheOrder)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({4, 1, 2});
    mode->DoGroup();
    ASSERT_EQ(mode->Selection(), (std::vector<int>{1}));
    EXPECT_TRUE(mode->CanUngroup());
    mode->Ungroup();
    // The order kept is that inside the sub-group, 2 3 5. Member 5 was drawn above 4 at first, but
    // grouping pulled it down to position 1 with the others, and dissolving leaves it below 4.
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2 3 5 4"));
    EXPECT_EQ(mode->Selection(), (std::vector<int>{1, 2, 3}));
    // Grouping and ungrouping are recorded separately, so two steps can be undone.
    EXPECT_EQ(mode->MemoryIndex(), 2);
}

} // namespace editgrouporder
