#pragma once
// Adding a batch of another source's records to a table: where both lie in
// one store, the records go from table to table inside it, and none is
// converted into the program's record and back.
#include "kernel/ida/IdaIntf.h"

// A table that can take records straight from a source.
class IidaRecordsCopyTarget
{
public:
    virtual ~IidaRecordsCopyTarget() = default;
    // Adds the next records of Source (up to RecCount, forward from where
    // Source stands, as Source.RecordsRead would give them) with the values
    // that reading them into records and adding those would give, and
    // leaves Source where that reading would. True when it did: RecRead
    // tells how many (0: Source had none left). False when it cannot here or
    // the store refused: then neither this table nor Source's position has
    // changed, and the caller reads and adds the records itself.
    virtual bool RecordsAddFrom(IidaDataSource& Source, int RecCount, int& RecRead) = 0;
};

inline bool IdaRecordsAddFrom(IidaDataSource& Target, IidaDataSource& Source, int RecCount, int& RecRead)
{
    RecRead = 0;
    auto* t = dynamic_cast<IidaRecordsCopyTarget*>(&Target);
    return t && t->RecordsAddFrom(Source, RecCount, RecRead);
}
