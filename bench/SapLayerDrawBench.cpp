// Drawing of the shared-application-files layer on one attached graphic file
// of 50 000 lines and areas (GRFBENCH_OBJECTS overrides), at 1920×1080:
// TLayerSap::Draw against TLayerGRF::Draw of the same file in the same window
// and on the same canvas, in the same run, of the whole extent and of 20 small
// views. Three rounds, the two layers of every view one after the other;
// prints the median times and their ratios, and checks once that both paint
// the same pixels.
#include "BenchTiming.h"
#include "GrfBenchViews.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/sharedapps/LayerSap.h"
#include "kernel/server/StandInServer.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

using grfbench::Height;
using grfbench::ViewScale;
using grfbench::Width;

// The attached file's database belongs to the application entry "Bench".
class TBenchAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    QString FindAppEntryByDatabase(const QString&) override { return QStringLiteral("Bench"); }
};

int objectCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? qEnvironmentVariableIntValue("GRFBENCH_OBJECTS") : BenchSize(50000, 300);
}

struct TBench
{
    const grfbench::TDrawnViews Drawn;
    grfbench::TDrawnStore Store{grfbench::DrawnTable, grfbench::DrawnLevels, Drawn.Objects, 71};
    grfbench::TDrawnLayer Grf{grfbench::DrawnTable, false};
    std::shared_ptr<TLayerSap> Sap = std::make_shared<TLayerSap>();
    QImage Image{Width, Height, QImage::Format_ARGB32};
    TMapCanvasGdi::Ptr Canvas = TMapCanvasGdi::CreateFromImage(&Image);

    void Prepare()
    {
        Map->SetAsc(std::make_shared<TBenchAsc>(Store.Ida, std::make_shared<TStandInServer>(Store.Application)));
        Sap->SetCfg(Sap->CreateLayerConfig());
        const ILayerSapCfgPtr cfg = Sap->GetCfg();
        cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\SAP"));
        cfg->SetDraw(0, true);
        cfg->SetScaleRange({0, 0});
        cfg->FileAdd(true, Store.Db, grfbench::DrawnTable, QString());
        const IGrfFileCfgPtr file = cfg->GetFileCfg(0);
        if (!file || !cfg->GetFileReadCache(0)) {
            std::fprintf(stderr, "the shared file was not attached\n");
            std::exit(1);
        }
        // Both layers draw the file with the same settings.
        file->SetCfg(Grf.Cfg->GetFileCfg(0)->GetCfg());
    }

    void View(const TMapCoordF& Centre, double Scale)
    {
        Image.fill(Qt::white);
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
    }
    double SapDraw() { return Sap->Draw(twPaint, 0, *Canvas) == lrOK ? 1 : 0; }
    double GrfDraw() { return Grf.Grf->Draw(twPaint, 0, *Canvas) == lrOK ? 1 : 0; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The views and the store take their size from the environment.
    qputenv("GRFBENCH_OBJECTS", QByteArray::number(objectCount()));
    TBench bench;
    bench.Prepare();
    const std::vector<TMapCoordF>& centres = bench.Drawn.Centres;
    const TMapCoordF middle = bench.Drawn.Middle;

    bool same = true;
    for (const TMapCoordF& c : centres) {
        bench.View(c, ViewScale);
        bench.GrfDraw();
        const QImage grfImage = bench.Image.copy();
        bench.View(c, ViewScale);
        bench.SapDraw();
        same = same && bench.Image == grfImage;
    }
    std::printf("same pixels in the views: %s\n", same ? "yes" : "NO");

    constexpr int Rounds = 3;
    std::vector<double> grfView, sapView, grfAll, sapAll;
    for (int round = 0; round < Rounds; ++round) {
        double grf = 0, sap = 0;
        for (const TMapCoordF& c : centres) {
            bench.View(c, ViewScale);
            grf += Millis([&] { return bench.GrfDraw(); });
            bench.View(c, ViewScale);
            sap += Millis([&] { return bench.SapDraw(); });
        }
        grfView.push_back(grf);
        sapView.push_back(sap);
        bench.View(middle, bench.Drawn.WholeScale);
        grfAll.push_back(Millis([&] { return bench.GrfDraw(); }));
        bench.View(middle, bench.Drawn.WholeScale);
        sapAll.push_back(Millis([&] { return bench.SapDraw(); }));
        std::printf("round %d: views %.1f / %.1f ms, whole %.1f / %.1f ms (graphic-file layer / shared layer)\n",
                    round + 1, grfView.back(), sapView.back(), grfAll.back(), sapAll.back());
    }
    auto report = [](const char* what, const std::vector<double>& side, const std::vector<double>& base) {
        std::printf("%-40s %9.1f ms against %9.1f ms TLayerGRF: %.2fx\n", what, Median(side), Median(base),
                    Median(side) / Median(base));
    };
    std::printf("%d objects, %zu views at 1:%.0f, whole extent at 1:%.0f, %dx%d\n", bench.Drawn.Objects,
                centres.size(), ViewScale, bench.Drawn.WholeScale, Width, Height);
    report("TLayerSap.Draw, small views", sapView, grfView);
    report("TLayerSap.Draw, whole extent", sapAll, grfAll);
    return 0;
}
