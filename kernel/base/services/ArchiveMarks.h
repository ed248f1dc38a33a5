#pragma once
// Marks in the open step of the archive of changes. An operation that stores
// its objects in groups, each of which may be rolled back whole (a failed
// commit of the database), marks the step before a group and drops what the
// group recorded when its writes did not last, so that the step never offers
// to undo a change that was not made. An archive that keeps no marks does not
// offer this; callers find it beside IArchiveMgr with dynamic_cast.
// Main thread only, between MemoryBegin and MemoryEnd.
class IArchiveMarks
{
public:
    virtual ~IArchiveMarks() = default;
    // Remembers the open step as it stands now (a later mark replaces it).
    virtual void MemoryMark() = 0;
    // Drops the changes recorded since the last mark.
    virtual void MemoryBackToMark() = 0;
};
