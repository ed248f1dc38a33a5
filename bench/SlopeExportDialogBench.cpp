// The section slope export as a user runs it, against the controller alone
// on as many sections, in the same run. The export needs a reduced network
// and the slope table made from contour lines. The user's side is the
// program offscreen in a process of its own on a fresh installation, driven
// by the journeys' driver (tests/journeys/Journey.h), set up by the
// administrator for the slope export ("/setup export=slope", whose menus
// have the export and the profile builder); untimed: the slope table of the
// network's street laps written into the installation's graphic store
// before the first start, by a process of this benchmark ("slopes FOLDER"),
// as the profile builder leaves it from contour lines (SlopeRows.h, the
// same rows as the controller's side); the login, the network drawn by hand
// (HandDrawnNetwork.h); then "Nástroje → Aktivní soubor → Exportovat →
// export sítě QXU s daty sklonu ...", every section, a dBase file of a
// folder of the run's own typed in, timed from the click on "Dokončit" until
// the wizard has answered it with the run's end: the application's hooks as
// the program installs them, the progress window.
//
// The controller's side is SlopeExportBench's "controller FILE" (the export
// alone over a bare store of as many sections and slope rows), in a process
// of its own. Three rounds (one in the test command's small run), each
// side's median, the dialog's path against the controller's (aim within
// 1.3×). Each side counts the records of the dBase table it wrote; a side
// that wrote another number than the sections ends the benchmark with exit
// code 1. 200 sections, a count a hand draws (SLOPEBENCH_SECTIONS sets
// another; 3 in the small run). "dialog FOLDER" runs the user's side once
// and prints "dialog <ms> <records>".
#include "BenchDialogSide.h"
#include "BenchDatabase.h"
#include "BenchSideProcess.h"
#include "BenchSize.h"
#include "BenchTiming.h"
#include "BenchTool.h"
#include "ExportedRows.h"
#include "DialogBench.h"
#include "HandDrawnNetwork.h"
#include "SlopeRows.h"
#include "journeys/Journey.h"
#include "kernel/display/MapInterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

const int Rounds = BenchSize(3, 1);
const QString WizardTitle = QStringLiteral("Export sítě QXU s daty sklonu");
const QString DialogFile = QStringLiteral("sklon-dialog.dbf");

// The slope rows of the hand-drawn network's street laps (section s from
// node s to s + 1) into the graphic store in Folder; their count, -1 when
// they could not be written.
int writeSlopes(const QString& Folder, int Sections)
{
    const QString session = QStringLiteral("Slopes"), db = QStringLiteral("grf");
    const auto ida = NewBenchDatabase(session, db, Folder);
    if (!ida)
        return -1;
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    TIdaError e;
    IStnContourLineFilePtr slopes =
        TStnContourLineFile::Open(session, db, e, {ooCanCreate}, QString(), 0, StnContourLineTableName);
    if (!slopes) {
        std::fprintf(stderr, "slope table: %s\n", qPrintable(IdaErrorToStr(e)));
        return -1;
    }
    const bool written = WriteSlopeRows(slopes, Sections, [](int i) { return TStreetLap{i + 1, i + 2}; });
    slopes.reset();
    Map.reset();
    return written ? Sections : -1;
}

journey::TScript userExports(journey::TJourney& J, QString Folder, int Sections, dialogbench::TDialogRun& Run)
{
    using journey::TJourney;
    const QString file = QDir(Folder).filePath(DialogFile);
    return dialogbench::WizardOverDrawnNetwork(
        J, Sections,
        {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
         QStringLiteral("export sítě QXU s daty sklonu ...")},
        WizardTitle, {{QStringLiteral("cbeDestFileName"), file}},
        [&J](QWidget* W) {
            auto* all = qobject_cast<QAbstractButton*>(TJourney::Control(W, QStringLiteral("rbtAllObjects")));
            if (all && all->isVisible() && !all->isChecked())
                J.Click(W, QStringLiteral("rbtAllObjects"));
        },
        [file] { return DbfRecords(file); }, Run);
}

// The installation set up for the slope export and given its slope table,
// before anyone logs in.
bool setUp(journey::TJourney& J, int Sections)
{
    if (!SetUpVariant("export=slope"))
        return false;
    const std::optional<QStringList> out = RunSideProcess(
        QString(), {QStringLiteral("slopes"), J.File(QStringLiteral("data/grf"))}, 2);
    return out && (*out)[1].toInt() == Sections;
}

int runDialog(int argc, char** argv, const QString& Folder, int Sections)
{
    return dialogbench::RunDialogScript(
        argc, argv,
        [&](journey::TJourney& J, dialogbench::TDialogRun& Run) { return userExports(J, Folder, Sections, Run); },
        [Sections](journey::TJourney& J) { return setUp(J, Sections); });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same count for every side, SlopeExportBench's too.
    const int sections = dialogbench::DrawnSections("SLOPEBENCH_SECTIONS", 200, 3);
    if (argc == 3 && QByteArray(argv[1]) == "dialog")
        return runDialog(argc, argv, QString::fromLocal8Bit(argv[2]), sections);
    if (argc == 3 && QByteArray(argv[1]) == "slopes") {
        QCoreApplication app(argc, argv);
        std::printf("slopes %d\n", writeSlopes(QString::fromLocal8Bit(argv[2]), sections));
        return 0;
    }

    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString counted = QStringLiteral("records");
    const auto ms = dialogbench::RunSideRounds(
        {dialogbench::CountedSide(QStringLiteral("controller"), QStringLiteral("SlopeExportBench"),
                                  work.filePath(QStringLiteral("sklon.dbf")), {sections}, counted),
         dialogbench::CountedSide(QStringLiteral("dialog"), QString(), work.path(), {sections}, counted)},
        Rounds, [&](int) { return QFile::remove(work.filePath(DialogFile)) || !QFile::exists(work.filePath(DialogFile)); });
    if (!ms)
        return 1;
    const double c = Median((*ms)[0]), d = Median((*ms)[1]);
    std::printf("section slope export of %d sections drawn by hand to dBase: through the wizard in the program "
                "%.1f ms, through the controller %.1f ms; dialog to controller %.2f (aim 1.3)\n",
                sections, d, c, d / c);
    return 0;
}
