// The group edit mode started by the graphic-file layer on a real store and
// driven as a user drives it: members picked by clicks in the window,
// brought to the front, a sub-group dissolved, and the acceptance writing the
// stored group once with its members in the new order.
#include "EditGroupWorld.h"

namespace editgroupstoretest {

using namespace editgroupworld;

namespace {

class GroupStore : public GroupMode
{
public:
    void SetUp() override
    {
        GroupMode::SetUp();
        // Line 1 at Y 1000, a sub-group of lines 6 and 7 at Y 1010 and 1020,
        // lines 3 and 4 at Y 1030 and 1040: 10 m apart, the hit tolerance
        // being 5 m.
        auto group = Group(Idt.Number, {Line(1, 1000, 2000, 2040),
                                        Group(2, {Line(6, 1010, 2000, 2040), Line(7, 1020, 2000, 2040)}),
                                        Line(3, 1030, 2000, 2040), Line(4, 1040, 2000, 2040)});
        InTable(group, Layer->ActiveTable());
        ASSERT_TRUE(OpenFile(Tbl)->ObjectInsert(group, false));
        ASSERT_EQ(Heights(StoredGroup()), (QList<double>{1000, 1010, 1020, 1030, 1040}));
    }
    std::shared_ptr<TOmEditGroup> EditStored()
    {
        Layer->SelectFile()->Make({Idt});
        Layer->GrfEditation();
        return std::dynamic_pointer_cast<TOmEditGroup>(Omd->RunningActiveMode());
    }
    std::shared_ptr<IObjGroup> StoredGroup()
    {
        return std::dynamic_pointer_cast<IObjGroup>(OpenFile(Tbl)->ObjectRead(Idt));
    }
    // The Y of the first vertex of every line in drawing order, sub-groups
    // flattened; a sub-group adds a 0 before its members.
    static QList<double> Heights(const std::shared_ptr<IObjGroup>& Group, bool MarkGroups = false)
    {
        QList<double> ys;
        if (!Group)
            return ys;
        for (const IGrfObjectPtr& m : Group->GetObjects())
            if (const auto sub = std::dynamic_pointer_cast<IObjGroup>(m)) {
                if (MarkGroups)
                    ys << 0;
                ys << Heights(sub, MarkGroups);
            } else
                ys << m->BasicContour()[0][0].Y;
        return ys;
    }

    const TGrfIdt Idt = TGrfIdt::Make(8, 1, 0, 50);
};

TEST_F(GroupStore, AReorderedAndDissolvedGroupIsStoredInItsNewOrder)
{
    TScriptedMessages messages;
    auto mode = EditStored();
    ASSERT_TRUE(mode) << ShownTexts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(mode->GetAction(), dbaGrfEdit);
    EXPECT_EQ(mode->ObjectCount(), 4);
    // A click on line 1 picks it; to the front it goes.
    Click(mode, TMapCoordF(1000, 2020));
    ASSERT_EQ(mode->Selection(), std::vector<int>{0});
    EXPECT_EQ(mode->Hint(), QStringLiteral("Výběr ve skupině: Linie č. 1"));
    ASSERT_TRUE(mode->CanBringToTop());
    mode->BringToFront();
    EXPECT_EQ(mode->Selection(), std::vector<int>{3});
    // A click on line 6 picks the sub-group holding it, which is dissolved.
    Click(mode, TMapCoordF(1010, 2020));
    ASSERT_EQ(mode->Selection(), std::vector<int>{0});
    EXPECT_EQ(mode->Hint(), QStringLiteral("Výběr ve skupině: Skupina č. 1"));
    ASSERT_TRUE(mode->CanUngroup());
    mode->Ungroup();
    EXPECT_EQ(Sorted(mode->Selection()), (std::vector<int>{0, 1}));
    EXPECT_EQ(mode->Hint(), QStringLiteral("Vyběr ve skupině: 2/5 objektů"));
    // Nothing is written while the mode runs.
    EXPECT_EQ(Heights(StoredGroup(), true), (QList<double>{1000, 0, 1010, 1020, 1030, 1040}));
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    const auto stored = StoredGroup();
    ASSERT_TRUE(stored);
    EXPECT_EQ(Heights(stored, true), (QList<double>{1010, 1020, 1030, 1040, 1000}));
}

TEST_F(GroupStore, AnUndoneReorderingStoresNothingNew)
{
    TScriptedMessages messages;
    auto mode = EditStored();
    ASSERT_TRUE(mode);
    Click(mode, TMapCoordF(1040, 2020));
    ASSERT_EQ(mode->Selection(), std::vector<int>{3});
    mode->BringToBottom();
    EXPECT_TRUE(mode->CanUndo());
    mode->Undo();
    EXPECT_TRUE(mode->Selection().empty());
    EXPECT_TRUE(mode->CanRedo());
    mode->Redo();
    EXPECT_TRUE(mode->Selection().empty());
    mode->Undo();
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_EQ(Heights(StoredGroup(), true), (QList<double>{1000, 0, 1010, 1020, 1030, 1040}));
}

} // namespace

} // namespace editgroupstoretest
