/*
 * Keeps a log table whose rows are numbered separately under each code name. Writing looks up the
 * highest number of the name, adds the row under the next one and commits both steps as one
 * transaction. Reading and the existence test go through the same index, keyed by code name and
 * then number. They share one table object with its active index and range, so each operation sets
 * the index itself and none relies on the position an earlier one left.
 */
#include "kernel/browsers/CodeChanges.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/EngineTypes.h"

#include <QScopeGuard>

#include <limits>

namespace {

const QString FCodeName = QStringLiteral("CodeName");
const QString FId = QStringLiteral("Id");
const QString FOldCode = QStringLiteral("OldCode");
const QString FNewCode = QStringLiteral("NewCode");
const QString FText = QStringLiteral("Text");
const QString FUpdateTime = QStringLiteral("UpdateTime");
const QString FUpdateUser = QStringLiteral("UpdateUser");
const QString IndexId = QStringLiteral("Id");

constexpr int32_t MaxInt32 = std::numeric_limits<int32_t>::max();

} // namespace

const TidaFields& TCodeChanges::Fields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make(FCodeName, QString(), idaAnsiString, 32, fmData, QStringLiteral("Jméno číselníku")),
        TidaField::Make(FId, QString(), idaInt32, 0, fmData, QStringLiteral("Identifikátor")),
        TidaField::Make(FOldCode, QString(), idaInt64, 0, fmData, QStringLiteral("Starý kód")),
        TidaField::Make(FNewCode, QString(), idaInt64, 0, fmData, QStringLiteral("Nový kód")),
        TidaField::Make(FText, QString(), idaAnsiString, 64, fmData, QStringLiteral("Text položky")),
        TidaField::Make(FUpdateTime, QString(), idaDateTime, 0, fmData, QStringLiteral("Datum změny")),
        TidaField::Make(FUpdateUser, QString(), idaWord32, 0, fmData, QStringLiteral("Změnil")),
    });
    return fields;
}

const TidaIndices& TCodeChanges::Indices()
{
    // With the code name leading the key, the rows of one name lie together in number order, so
    // the last row of a name's range has its highest Id.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexId, FCodeName + u';' + FId, QStringLiteral("Identifikátor"), true, true, false, false),
    });
    return indices;
}

TidaTableInfo TCodeChanges::TableInfo()
{
    return TidaTableInfo::Make(TableType, TableVersion, TableRecordSize);
}

ICodeChangesPtr TCodeChanges::Open(const QString&, const QString& DatabaseName, const QString& TableName,
                                   const QString&, bool CanCreate, TIdaError& Error)
{
    // Set first so that the early return below already carries a meaningful error.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TCodeChanges.Open"), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return Open(ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName, CanCreate, Error);
}

ICodeChangesPtr TCodeChanges::Open(const IidaSessionPtr& Session, const QString& DatabaseName,
                                   const QString& TableName, bool CanCreate, TIdaError& Error)
{
    // Restructuring is allowed on every open, creating a missing table only at the caller's wish.
    TidaTableOpenOptions options = IdaTableChecks({ooCanRestructure});
    if (CanCreate)
        options.Include(ooCanCreate);
    return TIdaFile::Open<TCodeChanges>(Session, DatabaseName, TableName, QString(), Fields(), Indices(),
                                        TableInfo(), options, Error);
}

void TCodeChanges::RecordToItem(const void* Rec, TCodeChangesRec& Item)
{
    // Dereferenced unchecked: the caller has already tested FTable.
    IidaDataSource& t = *FTable;
    Item.CodeName = t.GetTrueValue(Rec, FCodeName).toString();
    Item.Id = t.GetTrueValue(Rec, FId).toInt();
    Item.OldCode = t.GetTrueValue(Rec, FOldCode).toLongLong();
    Item.NewCode = t.GetTrueValue(Rec, FNewCode).toLongLong();
    Item.Text = t.GetTrueValue(Rec, FText).toString();
    Item.UpdateTime = t.GetTrueValue(Rec, FUpdateTime).toDouble();
    Item.UpdateUser = t.GetTrueValue(Rec, FUpdateUser).toUInt();
}

bool TCodeChanges::AddNext(TCodeChangesRec& Rec)
{
    FTable->SetActiveIndex(IndexId);
    // Clears the range on every way out, a failed add included.
    const auto rangeDone = qScopeGuard([this] { FTable->RangeClear(); });
    // Assigned on each call, so a retry with the same Rec starts afresh; 1 stays for a name
    // without rows, while a last Id of 7 gives 8.
    Rec.Id = 1;
    if (FTable->RangeApplyF({Rec.CodeName, 0}, {Rec.CodeName, MaxInt32}) && FTable->Last()) {
        TidaRecordBuffer last(FTable);
        if (FTable->RecordRead(last.Data(), false))
            Rec.Id = FTable->GetTrueValue(last.Data(), FId).toInt() + 1;
    }
    // The guard acts only on return, so the range is lifted here for the add to run without it.
    FTable->RangeClear();
    TidaRecordBuffer rec(FTable);
    FTable->SetValue(rec.Data(), FCodeName, Rec.CodeName);
    FTable->SetValue(rec.Data(), FId, Rec.Id);
    // Where int64_t is long, its conversion to QVariant is ambiguous, hence the cast to Qt's own
    // 64-bit type.
    FTable->SetValue(rec.Data(), FOldCode, qlonglong(Rec.OldCode));
    FTable->SetValue(rec.Data(), FNewCode, qlonglong(Rec.NewCode));
    FTable->SetValue(rec.Data(), FText, Rec.Text);
    FTable->SetValue(rec.Data(), FUpdateTime, Rec.UpdateTime);
    FTable->SetValue(rec.Data(), FUpdateUser, QVariant::fromValue(Rec.UpdateUser));
    return FTable->RecordAdd(rec.Data());
}

bool TCodeChanges::Write(const QString& CodeName, int64_t OldCode, int64_t NewCode, const QString& Text)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TCodeChangesRec rec;
    rec.CodeName = CodeName;
    rec.OldCode = OldCode;
    rec.NewCode = NewCode;
    rec.Text = Text;
    // Without the registry or the service, the time stays 0, and likewise the user below; the
    // change is still logged.
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        rec.UpdateTime = asc->ServerTime();
    if (const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr)
        rec.UpdateUser = sysAdmin->ActiveUser();
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db)
        return false;
    // If two writers both read 7 as the last Id and try 8, the one refused rolls back, reads 8 in
    // a new transaction and takes 9.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db->TransactionStart(false))
            return false;
        if (AddNext(rec) && db->TransactionCommit())
            return true;
        // Copied before the rollback, so that the rollback's own outcome cannot replace the error
        // tested below.
        const TIdaError error = FTable->GetLastError();
        // A failed commit also lands here, possibly with no transaction left to roll back.
        if (db->TransactionInProgress())
            db->TransactionRollback();
        // Only a clash of keys can be cured by drawing a new Id; other errors end the attempt at
        // once.
        if (error.DbResult != nxeKeyViolation)
            return false;
    }
    return false;
}

TCodeChangesRecs TCodeChanges::Read(const QString& CodeName)
{
    TCodeChangesRecs result;
    const auto work = WorkInRange();
    if (!FTable)
        return result;
    FTable->SetActiveIndex(IndexId);
    // An empty result therefore also stands for a closed table or a range that could not be set.
    if (!FTable->RangeApplyF({CodeName, 0}, {CodeName, MaxInt32}))
        return result;
    TidaRecordBuffer rec(FTable);
    for (bool more = FTable->First(); more; more = FTable->Next()) {
        // One buffer serves all rows, so it is emptied to keep values of the previous row out of
        // the next.
        FTable->RecordNull(rec.Data());
        // A failed read ends the walk, and the rows gathered so far are still returned.
        if (!FTable->RecordRead(rec.Data(), true))
            break;
        result.emplace_back();
        RecordToItem(rec.Data(), result.back());
    }
    return result;
}

bool TCodeChanges::Exists(const QString& CodeName)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    // A range left in force could hide the row sought.
    FTable->RangeClear();
    // Ids start at 1, so the key with 0 comes just before the first row of the name.
    if (!FTable->SeekF({CodeName, 0}, false))
        return false;
    TidaRecordBuffer rec(FTable);
    // The seek may stop at a row of a following name, so the name found is compared, ignoring
    // case.
    return FTable->RecordRead(rec.Data(), false) && SameText(FTable->GetTrueValue(rec.Data(), FCodeName).toString(), CodeName);
}
