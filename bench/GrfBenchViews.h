#pragma once
// The pictures and views of the benchmarks that draw the drawn file of
// GrfBenchObjects.h: 1 920 × 1 080 pixels, small views of about 2 000
// objects each at random places of the square, and the whole square.
#include "GrfBenchObjects.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/objects/ObjectFactory.h"

#include <QRandomGenerator>

#include <array>

#include <vector>

namespace grfbench {

// The drawn file's table and its levels.
inline const QString DrawnTable = QStringLiteral("Mapa");
constexpr int DrawnLevels = 10;

constexpr int Width = 1920, Height = 1080;
// At 25.4 dpi a pixel is a millimetre of the scale: 1:3 100 gives 3.1 m per
// pixel, a view of about 6 × 3.3 km, which holds about 2 000 objects.
constexpr double ViewScale = 3100;

// The centres of Count small views, the same in every run, each at least
// 3 km inside the square of Side metres.
inline std::vector<TMapCoordF> ViewCentres(double Side, int Count)
{
    QRandomGenerator rnd(7);
    std::vector<TMapCoordF> centres;
    for (int i = 0; i < Count; ++i)
        centres.emplace_back(3000 + rnd.bounded(Side - 6000), 3000 + rnd.bounded(Side - 6000));
    return centres;
}

// The drawn file's size in this run and the views over it: the square of
// Side metres that its objects fill from 10 m, Views small views, and the
// scale that shows the whole square on the 1 080 rows with a margin, about
// its middle.
struct TDrawnViews
{
    static constexpr int Views = 20;
    const int Objects = ObjectCount();
    const double Side = SideFor(Objects);
    const double WholeScale = Side * 1000 / Height * 1.05;
    const std::vector<TMapCoordF> Centres = ViewCentres(Side, Views);
    const TMapCoordF Middle{10 + Side / 2, 10 + Side / 2};
};

// The baseline of the layer drawing benchmarks: the rows of the view that
// Reader gives through ReadRecordsRect with the file's levels, kinds, order,
// spread and Filter, each loaded into one object per kind and drawn with
// DrawCfg on Canvas; Rows counts them. False when the read failed.
inline bool DrawRecordsLoop(IGrfFile& Reader, const IGrfFileCfg& FileCfg, IMapCanvas& Canvas,
                            const TGrfDrawCfg& DrawCfg, const QString& Filter, long& Rows)
{
    const IidaDataSourcePtr source = Reader.GetDataSource();
    const IMapProjectionPtr projection = Canvas.Projection();
    std::array<IGrfObjectPtr, 10> objects;
    QString problem;
    const TReadResult result = Reader.ReadRecordsRect(
        pmNone, QString(), FileCfg.GetKindSequence(stDraw, 0), FileCfg.GetLevelSequence(stDraw, 0),
        FileCfg.GetReadingOrder(), projection->BoundingRect(), Filter,
        SpreadToMapUnits(FileCfg.GetSpread(), *projection), rdForward, [&](void* Row) {
            const TGrfFileRec rec = TGrfFile::RowToRec(*source, Row);
            if (rec.Idt.Kind < 1 || rec.Idt.Kind > 9)
                return;
            IGrfObjectPtr& o = objects[rec.Idt.Kind];
            if (!o)
                o = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(rec.Idt.Kind));
            o->LoadFromData(rec, problem);
            o->Draw(Canvas, DrawCfg, dmNormal);
            ++Rows;
        });
    return result == lrOK;
}

// Counts the records a drawing hands on (the layer reports each to the
// process control).
class TStepCounter : public IProcessControlMgr
{
public:
    long Steps = 0;
    void Increment(int32_t Step) override { Steps += Step; }
};

} // namespace grfbench
