// The batch adding of events over 10 000 selected line objects of one
// register layer, beside 10 000 AddRec calls of the same prepared records in
// one loop, in the same run: the ratio is what the batch's per-object work
// (measure, price, order, stamps, progress) costs above the bare writes.
// Each side is the median of three rounds on a history table emptied first.
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/registers/WCEBatchSetting.h"
#include "kernel/registers/WCEHistoryFile.h"

#include <cstdio>

namespace {

const int Objects = BenchSize(10000, 100);
constexpr uint16_t Level = 12;
const QString Work = QStringLiteral("BENCH_OBJ");

// Stands in for the register layer with fixed answers: the work table and an empty password are
// the same for each call, and Db must be filled before the layer is put to use, as Run does right
// after making it.
class TBenchLayer : public ILayerGRF
{
public:
    QString Db;
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Work; }
    QString WorkPassword() override { return QString(); }
};

// Offers the register layer alone; a question for a layer by type is answered with null.
class TBenchLayers : public ILayerMgr
{
public:
    std::shared_ptr<TBenchLayer> Grf = std::make_shared<TBenchLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

void Run(benchmark::State& State)
{
    grfbench::TStore store(QStringLiteral("WceBench"));
    auto layers = std::make_shared<TBenchLayers>();
    layers->Grf->Db = store.Db;
    Map->SetLayers(layers);
    TWCEConfig c;
    c.Levels = {{Level, QStringLiteral("Kabely")}};
    c.EventLevels.set(Level);
    SetWCEConfig(c);
    TIdaError e;
    const IWCEHistoryFilePtr file = TWCEHistoryFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
    if (!file) {
        State.SkipWithError(qPrintable(IdaErrorToStr(e)));
        return;
    }
    QList<IGrfObjectPtr> lines;
    for (int i = 1; i <= Objects; ++i) {
        auto l = NewMapObject<TObjLine>();
        l->SetIdt(TGrfIdt::Make(2, Level, 0, i));
        // Each line runs from 0 to 10 at its own second coordinate, so it is 10 long. At the unit
        // price of 12.5 set in the batch that makes 125, the same amounts the prepared records
        // carry.
        l->SetElements({{TMapCoordF(0, i), TMapCoordF(10, i)}});
        lines << l;
    }
    auto batch = [&] {
        // The setting is built anew for each call, so no state of one round reaches the next.
        TWCEBatchSetting s;
        s.Checked[0] = true;
        s.HistoriePKU[0].WCE.IdPrice.Level = Level;
        s.HistoriePKU[0].WCE.SpecifPrice.Price = {12.5, 0, 0};
        s.HistoriePKU[0].WCE.FinishDate = 46000;
        return s.Run(
                   *file,
                   [&](const std::function<void(IGrfObject&)>& Each) {
                       for (const IGrfObjectPtr& o : lines)
                           Each(*o);
                       return 0;
                   },
                   store.Db, false, [](const QString&, int) {}) +
               s.FNaplneno;
    };
    // The records are built before any timing starts, so the plain side is charged for its AddRec
    // calls and not for filling in fields.
    TWCEHistoryRecs prepared;
    for (int i = 1; i <= Objects; ++i) {
        TWCEHistoryRec r;
        r.Idt = TGrfIdt::Make(2, Level, 0, i);
        r.Order = 1;
        r.IdPrice.Level = Level;
        r.CountUnitsMeasure[0] = 10;
        r.UnitMeasure = twceUM_Meter;
        r.TotalPrice = 125;
        prepared << r;
    }
    auto plain = [&] {
        int n = 0;
        for (const TWCEHistoryRec& r : prepared)
            n += file->AddRec(r) ? 1 : 0;
        return n;
    };
    for (auto _ : State) {
        std::vector<double> b, p;
        for (int round = 0; round < 3; ++round) {
            // Emptying stays outside Millis, so it is not charged to either side. Without it the
            // second side would write the same identifications onto the records left by the first.
            file->ClearDb();
            b.push_back(Millis(batch));
            file->ClearDb();
            p.push_back(Millis(plain));
        }
        const double mb = Median(b), mp = Median(p);
        State.counters["batch_ms"] = mb;
        State.counters["addrec_ms"] = mp;
        // Above 1 the batch is the slower side: 30 ms against 20 ms gives 1.5.
        State.counters["ratio"] = mb / mp;
        std::printf("batch %.1f ms, AddRec loop %.1f ms, ratio %.2f\n", mb, mp, mb / mp);
    }
    // The configuration and the layers are global and outlive this function, while the store they
    // point at is local to it, so both are reset before it ends.
    SetWCEConfig({});
    Map->SetLayers(nullptr);
}

} // namespace

// One iteration is enough because Run repeats its measurement itself; a further one would redo all
// three rounds and overwrite the counters.
BENCHMARK(Run)->Iterations(1)->Unit(benchmark::kMillisecond);
