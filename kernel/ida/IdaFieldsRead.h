#pragma once
// Reading a batch of records for a few of their fields, such as the names of
// a list: a source that can leave the other fields unread spares the store
// reading them and every field's conversion into the record.
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaStoredRow.h"

#include <QList>

#include <functional>

// A source that reads batches of records with only some of their fields.
class IidaFieldsReadSource
{
public:
    virtual ~IidaFieldsReadSource() = default;
    // As RecordsRead without blobs, with only the fields numbered in Fields
    // (as FieldIndex numbers them) read; every other field of each record is
    // left empty, as after RecordNull.
    virtual bool RecordsReadFields(void* Recs, int RecCount, int& RecRead, const QList<int>& Fields,
                                   TidaTableReadingDirection Direction) = 0;
};

// Reads the fields through Source's own means, or whole records (without
// blobs) from a source that has none; both give the same values of Fields.
inline bool IdaRecordsReadFields(IidaDataSource& Source, void* Recs, int RecCount, int& RecRead,
                                 const QList<int>& Fields, TidaTableReadingDirection Direction)
{
    if (auto* s = dynamic_cast<IidaFieldsReadSource*>(&Source))
        return s->RecordsReadFields(Recs, RecCount, RecRead, Fields, Direction);
    return Source.RecordsRead(Recs, RecCount, RecRead, false, Direction);
}
