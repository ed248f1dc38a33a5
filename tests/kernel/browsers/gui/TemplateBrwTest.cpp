// The browser of the stored templates offscreen over the real common
// template table of the embedded engine.
#include "kernel/browsers/gui/TemplateBrw.h"

#include "BrowserFormSupport.h"
#include "TemplateBrwWorld.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace templatebrwtest {

namespace {

// Shared by writing and looking up; a count under another group would prove nothing about the
// deletion.
const QString Group = QStringLiteral("Nehody");

// Each test starts from a new world with two rows: the common filter Praha first and user 5's
// query Moje second. The tests reach them by that order, as Row(f, 0) and Row(f, 1).
class TemplateBrwTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World = std::make_unique<TemplateBrwWorld>();
        ASSERT_TRUE(World->Templates()->Write(tmFilter, Group, tacCommon, QStringLiteral("Praha"),
                                              QStringLiteral("\"Obec\" = 'Praha'"), true));
        // Goes straight into the common table under a user number. Writing through the manager
        // with private access would store the template elsewhere.
        ASSERT_TRUE(World->WriteUserRow(tmSqlQuery, Group, 5, QStringLiteral("Moje"), QStringLiteral("SELECT 1")));
    }
    void TearDown() override { World.reset(); }

    // Has to be called before Execute, which runs the form modally; Body then works on the open
    // form.
    static void WhileOpen(const std::function<void(TTemplateBrw&)>& Body)
    {
        karbo::test::WhileModal<TTemplateBrw>(Body);
    }
    // Gives null at or past the end: with two rows, Row(f, 2) is null. Index is expected to be
    // zero or more.
    static PVirtualNode Row(TTemplateBrw& Form, int Index)
    {
        return Index < Form.IdaBrowser->RootNode()->ChildCount()
                   ? Form.IdaBrowser->RootNode()->Children[size_t(Index)].get()
                   : nullptr;
    }
    // The grid's call demands a variable for the ghosted state; its value is not used here.
    static int Image(TTemplateBrw& Form, PVirtualNode Node, int Column)
    {
        bool ghosted = false;
        return Form.IdaBrowser->DoGetImageIndex(Node, ikNormal, Column, ghosted);
    }

    std::unique_ptr<TemplateBrwWorld> World;
};

TEST_F(TemplateBrwTest, RowsShowTheModeTheOwnerTheAccessAndTheData)
{
    bool ran = false;
    WhileOpen([&](TTemplateBrw& f) {
        // Checked after Execute, because the expectations in the body would be skipped silently if
        // it never ran.
        ran = true;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Šablony"));
        // An ASSERT, since with fewer rows Row would give null to the calls below.
        ASSERT_EQ(f.IdaBrowser->RootNode()->ChildCount(), 2);
        PVirtualNode common = Row(f, 0);
        PVirtualNode mine = Row(f, 1);
        EXPECT_EQ(f.IdaBrowser->Text(common, 0), QStringLiteral("Filtry v seznamech"));
        EXPECT_EQ(f.IdaBrowser->Text(mine, 0), QStringLiteral("SQL dotaz"));
        EXPECT_EQ(f.IdaBrowser->Text(common, 2), QStringLiteral("společná"));
        EXPECT_EQ(f.IdaBrowser->Text(mine, 2), QStringLiteral("user5"));
        EXPECT_EQ(f.IdaBrowser->Text(common, 3), QStringLiteral("Praha"));
        // The two rows differ in the picture of the name column as well, 127 for the common one
        // and 126 for the user's.
        EXPECT_EQ(Image(f, common, 3), 127);
        EXPECT_EQ(Image(f, mine, 3), 126);
        EXPECT_EQ(Image(f, common, 1), -1);
        EXPECT_EQ(f.DeleteBtn->text(), QStringLiteral("Zrušit"));
        EXPECT_EQ(f.DeleteBtn->toolTip(), QStringLiteral("Zrušit položku číselníku"));
        EXPECT_EQ(f.DeleteMnu->text(), QStringLiteral("Zrušit položku"));
        // The memo follows the selected row.
        f.IdaBrowser->SetFocusedNode(common);
        EXPECT_EQ(f.Template->toPlainText(), QStringLiteral("\"Obec\" = 'Praha'"));
        f.IdaBrowser->SetFocusedNode(mine);
        EXPECT_EQ(f.Template->toPlainText(), QStringLiteral("SELECT 1"));
        EXPECT_TRUE(f.DeleteBtn->isEnabled());
    });
    TTemplateBrw::Execute();
    EXPECT_TRUE(ran);
}

// Three requests on one open form: refused with N, confirmed with Y, then stopped for lack of the
// right. The table holds 2, 1 and 1 rows after them.
TEST_F(TemplateBrwTest, DeletingAsksAndNeedsTheRight)
{
    TScriptedMessages answers;
    WhileOpen([&](TTemplateBrw& f) {
        f.IdaBrowser->SetFocusedNode(Row(f, 0));
        answers.Script = {'N'};
        f.DeleteBtnClick();
        // The question joins the mode's caption, here in lower case, with the template's name.
        EXPECT_EQ(answers.Texts, QStringList{QStringLiteral("Smazat filtry v seznamech Praha?")});
        EXPECT_EQ(World->CommonTableRows(), 2);
        answers.Script = {'Y'};
        // Uses the menu this time, so both ways to delete are covered.
        f.DeleteMnu->trigger();
        EXPECT_EQ(World->CommonTableRows(), 1);
        // Asks the manager as well, so a row that had merely vanished from the grid would not
        // pass.
        EXPECT_EQ(World->Templates()->Count(tmFilter, Group, tacCommon), 0);
        ASSERT_EQ(f.IdaBrowser->RootNode()->ChildCount(), 1);
        EXPECT_EQ(f.IdaBrowser->Text(Row(f, 0), 3), QStringLiteral("Moje"));
        // The test sets no focus after the deletion, so the form itself must have moved on to the
        // remaining row.
        EXPECT_EQ(f.Template->toPlainText(), QStringLiteral("SELECT 1"));
        // Without the right: a warning and nothing deleted.
        World->Deny(tmSqlQuery, tacPrivate);
        // Emptied so that the comparison sees just the next click; the warning must then come
        // alone, without a question.
        answers.Texts.clear();
        f.DeleteBtnClick();
        EXPECT_EQ(answers.Texts, QStringList{QStringLiteral("Nemáte právo odebrat soukromou šablonu Moje")});
        EXPECT_EQ(World->CommonTableRows(), 1);
    });
    TTemplateBrw::Execute();
}

TEST_F(TemplateBrwTest, AUsersRowIsDeletedItselfNotTheUsersPrivateTemplate)
{
    // The user's own private template of the same name lives elsewhere.
    ASSERT_TRUE(World->Templates()->Write(tmSqlQuery, Group, tacPrivate, QStringLiteral("Moje"),
                                          QStringLiteral("SELECT 2"), false));
    TScriptedMessages answers;
    answers.Script = {'Y'};
    WhileOpen([&](TTemplateBrw& f) {
        f.IdaBrowser->SetFocusedNode(Row(f, 1));
        f.DeleteBtnClick();
        EXPECT_EQ(f.IdaBrowser->RootNode()->ChildCount(), 1);
    });
    TTemplateBrw::Execute();
    // The common table lost its row while the private template still reads SELECT 2. The two share
    // mode, group and name, so the deletion must have gone by the row itself.
    EXPECT_EQ(World->CommonTableRows(), 1);
    QString data;
    EXPECT_TRUE(World->Templates()->Read(tmSqlQuery, Group, tacPrivate, QStringLiteral("Moje"), data));
    EXPECT_EQ(data, QStringLiteral("SELECT 2"));
}

} // namespace

} // namespace templatebrwtest
