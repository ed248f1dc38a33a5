// The table of attached map-base files over real stores: its rows as stored,
// the rebuild from the pile tables present (identifiers and use kept by
// name, new files unchecked and blue, tables gone dropped, other tables
// passed over, an interrupt keeping what was built), the selection and use
// commands, the report, saving in one transaction, and the lock against a
// second client with the message that reaches it.
#include "DialogAnswers.h"

#include "kernel/layers/mapbase/DigInfoDlg.h"
#include "support/LogCapture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include <numbers>

namespace diginfodlgtest {

using namespace mapbasetest;
using mapbasetest::PrintTo;

// The fixture keeps the opened table beside the dialog under test, and its static helpers turn the
// tree into plain lists indexed by row. One list comparison therefore checks the number of rows,
// their order and their values together.
class DigInfoDlgTest : public MapBaseTest
{
protected:
    // The dialog over the open table, shown.
    std::unique_ptr<TDigInfoDlg> Open()
    {
        TIdaError error;
        // The handle goes into the fixture and not into a local, because the dialog works on it
        // for as long as the test runs and TearDown still has to close it after the test's own
        // dialog is destroyed.
        Table = TDigInfoFile::Open(error);
        // An EXPECT, since gtest's fatal assertions need a function returning void. A failed open
        // is recorded here with the store's error text.
        EXPECT_TRUE(Table) << IdaErrorToStr(error).toStdString();
        auto d = std::make_unique<TDigInfoDlg>();
        d->SetTable(Table);
        d->show();
        // Lets the events queued by show() run before the test reads the tree.
        QCoreApplication::processEvents();
        return d;
    }
    void TearDown() override
    {
        // Table stays null in the tests that go through Execute and never call Open, hence the
        // check. The handle is closed and released before the base fixture takes down its own
        // state.
        if (Table)
            Table->Close();
        Table.reset();
        MapBaseTest::TearDown();
    }
    // Reads the top-level items only, as each file is one of them. The tests use column 0 for the
    // name, 1 for the kinds, 2 for the levels, 3 for the count and 4 for the extent.
    static QStringList Texts(TDigInfoDlg& D, int Column)
    {
        QStringList out;
        for (int i = 0; i < D.Tree->topLevelItemCount(); ++i)
            out << D.Tree->topLevelItem(i)->text(Column);
        return out;
    }
    // The check box of a row sits in column 0. Only Qt::Checked counts as true, so a partially
    // checked box would read as false.
    static QList<bool> Checks(TDigInfoDlg& D)
    {
        QList<bool> out;
        for (int i = 0; i < D.Tree->topLevelItemCount(); ++i)
            out << (D.Tree->topLevelItem(i)->checkState(0) == Qt::Checked);
        return out;
    }
    // Gives row indexes in ascending order whatever the order of selecting, so a test can compare
    // with a fixed list.
    static QList<int> Selected(TDigInfoDlg& D)
    {
        QList<int> out;
        for (int i = 0; i < D.Tree->topLevelItemCount(); ++i)
            if (D.Tree->topLevelItem(i)->isSelected())
                out << i;
        return out;
    }
    // Replaces the selection instead of adding to it. Each index must be an existing row, because
    // topLevelItem returns null outside the tree.
    static void SelectRows(TDigInfoDlg& D, const QList<int>& Rows)
    {
        D.Tree->clearSelection();
        for (int r : Rows)
            D.Tree->topLevelItem(r)->setSelected(true);
    }

    TDigInfoFilePtr Table;
};

TEST_F(DigInfoDlgTest, TheRowsShowInKeyOrderWithLevelRunsGroupedCountsAndExtents)
{
    // Stored before A although it sorts after it, so the expected order A, B cannot come from the
    // order of insertion. Its levels are out of order too: 5;1;2 has to be sorted before the run
    // 1..2 can be formed, giving 1..2,5.
    TDigInfoRow b = Row(u("B"), 2, false, u("P"), u("5;1;2"), {{1000, 2000}, {3000, 4000}, 0});
    b.Count = 1234567;
    ASSERT_TRUE(AddRows({b, Row(u("A"), 1, true, u("LT"), u("1;2;3;5;9;10"))}));
    ASSERT_TRUE(LogIn());
    const auto d = Open();
    EXPECT_EQ(Texts(*d, 0), (QStringList{u("A"), u("B")}));
    EXPECT_EQ(Texts(*d, 1), (QStringList{u("LT"), u("P")}));
    // A run is shortened even when it has just two members: 1;2;3;5;9;10 becomes 1..3, then 5
    // alone, then 9..10.
    EXPECT_EQ(Texts(*d, 2), (QStringList{u("1..3,5,9..10"), u("1..2,5")}));
    EXPECT_EQ(Texts(*d, 3)[1], u("1 234 567"));
    EXPECT_EQ(Checks(*d), (QList<bool>{true, false}));
    EXPECT_FALSE(Texts(*d, 4)[1].isEmpty());
    // Either way of writing a thousand is accepted here; the test asks only that the extent's
    // first coordinate appears in the text.
    EXPECT_TRUE(Texts(*d, 4)[1].contains(u("1 000")) || Texts(*d, 4)[1].contains(u("1000")))
        << Texts(*d, 4)[1].toStdString();
    EXPECT_EQ(d->StatusText(), u(" 2 souborů"));
    EXPECT_TRUE(d->SelectAllMnu->isEnabled());
    EXPECT_FALSE(d->ToggleMnu->isEnabled()) << "nothing is selected yet";
}

TEST_F(DigInfoDlgTest, ARebuildKeepsListedFilesByNameAddsNewOnesAndDropsTablesThatAreGone)
{
    // The object levels here, 4 and 7, differ from the level 1 stored for this file below. The
    // later check for 4;7 thus shows that a rebuild takes the levels from the pile and not from
    // the old row.
    ASSERT_TRUE(WritePile(u("MAPA1"), {Line(1, 4, 110, 190), Text(2, 7, {150, 150})}));
    ASSERT_TRUE(WritePile(u("Nova"), {Area(3, 2)}));
    // A table of another kind in the same database is passed over.
    ASSERT_TRUE(AddCodes({{1, "Silnice"}}, {}));
    // The stored name is in lower case while the pile is MAPA1. The match ignores case, the
    // rebuilt row takes the spelling of the pile, and number 77 and the use flag come over from
    // the old row. Zmizela has no pile and must vanish.
    ASSERT_TRUE(AddRows({Row(u("mapa1"), 77, true, u("P"), u("1")), Row(u("Zmizela"), 78, true)}));
    ASSERT_TRUE(LogIn());
    const auto d = Open();
    d->Rebuild();
    const QList<TDigInfoDlg::TRow> rows = d->Rows();
    QStringList names;
    for (const TDigInfoDlg::TRow& r : rows)
        names << r.Rec.TableName;
    // Fatal, because the checks below index rows 0 and 1. The names are joined into the message to
    // show which tables were listed.
    ASSERT_EQ(rows.size(), 2) << names.join(u(",")).toStdString();
    EXPECT_EQ(rows[0].Rec.TableName, u("MAPA1"));
    EXPECT_EQ(rows[0].Rec.Id, 77);
    EXPECT_TRUE(rows[0].Rec.Use);
    EXPECT_FALSE(rows[0].New);
    EXPECT_EQ(rows[0].Rec.Levels, u("4;7"));
    {
        TIdaError error;
        // Opens the pile independently of the dialog to get the expected count and kinds. The
        // block closes it again before the dialog saves.
        const IPileFilePtr pile =
            TPileFile::Open(World.Ida->GetSession(World.Session), DigDb, u("MAPA1"), QString(), false, error);
        ASSERT_TRUE(pile);
        EXPECT_EQ(rows[0].Rec.Count, pile->GetGlobalInfo().Count) << "the count of the pile's own information";
        EXPECT_EQ(rows[0].Rec.Kinds, PileKindsToLetters(pile->GetGlobalInfo().Kinds));
        pile->Close();
    }
    EXPECT_EQ(rows[1].Rec.TableName, u("Nova"));
    // The number given to a new file is not fixed by the test: it must differ from the one kept by
    // MAPA1 and not exceed MaxId. After saving, the stored number is compared with the one shown
    // here.
    EXPECT_NE(rows[1].Rec.Id, 77);
    EXPECT_LE(rows[1].Rec.Id, TDigInfoDlg::MaxId);
    EXPECT_FALSE(rows[1].Rec.Use);
    EXPECT_TRUE(rows[1].New);
    EXPECT_EQ(rows[1].Rec.Kinds, u("P"));
    // The colour marks only the new row; the row kept by name must not be blue, even though its
    // contents were rebuilt as well.
    EXPECT_EQ(d->Tree->topLevelItem(1)->foreground(0).color(), QColor(Qt::blue));
    EXPECT_NE(d->Tree->topLevelItem(0)->foreground(0).color(), QColor(Qt::blue));
    EXPECT_EQ(Checks(*d), (QList<bool>{true, false}));
    EXPECT_EQ(d->StatusText(), u(" 2 souborů (z toho 1 nových)"));

    ASSERT_TRUE(d->Save());
    const TDigInfoRows stored = StoredRows();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].TableName, u("MAPA1"));
    EXPECT_EQ(stored[1].TableName, u("Nova"));
    EXPECT_EQ(stored[1].Id, rows[1].Rec.Id);
}

TEST_F(DigInfoDlgTest, AnInterruptedRebuildListsTheTablesBuiltSoFarAndSavingDropsTheRest)
{
    ASSERT_TRUE(WritePile(u("A"), {Area(1, 1)}));
    ASSERT_TRUE(WritePile(u("B"), {Area(2, 1)}));
    ASSERT_TRUE(WritePile(u("C"), {Area(3, 1)}));
    ASSERT_TRUE(AddRows({Row(u("A"), 1), Row(u("B"), 2), Row(u("C"), 3)}));
    ASSERT_TRUE(LogIn());
    const auto d = Open();
    {
        // With one step the countdown goes from 1 to 0 on the first increment and interrupts the
        // run there, so A is finished and B and C are not. The block ends the presenter's scope
        // before the save.
        TProgressPresenterScope progress(std::make_shared<TInterruptingProgress>(1));
        d->Rebuild();
    }
    ASSERT_EQ(d->Rows().size(), 1);
    EXPECT_EQ(d->Rows()[0].Rec.TableName, u("A"));
    // The save writes the rows of the dialog, not the piles present. B and C lose their stored
    // rows although their piles still exist.
    ASSERT_TRUE(d->Save());
    const TDigInfoRows stored = StoredRows();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].TableName, u("A"));
}

TEST_F(DigInfoDlgTest, ASaveFailingHalfWayLeavesTheTableAsItWasAndKeepsTheDialogOpen)
{
    // A table name longer than a row can hold makes the write of its row
    // fail after the table was emptied and the first row written.
    const QString longName = u("A") + QString(TDigInfoFile::MaxTableNameLength, u'x');
    // The name is one character over the limit: the letter A and then MaxTableNameLength times x.
    // It sorts after plain A, so one good row is written before the failure.
    ASSERT_TRUE(WritePile(u("A"), {Area(1, 1)}));
    ASSERT_TRUE(WritePile(longName, {Area(2, 1)}));
    // Stara has no pile, so the rebuild drops it from the dialog. Finding it in the store
    // afterwards proves that the emptying of the table was undone too, not just the last write.
    const QList<TDigInfoRow> before{Row(u("A"), 1, true), Row(u("Stara"), 9, false)};
    ASSERT_TRUE(AddRows(before));
    ASSERT_TRUE(LogIn());
    const auto d = Open();
    d->Rebuild();
    ASSERT_EQ(d->Rows().size(), 2);
    // Created after the rebuild so that it collects the messages of the save alone; exactly one is
    // expected.
    TAnswers answers;
    karbo::test::LogCapture log;
    EXPECT_FALSE(d->Save());
    ASSERT_EQ(answers.Texts.size(), 1);
    // Only the fixed beginning of the message is compared; what follows it is left open.
    EXPECT_TRUE(answers.Texts[0].startsWith(u("<B>Tabulku připojených mapových podkladů se nepodařilo uložit!</B>")))
        << answers.Texts[0].toStdString();
    EXPECT_EQ(StoredRows(), TDigInfoRows(before.begin(), before.end()));
}

// One command and its expected outcome. Run gets a dialog with row 1 selected; Selected lists the
// row indexes selected afterwards, and Use gives the check box of each of the four rows.
struct TSelectCase
{
    const char* Name;
    std::function<void(TDigInfoDlg&)> Run;
    QList<int> Selected;
    QList<bool> Use;
};

// DigInfoDlgTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second testing::Test base.
class DigInfoMenu : public DigInfoDlgTest, public testing::WithParamInterface<TSelectCase>
{
};

// Rows: A lines, B areas, C texts and lines (L), D a point; A and C in use.
TEST_P(DigInfoMenu, SelectsAndSwitchesTheRowsItShould)
{
    // C carries two letters and is expected for both lines and texts, so one fitting letter is
    // enough for a row to be selected.
    ASSERT_TRUE(AddRows({Row(u("A"), 1, true, u("OK")), Row(u("B"), 2, false, u("P")),
                         Row(u("C"), 3, true, u("TL")), Row(u("D"), 4, false, u("B"))}));
    ASSERT_TRUE(LogIn());
    const auto d = Open();
    // Starting with B selected makes the commands distinguishable: inverting must give 0, 2, 3,
    // selecting by kind must drop B when it does not fit, and setting the use must change B alone.
    SelectRows(*d, {1});
    GetParam().Run(*d);
    EXPECT_EQ(Selected(*d), GetParam().Selected);
    EXPECT_EQ(Checks(*d), GetParam().Use);
    QList<bool> stored;
    // Reads the flags from the dialog's own rows, which are what a save stores, in addition to the
    // boxes seen in the tree.
    for (const TDigInfoDlg::TRow& r : d->Rows())
        stored << r.Rec.Use;
    EXPECT_EQ(stored, GetParam().Use) << "the rows follow the check boxes";
}

// The selecting cases leave the use flags at their stored values. The last case ticks row 3 while
// row 1 is selected: just the ticked row changes, and the selection stays.
INSTANTIATE_TEST_SUITE_P(
    Commands, DigInfoMenu,
    testing::Values(
        TSelectCase{"SelectAll", [](TDigInfoDlg& d) { d.SelectAllMnu->trigger(); }, {0, 1, 2, 3},
                    {true, false, true, false}},
        TSelectCase{"Invert", [](TDigInfoDlg& d) { d.InvertMnu->trigger(); }, {0, 2, 3},
                    {true, false, true, false}},
        TSelectCase{"KindsLines", [](TDigInfoDlg& d) { d.SelectKinds(TDigInfoDlg::kcLines); }, {0, 2},
                    {true, false, true, false}},
        TSelectCase{"KindsAreas", [](TDigInfoDlg& d) { d.SelectKinds(TDigInfoDlg::kcAreas); }, {1},
                    {true, false, true, false}},
        TSelectCase{"KindsTexts", [](TDigInfoDlg& d) { d.SelectKinds(TDigInfoDlg::kcTexts); }, {2},
                    {true, false, true, false}},
        TSelectCase{"ToggleSelected",
                    [](TDigInfoDlg& d) {
                        // Toggling flips each selected row by itself rather than giving all of
                        // them one value: true, false, true, false turns into false, true, false,
                        // true.
                        d.SelectAllMnu->trigger();
                        d.ToggleMnu->trigger();
                    },
                    {0, 1, 2, 3},
                    {false, true, false, true}},
        TSelectCase{"SetUse", [](TDigInfoDlg& d) { d.SetUseMnu->trigger(); }, {1}, {true, true, true, false}},
        TSelectCase{"ClearUse",
                    [](TDigInfoDlg& d) {
                        // Moves the selection from B to A and C, the two rows in use, so clearing
                        // them leaves no row in use.
                        d.SelectKinds(TDigInfoDlg::kcLines);
                        d.ClearUseMnu->trigger();
                    },
                    {0, 2},
                    {false, false, false, false}},
        TSelectCase{"ClickOnACheckBox",
                    [](TDigInfoDlg& d) { d.Tree->topLevelItem(3)->setCheckState(0, Qt::Checked); },
                    {1},
                    {true, false, true, true}}),
    CaseName<TSelectCase>);

TEST_F(DigInfoDlgTest, TheMenuIsDisabledWithoutRowsAndTheReportListsTheTree)
{
    ASSERT_TRUE(LogIn());
    {
        const auto d = Open();
        EXPECT_FALSE(d->SelectAllMnu->isEnabled());
        EXPECT_FALSE(d->InvertMnu->isEnabled());
        EXPECT_FALSE(d->KindsMnu->isEnabled());
        EXPECT_FALSE(d->ToggleMnu->isEnabled());
        // The empty table is closed before a row is added, and the second Open then puts a new
        // handle into the fixture.
        Table->Close();
    }
    // The ampersand checks that names are escaped for HTML: A&B must arrive in the report as
    // A&amp;B.
    ASSERT_TRUE(AddRows({Row(u("A&B"), 1, true, u("P"), u("1;2"))}));
    const auto d = Open();
    QStringList body;
    // The hook is static and the lambda holds a reference to the local body, so it has to be reset
    // before the test returns.
    TDigInfoDlg::ReportShown = [&body](const QStringList& B) { body = B; };
    d->Report();
    TDigInfoDlg::ReportShown = nullptr;
    // Fatal, since lines up to index 3 are read below: the heading is at 0, the column titles at 2
    // and the first file at 3.
    ASSERT_GE(body.size(), 4);
    EXPECT_EQ(body[0], u("<h1>Soubory Mapového podkladu</h1>"));
    EXPECT_EQ(body[2], u("<tr><th>Soubor</th><th>Druhy</th><th>Vrstvy</th><th>Počet</th><th>Meze</th></tr>"));
    EXPECT_TRUE(body[3].startsWith(u("<tr><td>A&amp;B</td><td>P</td><td>1..2</td><td>10</td>")))
        << body[3].toStdString();
}

// An extent given as two corners and an angle, the four column values expected for it, and whether
// a warning must be logged.
struct TExtentCase
{
    const char* Name;
    TMapRectF Rect;
    uint32_t Y1, X1, Y2, X2;
    bool Logged;
};

class DigInfoExtent : public testing::TestWithParam<TExtentCase>
{
};

TEST_P(DigInfoExtent, IsStoredInThousandthsOrAsZeros)
{
    const TExtentCase& c = GetParam();
    TDigInfoRow row;
    // A value left from before, so that the cases expecting zeros show the column being
    // overwritten and not merely untouched.
    row.RectY1 = 5;
    karbo::test::LogCapture log;
    DigInfoStoreExtent(c.Rect, u("T"), row);
    EXPECT_EQ(row.RectY1, c.Y1);
    EXPECT_EQ(row.RectX1, c.X1);
    EXPECT_EQ(row.RectY2, c.Y2);
    EXPECT_EQ(row.RectX2, c.X2);
    EXPECT_EQ(!log.Lines(mtWrn).isEmpty(), c.Logged);
}

// Values are rounded to the nearest thousandth: 1.2344 gives 1234 and 2.0006 gives 2001. A full
// turn counts as no rotation. A rotated extent becomes zeros silently, while a negative one, or
// one too large, becomes zeros with a warning: 5000000 times 1000 is 5000000000, above the 32-bit
// limit of 4294967295.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigInfoExtent,
    testing::Values(
        TExtentCase{"Plain", {{1.2344, 2.0006}, {3, 4}, 0}, 1234, 2001, 3000, 4000, false},
        TExtentCase{"AFullTurn", {{1, 2}, {3, 4}, float(2 * std::numbers::pi)}, 1000, 2000, 3000, 4000, false},
        TExtentCase{"Rotated", {{1, 2}, {3, 4}, 0.5f}, 0, 0, 0, 0, false},
        TExtentCase{"Negative", {{-1, 2}, {3, 4}, 0}, 0, 0, 0, 0, true},
        TExtentCase{"BeyondTheColumns", {{1, 2}, {3, 5000000}, 0}, 0, 0, 0, 0, true}),
    CaseName<TExtentCase>);

// ---- the dialog opened through Execute ---------------------------------------------------------

TEST_F(DigInfoDlgTest, ASecondClientHoldingTheLockGetsTheDialogRefused)
{
    ASSERT_TRUE(AddRows({Row(u("A"), 1)}));
    ASSERT_TRUE(LogIn());
    TSecondClient other(World);
    ASSERT_TRUE(other.Connected);
    const auto held = other.OpenCfgTable(TDigInfoFile::TableName, TDigInfoFile::Fields(), TDigInfoFile::Indices(),
                                         TDigInfoFile::TableInfo(World.App.AppOwner, World.App.AppName), CfgDb);
    // The lock belongs to the table behind the file, so the data source is cast to that interface.
    // A failed open gives null and stops at the assertion below.
    const auto table = held ? std::dynamic_pointer_cast<IidaTable>(held->GetDataSource()) : nullptr;
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->TableLockAcquire());
    TAnswers answers;
    int shown = 0;
    // Counts the dialogs run and answers 0. The count must stay 0, because the refusal has to come
    // before any dialog is shown.
    TModalAnswer modal([&shown](QDialog&) { return ++shown, 0; });
    TDigInfoDlg::Execute();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(answers.Texts, QStringList{TDigInfoDlg::LockedWarning});
    table->TableLockRelease();
    held->Close();
}

TEST_F(DigInfoDlgTest, CancelPostsNothingAndOkReachesTheSecondClientAndReloadsTheLayer)
{
    ASSERT_TRUE(WritePile(u("A"), {Area(1, 3)}));
    ASSERT_TRUE(AddRows({Row(u("A"), 1, false)}));
    const auto dig = LogIn();
    ASSERT_TRUE(dig);
    // The only row is not in use, so the layer starts without attached files. That makes the later
    // count of 1 attributable to the saved check box.
    ASSERT_EQ(dig->InfoCount(), 0);
    TSecondClient other(World);
    ASSERT_TRUE(other.Connected);
    bool lockedWhileOpen = false;
    {
        TModalAnswer modal([&](QDialog& D) {
            // While the dialog is open the second client cannot lock.
            const auto held = other.OpenCfgTable(TDigInfoFile::TableName, TDigInfoFile::Fields(),
                                                 TDigInfoFile::Indices(),
                                                 TDigInfoFile::TableInfo(World.App.AppOwner, World.App.AppName), CfgDb);
            const auto table = held ? std::dynamic_pointer_cast<IidaTable>(held->GetDataSource()) : nullptr;
            // True only when the table could be opened and its lock was refused; a failed open
            // leaves it false and fails the check after the dialog.
            lockedWhileOpen = table && !table->TableLockAcquire();
            if (held)
                held->Close();
            auto& dlg = dynamic_cast<TDigInfoDlg&>(D);
            // A change is made before the dialog is left with 0, so the cancelled run has
            // something to discard.
            dlg.Tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
            return 0;
        });
        TDigInfoDlg::Execute();
    }
    // Delivers what may still be queued for the second client; otherwise a count of 0 could simply
    // mean that a message had not arrived yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(lockedWhileOpen);
    EXPECT_EQ(other.Updates, 0);
    EXPECT_FALSE(StoredRows()[0].Use) << "Návrat leaves the table as it was";
    {
        TModalAnswer modal([](QDialog& D) {
            auto& dlg = dynamic_cast<TDigInfoDlg&>(D);
            dlg.Tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
            dlg.OkBtn->click();
            return dlg.result();
        });
        TDigInfoDlg::Execute();
    }
    QCoreApplication::processEvents();
    // The counter covers both runs, so 1 means one message from OK and none from the cancelled
    // dialog.
    EXPECT_EQ(other.Updates, 1);
    EXPECT_TRUE(StoredRows()[0].Use);
    EXPECT_EQ(dig->InfoCount(), 1) << "this client reloads at once";
    // The lock went with the dialog.
    const auto held = other.OpenCfgTable(TDigInfoFile::TableName, TDigInfoFile::Fields(), TDigInfoFile::Indices(),
                                         TDigInfoFile::TableInfo(World.App.AppOwner, World.App.AppName), CfgDb);
    const auto table = held ? std::dynamic_pointer_cast<IidaTable>(held->GetDataSource()) : nullptr;
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->TableLockAcquire());
    table->TableLockRelease();
    held->Close();
}

} // namespace diginfodlgtest

namespace diginfodlgtest {

TEST_F(DigInfoDlgTest, AFileFoundByTheRebuildOfAnEmptyTableIsSavedThroughTheDialog)
{
    ASSERT_TRUE(WritePile(u("Podklad"), {Area(1, 3)}));
    const auto dig = LogIn();
    ASSERT_TRUE(dig);
    // No answers are queued, so any question would get No, and any message at all would show up in
    // the check below.
    TAnswers answers;
    {
        TModalAnswer modal([](QDialog& D) {
            auto& dlg = dynamic_cast<TDigInfoDlg&>(D);
            dlg.RebuildBtn->click();
            // Guards the access to row 0. If the rebuild found nothing, the handler still finishes
            // and the test fails on the stored rows instead of on a null item.
            if (dlg.Tree->topLevelItemCount() == 1)
                dlg.Tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
            dlg.OkBtn->click();
            return dlg.result();
        });
        TDigInfoDlg::Execute();
    }
    EXPECT_TRUE(answers.Texts.isEmpty()) << answers.Texts.join(u("\n")).toStdString();
    ASSERT_EQ(StoredRows().size(), 1);
    EXPECT_TRUE(StoredRows()[0].Use);
    EXPECT_EQ(dig->InfoCount(), 1);
}

} // namespace diginfodlgtest
