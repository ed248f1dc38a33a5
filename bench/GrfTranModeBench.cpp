// The transformation mode over 10 000 lines of five vertices: Assign, one
// drag step (press, one move, release) and Accept with the kernel's
// application accepting every transformed copy, against a plain loop that
// duplicates and transforms the same objects, in the same run. Prints the
// medians of seven rounds and their ratio; the aim is 2.
#include "BenchDrawServices.h"
#include "BenchTiming.h"
#include "GrfBenchGui.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapProjection.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/modes/GrfTranMode.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdio>

namespace {

const int Count = BenchSize(10000, 100);
constexpr int Rounds = 7;

// The graphic-file layer as far as the mode asks it: its configuration and
// the kernel's application.
class TBenchLayer : public ILayerGRF
{
public:
    ILayerConfigPtr Config;
    IGrfAppInterfacePtr App;
    ILayerConfigPtr Cfg() override { return Config; }
    IGrfAppInterfacePtr GetApp() override { return App; }
};

class TBenchLayers : public ILayerMgr
{
public:
    std::shared_ptr<TBenchLayer> Grf = std::make_shared<TBenchLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

// Lines of five vertices in rows across a square of 1000 m.
std::shared_ptr<TMapObjects> BenchObjects()
{
    auto list = std::make_shared<TMapObjects>();
    for (int i = 0; i < Count; ++i) {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(line->GetKind(), 1, 0, i + 1));
        const double y = 10.0 * (i % 100), x = 10.0 * (i / 100);
        TDynCoordFArray e;
        for (int k = 0; k < 5; ++k)
            e.append(TMapCoordF(y + k, x + (k % 2) * 3));
        line->SetElements({e});
        list->Add(line);
    }
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    StartDrawServices();
    auto layers = std::make_shared<TBenchLayers>();
    auto cfg = TLayerConfig::Create<TLayerGrfCfg>();
    cfg->SetMaxDrawEditedCount(Count);
    layers->Grf->Config = cfg;
    auto grfApp = std::make_shared<TGrfAppInterface>();
    grfApp->RegisterLevelSections({{QStringLiteral("ZAKL"), QStringLiteral("Základní"), QString()}});
    TGrfAppLevelRec level = GrfAppDefaultLevelRec(1);
    level.Section = QStringLiteral("ZAKL");
    level.Number = 1;
    level.Name = QStringLiteral("Čáry");
    level.Kinds = TDroKinds();
    level.Kinds.Include(NewMapObject<TObjLine>()->GetKind());
    grfApp->RegisterLevel(level);
    layers->Grf->App = grfApp;
    Map->SetLayers(layers);

    const std::shared_ptr<TMapObjects> objects = BenchObjects();
    TLines outlines;
    for (int i = 0; i < objects->GetCount(); ++i)
        outlines += std::dynamic_pointer_cast<IGrfObject>(objects->GetObject(i))->BasicContour();
    const TMapRectF rect = LinesRect(outlines, 0);
    const auto window = std::make_shared<grfbench::TWindow>();
    window->Pr->SetProjection(25.4, TMapCoordF(500, 500), 1000, 0);
    auto mode = TOperatingMode::Create<TOmGrfTran>(omGrfTran, dbaTran);
    mode->SetAllowAcceptObject(true);
    TTransformation tran;
    tran.Rotation(TMapCoordF(500, 500), 0.3);
    tran.Move(12, -7);

    std::vector<double> moded, plain;
    int refused = 0;
    for (int round = 0; round < Rounds; ++round) {
        moded.push_back(Millis([&] {
            mode->Assign(objects, TGrfDrawCfg(), rect);
            // A move from inside the frame, away from every handle.
            mode->PointingDeviceDown(window, TMapCoordF(503.5, 501.5), false);
            mode->PointingDeviceMove(window, TMapCoordF(523.5, 491.5), false);
            mode->PointingDeviceUp(window, TMapCoordF(523.5, 491.5), false);
            mode->Accept();
            refused += !mode->Ok();
            return mode->MemoryCount();
        }));
        plain.push_back(Millis([&] {
            int n = 0;
            for (int i = 0; i < objects->GetCount(); ++i) {
                const auto copy = std::dynamic_pointer_cast<IGrfObject>(objects->GetObject(i))->DuplicateGrf();
                copy->Transformation(tran);
                n += copy->GetNumber() > 0;
            }
            return n;
        }));
    }
    BenchCheck(refused == 0, "the application refused the transformed objects in %d rounds", refused);
    std::printf("%d objects: duplicate and transform loop %8.2f ms  Assign, drag step and Accept %8.2f ms  "
                "ratio %.2f (aim 2)\n",
                Count, Median(plain), Median(moded), Median(moded) / Median(plain));
    mode.reset();
    Map.reset();
    return 0;
}
