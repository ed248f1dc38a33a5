// The slope export's dialog and the shapefile export by levels offscreen over
// the accident graphic file of a real store: the counts of sections offered,
// the destination's extension, a run through the dialog, and the shapefile
// export that starts by levels whatever the stored options say.
#include "SlopeExportWorld.h"

#include "accidents/export/ExportMSDlg.h"
#include "accidents/export/ExportSlopeDlg.h"
#include "accidents/export/ExportToShpNehDlg.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/ClassCreators.h"
#include "support/ActionRights.h"
#include "support/SysAdminDouble.h"

#include <QTest>
#include <QToolButton>

#include <functional>

namespace exportdialogstest {

namespace {

using namespace slopeexport_world;

// Opens the export dialogs over a stored graphic file and plays the user through
// TfrmProcessing::OnShownForTest. Run installs that hook, starts the dialog and returns what
// Execute gave; the test's callback clicks through the pages and copies widget state into locals,
// to be checked once the dialog is closed. Shown and OutFiles then tell which messages and files a
// run produced. The guarded exports skip Run: they set the hook themselves and start the dialog by
// its class name.
class ExportDialogs : public SlopeWorld
{
protected:
    // The hook is static, so it is cleared here as well in case a test ended before Run or the
    // test itself could do so; this comes before the base class takes its world down.
    void TearDown() override
    {
        TfrmProcessing::OnShownForTest = nullptr;
        SlopeWorld::TearDown();
    }
    // Runs a dialog of class T over the file; Answer acts once it shows, and
    // a dialog it leaves open is cancelled.
    template <class T>
    bool Run(const std::function<void(T&)>& Answer)
    {
        // The lambda refers to Answer and so may not outlive this call, which is why the hook is
        // emptied after Execute. A dialog of another class makes the cast throw.
        TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
            auto& d = dynamic_cast<T&>(Form);
            Answer(d);
            if (d.isVisible())
                d.sbtCancel->click();
        };
        const bool result = TfrmExport::Execute<T>(Db, Grf, QString());
        TfrmProcessing::OnShownForTest = nullptr;
        return result;
    }
    // Two sections with slope data and one node. The node is there to show that a count of
    // sections leaves other objects out.
    void Sections()
    {
        PutSection(1, 5, 6, 80);
        PutSection(2, 6, 7, 50);
        PutSlope(5, 6, 250, 262, 12.25f, 81.5);
        PutSlope(6, 7, 240, 240, 0, 50);
        auto node = NewMapObject<TObjPoint>();
        node->SetIdt(TGrfIdt::Make(1, 1, 0, 3));
        node->SetOrigin(TMapCoordF(5, 5));
        Insert(node);
    }
};

TEST_F(ExportDialogs, TheSlopeChoicesCountTheSectionsAndTheSelection)
{
    Sections();
    // One section and one node are selected, and the expected count for the selection is 2. The
    // count of all sections is also 2, although the node lies in the file too.
    Select({TGrfIdt::Make(2, 2, 0, 2), TGrfIdt::Make(1, 1, 0, 3)});
    QString all, selected, title;
    // The starting values are the opposite of the expected ones, so a callback that never ran
    // fails the test.
    bool next = false, clearShown = true;
    Run<TfrmExportSlope>([&](TfrmExportSlope& d) {
        title = d.windowTitle();
        all = d.rbtAllObjects->text();
        selected = d.rbtSelectedObjects->text();
        next = d.sbtNext->isEnabled();
        clearShown = d.chbClearDestFile->isVisible();
    });
    EXPECT_EQ(title, u("Export sítě QXU s daty sklonu"));
    EXPECT_EQ(all, u("Všechny úseky sítě QXU (2)"));
    EXPECT_EQ(selected, u("Vybrané úseky sítě QXU (2)"));
    EXPECT_TRUE(next);
    EXPECT_FALSE(clearShown);
}

TEST_F(ExportDialogs, NextStaysDisabledWithNothingToExport)
{
    // Only a node: no section and nothing selected.
    auto node = NewMapObject<TObjPoint>();
    node->SetIdt(TGrfIdt::Make(1, 1, 0, 3));
    node->SetOrigin(TMapCoordF(5, 5));
    Insert(node);
    // Starts true, so that false can only come from the dialog's button.
    bool next = true;
    QString all;
    Run<TfrmExportSlope>([&](TfrmExportSlope& d) {
        next = d.sbtNext->isEnabled();
        all = d.rbtAllObjects->text();
    });
    EXPECT_FALSE(next);
    EXPECT_EQ(all, u("Všechny úseky sítě QXU (0)"));
}

TEST_F(ExportDialogs, ATextDestinationIsRefusedAndADbfOneRuns)
{
    Sections();
    bool stayed = false;
    QStringList shownOnPage;
    const bool done = Run<TfrmExportSlope>([&](TfrmExportSlope& d) {
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        d.cbeDestFileName->setText(OutFile(u("ulice.txt")));
        d.sbtNext->click();
        stayed = d.isVisible() && d.pgcProcessingOptions->ActivePageIndex() ==
                                      d.pgcProcessingOptions->IndexOfPage(d.crPage2);
        // Copied now because the successful run adds its own messages to Shown.
        shownOnPage = Shown;
        d.cbeDestFileName->setText(OutFile(u("ulice.DBF")));
        d.sbtNext->click();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(shownOnPage, QStringList{u("Výstupní soubor nemá očekávanou příponu (*.DBF, *.CSV) !")});
    EXPECT_TRUE(done);
    // The name is typed with ".DBF" and accepted, while the file is expected as "ulice.dbf", with
    // a .cpg beside it.
    EXPECT_EQ(OutFiles(), (QStringList{u("ulice.cpg"), u("ulice.dbf")}));
    EXPECT_EQ(Shown.last(), u("Export úspěšně dokončen."));
}

// Covers both directions: the dialog overrides a stored option that is off, yet must not override
// the user's own click.
TEST_F(ExportDialogs, TheShapefileExportStartsByLevelsAndTheUserMayChooseTheCombinedForm)
{
    Sections();
    bool checked = false, byLevels = false, afterClick = true, afterBackAndNext = true;
    const bool done = Run<TfrmExportToShpNeh>([&](TfrmExportToShpNeh& d) {
        // As if the stored options said otherwise.
        d.ShpController()->SetExportByLevels(false);
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        checked = d.chbExportByLevels->isChecked();
        // The controller is checked besides the box, since the two could disagree.
        byLevels = d.ShpController()->GetExportByLevels();
        d.cbeDestFileName->setText(OutFile(u("sit.shp")));
        // On the box itself, at the left of its caption.
        QTest::mouseClick(d.chbExportByLevels, Qt::LeftButton, {}, QPoint(6, d.chbExportByLevels->height() / 2));
        afterClick = d.chbExportByLevels->isChecked();
        // Entering the page a second time must not check the box again, so the starting choice may
        // be applied just once.
        d.sbtPrev->click();
        d.sbtNext->click();
        afterBackAndNext = d.chbExportByLevels->isChecked();
        // Starts the export from the destination page.
        d.sbtNext->click();
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(byLevels);
    EXPECT_FALSE(afterClick) << "the user chooses the combined form";
    EXPECT_FALSE(afterBackAndNext) << "going back keeps the choice";
    EXPECT_TRUE(done) << Shown.join(u'|').toStdString();
    // One file per geometry kind, no level in the names.
    const QStringList files = OutFiles().filter(u(".shp"));
    // The node ends up in the point file and the sections in the polyline file.
    EXPECT_EQ(files, (QStringList{u("sit_point.shp"), u("sit_polyline.shp")}));
}

// An accident export that stands for a guarded command, reached by its
// class name (a tool bar, a form's button).
struct TGuardedExport
{
    const char* Name;
    const char* Class;
    // Register makes the class reachable by name and Unregister undoes it; the test calls them as
    // a pair.
    void (*Register)();
    void (*Unregister)();
    // Path of the right that the test grants before its second attempt.
    const char* Right;
};

void PrintTo(const TGuardedExport& E, std::ostream* Os) { *Os << E.Name; }

class GuardedExports : public ExportDialogs, public testing::WithParamInterface<TGuardedExport>
{
};

// Starts the same export twice. Without the right the call returns false, no form appears and the
// refusal names the caption "Export" from the parameters; with the right the form appears.
TEST_P(GuardedExports, TheDialogByItsClassNameAsksTheCommandsRightItself)
{
    const TGuardedExport& e = GetParam();
    e.Register();
    // Unregisters from the destructor, so the class name is released even if the test is left
    // early.
    struct TUnregister
    {
        void (*Unregister)();
        ~TUnregister() { Unregister(); }
    } unregister{e.Unregister};
    // Kept so that the map gets its own administration back at the end.
    const ISysAdminMgrPtr old = Map->GetSysAdmin();
    auto rights = std::make_shared<karbo::test::TRights>();
    auto admin = std::make_shared<karbo::test::TSysAdminDouble>();
    admin->UserRights = rights;
    Map->SetSysAdmin(admin);
    int shown = 0;
    // Closes the form at once; what matters is that it appeared, so the result of the second call
    // is not checked.
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
        ++shown;
        Form.close();
    };
    QVariantMap params{{u("Database"), Db}, {u("Table"), Grf}, {u("Password"), QString()}, {u("Caption"), u("Export")}};
    Shown.clear();
    EXPECT_FALSE(RunClassCreator(u(e.Class), params, u("test")));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Shown, QStringList{u("Nemáte oprávnění ke spuštění akce „Export“.")});
    // The administration double shares this object, so the grant takes effect without installing
    // it again.
    rights->Granted << u(e.Right);
    RunClassCreator(u(e.Class), params, u("test"));
    // Counts over both attempts, so 1 means that the form came from the second alone.
    EXPECT_EQ(shown, 1);
    TfrmProcessing::OnShownForTest = nullptr;
    Map->SetSysAdmin(old);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuardedExports,
    testing::Values(TGuardedExport{"Shapefile", "TfrmExportToShpNeh", &TfrmExportToShpNeh::Register,
                                   &TfrmExportToShpNeh::Unregister, "Tools\\Grf\\ActiveFile\\Export\\Shp"},
                    TGuardedExport{"Protocols", "TfrmExportMS", &TfrmExportMS::Register, &TfrmExportMS::Unregister,
                                   "Tools\\Grf\\ActiveFile\\Export\\ExportProt"}),
    [](const testing::TestParamInfo<TGuardedExport>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace exportdialogstest
