#pragma once
// One record of a table in caller-owned memory, zeroed at the start and
// released (strings and blobs) on every path out.
#include "kernel/ida/IdaIntf.h"

#include <algorithm>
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

// Records of a table one after the other in caller-owned memory, as
// RecordsAdd takes them: zeroed at the start and each released on every
// path out.
class TidaRecordsBuffer
{
public:
    TidaRecordsBuffer(const IidaDataSourcePtr& Table, int Count)
        : FTable(Table), FSize(static_cast<size_t>(Table->GetRecordSize())),
          FBytes(FSize * static_cast<size_t>(std::max(Count, 0)) + 1, 0), FCount(std::max(Count, 0))
    {
    }
    ~TidaRecordsBuffer()
    {
        for (int k = 0; k < FCount; ++k)
            FTable->RecordNull(Data(k));
    }
    TidaRecordsBuffer(const TidaRecordsBuffer&) = delete;
    TidaRecordsBuffer& operator=(const TidaRecordsBuffer&) = delete;

    int Count() const { return FCount; }
    void* Data(int K = 0) { return FBytes.data() + FSize * static_cast<size_t>(K); }

private:
    IidaDataSourcePtr FTable;
    size_t FSize;
    std::vector<char> FBytes;
    int FCount;
};
