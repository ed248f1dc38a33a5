// The export dialog over real graphic files, one of them active in the real
// graphic-file layer with a real selection: the source choice and its
// counts, the destination page, the run through the dialog and what Execute
// answers, the source that cannot be opened, the options kept in the user's
// configuration, and the layer's export hook reaching a registered dialog.
#include "ExportFixture.h"

#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <ostream>

namespace exportdlgtest {

using namespace exporttest;

namespace {

// Drives the export dialog without a user. A callback in TfrmProcessing::OnShownForTest receives
// the form once it shows, clicks its buttons and reads its widgets, and the modal call then
// returns its answer to the test. The dialog's controller collects object identifiers, so a run is
// judged by its counters, the messages shown and the actions recorded in App, not by a written
// file. The hook and the controller's script are statics shared between tests, so they have to be
// put back after use. A test first makes its source the active file, then selects objects or
// writes configuration, and opens the dialog last, because the dialog reads these while opening.
const QString Other = QStringLiteral("JINA");

class ExportDlg : public ExportFixture
{
public:
    // Runs the export dialog of Table; Answer acts once it shows. A dialog
    // the answer leaves open is cancelled and the test fails.
    bool Run(const QString& Table, const std::function<void(TTestExportDlg&)>& Answer,
             const QString& Caption = QString())
    {
        // Recorded inside the callback and checked after Execute has returned, so a forgotten
        // dialog fails the test instead of hanging it.
        bool leftOpen = false;
        Shows = 0;
        // The lambda holds references to locals of this call, so the hook must be cleared before
        // Run returns; a later form would otherwise call into a dead frame.
        TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
            ++Shows;
            // A reference cast: a form of another class throws std::bad_cast here instead of being
            // driven by mistake.
            auto& d = dynamic_cast<TTestExportDlg&>(Form);
            Answer(d);
            if (d.isVisible()) {
                leftOpen = true;
                // Without this click the modal loop would go on waiting and Execute would not
                // return.
                d.sbtCancel->click();
            }
        };
        const bool result = TfrmExport::Execute<TTestExportDlg>(Db, Table, QString(), Caption);
        TfrmProcessing::OnShownForTest = nullptr;
        EXPECT_FALSE(leftOpen) << "the answer left the dialog open";
        return result;
    }
    // A destination in the test's own folder.
    QString Dest(const char* Name) const { return Out.file(u(Name)); }
    // Makes a file of one byte, enough for the dialog to find that the name exists. A failed
    // ASSERT leaves just this helper; the calling test goes on.
    static void Touch(const QString& FileName)
    {
        QFile f(FileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // 0 is the source page and 1 the destination page.
    static int ActivePage(const TTestExportDlg& d) { return d.pgcProcessingOptions->ActivePageIndex(); }
    // The tests copy Runs and Seen out of the controller inside the callback, while the dialog
    // that holds it still exists.
    static TCollectingController& ControllerOf(const TTestExportDlg& d)
    {
        return dynamic_cast<TCollectingController&>(*d.Controller());
    }
    // From the source page through the destination page to the run.
    static void Finish(TTestExportDlg& d, const QString& Destination)
    {
        // The order matters: the first Next brings up the destination page, which fills the name
        // field from the loaded options, so the name is typed after it. The second Next starts the
        // run, and the run is over when click() returns, so a caller may read Runs at once. If the
        // name is refused the dialog stays open on page 1 and the caller has to cancel it.
        d.sbtNext->click();
        d.cbeDestFileName->setText(Destination);
        d.sbtNext->click();
    }

    karbo::test::TempDir Out;
    // Forms shown during the latest Run, which sets it back to 0 at its start.
    int Shows = 0;
};

// --- the source choice ------------------------------------------------------------

struct TSourceCase
{
    // Also becomes the last part of the test's name, so it must be unique in the suite and hold
    // nothing but letters, digits and underscores.
    const char* Name;
    // The active file's objects and its selection, and the dialog's source.
    int ActiveObjects;
    // Numbers of points in the active file, hence between 1 and ActiveObjects.
    QList<int32_t> Selected;
    // When set, the dialog is opened over Other, filled with 3 points, while Tbl stays active with
    // its selection.
    bool OtherSource;
    QString SelectedCaption;
    bool SelectedEnabled;
    QString AllCaption;
    bool NextEnabled;
};
// Found by GoogleTest through the namespace of the type; a failure then prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const TSourceCase& c, std::ostream* os) { *os << c.Name; }

class SourceChoice : public ExportDlg, public testing::WithParamInterface<TSourceCase>
{
};

TEST_P(SourceChoice, OffersWhatTheSourceHas)
{
    const TSourceCase& c = GetParam();
    MakeActive(Tbl, c.ActiveObjects);
    Select(c.Selected);
    if (c.OtherSource)
        Fill(Other, 3);
    // An ASSERT that fails in MakeActive, Select or Fill returns from that helper alone, so the
    // test has to ask for it and stop here.
    if (HasFatalFailure())
        return;
    {
        // The form itself offers the selected objects first.
        TTestExportDlg fresh;
        // This form was not opened over a source, so it shows the built-in choice. The move to all
        // objects in the cases without a usable selection is therefore the work of opening.
        EXPECT_TRUE(fresh.rbtSelectedObjects->isChecked());
    }
    EXPECT_FALSE(Run(c.OtherSource ? Other : Tbl, [&](TTestExportDlg& d) {
        EXPECT_EQ(ActivePage(d), 0);
        EXPECT_EQ(d.sttSourceTable->text(), u("Volba zdrojových dat"));
        // The count follows the caption when the source is the active file, even a count of 0; for
        // another file the caption has no number.
        EXPECT_EQ(d.rbtSelectedObjects->text(), c.SelectedCaption);
        EXPECT_EQ(d.rbtSelectedObjects->isEnabled(), c.SelectedEnabled);
        // One choice is checked in each case: the selected objects if they can be exported,
        // otherwise all objects.
        EXPECT_EQ(d.rbtSelectedObjects->isChecked(), c.SelectedEnabled);
        EXPECT_EQ(d.rbtAllObjects->text(), c.AllCaption);
        EXPECT_EQ(d.rbtAllObjects->isChecked(), !c.SelectedEnabled);
        // An empty source leaves nothing to export, so the wizard cannot go past its first page.
        EXPECT_EQ(d.sbtNext->isEnabled(), c.NextEnabled);
        EXPECT_EQ(d.sbtNext->text(), u("Další"));
        EXPECT_FALSE(d.sbtPrev->isEnabled());
        d.sbtCancel->click();
    }));
    EXPECT_EQ(Shows, 1);
    EXPECT_TRUE(Shown.isEmpty()) << ShownTexts().join(u(" | ")).toStdString();
}

// The first case selects 10 of 1234 points, both ends included, and expects "(10)" and "(1 234)"
// with the thousands set apart. In "another_file" the two selected points belong to the active
// file, not to the source, so the selection is off and the total is the 3 points of Other.
INSTANTIATE_TEST_SUITE_P(
    ExportDlg, SourceChoice,
    testing::Values(TSourceCase{"active_with_selection", 1234, {1, 2, 3, 50, 100, 500, 999, 1000, 1233, 1234}, false,
                                u("Vybrané objekty  (10)"), true, u("Všechny objekty  (1 234)"), true},
                    TSourceCase{"active_without_selection", 4, {}, false, u("Vybrané objekty  (0)"), false,
                                u("Všechny objekty  (4)"), true},
                    TSourceCase{"another_file", 4, {1, 2}, true, u("Vybrané objekty "), false,
                                u("Všechny objekty  (3)"), true},
                    TSourceCase{"no_objects", 0, {}, false, u("Vybrané objekty  (0)"), false,
                                u("Všechny objekty  (0)"), false}),
    [](const testing::TestParamInfo<TSourceCase>& i) { return std::string(i.param.Name); });

TEST_F(ExportDlg, DefinitionRecordsAreNotCounted)
{
    MakeActive(Tbl, 5);
    {
        IGrfFilePtr file = OpenFile();
        // A record that is kept in the file beside the points but is no graphic object.
        auto lock = NewMapObject<TIdtLockDouble>();
        lock->SetLastUsedNumber(1, 0, 0, 5);
        ASSERT_TRUE(file->ObjectWrite(lock, false));
        // Proves the premise: the file itself counts 5 points and the lock record, 6 in all, so
        // the 5 shown by the dialog means the record was left out.
        ASSERT_EQ(file->GetObjCount(), 6);
        file->Close();
    }
    Run(Tbl, [](TTestExportDlg& d) {
        EXPECT_EQ(d.rbtAllObjects->text(), u("Všechny objekty  (5)"));
        EXPECT_EQ(d.ObjectCount(), 5);
        d.sbtCancel->click();
    });
}

// --- the run through the dialog ---------------------------------------------------

TEST_F(ExportDlg, TheSelectedObjectsAreExportedAndExecuteAnswersTrue)
{
    MakeActive(Tbl, 30);
    // The dialog checks the selected objects by itself when a selection exists, so the test goes
    // on with Next without touching the choice.
    Select({4, 8, 15, 16, 23});
    QList<TGrfIdt> seen;
    bool selectFileUse = false;
    const bool result = Run(Tbl, [&](TTestExportDlg& d) {
        d.sbtNext->click();
        EXPECT_EQ(ActivePage(d), 1);
        EXPECT_EQ(d.sbtNext->text(), u("Dokončit"));
        EXPECT_TRUE(d.sbtPrev->isEnabled());
        EXPECT_EQ(d.sttDestFile->text(), u("Volba cílového souboru"));
        EXPECT_EQ(d.chbClearDestFile->text(), u("Vyprázdnit soubor před exportem"));
        EXPECT_EQ(d.chbClearDestFile->toolTip(), u("Odstraní všechny objekty z cílového souboru"));
        d.cbeDestFileName->setText(Dest("vybrane.shp"));
        d.sbtNext->click();
        // Read after the run and before the callback ends; the dialog is already closed but still
        // alive.
        selectFileUse = ControllerOf(d).GetSelectFileUse();
        seen = ControllerOf(d).Seen;
    });
    EXPECT_TRUE(result);
    EXPECT_TRUE(selectFileUse);
    QList<int32_t> numbers;
    for (const TGrfIdt& idt : seen)
        numbers << idt.Number;
    // The order in which selected objects arrive is not what is tested, so the numbers are sorted
    // before they are compared.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<int32_t>{4, 8, 15, 16, 23}));
    EXPECT_EQ(ShownTexts(), QStringList{u("Export úspěšně dokončen.")});
    // One begin and one end: the controller announces its action around the run, and a dialog
    // opened by Execute adds none of its own.
    EXPECT_EQ(App->Calls, (QStringList{u("begin %1").arg(int(TestAction)), u("end %1").arg(int(TestAction))}));
}

struct TOutcomeCase
{
    const char* Name;
    TControllerScript Script;
    bool Result;
    // Not looked at when Message is empty, so the dtERR of "abort_is_silent" has no effect.
    TAniDialogType Kind;
    QString Message; // empty: nothing shown
};
void PrintTo(const TOutcomeCase& c, std::ostream* os) { *os << c.Name; }

class RunOutcome : public ExportDlg, public testing::WithParamInterface<TOutcomeCase>
{
};

TEST_P(RunOutcome, ClosesTheDialogAndExecuteAnswersWhetherItCompleted)
{
    MakeActive(Tbl, 8);
    // A copy, because the parameter is const while the static takes a pointer to a changeable
    // script; it has to outlive the scope below.
    TControllerScript script = GetParam().Script;
    // The controller copies the script in its constructor, so the static must be set before Run
    // creates the dialog. The scope puts the old pointer back when the test leaves.
    const TStaticScope<TControllerScript*> scope(TCollectingController::Script, &script);
    int runs = 0;
    const bool result = Run(Tbl, [&](TTestExportDlg& d) {
        Finish(d, Dest("vse.shp"));
        runs = ControllerOf(d).Runs;
        // A run that was started closes the dialog however it ended; only a refused destination
        // keeps it open.
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(result, GetParam().Result);
    EXPECT_EQ(runs, 1);
    if (GetParam().Message.isEmpty()) {
        EXPECT_TRUE(Shown.isEmpty()) << ShownTexts().join(u(" | ")).toStdString();
    } else {
        EXPECT_EQ(ShownTexts(), QStringList{GetParam().Message});
        // Together with the line above: one message in total, and of the expected kind.
        EXPECT_EQ(ShownOf(GetParam().Kind), QStringList{GetParam().Message});
    }
    // The end is announced even when the run was left by an exception, so begin and end stay
    // paired in all the cases.
    EXPECT_EQ(App->Calls, (QStringList{u("begin %1").arg(int(TestAction)), u("end %1").arg(int(TestAction))}));
}

// Builds a script that calls Raise when point 2 of the 8 comes by, so the failure starts inside
// the object callback of a running export. Raise is captured by value because the script outlives
// this call.
TControllerScript Raising(std::function<void()> Raise)
{
    TControllerScript s;
    s.OnObject = [Raise](const IGrfObjectPtr& o) {
        if (o->GetIdt().Number == 2)
            Raise();
    };
    return s;
}

// Two ways to fail are covered: "processing_error" is a text the controller reports without
// throwing, while the other failures are thrown from the object callback. An interrupt gives its
// own information message, Abort gives none, and EMsg and Exception show their texts as they are,
// the percent sign included.
INSTANTIATE_TEST_SUITE_P(
    ExportDlg, RunOutcome,
    testing::Values(
        TOutcomeCase{"complete", {}, true, dtINF, u("Export úspěšně dokončen.")},
        TOutcomeCase{"interrupted", Raising([] { ProgressInterrupt(); }), false, dtINF,
                     u("Export přerušen uživatelem.")},
        TOutcomeCase{"processing_error", TControllerScript{nullptr, u("Zápis selhal.")}, false, dtERR,
                     u("Zápis selhal.")},
        TOutcomeCase{"abort_is_silent", Raising([] { Abort(); }), false, dtERR, QString()},
        TOutcomeCase{"emsg_shows_itself", Raising([] { throw EMsg(u("<B>Soubor nelze zapsat</B>")); }), false,
                     dtERR, u("<B>Soubor nelze zapsat</B>")},
        TOutcomeCase{"other_error_with_its_message", Raising([] { throw Exception(u("Disk je plný (100 %).")); }),
                     false, dtERR, u("Disk je plný (100 %).")}),
    [](const testing::TestParamInfo<TOutcomeCase>& i) { return std::string(i.param.Name); });

// --- the destination page ---------------------------------------------------------

struct TDestCase
{
    const char* Name;
    // The typed name, "@" standing for the test's folder.
    const char* Typed;
    bool Accepted;
};
void PrintTo(const TDestCase& c, std::ostream* os) { *os << c.Name; }

class Destination : public ExportDlg, public testing::WithParamInterface<TDestCase>
{
};

TEST_P(Destination, NeedsAnExistingFolder)
{
    MakeActive(Tbl, 3);
    // With the test's folder as /tmp/t, "@/mapa.shp" becomes /tmp/t/mapa.shp; a name without "@"
    // stays without a folder.
    const QString typed = u(GetParam().Typed).replace(u("@"), Out.path());
    bool ran = false;
    const bool result = Run(Tbl, [&](TTestExportDlg& d) {
        Finish(d, typed);
        ran = ControllerOf(d).Runs > 0;
        // An accepted name has already run and closed the dialog, so there is no page to look at
        // and nothing to cancel.
        if (GetParam().Accepted)
            return;
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ActivePage(d), 1);
        // The user is put back into the field that has to be corrected.
        EXPECT_EQ(d.focusWidget(), d.cbeDestFileName);
        // A refused name stays in the edit field and does not reach the controller.
        EXPECT_TRUE(ControllerOf(d).GetDestFileName().isEmpty());
        d.sbtCancel->click();
    });
    EXPECT_EQ(result, GetParam().Accepted);
    EXPECT_EQ(ran, GetParam().Accepted);
    if (GetParam().Accepted)
        EXPECT_EQ(ShownOf(dtWRN), QStringList());
    else
        EXPECT_EQ(ShownOf(dtWRN), QStringList{u("Zadejte prosím umístění a název cílového souboru.")});
}

// A folder alone is not enough ("@/"), nor is a name alone ("mapa.shp"); the folder part must be
// given and must exist, while the file itself need not.
INSTANTIATE_TEST_SUITE_P(ExportDlg, Destination,
                         testing::Values(TDestCase{"existing_folder", "@/mapa.shp", true},
                                         TDestCase{"no_folder", "mapa.shp", false},
                                         TDestCase{"missing_folder", "@/chybi/mapa.shp", false},
                                         TDestCase{"folder_only", "@/", false},
                                         TDestCase{"empty", "", false}),
                         [](const testing::TestParamInfo<TDestCase>& i) { return std::string(i.param.Name); });

TEST_F(ExportDlg, TheClearBoxFollowsTheFileOnEveryKeystroke)
{
    MakeActive(Tbl, 3);
    const QString existing = Dest("ab.shp");
    Touch(existing);
    Run(Tbl, [&](TTestExportDlg& d) {
        d.sbtNext->click();
        d.cbeDestFileName->setFocus();
        const QString folder = Out.path() + u("/");
        d.cbeDestFileName->setText(folder);
        // The text names a folder that exists, but emptying is offered for a file.
        EXPECT_FALSE(d.chbClearDestFile->isEnabled());
        const QString rest = u("ab.shp");
        // Types "a", "ab", "ab." and so on; of these names only the full "ab.shp" exists, so the
        // box must come on at the last key and not before.
        for (qsizetype i = 0; i < rest.size(); ++i) {
            QTest::keyClick(d.cbeDestFileName, rest.at(i).toLatin1());
            const QString now = folder + rest.left(i + 1);
            EXPECT_EQ(d.cbeDestFileName->text(), now);
            EXPECT_EQ(d.chbClearDestFile->isEnabled(), now == existing) << now.toStdString();
        }
        // One key too many gives "ab.shpx", which does not exist; Backspace brings the existing
        // name and the box back.
        QTest::keyClick(d.cbeDestFileName, 'x');
        EXPECT_FALSE(d.chbClearDestFile->isEnabled());
        QTest::keyClick(d.cbeDestFileName, Qt::Key_Backspace);
        EXPECT_TRUE(d.chbClearDestFile->isEnabled());
        d.sbtCancel->click();
    });
}

TEST_F(ExportDlg, TheDestinationButtonOffersTheTypedNameAndTakesTheChosenOne)
{
    MakeActive(Tbl, 3);
    const QString chosen = Dest("vybrany.shp");
    Touch(chosen);
    QString offered;
    bool cancel = false;
    // Stands in for the modal file dialog: notes the name it was opened with, then answers as the
    // user would. Both returns are converted to int so that the lambda has one return type.
    const TStaticScope<std::function<int(QDialog&)>> seam(TAplikRes::ExecDialog, [&](QDialog& Dialog) {
        auto& save = dynamic_cast<TFileDialog&>(Dialog);
        // value(0) gives an empty string when nothing is preselected, where first() would fail on
        // the empty list.
        offered = save.selectedFiles().value(0);
        if (cancel)
            return int(QDialog::Rejected);
        save.selectFile(chosen);
        return int(QDialog::Accepted);
    });
    Run(Tbl, [&](TTestExportDlg& d) {
        d.sbtNext->click();
        d.cbeDestFileName->setText(Dest("napsany.shp"));
        EXPECT_FALSE(d.chbClearDestFile->isEnabled());
        d.cbeDestFileName->Button()->Click();
        EXPECT_EQ(offered, Dest("napsany.shp"));
        EXPECT_EQ(d.cbeDestFileName->text(), chosen);
        // The chosen file exists: emptying it may be asked for.
        EXPECT_TRUE(d.chbClearDestFile->isEnabled());
        // The lambda holds cancel by reference, so the second click is answered with Rejected and
        // the typed name must stay.
        cancel = true;
        d.cbeDestFileName->Button()->Click();
        EXPECT_EQ(d.cbeDestFileName->text(), chosen);
        d.sbtCancel->click();
    });
}

// --- the options kept in the user's configuration -----------------------------------

TEST_F(ExportDlg, OptionsAreLoadedWhenItOpensAndSavedWhenItCloses)
{
    MakeActive(Tbl, 3);
    const QString existing = Dest("minule.shp");
    Touch(existing);
    // The options lie under the dialog's class name, in the controller's own subsection.
    const QString section = u("TTestExportDlg\\Controller");
    // Written before Run, since the options are read when the dialog opens.
    Cfg->Dyn->WriteString(section, u("DestFileName"), existing);
    Cfg->Dyn->WriteBoolean(section, u("ClearDestFile"), false);
    EXPECT_TRUE(Run(Tbl, [&](TTestExportDlg& d) {
        d.sbtNext->click();
        EXPECT_EQ(d.cbeDestFileName->text(), existing);
        EXPECT_TRUE(d.chbClearDestFile->isEnabled());
        EXPECT_FALSE(d.chbClearDestFile->isChecked());
        // Checked while the old file is named, then the name is changed to one that does not
        // exist. If the state of the disabled box were taken, true would be saved below.
        d.chbClearDestFile->setChecked(true);
        d.cbeDestFileName->setText(Dest("nove.shp"));
        // The new file does not exist: the box is off and its state is not taken.
        EXPECT_FALSE(d.chbClearDestFile->isEnabled());
        d.sbtNext->click();
    }));
    EXPECT_EQ(Cfg->Dyn->ReadString(section, u("DestFileName"), QString()), Dest("nove.shp"));
    // The default given is the opposite of the expected value, so a missing entry fails too; the
    // last check of this test does the same with false.
    EXPECT_FALSE(Cfg->Dyn->ReadBoolean(section, u("ClearDestFile"), true));

    // Cancelled, the dialog saves what it loaded.
    Cfg->Dyn->WriteBoolean(section, u("ClearDestFile"), true);
    EXPECT_FALSE(Run(Tbl, [](TTestExportDlg& d) { d.sbtCancel->click(); }));
    EXPECT_EQ(Cfg->Dyn->ReadString(section, u("DestFileName"), QString()), Dest("nove.shp"));
    EXPECT_TRUE(Cfg->Dyn->ReadBoolean(section, u("ClearDestFile"), false));
}

TEST_F(ExportDlg, EscClosesLikeReturn)
{
    MakeActive(Tbl, 3);
    for (const bool esc : {false, true}) {
        TfrmProcessing::OnShownForTest = [esc](TfrmProcessing& d) {
            if (esc)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.sbtCancel->click();
        };
        // The form is used directly instead of through Execute, so that its modal result, its
        // visibility and its controller can still be read after it closes.
        TTestExportDlg d;
        d.Open(Db, Tbl, QString());
        EXPECT_EQ(d.ShowModal(), TfrmProcessing::mrCancel) << (esc ? "Esc" : "Návrat");
        TfrmProcessing::OnShownForTest = nullptr;
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(ControllerOf(d).Runs, 0);
    }
    EXPECT_TRUE(Shown.isEmpty());
}

// --- opening ---------------------------------------------------------------------

TEST_F(ExportDlg, ASourceThatCannotBeOpenedShowsTheErrorAndNoDialog)
{
    MakeActive(Tbl, 3);
    // The callback must not be reached: opening fails before the form is shown, and Execute
    // answers false.
    EXPECT_FALSE(Run(u("NEEXISTUJE"), [](TTestExportDlg&) { ADD_FAILURE() << "a dialog was shown"; }));
    EXPECT_EQ(Shows, 0);
    const QStringList errors = ShownOf(dtERR);
    ASSERT_EQ(errors.size(), 1);
    // Only the beginning is compared; the cause given by the engine may follow.
    EXPECT_TRUE(errors.first().startsWith(
        u("<B>Nepodařilo se otevřít grafický soubor ...</B><BR>Databáze: <I>%1</I><BR>Soubor: <I>NEEXISTUJE</I>")
            .arg(Db)))
        << errors.first().toStdString();
    // No action was begun, since the controller announces it around a run.
    EXPECT_TRUE(App->Calls.isEmpty());
}

TEST_F(ExportDlg, TheLayersExportHookRunsTheRegisteredDialogWithItsCaption)
{
    MakeActive(Tbl, 6);
    const QString name = u("TfrmExportToShp");
    Registered << name;
    // Puts the test dialog under the name by which the layer looks for its shapefile dialog.
    RegisterExportDialog<TTestExportDlg>(name);
    QString title;
    QString source;
    int seen = 0;
    // Run is not used here because the layer, not the test, opens the dialog; the hook is
    // therefore set and cleared by hand.
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
        auto& d = dynamic_cast<TTestExportDlg&>(Form);
        title = d.windowTitle();
        source = d.Controller()->GetSourceDatabaseName() + u("/") + d.Controller()->GetSourceTableName();
        Finish(d, Dest("hook.shp"));
        // Nothing is selected, so all 6 points are exported.
        seen = int(ControllerOf(d).Seen.size());
        if (d.isVisible())
            d.sbtCancel->click();
    };
    Layer->ExportToShp();
    TfrmProcessing::OnShownForTest = nullptr;
    EXPECT_EQ(title, u("Export do souboru formátu shapefile"));
    EXPECT_EQ(source, Db + u("/") + Tbl);
    EXPECT_EQ(seen, 6);
    // The layer's action around the dialog, the controller's around the run.
    const QString begin = u("begin %1").arg(int(dbaShpExport));
    const QString end = u("end %1").arg(int(dbaShpExport));
    // Both pairs carry the same number because the test controller announces dbaShpExport too; the
    // inner pair is the run.
    EXPECT_EQ(App->Calls, (QStringList{begin, begin, end, end}));
    EXPECT_EQ(ShownTexts(), QStringList{u("Export úspěšně dokončen.")});

    // Unregistered, the hook opens nothing.
    RegisterExchangeDialog(name, nullptr);
    App->Calls.clear();
    Layer->ExportToShp();
    // The layer announces its action even when there is no dialog to open.
    EXPECT_EQ(App->Calls, (QStringList{begin, end}));
    // Shown was not cleared, so the one text is still the message of the first export.
    EXPECT_EQ(ShownTexts().size(), 1);
    EXPECT_FALSE(FindClassCreator(name));
}

} // namespace

} // namespace exportdlgtest
