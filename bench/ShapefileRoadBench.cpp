// The shapefile road in one run: a shapefile of 200 000 street lines (two to
// five points, steps of up to 60 m, at the map-window benchmark's density,
// in the national grid's east-north form) imported through the import
// controller into a new graphic file, against GDAL's ogr2ogr converting the
// same shapefile into a GeoPackage; then the imported objects exported
// through the export controller, against ogr2ogr writing "ESRI Shapefile"
// from that GeoPackage. Every round writes into new files on both sides.
// Three rounds; prints the medians and their ratios (aim: at most 2× each).
// GRFBENCH_OBJECTS sets another line count. The redraw right after such an
// import is MapWindowRedrawBench with GRFBENCH_BY_SHP_IMPORT set.
#include "BenchTiming.h"
#include "BenchTool.h"
#include "GrfBenchObjects.h"
#include "ImportBenchLayer.h"
#include "ShpBenchLines.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/exchange/shp/ExportShpController.h"
#include "kernel/exchange/shp/import/ImportShpToGrfController.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int Rounds = 3;

int lineCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(200000, 300);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("BenchShpRoad"));
    RegisterDefinitionClasses();
    RegisterGrfObjectClasses();
    TidaDBFSession::RegisterDriver();
    // Messages go to the error stream: a failed run tells why.
    const grfbench::TImportBenchStand stand(
        store.Db, [](TAniDialogType, TMsgAlign, const QString&, const QString& Text, int, bool, bool, bool&) {
            if (!Text.startsWith(QStringLiteral("Import úspěšně")) && !Text.startsWith(QStringLiteral("Export úspěšně")))
                std::fprintf(stderr, "%s\n", qPrintable(Text));
            return true;
        });
    const auto& layers = stand.Layers;

    const int count = lineCount();
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("ulice.shp"));
    if (!grfbench::WriteStreetShapefile(source, count, grfbench::StreetSide(count), 89)) {
        std::fprintf(stderr, "the shapefile could not be written\n");
        return 1;
    }

    // The import, round by round into new files on both sides.
    std::vector<double> imports, toGpkg;
    QString gpkg, imported;
    for (int round = 0; round < Rounds; ++round) {
        gpkg = work.filePath(QStringLiteral("ulice%1.gpkg").arg(round));
        toGpkg.push_back(Millis([&] {
            return grfbench::RunTool(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("GPKG"), gpkg, source});
        }));
        imported = QStringLiteral("Ulice%1").arg(round);
        layers->Grf->File = store.Open(imported);
        TImportShpToGrfController controller;
        imports.push_back(Millis([&] {
            controller.SetSourceFileName(source);
            controller.SetGrfLevel(1);
            controller.SetNewIdtMethod(nimUnique);
            controller.Import();
            return controller.DestCount();
        }));
        layers->Grf->File->Close();
        layers->Grf->File.reset();
        if (controller.LastResult() != lrOK || controller.DestCount() != count) {
            std::fprintf(stderr, "the import wrote %d of %d lines\n", controller.DestCount(), count);
            return 1;
        }
    }

    // The export of the last imported file, against GDAL from the GeoPackage.
    std::vector<double> exports, toShp;
    for (int round = 0; round < Rounds; ++round) {
        const QString g = work.filePath(QStringLiteral("gdal%1").arg(round));
        const QString e = work.filePath(QStringLiteral("export%1").arg(round));
        QDir().mkpath(g);
        QDir().mkpath(e);
        toShp.push_back(Millis([&] {
            return grfbench::RunTool(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), g, gpkg});
        }));
        bool done = false;
        exports.push_back(Millis([&] {
            TExportShpController c(store.Db, imported, QString());
            c.SetDestFileName(e + QStringLiteral("/ulice.shp"));
            c.SetClearDestFile(true);
            done = c.PerformProcessing();
            return done;
        }));
        if (!done) {
            std::fprintf(stderr, "the export did not complete\n");
            return 1;
        }
    }

    const double import = Median(imports), gdalImport = Median(toGpkg);
    const double exportMs = Median(exports), gdalExport = Median(toShp);
    std::printf("%d street lines (2 to 5 points) from one shapefile:\n", count);
    std::printf("  import through the controller %.0f ms; ogr2ogr to GeoPackage %.0f ms; ratio %.2f (aim 2)\n", import,
                gdalImport, import / gdalImport);
    std::printf("  export through the controller %.0f ms; ogr2ogr GeoPackage to ESRI Shapefile %.0f ms; ratio %.2f "
                "(aim 2)\n",
                exportMs, gdalExport, exportMs / gdalExport);
    return 0;
}
