/*
 * Reads, writes and deletes single records of FTable by key. ReadKey, WriteKey and DeleteKey first
 * take the bracket of Work() and only then test FTable and make record buffers for it. All three
 * find the record through FindKey, and a change or deletion then acts on the record found. After a
 * successful change Archive gets the old and new record, only the new one for an addition, or only
 * the old one for a deletion.
 */
#include "kernel/ida/IdaKeyedFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"

TidaTableOpenOptions TIdaKeyedFile::AttachOptions(const QString& TableName, bool CanCreate)
{
    TidaTableOpenOptions options = IdaTableChecks();
    if (CanCreate)
        options += TidaTableOpenOptions{ooCanCreate, ooCanRestructure};
    if (TableName.startsWith(QLatin1Char('<')))
        options.Include(ooInMemory);
    return options;
}

IidaSessionPtr TIdaKeyedFile::DefaultSession()
{
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return ida->GetSession(ida->GetDefaultSession());
}

bool TIdaKeyedFile::FindKey(const QString& Index, const QVariantList& Key, void* Record)
{
    FTable->SetActiveIndex(Index);
    FTable->RecordNull(Record);
    return FTable->RecordFindF(Key, Record, false);
}

void TIdaKeyedFile::Archive(const TGrfIdt& Idt, const void* OldRec, const void* NewRec)
{
    if (GetStateOptions().Contains(soInMemory))
        return;
    // Without a map or an archive the change to the table stands and is simply not recorded.
    if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
        archive->MemoryDb(FTable, Idt, OldRec, NewRec);
}

bool TIdaKeyedFile::ReadKey(const QString& Index, const QVariantList& Key,
                            const std::function<void(const void* Rec)>& Take)
{
    // Declared before the buffer, so the buffer is released while the table is still held.
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    if (!FindKey(Index, Key, rec.Data()))
        return false;
    Take(rec.Data());
    return true;
}

bool TIdaKeyedFile::WriteKey(const QString& Index, const QVariantList& Key, const TGrfIdt& Idt,
                             const std::function<void(void* Rec)>& Fill)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer old(FTable);
    TidaRecordBuffer rec(FTable);
    // Key serves the search only, and nothing of the old record is carried over: Fill has to set
    // the key fields too, and each value that is to survive a modification.
    Fill(rec.Data());
    if (FindKey(Index, Key, old.Data())) {
        if (!FTable->RecordModify(rec.Data(), false))
            return false;
        Archive(Idt, old.Data(), rec.Data());
        return true;
    }
    if (!FTable->RecordAdd(rec.Data()))
        return false;
    Archive(Idt, nullptr, rec.Data());
    return true;
}

bool TIdaKeyedFile::DeleteFound(const QString& Index, const QVariantList& Key, const TGrfIdt& Idt, void* Record)
{
    if (!FindKey(Index, Key, Record) || !FTable->RecordDelete())
        return false;
    Archive(Idt, Record, nullptr);
    return true;
}

bool TIdaKeyedFile::DeleteKey(const QString& Index, const QVariantList& Key, const TGrfIdt& Idt)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer old(FTable);
    return DeleteFound(Index, Key, Idt, old.Data());
}
