#pragma once
// The frame both registers' batch runs share: the opening line, one
// optional archive block around the walk over the objects, and the summary
// of what was added and how the walk ended.
#include <QString>

#include <functional>

// One line of a batch run's progress: 0 plain, 1 warning, 2 error.
using TRegisterBatchProgress = std::function<void(const QString& Line, int Kind)>;

// How a walk over the objects ended.
enum TRegisterBatchOutcome { rboCompleted = 0, rboAborted = 1, rboFailed = 2 };

struct TRegisterBatchTexts
{
    QString Opening;     // the first line of the run
    QString Block;       // the caption of the archive block
    QString AddedPrefix; // before the number of records added
};

// Writes the opening line, runs Walk inside the archive block (opened only
// with Archive; closed also when Walk throws, which passes on) and writes
// the summary from the counters as Walk left them. Walk's outcome.
int RegisterBatchFrame(const TRegisterBatchTexts& Texts, const QString& DatabaseName, bool Archive,
                       const std::function<int()>& Walk, const int& Count, const int& Added,
                       const TRegisterBatchProgress& Progress);

// A progress line shown in the open progress display by its kind.
void RegisterBatchLine(const QString& Line, int Kind);
