// The joined accident table of 5 000 accidents, each with up to two
// pedestrians, two vehicles and two persons per vehicle, built into an
// in-memory table, against reading the same accident data source alone, in
// the same run. Prints the ratio of the build to the plain read.
#include "accidents/browsers/BrGrf.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

const int Accidents = BenchSize(5000, 50);
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Nehody");
const QString Grf = QStringLiteral("MAPA");

// Runs one filling statement; on failure it prints the database's error and returns false, which
// ends main with 1.
bool Exec(TidaManager& Ida, const QString& Sql)
{
    if (Ida.ExecQuery(Session, Db, QString(), Sql, 0))
        return true;
    std::fprintf(stderr, "cannot fill: %s\n", qPrintable(Ida.GetLastErrorText()));
    return false;
}

// Reads every record of the source as the build does; the count read.
int ReadAll(const IidaDataSourcePtr& Source)
{
    // One buffer serves all the records, so it is emptied before each read; otherwise a value of
    // the previous record could stay in a field the read leaves alone.
    TidaRecordBuffer row(Source);
    int count = 0;
    for (bool more = Source->First(); more; more = Source->Next()) {
        Source->RecordNull(row.Data());
        TNehodaPolRec n;
        // A record counts only when it was both read and decoded into the accident structure, so a
        // failure in either makes the total differ from Accidents in main.
        if (Source->RecordRead(row.Data(), false) && ReadRow(Source->GetFieldList(), row.Data(), n))
            ++count;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QuietMode = true;
    QTemporaryDir dir;
    const auto ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    ida->SetDefaultSession(Session);
    // The map gets the same manager that holds the benchmark's session, and gets it before the
    // first table is opened.
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    TIdaError error;
    // The tables are opened before they are filled: the folder is new and empty, and the inserts
    // below need MAPA_NehPol and the three detail tables to exist.
    const IDbFilePtr accidents =
        TDaradDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(), tNehodaPolDef::Indices(),
                           tNehodaPolDef::Wizards(), cNehodaPolVersion, cNehodaPolRecordSize, true, error);
    const IidaSessionPtr session = ida->GetSession(Session);
    const INehodaPolPtr chodci = TNehodaPol::Open(session, Db, Grf, spChodci, true, error);
    const INehodaPolPtr vozidla = TNehodaPol::Open(session, Db, Grf, spVozidla, true, error);
    const INehodaPolPtr nasledky = TNehodaPol::Open(session, Db, Grf, spNasledky, true, error);
    // The four opens share one error variable, so they are judged together by their pointers.
    if (!accidents || !chodci || !vozidla || !nasledky) {
        std::fprintf(stderr, "cannot open a table: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    // Yields x from 1 to the count put in for %1. The count is filled in before the rest of the
    // statement is appended, because that part uses %1 for the number of accidents.
    const QString series = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) ");
    // The details are dealt out in passes over the accidents. With 5 000 accidents, pedestrian
    // rows 1 and 5 001 both belong to N1, as its numbers 1 and 2; vehicles go the same way.
    // Persons take four passes: rows 1, 5 001, 10 001 and 15 001 are N1's vehicle 1 person 1,
    // vehicle 2 person 1, vehicle 1 person 2 and vehicle 2 person 2. The vehicle number changes
    // with each pass and the person number after two, so every vehicle gets two persons and no
    // pair repeats.
    if (!Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehPol (Kind, Level, Specif, Number, Id, LehceZraneno) ") +
                        series.arg(Accidents) + QStringLiteral("SELECT 1, 10, 0, x, 'N' || x, x % 3 FROM c")) ||
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehChod (Id, Id_Chod, KategorieChod) ") +
                        series.arg(2 * Accidents) +
                        QStringLiteral("SELECT 'N' || ((x - 1) % %1 + 1), (x - 1) / %1 + 1, x % 5 FROM c").arg(Accidents)) ||
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehVoz (Id, ID_Vozidla, DruhVozidla) ") +
                        series.arg(2 * Accidents) +
                        QStringLiteral("SELECT 'N' || ((x - 1) % %1 + 1), (x - 1) / %1 + 1, x % 13 FROM c").arg(Accidents)) ||
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehNasl (Id, ID_Vozidla, ID_Nasl, OznacOsoby) ") +
                        series.arg(4 * Accidents) +
                        QStringLiteral("SELECT 'N' || ((x - 1) % %1 + 1), ((x - 1) / %1) % 2 + 1, (x - 1) / (2 * %1) + 1, "
                                       "x % 4 FROM c")
                            .arg(Accidents)))
        return 1;
    const IidaDataSourcePtr source = accidents->GetDataSource();
    std::vector<double> buildMs, readMs;
    int joined = 0, read = 0;
    for (int round = 0; round < Rounds; ++round) {
        readMs.push_back(Millis([&] { return read = ReadAll(source); }));
        // Dropping the table is timed with the build, and it leaves no joined table behind for the
        // next round. A build that returns no table gives -1, which the check after the loop
        // rejects.
        buildMs.push_back(Millis([&] {
            IidaTablePtr table = BuildSpojTable(source, *chodci, *nasledky, *vozidla);
            joined = table ? table->GetRecordCount() : -1;
            DropSpojTable(table);
            return joined;
        }));
    }
    // The joined table must keep one row per accident, with the details inside it. A plain SQL
    // join of two pedestrians with four persons would give eight rows each, 40 000 instead of 5
    // 000. The counts checked are those of the last round.
    if (joined != Accidents || read != Accidents) {
        std::fprintf(stderr, "the joined table holds %d rows, the read gave %d, of %d accidents\n", joined, read,
                     Accidents);
        return 1;
    }
    std::printf("joined table of %d accidents with details: %9.1f ms  reading the accidents alone %8.1f ms  ratio "
                "%.2f\n",
                Accidents, Median(buildMs), Median(readMs), Median(buildMs) / Median(readMs));
    // The tables are closed while the map, and the manager set in it, still exist.
    chodci->Close();
    vozidla->Close();
    nasledky->Close();
    accidents->Close();
    Map.reset();
    return 0;
}
