#pragma once
// The progress routines through which every long operation reports how far it
// got, what it met on the way, and asks whether to go on. Runs nest: an
// operation may call another that reports progress itself, and the outermost
// run decides whether anything is shown. The usual shape:
//
//     ProgressInit(pmProgress, Items.size(), Caption, Question);
//     TProgressDoneGuard done;            // or ProgressDone() in every exit path
//     for (item : Items) {
//         if (ProgressInterrupted())
//             break;
//         ... ProgressWarning(...) ...
//         ProgressIncrement(1);
//     }
//
// The state is one per process and belongs to the main thread. What is shown
// (the progress display, the collision and optional questions) comes from the
// presenter that the widget layer installs; without one nothing is shown and a
// run keeps only its counters and flags. Message boxes and plain questions go
// through the message routines and their own presenter. While the calling
// thread is quiet (QuietMode) the routines show nothing, count nothing, and
// questions get fixed answers.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Set.h"

#include <QString>
#include <QStringList>
#include <memory>

// What to do with a record that already exists in the target. The three "All"
// answers hold for every later question of the same kind in the run.
enum TCollisionSolution {
    csNone,
    csAbort,
    csOverwrite,
    csSkip,
    csInsert,
    csOverwriteAll,
    csSkipAll,
    csInsertAll
};
using TCollisionSolutions = TSet<TCollisionSolution, 8>;

// The display of one outermost run and all the levels nested in it (the
// progress dialog). The routines own it from the outermost ProgressInit to the
// outermost ProgressDone.
class IProgressDialog
{
public:
    virtual ~IProgressDialog() = default;
    // Opens a level.
    virtual void ProgressInit(TProgressMode Mode, int Count, const QString& Caption, const QString& TerminateMsg) = 0;
    // Closes the innermost level. Closing the last one may wait until the
    // user has read the messages.
    virtual void ProgressDone() = 0;
    // Adds a line (mark-up text) to the message list.
    virtual void ProgressMessage(const QString& LogText) = 0;
    // Whether the list holds real messages (a hint shown at the start is none).
    virtual bool ProgressMessagesExists() const = 0;
    virtual void ProgressMessagesClear() = 0;
    virtual void ProgressIncrement(int Step) = 0;
    virtual void ProgressSetTo(int Value) = 0;
    // Brings what is shown up to date.
    virtual void ProgressUpdate() = 0;
};

// What the routines need shown. The widget layer derives from it and installs
// its own; the defaults serve a process without a user interface.
class TProgressPresenter
{
public:
    virtual ~TProgressPresenter() = default;
    // A new display for an outermost run; none by default.
    virtual std::unique_ptr<IProgressDialog> CreateDialog();
    // A Yes/No question that the user may switch off under MsgId; with
    // DisableNoWhenChecked the No answer is unavailable while the switch is
    // ticked. By default the plain question of the message routines, which
    // cannot be switched off.
    virtual bool OptionalQuestion(const QString& MsgId, const QString& Text, bool DisableNoWhenChecked);
    // Asks what to do with an existing record, offering only the answers of
    // SolEnabled; SolNames caption the overwrite, skip and insert answers in
    // this order. By default nobody can be asked, so the operation stops
    // (csAbort).
    virtual TCollisionSolution CollisionDialog(const QString& WndCaption, const QString& TableName, const QString& Info,
                                               TCollisionSolutions SolEnabled, const QStringList& SolNames);
};

// Installs the presenter (none: the defaults) and returns the one it replaces.
// A display already created stays with the run that created it.
std::shared_ptr<TProgressPresenter> SetProgressPresenter(std::shared_ptr<TProgressPresenter> Presenter);

// Installs a presenter for the lifetime of the object and puts the previous
// one back afterwards.
class TProgressPresenterScope
{
public:
    explicit TProgressPresenterScope(std::shared_ptr<TProgressPresenter> Presenter)
        : FPrevious(SetProgressPresenter(std::move(Presenter)))
    {
    }
    ~TProgressPresenterScope() { SetProgressPresenter(std::move(FPrevious)); }
    TProgressPresenterScope(const TProgressPresenterScope&) = delete;
    TProgressPresenterScope& operator=(const TProgressPresenterScope&) = delete;

private:
    std::shared_ptr<TProgressPresenter> FPrevious;
};

// Opens a level of Count steps (0: not known in advance). The outermost call
// clears the interrupt flag and, unless Mode is pmNone, creates the display;
// every call clears the break flag. TerminateMsg is the question asked before
// the user's interrupt takes effect (empty: none).
void ProgressInit(TProgressMode Mode, int Count, const QString& Caption, const QString& TerminateMsg = QString());
// Closes the innermost level; the outermost call frees the display and
// forgets the answers of the run. Every call clears the break flag. Without an
// open run it reports an error and changes nothing.
void ProgressDone();
// Advances or sets the innermost level (only shown, nothing else depends on it).
void ProgressIncrement(int Step = 1);
void ProgressSetTo(int Value);

// A line for the display's message list: as it is, or with the icon of an
// information, an error or a warning before it. With no run open the text
// is shown as a message box instead (information for the first two) and
// written to the log; in a run without a display it is dropped. The text is
// shown literally, never formatted. Empty texts are ignored.
void ProgressMessage(const QString& Text);
void ProgressInfo(const QString& Text);
void ProgressError(const QString& Text);
void ProgressWarning(const QString& Text);
// Whether the display holds real messages; false without a display.
bool ProgressMessagesExist();

// True once the user interrupted the run (until the next outermost
// ProgressInit) or code broke it off (until the next ProgressInit or
// ProgressDone).
bool ProgressInterrupted();
// The user's interrupt, as the display's interrupt button gives it.
void ProgressInterrupt();
// Breaks the current operation off from code.
void ProgressBreak();

// A Yes/No question that may come once per item: within a run with a
// display the first answer for Key (compared without regard to case) is
// remembered and returned for the rest of the run; otherwise it is asked
// every time. Text is shown literally. In quiet mode the answer is No.
bool ProgressQuestion(const QString& Key, const QString& Text);
// The same, asked as an optional question (see the presenter) under Key, whose
// No answer is unavailable while its switch is ticked.
bool ProgressOptionalQuestion(const QString& Key, const QString& Text);

// What to do with a record that already exists. Quiet mode answers csAbort; a
// Preset other than gcsRequest answers its single form without asking. Else
// the collision dialog asks, captioned WndCaption; within a run an "All"
// answer is remembered under WndCaption (without regard to case) and holds
// until the run ends, while a single answer is asked again next time. The
// "All" answers are not offered while every level of the run counts one item,
// nor outside a run. The answer is always a single form (csOverwrite, csSkip,
// csInsert), csAbort or csNone (the dialog closed without an answer).
TCollisionSolution CollisionQuestion(const QString& WndCaption, const QString& TableName, const QString& Info,
                                     TCollisionSolutions SolEnabled, const QStringList& SolNames,
                                     TTriStateCollision Preset);

// The collision dialog asked as it is, for a caller that keeps its own
// decisions: every answer of SolEnabled is offered, the answer comes back as
// given ("All" forms included) and nothing remembers it. Quiet mode answers
// csAbort.
TCollisionSolution CollisionDialogAnswer(const QString& WndCaption, const QString& TableName, const QString& Info,
                                         TCollisionSolutions SolEnabled, const QStringList& SolNames);

// Levels open now (0: no run).
int ProgressDepth();

// Calls ProgressDone when it goes out of scope: the closing half of a run
// that must happen however the work ends.
class TProgressDoneGuard
{
public:
    TProgressDoneGuard() = default;
    ~TProgressDoneGuard() { ProgressDone(); }
    TProgressDoneGuard(const TProgressDoneGuard&) = delete;
    TProgressDoneGuard& operator=(const TProgressDoneGuard&) = delete;
};
