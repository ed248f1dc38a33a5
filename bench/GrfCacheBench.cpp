// Hits of the graphic-file cache with 500 and with 10 000 definitions held,
// against a std::unordered_map lookup of a key folded beforehand in the same
// run. Prints both ratios of the median times; the cache's time per hit
// should stay flat in the number of entries.
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StreamValues.h"
#include "kernel/display/MapInterface.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/server/StandInServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

const int Hits = BenchSize(2000000, 2000);
const QString Db = QStringLiteral("Bench");
const QString Tbl = QStringLiteral("Definice stylů");

// A definition whose data is one number.
class TDef : public TMapObject, public virtual INVObject
{
public:
    QString ClassName() const override { return QStringLiteral("TBenchDef"); }
    void Clear() override
    {
        TMapObject::Clear();
        // The same number as in the RegisterMapObjectClass call and the identifiers written in
        // main; the three must change together.
        FIdt.Kind = 132;
    }
    void LoadFromDataDyn(IStream&) override {}
    void SaveToDataDyn(IStream&) override {}
    // Takes over only the identifier and leaves the record's data unread, so making a definition
    // from its row costs next to nothing beyond the cache's own work.
    bool LoadFromData(const TGrfFileRec& Rec, QString&) override
    {
        Clear();
        FIdt = Rec.Idt;
        return true;
    }
    void SaveToData(TGrfFileRec& Rec) override
    {
        // Starts from a fresh record, so no field of an earlier use stays in it.
        Rec = TGrfFileRec();
        Rec.Idt = FIdt;
        Rec.Version = CurrentObjectVersion;
        Rec.Data = NewMemoryIStream(QByteArray(1, char(254)));
    }
    bool LoadFromStream(IStream&, QString&) override { return false; }
    void SaveToStream(IStream&) override {}

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TDef>(); }
};

// Equality compares the strings exactly, so both names must be case-folded before a key is made.
struct TKey
{
    QString Database, Table;
    uint8_t Kind;
    int32_t Specif, Number;
    bool operator==(const TKey&) const = default;
};
struct TKeyHash
{
    // Number stays below 2^20 here (at most 10 000) and so clear of the shifted Specif and Kind;
    // with the other fields constant, each definition gets a hash of its own.
    size_t operator()(const TKey& k) const
    {
        return qHash(k.Database) ^ (qHash(k.Table) * 31) ^ (size_t(k.Kind) << 40) ^ (size_t(k.Specif) << 20) ^
               size_t(k.Number);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterMapObjectClass<TDef>(132);
    // The cache opens its files as a client does, which asks for the
    // application server's client: the store's unconnected stand-in will do.
    grfbench::TStore store(Db);
    constexpr int MaxEntries = 10000;
    {
        const IGrfFilePtr file = store.Open(Tbl);
        const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
        db->TransactionStart(false);
        for (int n = 1; n <= MaxEntries; ++n) {
            auto def = NewMapObject<TDef>();
            def->SetIdt(TGrfIdt::Make(132, 0, 0, n));
            file->ObjectInsert(def, false);
        }
        db->TransactionCommit();
        file->Close();
    }
    for (const int entries : {500, MaxEntries}) {
        auto cache = TGrfCache::Create();
        // Room for exactly the definitions of this pass, so that the timed loops can be served
        // without reading the file again.
        cache->SetMaxObjects(entries);
        std::unordered_map<TKey, INVObjectPtr, TKeyHash> plain;
        const QString folded = Tbl.toCaseFolded(), foldedDb = Db.toCaseFolded();
        for (int n = 1; n <= entries; ++n) {
            // The first request for each number has to read the file, which makes exactly one miss
            // per entry; the check after the rounds counts on that.
            const INVObjectPtr def = cache->CreateDefinition(ltGrf, Db, Tbl, QString(), 132, 0, n, false);
            if (!def) {
                std::fprintf(stderr, "definition %d not read: %s\n", n, qPrintable(cache->LastReadReason()));
                return 1;
            }
            plain.emplace(TKey{foldedDb, folded, 132, 0, n}, def);
        }
        // The numbers are drawn ahead of the timing, from 1 to entries, and both loops walk the
        // same sequence; the fixed seed repeats it in every run.
        QRandomGenerator rnd(3);
        std::vector<int32_t> order(Hits);
        for (int32_t& n : order)
            n = 1 + int32_t(rnd.bounded(entries));
        std::vector<double> cacheMs, plainMs;
        // The two loops alternate, so a slow spell of the machine tends to touch both sides of the
        // ratio.
        for (int round = 0; round < 3; ++round) {
            // Every number drawn was put into the map above, so find's result is dereferenced
            // without a test. Summing the pointers gives each lookup a use.
            plainMs.push_back(Millis([&] {
                size_t sum = 0;
                for (const int32_t n : order)
                    sum += size_t(plain.find(TKey{foldedDb, folded, 132, 0, n})->second.get());
                return sum;
            }));
            cacheMs.push_back(Millis([&] {
                size_t sum = 0;
                for (const int32_t n : order)
                    sum += size_t(cache->CreateDefinition(ltGrf, Db, Tbl, QString(), 132, 0, n, false).get());
                return sum;
            }));
        }
        // A count above entries means some timed requests went to the file, and the times would
        // not be those of hits.
        if (cache->GetCacheMiss() != entries) {
            std::fprintf(stderr, "misses during the hits: %d\n", cache->GetCacheMiss() - entries);
            return 1;
        }
        // Milliseconds times 1e6 are nanoseconds: 100 ms over 2 000 000 hits give 50 ns per hit.
        std::printf("%5d entries: cache %.1f ms, unordered_map %.1f ms, %.2fx (%.0f ns per hit)\n", entries,
                    Median(cacheMs), Median(plainMs), Median(cacheMs) / Median(plainMs), Median(cacheMs) * 1e6 / Hits);
    }
    // The store's destructor resets the map too, which covers the early returns.
    Map.reset();
    return 0;
}
