#pragma once
// The street lines of the map-window benchmark (MakeStreetLine, the same
// seed gives the same lines) written as a shapefile in the national grid's
// east-north form, and imported from it through the shapefile import into a
// graphic file: the benchmarks of the road from a shapefile to the screen.
#include "GrfBenchObjects.h"
#include "ImportBenchLayer.h"
#include "kernel/base/Messages.h"
#include "kernel/exchange/ShpTypes.h"
#include "kernel/exchange/shp/import/ImportShpToGrfController.h"
#include "kernel/objects/ObjLine.h"

#include <QFile>
#include <QRandomGenerator>
#include <shapefil.h>

#include <vector>

namespace grfbench {

// Count lines of MakeStreetLine (Side, Seed) into a PolyLine shapefile.
inline bool WriteStreetShapefile(const QString& Path, int Count, double Side, quint32 Seed)
{
    const SHPHandle h = SHPCreate(QFile::encodeName(Path).constData(), SHPT_ARC);
    if (!h)
        return false;
    QRandomGenerator rnd(Seed);
    std::vector<double> x, y;
    bool ok = true;
    for (int i = 0; i < Count && ok; ++i) {
        const auto line = std::dynamic_pointer_cast<TObjLine>(MakeStreetLine(i, Side, rnd));
        x.clear();
        y.clear();
        for (const TMapCoordF& p : line->GetElements().value(0)) {
            const TShpCoord c = MapToShpCoord(p, ctJTSK);
            x.push_back(c.X);
            y.push_back(c.Y);
        }
        SHPObject* o = SHPCreateSimpleObject(SHPT_ARC, int(x.size()), x.data(), y.data(), nullptr);
        ok = SHPWriteObject(h, -1, o) >= 0;
        SHPDestroyObject(o);
    }
    SHPClose(h);
    return ok;
}

// Imports the shapefile into File on Level with the lines drawn as
// MakeStreetLine draws them (palette colour 1, one pixel); the count
// written, -1 when the import did not complete.
inline int ImportStreetShapefile(const QString& Path, const IGrfFilePtr& File, const QString& Db, uint16_t Level)
{
    const ILayerMgrPtr before = Map->GetLayers();
    const auto layers = std::make_shared<TBenchLayers>();
    layers->Grf->Db = Db;
    layers->Grf->File = File;
    Map->SetLayers(layers);
    const TProgressPresenterScope progress(std::make_shared<TQuietProgress>());
    const TMessagePresenterScope messages([](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool,
                                             bool, bool&) { return true; });
    TImportShpToGrfController controller;
    if (const auto line = std::dynamic_pointer_cast<TObjLine>(controller.GetGrfAttrObjects(sftPolyline))) {
        line->SetLineColor(TPaletteColor(1));
        line->SetLineWidth({1, muPixel});
    }
    controller.SetSourceFileName(Path);
    controller.SetGrfLevel(Level);
    controller.SetNewIdtMethod(nimUnique);
    controller.Import();
    Map->SetLayers(before);
    return controller.LastResult() == lrOK ? controller.DestCount() : -1;
}

} // namespace grfbench
