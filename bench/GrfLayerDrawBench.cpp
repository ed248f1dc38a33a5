// Drawing of the graphic-file layer on a graphic file of 1 000 000 lines and
// areas at 1920×1080: TLayerGRF::Draw of the whole extent and of small views
// (about 2 000 objects each) against a plain loop over the same
// ReadRecordsRect of the same read handle, with the same levels, kinds,
// order, rectangle, filter and spread, loading each record into one object
// per kind and drawing it with the same drawing configuration on the same
// canvas, in the same run. The layer is measured again with 1 000 objects of
// the active file marked just edited. Three rounds; in each, the sides of
// every view and of the whole extent run one after the other so that they
// meet the same load of the machine. Prints the median times and their ratios, and checks once that
// both sides read the same rows and paint the same pixels.
#include "BenchTiming.h"
#include "GrfBenchViews.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/objects/ObjectFactory.h"

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>

#include <array>
#include <cstdio>
#include <vector>

namespace {

using grfbench::Height;
using grfbench::ViewScale;
using grfbench::Width;

const grfbench::TDrawnViews Drawn;
const int Objects = Drawn.Objects;
const int Edited = BenchSize(1000, 10);
constexpr int Views = grfbench::TDrawnViews::Views;

struct TBench
{
    grfbench::TDrawnStore Store{grfbench::DrawnTable, grfbench::DrawnLevels, Objects, 71};
    const std::vector<TGrfIdt>& Idts = Store.Idts;
    grfbench::TDrawnLayer Layer{grfbench::DrawnTable, false};
    TLayerGRFPtr Grf = Layer.Grf;
    TLayerGrfCfgPtr Cfg = Layer.Cfg;
    QImage Image{Width, Height, QImage::Format_ARGB32};
    TMapCanvasGdi::Ptr Canvas = TMapCanvasGdi::CreateFromImage(&Image);

    void View(const TMapCoordF& Centre, double Scale)
    {
        Image.fill(Qt::white);
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
    }

    double LayerDraw()
    {
        return Grf->Draw(twPaint, 0, *Canvas) == lrOK ? 1 : 0;
    }

    // The same read as the layer's, every record loaded into the object of
    // its kind and drawn.
    double LoopDraw(long& Rows)
    {
        const IGrfFileCfgPtr fileCfg = Cfg->GetFileCfg(0);
        TGrfDrawCfg drawCfg;
        Cfg->GetDrawCfg(QString(), fileCfg->GetTable(), drawCfg);
        return grfbench::DrawReadRows(*Cfg->GetFileReadCache(0), *fileCfg, drawCfg, *Canvas,
                                      Grf->DrawFilter(*fileCfg, 0, stDraw), Rows) == lrOK
                   ? 1
                   : 0;
    }

    // Marks Edited distinct objects of the file, every step-th from a
    // random start, as just edited.
    void MarkEdited(QRandomGenerator& Rnd)
    {
        const int step = Objects / Edited;
        const int first = int(Rnd.bounded(step));
        for (int i = 0; i < Edited; ++i)
            Grf->JustEditedObjectAdd(Idts[size_t(first + i * step)]);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBench bench;
    const std::vector<TMapCoordF>& centres = Drawn.Centres;
    const TMapCoordF middle = Drawn.Middle;

    // Once: the rows each side reads and the pixels each side paints.
    {
        auto counter = std::make_shared<grfbench::TStepCounter>();
        Map->SetProcessControl(counter);
        long loopRows = 0, viewRows = 0, layerViewRows = 0;
        const bool same = grfbench::SameDrawing(bench, Drawn, viewRows, loopRows, [&] {
            layerViewRows = counter->Steps;
            counter->Steps = 0;
        });
        std::printf("rows per view: loop %ld, layer %ld; whole extent: loop %ld, layer %ld; same pixels: %s\n",
                    viewRows / Views, layerViewRows / Views, loopRows, counter->Steps, same ? "yes" : "NO");
        BenchCheck(same && loopRows > 0 && counter->Steps > 0,
                   "the layer and the loop did not draw the same pixels of the file's rows");
        Map->SetProcessControl(nullptr);
    }

    constexpr int Rounds = 3;
    std::vector<double> loopView, layerView, editedView, loopAll, layerAll, editedAll;
    QRandomGenerator pick(1000);
    for (int round = 0; round < Rounds; ++round) {
        // View by view, the loop, the layer and the layer with just-edited
        // objects one after the other.
        long rows = 0;
        double loop = 0, layer = 0, edited = 0;
        for (const TMapCoordF& c : centres) {
            bench.View(c, ViewScale);
            loop += Millis([&] { return bench.LoopDraw(rows); });
            bench.View(c, ViewScale);
            layer += Millis([&] { return bench.LayerDraw(); });
            bench.MarkEdited(pick);
            bench.View(c, ViewScale);
            edited += Millis([&] { return bench.LayerDraw(); });
            bench.Grf->JustEditedObjectClear();
        }
        loopView.push_back(loop);
        layerView.push_back(layer);
        editedView.push_back(edited);

        auto whole = [&](auto&& Draw) {
            bench.View(middle, Drawn.WholeScale);
            return Millis(Draw);
        };
        loopAll.push_back(whole([&] { return bench.LoopDraw(rows); }));
        layerAll.push_back(whole([&] { return bench.LayerDraw(); }));
        bench.MarkEdited(pick);
        editedAll.push_back(whole([&] { return bench.LayerDraw(); }));
        bench.Grf->JustEditedObjectClear();
        std::printf("round %d: views %.1f / %.1f / %.1f ms, whole %.1f / %.1f / %.1f ms (loop / layer / edited)\n",
                    round + 1, loopView.back(), layerView.back(), editedView.back(), loopAll.back(), layerAll.back(),
                    editedAll.back());
    }
    auto report = [](const char* what, const std::vector<double>& side, const std::vector<double>& base) {
        std::printf("%-46s %9.1f ms against %9.1f ms loop: %.2fx\n", what, Median(side), Median(base),
                    Median(side) / Median(base));
    };
    std::printf("%d objects, %d views at 1:%.0f, whole extent at 1:%.0f, %dx%d\n", Objects, Views, ViewScale,
                Drawn.WholeScale, Width, Height);
    report("TLayerGRF.Draw, small views", layerView, loopView);
    report("TLayerGRF.Draw, small views, 1 000 just edited", editedView, loopView);
    report("TLayerGRF.Draw, whole extent", layerAll, loopAll);
    report("TLayerGRF.Draw, whole extent, 1 000 just edited", editedAll, loopAll);
    return 0;
}
