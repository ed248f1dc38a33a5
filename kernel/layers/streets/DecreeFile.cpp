/*
 * Keeps, for each street section, ordered lists of certificate identifiers: decrees by section and
 * decree type, approvals by section alone. Both tables share the list code of
 * TCertificateListFile, which works on a key prefix and leaves the filling of a row to the table's
 * own Record method. A list is addressed by limiting the Id index to its prefix with every
 * possible order, and is replaced as a whole: old rows are copied and deleted, new ones added, and
 * both sets handed to the archive. The public methods mainly turn a section into the prefix and
 * pass it on.
 */
#include "kernel/layers/streets/DecreeFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>
#include <limits>
#include <vector>

using namespace streetnet;

namespace {

// The decree table's columns in the order of its definition; the approval
// table has the same without DecreeType. The section's identifier
// comes first in both.
enum TDecreeField : int { dfDecreeType = 4, dfOrder, dfId };
// Without DecreeType the order moves up to column 4 and the certificate to 5, while the decree
// table has them at 5 and 6.
enum TApprovalField : int { afOrder = 4, afId };

const QString IndexId = QStringLiteral("Id");

// A list's range takes every order a list may hold.
constexpr int32_t OrderLow = std::numeric_limits<int32_t>::min();
// Orders written by ListWrite start at 0, but RecordAdd stores whatever order its caller gives, so
// the range spans negative ones too.
constexpr int32_t OrderHigh = std::numeric_limits<int32_t>::max();

// Restructuring rewrites the whole table; a large one on a busy store may
// take a while.
constexpr int RestructureTimeout = 60000;

// The values stand in the order of the index columns Kind, Level, Specif and Number. SetLap also
// relies on this order when it writes them back into a record.
QVariantList LapKey(const TGrfIdt& Idt)
{
    return {int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number};
}

// Adds the type as the fifth value, giving a section two separate lists: for type 1 the prefix is
// (Kind, Level, Specif, Number, 1).
QVariantList DecreeKey(const TGrfIdt& Idt, TDecreeType Type)
{
    return LapKey(Idt) << int(Type);
}

void SetLap(IidaDataSource& Table, void* Rec, const QVariantList& Prefix)
{
    // The position in the prefix is also the column number, which holds because both tables begin
    // with the same four columns.
    for (qsizetype i = 0; i < 4; ++i)
        Table.SetValue(Rec, int(i), Prefix[i]);
}

const TTableAccess<TDecreeFile>& DecreeAccess()
{
    // Built on the first call and kept, so the definitions it is made from are not needed before a
    // table is first opened.
    static const TTableAccess<TDecreeFile> access{QStringLiteral("TDecreeFile.Open"), DecreeFields(),
                                                  DecreeIndices(), &TDecreeFile::TableInfo,
                                                  IdaTableChecks({ooCanCreate})};
    return access;
}

const TTableAccess<TApprovalFile>& ApprovalAccess()
{
    static const TTableAccess<TApprovalFile> access{QStringLiteral("TApprovalFile.Open"), ApprovalFields(),
                                                    ApprovalIndices(), &TApprovalFile::TableInfo,
                                                    IdaTableChecks({ooCanCreate})};
    return access;
}

} // namespace

// ---------------------------------------------------------------- definitions

const TidaFields& DecreeFields()
{
    // Id must remain the last column, since ListRead takes the certificate from the last field of
    // whichever table it reads. The same goes for ApprovalFields.
    static const TidaFields fields = MakeIdaFields({
        Field("Kind", "", idaByte, 0, fmData, "Druh"),
        Field("Level", "", idaWord16, 0, fmData, "Vrstva"),
        Field("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        Field("Number", "", idaInt32, 0, fmData, "Číslo objektu"),
        Field("DecreeType", "", idaByte, 0, fmData, "Typ rozhodnutí"),
        Field("Order", "", idaInt32, 0, fmData, "Pořadí"),
        Field("Id", "", idaWord32, 0, fmData, "Identifikátor"),
    });
    return fields;
}

const TidaIndices& DecreeIndices()
{
    // The key ends with Order and does not contain Id. Rows of one list therefore lie together in
    // list order, and one certificate may stand in a list twice under different orders.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make("Id", "Kind;Level;Specif;Number;DecreeType;Order", "Identifikátor", true, true, false, false),
    });
    return indices;
}

const TWizardFields& DecreeWizards()
{
    static const TWizardFields columns = Columns({
        {"Kind", wtGrfKind, wvNever, "", 0, waDefault, agList, wfNone, false, 0, true},
        {"Level", wtGrfLevel, wvNever, "", 0, waDefault, agList, wfNone, false, 0, true},
        {"Specif", wtGrfSpecif, wvShow, "", 0, waDefault, agCase, wfNone, false, 0, true},
        {"Number", wtGrfNumber, wvShow, "Id", 0, waDefault, agList, wfNone, false, 0, true},
        {"DecreeType", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Order", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Id", wtUnchanged, wvShow, "", 0, waDefault, agList},
    });
    return columns;
}

const TidaFields& ApprovalFields()
{
    static const TidaFields fields = MakeIdaFields({
        Field("Kind", "", idaByte, 0, fmData, "Druh"),
        Field("Level", "", idaWord16, 0, fmData, "Vrstva"),
        Field("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        Field("Number", "", idaInt32, 0, fmData, "Číslo objektu"),
        Field("Order", "", idaInt32, 0, fmData, "Pořadí"),
        Field("Id", "", idaWord32, 0, fmData, "Identifikátor"),
    });
    return fields;
}

const TidaIndices& ApprovalIndices()
{
    // One column shorter than the decree index, matching the four-value prefix from LapKey; a
    // prefix and one order together fill the whole key.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make("Id", "Kind;Level;Specif;Number;Order", "Číslo objektu", true, true, false, false),
    });
    return indices;
}

const TWizardFields& ApprovalWizards()
{
    static const TWizardFields columns = Columns({
        {"Kind", wtGrfKind, wvNever, "", 0, waDefault, agList, wfNone, false, 0, true},
        {"Level", wtGrfLevel, wvNever, "", 0, waDefault, agList, wfNone, false, 0, true},
        {"Specif", wtGrfSpecif, wvShow, "", 0, waDefault, agCase, wfNone, false, 0, true},
        {"Number", wtGrfNumber, wvShow, "", 0, waDefault, agList, wfNone, false, 0, true},
        {"Order", wtUnchanged, wvShow, "Id", 0, waDefault, agList},
        {"Id", wtUnchanged, wvShow, "", 0, waDefault, agList},
    });
    return columns;
}

// ---------------------------------------------------------------- lists

namespace streetnet {

// Limits the table to one list. For an approval prefix (k, l, s, n) the bounds are (k, l, s, n,
// lowest) and (k, l, s, n, highest). The list methods must call it before they count, read or
// delete, since those steps name no list themselves.
bool TCertificateListFile::ApplyRange(const QVariantList& Prefix)
{
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    return FTable->RangeApplyF(QVariantList(Prefix) << OrderLow, QVariantList(Prefix) << OrderHigh);
}

bool TCertificateListFile::ListExists(const QVariantList& Prefix)
{
    const auto work = WorkInRange();
    // The range is tested first, so the count is not asked of a missing table or of one where the
    // range failed.
    return ApplyRange(Prefix) && FTable->GetRecordCount() > 0;
}

bool TCertificateListFile::ListRead(const QVariantList& Prefix, TCertificateIds& Ids)
{
    // Emptied before anything can fail: after false the caller holds an empty list, never the
    // previous section's.
    Ids.clear();
    const auto work = WorkInRange();
    if (!ApplyRange(Prefix))
        return false;
    const int count = FTable->GetRecordCount();
    // A section without rows is a successful read of an empty list; only the return value tells it
    // from a failure.
    if (count <= 0)
        return true;
    // The index ends with the order, so the range comes in the list's order.
    const int id = FTable->GetFieldCount() - 1;
    TCertificateIds read;
    // Rows are gathered in a local list and handed over only when the read succeeds, so a read
    // that breaks off halfway does not pass for a shorter list.
    if (!ReadCountedRecords(count, [&](const void* Rec) { read << FTable->GetTrueValue(Rec, id).toUInt(); }))
        return false;
    Ids = read;
    return true;
}

// Copies the rows of the applied range into Old, then deletes them. The copy has to come first
// because the archive needs the old contents after they are gone. Old and OldCount belong to the
// caller, who must pass each record to RecordNull when done, also after a false return.
bool TCertificateListFile::DeleteRange(std::vector<char>& Old, int& OldCount)
{
    const size_t size = size_t(FTable->GetRecordSize());
    // A negative count is taken as 0; converted to size_t for the buffer it would become a huge
    // size.
    OldCount = std::max(0, FTable->GetRecordCount());
    // Filled with zeros and already counted in OldCount, so if the read below fails the caller's
    // cleanup meets zeroed records and not random bytes.
    Old.assign(size * size_t(OldCount), 0);
    if (OldCount > 0) {
        FTable->First();
        if (!FTable->RecordsReadAll(Old.data(), OldCount, true, rdForward))
            return false;
    }
    return FTable->Clear();
}

void TCertificateListFile::Archive(const std::vector<char>& Old, int OldCount, const std::vector<char>& New,
                                   int NewCount)
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    // Nothing to report without an archive, or when an empty list replaced an empty one.
    if (!archive || OldCount + NewCount == 0)
        return;
    const size_t size = size_t(FTable->GetRecordSize());
    QList<const void*> oldRecs;
    QList<const void*> newRecs;
    for (int i = 0; i < OldCount; ++i)
        oldRecs << Old.data() + size * size_t(i);
    for (int i = 0; i < NewCount; ++i)
        newRecs << New.data() + size * size_t(i);
    // The lists hold pointers into Old and New, so both buffers must still be alive and their
    // records not yet released; the callers' guards run only after this call.
    archive->MemoryDbArray(FTable, TGrfIdt(), oldRecs, newRecs);
}

bool TCertificateListFile::AddRecords(const void* Recs, int Count) { return FTable->RecordsAdd(Recs, Count); }

// Deletes one list and archives its rows. A list that has no rows is deleted successfully, and the
// archive then gets nothing.
bool TCertificateListFile::ListDelete(const QVariantList& Prefix)
{
    const auto work = WorkInRange();
    if (!ApplyRange(Prefix))
        return false;
    std::vector<char> old;
    int count = 0;
    // Set up before DeleteRange, so that the copied records are released on every way out. It
    // reads count when it runs, by which time DeleteRange has set it.
    const auto release = qScopeGuard([&] {
        for (int i = 0; i < count; ++i)
            FTable->RecordNull(old.data() + size_t(FTable->GetRecordSize()) * size_t(i));
    });
    if (!DeleteRange(old, count))
        return false;
    Archive(old, count, {}, 0);
    return true;
}

// Replaces the whole list by Ids, numbering the rows by position: Ids 12, 7 become order 0 with
// certificate 12 and order 1 with certificate 7. Orders stored earlier are not kept. Empty Ids
// leave the section without a list.
bool TCertificateListFile::ListWrite(const QVariantList& Prefix, const TCertificateIds& Ids)
{
    const auto work = WorkInRange();
    if (!ApplyRange(Prefix))
        return false;
    const size_t size = size_t(FTable->GetRecordSize());
    const int newCount = int(Ids.size());
    // The new rows are prepared before the transaction starts, which keeps it short; at this point
    // the stored list is still untouched.
    std::vector<char> recs(size * size_t(newCount), 0);
    for (int i = 0; i < newCount; ++i)
        Record(Prefix, i, Ids[i], recs.data() + size * size_t(i));
    std::vector<char> old;
    int oldCount = 0;
    // Declared after both buffers and so run before they are destroyed, on failure as well as on
    // success.
    const auto release = qScopeGuard([&] {
        for (int i = 0; i < oldCount; ++i)
            FTable->RecordNull(old.data() + size * size_t(i));
        for (int i = 0; i < newCount; ++i)
            FTable->RecordNull(recs.data() + size * size_t(i));
    });
    // The old list goes only together with the new one coming: a failed add
    // must not lose the list. Within a caller's transaction the caller's
    // rollback keeps it.
    const IidaDatabasePtr db = FTable->GetDatabase();
    // A transaction is started only if none is running. Committing here inside a caller's
    // transaction would take away the caller's chance to roll everything back.
    const bool own = db && !db->TransactionInProgress();
    if (own && !db->TransactionStart(false))
        return false;
    // The old rows must go first: the new ones use orders from 0 as well and would otherwise mix
    // with them in the same range. If the deletion fails, nothing is added; if there are no new
    // rows, the deletion alone is the write.
    const bool written =
        DeleteRange(old, oldCount) && (newCount == 0 || AddRecords(recs.data(), newCount));
    if (own) {
        if (!written || !db->TransactionCommit()) {
            // Asked again because a failed commit may already have ended the transaction, leaving
            // nothing to roll back.
            if (db->TransactionInProgress())
                db->TransactionRollback();
            return false;
        }
    } else if (!written) {
        return false;
    }
    // Reached only after a successful write, and after the commit when the transaction was started
    // here, so a rolled back change is not archived.
    Archive(old, oldCount, recs, newCount);
    return true;
}

} // namespace streetnet

// ---------------------------------------------------------------- decrees

IDecreeFilePtr TDecreeFile::Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error)
{
    return OpenWithAsc(DecreeAccess(), DatabaseName, TableName, Error);
}

IDecreeFilePtr TDecreeFile::Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                                 uint32_t Owner, const QString& AppName, TidaTableOpenOptions Options,
                                 TIdaError& Error)
{
    return DecreeAccess().Open(SessionName, DatabaseName, TableName, Owner, AppName, Options, Error);
}

TidaTableInfo TDecreeFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftStnDecree, DecreeTableVersion, DecreeRecordSize, Owner, AppName);
}

bool TDecreeFile::RecordExists(const TGrfIdt& Idt, TDecreeType DecreeType)
{
    return ListExists(DecreeKey(Idt, DecreeType));
}

// Adds a single row under the order given in Rec, without looking at the rest of the list and
// without passing anything to the archive. The caller picks an order that fits; RecordsWrite
// numbers a whole list by itself.
bool TDecreeFile::RecordAdd(const TDecreeRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer record(FTable);
    Record(DecreeKey(Rec.Idt, Rec.DecreeType), Rec.Order, Rec.Id, record.Data());
    return FTable->RecordAdd(record.Data());
}

bool TDecreeFile::RecordsRead(const TGrfIdt& Idt, TDecreeType DecreeType, TCertificateIds& Ids)
{
    return ListRead(DecreeKey(Idt, DecreeType), Ids);
}

bool TDecreeFile::RecordsWrite(const TGrfIdt& Idt, TDecreeType DecreeType, const TCertificateIds& Ids)
{
    return ListWrite(DecreeKey(Idt, DecreeType), Ids);
}

bool TDecreeFile::RecordsDelete(const TGrfIdt& Idt, TDecreeType DecreeType)
{
    return ListDelete(DecreeKey(Idt, DecreeType));
}

// Both types empty the whole table, none succeeds without touching it, and a single type goes
// through a filter: with dtClass alone it is (DecreeType = 1).
bool TDecreeFile::Clear(TDecreeTypes Types)
{
    if (Types.Count() == 2)
        return Clear();
    if (Types.IsEmpty())
        return true;
    // Exactly one type is left here, so if it is not the category it must be the class.
    const int type = Types.Contains(dtCategory) ? dtCategory : dtClass;
    const auto work = Work();
    return FTable && DeleteFiltered(*FTable, QStringLiteral("TDecreeFile.Clear"),
                                    QStringLiteral("(DecreeType = %1)").arg(type));
}

void TDecreeFile::TableRestructured(IidaTablePtr& Table)
{
    TIdaFile::TableRestructured(Table);
    // The update below is meant for a table that has reached the current version; with another
    // version the columns are left as they are.
    if (!(Table->GetTableInfo().Version == DecreeTableVersion))
        return;
    const IidaDatabasePtr db = Table->GetDatabase();
    // ORDER is a reserved word of SQL, so the column name has to be quoted. The statement has no
    // condition and sets the order of every row.
    const QString sql = QStringLiteral("UPDATE ") + SqlQuotedIdent(Table->GetName()) + QStringLiteral(" SET ") +
                        SqlQuotedIdent(QStringLiteral("Order")) + QStringLiteral(" = 0");
    // A repair that did not run is run again at the next open.
    if (!db || !db->ExecQuery(Table->GetPassword(), sql, RestructureTimeout))
        KeepRepairPending();
}

// Fills one row for ListWrite and RecordAdd. Prefix must come from DecreeKey, since its fifth
// value is read here; the four values of LapKey would not be enough.
void TDecreeFile::Record(const QVariantList& Prefix, int32_t Order, uint32_t Id, void* Rec)
{
    IidaDataSource& t = *FTable;
    SetLap(t, Rec, Prefix);
    t.SetValue(Rec, dfDecreeType, Prefix[4]);
    t.SetValue(Rec, dfOrder, Order);
    t.SetValue(Rec, dfId, QVariant::fromValue(Id));
}

// ---------------------------------------------------------------- approvals

IApprovalFilePtr TApprovalFile::Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error)
{
    return OpenWithAsc(ApprovalAccess(), DatabaseName, TableName, Error);
}

IApprovalFilePtr TApprovalFile::Open(const QString& SessionName, const QString& DatabaseName,
                                     const QString& TableName, uint32_t Owner, const QString& AppName,
                                     TidaTableOpenOptions Options, TIdaError& Error)
{
    return ApprovalAccess().Open(SessionName, DatabaseName, TableName, Owner, AppName, Options, Error);
}

TidaTableInfo TApprovalFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftStnApproval, ApprovalTableVersion, ApprovalRecordSize, Owner, AppName);
}

bool TApprovalFile::RecordAdd(const TApprovalRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer record(FTable);
    // LapKey alone is the complete prefix here, because approvals are not divided by type: a
    // section has one approval list.
    Record(LapKey(Rec.Idt), Rec.Order, Rec.Id, record.Data());
    return FTable->RecordAdd(record.Data());
}

bool TApprovalFile::RecordsRead(const TGrfIdt& Idt, TCertificateIds& Ids) { return ListRead(LapKey(Idt), Ids); }

bool TApprovalFile::RecordsWrite(const TGrfIdt& Idt, const TCertificateIds& Ids)
{
    return ListWrite(LapKey(Idt), Ids);
}

bool TApprovalFile::RecordsDelete(const TGrfIdt& Idt) { return ListDelete(LapKey(Idt)); }

// The approval counterpart of the decree table's Record: the four prefix values, then order and
// certificate in columns 4 and 5.
void TApprovalFile::Record(const QVariantList& Prefix, int32_t Order, uint32_t Id, void* Rec)
{
    IidaDataSource& t = *FTable;
    SetLap(t, Rec, Prefix);
    t.SetValue(Rec, afOrder, Order);
    t.SetValue(Rec, afId, QVariant::fromValue(Id));
}
