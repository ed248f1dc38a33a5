// Importing a design file into a new graphic file: a drawing of 100 000
// elements (line strings of 2 to 300 vertices, shapes and lines of no
// length) that GDAL's ogr2ogr makes from a shapefile this benchmark writes
// through shapelib, pre-read and imported through the controller (as the
// wizard runs it), against ogr2ogr converting the same drawing into a
// GeoPackage, in the same run. Every round writes into new files on both
// sides. GRFBENCH_OBJECTS sets another element count. Three rounds; prints
// the medians and their ratio (target within 3×). Without ogr2ogr it says
// so and prints no ratio.
#include "BenchTiming.h"
#include "BenchTool.h"
#include "DgnBenchDrawing.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "kernel/base/Messages.h"
#include "kernel/exchange/dgn/import/ImportDgnToGrfController.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/GrfObjectClasses.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Rounds = 3;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty()) {
        std::printf("ogr2ogr (gdal-bin) is not installed: no drawing to import, no ratio\n");
        return 0;
    }
    grfbench::TStore store(QStringLiteral("BenchDgnImport"));
    RegisterGrfObjectClasses();
    const grfbench::TImportBenchStand stand(store.Db);
    const auto& layers = stand.Layers;

    const int count = grfbench::DgnBenchElementCount();
    QTemporaryDir work;
    const QString drawing = work.filePath(QStringLiteral("vykres.dgn"));
    std::mt19937 random(225);
    if (!grfbench::MakeDgnDrawing(work.path(), drawing, count, random)) {
        std::fprintf(stderr, "the drawing could not be made\n");
        return 1;
    }

    std::vector<double> imports, gdal;
    int written = 0;
    for (int round = 0; round < Rounds; ++round) {
        const QString gpkg = work.filePath(QStringLiteral("kopie%1.gpkg").arg(round));
        gdal.push_back(Millis([&] {
            return grfbench::RunTool(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("GPKG"), gpkg, drawing});
        }));
        layers->Grf->File = store.Open(QStringLiteral("Cil%1").arg(round));
        bool completed = false;
        imports.push_back(Millis([&] {
            completed = grfbench::ImportDgnIntoActiveFile(drawing, written);
            return written;
        }));
        layers->Grf->File.reset();
        // The lines of no length give no object.
        if (!completed || written < count * 2 / 3) {
            std::fprintf(stderr, "the import wrote %d objects of %d elements\n", written, count);
            return 1;
        }
    }
    const double import = Median(imports), base = Median(gdal);
    std::printf("pre-read and import of a drawing of %d elements (line strings of 2 to 300 vertices, shapes, lines "
                "of no length; %d objects): %.1f ms; ogr2ogr to GeoPackage: %.1f ms; ratio %.2f (target 3)\n",
                count, written, import, base, import / base);
    return 0;
}
