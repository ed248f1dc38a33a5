// Saved parcel selections on the real store of the parcel layer: saving
// under a name (refusals, overwriting with and without the question, a copy
// that fails keeping the old one), the list of saved selections with their
// counts and open errors, applying one as a new selection, a union or an
// intersection, deleting one, and the export target dialog.
#include "PlotActionsWorld.h"

#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/layers/parcels/ParTypes.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace plotactionstest {
namespace {

class SavedPlotSelections : public PlotActionsWorld
{
protected:
    void SetUp() override
    {
        PlotActionsWorld::SetUp();
        if (HasFatalFailure())
            return;
        // Runs for each test of this fixture and those derived from it, so their bodies begin with
        // the layer logged in.
        Start();
    }
    // A table under Table with the selection's columns but of another kind.
    void PutForeign(const QString& Table, TidaFileType Kind, uint16_t RecordSize = SelectPlotRecordSize,
                    TVersion Version = TVersion::Make(1, 0))
    {
        // The columns and indices match a saved selection, so the kind, version or record size
        // passed in is what sets the table apart.
        ASSERT_TRUE(World.Ida->TableCreate(Ses(), SysDb, Table, QString(), SelectPlotFields(), SelectPlotIndices(),
                                           TidaTableInfo::Make(Kind, Version, RecordSize), false, QString()));
    }
    // The rows of the load dialog as "name|count|date-or-error".
    static QStringList Rows(TfrmSeleLoadPlot& D)
    {
        // The stored date varies between runs, so a row without an error shows the fixed word
        // "date" there. A row with an error keeps the text from the dialog's third column.
        QStringList out;
        for (PVirtualNode n = D.Tree->GetFirst(); n; n = D.Tree->GetNext(n))
            out << D.TreeGetText(n, 0) + u("|") + D.TreeGetText(n, 1) + u("|") +
                       (D.Row(n)->Error.Number == idaNone ? u("date") : D.TreeGetText(n, 2));
        return out;
    }
};

// Covers one save from the dialog to the store: the title, the rows written, the table's type and
// the remembered name. Objects 1 and 3 must arrive as identifiers 1001 and 2003.
TEST_F(SavedPlotSelections, ANewNameStoresACopyOfTheSelectionAndIsRemembered)
{
    Select({1, 3});
    ASSERT_TRUE(SaveAs(u("Stavby")));
    EXPECT_EQ(InputTitles, QStringList{u("Uložit výběr pod jménem")});
    EXPECT_EQ(SavedIds(u("_SPLOT_Stavby")), (QStringList{u("1001"), u("2003")}));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u("; ")).toStdString();
    const IidaTablePtr t = World.Ida->TableOpen(Ses(), SysDb, u("_SPLOT_Stavby"), QString());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetTableInfo().FileType, ftSelect);
    t->Close();
    EXPECT_EQ(UserCfg->Dyn->ReadString(u("Forms\\TfrmSeleLoadPlot"), u("SelectSaveName"), QString()), u("Stavby"));
    // The next save offers it again.
    AnswerInput(QString(), false);
    // The dialog is cancelled here, so this save must return false, yet the name it offered has
    // already been noted in Offered.
    EXPECT_FALSE(TfrmSeleLoadPlot::Save());
    EXPECT_EQ(Offered.last(), u("Stavby"));
    // No table with the working prefix may remain once a save has ended, whether it succeeded or
    // was cancelled.
    EXPECT_TRUE(TablesLike(u("_SPLOTNEW_")).isEmpty());
}

// The state under the chosen name before the tested save: nothing, a saved selection, a table of
// another kind, or a saved selection whose overwrite question is switched off with a remembered
// yes or no.
enum TBefore { bNothing, bSaved, bForeign, bSwitchedOffYes, bSwitchedOffNo };

struct TSaveCase
{
    const char* name;
    TBefore before;
    const char* typed;
    // The reply queued for the overwrite question. It has no effect in cases where no question is
    // asked.
    bool overwrite;
    bool expected;
    QStringList messages;
    QStringList stored; // the ISKN ids under "_SPLOT_" + typed afterwards; empty: not a saved selection
};
void PrintTo(const TSaveCase& c, std::ostream* os) { *os << c.name; }

class SavedPlotSaving : public SavedPlotSelections, public testing::WithParamInterface<TSaveCase>
{
};

// The tested save stores objects 1 and 4 over an earlier save of object 2. The identifiers found
// afterwards tell the outcomes apart: 1002 means the old selection was kept, 1001 and 1004 that it
// was replaced.
TEST_P(SavedPlotSaving, RefusalsAndOverwritingKeepOrReplaceWhatWasSaved)
{
    const TSaveCase& c = GetParam();
    const QString table = u("_SPLOT_") + u(c.typed);
    if (c.before == bSaved || c.before == bSwitchedOffYes || c.before == bSwitchedOffNo) {
        Select({2});
        ASSERT_TRUE(SaveAs(u(c.typed)));
    } else if (c.before == bForeign)
        PutForeign(table, ftCodeBook);
    if (c.before == bSwitchedOffYes || c.before == bSwitchedOffNo) {
        // Writes one remembered message into the user configuration: a count of 1, the overwrite
        // question's identifier under index 0, and its remembered answer.
        UserCfg->Dyn->WriteInteger(MapMessagesSection, MapMessagesCountKey, 1);
        UserCfg->Dyn->WriteString(MapMessagesSection, MapMessageKey(0), TfrmSeleLoadPlot::OverwriteMsgId);
        UserCfg->Dyn->WriteBoolean(MapMessagesSection, MapMessageValueKey(0), c.before == bSwitchedOffYes);
    }
    // The preparing save may have left messages, which must not be mixed with those of the save
    // under test.
    Messages.clear();
    Select({1, 4});
    // In the two switched-off cases this reply is the opposite of the remembered one, so a
    // question asked by mistake would change the result as well as the messages.
    Answers = {c.overwrite};
    EXPECT_EQ(SaveAs(u(c.typed)), c.expected);
    EXPECT_EQ(Messages, c.messages);
    // An empty list means that nothing saved may be found under the name: either no table opens,
    // or it is still the foreign one with a type other than ftSelect.
    if (c.stored.isEmpty()) {
        const IidaTablePtr t = World.Ida->TableOpen(Ses(), SysDb, table, QString());
        EXPECT_TRUE(!t || t->GetTableInfo().FileType != ftSelect);
        if (t)
            t->Close();
    } else
        EXPECT_EQ(SavedIds(table), c.stored);
    EXPECT_TRUE(TablesLike(u("_SPLOTNEW_")).isEmpty());
}

// Names refused for their characters or for a foreign table produce a message and no question.
// Overwriting asks once, or not at all when switched off. The percent sign cases repeat the plain
// outcomes, since the name is also put into message texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedPlotSaving,
    testing::Values(
        TSaveCase{"new_name", bNothing, "Mosty", true, true, {}, {u("1001"), u("1004")}},
        TSaveCase{"invalid_characters", bNothing, "Mo/sty", true, false, {u("Název souboru obsahuje nepovolené znaky!")},
                  {}},
        TSaveCase{"used_by_another_table", bForeign, "Mosty", true, false, {u("Jméno souboru Mosty je již použito!")}, {}},
        TSaveCase{"overwrite_no", bSaved, "Mosty", false, false, {u("Přepsat uložený výběr?")}, {u("1002")}},
        TSaveCase{"overwrite_yes", bSaved, "Mosty", true, true, {u("Přepsat uložený výběr?")}, {u("1001"), u("1004")}},
        TSaveCase{"switched_off_yes", bSwitchedOffYes, "Mosty", false, true, {}, {u("1001"), u("1004")}},
        TSaveCase{"switched_off_no", bSwitchedOffNo, "Mosty", true, false, {}, {u("1002")}},
        // The store takes no double quote in a table name (as in a file name).
        TSaveCase{"double_quote", bNothing, "Ulice \"Nová\"", true, false,
                  {u("Název souboru obsahuje nepovolené znaky!")}, {}},
        TSaveCase{"apostrophe_and_semicolon", bNothing, "Ulice 'Nová'; x", true, true, {}, {u("1001"), u("1004")}},
        // A percent sign is text, never a format.
        TSaveCase{"percent_sign", bNothing, "Ulice 50% x", true, true, {}, {u("1001"), u("1004")}},
        TSaveCase{"percent_sign_used_by_another_table", bForeign, "Ulice 50% x", true, false,
                  {u("Jméno souboru Ulice 50% x je již použito!")}, {}},
        TSaveCase{"percent_sign_overwrite_yes", bSaved, "Ulice 50% x", true, true, {u("Přepsat uložený výběr?")},
                  {u("1001"), u("1004")}}),
    [](const testing::TestParamInfo<TSaveCase>& i) { return std::string(i.param.name); });

TEST_F(SavedPlotSelections, ACopyThatFailsKeepsTheOldSavedSelectionAndIsReported)
{
    Select({2});
    ASSERT_TRUE(SaveAs(u("Mosty")));
    Select({1, 4});
    Messages.clear();
    Answers = {true};
    // Makes the coming copy fail after the user has already agreed to overwrite, which is why two
    // messages are expected: the question and then the error.
    TfrmSeleLoadPlot::FailNextCopy = true;
    EXPECT_FALSE(SaveAs(u("Mosty")));
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_EQ(Messages[0], u("Přepsat uložený výběr?"));
    EXPECT_TRUE(Messages[1].startsWith(u("Výběr nelze uložit: "))) << Messages[1].toStdString();
    // The old content, object 2, must still be there, which shows that the saved table is not
    // given up before its replacement is complete.
    EXPECT_EQ(SavedIds(u("_SPLOT_Mosty")), QStringList{u("1002")});
    EXPECT_TRUE(TablesLike(u("_SPLOTNEW_")).isEmpty());
}

// Here the failure comes later than in the copy test, at the rename that gives the new table its
// final name. The old table has been dropped by then, so keeping 1002 depends on the rollback.
TEST_F(SavedPlotSelections, OverwritingThatFailsOnceTheOldTableIsDroppedRollsBackAndReports)
{
    Select({2});
    ASSERT_TRUE(SaveAs(u("Mosty")));
    Select({1, 4});
    Messages.clear();
    Answers = {true};
    FailNextSavedSelectionRename = true;
    EXPECT_FALSE(SaveAs(u("Mosty")));
    // Cleared by hand so that the repeated save below cannot fail on a flag that was left set.
    FailNextSavedSelectionRename = false;
    ASSERT_EQ(Messages.size(), 2) << Messages.join(u("; ")).toStdString();
    EXPECT_EQ(Messages[0], u("Přepsat uložený výběr?"));
    EXPECT_TRUE(Messages[1].startsWith(u("Výběr nelze uložit: "))) << Messages[1].toStdString();
    EXPECT_EQ(SavedIds(u("_SPLOT_Mosty")), QStringList{u("1002")});
    EXPECT_TRUE(TablesLike(u("_SPLOTNEW_")).isEmpty());
    // Saving again under the same name must now work, showing that the rollback left neither a
    // leftover table nor an open transaction in the way.
    Answers = {true};
    EXPECT_TRUE(SaveAs(u("Mosty")));
    EXPECT_EQ(SavedIds(u("_SPLOT_Mosty")), (QStringList{u("1001"), u("1004")}));
}

// The name goes into the list, the question and the table's name. A percent sign treated as a
// format would garble at least one of them.
TEST_F(SavedPlotSelections, ANameWithAPercentSignIsListedAskedAboutAndDeleted)
{
    Select({1});
    ASSERT_TRUE(SaveAs(u("50% ulic")));
    Messages.clear();
    Answers = {true};
    QStringList before, after;
    OnLoad = [&](TfrmSeleLoadPlot& D) {
        before = Rows(D);
        // Deleting acts on the focused row, so the test sets the focus itself before it presses
        // the button.
        D.Tree->SetFocusedNode(D.Tree->GetFirst());
        D.DeleteBtnClick();
        after = Rows(D);
        return int(QDialog::Rejected);
    };
    TfrmSeleLoadPlot::Execute();
    EXPECT_EQ(before, QStringList{u("50% ulic|1|date")});
    EXPECT_EQ(Messages, QStringList{u("Odstranit výběr 50% ulic?")});
    EXPECT_TRUE(after.isEmpty());
    EXPECT_FALSE(Exists(u("_SPLOT_50% ulic")));
}

TEST_F(SavedPlotSelections, TheListShowsCountsAndTheOpenErrorsOfTablesOfAnotherForm)
{
    Select({1, 2});
    ASSERT_TRUE(SaveAs(u("Dva")));
    Select({3});
    ASSERT_TRUE(SaveAs(u("Jeden")));
    // The prefix is changed to lower case to check that the list finds saved selections whatever
    // the case of the prefix, and still shows the name as "Jeden".
    ASSERT_TRUE(World.Ida->TableRename(Ses(), SysDb, u("_SPLOT_Jeden"), u("_splot_Jeden")));
    // Three tables that carry the prefix but cannot be used: "Typ" has another file type, "Verze"
    // has version 2.0, and "Pole" has the right type and version but other columns.
    PutForeign(u("_SPLOT_Typ"), ftCodeBook);
    PutForeign(u("_SPLOT_Verze"), ftSelect, SelectPlotRecordSize, TVersion::Make(2, 0));
    ASSERT_TRUE(World.Ida->TableCreate(Ses(), SysDb, u("_SPLOT_Pole"), QString(), PlotLstFields(), PlotLstIndices(),
                                       TidaTableInfo::Make(ftSelect, TVersion::Make(1, 0), SelectPlotRecordSize),
                                       false, QString()));
    QStringList rows;
    OnLoad = [&rows](TfrmSeleLoadPlot& D) {
        rows = Rows(D);
        EXPECT_TRUE(D.OkBtn->isEnabled());
        EXPECT_TRUE(D.DeleteBtn->isEnabled());
        EXPECT_TRUE(D.ConjunctionRad->isEnabled());
        EXPECT_TRUE(D.DisjunctionRad->isEnabled());
        EXPECT_EQ(D.windowTitle(), u("Nahrání uložených výběrů  parcel"));
        return int(QDialog::Rejected);
    };
    TfrmSeleLoadPlot::Execute();
    // Sorted by text, the rows fall into a fixed order: Dva, Jeden, Pole, Typ, Verze. The checks
    // below rely on these positions.
    rows.sort();
    ASSERT_EQ(rows.size(), 5) << rows.join(u("; ")).toStdString();
    EXPECT_EQ(rows[0], u("Dva|2|date"));
    EXPECT_EQ(rows[1], u("Jeden|1|date"));
    EXPECT_EQ(rows[2].section(QLatin1Char('|'), 0, 0), u("Pole"));
    EXPECT_EQ(rows[3].section(QLatin1Char('|'), 0, 0), u("Typ"));
    EXPECT_EQ(rows[4].section(QLatin1Char('|'), 0, 0), u("Verze"));
    // A table that cannot be opened is still listed, with an empty count and an error text in
    // place of the date. The exact wording is left open.
    for (int i : {2, 3, 4}) {
        EXPECT_EQ(rows[i].section(QLatin1Char('|'), 1, 1), QString()) << rows[i].toStdString();
        EXPECT_NE(rows[i].section(QLatin1Char('|'), 2), u("date")) << rows[i].toStdString();
        EXPECT_FALSE(rows[i].section(QLatin1Char('|'), 2).isEmpty());
    }
}

TEST_F(SavedPlotSelections, WithAnEmptySelectionOnlyANewSelectionIsOffered)
{
    Select({1});
    ASSERT_TRUE(SaveAs(u("A")));
    // A union or intersection needs a current selection to combine with, so emptying it must leave
    // the new selection as the one choice, already checked.
    Par()->SelectPlotFile()->Clear();
    bool checked = false;
    OnLoad = [&checked](TfrmSeleLoadPlot& D) {
        checked = true;
        EXPECT_TRUE(D.NewRad->isEnabled());
        EXPECT_TRUE(D.NewRad->isChecked());
        EXPECT_FALSE(D.DisjunctionRad->isEnabled());
        EXPECT_FALSE(D.ConjunctionRad->isEnabled());
        return int(QDialog::Rejected);
    };
    TfrmSeleLoadPlot::Execute();
    // The expectations sit inside the handler, so without this check the test would pass even if
    // the dialog never opened.
    EXPECT_TRUE(checked);
}

// With an empty list there is no row to load or delete, so both buttons must be disabled while the
// dialog can still be opened and rejected.
TEST_F(SavedPlotSelections, WithoutSavedSelectionsTheButtonsAreDisabled)
{
    bool checked = false;
    OnLoad = [&checked](TfrmSeleLoadPlot& D) {
        checked = true;
        EXPECT_EQ(D.Tree->GetFirst(), nullptr);
        EXPECT_FALSE(D.OkBtn->isEnabled());
        EXPECT_FALSE(D.DeleteBtn->isEnabled());
        return int(QDialog::Rejected);
    };
    TfrmSeleLoadPlot::Execute();
    EXPECT_TRUE(checked);
}

enum TKind { kNew, kUnion, kIntersection };

// Object numbers are given for the saved and the current selection. The expected selection holds
// the same numbers as text, because it is compared with Selected().
struct TApplyCase
{
    const char* name;
    QList<int32_t> saved;
    QList<int32_t> before;
    TKind kind;
    QStringList after;
    QString message;
    QStringList drawn;
};
void PrintTo(const TApplyCase& c, std::ostream* os) { *os << c.name; }

class SavedPlotApplying : public SavedPlotSelections, public testing::WithParamInterface<TApplyCase>
{
};

TEST_P(SavedPlotApplying, TheSavedSelectionMeetsTheCurrentOne)
{
    const TApplyCase& c = GetParam();
    Select(c.saved);
    ASSERT_TRUE(SaveAs(u("S")));
    Select(c.before);
    Messages.clear();
    // Selecting and saving above may have noted drawings, so the list is emptied to leave those
    // made by applying the selection.
    TNotingPar::Drawn.clear();
    OnLoad = [&c](TfrmSeleLoadPlot& D) {
        (c.kind == kNew ? D.NewRad : c.kind == kUnion ? D.DisjunctionRad : D.ConjunctionRad)->setChecked(true);
        // The button's handler is called directly, and the dialog's own result is returned, as a
        // modal run would do.
        D.OkBtnClick();
        return D.result();
    };
    TfrmSeleLoadPlot::Execute();
    EXPECT_EQ(Selected(), c.after);
    EXPECT_EQ(Messages, QStringList{c.message});
    EXPECT_EQ(TNotingPar::Drawn, c.drawn);
}

// For the intersection, {1, 2} with {2, 3} leaves 2. Object 3 drops out and is erased by itself,
// while 2 is already drawn and needs nothing. New and union redraw everything in one call. An
// intersection without common parcels erases 2 and 3 and gives a different message.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedPlotApplying,
    testing::Values(
        TApplyCase{"new", {1, 2}, {3}, kNew, {u("1"), u("2")}, u("Počet parcel nového výběru: 2."), {u("all:draw")}},
        TApplyCase{"union", {1, 2}, {2, 3}, kUnion, {u("1"), u("2"), u("3")}, u("Počet parcel nového výběru: 3."),
                   {u("all:draw")}},
        TApplyCase{"intersection", {1, 2}, {2, 3}, kIntersection, {u("2")}, u("Počet parcel nového výběru: 1."),
                   {u("3:erase")}},
        TApplyCase{"intersection_empty", {1}, {2, 3}, kIntersection, {}, u("Nový výběr neobsahuje parcely !"),
                   {u("2:erase"), u("3:erase")}}),
    [](const testing::TestParamInfo<TApplyCase>& i) { return std::string(i.param.name); });

TEST_F(SavedPlotSelections, AFailureToApplyIsShownAndTheDialogStaysOpen)
{
    Select({1});
    ASSERT_TRUE(SaveAs(u("S")));
    Messages.clear();
    // Starts at -1, a value the dialog does not return here, so the 0 expected below proves that
    // the handler ran and OK did not accept the dialog.
    int result = -1;
    OnLoad = [this, &result](TfrmSeleLoadPlot& D) {
        // The saved table is gone behind the dialog's back.
        EXPECT_TRUE(World.Ida->TableDelete(Ses(), SysDb, u("_SPLOT_S")));
        D.OkBtnClick();
        result = D.result();
        return D.result();
    };
    TfrmSeleLoadPlot::Execute();
    EXPECT_EQ(result, 0);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(u("Chyba při vytváření výběru ("))) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].endsWith(u(") !")));
    // A failed load must not redraw the selection as if a new one had been made.
    EXPECT_FALSE(TNotingPar::Drawn.contains(u("all:draw")));
}

TEST_F(SavedPlotSelections, DeletingAsksAndRemovesTheRow)
{
    Select({1});
    ASSERT_TRUE(SaveAs(u("A")));
    ASSERT_TRUE(SaveAs(u("B")));
    Messages.clear();
    // The first deletion is refused and the second confirmed, so one run checks both branches on
    // the same row.
    Answers = {false, true};
    QStringList afterNo, afterYes;
    OnLoad = [&](TfrmSeleLoadPlot& D) {
        D.Tree->SetFocusedNode(D.Tree->GetFirst());
        D.DeleteBtnClick();
        afterNo = Rows(D);
        // The focus is not set again, so this also checks that a refused deletion leaves row A
        // focused. The same question must therefore appear twice.
        D.DeleteBtnClick();
        afterYes = Rows(D);
        return int(QDialog::Rejected);
    };
    TfrmSeleLoadPlot::Execute();
    EXPECT_EQ(Messages, (QStringList{u("Odstranit výběr A?"), u("Odstranit výběr A?")}));
    EXPECT_EQ(afterNo.size(), 2);
    EXPECT_EQ(afterYes, QStringList{u("B|1|date")});
    EXPECT_FALSE(Exists(u("_SPLOT_A")));
    EXPECT_TRUE(Exists(u("_SPLOT_B")));
}

// ---------------------------------------------------------------- the export target

TEST_F(SavedPlotSelections, TheExportTargetNeedsANameAndTheNetworkKindAReferenceLayer)
{
    int shown = 0;
    OnSave = [&](TfrmSeleSave& D) {
        // Counts the runs, so the test can tell that an OK without a name did not close the dialog
        // and open it again.
        ++shown;
        EXPECT_EQ(D.windowTitle(), u("Uložení selektivních parcel"));
        EXPECT_TRUE(D.rbtLokal->isChecked());
        EXPECT_FALSE(D.rbtSit->isEnabled());
        // OK without a file name must give the message and leave the dialog open, which is why it
        // is still expected to be visible.
        D.OkBtnClick();
        EXPECT_FALSE(D.isHidden());
        D.cbeSourceFileName->setText(u("/tmp/vystup.nx3"));
        // Clicking the kind clears the file name even when that kind is already checked, so the
        // name has to be entered again before the final OK.
        D.rbtLokal->click();
        EXPECT_TRUE(D.cbeSourceFileName->text().isEmpty());
        D.cbeSourceFileName->setText(u("/tmp/vystup.nx3"));
        D.OkBtnClick();
        return D.result();
    };
    // Begins with a kind other than the expected one, so finding ctLocalServer afterwards shows
    // that Execute wrote the value.
    TidaConnectionType kind = ctTCP;
    QString name;
    EXPECT_TRUE(TfrmSeleSave::Execute(kind, name));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Messages, QStringList{u("Výstupní soubor nebyl zadán !")});
    EXPECT_EQ(kind, ctLocalServer);
    EXPECT_EQ(name, u("/tmp/vystup.nx3"));
}

} // namespace
} // namespace plotactionstest
