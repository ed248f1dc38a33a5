// Importing a generated shapefile of 100 000 points with five attribute
// fields into an empty reference file with its attribute records copied
// into the file's external table, against GDAL's ogr2ogr converting the
// same shapefile into a new SQLite file, in the same run. Every round
// writes into new files on both sides. GRFBENCH_OBJECTS sets another
// record count; REFBENCH_NODB leaves the attribute records out, which
// tells the objects' share from the records'. Three rounds; prints the
// medians and their ratio (target within 3×). The plain ogr2ogr makes no
// spatial index, which the import does; a second baseline has GDAL's
// SQLite driver make one (it makes one only in a SpatiaLite file, whose
// own tables it then writes as well): the like-for-like ratio.
#include "BenchTiming.h"
#include "BenchTool.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "RefBenchPoints.h"
#include "kernel/exchange/ShpTypes.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/layers/reference/ImportShpToRefController.h"
#include "kernel/objects/GrfObjectClasses.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <shapefil.h>

#include <cstdio>
#include <random>

namespace {

constexpr int Rounds = 3;

int recordCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(100000, 300);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("BenchRefShpImport"));
    RegisterGrfObjectClasses();
    TidaDBFSession::RegisterDriver();
    const grfbench::TImportBenchStand stand(store.Db);

    const int count = recordCount();
    QTemporaryDir work;
    const QString points = work.filePath(QStringLiteral("body.shp"));
    std::mt19937 random(277);
    if (!grfbench::WriteRefPoints(points, count, random)) {
        std::fprintf(stderr, "the shapefile could not be written\n");
        return 1;
    }

    std::vector<double> imports, gdal, gdalIndexed;
    for (int round = 0; round < Rounds; ++round) {
        const QString sqlite = work.filePath(QStringLiteral("kopie%1.sqlite").arg(round));
        gdal.push_back(Millis([&] {
            return grfbench::RunTool(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("SQLite"), sqlite, points});
        }));
        const QString indexed = work.filePath(QStringLiteral("index%1.sqlite").arg(round));
        gdalIndexed.push_back(Millis([&] {
            return grfbench::RunTool(QStringLiteral("ogr2ogr"),
                                     {QStringLiteral("-f"), QStringLiteral("SQLite"), QStringLiteral("-dsco"),
                                      QStringLiteral("SPATIALITE=YES"), QStringLiteral("-lco"),
                                      QStringLiteral("SPATIAL_INDEX=YES"), indexed, points});
        }));
        TImportShpToRefController controller;
        controller.SetSourceFileName(points);
        controller.SetDestTableName(QStringLiteral("Ref%1").arg(round));
        controller.SetGrfLevel({1, QStringLiteral("Body")});
        controller.SetImportDb(!qEnvironmentVariableIsSet("REFBENCH_NODB"));
        controller.SetCopyObjDef(false);
        imports.push_back(Millis([&] {
            controller.Import();
            return controller.DestCount();
        }));
        if (controller.LastResult() != lrOK || controller.DestCount() != count) {
            std::fprintf(stderr, "the import wrote %d of %d records\n", controller.DestCount(), count);
            return 1;
        }
    }
    const double import = Median(imports), base = Median(gdal), indexedBase = Median(gdalIndexed);
    std::printf("import of %d shapefile points with five attribute fields into a reference file and its external "
                "table: %.1f ms; ogr2ogr to SQLite: %.1f ms; ratio %.2f (target 3)\n",
                count, import, base, import / base);
    std::printf("with a spatial index on both sides: ogr2ogr to SQLite -dsco SPATIALITE=YES -lco SPATIAL_INDEX=YES: "
                "%.1f ms; ratio %.2f\n",
                indexedBase, import / indexedBase);
    return 0;
}
