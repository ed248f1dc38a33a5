#pragma once
// What the code-list browsers share when they change records: one undo step
// of the archive around a change, and the question for the change log into
// which renumbered codes are written.
#include "kernel/browsers/CodeChanges.h"

#include <QString>

class IArchiveMgr;

// One undo step of the archive, closed on every way out (also when the
// change raises). Nothing without an archive service.
class TBrowserUndoStep
{
public:
    TBrowserUndoStep(const QString& Caption, const QString& DatabaseName);
    ~TBrowserUndoStep();
    TBrowserUndoStep(const TBrowserUndoStep&) = delete;
    TBrowserUndoStep& operator=(const TBrowserUndoStep&) = delete;

private:
    std::shared_ptr<IArchiveMgr> FArchive;
};

// Asks for the name of a change log "_CHG_<name>" in the code-book
// database and opens it, created when missing; a log that holds changes is
// overwritten or added to as the user chooses (cancelling that asks for the
// name again). False when the user gave up or the log cannot be opened (the
// error shown); Changes is then untouched.
bool AskCodeChangesLog(ICodeChangesPtr& Changes);
