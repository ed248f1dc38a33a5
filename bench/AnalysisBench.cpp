// The refill of the analysis tables of the reduced network: the sections'
// table over 5 000 sections, 100 000 accidents and 150 000 vehicles, and the
// nodes' table over 3 000 nodes, against the same figures (accident count,
// bicycles) computed by SQL aggregate queries through the SQLite C API on the
// same store file, in the same run. Prints the ratio of each refill to its
// aggregate query.
#include "accidents/browsers/AnalNetTable.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetDefs.h"
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int Sections = 5000;
constexpr int Nodes = 3000;
constexpr int Accidents = 100000;
constexpr int Vehicles = 150000;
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

// The accidents and bicycles that the query counts.
std::pair<qint64, qint64> RawTotals(sqlite3* Raw, const char* Sql)
{
    sqlite3_stmt* s = nullptr;
    std::pair<qint64, qint64> totals{0, 0};
    if (sqlite3_prepare_v2(Raw, Sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare: %s\n", sqlite3_errmsg(Raw));
        return totals;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        totals.first += sqlite3_column_int64(s, 0);
        totals.second += sqlite3_column_int64(s, 1);
    }
    sqlite3_finalize(s);
    return totals;
}

std::pair<qint64, qint64> TableTotals(sqlite3* Raw, const QString& Table)
{
    const QByteArray sql = QStringLiteral("SELECT SUM(\"U-PocetDarad\"), SUM(Cyklo) FROM \"%1\"").arg(Table).toUtf8();
    return RawTotals(Raw, sql.constData());
}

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
    if (const INehodaPolPtr v = TNehodaPol::Open(ida->GetSession(Session), Db, Grf, spVozidla, true, error))
        v->Close();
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
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehVoz (Id, Id_Vozidla, DruhVozidla) ") + series.arg(Vehicles) +
                        QStringLiteral("SELECT 'N' || ((x - 1) % 100000 + 1), (x - 1) / 100000 + 1, "
                                       "CASE WHEN x % 4 = 0 THEN 13 ELSE 1 END FROM c")))
        return 1;
    sqlite3* raw = OpenRawStore(dir.path());
    if (!raw)
        return 1;
    TAnalPlace place;
    place.Database = Db;
    place.GrfTable = Grf;
    for (const auto& [net, sql, what] : {std::tuple{TAnalNet::Usek, SectionSql, "sections"},
                                         std::tuple{TAnalNet::Uzel, NodeSql, "nodes"}}) {
        std::vector<double> fillMs, rawMs;
        for (int round = 0; round < Rounds; ++round) {
            rawMs.push_back(Millis([&] { return RawTotals(raw, sql).first; }));
            fillMs.push_back(Millis([&] {
                TAnalNetTable table(net, place);
                QString message;
                IDbFilePtr anal = table.Prepare(true, message);
                if (!anal)
                    std::fprintf(stderr, "the refill failed: %s\n", qPrintable(message));
                else
                    anal->Close();
                return anal != nullptr;
            }));
        }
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
    sqlite3_close(raw);
    Map.reset();
    return 0;
}
