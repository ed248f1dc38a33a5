#pragma once
// A record buffer of one open table; the dynamic fields are released with it.
#include "kernel/ida/IdaIntf.h"

#include <functional>
#include <vector>

class TTableRecord
{
public:
    explicit TTableRecord(const IidaTablePtr& Table) : FTable(Table), FBytes(size_t(Table->GetRecordSize()), 0) {}
    ~TTableRecord() { FTable->RecordNull(FBytes.data()); }
    TTableRecord(const TTableRecord&) = delete;
    TTableRecord& operator=(const TTableRecord&) = delete;
    void* Data() { return FBytes.data(); }
    QVariant Get(const QString& Field) { return FTable->GetValue(FBytes.data(), Field); }
    void Set(const QString& Field, const QVariant& Value) { FTable->SetValue(FBytes.data(), Field, Value); }

private:
    IidaTablePtr FTable;
    std::vector<char> FBytes;
};

// Every record of Table in the order of Index, whatever its key (no range
// that a key could sort after), each handed to Each; false when one cannot
// be read, after those before it.
inline bool ReadInIndexOrder(const IidaTablePtr& Table, const QString& Index,
                             const std::function<void(TTableRecord& Rec)>& Each)
{
    Table->SetActiveIndex(Index);
    // An empty table has no first record to read.
    if (Table->GetRecordCount() == 0)
        return true;
    TTableRecord rec(Table);
    for (bool more = Table->First(); more; more = Table->Next()) {
        if (!Table->RecordRead(rec.Data(), false))
            return false;
        Each(rec);
    }
    return true;
}
