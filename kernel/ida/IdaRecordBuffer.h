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

// Count records of a table side by side in caller-owned memory, as a write
// or read of many records at once takes them; zeroed at the start, each
// released on every path out.
class TidaRecordArray
{
public:
    TidaRecordArray(const IidaDataSourcePtr& Table, int Count)
        : FTable(Table), FSize(size_t(Table->GetRecordSize())), FCount(std::max(Count, 0)),
          FBytes(FSize * size_t(FCount) + 1, 0)
    {
    }
    ~TidaRecordArray()
    {
        for (int i = 0; i < FCount; ++i)
            FTable->RecordNull(At(i));
    }
    TidaRecordArray(const TidaRecordArray&) = delete;
    TidaRecordArray& operator=(const TidaRecordArray&) = delete;

    void* At(int I) { return FBytes.data() + FSize * size_t(I); }
    void* Data() { return FBytes.data(); }
    int Count() const { return FCount; }
    QList<const void*> Pointers()
    {
        QList<const void*> list;
        for (int i = 0; i < FCount; ++i)
            list << At(i);
        return list;
    }

private:
    IidaDataSourcePtr FTable;
    size_t FSize;
    int FCount;
    std::vector<char> FBytes;
};
