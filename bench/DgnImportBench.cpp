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
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "RandomShapes.h"
#include "kernel/base/Messages.h"
#include "kernel/exchange/dgn/import/ImportDgnToGrfController.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/GrfObjectClasses.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <shapefil.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Rounds = 3;

int elementCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : 100000;
}

// Line strings, closed rings and lines of no length in S-JTSK metres
// (negative east and north) around the middle of the national grid.
bool writeShapes(const QString& Path, int Count, std::mt19937& Random)
{
    const SHPHandle h = SHPCreate(QFile::encodeName(Path).constData(), SHPT_ARC);
    if (!h)
        return false;
    std::uniform_real_distribution<double> at(0, 60000);
    grfbench::TRandomShapes shapes;
    std::vector<double> x, y;
    for (int i = 0; i < Count; ++i) {
        const double x0 = -760000 + at(Random), y0 = -1080000 + at(Random);
        x.clear();
        y.clear();
        switch (i % 3) {
        case 0:
            shapes.LineString(x0, y0, Random, x, y);
            break;
        case 1:
            shapes.Square(x0, y0, Random, x, y);
            break;
        default:
            x = {x0, x0};
            y = {y0, y0};
            break;
        }
        SHPObject* o = SHPCreateSimpleObject(SHPT_ARC, int(x.size()), x.data(), y.data(), nullptr);
        const bool ok = SHPWriteObject(h, -1, o) >= 0;
        SHPDestroyObject(o);
        if (!ok) {
            SHPClose(h);
            return false;
        }
    }
    SHPClose(h);
    return true;
}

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

    const int count = elementCount();
    QTemporaryDir work;
    const QString shapes = work.filePath(QStringLiteral("linie.shp"));
    const QString drawing = work.filePath(QStringLiteral("vykres.dgn"));
    std::mt19937 random(225);
    if (!writeShapes(shapes, count, random) ||
        !grfbench::RunTool(QStringLiteral("ogr2ogr"),
                 {QStringLiteral("-f"), QStringLiteral("DGN"), QStringLiteral("-dsco"),
                  QStringLiteral("ORIGIN=-750000,-1050000,0"), QStringLiteral("-dsco"), QStringLiteral("UOR_PER_SUB_UNIT=1"),
                  QStringLiteral("-dsco"), QStringLiteral("SUB_UNITS_PER_MASTER_UNIT=1000"), drawing, shapes})) {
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
            TImportDgnToGrfController controller;
            controller.LoadConfiguration(std::make_shared<TMapCfgStorage>(), QStringLiteral("DgnImportBench"));
            controller.SetSourceFileName(drawing);
            controller.SetTestWorkingRect(false);
            controller.SetNewIdtMethod(nimFree);
            completed = controller.Preread();
            controller.Import();
            written = controller.DestCount();
            completed = completed && controller.LastResult() == lrOK;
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
