#pragma once
// The bracket of every import's writes into its destination graphic file.
// The run writes inside one transaction of the destination's database (all
// tables of a thread on one store share one engine connection, whose
// transactions nest as save points, so every write of the file, its
// statistics and its definitions joins it), empties the destination inside
// that transaction when asked, and marks the archive of changes at its start.
//
// A run that ends normally, or by the user's abort, commits: what was
// imported until then stays, and the caller's summary says so. A run whose
// source turned out unreadable, or that an exception ends, rolls back and
// sets the archive back to the mark, so that a damaged source never leaves
// an emptied or half-written graphic file, nor an undo step for changes that
// were not made. Without an archive (or one that keeps no marks) the data
// are rolled back all the same.
//
// The imports of the controller base call it through
// TImportController::RunOnDestFile; the imports into the active file that are
// no such controllers construct it themselves. Main thread only: the
// transaction belongs to the thread's connection.
#include "kernel/base/CommonTypes.h"
#include "kernel/grffiles/GrfFile.h"

#include <functional>
#include <memory>

class IArchiveMgr;
class TWriteTransaction;

class TImportRun
{
public:
    // Empties the destination at the start of the run; raises to stop it.
    using TClearProc = std::function<void(const IGrfFilePtr& Dest)>;

    // The error of a destination that could not be emptied: database, file.
    static const QString MsgClearFailed;
    // Why the run's transaction could not start or its commit failed:
    // database, file and the database's reason.
    static const QString MsgStartFailed;
    static const QString MsgCommitFailed;

    // Starts the transaction of Dest's database, marks the archive and, with
    // Clear, empties Dest. Dest must be open (an attached file that closed
    // while idle has no database until its next operation). Raises EMsg when
    // the transaction cannot start; an exception of Clear rolls back before
    // it passes on.
    explicit TImportRun(const IGrfFilePtr& Dest, const TClearProc& Clear = {});
    // A run that was not finished (an exception ended it) is rolled back and
    // the archive set back to the mark.
    ~TImportRun();
    TImportRun(const TImportRun&) = delete;
    TImportRun& operator=(const TImportRun&) = delete;

    // Ends the run by the result of its source read: lrOK and lrAbort commit,
    // lrError rolls back and sets the archive back. True when the writes
    // lasted. A commit that fails is rolled back, the archive set back, and
    // EMsg raised.
    bool Finish(TReadResult Result);
    bool Finished() const { return FFinished; }

    // The error of a run that wrote none of the objects its source gave:
    // how many failed and the first reason.
    static const QString MsgNothingWritten;
    // The result a run ends with: a source read to its end whose every
    // object failed to be written (Failed of them, none Written) did not
    // import, and ends as an error, never as success. Objects the
    // application's rules refused count in neither.
    static TReadResult NothingWritten(TReadResult Result, int Written, int Failed)
    {
        return Result == lrOK && Written == 0 && Failed > 0 ? lrError : Result;
    }

    // Runs Work in a bracket over Dest and finishes it with Work's answer.
    static TReadResult Run(const IGrfFilePtr& Dest, const TClearProc& Clear, const std::function<TReadResult()>& Work);

    // Deletes every graphic object of Dest, keeping its levels, palette and
    // definitions, which the imported objects refer to; raises
    // MsgClearFailed when it fails.
    static void ClearGrfFile(const IGrfFilePtr& Dest);

private:
    void Undo();

    IGrfFilePtr FDest;
    std::unique_ptr<TWriteTransaction> FTransaction;
    std::shared_ptr<IArchiveMgr> FArchive;
    bool FMarked = false;
    bool FFinished = false;
};

// The destination's level table held for an import that merges levels into
// it, as the levels dialog holds it: a table somebody has open in that
// dialog would be written over by his OK, which would drop the levels the
// import added under the objects it brought. Taken before the run's
// transaction starts, given back when the hold goes. Without a lock manager
// (a stand-alone import) nothing is held and nothing refused.
class TLevelTableHold
{
public:
    // The refusal: the file and the holder's description.
    static const QString MsgLevelsHeld;

    TLevelTableHold(const IGrfFilePtr& Dest, const QString& Caption);
    ~TLevelTableHold();
    TLevelTableHold(const TLevelTableHold&) = delete;
    TLevelTableHold& operator=(const TLevelTableHold&) = delete;

    // False when somebody else holds the table: the run must not start.
    bool Held() const { return FHeld; }
    // What the user reads when it is not held (MsgLevelsHeld, as HTML).
    QString Refusal() const { return FRefusal; }

private:
    std::shared_ptr<class ILockMgr> FLocks;
    QString FDatabase;
    QString FTable;
    bool FHeld = true;
    bool FTaken = false;
    QString FRefusal;
};

// The objects of a run that failed to be written (not those the
// application's rules refused) and the first one's reason: what the run's end
// needs to tell a run that wrote nothing of what it was given from one that
// was given nothing.
class TImportFailures
{
public:
    void Clear()
    {
        FCount = 0;
        FFirst.clear();
        FConnectionLost = false;
        FStoreGaveUp = false;
    }
    // One object that failed to be written, for Reason.
    void Add(const QString& Reason)
    {
        if (FCount++ == 0)
            FFirst = Reason;
    }
    // The same, with Line in the progress list as an error.
    void Report(const QString& Line, const QString& Reason);
    // One object that Dest failed to write, with Line in the progress list
    // and Dest's reason; then StopWithoutServer. A store that gave up the
    // run's transaction after the failure (a full disk) takes none of the
    // run's writes any more: the run stops then too, as the user's
    // interrupt stops it, and its commit says why (StoreGaveUp). True when
    // the run stops.
    bool WriteFailed(IidaFile& Dest, const QString& Line);
    // When Dest's database has lost its server (IdaConnectionLost),
    // the run stops at once as the user's interrupt stops it: whichever
    // source is read ends at its next element, and the run's commit then
    // fails and tells the user that the file stayed as it was. For a write
    // that failed on its own, or one whose failure waits in a cache. True
    // when the run stops (and from then on, ConnectionLost).
    bool StopWithoutServer(IidaFile* Dest);
    // Whether the run stopped for its lost server: the writes that end a
    // run (levels, links, palette) are not tried.
    bool ConnectionLost() const { return FConnectionLost; }
    bool StoreGaveUp() const { return FStoreGaveUp; }
    int Count() const { return FCount; }
    QString First() const { return FFirst; }
    // Whether a run read with Result that wrote Written objects wrote none
    // of those it was given (TImportRun::NothingWritten): it must end as an
    // error.
    bool NothingWritten(TReadResult Result, int Written) const
    {
        return TImportRun::NothingWritten(Result, Written, FCount) != Result;
    }
    // The error of such a run from the source SourceFile: Text with the
    // count, the file and the first reason (TImportRun::MsgNothingWritten).
    QString Message(const QString& SourceFile, const QString& Text = TImportRun::MsgNothingWritten) const;

private:
    int FCount = 0;
    QString FFirst;
    bool FConnectionLost = false;
    bool FStoreGaveUp = false;
};
