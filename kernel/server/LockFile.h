#pragma once
// The lock table: one record per locked object (its table and identifier)
// with who locked it, when, until when and why. The lock manager keeps the
// permanent locks of the lock database in the table "Locks"; a change of a
// stored lock goes into the open step of the archive of changes, so that
// locking and unlocking are undone with the operation that did them. A table
// kept in memory (a name beginning with "<") is never archived.
#include "kernel/base/LockTypes.h"
#include "kernel/ida/IdaKeyedFile.h"

#include <functional>
#include <optional>

extern const QString cLocksTable; // "Locks"

class ILockFile : public virtual IidaFile
{
public:
    using IidaFile::Clear;
    using IidaFile::RecordDelete;

    // The lock of the object, by key; Rec.DatabaseName is the table's.
    virtual bool Read(const QString& TableName, const TGrfIdt& Idt, TLockRec& Rec) = 0;
    // Every lock of the table, in force or not, in one read.
    virtual bool ReadTable(const QString& TableName, QList<TLockRec>& Locks) = 0;
    // Modifies the lock with Rec's key, or adds it.
    virtual bool Write(const TLockRec& Rec) = 0;
    // False when the object has no lock here.
    virtual bool Delete(const QString& TableName, const TGrfIdt& Idt) = 0;
    // Deletes every lock of the table with a key from (TableName, MinIdt) to
    // (TableName, MaxIdt), the identifiers compared field by field in key
    // order; all of them or none.
    virtual bool Clear(const QString& TableName, const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt) = 0;
    // Deletes every lock that expired by now, by the application server's
    // clock (the machine's own without a server client).
    virtual bool ClearExpired() = 0;
    // Writes Rec unless another lock of its key is in force at Now that
    // MayReplace does not allow replacing, in one transaction. False when
    // one is: Holder receives it (empty when the write itself failed).
    virtual bool WriteIfFree(const TLockRec& Rec, TDateTime Now,
                             const std::function<bool(const TLockRec& Held)>& MayReplace,
                             std::optional<TLockRec>& Holder) = 0;
};
using ILockFilePtr = std::shared_ptr<ILockFile>;

class TLockFile : public TIdaKeyedFile, public virtual ILockFile
{
public:
    using ILockFile::Clear;
    using ILockFile::RecordDelete;
    using TIdaKeyedFile::TIdaKeyedFile;

    // In the database manager's default session, with the owner and name of
    // the registry's application-server client; null without them.
    // CanCreate creates and restructures the table as needed.
    static ILockFilePtr Attach(const QString& DatabaseName, const QString& TableName, bool CanCreate);
    static ILockFilePtr Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error);
    static ILockFilePtr Attach(const IidaSessionPtr& Session, const QString& DatabaseName, const QString& TableName,
                               bool CanCreate, uint32_t Owner, const QString& AppName);
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);
    // The columns of the lock browser.
    static const TWizardFields& Wizards();

    bool Read(const QString& TableName, const TGrfIdt& Idt, TLockRec& Rec) override;
    bool ReadTable(const QString& TableName, QList<TLockRec>& Locks) override;
    bool Write(const TLockRec& Rec) override;
    bool Delete(const QString& TableName, const TGrfIdt& Idt) override;
    bool Clear(const QString& TableName, const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt) override;
    bool ClearExpired() override;
    bool WriteIfFree(const TLockRec& Rec, TDateTime Now, const std::function<bool(const TLockRec& Held)>& MayReplace,
                     std::optional<TLockRec>& Holder) override;

private:
    void RecToRecord(const TLockRec& Rec, void* Record) const;
    TLockRec RecordToRec(const void* Record) const;
    // The locks of the index's range, read in a range scope of their own.
    bool ReadRange(const QString& Index, const QVariantList& From, const QVariantList& To, QList<TLockRec>& Locks);
    // Deletes the listed keys in one transaction; every change archived.
    bool DeleteKeys(const QList<TLockRec>& Keys);
};
