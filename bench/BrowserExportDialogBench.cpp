// A list window's exports to CSV and to dBase as a user runs them, against
// the exports alone over a copy of the same store, in the same run. The
// user's side is the program offscreen in a process of its own on a fresh
// installation, driven by the journeys' driver (tests/journeys/Journey.h):
// untimed, the login and an office's year of police accidents on a grid
// (tests/journeys/PoliceFiles.h) brought in through the police import's
// wizard; the list "Seznamy → Nehody → Nehody pol. prezidia ..." opened;
// then twice "Exportovat sestavu" on its tool bar, a file named in the save
// dialog (".csv", then ".dbf"), each timed from the key that accepts the
// save dialog until the export's progress window reports its end: what the
// list window reads and shows on the way, the progress window. Once the
// program has ended, its graphic store is copied for the other side.
//
// The controller's side is BrowserExportBench's "controller FOLDER": the
// same exports (BrowserToCsv, BrowserToDbf) of a record browser over the
// accident table of the copied store, alone, in a process of its own. Three
// rounds (one in the test command's small run), each export's median, the
// dialog's path against the controller's (aim within 1.3×). Each side counts
// the CSV file's rows and the dBase table's records it wrote; a side that
// wrote another number than the accidents ends the benchmark with exit code
// 1. 20 000 accidents (BROWSEREXPORTBENCH_ACCIDENTS sets another count; 300
// in the small run). "dialog FOLDER" runs the user's side once and prints
// "dialog <csv ms> <dbf ms> <csv rows> <dbf records> <columns>".
#include "BenchDialogSide.h"
#include "BenchSideProcess.h"
#include "BenchSize.h"
#include "BenchTiming.h"
#include "BenchTool.h"
#include "ExportedRows.h"
#include "DialogBench.h"
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/forms/cfg/Progress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <cstdio>
#include <memory>

namespace {

const int Rounds = BenchSize(3, 1);

int accidentCount()
{
    const int given = qEnvironmentVariableIntValue("BROWSEREXPORTBENCH_ACCIDENTS");
    return given > 0 ? given : BenchSize(20000, 300);
}

// Notes the moment the edit it watches takes the Return key that accepts
// its dialog, before the dialog acts on it.
class TReturnClock : public QObject
{
public:
    TReturnClock(QWidget* Edit, std::shared_ptr<QElapsedTimer> Clock) : QObject(Edit), FClock(std::move(Clock))
    {
        Edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Return &&
            !FClock->isValid()) {
            PerfControl("enable");
            FClock->start();
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::shared_ptr<QElapsedTimer> FClock;
};

QToolButton* toolButton(QWidget* Window, const QString& Name)
{
    for (QToolBar* bar : Window->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->objectName() == Name)
                return qobject_cast<QToolButton*>(bar->widgetForAction(a));
    return nullptr;
}

TMultiProgressDlg* shownProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// "Exportovat sestavu" of the list Browser into File, named in the save
// dialog; Ms from the Return that accepts the dialog until the run's window
// reports its end (the driver's prompt look); its report and messages into
// Seen.
journey::TScript exportList(journey::TJourney& J, QWidget* Browser, QString File, double* Ms, QStringList* Seen)
{
    using journey::TJourney;
    J.Click(toolButton(Browser, QStringLiteral("mniExports")));
    auto asked = J.Until(QStringLiteral("the save dialog"),
                         [] { return qobject_cast<TFileDialog*>(QApplication::activeModalWidget()); });
    QWidget* dialog = co_await asked;
    auto clock = std::make_shared<QElapsedTimer>();
    new TReturnClock(TJourney::Control(dialog, QStringLiteral("fileNameEdit")), clock);
    J.Type(dialog, QStringLiteral("fileNameEdit"), File);
    J.Key(TJourney::Control(dialog, QStringLiteral("fileNameEdit")), Qt::Key_Return);
    auto ended = J.UntilTrue(QStringLiteral("the export to end"), [clock, Ms, File] {
        if (!clock->isValid())
            return false;
        // Between the save dialog's close and the export's start the loop
        // may turn once more: the run has ended only once its file is there
        // and no progress runs.
        const bool done = journey::FinishedProgress() ||
                          (QFile::exists(File) && ProgressDepth() == 0 && !shownProgress() &&
                           !qobject_cast<TFileDialog*>(QApplication::activeModalWidget())) ||
                          !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
        if (done && *Ms < 0) {
            *Ms = double(clock->nsecsElapsed()) / 1e6;
            PerfControl("disable");
        }
        return done;
    }, 600000);
    ended.Prompt = true;
    co_await ended;
    // The run's report read and closed, and any message answered, as its
    // reader does.
    for (int round = 0; round < 3; ++round) {
        if (TMultiProgressDlg* p = journey::FinishedProgress()) {
            for (int i = 0; i < p->MessageCount(); ++i)
                *Seen << TJourney::Plain(QTextDocumentFragment::fromHtml(p->MessageText(i)).toPlainText());
            J.Click(p, QStringLiteral("sbtClose"));
        } else if (QWidget* m = QApplication::activeModalWidget(); m && !TJourney::MessageText(m).isEmpty()) {
            *Seen << TJourney::MessageText(m);
            J.Key(m, Qt::Key_Return);
        }
        auto settled = J.Pause(200);
        co_await settled;
    }
}

struct TUserRun
{
    double CsvMs = -1, DbfMs = -1;
    QStringList Seen;
    bool Through = false;
};

journey::TScript userExports(journey::TJourney& J, QString Folder, int Accidents, TUserRun& Run)
{
    auto loggedIn = dialogbench::LogInToTheMap(J);
    co_await loggedIn;
    journey::TImportSeen imported;
    auto import = journey::ImportPolice(J, false, journey::WriteAccidentsOnAGrid(J, QStringLiteral("rok"), Accidents),
                                        imported, false, 600000);
    co_await import;
    std::fprintf(stderr, "the import's report: %s\n", qPrintable(imported.Report.join(QStringLiteral(" | "))));

    QPointer<QWidget> guard;
    auto opened = journey::OpenPoliceList(J, guard);
    co_await opened;
    auto csv = exportList(J, guard, QDir(Folder).filePath(QStringLiteral("nehody.csv")), &Run.CsvMs, &Run.Seen);
    co_await csv;
    auto dbf = exportList(J, guard, QDir(Folder).filePath(QStringLiteral("nehody.dbf")), &Run.DbfMs, &Run.Seen);
    co_await dbf;
    J.Click(guard, QStringLiteral("CancelBtn"));
    auto gone = J.UntilTrue(QStringLiteral("the list to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await gone;
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
    Run.Through = true;
}

// Copies the folder From into To, file by file.
bool copyFolder(const QString& From, const QString& To)
{
    QDir(To).removeRecursively();
    if (!QDir().mkpath(To))
        return false;
    QDirIterator files(From, QDir::Files);
    while (files.hasNext()) {
        const QString file = files.next();
        if (!QFile::copy(file, QDir(To).filePath(QFileInfo(file).fileName())))
            return false;
    }
    return true;
}

int runDialog(int argc, char** argv, const QString& Folder)
{
    TUserRun run;
    bool copied = false;
    const QString out = QDir(Folder).filePath(QStringLiteral("dialog"));
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    if (!RunProgramSide(
            argc, argv, [&](journey::TJourney& J) { return userExports(J, out, accidentCount(), run); }, run.Through,
            [&](journey::TJourney& J) {
                copied = copyFolder(J.File(QStringLiteral("data/grf")), QDir(Folder).filePath(QStringLiteral("store")));
            }))
        return 1;
    if (!copied) {
        std::fprintf(stderr, "the program's store could not be copied\n");
        return 1;
    }
    std::fprintf(stderr, "the exports' reports: %s\n", qPrintable(run.Seen.join(QStringLiteral(" | "))));
    const QString csv = QDir(out).filePath(QStringLiteral("nehody.csv"));
    std::printf("dialog %.1f %.1f %d %d %d\n", run.CsvMs, run.DbfMs, CsvRows(csv),
                DbfRecords(QDir(out).filePath(QStringLiteral("nehody.dbf"))), CsvColumns(csv));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int accidents = accidentCount();
    qputenv("BROWSEREXPORTBENCH_ACCIDENTS", QByteArray::number(accidents));
    if (argc == 3 && QByteArray(argv[1]) == "dialog")
        return runDialog(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    std::vector<double> dialogCsv, dialogDbf, controllerCsv, controllerDbf;
    int columns = -1;
    for (int round = 0; round < Rounds; ++round) {
        const std::optional<QStringList> d = RunSideProcess(QString(), {QStringLiteral("dialog"), work.path()}, 6);
        if (!d)
            return 1;
        BenchCheck((*d)[3].toInt() == accidents && (*d)[4].toInt() == accidents,
                   "the dialog's path wrote %s CSV rows and %s dBase records, %d expected", qPrintable((*d)[3]),
                   qPrintable((*d)[4]), accidents);
        columns = (*d)[5].toInt();
        const std::optional<QStringList> c = RunSideProcess(
            QStringLiteral("BrowserExportBench"),
            {QStringLiteral("controller"), QDir(work.path()).filePath(QStringLiteral("store")), work.path()}, 6);
        if (!c)
            return 1;
        BenchCheck((*c)[3].toInt() == accidents && (*c)[4].toInt() == accidents,
                   "the controller's path wrote %s CSV rows and %s dBase records, %d expected", qPrintable((*c)[3]),
                   qPrintable((*c)[4]), accidents);
        BenchCheck((*c)[5].toInt() == columns, "the controller's path wrote %s columns, the list window %d",
                   qPrintable((*c)[5]), columns);
        dialogCsv.push_back((*d)[1].toDouble());
        dialogDbf.push_back((*d)[2].toDouble());
        controllerCsv.push_back((*c)[1].toDouble());
        controllerDbf.push_back((*c)[2].toDouble());
        BenchCheck(dialogCsv.back() > 0 && dialogDbf.back() > 0 && controllerCsv.back() > 0 &&
                       controllerDbf.back() > 0,
                   "an export was not timed");
        std::fprintf(stderr, "round %d: dialog CSV %.1f ms, dBase %.1f ms; controller CSV %.1f ms, dBase %.1f ms\n",
                     round + 1, dialogCsv.back(), dialogDbf.back(), controllerCsv.back(), controllerDbf.back());
    }
    const double dc = Median(dialogCsv), dd = Median(dialogDbf), cc = Median(controllerCsv),
                 cd = Median(controllerDbf);
    std::printf("list window's exports of %d police accidents, %d columns: to CSV through the window in the program "
                "%.1f ms, through the browser alone %.1f ms, dialog to controller %.2f (aim 1.3); to dBase %.1f ms "
                "against %.1f ms, %.2f\n",
                accidents, columns, dc, cc, dc / cc, dd, cd, dd / cd);
    return 0;
}
