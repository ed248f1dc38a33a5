// Importing a generated shapefile into a new graphic file: 200 000 records
// in two files of the same size, polylines of 2 to 300 vertices and polygons
// with a hole, each imported through the controller (templates, hooks'
// place, numbering, one transaction), against GDAL's ogr2ogr converting the
// same two shapefiles into a GeoPackage, in the same run. Every round writes
// into new files on both sides. GRFBENCH_OBJECTS sets another record count.
// Three rounds; prints the medians and their ratio (aim within 2×). "once"
// as the argument runs one import alone (BenchGrowth.h).
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "BenchTool.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "RandomShapefile.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/exchange/shp/import/ImportShpToGrfController.h"
#include "kernel/objects/GrfObjectClasses.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <shapefil.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Rounds = 3;

int recordCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(200000, 300);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("BenchShpImport"));
    RegisterGrfObjectClasses();
    // The number lock and the levels are definitions: without their classes
    // no record could take a number.
    RegisterDefinitionClasses();
    const grfbench::TImportBenchStand stand(store.Db);
    const auto& layers = stand.Layers;

    const int count = recordCount();
    QTemporaryDir work;
    const QString lines = work.filePath(QStringLiteral("linie.shp"));
    const QString areas = work.filePath(QStringLiteral("plochy.shp"));
    std::mt19937 random(165);
    if (!grfbench::WriteRandomShapefile(lines, SHPT_ARC, count / 2, random) ||
        !grfbench::WriteRandomShapefile(areas, SHPT_POLYGON, count - count / 2, random)) {
        std::fprintf(stderr, "the shapefiles could not be written\n");
        return 1;
    }

    // Both files through the controller into the layer's active file; the
    // records written, 0 when either run did not end normally.
    const auto importBoth = [&] {
        int written = 0;
        bool completed = true;
        for (const QString& file : {lines, areas}) {
            TImportShpToGrfController controller;
            controller.SetSourceFileName(file);
            controller.SetGrfLevel(1);
            controller.SetNewIdtMethod(nimFree);
            controller.Import();
            written += controller.DestCount();
            completed = completed && controller.LastResult() == lrOK;
        }
        return completed ? written : 0;
    };
    // One import alone, for the growth benchmark.
    if (argc > 1 && QByteArray(argv[1]) == grfbench::OnceArgument) {
        layers->Grf->File = store.Open(QStringLiteral("Cil"));
        return grfbench::RunOnce(count, importBoth);
    }

    std::vector<double> imports, gdal;
    for (int round = 0; round < Rounds; ++round) {
        const QString gpkg = work.filePath(QStringLiteral("kopie%1.gpkg").arg(round));
        gdal.push_back(Millis([&] {
            return grfbench::RunTool(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("GPKG"), gpkg, lines}) &&
                   grfbench::RunTool(QStringLiteral("ogr2ogr"),
                           {QStringLiteral("-f"), QStringLiteral("GPKG"), QStringLiteral("-update"), gpkg, areas});
        }));
        layers->Grf->File = store.Open(QStringLiteral("Cil%1").arg(round));
        int written = 0;
        imports.push_back(Millis([&] { return written = importBoth(); }));
        layers->Grf->File.reset();
        if (written != count) {
            std::fprintf(stderr, "the import wrote %d of %d records\n", written, count);
            return 1;
        }
    }
    const double import = Median(imports), base = Median(gdal);
    std::printf("import of %d shapefile records (polylines of 2 to 300 vertices, polygons with a hole): %.1f ms; "
                "ogr2ogr to GeoPackage: %.1f ms; ratio %.2f (aim 2)\n",
                count, import, base, import / base);
    return 0;
}
