// Drawing of the reference layer on a reference file of 1 000 000 lines and
// areas at 1920×1080: TLayerRef::Draw of the whole extent and of small views
// (about 2 000 objects each) against a plain loop over the same
// ReadRecordsRect of the same read handle, with the same levels, kinds,
// order, rectangle, expiry filter and spread, loading each record into one
// object per kind and drawing it with the same drawing configuration on the
// same canvas, in the same run. Three rounds; in each, the two sides of
// every view and of the whole extent run one after the other so that they
// meet the same load of the machine. Prints the median times and their
// ratios, and checks once that both sides paint the same pixels.
#include "BenchTiming.h"
#include "GrfBenchViews.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/objects/ObjectFactory.h"

#include <QApplication>
#include <QImage>

#include <array>
#include <cstdio>
#include <vector>

namespace {

using grfbench::Height;
using grfbench::ViewScale;
using grfbench::Width;

const grfbench::TDrawnViews Drawn;
const int Objects = Drawn.Objects;
constexpr int Views = grfbench::TDrawnViews::Views;

struct TBench
{
    grfbench::TDrawnStore Store{grfbench::DrawnTable, grfbench::DrawnLevels, Objects, 71};
    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    std::shared_ptr<TLayerRef> Layer = std::make_shared<TLayerRef>();
    TLayerRefCfgPtr Cfg = TLayerConfig::Create<TLayerRefCfg>();
    QImage Image{Width, Height, QImage::Format_ARGB32};
    TMapCanvasGdi::Ptr Canvas = TMapCanvasGdi::CreateFromImage(&Image);

    TBench()
    {
        Map->SetGRFCache(Cache);
        Layer->SetCfg(Cfg);
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\REF"));
        Cfg->SetScaleRange(TMapScaleRange{0, 0});
        Cfg->FileAdd(true, grfbench::DrawnTable, QString());
        Cfg->GetFileCfg(0)->SetDraw(0, true);
    }
    ~TBench()
    {
        Layer->Deactivate();
        Map->SetGRFCache(nullptr);
    }

    void View(const TMapCoordF& Centre, double Scale)
    {
        Image.fill(Qt::white);
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
    }

    double LayerDraw() { return Layer->Draw(twPaint, 0, *Canvas) == lrOK ? 1 : 0; }

    // The same read as the layer's, every record loaded into the object of
    // its kind and drawn.
    double LoopDraw(long& Rows)
    {
        const IGrfFileCfgPtr fileCfg = Cfg->GetFileCfg(0);
        const IGrfFilePtr reader = Cfg->GetFileReadCache(0);
        const IidaDataSourcePtr source = reader->GetDataSource();
        const IMapProjectionPtr projection = Canvas->Projection();
        TGrfDrawCfg drawCfg;
        Cfg->GetDrawCfg(QString(), fileCfg->GetTable(), drawCfg);
        std::array<IGrfObjectPtr, 10> objects;
        QString problem;
        const QString filter = QStringLiteral("ExpireTime > ") + DateTimeToSqlStr(Map->GetAsc()->ServerTime());
        const TReadResult result = reader->ReadRecordsRect(
            pmNone, QString(), fileCfg->GetKindSequence(stDraw, 0), fileCfg->GetLevelSequence(stDraw, 0),
            fileCfg->GetReadingOrder(), projection->BoundingRect(), filter,
            SpreadToMapUnits(fileCfg->GetSpread(), *projection), rdForward, [&](void* Row) {
                const TGrfFileRec rec = TGrfFile::RowToRec(*source, Row);
                if (rec.Idt.Kind < 1 || rec.Idt.Kind > 9)
                    return;
                IGrfObjectPtr& o = objects[rec.Idt.Kind];
                if (!o)
                    o = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(rec.Idt.Kind));
                o->LoadFromData(rec, problem);
                o->Draw(*Canvas, drawCfg, dmNormal);
                ++Rows;
            });
        return result == lrOK ? 1 : 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBench bench;
    const std::vector<TMapCoordF>& centres = Drawn.Centres;
    const TMapCoordF middle = Drawn.Middle;

    // Once: the rows the loop reads and whether both sides paint the same.
    {
        long viewRows = 0, loopRows = 0;
        bool same = true;
        for (const TMapCoordF& c : centres) {
            bench.View(c, ViewScale);
            bench.LoopDraw(viewRows);
            const QImage loopImage = bench.Image.copy();
            bench.View(c, ViewScale);
            bench.LayerDraw();
            same = same && bench.Image == loopImage;
        }
        bench.View(middle, Drawn.WholeScale);
        bench.LoopDraw(loopRows);
        const QImage loopImage = bench.Image.copy();
        bench.View(middle, Drawn.WholeScale);
        bench.LayerDraw();
        same = same && bench.Image == loopImage;
        std::printf("rows per view: %ld; whole extent: %ld; same pixels: %s\n", viewRows / Views, loopRows,
                    same ? "yes" : "NO");
    }

    constexpr int Rounds = 3;
    std::vector<double> loopView, layerView, loopAll, layerAll;
    for (int round = 0; round < Rounds; ++round) {
        long rows = 0;
        double loop = 0, layer = 0;
        for (const TMapCoordF& c : centres) {
            bench.View(c, ViewScale);
            loop += Millis([&] { return bench.LoopDraw(rows); });
            bench.View(c, ViewScale);
            layer += Millis([&] { return bench.LayerDraw(); });
        }
        loopView.push_back(loop);
        layerView.push_back(layer);
        bench.View(middle, Drawn.WholeScale);
        loopAll.push_back(Millis([&] { return bench.LoopDraw(rows); }));
        bench.View(middle, Drawn.WholeScale);
        layerAll.push_back(Millis([&] { return bench.LayerDraw(); }));
        std::printf("round %d: views %.1f / %.1f ms, whole %.1f / %.1f ms (loop / layer)\n", round + 1,
                    loopView.back(), layerView.back(), loopAll.back(), layerAll.back());
    }
    auto report = [](const char* what, const std::vector<double>& side, const std::vector<double>& base) {
        std::printf("%-34s %9.1f ms against %9.1f ms loop: %.2fx\n", what, Median(side), Median(base),
                    Median(side) / Median(base));
    };
    std::printf("%d objects, %d views at 1:%.0f, whole extent at 1:%.0f, %dx%d\n", Objects, Views, ViewScale,
                Drawn.WholeScale, Width, Height);
    report("TLayerRef.Draw, small views", layerView, loopView);
    report("TLayerRef.Draw, whole extent", layerAll, loopAll);
    return 0;
}
