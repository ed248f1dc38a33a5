#pragma once
// Holding a source's store still for one piece of work, such as reading a
// screenful of records: while a holder lives, the source's reads see one
// state of its store and may be answered from records read ahead, instead of
// asking the store for each record anew. A snapshot keeps the store from
// folding its log back into its file, so it lasts for one piece of work,
// never while waiting for a person.
#include "kernel/ida/IdaIntf.h"

#include <memory>

// A source that can hold its store still.
class IidaReadSnapshotSource
{
public:
    virtual ~IidaReadSnapshotSource() = default;
    // The holder of a snapshot; null when the source has nothing to hold.
    virtual std::shared_ptr<void> HoldReadSnapshot() = 0;
};

// Holds the snapshot of Source's store while it lives; nothing for a source
// that cannot hold one (its reads are just as right, only slower).
class TidaReadSnapshot
{
public:
    explicit TidaReadSnapshot(IidaDataSource* Source)
    {
        if (auto* s = dynamic_cast<IidaReadSnapshotSource*>(Source))
            FHold = s->HoldReadSnapshot();
    }
    TidaReadSnapshot(const TidaReadSnapshot&) = delete;
    TidaReadSnapshot& operator=(const TidaReadSnapshot&) = delete;

private:
    std::shared_ptr<void> FHold;
};
