/*
 * Carries the work common to the register tables: stamping history records, wrapping changes in
 * archive steps, numbering new records and looking up names for display. Services are taken from
 * Map at the moment of use and tested first, so a missing one leaves a value as it was, gives an
 * empty text or skips the step. Table access takes Work(), then tests FTable, then sets the active
 * index, because the searches run on whichever index is active. The document links and the firm
 * table are opened on demand and cached in the object.
 */
#include "kernel/registers/WCERegisterFile.h"
#include "kernel/registers/WCEFirmFile.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeBookMgr.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"

TidaTableInfo TWCERegisterFile::RegisterTableInfo(TVersion Version, int32_t RecordSize)
{
    TidaTableInfo info;
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr) {
        info.Owner = asc->GetAppOwner();
        info.AppName = asc->GetAppName();
        info.Created = asc->ServerTime();
    }
    info.FileType = ftUndetermined;
    info.Version = Version;
    info.RecordSize = RecordSize;
    return info;
}

IidaSessionPtr TWCERegisterFile::RegisterSession(const QString& Caller, const QString& Session)
{
    if (!CheckMapInterfaces(Caller, cmiIda))
        return nullptr;
    // Map is dereferenced here without a test of its own, so the interface check has to stay in
    // front.
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return ida->GetSession(Session.isEmpty() ? ida->GetDefaultSession() : Session);
}

void TWCERegisterFile::StampCreation(THistoryRec& History)
{
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        History.CreationTime = asc->ServerTime();
    if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
        History.CreationUser = admin->GetActiveUserRec().Common.UserID;
}

void TWCERegisterFile::StampUpdate(THistoryRec& History)
{
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        History.UpdateTime = asc->ServerTime();
    if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
        History.UpdateUser = admin->GetActiveUserRec().Common.UserID;
}

TWCERegisterFile::TArchiveStep::TArchiveStep(const QString& Caption, const QString& DatabaseName, bool Open)
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (!archive || !Open)
        return;
    archive->MemoryBegin(Caption, {DatabaseName}, 0, 0);
    // Remembers that a block was begun, so that the destructor ends only a block this object
    // opened.
    FOpen = true;
}

TWCERegisterFile::TArchiveStep::~TArchiveStep()
{
    if (!FOpen)
        return;
    if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
        archive->MemoryEnd();
}

// Does not look at FOpen: a step built with Open false still records, which lets a caller gather
// several changes in a block it opened itself.
void TWCERegisterFile::TArchiveStep::Record(const IidaTablePtr& Table, const TGrfIdt& Idt, const void* OldRec,
                                            const void* NewRec)
{
    if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
        archive->MemoryDb(Table, Idt, OldRec, NewRec);
}

// Reads the last record in the order of Index and adds one to Field, so gaps lower down are not
// reused: identifiers 1, 2 and 7 give 8. The answer is also 1 when the table is not open or the
// record cannot be read.
int32_t TWCERegisterFile::LastNewIdOf(const QString& Index, const QString& Field)
{
    const auto work = Work();
    if (!FTable)
        return 1;
    FTable->SetActiveIndex(Index);
    if (!FTable->Last())
        return 1;
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordRead(rec.Data(), false))
        return 1;
    return FTable->GetTrueValue(rec.Data(), Field).toInt() + 1;
}

bool TWCERegisterFile::SyncNumber(const QString& Key, int32_t Minimum, int32_t& Number, QString& LogText)
{
    LogText.clear();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    bool synchronised = false;
    if (asc && !asc->SyncTableExists(FDatabaseName, FTableName, synchronised, LogText))
        return false;
    // Without a server the flag stays false and the local Minimum is taken. Past this block asc
    // cannot be null, since only its call can have set the flag.
    if (!synchronised) {
        Number = Minimum;
        return true;
    }
    if (!asc->SyncTableAccess(FDatabaseName, FTableName, false, LogText))
        return false;
    TMsgType type = mtInf;
    int32_t number = 0;
    if (!asc->SyncUniqueNumber(FDatabaseName, Key, Minimum, 1, number, type, LogText))
        return false;
    // Drops whatever the successful calls left in the text, so that a message accompanies only a
    // refusal. Number is likewise written only on success.
    LogText.clear();
    Number = number;
    return true;
}

// Tries identifiers one by one below the next new one. With 1, 2 and 5 in use and StartId 0, last
// is 6, the search starts at 1 and returns 3; with StartId 9 it returns 6 without searching.
int32_t TWCERegisterFile::FirstFreeIdOf(const QString& Index, const QString& Field, int32_t StartId)
{
    const int32_t last = LastNewIdOf(Index, Field);
    if (StartId >= last)
        return last;
    const auto work = Work();
    if (!FTable)
        return last;
    FTable->SetActiveIndex(Index);
    ProgressInit(pmProgress, last - std::max(StartId, 1), QStringLiteral("Volné ID"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    TProgressDoneGuard done;
    for (int32_t id = std::max(StartId, 1);; ++id) {
        if (ProgressInterrupted())
            return 0;
        // Reaching last ends the loop without a seek, as nothing in the index lies at or above it;
        // this also bounds a search through a table with no gaps.
        if (id >= last || !FTable->SeekF({id}, true))
            return id;
        ProgressIncrement(1);
    }
}

IDocumentLinkFilePtr TWCERegisterFile::DocFile(bool CanCreate)
{
    // Only a successful opening is kept. After a failed one the next call tries again, so
    // DeleteDocs can still create the table that DocCount did not find.
    if (!FDocFile) {
        TIdaError error;
        FDocFile = TDocumentLinkFile::Open(QStringLiteral("applic"), FDatabaseName, FTableName + QStringLiteral("_DC"),
                                           QString(), CanCreate, error);
    }
    return FDocFile;
}

int TWCERegisterFile::DocCount(int32_t Id)
{
    const IDocumentLinkFilePtr docs = DocFile(false);
    return docs ? docs->CountDocs(TGrfIdt::Make(0, 0, 0, Id), AllDocumentTypes, QStringLiteral("*")) : 0;
}

void TWCERegisterFile::DeleteDocs(int32_t Id)
{
    if (const IDocumentLinkFilePtr docs = DocFile(true))
        docs->Delete(TGrfIdt::Make(0, 0, 0, Id), pmNone, QString());
}

bool TWCERegisterFile::Seek(const QString& Index, const QVariant& Key)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    return FTable->SeekF({Key}, true);
}

TWCERegisterFile::~TWCERegisterFile() = default;

// A failed opening leaves DBFirm null, and FirmName then goes on opening the table for each call.
void TWCERegisterFile::KeepFirmsOpen()
{
    if (DBFirm)
        return;
    TIdaError error;
    DBFirm = TWCEFirmFile::Open(IdaTableChecks(), FDatabaseName, WCEFirmTableName, QString(), error);
}

QString TWCERegisterFile::FirmName(int32_t Firm)
{
    if (DBFirm)
        return DBFirm->GetNazev(Firm);
    TIdaError error;
    const IWCEFirmFilePtr firms = TWCEFirmFile::Open(IdaTableChecks(), FDatabaseName, WCEFirmTableName, QString(), error);
    return firms ? firms->GetNazev(Firm) : QString();
}

QString TWCERegisterFile::UserName(uint32_t User)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetUserName(User) : QString();
}

QString TWCERegisterFile::CodeText(const QString& CodeBook, int64_t Code)
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const std::shared_ptr<ICodeBookMgr> books = tools ? tools->GetCodeBook() : nullptr;
    return books ? books->GetText(CodeBook, Code) : QString();
}

bool TWCERegisterFile::DeleteArchived(const QVariantList& Key, const QString& Index, const QString& Caption)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    // The record is read before the deletion because this buffer is then the only source of the
    // old values for the archive.
    TidaRecordBuffer old(FTable);
    if (!FTable->RecordFindF(Key, old.Data(), true))
        return false;
    // Declared after Work() and the buffer, so it is destroyed first and the block closes while
    // both still exist.
    TArchiveStep step(Caption, FDatabaseName);
    if (!FTable->RecordDelete())
        return false;
    step.Record(FTable, TGrfIdt(), old.Data(), nullptr);
    return true;
}
