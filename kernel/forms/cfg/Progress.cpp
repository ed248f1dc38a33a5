/*
 * Keeps the nested progress levels of a run in one shared state: a depth counter, two stop flags,
 * the display and the answers given so far. The outermost ProgressInit may create a display and
 * later ones open nested levels on it; ProgressDone counts back down, and the last one drops
 * display and answers. Messages and questions consult that state to choose where they go.
 * QuietMode must be the same at both ends of a level, because a quiet call leaves the depth alone.
 */
#include "kernel/forms/cfg/Progress.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Messages.h"

#include <QList>
#include <atomic>
#include <functional>

namespace {

// An answer remembered for the rest of a run.
struct TProgressAnswer
{
    QString Name;
    // A Yes/No answer counts only once such a question was asked under Name:
    // a collision question under the same key must not answer it with No.
    bool Answered = false;
    bool Result = false;
    TCollisionSolution Soluttion = csNone;
};

struct TProgressState
{
    int Depth = 0;
    // The flags are read and set by operations that may run outside the main
    // thread in quiet mode.
    std::atomic<bool> Interrupted{false};
    std::atomic<bool> Break{false};
    // Every level opened in the current run counts exactly one item.
    bool SingleItem = false;
    // Null also in a run opened with pmNone or whose presenter creates no display, so null does
    // not mean that Depth is 0.
    std::unique_ptr<IProgressDialog> Dialog;
    QList<TProgressAnswer> Answers;
    std::shared_ptr<TProgressPresenter> Presenter;
};

TProgressState& state()
{
    static TProgressState s;
    return s;
}

// Call it anew for each use: the reference does not keep an installed presenter alive once
// SetProgressPresenter replaces it.
TProgressPresenter& presenter()
{
    static TProgressPresenter fallback;
    TProgressState& s = state();
    return s.Presenter ? *s.Presenter : fallback;
}

// Closes one level of the routines' own bookkeeping; the last one ends the run.
void leaveLevel()
{
    TProgressState& s = state();
    // From depth 2 this leaves 1, and display and answers stay for the outer level; from 1 the run
    // ends.
    if (--s.Depth > 0)
        return;
    s.Answers.clear();
    // Moved out first, so that whatever the display does while it goes sees
    // a finished run.
    std::unique_ptr<IProgressDialog> dialog = std::move(s.Dialog);
    dialog.reset();
}

// The pointer leads into the list itself and holds only until the list changes, as an append may
// move the entries.
TProgressAnswer* findAnswer(const QString& Name)
{
    for (TProgressAnswer& a : state().Answers)
        if (AnsiSameText(a.Name, Name))
            return &a;
    return nullptr;
}

TProgressAnswer& findOrAddAnswer(const QString& Name)
{
    if (TProgressAnswer* a = findAnswer(Name))
        return *a;
    state().Answers.append(TProgressAnswer{Name});
    return state().Answers.last();
}

using TShowMessage = void (*)(const QString& Fmt, const TVarRecs& Args, int CountDown);

void addLine(const QString& Icon, const QString& Text, TShowMessage Show)
{
    if (Text.isEmpty() || QuietMode)
        return;
    // An open run without a display matches neither branch, so its text is dropped. The message
    // box gets Text without Icon, passed through %s so that the sign in "50% done" stays literal.
    TProgressState& s = state();
    if (s.Dialog)
        s.Dialog->ProgressMessage(Icon + Text);
    else if (s.Depth == 0)
        Show(QStringLiteral("%s"), TVarRecs({Text}), 0);
}

bool rememberedQuestion(const QString& Key, const std::function<bool()>& Ask)
{
    if (QuietMode)
        return false;
    if (!state().Dialog)
        return Ask();
    if (const TProgressAnswer* a = findAnswer(Key); a && a->Answered)
        return a->Result;
    const bool answer = Ask();
    // Looked up again: asking lets the application run, and the list may
    // have changed meanwhile, or the run may even have ended.
    if (!state().Dialog)
        return answer;
    TProgressAnswer& a = findOrAddAnswer(Key);
    a.Answered = true;
    a.Result = answer;
    return answer;
}

// Reduces an "All" answer to what applies to one record: csSkipAll gives csSkip, while csNone and
// csAbort pass through.
TCollisionSolution singleForm(TCollisionSolution Solution)
{
    switch (Solution) {
    case csOverwriteAll:
        return csOverwrite;
    case csSkipAll:
        return csSkip;
    case csInsertAll:
        return csInsert;
    default:
        return Solution;
    }
}

} // namespace

std::unique_ptr<IProgressDialog> TProgressPresenter::CreateDialog()
{
    return nullptr;
}

bool TProgressPresenter::OptionalQuestion(const QString& MsgId, const QString& Text, bool DisableNoWhenChecked)
{
    (void)MsgId;
    (void)DisableNoWhenChecked;
    return MessageQuestionFmt(QStringLiteral("%s"), {Text});
}

TCollisionSolution TProgressPresenter::CollisionDialog(const QString& WndCaption, const QString& TableName,
                                                       const QString& Info, TCollisionSolutions SolEnabled,
                                                       const QStringList& SolNames)
{
    (void)WndCaption;
    (void)TableName;
    (void)Info;
    (void)SolEnabled;
    (void)SolNames;
    return csAbort;
}

std::shared_ptr<TProgressPresenter> SetProgressPresenter(std::shared_ptr<TProgressPresenter> Presenter)
{
    std::shared_ptr<TProgressPresenter> previous = std::move(state().Presenter);
    state().Presenter = std::move(Presenter);
    return previous;
}

void ProgressInit(TProgressMode Mode, int Count, const QString& Caption, const QString& TerminateMsg)
{
    TProgressState& s = state();
    s.Break = false;
    // A nested level must not clear the interrupt, or an inner operation would let the outer loop
    // run on after the user's stop.
    if (s.Depth == 0)
        s.Interrupted = false;
    if (QuietMode)
        return;
    if (s.Depth == 0) {
        s.SingleItem = true;
        // Created before the depth goes up, so that an exception from CreateDialog leaves no level
        // open.
        if (Mode != pmNone)
            s.Dialog = presenter().CreateDialog();
    }
    ++s.Depth;
    // Once false it stays false for the run: counts 1 and 1 keep it true, 1 and 20 clear it, even
    // after the inner level has closed.
    s.SingleItem = s.SingleItem && Count == 1;
    if (!s.Dialog)
        return;
    try {
        s.Dialog->ProgressInit(Mode, Count, Caption, TerminateMsg);
    } catch (...) {
        // The caller's closing half never runs for a level that failed to open.
        leaveLevel();
        throw;
    }
}

void ProgressDone()
{
    TProgressState& s = state();
    s.Break = false;
    if (QuietMode)
        return;
    // Going on would take the depth to -1, and the next ProgressInit would not see itself as the
    // outermost call.
    if (s.Depth == 0) {
        MessageError(QStringLiteral("ProgressDone: Pokus o uvolnění neinicializovaného průběhu!"));
        return;
    }
    // The display closes its level while the depth still counts it, so messages arriving meanwhile
    // find the run open. An exception must not leave the level counted.
    try {
        if (s.Dialog)
            s.Dialog->ProgressDone();
    } catch (...) {
        leaveLevel();
        throw;
    }
    leaveLevel();
}

void ProgressIncrement(int Step)
{
    if (!QuietMode && state().Dialog)
        state().Dialog->ProgressIncrement(Step);
}

void ProgressSetTo(int Value)
{
    if (!QuietMode && state().Dialog)
        state().Dialog->ProgressSetTo(Value);
}

void ProgressMessage(const QString& Text)
{
    addLine(QString(), Text, &MessageInfoFmt);
}

void ProgressInfo(const QString& Text)
{
    addLine(QStringLiteral("<icon=40> "), Text, &MessageInfoFmt);
}

void ProgressError(const QString& Text)
{
    addLine(QStringLiteral("<icon=157> "), Text, &MessageErrorFmt);
}

void ProgressWarning(const QString& Text)
{
    addLine(QStringLiteral("<icon=491> "), Text, &MessageWarningFmt);
}

bool ProgressMessagesExist()
{
    return !QuietMode && state().Dialog && state().Dialog->ProgressMessagesExists();
}

bool ProgressInterrupted()
{
    // Break stops only the current operation, as the ProgressDone that closes its level clears it
    // and an outer loop goes on. Interrupted survives that call and stops the outer loops too.
    return state().Interrupted || state().Break;
}

void ProgressInterrupt()
{
    state().Interrupted = true;
}

void ProgressBreak()
{
    state().Break = true;
}

bool ProgressQuestion(const QString& Key, const QString& Text)
{
    return rememberedQuestion(Key, [&] { return MessageQuestionFmt(QStringLiteral("%s"), {Text}); });
}

bool ProgressOptionalQuestion(const QString& Key, const QString& Text)
{
    return rememberedQuestion(Key, [&] { return presenter().OptionalQuestion(Key, Text, true); });
}

TCollisionSolution CollisionQuestion(const QString& WndCaption, const QString& TableName, const QString& Info,
                                     TCollisionSolutions SolEnabled, const QStringList& SolNames,
                                     TTriStateCollision Preset)
{
    if (QuietMode)
        return csAbort;
    switch (Preset) {
    case gcsOverwriteAll:
        return csOverwrite;
    case gcsSkipAll:
        return csSkip;
    case gcsInsertAll:
        return csInsert;
    case gcsRequest:
        break;
    }
    TProgressState& s = state();
    // Outside a run nothing would forget an "All" answer, so none is kept
    // and none is offered.
    const bool inRun = s.Depth > 0;
    TCollisionSolution answer = csNone;
    if (inRun)
        answer = findOrAddAnswer(WndCaption).Soluttion;
    // Relies on the enum order, with the "All" values last: a stored csSkipAll passes over the
    // dialog, while a stored csSkip is below csOverwriteAll and is asked again.
    if (answer < csOverwriteAll) {
        TCollisionSolutions offered = SolEnabled;
        if (s.SingleItem || !inRun)
            offered = offered - TCollisionSolutions{csOverwriteAll, csSkipAll, csInsertAll};
        answer = presenter().CollisionDialog(WndCaption, TableName, Info, offered, SolNames);
        // The run may have ended while the dialog was open; an answer stored then would carry over
        // into the next run, since only the end of a run empties the list.
        if (inRun && s.Depth > 0)
            findOrAddAnswer(WndCaption).Soluttion = answer;
    }
    return singleForm(answer);
}

TCollisionSolution CollisionDialogAnswer(const QString& WndCaption, const QString& TableName, const QString& Info,
                                         TCollisionSolutions SolEnabled, const QStringList& SolNames)
{
    if (QuietMode)
        return csAbort;
    return presenter().CollisionDialog(WndCaption, TableName, Info, SolEnabled, SolNames);
}

int ProgressDepth()
{
    return state().Depth;
}
