// The lighting device table's block read: ReadRecords over 100 000 devices
// with a callback that only counts (and touches the inventory number's
// length), against a loop of the same table's RecordsRead in blocks of 1000
// over the inventory-number index with the same record images freed, in the
// same run: what the pass's progress, filter handling and work bracket cost
// over reading alone. Prints the medians of three rounds and their ratio
// (aim: within 1.2x).
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/lighting/LgtFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Creates a device table in a temporary database, fills it in one transaction and reads it
// repeatedly in two ways through the same open TLgtFile. ReadThroughFile goes through the file's
// own ReadRecords, and ReadBlocks drives the underlying data source directly. Both convert the
// same field and count records, so the counts can be compared at the end as a check that the two
// sides did equal work.
const int Devices = BenchSize(100000, 100);
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Lighting");

bool Fill(const std::shared_ptr<TLgtFile>& File)
{
    // Adding records and transactions need the table interface, so a data source that is not an
    // IidaTable ends the fill with false.
    const IidaDataSourcePtr table = File->GetDataSource();
    auto database = std::dynamic_pointer_cast<IidaTable>(table);
    if (!database)
        return false;
    database->GetDatabase()->TransactionStart(false);
    TidaRecordBuffer record(table);
    for (int i = 0; i < Devices; ++i) {
        TLightingRec r;
        r.ID = i + 1;
        // 7919 shares no factor with 100000, so the numbers are all different but out of ID order:
        // i = 1 gives L007919 and i = 13 gives L002947, from 102947 modulo 100000.
        r.InventoryNumber = QStringLiteral("L%1").arg((i * 7919) % Devices, 6, 10, QLatin1Char('0'));
        r.CadNumber = 600000 + i % 40;
        r.CadName = QStringLiteral("Katastr %1").arg(i % 40);
        r.StreetNumber = i % 900;
        r.StreetName = QStringLiteral("Ulice %1").arg(i % 900);
        r.DeviceType = 1 + i % 5;
        r.Coord = TMapCoordI(uint32_t(700000000 + i * 97), uint32_t(1040000000 + i * 53));
        File->RecToRecord(r, record.Data());
        if (!database->RecordAdd(record.Data()))
            return false;
    }
    return database->GetDatabase()->TransactionCommit();
}

qint64 ReadThroughFile(TLgtFile& File)
{
    qint64 n = 0, touched = 0;
    File.ReadRecords(pmNone, QString(), [&](void* Rec) {
        touched += File.GetDataSource()->GetTrueValue(Rec, 5).toString().size();
        ++n;
    }, QString());
    // Keeps the compiler from dropping the text conversions, whose sum is otherwise unused.
    benchmark::DoNotOptimize(touched);
    return n;
}

qint64 ReadBlocks(TLgtFile& File)
{
    const IidaDataSourcePtr t = File.GetDataSource();
    // Chosen before First, so that the walk starts at the beginning of this index.
    t->SetActiveIndex(QStringLiteral("InventoryNumber"));
    const size_t size = size_t(t->GetRecordSize());
    std::vector<char> block(size * 1000, 0);
    qint64 n = 0, touched = 0;
    int read = 0;
    t->First();
    // The last block may be short, so the inner loop runs to read and not to 1000; a failed call
    // or an empty block ends the pass.
    while (t->RecordsRead(block.data(), 1000, read, false, rdForward) && read > 0) {
        for (int i = 0; i < read; ++i) {
            void* rec = block.data() + size * size_t(i);
            touched += t->GetTrueValue(rec, 5).toString().size();
            ++n;
            // Releases what the record image holds, after its text has been read and before the
            // next block overwrites the buffer.
            t->RecordNull(rec);
        }
    }
    // The data source is shared with ReadThroughFile, so the index is put back before the next
    // round.
    t->ActivatePrimaryIndex();
    benchmark::DoNotOptimize(touched);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the manager and the file, so the directory is removed only after both are
    // destroyed.
    QTemporaryDir dir;
    const std::shared_ptr<TidaManager> ida = InstallBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    TIdaError error;
    // ooCanCreate is added because the database is new and has no device table yet.
    const std::shared_ptr<TLgtFile> file =
        TIdaFile::Open<TLgtFile>(ida->GetSession(Session), Db, LightingTableName, QString(), TLgtFile::Fields(),
                                 TLgtFile::Indices(), TLgtFile::TableInfo(),
                                 TLgtFile::OpenOptions() + TidaTableOpenOptions{ooCanCreate}, error);
    if (!file || !Fill(file)) {
        std::fprintf(stderr, "cannot fill the device table: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    std::vector<double> ours, base;
    qint64 nOurs = 0, nBase = 0;
    for (int i = 0; i < Rounds; ++i) {
        ours.push_back(Millis([&] { return nOurs = ReadThroughFile(*file); }));
        base.push_back(Millis([&] { return nBase = ReadBlocks(*file); }));
    }
    std::printf("ReadRecords: %d devices, %lld read (blocks %lld)\n", Devices, static_cast<long long>(nOurs),
                static_cast<long long>(nBase));
    std::printf("  TLgtFile.ReadRecords %.1f ms, RecordsRead blocks of 1000 %.1f ms, ratio %.2f\n", Median(ours),
                Median(base), Median(ours) / Median(base));
    file->Close();
    Map.reset();
    // Code 2 marks counts from the last round that differ from each other or from Devices; code 1
    // is kept for a failed set-up.
    return nOurs == nBase && nOurs == Devices ? 0 : 2;
}
