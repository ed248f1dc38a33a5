/*
 * Keeps pairs of a store name and an application name and answers which names go with a given one,
 * from either side. Open joins the field and index definitions to a session's table. Single pairs
 * are then handled through the primary index, lists through a range of one of the two indices.
 * Access begins with a Work or WorkInRange guard, and FTable is tested only after it. A change
 * goes to the archive once the table has accepted it.
 */
#include "kernel/documents/store/PelmoInfoFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QScopeGuard>
#include <vector>

const QString cPelmoInfoTable = QStringLiteral("PelmoInfo");

namespace {

// The values are positions in the list of PelmoInfoFields, 0 for TableName and 1 for
// ApplicationName; reordering one without the other would make SetRec and RangeValues use the
// wrong column.
enum TPelmoField : int { pfTableName, pfApplicationName };

const QString IndexTableName = QStringLiteral("TableName");
const QString IndexApplicationName = QStringLiteral("ApplicationName");
// The end of a name's range: above every name the archive's stores and
// applications are given, in the engine's Czech collation.
const QString RangeEnd = QStringLiteral("ŽŽŽ");

} // namespace

const TidaFields& PelmoInfoFields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make(QStringLiteral("TableName"), QString(), idaAnsiString, 250, fmData,
                        QStringLiteral("Název úložiště")),
        TidaField::Make(QStringLiteral("ApplicationName"), QString(), idaAnsiString, 64, fmData,
                        QStringLiteral("Aplikace")),
    });
    return fields;
}

const TidaIndices& PelmoInfoIndices()
{
    // Both indices cover the same two fields in opposite order, so that either name can lead a
    // range: Tables uses the second index, GetApplications the first.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexTableName, QStringLiteral("TableName;ApplicationName"), QStringLiteral("Úložiště"),
                        true, true, false, false),
        TidaIndex::Make(IndexApplicationName, QStringLiteral("ApplicationName;TableName"),
                        QStringLiteral("Aplikace"), false, true, false, false),
    });
    return indices;
}

IPelmoInfoFilePtr TPelmoInfoFile::Open(const QString& SessionName, const QString& DatabaseName,
                                       const QString& TableName, bool CanCreate, TIdaError& Error)
{
    // Set before the check, so that a caller who gets null from it also finds a reason.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TPelmoInfoFile.Open"), cmiIda))
        return nullptr;
    try {
        const IidaSessionPtr session = Map->GetIda()->GetSession(SessionName);
        if (!session) {
            Error = TIdaError(idaSessNotFound);
            return nullptr;
        }
        const TidaTableOpenOptions options =
            CanCreate ? IdaTableChecks(TidaTableOpenOptions{ooCanCreate}) : IdaTableChecks();
        return TIdaFile::Open<TPelmoInfoFile>(
            session, DatabaseName, TableName, QString(), PelmoInfoFields(), PelmoInfoIndices(),
            TidaTableInfo::Make(ftPelmoInfoFile, PelmoInfoTableVersion, PelmoInfoRecordSize), options, Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

void TPelmoInfoFile::SetRec(void* Rec, const QString& TableName, const QString& ApplicationName)
{
    FTable->SetValue(Rec, pfTableName, TableName);
    FTable->SetValue(Rec, pfApplicationName, ApplicationName);
}

bool TPelmoInfoFile::Exists(const QString& TableName, const QString& ApplicationName)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->ActivatePrimaryIndex();
    TidaRecordBuffer rec(FTable);
    return FTable->RecordFindF({TableName, ApplicationName}, rec.Data(), false);
}

bool TPelmoInfoFile::Write(const QString& TableName, const QString& ApplicationName)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    SetRec(rec.Data(), TableName, ApplicationName);
    if (!FTable->RecordAdd(rec.Data()))
        return false;
    // Null for the old record and rec for the new one describe an addition; Delete passes them the
    // other way round.
    ArchiveMemoryDb(FTable, TGrfIdt(), nullptr, rec.Data());
    return true;
}

bool TPelmoInfoFile::Delete(const QString& TableName, const QString& ApplicationName)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->ActivatePrimaryIndex();
    TidaRecordBuffer rec(FTable);
    // RecordDelete takes no key and relies on the record just found, so the search must come
    // first; it also fills rec, which the archive needs after the deletion.
    if (!FTable->RecordFindF({TableName, ApplicationName}, rec.Data(), true) || !FTable->RecordDelete())
        return false;
    ArchiveMemoryDb(FTable, TGrfIdt(), rec.Data(), nullptr);
    return true;
}

QStringList TPelmoInfoFile::RangeValues(const QString& Index, const QString& Key, int Field)
{
    // Stays empty and serves the early exits, while rows collect in read: a read that breaks off
    // halfway gives an empty list, not a partial one.
    QStringList values;
    const auto work = WorkInRange();
    if (!FTable)
        return values;
    FTable->SetActiveIndex(Index);
    // For the key "Plans" the bounds are ("Plans", "") and ("Plans", "ŽŽŽ"): the leading field is
    // fixed and the second runs over its names.
    if (!FTable->RangeApplyF({Key, QString()}, {Key, RangeEnd}))
        return values;
    const int count = FTable->GetRecordCount();
    if (count <= 0)
        return values;
    QStringList read;
    if (!ReadCountedRecords(count, [&](const void* Rec) { read << FTable->GetValue(Rec, Field).toString(); }))
        return values;
    return read;
}

QStringList TPelmoInfoFile::Tables(const QString& ApplicationName)
{
    return RangeValues(IndexApplicationName, ApplicationName, pfTableName);
}

QStringList TPelmoInfoFile::GetApplications(const QString& TableName)
{
    return RangeValues(IndexTableName, TableName, pfApplicationName);
}

void TPelmoInfoFile::SetApplications(const QString& TableName, const QStringList& Value)
{
    const auto work = WorkInRange();
    if (!FTable)
        return;
    TidaRecordArray fresh(FTable, int(Value.size()));
    for (int i = 0; i < fresh.Count(); ++i)
        SetRec(fresh.At(i), TableName, Value[i]);
    FTable->SetActiveIndex(IndexTableName);
    if (!FTable->RangeApplyF({TableName, QString()}, {TableName, RangeEnd}))
        return;
    // A negative record count must not become an array size. The old rows are read before Clear,
    // because the archive needs them afterwards.
    TidaRecordArray old(FTable, std::max(0, FTable->GetRecordCount()));
    if (old.Count() > 0) {
        FTable->First();
        if (!FTable->RecordsReadAll(old.Data(), old.Count(), true, rdForward))
            return;
    }
    // The old rows go only together with the new ones coming: an insert
    // that fails must not leave the store without its applications. Inside
    // a transaction of the caller's, the caller's rollback keeps them.
    const IidaDatabasePtr db = FTable->GetDatabase();
    const bool own = db && !db->TransactionInProgress();
    if (own && !db->TransactionStart(false))
        return;
    // Clear relies on the range of this store still being applied, so no other range or index may
    // be set in between. Zero new rows count as success and leave the store without applications.
    const bool written = FTable->Clear() && (fresh.Count() == 0 || FTable->RecordsAdd(fresh.Data(), fresh.Count()));
    // Commit is tried only after a successful write. The transaction may already be over when a
    // commit fails, hence the test before the rollback.
    if (own && (!written || !db->TransactionCommit())) {
        if (db->TransactionInProgress())
            db->TransactionRollback();
        return;
    }
    if (!written)
        return;
    // With 2 old and 3 new rows both arrays go out in one call; with none on either side nothing
    // changed and nothing is archived.
    if (old.Count() + fresh.Count() > 0)
        ArchiveMemoryDbArray(FTable, TGrfIdt(), old.Pointers(), fresh.Pointers());
}
