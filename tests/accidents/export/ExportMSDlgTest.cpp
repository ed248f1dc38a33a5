// The collision-place export dialog over real stores and a real ODBC
// protocol source: the choices and their counts, the last export's time,
// the refusals of both pages, the mapping tree with its fixed and added
// rows, and a run through the dialog that writes the archive.
#include "tests/accidents/import/RzvImportWorld.h"

#include "accidents/export/ExportMSDlg.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "tests/accidents/data/OdbcStore.h"

#include <QLabel>
#include <QToolButton>

namespace exportmsdlgtest {

namespace {

using namespace rzvimport_world;

// The protocol source and the processing dialog's hook are process-wide statics, so a test works
// by swapping them and the fixture has to put them back. Places prepares the store before a dialog
// opens, Run drives one dialog from start to end, and messages gather in the inherited Shown list.
class MSDlg : public RzvImportWorld
{
protected:
    void SetUp() override
    {
        RzvImportWorld::SetUp();
        // The creator in force is kept first, because the next statement overwrites the only place
        // it is held.
        FOld = TExportMSController::ProtocolConnection;
        TExportMSController::ProtocolConnection = [] {
            return TConnectionRec::Create(QString(), ConnStrSample(1), QString(), u("Protokoly"),
                                          karbo::test::odbc::cDsn, QString(), QString());
        };
        QString why;
        // The column order matters to the mapping test: CJ is 0, DATUM is 1 and POPIS is 2.
        ASSERT_TRUE(karbo::test::odbc::Reset({u("CREATE TABLE Protokoly (CJ TEXT, DATUM TEXT, POPIS TEXT)"),
                                              u("INSERT INTO Protokoly VALUES ('E1', '31.05.2012', 'Smyk')")},
                                             why))
            << why.toStdString();
    }
    void TearDown() override
    {
        // Run clears the hook itself; this covers a test that left Run by an exception, when the
        // hook would still refer to that call's locals.
        TfrmProcessing::OnShownForTest = nullptr;
        TExportMSController::ProtocolConnection = FOld;
        RzvImportWorld::TearDown();
    }
    // Count collision places of the source with their records; the first
    // Exported of them already exported.
    void Places(int Count, int Exported = 0)
    {
        const IGrfFilePtr grf = Layers->Grf->ActiveFile(false);
        ASSERT_TRUE(grf);
        Map->SetArchive(nullptr);
        // The ASSERT macros below return from the middle of the method, so a guard gives the
        // archive back on each way out.
        const auto archive = qScopeGuard([this] { Map->SetArchive(Archive); });
        const INehodaRZVPtr places = OpenPlaces();
        ASSERT_TRUE(places);
        for (int i = 1; i <= Count; ++i) {
            auto p = NewMapObject<TObjPoint>();
            // The map object and its record carry the same identifier. A test can therefore select
            // place i with Make(1, 11, 0, i).
            p->SetIdt(TGrfIdt::Make(1, 11, 0, i));
            p->SetOrigin(TMapCoordF(cBase + 20 + i, cBase + 20));
            ASSERT_TRUE(grf->ObjectInsert(p, false));
            TNehodaRzvRec r;
            r.Idt = TGrfIdt::Make(1, 11, 0, i);
            r.IdNeh = u("E%1").arg(i);
            r.DatumNeh = 45000 + i;
            ASSERT_TRUE(places->RecordAdd(r));
            // Places(1200, 200) dates the places 1 to 200 and leaves 1000 without an export date;
            // Places(3) dates none.
            if (i <= Exported) {
                ASSERT_TRUE(places->WriteExportDate(r.Idt, 45100));
            }
        }
        places->Close();
        ReopenActive();
    }
    // Runs the dialog; Answer acts once it shows, and a dialog it leaves
    // open is cancelled.
    bool Run(const std::function<void(TfrmExportMS&)>& Answer)
    {
        TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
            // The cast is to a reference, so a form of another type throws instead of passing a
            // null dialog to Answer.
            auto& d = dynamic_cast<TfrmExportMS&>(Form);
            Answer(d);
            if (d.isVisible())
                d.sbtCancel->click();
        };
        // Execute comes back once the dialog has closed, so whatever Answer wrote to its captured
        // variables can be checked after Run.
        const bool result = TfrmExport::Execute<TfrmExportMS>(Db, Grf, QString());
        TfrmProcessing::OnShownForTest = nullptr;
        return result;
    }
    static bool OnPage(TfrmExportMS& D, TcrPage* Page)
    {
        // The active page alone would not do, because a dialog that has closed can still report
        // one; a refused step must leave the dialog open as well.
        return D.isVisible() && D.pgcProcessingOptions->ActivePageIndex() == D.pgcProcessingOptions->IndexOfPage(Page);
    }
    karbo::test::TempDir Out;

private:
    std::function<TConnectionRec()> FOld;
};

TEST_F(MSDlg, TheChoicesCarryTheirCountsAndNoSelectionDisablesTheSelectedOnes)
{
    Places(1200, 200);
    QString title, selected, all, exp, last;
    // Each flag starts at the opposite of the expected value, so a callback that never ran fails
    // the test.
    bool selectedEnabled = true, expChecked = false, clearShown = true, destShown = true;
    Run([&](TfrmExportMS& d) {
        title = d.windowTitle();
        selected = d.rbtSelectedObjects->text();
        all = d.rbtAllObjects->text();
        exp = d.rbtExp->text();
        // The 200 dated places do not fill this field: it still reads "---", so the time of the
        // last export is not taken from the places' own dates.
        last = d.edtEDatExp->text();
        selectedEnabled = d.rbtSelectedObjects->isEnabled();
        expChecked = d.rbtExp->isChecked();
        // The two file controls are looked at after the step to page two. On a page not shown they
        // would be invisible anyway and the check would prove nothing.
        d.sbtNext->click();
        clearShown = d.chbClearDestFile->isVisible();
        destShown = d.cbeDestFileName->isVisible();
    });
    EXPECT_EQ(title, u("Export míst střetů a protokolů"));
    EXPECT_EQ(selected, u("Vybrané objekty míst střetů (0)"));
    // The count is grouped by thousands, hence 1 200 here and 1 200 - 200 = 1 000 for those not
    // yet exported.
    EXPECT_EQ(all, u("Všechny objekty míst střetů (1 200)"));
    EXPECT_EQ(exp, u("Dosud neexportovaná místa střetu (1 000)"));
    EXPECT_EQ(last, u("---"));
    EXPECT_FALSE(selectedEnabled);
    EXPECT_TRUE(expChecked);
    EXPECT_FALSE(clearShown);
    EXPECT_FALSE(destShown);
}

TEST_F(MSDlg, OnlyTheSelectedCollisionPlacesAreCounted)
{
    Places(3);
    // The third identifier has 1 instead of 11 as its second number, so it is no collision place:
    // three objects are selected and two are counted.
    Select({TGrfIdt::Make(1, 11, 0, 1), TGrfIdt::Make(1, 11, 0, 3), TGrfIdt::Make(1, 1, 0, 7)});
    QString selected;
    bool enabled = false;
    Run([&](TfrmExportMS& d) {
        selected = d.rbtSelectedObjects->text();
        enabled = d.rbtSelectedObjects->isEnabled();
    });
    EXPECT_EQ(selected, u("Vybrané objekty míst střetů (2)"));
    EXPECT_TRUE(enabled);
}

TEST_F(MSDlg, NotExportedWithNothingLeftOpensWithAllChecked)
{
    // Both places are already exported, which leaves 0 for the third choice; it is then disabled
    // and the check moves to all objects.
    Places(2, 2);
    bool all = false, expEnabled = true;
    QString exp;
    Run([&](TfrmExportMS& d) {
        all = d.rbtAllObjects->isChecked();
        expEnabled = d.rbtExp->isEnabled();
        exp = d.rbtExp->text();
    });
    EXPECT_TRUE(all);
    EXPECT_FALSE(expEnabled);
    EXPECT_EQ(exp, u("Dosud neexportovaná místa střetu (0)"));
}

TEST_F(MSDlg, NextFollowsTheProtocolsWithoutAnyCollisionPlace)
{
    // The file and its places' table, but no collision place.
    Places(0);
    bool withProt = false, withoutProt = true;
    QString counts;
    Run([&](TfrmExportMS& d) {
        counts = d.rbtAllObjects->text() + u'|' + d.rbtSelectedObjects->text() + u'|' + d.rbtExp->text();
        d.chbProt->setChecked(true);
        // In Qt setChecked does not emit clicked, so the click handler, which decides whether Next
        // is enabled, is called by hand.
        d.chbProtClick();
        withProt = d.sbtNext->isEnabled();
        d.chbProt->setChecked(false);
        d.chbProtClick();
        withoutProt = d.sbtNext->isEnabled();
    });
    EXPECT_EQ(counts, u("Všechny objekty míst střetů (0)|Vybrané objekty míst střetů (0)|"
                        "Dosud neexportovaná místa střetu (0)"));
    EXPECT_TRUE(withProt);
    EXPECT_FALSE(withoutProt);
}

TEST_F(MSDlg, PageOneWantsAKindAndPageTwoAnExistingFolderEvenGoingBack)
{
    Places(2);
    bool stayedOne = false, stayedTwo = false;
    QStringList shownOne, shownTwo;
    Run([&](TfrmExportMS& d) {
        // The click handlers are not called here. Next has to stay enabled for the refusal to be
        // reached, as click() on a disabled button does nothing.
        d.chbMS->setChecked(false);
        d.chbProt->setChecked(false);
        d.sbtNext->click();
        stayedOne = OnPage(d, d.crPage1);
        shownOne = Shown;
        // Emptied so that the second list holds nothing but what page two says.
        Shown.clear();
        d.chbMS->setChecked(true);
        d.sbtNext->click();
        // A path inside the temporary folder that is never created. Going back checks it just as
        // going on would, so Prev stays on page two.
        d.dreExp->setText(Out.file(u("neni")));
        d.sbtPrev->click();
        stayedTwo = OnPage(d, d.crPage2);
        shownTwo = Shown;
    });
    EXPECT_TRUE(stayedOne);
    EXPECT_EQ(shownOne, QStringList{u("W: Nebyl vybrán druh exportovaných dat !")});
    EXPECT_TRUE(stayedTwo);
    EXPECT_EQ(shownTwo, QStringList{u("W: Zadejte umístění cílových souborů.")});
}

TEST_F(MSDlg, CompressionWantsADatabaseOfTheDefaultSession)
{
    Places(2);
    QStringList shown;
    QString label, plainLabel;
    Run([&](TfrmExportMS& d) {
        d.chbProt->setChecked(false);
        d.sbtNext->click();
        d.dreExp->setText(Out.path());
        // Unticked first so that the tick below is a real change whatever the initial state was;
        // setting the same state again would signal nothing and the label would not be renewed.
        d.chbKomp->setChecked(false);
        plainLabel = d.lblPath->text();
        d.chbKomp->setChecked(true);
        label = d.lblPath->text();
        d.cmbExport->setText(QString());
        d.sbtNext->click();
        d.cmbExport->setText(u("NENI_TAKOVA"));
        d.sbtNext->click();
        // Both refusals are collected in one list, so the check also proves their order and that
        // nothing else was said.
        shown = Shown;
    });
    EXPECT_EQ(plainLabel, u("Umístění výstupních souborů :"));
    EXPECT_EQ(label, u("Cesta výstupní databáze :"));
    EXPECT_EQ(shown, (QStringList{u("W: Není zadaná výstupní databáze !"), u("W: Výstupní databáze není platná !")}));
}

TEST_F(MSDlg, TheMappingTreeKeepsItsSixteenFieldRowsAndMapsByColumnName)
{
    Places(1);
    QStringList col0;
    QString stale, mapped, unknown, added;
    bool delFixed = true, delAdded = false, editWithout = true;
    int rowsAfterDelete = 0;
    tFldProts stored;
    Run([&](TfrmExportMS& d) {
        auto c = d.MSController();
        tFldProts m = TExportMSController::DefaultMapping();
        // Lotus is the index of a column in the protocol table, so the first field now points at
        // CJ.
        m[0].Lotus = 0;
        // The table has the columns 0 to 2. Index 9 shows as an empty cell, yet it is kept in the
        // stored mapping, as the check of stored[3] proves.
        m[3].Lotus = 9; // a column the table no longer has
        c->SetFldsProt(m);
        d.sbtNext->click();
        for (int i = 0; i < 16; ++i)
            col0 << d.RowText(i, 0);
        stale = d.RowText(3, 1);
        d.trvPol->SetFocusedNode(nullptr);
        d.UpdateToolItems();
        editWithout = d.tbiEdit->isEnabled();
        // Columns are matched without regard to case: "popis" finds POPIS, the cell shows the
        // table's own spelling and index 2 is stored.
        d.SetRowColumn(15, u("popis"));
        mapped = d.RowText(15, 1);
        d.SetRowColumn(14, u("nic"));
        unknown = d.RowText(14, 1);
        // The last of the sixteen fixed rows gets the focus, so Delete must be disabled.
        d.trvPol->SetFocusedNode(d.trvPol->GetLast());
        d.UpdateToolItems();
        delFixed = d.tbiDel->isEnabled();
        // The handler is called although its button is disabled. Had it removed the fixed row, the
        // row added next would be found at 15 and not at 16.
        d.tbiDelClick();
        d.tbiAddClick();
        added = d.RowText(16, 0);
        delAdded = d.tbiDel->isEnabled();
        // A second added row makes 18 and deleting it gives 17, the sixteen fixed rows and the
        // first added one.
        d.tbiAddClick();
        d.tbiDelClick();
        rowsAfterDelete = int(d.MappingRows().size());
        // Leaving page two runs its checks even backwards, so the folder must be valid before
        // Prev, which then hands the mapping to the controller.
        d.dreExp->setText(Out.path());
        d.chbKomp->setChecked(false);
        d.sbtPrev->click();
        stored = c->GetFldsProt();
    });
    EXPECT_EQ(col0, TfrmExportMS::DescriptionFields());
    EXPECT_EQ(col0.first(), u("IDNeh"));
    EXPECT_EQ(col0.last(), u("Popis"));
    EXPECT_EQ(stale, QString());
    EXPECT_FALSE(editWithout);
    EXPECT_EQ(mapped, u("POPIS"));
    EXPECT_EQ(unknown, QString());
    EXPECT_FALSE(delFixed);
    EXPECT_EQ(added, u("Popis"));
    EXPECT_TRUE(delAdded);
    EXPECT_EQ(rowsAfterDelete, 17);
    ASSERT_EQ(stored.size(), 17);
    EXPECT_EQ(stored[0], (tFldProt{0, 0}));
    EXPECT_EQ(stored[3], (tFldProt{3, 9}));
    EXPECT_EQ(stored[15], (tFldProt{15, 2}));
    // An added row describes field 15, "Popis", like the last fixed row, and -1 marks that no
    // column is mapped to it.
    EXPECT_EQ(stored[16], (tFldProt{15, -1}));
}

TEST_F(MSDlg, ProtocolsNeedAMappedRow)
{
    Places(1);
    QStringList shown;
    Run([&](TfrmExportMS& d) {
        // The default mapping points no field at a column, so with the folder accepted the missing
        // mapping is the one thing left to refuse.
        d.MSController()->SetFldsProt(TExportMSController::DefaultMapping());
        d.chbProt->setChecked(true);
        d.sbtNext->click();
        d.dreExp->setText(Out.path());
        d.chbKomp->setChecked(false);
        d.sbtNext->click();
        shown = Shown;
    });
    EXPECT_EQ(shown, QStringList{u("W: Položky protokolu nejsou nastaveny !")});
}

TEST_F(MSDlg, FinishingRunsTheExportIntoTheFolder)
{
    Places(3);
    const bool done = Run([&](TfrmExportMS& d) {
        d.chbProt->setChecked(false);
        // Called by hand after protocols are switched off, since setChecked alone does not run the
        // click handler.
        d.chbMSClick();
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        d.dreExp->setText(Out.path());
        d.chbKomp->setChecked(true);
        // The store's own database serves as the output database, a name that passes the check
        // refusing "NENI_TAKOVA".
        d.cmbExport->setText(Db);
        d.sbtNext->click();
    });
    EXPECT_TRUE(done) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(Out.file(TExportMSController::ArchiveMS))) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Shown.last(), u("I: Export úspěšně dokončen."));
    // The base class has to be named because the fixture's own Places hides it. None of the three
    // had an export date before the run, so a non-zero date comes from this export.
    for (const TNehodaRzvRec& r : RzvImportWorld::Places())
        EXPECT_NE(r.Dat_Export, 0) << r.IdNeh.toStdString();
}

} // namespace

} // namespace exportmsdlgtest
