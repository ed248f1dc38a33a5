#pragma once
// Reading the rows of a data source block by block, for the reads of graphic
// files and selection sets.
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
