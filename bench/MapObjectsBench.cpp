// A list of 100 000 mixed map objects (graphic objects of three kinds and a
// definition table in every tenth place) written with SaveToStream and read
// with LoadFromStream, against the baseline of the same objects' own stream
// forms written one by one and read one by one into new objects of the right
// class, in the same run. The counter "ratio" is the median of the list's
// rounds over the median of the baseline's.
#include "BenchTiming.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjectFactory.h"
#include "tests/kernel/objects/NVTestTable.h"
#include "tests/kernel/objects/TestObjects.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

const int Count = BenchSize(100000, 100);

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void RegisterClasses()
{
    RegisterMapObjectClass<TTestObj<1>>(1);
    RegisterMapObjectClass<TTestObj<2>>(2);
    RegisterMapObjectClass<TTestObj<3>>(3);
    RegisterMapObjectClass<TNVTestTable>(TNVTestTable::Kind);
}

IMapObjectPtr MakeObject(int i)
{
    if (i % 10 == 9) {
        auto t = NewMapObject<TNVTestTable>();
        t->SetNumber(i);
        t->Bytes = QByteArray::number(i);
        return t;
    }
    std::shared_ptr<TGrfObject> o;
    switch (i % 3) {
    case 0: {
        auto p = NewMapObject<TTestObj<1>>();
        p->Position = TMapCoordF(1000 + i, 500000 - i);
        o = p;
        break;
    }
    case 1: {
        auto p = NewMapObject<TTestObj<2>>();
        p->Color = uint16_t(i);
        o = p;
        break;
    }
    default: {
        auto p = NewMapObject<TTestObj<3>>();
        p->Position = TMapCoordF(i, i);
        p->Color = 7;
        o = p;
        break;
    }
    }
    o->SetIdt(TGrfIdt::Make(o->GetKind(), uint16_t(i % 50), 0, i));
    o->SetLabelText(0, QStringLiteral("Objekt %1").arg(i));
    return o;
}

// The baseline's reader: a new object of the kind's class, by a plain switch.
IMapObjectPtr NewOfKind(uint8_t Kind)
{
    switch (Kind) {
    case 1: return NewMapObject<TTestObj<1>>();
    case 2: return NewMapObject<TTestObj<2>>();
    case 3: return NewMapObject<TTestObj<3>>();
    default: return NewMapObject<TNVTestTable>();
    }
}

void BM_MapObjectsStream(benchmark::State& st)
{
    RegisterClasses();
    TMapObjects list;
    std::vector<IMapObjectPtr> plain;
    plain.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        plain.push_back(MakeObject(i));
        list.Add(plain.back());
    }
    std::vector<double> ours, base;
    int round = 0;
    for (auto _ : st) {
        // Who goes first changes each round, so that neither side pays
        // alone for a cold cache or for growing memory.
        const bool oursFirst = round++ % 2 == 0;
        TMemoryIStream oursData, baseData;
        double tOursWrite = 0, tBaseWrite = 0, tOursRead = 0, tBaseRead = 0;
        const auto writeOurs = [&] {
            auto t0 = Clock::now();
            list.SaveToStream(oursData);
            tOursWrite = Seconds(t0, Clock::now());
        };
        const auto writeBase = [&] {
            auto t0 = Clock::now();
            for (const IMapObjectPtr& o : plain)
                o->SaveToStream(baseData);
            tBaseWrite = Seconds(t0, Clock::now());
        };
        if (oursFirst) {
            writeOurs();
            writeBase();
        } else {
            writeBase();
            writeOurs();
        }
        if (oursData.Data().mid(4) != baseData.Data()) {
            st.SkipWithError("the list wrote other bytes than its objects");
            break;
        }

        oursData.Seek(0, IStream::STREAM_SEEK_SET);
        baseData.Seek(0, IStream::STREAM_SEEK_SET);
        TMapObjects back;
        std::vector<IMapObjectPtr> read;
        bool ok = false, baseOk = true;
        const auto readOurs = [&] {
            QString log;
            auto t0 = Clock::now();
            ok = back.LoadFromStream(oursData, log);
            tOursRead = Seconds(t0, Clock::now());
        };
        const auto readBase = [&] {
            QString log;
            auto t0 = Clock::now();
            read.reserve(Count);
            for (int i = 0; i < Count; ++i) {
                IMapObjectPtr o = NewOfKind(plain[i]->GetKind());
                baseOk = o->LoadFromStream(baseData, log) && baseOk;
                read.push_back(std::move(o));
            }
            tBaseRead = Seconds(t0, Clock::now());
        };
        if (oursFirst) {
            readOurs();
            readBase();
        } else {
            readBase();
            readOurs();
        }
        if (!ok || !baseOk || back.GetCount() != Count || back.GetObject(Count - 1)->GetNumber() != Count - 1) {
            st.SkipWithError("a read failed");
            break;
        }
        ours.push_back(tOursWrite + tOursRead);
        base.push_back(tBaseWrite + tBaseRead);
        st.SetIterationTime(tOursWrite + tOursRead);
    }
    // Medians of the rounds, which a loaded machine disturbs least.
    st.counters["ratio"] = Median(ours) / Median(base);
    st.counters["baseline_ms"] = Median(base) * 1000;
}
BENCHMARK(BM_MapObjectsStream)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
