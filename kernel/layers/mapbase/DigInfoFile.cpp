/*
 * Reads, writes and repairs the rows of the DigInfo table. Open checks the needed services and
 * opens the table; ReadAll, WriteRow and DeleteRow then work on FTable and return false when it is
 * not set. Two helper functions convert between a TDigInfoRow and a record buffer through one
 * shared list of column numbers. TableRestructured brings the rows of an older table version up to
 * date, which may clear them or give them new identifiers.
 */
#include "kernel/layers/mapbase/DigInfoFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/TableRows.h"

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

namespace {

const QString& IndexTableName = diginfotable::IndexTableName;

// The values are the column positions passed to SetValue and GetTrueValue, counted from 0, so
// their order has to stay the same as that of the table's fields.
enum TDigInfoColumn { dcTableName, dcId, dcUse, dcRectY1, dcRectX1, dcRectY2, dcRectX2, dcKinds, dcLevels, dcCount };

void RowToRecord(IidaDataSource& T, const TDigInfoRow& Row, void* Rec)
{
    T.SetValue(Rec, dcTableName, Row.TableName);
    T.SetValue(Rec, dcId, uint(Row.Id));
    T.SetValue(Rec, dcUse, Row.Use);
    T.SetValue(Rec, dcRectY1, Row.RectY1);
    T.SetValue(Rec, dcRectX1, Row.RectX1);
    T.SetValue(Rec, dcRectY2, Row.RectY2);
    T.SetValue(Rec, dcRectX2, Row.RectX2);
    T.SetValue(Rec, dcKinds, Row.Kinds);
    T.SetValue(Rec, dcLevels, Row.Levels);
    T.SetValue(Rec, dcCount, qlonglong(Row.Count));
}

// The counterpart of RowToRecord: a column added to one has to be added to the other, or its value
// is lost when the dialog rewrites the table.
TDigInfoRow RecordToRow(IidaDataSource& T, void* Rec)
{
    TDigInfoRow r;
    r.TableName = T.GetTrueValue(Rec, dcTableName).toString();
    r.Id = uint16_t(T.GetTrueValue(Rec, dcId).toUInt());
    r.Use = T.GetTrueValue(Rec, dcUse).toBool();
    r.RectY1 = T.GetTrueValue(Rec, dcRectY1).toUInt();
    r.RectX1 = T.GetTrueValue(Rec, dcRectX1).toUInt();
    r.RectY2 = T.GetTrueValue(Rec, dcRectY2).toUInt();
    r.RectX2 = T.GetTrueValue(Rec, dcRectX2).toUInt();
    r.Kinds = T.GetTrueValue(Rec, dcKinds).toString();
    r.Levels = T.GetTrueValue(Rec, dcLevels).toString();
    r.Count = T.GetTrueValue(Rec, dcCount).toLongLong();
    return r;
}

} // namespace

std::shared_ptr<TDigInfoFile> TDigInfoFile::Open(TIdaError& Error)
{
    // Has to come first: Map and the two services are used below without another check.
    if (!CheckMapInterfaces(QStringLiteral("TDigInfoFile.Open"), cmiAsc | cmiIda)) {
        Error = TIdaError(idaNotImplemented);
        return nullptr;
    }
    const IAscPtr asc = Map->GetAsc();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return OpenedOrNull(TIdaFile::Open<TDigInfoFile>(ida->GetSession(ida->GetDefaultSession()), asc->GetCfgDbName(),
                                                     TableName, QString(), Fields(), Indices(),
                                                     TableInfo(asc->GetAppOwner(), asc->GetAppName()),
                                                     IdaTableChecks({ooCanCreate, ooCanRestructure, ooTestType,
                                                                     ooTestVersion, ooTestRecordSize, ooTestFields,
                                                                     ooTestIndices}),
                                                     Error),
                        Error);
}

IidaTablePtr TDigInfoFile::Table()
{
    return FTable;
}

// The steps build on each other by the version the table had before. Below 2.3 the rows are
// deleted, and the identifier step then finds an empty table; at 2.3 the rows stay and get new
// identifiers; from 2.4 on nothing changes.
void TDigInfoFile::TableRestructured(IidaTablePtr& Table)
{
    const TVersion before = Table->GetAuthenticVersion();
    if (before < TVersion::Make(2, 3)) {
        MessageWarning(ClearedWarning);
        if (!Table->Clear()) {
            WriteLogLineFmt(mtErr, QStringLiteral("TDigInfoFile: the rows of %s cannot be deleted: %s"),
                            {TableName, Table->GetLastErrorText()});
            // Returns at once, so that rows which should have gone are not given new identifiers;
            // the repair is marked as still pending.
            KeepRepairPending();
            return;
        }
    }
    if (before < TVersion::Make(2, 4) && !AssignDistinctIds(Table)) {
        WriteLogLineFmt(mtErr, QStringLiteral("TDigInfoFile: the identifiers of %s cannot be written: %s"),
                        {TableName, Table->GetLastErrorText()});
        KeepRepairPending();
    }
}

bool TDigInfoFile::AssignDistinctIds(const IidaTablePtr& Table)
{
    // The identifiers key the files in every user's configuration, so two
    // rows must never share one: they are drawn without repetition.
    std::vector<uint16_t> free(65535);
    // Holds 0 to 65534, the same range as TDigInfoDlg::MaxId allows; 65535 is never given out.
    std::iota(free.begin(), free.end(), uint16_t(0));
    QRandomGenerator* random = QRandomGenerator::global();
    size_t left = free.size();
    Table->SetActiveIndex(IndexTableName);
    // An empty table needs no identifiers, so no transaction is started for it.
    if (Table->GetRecordCount() == 0)
        return true;
    TWriteTransaction transaction(Table);
    if (!transaction.Started())
        return false;
    TidaRecordBuffer rec(Table);
    // The walk follows the index that DeleteRow searches by table name. Only the identifier is
    // rewritten, so a record keeps its place in that order.
    for (bool more = Table->First(); more; more = Table->Next()) {
        if (!Table->RecordRead(rec.Data(), true))
            return false;
        // More than 65535 rows cannot have distinct identifiers, so the whole step fails without a
        // commit.
        if (left == 0)
            return false;
        const size_t pick = size_t(random->bounded(quint32(left)));
        const uint16_t id = free[pick];
        // The last unused number fills the gap, so no number can be drawn twice. From 0, 1, 2 with
        // pick 0, identifier 0 is given out and 2, 1 remain.
        free[pick] = free[--left];
        Table->SetValue(rec.Data(), dcId, uint(id));
        if (!Table->RecordModify(rec.Data(), true))
            return false;
        Table->RecordNull(rec.Data());
    }
    return transaction.Commit();
}

bool TDigInfoFile::ReadAll(TDigInfoRows& Rows)
{
    // Emptied before the check, so a caller never keeps old rows after a failure.
    Rows.clear();
    if (!FTable)
        return false;
    return ReadEveryRow(FTable, IndexTableName, [&](void* Rec) { Rows << RecordToRow(*FTable, Rec); });
}

bool TDigInfoFile::WriteRow(const TDigInfoRow& Row)
{
    if (!FTable)
        return false;
    // A name that is too long is refused and logged; Save then stops, and its transaction is not
    // committed.
    if (Row.TableName.size() > MaxTableNameLength) {
        WriteLogLineFmt(mtErr, QStringLiteral("TDigInfoFile: the table name %s is longer than %d characters"),
                        {Row.TableName, MaxTableNameLength});
        return false;
    }
    TidaRecordBuffer rec(FTable);
    RowToRecord(*FTable, Row, rec.Data());
    return FTable->RecordWrite(rec.Data());
}

bool TDigInfoFile::DeleteRow(const QString& aTableName)
{
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexTableName);
    TidaRecordBuffer rec(FTable);
    // The search positions the table on the record, and RecordDelete, which takes no key, acts on
    // that position. An unknown name returns false.
    if (!FTable->RecordFindF({aTableName}, rec.Data(), false))
        return false;
    return FTable->RecordDelete();
}

// Keeps the order and any duplicates of the text. Parts that are not numbers from 0 to 65535 are
// logged and skipped: "5; 70000;x;7" gives 5 and 7 with two warnings. The table name serves only
// the log line.
QList<uint16_t> TDigInfoFile::ParseLevels(const QString& Text, const QString& aTableName)
{
    QList<uint16_t> levels;
    for (const QString& part : Text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        bool ok = false;
        const uint value = trimmed.toUInt(&ok);
        if (!ok || value > 65535) {
            WriteLogLineFmt(mtWrn, QStringLiteral("TDigInfoFile: %s: the level \"%s\" is not a level number"),
                            {aTableName, trimmed});
            continue;
        }
        levels << uint16_t(value);
    }
    return levels;
}
