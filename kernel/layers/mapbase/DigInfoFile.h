#pragma once
// The table DigInfo of the configuration database: one row per map-base pile
// table (its name, a random identifier unique in the table that keys the
// file in the users' configuration, whether it belongs to the map base, its
// extent in thousandths of a metre, the letters of its element kinds, its
// levels as "1;5;12" and its element count).
//
// Opening it creates it when missing and brings an older table up to date:
// a table older than 2.3 is emptied after a warning (its rows cannot be
// carried over), one older than 2.4 gives each row a distinct identifier.
// Main thread of the registry that holds the database manager.
#include "kernel/base/services/LayerMapBase.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/mapbase/DigInfoTable.h"

#include <QList>
#include <QString>
#include <cstdint>

// One row as stored.
struct TDigInfoRow
{
    QString TableName;
    uint16_t Id = 0;
    bool Use = false;
    // Thousandths of a metre: Y1, X1, Y2, X2 in the order of the columns.
    uint32_t RectY1 = 0, RectX1 = 0, RectY2 = 0, RectX2 = 0;
    QString Kinds;
    QString Levels;
    int64_t Count = 0;
    bool operator==(const TDigInfoRow&) const = default;
};
using TDigInfoRows = QList<TDigInfoRow>;

class TDigInfoFile : public TIdaFile
{
public:
    using TIdaFile::TIdaFile;

    static inline const QString TableName = diginfotable::TableName;
    static constexpr TVersion TableVersion = diginfotable::TableVersion;
    static constexpr int32_t TableRecordSize = diginfotable::TableRecordSize;
    // The longest table name a row holds; a longer one is refused.
    static constexpr int MaxTableNameLength = diginfotable::MaxTableNameLength;
    static const TidaFields& Fields() { return diginfotable::Fields(); }
    static const TidaIndices& Indices() { return diginfotable::Indices(); }
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName)
    {
        return diginfotable::TableInfo(Owner, AppName);
    }
    // The text of the warning given when the rows of an old table are dropped.
    static inline const QString ClearedWarning =
        QStringLiteral("Došlo k restruktualizaci tabulky připojených mapových podkladů.<Br>"
                       "Tabulka bude vymazána proveďte její přenačtení.");

    // Opens DigInfo of the configuration database at once, creating and
    // restructuring it as needed; null with Error when it cannot
    // (idaNotImplemented without the database manager or the client).
    static std::shared_ptr<TDigInfoFile> Open(TIdaError& Error);

    // Every row in the order of the TableName index.
    bool ReadAll(TDigInfoRows& Rows);
    // Adds the row, or replaces the row of its table name. A table name
    // longer than MaxTableNameLength is refused.
    bool WriteRow(const TDigInfoRow& Row);
    // Deletes the row of that table name; false when there is none.
    bool DeleteRow(const QString& aTableName);
    // The table itself (locks, transactions); null when it is not open.
    IidaTablePtr Table();

    // The level numbers of a Levels text: parts split at ";" and trimmed;
    // a part that is no number from 0 to 65535 is skipped with a log line.
    static QList<uint16_t> ParseLevels(const QString& Text, const QString& aTableName);

protected:
    void TableRestructured(IidaTablePtr& Table) override;

private:
    // Gives every row a distinct random identifier from 0 to 65534, in one
    // transaction.
    static bool AssignDistinctIds(const IidaTablePtr& Table);
};
using TDigInfoFilePtr = std::shared_ptr<TDigInfoFile>;
