#pragma once
// The frame of one edit operation of the graphic-file layer: the archive step
// (when a caption is given and the registry has an archive service) and the
// application's action bracket, opened in that order by the constructor and
// closed in the reverse order by the destructor, on every path. The end of an
// operation also forgets the layer's cached object name, which the edit may
// have made wrong. Main thread only.
#include "kernel/layers/grf/LayerGrf.h"

#include <QElapsedTimer>

#include <functional>
#include <utility>

class IArchiveMarks;

// Runs a closing step of an operation; a failure is logged, never thrown, so
// that the other closing steps still run.
void RunClosingStep(const std::function<void()>& Step);

class TEditOperation
{
public:
    TEditOperation(TLayerGRF& Layer, TDBAction Action, const QString& ArchiveCaption);
    ~TEditOperation();
    TEditOperation(const TEditOperation&) = delete;
    TEditOperation& operator=(const TEditOperation&) = delete;

    // The archive's mark before the operation's transaction, and back to it
    // once that transaction was rolled back: what the archive recorded of
    // the writes is forgotten, with no undo step for what did not last.
    // Nothing without an archive that keeps marks.
    void MarkArchive();
    void ArchiveBackToMark();

private:
    TLayerGRF& FLayer;
    TDBAction FAction;
    IArchiveMgrPtr FArchive;
};

// The objects' steps of one edit operation under shared commits of the work
// database. A commit per object writes the pages an object touched (its row,
// the indexes, the spatial index) once per object; a group writes them once
// for many. Each step still runs in a transaction of its own, which inside
// the group is a save point: a failed step rolls back alone and every other
// step of the group stays. A group ends when it has run GroupObjects steps
// or GroupMillis, so that other writers of the database wait a moment, well
// within the engine's busy timeout; and at the end of the operation, also
// when a step threw or the user interrupted: finished steps are kept whole,
// as they would have been one by one. A commit that fails loses the whole group and nothing
// else: its objects stay as they were, each with all its records and links.
// The operation learns which objects a commit kept or lost (Done), and only
// then erases them from the windows or reports them; what the archive
// recorded of a lost group is dropped again when the archive keeps marks.
// Main thread only.
class TStepGroup
{
public:
    // Each commit also copies the database's log back into the database
    // (with its flushes to disk): groups are mostly ended by time, the count
    // only bounds what a group keeps in memory.
    static constexpr int GroupObjects = 10000;
    static constexpr qint64 GroupMillis = 1000;
    // Sets the steps a group holds at most (GroupObjects unless set; tests
    // make groups small) and returns the value it replaces.
    static int SetGroupSteps(int Steps) { return std::exchange(FGroupSteps, Steps); }
    using TDone = std::function<void(bool Committed, const QList<IGrfObjectPtr>& Objects)>;

    TStepGroup(const IidaDatabasePtr& Db, TDone Done);
    // Ends the open group; never throws.
    ~TStepGroup();
    TStepGroup(const TStepGroup&) = delete;
    TStepGroup& operator=(const TStepGroup&) = delete;

    // Before each object's step (no step's transaction open): ends the group
    // when it is full and opens the next one.
    void Next();
    // The step of Obj wrote and committed its save point.
    void Written(const IGrfObjectPtr& Obj);
    // Ends the open group; false when its commit failed.
    bool End();

private:
    void Start();

public:
    // The archive's marks; null when it keeps none.
    static IArchiveMarks* Marks();

private:

    static inline int FGroupSteps = GroupObjects;
    IidaDatabasePtr FDb;
    TDone FDone;
    bool FOpen = false;
    bool FAlone = false;
    int FSteps = 0;
    QList<IGrfObjectPtr> FWritten;
    QElapsedTimer FClock;
};
