// Drawing of the sharing layer on one sharing that holds a graphic file of
// 1 000 000 lines and areas, at 1920×1080: TLayerSgf::Draw of the whole
// extent and of small views (about 2 000 objects each) against a plain loop
// that opens the same file as the layer does, runs ReadRecordsRect with the
// same levels, kinds, order, rectangle, filter and spread, loads each record
// into one object per kind and draws it with the same drawing configuration
// on the same canvas, in the same run. Three rounds, the two sides of every
// view one after the other; prints the median times and their ratios, and
// checks once that both sides paint the same pixels.
#include "BenchTiming.h"
#include "GrfBenchViews.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/layers/sharing/LayerSgf.h"
#include "kernel/layers/sharing/SgfInfoFile.h"
#include "kernel/objects/ObjectFactory.h"
#include "platform/engine/SqlLiterals.h"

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
constexpr int Views = grfbench::TDrawnViews::Views;
const QString SharingName = QStringLiteral("Bench");

struct TBench
{
    grfbench::TDrawnStore Store{grfbench::DrawnTable, grfbench::DrawnLevels, Drawn.Objects, 71};
    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    std::shared_ptr<TLayerSgf> Layer;
    std::shared_ptr<TLayerSgfCfg> Cfg;
    QImage Image{Width, Height, QImage::Format_ARGB32};
    TMapCanvasGdi::Ptr Canvas = TMapCanvasGdi::CreateFromImage(&Image);

    TBench()
    {
        // The sharing table lives in the configuration database the client
        // names: here the store's one database.
        TStandInApplication app = Store.Application;
        app.CfgDbName = Store.Db;
        Map->SetAsc(std::make_shared<TStandInAsc>(Store.Ida, std::make_shared<TStandInServer>(app)));
        Map->SetGRFCache(Cache);
        auto def = TMapCfgStorage::Create();
        def->WriteInteger(Sgf::GrfSection, Sgf::CountKey, 1);
        Sgf::WriteGraphicFile(*def, 0, {Store.Db, grfbench::DrawnTable, QString()});
        TIdaError error;
        const TSgfInfoFilePtr table = TSgfInfoFile::Open(true, error);
        if (!table || !table->WriteAll({TSgfInfo{SharingName, true, TSgfInfoFile::DefinitionStream(def)}})) {
            std::fprintf(stderr, "the sharing table was not written: %s\n", qPrintable(IdaErrorToStr(error)));
            std::exit(1);
        }
        table->Close();
        Layer = std::make_shared<TLayerSgf>();
        Layer->SetCfg(Layer->CreateLayerConfig());
        Layer->LoadInfoTable();
        Cfg = std::dynamic_pointer_cast<TLayerSgfCfg>(Layer->Cfg());
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\SGF"));
        Cfg->SetDraw(0, true);
        // The whole extent lies beyond the layer's default scales.
        Cfg->SetScaleRange({0, 0});
        Cfg->SetSharingDraw(0, 0, true);
        if (!Cfg->GetSharingFileCfg(0, 0)) {
            std::fprintf(stderr, "the sharing has no file\n");
            std::exit(1);
        }
        Cfg->GetSharingFileCfg(0, 0)->SetDraw(0, true);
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
        const IGrfFileCfgPtr fileCfg = Cfg->GetSharingFileCfg(0, 0);
        TIdaError error;
        const IGrfFilePtr reader = TGrfFile::PublicOpen(ltSgf, fileCfg->GetDatabaseName(), fileCfg->GetTableName(),
                                                        fileCfg->GetPassword(), error);
        if (!reader)
            return 0;
        TGrfDrawCfg drawCfg;
        Cfg->GetDrawCfg(SharingName, fileCfg->GetTable(), drawCfg);
        const QString filter = QStringLiteral("ExpireTime > ") + DateTimeToSqlStr(Map->GetAsc()->ServerTime());
        const bool drawn = grfbench::DrawReadRows(*reader, *fileCfg, drawCfg, *Canvas, filter, Rows) == lrOK;
        reader->Close();
        return drawn ? 1 : 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBench bench;
    const std::vector<TMapCoordF>& centres = Drawn.Centres;
    const TMapCoordF middle = Drawn.Middle;

    // Once: the rows the loop reads and whether both sides paint alike.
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
        std::printf("rows per view: loop %ld; whole extent: loop %ld; same pixels: %s\n", viewRows / Views, loopRows,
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
        auto whole = [&](auto&& Draw) {
            bench.View(middle, Drawn.WholeScale);
            return Millis(Draw);
        };
        loopAll.push_back(whole([&] { return bench.LoopDraw(rows); }));
        layerAll.push_back(whole([&] { return bench.LayerDraw(); }));
        std::printf("round %d: views %.1f / %.1f ms, whole %.1f / %.1f ms (loop / layer)\n", round + 1,
                    loopView.back(), layerView.back(), loopAll.back(), layerAll.back());
    }
    auto report = [](const char* what, const std::vector<double>& side, const std::vector<double>& base) {
        std::printf("%-40s %9.1f ms against %9.1f ms loop: %.2fx\n", what, Median(side), Median(base),
                    Median(side) / Median(base));
    };
    std::printf("%d objects, %d views at 1:%.0f, whole extent at 1:%.0f, %dx%d\n", Drawn.Objects, Views, ViewScale,
                Drawn.WholeScale, Width, Height);
    report("TLayerSgf.Draw, small views", layerView, loopView);
    report("TLayerSgf.Draw, whole extent", layerAll, loopAll);
    return 0;
}
