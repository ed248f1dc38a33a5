// The police import of a single file as a user runs it, against the
// controller alone on the same file, in the same run. The user's path is the
// program itself, started offscreen in a process of its own on a fresh
// installation (the journeys' driver, tests/journeys/Journey.h): the login,
// "Nástroje → Aktivní soubor → Importovat → ze souboru z policejního
// prezidia ...", the file typed into the wizard, "importovat nehody mimo
// zpracovávané území" ticked (as the controller's run has it; the file's
// points lie inside the territory either way), and the run: the application's hooks as the
// program installs them, the archive as a fresh installation configures it,
// the progress window. Timed from the click on "Dokončit" until the wizard
// has answered it with the run's end. The controller's path is
// PoliceImportBench's ("controller FILE"): the controller over a bare store,
// no hooks, a progress without a window, the territory option set, in a
// process of its own too.
//
// The file has the 45 columns of a police export and every accident its
// point: 20 000 accidents (POLICEBENCH_ACCIDENTS sets another count). Three
// rounds, each side's median, the dialog's path against the controller's
// (aim within 1.3×). Each side's run counts the accident records and their
// points in its store once it has ended; a side that stored another number
// than the file's accidents fails the benchmark. Each side also answers the
// peak of its process's resident memory (the program's: from its start to
// its end, before the benchmark reads the store to count it); the medians
// are printed beside the times. "dialog FILE" runs the user's side once and
// prints "dialog <ms> <records> <points> <peak kB>".
#include "BenchDialogSide.h"
#include "BenchSideProcess.h"
#include "BenchSize.h"
#include "BenchTiming.h"
#include "PoliceImportFiles.h"
#include "journeys/Journey.h"
#include "support/OwnHome.h"
#include "support/ProcessMemory.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// One round for the test command's small run: each starts the program.
const int Rounds = BenchSize(3, 1);
const QString WizardTitle = QStringLiteral("Import ze souboru darad polic");

int accidentCount()
{
    const int given = qEnvironmentVariableIntValue("POLICEBENCH_ACCIDENTS");
    return given > 0 ? given : BenchSize(20000, 300);
}

// What the user's run saw.
struct TDialogRun
{
    double Ms = -1;
    QStringList Messages;
    bool Through = false;
};

journey::TScript userImports(journey::TJourney& J, QString File, TDialogRun& Run)
{
    using journey::TJourney;
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;

    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  QStringLiteral("ze souboru z policejního prezidia ...")});
    bool ticked = false;
    auto wizard = TimedWizard(J, WizardTitle, {{QStringLiteral("cbeSourceFileName"), File}}, &Run.Messages, &Run.Ms,
                              [&J, &ticked](QWidget* Wizard) {
                                  auto* territory = qobject_cast<QAbstractButton*>(
                                      TJourney::Control(Wizard, QStringLiteral("chbUzemi")));
                                  if (territory && territory->isVisible() && !territory->isChecked() && !ticked) {
                                      J.Click(territory);
                                      ticked = true;
                                  }
                              });
    co_await wizard;
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
    Run.Through = true;
}

// The program offscreen on a fresh installation, the import through its
// wizard; then, the program ended, what its store holds.
int runDialog(int argc, char** argv, const QString& File)
{
    TDialogRun run;
    policebench::TStoredAccidents stored{-1, -1};
    qint64 peak = -1;
    if (!RunProgramSide(
            argc, argv, [&](journey::TJourney& Journey) { return userImports(Journey, File, run); }, run.Through,
            [&stored, &peak](journey::TJourney& J) {
                // The count reads the whole store, which would add its pages.
                peak = karbo::test::PeakResidentKb();
                stored = policebench::StoredAccidents(J.File(QStringLiteral("data")));
            }))
        return 1;
    std::fprintf(stderr, "the wizard's messages: %s\n", qPrintable(run.Messages.join(QStringLiteral(" | "))));
    std::printf("dialog %.1f %lld %lld %lld\n", run.Ms, stored.Records, stored.Points, peak);
    return 0;
}

struct TSideRun
{
    double Ms = -1;
    double PeakMb = -1;
};

// One side run in a process of its own (Program, this benchmark when
// empty): its milliseconds and peak, none when it failed; a side that stored
// another count of records or points than Count ends the benchmark.
std::optional<TSideRun> runSide(const QString& Side, const QString& Program, const QString& File, int Count)
{
    const std::optional<QStringList> out = RunSideProcess(Program, {Side, File}, 5);
    if (!out)
        return std::nullopt;
    const long long records = (*out)[2].toLongLong(), points = (*out)[3].toLongLong();
    BenchCheck(records == Count && points == Count, "the %s path stored %lld records and %lld points of %d accidents",
               qPrintable(Side), records, points, Count);
    const double ms = (*out)[1].toDouble();
    BenchCheck(ms > 0, "the %s path was not timed", qPrintable(Side));
    return TSideRun{ms, (*out)[4].toDouble() / 1024};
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
    const QString file = work.filePath(QStringLiteral("nehody.csv"));
    {
        QFile f(file);
        const QByteArray bytes = policebench::SingleFile(count);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "the police file could not be written\n");
            return 1;
        }
    }

    std::vector<double> dialog, controller, dialogPeak, controllerPeak;
    for (int round = 0; round < Rounds; ++round) {
        const std::optional<TSideRun> c =
            runSide(QStringLiteral("controller"), QStringLiteral("PoliceImportBench"), file, count);
        const std::optional<TSideRun> d = runSide(QStringLiteral("dialog"), QString(), file, count);
        if (!c || !d)
            return 1;
        controller.push_back(c->Ms);
        dialog.push_back(d->Ms);
        controllerPeak.push_back(c->PeakMb);
        dialogPeak.push_back(d->PeakMb);
        std::fprintf(stderr, "round %d: dialog %.1f ms (peak %.0f MB), controller %.1f ms (peak %.0f MB), ratio %.2f\n",
                     round + 1, d->Ms, d->PeakMb, c->Ms, c->PeakMb, d->Ms / c->Ms);
    }
    const double d = Median(dialog), c = Median(controller);
    std::printf("police import of a single file of %d accidents (45 columns, every accident its point): through the "
                "wizard in the program %.1f ms, through the controller %.1f ms; dialog to controller %.2f (aim 1.3); "
                "peak resident memory of the program %.0f MB, of the controller's process %.0f MB\n",
                count, d, c, d / c, Median(dialogPeak), Median(controllerPeak));
    return 0;
}
