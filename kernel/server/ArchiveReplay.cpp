// Undo and redo from the archive: a replay restores the objects and records
// that an archived action changed to the state before (undo) or after (redo)
// it, each only when it still is as the archive left it; where it is not,
// the user decides. Every replay is itself recorded as a new action.
#include "kernel/server/ArchiveMgr.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"

#include <QScopeGuard>
#include <cmath>
#include <optional>

namespace {

// Names the optional question that StepReplay asks before a step. ArchiveUndo and ArchiveRedo go
// straight to Replay and don't ask it.
const QString UndoMsgId = QStringLiteral("Tvorba/editace\\Undo/redo grafického souboru");
const QString CollisionCaption = QStringLiteral("Rekonstrukce");
// Both restore methods set this message together with a false result, which makes a replay of a
// whole action roll back.
const QString AbortedMsg = QStringLiteral("přerušeno uživatelem!");
// The two update times of an unchanged object lie less than a second apart.
constexpr double OneSecond = 1.0 / 86400.0;

// Lower case lets names that differ only in case share one open file or table: "Data" with "Roads"
// and "DATA" with "roads" both give "data\roads".
QString CacheKey(const QString& DatabaseName, const QString& TableName)
{
    return (DatabaseName + QLatin1Char('\\') + TableName).toLower();
}

// The graphic file that a table belongs to: its name up to the first "_".
QString GrfPart(const QString& TableName) { return TableName.section(QLatin1Char('_'), 0, 0); }

// Answers that stand for the rest of the replay. Plain csOverwrite and csSkip settle one object
// only, so the next conflict asks again.
bool IsAll(TCollisionSolution S) { return S == csOverwriteAll || S == csSkipAll || S == csInsertAll; }

// Null when the map or its tools are missing. Both restore methods then go on without asking about
// locks.
ILockMgrPtr Locks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

// Each link of the chain may be missing, for instance when no window is open, so callers must
// expect null.
IMapWindowPtr ActiveWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const std::shared_ptr<IMapWindows> windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetActiveWindow() : nullptr;
}

// After a step's replay the selection may name objects that are gone and
// the cache may hold what the replay rewrote.
void RefreshAfterStep()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return;
    if (const std::shared_ptr<ISelectFile> select = layer->SelectFile())
        select->Clear();
    if (const IMapWindowPtr window = ActiveWindow())
        window->RedrawSelect();
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
        cache->Clear();
}

// A written definition leaves the cache; the map windows draw the graphic
// objects anew once the whole step is replayed (the archive's block end
// asks them), not object by object.
void NotifyDisplay(const QString& DatabaseName, const IGrfFilePtr& File, const IMapObjectPtr& Obj)
{
    if (!Obj)
        return;
    // Kinds 128 to 141, both ends included, are handled as definitions, found in the cache by
    // kind, specification and number. Kind 127 or 142 leaves the cache as it is.
    const uint8_t kind = Obj->GetKind();
    if (kind >= 128 && kind <= 141)
        if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
            cache->DeleteDefinition(DatabaseName, File->GetTableName(), kind, Obj->GetSpecif(), Obj->GetNumber());
}

// The question of a conflict; the decision kept when it already holds for
// the whole replay.
TCollisionSolution Decide(TCollisionSolution& Decision, const QString& TableName, const QString& Info,
                          const QStringList& Names)
{
    // Decision is the caller's variable and outlives the call. If the second conflict is answered
    // with csSkipAll, the third returns csSkipAll without a dialog; after csSkip the third asks
    // again. A csAbort answer falls into the default branch of the callers' switches.
    if (!IsAll(Decision))
        Decision = CollisionDialogAnswer(CollisionCaption, TableName, Info,
                                         {csAbort, csOverwrite, csSkip, csOverwriteAll, csSkipAll}, Names);
    return Decision;
}

} // namespace

// The object of an archived image of the file: a row of the file's table
// (root "record") or the object's own XML form. Null with LogText when it
// does not load.
IMapObjectPtr ArchiveImageObject(const IGrfFilePtr& File, const QString& Image, QString& LogText)
{
    const IXmlDocumentPtr xml = TXmlDocument::CreateFromXml(Image);
    const IXmlNodePtr root = xml ? xml->DocumentElement() : nullptr;
    if (!root) {
        LogText = QStringLiteral("obraz objektu nelze přečíst");
        return nullptr;
    }
    IMapObjectPtr obj;
    // The two archived forms are told apart by the root's name alone. A row goes through the
    // table's own layout and needs the file open, while the object's XML form needs no table.
    if (SameText(root->Name(), QStringLiteral("record"))) {
        const IidaDataSourcePtr table = File->GetDataSource();
        if (!table) {
            LogText = QStringLiteral("soubor není otevřen");
            return nullptr;
        }
        // The row is rebuilt in a buffer laid out like the file's table, then turned into a file
        // record. The kind in that record decides which class of object is created to load the
        // data.
        TidaRecordBuffer row(table);
        table->RecordFromXML(row.Data(), xml);
        const TGrfFileRec rec = TGrfFile::RowToRec(*table, row.Data());
        obj = CreateMapObjectByKind(rec.Idt.Kind);
        if (!obj) {
            LogText = QStringLiteral("neznámý druh objektu ") + QString::number(rec.Idt.Kind);
            return nullptr;
        }
        if (!obj->LoadFromData(rec, LogText))
            return nullptr;
    } else {
        obj = CreateMapObjectFromXml(root);
        if (!obj) {
            LogText = QStringLiteral("neznámý objekt ") + root->Name();
            return nullptr;
        }
    }
    // Layer type and table are taken from the file the object is to be written to, whichever of
    // the two forms the image had.
    obj->SetLayerType(File->GetLayerType());
    obj->SetTable(File->GetFullName());
    return obj;
}

// ---------------------------------------------------------------- steps

void TArchiveMgr::Undo() { StepReplay(true); }

void TArchiveMgr::Redo() { StepReplay(false); }

// Replays one step across its databases inside a single outer block. The position FMemoryIndex
// lies between steps: undo takes the step below it, redo the one at it. With three steps and
// position 3, undo replays step 2 (counted from 0) and leaves position 2; redo then replays step 2
// again and returns to 3.
void TArchiveMgr::StepReplay(bool Backward)
{
    // CanUndo and CanRedo also refuse while Busy, so a command that arrives during a running
    // replay ends here.
    if (Backward ? !CanUndo() : !CanRedo())
        return;
    // A copy, so the step stays valid whatever happens to FMemory while the replay runs.
    const TArchiveMemoryStep step = FMemory.at(Backward ? FMemoryIndex - 1 : FMemoryIndex);
    const QString caption = (Backward ? QStringLiteral("zpět ") : QStringLiteral("znovu ")) + step.Caption;
    const QString question = Backward ? QStringLiteral("Zpět ") + UndoCaption() : QStringLiteral("Znovu ") + RedoCaption();
    if (!ShowOptionalQuestion(UndoMsgId, question, false))
        return;
    // Each database is to be opened once in the block, so names that differ only in case are
    // merged.
    QStringList databases;
    for (const TArchiveMemoryDb& d : step.Db)
        if (!databases.contains(d.DatabaseName, Qt::CaseInsensitive))
            databases << d.DatabaseName;
    // Kept for a replay that is broken off. Undo moves the position before replaying, redo only
    // after it succeeded.
    const qsizetype index = FMemoryIndex;
    if (Backward)
        --FMemoryIndex;
    // Set before the block opens and cleared after it closes, so that both ends of the block see
    // the replay as running and it makes no undo step.
    FMemoryOff = true;
    MemoryBegin(caption, databases, 0, 0);
    bool whole = true;
    {
        const auto end = qScopeGuard([this] {
            MemoryEnd();
            FMemoryOff = false;
        });
        // The action number belongs to its database, so each is replayed with its own GroupId. The
        // final 0 asks for the whole action instead of one record. The first replay that returns
        // false ends the loop.
        for (const TArchiveMemoryDb& d : step.Db)
            if (!Replay(Backward, Backward ? aaUndo : aaRedo, caption, d.DatabaseName, d.GroupId, 0)) {
                whole = false;
                break;
            }
    }
    // A replay broken off took nothing back: the step stays where it was,
    // to be replayed whole later.
    if (!whole)
        FMemoryIndex = index;
    else if (!Backward)
        ++FMemoryIndex;
    // Runs after a broken-off replay too, since objects may have been written and taken back by
    // then.
    RefreshAfterStep();
    if (!whole)
        MessageInfo(QStringLiteral("Krok \"") + caption.toHtmlEscaped() +
                    QStringLiteral("\" byl přerušen, nic se nezměnilo."));
    // The block's end refreshed the commands while the replay still held
    // them back; now the next step is offered.
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

// ---------------------------------------------------------------- actions

void TArchiveMgr::ArchiveUndo(TArchiveAction Action, const QString& Caption, const QString& DatabaseName,
                              int32_t GroupId, int32_t Id)
{
    // The result is dropped: these two entry points have no step position to put back.
    Replay(true, Action, Caption, DatabaseName, GroupId, Id);
}

void TArchiveMgr::ArchiveRedo(TArchiveAction Action, const QString& Caption, const QString& DatabaseName,
                              int32_t GroupId, int32_t Id)
{
    Replay(false, Action, Caption, DatabaseName, GroupId, Id);
}

// Replays one action of one database, or with Id other than 0 just one of its changes. False means
// that the replay was broken off or its commit failed, and its block was abandoned. Every other
// early end returns true, among them a refusal by the application or an action that isn't found,
// so StepReplay goes on with the next database.
bool TArchiveMgr::Replay(bool Backward, TArchiveAction Action, const QString& Caption, const QString& DatabaseName,
                         int32_t GroupId, int32_t Id)
{
    // The application may refuse the action before anything is opened; its text is shown to the
    // user as the reason.
    if (const ILayerGRFPtr layer = GrfLayer()) {
        if (const IGrfAppInterfacePtr app = layer->GetApp()) {
            QString text;
            if (!app->AcceptArchiveAction(Action, DatabaseName, GroupId, text)) {
                MessageWarning(text.toHtmlEscaped());
                return true;
            }
        }
    }
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(FSessionName) : nullptr;
    if (!session)
        return true;
    const IArchiveActFilePtr acts =
        TArchiveActFile::Open(session, DatabaseName, cArchiveActTable, FAppName, FAppOwner, true);
    if (!acts)
        return true;
    const IArchiveDbFilePtr recs = TArchiveDbFile::Open(session, DatabaseName, cArchiveDbTable, FAppName, FAppOwner, true);
    if (!recs)
        return true;
    TArchiveActRec act;
    // Read before MemoryBegin, so a missing action leaves no block behind.
    if (!acts->Read(GroupId, act)) {
        MessageWarning(QStringLiteral("Archivní akce ") + FloatToStrGrouped(0, false, GroupId) +
                       QStringLiteral(" nebyla nalezena"));
        return true;
    }
    // Inside StepReplay this block nests in the step's outer one. Called through ArchiveUndo or
    // ArchiveRedo it can be the outermost block itself.
    MemoryBegin(Caption, {DatabaseName}, 0, 0);
    // The block, the archive's tables and every file and table the replay
    // opened are closed however it ends.
    const auto end = qScopeGuard([this] {
        // The guard was declared before the progress and the transaction, so it runs after both
        // have been destroyed. The replay's files therefore stay open until the commit or rollback
        // is over.
        MemoryEnd();
        ReplayRelease();
    });
    // Two separate answers, so that "overwrite all" given for changed objects never agrees to
    // deletions. csNone isn't a lasting answer, hence the first conflict of each sort asks.
    TCollisionSolution changeDecision = csNone;
    TCollisionSolution deleteDecision = csNone;
    const auto restoreOne = [&](const TArchiveDbRec& Rec, TRestore& R) {
        R.DatabaseName = DatabaseName;
        R.ChangeDecision = &changeDecision;
        R.DeleteDecision = &deleteDecision;
        return Restore(Rec, Backward, R);
    };
    // A single change is restored without the progress display, and its message is shown directly.
    // The result of the restore doesn't matter here, as no further change follows.
    if (Id != 0) {
        TArchiveDbRec rec;
        if (!recs->Find(GroupId, Id, rec)) {
            MessageError(QStringLiteral("Záznam archivní zmeny nenalezen"));
            return true;
        }
        TRestore r;
        restoreOne(rec, r);
        if (!r.Msg.isEmpty())
            MessageError(r.Msg.toHtmlEscaped());
        return true;
    }
    TMapRectF bounds;
    // The archive keeps the rectangle in whole thousandths. Dividing by 1000.0 rather than 1000
    // keeps the fraction: 1234567 becomes 1234.567.
    bounds.P1 = TMapCoordF(act.Rect.P1.Y / 1000.0, act.Rect.P1.X / 1000.0);
    bounds.P2 = TMapCoordF(act.Rect.P2.Y / 1000.0, act.Rect.P2.X / 1000.0);
    bounds.Angle = 0;
    // Hands the original action's object name, bounds and street to the new block, so that the
    // record of the replay describes the same place.
    MemoryObjInfo(DatabaseName, act.ObjectName, bounds);
    MemoryStreet(DatabaseName, act.Street);
    // One run for the read and the restores: its question holds for both.
    ProgressInit(pmProgress, 2, Caption,
                 QStringLiteral("Chcete skutečně přerušit průběh?<br>Krok se vrátí celý, nic se nezmění."));
    const TProgressDoneGuard run;
    // The changes are read first and restored afterwards: the restores
    // write new changes into the same table.
    TArchiveDbRecs changes;
    // The direction matters when one action changed the same object twice, A to B and then B to C.
    // Undo must first turn C into B and then B into A; the other way round the first restore would
    // expect B, find C and report a conflict.
    recs->ReadActionRecs(pmProgress, Caption, GroupId, Backward ? rdBackward : rdForward,
                         [&changes](const TArchiveDbRec& Rec) { changes << Rec; });
    ProgressIncrement(1);
    // Nothing has been restored yet and no transaction is open, so forgetting the block is enough.
    if (ProgressInterrupted()) {
        MemoryAbandon(DatabaseName);
        return false;
    }
    // The whole step is one transaction: a replay broken off is rolled back
    // whole, and the restores do not each pay for a commit of their own.
    std::optional<TWriteTransaction> transaction(std::in_place, session->DatabaseOpen(DatabaseName));
    bool whole = true;
    {
        ProgressInit(pmProgress, int(changes.size()), Caption);
        const TProgressDoneGuard restores;
        for (const TArchiveDbRec& rec : changes) {
            if (ProgressInterrupted()) {
                whole = false;
                break;
            }
            // A fresh TRestore for each change keeps messages apart, while the two decisions it
            // points to last for the whole replay.
            TRestore r;
            const bool goOn = restoreOne(rec, r);
            if (!r.Msg.isEmpty())
                ProgressError(QString::number(rec.Id) + QStringLiteral(". ") + GrfIdtToStr(rec.Idt) +
                              QStringLiteral(": ") + r.Msg);
            ProgressIncrement(1);
            // A message alone doesn't stop the loop: skipped or failed changes are reported and
            // the next one follows. Only a false result ends the replay.
            if (!goOn) {
                whole = false;
                break;
            }
        }
    }
    // The loop looks for an interruption before each change, so one that arrives during the last
    // change is caught here.
    if (whole && ProgressInterrupted())
        whole = false;
    // The buffer must be written now. Left to MemoryEnd, which runs after the commit, the
    // archive's records would fall outside the transaction.
    if (whole) {
        // The archive's records of the replay belong to the transaction.
        for (TBlock& b : FArchive)
            if (SameText(b.DatabaseName, DatabaseName))
                Flush(b, QStringLiteral("Replay: Chyba při zápisu záznamů v souboru "));
        // When no transaction was started there is nothing to commit, and the replay counts as
        // done.
        if (!transaction->Started() || transaction->Commit()) {
            ProgressIncrement(1);
            return true;
        }
        MessageError(QStringLiteral("Krok se nepodařilo uložit: ") + Caption);
    }
    // Ends the transaction before the cache is cleared. In the opposite order the cache could be
    // filled again with rows that are about to vanish.
    transaction.reset();
    // The replay's files hold rows that the rollback took back.
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
        cache->Clear();
    MemoryAbandon(DatabaseName);
    FMapChanged = false;
    return false;
}

// Turns an archived change into a wanted and an expected state. For an edit from A to B, undo
// wants A and expects B, and redo the reverse. Undoing a creation gives an empty target, which
// means delete; undoing a deletion gives an empty expected state, which means that nothing should
// be there now.
bool TArchiveMgr::Restore(const TArchiveDbRec& Rec, bool Backward, TRestore& R)
{
    R.TableName = Rec.TableName;
    R.Idt = Rec.Idt;
    R.Target = Backward ? Rec.OldRec : Rec.NewRec;
    R.Expected = Backward ? Rec.NewRec : Rec.OldRec;
    // An empty image means the object was absent; where the kind of the
    // change says it was there, the image was lost from the row, and a
    // restore without it would delete or create what the change never did.
    const bool oldLost = (Rec.State == asDelete || Rec.State == asEdit) && Rec.OldRec.isEmpty();
    const bool newLost = (Rec.State == asCreate || Rec.State == asEdit) && Rec.NewRec.isEmpty();
    if (oldLost || newLost) {
        R.Msg = QStringLiteral("poškozená archivní změna, chybí obraz ") +
                (oldLost ? QStringLiteral("před změnou") : QStringLiteral("po změně"));
        // Returning true skips only this damaged change; the rest of the action is still replayed.
        return true;
    }
    return Rec.GrfObject ? RestoreGrfObject(R) : RestoreDbRecord(R);
}

// ---------------------------------------------------------------- the replay's files

std::shared_ptr<IGrfFile> TArchiveMgr::ReplayFile(const QString& DatabaseName, const QString& TableName,
                                                  QString& Error)
{
    const QString key = CacheKey(DatabaseName, TableName);
    for (const auto& [name, file] : LGrf)
        if (name == key)
            return file;
    // Without a layer the file is opened with an empty password.
    const ILayerGRFPtr layer = GrfLayer();
    TIdaError error;
    const IGrfFilePtr file =
        TGrfFile::Open(DatabaseName, TableName, layer ? layer->FilePassword(TableName) : QString(), false, error);
    // A failed open isn't remembered, so the next change of the same table tries again and reports
    // its own error.
    if (!file) {
        Error = IdaErrorToStr(error);
        return nullptr;
    }
    LGrf << std::make_pair(key, file);
    return file;
}

IidaTablePtr TArchiveMgr::ReplayTable(const QString& DatabaseName, const QString& TableName, QString& Error)
{
    const QString key = CacheKey(DatabaseName, TableName);
    for (const auto& [name, table] : LDb)
        if (name == key)
            return table;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida) {
        Error = QStringLiteral("databázový manažer chybí");
        return nullptr;
    }
    // The password is that of the graphic file the table belongs to: for a table "roads_names" it
    // is asked for "roads".
    const ILayerGRFPtr layer = GrfLayer();
    const IidaTablePtr table = ida->TableOpen(FSessionName, DatabaseName, TableName,
                                              layer ? layer->FilePassword(GrfPart(TableName)) : QString());
    if (!table) {
        Error = ida->GetLastErrorText();
        return nullptr;
    }
    LDb << std::make_pair(key, table);
    return table;
}

// Called by the guard at the end of each Replay, so handles aren't shared between the databases of
// a step. Tables are closed explicitly; graphic files are only let go.
void TArchiveMgr::ReplayRelease()
{
    for (const auto& entry : LDb)
        if (entry.second)
            entry.second->Close();
    LDb.clear();
    LGrf.clear();
}

// ---------------------------------------------------------------- one object

bool TArchiveMgr::RestoreGrfObject(TRestore& R)
{
    // Restores one graphic object. It first makes sure that file, lock and images are in order,
    // and writes nothing if one of them fails. Then it compares the object's present state with
    // the expected one and replaces, deletes, inserts or asks.
    R.Msg.clear();
    QString error;
    const IGrfFilePtr file = ReplayFile(R.DatabaseName, R.TableName, error);
    if (!file) {
        R.Msg = QStringLiteral("chyba při otevření grafického souboru ") + R.TableName + QStringLiteral(" - ") + error;
        return true;
    }
    const QString idt = GrfIdtToStr(R.Idt);
    // Checked before anything is read: a locked object is skipped with the lock manager's message,
    // and the replay continues.
    if (const ILockMgrPtr locks = Locks()) {
        const ILayerGRFPtr layer = GrfLayer();
        if (!locks->Unlocked(R.DatabaseName, file->GetTableName(), R.Idt, layer && layer->IgnoreOwnLock())) {
            R.Msg = idt + QLatin1Char(' ') + locks->LastMsg();
            return true;
        }
    }
    // Null from here on means that the object is absent. One that exists but can't be read leaves
    // the method below, otherwise it would be taken for absent and inserted a second time.
    IMapObjectPtr current;
    if (file->ObjectExists(R.Idt)) {
        QString log;
        current = file->ObjectRead(R.Idt, log);
        if (!current) {
            ProgressError(idt + QLatin1Char(' ') + log);
            return true;
        }
    }
    IMapObjectPtr expected;
    IMapObjectPtr target;
    // An empty image leaves its object null, which stands for "absent". Only the target is checked
    // for its identifier, because only the target is written; the expected object serves just for
    // comparing user and time.
    for (const auto& [image, obj] : {std::pair{&R.Expected, &expected}, std::pair{&R.Target, &target}}) {
        if (image->isEmpty())
            continue;
        QString log;
        *obj = ArchiveImageObject(file, *image, log);
        // An image carries its object's identifier, and the restore writes
        // the object it names: one naming another object would replace that
        // one and leave this one as it is.
        if (*obj && image == &R.Target && (*obj)->GetIdt() != R.Idt) {
            log = QStringLiteral("obraz objektu patří jinému objektu (") + GrfIdtToStr((*obj)->GetIdt()) + u')';
            obj->reset();
        }
        if (!*obj) {
            ProgressError(idt + QLatin1Char(' ') + log);
            return true;
        }
    }
    // Both the old and the new object are announced, since a definition may be cached under either
    // one's specification and number. On failure the cache is left alone.
    const auto replace = [&](const QString& Failure) {
        if (!file->ObjectReplace(target, false)) {
            R.Msg = Failure;
            return;
        }
        NotifyDisplay(R.DatabaseName, file, current);
        NotifyDisplay(R.DatabaseName, file, target);
    };
    const auto remove = [&] {
        if (!file->ObjectDelete(R.Idt)) {
            R.Msg = QStringLiteral("chyba při mazání objektu!");
            return;
        }
        NotifyDisplay(R.DatabaseName, file, current);
    };
    // With the object absent there is nothing to overwrite, so no question is asked. A target is
    // inserted even if the object was deleted after the archived change; without a target the
    // wanted state already holds.
    if (!current) {
        if (target) {
            if (file->ObjectInsert(target, false))
                NotifyDisplay(R.DatabaseName, file, target);
            else
                R.Msg = QStringLiteral("chyba při založení objektu!");
        }
        return true;
    }
    // Graphic objects are compared by the user and time of their last update, not by content.
    // Times count in days, so 0.4 seconds apart still passes and 1.5 seconds doesn't. With no
    // expected object the result is false, and an object found there leads to a question.
    const bool unchanged = expected && expected->GetUpdateUser() == current->GetUpdateUser() &&
                           std::abs(expected->GetUpdateTime() - current->GetUpdateTime()) < OneSecond;
    if (unchanged) {
        if (target)
            replace(QStringLiteral("chyba při změně objektu!"));
        else
            remove();
        return true;
    }
    // No expected state means the object should have been absent, so it was created meanwhile;
    // otherwise it was changed.
    const QString meanwhile = expected ? QStringLiteral("změněn") : QStringLiteral("založen");
    if (target) {
        switch (Decide(*R.ChangeDecision, file->GetTableName(),
                       QStringLiteral("Objekt ") + idt + QStringLiteral(" byl mezitím ") + meanwhile + QLatin1Char('.'),
                       {QStringLiteral("Přepsat"), QStringLiteral("Přeskočit"), QStringLiteral("Přečíslovat")})) {
        case csOverwrite:
        case csOverwriteAll: replace(QStringLiteral("chyba při změmě objektu!")); return true;
        case csSkip:
        case csSkipAll: R.Msg = QStringLiteral("změna objektu přeskočena"); return true;
        // Breaking off, or any answer not handled above, stops the whole replay.
        default: R.Msg = AbortedMsg; return false;
        }
    }
    // The wanted state is "absent" here. Overwriting therefore means deleting, and the answer is
    // kept in its own decision.
    switch (Decide(*R.DeleteDecision, file->GetTableName(),
                   QStringLiteral("Objekt ") + idt + QStringLiteral(" mezitím ") + meanwhile + QLatin1Char('.'),
                   {QStringLiteral("Smazat"), QStringLiteral("Nechat")})) {
    case csOverwrite:
    case csOverwriteAll: remove(); return true;
    case csSkip:
    case csSkipAll: R.Msg = QStringLiteral("mazání objektu přeskočeno"); return true;
    default: R.Msg = AbortedMsg; return false;
    }
}

// ---------------------------------------------------------------- one record

bool TArchiveMgr::RestoreDbRecord(TRestore& R)
{
    // Does for a plain table record what RestoreGrfObject does for an object, with two
    // differences: the record is found by its primary key, and its change is reported to the
    // archive here through MemoryDb.
    R.Msg.clear();
    QString error;
    const IidaTablePtr table = ReplayTable(R.DatabaseName, R.TableName, error);
    if (!table) {
        R.Msg = QStringLiteral("chyba při otevření databázového souboru ") + R.TableName + QStringLiteral(" - ") + error;
        return true;
    }
    const QString idt = GrfIdtToStr(R.Idt);
    // A record without an identifier belongs to no object that could be locked. For the others the
    // lock is looked up under the graphic file's name, not the table's.
    if (R.Idt.NotNull()) {
        if (const ILockMgrPtr locks = Locks()) {
            const ILayerGRFPtr layer = GrfLayer();
            if (!locks->Unlocked(R.DatabaseName, GrfPart(R.TableName), R.Idt, layer && layer->IgnoreOwnLock())) {
                R.Msg = idt + QLatin1Char(' ') + locks->LastMsg();
                return true;
            }
        }
    }
    TidaRecordBuffer expected(table);
    TidaRecordBuffer target(table);
    TidaRecordBuffer current(table);
    // Taken from whichever image states one. The target is parsed second, so its version wins when
    // both do.
    QString version;
    // An image that does not read is damaged, not absent: taken for absent,
    // the record would be deleted or taken for one created meanwhile. One
    // without a value of each key field is another table's (or its key is
    // damaged): it would fill the record with nothing under no key.
    bool unreadable = false;
    bool foreign = false;
    const TidaFields fields = table->GetFieldList();
    const QString primaryKey = table->GetPrimaryIndexName();
    const int primaryAt = table->IndexIndex(primaryKey);
    // The index definition lists its fields separated by semicolons: "A;B" gives the two names A
    // and B. Without a primary index the list is empty and the key check in parse passes.
    const QStringList keyNames = primaryAt >= 0 ? table->GetIndices(primaryAt).Definition.split(
                                                      QLatin1Char(';'), Qt::SkipEmptyParts)
                                                : QStringList();
    // False covers both an empty image and a damaged one; the two flags tell them apart, so they
    // must be tested before the result is taken to mean "absent".
    const auto parse = [&](const QString& Image, TidaRecordBuffer& Rec) {
        if (Image.isEmpty())
            return false;
        const IXmlDocumentPtr xml = TXmlDocument::CreateFromXml(Image);
        const IXmlNodePtr root = xml ? xml->DocumentElement() : nullptr;
        if (!root) {
            unreadable = true;
            return false;
        }
        for (const QString& key : keyNames)
            for (const TidaField& f : fields)
                if (SameText(f.Name, key.trimmed()) && !IdaXmlFieldNode(root, f)) {
                    foreign = true;
                    return false;
                }
        table->RecordFromXML(Rec.Data(), xml);
        const QString v = root->GetAttributes(QStringLiteral("version")).toString();
        if (!v.isEmpty())
            version = v;
        return true;
    };
    const bool hasExpected = parse(R.Expected, expected);
    const bool hasTarget = parse(R.Target, target);
    // Checked after both images were parsed and before any write. The change is skipped and the
    // replay goes on.
    if (unreadable || foreign) {
        R.Msg = unreadable ? QStringLiteral("obraz záznamu nelze přečíst")
                           : QStringLiteral("obraz záznamu nepatří této tabulce");
        return true;
    }
    // Neither state exists, so there is no key to search for and nothing to restore.
    if (!hasExpected && !hasTarget)
        return true;
    if (!version.isEmpty()) {
        const TVersion image = TVersion::Make(version);
        const TVersion own = table->GetTableInfo().Version;
        if (image.Major != own.Major) {
            R.Msg = QStringLiteral("nesouhlasí základní verze záznamu - přeskočeno");
            return false;
        }
        if (image.Minor != own.Minor)
            R.Msg = QStringLiteral("rekostrukce ze starší verze záznamu");
    }
    // The search must match every field of the primary key, so their number is counted from the
    // definition: "A;B" gives 2.
    const QString primary = table->GetPrimaryIndexName();
    const int primaryIndex = table->IndexIndex(primary);
    const TidaIndex index = primaryIndex >= 0 ? table->GetIndices(primaryIndex) : TidaIndex();
    const int keyFields = int(index.Definition.split(QLatin1Char(';'), Qt::SkipEmptyParts).size());
    // The field count above belongs to the primary index, so that index has to be active before
    // the search.
    table->ActivatePrimaryIndex();
    // The buffer first carries the key to look for. The expected image comes first because an edit
    // may have changed the key: if it went from 5 to 7, undo must find the record under 7 and
    // write it back as 5. Only without an expected image does the target supply the key.
    table->RecordCopy(hasExpected ? expected.Data() : target.Data(), current.Data(), false);
    const bool exists = table->RecordFind(current.Data(), true, keyFields);
    // A later message of this record replaces the version note.
    const auto fail = [&R](const QString& Msg) { R.Msg = Msg; };
    const std::shared_ptr<IidaDataSource> source = table;
    // Reported only after the write succeeded, and with the record as it was found rather than the
    // expected image, so the new action can itself be undone exactly.
    const auto modify = [&](const QString& Failure) {
        if (!table->RecordModify(target.Data(), true))
            return fail(Failure);
        MemoryDb(source, R.Idt, current.Data(), target.Data());
    };
    const auto remove = [&](const QString& Failure) {
        if (!table->RecordDelete())
            return fail(Failure);
        MemoryDb(source, R.Idt, current.Data(), nullptr);
    };
    // An absent record is added without a question when there is a target. Without one it is
    // already as wanted.
    if (!exists) {
        if (hasTarget) {
            if (table->RecordAdd(target.Data()))
                MemoryDb(source, R.Idt, nullptr, target.Data());
            else
                fail(QStringLiteral("chyba při přidání záznamu!"));
        }
        return true;
    }
    // Records are compared by their contents, not by user and time as graphic objects are. Text
    // follows the primary index's setting for upper and lower case.
    if (hasExpected && table->RecordCompare(expected.Data(), current.Data(), index.CaseSensitive) == 0) {
        if (hasTarget)
            modify(QStringLiteral("záznam nelze změnit!"));
        else
            remove(QStringLiteral("záznam nelze smazat!"));
        return true;
    }
    // Serves both questions below. Without an expected image the record should not have been
    // there, so it is described as created meanwhile.
    const QString info = QStringLiteral("Záznam ") + idt + QStringLiteral(" byl mezitím ") +
                         (hasExpected ? QStringLiteral("změněn") : QStringLiteral("založen")) + QLatin1Char('.');
    if (hasTarget) {
        switch (Decide(*R.ChangeDecision, table->GetName(), info,
                       {QStringLiteral("Přepsat"), QStringLiteral("Přeskočit"), QStringLiteral("Přečíslovat")})) {
        case csOverwrite:
        case csOverwriteAll: modify(QStringLiteral("chyba při změmě záznamu!")); return true;
        case csSkip:
        case csSkipAll: fail(QStringLiteral("změna záznamu přeskočena")); return true;
        // As with graphic objects, only breaking off returns false here; a failed or skipped write
        // leaves its message and lets the replay go on.
        default: fail(AbortedMsg); return false;
        }
    }
    // Reached only when the wanted state is "absent" and the record differs from what the archive
    // expected, so deleting it needs the user's consent.
    switch (Decide(*R.DeleteDecision, table->GetName(), info, {QStringLiteral("Smazat"), QStringLiteral("Nechat")})) {
    case csOverwrite:
    case csOverwriteAll: remove(QStringLiteral("chyba při mazání záznamu!")); return true;
    case csSkip:
    case csSkipAll: fail(QStringLiteral("mazání záznamu přeskočeno")); return true;
    default: fail(AbortedMsg); return false;
    }
}
