#pragma once
// Rows added as values: a fill of many rows that holds each row as the values
// of its stored fields hands them to the table as they are, where writing
// each into a record buffer first costs a conversion into the record and
// another out of it for every value.
#include "kernel/ida/IdaIntf.h"

#include <QList>
#include <QVariant>

// A table whose store takes the values of a row into its statement without
// a record between.
class IidaValuesAddTarget
{
public:
    virtual ~IidaValuesAddTarget() = default;
    // RecordsAdd of Rows given as values; see IdaRecordsAddValues.
    virtual bool RecordsAddValues(const QList<QVariantList>& Rows) = 0;
};

// RecordsAdd of rows given as values instead of records: each row the values
// of the table's stored fields (every field but the calculated ones, in
// order), each value taken as SetValue takes it (a null value leaves its
// field empty). The rows stored are those that records written from the same
// values would give; a table of another store is written through records.
// False when a row's count of values differs (nothing added) or the store
// refused the rows, as RecordsAdd answers.
bool IdaRecordsAddValues(IidaTable& Table, const QList<QVariantList>& Rows);
