// The group edit mode's selection: clicks walking down the members under
// the point, Shift toggling, the rubber band taking exactly the members that
// reach into it, the hints, and the selection commands.
#include "EditGroupWorld.h"

namespace editgroupselecttest {

using namespace editgroupworld;

// The active kind follows the mode: 1 while the group is being edited, 8 once the mode has been
// deactivated.
TEST_F(GroupMode, StartsForTheGroupAndSetsTheActiveKind)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->ObjectCount(), 5);
    EXPECT_EQ(mode->WorkCount(), 0);
    EXPECT_EQ(Cfg->GetActiveKind(), 1);
    EXPECT_TRUE(mode->CanAccept());
    EXPECT_TRUE(mode->CanPopup());
    EXPECT_TRUE(mode->CanSnap().IsEmpty());
    ASSERT_TRUE(Omd->ModeDeactivate(omEditGroup));
    EXPECT_EQ(Cfg->GetActiveKind(), 8);
}

// Started with dbaCreate, the mode supplies a group object of its own, so GroupObject is not null
// even though there is nothing in it to accept or select.
TEST_F(GroupMode, ANewGroupIsEmptyAndCannotBeAccepted)
{
    Omd->ModeActivate(omEditGroup, dbaCreate);
    auto mode = std::dynamic_pointer_cast<TOmEditGroup>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode);
    ASSERT_TRUE(mode->GroupObject());
    EXPECT_EQ(mode->ObjectCount(), 0);
    EXPECT_FALSE(mode->CanAccept());
    EXPECT_FALSE(mode->CanSelectAll());
}

TEST_F(GroupMode, RepeatedClicksWalkDownTheMembersUnderThePoint)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    // Only the members under the point, topmost first: 4 lies elsewhere.
    EXPECT_EQ(mode->HitMembers(Win(), InflateRectF(TMapRectF{O, O, 0}, 5, 5)), (std::vector<int>{3, 2, 1, 0}));
    std::vector<int> picked;
    // Five clicks on four hits: the fifth wraps round from position 0 to position 3. Each click
    // replaces the selection instead of adding to it.
    for (int i = 0; i < 5; ++i) {
        Click(mode, O);
        ASSERT_EQ(mode->Selection().size(), 1u);
        picked.push_back(mode->Selection().front());
    }
    EXPECT_EQ(picked, (std::vector<int>{3, 2, 1, 0, 3}));
    EXPECT_EQ(mode->MovingMode(), TOmEditGroup::mmNone);
}

// Two clicks at O go to position 3 and then 2. The click on the line at Y 1080 finds only position
// 4, and a click that hits no member clears the selection.
TEST_F(GroupMode, AClickElsewhereStartsAgainFromTheTop)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    Click(mode, O);
    Click(mode, O);
    EXPECT_EQ(mode->Selection(), (std::vector<int>{2}));
    Click(mode, TMapCoordF(1080, 2020));
    EXPECT_EQ(mode->Selection(), (std::vector<int>{4}));
    Click(mode, TMapCoordF(1050, 2100));
    EXPECT_TRUE(mode->Selection().empty());
}

// The selection keeps the order of picking, hence 4 before 3. The second Shift click at O takes
// position 3 out again; it does not walk down to 2 as a plain click would.
TEST_F(GroupMode, ShiftClickTogglesTheTopmostMember)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    Click(mode, TMapCoordF(1080, 2020));
    Click(mode, O, true);
    EXPECT_EQ(mode->Selection(), (std::vector<int>{4, 3}));
    Click(mode, O, true);
    EXPECT_EQ(mode->Selection(), (std::vector<int>{4}));
}

TEST_F(GroupMode, RubberBandSelectsExactlyTheMembersReachingIntoIt)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    // Lines 1 and 3 reach beyond X = 2035, lines 2 and 4 end before it and
    // line 5 lies above the band.
    Drag(mode, TMapCoordF(1012, 2035), TMapCoordF(1028, 2052));
    EXPECT_EQ(Sorted(mode->Selection()), (std::vector<int>{0, 2}));
    // With Shift the members hit are toggled in the existing selection.
    mode->SetSelection({0, 4});
    // Positions 0 and 2 are hit. Starting from 0 and 4, the toggling removes 0, adds 2 and leaves
    // 4, which the band does not touch.
    Drag(mode, TMapCoordF(1012, 2035), TMapCoordF(1028, 2052), true);
    EXPECT_EQ(Sorted(mode->Selection()), (std::vector<int>{2, 4}));
}

TEST_F(GroupMode, TheApplicationMayRefuseThePointer)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({4});
    Pointer->RefuseRelease = true;
    Click(mode, O);
    // The refused release leaves the press under way and the selection.
    EXPECT_EQ(mode->Selection(), (std::vector<int>{4}));
    EXPECT_EQ(mode->MovingMode(), TOmEditGroup::mmIdent);
    Pointer->RefuseRelease = false;
    // Only the release is sent, without a new press: the press made inside Click is still pending,
    // so this completes the same click and replaces the selected 4 by the topmost hit, 3.
    mode->PointingDeviceUp(Win(), O, false);
    EXPECT_EQ(mode->Selection(), (std::vector<int>{3}));
    EXPECT_EQ(mode->MovingMode(), TOmEditGroup::mmNone);
}

// The number in the hint is the position plus one, so position 3 reads as 4. With two members
// selected the text changes to the selected count over the member count, and with none it is
// empty.
TEST_F(GroupMode, HintsNameOneMemberOrCountSeveral)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->Hint(), QString());
    Click(mode, O);
    EXPECT_EQ(mode->Hint(), QStringLiteral("Výběr ve skupině: Linie č. 4"));
    Click(mode, TMapCoordF(1080, 2020), true);
    EXPECT_EQ(mode->Hint(), QStringLiteral("Vyběr ve skupině: 2/5 objektů"));
    mode->UnselectAll();
    EXPECT_EQ(mode->Hint(), QString());
}

TEST_F(GroupMode, SelectAllInvertAndUnselect)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->CanUnselectAll());
    EXPECT_FALSE(mode->CanDeleteSelect());
    mode->SelectAll();
    EXPECT_EQ(mode->Selection(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(mode->CanDeleteSelect());
    // Position 7 lies outside 0 to 4 and the second 1 is a duplicate; both are dropped, leaving 1
    // and 3. Inverting then gives the other three positions.
    mode->SetSelection({1, 3, 7, 1});
    EXPECT_EQ(mode->Selection(), (std::vector<int>{1, 3}));
    mode->InvertSelect();
    EXPECT_EQ(Sorted(mode->Selection()), (std::vector<int>{0, 2, 4}));
    mode->UnselectAll();
    EXPECT_TRUE(mode->Selection().empty());
}

TEST_F(GroupMode, DeleteCopyAndCutWorkOnTheSelection)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    auto clip = std::make_shared<TMapObjects>();
    mode->SetSelection({3, 1});
    mode->CopySelect(clip);
    ASSERT_EQ(clip->GetCount(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(0))->GetIdt().Number, 4);
    EXPECT_EQ(std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(1))->GetIdt().Number, 2);
    EXPECT_EQ(mode->ObjectCount(), 5);
    mode->CutSelect(clip);
    // Cutting appends to what the clipboard already holds: two objects from the copy and two from
    // the cut.
    EXPECT_EQ(clip->GetCount(), 4);
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 3 5"));
    EXPECT_TRUE(mode->Selection().empty());
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("vymazat objekty"));
    // Copying beeps, and cutting both copies and deletes.
    EXPECT_EQ(Sound->Beeps.size(), 3);
}

TEST_F(GroupMode, ClickCyclingStartsAnewAfterTheMembersChange)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    Click(mode, O);
    Click(mode, O);
    Click(mode, O);
    // The three clicks have gone through 3, 2 and 1. A cycle carried on from the old list would go
    // to 0 next.
    EXPECT_EQ(mode->Selection(), (std::vector<int>{1}));
    mode->DeleteSelect();
    // Three lines under the point are left (positions 0 to 2): the next
    // click takes the topmost of them, not a position of the old list.
    Click(mode, O);
    EXPECT_EQ(mode->Selection(), (std::vector<int>{2}));
}

TEST_F(GroupMode, UndoAndRedoEmptyTheSelection)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({0});
    mode->DeleteSelect();
    EXPECT_EQ(mode->ObjectCount(), 4);
    mode->SetSelection({1});
    mode->Undo();
    EXPECT_TRUE(mode->Selection().empty());
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2 3 4 5"));
    mode->SetSelection({1});
    mode->Redo();
    EXPECT_TRUE(mode->Selection().empty());
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("2 3 4 5"));
}

// Even with no member to remove, Clear records an undo step with its caption and beeps once.
TEST_F(GroupMode, ClearOnAnEmptyGroupIsStillAStep)
{
    Omd->ModeActivate(omEditGroup, dbaCreate);
    auto mode = std::dynamic_pointer_cast<TOmEditGroup>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->CanUndo());
    mode->Clear();
    EXPECT_TRUE(mode->CanUndo());
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("vymazat všechny objekty"));
    EXPECT_EQ(Sound->Beeps.size(), 1);
}

// The selected position 2 no longer exists after Clear, so the selection has to go with the
// members. A single undo brings all five back.
TEST_F(GroupMode, ClearRemovesEveryMember)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({2});
    mode->Clear();
    EXPECT_EQ(mode->ObjectCount(), 0);
    EXPECT_TRUE(mode->Selection().empty());
    EXPECT_FALSE(mode->CanAccept());
    mode->Undo();
    EXPECT_EQ(mode->ObjectCount(), 5);
}

} // namespace editgroupselecttest
