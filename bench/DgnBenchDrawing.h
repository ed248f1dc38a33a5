#pragma once
// The drawing of the design-file import benchmarks: line strings of 2 to
// 300 vertices, closed rings and lines of no length in S-JTSK metres around
// the middle of the national grid, written through shapelib and made into a
// two-dimensional DGN file (one unit of resolution to a millimetre) by
// GDAL's ogr2ogr.
#include "BenchSize.h"
#include "BenchTool.h"
#include "GrfBenchStore.h"
#include "RandomShapefile.h"
#include "kernel/exchange/dgn/import/ImportDgnToGrfController.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/reference/ImportDgnToRefController.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <random>
#include <shapefil.h>
#include <vector>

namespace grfbench {

// Line strings, closed rings and lines of no length in S-JTSK metres
// (negative east and north) around the middle of the national grid.
// Each element on a level of its own from 1 to 63 (the "Level" field, which
// GDAL's DGN writer takes the element's level from): level 0 is no level a
// drawing's elements are put on, and the import leaves it out.
// DGNBENCH_LEVEL puts every element on that level instead (the smoke test
// of a broken input).
inline bool WriteDgnBenchShapes(const QString& Path, int Count, std::mt19937& Random)
{
    bool fixed = false;
    const int given = qEnvironmentVariableIntValue("DGNBENCH_LEVEL", &fixed);
    if (!fixed && qEnvironmentVariableIsSet("DGNBENCH_LEVEL"))
        return false;
    const int level = fixed ? given : -1;
    const SHPHandle h = SHPCreate(QFile::encodeName(Path).constData(), SHPT_ARC);
    if (!h)
        return false;
    const DBFHandle d = DBFCreate(QFile::encodeName(Path).constData());
    if (!d || DBFAddField(d, "Level", FTInteger, 2, 0) != 0) {
        SHPClose(h);
        if (d)
            DBFClose(d);
        return false;
    }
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
        if (!WriteShape(h, o)) {
            DBFClose(d);
            return false;
        }
        if (!DBFWriteIntegerAttribute(d, i, 0, level >= 0 ? level : 1 + i % 63)) {
            SHPClose(h);
            DBFClose(d);
            return false;
        }
    }
    SHPClose(h);
    DBFClose(d);
    return true;
}

// The drawing Drawing of Count elements, by way of a shapefile in Folder;
// false when a step fails.
inline bool MakeDgnDrawing(const QString& Folder, const QString& Drawing, int Count, std::mt19937& Random)
{
    const QString shapes = QDir(Folder).filePath(QStringLiteral("linie.shp"));
    return WriteDgnBenchShapes(shapes, Count, Random) &&
           RunTool(QStringLiteral("ogr2ogr"),
                   {QStringLiteral("-f"), QStringLiteral("DGN"), QStringLiteral("-dsco"),
                    QStringLiteral("ORIGIN=-750000,-1050000,0"), QStringLiteral("-dsco"),
                    QStringLiteral("UOR_PER_SUB_UNIT=1"), QStringLiteral("-dsco"),
                    QStringLiteral("SUB_UNITS_PER_MASTER_UNIT=1000"), Drawing, shapes});
}

// 100 000 elements, or GRFBENCH_OBJECTS.
inline int DgnBenchElementCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? ObjectCount() : BenchSize(100000, 300);
}

// Drawing pre-read and imported into the active graphic file as the
// wizard runs it, the new objects numbered by Method (by default in order);
// true when both passes read it to its end, with the objects written in
// Written.
inline bool ImportDgnIntoActiveFile(const QString& Drawing, int& Written, TNewIdtMethod Method = nimFree)
{
    TImportDgnToGrfController controller;
    controller.LoadConfiguration(std::make_shared<TMapCfgStorage>(), QStringLiteral("DgnImportBench"));
    controller.SetSourceFileName(Drawing);
    controller.SetTestWorkingRect(false);
    controller.SetNewIdtMethod(Method);
    const bool read = controller.Preread();
    controller.Import();
    Written = controller.DestCount();
    return read && controller.LastResult() == lrOK;
}

// Drawing pre-read and imported into the new reference file Name as its
// controller's benchmarks run it (the working territory not tested, no
// external databases; Section names their settings); true when both passes
// read it to its end, with the objects written in Written.
inline bool ImportDgnIntoReferenceFile(const QString& Drawing, const QString& Name, int& Written,
                                       const QString& Section)
{
    TImportDgnToRefController controller;
    controller.LoadConfiguration(std::make_shared<TMapCfgStorage>(), Section);
    controller.SetSourceFileName(Drawing);
    controller.SetTestWorkingRect(false);
    controller.SetImportExternalDb(false);
    controller.SetDestTableName(Name);
    const bool read = controller.Preread();
    controller.Import();
    Written = controller.DestCount();
    return read && controller.LastResult() == lrOK;
}

} // namespace grfbench
