#pragma once
// The whole of a small settings table read row by row: the range cleared
// (a range up to some "last" key would leave out every key that sorts
// after it) and every record of the index's order, blobs included, handed
// on and freed. Main thread only, as the table.
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QString>

// Each gets the record of every row; false when one does not read.
template <class TEach>
bool ReadEveryRow(const IidaTablePtr& Table, const QString& Index, TEach&& Each)
{
    Table->RangeClear();
    Table->SetActiveIndex(Index);
    // An empty table has no first record to read.
    if (Table->GetRecordCount() == 0)
        return true;
    TidaRecordBuffer rec(Table);
    for (bool more = Table->First(); more; more = Table->Next()) {
        if (!Table->RecordRead(rec.Data(), true))
            return false;
        Each(rec.Data());
        Table->RecordNull(rec.Data());
    }
    return true;
}
