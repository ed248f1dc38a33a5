// Parsing and writing a document of several megabytes with the kernel's XML model.
#include "kernel/base/Xml.h"

#include <benchmark/benchmark.h>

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
    for (auto _ : state) {
        TXmlDocument doc(QString{});
        benchmark::DoNotOptimize(doc.LoadFromBytes(bytes));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["MB"] = bytes.size() / 1e6;
}
BENCHMARK(BM_XmlParse)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

void BM_XmlWrite(benchmark::State& state)
{
    TXmlDocument doc(QString{});
    doc.LoadFromBytes(bigDocument(static_cast<int>(state.range(0))));
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray out = doc.SaveToBytes();
        size = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_XmlWrite)->Arg(25000)->Unit(benchmark::kMillisecond);

} // namespace
