// The group edit mode's members created and edited through the real line
// edit mode running on top of it: the finishing call appends or replaces
// the member as one step, a cancelled sub-mode changes nothing, and the
// selected members are left to the sub-mode while it runs.
#include "EditGroupWorld.h"

#include "kernel/display/omd/MapOMD.h"
#include "kernel/modes/EditLineMode.h"

namespace editgroupsubmodetest {

using namespace editgroupworld;

namespace {

bool Drawn(QRgb C)
{
    return (C | 0xFF000000u) != 0xFFFFFFFFu;
}

} // namespace

class GroupSubMode : public GroupMode
{
public:
    void SetUp() override
    {
        GroupMode::SetUp();
        RegisterEditLineModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omEditLine)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMEditLine"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TOMEditLine"), nullptr);
        GroupMode::TearDown();
    }
    std::shared_ptr<TOMEditLine> TopLine() const
    {
        return std::dynamic_pointer_cast<TOMEditLine>(Omd->RunningActiveMode());
    }
    static std::shared_ptr<IObjLine> LineOf(const std::shared_ptr<TOMEditLine>& Mode)
    {
        return std::dynamic_pointer_cast<IObjLine>(Mode->GetGrfObject());
    }
    // Whether the user's configuration holds a section at or below Prefix.
    bool StoredUnder(const QString& Prefix) const
    {
        return UserCfg->Storage->ExistsSection(Prefix);
    }
    // Five lines with a sixth above them, so that the frame around all of
    // them keeps off the line at Y = 1080.
    static std::shared_ptr<tObjGroup> SixLines()
    {
        auto group = FiveLines();
        group->ObjectAdd(Line(6, 1100, 1990, 2060));
        return group;
    }
    // Drawn pixels along the line Y = 1080 between X = 2005 and 2035.
    int DrawnOnTopLine(const QImage& Image) const
    {
        int n = 0;
        const IMapProjectionPtr pr = Win()->GetProjection();
        for (double x = 2005; x <= 2035; x += 1) {
            const QPoint p = pr->TransformR2W(TMapCoordF(1080, x));
            for (int dy = -1; dy <= 1; ++dy)
                if (Image.rect().contains(p.x(), p.y() + dy) && Drawn(Image.pixel(p.x(), p.y() + dy)))
                    ++n;
        }
        return n;
    }
};

TEST_F(GroupSubMode, AnAcceptedLineBecomesTheTopmostMember)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    FileCfg()->SetActiveKind(2);
    mode->SetSelection({1});
    mode->Creatiton();
    EXPECT_TRUE(mode->Selection().empty());
    auto line = TopLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetAction(), dbaCreate);
    EXPECT_TRUE(mode->InSubMode());
    LineOf(line)->SetElements({TDynCoordFArray{{1050, 2000}, {1050, 2050}}});
    line->Accept();
    ASSERT_TRUE(Omd->ModeDeactivate(omEditLine));
    EXPECT_FALSE(mode->InSubMode());
    ASSERT_EQ(mode->ObjectCount(), 6);
    const IGrfObjectPtr added = mode->GroupObject()->GetObjects()[5];
    EXPECT_EQ(added->GetKind(), 2);
    EXPECT_EQ(added->BasicContour(), (TLines{TDynCoordFArray{{1050, 2000}, {1050, 2050}}}));
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("tvorba objektu Linie č. 6"));
    EXPECT_EQ(UserCfg->Storage->ReadInteger(QStringLiteral("GrfCreationAttribs\\Map"), QStringLiteral("LastKind"), 0),
              2);
    EXPECT_TRUE(StoredUnder(QStringLiteral("GrfCreationAttribs\\Map\\Linie")));
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
}

TEST_F(GroupSubMode, ACancelledCreationChangesNothing)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    FileCfg()->SetActiveKind(2);
    mode->Creatiton();
    ASSERT_TRUE(TopLine());
    ASSERT_TRUE(Omd->ModeDeactivate(omEditLine));
    EXPECT_FALSE(mode->InSubMode());
    EXPECT_EQ(mode->ObjectCount(), 5);
    EXPECT_FALSE(mode->CanUndo());
    EXPECT_FALSE(StoredUnder(QStringLiteral("GrfCreationAttribs")));
}

TEST_F(GroupSubMode, AKindWithoutAModeIsReported)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    // While a group is edited every kind of 1 to 9 is open; without an
    // active file the kind is unknown.
    Cfg->SetActiveFileIndex(-1);
    TScriptedMessages messages;
    mode->Creatiton();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Tvorba / editace druhu ??? není implementována!")});
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
    EXPECT_FALSE(mode->InSubMode());
    EXPECT_FALSE(mode->CanUndo());
}

TEST_F(GroupSubMode, AnEditedMemberIsReplacedInPlace)
{
    auto mode = StartGroup(SixLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({4});
    const QImage before = Paint(mode);
    EXPECT_GT(DrawnOnTopLine(before), 0);
    mode->Editation();
    auto line = TopLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetAction(), dbaGrfEdit);
    EXPECT_EQ(LineOf(line)->GetIdt().Number, 5);
    // The sub-mode works on its own copy: the selected member is not painted
    // by the group mode meanwhile.
    EXPECT_TRUE(mode->InSubMode());
    EXPECT_EQ(DrawnOnTopLine(Paint(mode)), 0);
    LineOf(line)->SetElements({TDynCoordFArray{{1090, 2000}, {1090, 2040}}});
    EXPECT_EQ(mode->GroupObject()->GetObjects()[4]->BasicContour()[0][0], TMapCoordF(1080, 2000));
    line->Accept();
    ASSERT_TRUE(Omd->ModeDeactivate(omEditLine));
    EXPECT_FALSE(mode->InSubMode());
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2 3 4 5 6"));
    EXPECT_EQ(mode->GroupObject()->GetObjects()[4]->BasicContour()[0][0], TMapCoordF(1090, 2000));
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("editace objektu Linie č. 6"));
    mode->Undo();
    EXPECT_EQ(mode->GroupObject()->GetObjects()[4]->BasicContour()[0][0], TMapCoordF(1080, 2000));
}

TEST_F(GroupSubMode, ACancelledEditingKeepsTheMember)
{
    auto mode = StartGroup(SixLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({2});
    mode->Editation();
    ASSERT_TRUE(TopLine());
    ASSERT_TRUE(Omd->ModeDeactivate(omEditLine));
    EXPECT_FALSE(mode->InSubMode());
    EXPECT_FALSE(mode->CanUndo());
    EXPECT_EQ(mode->Selection(), (std::vector<int>{2}));
    EXPECT_GT(DrawnOnTopLine(Paint(mode)), 0);
}

TEST_F(GroupSubMode, ARefusedSubModeLeavesTheMemberPainted)
{
    // A dispatcher that knows only the group mode cannot start the line
    // mode: the group mode stays on top.
    Omd = std::make_shared<TMapOMD>();
    Map->SetOMD(Omd);
    QVariantMap params{{QStringLiteral("Mode"), int(omEditGroup)}};
    ASSERT_TRUE(RunClassCreator(QStringLiteral("TOmEditGroup"), params, QStringLiteral("test")));
    auto mode = StartGroup(SixLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({4});
    TScriptedMessages messages;
    mode->Editation();
    EXPECT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
    EXPECT_FALSE(mode->InSubMode());
    EXPECT_GT(DrawnOnTopLine(Paint(mode)), 0);
    FileCfg()->SetActiveKind(2);
    mode->Creatiton();
    EXPECT_EQ(messages.Texts.size(), 2);
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
    EXPECT_FALSE(mode->InSubMode());
    EXPECT_FALSE(mode->CanUndo());
}

// A sub-group is edited by a second group mode on top of the first one.
TEST_F(GroupSubMode, ASubGroupIsEditedByASecondGroupMode)
{
    auto mode = StartGroup(Group(100, {Line(1, 1020, 2000, 2040),
                                       Group(2, {Line(6, 1030, 2000, 2040), Line(7, 1040, 2000, 2040),
                                                 Line(8, 1050, 2000, 2040)}),
                                       Line(3, 1060, 2000, 2040)}));
    ASSERT_TRUE(mode);
    mode->SetSelection({1});
    mode->Editation();
    auto inner = std::dynamic_pointer_cast<TOmEditGroup>(Omd->RunningActiveMode());
    ASSERT_TRUE(inner);
    ASSERT_NE(inner, mode);
    EXPECT_EQ(inner->GetAction(), dbaGrfEdit);
    EXPECT_TRUE(mode->InSubMode());
    EXPECT_EQ(Order(inner->GroupObject()), QStringLiteral("6 7 8"));
    // The inner mode works on its own copy, with the group's table.
    EXPECT_EQ(inner->GroupObject()->GetObjects()[0]->GetTable().TableName, Layer->ActiveTable().TableName);
    inner->SetSelection({2, 0});
    inner->DeleteSelect();
    EXPECT_EQ(Order(inner->GroupObject()), QStringLiteral("7"));
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2(6 7 8) 3"));
    // An edit made inside is undone inside while the inner mode runs.
    EXPECT_EQ(inner->UndoCaption(), QStringLiteral("vymazat objekty"));
    inner->Accept();
    ASSERT_TRUE(Omd->ModeDeactivate(omEditGroup));
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
    EXPECT_FALSE(mode->InSubMode());
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2(7) 3"));
    // The caption counts the members of the outer group.
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("editace objektu Skupina č. 3"));
    EXPECT_EQ(mode->Selection(), std::vector<int>{1});
    mode->Undo();
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2(6 7 8) 3"));
}

TEST_F(GroupSubMode, ACancelledSubGroupKeepsTheGroup)
{
    auto mode = StartGroup(Group(100, {Group(2, {Line(6, 1030, 2000, 2040), Line(7, 1040, 2000, 2040)})}));
    ASSERT_TRUE(mode);
    mode->SetSelection({0});
    mode->Editation();
    auto inner = std::dynamic_pointer_cast<TOmEditGroup>(Omd->RunningActiveMode());
    ASSERT_TRUE(inner);
    ASSERT_NE(inner, mode);
    inner->SelectAll();
    inner->DeleteSelect();
    ASSERT_TRUE(Omd->ModeDeactivate(omEditGroup));
    EXPECT_EQ(Omd->RunningActiveMode(), mode);
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("2(6 7)"));
    EXPECT_FALSE(mode->CanUndo());
}

} // namespace editgroupsubmodetest
