// The cadastre parcel table PAR with 100 000 parcels in 50 areas, each run
// against SQLite's C API on the same data, in the same run (median of three
// rounds each, ratio printed):
// - the area-name fill after restructuring an old table
//   (TIsknParFile.FillKatuzeNames) against the same UPDATE run raw on a copy
//   of the store;
// - 10 000 look-ups by parcel number (TIsknParFile.GetParRec on the index
//   PAR_PK, each found record read whole into the logical record) against a
//   prepared raw select on the same index, every column read.
#include "BenchRegistry.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/layers/parcels/IsknParFile.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

// Areas × StemsPerArea must equal Parcels: Fill deals the parcels out evenly, so each area holds
// the stem numbers 1 to StemsPerArea (100 000 / 50 = 2 000) without gaps. A parcel count that 50
// does not divide would leave some areas one stem longer than LookupKeys assumes.
constexpr int Areas = 50;
const int Parcels = BenchSize(100000, 100);
const int StemsPerArea = Parcels / Areas;
const int Lookups = BenchSize(10000, 100);
constexpr int Rounds = 3;
// The areas take the codes 600000 to 600049. Fill and LookupKeys both count from here, so a change
// reaches the stored parcels and the keys alike.
constexpr uint32_t FirstArea = 600000;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Iskn");
// The subquery runs once for each parcel; a parcel whose area has no row in KATUZE would get NULL,
// which NamedCount would show as a missing name.
const char* const FillSql =
    "UPDATE \"PAR\" SET katuze_name = (SELECT b.nazev FROM katuze b WHERE b.kod = \"PAR\".katuze_kod)";

// Prints the statement with the error and returns false, so that calls can be chained with && and
// stop at the first failure.
bool Sql(TidaManager& Ida, const QString& Statement)
{
    if (Ida.ExecQuery(Session, Db, QString(), Statement, 0))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(Statement), qPrintable(Ida.GetLastErrorText()));
    return false;
}

bool CreateBlock(TidaManager& Ida, tBlockType Block, TVersion Version)
{
    // Only the fields of mode fmData go into the created table; the others of the block's field
    // list are left out.
    TidaFields stored;
    for (const TidaField& f : GetIsknTableFields(Block, false))
        if (f.Mode == fmData)
            stored << f;
    // The version is the caller's, not the one TableInfo gives: this is how Fill gets a PAR table
    // old enough for the open to restructure.
    TidaTableInfo info = TIsknParFile::TableInfo();
    info.Version = Version;
    return Ida.TableCreate(Session, Db, BlockTypeToStr(Block), QString(), stored, GetIsknIndexes(Block), info, false,
                           QString());
}

// The areas and an old parcel table (version 3.3) with its names empty.
bool Fill(TidaManager& Ida)
{
    // Both series count from 0 up to the bound inclusive, hence the "- 1" in the arguments. Parcel
    // x goes to area 600000 + x % 50 with stem 1 + x / 50: x = 123 becomes stem 3 in area 600023.
    // The pair is unique for each x, so a look-up can match one parcel at most. The area of land
    // is x itself, which makes the sum in TFound tell parcels apart.
    return CreateBlock(Ida, btKATUZE, TVersion::Make(5, 5)) && CreateBlock(Ida, btPAR, TVersion::Make(3, 3)) &&
           Sql(Ida, QStringLiteral("INSERT INTO KATUZE (KOD, OBCE_KOD, NAZEV) WITH RECURSIVE c(x) AS (SELECT 0 "
                                   "UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT %2 + x, 500000 + x, "
                                   "'Katastr ' || x FROM c")
                       .arg(Areas - 1)
                       .arg(FirstArea)) &&
           Sql(Ida, QStringLiteral("INSERT INTO PAR (ID, PAR_TYPE, KATUZE_KOD, KMENOVE_CISLO_PAR, "
                                   "PODDELENI_CISLA_PAR, DIL_PARCELY, DRUH_CISLOVANI_PAR, VYMERA_PARCELY) WITH "
                                   "RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT "
                                   "'P' || x, 'PKN', %2 + x % %3, 1 + x / %3, 0, 0, 2, x FROM c")
                       .arg(Parcels - 1)
                       .arg(FirstArea)
                       .arg(Areas));
}

// Parcels with a name, read raw.
qint64 NamedCount(sqlite3* Raw)
{
    sqlite3_stmt* s = nullptr;
    // Stays -1 when the query fails, a value that equals neither 0 nor Parcels, so the callers'
    // comparisons fail too.
    qint64 n = -1;
    if (sqlite3_prepare_v2(Raw, "SELECT count(*) FROM PAR WHERE katuze_name IS NOT NULL", -1, &s, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

bool RawExec(sqlite3* Raw, const char* Statement)
{
    char* error = nullptr;
    if (sqlite3_exec(Raw, Statement, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", Statement, error ? error : "");
    // The message is allocated by SQLite and has to be released with its own function; null is
    // accepted.
    sqlite3_free(error);
    return false;
}

std::vector<tPlotID> LookupKeys()
{
    std::vector<tPlotID> keys;
    // The fixed seed gives the same keys in each run, so that times can be compared between runs.
    QRandomGenerator rnd(242);
    for (int i = 0; i < Lookups; ++i)
        keys.push_back(tPlotID{int32_t(FirstArea + rnd.bounded(Areas)),
                               TPlotNumber::Make(uint32_t(1 + rnd.bounded(StemsPerArea + 20)), 0, 0)});
    return keys;
}

// The parcels found and the sum of their areas, so that both sides show
// they found the same ones.
struct TFound
{
    qint64 Count = 0;
    qint64 AreaSum = 0;
    bool operator==(const TFound&) const = default;
};

TFound LookUpThroughFile(const IIsknParFilePtr& File, const std::vector<tPlotID>& Keys)
{
    TFound f;
    for (const tPlotID& k : Keys) {
        // A fresh record for each key, so nothing read for the previous parcel can reach the sum.
        tPar p;
        if (File->GetParRec(k, p, dcPozemkova, false)) {
            ++f.Count;
            f.AreaSum += p.Vymera_Parcely;
        }
    }
    return f;
}

TFound LookUpRaw(sqlite3* Raw, const std::vector<tPlotID>& Keys)
{
    TFound f;
    sqlite3_stmt* s = nullptr;
    // The statement is prepared once, outside the loop over the keys. The part is compared with >=
    // and the rows are ordered, so LIMIT 1 takes the lowest part not below the one asked for.
    if (sqlite3_prepare_v2(Raw,
                           "SELECT * FROM PAR WHERE KATUZE_KOD = ?1 AND KMENOVE_CISLO_PAR = ?2 AND "
                           "PODDELENI_CISLA_PAR = ?3 AND DIL_PARCELY >= ?4 AND DRUH_CISLOVANI_PAR = ?5 AND "
                           "PAR_TYPE = 'PKN' COLLATE NOCASE ORDER BY KATUZE_KOD, KMENOVE_CISLO_PAR, "
                           "PODDELENI_CISLA_PAR, DIL_PARCELY, DRUH_CISLOVANI_PAR LIMIT 1",
                           -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare: %s\n", sqlite3_errmsg(Raw));
        return f;
    }
    // SELECT * returns the columns in the table's own order, so the position of the land area is
    // found by name, once before the loop.
    const int area = [&] {
        for (int i = 0, c = sqlite3_column_count(s); i < c; ++i)
            if (sqlite3_stricmp(sqlite3_column_name(s, i), "VYMERA_PARCELY") == 0)
                return i;
        return -1;
    }();
    qint64 touched = 0;
    for (const tPlotID& k : Keys) {
        sqlite3_bind_int64(s, 1, k.CadNumber);
        sqlite3_bind_int64(s, 2, k.PlotNumber.Tribe);
        sqlite3_bind_int64(s, 3, k.PlotNumber.Sap);
        sqlite3_bind_int64(s, 4, k.PlotNumber.Part);
        sqlite3_bind_int64(s, 5, dcPozemkova);
        if (sqlite3_step(s) == SQLITE_ROW) {
            ++f.Count;
            f.AreaSum += sqlite3_column_int64(s, area);
            // Reads every column of the found row, to set against GetParRec filling a whole
            // record; without it the raw side would read the land area alone.
            touched += TouchColumns(s);
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // has to run after a miss as well as after a hit.
        sqlite3_reset(s);
    }
    // Keeps the compiler from dropping the column reads, whose sum is used nowhere else.
    benchmark::DoNotOptimize(touched);
    sqlite3_finalize(s);
    return f;
}

void PrintRatio(const char* What, const char* Ours, const std::vector<double>& OurTimes, const char* Base,
                const std::vector<double>& BaseTimes)
{
    // The ratio is that of the medians, ours over the baseline: above 1 the program's code is the
    // slower one.
    std::printf("%s\n  %s %.1f ms, %s %.1f ms, ratio %.2f\n", What, Ours, Median(OurTimes), Base, Median(BaseTimes),
                Median(OurTimes) / Median(BaseTimes));
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 1 means that the preparation failed, 2 that the names or the look-ups came out
    // wrong.
    QCoreApplication app(argc, argv);
    // The fill's notice closes by itself in the program; here nobody reads it.
    const TMessagePresenterScope silent(
        [](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool&) { return true; });
    QTemporaryDir dir, copyDir;
    const std::shared_ptr<TidaManager> ida = InstallBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    if (!Fill(*ida))
        return 1;
    // The open restructures the old table and fills the names once; the
    // open file keeps the version it had, so each round fills again.
    TIdaError e;
    const IIsknParFilePtr file = TIsknParFile::Open(Db, e, nullptr, QString(), {ooCanRestructure, ooTestType});
    if (!file) {
        std::fprintf(stderr, "cannot open PAR: %s\n", qPrintable(IdaErrorToStr(e)));
        return 1;
    }
    sqlite3* store = OpenRawStore(dir.path());
    // Proves that the open itself filled every name before anything is timed.
    if (!store || NamedCount(store) != Parcels) {
        std::fprintf(stderr, "the open did not fill the names\n");
        return 2;
    }
    const QString copyFile = copyDir.path() + u'/' + EngineStoreFileName;
    // The copy is taken after the open, so it has the restructured table with the names in it. It
    // bears the store's usual file name in a folder of its own, because OpenRawStore is given a
    // folder and not a file.
    if (!RawExec(store, qPrintable(QStringLiteral("VACUUM INTO '%1'").arg(copyFile))))
        return 1;
    sqlite3* copy = OpenRawStore(copyDir.path(), SQLITE_OPEN_READWRITE);
    if (!copy)
        return 1;

    std::vector<double> ours, base;
    bool filled = true;
    for (int i = 0; i < Rounds; ++i) {
        // The names are emptied on both sides outside the timing, and NamedCount confirms it, or a
        // fill that did nothing would pass unnoticed. "filled" stands last here so that the copy's
        // reset does not depend on an earlier round, yet one failure keeps it false to the end.
        filled = Sql(*ida, QStringLiteral("UPDATE PAR SET katuze_name = NULL")) && NamedCount(store) == 0 &&
                 RawExec(copy, "UPDATE PAR SET katuze_name = NULL") && filled;
        ours.push_back(Millis([&] { return file->FillKatuzeNames(); }));
        base.push_back(Millis([&] { return RawExec(copy, FillSql); }));
        filled = filled && NamedCount(store) == Parcels && NamedCount(copy) == Parcels;
    }
    PrintRatio("FillKatuzeNames: 100000 parcels in 50 areas", "TIsknParFile.FillKatuzeNames", ours,
               "raw SQLite UPDATE on a copy", base);

    const std::vector<tPlotID> keys = LookupKeys();
    ours.clear();
    base.clear();
    TFound fOurs, fBase;
    for (int i = 0; i < Rounds; ++i) {
        // Each round overwrites the result, so the final comparison looks at the last round's
        // finds.
        ours.push_back(Millis([&] { return (fOurs = LookUpThroughFile(file, keys)).Count; }));
        base.push_back(Millis([&] { return (fBase = LookUpRaw(store, keys)).Count; }));
    }
    std::printf("%d look-ups by parcel number: %lld found (raw %lld)\n", Lookups, static_cast<long long>(fOurs.Count),
                static_cast<long long>(fBase.Count));
    PrintRatio("GetParRec by parcel number", "TIsknParFile.GetParRec", ours, "prepared raw SQLite select", base);
    sqlite3_close(copy);
    sqlite3_close(store);
    Map.reset();
    if (!filled) {
        std::fprintf(stderr, "a fill left names empty\n");
        return 2;
    }
    // Equal counts alone could hide different parcels; the comparison takes in the sum of the land
    // areas too.
    return fOurs == fBase ? 0 : 2;
}
