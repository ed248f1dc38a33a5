// The sections of one street: Streetlaps of a street of 1 000 sections in a
// table of 200 000, which reads the street's range in one block, against
// reading the same range of the same table record by record (First, then
// RecordRead and Next), in the same run. Prints the ratio of the record-by-
// record read to the block read.
#include "kernel/layers/streets/StreetLapFile.h"
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

const int Laps = BenchSize(200000, 200);
constexpr int Streets = 200; // Laps / Streets sections per street
constexpr int32_t Street = 7;
constexpr int Rounds = 15;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("StreetNet");

// The street's sections as the table's record access steps through them.
TStreetLapsInfo OneByOne(const IidaDataSourcePtr& Table)
{
    TStreetLapsInfo laps;
    Table->SetActiveIndex(QStringLiteral("Street"));
    Table->RangeApplyF({Street, -2147483647, -2147483647}, {Street, 2147483647, 2147483647});
    TidaRecordBuffer record(Table);
    for (bool more = Table->First(); more; more = Table->Next()) {
        if (!Table->RecordRead(record.Data(), true))
            break;
        TStreetLapInfo info;
        info.StreetNumber = Table->GetTrueValue(record.Data(), 4).toInt();
        info.StreetLap = TStreetLap{Table->GetTrueValue(record.Data(), 5).toInt(),
                                    Table->GetTrueValue(record.Data(), 6).toInt()};
        info.Idt = TGrfIdt::Make(uint8_t(Table->GetTrueValue(record.Data(), 0).toUInt()),
                                 uint16_t(Table->GetTrueValue(record.Data(), 1).toUInt()),
                                 Table->GetTrueValue(record.Data(), 2).toInt(),
                                 Table->GetTrueValue(record.Data(), 3).toInt());
        laps.append(info);
    }
    Table->RangeClear();
    return laps;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QuietMode = true;
    QTemporaryDir dir;
    const auto ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    if (!ida->TableCreate(Session, Db, StreetLapTableName, QString(), StreetLapFields(), StreetLapIndices(),
                          TStreetLapFile::TableInfo(0, QString()), false, QString())) {
        std::fprintf(stderr, "cannot create the table: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    // Filled by one statement: adding the sections one by one is not what is
    // measured here. Section x lies on street x mod 200 between crossings x
    // and x + 1.
    if (!ida->ExecQuery(Session, Db, QString(),
                        QStringLiteral("INSERT INTO StreetNet_Lap (Kind, Level, Specif, Number, StreetNumber, "
                                       "Crossing1, Crossing2, CommunicationClass, Comment) WITH RECURSIVE "
                                       "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT 2, 1, 0, "
                                       "x, x % %2, x, x + 1, 6, 'Úsek ' || x FROM c")
                            .arg(Laps)
                            .arg(Streets),
                        0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    TIdaError error;
    const IStreetLapFilePtr file = TStreetLapFile::Open(Db, StreetLapTableName, error);
    if (!file) {
        std::fprintf(stderr, "cannot open the table: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    const IidaDataSourcePtr table = file->GetDataSource();
    TStreetLapsInfo block;
    file->Streetlaps(Street, block);
    if (block.size() != Laps / Streets || block != OneByOne(table)) {
        std::fprintf(stderr, "the two reads answer differently (%lld sections)\n", (long long)block.size());
        return 1;
    }
    std::vector<double> blockMs, stepMs;
    for (int round = 0; round < Rounds; ++round) {
        stepMs.push_back(Millis([&] { return OneByOne(table).size(); }));
        blockMs.push_back(Millis([&] {
            TStreetLapsInfo laps;
            file->Streetlaps(Street, laps);
            return laps.size();
        }));
    }
    std::printf("Streetlaps of 1000 of 200000: record by record %8.2f ms  one block %8.2f ms  ratio %.2f\n",
                Median(stepMs), Median(blockMs), Median(stepMs) / Median(blockMs));
    file->Close();
    Map.reset();
    return 0;
}
