// A levels table of 10 000 levels in folders: every level found by number
// (GetLevelIndex) and the order by folder names (LevelOrder(lsGroupeName)),
// against std::lower_bound on a sorted vector of the same records and
// std::sort of the same names by the same Czech comparison without regard to
// case, in the same run. The counter "ratio" is the table's time over the
// baseline's.
#include "BenchTiming.h"
#include "kernel/base/AnsiText.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/objects/GrfObject.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

const int Count = BenchSize(10000, 100);

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

const char16_t* const Regions[] = {u"Čechy", u"Morava", u"Slezsko", u"Chodsko", u"Haná"};
const char16_t* const Kinds[] = {u"Silnice", u"Chodníky", u"Železnice", u"Vodstvo", u"Zeleň", u"Budovy"};

void BM_LevelsLookupAndOrder(benchmark::State& st)
{
    QRandomGenerator random(2718);
    auto table = NewMapObject<TObjLevels>();
    std::vector<tGrfLevelRec> plain;
    plain.reserve(Count);
    // Numbers in random order: the load sorts them.
    std::vector<uint16_t> numbers(Count);
    for (int i = 0; i < Count; ++i)
        numbers[i] = uint16_t(i + 1);
    std::shuffle(numbers.begin(), numbers.end(), random);
    for (int i = 0; i < Count; ++i) {
        const QString name = QString::fromUtf16(Regions[i % 5]) + u'\\' + QString::fromUtf16(Kinds[(i / 5) % 6])
                             + u'\\' + QStringLiteral("vrstva %1").arg(i);
        plain.push_back({numbers[i], name});
    }
    // Loaded from the stored form in that order (adding them one by one
    // would compare every name with every other).
    {
        auto data = NewMemoryIStream();
        TStreamWriter w = DynWriter(*data);
        w.U8(246);
        w.U8(TObjLevels::DataVersion);
        w.I32(0);
        w.I32(Count);
        for (const tGrfLevelRec& r : plain) {
            w.U16(r.Number);
            WriteUtf16Text(w, r.Name);
        }
        w.I32(0);
        w.U8(254);
        TGrfFileRec rec;
        rec.Idt = TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0);
        rec.Version = CurrentObjectVersion;
        rec.Data = data;
        QString log;
        if (!table->LoadFromData(rec, log) || table->LevelCount() != Count) {
            st.SkipWithError("the table did not load");
            return;
        }
    }
    std::sort(plain.begin(), plain.end(), [](const auto& a, const auto& b) { return a.Number < b.Number; });
    const int n = int(plain.size());

    double ours = 0, base = 0;
    for (auto _ : st) {
        auto t0 = Clock::now();
        int64_t found = 0;
        for (const uint16_t number : numbers)
            found += table->GetLevelIndex(number);
        const TWordDynArray order = table->LevelOrder(lsGroupeName);
        auto t1 = Clock::now();
        int64_t baseFound = 0;
        for (const uint16_t number : numbers) {
            const auto at = std::lower_bound(plain.begin(), plain.end(), number,
                                             [](const tGrfLevelRec& r, uint16_t v) { return r.Number < v; });
            baseFound += at != plain.end() && at->Number == number ? int64_t(at - plain.begin()) : -1;
        }
        std::vector<int> baseOrder(n);
        for (int i = 0; i < n; ++i)
            baseOrder[i] = i;
        std::sort(baseOrder.begin(), baseOrder.end(),
                  [&](int a, int b) { return AnsiCompareText(plain[a].Name, plain[b].Name) < 0; });
        auto t2 = Clock::now();
        if (found != baseFound || order.size() != n) {
            st.SkipWithError("the table and the baseline disagree");
            break;
        }
        benchmark::DoNotOptimize(baseOrder.data());
        ours += Seconds(t0, t1);
        base += Seconds(t1, t2);
        st.SetIterationTime(Seconds(t0, t1));
    }
    st.counters["ratio"] = ours / base;
    st.counters["baseline_ms"] = base * 1000 / double(st.iterations());
}
BENCHMARK(BM_LevelsLookupAndOrder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
