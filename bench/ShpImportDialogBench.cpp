// The shapefile import into the active file as a user runs it, against the
// controller alone on the same shapefile, in the same run. The user's path
// is the program itself, started offscreen in a process of its own on a
// fresh installation (the journeys' driver, tests/journeys/Journey.h): the
// login, a graphic file of one's own with a level of its own, the selection
// mode, "Nástroje → Aktivní soubor → Importovat → grafiku ze souboru formátu
// Shapefile ...", the wizard with the offered parameters, and its run: the
// application's hooks the program installs, the archive as a fresh
// installation configures it, the progress window. Timed from the click on
// "Dokončit" until the wizard has answered it with the run's end. The
// controller's path is ShpImportBench's: the controller over a bare store,
// no hooks, a progress without a window, the same identifier method as the
// wizard offers, in a process of its own too. ogr2ogr converting the same
// shapefile into a GeoPackage is the baseline of both.
//
// 20 000 lines of 2 to 300 vertices (GRFBENCH_OBJECTS sets another count);
// three rounds, each side's median, the dialog's path against the
// controller's (aim within 1.3×) and both against ogr2ogr. "controller FILE
// N" and "dialog FILE N" run one side once and print "<side> <ms> <written>".
#include "BenchDialogSide.h"
#include "BenchSideProcess.h"
#include "BenchSize.h"
#include "BenchTiming.h"
#include "BenchTool.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "RandomShapefile.h"
#include "journeys/Journey.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/exchange/shp/import/ImportShpToGrfController.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/OwnHome.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <random>
#include <vector>

namespace {

// One round for the test command's small run: each starts the program.
const int Rounds = BenchSize(3, 1);
const QString WizardTitle = QStringLiteral("Import ze Shapefile do aktivního souboru");

int recordCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(20000, 300);
}

// The controller alone into a new file of the bench store.
int runController(int argc, char** argv, const QString& Shp)
{
    QApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("BenchShpDialog"));
    RegisterGrfObjectClasses();
    RegisterDefinitionClasses();
    const grfbench::TImportBenchStand stand(store.Db);
    stand.Layers->Grf->File = store.Open(QStringLiteral("Cil"));
    TImportShpToGrfController controller;
    controller.SetSourceFileName(Shp);
    controller.SetGrfLevel(1);
    int written = 0;
    const double ms = Millis([&] {
        controller.Import();
        return written = controller.LastResult() == lrOK ? controller.DestCount() : 0;
    });
    stand.Layers->Grf->File.reset();
    std::printf("controller %.1f %d\n", ms, written);
    return 0;
}

// What the user's run saw.
struct TDialogRun
{
    double Ms = -1;
    int Written = -1;
    QStringList Messages;
    bool Through = false;
};

journey::TScript userImports(journey::TJourney& J, QString Shp, TDialogRun& Run)
{
    using journey::TJourney;
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    auto created = journey::CreateGraphicFile(J, QStringLiteral("IMPORT"));
    co_await created;
    auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Linie"));
    co_await levelAdded;
    auto selecting = journey::ChooseSelectionMode(J);
    co_await selecting;

    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  QStringLiteral("grafiku ze souboru formátu Shapefile ...")});
    auto wizard = TimedWizard(J, WizardTitle, {{QStringLiteral("cbeSourceFileName"), Shp}}, &Run.Messages, &Run.Ms);
    co_await wizard;
    Run.Written = journey::ActiveObjectCount();
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
    Run.Through = true;
}

// The program offscreen on a fresh installation, the import through its wizard.
int runDialog(int argc, char** argv, const QString& Shp)
{
    TDialogRun run;
    if (!RunProgramSide(
            argc, argv, [&](journey::TJourney& Journey) { return userImports(Journey, Shp, run); }, run.Through))
        return 1;
    std::fprintf(stderr, "the wizard's messages: %s\n", qPrintable(run.Messages.join(QStringLiteral(" | "))));
    std::printf("dialog %.1f %d\n", run.Ms, run.Written);
    return 0;
}

// One side run in a process of its own: its milliseconds, none when it
// failed or wrote another count than Count.
std::optional<double> runSide(const QString& Side, const QString& Shp, int Count)
{
    const std::optional<QStringList> out = RunSideProcess(QString(), {Side, Shp}, 3);
    if (!out)
        return std::nullopt;
    const int written = (*out)[2].toInt();
    BenchCheck(written == Count, "the %s path imported %d of %d lines", qPrintable(Side), written, Count);
    const double ms = (*out)[1].toDouble();
    BenchCheck(ms > 0, "the %s path was not timed", qPrintable(Side));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "controller")
        return runController(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "dialog")
        return runDialog(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int count = recordCount();
    QTemporaryDir work;
    const QString lines = work.filePath(QStringLiteral("linie.shp"));
    std::mt19937 random(337);
    BenchCheck(grfbench::WriteRandomShapefile(lines, SHPT_ARC, count, random), "the shapefile could not be written");

    std::vector<double> dialog, controller, gdal;
    for (int round = 0; round < Rounds; ++round) {
        const QString gpkg = work.filePath(QStringLiteral("kopie%1.gpkg").arg(round));
        gdal.push_back(Millis([&] {
            return grfbench::RunTool(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("GPKG"), gpkg, lines});
        }));
        const std::optional<double> c = runSide(QStringLiteral("controller"), lines, count);
        const std::optional<double> d = runSide(QStringLiteral("dialog"), lines, count);
        if (!c || !d)
            return 1;
        controller.push_back(*c);
        dialog.push_back(*d);
        std::fprintf(stderr, "round %d: dialog %.1f ms, controller %.1f ms, ogr2ogr %.1f ms\n", round + 1, *d, *c,
                     gdal.back());
    }
    const double d = Median(dialog), c = Median(controller), g = Median(gdal);
    std::printf("shapefile import of %d lines (2 to 300 vertices) into the active file: through the wizard in the "
                "program %.1f ms, through the controller %.1f ms, ogr2ogr to GeoPackage %.1f ms; dialog to controller "
                "%.2f (aim 1.3), dialog to ogr2ogr %.2f, controller to ogr2ogr %.2f\n",
                count, d, c, g, d / c, d / g, c / g);
    return 0;
}
