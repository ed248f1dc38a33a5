// The run of the cross test: the switched-on tests of the shown page over
// the records of the active graphic file, the records of its primary
// databases or its documentation links, listing, selecting or repairing the
// failing items.
//
// Repairs are written in one transaction of the file's database, which holds
// the graphic file, its primary databases and its document links, with a
// save point per item: an item's writes (its record, its changed object or
// its link, and their archive entries) stand or fall together, so an item is
// never half repaired. A record repaired without a change of its object is
// one statement, whole by itself, and needs no save point. A write that fails rolls its item back to the save
// point and drops its archive entries since the item's mark; the item is not
// counted and the run goes on, unless the store gave up the transaction with
// the write (a full disk): then nothing of the run can be kept and it stops
// there, said once at its end. An interrupt keeps the items repaired before
// it, whole. The transaction commits when the run ends, however it ends:
// what a run that was killed wrote never reaches the store; repairs that
// were not saved are not counted.
#include "kernel/tools/CrossTestDlg.h"
#include "kernel/tools/GrfObjectsAhead.h"
#include "kernel/tools/MarkedSavePoint.h"

#include "kernel/attributes/SelectResult.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/PageControl.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QSet>

#include <memory>
#include <optional>

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

QString Grouped(int Value)
{
    return FloatToStrGrouped(3, false, Value);
}

// Null when there is no file or its data source is not a table. The transaction, the save points
// and RepairsLost all take the database from here, so they speak about the same one.
IidaDatabasePtr DatabaseOf(const IGrfFilePtr& File)
{
    const IidaTablePtr table = File ? std::dynamic_pointer_cast<IidaTable>(File->GetDataSource()) : nullptr;
    return table ? table->GetDatabase() : nullptr;
}

// The level list is itself an object of the graphic file, of kind 128. If it is absent or of
// another type the result is null, and the code using FLevels has to allow for that.
std::shared_ptr<IObjLevels> ReadLevels(const IGrfFilePtr& File)
{
    return File ? std::dynamic_pointer_cast<IObjLevels>(File->ObjectRead(TGrfIdt::Make(128, 0, 0, 0))) : nullptr;
}

// After an item's write failed: when the store gave up the run's
// transaction with it, nothing of the run can be kept any more. The run
// stops (Stopped, its read broken off), without a line for this item or any
// after it; its end says why, once.
bool RepairsLost(const IGrfFilePtr& File, bool& Stopped)
{
    // False means that only this item failed: the caller then prints its own error line and the
    // run goes on.
    if (TransactionStands(DatabaseOf(File)))
        return false;
    // Set before the read is broken off, so that the page loops can tell this stop from an
    // interrupt by the user.
    Stopped = true;
    ProgressBreak();
    return true;
}

// Runs its closure when the scope ends, however it ends.
template <class F>
class TScopeEnd
{
public:
    explicit TScopeEnd(F Fn) : FFn(std::move(Fn)) {}
    // Also runs while an exception unwinds the scope, so the closure must not let one escape.
    ~TScopeEnd() { FFn(); }
    // A copy would run the closure a second time.
    TScopeEnd(const TScopeEnd&) = delete;
    TScopeEnd& operator=(const TScopeEnd&) = delete;

private:
    F FFn;
};

} // namespace

// Only pages 0 to 2 hold tests. For any other page, or without a page control, the answer is -1
// and OkBtnClick starts nothing.
int TCrossTestDlg::ShownTestPage() const
{
    const int page = PageControl ? PageControl->ActivePageIndex() : -1;
    return page >= 0 && page < 3 ? page : -1;
}

bool TCrossTestDlg::RepairMode() const
{
    return RepairChk && RepairChk->isChecked();
}

bool TCrossTestDlg::SelectMode() const
{
    return SelectChk && SelectChk->isChecked();
}

// Prepares the shared state of a run, lets the shown page process its items inside an optional
// transaction, commits, prints the summary and finally offers the collected items as a selection.
// The order of the local objects matters, since their destructors do the cleaning up on every way
// out.
void TCrossTestDlg::OkBtnClick()
{
    // The button's own result must not close the dialog.
    setResult(0);
    const int page = ShownTestPage();
    const ILayerGRFPtr layer = GrfLayer();
    // FRunning keeps a second click from starting a run within a run, which would overwrite the
    // counters and files of the first.
    if (FRunning || page < 0 || !layer)
        return;
    const IGrfFilePtr file = layer->ActiveFile(true);
    if (!file)
        return;
    FRunning = true;
    FStopped = false;
    OkBtn->setEnabled(false);
    // Declared ahead of the rest of the run, so it is destroyed last and frees the dialog on early
    // returns too.
    const TScopeEnd running([this] {
        FRunning = false;
        UpdateCountLbl();
    });

    auto selected = TSelectFile::Create();
    // The new selection is bound to the same session, database and table as the tested file,
    // because the identifiers put into it belong to that file.
    selected->Assign(file->GetSessionName(), file->GetDatabaseName(), file->GetTableName(), file->GetPassword(),
                     false);
    FSelected = selected;
    FGrfFile = file;
    FLevels = ReadLevels(file);
    // One counter per entry of FTest, matched by index, so the test list must not be reordered or
    // shortened while the run lasts.
    FErrorTestCount = QList<int>(FTest.size(), 0);
    // Indexed by the test result; it counts handled items, while FErrorTestCount counts failed
    // tests.
    FErrorResultsCount.fill(0);
    FCount = 0;
    // A run asks each level's primary database anew.
    FDbFile.reset();
    FDbFileLevel = NoDbFileLevel;

    // The progress window opens before anything of the run is started, so
    // that its time covers the whole run. The outer level is a log whose
    // percentage is that of the reads within it, and reads 100 % at the end.
    ProgressInit(pmLog, 0, QStringLiteral("Křížový test"), AbortQuestion);
    {
        const IidaDatabasePtr db = DatabaseOf(file);
        // Stays null when nothing is to be repaired; the commit below then counts as successful.
        std::unique_ptr<TWriteTransaction> transaction;
        const IArchiveMgrPtr archive = chbUseArchive->isChecked() && Map ? Map->GetArchive() : nullptr;
        bool archiveOpen = false;
        // May be called more than once. The flag is cleared before MemoryEnd, so a failed end is
        // not tried again by the guard, and the exception becomes a progress line because the
        // guard calls this from a destructor.
        const auto closeArchive = [&archive, &archiveOpen] {
            if (!archiveOpen)
                return;
            archiveOpen = false;
            try {
                archive->MemoryEnd();
            } catch (const Exception& e) {
                ProgressError(e.Message());
            }
        };
        bool progressOpen = true;
        // Declared after the transaction and therefore destroyed before it: on an early exit the
        // archive's action is still ended while the transaction exists.
        const TScopeEnd guard([&] {
            closeArchive();
            if (progressOpen)
                ProgressDone();
            FGrfFile.reset();
            FLevels.reset();
        });
        // Repairs go into one transaction of the file's database.
        if (RepairMode()) {
            transaction = std::make_unique<TWriteTransaction>(db);
            // Without a transaction no test is run at all, since repairs could then not be kept or
            // dropped as a whole. The guard closes the progress window on this return.
            if (!transaction->Started()) {
                ProgressError(QStringLiteral("Opravy nelze zahájit, databáze ") + file->GetDatabaseName() +
                              QStringLiteral(" nepřijímá zápis - ") + (db ? db->GetLastErrorText() : QString()));
                FSelected.reset();
                return;
            }
        }
        if (archive) {
            QStringList descriptions;
            // The archive's title names the tests in use on this page; tests that share a
            // description appear in it once.
            for (const TCrossTest& test : FTest)
                if (test.Use && CrossTestPage(test.TestType) == page && !descriptions.contains(test.Description))
                    descriptions << test.Description;
            const ISysAdminMgrPtr admin = Map->GetSysAdmin();
            const IAscPtr asc = Map->GetAsc();
            archive->MemoryBegin(QStringLiteral("Křížový test: ") + descriptions.join(QStringLiteral(", ")),
                                 {file->GetDatabaseName()}, admin ? admin->ActiveUser() : 0,
                                 asc ? asc->ServerTime() : 0);
            archiveOpen = true;
        }
        if (!FLevels)
            ProgressWarning(QStringLiteral("Seznam vrstev nenalezen!"));
        // Both handlers fall through to the commit, so items repaired before an interrupt or an
        // exception are still saved if the store accepts them.
        try {
            if (page == 0)
                RunGrfPage();
            else if (page == 1)
                RunDbPage();
            else
                RunDocPage();
        } catch (const EAbort&) {
            ProgressWarning(QStringLiteral("Přerušeno uživatelem"));
        } catch (const Exception& e) {
            ProgressError(e.Message());
        }
        // The archive's action is written with the repairs, in their transaction.
        closeArchive();
        // The commit's own reason: the rollback after it answers for itself.
        QString why;
        // The reason is taken from the commit itself, before the transaction object is destroyed
        // and can change the database's last error.
        const bool saved = !transaction || transaction->Commit(&why);
        transaction.reset();
        // Listing writes nothing, so its count survives a failed commit. With 12 repaired, 3
        // deleted and 5 listed, the summary speaks of the 5 only.
        if (!saved)
            FErrorResultsCount[trRepair] = FErrorResultsCount[trDelete] = 0;
        // A run that a failure ended has no summary.
        if (!FStopped)
            Summary();
        // Summary reads these counters, so they may be emptied only after it.
        FErrorTestCount.clear();
        if (!saved)
            ProgressError(QStringLiteral("Opravy nelze uložit - ") + why +
                          QStringLiteral(". Žádná oprava nebyla uložena, data zůstala, jak byla před testem."));
        // Tells the guard that the window is being closed here, so it is not closed twice.
        progressOpen = false;
        ProgressDone();
    }

    // The choice of combination works on the finished result: the union or the intersection with
    // the layer's present selection. With neither chosen, the result stands alone.
    if (DisjunctionRad->isChecked())
        FSelected->Disjunction(layer->SelectFile());
    else if (ConjunctionRad->isChecked())
        FSelected->Conjunction(layer->SelectFile());
    // An empty result, which an intersection can also produce, leaves the dialog open and the
    // layer's selection as it was.
    if (FSelected->Count() > 0) {
        TSelectResultStyle style;
        // Combining is switched off because it has already been done above.
        style.Combine = false;
        // The dialog closes only when the selection was really established; otherwise the result
        // stays 0, as set at the start.
        if (SelectResultStep(*layer, FSelected, scNew, style) == srEstablished)
            setResult(QDialog::Accepted), accept();
    }
    FSelected.reset();
}

// Adds up failed tests, not failed items: one object that fails both the history and the primary
// database test counts twice. The handled items are totalled separately from FErrorResultsCount.
void TCrossTestDlg::Summary()
{
    int failures = 0;
    for (int count : FErrorTestCount)
        failures += count;
    if (failures < 1) {
        ProgressMessage(QStringLiteral("Nenalezena žádná chyba"));
    } else {
        ProgressMessage(QStringLiteral("Celkem chybných testů:"));
        // Both bounds are checked because the two lists are separate and matched only by position.
        for (int i = 0; i < FTest.size() && i < FErrorTestCount.size(); ++i)
            if (FErrorTestCount[i] > 0)
                ProgressWarning(FTest[i].Description + QStringLiteral(" - ") + Grouped(FErrorTestCount[i]));
    }
    ProgressMessage(QStringLiteral(" "));
    const int selected = FSelected ? FSelected->Count() : 0;
    if (selected > 0)
        ProgressInfo(QStringLiteral("Vybráno - ") + Grouped(selected));
    // Stays 0 when repair mode is off, since the pages raise these counters only there, and the
    // repairs section is then left out.
    int handled = 0;
    for (int count : FErrorResultsCount)
        handled += count;
    if (handled > 0) {
        ProgressMessage(QStringLiteral("Opravy:"));
        for (int r = trOk; r <= trDelete; ++r)
            if (FErrorResultsCount[size_t(r)] > 0)
                ProgressInfo(CrossTestResultName(TTestResultType(r)) + QStringLiteral(" - ") +
                             Grouped(FErrorResultsCount[size_t(r)]));
    }
}

// FCount was raised at the start of the item, so the listener gets a number that includes the item
// just finished.
void TCrossTestDlg::ItemDone(int Page)
{
    if (OnItemDone)
        OnItemDone(Page, FCount);
}

// Runs the matching tests in the order of FTest and returns the gravest result, on which the
// caller bases a single repair for the item. The comparison relies on the order of the result
// values, with trOk the lowest and trDelete the highest.
TTestResultType TCrossTestDlg::RunTests(QList<TTestType> Types, const IGrfObjectPtr& Obj, void* Rec,
                                        const std::function<QString()>& Heading, bool& HeadingShown,
                                        bool SuffixAlways)
{
    TTestResultType largest = trOk;
    for (int i = 0; i < FTest.size(); ++i) {
        const TCrossTest& test = FTest[i];
        if (!test.Use || !test.OnTestObject || !Types.contains(test.TestType))
            continue;
        QString error;
        QString repair;
        // A test may change the object or the record in memory, so the tests after it see what
        // earlier ones have already corrected.
        const TTestResultType result = test.OnTestObject(test.Name, Obj, Rec, error, repair);
        if (result == trOk)
            continue;
        // The heading is built only at the first failure, as looking up a name costs time. The
        // flag belongs to the caller, so the two rounds in GrfItem print one heading between them.
        if (!HeadingShown) {
            HeadingShown = true;
            ProgressWarning(Heading());
        }
        ++FErrorTestCount[i];
        // Pages 1 and 2 show any repair text that is not empty. Page 0 shows it only for a repair
        // or a deletion, so the text that TestGrfPrimaryDatabase sets beforehand is not printed
        // when its result is trList.
        const bool suffix = RepairMode() && (SuffixAlways ? !repair.isEmpty()
                                                          : (result == trRepair || result == trDelete));
        ProgressMessage(suffix ? error + QStringLiteral(" - ") + repair : error);
        largest = std::max(largest, result);
        // Further tests of an item that is to be deleted would bring nothing.
        if (result == trDelete)
            break;
    }
    return largest;
}

// ---------------------------------------------------------------- page 0

void TCrossTestDlg::RunGrfPage()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // The styles are looked for in the database named by the coordinate service and, when it names
    // none, in the graphic file's own.
    QString stylesDb = asc ? asc->GetDbProxy(ltGrf) : QString();
    if (stylesDb.isEmpty())
        stylesDb = FGrfFile->GetDatabaseName();
    TIdaError error;
    const IGrfFilePtr styles = TGrfFile::Open(stylesDb, QStringLiteral("Styles"), QString(), true, error);
    // Without the styles file no object is tested; the page ends here and the run still goes
    // through its normal end.
    if (!styles) {
        MessageOpenError(QStringLiteral("Soubor stylů"), stylesDb, QStringLiteral("Styles"), error);
        return;
    }
    FLevels = ReadLevels(FGrfFile);
    FStyleTheme = std::dynamic_pointer_cast<IObjStyleThemes>(styles->ObjectRead(TGrfIdt::Make(140, 0, 0, 0)));
    FLabelTheme = std::dynamic_pointer_cast<IObjLabelThemes>(styles->ObjectRead(TGrfIdt::Make(141, 0, 0, 0)));
    // Entry i belongs to theme i of the style themes. A table that cannot be read is entered as
    // null, so the positions keep matching.
    FStyles.clear();
    // A theme's common style table is stored with the theme as its specif
    // and number 0; the numbers above 0 are the users' own tables.
    if (FStyleTheme)
        for (int i = 0; i < FStyleTheme->ThemeCount(); ++i)
            FStyles << std::dynamic_pointer_cast<IObjStyles>(
                styles->ObjectRead(TGrfIdt::Make(132, 0, FStyleTheme->GetThemeRec(i).Number, 0)));

    const QString table = FGrfFile->GetTableName();
    TReadResult result = lrOK;
    if (AllObjectsRad->isChecked()) {
        const IidaDataSourcePtr source = FGrfFile->GetDataSource();
        // Each row is turned into a record of its own, which GrfItem and its tests may change
        // without touching the row being read.
        result = FGrfFile->ReadRecords(pmProgress, QStringLiteral("Test všech objektů ze souboru ") + table, QString(),
                                       true, rdForward, [this, &source](void* Row) {
                                           TGrfFileRec rec = TGrfFile::RowToRec(*source, Row);
                                           GrfItem(rec);
                                       });
    } else if (const ISelectFilePtr selection = layer ? layer->SelectFile() : nullptr) {
        result = selection->ReadFileRecs(pmProgress, QStringLiteral("Test vybraných objektů ze souboru ") + table,
                                         [this](const TGrfFileRec& Rec) {
                                             // The selection passes its records as constant, but
                                             // TestGrfBody may rewrite the one it gets, hence the
                                             // copy.
                                             TGrfFileRec rec = Rec;
                                             GrfItem(rec);
                                         });
    }
    // RepairsLost also ends the read with lrAbort. FStopped tells that case apart, so the user is
    // not named as the cause.
    if (result == lrAbort && !FStopped)
        ProgressWarning(QStringLiteral("Přerušeno uživatelem"));
    else if (result == lrError)
        ProgressError(QStringLiteral("Neznámá chyba testovacího cyklu"));
    ProgressMessage(QStringLiteral(" "));
    ProgressMessage(QStringLiteral("Testováno ") + Grouped(FCount) + QStringLiteral(" objektů"));
}

// Tests the raw record first, then loads the object and tests that, and finally makes the one
// repair the gravest result calls for. A record repaired by the first round is what the object is
// loaded from.
void TCrossTestDlg::GrfItem(TGrfFileRec& Rec)
{
    ++FCount;
    const TGrfIdt idt = Rec.Idt;
    const QString idtText = GrfIdtToStr(idt);
    bool headingShown = false;
    // No object is passed, because these tests decide whether the record can be loaded at all.
    TTestResultType result =
        RunTests({ttGrfRec}, nullptr, &Rec, [&idtText] { return idtText; }, headingShown, false);

    const IMapObjectPtr obj = CreateMapObjectByKind(idt.Kind);
    if (!obj) {
        ProgressError(idtText + QStringLiteral(": neznámý druh objektu"));
        // The early returns report the item too, so the listener's count keeps pace with FCount.
        ItemDone(0);
        return;
    }
    QString log;
    if (!obj->LoadFromData(Rec, log)) {
        ProgressError(idtText + QStringLiteral(": ") + log);
        ItemDone(0);
        return;
    }
    // Layer type and table are set before the object tests and before the object's name is asked
    // for.
    obj->SetLayerType(ltGrf);
    if (const ILayerGRFPtr layer = GrfLayer())
        obj->SetTable(layer->ActiveTable());
    // Another view of the same object, not a copy: what the tests change through grf is what
    // ObjectReplace later writes through obj.
    const IGrfObjectPtr grf = std::dynamic_pointer_cast<IGrfObject>(obj);
    // The object tests run only on drawable kinds whose record passed. Thus a body just repaired
    // is written in this run, and its history, for instance, is examined only in a later one.
    if (result == trOk && idt.Kind >= 1 && idt.Kind <= 9 && grf) {
        const auto name = [&grf, &idtText]() -> QString {
            const ILayerGRFPtr layer = GrfLayer();
            const QString text = layer ? layer->ObjectName(grf) : QString();
            return text.isEmpty() ? idtText : text;
        };
        result = RunTests({ttGrf}, grf, &Rec, name, headingShown, false);
    }
    if (result > trOk) {
        if (SelectMode())
            FSelected->Insert(idt, 1);
        if (RepairMode()) {
            // Keep must follow the successful write. If the write fails, the short circuit skips
            // it, and the item's writes are taken back when this object goes out of scope.
            TMarkedSavePoint writes(DatabaseOf(FGrfFile), Map ? Map->GetArchive() : nullptr);
            switch (result) {
            case trList:
                // Nothing is written for a listed item, so there is nothing to keep.
                ++FErrorResultsCount[trList];
                break;
            case trRepair:
                if (FGrfFile->ObjectReplace(obj, true) && writes.Keep())
                    ++FErrorResultsCount[trRepair];
                else if (!RepairsLost(FGrfFile, FStopped))
                    ProgressError(QStringLiteral("objekt nelze přepsat!"));
                break;
            case trDelete:
                if (FGrfFile->ObjectDelete(idt) && writes.Keep())
                    ++FErrorResultsCount[trDelete];
                else if (!RepairsLost(FGrfFile, FStopped))
                    ProgressError(QStringLiteral("objekt nelze smazat!"));
                break;
            case trOk:
                break;
            }
        }
    }
    ItemDone(0);
}

// ---------------------------------------------------------------- page 1

void TCrossTestDlg::RunDbPage()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const int count = app ? app->GetDatabaseCount() : 0;
    ProgressInit(pmProgress, count, QStringLiteral("Databázový test"), AbortQuestion);
    // Closes the inner progress level on every way out, including the return for a missing column.
    const TProgressDoneGuard done;
    for (int i = 0; i < count && !FStopped; ++i) {
        const TGrfAppDatabaseRec rec = app->GetDatabaseRec(i);
        // Without a level list no level exists: every database is skipped.
        if (!FLevels || !FLevels->GetLevelExists(rec.LevelNumber))
            continue;
        const uint16_t level = rec.LevelNumber;
        // Set together with FDbFile below, so that a test asking for this level's database finds
        // the one already open.
        FDbFileLevel = level;
        // The reader drives the loop, while FDbFile, asked for separately below, decodes the rows
        // and writes the repairs.
        const IDbFilePtr reader = app->PrimaryActiveDatabase(level, false, false);
        if (!reader) {
            const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
            ProgressError(QStringLiteral("Databáze k vrstvě ") + FLevels->GetLevelName(level) +
                          QStringLiteral(" nelze otevřít - ") + (ida ? ida->GetLastErrorText() : QString()));
            continue;
        }
        ProgressMessage(QStringLiteral("<b>Test databáze k vrstvě ") +
                        FLevels->GetLevelShortName(level, QString(), false) + QStringLiteral("</b>"));
        FDbFile = app->PrimaryActiveDatabase(level, false, false);
        FWizard = app->GetDatabaseRec(app->GetPrimaryDatabaseIndex(level)).WizardDef;
        const IidaDataSourcePtr source = reader->GetDataSource();
        // Every column of the definition must be present before the first record is tested. One
        // missing column stops the whole run, not just this database, and FStopped then suppresses
        // the summary.
        for (const TWizardField& column : FWizard)
            if (!source || source->FieldIndex(column.Name) < 0) {
                MessageError(QStringLiteral("Položka ") + column.Name + QStringLiteral(" nenalezena v databázi ") +
                             reader->GetTableName());
                FStopped = true;
                return;
            }
        const QString table = reader->GetTableName();
        TReadResult result = lrOK;
        const auto item = [this](void* Row) { DbItem(Row); };
        // Made anew for each database and dropped at the end of its pass, also when an exception
        // ends it.
        FObjectsAhead = std::make_shared<TGrfObjectsAhead>(FGrfFile);
        const TScopeEnd ahead([this] { FObjectsAhead.reset(); });
        if (AllObjectsRad->isChecked())
            result = reader->ReadRecords(pmProgress, table, QString(), true, rdForward, item);
        else
            result = reader->ReadRecordsSel(pmProgress, table, layer->SelectFile(),
                                            QStringLiteral("Level=") + QString::number(level), true, item);
        if (result == lrAbort) {
            // When the store gave up the transaction, the read also ends with lrAbort, and the
            // message about the user would be false.
            if (!FStopped)
                ProgressWarning(QStringLiteral("Přerušeno uživatelem"));
            break;
        }
        if (result == lrError)
            ProgressError(QStringLiteral("Neznámá chyba testovacího cyklu"));
        ProgressMessage(QStringLiteral(" "));
        ProgressIncrement(1);
        // Catches an interrupt that arrives between two databases, when no read is running to
        // report it.
        if (ProgressInterrupted())
            break;
    }
    ProgressMessage(QStringLiteral(" "));
    ProgressMessage(QStringLiteral("Testováno ") + Grouped(FCount) + QStringLiteral(" záznamů"));
}

// Tests one database row together with its graphic object. The tests may alter both in memory;
// afterwards the code works out which of them changed and writes just that.
void TCrossTestDlg::DbItem(void* Rec)
{
    ++FCount;
    const TGrfIdt idt = FDbFile->RowIdt(Rec);
    // The record as read, for the repair's write: the row is not read again.
    const IidaDataSourcePtr source = FDbFile->GetDataSource();
    // Filled only in repair mode. The tests change the row in place, so Rewrite needs this copy to
    // know the former contents.
    TidaRecordBuffer stored(source);
    if (RepairMode())
        source->RecordCopy(Rec, stored.Data(), true);
    const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(
        FObjectsAhead ? FObjectsAhead->Read(idt) : FGrfFile->ObjectRead(idt));
    // Taken before the tests run, as the standard against which a change of the object is
    // recognised.
    const IMapObjectPtr before = obj ? obj->Duplicate() : nullptr;
    if (obj) {
        obj->SetLayerType(ltGrf);
        if (const ILayerGRFPtr layer = GrfLayer())
            obj->SetTable(layer->ActiveTable());
    }
    // Uses the identifier when the row has no object or the object has no name.
    const auto heading = [&obj, &idt]() -> QString {
        const ILayerGRFPtr layer = GrfLayer();
        const QString name = obj && layer ? layer->ObjectName(obj) : QString();
        return name.isEmpty() ? GrfIdtToStr(idt) : name;
    };
    bool headingShown = false;
    const TTestResultType result = RunTests({ttDb}, obj, Rec, heading, headingShown, true);
    if (result > trOk) {
        if (SelectMode())
            FSelected->Insert(idt, 1);
        // When there is no object, the second condition is already true and the copy, null as
        // well, is not touched.
        if (RepairMode() && result == trRepair && (!obj || obj->SameObject(*before))) {
            // The record is the item's one write, whole by itself: no save
            // point around it. Its archive entry is made only once it is written.
            if (FDbFile->Rewrite(stored.Data(), Rec))
                ++FErrorResultsCount[trRepair];
            else if (!RepairsLost(FGrfFile, FStopped))
                ProgressError(QStringLiteral("záznam nejde přepsat!"));
        } else if (RepairMode()) {
            // Reached for listing, for deletion and for a repair that changed the object; in that
            // last case obj cannot be null, as the branch above has taken such items.
            TMarkedSavePoint writes(DatabaseOf(FGrfFile), Map ? Map->GetArchive() : nullptr);
            switch (result) {
            case trList:
                ++FErrorResultsCount[trList];
                break;
            case trRepair:
                // The record is written first and the object second, and Keep is called only after
                // both. If the object fails, the record already written is taken back as well.
                if (!FDbFile->Rewrite(stored.Data(), Rec)) {
                    if (!RepairsLost(FGrfFile, FStopped))
                        ProgressError(QStringLiteral("záznam nejde přepsat!"));
                } else if (FGrfFile->ObjectReplace(obj, true) && writes.Keep()) {
                    ++FErrorResultsCount[trRepair];
                } else if (!RepairsLost(FGrfFile, FStopped)) {
                    // The record goes back with the object: they never disagree.
                    ProgressError(QStringLiteral("grafický objekt nelze přepsat!"));
                }
                break;
            case trDelete:
                // Deletes the database record only; the graphic object is not touched here.
                if (FDbFile->Delete(idt) && writes.Keep())
                    ++FErrorResultsCount[trDelete];
                else if (!RepairsLost(FGrfFile, FStopped))
                    ProgressError(QStringLiteral("záznam nelze smazat!"));
                break;
            case trOk:
                break;
            }
            // The object written or taken back is read anew.
            if (FObjectsAhead)
                FObjectsAhead->Forget();
        }
    }
    ItemDone(1);
}

// ---------------------------------------------------------------- page 2

void TCrossTestDlg::RunDocPage()
{
    // Opens the documentation files beside the graphic file, gathers the links to be tested and
    // then works through them in a second loop of known length.
    const ILayerGRFPtr layer = GrfLayer();
    const QString session = FGrfFile->GetSessionName();
    const QString database = FGrfFile->GetDatabaseName();
    const QString table = FGrfFile->GetTableName();
    // The documentation shares the graphic table's name: for a table called Plan it is Plan_Doc.
    const QString docTable = table + QStringLiteral("_Doc");
    const QString password = FGrfFile->GetPassword();
    TIdaError error;
    FDocSiteFile = TDocumentSiteFile::Open(session, database, docTable, password, true, error);
    if (!FDocSiteFile) {
        ProgressError(QStringLiteral("Soubor dokumentace nelze otevřít - ") + IdaErrorToStr(error));
        return;
    }
    // Opened twice: this one serves the repairs in DocItem, the one opened below is for visiting
    // the links.
    FDocLinkFile = TDocumentLinkFile::Open(session, database, docTable, password, true, error);
    if (!FDocLinkFile) {
        ProgressError(QStringLiteral("Soubor vazeb dokumentace nelze otevřít - ") + IdaErrorToStr(error));
        return;
    }
    // Read once, before any repair, so it shows the links as they stood at the start of the page.
    FDocLinks = FDocLinkFile->ReadLinkTable();
    const IDocumentLinkFilePtr links = TDocumentLinkFile::Open(session, database, docTable, password, false, error);
    FCount = 0;
    TReadResult result = lrOK;
    // The visit collects the links first: repairs rewrite the table it reads.
    TDocumentLinkRecs visited;
    // Stores a copy of each link, so the list stays valid after the visit has moved on or ended.
    const auto collect = [&visited](const TDocumentLinkRec& Link) { visited << Link; };
    if (!links) {
        result = lrError;
    } else if (AllObjectsRad->isChecked()) {
        result = links->ForLinks(pmProgress, QStringLiteral("Test vazeb všech objektů ze souboru ") + table, collect);
    } else {
        const ISelectFilePtr selection = layer ? layer->SelectFile() : nullptr;
        // With no selection the table name is empty; the tests themselves are the same as for all
        // objects.
        result = links->ForLinksSel(pmProgress, QStringLiteral("Test vazeb vybraných objektů ze souboru ") + table,
                                    selection ? selection->GetTableName() : QString(), collect);
    }
    if (result != lrError) {
        ProgressInit(pmProgress, int(visited.size()), QStringLiteral("Test vazeb dokumentace"), AbortQuestion);
        const TProgressDoneGuard done;
        for (const TDocumentLinkRec& link : visited) {
            // This loop runs over a list in memory, so breaking off the read does not end it; the
            // flag does. It is checked before the interrupt, so a lost transaction is not reported
            // as the user's doing.
            if (FStopped)
                break;
            if (ProgressInterrupted()) {
                result = lrAbort;
                break;
            }
            DocItem(link);
            ProgressIncrement(1);
        }
    }
    if (result == lrAbort)
        ProgressWarning(QStringLiteral("Přerušeno uživatelem"));
    else if (result == lrError)
        ProgressError(QStringLiteral("Neznámá chyba testovacího cyklu"));
    ProgressMessage(QStringLiteral(" "));
    ProgressMessage(QStringLiteral("Testováno ") + Grouped(FCount) + QStringLiteral(" vazeb"));
}

// Works with two copies of the link: one keeps the stored state, the other is handed to the tests
// to be corrected.
void TCrossTestDlg::DocItem(const TDocumentLinkRec& Link)
{
    ++FCount;
    const TDocumentLinkRec copy = Link;
    TDocumentLinkRec link = Link;
    const auto heading = [&copy]() -> QString {
        const QString number = QString::number(copy.Doc.Id);
        // Document 15 without a site is shown as 15, and with the site A as A:15.
        const QString doc =
            copy.Doc.Site.isEmpty() ? number : QString(copy.Doc.Site + QLatin1Char(':') + number);
        return QStringLiteral("Vazba ") + GrfIdtToStr(copy.Idt) + QStringLiteral(" x ") + doc;
    };
    bool headingShown = false;
    // The link travels through the untyped record pointer, and there is no object, so tests of
    // this type must expect a null one.
    const TTestResultType result = RunTests({ttDoc}, nullptr, &link, heading, headingShown, true);
    if (result > trOk) {
        if (SelectMode())
            FSelected->Insert(copy.Idt, 1);
        if (RepairMode()) {
            TMarkedSavePoint writes(DatabaseOf(FGrfFile), Map ? Map->GetArchive() : nullptr);
            switch (result) {
            case trList:
                ++FErrorResultsCount[trList];
                break;
            case trRepair:
                // The untouched copy finds the stored link and the tested one supplies the new
                // document. Only the document is rewritten: a change a test made to the link's
                // object identifier would not be stored.
                if (FDocLinkFile->EditLink(copy.Idt, copy.Doc, link.Doc) && writes.Keep())
                    ++FErrorResultsCount[trRepair];
                else if (!RepairsLost(FGrfFile, FStopped))
                    ProgressError(QStringLiteral("chyba při přepisu záznamu vazby!"));
                break;
            case trDelete:
                // Uses the stored identity as well, so a test that altered the link before asking
                // for its deletion still hits the right row.
                if (FDocLinkFile->DeleteLink(copy.Idt, copy.Doc) && writes.Keep())
                    ++FErrorResultsCount[trDelete];
                else if (!RepairsLost(FGrfFile, FStopped))
                    ProgressError(QStringLiteral("chyba při mazání záznamu vazby!"));
                break;
            case trOk:
                break;
            }
        }
    }
    ItemDone(2);
}
