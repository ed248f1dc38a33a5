#pragma once
// TIdaKeyedFile: the base of the application tables whose records are read,
// written and deleted one at a time by a unique key, and whose changes go
// into the open step of the archive of changes so that they are undone with
// the operation that made them. A table kept in the engine's memory (a name
// beginning with "<") is never archived.
//
// Main thread of the registry that holds the database manager, like every
// table wrapper.
#include "kernel/base/GrfIdt.h"
#include "kernel/ida/IdaFile.h"

#include <functional>

class TIdaKeyedFile : public TIdaFile
{
public:
    using TIdaFile::TIdaFile;

    // The checks of type, version, record size, fields and indices; with
    // CanCreate the table is created and restructured as needed; a name
    // beginning with "<" is a table of the engine's memory.
    static TidaTableOpenOptions AttachOptions(const QString& TableName, bool CanCreate);
    // The database manager's default session; the caller has checked that
    // the registry holds the manager.
    static IidaSessionPtr DefaultSession();

protected:
    // Each holds the table for its duration and answers False when the table
    // is not open. Read hands the found record to Take. Write lets Fill set
    // the new record, then modifies the record with Key or adds it. Every
    // change is archived under Idt.
    bool ReadKey(const QString& Index, const QVariantList& Key, const std::function<void(const void* Rec)>& Take);
    bool WriteKey(const QString& Index, const QVariantList& Key, const TGrfIdt& Idt,
                  const std::function<void(void* Rec)>& Fill);
    bool DeleteKey(const QString& Index, const QVariantList& Key, const TGrfIdt& Idt);

    // The next three expect the table held (inside a work bracket).
    // Record is nulled first; the key is looked up in Index.
    bool FindKey(const QString& Index, const QVariantList& Key, void* Record);
    // Deletes the record with Key; false when there is none.
    bool DeleteFound(const QString& Index, const QVariantList& Key, const TGrfIdt& Idt, void* Record);
    // Hands the change to the archive, unless the table is kept in memory.
    void Archive(const TGrfIdt& Idt, const void* OldRec, const void* NewRec);
};
