// The steps of the journeys through a graphic file's documentation.
#include "journeys/DocumentSteps.h"

#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace documentsteps {

using journey::CreateGraphicFile;
using journey::TJourney;
using journey::TScript;

// The parameters of these coroutines are chosen for suspension: Name is copied into the
// coroutine's frame and outlives the caller's temporary, while J is held by reference and has to
// live until the script ends.
TScript LogInWithFileOfHisOwn(TJourney& J, QString Name)
{
    // The notice is confirmed before the login is started, so the steps depend on this order.
    auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
    QWidget* notice = co_await noticeShown;
    J.Click(notice, QStringLiteral("Ok"));
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapWindowUp =
        J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    auto file = CreateGraphicFile(J, Name);
    co_await file;
}

// Browser is written only by the last line, so the caller's variable must outlive the script and
// holds nothing new until the script has been awaited to its end.
TScript OpenDocumentation(TJourney& J, QWidget*& Browser)
{
    J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Dokumentace ...")});
    // A store whose editing the server refuses says so first.
    auto browserOrWarning = J.Until(QStringLiteral("the document site browser"), [] {
        // Whichever comes up first ends the wait: the browser's own window, or a modal message
        // with the refusal. Any other modal window yields null.
        if (QWidget* w = TJourney::ShownWindow(QStringLiteral("úložiště dokumentace")))
            return w;
        QWidget* modal = QApplication::activeModalWidget();
        return modal && TJourney::MessageText(modal).contains(QStringLiteral("Dokumenty nelze editovat")) ? modal
                                                                                                       : nullptr;
    });
    QWidget* shown = co_await browserOrWarning;
    // The title tells which of the two was found. After the refusal is confirmed with Return, a
    // second wait fetches the browser itself, so Browser never receives the message box.
    if (!shown->windowTitle().contains(QStringLiteral("úložiště dokumentace"))) {
        J.Key(shown, Qt::Key_Return);
        auto browserShown = J.Window(QStringLiteral("úložiště dokumentace"));
        shown = co_await browserShown;
    }
    Browser = shown;
}

TScript OpenFileDocumentation(TJourney& J, QWidget*& Browser)
{
    auto loggedIn = LogInWithFileOfHisOwn(J, QStringLiteral("SILNICE"));
    co_await loggedIn;
    auto opened = OpenDocumentation(J, Browser);
    co_await opened;
}

// Unlike OpenFileDocumentation, this waits for no password notice and creates no graphic file, so
// one has to be there from an earlier login.
TScript LogInAndOpenDocumentation(TJourney& J, QString Password, QWidget*& Browser)
{
    auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), Password, QString());
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    auto opened = OpenDocumentation(J, Browser);
    co_await opened;
}

TScript StartImport(TJourney& J, TBrwDocumentSite* Site, QString Folder, int Type)
{
    // The trigger is queued for the event loop. Called directly, it would return only after the
    // action's slot, and a dialog run modally there would hold up the wait below.
    QTimer::singleShot(0, Site->mniDocumentsImport, &QAction::trigger);
    auto importShown = J.Window(QStringLiteral("Dávkové připojení dokumentů"));
    QWidget* import = co_await importShown;
    J.Type(import, QStringLiteral("dreInput"), Folder);
    // Type counts the list's rows from 0 and must be one of them. Checks already set on other rows
    // stay as they are.
    if (auto* types = import->findChild<QListWidget*>(QStringLiteral("lstTypDoc")))
        types->item(Type)->setCheckState(Qt::Checked);
    J.Click(import, QStringLiteral("btnAdd"));
}

TScript ReadEndedProgress(TJourney& J, QString What, QStringList& Lines)
{
    auto ended = J.UntilTrue(What, [] { return journey::EndedProgressWindow() != nullptr; });
    co_await ended;
    // The wait reports only that the window exists, so it is fetched again here. Its lines are
    // read before the click that closes it, and are appended to whatever Lines already holds.
    if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
        for (int i = 0; i < progress->MessageCount(); ++i)
            Lines << progress->MessageText(i);
        J.Click(progress->sbtClose);
    }
}

TScript ImportFolder(TJourney& J, TBrwDocumentSite* Site, QString Folder, int Type, QStringList& Summary)
{
    auto started = StartImport(J, Site, Folder, Type);
    co_await started;
    auto read = ReadEndedProgress(J, QStringLiteral("the import's summary"), Summary);
    co_await read;
    // The import dialog is awaited only after the progress window has been closed.
    auto importGone = J.Gone(QStringLiteral("Dávkové připojení dokumentů"));
    co_await importGone;
}

TScript ImportPhotograph(TJourney& J, TBrwDocumentSite* Site, QString Folder, QStringList& Summary)
{
    // Row 1 is the photographs, as row 0 is the unsupported type.
    auto importedFolder = ImportFolder(J, Site, Folder, 1, Summary);
    co_await importedFolder;
    // The count must be exactly 1, so the grid has to be empty beforehand: with one document
    // already listed, the import would make it 2 and the wait would not be met.
    auto listed = J.UntilTrue(QStringLiteral("the photograph in the grid"), [Site] {
        return Site->BrowseFile() && Site->BrowseFile()->GetRecordCount() == 1;
    });
    co_await listed;
}

TScript RunCrossTest(TJourney& J, TBrwDocumentSite* Site, QStringList Tests, QStringList& Offered,
                     QStringList& Lines)
{
    QTimer::singleShot(0, Site->mniCrossTest, &QAction::trigger);
    auto crossShown = J.Window(QStringLiteral("Křížový test dokumentace"));
    QWidget* cross = co_await crossShown;
    if (auto* pages = cross->findChild<QTabWidget*>(QStringLiteral("Pages")))
        pages->setCurrentIndex(1);
    // A name without a check box is skipped, not failed: for Tests A and B with only B in the
    // dialog, Offered gets B alone.
    for (const QString& name : Tests)
        if (auto* box = cross->findChild<QCheckBox*>(name)) {
            box->setChecked(true);
            Offered << name;
        }
    // The button is looked up anew at each check, and clicked only once enabled.
    auto testReady = J.UntilTrue(QStringLiteral("the test button enabled"), [cross] {
        QWidget* test = TJourney::Control(cross, QStringLiteral("TestBtn"));
        return test && test->isEnabled();
    });
    co_await testReady;
    J.Click(cross, QStringLiteral("TestBtn"));
    auto read = ReadEndedProgress(J, QStringLiteral("the integrity test's summary"), Lines);
    co_await read;
    J.Click(cross, QStringLiteral("CloseBtn"));
    auto crossGone = J.Gone(QStringLiteral("Křížový test dokumentace"));
    co_await crossGone;
}

// Returns before the click happens, so a caller has to wait for its effect. The tree is the
// timer's context object: if it is destroyed first, the click is dropped.
void ClickRow(TBrwDocumentSite* Site, int Index)
{
    QTimer::singleShot(0, Site->IdaBrowser, [tree = Site->IdaBrowser, Index] {
        PVirtualNode row = tree->GetFirst();
        // Index 2 takes two steps from the first row and lands on the third. A grid with too few
        // rows ends in null and nothing is clicked.
        for (int i = 0; row && i < Index; ++i)
            row = tree->GetNext(row);
        if (!row)
            return;
        // Scrolling comes first, because the rectangle taken next must lie within the viewport for
        // the click to hit the row.
        tree->ScrollIntoView(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->GetDisplayRect(row, 0).center());
    });
}

TScript CloseBrowserAndProgram(TJourney& J, QWidget* Browser, bool& Closed)
{
    // The guard turns null if the browser is deleted on closing, so the wait below accepts both a
    // hidden and a destroyed window without touching a dead pointer.
    QPointer<QWidget> guard(Browser);
    J.Key(Browser, Qt::Key_Escape);
    auto gone = J.UntilTrue(QStringLiteral("the browser to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await gone;
    // Set before the program is asked to end, so a caller can tell a browser that stayed open from
    // a program that did not finish.
    Closed = true;

    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
    auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
    QWidget* question = co_await questionShown;
    J.Click(question, QStringLiteral("Ano"));
    auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
    co_await ended;
}

} // namespace documentsteps
