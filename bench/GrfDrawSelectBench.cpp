// Drawing of the selection of the graphic-file layer: a graphic file of
// 1 000 000 lines and areas with every tenth object (100 000) selected,
// drawn over small views at 1920×1080 (about 200 selected objects each) by
// TLayerGRF.DrawSelect, against TLayerGRF.Draw of a second graphic file
// that holds exactly the selected objects, on the same canvas at the same
// views, in the same run. Three rounds; in each, both sides of every view
// run one after the other so that they meet the same load of the machine.
// Prints the median times and their ratio, and checks once that both sides
// hand on the same number of objects.
#include "BenchTiming.h"
#include "GrfBenchViews.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/grffiles/SelectFile.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

using grfbench::Height;
using grfbench::ViewScale;
using grfbench::Width;

const grfbench::TDrawnViews Drawn;
const int Objects = Drawn.Objects;
constexpr int Views = grfbench::TDrawnViews::Views;
// Every Step-th object of the file is selected.
constexpr int Step = 10;
const QString SelectedTable = QStringLiteral("Vyber");

struct TBench
{
    grfbench::TDrawnStore Store{grfbench::DrawnTable, grfbench::DrawnLevels, Objects, 71};
    grfbench::TDrawnLayer Layer{grfbench::DrawnTable, false};
    TLayerGRFPtr Grf = Layer.Grf;
    TLayerGrfCfgPtr Cfg = Layer.Cfg;
    std::shared_ptr<TPaintMgr> Paint = TPaintMgr::Create(nullptr);
    QImage Image{Width, Height, QImage::Format_ARGB32};
    TMapCanvasGdi::Ptr Canvas = TMapCanvasGdi::CreateFromImage(&Image);

    TBench()
    {
        Map->SetPaint(Paint);
        // The selected objects, and a file of copies of them.
        TGrfIdts selected;
        selected.reserve(Objects / Step);
        for (size_t i = 0; i < Store.Idts.size(); i += Step)
            selected << Store.Idts[i];
        {
            const IGrfFilePtr source = Store.Open(grfbench::DrawnTable);
            const IGrfFilePtr copy = Store.Open(SelectedTable);
            grfbench::WriteLevelsAndPalette(copy, grfbench::DrawnLevels);
            grfbench::TStore::Fill(copy, int(selected.size()), [&](int I) {
                const IGrfObjectPtr o = source->ObjectReadGrf(selected[I]);
                if (!o) {
                    std::fprintf(stderr, "object %d was not read\n", I);
                    std::exit(1);
                }
                return o;
            });
            copy->Close();
            source->Close();
        }
        // The layer draws the copies only; the selection belongs to the
        // active file of all objects.
        Cfg->FileAdd(true, SelectedTable, QString());
        Cfg->GetFileCfg(0)->SetDraw(0, false);
        Cfg->GetFileCfg(1)->SetDraw(0, true);
        Cfg->SetActiveFileIndex(0);
        Grf->SetSelectFile(TSelectFile::Create());
        Grf->SelectFile()->Make(selected);
        std::printf("selected %d of %d objects; the layer's file holds %d\n", Grf->SelectCount(), Objects,
                    int(selected.size()));
    }
    ~TBench() { Map->SetPaint(nullptr); }

    void View(const TMapCoordF& Centre)
    {
        Image.fill(Qt::white);
        Canvas->Projection()->SetProjection(25.4, Centre, ViewScale, 0);
    }
    double SelectDraw() { return Grf->DrawSelection(0, *Canvas) == lrOK ? 1 : 0; }
    double LayerDraw() { return Grf->Draw(twPaint, 0, *Canvas) == lrOK ? 1 : 0; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBench bench;
    const std::vector<TMapCoordF>& centres = Drawn.Centres;

    // Once: the objects each side hands on.
    {
        auto counter = std::make_shared<grfbench::TStepCounter>();
        Map->SetProcessControl(counter);
        long selectRows = 0, layerRows = 0;
        for (const TMapCoordF& c : centres) {
            counter->Steps = 0;
            bench.View(c);
            bench.SelectDraw();
            selectRows += counter->Steps;
            counter->Steps = 0;
            bench.View(c);
            bench.LayerDraw();
            layerRows += counter->Steps;
        }
        std::printf("objects per view: DrawSelect %ld, TLayerGRF.Draw %ld\n", selectRows / Views, layerRows / Views);
        Map->SetProcessControl(nullptr);
    }

    constexpr int Rounds = 3;
    std::vector<double> selectView, layerView;
    for (int round = 0; round < Rounds; ++round) {
        double select = 0, layer = 0;
        for (const TMapCoordF& c : centres) {
            bench.View(c);
            select += Millis([&] { return bench.SelectDraw(); });
            bench.View(c);
            layer += Millis([&] { return bench.LayerDraw(); });
        }
        selectView.push_back(select);
        layerView.push_back(layer);
        std::printf("round %d: %d views %.1f / %.1f ms (DrawSelect / TLayerGRF.Draw)\n", round + 1, Views,
                    selectView.back(), layerView.back());
    }
    std::printf("%d objects, %d selected, %d views at 1:%.0f, %dx%d\n", Objects, Objects / Step, Views, ViewScale,
                Width, Height);
    std::printf("%-46s %9.1f ms against %9.1f ms TLayerGRF.Draw: %.2fx\n", "DrawSelect, small views",
                Median(selectView), Median(layerView), Median(selectView) / Median(layerView));
    return 0;
}
