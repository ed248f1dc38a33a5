/*
 * Drives the real program inside the test process the way a person would. Run turns a script into
 * a coroutine, enters the program through MapProgramEntry, and a short timer resumes the script
 * once the condition it awaits holds. The awaited condition and its coroutine are kept in FWaiting
 * and FSuspended. Actions given to Post run from the event queue after the script has suspended,
 * so they may open modal dialogs without blocking it. Failures gather in FFailures, unwind the
 * script at its wait and let Abandon close the program. The free functions build longer tasks from
 * this, and the last ones steer a second process through marker files.
 */
#include "journeys/Journey.h"

#include "app/ProgramPieces.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/AniMessageDlg.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/definitions/editor/ObjDefGUI.h"
#include "kernel/display/StatusBarMgr.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/MapObject.h"
#include "kernel/users/gui/UserDlg.h"
#include "kernel/users/gui/UsersAdminFrame.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/MapProjectionIntf.h"

#include <QToolTip>
#include <QLabel>
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <algorithm>
#include <csignal>
#include <QApplication>
#include <memory>
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/ProgressDlg.h"
#include "support/TypeKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QStyleOptionComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidgetAction>
#include <QWheelEvent>
#include <cstdio>
#include <gtest/gtest.h>

namespace journey {

const QString TJourney::FirstPassword = QStringLiteral("Prvni-Heslo-2026");

namespace {

// How often the driver looks at the screen.
constexpr int cTickMs = 10;
// How long the driver tries to end the program after a failure.
constexpr int cAbandonMs = 60000;
// A termination signal gives the program this long to close in order; then the driver ends the process, as the
// signal would end any other process.
constexpr int cTerminationGraceMs = 5000;

// Used once an orderly end has taken too long, or right after the program has returned from a
// signal. The status is 128 plus the signal's number, as a shell reports a process that a signal
// ended: with SIGTERM as 15 the caller sees 143.
[[noreturn]] void EndAsTerminated(const QString& Screen)
{
    std::fprintf(stderr, "journey: ended by a termination signal\n%s\n", Screen.toLocal8Bit().constData());
    // _Exit runs no destructors or exit handlers and need not flush streams, so the text is pushed
    // out first.
    std::fflush(stderr);
    std::_Exit(128 + SIGTERM);
}

// The journey whose program is running, null outside a run. Queued actions compare it with their
// own journey before they touch anything, so Run sets it before entering the program and clears it
// as soon as the program is over.
TJourney* Running = nullptr;
// Counts the runs of journeys: a retry that outlives its run is dropped.
int RunSerial = 0;
// Queued actions carry a copy of this serial. The pointer in Running is not enough, because one
// TJourney may run twice: an action queued in run 1 finds 2 here during the second run and is
// dropped.
int CurrentRun = 0;

QString Quoted(const QString& Text) { return QStringLiteral("„") + Text + QStringLiteral("“"); }

// The modal window comes first in the list, so a caller that takes the first match prefers the
// window that holds the program over those behind it. Menus and tool tips are left out, and so can
// never satisfy a wait for a window.
QList<QWidget*> ShownTopLevels()
{
    QList<QWidget*> result;
    if (QWidget* modal = QApplication::activeModalWidget())
        result << modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !result.contains(w) && !(w->windowType() == Qt::Popup) &&
            !(w->windowType() == Qt::ToolTip))
            result << w;
    return result;
}

QMenuBar* MainMenuBar()
{
    TMapMainForm* main = MapMainForm();
    return main ? main->findChild<QMenuBar*>(QStringLiteral("MainMenuBar")) : nullptr;
}

// The caption has to match as a whole once the accelerator marks are gone: "&Konec" is found as
// "Konec", while "Novinky ..." needs its dots. A disabled item is returned too, so that the
// callers can tell disabled from not there.
QAction* ShownItem(const QList<QAction*>& Actions, const QString& Caption)
{
    for (QAction* a : Actions)
        if (a->isVisible() && !a->isSeparator() && TJourney::Plain(a->text()) == Caption)
            return a;
    return nullptr;
}

// Opens a menu as it opens under a person's click: its items are built.
void OpenMenu(QMenu* Menu, const QPoint& At)
{
    if (!Menu->isVisible())
        Menu->popup(At);
}

// Closing one popup brings up the one beneath it, so the loop works from the innermost menu
// outwards. The limit of 20 keeps a popup that refuses to close from holding the driver forever.
// Taking the active item off the bar lets the next choice start from an untouched menu bar.
void CloseMenus()
{
    for (int i = 0; i < 20 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    if (QMenuBar* bar = MainMenuBar())
        bar->setActiveAction(nullptr);
}

// Opens the main menu's menus along the caption path, as a person does, to
// the item of the last caption (Item gets it, null when one is missing);
// the menu that holds it.
QMenu* OpenMenusTo(const QStringList& Path, QAction*& Item)
{
    QMenuBar* bar = MainMenuBar();
    // value() yields an empty caption for an empty path, where at() would read outside the list.
    Item = bar ? ShownItem(bar->actions(), Path.value(0)) : nullptr;
    QMenu* menu = nullptr;
    if (Item && Item->menu()) {
        bar->setActiveAction(Item);
        menu = Item->menu();
        OpenMenu(menu, bar->mapToGlobal(bar->actionGeometry(Item).bottomLeft()));
    }
    for (int i = 1; menu && i < Path.size(); ++i) {
        Item = ShownItem(menu->actions(), Path.at(i));
        if (!Item)
            break;
        menu->setActiveAction(Item);
        // Only the captions before the last open a submenu; the last one is merely highlighted.
        // With three captions, i = 1 opens the second's menu and i = 2 stops at the command
        // itself.
        if (i + 1 < Path.size()) {
            if (!Item->menu()) {
                // A caption in the middle of the path that has no submenu counts as missing. Left
                // in Item, it would look like the command that was asked for, and the caller would
                // run it.
                Item = nullptr;
                break;
            }
            OpenMenu(Item->menu(), menu->mapToGlobal(menu->actionGeometry(Item).topRight()));
            menu = Item->menu();
        }
    }
    // The menu can be there while Item is null, when a later caption was not found. Callers
    // therefore test both.
    return menu;
}

// Walks the menu depth first and records the items that have no submenu, disabled ones included.
// Each menu is opened before its actions are read, because items may be built or hidden as it
// opens. The menus stay open; MenuPaths closes them when the walk is over.
void CollectPaths(QMenu* Menu, const QStringList& Above, QList<QStringList>& Paths)
{
    OpenMenu(Menu, QPoint(0, 0));
    for (QAction* a : Menu->actions()) {
        // A widget in a menu (a reason shown in red) is no command.
        if (!a->isVisible() || a->isSeparator() || qobject_cast<QWidgetAction*>(a))
            continue;
        const QStringList path = Above + QStringList{TJourney::Plain(a->text())};
        if (a->menu())
            CollectPaths(a->menu(), path, Paths);
        else
            Paths << path;
    }
}

} // namespace

// Keeps a pointer to this wait, which lives in the frame of the awaiting coroutine and so stays
// valid while that is suspended. When scripts await each other, H belongs to the innermost one,
// the one the driver has to resume. The clock starts here and not where the wait was made, so the
// time limit covers the waiting alone.
void TWait::await_suspend(std::coroutine_handle<> H)
{
    Journey.FWaiting = this;
    Journey.FSuspended = H;
    Journey.FWaitClock.start();
    Journey.FWaitLookedMs = 0;
}

QWidget* TWait::await_resume() const
{
    // A failure noted while the script was suspended, by a time limit or by a queued action,
    // surfaces here as an exception. Nothing after a failed co_await runs, so scripts need no
    // checks of their own between steps.
    if (!Journey.FFailures.isEmpty())
        throw TJourneyFailure{};
    return Found;
}

TJourney::TJourney()
{
    // The program's pieces register once per process, as in the executable.
    static const bool registered = [] {
        RegisterProgramPieces();
        return true;
    }();
    (void)registered;
    // Made once per journey and not per run, so a second Run on the same object finds the
    // installation that the first one left in the folder.
    FStart.emplace(FDir.path(), FirstPassword.toUtf8());
}

// Reset in the destructor's body, before any member is destroyed, so it is gone before the folder
// object it was given the path of, however the members are ordered.
TJourney::~TJourney() { FStart.reset(); }

// Returns the program's exit code only; what went wrong in the script reaches the test through
// ADD_FAILURE below. The whole script runs inside the MapProgramEntry call, from timers in the
// program's own loops. The per-run state is reset first so the object can run again. Typed secrets
// are not cleared, so a password from an earlier run is still looked for in the log.
int TJourney::Run(const std::function<TScript(TJourney&)>& Script, const QStringList& Arguments)
{
    FFailures.clear();
    FStarted = false;
    FMenusPending = 0;
    FDoneClock.invalidate();
    FAbandonStep.invalidate();
    // The script's body does not start here but at the first look of Tick. A coroutine made from a
    // lambda reads its captures through the lambda object, so Script has to outlive it; it does,
    // because FScript is reset before Run returns.
    FScript.emplace(Script(*this));
    Running = this;
    CurrentRun = ++RunSerial;
    // The timer and the connection to aboutToBlock both need this thread's event dispatcher, so it
    // has to exist before the program's entry is called.
    QTimer tick;
    tick.setInterval(cTickMs);
    QObject::connect(&tick, &QTimer::timeout, [this] { Tick(); });
    tick.start();
    // Between two turns of a loop that waits for events (the program's, a
    // dialog's), not inside the turns a running job takes by itself: a look
    // there would be the measure's cost in the job's time.
    const QMetaObject::Connection beforeWait = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [this] { LookPromptly(); });
    QList<QByteArray> args{QByteArrayLiteral("karbolinex")};
    for (const QString& a : Arguments)
        args << a.toLocal8Bit();
    // The pointers lead into the buffers of args, so args must not change after this loop. The
    // list ends with a null pointer that the count leaves out, as in main: two extra arguments
    // give a count of 3, with argv[3] null.
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int code = MapProgramEntry(int(args.size()), argv.data());
    QObject::disconnect(beforeWait);
    tick.stop();
    // The program may have closed in good order after the signal. The test process still has to
    // end, or it would go on to the next test although it was told to stop. No window is left to
    // describe, hence the empty text.
    if (TerminationSignalled())
        EndAsTerminated(QString());
    // The program may end before the driver's next look: what the script
    // waited for (the window closed) is looked at once more.
    if (FFailures.isEmpty() && FWaiting && FSuspended && FWaiting->Ready(FWaiting->Found)) {
        FWaiting = nullptr;
        // The handle is taken out of FSuspended before the resume, because the script may suspend
        // again and store a new one there; clearing it afterwards would lose that. A script that
        // goes on to wait for something else gets no further look and is reported just below.
        std::exchange(FSuspended, {}).resume();
    }
    // From here on, actions still in the event queue find that their journey no longer runs and do
    // nothing.
    Running = nullptr;
    if (FFailures.isEmpty() && !FScript->Handle().done())
        FFailures << QStringLiteral("the program ended while the journey waited for %1")
                         .arg(FWaiting ? FWaiting->What : QStringLiteral("its start"));
    // A normal path writes no error or warning into the log; a journey that
    // strikes a fault names the lines it expects.
    const QStringList problems = FOwnLogRule ? QStringList() : LogProblems();
    // A later run of the same installation writes on in the same log.
    if (FLogFile != FLogProblemsFile)
        FLogProblemsSeen = 0;
    // The name goes with FLogProblemsSeen: the count of lines already judged holds for this file
    // only and starts from zero for another.
    FLogProblemsFile = FLogFile;
    // Starts behind the lines an earlier run already answered for. If the first run left 2 problem
    // lines and the file now holds 5, only those at index 2, 3 and 4 are judged.
    for (qsizetype i = FLogProblemsSeen; i < problems.size(); ++i) {
        bool expected = false;
        for (const QString& e : FExpectedInLog)
            expected = expected || problems[i].contains(e);
        if (!expected)
            FFailures << QStringLiteral("the log: %1").arg(problems[i]);
    }
    FLogProblemsSeen = problems.size();
    // An administrator reads the log: no password typed into the program
    // stands in it, in any line.
    for (QString line : LogLines())
        for (const QString& secret : std::as_const(FTypedSecrets))
            if (line.contains(secret))
                FFailures << QStringLiteral("a password typed into the program stands in its log: %1")
                                 .arg(line.replace(secret, QStringLiteral("<heslo>")));
    // Everything is reported in one place after the program has ended, the findings of the log
    // checks included.
    for (const QString& f : FFailures)
        ADD_FAILURE() << f.toStdString();
    // FWaiting points into the script's frame and FSuspended names a coroutine in it, so both are
    // cleared before FScript destroys the frames.
    FWaiting = nullptr;
    FSuspended = {};
    FScript.reset();
    return code;
}

// One look of the driver. It runs in whichever event loop is turning, that of a modal dialog
// included, which is how a script can answer a dialog. A look does one thing for the script: it
// starts it, passes it a failure, or answers its wait. Then it picks up an exception the script
// ended with and sees to the end of the program.
void TJourney::Tick()
{
    if (TerminationSignalled()) {
        if (!FTerminationClock.isValid())
            FTerminationClock.start();
        else if (FTerminationClock.elapsed() > cTerminationGraceMs)
            EndAsTerminated(Screen());
    }
    // Remembered as long as a name is given, because Run reads the log only after the program has
    // returned.
    if (const QString log = LogFileName(); !log.isEmpty())
        FLogFile = log;
    if (!FStarted) {
        FStarted = true;
        // The script runs right here, as an ordinary call, up to its first wait. The program's
        // loop is already turning by then, so what the script queues will be processed.
        FScript->Handle().resume();
    } else if (!FFailures.isEmpty() && !FScript->Handle().done()) {
        // A posted action failed: the waiting script hears it.
        FWaiting = nullptr;
        // No condition has come true in this case; the resume serves to make await_resume throw,
        // which unwinds the script and destroys its locals.
        if (FSuspended)
            std::exchange(FSuspended, {}).resume();
    } else if (FWaiting && FSuspended) {
        TWait& wait = *FWaiting;
        // Adds the time since the last look, but never more than cLongestCountedGapMs. While the
        // program blocks its event loop the driver cannot look at all, and counting that whole gap
        // would let a wait run out before its condition had been checked again.
        FWaitLookedMs += std::min(FWaitClock.restart(), cLongestCountedGapMs);
        // A person goes on once his choice of a menu item is made: what the
        // script waits for may already hold from before it (a mode the
        // program returned to by itself), and the choice would then land on
        // whatever the next step opened.
        if (FMenusPending == 0 && wait.Ready(wait.Found)) {
            // Cleared before the resume and not after it: the script runs on to its next co_await
            // inside this call and stores the new wait here.
            FWaiting = nullptr;
            std::exchange(FSuspended, {}).resume();
        } else if (FWaitLookedMs > wait.TimeoutMs) {
            // The screen is described before the script is resumed, while it still shows what the
            // script was stuck at.
            Fail(QStringLiteral("waited %1 ms for %2\n%3").arg(wait.TimeoutMs).arg(wait.What, Screen()));
            FWaiting = nullptr;
            std::exchange(FSuspended, {}).resume();
        }
    }
    if (FScript->Handle().done() && FScript->Handle().promise().Error) {
        try {
            // The exception is moved out of the promise, so the next look does not report it
            // again. A TJourneyFailure adds no text, as its cause already stands in FFailures; any
            // other exception becomes a failure here.
            std::rethrow_exception(std::exchange(FScript->Handle().promise().Error, {}));
        } catch (const TJourneyFailure&) {
        } catch (const std::exception& e) {
            Fail(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            Fail(QStringLiteral("the journey's script threw"));
        }
    }
    if (FScript->Handle().done() && FFailures.isEmpty()) {
        // The script is through: the program ends on its own, or fails.
        if (!FDoneClock.isValid())
            FDoneClock.start();
        else if (FDoneClock.elapsed() > DefaultTimeoutMs)
            Fail(QStringLiteral("the program did not end after the journey\n%1").arg(Screen()));
    }
    // The program is closed only after the script has been unwound. Closing windows earlier would
    // take them away from a script that still refers to them.
    if (!FFailures.isEmpty() && FScript->Handle().done())
        Abandon();
}

// An extra look just before the event loop goes to sleep, for waits marked Prompt. They are
// answered as soon as the program has nothing more to do, instead of up to 10 ms later. Time
// limits and failures are left to Tick; RunWizard uses this for the moment its caller times.
void TJourney::LookPromptly()
{
    // As a poll looks, once the script has started and no menu choice is pending.
    if (!FStarted || !FFailures.isEmpty() || !FWaiting || !FWaiting->Prompt || !FSuspended || FMenusPending != 0)
        return;
    if (TWait& wait = *FWaiting; wait.Ready(wait.Found)) {
        FWaiting = nullptr;
        std::exchange(FSuspended, {}).resume();
    }
}

// Notes the failure and returns. The code that calls it goes on, and the script stops at its next
// wait. Only the first failure starts the clock that Abandon reads, so later ones do not prolong
// the end. The text also goes to stderr at once, because the process may still be ended without
// reaching the test's own report.
void TJourney::Fail(const QString& Text)
{
    if (FFailures.isEmpty())
        FAbandonClock.start();
    FFailures << Text;
    std::fprintf(stderr, "journey: %s\n", Text.toLocal8Bit().constData());
}

// Tick calls this at each look after a failure, until the program has returned. It takes one thing
// off the screen at a time: an open menu, then the modal dialog in front, and the main window when
// nothing lies above it. A program that is still there after 60 seconds is ended together with the
// whole test process.
void TJourney::Abandon()
{
    if (FAbandonClock.elapsed() > cAbandonMs) {
        std::fprintf(stderr, "journey: the program could not be ended\n%s\n%s\n",
                     FFailures.join(u'\n').toLocal8Bit().constData(), Screen().toLocal8Bit().constData());
        std::_Exit(1);
    }
    // Posted, as a person's actions are: a question that the close asks
    // runs its own loop, and the driver's next look must not wait for it.
    // One step every tenth of a second, as the last one may still run.
    if (FAbandonStep.isValid() && FAbandonStep.elapsed() < 100)
        return;
    // With looks every 10 ms, about one in ten gets this far and queues a step.
    FAbandonStep.start();
    Post([] {
        static bool closing = false;
        if (QApplication::activePopupWidget()) {
            CloseMenus();
        } else if (auto* message = qobject_cast<TAniDialog*>(QApplication::activeModalWidget())) {
            // The question whether to end the program is answered yes.
            if (MessageText(message).contains(QStringLiteral("Ukončit program")))
                message->OKBtn->click();
            else
                static_cast<QDialog*>(message)->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // A dialog is left as with Escape, so nothing the interrupted script had entered is
            // confirmed on the way out.
            dialog->reject();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        } else if (TMapMainForm* main = MapMainForm(); main && main->isVisible() && !closing) {
            // close() can ask its question in a loop of its own and so still be on the stack when
            // the next step runs. The flag keeps that step from closing the window a second time
            // from within the first close.
            closing = true;
            main->close();
            closing = false;
        }
    });
}

// Queues an action for the next turn of the event loop. The script calls this while it is being
// resumed by Tick; run directly, a click that opens a modal dialog would not return, and the
// script could not go on to answer it. Calls such as Type followed by Click rely on the queue
// keeping their order.
void TJourney::Post(std::function<void()> Action)
{
    // A person's action still queued when the journey's program ended
    // belongs to no one: it must not reach the next journey.
    QTimer::singleShot(0, qApp, [this, Action = std::move(Action), run = CurrentRun] {
        if (run == CurrentRun && Running == this)
            Action();
    });
}

// Like Post, but puts itself off by 20 ms at a time while the program is in its asProcess state:
// WaitedMs goes 0, 20, 40 and so on up to DefaultTimeoutMs. An action put off this way can be
// overtaken by one posted after it, so a script that depends on the order has to wait for the
// effect in between.
void TJourney::PostWhenDrawn(std::function<void()> Action, int WaitedMs)
{
    constexpr int pollMs = 20;
    QTimer::singleShot(WaitedMs == 0 ? 0 : pollMs, qApp, [this, Action = std::move(Action), WaitedMs,
                                                          run = CurrentRun]() mutable {
        if (run != CurrentRun || Running != this)
            return;
        // After the longest wait the action goes anyway: its own wait then
        // tells what did not happen.
        if (IsAppState(asProcess) && WaitedMs < DefaultTimeoutMs) {
            PostWhenDrawn(std::move(Action), WaitedMs + pollMs);
            return;
        }
        Action();
    });
}

// Ready is asked at each look until it gives a widget, and co_await then yields that widget. It is
// held in a QPointer, so a widget destroyed in the meantime reads as null and does not dangle.
// What names the condition in the failure text.
TWait TJourney::Until(const QString& What, std::function<QWidget*()> Ready, int TimeoutMs)
{
    return TWait{*this, What,
                 [Ready = std::move(Ready)](QPointer<QWidget>& Found) {
                     Found = Ready();
                     return !Found.isNull();
                 },
                 TimeoutMs, {}};
}

// For conditions without a widget. Found stays null, so the result of the co_await is of no use to
// the caller.
TWait TJourney::UntilTrue(const QString& What, std::function<bool()> Ready, int TimeoutMs)
{
    return TWait{*this, What, [Ready = std::move(Ready)](QPointer<QWidget>&) { return Ready(); }, TimeoutMs, {}};
}

TWait TJourney::Window(const QString& Title, int TimeoutMs)
{
    return Until(QStringLiteral("the window %1").arg(Quoted(Title)), [Title] { return ShownWindow(Title); },
                 TimeoutMs);
}

TWait TJourney::Message(const QString& Text, int TimeoutMs)
{
    return Until(
        QStringLiteral("the message %1").arg(Quoted(Text)),
        [Text]() -> QWidget* {
            for (QWidget* w : ShownTopLevels())
                if (MessageText(w).contains(Text))
                    return w;
            return nullptr;
        },
        TimeoutMs);
}

TWait TJourney::Gone(const QString& Title, int TimeoutMs)
{
    // A dialog's exec hides the dialog first and leaves its loop only when
    // that loop looks again: a look in between would see the window gone
    // before the program has stored what the dialog edited. A dialog kept
    // modal after its loop stays so, and holds nothing up for long.
    constexpr int cLongestUnwindMs = 2000;
    // Shared, because the condition is stored as a std::function and its copies must go on
    // counting from the same moment. The clock starts at the first look that no longer sees the
    // window.
    auto hiddenSince = std::make_shared<QElapsedTimer>();
    return UntilTrue(
        QStringLiteral("the window %1 to close").arg(Quoted(Title)),
        [Title, hiddenSince] {
            if (ShownWindow(Title))
                return false;
            if (!hiddenSince->isValid())
                hiddenSince->start();
            // The way out for a dialog that keeps its modal attribute after it has closed: hidden
            // for two seconds, it counts as gone.
            if (hiddenSince->elapsed() >= cLongestUnwindMs)
                return true;
            // QDialog::exec sets WA_ShowModal for its loop and puts the former value back when it
            // leaves. A hidden dialog that still has the attribute is therefore taken for one
            // whose exec has not returned yet.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QDialog*>(w) && !w->isVisible() && w->testAttribute(Qt::WA_ShowModal) &&
                    w->windowTitle().contains(Title))
                    return false;
            return true;
        },
        TimeoutMs);
}

// The clock starts when the pause is made, not when it is awaited. The time limit lies 10 seconds
// beyond the pause, so that the pause ends by its own condition: Pause(300) may take up to 10300
// ms before it counts as a failure.
TWait TJourney::Pause(int Ms)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return UntilTrue(QStringLiteral("a pause"), [clock, Ms] { return clock->elapsed() >= Ms; }, Ms + 10000);
}

// Null before the login, during a repeated one and after the window has closed. Scripts use it in
// both directions: LogIn waits for it to appear, EndThroughTheMenu for it to vanish.
TMapMainForm* TJourney::MainWindow()
{
    // A login again keeps the window shown and logged in while it runs; the
    // window is up again only when that login has ended.
    TMapMainForm* main = MapMainForm();
    return main && main->isVisible() && main->LoggedIn() && !IsAppState(asStarting) ? main : nullptr;
}

// A part of the title is enough, and the modal window is tried first. " - zakládání" finds the
// record dialog whatever stands before the dash. A title that is part of another window's title
// can match that one too.
QWidget* TJourney::ShownWindow(const QString& Title)
{
    for (QWidget* w : ShownTopLevels())
        if (w->windowTitle().contains(Title))
            return w;
    return nullptr;
}

// Unlike MainWindow, this gives the main window before the login as well, and it may be hidden.
QWidget* TJourney::FrontWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return MapMainForm();
}

QWidget* TJourney::NewsReport()
{
    for (QWidget* w : ShownTopLevels())
        if (qobject_cast<THtmlReportDlg*>(w) && w->windowTitle() == QStringLiteral("Novinky"))
            return w;
    return nullptr;
}

// An empty result means that the window is no message, and many waits use it as just that test.
// The program's own message box paints its text, so the text is read from the accessible
// description of the painted box, where it stands as HTML.
QString TJourney::MessageText(const QWidget* Window)
{
    if (const auto* message = qobject_cast<const TAniDialog*>(Window))
        return QTextDocumentFragment::fromHtml(message->PaintBox->accessibleDescription()).toPlainText();
    if (const auto* box = qobject_cast<const QMessageBox*>(Window))
        return box->text();
    return {};
}

// Turns a caption with accelerator marks into what a person reads. A doubled ampersand stands for
// a real one and is parked as \x01 while the single ones are removed: "A&&B &Nový" becomes "A&B
// Nový".
QString TJourney::Plain(const QString& Caption)
{
    QString text = Caption;
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.trimmed();
}

// A button with the given caption wins over any widget with that object name, wherever the two
// stand among the children. Hidden widgets are passed over, so a control on a page that is not
// shown is not found; RunWizard relies on this to tell which edits belong to the current page. A
// null window gives null.
QWidget* TJourney::Control(const QWidget* Window, const QString& CaptionOrName)
{
    if (!Window)
        return nullptr;
    QWidget* byName = nullptr;
    for (QWidget* w : Window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (const auto* b = qobject_cast<QAbstractButton*>(w); b && Plain(b->text()) == CaptionOrName)
            return w;
        if (!byName && w->objectName() == CaptionOrName)
            byName = w;
    }
    return byName;
}

// A snapshot for the failure texts: the windows with their state and message text, the map
// windows, an open menu and the running modes. It can be asked for at any stage of the program,
// hence the guards against a missing Map.
QString TJourney::Screen()
{
    QStringList lines{QStringLiteral("On screen:")};
    for (QWidget* w : ShownTopLevels()) {
        QString line = QStringLiteral("  %1%2 %3")
                           .arg(w == QApplication::activeModalWidget() ? QStringLiteral("[modal] ") : QString(),
                                QString::fromLatin1(w->metaObject()->className()), Quoted(w->windowTitle()));
        if (!w->isEnabled())
            line += QStringLiteral(" (disabled)");
        if (w == QApplication::activeWindow())
            line += QStringLiteral(" (active)");
        if (const QString text = MessageText(w); !text.isEmpty())
            line += QStringLiteral(": ") + text.simplified();
        lines << line;
        if (auto* main = qobject_cast<TMapMainForm*>(w))
            for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
                lines << QStringLiteral("    window %1").arg(Quoted(sub->windowTitle()));
    }
    if (QWidget* popup = QApplication::activePopupWidget())
        lines << QStringLiteral("  open menu %1").arg(Quoted(popup->windowTitle()));
    if (const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr; omd && !omd->RunningModesStr().isEmpty())
        lines << QStringLiteral("  running modes: %1").arg(omd->RunningModesStr());
    return lines.join(u'\n');
}

// Reads the whole file anew at each call. A log that cannot be opened gives an empty list, and
// then no problem lines either.
QStringList TJourney::LogLines() const
{
    QFile f(FLogFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The log is written in the system's ANSI code page, line by line with CR LF.
    return AnsiDecode(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QStringList TJourney::LogProblems() const
{
    QStringList problems;
    for (const QString& line : LogLines())
        if (line.contains(QStringLiteral(" ERR: ")) || line.contains(QStringLiteral(" WRN: ")))
            problems << line;
    return problems;
}

using karbo::test::TypeKeys;

// The control is looked up when the queued action runs, not when Type is called, so it may be one
// that an earlier queued action brings up. The old content is selected first and the keys replace
// it. A window that has closed in the meantime leads to the same failure as a missing edit.
void TJourney::Type(QWidget* Window, const QString& Edit, const QString& Text)
{
    QPointer<QWidget> window(Window);
    Post([this, window, Edit, Text] {
        // A multi-line edit (a query, a note) is typed into the same way.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(Control(window, Edit))) {
            memo->setFocus();
            memo->selectAll();
            if (Text.isEmpty())
                QTest::keyClick(memo, Qt::Key_Delete);
            else
                TypeKeys(memo, Text);
            return;
        }
        QWidget* control = Control(window, Edit);
        auto* edit = qobject_cast<QLineEdit*>(control);
        // A list one may also type into (a name, a table) takes the keys in its edit.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
            edit = combo->lineEdit();
        if (!edit) {
            Fail(QStringLiteral("no edit %1 to type into\n%2").arg(Quoted(Edit), Screen()));
            return;
        }
        // What a person types where the screen hides it is a secret the
        // program's log must never hold (the run's end looks).
        if (edit->echoMode() != QLineEdit::Normal && Text.size() >= cSecretLength)
            FTypedSecrets.insert(Text);
        edit->setFocus();
        // Selects the old text by the key a person would use, so the typing replaces it and does
        // not add to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Nothing to type empties the edit, as a person deletes its text.
        if (Text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            TypeKeys(edit, Text);
    });
}

// Finds the control by caption or name only when the action runs, and notes a failure if it is not
// there. The captured QPointer keeps the action from touching a window destroyed since the call.
void TJourney::Click(QWidget* Window, const QString& Control)
{
    QPointer<QWidget> window(Window);
    Post([this, window, Control] {
        QWidget* w = TJourney::Control(window, Control);
        if (!w) {
            Fail(QStringLiteral("no control %1 to click\n%2").arg(Quoted(Control), Screen()));
            return;
        }
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    });
}

// A widget that is gone when its turn comes is passed over without a failure; the script's next
// wait then tells what did not happen.
void TJourney::Click(QWidget* Widget)
{
    QPointer<QWidget> widget(Widget);
    Post([widget] {
        if (widget)
            QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    });
}

void TJourney::Key(QWidget* Widget, Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
    QPointer<QWidget> widget(Widget);
    // A null Widget asks for the window that is in front when the key is sent. That has to be
    // noted now: later, a null QPointer could just as well mean that the given widget has been
    // destroyed, and then no key may go anywhere.
    const bool front = !Widget;
    Post([widget, front, Key, Modifiers] {
        QWidget* target = front ? FrontWindow() : widget.data();
        if (!target)
            return;
        // A person types into the window in front; without a window manager
        // nothing makes it active, and the window's shortcuts would not hear
        // the key.
        if (QApplication::activeWindow() != target->window()) {
            target->window()->activateWindow();
            QApplication::setActiveWindow(target->window());
        }
        QTest::keyClick(target, Key, Modifiers);
    });
}

// Works at once, not through the queue, so it can be used inside a wait's condition. The menus
// along the path are opened, because items and their states may be set as a menu opens, and closed
// again before the item is returned. With a single caption nothing is opened, and the result is
// the menu bar's own entry.
QAction* TJourney::MenuItem(const QStringList& Path)
{
    QMenuBar* bar = MainMenuBar();
    if (!bar || Path.isEmpty())
        return nullptr;
    QAction* item = ShownItem(bar->actions(), Path.first());
    for (int i = 1; item && i < Path.size(); ++i) {
        if (!item->menu())
            return nullptr;
        OpenMenu(item->menu(), QPoint(0, 0));
        item = ShownItem(item->menu()->actions(), Path.at(i));
    }
    CloseMenus();
    return item;
}

// Gives one caption path for each command of the main menu, such as "Nástroje", "Aktivní soubor",
// "Grafické vrstvy ...". Entries of the bar without a menu are left out.
QList<QStringList> TJourney::MenuPaths()
{
    QList<QStringList> paths;
    if (QMenuBar* bar = MainMenuBar())
        for (QAction* top : bar->actions())
            if (top->isVisible() && top->menu())
                CollectPaths(top->menu(), {Plain(top->text())}, paths);
    CloseMenus();
    return paths;
}

// Leaves the menu open with the pointer on the item, so that the hint for it can be read; the
// script closes it with CloseMenus. An item that opens a submenu counts as not there.
void TJourney::PointAtMenuItem(const QStringList& Path)
{
    Post([this, Path] {
        QAction* item = nullptr;
        QMenu* menu = OpenMenusTo(Path, item);
        if (!menu || !item || item->menu())
            Fail(QStringLiteral("the menu item %1 is not there\n%2").arg(Quoted(Path.join(QStringLiteral(" → "))), Screen()));
        else
            QTest::mouseMove(menu, menu->actionGeometry(item).center());
    });
}

void TJourney::PointAt(QWidget* Widget)
{
    QPointer<QWidget> widget(Widget);
    Post([widget] {
        if (!widget)
            return;
        // The window under the pointer is the one in front, as on a desktop.
        widget->window()->activateWindow();
        QTest::mouseMove(widget, widget->rect().center());
    });
}

void TJourney::CloseMenus() { ::journey::CloseMenus(); }

QString TJourney::ShownToolTip() { return QToolTip::isVisible() ? QToolTip::text() : QString(); }

// The panel is known by its tool tip, not by its place in the bar. Empty when the main window is
// not up or the panel is not shown.
QString TJourney::StatusBarHint()
{
    TMapMainForm* main = MainWindow();
    TStatusBarMgr* bar = main ? main->StatusBarMgr() : nullptr;
    if (!bar)
        return QString();
    for (const QLabel* panel : bar->ShownPanels())
        if (panel->toolTip() == QStringLiteral("Rychlá nápověda"))
            return panel->text().trimmed();
    return QString();
}

// Chooses from the menu of a window other than the main one, without popping the menus up. There
// is no second try here for a disabled item, and the choice is not counted as pending, so the
// script has to wait until the item can be chosen.
void TJourney::ChooseWindowMenu(QWidget* Window, const QStringList& Path)
{
    QPointer<QWidget> window(Window);
    Post([this, window, Path] {
        QMenuBar* bar = window ? window->findChild<QMenuBar*>() : nullptr;
        QAction* item = bar && !Path.isEmpty() ? ShownItem(bar->actions(), Path.first()) : nullptr;
        for (int i = 1; item && i < Path.size(); ++i) {
            if (!item->menu()) {
                item = nullptr;
                break;
            }
            // Stands in for opening the menu: whatever builds the items or sets their states on
            // aboutToShow runs before they are read.
            Q_EMIT item->menu()->aboutToShow();
            item = ShownItem(item->menu()->actions(), Path.at(i));
        }
        if (!item || !item->isEnabled()) {
            Fail(QStringLiteral("the window's menu item %1 is %2\n%3")
                     .arg(Quoted(Path.join(QStringLiteral(" → "))),
                          item ? QStringLiteral("disabled: ") + item->toolTip() : QStringLiteral("not there"), Screen()));
            return;
        }
        item->trigger();
    });
}

// Null as soon as one link of the chain is missing, so it can be asked from the program's start on
// and serves as the condition for the first map window.
TMapWindow* TJourney::ActiveMapWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? dynamic_cast<TMapWindow*>(windows->GetActiveWindow().get()) : nullptr;
}

QPoint TJourney::MapPixel(const TMapCoordF& P)
{
    TMapWindow* window = ActiveMapWindow();
    return window ? window->GetProjection()->TransformR2W(P) : QPoint();
}

// The pixel is worked out inside the queued action, after the drawing has ended. Computed earlier,
// it would belong to the view as it was before a zoom or a move still under way.
void TJourney::MapClick(const TMapCoordF& P, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    PostWhenDrawn([this, P, Button, Modifiers] {
        TMapWindow* window = ActiveMapWindow();
        if (!window) {
            Fail(QStringLiteral("no map window to click\n") + Screen());
            return;
        }
        QTest::mouseClick(window, Button, Modifiers, MapPixel(P));
    });
}

void TJourney::MapDrag(const TMapCoordF& From, const TMapCoordF& To, Qt::KeyboardModifiers Modifiers)
{
    PostWhenDrawn([this, From, To, Modifiers] {
        TMapWindow* window = ActiveMapWindow();
        if (!window) {
            Fail(QStringLiteral("no map window to drag in\n") + Screen());
            return;
        }
        // Both ends are turned into pixels before the button goes down, so a view that moves
        // during the drag does not shift the target.
        const QPoint from = MapPixel(From), to = MapPixel(To);
        QTest::mousePress(window, Qt::LeftButton, Modifiers, from);
        constexpr int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing keeps rounding errors from adding up, and the last step
            // lands exactly on the end. From (0,0) to (80,40) the moves go through (10,5), (20,10)
            // and so on to (80,40).
            const QPoint at = from + (to - from) * i / steps;
            // Built by hand so that the move carries the pressed left button and the modifiers,
            // which QTest::mouseMove has no parameters for.
            QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Modifiers);
            QApplication::sendEvent(window, &move);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Modifiers, to);
    });
}

void TJourney::MapWheel(const TMapCoordF& P, int Steps)
{
    PostWhenDrawn([this, P, Steps] {
        TMapWindow* window = ActiveMapWindow();
        if (!window) {
            Fail(QStringLiteral("no map window to turn the wheel over\n") + Screen());
            return;
        }
        const QPointF at = MapPixel(P);
        // Qt counts 120 units for one notch of a usual wheel: Steps = 2 sends 240, and a negative
        // number turns the other way.
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120 * Steps), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &wheel);
    });
}

void TJourney::ChooseMenu(const QStringList& Path)
{
    // Counted at once and not when the queued action runs, so Tick answers no wait in between.
    // ChooseMenuNow takes the count back once for each choice, after however many retries.
    ++FMenusPending;
    Post([this, Path] { ChooseMenuNow(Path, 0); });
}

void TJourney::ChooseMenuNow(const QStringList& Path, int Waited)
{
    {
        QAction* item = nullptr;
        QMenu* menu = OpenMenusTo(Path, item);
        // An item is disabled while the program works (a map window draws),
        // and the whole menu while a progress window holds the program: a
        // person waits a moment and chooses it again.
        if (menu && item && !item->menu() && (!item->isEnabled() || !menu->isEnabled()) && Waited < cMenuPatience) {
            // Closed before the retry, so that the next try opens the menus anew and reads fresh
            // item states. While it retries, the choice stays counted as pending.
            CloseMenus();
            QTimer::singleShot(cMenuRetry, [this, Path, Waited, run = CurrentRun] {
                if (run == CurrentRun && Running == this)
                    ChooseMenuNow(Path, Waited + cMenuRetry);
            });
            return;
        }
        // Has to come before the Return key below. The chosen command may open a modal dialog and
        // return only when that has closed; if the choice still counted as pending, Tick would
        // answer no wait and the script could never get to that dialog.
        --FMenusPending;
        if (!menu || !item || item->menu() || !item->isEnabled() || !menu->isEnabled()) {
            Fail(QStringLiteral("the menu item %1 is %2\n%3")
                     .arg(Quoted(Path.join(QStringLiteral(" → "))),
                          item && !item->isEnabled() ? QStringLiteral("disabled (%1)").arg(item->toolTip())
                          : menu && item             ? QStringLiteral("in a disabled menu")
                                                     : QStringLiteral("not there"),
                          Screen()));
            CloseMenus();
            return;
        }
        // Return on the chosen item closes the menus and runs it.
        QTest::keyClick(menu, Qt::Key_Return);
    }
}

// Starts from the notice or from the login dialog, whichever is up, and ends with the main window
// shown. The strings are taken by value, because the coroutine goes on using them after the
// caller's expression is over.
TScript TJourney::LogIn(QString Password, QString NewPassword)
{
    // The first start of an installation tells where the first password
    // comes from before the login dialog; a person acknowledges it.
    auto loginOrNotice = Until(QStringLiteral("the login dialog or the first password's notice"), []() -> QWidget* {
        if (QWidget* login = ShownWindow(QStringLiteral("Přihlášení uživatele")))
            return login;
        QWidget* front = FrontWindow();
        return MessageText(front).contains(QStringLiteral("má první heslo")) ? front : nullptr;
    });
    QWidget* login = co_await loginOrNotice;
    // Only a message has a message text, so this tells the notice from the login dialog.
    if (!MessageText(login).isEmpty()) {
        Click(login, QStringLiteral("Ok"));
        auto loginShown = Window(QStringLiteral("Přihlášení uživatele"));
        login = co_await loginShown;
    }
    // A name already in the edit is kept: LogInAs types its user first and then relies on this.
    // ADMIN goes only into an empty edit.
    if (auto* name = qobject_cast<QLineEdit*>(Control(login, QStringLiteral("edtLoginName")));
        name && name->text().isEmpty())
        Type(login, QStringLiteral("edtLoginName"), QStringLiteral("ADMIN"));
    Type(login, QStringLiteral("edtPassword"), Password);
    Click(login, QStringLiteral("OK"));
    auto loggedIn = UntilLoggedIn(Password, NewPassword);
    co_await loggedIn;
}

// Answers whatever comes up after the login, in any order and number, until the main window is
// there: messages are confirmed and their texts kept in LoginMessages, news are read, a password
// change is filled in. NewPassword is used only if the program asks for it.
TScript TJourney::UntilLoggedIn(QString Password, QString NewPassword)
{
    // The main window comes up; before it the program may ask for a new
    // password, and on a fresh installation it offers what it needs (its
    // application's file): a person agrees with each offer.
    bool passwordChanged = false;
    for (;;) {
        auto nextShown = Until(QStringLiteral("the main window, a message, the news or the password change"),
                                       []() -> QWidget* {
                                           if (QWidget* main = MainWindow())
                                               return main;
                                           for (QWidget* w : ShownTopLevels())
                                               if (!MessageText(w).isEmpty())
                                                   return w;
                                           if (QWidget* news = NewsReport())
                                               return news;
                                           return ShownWindow(QStringLiteral("Změna hesla"));
                                       });
        QWidget* next = co_await nextShown;
        if (next == MainWindow())
            break;
        if (next == NewsReport()) {
            auto newsRead = ReadNews(next);
            co_await newsRead;
            continue;
        }
        if (const QString text = MessageText(next); !text.isEmpty()) {
            LoginMessages << text;
            QPointer<QWidget> message(next);
            // The program's own box is confirmed by its button object, whatever the caption says;
            // another message box gets Return for its default button.
            if (auto* ani = qobject_cast<TAniDialog*>(next))
                Click(ani->OKBtn);
            else
                Key(next, Qt::Key_Return);
            auto messageClosed = UntilTrue(QStringLiteral("the message %1 to close").arg(Quoted(text)),
                               [message] { return !message || !message->isVisible(); });
            co_await messageClosed;
            continue;
        }
        // Guards against going round forever when the program does not accept the new password.
        // Fail does not stop the code here; the next co_await throws.
        if (passwordChanged)
            Fail(QStringLiteral("the program asked for a new password twice\n%1").arg(Screen()));
        passwordChanged = true;
        QPointer<QWidget> change(next);
        // The old password is typed only where the dialog asks for it. A field that is filled in,
        // read-only or not shown is left alone.
        if (auto* old = qobject_cast<QLineEdit*>(Control(next, QStringLiteral("edtPassword")));
            old && old->text().isEmpty() && !old->isReadOnly())
            Type(next, QStringLiteral("edtPassword"), Password);
        Type(next, QStringLiteral("edtNewPassword"), NewPassword);
        Type(next, QStringLiteral("edtConfirmNewPassword"), NewPassword);
        Click(next, QStringLiteral("OK"));
        auto changeClosed = UntilTrue(QStringLiteral("the password change to close"),
                           [change] { return !change || !change->isVisible(); });
        co_await changeClosed;
    }
}

TScript TJourney::ReadNews(QWidget* Report)
{
    // The news not read yet come up once the user interface is ready: a
    // person reads them and closes the report.
    auto* page = Report->findChild<QTextBrowser*>();
    // A report without a text page adds an empty entry, so the number of entries still tells how
    // many reports were shown.
    LoginNews << (page ? page->toPlainText() : QString());
    QPointer<QWidget> report(Report);
    Click(Report, QStringLiteral("Zavřít"));
    auto reportClosed = UntilTrue(QStringLiteral("the news to close"), [report] { return !report || !report->isVisible(); });
    co_await reportClosed;
}

// For a login after the first one. It reads news that stand in the way but answers no messages:
// one that blocks the main window makes the wait run out.
TScript TJourney::UntilMainWindow()
{
    for (;;) {
        auto upOrNews = Until(QStringLiteral("the main window or the news"), []() -> QWidget* {
            if (QWidget* main = MainWindow())
                return main;
            return NewsReport();
        });
        QWidget* next = co_await upOrNews;
        if (next == MainWindow())
            co_return;
        auto newsRead = ReadNews(next);
        co_await newsRead;
    }
}

TScript TJourney::CloseProgram()
{
    QPointer<QWidget> main(MainWindow());
    // Queued, because close() asks its question in a loop of its own and returns only after the
    // answer, which the script below gives.
    Post([main] {
        if (main)
            main->close();
    });
    auto questionShown = Message(QStringLiteral("Ukončit program?"));
    QWidget* question = co_await questionShown;
    Click(question, QStringLiteral("Ano"));
    // The program's loop may end before Tick gets to see the window closed; Run then takes one
    // last look at this wait after the program has returned.
    auto mainClosed = UntilTrue(QStringLiteral("the main window to close"), [main] { return !main || !main->isVisible(); });
    co_await mainClosed;
}

TScript FirstLogIn(TJourney& J, QString NewPassword)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword, NewPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
}

TScript EndThroughTheMenu(TJourney& J)
{
    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
    auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
    QWidget* question = co_await questionShown;
    J.Click(question, QStringLiteral("Ano"));
    auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
    co_await ended;
}

// Types the password only and leaves the login name as the dialog shows it.
TScript LogOutAndIn(TJourney& J, QString Password)
{
    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Odhlášení uživatele")});
    auto loginShown = J.Window(QStringLiteral("Přihlášení uživatele"));
    QWidget* login = co_await loginShown;
    J.Type(login, QStringLiteral("edtPassword"), Password);
    J.Click(login, QStringLiteral("OK"));
    auto upAgain = J.UntilMainWindow();
    co_await upAgain;
}

// Finds a progress window that has finished and stays open for its messages: the close button is
// shown, no level of progress is left and there is something to read. A window whose work still
// runs does not match.
TMultiProgressDlg* EndedProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w); p && p->isVisible() && p->sbtClose &&
                                                           p->sbtClose->isVisible() && p->Levels().IsEmpty() &&
                                                           p->ProgressMessagesExists())
            return p;
    return nullptr;
}

// Creates the file in the table of application files, then makes it the active one by a click in
// the display tree. The check boxes are read once and the unticked ones get one queued click each,
// so all of them end up ticked. File names are compared without regard to case.
TScript CreateGraphicFile(TJourney& J, QString Name)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aplikační soubory ...")});
    auto filesShown = J.Window(QStringLiteral("Tabulka připojených aplikačních souborů"));
    QWidget* files = co_await filesShown;
    J.ChooseWindowMenu(files, {QStringLiteral("Soubor"), QStringLiteral("Založit")});
    auto createShown = J.Window(QStringLiteral("Vytvořit nový aplikační soubor"));
    QWidget* create = co_await createShown;
    // The file gets the application's levels, every section of them.
    for (QCheckBox* box : create->findChildren<QCheckBox*>())
        if (!box->isChecked())
            J.Click(box);
    J.Type(create, QStringLiteral("Edi0"), Name);
    J.Click(create, QStringLiteral("OkBtn"));
    auto createGone = J.Gone(QStringLiteral("Vytvořit nový aplikační soubor"));
    co_await createGone;
    auto created = J.Pause(300);
    co_await created;
    J.Key(files, Qt::Key_Escape);
    auto filesGone = J.Gone(QStringLiteral("Tabulka připojených aplikačních souborů"));
    co_await filesGone;
    ClickActivePath({Name});
    auto activeNow = J.UntilTrue(Name + QStringLiteral(" to be the active file"), [Name] {
        const ILayerGRFPtr layer = GrfLayer();
        return layer && layer->ActiveTableName().compare(Name, Qt::CaseInsensitive) == 0;
    }, 5000);
    co_await activeNow;
}

namespace {
// Clicks once the map has been drawn: the display tree takes no click while
// a drawing runs, and a person waits for the picture.
void ClickActivePathWhenDrawn(const QStringList& Path, int WaitedMs)
{
    constexpr int pollMs = 20;
    // Repeats the waiting of PostWhenDrawn for functions that have no journey at hand. There is no
    // run serial here; after the program has closed its main window the tree is null and the click
    // is dropped.
    QTimer::singleShot(WaitedMs == 0 ? 0 : pollMs, qApp, [Path, WaitedMs] {
        if (IsAppState(asProcess) && WaitedMs < TJourney::DefaultTimeoutMs) {
            ClickActivePathWhenDrawn(Path, WaitedMs + pollMs);
            return;
        }
        TMapMainForm* main = TJourney::MainWindow();
        ClickTreePath(main ? main->findChild<TldTreeView*>(QStringLiteral("vstLayers")) : nullptr, Path, 1);
    });
}
} // namespace

// Returns before the click is made, and a row that is not found gives no failure. The caller has
// to wait for the effect, as ChooseLevelAndKind does for the active level and kind.
void ClickActivePath(QStringList Path)
{
    ClickActivePathWhenDrawn(Path, 0);
}

TScript LogInAs(TJourney& J, QString User, QString Password, QString NewPassword)
{
    auto loginShown = J.Window(QStringLiteral("Přihlášení uživatele"));
    QWidget* login = co_await loginShown;
    J.Type(login, QStringLiteral("edtLoginName"), User);
    // LogIn looks at once whether the name edit is empty. Without this wait the queued keys might
    // not have arrived yet, and LogIn would type ADMIN into the edit as well.
    auto typed = J.UntilTrue(QStringLiteral("the login name typed"), [login, User] {
        auto* name = qobject_cast<QLineEdit*>(TJourney::Control(login, QStringLiteral("edtLoginName")));
        return name && name->text() == User;
    });
    co_await typed;
    auto loggedIn = J.LogIn(Password, NewPassword);
    co_await loggedIn;
}

// Admin is filled in at the end, so it may be read only after the script has been awaited, and the
// caller's variable has to live that long. The window alone is not enough to go on: the script
// also waits until the list shows the ADMIN account.
TScript OpenAdministration(TJourney& J, QWidget*& Admin)
{
    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Administrace ...")});
    auto adminShown = J.Window(QStringLiteral("Administrace systému"));
    QWidget* admin = co_await adminShown;
    auto usersListed = J.UntilTrue(QStringLiteral("the users page's list"), [admin] {
        auto* users = admin->findChild<TUsersAdminFrame*>();
        return users && Cells(users).contains(QStringLiteral("ADMIN"));
    });
    co_await usersListed;
    Admin = admin;
}

// An empty Group leaves out the membership. Otherwise the dialog's second page is opened, the
// group picked in the list and added with the button, each step waiting until the one before shows
// its effect.
TScript AddUser(TJourney& J, QWidget* Admin, QString Login, QString Name, QString Group)
{
    auto* users = Admin->findChild<TUsersAdminFrame*>();
    J.Click(users->tlbTools->widgetForAction(users->actAddUser));
    auto userShown = J.Window(QStringLiteral("Založení nového uživatele"));
    QWidget* user = co_await userShown;
    J.Type(user, QStringLiteral("edtLoginName"), Login);
    J.Type(user, QStringLiteral("cbeName"), Name);
    if (auto* form = qobject_cast<TfrmUser*>(user); form && !Group.isEmpty()) {
        // The typing is only queued. If the page were switched first, the name edit could be
        // hidden when the keys come, and Type finds only visible controls.
        auto typed = J.UntilTrue(QStringLiteral("the new user's name typed"), [form, Name] {
            return form->cbeName->text() == Name;
        });
        co_await typed;
        form->pgcUserInfo->SetActivePageIndex(1);
        auto offered = J.UntilTrue(QStringLiteral("the group offered"), [form, Group] {
            return form->lsbGroups->isVisible() && !form->lsbGroups->findItems(Group, Qt::MatchExactly).isEmpty();
        });
        co_await offered;
        QListWidgetItem* item = form->lsbGroups->findItems(Group, Qt::MatchExactly).first();
        QTest::mouseClick(form->lsbGroups->viewport(), Qt::LeftButton, {}, form->lsbGroups->visualItemRect(item).center());
        auto addEnabled = J.UntilTrue(QStringLiteral("the membership button enabled"),
                                      [form] { return form->sbtAddGroups->isEnabled(); });
        co_await addEnabled;
        J.Click(form->sbtAddGroups);
        auto member = J.UntilTrue(QStringLiteral("the user a member of the group"), [form, Group] {
            return !form->lsbIsMember->findItems(Group, Qt::MatchExactly).isEmpty();
        });
        co_await member;
    }
    J.Click(user, QStringLiteral("OK"));
    auto userGone = J.Gone(QStringLiteral("Založení nového uživatele"));
    co_await userGone;
    auto added = J.UntilTrue(QStringLiteral("the new user in the list"),
                             [users, Login] { return Cells(users).contains(Login); });
    co_await added;
}

// The row's name alone does not decide; the parent must be the standard outline, as another group
// of the tree could hold a row of the same name. The value stands in column 1. A null tree gives
// an empty text.
QString ShownPenWidth(TcrTreeView* Tree)
{
    for (PVirtualNode n = Tree ? Tree->GetFirst() : nullptr; n; n = Tree->GetNext(n))
        if (Tree->Text(n, 0) == QStringLiteral("Šířka pera") && n->Parent &&
            Tree->Text(n->Parent, 0) == QStringLiteral("Standardní obrys"))
            return Tree->Text(n, 1);
    return {};
}

// Replaces the width with one key: the editor's text is selected and Key typed over it. Shown is
// the text the tree displays once it has taken the value over, which need not be the bare digit.
TScript TypePenWidth(TJourney& J, QPointer<TcrTreeView> Tree, Qt::Key Key, QString Shown)
{
    auto widthPicked =
        ClickTreeRow(J, Tree, {QStringLiteral("Linie"), QStringLiteral("Standardní obrys"), QStringLiteral("Šířka pera")}, 1);
    co_await widthPicked;
    // The editor has no fixed name, so it is recognised as the widget inside the tree that has the
    // keyboard focus.
    auto editing = J.Until(QStringLiteral("the width's editor"), [Tree]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return Tree && focus && Tree->isAncestorOf(focus) && focus != Tree ? focus : nullptr;
    });
    QWidget* widthEdit = co_await editing;
    J.Key(widthEdit, Qt::Key_A, Qt::ControlModifier);
    J.Key(widthEdit, Key);
    auto typed = J.UntilTrue(QStringLiteral("the new width in the tree"),
                             [Tree, Shown] { return ShownPenWidth(Tree) == Shown; });
    co_await typed;
}

TScript AdministratorAddsNovak(TJourney& J)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword, QStringLiteral("Spravce-Heslo-2026"));
    co_await loggedIn;
    QWidget* admin = nullptr;
    auto adminOpen = OpenAdministration(J, admin);
    co_await adminOpen;
    // AddUser takes the window by value at the moment of this call, so it may be made only after
    // OpenAdministration has been awaited and has filled admin.
    auto added = AddUser(J, admin, QStringLiteral("NOVAK"), QStringLiteral("Jan Novak"), QStringLiteral("Uživatelé"));
    co_await added;
    J.Key(admin, Qt::Key_Escape);
    auto adminGone = J.Gone(QStringLiteral("Administrace systému"));
    co_await adminGone;
}

TScript SelectOneAt(TJourney& J, TMapCoordF At)
{
    auto selecting = ChooseSelectionMode(J);
    co_await selecting;
    const auto isSelected = [] {
        const ILayerGRFPtr layer = GrfLayer();
        return layer && layer->SelectCount() == 1;
    };
    // A click that a drawing of the map swallowed is clicked again, as a
    // person does when nothing happened.
    for (int i = 0; i < 30 && !isSelected(); ++i) {
        // The loop looks every 300 ms, up to 30 times, and clicks at i = 0, 10 and 20 only: once
        // every 3 seconds within about 9. A click that is still being worked on is thus not
        // followed by another at once.
        if (i % 10 == 0)
            J.MapClick(At);
        auto looked = J.Pause(300);
        co_await looked;
    }
    auto selected = J.UntilTrue(QStringLiteral("the object selected"), isSelected);
    co_await selected;
}

TScript SelectAndChoose(TJourney& J, TMapCoordF At, QString Command)
{
    auto selected = SelectOneAt(J, At);
    co_await selected;
    const QStringList command{QStringLiteral("Objekt"), Command};
    auto offered = J.UntilTrue(QStringLiteral("\"%1\" offered for it").arg(Command), [command] {
        const QAction* a = TJourney::MenuItem(command);
        return a && a->isVisible() && a->isEnabled();
    });
    co_await offered;
    // The script ends with the choice merely queued; the caller waits for the window or mode the
    // command leads to.
    J.ChooseMenu(command);
}

TScript DrawPointOfOwnLevel(TJourney& J, QString File, TMapCoordF& At)
{
    // The part before the backslash becomes a group and the rest the level's name inside it, which
    // is the path chosen in the tree below.
    auto levelAdded = AddLevelByHand(J, 100, QStringLiteral("Místní data\\Body"));
    co_await levelAdded;
    auto chosen = ChooseLevelAndKind(J, File, QStringLiteral("Místní data"), 100, QStringLiteral("Body"), 1);
    co_await chosen;
    TMapWindow* window = TJourney::ActiveMapWindow();
    const TMapRectF view = window->GetProjection()->Rect();
    // The constructor takes Y before X. The middle of the view is the mean of its corners: Y from
    // 1000 to 3000 gives 2000. At is also how the caller learns where the point was drawn.
    At = TMapCoordF((view.P1.Y + view.P2.Y) / 2, (view.P1.X + view.P2.X) / 2);
    // The point is made where the file is drawn, and so stays in view.
    auto zoomed = ZoomInAt(J, At, 10000);
    co_await zoomed;
    auto drawn = DrawByHand(J, {At});
    co_await drawn;
}

TScript ChooseLevelAndKind(TJourney& J, QString File, QString Group, uint16_t Level, QString LevelName, int Kind)
{
    // Rows are matched by their beginning, and the level's row reads number, blank, name: "100
    // Body". With the blank and the name included, level 10 is not taken for level 100.
    ClickActivePath({File, QStringLiteral("Vrstvy"), Group, QString::number(Level) + u' ' + LevelName});
    auto levelActive = J.UntilTrue(QStringLiteral("level %1 to be active").arg(Level),
                                   [Level] { return ActiveLevelAndKind().first == Level; });
    co_await levelActive;
    // Kind is used as the index, so it has to be 1 for a point, 2 for a line or 3 for an area, the
    // same numbers that ActiveLevelAndKind gives back.
    static const QString kinds[] = {QString(), QStringLiteral("Bod"), QStringLiteral("Linie"), QStringLiteral("Plocha")};
    ClickActivePath({File, QStringLiteral("Druhy"), kinds[Kind]});
    auto kindActive = J.UntilTrue(kinds[Kind] + QStringLiteral(" to be the active kind"),
                                  [Kind] { return ActiveLevelAndKind().second == Kind; });
    co_await kindActive;
}

// Waits until the mode Mode names runs (Running), then a click at each of
// Points, a moment apart, then "Režimy → Ukončit reřim".
TScript EndModeOnceItCan(TJourney& J)
{
    // A slow machine takes the last click in a while; a person waits until
    // the menu offers to end the mode.
    const QStringList path{QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")};
    // The action is fetched once and then only its state is read. Asking MenuItem in the condition
    // would open and close the menus at every look. The QPointer covers the case that the menu is
    // rebuilt and the action deleted.
    QPointer<QAction> accept = TJourney::MenuItem(path);
    auto offered = J.UntilTrue(QStringLiteral("„Režimy → Ukončit reřim“ enabled"),
                               [accept] { return accept && accept->isEnabled(); });
    co_await offered;
    J.ChooseMenu(path);
}

// The clicks start only once Running holds, as a click made earlier would go to the mode before.
// After each click there is a pause of 150 ms, so the queued click is carried out before the next
// one is added.
static TScript ClickAndEndMode(TJourney& J, QString Mode, std::function<bool()> Running, QList<TMapCoordF> Points)
{
    auto running = J.UntilTrue(Mode, Running);
    co_await running;
    for (const TMapCoordF& p : Points) {
        J.MapClick(p);
        auto clicked = J.Pause(150);
        co_await clicked;
    }
    auto ended = EndModeOnceItCan(J);
    co_await ended;
}

static bool Creating()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd && omd->ActiveAction() == dbaCreate;
}

TScript DrawByHand(TJourney& J, QList<TMapCoordF> Points)
{
    // Counted before the command is chosen. The object is written when the count has gone up by
    // exactly one, say from 4 to 5, so nothing else may add objects to the active file meanwhile.
    const int before = ActiveObjectCount();
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Tvorba objektu")});
    auto clicked = ClickAndEndMode(J, QStringLiteral("the creation mode"), Creating, Points);
    co_await clicked;
    auto written =
        J.UntilTrue(QStringLiteral("the object written"), [before] { return ActiveObjectCount() == before + 1; });
    co_await written;
}

// Counts by reading through all objects of the active file, which a wait's condition repeats at
// each look. -1 means that there is no active file, unlike 0 for an empty one.
int ActiveObjectCount()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    if (!file)
        return -1;
    int n = 0;
    file->ReadObjects(pmNone, QString(), [&n](const IGrfObjectPtr&) { ++n; });
    return n;
}

// Both numbers are 0 when no file is active. With level 100 and lines chosen the result is {100,
// 2}.
std::pair<int, int> ActiveLevelAndKind()
{
    const ILayerGRFPtr layer = GrfLayer();
    const auto cfg = layer ? std::dynamic_pointer_cast<ILayerGrfCfg>(layer->GetCfg()) : nullptr;
    const IGrfFileCfgPtr file = cfg ? cfg->GetActiveFileCfg() : nullptr;
    return file ? std::pair{int(file->GetActiveLevel()), int(file->GetActiveKind())} : std::pair{0, 0};
}

// For the free functions, which have no journey at hand: there is no run serial here, only the
// check that the widget still exists.
void PostClick(QWidget* Widget, QPoint At)
{
    QPointer<QWidget> w(Widget);
    QTimer::singleShot(0, qApp, [w, At] {
        if (w)
            QTest::mouseClick(w, Qt::LeftButton, {}, At);
    });
}

// Looks for the tool button by the object name of its menu, opens that menu and clicks the item. A
// missing button or item is reported to the test directly and the script goes on, unlike a failed
// wait, which unwinds it.
TScript ChooseToolMenu(TJourney& J, QWidget* Window, QString Menu, QString Item)
{
    QToolButton* button = nullptr;
    for (QToolBar* bar : Window->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->menu() && a->menu()->objectName() == Menu)
                button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    if (!button) {
        ADD_FAILURE() << "no tool bar menu " << Menu.toStdString();
        co_return;
    }
    QPointer<QToolButton> b(button);
    // showMenu returns only when the menu has closed again. Called from the script itself, it
    // would keep the script from ever clicking an item.
    QTimer::singleShot(0, qApp, [b] {
        if (b)
            b->showMenu();
    });
    auto popped = J.Until(QStringLiteral("the menu %1").arg(Menu), [Menu]() -> QWidget* {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return m && m->objectName() == Menu ? m : nullptr;
    });
    auto* menu = qobject_cast<QMenu*>(co_await popped);
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && TJourney::Plain(a->text()) == Item) {
            if (!a->isEnabled() || !a->isVisible())
                ADD_FAILURE() << Item.toStdString() << " is disabled";
            PostClick(menu, menu->actionGeometry(a).center());
            co_return;
        }
    ADD_FAILURE() << "no item " << Item.toStdString() << " in " << Menu.toStdString();
    // Without a choice the menu would stay open and hold the queued showMenu call, and with it the
    // program.
    menu->close();
}

// Compares only the beginning, so an item whose caption goes on after Caption is found as well.
// The "Úpravy" menu is not opened here; its items are read as they stand.
QAction* EditMenuItem(const QString& Caption)
{
    QAction* menu = TJourney::MenuItem({QStringLiteral("Úpravy")});
    if (!menu || !menu->menu())
        return nullptr;
    for (QAction* a : menu->menu()->actions())
        if (TJourney::Plain(a->text()).startsWith(Caption))
            return a;
    return nullptr;
}

bool ClickTableRow(QWidget* Window, const QString& Text)
{
    auto* tree = Window ? Window->findChild<QTreeWidget*>(QStringLiteral("Tree")) : nullptr;
    // MatchFixedString compares the whole cell without regard to case, here in the first column.
    const QList<QTreeWidgetItem*> rows = tree ? tree->findItems(Text, Qt::MatchFixedString, 0) : QList<QTreeWidgetItem*>();
    if (rows.isEmpty())
        return false;
    tree->scrollToItem(rows.first());
    // The middle of the name's cell: its check box, where it has one, is at the cell's start.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(rows.first()).center());
    return true;
}

TScript PickTableRow(TJourney& J, QWidget* Table, QString File)
{
    // Looks the row up again at each use. The table may rebuild its rows at any time, and a kept
    // item pointer would then dangle.
    const auto row = [Table, File]() -> QTreeWidgetItem* {
        auto* tree = Table->findChild<QTreeWidget*>(QStringLiteral("Tree"));
        const QList<QTreeWidgetItem*> rows = tree ? tree->findItems(File, Qt::MatchFixedString, 0) : QList<QTreeWidgetItem*>();
        return rows.isEmpty() ? nullptr : rows.first();
    };
    auto listed = J.UntilTrue(File + QStringLiteral(" listed in the table"), [row] { return row() != nullptr; });
    co_await listed;
    QPointer<QWidget> window(Table);
    QTimer::singleShot(0, qApp, [window, File] { ClickTableRow(window, File); });
    auto picked = J.UntilTrue(File + QStringLiteral(" selected in the table"), [row] {
        const QTreeWidgetItem* r = row();
        return r && r->isSelected();
    });
    co_await picked;
}

// Works for any table window that has a "Tree" list and the command "Tabulka", "Odpojit"; path and
// title say which one. The file counts as detached only when the list is there and no longer names
// it, so a list not found does not pass for success.
TScript DetachFile(TJourney& J, QStringList MenuPath, QString Title, QString File)
{
    J.ChooseMenu(MenuPath);
    auto shown = J.Window(Title);
    QWidget* table = co_await shown;
    auto picked = PickTableRow(J, table, File);
    co_await picked;
    J.ChooseWindowMenu(table, {QStringLiteral("Tabulka"), QStringLiteral("Odpojit")});
    auto detached = J.UntilTrue(File + QStringLiteral(" gone from the table"), [table, File] {
        auto* tree = table->findChild<QTreeWidget*>(QStringLiteral("Tree"));
        return tree && tree->findItems(File, Qt::MatchFixedString, 0).isEmpty();
    });
    co_await detached;
    J.Key(table, Qt::Key_Escape);
    auto gone = J.Gone(Title);
    co_await gone;
}

// Collects the shown texts of all tables and trees in the window into one flat list, so contains()
// on it asks for a cell with exactly that text. From item models only the top-level rows are
// taken; a TcrTreeView gives all its nodes in all columns.
QStringList Cells(QWidget* Window)
{
    QStringList cells;
    for (QAbstractItemView* view : Window->findChildren<QAbstractItemView*>())
        if (const QAbstractItemModel* model = view->model())
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    cells << model->index(r, c).data().toString().trimmed();
    for (TcrTreeView* tree : Window->findChildren<TcrTreeView*>())
        for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
            for (int c = 0; c < tree->Header().Columns().Count(); ++c)
                cells << tree->Text(n, c).trimmed();
    return cells;
}

QString StatusUser()
{
    TMapMainForm* main = TJourney::MainWindow();
    if (!main)
        return {};
    for (QLabel* l : main->findChildren<QLabel*>())
        if (l->toolTip() == QStringLiteral("Jméno aktivního uživatele") && l->isVisible())
            return l->text().trimmed();
    return {};
}

// Goes down the path and then clicks the last row in the given column. The first text is looked
// for in the whole tree at any depth, each further one only among the children of the row before.
// Texts match by their beginning and the first match wins. If one is missing, nothing is clicked
// and nothing is reported; the caller's wait shows it.
void ClickTreePath(TcrTreeView* tree, const QStringList& Path, int Column)
{
    if (!tree)
        return;
    PVirtualNode row = nullptr;
    for (const QString& text : Path) {
        // Opened before its children are searched, and also so that the row clicked in the end is
        // on display.
        if (row)
            tree->SetExpanded(row, true);
        PVirtualNode found = nullptr;
        for (PVirtualNode n = row ? tree->GetFirstChild(row) : tree->GetFirst(); n && !found;
             n = row ? tree->GetNextSibling(n) : tree->GetNext(n))
            if (tree->Text(n, 0).startsWith(text))
                found = n;
        if (!found)
            return;
        row = found;
    }
    tree->ScrollIntoView(row);
    // The cell's place is asked for after the scrolling, which may have moved the row.
    const QRect cell = tree->GetDisplayRect(row, Column);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
}

void AnswerNewLevel(TJourney& J, QWidget* Dialog, uint16_t Number, const QString& Name)
{
    // The proposed number is deleted key by key, as a person does.
    QWidget* number = TJourney::Control(Dialog, QStringLiteral("Edi0"));
    J.Key(number, Qt::Key_End);
    // The level number is 16 bits wide and so has at most five digits; six presses empty the edit
    // in any case, and one more on an empty edit does nothing.
    for (int i = 0; i < 6; ++i)
        J.Key(number, Qt::Key_Backspace);
    J.Type(Dialog, QStringLiteral("Edi0"), QString::number(Number));
    J.Type(Dialog, QStringLiteral("Edi1"), Name);
    J.Click(Dialog, QStringLiteral("OkBtn"));
}

TScript AddLevelByHand(TJourney& J, uint16_t Number, QString Name)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Grafické vrstvy ...")});
    const QString title = QStringLiteral("Správce grafických vrstev");
    auto shown = J.Window(title);
    QWidget* levels = co_await shown;
    // A folder of levels is a group the level goes into: the group made
    // first is selected, and the new level lands in it.
    const QString group = Name.contains(u'\\') ? Name.section(u'\\', 0, -2) : QString();
    // "Místní data\Body" splits into the group "Místní data" and the level "Body"; "A\B\C" gives
    // the groups A and B, made in that order, and the level C. A name without a backslash makes no
    // group.
    const QString level = Name.section(u'\\', -1);
    for (const QString& part : group.isEmpty() ? QStringList() : group.split(u'\\')) {
        J.Click(levels, QStringLiteral("InsertGroupeBtn"));
        auto asked = J.Window(QStringLiteral("Přidat skupinu grafických vrstev"));
        QWidget* ask = co_await asked;
        J.Type(ask, QStringLiteral("Edi1"), part);
        J.Click(ask, QStringLiteral("OkBtn"));
        auto answered = J.Gone(QStringLiteral("Přidat skupinu grafických vrstev"));
        co_await answered;
    }
    J.Click(levels, QStringLiteral("InsertLevelBtn"));
    auto asked = J.Window(QStringLiteral("Přidej grafickou vrstvu"));
    QWidget* ask = co_await asked;
    AnswerNewLevel(J, ask, Number, level);
    auto answered = J.Gone(QStringLiteral("Přidej grafickou vrstvu"));
    co_await answered;
    J.Click(levels, QStringLiteral("OkBtn"));
    auto closed = J.Gone(title);
    co_await closed;
}

// Draws an object and stops at the open record dialog, which is handed back in Dialog. With
// Notices given, messages that come before the dialog are confirmed and their texts added there.
// With null the script waits for the dialog alone, and a message in its way lets the wait run out.
TScript DrawForRecord(TJourney& J, QList<TMapCoordF> Points, QPointer<QWidget>& Dialog, QStringList* Notices)
{
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Tvorba objektu")});
    auto clicked = ClickAndEndMode(J, QStringLiteral("the creation mode"), Creating, Points);
    co_await clicked;
    while (Notices) {
        auto next = J.UntilTrue(QStringLiteral("a message or the record dialog"), [] {
            return TJourney::ShownWindow(QStringLiteral(" - zakládání")) ||
                   !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
        });
        co_await next;
        QWidget* message = QApplication::activeModalWidget();
        const QString text = TJourney::MessageText(message);
        if (text.isEmpty())
            break;
        *Notices << text;
        J.Click(message, QStringLiteral("Ok"));
        // Waits for this very message to go. Otherwise the next round could find the same one
        // again and note it twice.
        auto closed = J.UntilTrue(QStringLiteral("the message closed"), [message = QPointer<QWidget>(message)] {
            return !message || !message->isVisible();
        });
        co_await closed;
    }
    auto dialogShown = J.Window(QStringLiteral(" - zakládání"));
    Dialog = co_await dialogShown;
}

// Seen receives the dialog's title and then, if the program asks something on storing, the
// question's text. Look gets the dialog as it opened, before anything is typed. Typed pairs an
// edit's name with its text, in the order of typing.
TScript CreateObjectByHand(TJourney& J, QList<TMapCoordF> Points, QList<std::pair<QString, QString>> Typed,
                           QStringList& Seen, std::function<void(QWidget* Dialog)> Look)
{
    QPointer<QWidget> dialog;
    auto drawn = DrawForRecord(J, Points, dialog);
    co_await drawn;
    Seen << dialog->windowTitle();
    if (Look)
        Look(dialog);
    for (const auto& [edit, text] : Typed)
        J.Type(dialog, edit, text);
    J.Click(dialog, QStringLiteral("OKBtn"));
    // Kept as text, because the dialog may already be destroyed when the waits below ask for it.
    const QString title = dialog->windowTitle();
    auto answered = J.UntilTrue(QStringLiteral("the dialog closed or asking"), [title] {
        return !TJourney::ShownWindow(title) || !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
    });
    co_await answered;
    if (QWidget* question = QApplication::activeModalWidget(); question && !TJourney::MessageText(question).isEmpty()) {
        Seen << TJourney::MessageText(question);
        J.Click(question, QStringLiteral("Ano"));
    }
    auto closed = J.Gone(title);
    co_await closed;
    // The dialog closes before the creation itself is over. A command chosen in between would
    // still meet the creation mode.
    auto ended = J.UntilTrue(QStringLiteral("the creation to end"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveAction() != dbaCreate;
    });
    co_await ended;
}

TScript ChooseSelectionMode(TJourney& J)
{
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Výběr grafických objektů")});
    auto selecting = J.UntilTrue(QStringLiteral("the selection mode"), [] {
        // The whole list of running modes has to be this one name, so another mode running beside
        // the selection keeps the wait going.
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->RunningModesStr() == QStringLiteral("Výběr");
    }, 5000);
    co_await selecting;
}

// Clicks at Centre in the zoom mode until the scale's denominator is no greater than Scale. If a
// click halves it, 80000 goes through 40000 and 20000 to 10000 for a target of 10000, in three
// clicks. A map already that close gets no click. The zoom mode stays on, so callers choose their
// next mode themselves.
TScript ZoomInAt(TJourney& J, TMapCoordF Centre, double Scale)
{
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
    auto zoomMode = J.UntilTrue(QStringLiteral("the zoom mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omZoom;
    });
    co_await zoomMode;
    TMapWindow* window = TJourney::ActiveMapWindow();
    for (int i = 0; i < 40 && window && window->GetProjection()->Scale() > Scale; ++i) {
        const double before = window->GetProjection()->Scale();
        J.MapClick(Centre);
        // A change of more than one percent counts as zoomed, so a rounding difference in the
        // scale is not mistaken for it.
        auto zoomed = J.UntilTrue(QStringLiteral("the map zoomed in"),
                                  [window, before] { return window->GetProjection()->Scale() < before * 0.99; }, 5000);
        co_await zoomed;
    }
}

TScript ExportLevelsOnto(TJourney& J, QWidget* Wizard, int Level)
{
    auto* levelTree = Wizard ? Wizard->findChild<TcrTreeView*>(QStringLiteral("trvLevelLinks")) : nullptr;
    const auto treeAction = [levelTree](const QString& Caption) -> QAction* {
        if (levelTree)
            for (QAction* a : levelTree->actions())
                if (a->text() == Caption)
                    return a;
        return nullptr;
    };
    // The two are queued in this order below, so all levels are selected by the time the change
    // asks for the new number. An action that is not found is passed over, and the wait for the
    // input dialog then fails.
    QPointer<QAction> selectAll = treeAction(QStringLiteral("Vybrat vše"));
    QPointer<QAction> change = treeAction(QStringLiteral("Změnit vybrané vrstvy"));
    // The context menu's items, chosen after the script suspends: the
    // second opens its input dialog modally.
    if (selectAll)
        QTimer::singleShot(0, selectAll, &QAction::trigger);
    if (change)
        QTimer::singleShot(0, change, &QAction::trigger);
    auto asked = J.Window(QStringLiteral("Exportovat vybrané vrstvy"));
    QWidget* input = co_await asked;
    if (auto* edit = input ? input->findChild<QLineEdit*>() : nullptr)
        edit->setText(QString::number(Level));
    J.Click(input, QStringLiteral("OK"));
    auto answered = J.Gone(QStringLiteral("Exportovat vybrané vrstvy"));
    co_await answered;
}

// Goes through a wizard to its end: fills in the edits a page shows, presses its next button and
// answers what comes up. Messages collects the texts if given. OnPage is called before each press
// and Moved right after the wizard has reacted. Answer may name the button for a message; an empty
// name, or no Answer, means Return.
TScript RunWizard(TJourney& J, QString Title, QList<std::pair<QString, QString>> Typed, QStringList* Messages,
                  std::function<void(QWidget* Wizard)> OnPage, std::function<void()> Moved,
                  std::function<QString(const QString& Message)> Answer)
{
    auto shown = J.Window(Title);
    QWidget* wizard = co_await shown;
    QPointer<QWidget> guard(wizard);
    // Each edit is filled on the first page that shows it and then left alone, so going on or
    // staying on a page does not type over what the wizard made of the entry.
    QStringList typedDone;
    for (int step = 0; step < 30 && guard && guard->isVisible(); ++step) {
        for (const auto& [name, text] : Typed) {
            QWidget* edit = TJourney::Control(guard, name);
            if (edit && edit->isVisible() && !typedDone.contains(name)) {
                J.Type(guard, name, text);
                typedDone << name;
            }
        }
        if (OnPage)
            OnPage(guard);
        auto* next = qobject_cast<QAbstractButton*>(TJourney::Control(guard, QStringLiteral("sbtNext")));
        // Caption and page number are noted before the click, because a wizard can answer by
        // turning the page or by changing only the button's text. Either one counts as a move.
        const QString caption = next ? TJourney::Plain(next->text()) : QString();
        auto* pages = guard->findChild<TcrCustomPageControl*>();
        const int page = pages ? pages->ActivePageIndex() : -1;
        J.Click(guard, QStringLiteral("sbtNext"));
        auto moved = J.UntilTrue(QStringLiteral("the wizard's next page or message"), [&] {
            QWidget* front = QApplication::activeModalWidget();
            if (front && front != guard && !TJourney::MessageText(front).isEmpty())
                return true;
            if (EndedProgressWindow())
                return true;
            // Has to stand before the next test: next and pages are plain pointers to children of
            // the wizard and no longer valid once it is destroyed.
            if (!guard || !guard->isVisible())
                return true;
            return (pages && pages->ActivePageIndex() != page) ||
                   (next && TJourney::Plain(next->text()) != caption);
        }, 600000);
        // The moment of the wizard's answer, for whoever times it (Moved).
        moved.Prompt = true;
        co_await moved;
        if (Moved)
            Moved();
        // Messages, one after another, until the wizard shows again or is gone.
        for (;;) {
            // A second message may follow the first after a moment in which neither is shown.
            // Looking only after the pause keeps the loop from taking that gap for the end of the
            // messages.
            auto settledPage = J.Pause(100);
            co_await settledPage;
            // A run's progress window that waits with its messages: read
            // and closed, as its reader does.
            if (TMultiProgressDlg* progress = EndedProgressWindow()) {
                for (int i = 0; i < progress->MessageCount(); ++i)
                    if (Messages)
                        *Messages << TJourney::Plain(
                            QTextDocumentFragment::fromHtml(progress->MessageText(i)).toPlainText());
                QPointer<QWidget> p(progress);
                J.Click(progress, QStringLiteral("sbtClose"));
                auto gone = J.UntilTrue(QStringLiteral("the progress window to close"),
                                        [p] { return !p || !p->isVisible(); });
                co_await gone;
                continue;
            }
            QWidget* front = QApplication::activeModalWidget();
            // With the wizard in front again or no modal window left, the outer loop goes on to
            // the next page, or ends because the wizard has closed.
            if (!front || front == guard)
                break;
            const QString text = TJourney::MessageText(front);
            if (text.isEmpty())
                break;
            if (Messages)
                *Messages << text;
            QPointer<QWidget> m(front);
            if (const QString button = Answer ? Answer(text) : QString(); !button.isEmpty())
                J.Click(front, button);
            else
                J.Key(front, Qt::Key_Return);
            auto gone = J.UntilTrue(QStringLiteral("the message to close"), [m] { return !m || !m->isVisible(); });
            co_await gone;
        }
    }
    auto closed = J.UntilTrue(QStringLiteral("the wizard to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await closed;
}

// Blocks until the tool has ended. If it does not start within 10 seconds or finish within 120,
// the result is returned as it was constructed, without any output, and the QProcess destructor
// kills what still runs.
TRunResult RunTool(const QString& Program, const QStringList& Args)
{
    TRunResult r;
    QProcess p;
    p.start(Program, Args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000))
        return r;
    r.Code = p.exitCode();
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TScript ClickTreeRow(TJourney& J, QPointer<TcrTreeView> Tree, QStringList Path, int Column)
{
    const auto click = [Tree, Path, Column] {
        QTimer::singleShot(0, qApp, [Tree, Path, Column] {
            if (Tree)
                ClickTreePath(Tree, Path, Column);
        });
    };
    // Looks at the focused row's own text only, not at its parents, and by its beginning, just as
    // the click finds it.
    const auto taken = [Tree, Path] {
        const PVirtualNode focused = Tree ? Tree->FocusedNode() : nullptr;
        return focused && Tree->Text(focused, 0).startsWith(Path.last());
    };
    click();
    // A row opened on the way slides open, and the tree drops a click
    // meanwhile; a person waits for the list and clicks again, as often as
    // a busy machine needs.
    const int slide = QApplication::style()->styleHint(QStyle::SH_Widget_Animation_Duration) + 150;
    for (int again = 0; again < 10; ++again) {
        auto opened = J.Pause(slide + again * 200);
        co_await opened;
        if (taken())
            break;
        click();
    }
    auto focused = J.UntilTrue(Path.last() + QStringLiteral(" to be the focused row"), taken);
    co_await focused;
}

// Listed is written only if the address could be added; otherwise it keeps the value the caller
// gave it. Look sees the browser before the address goes in.
TScript LinkWebAddress(TJourney& J, QString Url, std::function<void(QWidget* Browser)> Look, int& Listed)
{
    // Without documents only the editing of the documentation is offered.
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Editace dokumentace")});
    auto browserOrWarning = J.Until(QStringLiteral("the document link browser"), [] {
        if (QWidget* w = TJourney::ShownWindow(QStringLiteral("Dokumentace vybraných objektů")))
            return w;
        QWidget* modal = QApplication::activeModalWidget();
        return modal && !TJourney::MessageText(modal).isEmpty() ? modal : nullptr;
    });
    QWidget* shown = co_await browserOrWarning;
    if (!shown->windowTitle().startsWith(QStringLiteral("Dokumentace vybraných objektů"))) {
        J.Key(shown, Qt::Key_Return);
        auto browserShown = J.Window(QStringLiteral("Dokumentace vybraných objektů"));
        shown = co_await browserShown;
    }
    if (Look)
        Look(shown);
    // A web address typed in comes into the list.
    auto* link = qobject_cast<TBrwDocumentLink*>(shown);
    if (link && link->mniDocumentAddUrl->isVisible() && link->mniDocumentAddUrl->isEnabled()) {
        // Triggered from the queue, because the command opens its input dialog modally and the
        // script has to go on to fill it in.
        QTimer::singleShot(0, link->mniDocumentAddUrl, &QAction::trigger);
        auto asked = J.Window(QStringLiteral("Nový odkaz do internetu"));
        QWidget* input = co_await asked;
        if (auto* edit = input->findChild<QLineEdit*>()) {
            edit->selectAll();
            // Type finds its edit by name, so the input's only known property, being a line edit,
            // is turned into its object name first.
            J.Type(input, edit->objectName(), Url);
        }
        J.Click(input, QStringLiteral("OkBtn"));
        auto listedOne = J.UntilTrue(QStringLiteral("the web link in the list"), [link] {
            return link->BrowseFile() && link->BrowseFile()->GetRecordCount() == 1;
        });
        co_await listedOne;
        Listed = link->BrowseFile()->GetRecordCount();
    }
    QPointer<QWidget> guard(shown);
    J.Key(shown, Qt::Key_Escape);
    auto gone = J.UntilTrue(QStringLiteral("the browser to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await gone;
    // The editing ends by giving its objects' locks back, under a progress
    // of its own: the user waits for it (it holds the program modal).
    auto unlocked = J.UntilTrue(QStringLiteral("the objects unlocked after the editing"), [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TMultiProgressDlg*>(w) && w->isVisible())
                return false;
        return !QApplication::activeModalWidget();
    });
    co_await unlocked;
}

TScript MakeAccidentLevelActive(TJourney& J, QStringList Path, uint16_t Level)
{
    ClickActivePath(QStringList{QStringLiteral("Aplikační soubory"), QStringLiteral("Nehody"), QStringLiteral("Vrstvy")} +
                    Path);
    auto active = J.UntilTrue(QStringLiteral("level %1 to be the active level").arg(Level),
                              [Level] { return ActiveLevelAndKind().first == Level; }, 5000);
    co_await active;
}

TScript OpenDefinitionsDialog(TJourney& J, QWidget*& Defs)
{
    // Captions are trimmed at their ends only, so the two blanks inside this one have to be
    // written as the menu has them.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Editor definic  ...")});
    auto shown = J.Window(QStringLiteral("Správce definic"));
    Defs = co_await shown;
}

// Strokes holds one list of points for each object to draw in the definition. Frame sets the
// dimensions only when it has exactly four values; any other length leaves them as they are. The
// script ends when the definition is listed under its number and name.
TScript AddDefinitionInEditor(TJourney& J, QWidget* Defs, int32_t Number, QString Name,
                              QList<QList<TMapCoordF>> Strokes, QList<double> Frame)
{
    QPointer<QWidget> defs(Defs);
    // The tab of the point symbols, clicked where it is drawn.
    QTimer::singleShot(0, qApp, [defs] {
        if (auto* tabs = defs ? defs->findChild<QTabBar*>(QStringLiteral("TabControl")) : nullptr)
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    });
    J.Click(Defs, QStringLiteral("Přidat definici"));
    auto asked = J.Window(QStringLiteral("Přidat novou definici?"));
    QWidget* ask = co_await asked;
    J.Type(ask, QStringLiteral("Edi0"), QString::number(Number));
    J.Type(ask, QStringLiteral("Edi1"), Name);
    J.Click(ask, QStringLiteral("OkBtn"));
    const QString title = QStringLiteral("Editace bodového objektu ") + Name;
    auto editorShown = J.Window(title);
    QWidget* editor = co_await editorShown;
    // -1 while no editor is open, otherwise the number of objects drawn. Waiting for 0 therefore
    // means that the editor is up and still empty.
    const auto objects = [] { return ActiveObjDefDlg && ActiveObjDefDlg->Obj() ? ActiveObjDefDlg->Obj()->GetObjectCount() : -1; };
    auto ready = J.UntilTrue(QStringLiteral("the editor ready to draw"), [objects] { return objects() == 0; });
    co_await ready;
    if (Frame.size() == 4) {
        J.ChooseWindowMenu(editor, {QStringLiteral("Objekt"), QStringLiteral("Rozměry ...")});
        auto dimensionsShown = J.Window(QStringLiteral("Rozměry definice"));
        QWidget* dimensions = co_await dimensionsShown;
        for (int i = 0; i < 4; ++i)
            J.Type(dimensions, QStringLiteral("Edi%1").arg(i), QString::number(Frame.at(i)));
        J.Click(dimensions, QStringLiteral("OkBtn"));
        auto dimensionsGone = J.Gone(QStringLiteral("Rozměry definice"));
        co_await dimensionsGone;
    }
    for (const QList<TMapCoordF>& stroke : Strokes) {
        const int before = objects();
        J.ChooseWindowMenu(editor, {QStringLiteral("Objekt"), QStringLiteral("Tvorba objektu")});
        auto creating = J.UntilTrue(QStringLiteral("the editor's creation mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveAction() == dbaCreate;
        });
        co_await creating;
        for (const TMapCoordF& p : stroke) {
            QTimer::singleShot(0, qApp, [p] {
                if (TObjDefDlg* dlg = ActiveObjDefDlg) {
                    // The points are given relative to the definition's origin and moved by
                    // DefOriginCoord on both axes, Y first as the constructor takes it. The pixel
                    // is worked out at the time of the click, with the editor's own projection.
                    const TMapCoordF at{DefOriginCoord + p.Y, DefOriginCoord + p.X};
                    const QPoint pixel = dlg->Window().GetProjection()->TransformR2W(at);
                    QTest::mouseClick(dlg->PaintPnl, Qt::LeftButton, {}, pixel);
                }
            });
            auto clicked = J.Pause(150);
            co_await clicked;
        }
        J.ChooseWindowMenu(editor, {QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
        auto drawn = J.UntilTrue(QStringLiteral("the stroke in the definition"), [objects, before] { return objects() == before + 1; });
        co_await drawn;
    }
    J.Click(editor, QStringLiteral("OkBtn"));
    // The frame's questions, until the editor has closed.
    for (;;) {
        auto next = J.UntilTrue(QStringLiteral("the editor closed or asking"), [title] {
            QWidget* modal = QApplication::activeModalWidget();
            return !TJourney::ShownWindow(title) || (modal && !TJourney::MessageText(modal).isEmpty());
        });
        co_await next;
        QWidget* question = QApplication::activeModalWidget();
        if (!TJourney::ShownWindow(title) || !question)
            break;
        // The question with this word in it is answered with no, any other with yes. The loop
        // copes with none, one or several questions in a row.
        const bool keep = TJourney::MessageText(question).contains(QStringLiteral("nevyplňují"));
        J.Click(question, keep ? QStringLiteral("Ne") : QStringLiteral("Ano"));
        auto answered = J.UntilTrue(QStringLiteral("the question answered"), [question = QPointer<QWidget>(question)] {
            return !question || !question->isVisible();
        });
        co_await answered;
    }
    auto listed = J.UntilTrue(Name + QStringLiteral(" listed in the definitions"), [defs, Number, Name] {
        const QStringList cells = defs ? Cells(defs) : QStringList();
        return cells.contains(QString::number(Number)) && cells.contains(Name);
    });
    co_await listed;
}

TScript ChooseInCombo(TJourney& J, QPointer<QComboBox> Combo, QString Text)
{
    QTimer::singleShot(0, qApp, [Combo] {
        if (!Combo)
            return;
        QStyleOptionComboBox option;
        option.initFrom(Combo);
        option.editable = Combo->isEditable();
        // The arrow is aimed at because a click into the text part of an editable box only sets
        // the cursor. A style that gives no arrow area gets the click in the middle.
        const QRect arrow =
            Combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, Combo);
        QTest::mouseClick(Combo, Qt::LeftButton, {}, arrow.isValid() ? arrow.center() : Combo->rect().center());
    });
    auto opened = J.UntilTrue(QStringLiteral("the list open"), [Combo] {
        return Combo && Combo->view() && Combo->view()->isVisible();
    });
    co_await opened;
    // A list takes no release of the mouse until a double click's time after
    // it opened: that release belongs to the press that opened it.
    auto looked = J.Pause(QApplication::doubleClickInterval() + 100);
    co_await looked;
    QTimer::singleShot(0, qApp, [Combo, Text] {
        if (!Combo)
            return;
        // The text has to match a whole entry. If it is not in the list nothing is clicked, and
        // the wait for the choice names the missing text.
        const int row = Combo->findText(Text);
        QAbstractItemView* view = Combo->view();
        if (row < 0 || !view)
            return;
        const QModelIndex index = Combo->model()->index(row, Combo->modelColumn(), Combo->rootModelIndex());
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    });
    auto chosen = J.UntilTrue(Text + QStringLiteral(" chosen in the list"),
                              [Combo, Text] { return Combo && Combo->currentText() == Text && !Combo->view()->isVisible(); });
    co_await chosen;
}

TScript DeleteDefinitionInDialog(TJourney& J, QWidget* Defs, int32_t Number, QString Name)
{
    QPointer<TcrTreeView> tree = Defs->findChild<TcrTreeView*>(QStringLiteral("Tree"));
    const QString number = QString::number(Number);
    auto clicked = ClickTreeRow(J, tree, {number}, 1);
    co_await clicked;
    // The right click's menu, where the platform sends it.
    QTimer::singleShot(0, qApp, [tree, number] {
        if (!tree)
            return;
        for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
            if (tree->Text(n, 0) == number) {
                const QPoint at = tree->GetDisplayRect(n, 1).center();
                // The mouse click before it selects the row, and this event opens the menu for it.
                // A simulated right click alone would not do, since the context menu event comes
                // from the platform.
                QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
                QApplication::sendEvent(tree->viewport(), &menu);
                return;
            }
    });
    const QString caption = QStringLiteral("Vymazat definice");
    auto popped = J.Until(QStringLiteral("the definitions' menu"), [caption]() -> QWidget* {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && ShownItem(menu->actions(), caption) ? menu : nullptr;
    });
    auto* menu = qobject_cast<QMenu*>(co_await popped);
    QTimer::singleShot(0, qApp, [menu = QPointer<QMenu>(menu), caption] {
        if (QAction* item = menu ? ShownItem(menu->actions(), caption) : nullptr)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
    auto asked = J.Message(QStringLiteral("Smazat definici č. ") + number + QStringLiteral(" - ") + Name + u'?');
    QWidget* question = co_await asked;
    J.Click(question, QStringLiteral("Ano"));
    // The definition is gone when no cell of the dialog shows its number any more; a dialog that
    // has been closed does not count as success.
    auto deleted = J.UntilTrue(Name + QStringLiteral(" gone from the definitions"), [defs = QPointer<QWidget>(Defs), number] {
        return defs && !Cells(defs).contains(number);
    });
    co_await deleted;
}

TScript CreateAreaOfInfluence(TJourney& J, QString Name, QList<TMapCoordF> Outline)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Oblasti vlivu"), QStringLiteral("Nová oblast")});
    auto asked = J.Window(QStringLiteral("Vytvořit novou oblast?"));
    QWidget* dialog = co_await asked;
    J.Type(dialog, QStringLiteral("Edi1"), Name);
    J.Click(dialog, QStringLiteral("OkBtn"));
    const auto drawing = [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omEditArea;
    };
    auto clicked = ClickAndEndMode(J, QStringLiteral("the area mode"), drawing, Outline);
    co_await clicked;
    // After the outline the mode may end by itself or first ask a question. The wait ends with
    // either, and only a question is answered.
    auto ended = J.UntilTrue(QStringLiteral("the area mode to end"), [drawing] {
        QWidget* front = QApplication::activeModalWidget();
        return !drawing() || (front && !TJourney::MessageText(front).isEmpty());
    });
    co_await ended;
    if (QWidget* question = QApplication::activeModalWidget(); question && !TJourney::MessageText(question).isEmpty()) {
        J.Click(question, QStringLiteral("Ano"));
        auto gone = J.UntilTrue(QStringLiteral("the area mode to end"), [drawing] { return !drawing(); });
        co_await gone;
    }
}

TScript ConfigureAccidentDatabase(TJourney& J, QString Name, QString Dsn, QString Table, QStringList& Seen)
{
    J.ChooseMenu({QStringLiteral("Nastavení"), QStringLiteral("Parametry programu"),
                  QStringLiteral("Přístup k databázi darad ...")});
    const QString title = QStringLiteral("Přístup k databázi darad");
    auto shown = J.Window(title);
    QPointer<QWidget> dialog = co_await shown;
    J.Type(dialog, QStringLiteral("cmbNames"), Name);
    // The samples' list opens on the first; the data source's is the next.
    QPointer<QComboBox> samples = qobject_cast<QComboBox*>(TJourney::Control(dialog, QStringLiteral("cmbConnStr")));
    // One press moves the selection to the second entry. The server is typed only after that
    // sample has been seen in the box.
    J.Key(samples, Qt::Key_Down);
    auto sampled = J.UntilTrue(QStringLiteral("the data source's sample chosen"), [samples] {
        return samples && samples->currentText() == QStringLiteral("poskytovatel: MSDASQL (uživatelské/systémové DSN)");
    }, 5000);
    co_await sampled;
    J.Type(dialog, QStringLiteral("edtServer"), Dsn);
    J.Click(dialog, QStringLiteral("Test spojení"));
    auto tested = J.Message(QStringLiteral("spojení s DB serverem"));
    QWidget* message = co_await tested;
    Seen << TJourney::MessageText(message);
    J.Click(message, QStringLiteral("Ok"));
    // The dialog has to be the front modal window again before the next typing, since the test's
    // message box would still block input to it.
    auto back = J.UntilTrue(QStringLiteral("the test's message closed"),
                            [dialog] { return dialog && QApplication::activeModalWidget() == dialog; });
    co_await back;
    J.Type(dialog, QStringLiteral("edtTable"), Table);
    J.Click(dialog, QStringLiteral("OKBtn"));
    auto closed = J.Gone(title);
    co_await closed;
}

// Seen gets, in this order, the record dialog's title, the title of the list of protocols, the
// case number taken over if its edit is there, and the final question's text. Tests that read it
// by index depend on this order.
TScript CreateCollisionPlaceByHand(TJourney& J, TMapCoordF At, QStringList& Seen, QStringList* Notices)
{
    QPointer<QWidget> dialog;
    auto drawn = DrawForRecord(J, {At}, dialog, Notices);
    co_await drawn;
    Seen << dialog->windowTitle();
    J.Click(dialog, QStringLiteral("edtCJBtn"));
    auto listed = J.Window(QStringLiteral("Seznam darad"));
    QPointer<QWidget> protocols = co_await listed;
    Seen << protocols->windowTitle();
    J.Click(protocols, QStringLiteral("OKBtn"));
    // Waits until the list is destroyed, not just hidden, and the record dialog is in front again;
    // only then is the case number read.
    auto taken = J.UntilTrue(QStringLiteral("the protocol taken over"), [dialog, protocols] {
        return !protocols && dialog && QApplication::activeModalWidget() == dialog;
    });
    co_await taken;
    if (auto* caseNumber = qobject_cast<QLineEdit*>(TJourney::Control(dialog, QStringLiteral("edtCJ"))))
        Seen << caseNumber->text();
    // The question comes once the record is stored and its dialog closed.
    J.Click(dialog, QStringLiteral("OKBtn"));
    auto asked = J.Message(QStringLiteral("Nastavit novou nehodu jako aktivní?"));
    QWidget* question = co_await asked;
    Seen << TJourney::MessageText(question);
    J.Click(question, QStringLiteral("Ano"));
    auto ended = J.UntilTrue(QStringLiteral("the creation to end"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveAction() != dbaCreate && !QApplication::activeModalWidget();
    });
    co_await ended;
}

TScript PlaceCollisionPlace(TJourney& J, QStringList& Seen, TMapCoordF* At, QStringList* Notices)
{
    TMapWindow* window = TJourney::ActiveMapWindow();
    const TMapRectF view = window->GetProjection()->Rect();
    // Rounded to whole units, so the place handed back in At is the plain number that the click
    // was aimed at: a middle of 1500.7 becomes 1501.
    const TMapCoordF centre(std::round((view.P1.Y + view.P2.Y) / 2), std::round((view.P1.X + view.P2.X) / 2));
    if (At)
        *At = centre;
    auto zoomed = ZoomInAt(J, centre, 2000);
    co_await zoomed;
    // ZoomInAt leaves the zoom mode running, so another mode is chosen before the level is set and
    // the object drawn.
    auto selecting = ChooseSelectionMode(J);
    co_await selecting;
    auto level = MakeAccidentLevelActive(J, {QStringLiteral("11 Nehody RZV")}, 11);
    co_await level;
    auto created = CreateCollisionPlaceByHand(J, centre, Seen, Notices);
    co_await created;
}

TScript SwitchStreetAutoConnect(TJourney& J)
{
    auto switched = SwitchConfigurationCheck(J, {QStringLiteral("Mapové vrstvy"), QStringLiteral("Uliční síť")},
                                             QStringLiteral("Automatické připojení"), true);
    co_await switched;
}

// Brings the check to the wanted state whatever it was: it is clicked only if it differs from On,
// and the dialog is confirmed in both cases.
TScript SwitchConfigurationCheck(TJourney& J, QStringList Page, QString Caption, bool On)
{
    J.ChooseMenu({QStringLiteral("Nastavení"), QStringLiteral("Konfigurace ...")});
    const QString title = QStringLiteral("Nastavení uživatele");
    auto shown = J.Window(title);
    QPointer<QWidget> dialog = co_await shown;
    QPointer<TcrTreeView> tree = dialog->findChild<TcrTreeView*>(QStringLiteral("Tree"));
    auto page = ClickTreeRow(J, tree, Page, 0);
    co_await page;
    const QString caption = Caption;
    // The page's rows name their controls with a label beside them.
    auto checkShown = J.Until(QStringLiteral("the check ") + caption, [dialog, caption]() -> QWidget* {
        for (QLabel* l : dialog ? dialog->findChildren<QLabel*>() : QList<QLabel*>())
            if (l->isVisible() && TJourney::Plain(l->text()) == caption) {
                if (auto* c = qobject_cast<QCheckBox*>(l->buddy()))
                    return c;
                // Else the box on the label's row.
                const int row = l->mapToGlobal(l->rect().center()).y();
                for (QCheckBox* c : dialog->findChildren<QCheckBox*>())
                    if (c->isVisible() && c->text().isEmpty() &&
                        std::abs(c->mapToGlobal(c->rect().center()).y() - row) <= l->height() / 2)
                        return c;
            }
        return nullptr;
    });
    QPointer<QWidget> check = co_await checkShown;
    const auto* box = qobject_cast<QCheckBox*>(check.data());
    if (box && box->isChecked() != On) {
        // A check without a caption of its own takes the click on its box.
        ClickIndicator(qobject_cast<QAbstractButton*>(check.data()));
        auto checked = J.UntilTrue(caption + (On ? QStringLiteral(" switched on") : QStringLiteral(" switched off")),
                                   [check, On] {
                                       const auto* c = qobject_cast<QCheckBox*>(check.data());
                                       return c && c->isChecked() == On;
                                   },
                                   5000);
        co_await checked;
    }
    J.Click(dialog, QStringLiteral("OKBtn"));
    auto closed = J.Gone(title);
    co_await closed;
}

// The widget can be much wider than the box it draws, and a click in its middle may miss the part
// that reacts. The style is asked where it puts the indicator, which differs between radio buttons
// and check boxes.
void ClickIndicator(QPointer<QAbstractButton> Button)
{
    QTimer::singleShot(0, qApp, [Button] {
        if (!Button)
            return;
        QStyleOptionButton box;
        box.initFrom(Button);
        const QStyle::SubElement indicator =
            qobject_cast<QRadioButton*>(Button.data()) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
        QTest::mouseClick(Button, Qt::LeftButton, {}, Button->style()->subElementRect(indicator, &box, Button).center());
    });
}

void PrepareSecondProgram(QProcess& Process, const char* Variable, const QString& Folder)
{
    // Both outputs end up in one stream, so the readAll in KillSecondProgramAt gets everything in
    // the order it was written.
    Process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Variable), Folder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The test runner's settings would otherwise be inherited. With sharding, the single test
    // asked for could fall to another shard and not run at all, and an output file named for this
    // process would be written by both.
    for (const char* name :
         {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT", "GTEST_FILTER"})
        env.remove(QString::fromLatin1(name));
    Process.setProcessEnvironment(env);
}

// Runs this same executable again for a single test. Disabled tests are allowed, so the second
// program's part can be a test that an ordinary run leaves out.
void StartSecondProgram(QProcess& Process, const char* Test)
{
    Process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + QString::fromLatin1(Test)});
}

// Written under another name and renamed when complete, so a process that polls for the step never
// reads half a text. QFile::rename does not replace an existing file, so a step can be marked once
// per folder.
void MarkReached(const QString& Folder, const QString& Step, const QString& Text)
{
    QFile f(Folder + QStringLiteral("/step-") + Step + QStringLiteral(".part"));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(Text.toUtf8());
        f.close();
    }
    f.rename(Folder + QStringLiteral("/step-") + Step);
}

// Empty both for a step not reached and for one marked without a text; WasReached tells the two
// apart.
QString ReachedText(const QString& Folder, const QString& Step)
{
    QFile f(Folder + QStringLiteral("/step-") + Step);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool WasReached(const QString& Folder, const QString& Step)
{
    return QFile::exists(Folder + QStringLiteral("/step-") + Step);
}

// Stays at the step for up to two minutes, so the first program can kill this one there. It sleeps
// without handling events, so this thread's part of the program stays exactly as it was at the
// mark.
void MarkReachedAndHold(const QString& Folder, const QString& Step)
{
    MarkReached(Folder, Step);
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 120000)
        QThread::msleep(20);
}

// Replaces the configuration file in the journey's folder with one that points to the data of
// another installation. It has to be written before the program that is to read it starts.
bool UseDataFolderOf(TJourney& J, const QString& Folder)
{
    QFile f(J.File(QStringLiteral("karbolinex.asc")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write("[Connection]\naddress=<dll>\nport=8403\ndata-path=" + (Folder + QStringLiteral("/data")).toUtf8() +
                   "\n") > 0;
}

// Returns true with the process still running, as a rule, since the step is a point on its way.
// The caller has to end it, also after a false that came from the 300 seconds running out.
bool StartSecondProgramUntil(QProcess& Process, const char* Variable, const QString& Folder, const char* Test,
                             const QString& Step)
{
    PrepareSecondProgram(Process, Variable, Folder);
    StartSecondProgram(Process, Test);
    if (!Process.waitForStarted(10000))
        return false;
    QElapsedTimer clock;
    clock.start();
    // waitForFinished(50) is the pause between two looks and also lets QProcess take in the
    // child's output. The loop ends early when the child has died.
    while (!WasReached(Folder, Step) && Process.state() != QProcess::NotRunning && clock.elapsed() < 300000)
        Process.waitForFinished(50);
    // Asked once more, for a child that marked the step and ended between the last look and the
    // check of its state.
    return WasReached(Folder, Step);
}

// Kills the process whether the step was reached or not, so none is left behind. kill() gives it
// no chance to tidy up, which leaves the folder as a sudden end would. Output is read after the
// end and helps to explain a step that was not reached.
bool KillSecondProgramAt(const char* Variable, const QString& Folder, const char* Test, const QString& Step,
                         QByteArray& Output)
{
    QProcess process;
    const bool reached = StartSecondProgramUntil(process, Variable, Folder, Test, Step);
    process.kill();
    process.waitForFinished(10000);
    Output = process.readAll();
    return reached;
}

} // namespace journey
