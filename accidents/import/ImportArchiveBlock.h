#pragma once
// The undo block of an import's writes: opened when the archive service
// exists, closed when the object goes (or at End), so that every
// MemoryBegin is matched by its MemoryEnd however the import ends. Main
// thread only, like the archive service.
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/ArchiveMgr.h"

#include <QStringList>

class TImportArchiveBlock
{
public:
    TImportArchiveBlock(const QString& Caption, const QStringList& Databases, uint32_t User, TDateTime Time)
        : FArchive(Map ? Map->GetArchive() : nullptr)
    {
        if (FArchive)
            FArchive->MemoryBegin(Caption, Databases, User, Time);
    }
    ~TImportArchiveBlock() { End(); }
    TImportArchiveBlock(const TImportArchiveBlock&) = delete;
    TImportArchiveBlock& operator=(const TImportArchiveBlock&) = delete;
    void End()
    {
        if (FArchive)
            FArchive->MemoryEnd();
        FArchive.reset();
    }

private:
    IArchiveMgrPtr FArchive;
};

