// A styles table of 10 000 styles (lines and areas under shared names): every
// style found by name and kind (StyleFind) in random order and with the
// name's case changed, against std::lower_bound over a sorted vector of the
// same records by the same comparison (ASCII letters without regard to case,
// then the kind), in the same run. Both answer a copy of the record. The
// counter "ratio" is the table's time over the baseline's.
#include "BenchTiming.h"
#include "kernel/base/AnsiText.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

const int Count = BenchSize(10000, 100);
constexpr int Rounds = 10;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct TKeyed
{
    QString Name;
    uint8_t Kind;
    TStyleRec Rec;
};

bool Less(const QString& NameA, uint8_t KindA, const QString& NameB, uint8_t KindB)
{
    const int c = CompareText(NameA, NameB);
    return c != 0 ? c < 0 : KindA < KindB;
}

void BM_StyleFind(benchmark::State& st)
{
    QRandomGenerator random(1729);
    std::vector<TKeyed> plain;
    plain.reserve(Count);
    // Half the names carry a line and an area style.
    for (int i = 0; i < Count; ++i) {
        const QString name = QStringLiteral("Styl %1 silnice").arg(random.bounded(1000000)) + QString::number(i / 2);
        IMapObjectPtr obj = i % 2 ? IMapObjectPtr(NewMapObject<tObjArea>()) : IMapObjectPtr(NewMapObject<TObjLine>());
        const uint8_t kind = obj->GetKind();
        plain.push_back({name, kind, TStyleRec{name, QStringLiteral("popis"), obj}});
    }
    std::sort(plain.begin(), plain.end(),
              [](const TKeyed& a, const TKeyed& b) { return Less(a.Name, a.Kind, b.Name, b.Kind); });
    // Written in key order: each write appends at the end.
    auto table = NewMapObject<TObjStyles>();
    for (const TKeyed& k : plain)
        table->StyleWrite(k.Name, k.Rec.Description, k.Rec.StyleObj);
    if (table->GetStyleCount() != Count) {
        st.SkipWithError("the table did not fill");
        return;
    }
    // The keys asked, in random order and upper case.
    std::vector<std::pair<QString, uint8_t>> asked;
    for (const TKeyed& k : plain)
        asked.emplace_back(k.Name.toUpper(), k.Kind);
    std::shuffle(asked.begin(), asked.end(), random);

    double ours = 0, base = 0;
    for (auto _ : st) {
        auto t0 = Clock::now();
        int64_t found = 0;
        for (int r = 0; r < Rounds; ++r)
            for (const auto& [name, kind] : asked) {
                const TStyleRec rec = table->StyleFind(name, kind);
                found += rec.StyleObj != nullptr;
            }
        auto t1 = Clock::now();
        int64_t baseFound = 0;
        for (int r = 0; r < Rounds; ++r)
            for (const auto& [name, kind] : asked) {
                const auto at = std::lower_bound(plain.begin(), plain.end(), std::make_pair(name, kind),
                                                 [](const TKeyed& e, const std::pair<QString, uint8_t>& v) {
                                                     return Less(e.Name, e.Kind, v.first, v.second);
                                                 });
                const TStyleRec rec =
                    at != plain.end() && !Less(name, kind, at->Name, at->Kind) ? at->Rec : TStyleRec();
                baseFound += rec.StyleObj != nullptr;
            }
        auto t2 = Clock::now();
        if (found != baseFound || found != int64_t(Count) * Rounds) {
            st.SkipWithError("the table and the baseline disagree");
            break;
        }
        ours += Seconds(t0, t1);
        base += Seconds(t1, t2);
        st.SetIterationTime(Seconds(t0, t1));
    }
    st.counters["ratio"] = ours / base;
    st.counters["baseline_ms"] = base * 1000 / double(st.iterations());
}
BENCHMARK(BM_StyleFind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
