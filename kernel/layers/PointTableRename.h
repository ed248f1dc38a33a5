#pragma once
// How a point layer's table (the address points, the lighting devices)
// brings the name of a cadastral area or a street that it keeps beside the
// number to a new name: one statement over every record of the number, run
// only when one of them carries another name. Every record of the number is
// looked at, not the first alone, so that a table left half renamed (its
// first record renamed already) is mended too. Header only. On the thread
// that owns the table.
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/SqlLiterals.h"

#include <QString>
#include <cstdint>

namespace pointrename {

// Whether a record of Number on Index (an index led by the number field)
// keeps in NameField another name than Name. The range is taken off and the
// primary index is active again after.
inline bool NameDiffers(const IidaDataSourcePtr& Table, const QString& Index, int32_t Number,
                        const QString& NameField, const QString& Name)
{
    Table->SetActiveIndex(Index);
    bool differs = false;
    if (Table->RangeApplyF({Number}, {Number})) {
        TidaRecordBuffer record(Table);
        for (bool more = Table->First(); more && !differs; more = Table->Next())
            differs = Table->RecordRead(record.Data(), false) &&
                      Table->GetTrueValue(record.Data(), NameField).toString() != Name;
    }
    Table->RangeClear();
    Table->ActivatePrimaryIndex();
    return differs;
}

// The statement that renames the records of Number in the table TableName;
// records that carry the name already are left alone, those without any
// name get it too (NameDiffers reads them as another name). Every part is
// put in at once, so that a name holding "%1" stays as it is.
inline QString Statement(const QString& TableName, const QString& NameField, const QString& NumberField,
                         int32_t Number, const QString& Name)
{
    return QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5 AND (%2 IS NULL OR %2 <> %3)")
        .arg(SqlQuotedIdent(TableName), NameField, SqlQuotedStr(Name), NumberField, QString::number(Number));
}

} // namespace pointrename
