// The group edit mode's members created and edited through the real line
// edit mode running on top of it: the finishing call appends or replaces
// the member as one step, a cancelled sub-mode changes nothing, and the
// selected members are left to the sub-mode while it runs.
#include "EditGroupWorld.h"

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

} // namespace editgroupsubmodetest
