#pragma once
// The user journeys' driver. The program's entry runs in the test's process
// on a fresh installation of its own (data, settings, log, the
// administrator's first password from the environment), its modal dialogs
// through their real exec path, while a script acts as a person at the
// screen: it waits for what a person would see (a window by its title, a
// control by its caption or name, a message's text) and types, clicks,
// picks menu items by their captions and presses keys.
//
// A script is a coroutine (TScript). Each wait suspends it; a timer that
// polls every 10 ms resumes it once what it waits for is on screen, in
// whichever event loop the program is in at that moment (a dialog's own
// included). A prompt wait is looked at too between two turns of a loop
// that waits for events, so that the script goes on the moment the program
// has answered, before the program handles anything else. So every action is posted: it runs after the script has
// suspended, and a dialog it opens runs its loop while the script goes on.
// Every wait has a time limit; when it passes, the journey fails with what
// was on screen, and the driver ends the program by cancelling its dialogs
// and closing its window.
//
// A script names each wait before it awaits it (auto shown = Window(...);
// co_await shown;): GCC 12 destroys the temporaries of a co_await
// expression twice, which frees a text or a guarded pointer too early.
#include "kernel/controls/CrEdits.h"
#include "support/ProgramStart.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QSet>
#include <QStringList>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QComboBox;
class QMenu;
class QWidget;
class TMapMainForm;
class TMultiProgressDlg;
class TcrTreeView;
class TMapWindow;
class QProcess;
struct TMapCoordF;

namespace journey {

// A failed wait: what the script waited for and what was on screen.
struct TJourneyFailure
{
    QString Text;
};

// A journey's script, or a step of one that a script awaits.
class [[nodiscard]] TScript
{
public:
    struct promise_type
    {
        std::coroutine_handle<> Continuation;
        std::exception_ptr Error;
        TScript get_return_object() { return TScript(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct TFinal
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> H) noexcept
            {
                const std::coroutine_handle<> next = H.promise().Continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        TFinal final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
    };

    explicit TScript(std::coroutine_handle<promise_type> H) : FHandle(H) {}
    TScript(TScript&& Other) noexcept : FHandle(std::exchange(Other.FHandle, {})) {}
    TScript& operator=(TScript&&) = delete;
    ~TScript()
    {
        if (FHandle)
            FHandle.destroy();
    }

    // Awaited by another script: runs to its end, then the awaiting one goes on.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> Awaiting) noexcept
    {
        FHandle.promise().Continuation = Awaiting;
        return FHandle;
    }
    void await_resume() const
    {
        if (FHandle.promise().Error)
            std::rethrow_exception(FHandle.promise().Error);
    }

    std::coroutine_handle<promise_type> Handle() const { return FHandle; }

private:
    std::coroutine_handle<promise_type> FHandle;
};

class TJourney;

// A wait for what a person would see; co_await gives the widget it found
// (null when the wait was for a state rather than a window).
struct [[nodiscard]] TWait
{
    TJourney& Journey;
    QString What;
    // True once the wait is over; may set the widget found.
    std::function<bool(QPointer<QWidget>& Found)> Ready;
    int TimeoutMs;
    QPointer<QWidget> Found;
    // Looked at between the event loop's turns, not only at the polls.
    bool Prompt = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> H);
    QWidget* await_resume() const;
};

class TJourney
{
public:
    // How long a wait lasts before the journey fails.
    static constexpr int DefaultTimeoutMs = 30000;

    TJourney();
    ~TJourney();
    TJourney(const TJourney&) = delete;
    TJourney& operator=(const TJourney&) = delete;

    // A file of this journey's installation folder.
    QString File(const QString& Name) const { return FStart->File(Name); }

    // Runs the program's entry with Arguments after the program's name while
    // the script acts; the entry's exit code. A failed or unfinished script
    // fails the test with what was on screen.
    int Run(const std::function<TScript(TJourney&)>& Script, const QStringList& Arguments = {});

    // ---- waiting: each gives what it waited for, or fails the journey.
    // Until Ready gives a widget; What names it in a failure.
    TWait Until(const QString& What, std::function<QWidget*()> Ready, int TimeoutMs = DefaultTimeoutMs);
    // Until Ready holds.
    TWait UntilTrue(const QString& What, std::function<bool()> Ready, int TimeoutMs = DefaultTimeoutMs);
    // A shown window whose title contains Title.
    TWait Window(const QString& Title, int TimeoutMs = DefaultTimeoutMs);
    // A shown message dialog whose text contains Text.
    TWait Message(const QString& Text, int TimeoutMs = DefaultTimeoutMs);
    // Until no shown window's title contains Title.
    TWait Gone(const QString& Title, int TimeoutMs = DefaultTimeoutMs);
    // Lets the program run its queued work and timers for a while.
    TWait Pause(int Ms);

    // ---- what is on screen now
    // The main window, once it is shown and a user is logged in.
    static TMapMainForm* MainWindow();
    // The shown top-level window whose title contains Title; the modal one first.
    static QWidget* ShownWindow(const QString& Title);
    // The window in front of the others for a person's keys and clicks:
    // the modal dialog, else the main window.
    static QWidget* FrontWindow();
    // The text of a message dialog as a person reads it; empty for any other window.
    static QString MessageText(const QWidget* Window);
    // A control of Window by its caption (buttons, check boxes, labels'
    // buddies are not followed) or its object name.
    static QWidget* Control(const QWidget* Window, const QString& CaptionOrName);
    // A caption as a person reads it: no mnemonic marks, no padding.
    static QString Plain(const QString& Caption);
    // Every shown window, its title, its message and the running modes.
    static QString Screen();
    // The lines of the program's log so far.
    QStringList LogLines() const;
    // Its ERR and WRN lines: a normal path writes none.
    QStringList LogProblems() const;
    // A journey that strikes a fault expects the log's ERR or WRN lines
    // holding Text; any other such line fails the journey's run.
    void ExpectInLog(const QString& Text) { FExpectedInLog << Text; }
    // A journey that holds its log to a rule of its own (a warning the
    // screen showed as a command's answer) reads it itself.
    void ReadsItsOwnLog() { FOwnLogRule = true; }

    // ---- acting, as a person would; each runs after the script suspends.
    // Selects the text of the edit (found by Control) and types Text; an
    // empty Text deletes what the edit held.
    void Type(QWidget* Window, const QString& Edit, const QString& Text);
    // Clicks the control (found by Control) with the left mouse button.
    void Click(QWidget* Window, const QString& Control);
    void Click(QWidget* Widget);
    // Presses a key on the widget (the front window when null).
    void Key(QWidget* Widget, Qt::Key Key, Qt::KeyboardModifiers Modifiers = {});
    // Opens the main menu's menus along the caption path and chooses the
    // last item with the keyboard. Fails the journey when an item is not
    // there, is hidden or disabled.
    void ChooseMenu(const QStringList& Path);
    // The menu item at the caption path (captions as Plain gives them);
    // opening each menu on the way, as a person does, builds its items.
    static QAction* MenuItem(const QStringList& Path);
    // Every item of the main menu with its caption path: each menu is
    // opened once to build its items, and closed.
    static QList<QStringList> MenuPaths();
    // Opens the main menu's menus along the caption path and rests the
    // pointer on the last item, as a person points without choosing; the
    // menus stay open until CloseMenus. Fails the journey when an item is
    // not there.
    void PointAtMenuItem(const QStringList& Path);
    // Moves the pointer onto the middle of the widget and rests it there.
    void PointAt(QWidget* Widget);
    // Closes the open menus.
    static void CloseMenus();
    // The tool tip shown now, as a person reads it; empty when none shows.
    static QString ShownToolTip();
    // What the status bar's hint panel shows now.
    static QString StatusBarHint();
    // Chooses the item at the caption path of a window's own menu bar (a
    // dialog with menus). Fails the journey when it is missing or disabled.
    void ChooseWindowMenu(QWidget* Window, const QStringList& Path);

    // ---- the map window in front
    // The map window that is active, null when none is open.
    static TMapWindow* ActiveMapWindow();
    // The pixel of the active map window where its projection puts P.
    static QPoint MapPixel(const TMapCoordF& P);
    // Clicks the active map window at the pixel of P.
    void MapClick(const TMapCoordF& P, Qt::MouseButton Button = Qt::LeftButton,
                  Qt::KeyboardModifiers Modifiers = {});
    // Presses the left button at From, moves in steps to To and releases
    // it there, as a person drags.
    void MapDrag(const TMapCoordF& From, const TMapCoordF& To, Qt::KeyboardModifiers Modifiers = {});
    // Turns the mouse wheel over the pixel of P by Steps notches (forward
    // when positive).
    void MapWheel(const TMapCoordF& P, int Steps);

    // ---- steps
    // Answers the login dialog with the password and, when the program asks
    // for a new password, gives NewPassword; a message shown before the main
    // window is confirmed (its text goes to LoginMessages), as a person on a
    // fresh installation agrees to what the program offers, and the news
    // are read and closed (ReadNews). Ends when the main window is up with
    // a user logged in.
    TScript LogIn(QString Password, QString NewPassword = QStringLiteral("Nove-Heslo-2026"));
    // The rest of LogIn once the login dialog is answered: a demanded new
    // password given, the messages confirmed, the news read.
    TScript UntilLoggedIn(QString Password, QString NewPassword);
    // Notes the text of the news report shown (in LoginNews) and closes it.
    TScript ReadNews(QWidget* Report);
    // Until the main window is up with a user logged in, reading and
    // closing the news on the way (ReadNews).
    TScript UntilMainWindow();
    // Closes the main window by its frame and confirms the end.
    TScript CloseProgram();

    // The messages that LogIn confirmed, in order.
    QStringList LoginMessages;
    // The text of each news report that LogIn read and closed, in order.
    QStringList LoginNews;
    // The report of the news, when it is shown.
    static QWidget* NewsReport();

    // The password the journey's installation starts with.
    static const QString FirstPassword;

private:
    friend struct TWait;
    void Tick();
    // A prompt wait looked at between two turns of the event loop.
    void LookPromptly();
    void Post(std::function<void()> Action);
    // Posts Action for when the map has been drawn: the map windows take no
    // pointer while a drawing runs, and a person waits for the picture.
    void PostWhenDrawn(std::function<void()> Action, int WaitedMs = 0);
    // Opens the menus to Path's item and chooses it; a disabled item is
    // tried again for a while, as a person waits for the program.
    void ChooseMenuNow(const QStringList& Path, int Waited);
    static constexpr int cMenuRetry = 100;
    static constexpr int cMenuPatience = 5000;
    // Menu choices posted and not yet made (a disabled item waited for).
    int FMenusPending = 0;
    QStringList FExpectedInLog;
    // The texts typed into edits that hide what they hold; shorter ones
    // would stand in the log by chance.
    QSet<QString> FTypedSecrets;
    static constexpr int cSecretLength = 6;
    qsizetype FLogProblemsSeen = 0;
    QString FLogProblemsFile;
    bool FOwnLogRule = false;
    // Cancels what is open and closes the main window, after a failure.
    void Abandon();
    void Fail(const QString& Text);

    karbo::test::TempDir FDir;
    std::optional<TProgramStartScope> FStart;
    TWait* FWaiting = nullptr;
    std::coroutine_handle<> FSuspended;
    // The time a wait has looked: a gap between two looks counts up to
    // cLongestCountedGapMs, so that a stretch in which the program kept its
    // event loop to itself (a long job, a starved machine) does not use up
    // the wait, as a person waits for a busy program.
    QElapsedTimer FWaitClock;
    qint64 FWaitLookedMs = 0;
    static constexpr qint64 cLongestCountedGapMs = 1000;
    std::optional<TScript> FScript;
    bool FStarted = false;
    QStringList FFailures;
    QElapsedTimer FAbandonClock;
    QElapsedTimer FDoneClock;
    QElapsedTimer FTerminationClock;
    QElapsedTimer FAbandonStep;
    QString FLogFile;
};

// A fresh installation's first login (LogIn with the first password, then
// NewPassword), until the first map window is up.
TScript FirstLogIn(TJourney& J, QString NewPassword);
// Ends the program through "Systém → Konec", confirmed, as a person does.
TScript EndThroughTheMenu(TJourney& J);
// "Systém → Odhlášení uživatele" and the same user's login again with
// Password; ends when the main window is up again.
TScript LogOutAndIn(TJourney& J, QString Password);
// The login dialog answered as User (his name typed over the one offered),
// then as LogIn does.
TScript LogInAs(TJourney& J, QString User, QString Password, QString NewPassword);
// "Systém → Administrace ...": the dialog, once its users page lists the
// administrator; Admin gets the dialog.
TScript OpenAdministration(TJourney& J, QWidget*& Admin);
// A new user through the users page's "Přidat" of the administration Admin
// (OpenAdministration), without a password; a member of Group when one is
// named. Ends when the list holds him.
TScript AddUser(TJourney& J, QWidget* Admin, QString Login, QString Name, QString Group = {});
// The administrator's first login on a fresh installation (his password
// changed to "Spravce-Heslo-2026"), in which he adds the user NOVAK ("Jan
// Novak", a member of "Uživatelé", which gives him the object commands).
TScript AdministratorAddsNovak(TJourney& J);
// The selection mode chosen and the one object at At selected by a click
// there; ends when the selection holds one object.
TScript SelectOneAt(TJourney& J, TMapCoordF At);
// SelectOneAt, then the item Command of the menu "Objekt" chosen once it is
// offered for the object.
TScript SelectAndChoose(TJourney& J, TMapCoordF At, QString Command);

// A point drawn by hand in the active file File: a level of its own (100
// "Místní data\\Body", through AddLevelByHand) and the point kind made
// active in the display tree, the map zoomed in (1:10 000) at the centre of
// the active map window (At gets it), "Objekt → Tvorba objektu", a click
// there, "Režimy → Ukončit režim".
// Ends when the point is written.
TScript DrawPointOfOwnLevel(TJourney& J, QString File, TMapCoordF& At);
// Makes the level Level ("Number LevelName" in the group Group) of File and
// the kind Kind (1 "Bod", 2 "Linie", 3 "Plocha") active by their markers in
// the display tree. Ends when both are active.
TScript ChooseLevelAndKind(TJourney& J, QString File, QString Group, uint16_t Level, QString LevelName, int Kind);
// Draws one object of the active level and kind that asks for no record:
// "Objekt → Tvorba objektu", a click at each of Points, "Režimy → Ukončit
// režim". Ends when the active file holds one object more.
// "Režimy → Ukončit reřim" once the menu offers it (the mode has taken
// what it was given).
TScript EndModeOnceItCan(TJourney& J);
TScript DrawByHand(TJourney& J, QList<TMapCoordF> Points);
// How many objects the active graphic file holds; -1 without one.
int ActiveObjectCount();
// The active file's active level and kind, as the display tree sets them.
std::pair<int, int> ActiveLevelAndKind();
// The item of the menu "Úpravy" whose caption begins with Caption.
QAction* EditMenuItem(const QString& Caption);
// A person's click, posted to run once the script has suspended.
void PostClick(QWidget* Widget, QPoint At);
// Opens the drop-down of Window's tool bar menu Menu (its object name) as a
// person does, a click on its button, and clicks its item of that caption.
TScript ChooseToolMenu(TJourney& J, QWidget* Window, QString Menu, QString Item);

// The progress window whose run has ended and whose messages wait to be
// read (its "Zavřít" shown); none while a run goes on.
TMultiProgressDlg* EndedProgressWindow();

// ---- steps of the journeys that work in a graphic file of their own
// Creates a graphic file with the application's levels through the table
// of attached files, as a person does, and makes it active in the display
// tree.
TScript CreateGraphicFile(TJourney& J, QString Name);
// Clicks the active marker of the display tree's row at the end of Path
// (row texts from the top, each row's start), opening the rows on the way.
void ClickActivePath(QStringList Path);
// Clicks the cell in Column of the tree's row at the end of Path (row texts
// from the top, each row's start), opening the rows on the way; now.
void ClickTreePath(TcrTreeView* Tree, const QStringList& Path, int Column);
// Opens the table of attached files at MenuPath (its window's title
// contains Title), clicks the row of File and detaches it with "Tabulka →
// Odpojit", and closes the table. The file stays in its database. Ends when
// the table has closed.
TScript DetachFile(TJourney& J, QStringList MenuPath, QString Title, QString File);
// In the table of attached files Table, the row of File clicked, as a
// person picks it; ends when it is the selected one.
TScript PickTableRow(TJourney& J, QWidget* Table, QString File);
// Clicks the row of the table's list (its tree "Tree") whose first cell
// reads Text, now; false when the list has no such row.
bool ClickTableRow(QWidget* Window, const QString& Text);
// The texts of every cell of the lists and trees in Window, as a person reads them.
QStringList Cells(QWidget* Window);
// The main window's status-bar panel that names the active user, as it
// reads; empty while it is not shown.
QString StatusUser();
// The application's own levels permit no import: a file of one's own gets
// a level of its own in "Nástroje → Aktivní soubor → Grafické vrstvy ...",
// as a person adds it: "Přidat vrstvu" with Number and the last part of
// Name, inside new groups named by the parts before it ("Místní
// data\\Body"); OK. Ends when the levels dialog has closed.
TScript AddLevelByHand(TJourney& J, uint16_t Number, QString Name);
// Answers a dialog that asks for a new level ("Edi0" its number, "Edi1" its
// name): the proposed number deleted key by key, Number and Name typed, "OK".
void AnswerNewLevel(TJourney& J, QWidget* Dialog, uint16_t Number, const QString& Name);
// Chooses the selection mode, from which the imports write, and waits until
// it runs.
TScript ChooseSelectionMode(TJourney& J);
// Zooms the active map window in with the zoom mode's clicks at Centre until
// its scale is Scale or finer (a graphic file is drawn from 1 : 20 000 on).
// The zoom mode is left running.
TScript ZoomInAt(TJourney& J, TMapCoordF Centre, double Scale);
// Draws one object of the active level as a person does: "Objekt → Tvorba
// objektu", a click at each of Points, "Režimy → Ukončit režim"; then the
// record dialog (its title noted in Seen, Look given it first) gets Typed
// into its edits and is confirmed, and a question it asks is answered Yes
// (its text noted in Seen). Ends when the creation mode has ended.
TScript CreateObjectByHand(TJourney& J, QList<TMapCoordF> Points, QList<std::pair<QString, QString>> Typed,
                           QStringList& Seen, std::function<void(QWidget* Dialog)> Look = {});

// Goes through a wizard of the import and export dialogs as a person does:
// on each page the edits named in Typed (object name, text) get their text
// once they show, then "Další" or "Dokončit"; each message shown on the way
// is read (into Messages) and confirmed. Ends when the wizard has closed.
// OnPage is given the wizard on each page before its button is clicked,
// Moved is called as soon as the wizard has answered that click (another
// page, a message, a run's ended progress window, or the wizard gone).
// Answer, when given, names the button that answers a message by its text
// (a question answered "Ne"); confirmed when it names none.
TScript RunWizard(TJourney& J, QString Title, QList<std::pair<QString, QString>> Typed, QStringList* Messages,
                  std::function<void(QWidget* Wizard)> OnPage = {}, std::function<void()> Moved = {},
                  std::function<QString(const QString& Message)> Answer = {});

// On the design-file export wizard's level page: every level chosen through
// the tree's menu ("Vybrat vše") and put onto the design-file level Level
// ("Změnit vybrané vrstvy", its input answered). Ends when the input has
// closed.
TScript ExportLevelsOnto(TJourney& J, QWidget* Wizard, int Level);

// A command-line tool run to its end (GDAL's ogrinfo and the like, which
// scripts/setup.sh installs): its exit code (-1 when it did not run or did
// not end within two minutes) and what it wrote.
struct TRunResult
{
    int Code = -1;
    QString Out;
    QString Err;
};
TRunResult RunTool(const QString& Program, const QStringList& Args);

// Clicks the cell in Column of the tree's row at the end of Path (row texts
// from the top, each row's start) as a person does: the rows on the way are
// opened, and the click is made again once they have opened when the tree
// dropped it while they slid open. Ends when the row is the focused one.
TScript ClickTreeRow(TJourney& J, QPointer<TcrTreeView> Tree, QStringList Path, int Column);

// "Objekt → Editace dokumentace" for the picked objects: the link browser
// ("Dokumentace vybraných objektů", a warning before it confirmed), Look
// given it first; "Nový odkaz URL" with Url typed in; Listed gets the
// number of its documents once the link is listed. Ends when the browser
// has closed with Escape.
TScript LinkWebAddress(TJourney& J, QString Url, std::function<void(QWidget* Browser)> Look, int& Listed);

// Makes the level at the end of Path (rows under "Aplikační soubory →
// Nehody → Vrstvy", each row's start) the accident file's active level by
// its marker in the display tree. Ends when Level is the active level.
TScript MakeAccidentLevelActive(TJourney& J, QStringList Path, uint16_t Level);

// ---- the tree of graphic attributes
// The pen's width of a line as the tree of an attributes dialog shows it;
// empty while the tree shows none.
QString ShownPenWidth(TcrTreeView* Tree);
// The pen's width clicked in the tree of an attributes dialog and typed over
// with Key, as a person does; ends when the tree shows Shown.
TScript TypePenWidth(TJourney& J, QPointer<TcrTreeView> Tree, Qt::Key Key, QString Shown);

// ---- the definition editor
// "Nástroje → Aktivní soubor → Editor definic  ...": the definitions
// dialog of the active file; Defs gets it.
TScript OpenDefinitionsDialog(TJourney& J, QWidget*& Defs);
// Adds a point definition in the definitions dialog Defs
// (OpenDefinitionsDialog), as a person does: the tab
// "Bodové objekty", "Přidat definici", Number and Name typed into the
// question "Přidat novou definici?" (its edits "Edi0" and "Edi1"), OK. In the editor
// "Editace bodového objektu Name" the frame, when Frame gives its four
// widths (left, right, up, down, in metres), is typed into "Objekt →
// Rozměry ..."; each of Strokes is drawn as a line, "Objekt → Tvorba
// objektu", a click at each of its points (metres from the definition's
// origin, Y then X as TMapCoordF takes them), "Režimy → Ukončit reřim".
// OK stores it: strokes beyond the frame enlarge it (Yes), a frame larger
// than the strokes is kept as typed (No). Ends when the editor has closed
// and the dialog lists the definition.
TScript AddDefinitionInEditor(TJourney& J, QWidget* Defs, int32_t Number, QString Name,
                              QList<QList<TMapCoordF>> Strokes, QList<double> Frame = {});
// Chooses the entry Text of the list Combo as a person does: a click on
// its arrow opens the list, a click on the entry's row chooses it. Ends
// when the list shows Text.
TScript ChooseInCombo(TJourney& J, QPointer<QComboBox> Combo, QString Text);
// Deletes the definition Number (named Name) of the tab shown in the
// definitions dialog Defs as a person does: a click on its row, "Vymazat
// definice" of the menu that a right click there opens, the question
// "Smazat definici č. Number - Name?" answered Yes. Ends when the list has
// lost the row.
TScript DeleteDefinitionInDialog(TJourney& J, QWidget* Defs, int32_t Number, QString Name);

// Makes an area of influence as a person does: "Nástroje → Oblasti vlivu →
// Nová oblast", Name typed into its dialog (the proposed number kept), OK,
// a click at each corner of Outline in the area mode, "Režimy → Ukončit
// reřim" (a question on the way answered Yes). Ends when the mode has ended.
TScript CreateAreaOfInfluence(TJourney& J, QString Name, QList<TMapCoordF> Outline);

// The first half of CreateObjectByHand: draws one object of the active
// level, "Objekt → Tvorba objektu", a click at each of Points, "Režimy →
// Ukončit režim"; Dialog gets its record dialog once it is shown. With
// Notices, the messages shown before the record dialog are noted there and
// closed with Ok.
TScript DrawForRecord(TJourney& J, QList<TMapCoordF> Points, QPointer<QWidget>& Dialog,
                      QStringList* Notices = nullptr);

// ---- the RZV variant's collision places and the police protocols
// "Nastavení → Parametry programu → Přístup k databázi darad ...": the
// connection Name to the ODBC data source Dsn (the sample "poskytovatel:
// MSDASQL (uživatelské/systémové DSN)"), tried with "Test spojení" (its
// message noted in Seen), Table typed, OK; the connection becomes the
// active one. Ends when the dialog has closed.
TScript ConfigureAccidentDatabase(TJourney& J, QString Name, QString Dsn, QString Table, QStringList& Seen);
// A collision place drawn by hand at At on the active level (11 "Nehody
// RZV"): in its record dialog the case number's button lists the protocols
// of the active connection ("Seznam darad"), the current one is taken with
// OK, the dialog is confirmed and the question whether the new accident is
// the active one answered Yes. Seen gets the
// dialog's title, the list's title, the case number taken over and the
// question's text. Ends when the creation mode has ended. Notices as for
// DrawForRecord.
TScript CreateCollisionPlaceByHand(TJourney& J, TMapCoordF At, QStringList& Seen, QStringList* Notices = nullptr);

// In the RZV variant's first map window: the map zoomed in at its centre
// (At gets it), the selection mode, the level "11 Nehody RZV" made active
// and a collision place created there (CreateCollisionPlaceByHand, Seen its).
TScript PlaceCollisionPlace(TJourney& J, QStringList& Seen, TMapCoordF* At = nullptr, QStringList* Notices = nullptr);

// "Nastavení → Konfigurace ...", the page "Mapové vrstvy → Uliční síť",
// "Automatické připojení" switched on, OK: an object whose level asks for
// its street lap is then placed without the street-connection mode (on an
// installation whose street network has no data yet, with no lap). Ends
// when the dialog has closed.
TScript SwitchStreetAutoConnect(TJourney& J);
// "Nastavení → Konfigurace ...", the page at Page of its tree, the check of
// the row Caption set On or off, "OK".
TScript SwitchConfigurationCheck(TJourney& J, QStringList Page, QString Caption, bool On);

// Clicks the box of a check box or the circle of a radio button, as a
// person does where its caption stands apart or the control is wider than
// its caption; after the script suspends.
void ClickIndicator(QPointer<QAbstractButton> Button);

// A second program beside the journey's: another process of this test
// binary, told by the environment variable Variable the first one's Folder;
// it runs its one case whatever shard runs the first, and writes no report
// over that shard's.
void PrepareSecondProgram(QProcess& Process, const char* Variable, const QString& Folder);
// Starts it on its case Test, a disabled one that only the first one runs.
void StartSecondProgram(QProcess& Process, const char* Test);
// A step the second program has reached, marked in Folder for the first
// one to see with what it saw there (Text); the mark appears whole.
void MarkReached(const QString& Folder, const QString& Step, const QString& Text = QString());
bool WasReached(const QString& Folder, const QString& Step);
// Step marked reached, then the program held still where it is, inside its
// run, for two minutes: the journey that runs it kills it meanwhile.
void MarkReachedAndHold(const QString& Folder, const QString& Step);
// What it saw at Step; empty when it never got there.
QString ReachedText(const QString& Folder, const QString& Step);
// The second program's connection file, naming the data folder of the
// first one's installation Folder; false when it could not be written.
bool UseDataFolderOf(TJourney& J, const QString& Folder);
// Prepares and starts the second program on Test, and waits until it has
// reached Step (true), has ended or five minutes have passed.
bool StartSecondProgramUntil(QProcess& Process, const char* Variable, const QString& Folder, const char* Test,
                             const QString& Step);
// The same, then the second program killed (kill -9) at once; true when it
// had reached Step. What it wrote to its output goes into Output.
bool KillSecondProgramAt(const char* Variable, const QString& Folder, const char* Test, const QString& Step,
                         QByteArray& Output);

} // namespace journey
