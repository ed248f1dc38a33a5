#pragma once
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/ida/IdaWriteTransaction.h"

#include <memory>

// The writes of one item of a long repair or update: a save point of the
// run's transaction and a mark of the archive's open step. Unless the item is
// kept both are taken back, so that a failed item leaves neither its rows nor
// an undo step for a change that was never made.
class TMarkedSavePoint
{
public:
    TMarkedSavePoint(const IidaDatabasePtr& Db, const IArchiveMgrPtr& Archive)
        : FSave(std::make_unique<TWriteTransaction>(Db)), FMarks(dynamic_cast<IArchiveMarks*>(Archive.get())),
          FArchive(Archive)
    {
        if (FMarks)
            FMarks->MemoryMark();
    }
    ~TMarkedSavePoint()
    {
        if (!FKept)
            Undo();
    }
    TMarkedSavePoint(const TMarkedSavePoint&) = delete;
    TMarkedSavePoint& operator=(const TMarkedSavePoint&) = delete;

    bool Started() const { return FSave->Started(); }
    // False when the save point could not be released (it is taken back).
    bool Keep()
    {
        if (FSave->Started() && !FSave->Commit()) {
            Undo();
            return false;
        }
        FKept = true;
        return true;
    }

private:
    void Undo()
    {
        FKept = true;
        FSave.reset();
        if (FMarks)
            FMarks->MemoryBackToMark();
    }

    std::unique_ptr<TWriteTransaction> FSave;
    IArchiveMarks* FMarks;
    IArchiveMgrPtr FArchive;
    bool FKept = false;
};
