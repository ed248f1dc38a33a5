// The run of the bulk update: every record of every level with a changed
// row, the changed fields copied in, written back with its object.
//
// The level databases and the graphic file are tables of one database, so
// the run is one transaction of it inside one archive step. Each record has
// a save point and an archive mark: its write, its object's replacement and
// their archive entries stand or fall together, so the map never shows a
// value that was not stored and no record is stored without its object.
// The transaction commits when the run ends, an interrupt included; a
// process killed during the run leaves the store as it was before.
#include "kernel/tools/DbUpdateDlg.h"
#include "kernel/tools/GrfObjectsAhead.h"
#include "kernel/tools/MarkedSavePoint.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"

#include <QScopeGuard>

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
const QString MsgNothingWritten =
    QStringLiteral("<B>Aktualizace se nezdařila, nebyl zapsán žádný záznam!</B><BR>Záznamů, které se nepodařilo "
                   "zapsat: <I>%d</I><BR>Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");

IidaDatabasePtr RunDatabase(const IGrfFilePtr& File)
{
    const IidaTablePtr table = File ? std::dynamic_pointer_cast<IidaTable>(File->GetDataSource()) : nullptr;
    return table ? table->GetDatabase() : nullptr;
}

} // namespace

void TDbUpdateDlg::StartBtnClick()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (!layer || !app || !FGrfFile)
        return;
    const QString database = layer->ActiveDatabaseName();
    const IidaDatabasePtr db = RunDatabase(FGrfFile);
    TWriteTransaction transaction(db);
    if (!transaction.Started()) {
        MessageError(QStringLiteral("Aktualizaci nelze zahájit, databáze ") + database +
                     QStringLiteral(" nepřijímá zápis - ") + (db ? db->GetLastErrorText() : QString()));
        return;
    }

    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (archive) {
        const ISysAdminMgrPtr admin = Map->GetSysAdmin();
        const IAscPtr asc = Map->GetAsc();
        archive->MemoryBegin(UndoCaption, {database}, admin ? admin->ActiveUser() : 0, asc ? asc->ServerTime() : 0);
    }
    struct TArchiveEnd
    {
        IArchiveMgrPtr Archive;
        ~TArchiveEnd()
        {
            if (Archive)
                Archive->MemoryEnd();
        }
    };
    ProgressInit(pmProgress, FDbCount, QStringLiteral("Aktualizace záznamů"), AbortQuestion);
    // The editors stay as they are while the run goes on.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !FRunComponents.contains(w->objectName()))
            FRunComponents.insert(w->objectName(), w);
    const auto forget = qScopeGuard([this] { FRunComponents.clear(); });
    {
        // The archive's step is closed before the transaction commits, so
        // that its action is stored with the records it undoes.
        const TArchiveEnd archiveEnd{archive};
        const TProgressDoneGuard done;
        const ISelectFilePtr selection = layer->SelectFile();
        const bool selected = selection && selection->Count() > 0;
        FStopped = false;
        FRecordsDone = 0;
        FRecordsWritten = 0;
        FFailures.Clear();
        for (int i = 0; i < int(FNodes.size()) && !FStopped; ++i) {
            LNode = i;
            TDbUpdateNodeData& node = FNodes[size_t(i)];
            if (node.Database && node.Page && LevelChanged(node.Level)) {
                if (const IDbFilePtr current = app->PrimaryActiveDatabase(node.Level, false, true))
                    node.Database = current;
                // Records are written through a table of their own: a write
                // through the reading one moves its cursor, and the next block
                // would begin with the record just written once more.
                FWriteDb = app->PrimaryActiveDatabase(node.Level, false, true);
                if (!FWriteDb || FWriteDb == node.Database)
                    FWriteDb = node.Database;
                const QString caption = QString::number(node.Level) + QLatin1Char(' ') + node.LevelName;
                const auto update = [this](void* Rec) {
                    if (FStopped)
                        return;
                    UpdateRecord(Rec);
                    ++FRecordsDone;
                    if (OnRecordDone)
                        OnRecordDone(FRecordsDone);
                    if (ProgressInterrupted())
                        FStopped = true;
                };
                TReadResult result = lrOK;
                FObjectsAhead = std::make_shared<TGrfObjectsAhead>(FGrfFile);
                const auto dropAhead = qScopeGuard([this] { FObjectsAhead.reset(); });
                if (selected)
                    result = node.Database->ReadRecordsSel(pmProgress, caption, selection,
                                                           QString(),
                                                           true, update);
                else
                    result = node.Database->ReadRecords(pmProgress, caption, QString(), true, rdForward, update);
                if (result == lrAbort)
                    FStopped = true;
                FWriteDb.reset();
            }
            ProgressIncrement(1);
            if (ProgressInterrupted())
                FStopped = true;
        }
        LNode = -1;
    }
    if (!transaction.Commit()) {
        MessageError(QStringLiteral("Změny nelze uložit - ") + (db ? db->GetLastErrorText() : QString()));
        return;
    }
    // Records to change whose every write failed: the run changed nothing.
    if (FFailures.NothingWritten(FStopped ? lrAbort : lrOK, FRecordsWritten))
        MessageError(FFailures.Message(FGrfFile->GetTableName(), MsgNothingWritten));
}

void TDbUpdateDlg::UpdateRecord(void* Rec)
{
    if (LNode < 0)
        return;
    TDbUpdateNodeData& node = FNodes[size_t(LNode)];
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (!app || !node.Database)
        return;
    // The record as read (with its blobs), the old state of its write: the
    // row is not read again by its key.
    const IidaDataSourcePtr source = node.Database->GetDataSource();
    TidaRecordBuffer stored(source);
    source->RecordCopy(Rec, stored.Data(), true);
    if (!RecordFromEditors(Rec, node.Level, node.Database, node.DatabaseIndex))
        return;
    const TGrfIdt idt = node.Database->RowIdt(Rec);
    const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(
        FObjectsAhead ? FObjectsAhead->Read(idt) : FGrfFile->ObjectRead(idt));
    if (!obj) {
        ProgressWarning(GrfIdtToStr(idt) + QStringLiteral(" grafický objekt nenalezen!"));
        return;
    }
    QString log;
    if (!app->AcceptObject(dbaDbEdit, *obj, log)) {
        ProgressWarning(log);
        return;
    }
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    if (const std::shared_ptr<ILockMgr> locks = tools ? tools->GetLock() : nullptr)
        if (!locks->Unlocked(layer->ActiveDatabaseName(), layer->ActiveTableName(), idt, layer->IgnoreOwnLock())) {
            ProgressWarning(layer->ObjectName(obj) + QLatin1Char(' ') + locks->LastMsg());
            return;
        }
    TMarkedSavePoint save(RunDatabase(FGrfFile), Map ? Map->GetArchive() : nullptr);
    const IDbFilePtr writer = FWriteDb ? FWriteDb : node.Database;
    if (!writer->Rewrite(stored.Data(), Rec)) {
        // The object keeps what the stored record says.
        FFailures.Report(layer->ObjectName(obj) + QStringLiteral(" chyba při zápisu záznamu v souboru ") +
                             node.Database->GetTableName(),
                         writer->GetLastErrorStr());
        return;
    }
    // What the object shows of its record: its styles and labels where the
    // level takes them from the record. The object is written again only
    // when the new record changes one of them.
    bool shown = false;
    const TGrfAppLevelRec level = app->GetLevel(obj->GetIdt().Level);
    if (!level.AllowEditAttributes)
        for (int t = 0; t < app->GetStyleThemeCount(); ++t) {
            const int32_t theme = app->GetStyleThemeRec(t).Number;
            const QString style = app->StyleFromDb(idt, theme, Rec);
            if (obj->GetStyle(theme) != style) {
                obj->SetStyle(theme, style);
                shown = true;
            }
        }
    if (!level.AllowEditLabelText)
        for (int t = 0; t < app->GetLabelThemeCount(); ++t) {
            const int32_t theme = app->GetLabelThemeRec(t).Number;
            const QString label = app->LabelFromDb(idt, theme, Rec);
            if (obj->GetLabelText(theme) != label) {
                obj->SetLabelText(theme, label);
                shown = true;
            }
        }
    // A record whose object cannot follow goes back with it.
    const bool kept = (!shown || FGrfFile->ObjectReplace(obj, true)) && save.Keep();
    // The object written or taken back is read anew.
    if ((shown || !kept) && FObjectsAhead)
        FObjectsAhead->Forget();
    if (kept)
        ++FRecordsWritten;
    else
        FFailures.Report(layer->ObjectName(obj) + QStringLiteral(" grafický objekt nelze přepsat!"),
                         FGrfFile->GetLastErrorStr());
}
