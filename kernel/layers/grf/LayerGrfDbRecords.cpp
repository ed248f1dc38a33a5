// The database records and the documents of the objects, and the definition
// objects of the active file and the styles table:
//   DbEditation - the application edits the record of the first object in
//   hand under the object's lock ("editace databáze") and one archive step;
//   the object is written back when the application changed it. A new
//   identifier is inserted before the old one is deleted, the links and the
//   selection follow, all in one transaction of the work database with the
//   application's record: a failure or an identifier already taken rolls
//   everything back, and the object stays as it was.
//   DbShow - the same without lock, archive step, bracket or write.
//   DocumentsEdit / DocumentsShow / DocumentsBrw - the document browsers of
//   the objects in hand (locked by "editace dokumentace" while the browser
//   is open, released afterwards on every path), of one object, and of the
//   active file's document store; a document table that may not be changed
//   opens read-only.
// Messages are mark-up: names, the lock manager's and the application's
// texts are escaped. Main thread only.
#include "kernel/layers/grf/LayerGrfPending.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfRoutines.h"

#include <QScopeGuard>

using namespace grfedit;

namespace {

// The lock texts are the reasons handed to the lock manager with each Acquire: this one covers the
// record of one object, the next one its documents.
const QString RecordLock = QStringLiteral("editace databáze");
const QString DocumentsLock = QStringLiteral("editace dokumentace");
// Every kind of document site.
constexpr uint32_t AllDocumentSites = 0xFFFFFFFFu;

// Gives the document table that belongs to an object table: "Roads" becomes "Roads_Doc". Locks and
// object reads use the plain table name; only the document browsers and the access check take this
// one.
QString DocTable(const QString& TableName)
{
    return TableName + QStringLiteral("_Doc");
}

// Gives an empty name when there is no map or no database manager. DocumentsEdit and DocumentsShow
// both set up their selection set with it.
QString DefaultSessionName()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->GetDefaultSession() : QString();
}

// Whether the document table may be changed now; the reason in LogText when
// not. Without a server client nothing keeps it.
bool DocumentsEditable(const QString& DatabaseName, const QString& TableName, QString& LogText)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // Callers pass in a text that an earlier step may have filled, so it is emptied before the
    // answer can leave a stale reason in it.
    LogText.clear();
    return !asc || asc->SyncTableAccess(DatabaseName, DocTable(TableName), false, LogText);
}

} // namespace

void TLayerGRF::ProgressOrWarning(const QString& Text)
{
    // Inside a running progress the text goes to the progress, otherwise into a warning of its
    // own. It is passed on as mark-up, so the caller has to escape foreign texts with Html
    // beforehand.
    if (ProgressDepth() > 0)
        ProgressWarning(Text);
    else
        ShowWarning(Text);
}

// Sets the object's label flag from the active window: labels must be on for the window as a whole
// and for the object's level. With the window's labels off, a level that has lcLabelDraw set still
// gives false, and so does a missing window or configuration.
void TLayerGRF::LabelsAsShown(IGrfObject& Obj)
{
    const IMapWindowPtr window = ActiveWindow();
    const IGrfFileCfgPtr cfg = window ? WorkFileCfg() : nullptr;
    const TWinID w = window ? window->GetWinID() : 0;
    Obj.SetLabelDraw(cfg && cfg->GetLabelDraw(w) && cfg->GetLevelCfg(Obj.GetLevel(), w, lcLabelDraw));
}

// --- the record ---------------------------------------------------------------

bool TLayerGRF::WriteEditedObject(const IGrfFilePtr& File, const IGrfObjectPtr& Obj, const TGrfIdt& Kept)
{
    // Obj carries the identifier as the application left it, Kept the one it was read and locked
    // under. Equal ones need a plain replace; different ones take the longer path of insert,
    // delete and moving the links. The method never commits: false tells DbEditation to leave its
    // transaction without a commit.
    const TGrfIdt idt = Obj->GetIdt();
    if (SameGrfIdt(idt, Kept)) {
        if (File->ObjectReplace(Obj, true))
            return true;
        ShowError(Html(ObjectName(Obj)) + QStringLiteral("nelze zapsat!"));
        return false;
    }
    // Asked before the first write of the renaming path. If the application turned A into B and B
    // already exists, the object stored as B must stay untouched, so the edit ends here.
    if (File->ObjectExists(idt)) {
        // Nothing is written, the application's record included.
        ShowWarning(QStringLiteral("Objekt ") + Html(ObjectName(Obj)) + QStringLiteral(" nelze zapsat: identifikátor ") +
                    Html(GrfIdtToStr(idt)) + QStringLiteral(" již má jiný objekt!"));
        return false;
    }
    // Kept in a member, not a local, so the link access outlives this method; DbEditation resets
    // it after its transaction has ended. It may be null, and then no links are moved. The old
    // identifier joins the history before the insert, so that the stored object already contains
    // it.
    TranDoc = OpenWorkDocLinks();
    Obj->AddIdtHistory(Kept);
    // The new object first: a failed insert leaves the old one in place.
    if (!File->ObjectInsert(Obj, true)) {
        // Obj has the new identifier by now, so this message and the two below name the object
        // through WorkFirstIdt instead.
        ShowError(Html(ObjectName(WorkTableName(), WorkFirstIdt())) + QStringLiteral(" chyba při zápisu objektu!"));
        return false;
    }
    if (!File->ObjectDelete(Kept)) {
        ShowError(Html(ObjectName(WorkTableName(), WorkFirstIdt())) + QStringLiteral(" chyba při mazání objektu!"));
        return false;
    }
    // Links move last, when the object exists under its new identifier only. A failure here still
    // returns false, which discards the insert and the delete along with it.
    if (TranDoc && !TranDoc->MoveDocLinks(Kept, idt)) {
        ShowError(Html(ObjectName(WorkTableName(), WorkFirstIdt())) +
                  QStringLiteral(" chyba při přesunu dokumentace objektu! ") + Html(TranDoc->GetLastErrorStr()));
        return false;
    }
    return true;
}

// Returns true only when the object itself was written. An edit that changed just the
// application's record is committed as well, but returns false.
bool TLayerGRF::DbEditation()
{
    QString logText;
    if (!FAppInterface->PrepareAction(dbaDbEdit, logText)) {
        ShowError(Html(logText));
        return false;
    }
    const IGrfFilePtr file = WorkFile(true);
    if (!file)
        return false;
    const auto close = qScopeGuard([&file] { file->Close(); });
    IGrfObjectPtr obj = ReadFirstWorkObject(dbaDbEdit, false, true, false);
    if (!obj)
        return false;
    const QString database = WorkDatabaseName();
    const QString table = WorkTableName();
    // Taken before the application sees the object. Lock, release, delete and selection all need
    // this identifier, since obj may have a different one after DbAdmin.
    const TGrfIdt kept = obj->GetIdt();
    const ILockMgrPtr locks = LockMgr();
    // A refused lock ends the method before the edit operation begins, so no archive step is
    // opened and there is nothing to release. Without a lock manager the edit goes on unlocked.
    if (locks && !locks->Acquire(database, table, kept, RecordLock, IgnoreOwnLock())) {
        ShowWarning(Html(ObjectName(obj)) + QLatin1Char(' ') + Html(locks->LastMsg()));
        return false;
    }
    // The two flags steer the redraw at the end: a refused edit sets neither and draws nothing, an
    // admitted one without a stored change sets only the first, a stored one sets both.
    bool admitted = false;
    bool written = false;
    // A copy of the state before the edit. It decides whether the object changed at all, names it
    // in the lock message and serves as the old picture in the redraw, so it must be made before
    // DbAdmin.
    const IGrfObjectPtr before = obj->DuplicateGrf();
    {
        // The order of declarations in this block matters, because destruction runs backwards:
        // first the transaction ends, then the lock is released, then the operation closes. Moving
        // the transaction above the guard would give the lock up while the writes are still
        // undecided.
        TEditOperation operation(*this, dbaDbEdit, QStringLiteral("editace databáze objektu"));
        // The lock goes first once the step is decided, before the bracket
        // and the archive step close.
        const auto unlock = qScopeGuard([&] {
            RunClosingStep([&] {
                if (locks && !locks->Release(database, table, kept))
                    ShowWarning(Html(ObjectName(before)) + QLatin1Char(' ') + Html(locks->LastMsg()));
            });
        });
        TWriteTransaction transaction(WorkDatabase());
        // Runs inside the transaction so that what the application writes to its record shares the
        // fate of the object written below.
        admitted = FAppInterface->DbAdmin(dbaDbEdit, obj, logText);
        if (!admitted)
            WarningText(logText);
        else if (obj->SameObject(*before)) {
            // The record may have changed: it is kept; the object is not.
            if (!transaction.Started() || transaction.Commit()) {
                // No object write takes place on this branch, so the archive is told about the
                // object explicitly, with its name and rectangle.
                if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
                    archive->MemoryObjInfo(database, obj->GetObjectName(), obj->Rect(0));
            } else
                ShowError(Html(ObjectName(obj)) + QStringLiteral("nelze zapsat!"));
        } else if (WriteEditedObject(file, obj, kept)) {
            // A transaction that did not start has nothing to commit, and the successful write
            // alone counts. Otherwise the object is written only once Commit succeeds.
            written = !transaction.Started() || transaction.Commit();
            if (!written)
                ShowError(Html(ObjectName(obj)) + QStringLiteral("nelze zapsat!"));
            else if (!SameGrfIdt(obj->GetIdt(), kept) && FSelectFile && FSelectFile->Exists(kept)) {
                // Reached only after the commit and only if the old identifier was selected: a
                // failed write leaves the selection pointing at the object that still exists, and
                // an unselected object does not become selected.
                FSelectFile->Delete(kept);
                FSelectFile->Insert(obj->GetIdt(), 1.0);
            }
        }
    }
    // Done after the block, when the transaction that the moved links depended on is over.
    TranDoc.reset();
    if (admitted) {
        // After a write the old picture is erased and the new one drawn. Without one the roles
        // swap: whatever the application made of obj is erased and the unchanged object drawn
        // again.
        DrawObject(written ? before : obj, dmErase, false);
        DrawObject(written ? obj : before, dmNormal, false);
        RedrawActiveSelect();
    }
    return written;
}

void TLayerGRF::DbShow()
{
    if (!ActionPrepared(dbaDbShow))
        return;
    ReadFirstWorkObject(dbaDbShow, false, true, true);
}

// --- documents ----------------------------------------------------------------

void TLayerGRF::DocumentsEditUnlock(const ISelectFilePtr& Locked)
{
    // DocumentsEdit calls this on every exit after its guard is set, also when no lock was
    // obtained; an empty set then ends here without opening an operation.
    if (Locked->Count() == 0)
        return;
    // The set's temporary table goes with it.
    const auto drop = qScopeGuard([&Locked] { Locked->Clear(); });
    const ILockMgrPtr locks = LockMgr();
    // Release must name the same database and table as Acquire did in DocumentsEdit, so the work
    // table has to be the same at both ends.
    const QString database = WorkDatabaseName();
    const QString table = WorkTableName();
    TEditOperation operation(*this, dbaDocumentsEdit, QString());
    Locked->ReadObjects(pmProgress, QStringLiteral("Odemykání objektů po editaci dokumentace"), QString(),
                        [&](const IGrfObjectPtr& O) {
                            QString logText;
                            // A pointer of its own for DbAdmin, so that the release below still
                            // takes its identifier from the object that was read.
                            IGrfObjectPtr obj = O;
                            // A refusal by the application is only reported. The release follows
                            // regardless, otherwise the object would stay locked.
                            if (!FAppInterface->DbAdmin(dbaDocumentsEdit, obj, logText))
                                ProgressOrWarning(Html(logText));
                            if (locks && !locks->Release(database, table, O->GetIdt()))
                                ProgressOrWarning(Html(O->GetObjectName()) + QLatin1Char(' ') +
                                                  Html(locks->LastMsg()));
                        });
}

void TLayerGRF::DocumentsEdit()
{
    QString logText;
    if (!FAppInterface->PrepareAction(dbaDocumentsEdit, logText)) {
        ProgressOrWarning(Html(logText));
        return;
    }
    const QString database = WorkDatabaseName();
    const QString table = WorkTableName();
    // This set holds exactly the objects whose lock was obtained. The browser shows it and
    // DocumentsEditUnlock walks it, so an object put in without a lock would be edited unprotected
    // and then released wrongly.
    const ISelectFilePtr locked = TSelectFile::Create();
    locked->Assign(DefaultSessionName(), database, table, WorkPassword(), false);
    const ILockMgrPtr locks = LockMgr();
    const bool ignoreOwn = IgnoreOwnLock();
    // Every lock taken goes back, whatever the browser does.
    const auto unlock = qScopeGuard([&] { RunClosingStep([&] { DocumentsEditUnlock(locked); }); });
    WorkObjects(
        pmProgress, QStringLiteral("Zamykání objektů pro editaci dokumentace"),
        [&](const IGrfObjectPtr& Obj) {
            if (!ObjectAccepted(dbaDocumentsEdit, *Obj))
                return;
            // A lock that is refused skips one object and not the whole action: of ten accepted
            // objects with three locked elsewhere, the browser opens on seven.
            if (locks && !locks->Acquire(database, table, Obj->GetIdt(), DocumentsLock, ignoreOwn)) {
                ProgressWarning(Html(Obj->GetObjectName()) + QLatin1Char(' ') + Html(locks->LastMsg()));
                return;
            }
            locked->Insert(Obj->GetIdt(), 1.0);
        },
        false);
    if (locked->Count() == 0) {
        ShowWarning(QStringLiteral("Nenalezeney žádné vhodné objekty pro editaci dokumentace"));
        return;
    }
    // The answer does not stop the action: when the table may not be changed, the reason is shown
    // and the browser opens with editing off, the locks being held all the same.
    const bool editable = DocumentsEditable(database, table, logText);
    if (!editable)
        ProgressOrWarning(Html(logText));
    ExecuteBrwDocumentLinkSelected(locked, database, DocTable(table), WorkPassword(), editable);
}

void TLayerGRF::DocumentsEdit(const TGrfIdt& Idt, TDocumentTypes DocumentTypes)
{
    const IGrfFilePtr file = WorkFile(true);
    if (!file)
        return;
    // Guards run in reverse order, so the lock taken further down is released before the file is
    // closed, on the early returns too.
    const auto close = qScopeGuard([&file] { file->Close(); });
    IGrfObjectPtr obj = file->ObjectReadGrf(Idt);
    if (!obj) {
        ShowWarning(QStringLiteral("Objetkt ") + Html(GrfIdtToStr(Idt)) + QStringLiteral(" nenalezen"));
        return;
    }
    QString logText;
    // Asked before the lock, so a refused object never gets locked.
    if (!FAppInterface->AcceptObject(dbaDocumentsEdit, *obj, logText)) {
        WarningText(logText);
        return;
    }
    const QString database = WorkDatabaseName();
    const QString table = WorkTableName();
    const ILockMgrPtr locks = LockMgr();
    if (locks && !locks->Acquire(database, table, Idt, DocumentsLock, IgnoreOwnLock())) {
        ShowWarning(Html(obj->GetObjectName()) + QLatin1Char(' ') + Html(locks->LastMsg()));
        return;
    }
    const auto unlock = qScopeGuard([&] {
        RunClosingStep([&] {
            if (locks && !locks->Release(database, table, Idt))
                ShowWarning(Html(obj->GetObjectName()) + QLatin1Char(' ') + Html(locks->LastMsg()));
        });
    });
    const bool editable = DocumentsEditable(database, table, logText);
    if (!editable)
        WarningText(logText);
    ExecuteBrwDocumentLink(Idt, database, AllDocumentSites, DocumentTypes, ltGrf, editable, WorkPassword(),
                           DocTable(table));
    // The application is called after the browser closes, while the lock is still held, because
    // the guard releases it only when the method ends. A refusal is just reported; it undoes
    // nothing done in the browser.
    if (!FAppInterface->DbAdmin(dbaDocumentsEdit, obj, logText))
        WarningText(logText);
}

void TLayerGRF::DocumentsShow()
{
    QString logText;
    if (!ActionPrepared(dbaDocumentsShow))
        return;
    const ISelectFilePtr shown = TSelectFile::Create();
    shown->Assign(DefaultSessionName(), WorkDatabaseName(), WorkTableName(), WorkPassword(), false);
    {
        // The block ends the operation before the browser opens, so the operation spans only the
        // choosing of objects.
        TEditOperation operation(*this, dbaDocumentsShow, QString());
        WorkObjects(
            pmProgress, QStringLiteral("Vybírání objektů pro zobrazení dokumentace"),
            [&](const IGrfObjectPtr& Obj) {
                IGrfObjectPtr obj = Obj;
                // DbAdmin is called only for objects that AcceptObject let through. Here both come
                // before the browser, whereas in editing DbAdmin follows it.
                if (!FAppInterface->AcceptObject(dbaDocumentsShow, *obj, logText) ||
                    !FAppInterface->DbAdmin(dbaDocumentsShow, obj, logText)) {
                    ProgressWarning(Html(logText));
                    return;
                }
                shown->Insert(Obj->GetIdt(), 1.0);
            },
            false);
    }
    if (shown->Count() == 0) {
        ShowWarning(QStringLiteral("Nenalezeney žádné vhodné objekty pro zobrazení dokumentace"));
        return;
    }
    // Always read-only, which is why neither a lock nor DocumentsEditable is asked for.
    ExecuteBrwDocumentLinkSelected(shown, WorkDatabaseName(), DocTable(WorkTableName()), WorkPassword(), false);
    shown->Clear();
}

void TLayerGRF::DocumentsShow(const TGrfIdt& Idt, TDocumentTypes DocumentTypes)
{
    const IGrfFilePtr file = WorkFile(true);
    if (!file)
        return;
    const auto close = qScopeGuard([&file] { file->Close(); });
    QString logText;
    IGrfObjectPtr obj = file->ObjectReadGrf(Idt, logText);
    if (!obj) {
        ShowError(Html(logText));
        return;
    }
    // Either refusal leaves its reason in logText and the browser does not open; the guard still
    // closes the file.
    if (!FAppInterface->AcceptObject(dbaDocumentsShow, *obj, logText) ||
        !FAppInterface->DbAdmin(dbaDocumentsShow, obj, logText)) {
        WarningText(logText);
        return;
    }
    ExecuteBrwDocumentLink(Idt, WorkDatabaseName(), AllDocumentSites, DocumentTypes, ltGrf, false, WorkPassword(),
                           DocTable(WorkTableName()));
}

void TLayerGRF::DocumentsBrw()
{
    // Works on the active file, not on the work table the other document methods use, and takes no
    // object locks.
    const QString database = ActiveDatabaseName();
    const QString table = ActiveTableName();
    QString logText;
    const bool editable = DocumentsEditable(database, table, logText);
    if (!editable)
        OptionalWarningMsg(QStringLiteral("Dokumenty nelze editovat"),
                           QStringLiteral("Dokumenty nelze editovat<br>") + Html(logText));
    const IGrfFilePtr file = ActiveFile(true);
    if (!file)
        return;
    const auto close = qScopeGuard([&file] { file->Close(); });
    TDocumentSiteObjects objects;
    // Both callbacks refer to the local file by reference, so they are valid only until this
    // method returns and the guard closes it. They let the browser look objects up in the open
    // file by identifier.
    objects.GetObject = [&file](const TGrfIdt& Idt) { return file->ObjectReadGrf(Idt); };
    objects.ExistObject = [&file](const TGrfIdt& Idt) { return file->ObjectExists(Idt); };
    ExecuteBrwDocumentSite(QStringLiteral("applic"), database, editable, ActivePassword(), DocTable(table), objects);
}

// --- definition objects -------------------------------------------------------

std::shared_ptr<INVObject> TLayerGRF::CachedDefinition(const QString& Database, const QString& Table,
                                                       const QString& Password, uint8_t Kind)
{
    // Without a map or a cache the result is null, and the typed getters below pass that on, so
    // their callers must check it.
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    return cache ? cache->CreateDefinition(ltGrf, Database, Table, Password, Kind, 0, 0, false) : nullptr;
}

IObjLevelsPtr TLayerGRF::ActiveLevelObj()
{
    // The cast also gives null when the cache returns an object of another type. The kind number
    // and the expected type therefore have to be changed together, here and in the three getters
    // below.
    return std::dynamic_pointer_cast<IObjLevels>(
        CachedDefinition(ActiveDatabaseName(), ActiveTableName(), ActivePassword(), 128));
}

IObjPalettePtr TLayerGRF::ActivePaletteObj()
{
    return std::dynamic_pointer_cast<IObjPalette>(
        CachedDefinition(ActiveDatabaseName(), ActiveTableName(), ActivePassword(), 130));
}

IObjStyleThemesPtr TLayerGRF::StyleThemeObj()
{
    // Both theme getters read the same "Styles" table with an empty password, whatever file is
    // active; only the kind, 140 or 141, tells them apart.
    return std::dynamic_pointer_cast<IObjStyleThemes>(
        CachedDefinition(GrfDatabaseName(), QStringLiteral("Styles"), QString(), 140));
}

IObjLabelThemesPtr TLayerGRF::LabelThemeObj()
{
    return std::dynamic_pointer_cast<IObjLabelThemes>(
        CachedDefinition(GrfDatabaseName(), QStringLiteral("Styles"), QString(), 141));
}
