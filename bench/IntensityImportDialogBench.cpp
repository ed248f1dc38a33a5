// The traffic-intensity import as a user runs it, against the controller
// alone and its baseline on the same file, in the same run. The intensities
// go to the sections of the reduced network of the active file, whose levels
// take no import: a user draws the network, as the journeys draw it
// (tests/journeys/ReducedNetworkJourney.cpp). The user's side is the program
// offscreen in a process of its own on a fresh installation, driven by the
// journeys' driver (tests/journeys/Journey.h): the login, the map zoomed in
// to 1:2 000, the selection mode, untimed: on the level "1 Uzly" each node
// drawn with "Objekt → Tvorba objektu" and its number typed into its record
// dialog, on "2 Úseky" each section drawn from node to node (the dialog finds
// its nodes; its street, start and end typed); then "Nástroje → Aktivní
// soubor → Importovat → ze souboru dopravních intenzit ...", the file and
// the columns of both directions' totals typed, timed from the click on
// "Dokončit" until the wizard has answered it with the run's end: the
// application's hooks as the program installs them, the archive as a fresh
// installation configures it, the progress window.
//
// The network is IntensityImportBench's chain of sections (section i from
// node i to node i + 1) at a size a hand can draw: 200 sections by default
// (INTENSITYBENCH_SECTIONS sets another count; 3 in the test command's small
// run). A drawn section is stored from its lower node to its higher, where
// IntensityImportBench stores every fifth the other way round; either way
// one of a section's two lines finds it at the first look and the other at
// the second. The controller's side and the baseline are
// IntensityImportBench's at the same count ("controller FILE": the import
// alone over a bare store of the network; "raw FILE": a plain split and
// SQLite's prepared updates), each in a process of its own. Three rounds
// (one in the small run), each side's median, the dialog's path against the
// controller's (aim within 1.3×) and both against the baseline. Each side
// counts, in its store once it has ended, the sections that carry the cars
// of both directions; a side that stored another number than the file's
// sections ends the benchmark with exit code 1. "dialog FOLDER" runs the
// user's side once and prints "dialog <ms> <sections>".
#include "BenchDialogSide.h"
#include "BenchRawStore.h"
#include "DialogBench.h"
#include "HandDrawnNetwork.h"
#include "IntensityBenchNetwork.h"
#include "journeys/Journey.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const int Rounds = BenchSize(3, 1);
const QString FileName = QStringLiteral("intenzity.csv");
const QString WizardTitle = QStringLiteral("Import ze souboru dopravních intenzit");

// The sections of every store under Folder that carry both directions'
// cars; -1 when a store cannot be read.
long long storedSections(const QString& Folder)
{
    long long both = 0;
    QDirIterator files(Folder, {EngineStoreFileName}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        sqlite3* s = OpenRawStore(QFileInfo(files.next()).path());
        if (!s)
            return -1;
        QList<QByteArray> tables;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(s, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%\\_Usek' ESCAPE '\\'",
                               -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                tables << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (const QByteArray& t : tables) {
            const QByteArray sql = "SELECT COUNT(*) FROM \"" + t + "\"" + IntensityBothDirectionsSql();
            if (sqlite3_prepare_v2(s, sql.constData(), -1, &st, nullptr) != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW) {
                std::fprintf(stderr, "cannot count: %s\n", sqlite3_errmsg(s));
                sqlite3_finalize(st);
                sqlite3_close(s);
                return -1;
            }
            both += sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(s);
    }
    return both;
}

journey::TScript userImports(journey::TJourney& J, QString Folder, int Sections, dialogbench::TDialogRun& Run)
{
    return dialogbench::WizardOverDrawnNetwork(
        J, Sections,
        {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
         QStringLiteral("ze souboru dopravních intenzit ...")},
        WizardTitle,
        {{QStringLiteral("cbeSourceFileName"), QDir(Folder).filePath(FileName)},
         {QStringLiteral("edtVozTam"), QStringLiteral("13")},
         {QStringLiteral("edtVozZpet"), QStringLiteral("14")}},
        {}, {}, Run);
}

int runDialog(int argc, char** argv, const QString& Folder, int Sections)
{
    dialogbench::TDialogRun run;
    long long stored = -1;
    if (!RunProgramSide(
            argc, argv, [&](journey::TJourney& J) { return userImports(J, Folder, Sections, run); }, run.Through,
            [&stored](journey::TJourney& J) { stored = storedSections(J.File(QStringLiteral("data"))); }))
        return 1;
    std::fprintf(stderr, "the wizard's messages: %s\n", qPrintable(run.Messages.join(QStringLiteral(" | "))));
    std::printf("dialog %.1f %lld\n", run.Ms, stored);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same count for every side, IntensityImportBench's too.
    const int sections = dialogbench::DrawnSections("INTENSITYBENCH_SECTIONS", 200, 3);
    if (argc == 3 && QByteArray(argv[1]) == "dialog")
        return runDialog(argc, argv, QString::fromLocal8Bit(argv[2]), sections);

    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString file = work.filePath(FileName);
    QFile f(file);
    BenchCheck(f.open(QIODevice::WriteOnly) && f.write(IntensityFileText(sections)) > 0,
               "the intensity file could not be written");
    f.close();

    const QString bench = QStringLiteral("IntensityImportBench");
    const QString counted = QStringLiteral("sections with both directions");
    const auto ms = dialogbench::RunSideRounds(
        {dialogbench::CountedSide(QStringLiteral("raw"), bench, file, {sections}, counted),
         dialogbench::CountedSide(QStringLiteral("controller"), bench, file, {sections}, counted),
         dialogbench::CountedSide(QStringLiteral("dialog"), QString(), work.path(), {sections}, counted)},
        Rounds);
    if (!ms)
        return 1;
    const double r = Median((*ms)[0]), c = Median((*ms)[1]), d = Median((*ms)[2]);
    std::printf("intensity import of %d sections drawn by hand (both directions): through the wizard in the program "
                "%.1f ms, through the controller %.1f ms, plain split and prepared updates %.1f ms; dialog to "
                "controller %.2f (aim 1.3), dialog to raw %.2f, controller to raw %.2f\n",
                sections, d, c, r, d / c, d / r, c / r);
    return 0;
}
