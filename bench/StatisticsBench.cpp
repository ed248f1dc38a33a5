// The accident statistics over 200 000 generated accidents with their
// vehicles, persons and pedestrians: each kind's pass (the accident table
// read once into the kind's collector, the participants' detail tables read
// once each) against the same counts and sums by GROUP BY statements through
// the SQLite C API on the same store file, in the same run. Checks that both
// agree on the accidents counted, then prints each kind's ratio (median of
// the rounds).
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/Statistika.h"
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int Accidents = BenchSize(200000, 300);
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Nehody");
const QString Grf = QStringLiteral("MAPA");

// CASE takes the first condition that holds, so DruhNehody = 4 wins over HlavniPriciny: generated
// accident 4 has cause 348, which alone would give 2, but it gets 3. Codes that no branch names,
// such as 412, fall to 5. The results 0 to 5 are the six values that Grouped sums separately.
const char* const Cause =
    "CASE WHEN DruhNehody = 4 THEN 3 WHEN HlavniPriciny BETWEEN 200 AND 299 THEN 1 WHEN HlavniPriciny BETWEEN 300 AND "
    "399 OR HlavniPriciny IN (411, 413) THEN 2 WHEN HlavniPriciny BETWEEN 401 AND 410 OR HlavniPriciny = 414 THEN 0 "
    "WHEN HlavniPriciny = 503 THEN 4 ELSE 5 END";
// COUNT(*) has to stay first here: the statements put two grouping columns before these figures,
// which makes the count column 2, where RunSql reads it.
const char* const Figures =
    "COUNT(*), SUM(Usmrceno), SUM(TezceZraneno), SUM(LehceZraneno), SUM(CelkovaSkoda) / 1000000.0";

// The statements of one kind, each giving the accident count in column 2
// of its rows.
struct TKindSql
{
    TStatKind Kind;
    const char* Name;
    // The first statement must cover the same accidents as the pass of this kind, because RunSql
    // returns its count alone. The later ones add the work of the kind's other groupings and may
    // filter rows.
    std::vector<QByteArray> Statements;
};

// A comparison in SQLite yields 0 or 1, so SUM(cause = n) counts the accidents of cause n within
// the group. The default condition keeps the WHERE clause valid when a statement takes every row.
QByteArray Grouped(const QString& Class, const QString& Where = QStringLiteral("1 = 1"))
{
    const QString c = QString::fromLatin1(Cause);
    return QStringLiteral("SELECT Lokalita, %1 AS g, %2, SUM(%3 = 0), SUM(%3 = 1), SUM(%3 = 2), SUM(%3 = 3), "
                          "SUM(%3 = 4), SUM(%3 = 5) FROM MAPA_NehPol WHERE %4 GROUP BY Lokalita, g")
        .arg(Class, QString::fromLatin1(Figures), c, Where)
        .toUtf8();
}

std::vector<TKindSql> KindStatements()
{
    // Cas counts days with the time as the fraction, and adding 2415018.5 turns it into the Julian
    // day number strftime expects. Accident 90 has Cas 43090.0625, which is 01:30 and gives hour
    // 1. Accidents without a usable time go to a class of their own, 24, so this statement still
    // counts every accident.
    const QString hour = QStringLiteral("CASE WHEN CasPresnost = 2 OR Cas = 0 THEN 24 ELSE "
                                        "CAST(strftime('%H', Cas + 2415018.5) AS INTEGER) END");
    // strftime's %w starts with Sunday as 0; adding 6 modulo 7 makes Monday 0 and Sunday 6. Cas
    // 43000 is a Friday: (5 + 6) % 7 = 4.
    const QString day = QStringLiteral("(CAST(strftime('%w', Cas + 2415018.5) AS INTEGER) + 6) % 7");
    const QString month = QStringLiteral("CAST(strftime('%m', Cas + 2415018.5) AS INTEGER)");
    // The gravest consequence decides, so damage matters only when nobody was hurt. The limits are
    // exclusive: damage of exactly 200000 gives 4, and exactly 100000 gives 5.
    const QString consequence = QStringLiteral(
        "CASE WHEN Usmrceno > 0 THEN 0 WHEN TezceZraneno > 0 THEN 1 WHEN LehceZraneno > 0 THEN 2 WHEN CelkovaSkoda > "
        "200000 THEN 3 WHEN CelkovaSkoda > 100000 THEN 4 ELSE 5 END");
    const QString cause = QString::fromLatin1(Cause);
    // Order matters within each list: the unfiltered statement comes first for the basic and time
    // kinds, since the filtered ones count fewer accidents. In the participant joins the vehicle
    // and person numbers stand in the ON clause, so each accident matches at most one row of each
    // table and is kept even without a match. The reduced network drops only rows where both Red1
    // and Red2 are 0, in the generated data every 35th accident.
    return {
        {skZakladni, "basic", {Grouped(cause), Grouped(consequence), Grouped(cause, QStringLiteral("Alkohol NOT IN (0, 2)"))}},
        {skCasova, "time", {Grouped(hour), Grouped(day, QStringLiteral("Cas > 0")), Grouped(month, QStringLiteral("Cas > 0"))}},
        {skSituace,
         "situation",
         {Grouped(QStringLiteral("StavPovrchu")), Grouped(QStringLiteral("PovetrnostniPodminky")),
          Grouped(QStringLiteral("Viditelnost"))}},
        // The participants: the culprit's vehicle 1 and its first person, and
        // the damaged side's vehicle 2 with its first person, by a join.
        {skUcastnik,
         "participant",
         {"SELECT n.Lokalita, v.DruhVozidla, COUNT(*), SUM(n.Usmrceno), SUM(o.NasledkyOsoby = 1), SUM(o.RokNarozeniOsoby) "
          "FROM MAPA_NehPol n LEFT JOIN MAPA_NehVoz v ON v.Id = n.Id AND v.Id_Vozidla = 1 "
          "LEFT JOIN MAPA_NehNasl o ON o.Id = n.Id AND o.Id_Vozidla = 1 AND o.Id_Nasl = 1 GROUP BY 1, 2",
          "SELECT n.Lokalita, v.DruhVozidla, COUNT(*), SUM(o.RokNarozeniOsoby) FROM MAPA_NehPol n "
          "LEFT JOIN MAPA_NehVoz v ON v.Id = n.Id AND v.Id_Vozidla = 2 "
          "LEFT JOIN MAPA_NehNasl o ON o.Id = n.Id AND o.Id_Vozidla = 2 AND o.Id_Nasl = 1 GROUP BY 1, 2",
          "SELECT n.Lokalita, c.PohlaviChod, COUNT(*), SUM(c.NasledkyChod = 1) FROM MAPA_NehPol n "
          "JOIN MAPA_NehChod c ON c.Id = n.Id GROUP BY 1, 2"}},
        {skRed,
         "reduced network",
         {QStringLiteral("SELECT Lokalita, Red1 * 1000000 + Red2, %1 FROM MAPA_NehPol WHERE NOT (Red1 = 0 AND "
                         "Red2 = 0) GROUP BY Lokalita, Red1, Red2 ORDER BY 3 DESC, Red1, Red2")
              .arg(QString::fromLatin1(Figures))
              .toUtf8()}},
    };
}

// Runs the statements; the accidents their first statement counted.
qint64 RunSql(sqlite3* Raw, const TKindSql& K)
{
    // Counts are never negative, so -1 marks that no statement has finished yet; a first count of
    // 0 is kept as well.
    qint64 first = -1;
    for (const QByteArray& sql : K.Statements) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(Raw, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "cannot prepare: %s\n", sqlite3_errmsg(Raw));
            return -1;
        }
        qint64 count = 0;
        // Stepping through every row makes SQLite produce the whole result, so the timing covers
        // the complete grouping and not just the first row.
        while (sqlite3_step(s) == SQLITE_ROW)
            count += sqlite3_column_int64(s, 2);
        sqlite3_finalize(s);
        if (first < 0)
            first = count;
    }
    return first;
}

bool Exec(TidaManager& Ida, const QString& Sql)
{
    if (Ida.ExecQuery(Session, Db, QString(), Sql, 0))
        return true;
    std::fprintf(stderr, "cannot fill: %s\n", qPrintable(Ida.GetLastErrorText()));
    return false;
}

// Yields x from 1 to the number put in for %1. The text stops after the first table expression so
// that an insert can continue with its SELECT or add another expression, as the vehicles and
// persons do with v(k).
const char* const Series = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) ";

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
    TIdaError error;
    const auto accidents = std::dynamic_pointer_cast<IDaradDbFile>(
        TDaradDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(), tNehodaPolDef::Indices(),
                           tNehodaPolDef::Wizards(), cNehodaPolVersion, cNehodaPolRecordSize, true, error));
    const IidaSessionPtr session = ida->GetSession(Session);
    INehodaPolPtr details[3];
    // The same order is used when pass hands the three tables to Load, so the two places must
    // change together.
    const tSouboryPol kinds[] = {spChodci, spVozidla, spNasledky};
    for (int i = 0; i < 3; ++i)
        details[i] = TNehodaPol::Open(session, Db, Grf, kinds[i], true, error);
    if (!accidents || !details[0] || !details[1] || !details[2]) {
        std::fprintf(stderr, "cannot open the tables: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    // Opening the tables in the empty folder created them; they are closed again before the SQL
    // below fills them.
    accidents->Close();
    for (const INehodaPolPtr& d : details)
        d->Close();
    // Every accident has two vehicles with one person each; every third one
    // a pedestrian. The codes vary so that every class counts some.
    const QString series = QString::fromLatin1(Series).arg(Accidents);
    // The key 'N' || x ties the four tables together. The cross join with v(k) gives each accident
    // two vehicles, 400 000 rows in the full run, and the same for persons. The first insert that
    // fails ends the chain and the benchmark.
    if (!Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehPol (Kind, Level, Specif, Number, Red1, Red2, Id, Cas, "
                                   "CasPresnost, Lokalita, DruhNehody, Zavineni, Alkohol, HlavniPriciny, Usmrceno, "
                                   "TezceZraneno, LehceZraneno, CelkovaSkoda, StavPovrchu, PovetrnostniPodminky, "
                                   "Viditelnost) ") +
                        series +
                        QStringLiteral("SELECT 1, 10, 0, x, CASE WHEN x % 5 = 0 THEN 0 ELSE x % 300 END, "
                                       "CASE WHEN x % 7 = 0 THEN 0 ELSE x % 200 + 1000 END, 'N' || x, "
                                       "CASE WHEN x % 50 = 0 THEN 0 ELSE 43000 + x % 1500 + (x % 1440) / 1440.0 END, "
                                       "x % 3, x % 4, x % 9, x % 8, x % 5, 200 + (x * 37) % 330, x % 11 = 0, x % 3, "
                                       "x % 4, (x % 13) * 25000, x % 11, x % 9, x % 9 FROM c")) ||
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehVoz (Id, Id_Vozidla, DruhVozidla, Charakteristika, "
                                   "SkodaNaVozidle) ") +
                        series +
                        QStringLiteral(", v(k) AS (SELECT 1 UNION ALL SELECT 2) SELECT 'N' || x, k, (x + k) % 19, "
                                       "x % 6, (x % 5) * 10000 FROM c, v")) ||
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehNasl (Id, Id_Vozidla, Id_Nasl, PohlaviOsoby, RokNarozeniOsoby, NasledkyOsoby) ") +
                        series +
                        QStringLiteral(", v(k) AS (SELECT 1 UNION ALL SELECT 2) SELECT 'N' || x, k, 1, (x + k) % 5, "
                                       "1930 + x % 90, (x + k) % 4 FROM c, v")) ||
        !Exec(*ida, QStringLiteral("INSERT INTO MAPA_NehChod (Id, Id_Chod, PohlaviChod, RokNarozeniChod, NasledkyChod) ") + series +
                        QStringLiteral("SELECT 'N' || x, 1, x % 3, 1950 + x % 60, x % 4 FROM c WHERE x % 3 = 0")))
        return 1;

    sqlite3* raw = OpenRawStore(dir.path());
    const auto pass = [&](TStatKind Kind) -> qint64 {
        // Declared before the collector, which receives its address, so it outlives it. Both are
        // new for every pass, so no counts carry over between rounds, and the participant kind's
        // time includes loading its detail tables.
        TStatDetails d;
        if (Kind == skUcastnik && !d.Load(*details[0], *details[1], *details[2]))
            return -1;
        const auto c = StatCollector(Kind, &d);
        if (StatReadAccidents(*accidents, Kind, *c, pmNone) != lrOK)
            return -1;
        c->Finish();
        // The district's accidents of the first group (of the network: every
        // localised accident, once per locality and once in the district).
        qint64 counted = 0;
        // Taking every row would count an accident again for its locality and for each further
        // group. The SQL has no district row, but its counts summed over the localities give the
        // same total.
        for (const QVariantList& r : c->Rows())
            if (Kind == skRed ? r[0].toInt() == slOkres : (r[0].toInt() == slOkres && r[1].toInt() == 0))
                counted += r[Kind == skRed ? 10 : 6].toLongLong();
        return counted;
    };
    int failed = 0;
    for (const TKindSql& k : KindStatements()) {
        const qint64 mine = pass(k.Kind);
        const qint64 theirs = RunSql(raw, k);
        // Testing mine separately keeps two failures, both -1, from passing as agreement.
        if (mine < 0 || mine != theirs) {
            std::fprintf(stderr, "%s: the statistic counts %lld accidents, SQL %lld\n", k.Name, (long long)mine,
                         (long long)theirs);
            ++failed;
            // A disagreeing kind is not timed, but the remaining kinds still run and the exit code
            // becomes 1.
            continue;
        }
        std::vector<double> passMs, sqlMs;
        // The two sides alternate within a round, so a slow spell of the machine tends to touch
        // both. The printed ratio is that of the two medians, not a median of ratios.
        for (int round = 0; round < Rounds; ++round) {
            sqlMs.push_back(Millis([&] { return RunSql(raw, k); }));
            passMs.push_back(Millis([&] { return pass(k.Kind); }));
        }
        std::printf("%-16s statistic of %d accidents: pass %9.1f ms  GROUP BY %9.1f ms  ratio %.2f\n", k.Name,
                    Accidents, Median(passMs), Median(sqlMs), Median(passMs) / Median(sqlMs));
    }
    sqlite3_close(raw);
    accidents->Close();
    // Map is global and would not end with main's locals, so it is released here while the
    // application object and the temporary folder still exist.
    Map.reset();
    return failed == 0 ? 0 : 1;
}
