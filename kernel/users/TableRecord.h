#pragma once
// A record buffer of one open table; the dynamic fields are released with it.
#include "kernel/ida/IdaIntf.h"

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
