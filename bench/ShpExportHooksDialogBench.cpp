// The shapefile export of the accident network's levels as a user runs it,
// against the controller alone on as many nodes and sections, in the same
// run: the accident application's columns (its definitions, records, names
// and statistics) come with the network's node and section levels, which
// ShpExportDialogBench's file of one's own does not have. The user's side is
// the program offscreen in a process of its own on a fresh installation,
// driven by the journeys' driver (tests/journeys/Journey.h): the login, the
// network drawn by hand on the accident file's levels (HandDrawnNetwork.h),
// untimed; then "Nástroje → Aktivní soubor → Exportovat → do souboru
// shapefile ...", "Exportovat po vrstvách" as the wizard offers it, a
// folder of the run's own typed in, timed from the click on "Dokončit" until
// the wizard has answered it with the run's end: the application's hooks as
// the program installs them, the progress window.
//
// The controller's side is ShpExportHooksBench's "controller FOLDER" (the
// export by levels with the accident application's hooks alone over a bare
// store of as many sections and nodes), in a process of its own. Three
// rounds (one in the test command's small run), each side's median, the
// dialog's path against the controller's (aim within 1.3×). Each side counts
// the records of the dBase tables it wrote, and those of them that carry
// their node's or section's record; a side that wrote another number of
// either than the network's objects ends the benchmark with exit code 1. 200
// sections and 201 nodes, a count a hand draws (SHPHOOKSBENCH_SECTIONS sets
// another; 3 in the small run). "dialog FOLDER" runs the user's side once
// and prints "dialog <ms> <records> <with their data>".
#include "BenchDialogSide.h"
#include "BenchSideProcess.h"
#include "BenchSize.h"
#include "BenchTiming.h"
#include "BenchTool.h"
#include "ExportedRows.h"
#include "DialogBench.h"
#include "HandDrawnNetwork.h"
#include "journeys/Journey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const int Rounds = BenchSize(3, 1);

int runDialog(int argc, char** argv, const QString& Folder, int Sections)
{
    using journey::TJourney;
    const QString out = QDir(Folder).filePath(QStringLiteral("dialog"));
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    return dialogbench::RunDialogScript(argc, argv, [&](journey::TJourney& J, dialogbench::TDialogRun& Run) {
        return dialogbench::WizardOverDrawnNetwork(
            J, Sections,
            {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
             QStringLiteral("do souboru shapefile ...")},
            QStringLiteral("Export do souboru formátu shapefile"),
            {{QStringLiteral("cbeDestFileName"), QDir(out).filePath(QStringLiteral("sit"))}},
            [](QWidget* W) {
                // By levels, as the wizard proposes it; ticked by hand should
                // it not.
                auto* box = qobject_cast<QAbstractButton*>(TJourney::Control(W, QStringLiteral("chbExportByLevels")));
                if (box && box->isVisible() && !box->isChecked())
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            },
            [out, &Run] {
                Run.More = {DbfFilledRecordsIn(out, NetworkRecordFields())};
                return DbfRecordsIn(out);
            },
            Run);
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same count for every side, ShpExportHooksBench's too.
    const int sections = dialogbench::DrawnSections("SHPHOOKSBENCH_SECTIONS", 200, 3);
    if (argc == 3 && QByteArray(argv[1]) == "dialog")
        return runDialog(argc, argv, QString::fromLocal8Bit(argv[2]), sections);

    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString counted = QStringLiteral("records of nodes and sections, of them with their node's or section's data");
    const int objects = 2 * sections + 1;
    const auto ms = dialogbench::RunSideRounds(
        {dialogbench::CountedSide(QStringLiteral("controller"), QStringLiteral("ShpExportHooksBench"),
                                  work.filePath(QStringLiteral("controller")), {objects, objects}, counted),
         dialogbench::CountedSide(QStringLiteral("dialog"), QString(), work.path(), {objects, objects}, counted)},
        Rounds);
    if (!ms)
        return 1;
    const double c = Median((*ms)[0]), d = Median((*ms)[1]);
    std::printf("shapefile export by levels with the accident columns of %d sections and %d nodes drawn by hand: "
                "through the wizard in the program %.1f ms, through the controller %.1f ms; dialog to controller "
                "%.2f (aim 1.3)\n",
                sections, sections + 1, d, c, d / c);
    return 0;
}
