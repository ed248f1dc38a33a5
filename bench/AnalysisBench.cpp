// The refill of the analysis tables of the reduced network: the sections'
// table over 5 000 sections, 100 000 accidents and 150 000 vehicles, and the
// nodes' table over 3 000 nodes, against the same figures (accident count,
// bicycles) computed by SQL aggregate queries through the SQLite C API on the
// same store file, in the same run. Prints the ratio of each refill to its
// aggregate query.
//
// Then the refill of the accident analysis table over the same 100 000
// accidents with 40 000 pedestrians, the vehicles and 250 000 persons in
// them, against one SQL query that joins the accident to its section or
// node, its first three pedestrians, vehicles and the first four persons of
// each and produces the row's columns (every column read), in the same run.
#include "accidents/browsers/AnalNehTable.h"
#include "accidents/browsers/AnalNetTable.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetDefs.h"
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"

#include <QApplication>
#include <QDateTime>
#include <QTimeZone>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

// The INSERT statements in main spell some of these sizes again as plain numbers (3000 nodes, 5000
// sections, 100000 accidents), so a new size here needs a look at the keys they generate.
const int Sections = BenchSize(5000, 50);
const int Nodes = BenchSize(3000, 30);
const int Accidents = BenchSize(100000, 300);
const int Vehicles = BenchSize(150000, 450);
const int Pedestrians = BenchSize(40000, 120);
const int Persons = BenchSize(250000, 750);
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Nehody");
const QString Grf = QStringLiteral("MAPA");

// Per section: its accidents of both directions and their bicycles.
const char* const SectionSql =
    "SELECT COUNT(*), SUM(COALESCE(v.c, 0)) FROM MAPA_Usek s JOIN MAPA_NehPol n ON n.Red1 = s.Red1 AND "
    "n.Red2 = s.Red2 LEFT JOIN (SELECT Id, COUNT(*) AS c FROM MAPA_NehVoz WHERE DruhVozidla = 13 GROUP BY Id) v "
    "ON v.Id = n.Id "
    "UNION ALL "
    "SELECT COUNT(*), SUM(COALESCE(v.c, 0)) FROM MAPA_Usek s JOIN MAPA_NehPol n ON n.Red1 = s.Red2 AND "
    "n.Red2 = s.Red1 LEFT JOIN (SELECT Id, COUNT(*) AS c FROM MAPA_NehVoz WHERE DruhVozidla = 13 GROUP BY Id) v "
    "ON v.Id = n.Id";
// Per node: the accidents in it and their bicycles.
const char* const NodeSql =
    "SELECT COUNT(*), SUM(COALESCE(v.c, 0)) FROM MAPA_Uzel u JOIN MAPA_NehPol n ON n.Red1 = 0 AND n.Red2 = u.Red "
    "LEFT JOIN (SELECT Id, COUNT(*) AS c FROM MAPA_NehVoz WHERE DruhVozidla = 13 GROUP BY Id) v ON v.Id = n.Id";

// The accident with its section or node, cause class, date parts, three
// pedestrians and three vehicles of four persons: the columns of the
// analysis row, joined by the keys of the detail tables.
QByteArray AccidentSql()
{
    // The order matters: the accident's own columns, then five of the section or node, then the
    // cause class, whose index main works out as the accident's column count plus 5. In the class
    // the first matching WHEN wins: accident 14 has DruhNehody 4 but cause 388, so it gets 1,
    // while accident 24 with cause 428 falls through to DruhNehody and gets 4.
    QStringList columns{QStringLiteral("n.*"), QStringLiteral("s.Ulice"),
                        QStringLiteral("COALESCE(s.Zacatek, z.NameCr1)"), QStringLiteral("COALESCE(s.Konec, z.NameCr2)"),
                        QStringLiteral("s.Length"),
                        QStringLiteral("COALESCE(s.Osobni1 + s.Pomala1 + s.Osobni2 + s.Pomala2, z.Osobni + z.Pomala)"),
                        QStringLiteral("CASE WHEN n.HlavniPriciny BETWEEN 200 AND 299 THEN 0 WHEN n.HlavniPriciny "
                                       "BETWEEN 300 AND 399 OR n.HlavniPriciny IN (411, 413) THEN 1 WHEN "
                                       "n.HlavniPriciny BETWEEN 401 AND 405 OR n.HlavniPriciny = 409 THEN 2 WHEN "
                                       "n.HlavniPriciny = 503 THEN 3 WHEN n.DruhNehody = 4 THEN 4 ELSE 5 END"),
                        QStringLiteral("CASE WHEN n.Cas > 0 THEN CAST(n.Cas AS INTEGER) END"),
                        QStringLiteral("CASE WHEN n.Cas > 0 THEN n.Cas - CAST(n.Cas AS INTEGER) END"),
                        QStringLiteral("CASE WHEN n.Cas > 0 THEN strftime('%w', n.Cas + 2415018.5) END"),
                        QStringLiteral("CASE WHEN n.Cas > 0 THEN strftime('%m', n.Cas + 2415018.5) END")};
    // The two joins exclude each other: a section needs both Red1 and Red2 non-zero, a node needs
    // one of them zero. That is why COALESCE can take whichever side is there. An accident with
    // both zero looks for node 0, which the fill never makes, and being a LEFT JOIN it keeps its
    // row with nulls.
    QString joins = QStringLiteral(" FROM MAPA_NehPol n LEFT JOIN MAPA_Usek s ON n.Red1 <> 0 AND n.Red2 <> 0 AND "
                                   "s.Red1 = n.Red1 AND s.Red2 = n.Red2 LEFT JOIN MAPA_Uzel z ON (n.Red1 = 0 OR "
                                   "n.Red2 = 0) AND z.Red = CASE WHEN n.Red1 <> 0 THEN n.Red1 ELSE n.Red2 END");
    // Each pass adds 33 columns (6 of a pedestrian, 3 of a vehicle, 6 for each of 4 persons) and 6
    // joins, so the three passes add 99 columns. Each join fixes the full key of its detail row,
    // which keeps one result row per accident.
    for (int k = 1; k <= 3; ++k) {
        const QString c = QStringLiteral("c%1").arg(k);
        // The age is taken from the literal year 2026, so it agrees with the refill only under the
        // clock that main sets to that year. The last column is 0 without a pedestrian, and 1 can
        // come only in the first pass, where %2 is 1.
        columns << c + QStringLiteral(".KategorieChod") << c + QStringLiteral(".PohlaviChod")
                << QStringLiteral("2026 - %1.RokNarozeniChod").arg(c) << c + QStringLiteral(".RokNarozeniChod")
                << c + QStringLiteral(".NasledkyChod")
                << QStringLiteral("CASE WHEN %1.Id IS NULL THEN 0 WHEN n.Zavineni = 3 AND %2 = 1 THEN 1 ELSE 3 END")
                       .arg(c)
                       .arg(k);
        joins += QStringLiteral(" LEFT JOIN MAPA_NehChod %1 ON %1.Id = n.Id AND %1.Id_Chod = %2").arg(c).arg(k);
        const QString v = QStringLiteral("v%1").arg(k);
        // This % is SQL's remainder. The text never goes through arg, so neither it nor the %w and
        // %m of strftime can be taken for a place marker.
        columns << v + QStringLiteral(".DruhVozidla") << v + QStringLiteral(".SkodaNaVozidle * 100")
                << v + QStringLiteral(".DruhVozidla % 12");
        joins += QStringLiteral(" LEFT JOIN MAPA_NehVoz %1 ON %1.Id = n.Id AND %1.Id_Vozidla = %2").arg(v).arg(k);
        for (int j = 1; j <= 4; ++j) {
            // The alias carries both numbers: o23 is the third person of the second vehicle.
            const QString o = QStringLiteral("o%1%2").arg(k).arg(j);
            // The marker %2 becomes 1 only for k = 1 and j = 1, so the value 2 is possible just
            // for the first person of the first vehicle. A missing person gives 0 and the others
            // 3.
            columns << o + QStringLiteral(".OznacOsoby") << o + QStringLiteral(".PohlaviOsoby")
                    << o + QStringLiteral(".RokNarozeniOsoby") << o + QStringLiteral(".NasledkyOsoby")
                    << QStringLiteral("2026 - %1.RokNarozeniOsoby").arg(o)
                    << QStringLiteral("CASE WHEN %1.Id IS NULL THEN 0 WHEN n.Zavineni IN (1, 2) AND %2 = 1 AND "
                                      "%1.OznacOsoby = 1 THEN 2 ELSE 3 END")
                           .arg(o)
                           .arg(k * 10 + j == 11 ? 1 : 0);
            joins += QStringLiteral(" LEFT JOIN MAPA_NehNasl %1 ON %1.Id = n.Id AND %1.Id_Vozidla = %2 AND "
                                    "%1.Id_Nasl = %3")
                         .arg(o)
                         .arg(k)
                         .arg(j);
        }
    }
    // Sorted by the four parts of the accident's identifier, so the query pays for an ordered
    // result too.
    return (QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + joins +
            QStringLiteral(" ORDER BY n.Kind, n.Level, n.Specif, n.Number"))
        .toUtf8();
}

// Steps through every row of the query reading every column; the rows and
// the sum of the cause classes (the column after the section's).
std::pair<qint64, qint64> RawRows(sqlite3* Raw, const QByteArray& Sql, int CauseColumn)
{
    sqlite3_stmt* s = nullptr;
    std::pair<qint64, qint64> totals{0, 0};
    // A query that cannot be prepared returns zero rows, which main then refuses because it
    // expects exactly Accidents of them.
    if (sqlite3_prepare_v2(Raw, Sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare: %s\n", sqlite3_errmsg(Raw));
        return totals;
    }
    const int count = sqlite3_column_count(s);
    qint64 touched = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++totals.first;
        totals.second += sqlite3_column_int64(s, CauseColumn);
        // Fetches every column, as the refill has to: text adds its length, other values the
        // lowest bit of their integer form. The type is asked before the value, since reading a
        // value in another type may convert it. A null reads as 0.
        for (int i = 0; i < count; ++i)
            touched += sqlite3_column_type(s, i) == SQLITE_TEXT ? sqlite3_column_bytes(s, i)
                                                                : sqlite3_column_int64(s, i) & 1;
    }
    // Keeps the sum in use, so that the compiler cannot drop the column reads as work without a
    // result.
    benchmark::DoNotOptimize(touched);
    sqlite3_finalize(s);
    return totals;
}

// The accidents and bicycles that the query counts.
std::pair<qint64, qint64> RawTotals(sqlite3* Raw, const char* Sql)
{
    sqlite3_stmt* s = nullptr;
    std::pair<qint64, qint64> totals{0, 0};
    if (sqlite3_prepare_v2(Raw, Sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare: %s\n", sqlite3_errmsg(Raw));
        return totals;
    }
    // Adds up all the rows, because SectionSql returns two, one for each direction of the
    // sections, and NodeSql a single one. A SUM over no rows is null, which SQLite reads out as 0.
    while (sqlite3_step(s) == SQLITE_ROW) {
        totals.first += sqlite3_column_int64(s, 0);
        totals.second += sqlite3_column_int64(s, 1);
    }
    sqlite3_finalize(s);
    return totals;
}

std::pair<qint64, qint64> TableTotals(sqlite3* Raw, const QString& Table)
{
    // The column name holds a hyphen, so it has to stand in double quotes; bare, SQL would read it
    // as a subtraction. The two sums come in the same order as in SectionSql and NodeSql, so the
    // pairs compare directly.
    const QByteArray sql = QStringLiteral("SELECT SUM(\"U-PocetDarad\"), SUM(Cyklo) FROM \"%1\"").arg(Table).toUtf8();
    return RawTotals(Raw, sql.constData());
}

// Refills the table on request; false, told, when the refill failed.
bool Refill(TAnalTable& Table)
{
    QString message;
    // A null result is the sign of failure, with the reason in message. Otherwise the filled table
    // comes back open and is closed here, within the time that main measures.
    IDbFilePtr anal = Table.Prepare(true, message);
    if (!anal) {
        std::fprintf(stderr, "the refill failed: %s\n", qPrintable(message));
        return false;
    }
    anal->Close();
    return true;
}

// Runs one statement of the fill. The false it returns breaks the chain of conditions in main, so
// no later statement runs on a half filled store.
bool Exec(TidaManager& Ida, const QString& Sql)
{
    if (Ida.ExecQuery(Session, Db, QString(), Sql, 0))
        return true;
    std::fprintf(stderr, "cannot fill: %s\n", qPrintable(Ida.GetLastErrorText()));
    return false;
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
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    TIdaError error;
    // Opening the tables in the new database comes first, because the statements below insert
    // straight into them by name. The braced list is evaluated whole, so all three are open before
    // the loop closes the first.
    for (const auto& open : {
             TDaradDbFile::Open(Db, Grf, Grf + cUsekSuffix, QString(), tUsekDef::UsekFieldDef(),
                                tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize,
                                true, error),
             TDaradDbFile::Open(Db, Grf, Grf + cUzelSuffix, QString(), tUzelDef::UzelFieldDef(),
                                tUzelDef::UzelIndexDef(), tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize,
                                true, error),
             TDaradDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(),
                                tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), cNehodaPolVersion,
                                cNehodaPolRecordSize, true, error)}) {
        if (!open) {
            std::fprintf(stderr, "cannot open a table: %s\n", qPrintable(IdaErrorToStr(error)));
            return 1;
        }
        open->Close();
    }
    // The three detail tables get the same treatment. One that does not open is passed over
    // without a message here; the insert into it is what would stop the run.
    for (const tSouboryPol kind : {spVozidla, spChodci, spNasledky})
        if (const INehodaPolPtr v = TNehodaPol::Open(ida->GetSession(Session), Db, Grf, kind, true, error))
            v->Close();
    // Counts x from 1 to the number put for %1, one row each, so every INSERT makes its rows
    // inside SQLite. Section 1 runs from node 1 to 2 and section 3001 from 1 to 3, so no pair
    // repeats. Accident 1 lies on section 2 (nodes 2, 3), accident 3 on section 4 against its
    // direction (5, 4), accident 6 in node 7, accident 8 has Red1 = 9 and Red2 = 0, and accident 9
    // has neither. Vehicle 100004 is the second of accident N4 and a bicycle.
    const QString series = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) ");
    // Section i from node (i - 1) % 3000 + 1 to the next but (i - 1) / 3000;
    // accident x on a section (six in ten, both directions), in a node, near
    // a node outside the network, or nowhere; a quarter of the vehicles are
    // bicycles.
    if (!Exec(*ida, QStringLiteral("INSERT INTO MAPA_Uzel (Kind, Level, Specif, Number, Red, Osobni, Celkem) ") +
                        series.arg(Nodes) + QStringLiteral("SELECT 1, 1, 0, x, x, 500 + x, 600 + x FROM c")) ||
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_Usek (Kind, Level, Specif, Number, Red1, Red2, Length, Osobni1, "
                                   "Osobni2) ") +
                        series.arg(Sections) +
                        QStringLiteral("SELECT 2, 2, 0, x, (x - 1) % 3000 + 1, (x - 1) % 3000 + 2 + (x - 1) / 3000, "
                                       "50 + x % 900, 100 + x, 80 + x FROM c")) ||
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehPol (Kind, Level, Specif, Number, Id, Red1, Red2, Usmrceno, "
                                   "LehceZraneno, CelkovaSkoda, Zavineni, HlavniPriciny) ") +
                        series.arg(Accidents) +
                        QStringLiteral("SELECT 1, 10, 0, x, 'N' || x, "
                                       "CASE WHEN x % 10 < 6 THEN (CASE WHEN x % 3 = 0 THEN (x % 5000) % 3000 + 2 + "
                                       "(x % 5000) / 3000 ELSE (x % 5000) % 3000 + 1 END) WHEN x % 10 = 8 THEN "
                                       "x % 3000 + 1 ELSE 0 END, "
                                       "CASE WHEN x % 10 < 6 THEN (CASE WHEN x % 3 = 0 THEN (x % 5000) % 3000 + 1 "
                                       "ELSE (x % 5000) % 3000 + 2 + (x % 5000) / 3000 END) WHEN x % 10 IN (6, 7) "
                                       "THEN x % 3000 + 1 ELSE 0 END, "
                                       "x % 7 = 0, x % 3, (x % 11) * 1000, x % 4, 200 + (x * 37) % 330 FROM c")) ||
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehVoz (Id, Id_Vozidla, DruhVozidla, SkodaNaVozidle) ") +
                        series.arg(Vehicles) +
                        QStringLiteral("SELECT 'N' || ((x - 1) % 100000 + 1), (x - 1) / 100000 + 1, "
                                       "CASE WHEN x % 4 = 0 THEN 13 ELSE 1 END, (x % 50) * 1000 FROM c")) ||
        // Times of 2000 to 2019, pedestrians of every fifth accident (two of
        // every tenth), persons numbered in each vehicle.
        !Exec(*ida, QStringLiteral("UPDATE MAPA_NehPol SET Cas = 36526 + (Number * 7919) % 7300 + "
                                   "(Number % 1440) / 1440.0, DruhNehody = Number % 10")) ||
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehChod (Id, Id_Chod, KategorieChod, PohlaviChod, "
                                   "RokNarozeniChod, NasledkyChod) ") +
                        series.arg(Pedestrians) +
                        QStringLiteral("SELECT 'N' || (((x - 1) % 20000) * 5 + 1), (x - 1) / 20000 + 1, x % 9, "
                                       "x % 2 + 1, 1930 + x % 80, x % 4 FROM c")) ||
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehNasl (Id, Id_Vozidla, Id_Nasl, OznacOsoby, PohlaviOsoby, "
                                   "RokNarozeniOsoby, NasledkyOsoby) ") +
                        series.arg(Persons) +
                        QStringLiteral("SELECT 'N' || ((x - 1) % 100000 + 1), ((x - 1) / 100000) % 2 + 1, "
                                       "(x - 1) / 200000 + 1, (x - 1) / 100000 + 1, x % 2 + 1, 1940 + x % 70, "
                                       "x % 4 FROM c")))
        return 1;
    // A second connection to the same store, opened after the fill. The comparison queries and the
    // checks of the refilled tables both go through it, outside the program's own data layer.
    sqlite3* raw = OpenRawStore(dir.path());
    if (!raw)
        return 1;
    TAnalPlace place;
    place.Database = Db;
    place.GrfTable = Grf;
    // Each tuple ties a kind of table to the query that gives its expected figures, so the two
    // must be kept as a pair.
    for (const auto& [net, sql, what] : {std::tuple{TAnalNet::Usek, SectionSql, "sections"},
                                         std::tuple{TAnalNet::Uzel, NodeSql, "nodes"}}) {
        std::vector<double> fillMs, rawMs;
        for (int round = 0; round < Rounds; ++round) {
            // The query and the refill alternate within a round, so both meet a similar load and
            // state of the file cache.
            rawMs.push_back(Millis([&] { return RawTotals(raw, sql).first; }));
            fillMs.push_back(Millis([&] {
                // The table object is made anew in each round and inside the timed code, so its
                // construction counts into the refill.
                TAnalNetTable table(net, place);
                return Refill(table);
            }));
        }
        // Outside the timing. The totals have to match before a ratio is printed, since a quick
        // refill with wrong figures would say nothing. At full size the sections hold 60 000
        // accidents (x % 10 below 6) and the nodes 20 000 (6 and 7).
        const auto expected = RawTotals(raw, sql);
        const auto filled = TableTotals(raw, AnalTableName(net, Grf));
        if (expected != filled) {
            std::fprintf(stderr, "the %s differ: %lld/%lld accidents, %lld/%lld bicycles\n", what,
                         (long long)filled.first, (long long)expected.first, (long long)filled.second,
                         (long long)expected.second);
            return 1;
        }
        std::printf("refill of the %s' analysis table (%lld accidents, %lld bicycles): %9.1f ms  SQL aggregate "
                    "%8.1f ms  ratio %.2f\n",
                    what, (long long)expected.first, (long long)expected.second, Median(fillMs), Median(rawMs),
                    Median(fillMs) / Median(rawMs));
    }
    {
        // Holds the time at June 2026 until the end of this block, so that ages come out as in the
        // literal 2026 of AccidentSql in whatever year the benchmark runs: born 1950 is 76 on both
        // sides.
        TScopedClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc()));
        const QByteArray sql = AccidentSql();
        // The cause class follows the accident's columns and the section's five.
        sqlite3_stmt* probe = nullptr;
        // Preparing is enough to learn the number of columns; no row is read. Taking it from the
        // table keeps the index right when the accident's fields change, while the 5 must follow
        // the columns AccidentSql puts between them and the class.
        sqlite3_prepare_v2(raw, "SELECT * FROM MAPA_NehPol", -1, &probe, nullptr);
        const int cause = sqlite3_column_count(probe) + 5;
        sqlite3_finalize(probe);
        std::vector<double> fillMs, rawMs;
        for (int round = 0; round < Rounds; ++round) {
            // RawRows reads each row to its last column, so SQLite cannot be credited for values
            // it never had to produce.
            rawMs.push_back(Millis([&] { return RawRows(raw, sql, cause).first; }));
            fillMs.push_back(Millis([&] {
                TAnalNehTable table(place);
                return Refill(table);
            }));
        }
        const auto expected = RawRows(raw, sql, cause);
        // The name is written out here, unlike the network tables above, which ask AnalTableName.
        const auto filled = RawTotals(raw, "SELECT COUNT(*), SUM(PricinaNeh) FROM \"_ANAL_MAPA_NehPol\"");
        // Besides equal totals the row count must be Accidents itself. A detail join that matched
        // twice would multiply rows, and one that dropped accidents would lose them; either shows
        // here.
        if (expected != filled || expected.first != Accidents) {
            std::fprintf(stderr, "the accident rows differ: %lld/%lld rows, %lld/%lld cause sum\n",
                         (long long)filled.first, (long long)expected.first, (long long)filled.second,
                         (long long)expected.second);
            return 1;
        }
        std::printf("refill of the accident analysis table (%lld accidents): %9.1f ms  SQL join %8.1f ms  ratio "
                    "%.2f\n",
                    (long long)expected.first, Median(fillMs), Median(rawMs), Median(fillMs) / Median(rawMs));
    }
    // The raw connection closes before the map interface goes and before the temporary folder is
    // destroyed on return.
    sqlite3_close(raw);
    Map.reset();
    return 0;
}
