// The two import dialogs offscreen over real store files, and the copy of
// one manager into another.
#include "ImportVidFixture.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/video/ImportVid.h"
#include "kernel/layers/video/ImportVidMgr.h"
#include "support/ActionRights.h"
#include "support/SysAdminDouble.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using VideoImportDialog = ImportVidWorld;

// Run by their class names past the manager browser, the two imports ask
// the rights of the browser's buttons themselves: without them a warning and
// no dialog, with them the dialog.
struct TVidEntryCase
{
    const char* Name;
    const QString* Class;
    // Key that the rights double must hold in Granted for the dialog to open. While it is missing,
    // Refusal is the whole expected warning.
    const char* Right;
    const char* Refusal;
};

void PrintTo(const TVidEntryCase& C, std::ostream* Os) { *Os << C.Name; }

class VideoImportsByClassName : public ImportVidWorld, public testing::WithParamInterface<TVidEntryCase>
{
};

TEST_P(VideoImportsByClassName, OpenOnlyWithTheButtonsRight)
{
    const TVidEntryCase& c = GetParam();
    RegisterImportVidClasses();
    const ISysAdminMgrPtr old = Map->GetSysAdmin();
    // Runs at every exit, a failed assertion included: the former administrator comes back and
    // both classes get empty creators, so later tests do not meet the doubles set up here.
    const auto restore = qScopeGuard([old] {
        Map->SetSysAdmin(old);
        RegisterClassCreator(TfrmImportVid::ClassName, {});
        RegisterClassCreator(TfrmImportVidMgr::ClassName, {});
    });
    // Starts with no right granted. The administrator double shares this object, so the right
    // added further down takes effect without setting the administrator again.
    auto rights = std::make_shared<karbo::test::TRights>();
    auto admin = std::make_shared<karbo::test::TSysAdminDouble>();
    admin->UserRights = rights;
    Map->SetSysAdmin(admin);
    // The dialogs run their own modal loops: closed from inside them.
    int opened = 0;
    QTimer answer;
    answer.setInterval(5);
    // RunClassCreator returns only after the dialog has closed, so the answer has to come from the
    // dialog's own event loop. The timer fires there every 5 ms, rejects the active modal dialog
    // and counts it; in the refused run it must find none.
    QObject::connect(&answer, &QTimer::timeout, [&opened] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++opened;
            d->reject();
        }
    });
    answer.start();
    QVariantMap params{{QStringLiteral("Database"), VidDb}, {QStringLiteral("Table"), Manager}};
    {
        // A recorder with a scope of its own, so that the warning of the refused run is not among
        // the messages of the second.
        TScriptedMessages messages;
        EXPECT_FALSE(RunClassCreator(*c.Class, params, QStringLiteral("test")));
        EXPECT_EQ(messages.Texts, QStringList{QString::fromUtf8(c.Refusal)});
        EXPECT_EQ(opened, 0);
        // The same params serve both runs. Result must still be absent here, or finding it after
        // the second run would prove nothing.
        EXPECT_FALSE(params.contains(QStringLiteral("Result")));
    }
    rights->Granted << QString::fromLatin1(c.Right);
    TScriptedMessages messages;
    RunClassCreator(*c.Class, params, QStringLiteral("test"));
    EXPECT_EQ(opened, 1) << messages.Texts.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(params.contains(QStringLiteral("Result")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, VideoImportsByClassName,
    testing::Values(TVidEntryCase{"Fill", &TfrmImportVid::ClassName, "Tools\\Vid\\Mgr\\Fill",
                                  "Nemáte oprávnění ke spuštění akce „Dávkové naplnění obsahu správce videopasportu“."},
                    TVidEntryCase{"ManagerImport", &TfrmImportVidMgr::ClassName, "Tools\\Vid\\Mgr\\Import",
                                  "Nemáte oprávnění ke spuštění akce „Import do aktivního správce“."}),
    [](const testing::TestParamInfo<TVidEntryCase>& I) { return std::string(I.param.Name); });

TEST_F(VideoImportDialog, ShowsTheManagerTheNetworksAndTheStorageChoices)
{
    TfrmImportVid dlg;
    dlg.SetManager(VidDb, Manager);
    // The dialog is not executed here, so the step that prepares it for showing is called by hand.
    dlg.BeforeExecute();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Naplnění správce videopasportu:    Praha1"));
    ASSERT_EQ(dlg.cmbLevel->count(), 2);
    EXPECT_EQ(dlg.cmbLevel->itemText(0), QStringLiteral("uliční síť"));
    EXPECT_EQ(dlg.cmbLevel->itemText(1), QStringLiteral("silniční síť"));
    EXPECT_EQ(dlg.cmbLevel->currentIndex(), 0);
    EXPECT_EQ(dlg.Network(), ltStn);
    EXPECT_EQ(dlg.btnTest->text(), QStringLiteral("Testovat video soubory"));
    EXPECT_EQ(dlg.btnDelete->text(), QStringLiteral("Smazat video soubory"));
    EXPECT_EQ(dlg.edtExt->toolTip(), QStringLiteral("více přípon se odděluje středníkem"));
    // The defaults of a first show.
    EXPECT_EQ(dlg.edtExt->text(), QStringLiteral("MPG"));
    EXPECT_TRUE(dlg.chbSub->isChecked());
    EXPECT_TRUE(dlg.chbKal->isChecked());
    EXPECT_TRUE(dlg.chbClear->isChecked());
    EXPECT_TRUE(dlg.rbtRef->isChecked());
    EXPECT_TRUE(dlg.rbtUnc->isChecked());
    EXPECT_TRUE(dlg.rbtUnc->isEnabled());
    EXPECT_FALSE(dlg.btnBreak->isEnabled());
    // The choices rbtUnc and rbtMap belong to videos left outside the table; rbtUnc is open with
    // rbtRef, and rbtBlob switches both off.
    dlg.rbtBlob->setChecked(true);
    EXPECT_FALSE(dlg.rbtUnc->isEnabled());
    EXPECT_FALSE(dlg.rbtMap->isEnabled());

    // Without the road network only the street network is offered.
    Layers->SetLayer(ltRdn, nullptr);
    // Made after the road layer has gone. The constructor fills the list of networks, as
    // BeforeExecute is not called for this dialog.
    TfrmImportVid streets;
    ASSERT_EQ(streets.cmbLevel->count(), 1);
    EXPECT_EQ(streets.cmbLevel->itemText(0), QStringLiteral("uliční síť"));
}

TEST_F(VideoImportDialog, SettingsComeBackOnTheNextShow)
{
    {
        TfrmImportVid dlg;
        dlg.SetManager(VidDb, Manager);
        dlg.BeforeExecute();
        dlg.dreVideo->setText(Videos.path());
        dlg.edtExt->setText(QStringLiteral("AVI"));
        dlg.chbSub->setChecked(false);
        dlg.rbtBlobRef->setChecked(true);
        // The settings are kept when the dialog closes, even when it is cancelled and no import
        // was started.
        dlg.reject();
    }
    TfrmImportVid again;
    again.SetManager(VidDb, Manager);
    again.BeforeExecute();
    EXPECT_EQ(again.dreVideo->text(), Videos.path());
    EXPECT_EQ(again.edtExt->text(), QStringLiteral("AVI"));
    EXPECT_FALSE(again.chbSub->isChecked());
    EXPECT_TRUE(again.rbtBlobRef->isChecked());
    EXPECT_TRUE(Cfg->Dyn->KeyExists(QStringLiteral("frmImportVid\\ImportVid"), QStringLiteral("Ext")));
}

TEST_F(VideoImportDialog, StartFillsTheManagerAndShowsTheCounters)
{
    Touch(VideoName(QStringLiteral("ab"), 100, 200));
    // Section 111 to 222 is not in the network, unlike 100 to 200. So two files are processed, one
    // is unplaced, one record is written, and the report says that the section does not exist.
    Touch(VideoName(QStringLiteral("ab"), 111, 222));
    karbo::test::THtmlPagesScope pages;
    TScriptedMessages messages;
    TfrmImportVid dlg;
    dlg.SetManager(VidDb, Manager);
    dlg.BeforeExecute();
    dlg.dreVideo->setText(Videos.path());
    // The click returns after the import has finished, so the counters can be read straight away.
    dlg.btnStart->click();
    EXPECT_EQ(dlg.lblProcessed->text(), QStringLiteral("2"));
    EXPECT_EQ(dlg.lblUnplaced->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg.lblCalibrated->text(), QStringLiteral("0"));
    EXPECT_TRUE(dlg.ImportResult());
    EXPECT_EQ(dlg.RecordCount(), 1);
    EXPECT_EQ(Records().size(), 1);
    ASSERT_EQ(pages.Pages.size(), 1);
    EXPECT_TRUE(pages.Pages[0].contains(QStringLiteral("neexistující úsek")));
    EXPECT_TRUE(dlg.btnStart->isEnabled());
    EXPECT_FALSE(dlg.btnBreak->isEnabled());
    EXPECT_TRUE(dlg.lblStatus->text().isEmpty());

    // Calibration off: its counter shows "--".
    dlg.chbKal->setChecked(false);
    dlg.btnTest->click();
    EXPECT_EQ(dlg.lblCalibrated->text(), QStringLiteral("--"));
}

TEST_F(VideoImportDialog, ClosingDuringARunWaitsForItsEnd)
{
    // A file of a section that does not exist makes sure that a report is shown, and the report is
    // the moment at which this test gets inside the run.
    Touch(VideoName(QStringLiteral("ab"), 111, 222));
    TfrmImportVid dlg;
    dlg.SetManager(VidDb, Manager);
    dlg.BeforeExecute();
    dlg.dreVideo->setText(Videos.path());
    const QString section = dlg.SettingsSection();
    // Starts as true so that the check after the run fails if the replaced ShowWindow was never
    // called.
    bool writtenDuringRun = true;
    // The report comes while the run still holds the dialog: a close asked
    // for then is kept until the run has ended.
    const auto saved = THtmlReport::ShowWindow;
    // Takes the place of the report window and runs inside the click on btnTest, while the dialog
    // is still working. The former function is put back after the click, because other users of
    // THtmlReport share it.
    THtmlReport::ShowWindow = [&](const QString&, const QString&, const QStringList&) {
        EXPECT_TRUE(dlg.Running());
        // Only the break-off and the end are offered while it runs.
        EXPECT_TRUE(dlg.btnBreak->isEnabled());
        EXPECT_TRUE(dlg.btnEnd->isEnabled());
        for (QWidget* w : std::initializer_list<QWidget*>{dlg.btnStart, dlg.btnTest, dlg.btnDelete, dlg.btnSave,
                                                          dlg.btnLoad, dlg.dreVideo, dlg.edtExt, dlg.cmbLevel})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // Rejecting here may only note the wish. Closing writes the settings, so a missing Path
        // key right after the call shows that the dialog has not closed yet.
        dlg.reject();
        writtenDuringRun = Cfg->Dyn->KeyExists(section, QStringLiteral("Path"));
    };
    TScriptedMessages messages;
    dlg.btnTest->click();
    THtmlReport::ShowWindow = saved;
    EXPECT_FALSE(writtenDuringRun);
    EXPECT_FALSE(dlg.Running());
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
    // The key has now been written, so the close asked for during the run was carried out after
    // it.
    EXPECT_EQ(Cfg->Dyn->ReadString(section, QStringLiteral("Path"), QString()), Videos.path());
}

TEST_F(VideoImportDialog, DeleteButtonRemovesTheFilesOfVanishedSectionsAfterTheQuestion)
{
    const QString kept = Touch(VideoName(QStringLiteral("ab"), 100, 200));
    const QString gone = Touch(VideoName(QStringLiteral("ab"), 111, 222));
    karbo::test::THtmlPagesScope pages;
    TScriptedMessages messages;
    // The question after the first press is answered N, the one after the second Y. The report
    // appears both times, which is why two pages are expected although the first press deletes
    // nothing.
    messages.Script = {'N'};
    TfrmImportVid dlg;
    dlg.SetManager(VidDb, Manager);
    dlg.dreVideo->setText(Videos.path());
    dlg.btnDelete->click();
    EXPECT_TRUE(QFile::exists(gone)); // answered No
    messages.Script = {'Y'};
    dlg.btnDelete->click();
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(pages.Pages.size(), 2);
    EXPECT_TRUE(Records().isEmpty());
    // Deleting files writes no records, so it does not count as an import.
    EXPECT_FALSE(dlg.ImportResult());
}

TEST_F(VideoImportDialog, RefusesAMissingFolderAndABadExtensionList)
{
    TScriptedMessages messages;
    TfrmImportVid dlg;
    dlg.SetManager(VidDb, Manager);
    dlg.dreVideo->setText(Videos.file(QStringLiteral("none")));
    dlg.btnStart->click();
    dlg.dreVideo->setText(Videos.path());
    // The semicolon separates extensions, so this list begins with an empty one and is refused as
    // a whole.
    dlg.edtExt->setText(QStringLiteral(";mpg"));
    dlg.btnTest->click();
    EXPECT_EQ(messages.Texts, (QStringList{QStringLiteral("Neplatná cesta k video souborům."),
                                           QStringLiteral("Neplatná přípona video souborů.")}));
    EXPECT_FALSE(dlg.ImportResult());
}

TEST_F(VideoImportDialog, SaveAndLoadGoThroughTheChosenIniFile)
{
    const auto saved = TfrmImportVid::ChooseIniFile;
    QString chosen = Videos.file(QStringLiteral("params.ini"));
    // The path is captured by reference: changing chosen later sends the next save and load to
    // another file.
    TfrmImportVid::ChooseIniFile = [&](QWidget*, bool) { return chosen; };
    TScriptedMessages messages;
    {
        TfrmImportVid dlg;
        dlg.dreVideo->setText(QStringLiteral("/videa/praha"));
        dlg.cmbLevel->setCurrentIndex(1);
        dlg.rbtMap->setChecked(true);
        dlg.btnSave->click();
        // A second dialog, so the values can only have come through the file and not from the
        // controls that were set.
        TfrmImportVid other;
        other.btnLoad->click();
        EXPECT_EQ(other.dreVideo->text(), QStringLiteral("/videa/praha"));
        EXPECT_EQ(other.cmbLevel->currentIndex(), 1);
        EXPECT_TRUE(other.rbtMap->isChecked());
        EXPECT_TRUE(messages.Texts.isEmpty());

        // The parent folders do not exist, so the file can be neither written nor read, and each
        // of the two buttons gives the message once.
        chosen = Videos.file(QStringLiteral("no/such/folder/params.ini"));
        dlg.btnSave->click();
        other.btnLoad->click();
    }
    TfrmImportVid::ChooseIniFile = saved;
    EXPECT_EQ(messages.Texts, (QStringList{QStringLiteral("Chyba otevření INI souboru !"),
                                           QStringLiteral("Chyba otevření INI souboru !")}));
}

TEST(VideoImportClasses, BothDialogsAreRegisteredByName)
{
    // Cleared first, or a registration left by another test would pass for this one, and cleared
    // again at the end for the tests that follow.
    ClearClassCreators();
    RegisterImportVidClasses();
    EXPECT_TRUE(IsClassRegistered(QStringLiteral("TfrmImportVid")));
    EXPECT_TRUE(IsClassRegistered(QStringLiteral("TfrmImportVidMgr")));
    ClearClassCreators();
}

// ---------------------------------------------------------------- manager import

class VideoManagerImport : public ImportVidWorld
{
protected:
    // A second manager "Zdroj" of the video database with the records and
    // track objects given.
    void MakeSource(const tVidFileRecs& Recs, const QList<TGrfIdt>& Objects)
    {
        TIdaError e;
        const IVidFilePtr vid = TVidFile::Open(Session(), VidDb, QStringLiteral("Zdroj"), QString(), e, true);
        ASSERT_TRUE(vid);
        for (const tVidFileRec& r : Recs)
            ASSERT_TRUE(vid->RecordWrite(r.StreetLap, r.VideoDirect, r.LaneNumber, r.ProvideDate, r, true));
        vid->Close();
        // The track table belongs to its manager by name alone: the manager's name followed by
        // _OBJ.
        const IVidObjFilePtr track = TVidObjFile::Open(VidDb, QStringLiteral("Zdroj_OBJ"), true, e);
        ASSERT_TRUE(track);
        for (const TGrfIdt& idt : Objects) {
            // Records name their track object by identifier, so the list given here decides which
            // of the records will find theirs during the import.
            auto line = NewMapObject<TObjLine>();
            line->SetIdt(idt);
            line->SetElements({{TMapCoordF(0, 0), TMapCoordF(0, 10)}});
            ASSERT_TRUE(track->ObjectInsert(line, false));
        }
        track->Close();
    }
    bool Copy(bool Overwrite)
    {
        TIdaError e;
        const IVidFilePtr source = TVidFile::Open(Session(), VidDb, QStringLiteral("Zdroj"), QString(), e, false);
        const IVidObjFilePtr sourceTrack = TVidObjFile::Open(VidDb, QStringLiteral("Zdroj_OBJ"), false, e);
        const IVidFilePtr target = OpenVid(false);
        const IVidObjFilePtr targetTrack = Track();
        // In the tests here true goes with at least one record copied. It does not mean that all
        // were, as the test with the missing track object shows.
        return ImportVidManager(source, sourceTrack, target, targetTrack, Overwrite);
    }
    // Puts a track object without a record into the target, so that its number is already taken
    // when the import arrives.
    void AddTargetObject(int32_t Number)
    {
        const IVidObjFilePtr track = Track();
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 1, 0, Number));
        line->SetElements({{TMapCoordF(0, 0), TMapCoordF(0, 5)}});
        ASSERT_TRUE(track->ObjectInsert(line, false));
        track->Close();
    }
};

TEST_F(VideoManagerImport, MissingTrackObjectIsReportedAndTheNextRecordGoesOn)
{
    // The records ask for objects 1 and 2, but only 2 is in the source. The first is reported with
    // its section and left out, with no record written; the second is still copied.
    MakeSource({Street(100, 200, vdForward, 1, ImportVideoDay(), 1), Street(300, 400, vdForward, 1, ImportVideoDay(), 2)},
               {TGrfIdt::Make(2, 1, 0, 2)});
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    TProgressPresenterScope presenter(lines);
    EXPECT_TRUE(Copy(false));
    ASSERT_EQ(lines->Lines.size(), 1);
    EXPECT_TRUE(lines->Lines[0].contains(QStringLiteral("nenalezen gr.objekt")));
    EXPECT_TRUE(lines->Lines[0].contains(QStringLiteral("uličního úseku 100 - 200")));
    const tVidFileRecs recs = Records();
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].StreetLap, (TStreetLap{300, 400}));
    const QList<IGrfObjectPtr> tracks = Tracks();
    ASSERT_EQ(tracks.size(), 1);
    // The copied object carries the nodes of its section, 300 and 400, in its two stores, though
    // MakeSource did not set them on the source object.
    EXPECT_EQ(tracks[0]->GetStore1(), 300);
    EXPECT_EQ(tracks[0]->GetStore2(), 400);
}

TEST_F(VideoManagerImport, ExistingRecordsAreSkippedUnlessOverwritingIsAllowed)
{
    tVidFileRec mine = Street(100, 200, vdForward, 1, ImportVideoDay(), 1);
    // This path marks the target's own record: it must still be there after a copy without
    // overwriting and be gone after one with it.
    mine.ReferVideo = QStringLiteral("/moje.mpg");
    {
        // The block lets go of the target before Copy opens the same manager.
        const IVidFilePtr target = OpenVid(false);
        ASSERT_TRUE(target->RecordWrite(mine.StreetLap, mine.VideoDirect, mine.LaneNumber, mine.ProvideDate, mine, true));
    }
    AddTargetObject(1);
    MakeSource({Street(100, 200, vdForward, 1, ImportVideoDay(), 1)}, {TGrfIdt::Make(2, 1, 0, 1)});
    EXPECT_FALSE(Copy(false));
    ASSERT_EQ(Records().size(), 1);
    EXPECT_EQ(Records()[0].ReferVideo, QStringLiteral("/moje.mpg"));
    EXPECT_TRUE(Copy(true));
    ASSERT_EQ(Records().size(), 1);
    EXPECT_NE(Records()[0].ReferVideo, QStringLiteral("/moje.mpg"));
}

TEST_F(VideoManagerImport, CollidingIdentifierGetsOneNewNumberPerSourceIdentifier)
{
    // Numbers 1 and 4 are taken in the target. Source object 1 collides and gets the number after
    // the highest, 4 + 1 = 5, and both its videos must then point to 5. Source object 2 meets no
    // object of that number and keeps it.
    AddTargetObject(1);
    AddTargetObject(4);
    // Two videos of source object 1 (both directions) and one of object 2.
    MakeSource({Street(100, 200, vdForward, 1, ImportVideoDay(), 1), Street(100, 200, vdBack, 1, ImportVideoDay(), 1),
                Street(300, 400, vdForward, 1, ImportVideoDay(), 2)},
               {TGrfIdt::Make(2, 1, 0, 1), TGrfIdt::Make(2, 1, 0, 2)});
    EXPECT_TRUE(Copy(false));
    // Keyed by the first crossing and the direction, 0 for forward and 1 for back, which tells the
    // three records apart.
    QHash<QPair<int, int>, int> numbers;
    for (const tVidFileRec& r : Records())
        numbers.insert(qMakePair(r.StreetLap.Crossing1, int(r.VideoDirect)), r.Idt.Number);
    EXPECT_EQ(numbers.value(qMakePair(100, 0)), 5);
    EXPECT_EQ(numbers.value(qMakePair(100, 1)), 5);
    EXPECT_EQ(numbers.value(qMakePair(300, 0)), 2);
    QList<int> objects;
    for (const IGrfObjectPtr& o : Tracks())
        objects << o->GetIdt().Number;
    // Sorted because the order in which the tracks are read is not part of the check.
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(objects, (QList<int>{1, 2, 4, 5}));
}

TEST_F(VideoManagerImport, FailingObjectWriteTakesTheRecordBack)
{
    MakeSource({Street(100, 200, vdForward, 1, ImportVideoDay(), 1)}, {TGrfIdt::Make(2, 1, 0, 1)});
    TIdaError e;
    const IVidFilePtr source = TVidFile::Open(Session(), VidDb, QStringLiteral("Zdroj"), QString(), e, false);
    const IVidObjFilePtr sourceTrack = TVidObjFile::Open(VidDb, QStringLiteral("Zdroj_OBJ"), false, e);
    const IVidFilePtr target = OpenVid(false);
    const IVidObjFilePtr targetTrack = Track();
    ASSERT_TRUE(source && sourceTrack && target && targetTrack);
    // The target's track table goes away under its open file.
    targetTrack->Close();
    ASSERT_TRUE(Session()->DatabaseOpen(VidDb)->TableDelete(TrackName()));
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    TProgressPresenterScope presenter(lines);
    EXPECT_FALSE(ImportVidManager(source, sourceTrack, target, targetTrack, false));
    ASSERT_EQ(lines->Lines.size(), 1);
    EXPECT_TRUE(lines->Lines[0].contains(QStringLiteral("chyba zápisu gr.objektu uličního úseku 100 - 200")))
        << lines->Lines[0].toStdString();
    // A record without its track object must not stay behind, so the target ends up with no record
    // at all.
    EXPECT_TRUE(Records().isEmpty());
}

TEST_F(VideoManagerImport, DialogRefusesTheActiveManagerAndImportsAFileManager)
{
    TScriptedMessages messages;
    TfrmImportVidMgr dlg;
    ASSERT_TRUE(dlg.OpenTarget(VidDb, Manager));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Import do správce videopasportu : Praha1"));
    EXPECT_TRUE(dlg.rbtFile->isChecked());
    EXPECT_TRUE(dlg.btnFile->isEnabled());
    EXPECT_FALSE(dlg.btnMgr->isEnabled());
    dlg.rbtMgr->setChecked(true);
    EXPECT_FALSE(dlg.btnFile->isEnabled());
    // No manager browser registered: its chooser says why it is off.
    EXPECT_FALSE(dlg.btnMgr->isEnabled());
    EXPECT_EQ(dlg.btnMgr->toolTip(), MissingClassReason(QStringLiteral("TfrmBrVidMgr")));
    // The target is called Praha1; the small first letter shows that the comparison of source and
    // target ignores case.
    dlg.edtMgr->setText(QStringLiteral("praha1"));
    dlg.btnImport->click();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Nelze importovat soubor sám do sebe !")});
    EXPECT_FALSE(dlg.Imported());

    // A manager kept in a folder of its own.
    karbo::test::TempDir folder;
    TIdaError e;
    {
        // The folder's path serves as the database name, opened through the session called local
        // and not the one the other tests use for their source.
        const IVidFilePtr vid =
            TVidFile::Open(Ida->GetSession(QStringLiteral("local")), folder.path(), QStringLiteral("Archiv"), QString(), e, true);
        ASSERT_TRUE(vid) << IdaErrorToStr(e).toStdString();
        const tVidFileRec r = Street(300, 400, vdBack, 2, ImportVideoDay(), 3);
        ASSERT_TRUE(vid->RecordWrite(r.StreetLap, r.VideoDirect, r.LaneNumber, r.ProvideDate, r, true));
        vid->Close();
        const IVidObjFilePtr track = TVidObjFile::Open(folder.path(), QStringLiteral("Archiv_OBJ"), true, e, true);
        ASSERT_TRUE(track) << IdaErrorToStr(e).toStdString();
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 1, 0, 3));
        line->SetElements({{TMapCoordF(0, 0), TMapCoordF(0, 10)}});
        ASSERT_TRUE(track->ObjectInsert(line, false));
        track->Close();
    }
    const auto saved = TfrmImportVidMgr::ChooseFile;
    // Stands in for the file chooser, which would wait for a user: it fills in the folder and the
    // table and returns true for a choice made.
    TfrmImportVidMgr::ChooseFile = [&](QWidget*, QString& Folder, QString& Table) {
        Folder = folder.path();
        Table = QStringLiteral("Archiv");
        return true;
    };
    dlg.rbtFile->setChecked(true);
    dlg.btnFile->click();
    TfrmImportVidMgr::ChooseFile = saved;
    dlg.btnImport->click();
    EXPECT_TRUE(dlg.Imported());
    const tVidFileRecs recs = Records();
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].StreetLap, (TStreetLap{300, 400}));
    EXPECT_EQ(recs[0].LaneNumber, 2);
    ASSERT_EQ(Tracks().size(), 1);
    // The target holds no tracks yet, so number 3 is free and the object keeps it.
    EXPECT_EQ(Tracks()[0]->GetIdt().Number, 3);
}

TEST_F(VideoManagerImport, NoSourceChosenOnlyBeeps)
{
    TScriptedMessages messages;
    TfrmImportVidMgr dlg;
    ASSERT_TRUE(dlg.OpenTarget(VidDb, Manager));
    dlg.btnImport->click();
    // The beep itself is not observed; what is checked is that no message comes up and nothing
    // counts as imported.
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_FALSE(dlg.Imported());
}

TEST_F(VideoManagerImport, TargetThatDoesNotOpenGivesItsOpenError)
{
    TScriptedMessages messages;
    TfrmImportVidMgr dlg;
    // OpenTarget does not create a manager that is missing: it returns false and shows the one
    // message itself, so a caller need not report the failure again.
    EXPECT_FALSE(dlg.OpenTarget(VidDb, QStringLiteral("Nikdo")));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("Uliční úseky s videopasportem")));
}

} // namespace
