// Parsing and writing a document of several megabytes with the kernel's XML
// model; reading an element with many attributes, whose cost must grow with
// their number only (printed as the ratio of 80 000 attributes to 8 000).
#include "BenchTiming.h"
#include "kernel/base/Xml.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

QByteArray bigDocument(int objects)
{
    TXmlDocument doc(QStringLiteral("Mapa"));
    const IXmlNodePtr root = doc.DocumentElement();
    for (int i = 0; i < objects; ++i) {
        const IXmlNodePtr obj = root->Write(QStringLiteral("Objekt"), QVariant(), QStringLiteral("Nehoda č. %1").arg(i));
        obj->SetAttributes(QStringLiteral("id"), i);
        obj->WriteFloat(QStringLiteral("X"), -740000.125 + i);
        obj->WriteFloat(QStringLiteral("Y"), -1045000.5 - i);
        obj->WriteStr(QStringLiteral("Popis"), QStringLiteral("Střet vozidel <%1> & chodec \"Žižkov\"").arg(i));
        obj->WriteBoolean(QStringLiteral("Platny"), i % 2 == 0);
    }
    return doc.SaveToBytes();
}

void BM_XmlParse(benchmark::State& state)
{
    const QByteArray bytes = bigDocument(static_cast<int>(state.range(0)));
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TXmlDocument doc(QString{});
        const bool loaded = doc.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(loaded);
        if (!loaded || doc.DocumentElement()->ChildCount() != objects) {
            state.SkipWithError("the document did not read back its objects");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["MB"] = bytes.size() / 1e6;
}
BENCHMARK(BM_XmlParse)->Arg(BenchSize(5000, 50))->Arg(BenchSize(25000, 250))->Unit(benchmark::kMillisecond);

void BM_XmlWrite(benchmark::State& state)
{
    TXmlDocument doc(QString{});
    doc.LoadFromBytes(bigDocument(static_cast<int>(state.range(0))));
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray out = doc.SaveToBytes();
        size = out.size();
        benchmark::DoNotOptimize(out.constData());
        if (size < state.range(0)) {
            state.SkipWithError("the document was not written");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_XmlWrite)->Arg(BenchSize(25000, 250))->Unit(benchmark::kMillisecond);

// One element with Count attributes "a<i>" of short values: at 80 000 a file
// of about 0.9 MB.
QByteArray manyAttributes(int count)
{
    QByteArray text = "<?xml version=\"1.0\"?>\r\n<R";
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"v" + QByteArray::number(i % 1000) + '"';
    return text + "/>\r\n";
}

// Both sizes in the same run: linear reading gives a ratio near 10, a cost
// per attribute that grows with the count near 100.
void BM_XmlManyAttributes(benchmark::State& state)
{
    const QByteArray small = manyAttributes(8000), large = manyAttributes(80000);
    auto read = [](const QByteArray& bytes) {
        TXmlDocument doc{QString()};
        const bool ok = doc.LoadFromBytes(bytes);
        return ok ? doc.DocumentElement()->AttributeCount() : -1;
    };
    std::vector<double> smallMs, largeMs;
    for (auto _ : state) {
        smallMs.push_back(Millis([&] { return read(small); }));
        largeMs.push_back(Millis([&] { return read(large); }));
    }
    if (read(small) != 8000 || read(large) != 80000) {
        state.SkipWithError("the element did not read back its attributes");
        return;
    }
    const double ratio = Median(largeMs) / Median(smallMs);
    state.counters["ratio"] = ratio;
    std::printf("attributes of one element read: 8 000 %8.2f ms  80 000 (%.2f MB) %8.2f ms  ratio %.2f\n",
                Median(smallMs), large.size() / 1e6, Median(largeMs), ratio);
}
BENCHMARK(BM_XmlManyAttributes)->Iterations(BenchSize(7, 1))->Unit(benchmark::kMillisecond);

} // namespace
