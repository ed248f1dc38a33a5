// The edit operations of the graphic-file layer that remove the objects in
// hand or put them on the clipboard, and the frame that every edit operation
// of the layer shares:
//   ask the application (PrepareAction) - hold the work file with its links -
//   archive step (MemoryBegin) - application bracket (BeginAction) - per
//   object: AcceptObject, lock test, DbAdmin, the writes - EndAction -
//   MemoryEnd - release the held files, redraw the selection.
// TEditOperation closes the bracket, the archive step and the held files on
// every path, a throw included, and forgets the cached object name, which an
// edit may have made wrong.
//
// Each object's writes (the application's record through DbAdmin, the
// document and reminder links, the graphic file) run in one transaction of
// the work database, which the work file and its link tables are opened
// through; a failed step rolls them all back, so that an object is never
// left without its record or links. Delete runs these steps as save points
// of groups that commit many objects at once (TStepGroup).
//
// Messages are mark-up: names, the lock manager's and the application's
// texts are escaped before they are joined. Main thread only.
#include "kernel/layers/grf/LayerGrfEditFrame.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/LayerGrfCfg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <mutex>
#include <optional>

namespace {

std::mutex ReminderOpenLock;
TLinkReminderOpenProc InstalledReminderOpen;

QString Html(const QString& Text)
{
    return Text.toHtmlEscaped();
}

IMapWindowsPtr MapWindows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

void RedrawSelectAll()
{
    if (const IMapWindowsPtr windows = MapWindows())
        windows->RedrawSelect();
}

} // namespace

void RunClosingStep(const std::function<void()>& Step)
{
    // A closing step that fails is logged: the others must still run.
    try {
        Step();
    } catch (const Exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TLayerGRF: ") + e.Message());
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TLayerGRF: ") + QString::fromUtf8(e.what()));
    }
}

ILockMgrPtr TLayerGRF::LockMgr()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

void TLayerGRF::WarningText(const QString& Text)
{
    // The text is the application's: shown as it is, never as a format.
    MessageWarningFmt(QStringLiteral("%s"), {Html(Text)});
}

bool TLayerGRF::ActionPrepared(TDBAction Action)
{
    QString logText;
    if (FAppInterface->PrepareAction(Action, logText))
        return true;
    WarningText(logText);
    return false;
}

bool TLayerGRF::ObjectAccepted(TDBAction Action, IGrfObject& Obj)
{
    QString logText;
    if (FAppInterface->AcceptObject(Action, Obj, logText))
        return true;
    ProgressWarning(Html(logText));
    return false;
}

TLinkReminderOpenProc SetLinkReminderOpen(TLinkReminderOpenProc Proc)
{
    std::lock_guard guard(ReminderOpenLock);
    std::swap(InstalledReminderOpen, Proc);
    return Proc;
}

TEditOperation::TEditOperation(TLayerGRF& Layer, TDBAction Action, const QString& ArchiveCaption)
    : FLayer(Layer), FAction(Action)
{
    if (!ArchiveCaption.isEmpty()) {
        FArchive = Map ? Map->GetArchive() : nullptr;
        if (FArchive)
            FArchive->MemoryBegin(ArchiveCaption, {Layer.WorkDatabaseName()}, 0, 0);
    }
    Layer.App()->BeginAction(Action);
}

TEditOperation::~TEditOperation()
{
    RunClosingStep([this] { FLayer.App()->EndAction(FAction); });
    if (FArchive)
        RunClosingStep([this] { FArchive->MemoryEnd(); });
    FLayer.FNameCached = false;
}

void TEditOperation::MarkArchive()
{
    if (IArchiveMarks* marks = FArchive ? TStepGroup::Marks() : nullptr)
        marks->MemoryMark();
}

void TEditOperation::ArchiveBackToMark()
{
    if (IArchiveMarks* marks = FArchive ? TStepGroup::Marks() : nullptr)
        marks->MemoryBackToMark();
}

TStepGroup::TStepGroup(const IidaDatabasePtr& Db, TDone Done) : FDb(Db), FDone(std::move(Done))
{
    Start();
}

TStepGroup::~TStepGroup()
{
    RunClosingStep([this] { End(); });
}

IArchiveMarks* TStepGroup::Marks()
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    return dynamic_cast<IArchiveMarks*>(archive.get());
}

void TStepGroup::Start()
{
    // Without a transaction of the group each step commits its own, as a
    // lone step does.
    FOpen = FDb && FDb->TransactionStart(false);
    // A database that refused the group's transaction (busy with another
    // writer) is not asked again before every step: the steps ask themselves.
    FAlone = !FOpen;
    FSteps = 0;
    FClock.start();
    if (FOpen)
        if (IArchiveMarks* marks = Marks())
            marks->MemoryMark();
}

void TStepGroup::Next()
{
    if (FOpen && (FSteps >= FGroupSteps || FClock.elapsed() >= GroupMillis))
        End();
    if (!FOpen && !FAlone)
        Start();
    ++FSteps;
}

void TStepGroup::Written(const IGrfObjectPtr& Obj)
{
    if (FOpen)
        FWritten.append(Obj);
    else if (FDone)
        FDone(true, {Obj});
}

bool TStepGroup::End()
{
    if (!FOpen)
        return true;
    FOpen = false;
    bool committed = FDb->TransactionCommit();
    const QList<IGrfObjectPtr> written = std::exchange(FWritten, {});
    if (!committed) {
        const QString cause = FDb->GetLastErrorText();
        FDb->TransactionRollback();
        // The archive must not offer to undo what did not last.
        if (IArchiveMarks* marks = Marks())
            marks->MemoryBackToMark();
        // Said once with its cause, before the objects it kept as they were.
        if (!written.isEmpty())
            ProgressError(QStringLiteral("<B>Zápis do databáze se nezdařil") +
                          (cause.isEmpty() ? QString() : QStringLiteral(" (") + Html(cause) + u')') +
                          QStringLiteral(".</B><BR>Nic z této změny nebylo uloženo, objekty zůstávají, jak byly "
                                         "uloženy dříve (počet: ") +
                          QString::number(written.size()) + QStringLiteral(")."));
    }
    if (FDone && !written.isEmpty())
        FDone(committed, written);
    return committed;
}

// --- names ------------------------------------------------------------------

QString TLayerGRF::ObjectName(const IMapObjectPtr& MapObject)
{
    return FAppInterface && MapObject ? FAppInterface->ObjectName(MapObject) : QString();
}

QString TLayerGRF::ObjectNameFictive(const TGrfIdt& aIdt)
{
    return FAppInterface ? FAppInterface->ObjectNameFictive(aIdt) : QString();
}

QString TLayerGRF::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    // Letter case of the table matters not (ASCII only, as table names are).
    if (FNameCached && aIdt == FLastIdtToName && TableName.compare(FLastTableToName, Qt::CaseInsensitive) == 0)
        return FLastName;
    FLastTableToName = TableName;
    FLastIdtToName = aIdt;
    FNameCached = true;
    ILayerGrfFiles* files = Files();
    const IGrfFilePtr cache = files ? files->GetFileReadCache(files->GetFileIndex(TableName)) : nullptr;
    if (cache && cache->ObjectExists(aIdt)) {
        QString logText;
        const IMapObjectPtr obj = cache->ObjectRead(aIdt, logText);
        FLastName = obj ? ObjectName(obj) : logText;
    } else
        FLastName = ObjectNameFictive(aIdt);
    return FLastName;
}

// --- held files -------------------------------------------------------------

IDocumentLinkFilePtr TLayerGRF::OpenWorkDocLinks()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString session = ida ? ida->GetDefaultSession() : QString();
    const QString table = WorkTableName() + QStringLiteral("_Doc");
    TIdaError error;
    // A file without documents has no link table: nothing to show then.
    IDocumentLinkFilePtr links =
        TDocumentLinkFile::Open(session, WorkDatabaseName(), table, WorkPassword(), false, error);
    if (!links && error.Number != idaTblUnknown)
        MessageOpenError(QStringLiteral("soubor dokumentace"), WorkDatabaseName(), table, error);
    return links;
}

ILinkReminderFilePtr TLayerGRF::OpenWorkLinkReminders()
{
    TLinkReminderOpenProc open;
    {
        std::lock_guard guard(ReminderOpenLock);
        open = InstalledReminderOpen;
    }
    if (!open)
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString table = WorkTableName() + QStringLiteral("_LREM");
    TIdaError error;
    ILinkReminderFilePtr links =
        open(ida ? ida->GetDefaultSession() : QString(), WorkDatabaseName(), table, WorkPassword(), error);
    if (!links && error.Number != idaTblUnknown)
        MessageOpenError(QStringLiteral("soubor vazby připomínek objektu "), WorkDatabaseName(), table, error);
    return links;
}

bool TLayerGRF::HoldWorkFile(bool WithReminders)
{
    TranGrf = WorkFile(true);
    if (!TranGrf)
        return false;
    TranDb = WorkDatabase();
    TranDoc = OpenWorkDocLinks();
    TranLRem = WithReminders ? OpenWorkLinkReminders() : nullptr;
    return true;
}

void TLayerGRF::ReleaseHeld()
{
    if (TranGrf)
        TranGrf->Close();
    TranGrf.reset();
    TranDoc.reset();
    TranLRem.reset();
    TranDb.reset();
}

bool TLayerGRF::IgnoreOwnLock()
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    return cfg && cfg->GetIgnoreOwnLock();
}

QString TLayerGRF::FilePassword(const QString& TableName)
{
    const ILayerGrfFiles* files = Files();
    return files ? files->FilePassword(TableName) : QString();
}

IGrfFileCfgPtr TLayerGRF::FileCfg(const QString& TableName)
{
    const ILayerGrfFiles* files = Files();
    const int index = files ? files->GetFileIndex(TableName) : -1;
    return index >= 0 ? files->GetFileCfg(index) : nullptr;
}

bool TLayerGRF::ObjectUnlocked(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                               const QString& Name, bool IgnoreOwnLock, QString& Msg)
{
    return ObjectUnlocked(DatabaseName, TableName, Idt, [&Name] { return Name; }, IgnoreOwnLock, Msg);
}

bool TLayerGRF::ObjectUnlocked(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                               const std::function<QString()>& Name, bool IgnoreOwnLock, QString& Msg)
{
    const ILockMgrPtr locks = LockMgr();
    if (!locks || locks->Unlocked(DatabaseName, TableName, Idt, IgnoreOwnLock))
        return true;
    Msg = Html(Name()) + QLatin1Char(' ') + Html(locks->LastMsg());
    return false;
}

void TLayerGRF::DrawObject(const IGrfObjectPtr& GrfObj, TDrawMode Mode, bool Refresh)
{
    const IMapWindowsPtr windows = MapWindows();
    if (!windows || !GrfObj)
        return;
    const TObjectCanvas canvas = Mode == dmErase ? ocErase : Mode == dmNormal ? ocIdentifiable : ocPlain;
    const ILayerConfigPtr cfg = Cfg();
    const TLayerRenderQuality quality = cfg ? cfg->GetRenderQuality() : lrqCommon;
    for (int id = 0; id < WinIDCount; ++id)
        if (const IMapWindowPtr window = windows->GetWindow(TWinID(id)))
            window->DrawObject([GrfObj, Mode](IMapCanvas& MC) { GrfObj->Draw(MC, Mode); }, canvas, quality, Refresh);
}

bool TLayerGRF::AnyAppPasteLevel(const IMapObjects& Objects)
{
    for (int i = 0; i < Objects.GetCount(); ++i) {
        const IMapObjectPtr obj = Objects.GetObject(i);
        if (!obj || obj->GetLevel() == 0)
            continue;
        if (FAppInterface->GetLevel(obj->GetLevel()).PermitActions.Contains(dbaAppPaste))
            return true;
    }
    return false;
}

void TLayerGRF::ListToClipboard(const IMapObjects& Objects)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    auto* mime = new QMimeData;
    Objects.CopyToClipBoard(*mime);
    // The marker carries nothing: its presence is what the paste asks.
    if (AnyAppPasteLevel(Objects))
        mime->setData(ClipFormat(), QByteArray());
    QGuiApplication::clipboard()->setMimeData(mime);
}

// --- delete -----------------------------------------------------------------

bool TLayerGRF::DeleteWorkObject(const IGrfObjectPtr& GrfObj, QString& LogText, TStepGroup* Group)
{
    // The name is asked for only when a message or the document links need
    // it; it is always the object's name from before its step, as the
    // application's record then was.
    std::optional<QString> named;
    const auto name = [&]() -> const QString& {
        if (!named)
            named = ObjectName(GrfObj);
        return *named;
    };
    if (!TranGrf) {
        ProgressError(Html(name()) + QStringLiteral(" není k dispozici grafický soubor"));
        ProgressInterrupt();
        return false;
    }
    if (!FAppInterface->AcceptObject(dbaDelete, *GrfObj, LogText)) {
        ProgressWarning(Html(LogText));
        return false;
    }
    const TGrfIdt idt = GrfObj->GetIdt();
    if (FAppInterface->GetDeleteSkipUnexistsObjects() && !TranGrf->ObjectExists(idt))
        return false;
    QString msg;
    if (!ObjectUnlocked(TranGrf->GetDatabaseName(), TranGrf->GetTableName(), idt, name, IgnoreOwnLock(), msg)) {
        ProgressWarning(msg);
        return false;
    }
    // The document links are deleted under the object's name as their
    // progress caption: named before the application's step changes anything.
    if (TranDoc)
        name();
    bool deleted = false;
    {
        TWriteTransaction transaction(TranDb);
        IGrfObjectPtr duplicate = std::dynamic_pointer_cast<IGrfObject>(GrfObj->Duplicate());
        if (!FAppInterface->DbAdmin(dbaDelete, duplicate, LogText)) {
            ProgressWarning(Html(LogText));
            return false;
        }
        if (TranDoc) {
            switch (TranDoc->Delete(idt, pmProgress, name())) {
            case lrAbort:
                ProgressInterrupt();
                return false;
            case lrError:
                ProgressError(Html(name()) + QStringLiteral(" chyba při mazání dokumentace!"));
                return false;
            case lrOK:
                break;
            }
        }
        if (TranLRem)
            TranLRem->RecordsDelete(idt);
        deleted = TranGrf->ObjectDelete(idt) && (!transaction.Started() || transaction.Commit());
    }
    // A failed step is rolled back by now: the name is read as it was before.
    if (!deleted) {
        ProgressError(Html(name()) + QStringLiteral(" se napodařilo smazat!"));
        return false;
    }
    if (Group)
        Group->Written(GrfObj);
    else
        DrawObject(GrfObj, dmErase, false);
    return true;
}

void TLayerGRF::Delete()
{
    QString logText;
    if (!ActionPrepared(dbaDelete))
        return;
    const int count = WorkCount();
    QString name;
    if (count == 1) {
        name = ObjectName(WorkTableName(), WorkFirstIdt());
        QString msg;
        if (!ObjectUnlocked(WorkDatabaseName(), WorkTableName(), WorkFirstIdt(), name, IgnoreOwnLock(), msg)) {
            MessageWarningFmt(QStringLiteral("%s"), {msg});
            return;
        }
    }
    int outside = 0;
    if (const IMapWindowsPtr windows = MapWindows())
        if (const IMapWindowPtr active = windows->GetActiveWindow())
            if (const IMapProjectionPtr pr = active->GetProjection())
                outside = WorkOutOfBounds(pr->BoundingRect());
    QString question;
    if (count == 1)
        question = QStringLiteral("Vymazat objekt ") + Html(name) +
                   (outside > 0 ? QStringLiteral("<br>nalézající se mimo mapový výřez") : QString()) +
                   QLatin1Char('?');
    else
        question = QStringLiteral("Vymazat vybrané objekty (") + FloatToStrGrouped(3, false, count) +
                   QStringLiteral(") ") +
                   (outside > 0 ? QStringLiteral("<br>z toho ") + FloatToStrGrouped(3, false, outside) +
                                      QStringLiteral(" mimo mapový výřez")
                                : QString()) +
                   QLatin1Char('?');
    if (!MessageQuestion(question))
        return;
    if (!HoldWorkFile(true))
        return;
    {
        const auto release = qScopeGuard([this] {
            ReleaseHeld();
            WorkClear();
            RedrawSelectAll();
        });
        TEditOperation operation(*this, dbaDelete, QStringLiteral("vymazat"));
        // Objects are erased from the windows once their deletion is stored;
        // those a failed commit kept are listed as failed deletions (in the
        // progress list while it runs, else in the log under the error below).
        bool unlisted = false;
        TStepGroup group(TranDb, [this, &unlisted](bool Committed, const QList<IGrfObjectPtr>& Objects) {
            for (const IGrfObjectPtr& obj : Objects)
                if (Committed)
                    DrawObject(obj, dmErase, false);
                else if (ProgressDepth() > 0)
                    ProgressError(Html(ObjectName(obj)) + QStringLiteral(" se napodařilo smazat!"));
                else {
                    WriteLogLine(mtErr, ObjectName(obj) + QStringLiteral(" se napodařilo smazat!"));
                    unlisted = true;
                }
        });
        int stepped = 0;
        TReadResult result = WorkObjects(
            pmProgress, QStringLiteral("Vymazat objekty"),
            [&](const IGrfObjectPtr& GrfObj) {
                group.Next();
                DeleteWorkObject(GrfObj, logText, &group);
                // The last object's group ends while the progress list is
                // still there to name what a failed commit kept.
                if (++stepped == count)
                    group.End();
            },
            false);
        group.End();
        if (unlisted)
            result = lrError;
        if (result == lrError)
            MessageError(QStringLiteral("Chyba při mazání objektů!"));
    }
}

bool TLayerGRF::DeleteOneObject(const IGrfObjectPtr& GrfObj)
{
    if (!GrfObj)
        return false;
    const IGrfFilePtr keptGrf = TranGrf;
    const IDocumentLinkFilePtr keptDoc = TranDoc;
    const ILinkReminderFilePtr keptLRem = TranLRem;
    const IidaDatabasePtr keptDb = TranDb;
    const auto restore = qScopeGuard([&] {
        if (TranGrf && TranGrf != keptGrf)
            TranGrf->Close();
        TranGrf = keptGrf;
        TranDoc = keptDoc;
        TranLRem = keptLRem;
        TranDb = keptDb;
    });
    if (!HoldWorkFile(true))
        return false;
    QString logText;
    const bool deleted = DeleteWorkObject(GrfObj, logText);
    if (deleted && FSelectFile)
        FSelectFile->Delete(GrfObj->GetIdt());
    return deleted;
}

// --- cut and copy -----------------------------------------------------------

void TLayerGRF::Cut()
{
    QString logText;
    if (!ActionPrepared(dbaCut))
        return;
    const int count = WorkCount();
    const QString question =
        count == 1 ? QStringLiteral("Vyjmout objekt ") + Html(ObjectName(WorkTableName(), WorkFirstIdt())) +
                         QStringLiteral(" a přesunout jej do schránky?")
                   : QStringLiteral("Vyjmout vybrané objekty a přesunout je do schránky (") + QString::number(count) +
                         QStringLiteral(")?");
    if (!ShowOptionalQuestion(QStringLiteral("Tvorba/editace\\Vyjmutí vybraných objektů"), question, false))
        return;
    if (!HoldWorkFile(false))
        return;
    const auto release = qScopeGuard([this] {
        ReleaseHeld();
        RedrawSelectAll();
    });
    TMapObjects clip;
    {
        TEditOperation operation(*this, dbaCut, QStringLiteral("vyjmout do schránky"));
        const QString database = WorkDatabaseName();
        const QString table = WorkTableName();
        const bool ignoreOwn = IgnoreOwnLock();
        const TReadResult result = WorkObjects(
            pmProgress, QStringLiteral("Vyjmutí objektů"),
            [&](const IGrfObjectPtr& GrfObj) {
                if (!ObjectAccepted(dbaCut, *GrfObj))
                    return;
                QString msg;
                if (!ObjectUnlocked(database, table, GrfObj->GetIdt(), [&] { return ObjectName(GrfObj); }, ignoreOwn,
                                    msg)) {
                    ProgressWarning(msg);
                    return;
                }
                TWriteTransaction transaction(TranDb);
                IGrfObjectPtr duplicate = std::dynamic_pointer_cast<IGrfObject>(GrfObj->Duplicate());
                if (!FAppInterface->DbAdmin(dbaCut, duplicate, logText)) {
                    ProgressWarning(Html(logText));
                    return;
                }
                const TGrfIdt idt = duplicate->GetIdt();
                bool deleted = TranGrf->ObjectDelete(idt);
                if (deleted && TranDoc) {
                    duplicate->SetAppData(QStringLiteral("Documents"), DocumentClipsToStr(TranDoc->ReadClips(idt)));
                    deleted = TranDoc->DeleteDocLinks(idt);
                }
                if (!deleted || (transaction.Started() && !transaction.Commit())) {
                    ProgressWarning(Html(ObjectName(duplicate)) + QStringLiteral(" se nepodařilo smazat!"));
                    return;
                }
                clip.Add(duplicate);
                DrawObject(duplicate, dmErase, false);
            },
            false);
        if (result == lrError)
            MessageError(QStringLiteral("Chyba v cyklu při vyjmutí objektů!"));
    }
    if (FSelectFile)
        FSelectFile->Clear();
    ListToClipboard(clip);
}

void TLayerGRF::Copy()
{
    QString logText;
    if (!ActionPrepared(dbaCopy))
        return;
    const IDocumentLinkFilePtr docs = OpenWorkDocLinks();
    TMapObjects clip;
    TReadResult result = lrOK;
    {
        TEditOperation operation(*this, dbaCopy, QString());
        result = WorkObjects(
            pmProgress, QStringLiteral("Kopírování objektů"),
            [&](const IGrfObjectPtr& GrfObj) {
                if (!ObjectAccepted(dbaCopy, *GrfObj))
                    return;
                IGrfObjectPtr obj = GrfObj;
                if (!FAppInterface->DbAdmin(dbaCopy, obj, logText)) {
                    ProgressWarning(Html(logText));
                    return;
                }
                if (docs)
                    obj->SetAppData(QStringLiteral("Documents"), DocumentClipsToStr(docs->ReadClips(obj->GetIdt())));
                clip.Add(obj);
            },
            false);
    }
    if (result == lrError)
        MessageError(QStringLiteral("Chyba při kopírování objektů!"));
    ListToClipboard(clip);
}
