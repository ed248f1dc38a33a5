#pragma once
// One record of a table in caller-owned memory, zeroed at the start and
// released (strings and blobs) on every path out.
#include "kernel/ida/IdaIntf.h"

#include <vector>

class TidaRecordBuffer
{
public:
    explicit TidaRecordBuffer(const IidaDataSourcePtr& Table)
        : FTable(Table), FBytes(static_cast<size_t>(Table->GetRecordSize()), 0)
    {
    }
    ~TidaRecordBuffer() { FTable->RecordNull(Data()); }
    TidaRecordBuffer(const TidaRecordBuffer&) = delete;
    TidaRecordBuffer& operator=(const TidaRecordBuffer&) = delete;

    void* Data() { return FBytes.data(); }
    QVariant Get(const QString& Field) { return FTable->GetValue(Data(), Field); }
    void Set(const QString& Field, const QVariant& Value) { FTable->SetValue(Data(), Field, Value); }

private:
    IidaDataSourcePtr FTable;
    std::vector<char> FBytes;
};
