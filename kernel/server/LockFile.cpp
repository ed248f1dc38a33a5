/*
 * Keeps lock records in a keyed database table and converts them to TLockRec and back. Attach and
 * Open bind the table to its field, index and table descriptions; single locks are then reached
 * through the "Idt" index, while the sweep of expired locks selects its records through
 * "ExpireTime". Bulk deletion runs in two phases: the keys of a range are collected first, then
 * deleted in one transaction. WriteIfFree has a transaction of its own, so that looking for a
 * holder and writing form one step.
 */
#include "kernel/server/LockFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <limits>

// The extern declaration in the header gives this constant external linkage; without that include
// a const at namespace scope would be local to this file.
const QString cLocksTable = QStringLiteral("Locks");

namespace {

// These must equal the names given in Indices(), since the key and range calls select the index by
// name.
const QString IndexIdt = QStringLiteral("Idt");
const QString IndexExpireTime = QStringLiteral("ExpireTime");

// Column numbers from zero, in the order in which Fields() lists the stored fields: lcTableName is
// 0, lcDescription is 8. A field inserted there needs the same place here, or values land in the
// neighbouring column. The calculated Select and ObjName come last and have no number.
enum TLockColumn {
    lcTableName,
    lcKind,
    lcLevel,
    lcSpecif,
    lcNumber,
    lcLockUser,
    lcLockTime,
    lcExpireTime,
    lcDescription
};

// The values must follow the field order of the "Idt" index. Kind and Level are widened to the
// same int and uint that RecToRecord stores.
QVariantList KeyOf(const QString& TableName, const TGrfIdt& Idt)
{
    return {TableName, int(Idt.Kind), uint(Idt.Level), Idt.Specif, Idt.Number};
}

} // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid while the
// program runs.
const TidaFields& TLockFile::Fields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("TableName", "", idaAnsiString, 255, fmData, "Soubor"),
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("LockUser", "", idaWord32, 0, fmData, "Zamknul"),
        TidaField::Make("LockTime", "", idaDateTime, 0, fmData, "Datum zamknutí"),
        TidaField::Make("ExpireTime", "", idaDateTime, 0, fmData, "Platnost zámku"),
        TidaField::Make("Description", "", idaAnsiString, 64, fmData, "Důvod zamknutí"),
        TidaField::Make("Select", "", idaBoolean, 0, fmCalculated, "Výběr"),
        TidaField::Make("ObjName", "", idaAnsiString, 0, fmCalculated, "Název objektu"),
    });
    return f;
}

// The "Idt" key has no database name: within one file a lock is identified by table name and
// identifier, and the database is the file's own.
const TidaIndices& TLockFile::Indices()
{
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make("Idt", "TableName;Kind;Level;Specif;Number", "Číslo objektu", true, true, false, false),
        TidaIndex::Make("ExpireTime", "ExpireTime", "Vypršení", false, false, false, false),
    });
    return i;
}

const TWizardFields& TLockFile::Wizards()
{
    // The defaults suit the stored columns: position 0, writable, no link index. Number alone
    // names a link index, and only the two calculated columns are read-only with a position of
    // their own.
    const auto w = [](const char* Name, TWizardDataType Type, TWizardVisible Visible, int Width,
                      TWizardAlignment Align, TAgregationType Agregation, int Position = 0, bool ReadOnly = false,
                      const char* LinkIndex = "") {
        TWizardField f;
        f.Name = QString::fromLatin1(Name);
        f.DataType = Type;
        f.Visible = Visible;
        f.Width = Width;
        f.Alignment = Align;
        f.Agregation = Agregation;
        f.Position = Position;
        f.ReadOnly = ReadOnly;
        f.LinkIndex = QString::fromLatin1(LinkIndex);
        return f;
    };
    static const TWizardFields fields = {
        w("TableName", wtUnchanged, wvNever, 0, waDefault, agList),
        w("Kind", wtGrfKind, wvHide, 0, waRightJustify, agCase),
        w("Level", wtGrfLevel, wvHide, 120, waRightJustify, agCase),
        w("Specif", wtGrfSpecif, wvHide, 0, waDefault, agList),
        w("Number", wtGrfNumber, wvHide, 0, waDefault, agList, 0, false, "Idt"),
        w("LockUser", wtCreationUser, wvShow, 0, waDefault, agCase),
        w("LockTime", wtCreationTime, wvShow, 0, waDefault, agInterval),
        w("ExpireTime", wtUnchanged, wvShow, 0, waDefault, agList),
        w("Description", wtUnchanged, wvShow, 0, waDefault, agCase),
        w("Select", wtSelect, wvShow, 20, waDefault, agCase, 1, true),
        w("ObjName", wtUnchanged, wvShow, 150, waDefault, agList, 2, true),
    };
    return fields;
}

TidaTableInfo TLockFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftLock, TVersion::Make(1, 3), 39, Owner, AppName);
}

ILockFilePtr TLockFile::Attach(const IidaSessionPtr& Session, const QString& DatabaseName, const QString& TableName,
                               bool CanCreate, uint32_t Owner, const QString& AppName)
{
    return TIdaFile::Attach<TLockFile>(Session, DatabaseName, TableName, QString(), Fields(), Indices(),
                                       TableInfo(Owner, AppName), AttachOptions(TableName, CanCreate));
}

ILockFilePtr TLockFile::Attach(const QString& DatabaseName, const QString& TableName, bool CanCreate)
{
    // Must come first, because the client fetched from Map below is used without a further test.
    if (!CheckMapInterfaces(QStringLiteral("TLockFile.Attach"), cmiAsc | cmiIda))
        return nullptr;
    const IAscPtr asc = Map->GetAsc();
    return Attach(DefaultSession(), DatabaseName, TableName, CanCreate, asc->GetAppOwner(), asc->GetAppName());
}

// Takes no CanCreate and passes true to AttachOptions. When the interfaces are missing, Error is
// reset, so that a value from an earlier call is not taken for the reason of this null result.
ILockFilePtr TLockFile::Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error)
{
    if (!CheckMapInterfaces(QStringLiteral("TLockFile.Open"), cmiAsc | cmiIda)) {
        Error = TIdaError();
        return nullptr;
    }
    const IAscPtr asc = Map->GetAsc();
    return TIdaFile::Open<TLockFile>(DefaultSession(), DatabaseName, TableName, QString(), Fields(), Indices(),
                                     TableInfo(asc->GetAppOwner(), asc->GetAppName()), AttachOptions(TableName, true),
                                     Error);
}

// Rec.DatabaseName and Rec.Owner have no column and are not stored, so the session that took a
// lock cannot be told from its record.
void TLockFile::RecToRecord(const TLockRec& Rec, void* Record) const
{
    IidaDataSource& t = *FTable;
    t.SetValue(Record, lcTableName, Rec.TableName);
    t.SetValue(Record, lcKind, int(Rec.Idt.Kind));
    t.SetValue(Record, lcLevel, uint(Rec.Idt.Level));
    t.SetValue(Record, lcSpecif, Rec.Idt.Specif);
    t.SetValue(Record, lcNumber, Rec.Idt.Number);
    t.SetValue(Record, lcLockUser, QVariant::fromValue(Rec.LockUser));
    t.SetValue(Record, lcLockTime, Rec.LockTime);
    t.SetValue(Record, lcExpireTime, Rec.ExpireTime);
    t.SetValue(Record, lcDescription, Rec.Description);
}

// The reverse of RecToRecord: the database name comes from the file, and Owner stays as a new
// TLockRec has it.
TLockRec TLockFile::RecordToRec(const void* Record) const
{
    IidaDataSource& t = *FTable;
    TLockRec r;
    r.DatabaseName = GetDatabaseName();
    r.TableName = t.GetTrueValue(Record, lcTableName).toString();
    r.Idt = TGrfIdt::Make(uint8_t(t.GetTrueValue(Record, lcKind).toUInt()),
                          uint16_t(t.GetTrueValue(Record, lcLevel).toUInt()), t.GetTrueValue(Record, lcSpecif).toInt(),
                          t.GetTrueValue(Record, lcNumber).toInt());
    r.LockUser = t.GetTrueValue(Record, lcLockUser).toUInt();
    r.LockTime = t.GetTrueValue(Record, lcLockTime).toDouble();
    r.ExpireTime = t.GetTrueValue(Record, lcExpireTime).toDouble();
    r.Description = t.GetTrueValue(Record, lcDescription).toString();
    return r;
}

// Does not look at ExpireTime: an expired lock is returned too, and the caller has to compare the
// time.
bool TLockFile::Read(const QString& TableName, const TGrfIdt& Idt, TLockRec& Rec)
{
    return ReadKey(IndexIdt, KeyOf(TableName, Idt), [this, &Rec](const void* Record) { Rec = RecordToRec(Record); });
}

bool TLockFile::ReadTable(const QString& TableName, QList<TLockRec>& Locks)
{
    // The lowest and highest identifiers the types allow, so that the range spans the whole table.
    // Specif and Number are signed: starting them at 0 would miss negative values.
    const TGrfIdt first = TGrfIdt::Make(0, 0, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min());
    const TGrfIdt last = TGrfIdt::Make(std::numeric_limits<uint8_t>::max(), std::numeric_limits<uint16_t>::max(),
                                       std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());
    return ReadRange(IndexIdt, KeyOf(TableName, first), KeyOf(TableName, last), Locks);
}

bool TLockFile::Write(const TLockRec& Rec)
{
    return WriteKey(IndexIdt, KeyOf(Rec.TableName, Rec.Idt), Rec.Idt,
                    [this, &Rec](void* Record) { RecToRecord(Rec, Record); });
}

bool TLockFile::Delete(const QString& TableName, const TGrfIdt& Idt)
{
    return DeleteKey(IndexIdt, KeyOf(TableName, Idt), Idt);
}

bool TLockFile::DeleteKeys(const QList<TLockRec>& Keys)
{
    if (Keys.isEmpty())
        return true;
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db || !db->TransactionStart(false))
        return false;
    bool ok = true;
    TidaRecordBuffer old(FTable);
    // Stops at the first failure. If the second of three keys fails, the third is not tried and
    // the rollback restores the first.
    for (qsizetype i = 0; ok && i < Keys.size(); ++i)
        ok = DeleteFound(IndexIdt, KeyOf(Keys[i].TableName, Keys[i].Idt), Keys[i].Idt, old.Data());
    if (ok && db->TransactionCommit())
        return true;
    // Reached after a failed deletion or a failed commit; the commit may already have ended the
    // transaction, hence the test before rolling back.
    if (db->TransactionInProgress())
        db->TransactionRollback();
    return false;
}

// Appends to Locks and leaves what it already contains.
bool TLockFile::ReadRange(const QString& Index, const QVariantList& From, const QVariantList& To,
                          QList<TLockRec>& Locks)
{
    // The scope object must live until the return, as the index and range set below belong to it.
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    if (!FTable->RangeApplyF(From, To))
        return false;
    TidaRecordBuffer rec(FTable);
    for (bool more = FTable->First(); more; more = FTable->Next()) {
        // One buffer serves all records, so it is blanked to keep values of the previous lock out
        // of the next.
        FTable->RecordNull(rec.Data());
        if (FTable->RecordRead(rec.Data(), false))
            Locks.append(RecordToRec(rec.Data()));
    }
    return true;
}

bool TLockFile::Clear(const QString& TableName, const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt)
{
    QList<TLockRec> keys;
    if (!ReadRange(IndexIdt, KeyOf(TableName, MinIdt), KeyOf(TableName, MaxIdt), keys))
        return false;
    // ReadRange has closed its range scope by now, so the deletion does not disturb a walk in
    // progress. An empty list counts as success.
    const auto work = Work();
    return FTable && DeleteKeys(keys);
}

bool TLockFile::ClearExpired()
{
    // The server's clock: a lock that the server still counts as valid
    // stays, however the machine's own clock stands.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const TDateTime now = asc ? asc->ServerTime() : Now();
    QList<TLockRec> keys;
    if (!ReadRange(IndexExpireTime, {0.0}, {now}, keys))
        return false;
    const auto work = Work();
    if (!FTable)
        return false;
    const bool ok = DeleteKeys(keys);
    // The expiry index was needed only to select the keys; the table is left on its key index
    // whether or not the deletion succeeded.
    FTable->SetActiveIndex(IndexIdt);
    return ok;
}

bool TLockFile::WriteIfFree(const TLockRec& Rec, TDateTime Now,
                            const std::function<bool(const TLockRec& Held)>& MayReplace,
                            std::optional<TLockRec>& Holder)
{
    // Clears a holder left from an earlier call, which would otherwise look like the reason of a
    // failure here.
    Holder.reset();
    const auto work = Work();
    if (!FTable)
        return false;
    const IidaDatabasePtr db = FTable->GetDatabase();
    // The test and the write in one transaction of the store, which lets
    // one writer in at a time: no other taker comes between them.
    if (!db || !db->TransactionStart(false))
        return false;
    TidaRecordBuffer old(FTable);
    const bool exists = FindKey(IndexIdt, KeyOf(Rec.TableName, Rec.Idt), old.Data());
    if (exists) {
        const TLockRec held = RecordToRec(old.Data());
        // In force means strictly later than Now: a lock expiring at 100.5 is free at 100.5. An
        // empty MayReplace replaces no lock in force, and testing it first avoids calling an empty
        // function.
        if (held.ExpireTime > Now && !(MayReplace && MayReplace(held))) {
            Holder = held;
            db->TransactionRollback();
            return false;
        }
    }
    TidaRecordBuffer rec(FTable);
    RecToRecord(Rec, rec.Data());
    // An expired or replaceable lock still occupies its key, so its record is modified; only a
    // missing one is added.
    const bool written = exists ? FTable->RecordModify(rec.Data(), false) : FTable->RecordAdd(rec.Data());
    if (written && db->TransactionCommit()) {
        // Comes after the commit, so that a write that was rolled back leaves nothing in the
        // archive. A null old record marks an addition.
        Archive(Rec.Idt, exists ? old.Data() : nullptr, rec.Data());
        return true;
    }
    if (db->TransactionInProgress())
        db->TransactionRollback();
    return false;
}
