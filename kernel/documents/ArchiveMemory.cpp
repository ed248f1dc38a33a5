/*
 * Hands old and new records of a table to the map's archive, and does nothing without a map or an
 * archive.
 */
#include "kernel/documents/ArchiveMemory.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/ArchiveMgr.h"

void ArchiveMemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                     const void* NewRec)
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (archive)
        archive->MemoryDb(Table, Idt, OldRec, NewRec);
}

void ArchiveMemoryDbArray(const std::shared_ptr<IidaDataSource>& Table, const QList<TGrfIdt>& Idts,
                          const QList<const void*>& OldRecs)
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (!archive)
        return;
    // Stops at the shorter list: three identifiers with two old records make two calls, each with
    // a null new record.
    for (qsizetype i = 0; i < Idts.size() && i < OldRecs.size(); ++i)
        archive->MemoryDb(Table, Idts[i], OldRecs[i], nullptr);
}
