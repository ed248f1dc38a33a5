/*
 * Runs a batch walk between its opening and closing progress lines, and shows such lines in the
 * progress display. The walk itself and the receiver of the lines are passed in by the caller.
 */
#include "kernel/registers/RegisterBatch.h"

#include "kernel/forms/cfg/Progress.h"
#include "kernel/registers/WCERegisterFile.h"

// Count and Added are references because Walk changes the caller's counters while it runs; they
// are read only after it returns, and copies would still show the values from before the walk.
int RegisterBatchFrame(const TRegisterBatchTexts& Texts, const QString& DatabaseName, bool Archive,
                       const std::function<int()>& Walk, const int& Count, const int& Added,
                       const TRegisterBatchProgress& Progress)
{
    Progress(Texts.Opening, 0);
    int result = rboFailed;
    {
        // The block closes when it goes out of scope, also after an exception.
        TWCERegisterFile::TArchiveStep block(Texts.Block, DatabaseName, Archive);
        result = Walk();
    }
    if (Added > 0) {
        Progress(QString(), 0);
        Progress(Texts.AddedPrefix + QString::number(Added), 0);
    }
    Progress(QString(), 0);
    if (result == rboCompleted)
        Progress(QStringLiteral("Zpracováno ") + QString::number(Count) + QStringLiteral(" objektů"), 0);
    else if (result == rboAborted)
        Progress(QStringLiteral("Přerušeno uživatelem"), 1);
    else
        Progress(QStringLiteral("Neznámá chyba zpracovacího cyklu"), 2);
    // Not reached when Walk throws: the block closes, but no summary is written.
    Progress(QString(), 0);
    return result;
}

void RegisterBatchLine(const QString& Line, int Kind)
{
    if (Line.isEmpty()) {
        // An empty line keeps its place in the list; the routines drop empty texts.
        ProgressMessage(QStringLiteral(" "));
        return;
    }
    if (Kind == 1)
        ProgressWarning(Line);
    else if (Kind == 2)
        ProgressError(Line);
    else
        ProgressMessage(Line);
}
