/*
 * Reads and rewrites the table of sharings as a whole and turns a row's stream into a definition
 * and back. ReadAll and WriteAll exchange the same array, so a change means reading all rows,
 * altering the array and writing it back. WriteAll does not take the table lock itself: a caller
 * that must keep others out between the two calls Lock before and Unlock after.
 */
#include "kernel/layers/sharing/SgfInfoFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/TableRows.h"

#include <vector>

namespace {

const QString& IndexName = sgfinfotable::IndexName;
// Column numbers in the order of sgfinfotable::Fields(); a field moved there must move here too,
// or values land in the wrong column.
enum TSgfInfoColumn { scSharingName, scUse, scCfg };

} // namespace

TidaTableOpenOptions TSgfInfoFile::OpenOptions(bool ForAdministration)
{
    TidaTableOpenOptions o = IdaTableChecks({ooCanCreate, ooTestApp});
    if (!ForAdministration)
        o.Include(ooCanRestructure);
    return o;
}

std::shared_ptr<TSgfInfoFile> TSgfInfoFile::Open(bool ForAdministration, TIdaError& Error)
{
    // Tested before Map is used below.
    if (!CheckMapInterfaces(QStringLiteral("TSgfInfoFile.Open"), cmiAsc | cmiIda)) {
        Error = TIdaError(idaNotImplemented);
        return nullptr;
    }
    const IAscPtr asc = Map->GetAsc();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return OpenedOrNull(TIdaFile::Open<TSgfInfoFile>(ida->GetSession(ida->GetDefaultSession()), asc->GetCfgDbName(),
                                                     TableName, QString(), Fields(), Indices(),
                                                     TableInfo(asc->GetAppOwner(), asc->GetAppName()),
                                                     OpenOptions(ForAdministration), Error),
                        Error);
}

void TSgfInfoFile::ReportOpenError(const TIdaError& Error)
{
    // The map or the client may be what Open lacked, so the message must do without them; the
    // database name is then empty.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    MessageOpenError(QStringLiteral("tabulku sdílených souborů"), asc ? asc->GetCfgDbName() : QString(), TableName,
                     Error);
}

std::shared_ptr<TSgfInfoFile> TSgfInfoFile::OpenOrReport(bool ForAdministration)
{
    TIdaError error;
    auto file = Open(ForAdministration, error);
    if (!file)
        ReportOpenError(error);
    return file;
}

bool TSgfInfoFile::ReadAll(TSgfInfoArray& Rows)
{
    // Emptied even when the table is not open, so a failed call leaves no old rows.
    Rows.clear();
    if (!FTable)
        return false;
    return ReadEveryRow(FTable, IndexName, [&](void* Rec) {
        TSgfInfo row;
        row.SharingName = FTable->GetTrueValue(Rec, scSharingName).toString();
        row.Use = FTable->GetTrueValue(Rec, scUse).toBool();
        row.Cfg = FTable->GetTrueValue(Rec, scCfg).value<IStreamPtr>();
        Rows << row;
    });
}

bool TSgfInfoFile::WriteAll(const TSgfInfoArray& Rows)
{
    FLastErrorText.clear();
    if (!FTable) {
        FLastErrorText = QStringLiteral("tabulka není otevřena");
        return false;
    }
    // Emptying and filling are one step: a failure between them must not
    // leave the application without its sharings.
    TWriteTransaction transaction(FTable);
    if (!transaction.Started()) {
        // The database answers for its transaction, not the table.
        FLastErrorText = FTable->GetDatabase() ? FTable->GetDatabase()->GetLastErrorText() : QString();
        return false;
    }
    // From here on a return without Commit leaves the transaction uncommitted, which is what keeps
    // the old rows. The error text is copied before the return, while the failed call is still the
    // last one.
    if (!FTable->Clear()) {
        FLastErrorText = FTable->GetLastErrorText();
        return false;
    }
    for (const TSgfInfo& row : Rows) {
        TidaRecordBuffer rec(FTable);
        FTable->SetValue(rec.Data(), scSharingName, row.SharingName);
        FTable->SetValue(rec.Data(), scUse, row.Use);
        if (row.Cfg) {
            // The stream may have been read already, for example by DefinitionOf, and would
            // otherwise be stored from where that reading ended.
            row.Cfg->Seek(0, IStream::STREAM_SEEK_SET);
            FTable->SetValue(rec.Data(), scCfg, QVariant::fromValue(row.Cfg));
        }
        if (!FTable->RecordAdd(rec.Data())) {
            FLastErrorText = FTable->GetLastErrorText();
            return false;
        }
    }
    if (!transaction.Commit(&FLastErrorText))
        return false;
    return true;
}

bool TSgfInfoFile::Lock()
{
    if (!FTable)
        return false;
    // Locks are not counted: after two calls of Lock a single Unlock releases the table.
    if (FLocked)
        return true;
    FLocked = FTable->TableLockAcquire();
    return FLocked;
}

// Does nothing to the table when this object holds no lock, so it may be called after a failed
// Lock.
void TSgfInfoFile::Unlock()
{
    if (FTable && FLocked)
        FTable->TableLockRelease();
    FLocked = false;
}

// Each call builds a new store; changes to it reach the row only through DefinitionStream.
IMapCfgStoragePtr TSgfInfoFile::DefinitionOf(const TSgfInfo& Row)
{
    auto storage = TMapCfgStorage::Create();
    if (Row.Cfg) {
        Row.Cfg->Seek(0, IStream::STREAM_SEEK_SET);
        storage->LoadFromStream(Row.Cfg);
    }
    return storage;
}

IStreamPtr TSgfInfoFile::DefinitionStream(const IMapCfgStoragePtr& Definition)
{
    return Definition ? Definition->SaveToStream() : nullptr;
}
