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
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/reference/LayerRef.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

// The drawn file and the views over it, shared with the graphic-file
// layer's benchmark.
const grfbench::TDrawnViews Drawn;

struct TBench
{
    grfbench::TDrawnStore Store{grfbench::DrawnTable, grfbench::DrawnLevels, Drawn.Objects, 71};
    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    std::shared_ptr<TLayerRef> Layer = std::make_shared<TLayerRef>();
    TLayerRefCfgPtr Cfg = TLayerConfig::Create<TLayerRefCfg>();
    QImage Image{grfbench::Width, grfbench::Height, QImage::Format_ARGB32};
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
        TGrfDrawCfg drawCfg;
        Cfg->GetDrawCfg(QString(), fileCfg->GetTable(), drawCfg);
        const QString filter = QStringLiteral("ExpireTime > ") + DateTimeToSqlStr(Map->GetAsc()->ServerTime());
        return grfbench::DrawReadRows(*Cfg->GetFileReadCache(0), *fileCfg, drawCfg, *Canvas, filter, Rows) == lrOK
                   ? 1
                   : 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const QApplication app(argc, argv);
    TBench bench;

    // Once: the rows the loop reads and whether both sides paint the same.
    {
        long viewRows = 0, loopRows = 0;
        const bool same = grfbench::SameDrawing(bench, Drawn, viewRows, loopRows);
        std::printf("rows per view: %ld; whole extent: %ld; same pixels: %s\n",
                    viewRows / grfbench::TDrawnViews::Views, loopRows, same ? "yes" : "NO");
        BenchCheck(same && loopRows > 0, "the layer and the loop did not draw the same pixels of the file's rows");
    }

    constexpr int Rounds = 3;
    std::vector<double> loopView, layerView, loopAll, layerAll;
    for (int round = 0; round < Rounds; ++round) {
        long rows = 0;
        double loop = 0, layer = 0;
        for (const TMapCoordF& c : Drawn.Centres) {
            bench.View(c, grfbench::ViewScale);
            loop += Millis([&] { return bench.LoopDraw(rows); });
            bench.View(c, grfbench::ViewScale);
            layer += Millis([&] { return bench.LayerDraw(); });
        }
        loopView.push_back(loop);
        layerView.push_back(layer);
        bench.View(Drawn.Middle, Drawn.WholeScale);
        loopAll.push_back(Millis([&] { return bench.LoopDraw(rows); }));
        bench.View(Drawn.Middle, Drawn.WholeScale);
        layerAll.push_back(Millis([&] { return bench.LayerDraw(); }));
        std::printf("round %d: views %.1f / %.1f ms, whole %.1f / %.1f ms (loop / layer)\n", round + 1,
                    loopView.back(), layerView.back(), loopAll.back(), layerAll.back());
    }
    auto report = [](const char* what, const std::vector<double>& side, const std::vector<double>& base) {
        std::printf("%-34s %9.1f ms against %9.1f ms loop: %.2fx\n", what, Median(side), Median(base),
                    Median(side) / Median(base));
    };
    std::printf("%d objects, %d views at 1:%.0f, whole extent at 1:%.0f, %dx%d\n", Drawn.Objects,
                grfbench::TDrawnViews::Views, grfbench::ViewScale, Drawn.WholeScale, grfbench::Width, grfbench::Height);
    report("TLayerRef.Draw, small views", layerView, loopView);
    report("TLayerRef.Draw, whole extent", layerAll, loopAll);
    return 0;
}
