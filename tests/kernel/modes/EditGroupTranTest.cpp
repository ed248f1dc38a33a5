// The group edit mode's selected members moved, copied and pasted through
// the real transformation mode running on top of it: one step when the
// user accepts, nothing changed when the user cancels.
#include "EditGroupWorld.h"

#include "kernel/forms/ClassCreators.h"
#include "kernel/modes/GrfTranMode.h"

namespace editgrouptrantest {

using namespace editgroupworld;

class GroupTran : public GroupMode
{
public:
    void SetUp() override
    {
        GroupMode::SetUp();
        // The creator registered so far is kept before it is overwritten, so that TearDown can
        // restore it and later tests in the same process find the registry as it was.
        Saved = FindClassCreator(QStringLiteral("TOmGrfTran"));
        RegisterGrfTranModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omGrfTran)}};
        // Running the creator once here readies the transformation mode for the dispatcher before
        // a test starts it on top of the group mode.
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOmGrfTran"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TOmGrfTran"), Saved);
        GroupMode::TearDown();
    }
    // Null when another mode is on top, so the tests also use it to check that the transformation
    // has really started.
    std::shared_ptr<TOmGrfTran> TopTran() const
    {
        return std::dynamic_pointer_cast<TOmGrfTran>(Omd->RunningActiveMode());
    }
    // Moves the block 10 m up and accepts it.
    void MoveUpAndAccept()
    {
        // A failed ASSERT in this helper leaves only the helper; the calling test carries on with
        // its own checks.
        const auto tran = TopTran();
        ASSERT_TRUE(tran);
        const TMapCoordF o = tran->GetOrigin();
        // Coordinates take Y first, so the 10 goes to the first argument and X stays as it was.
        tran->SetOrigin(TMapCoordF(o.Y + 10, o.X));
        Omd->Accept();
    }
    static TMapCoordF FirstVertex(const IGrfObjectPtr& Obj) { return Obj->BasicContour()[0][0]; }

    TClassCreator Saved;
};

// Positions 4 and 1 go from Y 1080 to 1090 and from 1020 to 1030, while the unselected position 0
// stays at 1020. Moving changes no position, so the selection survives in its original order.
TEST_F(GroupTran, TheSelectedMembersAreMoved)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({4, 1});
    mode->Transformation();
    ASSERT_TRUE(TopTran());
    EXPECT_EQ(TopTran()->GetAction(), dbaTran);
    EXPECT_TRUE(mode->InSubMode());
    MoveUpAndAccept();
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
    EXPECT_FALSE(mode->InSubMode());
    const TGrfObjects m = mode->GroupObject()->GetObjects();
    EXPECT_EQ(FirstVertex(m[4]), TMapCoordF(1090, 2000));
    EXPECT_EQ(FirstVertex(m[1]), TMapCoordF(1030, 2010));
    EXPECT_EQ(FirstVertex(m[0]), TMapCoordF(1020, 2000));
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("transformace"));
    EXPECT_EQ(mode->Selection(), (std::vector<int>{4, 1}));
}

TEST_F(GroupTran, ACancelledTransformationChangesNothing)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({4});
    mode->Transformation();
    ASSERT_TRUE(TopTran());
    // Deactivating the mode without Accept is the cancel: the group gets neither new coordinates
    // nor an undo step.
    ASSERT_TRUE(Omd->ModeDeactivate(omGrfTran));
    EXPECT_FALSE(mode->InSubMode());
    EXPECT_FALSE(mode->CanUndo());
    EXPECT_EQ(FirstVertex(mode->GroupObject()->GetObjects()[4]), TMapCoordF(1080, 2000));
}

TEST_F(GroupTran, DuplicatesAreAppendedAndSelected)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({3, 1});
    mode->Duplicate();
    ASSERT_TRUE(TopTran());
    EXPECT_EQ(TopTran()->GetAction(), dbaDuplicate);
    EXPECT_EQ(TopTran()->GetTranMode(), tmDuplicate);
    // The originals stay where they are and stay painted.
    EXPECT_FALSE(mode->InSubMode());
    MoveUpAndAccept();
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2 3 4 5 4 2"));
    EXPECT_EQ(mode->Selection(), (std::vector<int>{5, 6}));
    const TGrfObjects m = mode->GroupObject()->GetObjects();
    EXPECT_EQ(FirstVertex(m[3]), TMapCoordF(1020, 1990));
    EXPECT_EQ(FirstVertex(m[5]), TMapCoordF(1030, 1990));
    EXPECT_EQ(FirstVertex(m[6]), TMapCoordF(1030, 2010));
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("duplikace"));
}

TEST_F(GroupTran, PastedObjectsBecomeNewSelectedMembers)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    auto clip = std::make_shared<TMapObjects>();
    // Each line gets a Gid, 941 or 942, and application data, so that the test can tell whether
    // pasting strips them.
    for (int32_t n : {41, 42}) {
        const IGrfObjectPtr line = Line(n, 1000, 2000, 2010);
        line->SetGid(900 + n);
        line->SetAppData(QStringLiteral("Nehoda"), QStringLiteral("17"));
        clip->Add(line);
    }
    mode->SetSelection({0});
    mode->PasteSelect(clip);
    ASSERT_TRUE(TopTran());
    EXPECT_EQ(TopTran()->GetTranMode(), tmDuplicate);
    // Unlike Duplicate, pasting does count as a sub-mode, although here too the block consists of
    // new objects.
    EXPECT_TRUE(mode->InSubMode());
    MoveUpAndAccept();
    EXPECT_FALSE(mode->InSubMode());
    EXPECT_EQ(mode->Selection(), (std::vector<int>{5, 6}));
    const TGrfObjects m = mode->GroupObject()->GetObjects();
    ASSERT_EQ(m.size(), 7);
    for (int i : {5, 6}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i]->GetGid(), 0);
        EXPECT_EQ(m[i]->GetAppData(QStringLiteral("Nehoda")), QString());
        // The pasted member remembers the identity it was copied from: 36 + 5 is 41 and 36 + 6 is
        // 42, the numbers of the two clipboard lines.
        EXPECT_TRUE(m[i]->GetIdtHistory().contains(TGrfIdt::Make(2, 1, 0, 36 + i)));
        EXPECT_EQ(FirstVertex(m[i]), TMapCoordF(1010, 2000));
    }
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("vložit"));
    // The clipboard's own objects stay as they were.
    EXPECT_EQ(std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(0))->GetGid(), 941);
}

// The earlier selection has to outlast a cancelled paste, since it switches to the pasted members
// only on acceptance.
TEST_F(GroupTran, ACancelledPasteChangesNothing)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    auto clip = std::make_shared<TMapObjects>();
    clip->Add(Line(41, 1000, 2000, 2010));
    mode->SetSelection({2});
    mode->PasteSelect(clip);
    ASSERT_TRUE(TopTran());
    ASSERT_TRUE(Omd->ModeDeactivate(omGrfTran));
    EXPECT_FALSE(mode->InSubMode());
    EXPECT_EQ(mode->ObjectCount(), 5);
    EXPECT_EQ(mode->Selection(), (std::vector<int>{2}));
    EXPECT_FALSE(mode->CanUndo());
}

// With nothing to place, no transformation mode is started and the group mode stays on top.
TEST_F(GroupTran, AnEmptyClipboardStartsNothing)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->PasteSelect(std::make_shared<TMapObjects>());
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
    EXPECT_FALSE(mode->InSubMode());
}

} // namespace editgrouptrantest
