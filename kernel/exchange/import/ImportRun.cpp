#include "kernel/exchange/import/ImportRun.h"

#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaWriteTransaction.h"

const QString TImportRun::MsgClearFailed =
    QStringLiteral("<B>Záznamy se nepodařilo odstranit!</B><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString TImportRun::MsgStartFailed =
    QStringLiteral("<B>Import nelze zahájit, cílový soubor nepřijímá zápis!</B><BR>Databáze: <I>%s</I><BR>"
                   "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");
const QString TImportRun::MsgNothingWritten =
    QStringLiteral("<B>Import se nezdařil, nebyl zapsán žádný objekt!</B><BR>Objektů, které se nepodařilo zapsat: "
                   "<I>%d</I><BR>Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");
const QString TImportRun::MsgCommitFailed =
    QStringLiteral("<B>Import se nepodařilo uložit, cílový soubor zůstal beze změny!</B><BR>Databáze: <I>%s</I><BR>"
                   "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");

const QString TLevelTableHold::MsgLevelsHeld =
    QStringLiteral("<B>Import neproběhl, soubor %s zůstal beze změny.</B><BR>Jeho grafické vrstvy jsou právě upravovány "
                   "(%s).<BR>Import spusťte znovu, až bude úprava vrstev ukončena.");

namespace {

TGrfIdt levelTableIdt() { return TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0); }

IidaDatabasePtr databaseOf(const IGrfFilePtr& Dest)
{
    const IidaTablePtr table = Dest ? std::dynamic_pointer_cast<IidaTable>(Dest->GetDataSource()) : nullptr;
    return table ? table->GetDatabase() : nullptr;
}

QString reasonOf(const IidaDatabasePtr& Db)
{
    return Db ? Db->GetLastErrorText() : QString();
}

} // namespace

TImportRun::TImportRun(const IGrfFilePtr& Dest, const TClearProc& Clear) : FDest(Dest)
{
    const IidaDatabasePtr db = databaseOf(Dest);
    FTransaction = std::make_unique<TWriteTransaction>(db);
    if (!FTransaction->Started())
        throw EMsg(MsgStartFailed, {Dest ? Dest->GetDatabaseName() : QString(),
                                    Dest ? Dest->GetTableName() : QString(), reasonOf(db)});
    FArchive = Map ? Map->GetArchive() : nullptr;
    if (auto* marks = dynamic_cast<IArchiveMarks*>(FArchive.get())) {
        marks->MemoryMark();
        FMarked = true;
    }
    if (Clear) {
        try {
            Clear(FDest);
        } catch (...) {
            Undo();
            throw;
        }
    }
}

TImportRun::~TImportRun()
{
    if (!FFinished)
        Undo();
}

void TImportRun::Undo()
{
    FFinished = true;
    // The transaction's end rolls back what it did not commit.
    FTransaction.reset();
    // The file forgets the writes that did not last: its statistics are the
    // stored ones again, and nothing is recalculated and stored when it
    // closes.
    if (FDest)
        FDest->LoadSystemInfo();
    if (FMarked)
        if (auto* marks = dynamic_cast<IArchiveMarks*>(FArchive.get()))
            marks->MemoryBackToMark();
}

bool TImportRun::Finish(TReadResult Result)
{
    if (FFinished)
        return false;
    if (Result == lrError) {
        Undo();
        return false;
    }
    // The commit's own reason: the rollback after it answers for itself
    // (on a full disk with "no error"). A server gone is said in the user's
    // words, which the store gives after the rollback; the commit's text is
    // then the engine's, with the server's address.
    QString reason;
    if (FTransaction->Commit(&reason)) {
        FFinished = true;
        return true;
    }
    if (IdaConnectionLost(FDest.get()))
        reason = reasonOf(databaseOf(FDest));
    // The failed commit was rolled back; the archive must not keep the
    // changes either.
    Undo();
    throw EMsg(MsgCommitFailed, {FDest->GetDatabaseName(), FDest->GetTableName(), reason});
}

TReadResult TImportRun::Run(const IGrfFilePtr& Dest, const TClearProc& Clear,
                            const std::function<TReadResult()>& Work)
{
    TImportRun run(Dest, Clear);
    const TReadResult result = Work ? Work() : lrOK;
    run.Finish(result);
    return result;
}

void TImportRun::ClearGrfFile(const IGrfFilePtr& Dest)
{
    if (!Dest || !Dest->DeleteDroObjects())
        throw EMsg(MsgClearFailed, {Dest ? Dest->GetDatabaseName() : QString(), Dest ? Dest->GetTableName() : QString()});
}

QString TImportFailures::Message(const QString& SourceFile, const QString& Text) const
{
    return Format(Text, {FCount, SourceFile, FFirst});
}

void TImportFailures::Report(const QString& Line, const QString& Reason)
{
    Add(Reason);
    ProgressError(Line);
}

bool TImportFailures::WriteFailed(IidaFile& Dest, const QString& Line)
{
    Report(Line, Dest.GetLastErrorStr());
    if (StopWithoutServer(&Dest))
        return true;
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(Dest.GetDataSource());
    if (!FStoreGaveUp && table && !TransactionStands(table->GetDatabase())) {
        FStoreGaveUp = true;
        ProgressInterrupt();
    }
    return FStoreGaveUp;
}

bool TImportFailures::StopWithoutServer(IidaFile* Dest)
{
    if (!FConnectionLost && IdaConnectionLost(Dest)) {
        FConnectionLost = true;
        ProgressInterrupt();
    }
    return FConnectionLost;
}

TLevelTableHold::TLevelTableHold(const IGrfFilePtr& Dest, const QString& Caption)
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    FLocks = tools ? tools->GetLock() : nullptr;
    if (!FLocks || !Dest)
        return;
    FDatabase = Dest->GetDatabaseName();
    FTable = Dest->GetTableName();
    FTaken = FLocks->Acquire(FDatabase, FTable, levelTableIdt(), Caption, false);
    FHeld = FTaken;
    if (!FHeld)
        FRefusal = Format(MsgLevelsHeld, {FTable.toHtmlEscaped(), FLocks->LastMsg().toHtmlEscaped()});
}

TLevelTableHold::~TLevelTableHold()
{
    // A lock that is gone already (its session ended with a lost server)
    // leaves nothing to give back and nothing to tell.
    if (FTaken)
        FLocks->Release(FDatabase, FTable, levelTableIdt());
}
