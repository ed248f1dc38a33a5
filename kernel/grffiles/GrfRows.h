#pragma once
// Reading the rows of a data source block by block, or of a read by area all
// at once, for the reads of graphic files and selection sets.
#include "kernel/ida/IdaIntf.h"

#include <QScopeGuard>

#include <vector>

// Reads the rows of Source from the first, Block at a time, and hands each
// to Proc, which answers false to stop. False when Proc stopped the read.
// The rows' references are released after each block.
template <class P>
bool ForEachRow(IidaDataSource& Source, int Block, bool WithBlobs, P Proc)
{
    const size_t size = size_t(Source.GetRecordSize());
    std::vector<char> buffer(size_t(Block) * size + 1, '\0');
    Source.First();
    int count = 0;
    while (Source.RecordsRead(buffer.data(), Block, count, WithBlobs, rdForward) && count > 0) {
        const auto release = qScopeGuard([&] {
            for (int k = 0; k < count; ++k)
                Source.RecordNull(buffer.data() + size_t(k) * size);
        });
        for (int i = 0; i < count; ++i)
            if (!Proc(buffer.data() + size_t(i) * size))
                return false;
    }
    return true;
}

// The rows of a read by area that Table has open (IidaTable::AreaReadOpen),
// read all at once, up to Most: a batch that goes on from where the last one
// stopped runs a statement per column of the index's key, each searching the
// spatial index again. A batch may also end early at the size the session
// takes in one answer: the next one goes on; after the last, the table
// answers false at once. The rows' references are released when it goes.
class TRowsAtOnce
{
public:
    TRowsAtOnce(IidaTable& Table, int Most)
        : FTable(Table), FSize(size_t(Table.GetRecordSize())), FMost(Most), FRows(size_t(Most) * FSize + 1, '\0')
    {
    }
    ~TRowsAtOnce()
    {
        for (int k = 0; k < FCount; ++k)
            FTable.RecordNull(Row(k));
    }
    TRowsAtOnce(const TRowsAtOnce&) = delete;
    TRowsAtOnce& operator=(const TRowsAtOnce&) = delete;

    // False when the store failed; running off the end is no failure.
    bool Read(TidaTableReadingDirection Direction)
    {
        while (FCount < FMost) {
            int read = 0;
            if (!FTable.RecordsRead(Row(FCount), FMost - FCount, read, true, Direction)) {
                const TidaErrorNumber e = FTable.GetLastError().Number;
                return e == idaNone || e == idaTblEof || e == idaTblBof;
            }
            if (read <= 0)
                break;
            FCount += read;
        }
        return true;
    }
    // The read stopped at Most rows: there may be more.
    bool Full() const { return FCount >= FMost; }
    int Count() const { return FCount; }
    void* Row(int K) { return FRows.data() + size_t(K) * FSize; }

private:
    IidaTable& FTable;
    size_t FSize;
    int FMost;
    std::vector<char> FRows;
    int FCount = 0;
};
