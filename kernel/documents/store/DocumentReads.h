#pragma once
// Reading many records of a store's table or query in blocks: shared by the
// store and its link file. Main thread only.
#include "kernel/base/Exceptions.h"
#include "kernel/base/Records.h"
#include "kernel/ida/IdaIntf.h"

#include <vector>

// Reads Source from its first record in batches of Batch until Each
// answers false.
template <class TEach>
void ReadBatches(const IidaDataSourcePtr& Source, int Batch, const TEach& Each)
{
    const size_t size = size_t(Source->GetRecordSize());
    std::vector<char> buffer(size * size_t(Batch), 0);
    if (!Source->First())
        return;
    for (;;) {
        int read = 0;
        const bool ok = Source->RecordsRead(buffer.data(), Batch, read, true, rdForward);
        bool stop = false;
        for (int i = 0; i < read; ++i) {
            void* rec = buffer.data() + size * size_t(i);
            if (!stop)
                stop = !Each(rec);
            Source->RecordNull(rec);
        }
        if (stop)
            return;
        if (!ok) {
            const TIdaError error = Source->GetLastError();
            if (error.Number != idaNone && error.Number != idaTblEof)
                throw Exception(IdaErrorToStr(error));
            return;
        }
        if (read < Batch)
            return;
    }
}
