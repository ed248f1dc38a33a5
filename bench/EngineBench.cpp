// 100 000 records added, read back by key and scanned: through TidaTable on the
// embedded-engine driver, and the same work on the raw SQLite C API. Prints
// the three ratios of the layer's time to the raw time.
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Count has to be a multiple of Batch. TIda::Add writes Count / Batch whole batches and TRaw::Add
// commits only on a batch's last row, so 100 500 records in batches of 1000 would leave 500
// unwritten on one side and uncommitted on the other.
const int Count = BenchSize(100000, 100);
const int Batch = BenchSize(1000, 10);

// The order matters: SetValue and GetValue address the fields by position, 0 for Key, 1 for Name
// and 2 for Value.
const TidaFields Fields = MakeIdaFields({
    TidaField::Make("Key", "", idaInt32, 0, fmData, ""),
    TidaField::Make("Name", "", idaUniString, 40, fmData, ""),
    TidaField::Make("Value", "", idaDouble, 0, fmData, ""),
});
const TidaIndices Indices = MakeIdaIndices({TidaIndex::Make("ByKey", "Key", "", true, true, false, false)});

// The longest name, for 99999, has 18 characters and so fits the 40 of the field Name. Both sides
// build it inside their timed add.
QString NameOf(int i) { return QStringLiteral("Záznam číslo %1").arg(i); }

struct TRaw
{
    QTemporaryDir Dir;
    sqlite3* Db = nullptr;
    TRaw()
    {
        sqlite3_open((Dir.path() + "/raw.sqlite").toUtf8().constData(), &Db);
        // Key is a column apart from the rowid alias rid, so a lookup by key goes through the
        // index k and then to the row, instead of straight to a rowid.
        sqlite3_exec(Db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                         "CREATE TABLE t (rid INTEGER PRIMARY KEY, Key INTEGER, Name TEXT, Value REAL);"
                         "CREATE UNIQUE INDEX k ON t (Key);",
                     nullptr, nullptr, nullptr);
    }
    ~TRaw() { sqlite3_close(Db); }
    void Add()
    {
        sqlite3_stmt* s;
        sqlite3_prepare_v2(Db, "INSERT INTO t (Key, Name, Value) VALUES (?, ?, ?)", -1, &s, nullptr);
        for (int i = 0; i < Count; ++i) {
            // One transaction spans Batch rows; without it SQLite would commit each insert by
            // itself.
            if (i % Batch == 0)
                sqlite3_exec(Db, "BEGIN", nullptr, nullptr, nullptr);
            QString n = NameOf(i);
            sqlite3_bind_int(s, 1, i);
            // The length is in bytes, two for each UTF-16 unit. SQLite takes its own copy, because
            // a binding survives sqlite3_reset while n ends with the iteration.
            sqlite3_bind_text16(s, 2, n.utf16(), int(n.size() * 2), SQLITE_TRANSIENT);
            sqlite3_bind_double(s, 3, i * 0.5);
            sqlite3_step(s);
            sqlite3_reset(s);
            if (i % Batch == Batch - 1)
                sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_finalize(s);
    }
};

struct TIda
{
    QTemporaryDir Dir;
    std::shared_ptr<TidaManager> Mgr;
    IidaTablePtr Table;
    TIda()
    {
        Mgr = NewBenchSession("Bench");
        Table = Mgr->TableOpen("Bench", Dir.path(), "T", "", Fields, Indices, TidaTableInfo(), {ooCanCreate}, nullptr,
                               nullptr);
    }
    ~TIda()
    {
        // Closed before the members go: they are destroyed in reverse order, the folder last, so
        // it is removed after the table and the manager.
        CloseAndNil(Table);
    }
    void Add()
    {
        const int size = Table->GetRecordSize();
        // One buffer serves all batches, with record k starting at k * size. In batch 2, record 5
        // gets the key 2 * 1000 + 5 = 2005.
        std::vector<char> recs(size_t(size) * Batch, 0);
        for (int b = 0; b < Count / Batch; ++b) {
            for (int k = 0; k < Batch; ++k) {
                char* r = recs.data() + k * size;
                int i = b * Batch + k;
                Table->SetValue(r, 0, i);
                Table->SetValue(r, 1, NameOf(i));
                Table->SetValue(r, 2, i * 0.5);
            }
            Table->RecordsAdd(recs.data(), Batch);
            // The buffer is plain chars and its destructor knows nothing of the fields, so the
            // dynamic ones are cleared here, after the add has read them and before the next batch
            // overwrites them.
            for (int k = 0; k < Batch; ++k)
                Table->RecordNullDynFields(recs.data() + k * size);
        }
    }
};

// The work of one measurement, on each side.
[[gnu::noinline]] double RawReadByKey(TRaw& raw)
{
    // The sum takes in every value and name length, so that both columns are really read and the
    // sides can be compared: record 10 adds 5.0 + 15 = 20.
    sqlite3_stmt* s;
    sqlite3_prepare_v2(raw.Db, "SELECT Key, Name, Value FROM t WHERE Key = ?", -1, &s, nullptr);
    double sum = 0;
    for (int i = 0; i < Count; ++i) {
        sqlite3_bind_int(s, 1, i);
        if (sqlite3_step(s) == SQLITE_ROW) {
            // The text is copied into the QString, since SQLite's pointer holds only until the
            // next step or reset.
            QString n(reinterpret_cast<const QChar*>(sqlite3_column_text16(s, 1)), sqlite3_column_bytes16(s, 1) / 2);
            sum += sqlite3_column_double(s, 2) + n.size();
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return sum;
}

[[gnu::noinline]] double IdaReadByKey(TIda& ida)
{
    std::vector<char> rec(size_t(ida.Table->GetRecordSize()), 0);
    double sum = 0;
    for (int i = 0; i < Count; ++i) {
        // A key that is not found adds nothing, which leaves the sum short for the check in main.
        if (ida.Table->RecordFindF({i}, rec.data(), false)) {
            sum += ida.Table->GetValue(rec.data(), 2).toDouble() + ida.Table->GetValue(rec.data(), 1).toString().size();
            ida.Table->RecordNullDynFields(rec.data());
        }
    }
    return sum;
}

[[gnu::noinline]] double RawScan(TRaw& raw)
{
    sqlite3_stmt* s;
    sqlite3_prepare_v2(raw.Db, "SELECT Key, Name, Value FROM t ORDER BY Key", -1, &s, nullptr);
    double sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        QString n(reinterpret_cast<const QChar*>(sqlite3_column_text16(s, 1)), sqlite3_column_bytes16(s, 1) / 2);
        sum += sqlite3_column_double(s, 2) + n.size();
    }
    sqlite3_finalize(s);
    return sum;
}

[[gnu::noinline]] double IdaScan(TIda& ida)
{
    const int size = ida.Table->GetRecordSize();
    std::vector<char> recs(size_t(size) * Batch, 0);
    double sum = 0;
    // Repeated scans share one table, so each has to go back to the first record.
    ida.Table->First();
    int got = 0;
    while (ida.Table->RecordsRead(recs.data(), Batch, got, false, rdForward)) {
        // The last read may fill less than the buffer; only the first got records are current.
        for (int k = 0; k < got; ++k) {
            char* r = recs.data() + k * size;
            sum += ida.Table->GetValue(r, 2).toDouble() + ida.Table->GetValue(r, 1).toString().size();
            ida.Table->RecordNullDynFields(r);
        }
    }
    return sum;
}

} // namespace

// Three rounds; in each the raw and the layer's side of every task run one
// after the other, so that both meet the same load of the machine. Each
// ratio is the layer's median time over the raw median time.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Rounds = 3;
    // The scan times printed cover all ten passes on both sides, not one.
    constexpr int ScanPasses = 10;
    std::vector<double> rawAdd, idaAdd, rawKey, idaKey, rawScan, idaScan;
    for (int round = 0; round < Rounds; ++round) {
        // New databases each round: the keys repeat, and the unique index would refuse them in a
        // filled table.
        TRaw raw;
        TIda ida;
        rawAdd.push_back(Millis([&] { raw.Add(); return 0.0; }));
        idaAdd.push_back(Millis([&] { ida.Add(); return 0.0; }));
        if (round == 0) {
            // Both sides read the same records, all of them.
            const double byKey = RawReadByKey(raw), scan = RawScan(raw);
            // For 100 000 records the sum is about 2.5e9, which allows a difference of about 2.5.
            // Each record adds at least 14, so a single missing one is noticed; byKey > 0 rules
            // out two empty sides agreeing.
            BenchCheck(byKey > 0 && std::abs(IdaReadByKey(ida) - byKey) <= 1e-9 * byKey &&
                           std::abs(IdaScan(ida) - scan) <= 1e-9 * scan && std::abs(scan - byKey) <= 1e-9 * byKey,
                       "the driver and raw SQLite read different records");
        }
        rawKey.push_back(Millis([&] { return RawReadByKey(raw); }));
        idaKey.push_back(Millis([&] { return IdaReadByKey(ida); }));
        rawScan.push_back(Millis([&] {
            double sum = 0;
            for (int p = 0; p < ScanPasses; ++p)
                sum += RawScan(raw);
            return sum;
        }));
        idaScan.push_back(Millis([&] {
            double sum = 0;
            for (int p = 0; p < ScanPasses; ++p)
                sum += IdaScan(ida);
            return sum;
        }));
    }
    auto report = [](const char* task, const std::vector<double>& raw, const std::vector<double>& ida) {
        std::printf("%-12s raw %9.1f ms   TidaTable %9.1f ms   ratio %.2f (median of %d runs)\n", task, Median(raw),
                    Median(ida), Median(ida) / Median(raw), int(raw.size()));
    };
    std::printf("%d records, the embedded-engine driver against raw SQLite\n", Count);
    report("add", rawAdd, idaAdd);
    report("read by key", rawKey, idaKey);
    report("scan", rawScan, idaScan);
    return 0;
}
