// The localisation of accidents in the reduced network: FindQxuLoc for
// 10,000 points over 2,000 node and section areas of a graphic file, against
// the plain ReadObjectsRect of the same point rectangles, levels and kind on
// the same file, in the same run. Prints the ratio of the localisation to
// the plain read (what the containment test and the interface add).
#include "GrfBenchObjects.h"
#include "GrfBenchStore.h"
#include "BenchTiming.h"
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int Columns = 50;
constexpr int Rows = 40; // Columns * Rows areas
const int Points = BenchSize(10000, 100);
constexpr int Rounds = 5;
constexpr double Cell = 100;
// The grid lies away from the origin, as real maps do.
constexpr double Y0 = 1043000, X0 = 742000;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Nehody");
const QString Grf = QStringLiteral("MAPA");

class TBenchLayer : public ILayerGRF
{
public:
    IGrfFilePtr File;
    IGrfAppInterfacePtr App;
    IGrfAppInterfacePtr GetApp() override { return App; }
    std::shared_ptr<IGrfFile> ActiveFile(bool) override { return File; }
    QString ActiveTableName() override { return Grf; }
    QString ActiveDatabaseName() override { return Db; }
};

class TBenchLayers : public ILayerMgr
{
public:
    std::shared_ptr<TBenchLayer> Grf = std::make_shared<TBenchLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QuietMode = true;
    grfbench::TStore store(Db);
    RegisterDefinitionClasses();
    RegisterGrfObjectClasses();
    const IGrfFilePtr file = store.Open(Grf);
    grfbench::WriteLevelsAndPalette(file, 4);
    // Node areas (level 3) and section areas (level 4) in a chequer of
    // slightly overlapping diamonds, so that a rectangle often holds an area
    // that does not hold the point.
    grfbench::TStore::Fill(file, Rows * Columns, [](int i) -> IGrfObjectPtr {
        const int r = i / Columns, c = i % Columns, n = i + 1;
        const double y = Y0 + r * Cell + Cell / 2, x = X0 + c * Cell + Cell / 2, h = Cell * 0.55;
        auto area = NewMapObject<tObjArea>();
        const uint16_t level = (r + c) % 2 ? 4 : 3;
        area->SetIdt(TGrfIdt::Make(3, level, 0, n));
        area->SetElements({TDynCoordFArray{TMapCoordF(y - h, x), TMapCoordF(y, x + h), TMapCoordF(y + h, x),
                                           TMapCoordF(y, x - h), TMapCoordF(y - h, x)}});
        area->SetStore1(level == 4 ? n : 0);
        area->SetStore2(n + 1);
        return area;
    });
    auto layers = std::make_shared<TBenchLayers>();
    layers->Grf->File = file;
    Map->SetLayers(layers);
    const auto appIntf = std::make_shared<TKarbolinexGrfAppInterface>();
    layers->Grf->App = appIntf;

    QRandomGenerator random(186);
    std::vector<TMapCoordF> points;
    for (int i = 0; i < Points; ++i)
        points.emplace_back(Y0 + random.bounded(Rows * Cell), X0 + random.bounded(Columns * Cell));

    std::vector<double> located, read;
    int64_t found = 0, rows = 0;
    for (int round = 0; round < Rounds; ++round) {
        located.push_back(Millis([&] {
            found = 0;
            for (const TMapCoordF& p : points) {
                int32_t red1 = 0, red2 = 0;
                appIntf->FindQxuLoc(p, red1, red2);
                found += red2 != 0;
            }
            return found;
        }));
        read.push_back(Millis([&] {
            rows = 0;
            for (const TMapCoordF& p : points)
                file->ReadObjectsRect(pmNone, QString(), TGrfKinds{3}, QList<uint16_t>{3, 4}, roLevel,
                                      TMapRectF{p, p, 0}, QString(), TMapSpread(),
                                      [&](const IGrfObjectPtr&) { ++rows; });
            return rows;
        }));
    }
    const double l = Median(located), r = Median(read);
    std::printf("points %d, areas %d: localised %lld, areas read %lld\n", Points, Rows * Columns,
                static_cast<long long>(found), static_cast<long long>(rows));
    std::printf("FindQxuLoc %.1f ms, ReadObjectsRect %.1f ms, ratio %.2f\n", l, r, r > 0 ? l / r : 0.0);
    BenchCheck(found > 0 && rows >= found, "%lld of %d points localised, %lld areas read", static_cast<long long>(found),
               Points, static_cast<long long>(rows));
    file->Close();
    Map->SetLayers(nullptr);
    return 0;
}
