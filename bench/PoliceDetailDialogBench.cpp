// The police import of the detail files as a user runs it, against the
// controller alone on the same files and the plain baseline, in the same
// run. The user's path is the program itself, started offscreen in a process
// of its own on a fresh installation that the administrator set up for the
// variant whose police publish their accidents in detail files ("/setup
// zefu=true", as the journeys do), driven by the journeys' driver
// (tests/journeys/Journey.h): the login, "Nástroje → Aktivní soubor →
// Importovat → ze souborů policie ...", "CSV" chosen as the input's form,
// the four files typed into the wizard (the accidents, the pedestrians, the
// vehicles, the consequences in vehicles), and the run: the application's
// hooks as the program installs them, the archive as a fresh installation
// configures it, the progress window. Timed from the click on "Dokončit"
// until the wizard has answered it with the run's end. The controller's path
// is PoliceImportBench's detail road ("detail-controller FOLDER": a bare
// store, no hooks, a progress without a window), its baseline PoliceImportBench's
// too ("detail-raw FOLDER": the files split plainly and the rows inserted by
// prepared statements in one transaction), each in a process of its own.
//
// PoliceImportBench's detail files (PoliceImportFiles.h), 20 000 accidents
// without coordinates (POLICEBENCH_ACCIDENTS sets another count). Three
// rounds, each side's median, the dialog's path against the controller's
// (aim within 1.3×) and both against the baseline. Each side's run counts
// the accident records and the detail tables' rows in its store once it has
// ended; a side that stored another number than the files' fails the
// benchmark. "dialog FOLDER" runs the user's side once and prints "dialog
// <ms> <records> <detail rows>".
#include "BenchDialogSide.h"
#include "DialogBench.h"
#include "PoliceImportFiles.h"
#include "journeys/Journey.h"
#include "kernel/app/ProgramEntry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// One round for the test command's small run: each starts the program.
const int Rounds = BenchSize(3, 1);
const QString WizardTitle = QStringLiteral("Import ze souboru darad polic");
const QStringList FileNames = {QStringLiteral("nehody.csv"), QStringLiteral("chodci.csv"),
                               QStringLiteral("vozidla.csv"), QStringLiteral("nasledky.csv")};

int accidentCount()
{
    const int given = qEnvironmentVariableIntValue("POLICEBENCH_ACCIDENTS");
    return given > 0 ? given : BenchSize(20000, 300);
}

journey::TScript userImports(journey::TJourney& J, QString Folder, dialogbench::TDialogRun& Run)
{
    using journey::TJourney;
    auto loggedIn = dialogbench::LogInToTheMap(J);
    co_await loggedIn;

    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  QStringLiteral("ze souborů policie ...")});
    auto shown = J.Window(WizardTitle);
    QWidget* wizard = co_await shown;
    // The form first: choosing it gives the names typed so far its extension.
    J.Click(wizard, QStringLiteral("rbtCsv"));
    const QDir d(Folder);
    auto imported = TimedWizard(J, WizardTitle,
                                {{QStringLiteral("cbeSourceFileName"), d.filePath(FileNames[0])},
                                 {QStringLiteral("cbeChodci"), d.filePath(FileNames[1])},
                                 {QStringLiteral("cbeVozidla"), d.filePath(FileNames[2])},
                                 {QStringLiteral("cbeNasledky"), d.filePath(FileNames[3])}},
                                &Run.Messages, &Run.Ms);
    co_await imported;
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
    Run.Through = true;
}

// The program offscreen on a fresh installation, the import through its
// wizard; then, the program ended, what its store holds.
int runDialog(int argc, char** argv, const QString& Folder)
{
    dialogbench::TDialogRun run;
    policebench::TStoredAccidents stored{-1, -1, -1};
    if (!RunProgramSide(
            argc, argv, [&](journey::TJourney& Journey) { return userImports(Journey, Folder, run); }, run.Through,
            [&stored](journey::TJourney& J) { stored = policebench::StoredAccidents(J.File(QStringLiteral("data"))); },
            [](journey::TJourney&) { return SetUpVariant("zefu=true"); }))
        return 1;
    // An accident without coordinates is told one message each: their count,
    // the first and the last.
    std::fprintf(stderr, "the wizard's %lld messages: %s ... %s\n", static_cast<long long>(run.Messages.size()),
                 qPrintable(run.Messages.value(0)), qPrintable(run.Messages.value(run.Messages.size() - 1)));
    std::printf("dialog %.1f %lld %lld\n", run.Ms, stored.Records, stored.Details);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "dialog")
        return runDialog(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int count = accidentCount();
    QTemporaryDir work;
    const policebench::TDetailFiles files = policebench::DetailFiles(count);
    const QList<const QByteArray*> bytes = {&files.Acc, &files.Chod, &files.Voz, &files.Nasl};
    for (int i = 0; i < FileNames.size(); ++i) {
        QFile f(work.filePath(FileNames[i]));
        if (!f.open(QIODevice::WriteOnly) || f.write(*bytes[i]) != bytes[i]->size()) {
            std::fprintf(stderr, "the police file %s could not be written\n", qPrintable(FileNames[i]));
            return 1;
        }
    }

    const QString bench = QStringLiteral("PoliceImportBench");
    // Each side must store every accident and every detail line.
    const QList<long long> stored{count, files.Details};
    const QString counted = QStringLiteral("accident records and detail rows");
    const auto ms = dialogbench::RunSideRounds(
        {dialogbench::CountedSide(QStringLiteral("detail-raw"), bench, work.path(), stored, counted),
         dialogbench::CountedSide(QStringLiteral("detail-controller"), bench, work.path(), stored, counted),
         dialogbench::CountedSide(QStringLiteral("dialog"), QString(), work.path(), stored, counted)},
        Rounds);
    if (!ms)
        return 1;
    const std::vector<double>& raw = (*ms)[0];
    const std::vector<double>& controller = (*ms)[1];
    const std::vector<double>& dialog = (*ms)[2];
    const double d = Median(dialog), c = Median(controller), r = Median(raw);
    std::printf("police import of the detail files of %d accidents (%lld detail lines): through the wizard in the "
                "program %.1f ms, through the controller %.1f ms, plain split and prepared inserts %.1f ms; dialog to "
                "controller %.2f (aim 1.3), dialog to raw %.2f, controller to raw %.2f\n",
                count, files.Details, d, c, r, d / c, d / r, c / r);
    return 0;
}
