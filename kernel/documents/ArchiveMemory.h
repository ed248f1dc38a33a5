#pragma once
// Changes of database records told to the registry's archive of changes, so
// that the user can take them back. Nothing happens when the program has no
// archive. The caller's operation owns the archive step (MemoryBegin /
// MemoryEnd); these record the changes inside it.
#include "kernel/base/GrfIdt.h"

#include <QList>
#include <memory>

class IidaDataSource;

// One change of a record of Table: no old record for an added one, no new
// one for a deleted one.
void ArchiveMemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                     const void* NewRec);
// Records that are about to be deleted together, each with its identifier.
void ArchiveMemoryDbArray(const std::shared_ptr<IidaDataSource>& Table, const QList<TGrfIdt>& Idts,
                          const QList<const void*>& OldRecs);
