// The shapefile export of a graphic file of 200 000 objects (points, lines
// of two parts and areas with a hole, in turn) on 20 levels, without levels
// (three shapefiles) and by levels (sixty), against GDAL's ogr2ogr writing
// the same features into "ESRI Shapefile" files from a GeoPackage, in the
// same run. The GeoPackage is made by ogr2ogr from the export's own files,
// so both sides write the same geometries and attributes. Each side runs
// three rounds into fresh folders; the medians and the two ratios are
// printed (target within 3×). GRFBENCH_OBJECTS sets another object count.
#include "BenchTiming.h"
#include "BenchTool.h"
#include "GrfBenchStore.h"
#include "kernel/base/Messages.h"
#include "kernel/exchange/shp/ExportShpController.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <random>

namespace {

constexpr int Levels = 20;
constexpr int Rounds = 3;
const QString Table = QStringLiteral("Export");

int Objects()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? qEnvironmentVariableIntValue("GRFBENCH_OBJECTS") : BenchSize(200000, 300);
}

IGrfObjectPtr MakeObject(int I, std::mt19937& Random, double Side)
{
    std::uniform_real_distribution<double> at(0, Side), step(5, 40);
    const TMapCoordF p(700000 + at(Random), 1000000 + at(Random));
    const uint16_t level = uint16_t(1 + I % Levels);
    const int32_t number = I + 1;
    const double s = step(Random);
    switch (I % 3) {
    case 0: {
        auto o = NewMapObject<TObjPoint>();
        o->SetIdt(TGrfIdt::Make(1, level, 0, number));
        o->SetOrigin(p);
        return o;
    }
    case 1: {
        auto o = NewMapObject<TObjLine>();
        o->SetIdt(TGrfIdt::Make(2, level, 0, number));
        o->SetElements({{p, TMapCoordF(p.Y + s, p.X), TMapCoordF(p.Y + s, p.X + s)},
                        {TMapCoordF(p.Y + 2 * s, p.X), TMapCoordF(p.Y + 3 * s, p.X + s)}});
        return o;
    }
    default: {
        auto o = NewMapObject<tObjArea>();
        o->SetIdt(TGrfIdt::Make(3, level, 0, number));
        const double h = s / 4;
        o->SetElements({{p, TMapCoordF(p.Y, p.X + s), TMapCoordF(p.Y + s, p.X + s), TMapCoordF(p.Y + s, p.X)},
                        {TMapCoordF(p.Y + h, p.X + h), TMapCoordF(p.Y + 2 * h, p.X + h),
                         TMapCoordF(p.Y + 2 * h, p.X + 2 * h), TMapCoordF(p.Y + h, p.X + 2 * h)}});
        return o;
    }
    }
}

// One export of the source into Folder; false when it did not complete.
bool Export(const QString& Db, const QString& Folder, bool ByLevels)
{
    TExportShpController c(Db, Table, QString());
    c.SetDestFileName(Folder + QStringLiteral("/roads.shp"));
    c.SetExportByLevels(ByLevels);
    c.SetClearDestFile(true);
    return c.PerformProcessing();
}

int CountFiles(const QString& Folder)
{
    return int(QDir(Folder).entryList({QStringLiteral("*.shp")}, QDir::Files).size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterGrfObjectClasses();
    TidaDBFSession::RegisterDriver();
    const TMessagePresenterScope quiet{
        [](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool&) { return false; }};
    grfbench::TStore store(QStringLiteral("BenchShp"));
    const int count = Objects();
    {
        std::mt19937 random(160);
        const double side = grfbench::SideFor(count);
        const IGrfFilePtr file = store.Open(Table);
        grfbench::TStore::Fill(file, count, [&](int I) { return MakeObject(I, random, side); });
        file->Close();
    }

    QTemporaryDir work;
    int folders = 0;
    const auto fresh = [&] {
        const QString f = work.filePath(QStringLiteral("out%1").arg(++folders));
        QDir().mkpath(f);
        return f;
    };
    // The GeoPackage of the same features, made from the export's own files.
    const QString first = fresh();
    if (!Export(store.Db, first, false)) {
        std::fprintf(stderr, "the export did not complete\n");
        return 1;
    }
    const QString gpkg = work.filePath(QStringLiteral("roads.gpkg"));
    if (!grfbench::RunTool(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("GPKG"), gpkg, first}))
        return 1;

    std::vector<double> plain, byLevels, gdal;
    int plainFiles = 0, levelFiles = 0;
    for (int round = 0; round < Rounds; ++round) {
        const QString g = fresh();
        gdal.push_back(Millis([&] {
            return grfbench::RunTool(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), g, gpkg});
        }));
        const QString p = fresh();
        plain.push_back(Millis([&] { return Export(store.Db, p, false); }));
        plainFiles = CountFiles(p);
        const QString l = fresh();
        byLevels.push_back(Millis([&] { return Export(store.Db, l, true); }));
        levelFiles = CountFiles(l);
    }
    const double base = Median(gdal);
    std::printf("%d objects on %d levels (points, lines, areas):\n", count, Levels);
    std::printf("  export without levels %.0f ms (%d files), %.2fx\n", Median(plain), plainFiles,
                Median(plain) / base);
    std::printf("  export by levels %.0f ms (%d files), %.2fx\n", Median(byLevels), levelFiles,
                Median(byLevels) / base);
    std::printf("  ogr2ogr GeoPackage to ESRI Shapefile %.0f ms\n", base);
    return 0;
}
