// The main window: its docks and status bar, the server's messages, remote
// termination and a lost connection, the automatic lock, the progress of
// table restructures, and closing.
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapLogin.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/ToolHint.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/Paths.h"
#include "kernel/base/UserSettings.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/display/StatusBarMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "support/CfgRegRecorder.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"
#include "support/SysAdminDouble.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mapmainformtest {

namespace {

// The administration names user 7.
std::shared_ptr<karbo::test::TSysAdminDouble> NamesSysAdmin()
{
    auto admin = std::make_shared<karbo::test::TSysAdminDouble>(1);
    // Sender 7 is resolved to this name in the message and termination tests. Sender 0 gets no
    // entry, because those tests expect it to be reported as the operator.
    admin->UserNames.insert(7, QStringLiteral("novák"));
    return admin;
}

// Answers the form's two questions about the automatic lock: whether it is on, and its interval in
// seconds. The fixture keeps a pointer to the same object it gives to Map, so a test can flip Use
// while the form runs.
class TLockDbTools : public IDbToolsMgr
{
public:
    bool AutoLockUse() override { return Use; }
    int AutoLockInterval() override { return 300; }
    bool Use = true;
};

// Gives one fixed tip with fixed display settings, so a test knows the exact heading, text, font
// size and waiting time to expect. The registration and configuration methods do nothing here.
class TTips : public IToolHintsMgr
{
public:
    bool GetUse() override { return Use; }
    TToolHintsPlace GetPlace() override { return thpTopLeft; }
    int GetInterval() override { return 15; }
    QString GetFontName() override { return QStringLiteral("Tahoma"); }
    int GetFontSize() override { return 10; }
    QString RandomHint() override
    {
        // The count shows whether a tip already on screen was replaced: it has to stay at 1 over
        // repeated checks.
        ++Drawn;
        // Backslashes separate the parts. The first two end up in the heading, joined by " - ",
        // and the last one is the body, whose markup must come through unchanged.
        return QStringLiteral("Geodetické\\Levotočivý systém\\Souřadnicový systém JTSK je <i>levotočivý</i>.");
    }
    void Activate() override {}
    void Deactivate() override {}
    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
    void AddHint(const QString&) override {}
    int HintCount() override { return 1; }
    // Goes through RandomHint, so a tip fetched by index is counted in Drawn as well.
    QString Hint(int) override { return RandomHint(); }
    bool Use = true;
    int Drawn = 0;
};

// A dispatcher over a chain of modes, the last one active; a refusing mode
// stays when asked to end.
class TChainOMD : public IMapOMD
{
public:
    void RefreshCfg() override {}
    // The empty check has to come first, since QList::last() must not be called on an empty list.
    TOperatingModeType ActiveMode() override { return Chain.isEmpty() ? omNone : Chain.last(); }
    // Ends a mode only when it is the last of the chain and not listed as refusing. With the chain
    // {omZoom, omMeasureDistance}, a request for omZoom fails until omMeasureDistance has been
    // removed.
    bool ModeDeactivate(TOperatingModeType Mode) override
    {
        // Noted before the decision, so Asked holds the refused requests too and gives the full
        // order in which the form asked.
        Asked << Mode;
        if (Refusing.contains(Mode) || Chain.isEmpty() || Chain.last() != Mode)
            return false;
        Chain.removeLast();
        return true;
    }
    QList<TOperatingModeType> Chain;
    QList<TOperatingModeType> Refusing;
    QList<TOperatingModeType> Asked;
};

// Keeps the beeps in the order they came, so a test can tell both which sound was made and that
// there was no extra one.
class TBeeps : public ISoundMgr
{
public:
    void Beep(TBeepType BT) override { Beeps << BT; }
    QList<TBeepType> Beeps;
};

// Counts the calls to FocusWindow and leaves the rest inert; the key release test needs nothing
// more from a map window.
class TFocusWindow : public IMapWindow
{
public:
    TWinID GetWinID() const override { return 1; }
    IMapProjectionPtr GetProjection() const override { return nullptr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    void FocusWindow() override { ++Focused; }
    int Focused = 0;
};

// A window list that holds at most one window and answers any id with it. Active starts out null,
// so the same object first plays a list without an active window and later one that has it.
class TOneWindow : public IMapWindows
{
public:
    IMapWindowPtr GetWindow(TWinID) const override { return Active; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
    // Held by its concrete type, so the test can read Focused without a cast.
    std::shared_ptr<TFocusWindow> Active;
};

// These are globals because the login object is made by the MapLoginClass factory inside the
// form's code, where a test has no hold on it. SetUp sets both back to zero.
int LoginRuns = 0;
int LogoutRuns = 0;

// A login and logout that only count.
class TCountingLogin : public TMapLogin
{
protected:
    // One step stands for the whole login and one, Done_User, for the whole logout. The other
    // steps are emptied so that no connection, user or configuration work is done.
    void Init_Connection() override { ++LoginRuns; }
    void Init_User() override {}
    void Init_Finish() override {}
    void Done_Events() override {}
    void Done_Configuration() override {}
    void Done_User() override { ++LogoutRuns; }
    void Done_Connection() override {}
    void Done_TempFiles() override {}
};

// Replaces the process-wide hooks of the main form (login class, termination, clock) and the
// global Map with its own, and puts the former ones back afterwards. Every global a test changes
// through this fixture has to be restored in TearDown, or it leaks into the next test.
class MainForm : public testing::Test
{
protected:
    void SetUp() override
    {
        LoginRuns = LogoutRuns = 0;
        // Sends the native user settings to the test's own directory, so the Terminated and
        // Disconnected values written by the form do not land in the configuration of whoever runs
        // the tests.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.file(QStringLiteral("config")));
        // The former values have to be taken before any of the assignments below, otherwise
        // TearDown would restore the test's own hooks.
        FSavedMap = Map;
        FSavedClass = MapLoginClass;
        FSavedTerminate = TMapMainForm::TerminateProcess;
        FSavedNow = TMapMainForm::Now;
        FSavedLock = TMapMainForm::LockAction;
        FSavedActive = TMapMainForm::AppActive;
        MapLoginClass = [] { return std::make_unique<TCountingLogin>(); };
        // The default hook ends the process, and with it the test run. Counting instead lets
        // ReceiveHalt and ConnectionLost return, so their messages and stored values can be
        // checked.
        TMapMainForm::TerminateProcess = [this] { ++Terminated; };
        // The form reads its time here. Tests move Clock by hand and so cover minutes of waiting
        // without a real delay.
        TMapMainForm::Now = [this] { return Clock; };
        Map = std::make_shared<TMapInterface>();
        Map->SetSysAdmin(NamesSysAdmin());
        // Kept in the fixture as well as in Map, so the lock test can switch Use off later.
        DbTools = std::make_shared<TLockDbTools>();
        Map->SetDbTools(DbTools);
    }
    void TearDown() override
    {
        // The lock and tip tests install lambdas that capture their local variables by reference.
        // Those locals are gone once the test body has ended, so the hooks must not stay in place.
        TMapMainForm::LockAction = FSavedLock;
        TMapMainForm::AppActive = FSavedActive;
        // The tip test sets this global manager; without the reset the next test would start with
        // tips available.
        ToolHintsMgr.reset();
        TMapMainForm::TerminateProcess = FSavedTerminate;
        TMapMainForm::Now = FSavedNow;
        MapLoginClass = FSavedClass;
        Map = FSavedMap;
        // The state bits are global too, so a bit still set at the end of one test would make the
        // program look busy in the next.
        AppState = 0;
        // Points the settings path back to the usual place for configuration, away from the
        // directory of this test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    // Opens the settings anew at each call, so a test can read once more after a later call of the
    // form has overwritten a value.
    std::unique_ptr<QSettings> Reg() const { return OpenUserSettings(); }

    karbo::test::TempDir Dir;
    TShownMessages Messages;
    std::shared_ptr<TLockDbTools> DbTools;
    int Terminated = 0;
    // A fixed start, so no result depends on the time of the run. Each test gets a new fixture
    // object and therefore begins at 8:00 again.
    QDateTime Clock = QDateTime(QDate(2026, 5, 4), QTime(8, 0), Qt::UTC);

private:
    IMapInterfacePtr FSavedMap;
    TMapLoginFactory FSavedClass;
    std::function<void()> FSavedTerminate;
    std::function<QDateTime()> FSavedNow;
    std::function<void()> FSavedLock;
    std::function<bool()> FSavedActive;
};

} // namespace

TEST_F(MainForm, AnMdiFrameWithAGreyClientAreaFourDocksAndSixteenPanels)
{
    TMapMainForm f;
    // Constructing the form is enough to make it the one that MapMainForm() returns; nothing was
    // shown or logged in yet.
    EXPECT_EQ(MapMainForm(), &f);
    EXPECT_EQ(f.MdiArea()->background().color(), QColor(160, 160, 160));
    EXPECT_EQ(f.GetDock(dkpTop), Qt::TopToolBarArea);
    EXPECT_EQ(f.GetDock(dkpBottom), Qt::BottomToolBarArea);
    EXPECT_EQ(f.GetDock(dkpLeft), Qt::LeftToolBarArea);
    EXPECT_EQ(f.GetDock(dkpRight), Qt::RightToolBarArea);
    // A number that is none of the four docks falls back to the top area instead of failing.
    EXPECT_EQ(f.GetDock(17), Qt::TopToolBarArea);
    // The panels are numbered 0 to 15. Index 16 is the first one past the end and has to give null
    // rather than reach beyond the list.
    ASSERT_NE(f.StatusPanel(15), nullptr);
    EXPECT_EQ(f.StatusPanel(16), nullptr);
    EXPECT_EQ(f.StatusPanel(1)->width(), 100);
    EXPECT_EQ(f.StatusPanel(2)->width(), 50);
    f.StatusMessage(QStringLiteral("Hotovo"));
    // The panel puts a space in front of the message, so "Hotovo" is read back as " Hotovo".
    EXPECT_EQ(f.StatusPanel(0)->text(), QStringLiteral(" Hotovo"));
}

TEST_F(MainForm, AWindowPastTheScreenComesBackWithinItAsSoonAsItsPartsAllow)
{
    TMapMainForm f;
    f.show();
    const QRect screen = f.screen()->availableGeometry();
    // The frame geometry is measured, not the client area, so the window's title and borders have
    // to fit in as well.
    const auto fits = [&] { return screen.contains(f.frameGeometry()); };
    // Only the width breaks the limit here; half the screen's height fits in any case. The
    // correction may come after the resize has returned, hence the wait of up to a second.
    f.resize(screen.width() + 400, screen.height() / 2);
    EXPECT_TRUE(QTest::qWaitFor(fits, 1000)) << f.frameGeometry().width();
    // A part wider than the screen holds the window past it; once the part
    // narrows, the window is back within the screen.
    auto* wide = new QLabel(QStringLiteral("široký panel"));
    // A layout does not shrink a part below its minimum width, so this label forces the window 200
    // pixels or more past the screen.
    wide->setMinimumWidth(screen.width() + 200);
    // The status bar becomes the label's parent and deletes it, so the test does not.
    f.statusBar()->addWidget(wide);
    QTest::qWait(20);
    // Makes sure the window really was pushed past the screen. Otherwise the wait below would
    // succeed without the form having done anything.
    ASSERT_GT(f.frameGeometry().width(), screen.width());
    // No resize is asked for here: the form has to notice by itself that its parts now allow a
    // narrower window.
    wide->setMinimumWidth(100);
    EXPECT_TRUE(QTest::qWaitFor(fits, 1000)) << f.frameGeometry().width();
    EXPECT_LE(f.frameGeometry().width(), screen.width());
}

TEST_F(MainForm, TextMessagesNameTheOperatorOrTheUser)
{
    TMapMainForm f;
    f.ReceiveDialog(0, QStringLiteral("Server se restartuje"));
    f.ReceiveDialog(7, QStringLiteral("Ahoj, hotovo na 100 %"));
    ASSERT_EQ(Messages.Texts.size(), 2);
    // The beginning and the end are compared apart, because the content of the parentheses between
    // them is not fixed by this test.
    EXPECT_TRUE(Messages.Texts[0].startsWith(QStringLiteral("Zpráva od operátora Velantrixu (")));
    EXPECT_TRUE(Messages.Texts[0].endsWith(QStringLiteral("):<br><b> Server se restartuje</b>")));
    EXPECT_TRUE(Messages.Texts[1].startsWith(QStringLiteral("Zpráva od uživatele novák (")));
    // A "%" in a user's text stays text.
    EXPECT_TRUE(Messages.Texts[1].endsWith(QStringLiteral("):<br><b> Ahoj, hotovo na 100 %</b>")));
}

TEST_F(MainForm, RemoteTerminationWarnsWritesWhenAndWhoAndEndsWithoutLogout)
{
    TMapMainForm f;
    // The replaced TerminateProcess returns, so the halt can be received three times in one test.
    // In the program the first one would be the last.
    f.ReceiveHalt(7);
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("Aplikace bude vzdáleně ukončena uživatelem novák")});
    EXPECT_EQ(Terminated, 1);
    EXPECT_EQ(LogoutRuns, 0);
    const std::unique_ptr<QSettings> reg = Reg();
    EXPECT_TRUE(reg->value(QStringLiteral("Terminated-time")).toDateTime().isValid());
    // The sender is stored by name, not by number, so the entry can be read without the list of
    // users.
    EXPECT_EQ(reg->value(QStringLiteral("Terminated-sender")).toString(), QStringLiteral("novák"));
    Messages.Texts.clear();
    f.ReceiveHalt(0);
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("Aplikace bude vzdáleně ukončena operátorem Velantrixu")});
    // A halt by the operator stores an empty sender. It has to overwrite the "novák" left by the
    // first halt, or the settings would blame the wrong person.
    EXPECT_EQ(Reg()->value(QStringLiteral("Terminated-sender")).toString(), QString());
    // The server's reason (a locked account) is shown with it.
    Messages.Texts.clear();
    f.ReceiveHalt(0, QStringLiteral("Účet zablokován"));
    EXPECT_EQ(Messages.Texts,
              QStringList{QStringLiteral("Aplikace bude vzdáleně ukončena operátorem Velantrixu: Účet zablokován")});
    // One termination for each of the three halts, whether or not a reason came with it.
    EXPECT_EQ(Terminated, 3);
}

TEST_F(MainForm, ALostConnectionIsLoggedWarnedAndWrittenDown)
{
    // Created before the form, so whatever the form logs from its construction on is caught.
    karbo::test::LogCapture log;
    TMapMainForm f;
    f.ConnectionLost(QStringLiteral("spojení přerušeno (100 %)"));
    // The server's own words go to the log; the user reads in Czech what
    // happened, that his setup is stored and what to do.
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("Spojení se serverem ztraceno: spojení přerušeno (100 %)")});
    EXPECT_EQ(Messages.Texts, QStringList{QString::fromUtf16(TMapMainForm::cConnectionLostText)});
    // The comparison above follows the constant wherever it goes; this one pins the opening words
    // themselves, so a changed constant is noticed.
    EXPECT_TRUE(Messages.Texts.value(0).startsWith(QStringLiteral("Aplikace odpojena od Velantrixu - spojení se serverem "
                                                                  "bylo ztraceno")));
    EXPECT_EQ(Terminated, 1);
    const std::unique_ptr<QSettings> reg = Reg();
    EXPECT_TRUE(reg->value(QStringLiteral("Disconnected-time")).toDateTime().isValid());
    // The raw text, percent sign included, is kept beside the time, so the cause can still be read
    // after the program has ended.
    EXPECT_EQ(reg->value(QStringLiteral("Disconnected-msg")).toString(), QStringLiteral("spojení přerušeno (100 %)"));
}

// Runs without the fixture, because the fixture replaces the very hook that is tested here.
TEST(MainFormEnd, TheEnforcedEndLeavesWithStatusThree)
{
    // The hook ends the process it runs in, so it is called in a child and the parent looks at the
    // exit status.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // If the hook ever returned, the child leaves at once with 99. Without that it would go on as
    // a second test runner and repeat the remaining tests.
    if (child == 0) {
        TMapMainForm::TerminateProcess();
        ::_exit(99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit; a child ended by a signal has to
    // fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST_F(MainForm, TheAutomaticLockCountsItsIntervalFromTheLogin)
{
    int locks = 0;
    TMapMainForm::LockAction = [&] { ++locks; };
    TMapMainForm f;
    // Not logged in yet: nothing locks.
    Clock = Clock.addSecs(1000);
    // A thousand seconds are well past the interval of 300, so it is the absent login alone that
    // holds the lock back.
    f.AutoLockCheck();
    EXPECT_EQ(locks, 0);
    // The login at this moment starts the count; the 1000 seconds before it do not add to the
    // interval.
    f.ShowAndLogin();
    EXPECT_EQ(LoginRuns, 1);
    Clock = Clock.addSecs(300);
    // Exactly 300 seconds after the login there is no lock yet; the interval has to be exceeded,
    // which happens at 301.
    f.AutoLockCheck();
    EXPECT_EQ(locks, 0);
    Clock = Clock.addSecs(1);
    f.AutoLockCheck();
    EXPECT_EQ(locks, 1);
    // Switched off, it does not lock.
    DbTools->Use = false;
    f.AutoLockCheck();
    EXPECT_EQ(locks, 1);
    // Ends the session that ShowAndLogin began before the form is destroyed, without the question
    // that close() would ask.
    f.CloseWithoutQuestion();
}

namespace {

// Collects what the progress dialogs were told. It lives apart from them because a dialog is
// handed over as a unique_ptr and may be gone by the time the test reads the numbers.
struct TProgressLog
{
    // Count starts at -1, so a dialog that was never initialised differs from one initialised with
    // zero steps.
    int Inits = 0, Dones = 0, Position = 0, Count = -1;
    QString Caption, TerminateMsg;
};

// Writes into a log it does not own, so the presenter that holds the log has to outlive its
// dialogs.
class TRecordingDialog : public IProgressDialog
{
public:
    explicit TRecordingDialog(TProgressLog& L) : Log(L) {}
    void ProgressInit(TProgressMode, int Count, const QString& Caption, const QString& TerminateMsg) override
    {
        ++Log.Inits;
        Log.Count = Count;
        Log.Caption = Caption;
        Log.TerminateMsg = TerminateMsg;
    }
    void ProgressDone() override { ++Log.Dones; }
    void ProgressMessage(const QString&) override {}
    bool ProgressMessagesExists() const override { return false; }
    void ProgressMessagesClear() override {}
    // A step is added while ProgressSetTo replaces, so Position is right whichever of the two the
    // progress code uses.
    void ProgressIncrement(int Step) override { Log.Position += Step; }
    void ProgressSetTo(int Value) override { Log.Position = Value; }
    void ProgressUpdate() override {}
    TProgressLog& Log;
};

// All dialogs it creates share one log. Inits therefore adds up over the runs and tells how many
// were opened, while the other initial values belong to the latest run.
class TRecordingPresenter : public TProgressPresenter
{
public:
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TRecordingDialog>(Log); }
    TProgressLog Log;
};

} // namespace

TEST_F(MainForm, RestructuresDriveOneProgressRunAndPassTheInterruptBack)
{
    auto presenter = std::make_shared<TRecordingPresenter>();
    TProgressPresenterScope scope(presenter);
    TMapMainForm f;
    const QString caption = QStringLiteral("Restrukturalizace tabulky Obce na ver. 1.2");
    bool abort = false;
    // The first step opens the run, and the next one with the same caption only moves it. That is
    // why Inits is 1 and Position 3 after both calls.
    f.RestructProcess(abort, caption, 10, 0);
    f.RestructProcess(abort, caption, 10, 3);
    EXPECT_FALSE(abort);
    EXPECT_EQ(presenter->Log.Inits, 1);
    EXPECT_EQ(presenter->Log.Count, 10);
    EXPECT_EQ(presenter->Log.Caption, caption);
    EXPECT_EQ(presenter->Log.TerminateMsg, QStringLiteral("Chcete skutečně přerušit průběh?"));
    EXPECT_EQ(presenter->Log.Position, 3);
    // The interrupt does not reach the restructure at once. The next step still records its
    // position, 7, then hands the wish back through abort and closes the run.
    ProgressInterrupt();
    f.RestructProcess(abort, caption, 10, 7);
    EXPECT_TRUE(abort);
    EXPECT_EQ(presenter->Log.Position, 7);
    EXPECT_EQ(ProgressDepth(), 0);
    // A finished restructure (Abort set by the database layer) closes the run.
    abort = false;
    f.RestructProcess(abort, caption, 4, 2);
    EXPECT_EQ(ProgressDepth(), 1);
    // Here abort is an input: set before the call, it announces the end of the restructure. On the
    // way out the same variable carries the user's interrupt.
    abort = true;
    f.RestructProcess(abort, caption, 4, 4);
    EXPECT_EQ(ProgressDepth(), 0);
    EXPECT_EQ(presenter->Log.Inits, 2);
}

TEST_F(MainForm, ARestructureOrPackThatReachesItsLastStepClosesItsRun)
{
    auto presenter = std::make_shared<TRecordingPresenter>();
    TProgressPresenterScope scope(presenter);
    TMapMainForm f;
    bool abort = false;
    f.RestructProcess(abort, QStringLiteral("Pakuji tabulku Archive_Act"), 5, 0);
    EXPECT_EQ(ProgressDepth(), 1);
    // Step 5 of 5 is the last one, so the run closes although abort was never set. A run left open
    // would swallow the next table's progress.
    f.RestructProcess(abort, QStringLiteral("Pakuji tabulku Archive_Act"), 5, 5);
    EXPECT_FALSE(abort);
    EXPECT_EQ(ProgressDepth(), 0);
    // The next table's pack is a run of its own.
    f.RestructProcess(abort, QStringLiteral("Pakuji tabulku Archive_Db"), 2, 1);
    // This run began at step 1, not 0: a run opens with whatever step comes first, and it closes
    // at 2 of 2.
    f.RestructProcess(abort, QStringLiteral("Pakuji tabulku Archive_Db"), 2, 2);
    EXPECT_EQ(ProgressDepth(), 0);
    EXPECT_EQ(presenter->Log.Inits, 2);
}

TEST_F(MainForm, ATipShowsAfterTheIntervalWithoutInputAndGoesAtTheNextInput)
{
    auto tips = std::make_shared<TTips>();
    bool active = true;
    // Replaces the question whether the application is active, so the result does not depend on
    // the focus a test window happens to get.
    TMapMainForm::AppActive = [&] { return active; };
    TMapMainForm f;
    f.ShowAndLogin();
    // Without a tips manager nothing shows, however long nobody types.
    Clock = Clock.addSecs(100);
    // Stands for an event that is no input. It shows the form that the program still takes events,
    // without counting as something the user did.
    QEvent ping(QEvent::User);
    QCoreApplication::sendEvent(&f, &ping);
    f.ToolHintCheck();
    EXPECT_FALSE(f.ToolHintActive());

    ToolHintsMgr = tips;
    // A key press is input, so the wait for a tip starts again at the present Clock value.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&f, &key);
    // Moves the clock, lets the form see a plain event at the new time and then runs the check.
    // Without the ping the program would look as if it had stopped taking events, and no tip would
    // show.
    auto after = [&](int Seconds) {
        Clock = Clock.addSecs(Seconds);
        QCoreApplication::sendEvent(&f, &ping);
        f.ToolHintCheck();
    };
    // At exactly 15 seconds nothing shows; the interval has to be exceeded, as it is one second
    // later.
    after(15);
    EXPECT_FALSE(f.ToolHintActive());
    after(1);
    ASSERT_TRUE(f.ToolHintActive());
    EXPECT_EQ(f.ToolHint()->Heading()->text(), QStringLiteral("Rady a tipy: Geodetické - Levotočivý systém"));
    EXPECT_TRUE(f.ToolHint()->Heading()->font().bold());
    EXPECT_EQ(f.ToolHint()->Text()->text(), QStringLiteral("Souřadnicový systém JTSK je <i>levotočivý</i>."));
    EXPECT_EQ(f.ToolHint()->font().pointSize(), 10);
    // A shown tip stays and no other is drawn.
    TToolHintWindow* shown = f.ToolHint();
    // The check runs again at the same time. Both the window pointer and the draw count have to
    // stay as they were.
    after(0);
    EXPECT_EQ(f.ToolHint(), shown);
    EXPECT_EQ(tips->Drawn, 1);
    // A key pressed as the tip appears is no input; one later is.
    QCoreApplication::sendEvent(&f, &key);
    // The clock has not moved since the tip appeared, so this key press carries the same time and
    // leaves the tip alone. One second later the same key takes it away.
    f.ToolHintCheck();
    EXPECT_TRUE(f.ToolHintActive());
    Clock = Clock.addSecs(1);
    QCoreApplication::sendEvent(&f, &key);
    f.ToolHintCheck();
    EXPECT_FALSE(f.ToolHintActive());

    // Only while the program takes events, is active and the tips are on.
    after(16);
    ASSERT_TRUE(f.ToolHintActive());
    // The clock moves by two seconds with no event in between, so the program counts as not taking
    // events and the tip goes.
    Clock = Clock.addSecs(2);
    f.ToolHintCheck();
    EXPECT_FALSE(f.ToolHintActive());
    // The ping shows that events are taken again. The last key press lies 16 + 2 = 18 seconds
    // back, more than 15, so a tip appears without a new wait.
    after(0);
    EXPECT_TRUE(f.ToolHintActive());
    active = false;
    // Each condition is broken by itself, first the active application and then the tips' own
    // switch, with no time passing and no key pressed.
    after(0);
    EXPECT_FALSE(f.ToolHintActive());
    active = true;
    tips->Use = false;
    after(0);
    EXPECT_FALSE(f.ToolHintActive());
    f.CloseWithoutQuestion();
}

struct PlaceCase
{
    // Becomes part of the test's name, so it may hold only characters that gtest accepts there,
    // such as letters and digits.
    const char* Name;
    TToolHintsPlace Place;
    QPoint TopLeft;
};

// gtest finds this overload by the type of its argument and prints the short name in a failure
// instead of raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.Name; }

class ToolHintPlaces : public testing::TestWithParam<PlaceCase>
{
};

TEST_P(ToolHintPlaces, TheTipStandsWhereTheUserChose)
{
    // A main window at (100, 50), 800 x 600; a tip of 300 x 120.
    EXPECT_EQ(ToolHintPlace(GetParam().Place, QRect(100, 50, 800, 600), QSize(300, 120)), GetParam().TopLeft);
}

// The centre is 100 + (800 - 300) / 2 = 350 across and 50 + (600 - 120) / 2 = 290 down. The
// corners keep uneven distances: 25 from the left edge, 20 from the right, 60 from the top and 50
// from the bottom. At the bottom right, 580 + 300 = 880 is 20 short of 900, and 480 + 120 = 600 is
// 50 short of 650.
INSTANTIATE_TEST_SUITE_P(Places, ToolHintPlaces,
                         testing::Values(PlaceCase{"center", thpCenter, {350, 290}},
                                         PlaceCase{"topleft", thpTopLeft, {125, 110}},
                                         PlaceCase{"topright", thpTopRight, {580, 110}},
                                         PlaceCase{"bottomleft", thpBottomLeft, {125, 480}},
                                         PlaceCase{"bottomright", thpBottomRight, {580, 480}}),
                         [](const testing::TestParamInfo<PlaceCase>& Info) { return std::string(Info.param.Name); });

TEST(ToolHintTexts, TheHeadingIsThePartsBeforeTheText)
{
    // The split is at the last backslash; the earlier ones are turned into " - " within the
    // heading.
    EXPECT_EQ(ToolHintHeading(QStringLiteral("Tisk\\Transparentní barvy\\Bílá se netiskne.")),
              QStringLiteral("Tisk - Transparentní barvy"));
    EXPECT_EQ(ToolHintText(QStringLiteral("Tisk\\Transparentní barvy\\Bílá se netiskne.")),
              QStringLiteral("Bílá se netiskne."));
    EXPECT_EQ(ToolHintHeading(QStringLiteral("Tvorba a editace\\Kopírujte.")), QStringLiteral("Tvorba a editace"));
    // Without a backslash the whole tip is the text and the heading is empty.
    EXPECT_EQ(ToolHintText(QStringLiteral("Kopírujte.")), QStringLiteral("Kopírujte."));
    EXPECT_EQ(ToolHintHeading(QStringLiteral("Kopírujte.")), QString());
}

TEST_F(MainForm, TheWindowOpensMaximised)
{
    TMapMainForm f;
    f.ShowAndLogin();
    // windowState() is a set of flags, so the bit is tested rather than the whole value compared.
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(LoginRuns, 1);
    f.CloseWithoutQuestion();
}

TEST_F(MainForm, ClosingAsksOnceAndLogsOut)
{
    TMapMainForm f;
    f.ShowAndLogin();
    ASSERT_TRUE(f.LoggedIn());
    // The question is recorded and the close goes ahead, which the single logout below confirms.
    f.close();
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("Ukončit program?")});
    EXPECT_EQ(LogoutRuns, 1);
    EXPECT_FALSE(f.LoggedIn());
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(IsAppState(1));
}

namespace {

// Lets a test decide the answer to the close query. Allow starts out true, so a form that is not
// told otherwise closes.
class TRefusing : public TMapMainForm
{
public:
    bool QueryClose() override { return Allow; }
    bool Allow = true;
};

} // namespace

TEST_F(MainForm, ACloseDuringADrawingBreaksItOffAndClosesOnceItHasReturned)
{
    auto process = std::make_shared<TProcessControlMgr>();
    Map->SetProcessControl(process);
    TMapMainForm f;
    f.ShowAndLogin();
    // The close comes from the drawing's own event loop.
    process->Start(QStringLiteral("Kreslení - okno č. 1"));
    // The drawing is still under way at this point, so the close may only ask, set the abort and
    // return. The form has to stay logged in, because the drawing still uses what a logout would
    // take away.
    f.close();
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("Ukončit program?")});
    EXPECT_TRUE(process->Aborted());
    EXPECT_TRUE(f.LoggedIn());
    EXPECT_EQ(LogoutRuns, 0);
    process->Stop();
    // The postponed close needs the event loop to run, so the test waits for it instead of
    // checking right after Stop().
    EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.LoggedIn(); }, 5000));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(LogoutRuns, 1);
    // The question was asked once.
    EXPECT_EQ(Messages.Texts.size(), 1);
}

TEST_F(MainForm, ARefusingWindowStaysOpenWithoutLogout)
{
    TRefusing f;
    f.ShowAndLogin();
    f.Allow = false;
    f.close();
    EXPECT_TRUE(f.LoggedIn());
    EXPECT_EQ(LogoutRuns, 0);
    // The permission is given back before the end, so the session can be closed and the logout
    // counted.
    f.Allow = true;
    f.CloseWithoutQuestion();
    EXPECT_EQ(LogoutRuns, 1);
}

TEST_F(MainForm, ClosingWithoutQuestionAsksNothing)
{
    TMapMainForm f;
    f.ShowAndLogin();
    f.CloseWithoutQuestion();
    EXPECT_TRUE(Messages.Texts.isEmpty());
    EXPECT_EQ(LogoutRuns, 1);
}

TEST_F(MainForm, AModeThatRefusesToEndKeepsTheWindowOpenWithoutAQuestion)
{
    auto omd = std::make_shared<TChainOMD>();
    // The last entry is the active mode, so the close has to begin with omMeasureDistance and work
    // down to omZoom.
    omd->Chain = {omZoom, omMeasureDistance};
    omd->Refusing = {omZoom};
    Map->SetOMD(omd);
    TMapMainForm f;
    f.ShowAndLogin();
    // The modes are ended before the question is asked, so a refusal stops the close while nothing
    // has been shown to the user.
    f.close();
    // The top mode ended, the one below refused.
    EXPECT_EQ(omd->Asked, (QList<TOperatingModeType>{omMeasureDistance, omZoom}));
    EXPECT_TRUE(Messages.Texts.isEmpty());
    EXPECT_TRUE(f.LoggedIn());
    EXPECT_EQ(LogoutRuns, 0);
    // The measuring mode is not restored by the refused close, so only omZoom is left for the
    // second attempt.
    omd->Refusing.clear();
    f.close();
    EXPECT_TRUE(omd->Chain.isEmpty());
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("Ukončit program?")});
    EXPECT_EQ(LogoutRuns, 1);
}

TEST_F(MainForm, ARefusedCloseSoundsTheErrorBeepAndTheWheelOverTheFrameTheOkBeep)
{
    auto sound = std::make_shared<TBeeps>();
    Map->SetSound(sound);
    TRefusing f;
    f.ShowAndLogin();
    f.Allow = false;
    f.close();
    // One refused close gives one error beep; the login and the opening of the window made no
    // sound.
    EXPECT_EQ(sound->Beeps, QList<TBeepType>{btError});
    EXPECT_TRUE(f.LoggedIn());
    f.Allow = true;
    // A wheel turn that no map window took reaches the frame (Qt carries
    // only the system's own wheel events up to the parents).
    const QPointF at(f.width() / 2.0, f.height() / 2.0);
    QWheelEvent wheel(at, f.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Sent straight to the form, because an event made by the test is not passed up from a child
    // the way the system's own are.
    QCoreApplication::sendEvent(&f, &wheel);
    EXPECT_EQ(sound->Beeps, (QList<TBeepType>{btError, btOK}));
    // The beep does not consume the event: it stays unaccepted, as for a wheel turn nobody
    // handled.
    EXPECT_FALSE(wheel.isAccepted());
    f.CloseWithoutQuestion();
}

TEST_F(MainForm, AKeyReleasedInTheFrameFocusesTheActiveMapWindow)
{
    TMapMainForm f;
    auto gui = std::make_shared<TMapGUI>(&f);
    Map->SetGUI(gui);
    auto windows = std::make_shared<TOneWindow>();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Without the list or an active window nothing happens.
    QCoreApplication::sendEvent(&f, &release);
    gui->SetMapWindows(windows);
    // The list is there now but Active is still null, so the form has to check the window as well
    // as the list.
    QCoreApplication::sendEvent(&f, &release);
    windows->Active = std::make_shared<TFocusWindow>();
    QCoreApplication::sendEvent(&f, &release);
    // One call from three releases: the first two found no window to focus.
    EXPECT_EQ(windows->Active->Focused, 1);
    // Map would otherwise keep the registry alive beyond this function, while the form it points
    // to is destroyed at the end of it.
    Map->SetGUI(nullptr);
}

TEST_F(MainForm, TheStatusBarKeepsItsSettingsAndPageUnderTheWindowsSectionAndShowsTheHint)
{
    TMapMainForm f;
    f.show();
    auto cfg = TMapCfgStorage::Create();
    // With these four panels switched off, the user's panel comes right after the hint, at index
    // 1.
    cfg->WriteBoolean(QStringLiteral("Environment\\StatusBar"), QStringLiteral("Coord"), false);
    cfg->WriteBoolean(QStringLiteral("Environment\\StatusBar"), QStringLiteral("Scale"), false);
    cfg->WriteBoolean(QStringLiteral("Environment\\StatusBar"), QStringLiteral("CylRelCoord"), false);
    cfg->WriteBoolean(QStringLiteral("Environment\\StatusBar"), QStringLiteral("Rotation"), false);
    // The caller passes the section of the whole environment; the status bar adds its own part and
    // reads from "Environment\\StatusBar".
    f.LoadConfiguration(cfg, QStringLiteral("Environment"));
    QStatusTipEvent tip(QStringLiteral("Otevře mapové okno"));
    QCoreApplication::sendEvent(&f, &tip);
    // The hint, then the user.
    EXPECT_EQ(f.StatusPanel(0)->text(), QStringLiteral(" Otevře mapové okno"));
    EXPECT_EQ(f.StatusPanel(1)->toolTip(), QStringLiteral("Jméno aktivního uživatele"));
    // A fresh storage, so the values read back can only come from SaveConfiguration and not from
    // what was written above.
    auto saved = TMapCfgStorage::Create();
    f.SaveConfiguration(saved, QStringLiteral("Environment"));
    // The default given to each read is the opposite of the expected value, so an entry that was
    // not saved fails the check. Hints was never set in this test and is saved as true.
    EXPECT_FALSE(saved->ReadBoolean(QStringLiteral("Environment\\StatusBar"), QStringLiteral("Coord"), true));
    EXPECT_TRUE(saved->ReadBoolean(QStringLiteral("Environment\\StatusBar"), QStringLiteral("Hints"), false));
    auto reg = std::make_shared<TCfgRegRecorder>();
    f.RegisterConfiguration(reg, QStringLiteral("Environment"), QStringLiteral("Prostředí"));
    ASSERT_EQ(reg->GetRegFrames().size(), 1);
    EXPECT_EQ(reg->GetRegFrames()[0].Section, QStringLiteral("Environment\\StatusBar"));
    EXPECT_EQ(reg->GetRegFrames()[0].Description, QStringLiteral("Prostředí\\Stavový řádek"));
}

} // namespace mapmainformtest

namespace mapmainformtest {

// The pointer rests on the status bar while the bar is filled again and
// again, its panels coming and going: a panel laid out under the pointer
// gets an enter whose status tip asks for the bar once more. The bar ends
// showing the last fill, and the program lives.
TEST_F(MainForm, ThePointerOnTheStatusBarWhileItIsUpdatedInALoopLeavesItWhole)
{
    TMapMainForm f;
    f.resize(900, 400);
    f.show();
    // The pointer can only rest on panels that are on screen, so the loop must not begin before
    // the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QStatusBar* bar = f.statusBar();
    // Every control under the pointer has its hint.
    bar->setStatusTip(QStringLiteral("Stavový řádek"));
    for (int i = 0; i < 16; ++i)
        f.StatusPanel(i)->setStatusTip(QStringLiteral("Panel %1").arg(i));
    auto cfg = TMapCfgStorage::Create();
    const QString section = QStringLiteral("Environment\\StatusBar");
    int entered = 0;
    for (int round = 0; round < 200; ++round) {
        // Panels come and go: the coordinates, the scale and the user in turn.
        cfg->WriteBoolean(section, QStringLiteral("Coord"), round % 2 == 0);
        // The periods 2, 3 and 5 make the combination of shown panels repeat only after 30 rounds,
        // so the layout changes in many ways.
        cfg->WriteBoolean(section, QStringLiteral("Scale"), round % 3 == 0);
        cfg->WriteBoolean(section, QStringLiteral("ActiveUserName"), round % 5 != 0);
        f.LoadConfiguration(cfg, QStringLiteral("Environment"));
        // The pointer on the bar, over the panel that is about to be laid out.
        const QPoint at = bar->mapToGlobal(QPoint(10 + (round * 37) % qMax(1, bar->width() - 20), bar->height() / 2));
        // The position moves 37 pixels a round and wraps within the bar, 10 pixels off its ends.
        // On a bar 900 wide, round 23 gives 10 + 851 = 861 and round 24 gives 10 + 888 % 880 = 18.
        // The qMax keeps the divisor at 1 or more on a very narrow bar.
        QCursor::setPos(at);
        // Setting the cursor places the pointer itself; this delivers a move to the bar in
        // addition, without waiting for one from the platform.
        QTest::mouseMove(bar, bar->mapFromGlobal(at));
        f.StatusMessage(QStringLiteral("Překreslení %1").arg(round));
        QStatusTipEvent tip(QStringLiteral("Nápověda %1").arg(round));
        QCoreApplication::sendEvent(&f, &tip);
        // Lets the waiting enter and layout events run within the same round, while the pointer is
        // still on the panel.
        QCoreApplication::processEvents();
        // widgetAt() gives null when no widget of the program lies under the point, so that is
        // tested first. The count proves that the pointer really was on the panels in more than
        // half of the 200 rounds.
        if (QApplication::widgetAt(at) && bar->isAncestorOf(QApplication::widgetAt(at)))
            ++entered;
    }
    // The pointer was on the bar's panels, the bar shows the last fill.
    EXPECT_GT(entered, 100);
    // The text is the last round's message, not the hint that was sent after it.
    EXPECT_EQ(f.StatusPanel(0)->text(), QStringLiteral(" Překreslení 199"));
    EXPECT_TRUE(f.StatusPanel(0)->isVisible());
    const QList<QLabel*> shown = f.StatusBarMgr()->ShownPanels();
    // Without any shown panel the loop below would check nothing and still pass.
    ASSERT_FALSE(shown.isEmpty());
    for (QLabel* panel : shown)
        EXPECT_TRUE(panel->isVisible()) << panel->objectName().toStdString();
}

} // namespace mapmainformtest
