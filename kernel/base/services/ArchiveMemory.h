#pragma once
// Changes of database records told to the registry's archive of changes, so
// that the user can take them back, by any subsystem. Nothing happens when
// the program has no archive. The caller's operation owns the archive step
// (ArchiveMemoryBegin / ArchiveMemoryEnd, or a TArchiveMemoryBlock); the
// others record the changes inside it.
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/ArchiveMgr.h"

#include <QList>
#include <memory>

inline void ArchiveMemoryBegin(const QString& Caption, const QStringList& DatabaseNames, uint32_t User = 0,
                               TDateTime StartTime = 0)
{
    if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
        archive->MemoryBegin(Caption, DatabaseNames, User, StartTime);
}

inline void ArchiveMemoryEnd()
{
    if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
        archive->MemoryEnd();
}

// One change of a record of Table: no old record for an added one, no new
// one for a deleted one.
inline void ArchiveMemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                            const void* NewRec)
{
    if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
        archive->MemoryDb(Table, Idt, OldRec, NewRec);
}

// The records of Table before and after a change of many of them: the
// archive keeps what was deleted, created and edited.
inline void ArchiveMemoryDbArray(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                                 const QList<const void*>& OldRecs, const QList<const void*>& NewRecs)
{
    if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
        archive->MemoryDbArray(Table, Idt, OldRecs, NewRecs);
}

// Records that are about to be deleted together, each with its identifier.
inline void ArchiveMemoryDbArray(const std::shared_ptr<IidaDataSource>& Table, const QList<TGrfIdt>& Idts,
                                 const QList<const void*>& OldRecs)
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (!archive)
        return;
    for (qsizetype i = 0; i < Idts.size() && i < OldRecs.size(); ++i)
        archive->MemoryDb(Table, Idts[i], OldRecs[i], nullptr);
}

// One archive step for the scope of an operation: MemoryBegin when made,
// MemoryEnd when the scope ends by any path, an exception included. The
// archive is taken once, so that the step is closed where it was opened.
class TArchiveMemoryBlock
{
public:
    TArchiveMemoryBlock(const QString& Caption, const QStringList& DatabaseNames, uint32_t User = 0,
                        TDateTime StartTime = 0)
        : FArchive(Map ? Map->GetArchive() : nullptr)
    {
        // An unnamed step is refused by the archive and must not be closed.
        FOpen = FArchive && !Caption.isEmpty() && !DatabaseNames.isEmpty();
        if (FArchive)
            FArchive->MemoryBegin(Caption, DatabaseNames, User, StartTime);
    }
    ~TArchiveMemoryBlock()
    {
        if (FOpen)
            FArchive->MemoryEnd();
    }
    TArchiveMemoryBlock(const TArchiveMemoryBlock&) = delete;
    TArchiveMemoryBlock& operator=(const TArchiveMemoryBlock&) = delete;

private:
    IArchiveMgrPtr FArchive;
    bool FOpen = false;
};
