// Saved selections on a real store with the graphic files ROADS, ROADS_OLD
// and Praha: storing the current selection under a name (refusals,
// overwriting, a copy that fails keeping the old one), the list of one
// file's saved selections (not those of a file whose name extends it),
// loading what still exists with its clips, deleting, and the layer's two
// commands that reach them.
#include "SavedWorld.h"

#include "kernel/controls/CrTreeView.h"

#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace selectloadtest {

using namespace savedworld;

// Adds nothing to SavedWorld. The saving, deleting and command tests use it as it is, while the
// listing and loading tests have fixtures with helpers of their own.
class SavedSelections : public SavedWorld
{
};

// ---------------------------------------------------------------- saving

TEST_F(SavedSelections, SavingStoresTheSelectionWithItsClipsUnderThePrefixOfTheActiveFile)
{
    // The active file has to be set before saving, since the table name is built from it: with
    // Praha active, "Mosty" is stored as "_SAVE_Praha_Mosty".
    Activate(u("Praha"));
    // The second argument gives clips for single objects. Object 2 gets 0.5, while 1 and 3 are not
    // named there and are expected back with the whole clip 1.0.
    Select({1, 2, 3}, {{2, 0.5}});
    EXPECT_TRUE(SaveAs(u("Mosty")));
    EXPECT_EQ(InputTitles, QStringList{u("Uložit výběr pod jménem")});
    EXPECT_EQ(TSelectLoadDlg::SavePrefix(), u("_SAVE_Praha_"));
    ASSERT_TRUE(Exists(u("_SAVE_Praha_Mosty")));
    EXPECT_EQ(Rows(u("_SAVE_Praha_Mosty"), u("Praha")), (QMap<int32_t, double>{{1, 1.0}, {2, 0.5}, {3, 1.0}}));
    const TidaTableInfo info = Info(u("_SAVE_Praha_Mosty"));
    EXPECT_EQ(info.FileType, ftSelect);
    EXPECT_EQ(info.AppName, u("Karbolinex"));
    EXPECT_EQ(info.Owner, ActionsAsc->AppOwner);
    EXPECT_EQ(info.Comment, u("Praha"));
    // Nothing of the replacing steps is left behind.
    EXPECT_TRUE(TablesLike(u("_SAVING_")).isEmpty());
    // Saving must leave the active file as it was; index 2 is Praha, activated at the start.
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 2);
}

TEST_F(SavedSelections, TheLastNameIsOfferedAgain)
{
    Activate(u("Praha"));
    Select({1});
    EXPECT_TRUE(SaveAs(u("Mosty")));
    // The accepted name is kept in the user's configuration under the dialog's own section, which
    // is what lets a later save offer it again.
    EXPECT_EQ(UserCfg->Dyn->ReadString(u("Forms\\TSelectLoadDlg"), u("SelectSaveName"), QString()), u("Mosty"));
    QString offered;
    // The hook runs once the name dialog is on screen. It has to copy the text of the first row
    // before it cancels, as the dialog ends with that click.
    TInputEditDlg::OnShownForTest = [&offered](TInputEditDlg& d) {
        if (auto* e = qobject_cast<QLineEdit*>(d.RowControl(0)))
            offered = e->text();
        QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
    };
    QString name;
    // Cancelling the name dialog makes Save answer false.
    EXPECT_FALSE(TSelectLoadDlg::Save(name));
    EXPECT_EQ(offered, u("Mosty"));
    EXPECT_EQ(Cfg->GetActiveFileIndex(), 2);
}

// What lies under the name before saving.
enum TBefore { bNothing, bSaved, bForeign };

// One saving attempt: the state under the name beforehand, what the user types and answers, and
// what must result. The table looked at afterwards is "_SAVE_Praha_Mosty" in each case, even where
// the typed name is refused.
struct TSaveCase
{
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of
    // letters, digits and underscores.
    const char* name;
    TBefore before;
    const char* typed;
    bool overwrite;          // the answer to the overwrite question
    bool expected;           // Save's answer
    QStringList messages;    // what the user was told or asked
    QList<int32_t> stored;   // what "_SAVE_Praha_Mosty" holds afterwards; empty: no such selection
};
// googletest finds this overload by argument type and prints the case's name in its reports
// instead of the raw bytes of the struct.
void PrintTo(const TSaveCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is used rather than TestWithParam because SavedWorld already brings in
// testing::Test, and a second copy of that base would be ambiguous.
class SavedSelectionsSaving : public SavedWorld, public testing::WithParamInterface<TSaveCase>
{
};

TEST_P(SavedSelectionsSaving, RefusalsAndOverwritingKeepOrReplaceWhatWasSaved)
{
    const TSaveCase& c = GetParam();
    Activate(u("Praha"));
    // The earlier selection {5, 6} shares no object with the {1, 2, 3} saved later, so the rows
    // found at the end tell whether the old table was kept or replaced.
    if (c.before == bSaved) {
        Select({5, 6});
        ASSERT_TRUE(SaveAs(u("Mosty")));
    } else if (c.before == bForeign) {
        PutForeignTable(u("_SAVE_Praha_Mosty"));
    }
    // The preparing steps may have left messages, and the comparison below is exact, so the list
    // starts empty here.
    Messages.clear();
    Select({1, 2, 3});
    // An answer is supplied in each case, but a question is expected just where a saved selection
    // already exists. In "new_name" the expected message list is empty, so a needless question
    // would fail the test.
    Answers = {c.overwrite};
    AnswerInput({u(c.typed)});
    QString name;
    EXPECT_EQ(TSelectLoadDlg::Save(name), c.expected);
    EXPECT_EQ(Messages, c.messages);
    // The file type is checked rather than mere existence. In "ordinary_table" a table of this
    // name does exist and must stay something other than a selection; in "invalid_characters"
    // there is none at all.
    if (c.stored.isEmpty())
        EXPECT_NE(Info(u("_SAVE_Praha_Mosty")).FileType, ftSelect);
    else
        EXPECT_EQ(Rows(u("_SAVE_Praha_Mosty"), u("Praha")), Whole(c.stored));
    EXPECT_TRUE(TablesLike(u("_SAVING_")).isEmpty());
}

// In "overwrite_no", for example, {5, 6} is saved first, the question is answered No, Save returns
// false and {5, 6} is still stored. With Yes the same start ends in true and {1, 2, 3}.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedSelectionsSaving,
    testing::Values(
        TSaveCase{"new_name", bNothing, "Mosty", true, true, {}, {1, 2, 3}},
        TSaveCase{"invalid_characters", bNothing, "Mo/sty", true, false,
                  {u("Název souboru obsahuje nepovolené znaky!")}, {}},
        TSaveCase{"ordinary_table", bForeign, "Mosty", true, false, {u("Jméno souboru Mosty je již použito!")}, {}},
        TSaveCase{"overwrite_no", bSaved, "Mosty", false, false, {u("Přepsat uložený výběr?")}, {5, 6}},
        TSaveCase{"overwrite_yes", bSaved, "Mosty", true, true, {u("Přepsat uložený výběr?")}, {1, 2, 3}}),
    [](const testing::TestParamInfo<TSaveCase>& i) { return std::string(i.param.name); });

TEST_F(SavedSelections, AStoredSelectionIsDuplicatedWithItsRows)
{
    Activate(u("Praha"));
    Select({2, 4}, {{4, 0.25}});
    ASSERT_TRUE(SaveAs(u("A")));
    // The current selection is the stored table itself.
    Grf->SetSelectFile(TSelectFile::Open(Session(), Db, u("_SAVE_Praha_A"), u("Praha"), QString()));
    // Guards the premise: if the layer worked on some other table here, the test would no longer
    // cover the duplication of a stored one.
    ASSERT_EQ(Grf->SelectFile()->GetTableName(), u("_SAVE_Praha_A"));
    EXPECT_TRUE(SaveAs(u("B")));
    // Both the rows and the clip 0.25 must come through the duplication, not just the object
    // numbers.
    EXPECT_EQ(Rows(u("_SAVE_Praha_B"), u("Praha")), (QMap<int32_t, double>{{2, 1.0}, {4, 0.25}}));
    EXPECT_EQ(Info(u("_SAVE_Praha_B")).Comment, u("Praha"));
}

TEST_F(SavedSelections, ACopyThatFailsAnswersFalseWithTheErrorAndKeepsTheOldSelection)
{
    Activate(u("Praha"));
    Select({5, 6});
    ASSERT_TRUE(SaveAs(u("Mosty")));
    // The current selection is a stored table that the active database
    // does not hold: its duplicate cannot be made there.
    ASSERT_TRUE(Store->Session->DatabaseCreate(u("Jina"), QVariantList{QVariant(Dir.path() + u("/jina"))}));
    // The source table is a proper selection table, with the same fields, indices and table info.
    // What makes the copy fail is therefore its database, not its structure.
    ASSERT_TRUE(Map->GetIda()->TableCreate(Session(), u("Jina"), u("Zdroj"), QString(), TSelectFile::Fields(),
                                           TSelectFile::Indices(), TSelectFile::TableInfo(), false, QString()));
    const TSelectFilePtr elsewhere = TSelectFile::Open(Session(), u("Jina"), u("Zdroj"), u("Praha"), QString());
    ASSERT_EQ(elsewhere->GetTableName(), u("Zdroj"));
    elsewhere->Insert(Point(1, 0, 1)->GetIdt(), 1);
    Grf->SetSelectFile(elsewhere);
    Messages.clear();
    // The overwrite is agreed to, so the failure comes after the user's consent, at the point
    // where the old selection could be lost.
    Answers = {true};
    AnswerInput({u("Mosty")});
    QString name;
    EXPECT_FALSE(TSelectLoadDlg::Save(name));
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_EQ(Messages[0], u("Přepsat uložený výběr?"));
    EXPECT_TRUE(Messages[1].startsWith(u("Chyba při vykonávání dotazu - "))) << Messages[1].toStdString();
    // The message must be longer than its fixed beginning, which shows that an error text really
    // follows it.
    EXPECT_GT(Messages[1].size(), u("Chyba při vykonávání dotazu - ").size());
    EXPECT_EQ(Rows(u("_SAVE_Praha_Mosty"), u("Praha")), Whole({5, 6}));
    EXPECT_TRUE(TablesLike(u("_SAVING_")).isEmpty());
    // The table is closed and taken off the layer before its database is deleted, so the layer is
    // not left with a selection from a database that is gone.
    elsewhere->Close();
    Grf->SetSelectFile(nullptr);
    Store->Session->DatabaseDelete(u("Jina"));
}

// Where the replacement of a saved selection is made to fail.
enum TFailAt { faCopyBeforeTable, faCopyAfterTable, faRenameAfterDrop };

struct TReplaceCase
{
    const char* name;
    // Selects the failing step. The first two values act inside the test's copy callback, the
    // third through the flag FailNextSavedSelectionRename.
    TFailAt at;
};
void PrintTo(const TReplaceCase& c, std::ostream* os) { *os << c.name; }

class SavedSelectionsReplacing : public SavedWorld, public testing::WithParamInterface<TReplaceCase>
{
};

// The shared store step on its own: whatever step fails, the saved table
// keeps its rows and nothing of the waiting copy is left.
TEST_P(SavedSelectionsReplacing, AReplacementThatFailsKeepsTheSavedTableAndLeavesNoCopy)
{
    const TReplaceCase& c = GetParam();
    Activate(u("Praha"));
    Select({5, 6});
    ASSERT_TRUE(SaveAs(u("Mosty")));
    const QString table = u("_SAVE_Praha_Mosty");
    const IidaManagerPtr ida = Map->GetIda();
    int copies = 0;
    // Stands in for the real copy and gets the name of the waiting table. One case fails with no
    // table made, another makes the table and still answers false, so that a leftover has to be
    // cleaned up.
    const auto copy = [&](const QString& Target) {
        ++copies;
        if (c.at == faCopyBeforeTable)
            return false;
        if (!ida->TableCreate(Session(), Db, Target, QString(), TSelectFile::Fields(), TSelectFile::Indices(),
                              TSelectFile::TableInfo(), false, QString()))
            return false;
        // For faRenameAfterDrop this is true: the copy succeeds and the failure is left to the
        // rename.
        return c.at != faCopyAfterTable;
    };
    FailNextSavedSelectionRename = c.at == faRenameAfterDrop;
    QString error;
    EXPECT_FALSE(StoreSavedSelection(Session(), Db, table, u("_SAVING_"), copy, error));
    // The flag lives outside this test, so it is cleared in case the step did not use it up;
    // otherwise a later save could fail.
    FailNextSavedSelectionRename = false;
    // The copy is tried exactly once, with no second attempt after a failure.
    EXPECT_EQ(copies, 1);
    // In the rename case the old table has already been dropped when the failure comes, so finding
    // {5, 6} here shows that the drop was undone.
    EXPECT_EQ(Rows(table, u("Praha")), Whole({5, 6}));
    EXPECT_EQ(Info(table).FileType, ftSelect);
    EXPECT_TRUE(TablesLike(u("_SAVING_")).isEmpty()) << TablesLike(u("_SAVING_")).join(u(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedSelectionsReplacing,
                         testing::Values(TReplaceCase{"copy_fails_before_its_table", faCopyBeforeTable},
                                         TReplaceCase{"copy_fails_after_its_table", faCopyAfterTable},
                                         TReplaceCase{"rename_fails_after_the_drop", faRenameAfterDrop}),
                         [](const testing::TestParamInfo<TReplaceCase>& i) { return std::string(i.param.name); });

TEST_F(SavedSelections, OverwritingThatFailsOnceTheOldTableIsDroppedRollsBackAndReports)
{
    Activate(u("Praha"));
    Select({5, 6});
    ASSERT_TRUE(SaveAs(u("Mosty")));
    Select({1, 2, 3});
    Messages.clear();
    Answers = {true};
    AnswerInput({u("Mosty")});
    // Set after the first save has gone through, so that the failure hits the overwriting and not
    // the preparation.
    FailNextSavedSelectionRename = true;
    QString name;
    EXPECT_FALSE(TSelectLoadDlg::Save(name));
    FailNextSavedSelectionRename = false;
    ASSERT_EQ(Messages.size(), 2) << Messages.join(u(" / ")).toStdString();
    EXPECT_EQ(Messages[0], u("Přepsat uložený výběr?"));
    EXPECT_TRUE(Messages[1].startsWith(u("Chyba při vykonávání dotazu - "))) << Messages[1].toStdString();
    EXPECT_EQ(Rows(u("_SAVE_Praha_Mosty"), u("Praha")), Whole({5, 6}));
    // The comment holds the name of the owning file, which the listing relies on, so it has to
    // survive the rollback along with the rows.
    EXPECT_EQ(Info(u("_SAVE_Praha_Mosty")).Comment, u("Praha"));
    EXPECT_TRUE(TablesLike(u("_SAVING_")).isEmpty());
    // The next save goes through and replaces it.
    Answers = {true};
    EXPECT_TRUE(SaveAs(u("Mosty")));
    EXPECT_EQ(Rows(u("_SAVE_Praha_Mosty"), u("Praha")), Whole({1, 2, 3}));
}

// ---------------------------------------------------------------- listing

class SavedSelectionsListing : public SavedWorld
{
public:
    // The rows of the dialog's list as "name|count|date" lines.
    QStringList Listed(const QString& Table)
    {
        // The dialog lists the selections of the active file, so the file is activated before the
        // dialog reads them. The dialog is never shown here; the reading is called directly.
        Activate(Table);
        TSelectLoadDlg dlg;
        dlg.ReadSavedSelections();
        QStringList out;
        for (PVirtualNode n = dlg.Tree->GetFirst(); n; n = dlg.Tree->GetNext(n))
            out << dlg.TreeGetText(n, 0) + u'|' + dlg.TreeGetText(n, 1) + u'|' + dlg.TreeGetText(n, 2);
        return out;
    }
    // Keeps the part before the first bar: "Mosty|3|19.12.2026 21:40:05" gives "Mosty".
    static QStringList Names(const QStringList& Lines)
    {
        QStringList out;
        for (const QString& l : Lines)
            out << l.section(u'|', 0, 0);
        return out;
    }
};

// The prefix alone cannot decide this. "_SAVE_ROADS_OLD_Mosty" also begins with "_SAVE_ROADS_" and
// would show up under ROADS as "OLD_Mosty". The owner recorded in the table's comment tells the
// two files apart.
TEST_F(SavedSelectionsListing, AFileListsItsOwnSavedSelectionsNotThoseOfAFileWhoseNameExtendsIt)
{
    Activate(u("ROADS"));
    Select({1, 2});
    ASSERT_TRUE(SaveAs(u("Mosty")));
    Activate(u("ROADS_OLD"));
    Select({3});
    ASSERT_TRUE(SaveAs(u("Mosty")));
    Activate(u("Praha"));
    Select({4});
    // The saved name begins with the file's own name, so the table is "_SAVE_Praha_Praha1". Just
    // the leading prefix may be cut off, leaving "Praha1".
    ASSERT_TRUE(SaveAs(u("Praha1")));
    // A selection saved before the owner was recorded keeps the prefix rule.
    ASSERT_TRUE(Map->GetIda()->TableCreate(Session(), Db, u("_SAVE_ROADS_Stary"), QString(), TSelectFile::Fields(),
                                           TSelectFile::Indices(), TSelectFile::TableInfo(), false, QString()));

    EXPECT_EQ(Names(Listed(u("ROADS"))), (QStringList{u("Mosty"), u("Stary")}));
    EXPECT_EQ(Names(Listed(u("ROADS_OLD"))), QStringList{u("Mosty")});
    EXPECT_EQ(Names(Listed(u("Praha"))), QStringList{u("Praha1")});
    // The layer's own list, which the draw masks come from, follows the same rule.
    Activate(u("ROADS"));
    EXPECT_EQ(Grf->ActiveSavedSele(), (QStringList{u("Mosty"), u("Stary")}));
    Activate(u("ROADS_OLD"));
    EXPECT_EQ(Grf->ActiveSavedSele(), QStringList{u("Mosty")});
}

TEST_F(SavedSelectionsListing, RowsShowTheCountAndTheCreationTimeOrTheErrorOfATableThatDoesNotOpen)
{
    Activate(u("Praha"));
    Select({1, 2, 3});
    ASSERT_TRUE(SaveAs(u("Mosty")));
    // The table carries the prefix but is not a selection. It must still be listed, with an error
    // in place of the date, rather than be left out.
    PutForeignTable(u("_SAVE_Praha_Cizi"));
    const QStringList rows = Listed(u("Praha"));
    ASSERT_EQ(rows.size(), 2);
    // The escaped bar closes the name, so a longer name that merely starts with "Mosty" would not
    // match.
    const QStringList mosty = rows.filter(QRegularExpression(u("^Mosty\\|")));
    ASSERT_EQ(mosty.size(), 1);
    const TFormatSettings& fs = FormatSettings();
    // The expected text is built from the table's own creation time with the current format
    // settings. The pattern further down then checks its shape independently.
    const QString created =
        FormatDateTime(fs.ShortDateFormat + u' ' + fs.LongTimeFormat, Info(u("_SAVE_Praha_Mosty")).Created);
    EXPECT_EQ(mosty[0], u("Mosty|3|") + created);
    // Czech short date and long time: "19.12.2026 21:40:05".
    EXPECT_TRUE(QRegularExpression(u("^\\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d{2}:\\d{2}$")).match(created).hasMatch())
        << created.toStdString();
    // The count stays empty, hence the two bars in a row, and the third column holds the error
    // text.
    EXPECT_EQ(rows.filter(QRegularExpression(u("^Cizi\\|"))),
              QStringList{u("Cizi||") + TIdaError(idaTblTestTypeFailed).ToString()});
}

// ---------------------------------------------------------------- loading

class SavedSelectionsLoading : public SavedWorld
{
public:
    // Runs the layer's load command; the dialog chooses the row Name with
    // the combining button Combine and presses OK.
    void LoadThrough(const QString& Name, QRadioButton* TSelectLoadDlg::*Combine = &TSelectLoadDlg::NewRad)
    {
        // Name and Combine are captured by value because the function is stored and called later,
        // when the command opens the dialog.
        OnLoad = [Name, Combine](TSelectLoadDlg& D) {
            for (PVirtualNode n = D.Tree->GetFirst(); n; n = D.Tree->GetNext(n))
                if (D.TreeGetNodeName(n) == Name)
                    D.Tree->SetFocusedNode(n);
            (D.*Combine)->setChecked(true);
            D.OkBtnClick();
            return D.result();
        };
        QAction* a = Action(u("A_GrfSelectLoad"));
        // A failed ASSERT returns from this helper alone, not from the calling test, which goes on
        // to its own checks.
        ASSERT_TRUE(a);
        Idle();
        // Triggering a disabled QAction does nothing, so the enabled state is checked first to
        // make such a failure plain.
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
    }
};

TEST_F(SavedSelectionsLoading, OnlyTheObjectsThatStillExistAreSelectedWithTheirStoredClips)
{
    Activate(u("Praha"));
    Select({2, 3, 5}, {{3, 0.5}});
    ASSERT_TRUE(SaveAs(u("Mosty")));
    IGrfFilePtr praha = OpenFile(u("Praha"));
    ASSERT_TRUE(praha);
    // Object 5 is deleted after the save, so its row is still in the stored table but no longer
    // has an object behind it.
    ASSERT_TRUE(praha->ObjectDelete(Point(1, 0, 5)->GetIdt()));
    praha->Close();
    // With the current selection gone, whatever is selected afterwards must come from the load.
    Grf->SetSelectFile(nullptr);
    Messages.clear();
    LoadThrough(u("Mosty"));
    EXPECT_EQ(LoadOpened, 1);
    EXPECT_EQ(Selected(), (QMap<int32_t, double>{{2, 1.0}, {3, 0.5}}));
    // The question counts the objects found, not the rows stored: three were saved, one was
    // deleted, so it says 2.
    EXPECT_EQ(Messages, QStringList{u("Nalezeno 2 objektů. Ustavit je jako nový výběr?")});
}

TEST_F(SavedSelectionsLoading, AddingToTheSelectionKeepsWhatWasSelected)
{
    Activate(u("Praha"));
    Select({2, 3});
    ASSERT_TRUE(SaveAs(u("Mosty")));
    // Replaces the selection {2, 3} that was just saved, so the union {2, 3, 6} needs both the
    // stored rows and the current object.
    Select({6});
    LoadThrough(u("Mosty"), &TSelectLoadDlg::DisjunctionRad);
    EXPECT_EQ(Selected(), Whole({2, 3, 6}));
}

TEST_F(SavedSelectionsLoading, AFailingStatementShowsItsErrorAndTheResultStepStillRuns)
{
    Activate(u("Praha"));
    // Rows that the statement cannot take: another table's columns.
    ASSERT_TRUE(Map->GetIda()->TableCreate(Session(), Db, u("_SAVE_Praha_Spatny"), QString(),
                                           MakeIdaFields({TidaField::Make("Jen", "", idaInt32, 0, fmData, "Jen")}), {},
                                           TSelectFile::TableInfo(), false, QString()));
    Messages.clear();
    LoadThrough(u("Spatny"));
    ASSERT_EQ(Messages.size(), 2) << Messages.join(u(" / ")).toStdString();
    EXPECT_TRUE(Messages[0].startsWith(u("Chyba při vykonávání dotazu - "))) << Messages[0].toStdString();
    // After the failed statement the result step works with an empty result and says so, which is
    // why two messages are expected.
    EXPECT_EQ(Messages[1], u("Nenalezen žádný objekt!"));
}

TEST_F(SavedSelectionsLoading, WithoutAnActiveFileTheDialogDoesNotOpen)
{
    // With no file active there is no prefix to list by, and Load must answer false before a
    // dialog is opened.
    Cfg->FileClear();
    EXPECT_FALSE(TSelectLoadDlg::Load());
    EXPECT_EQ(LoadOpened, 0);
}

// ---------------------------------------------------------------- deleting

TEST_F(SavedSelections, DeletingAsksRemovesTheRowAndReportsAFailure)
{
    Activate(u("Praha"));
    Select({1});
    ASSERT_TRUE(SaveAs(u("Mosty")));
    ASSERT_TRUE(SaveAs(u("Lavky")));
    TSelectLoadDlg dlg;
    // Unlike in the listing tests, the rows are not read by hand: showing the dialog and
    // processing its events is enough to fill the list.
    dlg.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(dlg.Tree->RootNodeCount(), 2);
    PVirtualNode mosty = nullptr;
    for (PVirtualNode n = dlg.Tree->GetFirst(); n; n = dlg.Tree->GetNext(n))
        if (dlg.TreeGetNodeName(n) == u("Mosty"))
            mosty = n;
    ASSERT_TRUE(mosty);
    dlg.Tree->SetFocusedNode(mosty);
    Messages.clear();
    Answers = {false};
    dlg.DeleteBtnClick();
    EXPECT_EQ(Messages, QStringList{u("Odstranit výběr Mosty?")});
    EXPECT_EQ(dlg.Tree->RootNodeCount(), 2);
    EXPECT_TRUE(Exists(u("_SAVE_Praha_Mosty")));
    Answers = {true};
    // The same button is pressed again with the row still focused, this time with Yes, so the
    // earlier refusal must have changed neither the list nor the focus.
    dlg.DeleteBtnClick();
    EXPECT_EQ(dlg.Tree->RootNodeCount(), 1);
    EXPECT_FALSE(Exists(u("_SAVE_Praha_Mosty")));
    // The first row is focused again.
    EXPECT_EQ(dlg.TreeGetNodeName(dlg.Tree->FocusedNode()), u("Lavky"));
    EXPECT_TRUE(dlg.OkBtn->isEnabled());
    // A table gone behind the dialog's back cannot be deleted.
    ASSERT_TRUE(Map->GetIda()->TableDelete(Session(), Db, u("_SAVE_Praha_Lavky")));
    Messages.clear();
    Answers = {true};
    dlg.DeleteBtnClick();
    EXPECT_EQ(Messages, (QStringList{u("Odstranit výběr Lavky?"), u("Zapamatovaný výběr Lavky nejde smazat!")}));
    // A deletion that fails must leave its row in the list, even though the table itself is gone.
    EXPECT_EQ(dlg.Tree->RootNodeCount(), 1);
}

TEST_F(SavedSelections, AnEmptyListLeavesOkAndDeleteDisabledAndCombiningNeedsASelection)
{
    Activate(u("Praha"));
    // Combining needs something to combine with, so both buttons must be disabled when there is no
    // current selection. No selection is saved for Praha either, which covers OK and Delete.
    Grf->SetSelectFile(nullptr);
    TSelectLoadDlg dlg;
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.windowTitle(), u("Nahrání uložených výběrů  uživatelských objektů"));
    EXPECT_EQ(dlg.DisjunctionRad->toolTip(), u("Nově vybrané obhjekty se přidají k původnímu výběru (sjednocení)"));
    EXPECT_FALSE(dlg.OkBtn->isEnabled());
    EXPECT_FALSE(dlg.DeleteBtn->isEnabled());
    EXPECT_FALSE(dlg.ConjunctionRad->isEnabled());
    EXPECT_FALSE(dlg.DisjunctionRad->isEnabled());
}

// ---------------------------------------------------------------- the layer's commands

TEST_F(SavedSelections, TheSaveCommandStoresTheSelectionAndRebuildsTheMaskBar)
{
    Start();
    QVariantMap params;
    // The mask bar is created before the save, so the new name can appear on it only if the
    // command rebuilds it.
    ASSERT_TRUE(RunClassCreator(u("TTbActiveDrawMask"), params, u("test")));
    auto* bar = qobject_cast<TTbActiveDrawMask*>(Gui->FindToolBar(TTbActiveDrawMask::staticMetaObject));
    ASSERT_TRUE(bar);
    Select({1, 2});
    Idle();
    QAction* save = Action(u("A_GrfSelectSave"));
    ASSERT_TRUE(save && save->isEnabled());
    AnswerInput({u("Mosty")});
    save->trigger();
    // No file is activated in this test; the prefix shows that ROADS is the active one after
    // Start.
    EXPECT_EQ(Rows(u("_SAVE_ROADS_Mosty"), u("ROADS")), Whole({1, 2}));
    EXPECT_EQ(bar->Items(), (QStringList{u("A_ClearMask"), u("Mosty"), u("|"), u("A_DrawMasked"), u("A_SeleToMask"),
                                         u("A_DeleteMask")}));
}

} // namespace selectloadtest
